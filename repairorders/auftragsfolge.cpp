#include "repairorders/auftragsfolge.h"

#include "db/textcompare.h"

namespace erfassung {

namespace {

// The set's order as one row value: per key field whether it is set, then its
// text in the program's collation (Null sorts first, as in ORDER BY), and
// the row last.
QStringList ordnungsTeile()
{
    QStringList t;
    for (const char* f : {"Name", "IdentNr", "LaufendeNummer"})
        t << QStringLiteral("([%1] IS NOT NULL)").arg(QLatin1String(f))
          << QStringLiteral("IFNULL([%1],'') COLLATE %2").arg(QLatin1String(f), QLatin1String(db::kCollation));
    t << QStringLiteral("_rowid_");
    return t;
}

QString ordnung()
{
    return ordnungsTeile().join(QLatin1Char(','));
}

QString mitRichtung(bool absteigend)
{
    QStringList t = ordnungsTeile();
    if (absteigend)
        for (QString& s : t) s += QStringLiteral(" DESC");
    return t.join(QLatin1Char(','));
}

}  // namespace

void AuftragsFolge::oeffnen(const std::shared_ptr<db::Database>& d, const Abfrage& bedingung)
{
    db_ = d;
    where_ = bedingung.sql;
    params_ = bedingung.params;
    anzahl_ = -1;
    lade(erste(QString(), {}, false), Lage::Bof);
}

int AuftragsFolge::recordCount() const
{
    if (!db_) return 0;
    if (anzahl_ < 0) {
        const auto r = db_->query(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]") + where_, params_);
        anzahl_ = r.isEmpty() ? 0 : r.first().value(0).toInt();
    }
    return anzahl_;
}

bool AuftragsFolge::hasCurrent() const
{
    return lage_ == Lage::Row && !geloescht_ && rowid_ >= 0;
}

qint64 AuftragsFolge::erste(const QString& zusatz, const QVariantList& werte, bool absteigend) const
{
    if (!db_) return -1;
    QString sql = QStringLiteral("SELECT _rowid_ FROM [Erfassung]") + where_;
    if (!zusatz.isEmpty()) sql += (where_.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + zusatz + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ") + mitRichtung(absteigend) + QStringLiteral(" LIMIT 1");
    const auto r = db_->query(sql, params_ + werte);
    return r.isEmpty() ? -1 : r.first().value(0).toLongLong();
}

void AuftragsFolge::lade(qint64 rowid, Lage sonst)
{
    rowid_ = rowid;
    geloescht_ = false;
    zeile_ = db::Recordset::open(db_, QStringLiteral("SELECT * FROM [Erfassung] WHERE _rowid_ = ?"),
                                 db::RecordsetType::Dynaset, {rowid});
    if (rowid < 0 || !zeile_.hasCurrent()) {
        rowid_ = -1;
        lage_ = sonst;
        return;
    }
    lage_ = Lage::Row;
    schluessel_.clear();
    for (const char* f : {"Name", "IdentNr", "LaufendeNummer"}) {
        const QVariant v = zeile_.value(QLatin1String(f));
        const bool gesetzt = !db::isNull(v);
        schluessel_ << QVariant(gesetzt ? 1 : 0) << (gesetzt ? v.toString() : QString());
    }
    schluessel_ << rowid;
}

void AuftragsFolge::moveFirst()
{
    lade(erste(QString(), {}, false), Lage::Bof);
}

void AuftragsFolge::moveLast()
{
    lade(erste(QString(), {}, true), Lage::Eof);
}

void AuftragsFolge::moveNext()
{
    if (lage_ == Lage::Eof) return;
    if (lage_ == Lage::Bof) return moveFirst();
    QStringList q;
    for (int i = 0; i < schluessel_.size(); ++i) q << QStringLiteral("?");
    lade(erste(QStringLiteral("(%1) > (%2)").arg(ordnung(), q.join(QLatin1Char(','))), schluessel_, false), Lage::Eof);
}

void AuftragsFolge::movePrevious()
{
    if (lage_ == Lage::Bof) return;
    if (lage_ == Lage::Eof) return moveLast();
    QStringList q;
    for (int i = 0; i < schluessel_.size(); ++i) q << QStringLiteral("?");
    lade(erste(QStringLiteral("(%1) < (%2)").arg(ordnung(), q.join(QLatin1Char(','))), schluessel_, true), Lage::Bof);
}

bool AuftragsFolge::findFirst(const QString& kriterium, const QVariantList& werte)
{
    const qint64 r = erste(kriterium, werte, false);
    if (r < 0) return false;
    lade(r, Lage::Bof);
    return true;
}

QString AuftragsFolge::text(const QString& feld) const
{
    return hasCurrent() ? zeile_.text(feld) : QString();
}

void AuftragsFolge::deleteRow()
{
    if (!hasCurrent()) return;
    zeile_.deleteRow();
    geloescht_ = true;
    anzahl_ = -1;
}

}  // namespace erfassung
