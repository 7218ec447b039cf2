/*
 * Prints the pages listing the components with no maintenance in the week. Each page has a header
 * with title, page number, print time, week and year, followed by a rule and a bold notice, then
 * one block per component with its path and name, and a footer with a signature line. Every
 * function prints through PrinterF::instance() with line k at k × TextHeight("O"). The component
 * function returns the lines it used, or 0 when the block did not fit, so the caller can start a
 * new page and call again.
 */
#include "print/keinewartungdruck.h"

#include "core/clock.h"
#include "core/conv.h"
#include "db/recordset.h"
#include "print/PrinterF.h"
#include "print/komponentenpfad.h"

namespace print {

namespace {
void druckeKeineWartungBei(PrinterF& P, double x, double y, const QString& text)
{
    P.XPos(x);
    P.YPos(y);
    P.PrintString(text);
}
}  // namespace

void Print_KeineWartungKopf(const QString& txtWoche, const QString& txtJahr, const QString& strWartungsfreieWocheKommentar)
{
    PrinterF& P = PrinterF::instance();
    P.setFontBold(false);
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double R = W / 4 * 3;
    const QDateTime now = Now();

    druckeKeineWartungBei(P, 200, h, QStringLiteral("      WI - AUFTRÄGE"));
    druckeKeineWartungBei(P, R, h, QStringLiteral("               Blatt Nr. ") + QStringLiteral(" ") + QString::number(P.Seite()));
    druckeKeineWartungBei(P, R, 2 * h,
              QStringLiteral("   Gedruckt : ") + dateDMY(now.date()) + QStringLiteral(" ") +
                  now.time().toString(QStringLiteral("hh:mm:ss")));
    druckeKeineWartungBei(P, R, 3 * h, QStringLiteral("  für Woche: ") + txtWoche + QStringLiteral("     im Jahr: ") + txtJahr);
    P.PrintRule(4 * h);
    P.setFontBold(true);
    druckeKeineWartungBei(P, W / 6, 6 * h,
              QStringLiteral("Für die Woche ") + txtWoche + QStringLiteral("/") + txtJahr +
                  QStringLiteral(" ist für folgende Komponenten keine Wartung vorgesehen"));
    druckeKeineWartungBei(P, W / 4, 7 * h, QStringLiteral("und werden daher keine WI-Aufträge ausgedruckt:"));
    if (!strWartungsfreieWocheKommentar.isEmpty())
        druckeKeineWartungBei(P, W / 4, 8 * h, QStringLiteral("( ") + strWartungsfreieWocheKommentar + QStringLiteral(" )"));
    P.setFontBold(false);
}

int Print_KeineWartungKomponente(const db::Recordset& DataCurr, int Zeile, const Komponentenpfade& pfade, bool abschneiden)
{
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double H = P.ScaleHeight();
    const int Z = Zeile;

    // With 6 or fewer lines left below Zeile nothing is printed: a page 70 lines high with Zeile
    // 64 gives 6 and returns 0.
    if ((H - Z * h) / h <= 6) return 0;
    const double s1 = P.XPos_Anweisung_Spalte1();
    // A search that found nothing prints a one-line message on the line after Zeile and reports 1.
    if (DataCurr.noMatch() || !DataCurr.hasCurrent()) {
        P.setFontBold(false);
        druckeKeineWartungBei(P, s1, (Z + 1) * h, QStringLiteral("Komponente wurde nicht gefunden"));
        return 1;
    }
    // The backslash joining path and name is also the break character handed to PrintText, so
    // wrapped lines break at path separators.
    const QString text =
        pfade.pfadOderHinweis(DataCurr.text(QStringLiteral("FileAbove"))) + QStringLiteral("\\") + DataCurr.text(QStringLiteral("Text"));
    P.setFontBold(true);
    // The text must stay above the last eight lines; with abschneiden, PrintTextClipped prints
    // what fits instead of nothing.
    int p = P.PrintText(text, s1, W - 200, (Z + 1) * h, H - 8 * h, QStringLiteral("\\"));
    if (p == 0 && abschneiden) p = P.PrintTextClipped(text, s1, W - 200, (Z + 1) * h, H - 8 * h, QStringLiteral("\\"));
    P.setFontBold(false);
    return p;
}

void Print_KeineWartungFusszeile()
{
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double H = P.ScaleHeight();
    P.setFontBold(true);
    druckeKeineWartungBei(P, W / 4 * 3, H - 5 * h, QStringLiteral("Unterschrift: _ _ _ _ _ _ _ _ _ _"));
    P.setFontBold(false);
    // Counts the lines above the last three, rounded half to even, and hands the page from that
    // line down to Print_UnterenRand: with H = 7000 and h = 100, z is 67 and y is 6700.
    const int z = int(RoundHalfEven((H - 3 * h) / h));
    P.Print_UnterenRand(z, 100, 200, RoundHalfEven(h * z), RoundHalfEven(H));
}

}  // namespace print
