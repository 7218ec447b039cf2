/*
 * Prints the effort-distribution page: a header line with the week label, a title with the total
 * hours and the print time, then the average hours per week and a rule, and after that one line
 * per week with its share, its hours and a bar of stars. Both functions take the line height from
 * the caller or, when it is zero or less, from the height of "O". They place their values through
 * SpaltenSetzen and print the pieces with SpaltenDrucken at the line's y.
 */
#include "print/aufwanddruck.h"

#include <algorithm>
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

void Print_Aufwand_Kopf(PrinterF& P, const QString& strGewerk, double dblGesammt, const QString& strJahr,
                        double zeilenhoehe)
{
    using print::Spaltenwert;
    const double h = zeilenhoehe > 0 ? zeilenhoehe : P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    // The title stands centred; the total in it stays whole, and the trade
    // gives way where a long title would reach the texts beside it.
    const QString titel = QStringLiteral("Aufwandverteilung '") + strJahr + QStringLiteral("' für Gewerk '") + strGewerk +
                          QStringLiteral("'");
    // The total comes in minutes and is printed in hours with two decimals, so 7500 gives 125
    // hours.
    const QString gesamt = QStringLiteral("  Gesamtzeit: ") + zweiStellen(dblGesammt / 60) + QStringLiteral(" h.");
    const QString woche = QStringLiteral("Woche     Zeit (% - Stunden)");
    const double x0 = P.XPos_Anweisung_Spalte0();
    const double xDatum = W / 4 * 3;
    // Centred; a title too long for that moves left as far as it must.
    const double breite = P.TextWidth(titel + gesamt);
    double xTitel = (W - breite) / 2;
    // Title and total move left only when they would reach within one blank of the date column.
    // They then end one blank before xDatum, but never start left of the week label plus a blank.
    // For example, with W = 12000, xDatum is 9000, and a breite of 8000 centred at 2000 would end
    // at 10000, so xTitel becomes 9000 - blank - 8000 unless the label's end lies further right.
    if (xTitel + breite > xDatum - P.TextWidth(QStringLiteral(" ")))
        xTitel = std::max(x0 + P.TextWidth(woche + QStringLiteral(" ")), xDatum - P.TextWidth(QStringLiteral(" ")) - breite);
    const double xGesamt = xTitel + P.TextWidth(titel);
    P.YPos(h);
    P.SpaltenDrucken(P.SpaltenSetzen({{Spaltenwert::Fest, woche, x0, x0 + P.TextWidth(woche)},
                                      {Spaltenwert::Text, titel, xTitel, xDatum},
                                      {Spaltenwert::Zahl, gesamt, xGesamt, xDatum},
                                      {Spaltenwert::Fest, QStringLiteral("   Gedruckt : ") +
                                                              Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                       xDatum, W}}),
                     h);
    const QString A = QStringLiteral("Durchschnittliche Stundenzahl/Woche: ") + zweiStellen(dblGesammt / 3120) + QStringLiteral(" h");
    P.YPos(2 * h);
    P.XPos((W - P.TextWidth(A)) / 2);
    P.PrintString(A);
    P.PrintRule(3 * h);
}

void Print_Aufwand_Zeile(PrinterF& P, int intWoche, double dblAbsolut, double dblProzent, double dblProzentRelativ,
                         double zeilenhoehe)
{
    using print::Spaltenwert;
    const double h = zeilenhoehe > 0 ? zeilenhoehe : P.TextHeight(QStringLiteral("O"));
    const double sechs = P.TextWidth(QStringLiteral("******"));
    const double s0 = P.XPos_Anweisung_Spalte0();
    const double s1 = P.XPos_Anweisung_Spalte1();
    const double s9 = P.XPos_Anweisung_Spalte9();
    const double y = h * (intWoche + 3);
    P.YPos(y);
    P.XPos(s0);
    P.PrintString(double(intWoche));
    // The share and the hours stay whole: where the hours are too wide for
    // their column they move left into the room the share leaves, and the
    // bar begins after them.
    const double stern = P.TextWidth(QStringLiteral("*"));
    const double w = RoundHalfEven(s9 - s1);
    // A relative share of 1 fills the width from column 1 to column 9 with stars. With w = 6000
    // and a star 100 wide, a share of 0.5 gives 30 stars. A zero star width gives no bar.
    const double n = stern > 0 ? RoundHalfEven(dblProzentRelativ * (w / stern)) : 0;
    const QVector<print::Druckstueck> werte = P.SpaltenSetzen(
        {{Spaltenwert::Belegt, QString(), s0, s0 + P.TextWidth(QStringLiteral(" ") + QString::number(intWoche))},
         {Spaltenwert::Zahl, QStringLiteral("     ") + zweiStellen(dblProzent * 100) + QStringLiteral(" %"), s0 + sechs, s1 + sechs},
         {Spaltenwert::Zahl, zweiStellen(dblAbsolut / 60) + QStringLiteral(" h"), s1 + sechs, 2 * s1},
         {Spaltenwert::Fest, n > 0 ? QStringLiteral("*") : QString(), 2 * s1, P.ScaleWidth()}});
    double x = 2 * s1;
    QVector<print::Druckstueck> zahlen;
    for (const print::Druckstueck& d : werte) {
        // The piece of entry 3 gives the bar's start and is left out of the printed pieces.
        if (d.wert == 3)
            x = d.x;
        else
            zahlen << d;
    }
    P.SpaltenDrucken(zahlen, y);
    // The bar is capped at 10000 stars whatever n comes to.
    for (int i = 0; i < n && i < 10000; ++i) {
        P.XPos(x);
        P.YPos(y);
        P.PrintString(QStringLiteral("*"));
        x += stern;
    }
}
