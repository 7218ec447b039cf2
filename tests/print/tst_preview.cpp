// The print preview window: opening state, page navigation, the page boxes,
// scrolling and printing of a page range.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/programmstil.h"
#include "print/PrinterF.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using qortest::FakePrinter;

namespace {

// A preview job of `pages` pages on a fake printer; page n holds "Seite n".
struct Job {
    // Non-owning pointer kept after ownership passes into the engine, so the test can still read
    // what reached the fake printer.
    FakePrinter* fake;
    // Owns the engine and, through it, the fake printer.
    std::unique_ptr<PrinterF> P;
    // Sets the format option and preview mode before InitPrinter, which starts page 1; NewPage
    // runs only from the second page on. For example, pages = 3 gives InitPrinter followed by two
    // NewPage calls, with "Seite 1" to "Seite 3" each written at x 100, y 200.
    explicit Job(int pages, int format = 1)
    {
        auto f = std::make_unique<FakePrinter>();
        fake = f.get();
        P = std::make_unique<PrinterF>(std::move(f));
        intOptionDruckFormat = format;
        P->PreviewMode = true;
        P->InitPrinter();
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) P->NewPage();
            P->XPos(100);
            P->YPos(200);
            P->PrintString(QStringLiteral("Seite %1").arg(n));
        }
    }
    // Shows the preview and runs `body` while it is open.
    void preview(const std::function<void(PrinterF&)>& body)
    {
        // The runner is set statically on the engine class and takes the place of its own display
        // loop, so body runs while the window is shown. It holds body by reference, which works
        // only because zeig calls the runner before preview returns.
        PrinterF::setPreviewRunner([&](PrinterF& P) {
            P.activateWindow();
            // If this check fails, QVERIFY returns from this lambda only, so body is skipped and
            // the failure is reported for the test function.
            QVERIFY(QTest::qWaitForWindowActive(&P, qortest::kWarteGrenzeMs));
            body(P);
        });
        P->zeig();
        // Cleared so that a later zeig in another test is not routed into this body.
        PrinterF::setPreviewRunner({});
    }
};

// Gives one string per page, with that page's texts joined by '|'. For example, a page holding "A"
// and "B" gives "A|B", and an empty page gives "".
QStringList pageTexts(const FakePrinter::Document& doc)
{
    QStringList out;
    for (const auto& page : doc) {
        QStringList t;
        for (const auto& item : page) t << item.text;
        out << t.join(QLatin1Char('|'));
    }
    return out;
}

// Return after setText makes the box's own Enter handling check the value; no focus change is
// involved.
void enter(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    // The program's rule for Enter: a focused button takes it.
    void initTestCase() { programmstilEinrichten(); }

    // The page box and the bis box show the page with a leading blank (" 1"), but von does not
    // ("1"). Once the window closes, the engine has dropped its pages and page count.
    void opening()
    {
        Job job(5);
        bool ran = false;
        job.preview([&](PrinterF& P) {
            ran = true;
            QCOMPARE(P.windowTitle(), QStringLiteral("Druck-Vorschau"));
            QCOMPARE(P.txtSeite->text(), QStringLiteral(" 1"));
            QCOMPARE(P.txtSeiteBis->text(), QStringLiteral(" 1"));
            QCOMPARE(P.txtSeiteVon->text(), QStringLiteral("1"));
            QCOMPARE(P.lblPosition->text(), QStringLiteral(" / 5"));
            QCOMPARE(P.AnzeigeSeite(), 1);
            QCOMPARE(P.focusWidget(), static_cast<QWidget*>(P.cmdDruckenVonBis));
            QTest::keyClick(P.focusWidget(), Qt::Key_Return);   // "&Drucken" right away: page 1 only
        });
        QVERIFY(ran);
        // The first document the fake printer received holds page 1 only, out of the five
        // prepared.
        QCOMPARE(pageTexts(job.fake->documents().at(0)), QStringList{"Seite 1"});
        QCOMPARE(job.P->Seite(), 0);
        QVERIFY(job.P->DruckSeiten().isEmpty());
    }

    // The bis box follows the page that is shown. The two outer buttons jump to the ends, and the
    // single-step buttons stop there.
    void navigation()
    {
        Job job(5);
        job.preview([&](PrinterF& P) {
            P.cmdRightRight->click();
            QCOMPARE(P.AnzeigeSeite(), 5);
            P.cmdRight->click();   // on the last page: nothing changes
            QCOMPARE(P.AnzeigeSeite(), 5);
            QCOMPARE(P.txtSeite->text(), QStringLiteral(" 5"));
            P.cmdLeftLeft->click();
            P.cmdLeft->click();   // on page 1: nothing changes
            QCOMPARE(P.AnzeigeSeite(), 1);
            P.cmdRight->click();
            P.cmdRight->click();
            P.cmdRight->click();
            QCOMPARE(P.AnzeigeSeite(), 4);
            QCOMPARE(P.txtSeiteBis->text(), QStringLiteral(" 4"));
            P.cmdLeft->click();
            QCOMPARE(P.AnzeigeSeite(), 3);
            QCOMPARE(P.txtSeiteBis->text(), QStringLiteral(" 3"));
        });
    }

    // Each row gives what is typed on page 3, the page expected afterwards, and the box text. A
    // rejected value leaves the text without the leading blank ("3"). An accepted one is shown as
    // " 4".
    void pageBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0" << 3 << "3";
        QTest::newRow("past the end") << "6" << 3 << "3";
        QTest::newRow("valid") << "4" << 4 << " 4";
        QTest::newRow("not a number") << "" << 3 << " 3";   // set back to 3, which then is valid
    }

    void pageBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, page);
        QFETCH(QString, text);
        Job job(5);
        job.preview([&](PrinterF& P) {
            // Start on page 3, so that a rejected value can be told apart from a reset to page 1.
            P.cmdRight->click();
            P.cmdRight->click();
            const int beeps = P.beepCount();
            enter(P.txtSeite, typed);
            QCOMPARE(P.AnzeigeSeite(), page);
            QCOMPARE(P.txtSeite->text(), text);
            // Every row, the valid one included, expects at least one beep.
            QVERIFY(P.beepCount() > beeps);
        });
    }

    void leavingBoxes()
    {
        Job job(5);
        job.preview([&](PrinterF& P) {
            P.cmdRight->click();   // page 2
            // Focus goes to the box first, so that focusing the next box counts as leaving it and
            // its check runs.
            P.txtSeiteVon->setFocus();
            P.txtSeiteVon->setText(QStringLiteral("9"));
            P.txtSeiteBis->setFocus();   // leaving von: past the end -> the page count
            QCOMPARE(P.txtSeiteVon->text(), QStringLiteral("5"));
            P.txtSeiteBis->setText(QStringLiteral("0"));
            P.txtSeite->setFocus();   // leaving bis: below 1 -> the page shown
            QCOMPARE(P.txtSeiteBis->text(), QStringLiteral("2"));
            P.txtSeite->setText(QStringLiteral("x"));
            P.cmdLeft->setFocus();   // leaving the page box: not a number -> 1, page unchanged
            QCOMPARE(P.txtSeite->text(), QStringLiteral("1"));
            QCOMPARE(P.AnzeigeSeite(), 2);
        });
    }

    void typingFilter()
    {
        Job job(5);
        job.preview([&](PrinterF& P) {
            P.txtSeiteVon->setFocus();
            P.txtSeiteVon->setText(QStringLiteral("1"));
            // Moves the cursor to the end, so typed keys are appended to "1".
            P.txtSeiteVon->end(false);
            const int beeps = P.beepCount();
            // "2" is taken and "a" is refused with exactly one beep.
            QTest::keyClicks(P.txtSeiteVon, QStringLiteral("2a"));
            QCOMPARE(P.txtSeiteVon->text(), QStringLiteral("12"));
            QCOMPARE(P.beepCount(), beeps + 1);
            P.txtSeiteVon->clear();   // not a number: set back to "1" before the key applies
            QTest::keyClicks(P.txtSeiteVon, QStringLiteral("3"));
            QCOMPARE(P.txtSeiteVon->text(), QStringLiteral("13"));
        });
    }

    void pageKeysAndScrolling()
    {
        Job job(5);
        job.preview([&](PrinterF& P) {
            P.resize(700, 500);   // the sheet is larger than the viewport
            QVERIFY(!P.ScrollY->isHidden());
            QVERIFY(!P.ScrollX->isHidden());
            QVERIFY(P.ScrollY->maximum() > 3);
            P.picVisible->setFocus();
            QTest::keyClick(P.picVisible, Qt::Key_Down);
            QTest::keyClick(P.picVisible, Qt::Key_Down);
            QCOMPARE(P.ScrollY->value(), 2);
            // Each Down step moves the sheet 250 twips, turned into pixels at 1440 twips an inch.
            // At 96 dpi, two steps give 2·250·96/1440 = 33.3, so the sheet sits at y = -33.
            QCOMPARE(P.picVisible->y(), -qRound(2 * 250 * P.logicalDpiY() / 1440.0));
            QTest::keyClick(P.picVisible, Qt::Key_Up);
            QTest::keyClick(P.picVisible, Qt::Key_Up);
            QTest::keyClick(P.picVisible, Qt::Key_Up);   // stops at the top
            QCOMPARE(P.ScrollY->value(), 0);
            // PageDown at the top of page 1 goes to the next page, and the bis box follows it.
            QTest::keyClick(P.picVisible, Qt::Key_PageDown);
            QCOMPARE(P.AnzeigeSeite(), 2);
            QCOMPARE(P.txtSeiteBis->text(), QStringLiteral(" 2"));
            P.cmdRightRight->click();
            QTest::keyClick(P.picVisible, Qt::Key_Down);
            QTest::keyClick(P.picVisible, Qt::Key_PageDown);   // last page: back to the top, same page
            QCOMPARE(P.ScrollY->value(), 0);
            QCOMPARE(P.picVisible->y(), 0);
            QCOMPARE(P.AnzeigeSeite(), 5);
            QTest::keyClick(P.picVisible, Qt::Key_PageUp);
            QCOMPARE(P.AnzeigeSeite(), 4);

            P.resize(1400, 1400);   // room for the whole sheet: centred, no scroll bars
            QVERIFY(P.ScrollX->isHidden());
            QVERIFY(P.ScrollY->isHidden());
            // With no scroll bars, the sheet is centred in its frame: x is half the width left
            // free.
            QCOMPARE(P.picVisible->x(), (P.picFrame->width() - P.picVisible->width()) / 2);
        });
    }

    // Each row gives the von and bis typed while page 3 is shown, the pages expected on paper, and
    // the von text and page shown afterwards. With von greater than bis, nothing reaches the
    // printer.
    void printRange_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("vonAfter");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("2 to 4") << "2" << "4" << QStringList{"Seite 2", "Seite 3", "Seite 4"} << "2" << 4;
        QTest::newRow("4 to 2 prints nothing") << "4" << "2" << QStringList{} << "2" << 3;
        QTest::newRow("bis past the end becomes the page shown")
            << "2" << "9" << QStringList{"Seite 2", "Seite 3"} << "2" << 3;
        QTest::newRow("von not a number") << "x" << "4" << QStringList{} << " 3" << 3;
    }

    void printRange()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QStringList, printed);
        QFETCH(QString, vonAfter);
        QFETCH(int, pageAfter);
        Job job(5);
        job.preview([&](PrinterF& P) {
            P.cmdRight->click();
            P.cmdRight->click();   // page 3 shown
            P.txtSeiteVon->setText(von);
            P.txtSeiteBis->setText(bis);
            // Calls the handler itself, so no focus change takes place before it reads the two
            // boxes.
            P.cmdDruckenVonBis_Click();
            QCOMPARE(P.txtSeiteVon->text(), vonAfter);
            QCOMPARE(P.AnzeigeSeite(), pageAfter);
        });
        // An empty expectation means the fake printer got no document at all, not even an empty
        // one.
        if (printed.isEmpty()) {
            QVERIFY(job.fake->documents().isEmpty());
        } else {
            QCOMPARE(job.fake->documents().size(), 1);
            QCOMPARE(pageTexts(job.fake->documents().at(0)), printed);
        }
    }

    // The recorder answers Abort to the printer error. The hook raises 482 when the engine
    // performs its "Drucken" step, so the range is never printed.
    void printRange_printerError()
    {
        qortest::MessageRecorder rec;
        rec.answer({vbAbort});
        Job job(3);
        job.P->setFaultHook([](const QString& op) {
            if (op == QLatin1String("Drucken")) print::raisePrinterError(482);
        });
        job.preview([&](PrinterF& P) {
            P.cmdDruckenVonBis_Click();
            QVERIFY(P.isVisible());   // the window stays open
        });
        // Exactly one message is shown, for the one error raised.
        QCOMPARE(rec.count(), 1);
        QVERIFY(job.fake->documents().isEmpty());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
