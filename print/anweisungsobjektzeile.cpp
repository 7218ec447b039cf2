/*
 * Turns a stored object number into its printed form and prints the object line: the wrapped bold
 * text first, then the number in column 0, which is printed only when the text fit.
 */
#include "print/anweisungsobjektzeile.h"

#include <cmath>

#include "core/conv.h"
#include "db/database.h"
#include "print/PrinterF.h"

namespace {

// Puts bold off again however the block is left.
struct BoldOff {
    PrinterF& P;
    ~BoldOff() { P.setFontBold(false); }
};

}  // namespace

QString ObjektNummerText(const QVariant& strObjektNummer)
{
    if (db::isNull(strObjektNummer)) return QString();
    const QString text = strObjektNummer.toString();
    double value = 0;
    // Numeric variants are read as they are and numeric text goes through CDbl; any other text
    // comes back unchanged.
    if (strObjektNummer.typeId() == QMetaType::Double || strObjektNummer.typeId() == QMetaType::Int
        || strObjektNummer.typeId() == QMetaType::LongLong)
        value = strObjektNummer.toDouble();
    else if (IsNumeric(text))
        value = CDbl(text);
    else
        return text;
    const double whole = RoundHalfEven(std::fabs(value));
    QString digits = QString::number(whole, 'f', 0);
    while (digits.size() < 6) digits.prepend(QLatin1Char('0'));
    // Padding to six digits keeps the hyphen at index two or later: 123 pads to 000123 and becomes
    // 00-0123, and 1234567 becomes 123-4567.
    digits.insert(digits.size() - 4, QLatin1Char('-'));
    // A negative value that rounds to zero gets no minus sign.
    if (value < 0 && whole != 0) digits.prepend(QLatin1Char('-'));
    return digits;
}

int Print_AnweisungsObjektZeile(const QString& strText, const QVariant& strObjektNummer, int Zeile)
{
    return Print_AnweisungsObjektZeile(PrinterF::instance(), strText, strObjektNummer, Zeile);
}

int Print_AnweisungsObjektZeile(PrinterF& P, const QString& strText, const QVariant& strObjektNummer, int Zeile)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double y = Zeile * h;
    int n = 0;
    {
        // The guard is declared before bold is set, so bold goes off even when PrintText raises an
        // error.
        BoldOff off{P};
        P.setFontBold(true);
        n = P.PrintText(strText, P.XPos_Anweisung_Spalte1(), P.ScaleWidth() - 200, y, P.ScaleHeight() - 5 * h,
                        QStringLiteral(" "));
    }
    if (n != 0) {
        P.XPos(P.XPos_Anweisung_Spalte0());
        P.YPos(y);
        P.PrintString(QStringLiteral("  ") + ObjektNummerText(strObjektNummer));
    }
    return n;
}
