// The object line of the order sheets and of the protocol listing: the
// object's text in bold, word-wrapped from column 1, and the object number
// ("00-0000") in column 0.
#pragma once

#include <QString>
#include <QVariant>

class PrinterF;

// The object number as printed: read as a whole number, at least six digits
// with a hyphen before the last four (000123 -> "00-0123"). A text that is
// not a number stays as it is.
QString ObjektNummerText(const QVariant& strObjektNummer);

// Prints the object line on page line Zeile (top at Zeile x TextHeight("O")):
// the text in bold from column 1 up to ScaleWidth - 200, wrapped at blanks,
// only when all its lines stay above ScaleHeight - 5 lines; then "  " and the
// object number in column 0, normal weight. Returns the number of lines of
// the text, or 0 when it does not fit (then nothing is printed). Bold is off
// afterwards. Errors pass on to the calling print command.
int Print_AnweisungsObjektZeile(const QString& strText, const QVariant& strObjektNummer, int Zeile);
int Print_AnweisungsObjektZeile(PrinterF& P, const QString& strText, const QVariant& strObjektNummer, int Zeile);
