// The statistics of selected entries: per component of the main window's
// selection the planned orders (A) and, from the year's feedback archive,
// the reported inspections (B), the reported time in hours (C) and the
// findings "F" (D), "R" (E) and "S" (F), twelve ratios, and a sum line.
#pragma once

#include <functional>

#include "statistics/statistik.h"

namespace statistik {

// The 20 column headers and their starting widths in twips.
QStringList KopfAusgewaehlt();
QList<int> BreitenAusgewaehlt();

struct AusgewaehltParameter {
    QString jahr;                 // four digits
    QString vonWoche, bisWoche;   // two digits
    Auswahl auswahl;
    // The path of a component's folder as the main window's tree shows it
    // (given the folder's FileIndex); without it the path is built from the
    // names of the folders.
    std::function<QString(const QString&)> ordnerPfad;
};

// One line per component reached, then "   *** Summe aller ausgew. Komponenten ***".
// A year without an archive leaves B to F at 0.
Statistikliste StatistikAusgewaehlt(db::Database& db, const AusgewaehltParameter& p, const Fortschritt& f = {});

}  // namespace statistik
