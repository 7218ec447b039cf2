/*
 * Loads tables Intervalle and IVA into two hash maps keyed by folded codes, so lookups ignore case
 * the way the database compares. laden reads Intervalle in rowid order and walks the IVA record
 * set row by row. add keeps only the first row of each key, so reading order decides which
 * duplicate wins.
 */
#include "anlage/intervalle.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/textcompare.h"

namespace planung {

namespace {
// The separator keeps code and week apart, so ("A1", "0") and ("A", "10") give different keys.
QString ivaKey(const QString& code, const QString& woche)
{
    return db::foldKey(code) + QLatin1Char('\x1f') + db::foldKey(woche);
}
}  // namespace

Intervalltabellen Intervalltabellen::laden(db::Database& db)
{
    Intervalltabellen t;
    for (const QVariantList& r :
         db.query(QStringLiteral("SELECT [Intervall], [Typ], [Abstand], [HÄufigkeit] FROM [Intervalle] ORDER BY rowid")))
        t.add(IntervallZeile{r.value(0).toString(), r.value(1).toString(), r.value(2), r.value(3)});

    db::Recordset rs = db.openRecordset(QStringLiteral("IVA"), db::RecordsetType::Snapshot);
    int spalte[53];
    // Column positions W01 to W52 are found once before the loop. A missing column gets -1 and its
    // week stays false; slot 0 is unused.
    for (int w = 1; w <= 52; ++w) spalte[w] = rs.fieldIndex(QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')));
    for (; !rs.eof(); rs.moveNext()) {   // a new record set stands on its first row
        IvaZeile z;
        z.Intervall = rs.text(QStringLiteral("Intervall"));
        z.BezugsWoche = rs.text(QStringLiteral("BezugsWoche"));
        // Only the exact text "1" marks a week due.
        for (int w = 1; w <= 52; ++w) z.faellig[size_t(w)] = spalte[w] >= 0 && rs.text(spalte[w]) == QLatin1String("1");
        t.add(z);
    }
    rs.close();
    return t;
}

const IntervallZeile* Intervalltabellen::intervall(const QString& code) const
{
    // The code is folded the same way add folded it, so a lower-case code finds an upper-case row.
    const auto it = intervalle_.constFind(db::foldKey(code));
    return it == intervalle_.cend() ? nullptr : &it.value();
}

const IvaZeile* Intervalltabellen::iva(const QString& code, const QString& bezugsWoche) const
{
    const auto it = iva_.constFind(ivaKey(code, bezugsWoche));
    return it == iva_.cend() ? nullptr : &it.value();
}

void Intervalltabellen::add(const IntervallZeile& z)
{
    const QString key = db::foldKey(z.Intervall);
    // Without the contains check, QHash::insert would replace the earlier row, and the last row of
    // a code would win instead of the first.
    if (!intervalle_.contains(key)) intervalle_.insert(key, z);
}

void Intervalltabellen::add(const IvaZeile& z)
{
    const QString key = ivaKey(z.Intervall, z.BezugsWoche);
    if (!iva_.contains(key)) iva_.insert(key, z);
}

}  // namespace planung
