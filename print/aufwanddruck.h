// The effort distribution page: three header lines and one line per week
// (week, share in percent, hours, a bar of stars relative to the busiest week).
#pragma once

#include <QString>

class PrinterF;

void Print_Aufwand_Kopf(PrinterF& P, const QString& strGewerk, double dblGesammt, const QString& strJahr);
// The week's line on page line zeile (0: line intWoche + 3).
void Print_Aufwand_Zeile(PrinterF& P, int intWoche, double dblAbsolut, double dblProzent, double dblProzentRelativ,
                         int zeile = 0);
