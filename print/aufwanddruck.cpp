#include "print/aufwanddruck.h"

#include <cmath>

#include "core/clock.h"
#include "core/conv.h"
#include "print/PrinterF.h"

namespace {
QString zweiStellen(double v)
{
    return Format(QVariant(v), QStringLiteral("0.00"));
}
}  // namespace

void Print_Aufwand_Kopf(PrinterF& P, const QString& strGewerk, double dblGesammt, const QString& strJahr)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const QString T = QStringLiteral("Aufwandverteilung '") + strJahr + QStringLiteral("' für Gewerk '") + strGewerk +
                      QStringLiteral("'  Gesamtzeit: ") + zweiStellen(dblGesammt / 60) + QStringLiteral(" h.");
    P.YPos(h);
    P.XPos((W - P.TextWidth(T)) / 2);
    P.PrintString(T);
    P.XPos(W / 4 * 3);
    P.PrintString(QStringLiteral("   Gedruckt : ") + Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    P.XPos(P.XPos_Anweisung_Spalte0());
    P.PrintString(QStringLiteral("Woche     Zeit (% - Stunden)"));
    const QString A = QStringLiteral("Durchschnittliche Stundenzahl/Woche: ") + zweiStellen(dblGesammt / 3120) + QStringLiteral(" h");
    P.YPos(2 * h);
    P.XPos((W - P.TextWidth(A)) / 2);
    P.PrintString(A);
    P.PrintRule(3 * h);
}

void Print_Aufwand_Zeile(PrinterF& P, int intWoche, double dblAbsolut, double dblProzent, double dblProzentRelativ)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double sechs = P.TextWidth(QStringLiteral("******"));
    const double s0 = P.XPos_Anweisung_Spalte0();
    const double s1 = P.XPos_Anweisung_Spalte1();
    const double s9 = P.XPos_Anweisung_Spalte9();
    P.YPos(h * (intWoche + 3));
    P.XPos(s0);
    P.PrintString(double(intWoche));
    // The share and the hours end before the next column; a longer text is cut visibly.
    P.XPos(s0 + sechs);
    P.PrintString(P.TextVor(QStringLiteral("     ") + zweiStellen(dblProzent * 100) + QStringLiteral(" %"), s0 + sechs, s1 + sechs));
    P.XPos(s1 + sechs);
    P.PrintString(P.TextVor(zweiStellen(dblAbsolut / 60) + QStringLiteral(" h"), s1 + sechs, 2 * s1));
    const double stern = P.TextWidth(QStringLiteral("*"));
    const double w = RoundHalfEven(s9 - s1);
    const double n = stern > 0 ? RoundHalfEven(dblProzentRelativ * (w / stern)) : 0;
    double x = 2 * s1;
    for (int i = 0; i < n && i < 10000; ++i) {
        P.XPos(x);
        P.PrintString(QStringLiteral("*"));
        x += stern;
    }
}
