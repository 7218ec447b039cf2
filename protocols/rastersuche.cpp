/*
 * Walks a record set cell by cell to find text, without regard to case, in either direction,
 * wrapping at the ends. It also replaces the selected hit in a cell's text and builds the
 * not-found message. The search moves the record set's current row itself, so callers read the
 * hit's row from rs afterwards.
 */
#include "protocols/rastersuche.h"

#include "db/dberror.h"
#include "db/recordset.h"

namespace protokoll {

Suchergebnis SucheImDatensatz(db::Recordset& rs, int spalte, Suchrichtung richtung, const QString& suchtext)
{
    Suchergebnis e;
    if (suchtext.trimmed().isEmpty()) return e;
    try {
        if (!rs.isOpen() || rs.recordCount() == 0) return e;
        if (!rs.hasCurrent()) rs.moveFirst();
        // Field 0 and the last field are never searched; fewer than three fields leave nothing to
        // search.
        const int letzte = rs.fieldCount() - 2;
        if (letzte < 1) return e;
        int col = spalte;
        // One more pass than rows: the starting row is visited again at the end.
        qint64 zaehler = qint64(rs.recordCount()) + 1;
        for (;;) {
            if (richtung == Suchrichtung::Abwaerts) {
                if (++col > letzte) {
                    col = 1;
                    // With 3 rows, zaehler starts at 4: row changes bring it to 3, 2 and 1 (the
                    // start row again, searched whole), and the next wrap ends the search at 0.
                    if (--zaehler < 1) break;
                    rs.moveNext();
                    if (rs.eof()) rs.moveFirst();
                }
            } else {
                if (--col < 1) {
                    col = letzte;
                    if (--zaehler < 1) break;
                    rs.movePrevious();
                    if (rs.bof()) rs.moveLast();
                }
            }
            const QString wert = rs.text(col);
            const int pos = wert.indexOf(suchtext, 0, Qt::CaseInsensitive);
            if (pos >= 0) {
                e.art = Suchergebnis::Gefunden;
                e.spalte = col;
                e.start = pos;
                return e;
            }
        }
        e.art = Suchergebnis::NichtGefunden;
    } catch (const db::DbError&) {
        // A database error during the walk ends the search without a result.
        e.art = Suchergebnis::Abbruch;
    }
    return e;
}

std::optional<QString> ErsetzeAuswahl(const QString& zelle, int selStart, int selLaenge, const QString& suchtext,
                                      const QString& ersatz)
{
    // Only a selection exactly as long as the search text can hold the hit.
    if (selLaenge < 1 || selLaenge != suchtext.size()) return std::nullopt;
    if (selStart < 0 || selStart + selLaenge > zelle.size()) return std::nullopt;
    if (!zelle.mid(selStart).startsWith(suchtext, Qt::CaseInsensitive)) return std::nullopt;
    return zelle.left(selStart) + ersatz + zelle.mid(selStart + selLaenge);
}

QString MeldungNichtGefunden(const QString& suchtext)
{
    return QLatin1Char('\'') + suchtext + QStringLiteral(" nicht gefunden");
}

}  // namespace protokoll
