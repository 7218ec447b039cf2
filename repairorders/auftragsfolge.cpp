/*
 * Steps through the orders of a filter without reading them all, one order at a time. Each move
 * asks the database for the single next row id in the key order: Name, IdentNr, LaufendeNummer,
 * then the row id as the last tie-breaker. That query is built by ordnung and jenseits and run by
 * erste. lade then opens that one row as an editable record set and keeps its keys, so the next
 * move starts from them even after the row is deleted or changed. oeffnen must be called first;
 * without a database erste finds nothing and recordCount is 0.
 */
#include "repairorders/auftragsfolge.h"

#include "db/dberror.h"
#include "db/textcompare.h"

namespace erfassung {

namespace {

// The key fields in sort order; jenseits counts on exactly three of them, and lade and
// schluessel() read them by position.
const char* const kSchluessel[3] = {"Name", "IdentNr", "LaufendeNummer"};

// The set's order; equal keys (in the program's collation, which the key
// fields carry) by their row. The index over the three keys serves it.
QString ordnung(bool absteigend)
{
    // An empty direction means ascending. Because the row id is the last sort field, the order is
    // total and each step moves exactly one order, e.g. descending gives "[Name] DESC,[IdentNr]
    // DESC,[LaufendeNummer] DESC,_rowid_ DESC".
    const QString richtung = absteigend ? QStringLiteral(" DESC") : QString();
    QStringList t;
    for (const char* f : kSchluessel) t << QStringLiteral("[%1]").arg(QLatin1String(f)) + richtung;
    t << QStringLiteral("_rowid_") + richtung;
    return t.join(QLatin1Char(','));
}

// The orders after (or before) the given keys and row in the set's order,
// Null sorting before every text: for each key, the orders equal in the
// keys before it and greater (smaller) in it.
QString jenseits(const QVariantList& schluessel, qint64 rowid, bool danach, QVariantList& werte)
{
    // Builds "after (a,b,c,row)" as an OR of prefixes: (Name > a) OR (Name = a AND IdentNr > b) OR
    // … OR (all three equal AND _rowid_ > row), with werte collected in the order of the
    // placeholders.
    QStringList oder, gleich;
    QVariantList gleichWerte;
    for (int k = 0; k <= 3; ++k) {
        QString vergleich;
        QVariant wert;
        if (k < 3) {
            const QString f = QStringLiteral("[%1]").arg(QLatin1String(kSchluessel[k]));
            const QVariant& v = schluessel.at(k);
            const bool leer = db::isNull(v);
            if (danach) {
                // Null sorts first, so after a Null every non-Null value lies beyond it; before a
                // Null nothing is smaller, and vergleich stays empty, so no term is added.
                if (leer) vergleich = f + QStringLiteral(" IS NOT NULL");
                else {
                    vergleich = f + QStringLiteral(" > ?");
                    wert = v;
                }
            } else if (!leer) {
                // Before a non-Null value, a Null counts as smaller and is included.
                vergleich = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(f);
                wert = v;
            }
            if (!vergleich.isEmpty()) {
                oder << QLatin1Char('(') + (gleich + QStringList{vergleich}).join(QStringLiteral(" AND ")) + QLatin1Char(')');
                // The equality values of the earlier keys come before this term's own value, as
                // their placeholders do in the text.
                werte << gleichWerte;
                if (wert.isValid()) werte << wert;
            }
            // Null needs IS NULL, because "= ?" never matches a Null. For keys ("A", Null,
            // "00003"), danach gives the values A; A; A, 00003; A, 00003, row.
            if (leer) {
                gleich << f + QStringLiteral(" IS NULL");
            } else {
                gleich << f + QStringLiteral(" = ?");
                gleichWerte << v;
            }
        } else {
            vergleich = danach ? QStringLiteral("_rowid_ > ?") : QStringLiteral("_rowid_ < ?");
            oder << QLatin1Char('(') + (gleich + QStringList{vergleich}).join(QStringLiteral(" AND ")) + QLatin1Char(')');
            werte << gleichWerte << rowid;
        }
    }
    return oder.join(QStringLiteral(" OR "));
}

}  // namespace

void AuftragsFolge::oeffnen(const std::shared_ptr<db::Database>& d, const Abfrage& bedingung)
{
    // Read beside the set held so far, which stays when the read fails.
    AuftragsFolge neu;
    neu.db_ = d;
    neu.where_ = bedingung.sql;
    neu.params_ = bedingung.params;
    // An empty set leaves the new object on Bof, because erste returns -1.
    neu.lade(neu.erste(QString(), {}, false), Lage::Bof);
    *this = neu;
}

int AuftragsFolge::recordCount() const
{
    if (!db_) return 0;
    if (anzahl_ < 0) {
        // where_ is either empty or begins with " WHERE". The count is cached until deleteRow
        // resets it.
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
    // The extra condition is bracketed so that its ORs cannot escape the filter's conditions.
    if (!zusatz.isEmpty()) sql += (where_.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + zusatz + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ") + ordnung(absteigend) + QStringLiteral(" LIMIT 1");
    // The filter's values go first, because their placeholders come before those of the extra
    // condition.
    const auto r = db_->query(sql, params_ + werte);
    // -1 stands for no order, and lade turns it into its fallback position.
    return r.isEmpty() ? -1 : r.first().value(0).toLongLong();
}

void AuftragsFolge::lade(qint64 rowid, Lage sonst)
{
    // Read first: a read that fails leaves the set on its order.
    db::Recordset zeile = db::Recordset::open(db_, QStringLiteral("SELECT * FROM [Erfassung] WHERE _rowid_ = ?"),
                                              db::RecordsetType::Dynaset, {rowid});
    // Its row is written only while it holds the order read: another
    // program may delete the order meanwhile, and its row take another.
    zeile.setKeyFields(SchluesselFelder());
    // zeile_ is replaced even when there is no row, which gives the empty record set the header
    // describes.
    zeile_ = zeile;
    rowid_ = rowid;
    geloescht_ = false;
    if (rowid < 0 || !zeile_.hasCurrent()) {
        rowid_ = -1;
        lage_ = sonst;
        return;
    }
    lage_ = Lage::Row;
    // The keys and row id of the last real row are kept apart from rowid_, so they survive a
    // delete and still steer the next move.
    rowidSchluessel_ = rowid;
    schluessel_.clear();
    for (const char* f : kSchluessel) schluessel_ << zeile_.value(QLatin1String(f));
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
    // Eof stays Eof, while a step from Bof goes to the first order.
    if (lage_ == Lage::Eof) return;
    if (lage_ == Lage::Bof) return moveFirst();
    QVariantList werte;
    const QString bedingung = jenseits(schluessel_, rowidSchluessel_, true, werte);
    // When no order lies beyond, lade falls back to Eof.
    lade(erste(bedingung, werte, false), Lage::Eof);
}

void AuftragsFolge::movePrevious()
{
    if (lage_ == Lage::Bof) return;
    if (lage_ == Lage::Eof) return moveLast();
    QVariantList werte;
    const QString bedingung = jenseits(schluessel_, rowidSchluessel_, false, werte);
    // A descending order combined with the "before" condition finds the nearest earlier order.
    lade(erste(bedingung, werte, true), Lage::Bof);
}

bool AuftragsFolge::findFirst(const QString& kriterium, const QVariantList& werte)
{
    // The set's filter still applies, so only orders of the set can be found; on failure the
    // position is untouched.
    const qint64 r = erste(kriterium, werte, false);
    if (r < 0) return false;
    lade(r, Lage::Bof);
    return true;
}

void AuftragsFolge::keinAuftrag()
{
    lade(-1, Lage::Bof);
}

QString AuftragsFolge::text(const QString& feld) const
{
    return hasCurrent() ? zeile_.text(feld) : QString();
}

int AuftragsFolge::speichern(const std::function<void(db::Recordset&)>& schreiben)
{
    // Bof, Eof or a deleted order reports errRecordDeleted without touching the database.
    if (!hasCurrent()) return db::errRecordDeleted;
    try {
        zeile_.edit();
        schreiben(zeile_);
        zeile_.update();
    } catch (const db::DbError& e) {
        // The record leaves edit mode before the return or rethrow, so that a later edit can
        // start.
        if (zeile_.editMode() != db::EditMode::None) zeile_.cancelUpdate();
        // Error numbers accepted by istZeileVeraltet are returned to the caller; all other errors
        // propagate.
        if (istZeileVeraltet(e.number())) return e.number();
        throw;
    } catch (...) {
        if (zeile_.editMode() != db::EditMode::None) zeile_.cancelUpdate();
        throw;
    }
    return 0;
}

int AuftragsFolge::deleteRow()
{
    if (!hasCurrent()) return db::errRecordDeleted;
    int fehler = 0;
    try {
        zeile_.deleteRow();
    } catch (const db::DbError& e) {
        // Changed by another program meanwhile: not deleted, still current.
        if (e.number() == db::errRecordChanged) return e.number();
        // Gone meanwhile: nothing was deleted.
        if (e.number() != db::errRecordDeleted) throw;
        fehler = e.number();
    }
    // After an errRecordDeleted as well, the order counts as gone: hasCurrent turns false, while
    // schluessel_ keeps its keys for the next move.
    geloescht_ = true;
    anzahl_ = -1;
    return fehler;
}

void AuftragsFolge::nachDerWeigerung(const std::optional<QVariantList>& jetzt)
{
    // A key list of the wrong length is ignored; the row id used for moves stays unchanged either
    // way.
    if (jetzt && jetzt->size() == schluessel_.size()) schluessel_ = *jetzt;
}

Schluessel AuftragsFolge::schluessel() const
{
    // value() returns an invalid QVariant past the end, so an empty key list yields three empty
    // strings.
    return {schluessel_.value(0).toString(), schluessel_.value(1).toString(), schluessel_.value(2).toString()};
}

}  // namespace erfassung
