// What another program (a colleague's SQLite tool, a script) does to the one
// row a window shows, between the window's read and the user's write or
// delete, through qortest::anderesProgrammSchreibt:
//   Loeschen      deletes the row;
//   Umschluesseln changes its key;
//   Verschieben   rebuilds the table with new rows first, so that the row
//                 keeps its key but its place and rowid move;
//   Ersetzen      deletes it, and another record (another key, other
//                 values) takes its rowid;
//   Umbauen       rebuilds the table without new rows so that every row
//                 takes the rowid of the row after it (the last the
//                 first's): no row keeps its rowid.
// For the write the first, second and fourth refuse (errRecordDeleted,
// errRecordChanged, errRecordChanged); the third and fifth find the row by
// its key.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "db/database.h"
#include "db/dberror.h"
#include "tests/support/testsupport.h"

namespace qortest {

enum class Fremd { Loeschen, Umschluesseln, Verschieben, Ersetzen, Umbauen };

inline const char* fremdName(Fremd f)
{
    switch (f) {
    case Fremd::Loeschen: return "gelöscht";
    case Fremd::Umschluesseln: return "Schlüssel geändert";
    case Fremd::Verschieben: return "verschoben";
    case Fremd::Ersetzen: return "ersetzt";
    case Fremd::Umbauen: return "umgebaut";
    }
    return "";
}

// The error a write or delete by the row's key meets after the change; 0
// when it finds the row.
inline int fremdFehler(Fremd f)
{
    switch (f) {
    case Fremd::Loeschen: return db::errRecordDeleted;
    case Fremd::Verschieben:
    case Fremd::Umbauen: return 0;
    case Fremd::Umschluesseln:
    case Fremd::Ersetzen: break;
    }
    return db::errRecordChanged;
}

// The row and what the change puts into it.
struct FremdeZeile {
    QString tabelle;
    QString bedingung;             // selects the one row: "[Objekt] = ? AND [Anweisung] = ?" (Loeschen: the rows)
    QVariantList werte;            // its values
    QString neuerSchluessel;       // SET clause of Umschluesseln and Ersetzen: "[Anweisung] = '0015'"
    QString andererInhalt;         // SET clause Ersetzen adds: "[Text] = 'Fremd'"
    QList<FremdeAnweisung> davor;  // Verschieben: the new rows stored before the old ones
};

inline QList<FremdeAnweisung> fremdeAnweisungen(db::Database& d, Fremd f, const FremdeZeile& z)
{
    const QString t = db::Database::quoteName(z.tabelle);
    QStringList spalten;
    for (const QVariantList& c : d.query(QStringLiteral("PRAGMA table_info(%1)").arg(t)))
        spalten << db::Database::quoteName(c.value(1).toString());
    const QString liste = spalten.join(QLatin1Char(','));
    switch (f) {
    case Fremd::Loeschen: return {{QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte}};
    case Fremd::Umschluesseln:
        return {{QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, z.neuerSchluessel, z.bedingung), z.werte}};
    case Fremd::Verschieben: {
        QList<FremdeAnweisung> a{{QStringLiteral("CREATE TEMP TABLE qor_alle AS SELECT * FROM %1").arg(t), {}},
                                 {QStringLiteral("DELETE FROM %1").arg(t), {}}};
        a << z.davor;
        a << FremdeAnweisung{QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM qor_alle ORDER BY _rowid_").arg(t, liste), {}}
          << FremdeAnweisung{QStringLiteral("DROP TABLE qor_alle"), {}};
        return a;
    }
    case Fremd::Ersetzen: {
        QString set = z.neuerSchluessel;
        if (!z.andererInhalt.isEmpty()) set += QStringLiteral(", ") + z.andererInhalt;
        return {{QStringLiteral("CREATE TEMP TABLE qor_alt AS SELECT _rowid_ AS qor_rowid, * FROM %1 WHERE %2").arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte},
                {QStringLiteral("UPDATE qor_alt SET %1").arg(set), {}},
                {QStringLiteral("INSERT INTO %1 (_rowid_, %2) SELECT qor_rowid, %2 FROM qor_alt").arg(t, liste), {}},
                {QStringLiteral("DROP TABLE qor_alt"), {}}};
    }
    case Fremd::Umbauen:
        // Through the negative rowids, so that no two rows meet on one.
        return {{QStringLiteral("CREATE TEMP TABLE qor_neu (alt INTEGER PRIMARY KEY, neu INTEGER)"), {}},
                {QStringLiteral("INSERT INTO qor_neu SELECT _rowid_, coalesce(lead(_rowid_) OVER (ORDER BY _rowid_), "
                                "(SELECT min(_rowid_) FROM %1)) FROM %1")
                     .arg(t),
                 {}},
                {QStringLiteral("UPDATE %1 SET _rowid_ = -_rowid_").arg(t), {}},
                {QStringLiteral("UPDATE %1 SET _rowid_ = (SELECT neu FROM qor_neu WHERE alt = -%1._rowid_)").arg(t), {}},
                {QStringLiteral("DROP TABLE qor_neu"), {}}};
    }
    return {};
}

// The change made by another process; false (with a warning) when it failed.
inline bool fremdAendern(db::Database& d, const QString& pfad, Fremd f, const FremdeZeile& z)
{
    return anderesProgrammSchreibt(pfad, fremdeAnweisungen(d, f, z));
}

}  // namespace qortest
