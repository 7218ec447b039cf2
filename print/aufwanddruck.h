// The effort distribution page: three header lines and one line per week
// (week, share in percent, hours, a bar of stars relative to the busiest week).
#pragma once

#include <QString>

class PrinterF;

// Line k of the page has its top at k x zeilenhoehe (0: TextHeight("O")).
// The header on lines 1 to 3.
void Print_Aufwand_Kopf(PrinterF& P, const QString& strGewerk, double dblGesammt, const QString& strJahr,
                        double zeilenhoehe = 0);
// The week's line, on line intWoche + 3.
void Print_Aufwand_Zeile(PrinterF& P, int intWoche, double dblAbsolut, double dblProzent, double dblProzentRelativ,
                         double zeilenhoehe = 0);
