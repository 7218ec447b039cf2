// The checks of the protocol grid when the user leaves an edited cell, by
// the grid's column (the fields of a position in their order).
#pragma once

#include <QString>

namespace planung {
class Intervalltabellen;
}

namespace protokoll {

// The grid's columns: one per field of the position, in the record's order.
enum Spalte : int {
    spTeNummer = 0,
    spObjekt,
    spAnweisung,
    spText,
    spAusfuehrender,
    spBetriebszustand,
    spAnzahlPersonen,
    spSicherheitshinweis,
    spIntervall,
    spPlanzeit,
    spMaterialCode,
    spMaterialMenge,
    spIntervalltyp,
    kSpaltenAnzahl
};

struct Zellpruefung {
    QString text;              // the cell's text after the check (numbers padded, codes in capitals)
    QString meldung;           // "" when the entry is taken, else the refusal (style 48)
    bool typGefunden = false;  // the interval was found: the row's Intervalltyp becomes typ
    QString typ;
};

// Checks the text typed into a cell of column spalte; feldgroesse is the size
// of the column's field in the open record set (0: no limit).
Zellpruefung ZellePruefen(int spalte, const QString& text, int feldgroesse, const planung::Intervalltabellen& tabellen);

}  // namespace protokoll
