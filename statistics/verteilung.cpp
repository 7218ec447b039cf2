/*
 * Spreads the planned effort of one trade over the 52 weeks of a year, shows the result as a print
 * preview and offers an Excel export. AufwandsverteilungAnzeigen reads the plan rows and the
 * interval tables. It passes each row through VerteileAufwand into an array of its own and adds
 * that array to the year totals. It then prints through VerteilungDrucken and may call
 * VerteilungExportieren. Every loop here indexes Wochen by week number from 1 to 52.
 */
#include "statistics/verteilung.h"

#include <QApplication>
#include <cmath>

#include "anlage/faelligkeit.h"
#include "core/conv.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "print/PrinterF.h"
#include "print/aufwanddruck.h"
#include "print/printerrors.h"
#include "statistics/aufwand.h"
#include "statistics/export.h"
#include "statistics/statistik.h"

namespace statistik {

namespace {

// Week 52 stands on line 55.
constexpr int kLetzteZeile = 55;

qint64 zahl(const QString& t)
{
    // Text that is no whole number raises error 13, which the caller does not catch.
    const auto v = planung::Ganzzahl(t);
    if (!v) throw db::DbError(13, QStringLiteral("Typen unverträglich"));
    return *v;
}

// The spacing as a whole number; 0 when it is below 1.
qint64 abstandVon(const planung::IntervallZeile& iv)
{
    // A Null spacing raises error 94, which the caller reports before going on; a spacing of 2.5
    // rounds half-even to 2.
    if (db::isNull(iv.Abstand)) NullFehler();
    const double a = iv.Abstand.typeId() == QMetaType::QString ? CDbl(iv.Abstand.toString()) : iv.Abstand.toDouble();
    return a >= 1 ? qint64(RoundHalfEven(a)) : 0;
}

}  // namespace

void VerteileAufwand(const VerteilungsZeile& z, const QString& jahr, const planung::Intervalltabellen& tabellen, Wochen& wochen)
{
    // A row with an interval that is not in the tables adds nothing.
    const planung::IntervallZeile* iv = tabellen.intervall(z.Intervall);
    if (!iv) return;
    const qint64 J = zahl(jahr);
    const qint64 bezug = planung::AbsoluteWoche(zahl(z.BezugsJahr), zahl(z.BezugsWoche));
    // A reference week later than this bound, counted in absolute weeks, adds nothing for year J.
    if ((J + 1) * planung::kWochenJeJahr < bezug) return;
    const bool bezugsjahr = jahr == z.BezugsJahr;
    qint64 start = zahl(z.BezugsWoche);
    // Short-term rows add the same share each week, from the reference week in the reference year
    // and from week 1 in any other year; a week below 1 is skipped.
    if (z.IntervallTyp == planung::kTypKurzfristig) {
        if (z.Planzeit.trimmed().isEmpty()) return;
        const double anteil = WochenanteilKurzfristig(CDbl(z.Planzeit), *iv);
        for (qint64 w = bezugsjahr ? start : 1; w <= planung::kWochenJeJahr; ++w)
            if (w >= 1) wochen[size_t(w)] += anteil;
        return;
    }
    const planung::IvaZeile* muster = tabellen.iva(z.Intervall, z.BezugsWoche);
    if (z.Planzeit.trimmed().isEmpty()) return;
    const double betrag = CDbl(z.Planzeit);
    // The spacing counts for the start week in every year after the reference
    // year, with a week pattern as without one; in the reference year itself a
    // pattern alone decides.
    const qint64 abstand = muster && bezugsjahr ? 0 : abstandVon(*iv);
    // In a later year the weeks keep their place within the spacing.
    if (!bezugsjahr && abstand >= 1)
        while (start - abstand >= 1) start -= abstand;
    // With a week pattern, its due weeks from start on get the full time.
    if (muster) {
        for (qint64 w = std::max<qint64>(start, 1); w <= planung::kWochenJeJahr; ++w)
            if (muster->faelligInWoche(int(w))) wochen[size_t(w)] += betrag;
        return;
    }
    if (abstand < 1) return;
    // Intervals ending in J are decided week by week by IstFaellig, with a component that carries
    // only the reference week and year.
    if (z.Intervall.endsWith(QLatin1Char('J'), Qt::CaseInsensitive)) {
        kopf::Komponente k;
        k.BezugsJahr = z.BezugsJahr;
        k.BezugsWoche = z.BezugsWoche;
        for (int w = 1; w <= planung::kWochenJeJahr; ++w)
            if (planung::IstFaellig(z.Intervall, k, J, w, tabellen) == planung::Faelligkeit::Faellig) wochen[size_t(w)] += betrag;
        return;
    }
    // Every abstand-th week from start: with reference week 10 and spacing 4, the reference year
    // gets 10, 14, … 50, and a later year starts at 2 and gets 2, 6, … 50.
    for (qint64 w = start; w <= planung::kWochenJeJahr; w += abstand)
        if (w >= 1) wochen[size_t(w)] += betrag;
}

QList<VerteilungsZeile> VerteilungsZeilen(db::Database& db, const QString& muster)
{
    QList<VerteilungsZeile> out;
    // Takes only catalogue '0' entries with an instruction other than '0000', a trade that matches
    // the LIKE pattern, and all four planning fields filled.
    const auto rows = db.query(QStringLiteral(
        "SELECT P.[Intervall],P.[IntervallTyp],P.[Planzeit],K.[BezugsWoche],K.[BezugsJahr] FROM [ProtokollPositionen] AS P "
        "INNER JOIN [ProtokollKopf] AS K ON P.[TeNummer] = K.[FileIndex] WHERE P.[Anweisung] <> '0000' AND K.[Katalog] = '0' "
        "AND P.[Ausfuehrender] LIKE ? AND K.[BezugsWoche] <> '' AND K.[BezugsJahr] <> '' AND P.[Intervall] <> '' "
        "AND P.[IntervallTyp] <> ''"),
        {muster});
    for (const QVariantList& r : rows)
        out << VerteilungsZeile{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()};
    return out;
}

void VerteilungDrucken(PrinterF& P, const QString& gewerk, const QString& jahr, const Wochen& minuten)
{
    // The total gives each week's share, and the largest week scales each week against the busiest
    // one.
    double gesamt = 0, groesste = 0;
    for (int w = 1; w <= 52; ++w) {
        gesamt += minuten[size_t(w)];
        groesste = std::max(groesste, minuten[size_t(w)]);
    }
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();
    // The three header lines and the 52 weeks below them stand on one page:
    // where 56 lines of the face are taller than the page (landscape), the
    // lines move closer together rather than onto a second page.
    const double zeile = std::min(h, std::floor(H / (kLetzteZeile + 1)));
    Print_Aufwand_Kopf(P, gewerk, gesamt, jahr, zeile);
    for (int w = 1; w <= 52; ++w)
        Print_Aufwand_Zeile(P, w, minuten[size_t(w)], gesamt > 0 ? minuten[size_t(w)] / gesamt : 0,
                            groesste > 0 ? minuten[size_t(w)] / groesste : 0, zeile);
    // The rest of the page, below the last week.
    const int rand = int(RoundHalfEven((H - 3 * h) / h));
    P.Print_UnterenRand(rand, 100, 200, std::max(RoundHalfEven(rand * h), (kLetzteZeile + 1) * zeile), RoundHalfEven(H));
}

bool AufwandsverteilungAnzeigen(db::Database& db, const QString& gewerk, const QString& jahr, PrinterF& P)
{
    // Zero-initialised, so weeks that no row touches print as 0.
    Wochen minuten{};
    QList<VerteilungsZeile> zeilen;
    {
        core::WaitPointer wait;
        zeilen = VerteilungsZeilen(db, gewerk);
    }
    if (zeilen.isEmpty()) {
        ShowMessage(QStringLiteral("Keine Aufträge für dieses Gewerk vorhanden"), vbExclamation);
        return false;
    }
    {
        core::WaitPointer wait;
        const planung::Intervalltabellen tabellen = planung::Intervalltabellen::laden(db);
        for (const VerteilungsZeile& z : zeilen) {
            Wochen zeile{};
            try {
                // Each row fills its own array, so a failure part-way cannot add half a row twice.
                VerteileAufwand(z, jahr, tabellen, zeile);
            } catch (const db::DbError& e) {
                // Only error 94 is reported, and the loop goes on; any other error leaves the run,
                // and nothing is printed.
                if (e.number() != 94) throw;
                const print::NormalPointer normal;
                ShowMessage(QString::number(e.number()) + e.description(), vbCritical);
            }
            // Weeks the row added before a failure keep their time.
            for (int w = 1; w <= 52; ++w) minuten[size_t(w)] += zeile[size_t(w)];
        }
    }
    double gesamt = 0;
    for (int w = 1; w <= 52; ++w) gesamt += minuten[size_t(w)];
    // A year with no planned time shows the message instead of an empty preview.
    if (gesamt == 0) {
        ShowMessage(QStringLiteral("Gesamte Ausführungszeit = 0"), vbExclamation);
        return false;
    }
    // Preview mode is set before InitPrinter, so the output goes to the preview.
    P.PreviewMode = true;
    P.InitPrinter();
    VerteilungDrucken(P, gewerk, jahr, minuten);
    P.zeig();
    // The export is offered after the preview and does not change the result.
    if (ShowMessage(QStringLiteral("Daten im Excel-Format exportieren?"), vbYesNo) == vbYes) VerteilungExportieren(minuten);
    return true;
}

bool VerteilungExportieren(const Wochen& minuten)
{
    const QString pfad = NeueDateiWaehlen(kFilterExcel, QStringLiteral("QOR_Aufwandsverteilung.xlsx"));
    // A cancelled file dialog writes nothing and returns false.
    if (pfad.isEmpty()) return false;
    double gesamt = 0;
    for (int w = 1; w <= 52; ++w) gesamt += minuten[size_t(w)];
    Blatt b;
    b.name = QStringLiteral("Aufwandsverteilung je Gewerk");
    b.kopf = QStringList{QStringLiteral("Woche"), QStringLiteral("Zeit(Prozent)"), QStringLiteral("Zeit(Stunden)")};
    b.kopfzeilen = ShowMessage(QStringLiteral("2 Kopfzeilen mit Feldbezeichnungen einfügen?"), vbYesNo) == vbYes;
    int w = 0;
    b.naechsteZeile = [&](QVariantList& z) {
        // w counts 1 to 52; the 53rd call ends the sheet.
        if (++w > 52) return false;
        const double m = minuten[size_t(w)];
        // Numbers, rounded as the print shows them.
        auto zwei = [](double v) { return std::round(v * 100) / 100; };
        // The percentage of the year total and the hours from minutes: 90 of 600 minutes give 15
        // and 1.5.
        z << double(w) << zwei(gesamt > 0 ? m / gesamt * 100 : 0) << zwei(m / 60);
        return true;
    };
    try {
        core::WaitPointer wait;
        ExcelDateiSchreiben(pfad, b);
    } catch (const db::DbError& err) {
        // The distribution was shown; only its export failed.
        FehlerMelden(err.number(), err.description(), QStringLiteral("Die Arbeitsmappe konnte nicht geschrieben werden. "),
                     db::Vorhaben::Exportieren);
        return false;
    }
    NachExcelExport(pfad);
    return true;
}

}  // namespace statistik
