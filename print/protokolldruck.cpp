#include "print/protokolldruck.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/conv.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "print/PrinterF.h"
#include "print/anweisungsobjektzeile.h"
#include "print/printdevice.h"
#include "print/zahltext.h"

bool bolLetzteZeileObjekt = false;

namespace {

const QString kBackslash = QStringLiteral("\\");
const QString kBlank = QStringLiteral(" ");

// Puts bold off again however a block is left.
struct ProtokollFettAus {
    PrinterF& P;
    ~ProtokollFettAus() { P.setFontBold(false); }
};

void printAt(PrinterF& P, double x, double y, const QString& text)
{
    P.XPos(x);
    P.YPos(y);
    P.PrintString(text);
}

// The object line of a heading that is too big for a whole page: its text
// cut off at the bottom limit, the number beside it.
int objektZeileGekappt(PrinterF& P, const QString& text, const QVariant& objekt, int Zeile)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double y = Zeile * h;
    int n = 0;
    {
        ProtokollFettAus off{P};
        P.setFontBold(true);
        n = P.PrintTextClipped(text, P.XPos_Anweisung_Spalte1(), P.ScaleWidth() - 200, y, P.ScaleHeight() - 5 * h,
                               kBlank);
    }
    printAt(P, P.XPos_Anweisung_Spalte0(), y, QStringLiteral("  ") + ObjektNummerText(objekt));
    return n < 1 ? 1 : n;
}

}  // namespace

namespace print {

QString BlattNrText(int seite)
{
    return QStringLiteral("               Blatt Nr. ") + (seite < 0 ? QString() : kBlank) + QString::number(seite);
}

QString GedrucktText()
{
    const QDateTime now = Now();
    const QString text = now.time() == QTime(0, 0) ? now.toString(QStringLiteral("dd.MM.yyyy"))
                                                   : now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return QStringLiteral("   Gedruckt : ") + text;
}

}  // namespace print

int Print_Protokoll_Kopf(int intzeile, db::DataControl& DataCurr)
{
    Q_UNUSED(DataCurr);
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double R = P.ScaleWidth() / 4 * 3;
    const int Z = intzeile;

    printAt(P, 200, Z * h, QStringLiteral("WI-Übersicht"));
    printAt(P, R, Z * h, print::BlattNrText(P.Seite()));
    printAt(P, R, (Z + 1) * h, print::GedrucktText());
    P.PrintRule((Z + 2) * h);

    const double y1 = (Z + 3) * h;
    const double y2 = (Z + 4) * h;
    printAt(P, P.XPos_Anweisung_Spalte0(), y1, QStringLiteral("Objekt/"));
    printAt(P, P.XPos_Anweisung_Spalte0(), y2, QStringLiteral("Anweisung"));
    printAt(P, P.XPos_Anweisung_Spalte1(), y2, QStringLiteral("                         Anweisungstext"));
    printAt(P, P.XPos_Anweisung_Spalte2(), y1, QStringLiteral("  Sicherheits-"));
    printAt(P, P.XPos_Anweisung_Spalte2(), y2, QStringLiteral("    hinweis"));
    printAt(P, P.XPos_Anweisung_Spalte3(), y1, QStringLiteral("A"));
    printAt(P, P.XPos_Anweisung_Spalte3(), y2, QStringLiteral("P"));
    printAt(P, P.XPos_Anweisung_Spalte4(), y1, QStringLiteral("B"));
    printAt(P, P.XPos_Anweisung_Spalte4(), y2, QStringLiteral("Z"));
    printAt(P, P.XPos_Anweisung_Spalte5(), y1, QStringLiteral("I"));
    printAt(P, P.XPos_Anweisung_Spalte5(), y2, QStringLiteral("V"));
    printAt(P, P.XPos_Anweisung_Spalte6(), y1, QStringLiteral("Material-"));
    printAt(P, P.XPos_Anweisung_Spalte6(), y2, QStringLiteral("   code  "));
    printAt(P, P.XPos_Anweisung_Spalte7(), y1, QStringLiteral("Material"));
    printAt(P, P.XPos_Anweisung_Spalte7(), y2, QStringLiteral("menge "));
    printAt(P, P.XPos_Anweisung_Spalte8(), y1, QStringLiteral("Plan-"));
    printAt(P, P.XPos_Anweisung_Spalte8(), y2, QStringLiteral("zeit"));
    printAt(P, P.XPos_Anweisung_Spalte9(), y2, QStringLiteral("Gewerk"));
    P.PrintRule((Z + 5) * h);
    return 7;
}

void Print_ProtokollStruktur_Kopf()
{
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double R = W / 4 * 3;
    const QString titel = QStringLiteral("Komponentenstruktur");
    printAt(P, (W - P.TextWidth(titel)) / 2, h, titel);
    printAt(P, R, h, print::BlattNrText(P.Seite()));
    printAt(P, R, 2 * h, print::GedrucktText());
    P.PrintRule(3 * h);
}

int Print_Protokoll_Komponente(db::DataControl& DataCurr, int Zeile, const QString& strOrdner, bool bolKappen)
{
    PrinterF& P = PrinterF::instance();
    const db::Recordset& rs = DataCurr.recordset();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();
    const double x0 = P.XPos_Anweisung_Spalte0();

    if (!bolKappen && (H - (Zeile + 1) * h) / h <= 8) return 0;

    // The path first: when it does not fit, nothing of the block is printed.
    const int zeileP = Zeile + 2;
    // The path a blank after its label, so that the two do not run together.
    const QString label = QStringLiteral("Komponente:");
    const double xPfad = x0 + P.TextWidth(label + kBlank);
    const QString pfad = strOrdner + kBackslash + rs.text(QStringLiteral("Text"));
    int p = 0;
    {
        ProtokollFettAus off{P};
        P.setFontBold(true);
        if (bolKappen)
            p = std::max(1, P.PrintTextClipped(pfad, xPfad, P.ScaleWidth() - 200, zeileP * h, H - 8 * h, kBackslash));
        else
            p = P.PrintText(pfad, xPfad, P.ScaleWidth() - 200, zeileP * h, H - 8 * h, kBackslash);
    }
    if (p == 0) return 0;

    // The rule of "***" on line Zeile + 1.
    const QString stars = QStringLiteral("***");
    double x = x0;
    while (x < P.ScaleWidth() - 100) {
        printAt(P, x, (Zeile + 1) * h, stars);
        x += P.TextWidth(stars);
    }
    printAt(P, x0, zeileP * h, label);

    // The master data, one empty line below the path.
    const int L = zeileP + p + 1;
    const auto f = [&](const char* field) { return rs.text(QString::fromLatin1(field)); };
    struct Slot {
        int row;
        double x;
        int flag;   // 0: always printed
        const char* label;
        QString value;
    };
    const Slot felder[] = {
        {0, x0, 0, "BWoche: ", f("BezugsJahr") + QStringLiteral("/") + f("BezugsWoche")},
        {0, 3500, 3, "KSt.: ", f("Kostenstelle")},
        {0, 7000, 4, "Ident Nr: ", f("IdentNr")},
        {1, x0, 5, "Klass.: ", f("Klassifizierung")},
        {1, 3500, 6, "Standort: ", f("Standort")},
        {1, 7000, 11, "WI-Steuerung: ", f("AnlagenVerantwortlicher")},
        {2, x0, 8, "Herst.: ", f("Hersteller")},
        {2, 3500, 9, "Typ: ", f("Typ")},
        {2, 7000, 10, "Inspekteur: ", f("WIVerantwortlicher")},
        {3, x0, 7, "Lok.: ", f("Lokalisierung")},
        {3, 3500, 12, "Laufweg: ", f("Option1")},
        {3, 7000, 13, "Option: ", f("Option2")},
    };
    const auto gedruckt = [](const Slot& s) { return s.flag == 0 || bolKopfFeld[s.flag]; };
    for (int row = 0; row < 4; ++row) {
        // The labels in normal weight; each value in bold right after its
        // label, ending before the next slot of its row that is printed (the
        // last at the page's edge); the reference week is a figure.
        using print::Spaltenwert;
        QVector<Spaltenwert> werte;
        for (const Slot& s : felder) {
            if (s.row != row || !gedruckt(s)) continue;
            const QString label = QString::fromUtf8(s.label);
            const double xWert = s.x + RoundHalfEven(P.TextWidth(label));
            printAt(P, s.x, (L + row) * h, label);
            if (!werte.isEmpty()) werte.last().xEnde = s.x;
            werte << Spaltenwert{Spaltenwert::Belegt, QString(), s.x, xWert - P.TextWidth(kBlank)}
                  << Spaltenwert{s.flag == 0 ? Spaltenwert::Zahl : Spaltenwert::Text, s.value, xWert, P.ScaleWidth(), true};
        }
        P.SpaltenDrucken(P.SpaltenSetzen(werte), (L + row) * h);
    }

    if (bolKopfFeld14) {
        const QString von1 = f("KeineWartungWocheVon1"), bis1 = f("KeineWartungWocheBis1");
        const QString von2 = f("KeineWartungWocheVon2"), bis2 = f("KeineWartungWocheBis2");
        QString a = von1.trimmed() + bis1.trimmed();
        QString b = von2.trimmed() + bis2.trimmed();
        if (!(a + b).isEmpty()) {
            if (!a.isEmpty()) a = von1 + QStringLiteral(" - ") + bis1 + QStringLiteral("    ");
            if (!b.isEmpty()) b = von2 + QStringLiteral(" - ") + bis2;
            ProtokollFettAus off{P};
            P.setFontBold(true);
            printAt(P, x0, (L + 4) * h, QStringLiteral("Keine Wartung in den Wochen:  ") + a + b);
            return p + 8;
        }
    }
    return p + 7;
}

int Print_Protokoll_Zeile(db::DataControl& DataCurr, int& Zeile, bool bolKappen)
{
    QString schritt;
    try {
        PrinterF& P = PrinterF::instance();
        db::Recordset& rs = DataCurr.recordset();
        const double h = P.TextHeight(QStringLiteral("O"));
        const double H = P.ScaleHeight();
        const double Y = Zeile * h;
        int result = 1;
        schritt = QStringLiteral("0001");

        if (rs.text(QStringLiteral("Anweisung")) == QLatin1String("0000")) {
            if (!bolLetzteZeileObjekt) ++Zeile;
            schritt = QStringLiteral("0002");
            const QString text = rs.text(QStringLiteral("Text"));
            schritt = QStringLiteral("0003");
            const QVariant objekt = rs.value(QStringLiteral("Objekt"));
            result = bolKappen ? objektZeileGekappt(P, text, objekt, Zeile)
                               : Print_AnweisungsObjektZeile(P, text, objekt, Zeile);
            if (result != 0) {
                rs.moveNext();
                bolLetzteZeileObjekt = true;
            }
            return result;
        }

        bolLetzteZeileObjekt = false;
        schritt = QStringLiteral("0004");
        const QString text = rs.text(QStringLiteral("Text"));
        const double x0 = P.XPos_Anweisung_Spalte0(), x1 = P.XPos_Anweisung_Spalte1(), x2 = P.XPos_Anweisung_Spalte2(),
                     x3 = P.XPos_Anweisung_Spalte3(), x4 = P.XPos_Anweisung_Spalte4(), x5 = P.XPos_Anweisung_Spalte5(),
                     x6 = P.XPos_Anweisung_Spalte6(), x7 = P.XPos_Anweisung_Spalte7(), x8 = P.XPos_Anweisung_Spalte8(),
                     x9 = P.XPos_Anweisung_Spalte9();
        const double rechts = x2 - (x3 - x2) / 2;

        // The columns: every value ends a blank before the next column; the
        // numbers stay whole (moving left into the room before them, where
        // the text beside them gives way), and a text too long for its
        // column goes on on the lines below, within it.
        using print::Spaltenwert;
        const auto umbrochen = &Spaltenwert::umbrochen;
        const auto zahl = &Spaltenwert::zahlOderText;
        const QString anweisung = rs.text(QStringLiteral("Anweisung"));
        const QString sicherheit = rs.text(QStringLiteral("SicherheitsHinweis"));
        const QString personen = rs.text(QStringLiteral("AnzahlPersonen"));
        const QString menge = rs.text(QStringLiteral("Materialmenge"));
        const QString zeit = rs.text(QStringLiteral("PlanZeit"));
        // The step each value is printed in, by its place in the list.
        const QStringList schritte{QStringLiteral("0006"), QStringLiteral("0004"), QStringLiteral("0007"),
                                   QStringLiteral("0008"), QStringLiteral("0009"), QStringLiteral("0010"),
                                   QStringLiteral("0011"), QStringLiteral("0012"), QStringLiteral("0013"),
                                   QStringLiteral("0014")};
        schritt = QStringLiteral("0005");
        // The instruction text takes its column as far as its widest line.
        const QStringList textzeilen = P.TextLines(text, x1, rechts, kBlank);
        const QVector<Spaltenwert> werte{
            {Spaltenwert::Zahl, QStringLiteral("    ") + anweisung, x0, x1},
            {Spaltenwert::Belegt, QString(), x1, x1 + P.BreitesteZeile(textzeilen)},
            umbrochen(sicherheit.isEmpty() ? QString() : QStringLiteral("  ") + sicherheit, x2, x3),
            zahl(personen, x3, x4),
            umbrochen(rs.text(QStringLiteral("Betriebszustand")), x4, x5),
            // An interval code is read as a whole: it stays whole like a number.
            {Spaltenwert::Zahl, rs.text(QStringLiteral("Intervall")), x5, x6},
            umbrochen(rs.text(QStringLiteral("Materialcode")), x6, x7),
            zahl(print::GespeicherteZahl(menge), x7, x8),
            zahl(print::GespeicherteZahl(zeit), x8, x9),
            umbrochen(rs.text(QStringLiteral("Ausfuehrender")), x9, P.ScaleWidth())};
        const QVector<print::Druckstueck> spalten = P.SpaltenSetzen(werte);

        // The row is printed only when all its lines, those of the
        // instruction text and of the columns, stay above the last three
        // lines of the page; a row without text and with columns of one
        // line is printed wherever it stands.
        schritt = QStringLiteral("0004");
        const int textZeilen = text.isEmpty() ? 1 : std::max(1, int(textzeilen.size()));
        const int zeilen = std::max(textZeilen, PrinterF::SpaltenZeilen(spalten));
        const double unten = H - 3 * h;
        // A row too big even for a fresh page: what fits of it.
        const int passend = P.ZeilenAufSeite(zeilen, !text.isEmpty(), Y, unten, bolKappen);
        if (passend == 0) return 0;
        if (!text.isEmpty()) {
            if (passend == zeilen)
                P.PrintText(text, x1, rechts, Y, unten, kBlank);
            else
                P.PrintTextClipped(text, x1, rechts, Y, unten, kBlank);
        }
        P.SpaltenDrucken(spalten, Y, passend, [&](int wert) { schritt = schritte.value(wert); });
        schritt = QStringLiteral("0014");
        rs.moveNext();
        return passend;
    } catch (const print::PrintCancelled&) {
        throw;
    } catch (...) {
        ShowMessage(QStringLiteral("Schwerer Fehler: ") + schritt, vbCritical);
        throw;
    }
}
