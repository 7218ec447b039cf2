// The findings sheet on the preview's recorded pages.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/befunddruck.h"
#include "print/PrinterF.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/pdfsheet.h"

using namespace rueckmeldung;
using fbtest::Order;

namespace {

// Simple layouts: the component block takes 3 lines (none when fewer than
// 15 lines remain, unless on a fresh page), the object line one.
BefundLayouts layouts(QStringList& calls)
{
    // The two callbacks print through the shared PrinterF instance. Each logs a short tag in calls
    // and returns the number of lines it took: 3 for a component block, 0 when it is skipped, and
    // 1 for an object line.
    BefundLayouts L;
    // calls is captured by reference, so the list handed to layouts must outlive every print run
    // that uses these layouts. Each printed block appends "K" plus the component index.
    L.komponente = [&calls](const QString& te, int zeile, bool frisch) {
        PrinterF& P = PrinterF::instance();
        const double h = P.TextHeight(QStringLiteral("O"));
        // The remaining lines are (ScaleHeight - zeile*h)/h. With 75 lines on the page, zeile 61
        // leaves 14, so the block is skipped with 0 lines and no entry in calls. Zeile 60 leaves
        // 15 and prints. A fresh page always prints.
        if (!frisch && (P.ScaleHeight() - zeile * h) / h <= 14) return 0;
        P.XPos(100);
        // A line number becomes a position by multiplying it with the height of one "O". For
        // example, zeile 10 at a height of 200 lands at Y 2000.
        P.YPos(zeile * h);
        P.PrintString(QStringLiteral("KOMP ") + te);
        calls << QStringLiteral("K") + te;
        return 3;
    };
    L.objektZeile = [&calls](const QString& text, const QString& objekt, int zeile) {
        PrinterF& P = PrinterF::instance();
        P.XPos(100);
        P.YPos(zeile * P.TextHeight(QStringLiteral("O")));
        P.PrintString(QStringLiteral("OBJ ") + objekt + QLatin1Char(' ') + text);
        // Logged as "O", then the object, a colon and the text, e.g. "O000200:Lager".
        // headingsAndPages compares against this form.
        calls << QStringLiteral("O") + objekt + QLatin1Char(':') + text;
        return 1;
    };
    return L;
}

// The texts of every page the preview is given.
void recordPages(QList<QStringList>& pages)
{
    // The runner keeps a reference to pages, so every caller must clear it with
    // setPreviewRunner({}) before pages goes out of scope, as run and fromTheWindow do. Each page
    // becomes the list of its texts in recorded order.
    PrinterF::setPreviewRunner([&pages](PrinterF& p) {
        for (const DruckSeite& s : p.DruckSeiten()) {
            QStringList t;
            for (const DruckText& d : s.DruckTexte) t << d.Text;
            pages << t;
        }
    });
}

// Prints year 2016 with the given week into the preview and returns the pages seen there. An empty
// list means no page reached the preview.
QList<QStringList> run(qortest::Fixture& fx, QStringList& calls, const QString& woche = QStringLiteral("05"))
{
    QList<QStringList> pages;
    recordPages(pages);
    BefundeDrucken(PrinterF::instance(), *fx.db(), true, QStringLiteral("2016"), woche, layouts(calls));
    // Cleared straight after the call, so the lambda holding the local pages is never invoked once
    // this function has returned.
    PrinterF::setPreviewRunner({});
    return pages;
}

// Adds one order of component 0000000001 "Pumpe" in week 2016/05, trade Elektro, with plan time
// "1,5" and Verbal " ". befund defaults to "F". noFindings passes an empty befund to get an order
// that yields nothing to print.
void finding(qortest::Fixture& fx, const QString& objekt, const QString& anw, const QString& text,
             const QString& bem = QString(), const QString& befund = QStringLiteral("F"))
{
    fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"), objekt,
                          anw, QStringLiteral("Elektro"),
                          {{QStringLiteral("Befund"), befund}, {QStringLiteral("Text"), text}, {QStringLiteral("Bemerkung"), bem},
                           {QStringLiteral("PlanZeit"), QStringLiteral("1,5")}, {QStringLiteral("Verbal"), QStringLiteral(" ")}}});
}

}  // namespace

class TestBefunddruck : public QObject {
    Q_OBJECT

private slots:
    void noFindings()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        // The only order carries an empty Befund, so the week has no finding to print.
        finding(fx, QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Lager"), QString(), QString(QLatin1String("")));
        QStringList calls;
        QVERIFY(run(fx, calls).isEmpty());
        // Exactly one prompt with this text, shown in exclamation style.
        QCOMPARE(msgs.prompts(), (QStringList{"Keine Befunde für diese Planugswoche vorhanden"}));
        QCOMPARE(msgs.shown().first().style, int(vbExclamation));
        // A year or week that is no number never reaches a statement.
        msgs.clear();
        // This week contains quotes and letters. The run must produce no page, a single message
        // and no document on the fake printer.
        QVERIFY(run(fx, calls, QStringLiteral("05' OR '1'='1")).isEmpty());
        QCOMPARE(msgs.count(), 1);
        QVERIFY(fake->documents().isEmpty());
    }

    void headingsAndPages()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        // A group heading (object 000100 without instructions), then object
        // 000200 with its heading and instructions; object 000300 without
        // heading after an object with instructions.
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000100"), QStringLiteral("0000"), QStringLiteral("Gruppe"));
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000200"), QStringLiteral("0000"), QStringLiteral("Lager"));
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000200"), QStringLiteral("0010"), QStringLiteral("prüfen"));
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000300"), QStringLiteral("0010"), QStringLiteral("x"));
        // 130 findings on object 000200, two of them tall; an empty text; a remark.
        for (int i = 1; i <= 130; ++i)
            finding(fx, QStringLiteral("000200"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                    i == 7 ? QString(QLatin1String("")) : QStringLiteral("Befund %1").arg(i), i == 3 ? QStringLiteral("Öl") : QString());
        // The 120 carriage returns make this single finding taller than any page.
        finding(fx, QStringLiteral("000300"), QStringLiteral("0010"), QStringLiteral("w\r").repeated(120) + QStringLiteral("ende"));
        QStringList calls;
        const QList<QStringList> pages = run(fx, calls);
        // The 130 regular findings need more than one page, and the tall finding needs a page of
        // its own.
        QVERIFY(pages.size() >= 3);
        // The run opens with the single component block, then the heading of 000100, then that of
        // 000200, before any finding.
        QCOMPARE(calls.mid(0, 3), (QStringList{"K0000000001", "O000100:Gruppe", "O000200:Lager"}));
        // A block is logged only when it is printed, so a count of 1 means the component block is
        // not repeated on the following pages.
        QCOMPARE(calls.count(QStringLiteral("K0000000001")), 1);
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList& t = pages[p];
            QVERIFY(t.contains(QStringLiteral("Rückmeldung von Befunden und Reparaturen")));
            // Page numbers count from 1 in page order, with three leading spaces like the other
            // header and legend lines.
            QVERIFY(t.contains(QStringLiteral("   Seite: %1").arg(p + 1)));
            QVERIFY(t.contains(QStringLiteral("   Woche: 05/2016")));
            QVERIFY(t.contains(QStringLiteral("   F := Fehler; R := Repariert; S := Storniert")));
        }
        QStringList all;
        for (const QStringList& p : pages) all << p;
        // Every finding printed once; the empty text still has its line of codes.
        for (int i = 1; i <= 130; ++i) QCOMPARE(all.count(QStringLiteral("    %1").arg(i, 4, 10, QLatin1Char('0'))), i == 10 ? 2 : 1);
        QCOMPARE(all.count(QStringLiteral("Befund 3")), 1);
        // The remark of finding 3 is printed in single quotes after a "Hinweis:" label. The
        // orders' plan time "1,5" appears as stored.
        QVERIFY(all.contains(QStringLiteral("'Öl'")));
        QVERIFY(all.contains(QStringLiteral("Hinweis:")));
        QVERIFY(all.contains(QStringLiteral("1,5")));
        // The over-tall finding is clipped on a page of its own and the job ends.
        QVERIFY(!all.contains(QStringLiteral("ende")));
    }

    // The material code stands whole on the sheet, wrapped in its column:
    // the finding takes as many lines as the code needs, the next begins
    // right below it, and a page ends before a finding that no longer fits
    // above the legend, portrait and landscape.
    void codeWrapsTheFindingGrows_data()
    {
        // The format value goes into intOptionDruckFormat: 1 for the portrait row, 2 for
        // landscape.
        QTest::addColumn<int>("format");
        QTest::newRow("hoch") << 1;
        QTest::newRow("quer") << 2;
    }
    void codeWrapsTheFindingGrows()
    {
        QFETCH(int, format);
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        // This is a global, so it is set back to 1 right after printing, before any check can
        // abort the slot and leave landscape set for later slots.
        intOptionDruckFormat = format;
        const QString code = QStringLiteral("DICHTUNGSSATZ-KREISELPUMPE-DN8");
        const int n = 60;
        for (int i = 1; i <= n; ++i) finding(fx, QStringLiteral("000200"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Dichtung"));
        // Gives every order the same 30-character code and quantity 2, so all findings wrap the
        // same way.
        fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Materialcode] = ?, [Materialmenge] = '2'"), {code});
        QList<QVector<DruckText>> seiten;
        // Keeps the full DruckText records of every page, because the checks need X and Y as well
        // as the texts.
        PrinterF::setPreviewRunner([&seiten](PrinterF& p) {
            for (const DruckSeite& s : p.DruckSeiten()) seiten << s.DruckTexte;
        });
        QStringList calls;
        BefundeDrucken(PrinterF::instance(), *fx.db(), true, QStringLiteral("2016"), QStringLiteral("05"), layouts(calls));
        PrinterF::setPreviewRunner({});
        intOptionDruckFormat = 1;
        // These are the page height and line height the checks assume for each format. In
        // portrait, 15000 - 6*200 = 13800 is the bottom of the last band.
        const float H = format == 2 ? 11000 : 15000;
        const float zh = format == 2 ? 225 : 200;   // a line at 9 and at 8 points
        QVERIFY(seiten.size() > 1);
        int befunde = 0;
        for (int s = 0; s < seiten.size(); ++s) {
            const QVector<DruckText>& t = seiten[s];
            QList<float> ys;
            float xc = -1;
            for (const DruckText& x : t) {
                // A text of four spaces and four digits is a finding's activity code. Its Y marks
                // the top line of that finding.
                if (QRegularExpression(QStringLiteral("^    \\d{4}$")).match(x.Text).hasMatch()) ys << x.Y;
                // This is the X of the code column, taken from a piece that starts with "DICHT".
                // The band filter below keeps only pieces at exactly this X.
                if (x.Text.startsWith(QLatin1String("DICHT"))) xc = x.X;
            }
            std::sort(ys.begin(), ys.end());
            for (int k = 0; k < ys.size(); ++k) {
                // Finding k owns the band from its own top to the next finding's top. The last
                // finding on a page owns the band down to 13800 in portrait.
                const float von = ys[k], bis = k + 1 < ys.size() ? ys[k + 1] : H - 6 * zh;   // above the legend's rule
                QString c;
                float unten = von;
                // Pieces in the code column within the band are joined in recorded order, keeping
                // the lowest Y. The code compares equal only if its lines were recorded top line
                // first.
                for (const DruckText& x : t)
                    if (x.X == xc && x.Y >= von && x.Y < bis) {
                        c += x.Text;
                        unten = qMax(unten, x.Y);
                    }
                QCOMPARE(c, code);
                // The number of lines the finding uses. In portrait, pieces at von and von+200
                // give (200/200)+1 = 2.
                const int z = qRound((unten - von) / zh) + 1;
                QVERIFY(z > 1);
                // The next finding starts exactly z lines lower, e.g. von + 400 for two lines, so
                // there is neither a blank line nor an overlap.
                if (k + 1 < ys.size()) QCOMPARE(ys[k + 1], von + zh * z);
                // The finding's last line must end by H - 5*zh, which is 14000 in portrait.
                QVERIFY(unten + zh <= H - 5 * zh);
                // The page ended because the next finding did not fit.
                if (k + 1 == ys.size() && s + 1 < seiten.size()) QVERIFY(unten + zh * (z + 1) >= H - 5 * zh);
                ++befunde;
            }
        }
        // All 60 findings are found across the pages, so none is lost or doubled at a page break.
        // No message was shown.
        QCOMPARE(befunde, n);
        QCOMPARE(msgs.count(), 0);
    }

    // A remark typed with Return (LF) and a text with CR LF print as two
    // lines each on the sheet.
    void lineBreaksOnTheSheet()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        finding(fx, QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Lager\r\ngeprüft"),
                QStringLiteral("Zeile eins\nZeile zwei"));
        // The run's output is captured as a PDF, whose extracted text the checks read line by
        // line.
        qortest::PdfSheet pdf(QStringLiteral("befunde_zeilen"));
        QStringList calls;
        QVERIFY(BefundeDrucken(PrinterF::instance(), *fx.db(), true, QStringLiteral("2016"), QStringLiteral("05"), layouts(calls)));
        const QStringList lines = pdf.text().split(QLatin1Char('\n'));
        // Returns the index of the first extracted line containing t, or -1. The remark is printed
        // in single quotes, so 'Zeile eins and Zeile zwei' locate its two lines.
        auto zeile = [&](const QString& t) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(t)) return i;
            return -1;
        };
        QVERIFY2(zeile(QStringLiteral("'Zeile eins")) >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(zeile(QStringLiteral("Zeile zwei'")), zeile(QStringLiteral("'Zeile eins")) + 1);
        QCOMPARE(zeile(QStringLiteral("geprüft")), zeile(QStringLiteral("Lager")) + 1);
        // Rules out the break being dropped and both halves joined on one line.
        QCOMPARE(zeile(QStringLiteral("einsZeile")), -1);
        QCOMPARE(msgs.count(), 0);
    }

    // A component whose folder is not in the plant tree: its block carries
    // the notice as its path and the sheet goes on with the next component.
    void componentOutsideTheTree()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // The root caption that opens each resolved path, as the expected
        // "WI-Rundgang\Halle\Motor" shows.
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
        // Pumpe hangs under 0000000077, which has no entry of its own, so its path cannot be
        // resolved. Motor's path goes through Halle up to ROOTProtok.
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("0000000077"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle"));
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000005"), QStringLiteral("F"), QStringLiteral("Motor"));
        finding(fx, QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Lager"));
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Motor"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("Befund"), QStringLiteral("R")}, {QStringLiteral("Text"), QStringLiteral("Welle")}}});
        qortest::PdfSheet pdf(QStringLiteral("befunde_ausserhalb"));
        // Uses the real layouts, so the checks see the "Komponente:" label and path rather than
        // the plain "KOMP" lines of layouts().
        QVERIFY(BefundeDrucken(PrinterF::instance(), *fx.db(), true, QStringLiteral("2016"), QStringLiteral("05"),
                               StandardLayouts(*fx.db())));
        QCOMPARE(msgs.count(), 0);
        const QString t = pdf.text().simplified();
        QVERIFY2(t.contains(QStringLiteral("Komponente: WI-Rundgang\\Halle\\Motor")), qPrintable(t));
        // The unresolved component still gets a block, whose path is the notice followed by a
        // backslash. Its finding Lager prints, and so does Motor's Welle.
        QVERIFY(t.contains(QStringLiteral("Komponente: Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!\\")));
        QVERIFY(t.contains(QStringLiteral("Lager")));
        QVERIFY(t.contains(QStringLiteral("Welle")));
    }

    // Two components of one name: each gets one block with its findings.
    void twoComponentsOfOneName()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        // Four orders: two objects for each of two components that share the name Pumpe.
        for (const char* te : {"0000000001", "0000000002"})
            for (const char* objekt : {"000100", "000200"})
                fbtest::addOrder(fx, {QLatin1String(te), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                                      QLatin1String(objekt), QStringLiteral("0010"), QStringLiteral("Elektro"),
                                      {{QStringLiteral("Befund"), QStringLiteral("F")}, {QStringLiteral("Text"), QStringLiteral("x")}}});
        QStringList calls;
        run(fx, calls);
        // There is one block per component index, in index order, not one per name or per object.
        QCOMPARE(calls.filter(QRegularExpression(QStringLiteral("^K"))), (QStringList{"K0000000001", "K0000000002"}));
    }

    // From the window: the shown week, findings of every trade also for a
    // worker, the window's pointer and detail fields back afterwards.
    void fromTheWindow()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        finding(fx, QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Lager"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000100"), QStringLiteral("0020"), QStringLiteral("Mechanik"),
                              {{QStringLiteral("Befund"), QStringLiteral("R")}, {QStringLiteral("Text"), QStringLiteral("Welle")}}});
        // A worker of trade Elektro sees one order in the list, yet the printout must contain the
        // Mechanik finding as well.
        frmLogin::UserLevel = QStringLiteral("Werker");
        strWerkerGewerk = QStringLiteral("Elektro");
        QList<QStringList> pages;
        recordPages(pages);
        // Runs while the window is shown modally. Printing is triggered from inside, so the
        // window's state can be checked right after it.
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            QCOMPARE(w.listRowCount(), 1);
            w.cmdDrucken_Click(1);
            // After printing, the flag must be set and the week box must still show the week that
            // was printed.
            QVERIFY(w.bolRepositionAktiv);
            QCOMPARE(w.txtWoche->text(), QStringLiteral("05"));
        });
        frmRueckmeldung::instance().zeig();
        frmRueckmeldung::setModalRunner({});
        // The recorder's lambda refers to the local pages, so it is cleared before the slot ends.
        PrinterF::setPreviewRunner({});
        frmRueckmeldung::Unload();
        // Level and trade are globals shared with every later slot, so they are put back here.
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
        QCOMPARE(msgs.count(), 0);
        // Both findings fit on one page.
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(QStringLiteral("Lager")));
        QVERIFY(pages.first().contains(QStringLiteral("Welle")));
        // No override cursor may be left on the application after the run.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(TestBefunddruck)
#include "tst_befunddruck.moc"
