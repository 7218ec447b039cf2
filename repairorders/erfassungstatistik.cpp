/*
 * Prints the repair-order statistics: a list of orders grouped by component number with totals per
 * group, then a page counting how often each origin, damage type and damage cause occurs. Every
 * line printer recomputes the columns from the printer's text widths through SpaltenPositionen, so
 * heading, rows and totals line up. DruckeStatistik opens the selected orders before the job
 * begins and walks them once for the list, starting a new page with a fresh heading when a row
 * does not fit, then hands the same record set to Print_Erfassung_Haeufigkeit for the count page.
 * Every printing call runs as a step of one print command.
 */
#include "repairorders/erfassungstatistik.h"

#include <array>
#include <cmath>

#include "core/clock.h"
#include "core/conv.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/textcompare.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"
#include "repairorders/isauftraegeabfrage.h"

namespace erfassung {

std::array<double, 11> SpaltenPositionen(const PrinterF& P)
{
    // Each column stands at the one before it plus the width of its template.
    static const char* const vorlagen[10] = {"000000",          "00.00.000000", "000000000000000", "000000000000000",
                                             "000.0000",        "000000000000000", "000000000000000", "000000000",
                                             "000000000",       "0000000000"};
    // x[0] is fixed at 300, each x[i] adds the width of template i-1, and x[10] is where the
    // completion date starts; if the first template is 600 wide, the date column starts at 900.
    std::array<double, 11> x{};
    x[0] = 300;
    for (int i = 1; i < 11; ++i) x[i] = x[i - 1] + P.TextWidth(QLatin1String(vorlagen[i - 1]));
    return x;
}

// The same 300 as x[0], returned without measuring anything.
double XPos_Erfassung_LaufendeNummer(const PrinterF&) { return 300; }
double XPos_Erfassung_Datum(const PrinterF& P) { return SpaltenPositionen(P)[1]; }
double XPos_Erfassung_Herkunft(const PrinterF& P) { return SpaltenPositionen(P)[2]; }
double XPos_Erfassung_Schadensart(const PrinterF& P) { return SpaltenPositionen(P)[3]; }
double XPos_Erfassung_Zeit(const PrinterF& P) { return SpaltenPositionen(P)[4]; }
double XPos_Erfassung_Auftragsart(const PrinterF& P) { return SpaltenPositionen(P)[5]; }
double XPos_Erfassung_Ursache(const PrinterF& P) { return SpaltenPositionen(P)[6]; }
double XPos_Erfassung_Lohn(const PrinterF& P) { return SpaltenPositionen(P)[7]; }
double XPos_Erfassung_Material(const PrinterF& P) { return SpaltenPositionen(P)[8]; }
double XPos_Erfassung_Fremd(const PrinterF& P) { return SpaltenPositionen(P)[9]; }
double XPos_Erfassung_ErledigtAm(const PrinterF& P) { return SpaltenPositionen(P)[10]; }

namespace {

void drucke(PrinterF& P, double x, double y, const QString& text)
{
    P.XPos(x);
    P.YPos(y);
    P.PrintString(text);
}

void regel(PrinterF& P, double y)
{
    const double w = P.TextWidth(QStringLiteral("---"));
    // The w > 0 check keeps a zero-width text from making this loop endless.
    for (double x = 100; x < P.ScaleWidth() - 100 && w > 0; x += w) drucke(P, x, y, QStringLiteral("---"));
}

QString gedruckt()
{
    return Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// A number as the system writes it: decimal comma, no needless digits.
QString zahlText(double v)
{
    // Fifteen significant digits with 'g' drop trailing zeros: 2.5 gives "2,5" and 3.0 gives "3".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

double zahl(const QString& text)
{
    // Text that is not numeric counts as 0, so it adds nothing to a sum.
    return IsNumeric(text) ? CDbl(text) : 0.0;
}

}  // namespace

void Print_Erfassung_Kopf(PrinterF& P, const QString& auswahl)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const QString titel = QStringLiteral("Ausserplanmässige Instandsetzungen");
    drucke(P, W / 4 * 3, h, QStringLiteral("   Gedruckt : ") + gedruckt());
    drucke(P, W / 2 - P.TextWidth(titel) / 2, h, titel);
    if (!auswahl.isEmpty()) drucke(P, 200, 2 * h, auswahl);
    regel(P, 3 * h);
    static const char* const koepfe[11] = {"Lfd.Nr.", "Meldedatum", "Herkunft", "Schadensart", "Zeit", "Auftragsart",
                                           "Ursache",  "Lohn",       "Material", "Fremd",       "Erledigt"};
    const auto x = SpaltenPositionen(P);
    for (int i = 0; i < 11; ++i) drucke(P, x[i], 4 * h, QLatin1String(koepfe[i]));
    regel(P, 5 * h);
}

CodeTexte CodeTexte::Voll()
{
    return {HerkunftListe(), AuftragsartListe(), SchadensartListe(), UrsacheListe()};
}

CodeTexte CodeTexte::Kurz()
{
    return {HerkunftKurz(), AuftragsartKurz(), SchadensartKurz(), UrsacheKurz()};
}

void Print_Erfassung_Komponente(PrinterF& P, int intzeile, const db::Recordset& rs)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    P.XPos(XPos_Erfassung_LaufendeNummer(P));
    P.YPos((intzeile + 5) * h);
    P.setFontBold(true);
    P.setFontItalic(true);
    P.PrintString(rs.text(QStringLiteral("Name")) + QStringLiteral("       -    IdentNr.:   ") +
                  rs.text(QStringLiteral("IdentNr")) + QStringLiteral("       -    Kostenstelle:   ") +
                  rs.text(QStringLiteral("Kostenstelle")));
    P.setFontItalic(false);
    P.setFontBold(false);
}

bool Print_Erfassung_Zeile(PrinterF& P, int intzeile, const db::Recordset& rs, const CodeTexte& c)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    // False when the row would fall into the last 5 lines of the page, or when the text height is
    // zero; e.g. page height 6000 and h = 200 give 30 lines, so row 20 fits (25 ≤ 25) and row 21
    // does not. Nothing is printed then.
    if (h <= 0 || intzeile + 5 > P.ScaleHeight() / h - 5) return false;
    const double y = (intzeile + 5) * h;
    auto minuten = [&] {
        const QString m = rs.text(QStringLiteral("Minuten"));
        // Numeric minutes are padded to two digits, so 1 hour 5 gives "1:05"; text that is not
        // numeric passes as stored.
        return IsNumeric(m) ? Format(m, QStringLiteral("00")) : m;
    };
    auto stunden = [&] {
        const QString s = rs.text(QStringLiteral("Stunden"));
        return IsNumeric(s) ? Format(s, QStringLiteral("0")) : s;
    };
    const auto x = SpaltenPositionen(P);
    using print::Spaltenwert;
    // Each value ends a blank before the next column; the numbers and dates
    // stay whole (moving left where their column is too narrow), a code text
    // gives way and is cut visibly.
    const auto zahl = [&](int i, const QString& t) { return Spaltenwert{Spaltenwert::Zahl, t, x[i], x[i + 1]}; };
    const auto code = [&](int i, const QStringList& liste, const char* feld) {
        return Spaltenwert{Spaltenwert::Text, CodeText(liste, rs.text(QLatin1String(feld))), x[i], x[i + 1]};
    };
    QVector<Spaltenwert> werte{zahl(0, rs.text(QStringLiteral("LaufendeNummer"))),
                               zahl(1, rs.text(QStringLiteral("Datum"))),
                               code(2, c.Herkunft, "AuftragsHerkunft"),
                               code(3, c.Schadensart, "Schadensart"),
                               zahl(4, stunden() + QLatin1Char(':') + minuten()),
                               code(5, c.Auftragsart, "Auftragsart"),
                               code(6, c.Ursache, "SchadensUrsache"),
                               zahl(7, rs.text(QStringLiteral("Lohnkosten"))),
                               zahl(8, rs.text(QStringLiteral("materialkosten"))),
                               zahl(9, rs.text(QStringLiteral("Fremdkosten")))};
    const QVariant am = rs.value(QStringLiteral("erledigtam"));
    // The completion date is printed only when stored; its cell runs to the page's right edge, as
    // no column follows it.
    if (!db::isNull(am)) werte << Spaltenwert{Spaltenwert::Zahl, am.toString(), x[10], P.ScaleWidth()};
    P.SpaltenDrucken(P.SpaltenSetzen(werte), y);
    return true;
}

void Print_Erfassung_zusammen(PrinterF& P, QVariant& strStunden, QVariant& strMinuten, const QVariant& strFremd,
                              const QVariant& strMaterial, const QVariant& strLohn, int intzeile)
{
    auto ganz = [](const QVariant& v) {
        if (!v.isValid() || db::isNull(v)) return 0.0;
        const QString t = v.toString();
        return std::floor(v.typeId() == QMetaType::QString ? zahl(t) : v.toDouble());
    };
    const double H = ganz(strStunden);
    const double M = ganz(strMinuten);
    // Minutes carry into hours and both are written back to the caller's variables: 2 hours and
    // 135 minutes give floor(135/60) = 2, so 4 hours and 15 minutes.
    const double uebertrag = std::floor(M / 60);
    strStunden = zahlText(H + uebertrag);
    strMinuten = zahlText(M - 60 * uebertrag);
    const double h = P.TextHeight(QStringLiteral("O"));
    double y = (intzeile + 5) * h;
    const auto x = SpaltenPositionen(P);
    // Underlines over the time, labour, material and external-cost columns, one row above the
    // totals.
    for (int i : {4, 7, 8, 9}) drucke(P, x[i], y, QStringLiteral("======"));
    y = (intzeile + 6) * h;
    auto betrag = [](const QVariant& v) {
        if (!v.isValid() || db::isNull(v)) return QString();
        // A text amount prints as stored; a number is written with a decimal comma.
        return v.typeId() == QMetaType::QString ? v.toString() : zahlText(v.toDouble());
    };
    // The sums stay whole and apart, as on the order lines; the time total
    // has the empty columns up to the labour costs.
    using print::Spaltenwert;
    // The time total spans x[4] to x[7], so it may use the empty columns up to the labour costs.
    P.SpaltenDrucken(P.SpaltenSetzen({{Spaltenwert::Zahl,
                                       Format(strStunden.toString(), QStringLiteral("0")) + QLatin1Char(':') +
                                           Format(strMinuten.toString(), QStringLiteral("00")) + QStringLiteral("  (h)"),
                                       x[4], x[7]},
                                      {Spaltenwert::Zahl, betrag(strLohn), x[7], x[8]},
                                      {Spaltenwert::Zahl, betrag(strMaterial), x[8], x[9]},
                                      {Spaltenwert::Zahl, betrag(strFremd), x[9], x[10]}}),
                     y);
}

void Print_Erfassung_Haeufigkeit(PrinterF& P, db::Recordset& rs, const CodeTexte& c)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    const QString titel = QStringLiteral("Befundhäufigkeit");
    drucke(P, W / 4 * 3, h, QStringLiteral("Gedruckt : ") + gedruckt());
    drucke(P, W / 2 - P.TextWidth(titel) / 2, h, titel);
    struct Block {
        const char* kopf;
        const QStringList* liste;
        const char* feld;
        int blanks;
    };
    // blanks is the indent of each count under its heading.
    const Block bloecke[] = {{"Auftragsherkunft: ", &c.Herkunft, "AuftragsHerkunft", 14},
                             {"Schadensart: ", &c.Schadensart, "Schadensart", 15},
                             {"Schadensursache: ", &c.Ursache, "SchadensUrsache", 15}};
    double y = 3 * h;
    bool erster = true;
    for (const Block& b : bloecke) {
        if (!erster) y += h;
        erster = false;
        drucke(P, 200, y, QString::fromUtf8(b.kopf));
        y += h;
        // One pass counts every code; a stored code counts only as the plain index's digits.
        QVector<qint64> anzahl(b.liste->size(), 0);
        const int fi = rs.fieldIndex(QLatin1String(b.feld));
        if (rs.recordCount() > 0 && fi >= 0) {
            // This walk moves rs; DruckeStatistik calls it only after its own walk over the same
            // set.
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString v = rs.text(fi);
                bool ok = false;
                const int i = v.toInt(&ok);
                // Only text that is exactly the decimal form of an index in the list counts: "2"
                // counts for entry 2, while "02", " 2", "2.0" or an index at or past the list's
                // size count for none.
                if (ok && i >= 0 && i < anzahl.size() && QString::number(i) == v) ++anzahl[i];
            }
        }
        for (int i = 0; i < b.liste->size(); ++i) {
            drucke(P, 200, y,
                   QString(b.blanks, QLatin1Char(' ')) + QString::number(anzahl[i]) + QStringLiteral("  *  ") +
                       b.liste->at(i));
            y += h;
        }
    }
}

void DruckeStatistik(bool vorschau, const Abfrage& auswahl, const CodeTexte& codes, const QString& auswahlZeile)
{
    PrinterF& P = PrinterF::instance();
    P.PreviewMode = vorschau;
    if (!vorschau && ShowMessage(QStringLiteral("Wollen Sie die Statistik jetzt ausdrucken?"), vbYesNo) != vbYes) return;
    print::PrintCommand cmd([] { print::restoreNormalPointer(); });
    cmd.run([&] {
        // The orders are read before the job begins: a read that fails prints nothing.
        db::Recordset rs;
        cmd.step([&] {
            rs = db::Recordset::open(db::Database::program(), auswahl.sql, db::RecordsetType::Snapshot, auswahl.params);
        });
        cmd.step([&] { P.InitPrinter(); });
        cmd.step([&] { Print_Erfassung_Kopf(P, auswahlZeile); });
        int zeile = 1;
        // Groups change as the selection sorts: without regard to case, a
        // number without a value as the empty text. A first group whose
        // number is empty still gets its heading and its totals.
        QString letzteIdentNr;
        bool ersteGruppe = true;
        QVariant std_, min_, fremd, material, lohn;
        if (rs.isOpen() && rs.recordCount() > 0) {
            const int fIdent = rs.fieldIndex(QStringLiteral("IdentNr"));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString ident = db::foldKey(rs.text(fIdent));
                // The first row always opens a group, even when its number is empty.
                if (ersteGruppe || ident != letzteIdentNr) {
                    if (!ersteGruppe) {
                        // The previous group's totals print before the new heading, and take two
                        // rows.
                        cmd.step([&] { Print_Erfassung_zusammen(P, std_, min_, fremd, material, lohn, zeile); });
                        zeile += 2;
                    }
                    // The five sums start again at zero for each group.
                    std_ = min_ = fremd = material = lohn = 0.0;
                    letzteIdentNr = ident;
                    ersteGruppe = false;
                    // One blank row before the component line, then two rows for the line itself.
                    ++zeile;
                    cmd.step([&] { Print_Erfassung_Komponente(P, zeile, rs); });
                    zeile += 2;
                }
                bool passt = true;
                cmd.step([&] { passt = Print_Erfassung_Zeile(P, zeile, rs, codes); });
                // The row that did not fit printed nothing; it is printed again at row 2 of a new
                // page under a fresh heading, and counting goes on from there.
                if (!passt) {
                    zeile = 2;
                    cmd.step([&] { P.NewPage(); });
                    cmd.step([&] { Print_Erfassung_Kopf(P, auswahlZeile); });
                    cmd.step([&] { Print_Erfassung_Zeile(P, zeile, rs, codes); });
                }
                ++zeile;
                // Sums take the stored text; text that is not numeric adds 0, and minutes over 59
                // are carried only when the totals print.
                min_ = min_.toDouble() + zahl(rs.text(QStringLiteral("Minuten")));
                std_ = std_.toDouble() + zahl(rs.text(QStringLiteral("Stunden")));
                fremd = fremd.toDouble() + zahl(rs.text(QStringLiteral("Fremdkosten")));
                material = material.toDouble() + zahl(rs.text(QStringLiteral("materialkosten")));
                lohn = lohn.toDouble() + zahl(rs.text(QStringLiteral("Lohnkosten")));
            }
        }
        // The last group's totals; with no rows the sums are still empty, so the time shows "0:00
        // (h)" and the amounts stay blank.
        cmd.step([&] { Print_Erfassung_zusammen(P, std_, min_, fremd, material, lohn, zeile); });
        const double h = P.TextHeight(QStringLiteral("O"));
        cmd.step([&] { zeile = P.Print_UnterenRand(zeile, 100, 200, std::round(h * zeile), std::round(P.ScaleHeight())); });
        cmd.step([&] { P.NewPage(); });
        cmd.step([&] {
            // The count page is printed only when the set opened; it walks the set again from its
            // first row.
            if (rs.isOpen()) Print_Erfassung_Haeufigkeit(P, rs, codes);
        });
        cmd.step([&] { P.Print_UnterenRand(zeile, 100, 200, std::round(h * zeile), std::round(P.ScaleHeight())); });
        cmd.step([&] { P.zeig(); });
    });
}

}  // namespace erfassung
