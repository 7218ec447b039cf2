// Search and replace in a grid over a record set: the walk through the
// searched cells and the replacement of the selected text of a cell. Both
// work without a window; the search dialog only shows what they find.
#pragma once

#include <QString>
#include <optional>

namespace db {
class Recordset;
}

namespace protokoll {

enum class Suchrichtung { Abwaerts = 0, Aufwaerts = 1 };

struct Suchergebnis {
    enum Art { Abbruch, Gefunden, NichtGefunden } art = Abbruch;
    int spalte = 0;   // the field (= grid column) of the hit
    int start = 0;    // where the search text begins in the cell
};

// Searches from the cell (current row of rs, field spalte) on: every field
// but the first and the last, without regard to case, the starting cell last
// of all. On a hit rs stands on the row of the hit; when nothing is found the
// walk has brought rs back to its row. Abbruch: an empty search text (after
// trimming) or an empty record set.
Suchergebnis SucheImDatensatz(db::Recordset& rs, int spalte, Suchrichtung richtung, const QString& suchtext);

// The cell's text with the selected search text replaced; nothing when the
// selection does not hold the search text (then the dialog only searches on).
std::optional<QString> ErsetzeAuswahl(const QString& zelle, int selStart, int selLaenge, const QString& suchtext,
                                      const QString& ersatz);

// "'" + search text + " nicht gefunden"
QString MeldungNichtGefunden(const QString& suchtext);

}  // namespace protokoll
