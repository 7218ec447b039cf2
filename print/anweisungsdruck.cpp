#include "print/anweisungsdruck.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/conv.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "print/PrinterF.h"
#include "print/anweisungsobjektzeile.h"
#include "print/komponentenpfad.h"
#include "print/wordwrap.h"
#include "print/zahltext.h"

namespace print {

namespace {

QString feld(const db::Recordset& rs, const QString& name)
{
    if (!rs.hasField(name)) db::raise(db::errItemNotFound, name);
    return rs.text(name);
}

bool gewaehlt(const QString& variable)
{
    return !variable.trimmed().isEmpty();
}

// Short date, a blank, long time.
QString druckDatum()
{
    const QDateTime now = Now();
    return dateDMY(now.date()) + QStringLiteral(" ") + now.time().toString(QStringLiteral("hh:mm:ss"));
}

// A number as the printer prints it: a sign position before the digits.
QString mitVorzeichenstelle(int n)
{
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
}

void druckeBei(PrinterF& P, double x, double y, const QString& text)
{
    P.XPos(x);
    P.YPos(y);
    P.PrintString(text);
}

// The order/protocol grid's columns 0 to 7, measured with the font of the moment.
struct Spalten {
    double s[8];
    explicit Spalten(const PrinterF& P)
        : s{P.XPos_Anweisung_Spalte0(), P.XPos_Anweisung_Spalte1(), P.XPos_Anweisung_Spalte2(), P.XPos_Anweisung_Spalte3(),
            P.XPos_Anweisung_Spalte4(), P.XPos_Anweisung_Spalte5(), P.XPos_Anweisung_Spalte6(), P.XPos_Anweisung_Spalte7()}
    {
    }
    // The safety-note column, one column width left of column 3.
    double sh() const { return s[3] - (s[4] - s[3]); }
};

// A number read from a text with the decimal comma, with every digit its
// field holds; an empty text counts as 0, any other text that is no number
// raises error 13.
double zahl(const QString& text)
{
    if (text.trimmed().isEmpty()) return 0;
    return CDbl(text);
}

}  // namespace

QString KopfwechselText(const db::Recordset& DataCurr, const KopfwechselFelder& kw)
{
    QString g;
    if (gewaehlt(kw.strKopfWechselLokalisierung))
        g += QStringLiteral("Lokal.: '") + feld(DataCurr, kw.strKopfWechselLokalisierung.trimmed()) + QStringLiteral("'");
    if (gewaehlt(kw.strKopfWechselLaufweg))
        g += QStringLiteral("   Weg: '") + feld(DataCurr, kw.strKopfWechselLaufweg.trimmed()) + QStringLiteral("'");
    if (gewaehlt(kw.strKopfWechselKST))
        g += QStringLiteral("   Kst: '") + feld(DataCurr, kw.strKopfWechselKST.trimmed()) + QStringLiteral("'");
    if (gewaehlt(kw.strKopfWechselBetriebsZustand) &&
        kw.strKopfWechselBetriebsZustand.trimmed().compare(QLatin1String("BetriebszustandXL"), Qt::CaseInsensitive) == 0) {
        const QString bz = feld(DataCurr, QStringLiteral("Betriebszustand"));
        if (bz == QLatin1String("R"))
            g += QStringLiteral("   BZustand") + QStringLiteral(":  '") + bz + QStringLiteral("'");
        else
            g += QStringLiteral("   BZustand") + QStringLiteral(": '") + QStringLiteral("L,X") + QStringLiteral("'");
    }
    if (gewaehlt(kw.strKopfWechselMaterial))
        g += QStringLiteral("   Mat: '") + feld(DataCurr, kw.strKopfWechselMaterial.trimmed()) + QStringLiteral("'");
    return g;
}

void Print_AnweisungsKopf(const QString& txtWoche, const QString& txtJahr, const db::Recordset& DataCurr,
                          const KopfwechselFelder& kw)
{
    PrinterF& P = PrinterF::instance();
    P.setFontBold(false);
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double R = W / 4 * 3;

    druckeBei(P, 200, h, QStringLiteral("WI - AUFTRAG"));
    const QString g = KopfwechselText(DataCurr, kw);
    if (!g.trimmed().isEmpty()) druckeBei(P, W / 2 - P.TextWidth(g) / 2, h, g);
    druckeBei(P, W / 4 * 3.5, h, QStringLiteral("Blatt Nr. ") + mitVorzeichenstelle(P.Seite()));

    druckeBei(P, R, 2 * h, QStringLiteral("  Gedruckt:   ") + druckDatum());

    const QString gewerk = feld(DataCurr, QStringLiteral("Ausfuehrender"));
    const double x0 = (W - P.TextWidth(QStringLiteral("Gewerk: ") + gewerk + QStringLiteral("'"))) / 2;
    druckeBei(P, x0, 3 * h, QStringLiteral("Gewerk: "));
    P.setFontBold(true);
    druckeBei(P, x0 + P.TextWidth(QStringLiteral("Gewerk: ")), 3 * h, QStringLiteral("'") + gewerk + QStringLiteral("'"));
    P.setFontBold(false);
    druckeBei(P, R, 3 * h,
              QStringLiteral("  für Woche: ") + txtWoche + QStringLiteral("      im Jahr: ") + txtJahr);

    P.PrintRule(4 * h);

    const Spalten sp(P);
    const double s0 = sp.s[0], s1 = sp.s[1], s3 = sp.s[3], s4 = sp.s[4], s5 = sp.s[5], s6 = sp.s[6];
    const double sh = sp.sh();
    const double mat = s6 + P.TextWidth(QStringLiteral("====="));

    druckeBei(P, s0, 5 * h, QStringLiteral("Objekt/"));
    druckeBei(P, sh, 5 * h, QStringLiteral("S"));
    druckeBei(P, s3, 5 * h, QStringLiteral("A"));
    druckeBei(P, s4, 5 * h, QStringLiteral("B"));
    druckeBei(P, s5, 5 * h, QStringLiteral("I"));
    druckeBei(P, s6, 5 * h, QStringLiteral("Plan-"));
    druckeBei(P, mat, 5 * h, QStringLiteral("Material/"));

    druckeBei(P, s0, 6 * h, QStringLiteral("Anweisung"));
    druckeBei(P, s1, 6 * h, QStringLiteral("                         Anweisungstext"));
    druckeBei(P, sh, 6 * h, QStringLiteral("H"));
    druckeBei(P, s3, 6 * h, QStringLiteral("P"));
    druckeBei(P, s4, 6 * h, QStringLiteral("Z"));
    druckeBei(P, s5, 6 * h, QStringLiteral("V"));
    druckeBei(P, s6, 6 * h, QStringLiteral("zeit"));
    druckeBei(P, mat, 6 * h, QStringLiteral("Bemerkungen"));

    P.PrintRule(7 * h);
}

void Print_AnweisungsFusszeile(double Zeitaufwand)
{
    PrinterF& P = PrinterF::instance();
    P.setFontBold(false);
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();

    P.PrintRule(H - 6 * h);
    druckeBei(P, 200, H - 5 * h, QStringLiteral("Datum"));
    druckeBei(P, 3000, H - 5 * h, QStringLiteral("Name (Druckschrift)"));
    druckeBei(P, 7500, H - 5 * h, QStringLiteral("Unterschrift"));
    druckeBei(P, 200, H - 4 * h, QStringLiteral("+ := Ausgeführt; S := Storniert; F := Fehler gefunden; R := Repariert "));
    druckeBei(P, 7500, H - 4 * h,
              QStringLiteral("Summierte Planzeit bisher:   ") + Format(QVariant(Zeitaufwand), QStringLiteral("0")) +
                  QStringLiteral("   Minuten"));

    const int z = int(RoundHalfEven((H - 3 * h) / h));
    P.Print_UnterenRand(z, 100, 200, RoundHalfEven(h * z), RoundHalfEven(H));
}

int Print_AnweisungsKomponente(const db::Recordset& DataCurr, int Zeile, const Komponentenpfade& pfade, bool abschneiden)
{
    PrinterF& P = PrinterF::instance();
    P.setFontBold(false);
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const double H = P.ScaleHeight();
    const int Z = Zeile;

    if ((H - Z * h) / h <= 14) return 0;

    // The rule of asterisks.
    double x = P.XPos_Anweisung_Spalte0();
    while (x < P.ScaleWidth() - 100 + P.TextWidth(QStringLiteral("---")) - P.TextWidth(QStringLiteral("*"))) {
        druckeBei(P, x, Z * h, QStringLiteral("*"));
        x += P.TextWidth(QStringLiteral("*"));
    }

    const double s1 = P.XPos_Anweisung_Spalte1();
    if (DataCurr.noMatch() || !DataCurr.hasCurrent()) {
        // Said where the path would stand; the caller goes on below it.
        druckeBei(P, s1, (Z + 1) * h, QStringLiteral("Komponente wurde nicht gefunden"));
        return 3;
    }

    const QString text = QStringLiteral("Komponente: ") + pfade.pfadOderHinweis(DataCurr.text(QStringLiteral("FileAbove"))) +
                         QStringLiteral("\\") + DataCurr.text(QStringLiteral("Text"));
    P.setFontBold(true);
    int p = P.PrintText(text, s1, W - 200, (Z + 1) * h, H - 8 * h, QStringLiteral("\\"));
    if (p == 0 && abschneiden) p = P.PrintTextClipped(text, s1, W - 200, (Z + 1) * h, H - 8 * h, QStringLiteral("\\"));
    P.setFontBold(false);
    if (p == 0) return 0;

    struct Slot {
        int zeile;
        double x;
        bool an;
        const char* label;
        const char* feldname;
    };
    const double c1 = RoundHalfEven(s1);
    const Slot felder[] = {
        {1, c1, bolKopfFeld3, "KSt.: ", "Kostenstelle"},
        {1, 3800, bolKopfFeld6, "Standort: ", "Standort"},
        {1, 7500, bolKopfFeld4, "Ident-Nr: ", "IdentNr"},
        {2, c1, bolKopfFeld7, "Lok.: ", "Lokalisierung"},
        {2, 3800, bolKopfFeld10, "Inspekteur: ", "WIVerantwortlicher"},
        {2, 7500, bolKopfFeld8, "Herst.: ", "Hersteller"},
        {3, c1, bolKopfFeld5, "Klass.: ", "Klassifizierung"},
        {3, 3800, bolKopfFeld11, "WI-Steuerung: ", "AnlagenVerantwortlicher"},
        {4, c1, bolKopfFeld9, "Typ: ", "Typ"},
        {4, 3800, bolKopfFeld12, "Laufweg: ", "Option1"},
        {4, 7500, bolKopfFeld13, "Option: ", "Option2"},
    };
    for (int zeile = 1; zeile <= 4; ++zeile) {
        // The labels in normal weight; each value in bold right after its
        // label, ending before the next slot of its row that is printed (the
        // last at the page's edge).
        QVector<print::Spaltenwert> werte;
        for (const Slot& s : felder) {
            if (!s.an || s.zeile != zeile) continue;
            const QString label = QString::fromUtf8(s.label);
            const double xWert = s.x + RoundHalfEven(P.TextWidth(label));
            druckeBei(P, s.x, (Z + p + zeile) * h, label);
            if (!werte.isEmpty()) werte.last().xEnde = s.x;
            werte << print::Spaltenwert{print::Spaltenwert::Belegt, QString(), s.x, xWert - P.TextWidth(QStringLiteral(" "))}
                  << print::Spaltenwert{print::Spaltenwert::Text, DataCurr.text(QString::fromUtf8(s.feldname)), xWert, W, true};
        }
        P.SpaltenDrucken(P.SpaltenSetzen(werte), (Z + p + zeile) * h);
    }
    return p + 6;
}

QString Wochentagszeile(const QString& intervall)
{
    if (intervall == QLatin1String("1T")) return QStringLiteral("Mo Di Mi Do Fr Sa So ___________________");
    if (intervall == QLatin1String("WT")) return QStringLiteral("Mo Di Mi Do Fr _________________________");
    if (intervall == QLatin1String("2T")) return QStringLiteral("Mo    Mi    Fr  ________________________");
    if (intervall == QLatin1String("3T")) return QStringLiteral("Mo       Do     ________________________");
    if (intervall == QLatin1String("5T")) return QStringLiteral("Mo Di Mi    Fr Sa ______________________");
    if (intervall == QLatin1String("7T")) return QStringLiteral("Mo _____________________________________");
    return QString();
}

int Print_AnweisungsZeile(db::Recordset& DataCurr, int Zeile, double& Zeitaufwand, bool abschneiden)
{
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();
    const double Y = Zeile * h;
    int r = 1;

    const QString anweisung = DataCurr.text(QStringLiteral("Anweisung"));
    const QString text = DataCurr.text(QStringLiteral("Text"));
    if (anweisung == QLatin1String("0000")) {
        r = Print_AnweisungsObjektZeile(text, DataCurr.text(QStringLiteral("Objekt")), Zeile);
        if (r != 0) DataCurr.moveNext();
        return r;
    }

    const Spalten sp(P);
    const double s0 = sp.s[0], s1 = sp.s[1], s2 = sp.s[2], s3 = sp.s[3], s4 = sp.s[4], s5 = sp.s[5], s6 = sp.s[6],
                 s7 = sp.s[7];
    const double textRand = s2 - (s3 - s2) / 2;

    // Every value ends a blank before the next column and stands under its
    // head: from the persons on, a value never begins left of its column,
    // and one wider than its column (the widest figures a field holds)
    // moves what follows it right. The safety note and the material code
    // are read whole: wrapped in their columns onto the lines below, the
    // row growing.
    using print::Spaltenwert;
    P.setFontBold(false);
    const double W = P.ScaleWidth();
    QVector<Spaltenwert> werte{{Spaltenwert::Zahl, QStringLiteral("    ") + anweisung, s0, s1}};
    // The instruction text takes its column as far as its widest line.
    const QStringList textzeilen = P.TextLines(text, s1, textRand, QStringLiteral(" "));
    if (!text.isEmpty()) werte << Spaltenwert{Spaltenwert::Belegt, QString(), s1, s1 + P.BreitesteZeile(textzeilen)};
    // The safety note ends where every note ends, two blank widths right of
    // an "I" at its head; a long one begins after the instruction text's column.
    const double ende = sp.sh() + P.TextWidth(QStringLiteral("I")) + P.TextWidth(QStringLiteral("  "));
    const double blank = P.TextWidth(QStringLiteral(" "));
    Spaltenwert sh = Spaltenwert::umbrochen(DataCurr.text(QStringLiteral("SicherheitsHinweis")), textRand + blank, ende + blank);
    sh.rechtsbuendig = true;
    werte << sh;
    werte << Spaltenwert::fest(DataCurr.text(QStringLiteral("AnzahlPersonen")), s3, s4);
    const QString bz = DataCurr.text(QStringLiteral("Betriebszustand"));
    if (bz != QLatin1String("X")) werte << Spaltenwert::fest(bz, s4, s5);
    const QString intervall = DataCurr.text(QStringLiteral("Intervall"));
    werte << Spaltenwert::fest(intervall, s5, s6);
    const QString planzeitText = DataCurr.text(QStringLiteral("PlanZeit"));
    const double planzeit = zahl(planzeitText);
    const double mat = s6 + P.TextWidth(QStringLiteral("====="));
    const int zeitWert = int(werte.size());
    werte << Spaltenwert::fest(planzeitText.trimmed().isEmpty() ? QStringLiteral("0,0") : GespeicherteZahl(planzeitText), s6, mat);

    // The material code under its head, its quantity at column 7 two blanks
    // after it at least (the two never read as one), the tick line after
    // them. The code's column is as wide as the heads give it; a code whose
    // parts (words, and the parts between its hyphens) are wider takes the
    // room of its widest part where the line has that room at its end,
    // quantity and tick line moving right, and, where the line has room for
    // the whole tick line besides, the room of the whole code on one line.
    // Only where a line of the widest figures leaves no room is a code
    // broken inside a part. The tick line keeps its days whole; its
    // underscores end at the page's edge.
    const QString materialcode = DataCurr.text(QStringLiteral("Materialcode"));
    const QString mengeText = materialcode.isEmpty() ? QString() : DataCurr.text(QStringLiteral("Materialmenge"));
    // A quantity above zero, or a text that is no number (stored so by
    // another program): printed as stored, never left out in silence.
    const bool mitMenge = !materialcode.isEmpty() && !mengeText.trimmed().isEmpty() &&
                          (!IsNumeric(mengeText) || zahl(mengeText) > 0);
    const QString ticks = Wochentagszeile(intervall);
    const QString strich = QStringLiteral("_");
    const double sw = P.TextWidth(strich);
    qsizetype tage = ticks.size();
    while (tage > 0 && ticks.at(tage - 1) == QLatin1Char('_')) --tage;
    constexpr qsizetype kWenigsteStriche = 3;
    const QString tickKurz = ticks.isEmpty() ? QString() : ticks.left(tage) + strich.repeated(kWenigsteStriche);
    const double q = s7;
    const double xTicks = q + P.TextWidth(QStringLiteral("===="));
    const int codeWert = materialcode.isEmpty() ? -1 : int(werte.size());
    const double codeEnde = mitMenge ? q - blank : ticks.isEmpty() ? W : xTicks - blank;
    if (!materialcode.isEmpty()) werte << Spaltenwert::code(materialcode, mat, codeEnde);
    if (mitMenge) {
        Spaltenwert menge = Spaltenwert::fest(GespeicherteZahl(mengeText), q, xTicks);
        menge.luecke = blank;
        werte << menge;
    }
    const int tickWert = ticks.isEmpty() ? -1 : int(werte.size());
    if (!ticks.isEmpty()) werte << Spaltenwert::fest(tickKurz, xTicks, W);
    const double ganzRand = W - (P.TextWidth(ticks) - P.TextWidth(tickKurz));
    QVector<print::Druckstueck> stuecke = P.SpaltenSetzenMitCode(werte, codeWert, W, ganzRand);
    for (print::Druckstueck& d : stuecke) {
        if (d.wert != tickWert) continue;
        // As many of its underscores as end before the page's edge.
        const qsizetype striche = ticks.size() - tage;
        const qsizetype passen = qsizetype(std::floor((W - d.x - P.TextWidth(ticks.left(tage))) / sw));
        d.text = ticks.left(tage) + strich.repeated(std::clamp(passen, qsizetype(0), striche));
    }

    // The row is printed only when all its lines, those of the instruction
    // text and of the columns, stay above the last six lines of the page; a
    // row without text and with columns of one line is printed wherever it
    // stands. A row too big even for a fresh page: what fits of it.
    const double unten = H - 6 * h;
    const int textZeilen = text.isEmpty() ? 1 : std::max(1, int(textzeilen.size()));
    const int zeilen = std::max(textZeilen, PrinterF::SpaltenZeilen(stuecke));
    const int passend = P.ZeilenAufSeite(zeilen, !text.isEmpty(), Y, unten, abschneiden);
    if (passend == 0) return 0;
    if (!text.isEmpty()) {
        if (passend == zeilen)
            P.PrintText(text, s1, textRand, Y, unten, QStringLiteral(" "));
        else
            P.PrintTextClipped(text, s1, textRand, Y, unten, QStringLiteral(" "));
    }
    r = passend;
    Zeitaufwand += planzeit;

    if (!intervall.endsWith(QLatin1Char('T'))) {
        // The remarks line; a planned time too wide for its column shortens
        // it from the left rather than stand on it.
        double x = mat;
        for (const Druckstueck& d : stuecke)
            if (d.wert == zeitWert) x = std::max(x, d.x + P.TextWidth(d.text) + blank);
        const int weg = int(std::ceil((x - mat) / sw));
        if (weg < 40) druckeBei(P, mat + weg * sw, Y, strich.repeated(40 - weg));
    }
    P.SpaltenDrucken(stuecke, Y, passend);

    DataCurr.moveNext();
    return r;
}

}  // namespace print
