// The layouts of the list of components without maintenance: page header,
// one entry per component, signature footer. Printed through
// PrinterF::instance() at absolute page lines; errors pass on to the print
// command.
#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace print {

class Komponentenpfade;

// Title, page number, print date, week and year, a rule and the two bold
// lines that explain the list; the comment, when not empty, in brackets on
// line 8.
void Print_KeineWartungKopf(const QString& txtWoche, const QString& txtJahr, const QString& strWartungsfreieWocheKommentar);

// One entry for the current row of DataCurr (ProtokollKopf, just searched
// for the component) from line Zeile + 1: the path and the name in bold,
// broken at "\". Returns the lines used, or 0 when 6 or fewer lines remain
// below Zeile or the text does not fit. A component that was not found
// prints "Komponente wurde nicht gefunden" and returns 1. With `abschneiden`
// a text that does not fit is printed as far as it goes.
int Print_KeineWartungKomponente(const db::Recordset& DataCurr, int Zeile, const Komponentenpfade& pfade,
                                 bool abschneiden = false);

// The signature line at the bottom; then fills the rest of the page.
void Print_KeineWartungFusszeile();

}  // namespace print
