// The main window's protocol and structure prints: the walk through the
// selection and the folders, the questions, page breaks with the header,
// "einzeln" pages, the record source and the window's state afterwards.
// Pages are read from a fake printer (8 pt portrait: characters 100 twips
// wide, lines 200 high, page 11000 x 15000) or from the preview's record.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/hauptdruck.h"
#include "print/PrinterF.h"
#include "print/protokolldruck.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"

using qortest::FakePrinter;

namespace {

using Page = FakePrinter::Page;

frmMain* openMain(const QString& level = QStringLiteral("Administrator"))
{
    frmLogin::UserName = QStringLiteral("meier");
    frmLogin::UserLevel = level;
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

// The sample plant and below "Halle 1" the folder "Anbau" with a component
// and the folder "Keller" with another:
//   WI-Rundgang \ Halle 1 \ {Pumpe P1, Motor M1, Anbau \ {Antrieb A, Keller \ Zylinder Z}}
void addPlant(qortest::Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("Anbau"));
    fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("0000000005"), QStringLiteral("F"), QStringLiteral("Antrieb A"));
    fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000005"), QStringLiteral("O"), QStringLiteral("Keller"));
    fx.addKopf(QStringLiteral("0000000008"), QStringLiteral("0000000007"), QStringLiteral("F"), QStringLiteral("Zylinder Z"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '9' WHERE [FileIndex] = 'LastIndex'"));
}

// Shows the folder in the list; selects the named rows and gives the list the focus.
void selectInList(frmMain* m, const QString& folder, const QStringList& rows)
{
    QTreeWidgetItem* node = m->tvTreeView->node(QuotedKey(folder));
    m->tvTreeView->selectNode(node);
    m->tvTreeView_NodeClick(node);
    m->lvListView->clearSelection();
    for (int i = 0; i < m->lvListView->itemCount(); ++i)
        if (rows.contains(m->lvListView->itemAt(i)->text(0))) m->lvListView->itemAt(i)->setSelected(true);
    m->lvListView->setFocus();
}

void selectInTree(frmMain* m, const QString& folder)
{
    QTreeWidgetItem* node = m->tvTreeView->node(QuotedKey(folder));
    m->tvTreeView->selectNode(node);
    m->tvTreeView_NodeClick(node);
    m->tvTreeView->setFocus();
}

// The texts of a page that are not blank, in the order of their lines.
QList<FakePrinter::Item> sorted(const Page& page)
{
    QList<FakePrinter::Item> out;
    for (const auto& i : page)
        if (!i.text.trimmed().isEmpty()) out << i;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    return out;
}

// The component paths printed in bold on a page (the block's path lines).
QStringList komponenten(const Page& page)
{
    QStringList out;
    for (const auto& i : sorted(page))
        if (i.bold && i.text.startsWith(QLatin1String("WI-Rundgang\\"))) out << i.text;
    return out;
}

QStringList komponenten(const QList<Page>& pages)
{
    QStringList out;
    for (const Page& p : pages) out << komponenten(p);
    return out;
}

bool hasText(const Page& page, const QString& text, double y = -1)
{
    for (const auto& i : page)
        if (i.text == text && (y < 0 || i.y == y)) return true;
    return false;
}

// "x|y|text" of the structure lines (from X 300, below the header).
QStringList strukturZeilen(const Page& page)
{
    QStringList out;
    for (const auto& i : sorted(page))
        if (i.x == 300) out << QStringLiteral("%1|%2").arg(i.y).arg(i.text);
    return out;
}

QList<Page> recordedPages(const PrinterF& p)
{
    QList<Page> pages;
    for (const DruckSeite& s : p.DruckSeiten()) {
        Page page;
        for (const DruckText& t : s.DruckTexte) page << FakePrinter::Item{t.Text, t.X, t.Y, t.Bold};
        pages << page;
    }
    return pages;
}

// A plant, scripted answers, a fake printer and the pages of the last preview.
struct Druck {
    qortest::Fixture fx{qortest::Fixture::SampleRows};
    qortest::MessageRecorder rec;
    qortest::UseFakePrinter fake;
    QList<Page> pages;
    Druck()
    {
        PrinterF::setPreviewRunner([this](PrinterF& p) { pages = recordedPages(p); });
    }
};

}  // namespace

class TestHauptDruck : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        intOptionDruckFormat = 1;
        for (int i = 1; i <= 14; ++i) bolKopfFeld[i] = false;
        bolLetzteZeileObjekt = false;
    }

    void cleanup()
    {
        delete frmMain::instance();
        PrinterF::setPreviewRunner({});
    }

    // A folder selected in the list: every component below it at any depth,
    // in each folder its components first by name, then its sub-folders.
    void listFolderPrintsEverythingBelow()
    {
        Druck d;
        addPlant(d.fx);
        frmMain* m = openMain();
        QVERIFY(m->mnuFileDruckenAusgewaehlt[0]->isEnabled());
        selectInList(m, QStringLiteral("ROOTProtok"), {QStringLiteral("Halle 1")});
        const QString source = m->DataProtokollKopfReferenz.recordSource();
        QStringList status;
        connect(m, &ExplorerWindow::statusTextChanged, m, [&](const QString& t) { status << t; });
        d.rec.answer({vbYes});
        m->mnuFileDruckenAusgewaehlt[0]->trigger();

        QCOMPARE(d.rec.prompts(), QStringList{"Ausgewählte Komponenten jetzt wirklich drucken?"});
        QCOMPARE(d.fake->documents().size(), 1);
        d.pages = d.fake->documents().first();
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(komponenten(d.pages),
                 (QStringList{"WI-Rundgang\\Halle 1\\Motor M1", "WI-Rundgang\\Halle 1\\Pumpe P1",
                              "WI-Rundgang\\Halle 1\\Anbau\\Antrieb A", "WI-Rundgang\\Halle 1\\Anbau\\Keller\\Zylinder Z"}));
        // The header on line 1; the first block's rule on line 8 (the header
        // returns 7), its path on line 9.
        QVERIFY(hasText(d.pages[0], QStringLiteral("WI-Übersicht"), 200));
        QVERIFY(hasText(d.pages[0], QStringLiteral("***"), 8 * 200));
        QVERIFY(hasText(d.pages[0], QStringLiteral("WI-Rundgang\\Halle 1\\Motor M1"), 9 * 200));
        // Pumpe P1's positions follow its block: the heading after an empty
        // line, then the instruction.
        QVERIFY(hasText(d.pages[0], QStringLiteral("  00-0001")));
        QVERIFY(hasText(d.pages[0], QStringLiteral("    0010")));

        QCOMPARE(m->DataProtokollKopfReferenz.recordSource(), source);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(status, (QStringList{"Erstelle Druckauftrag", ""}));
    }

    void questionsAndEmptySelections()
    {
        Druck d;
        int previews = 0;
        PrinterF::setPreviewRunner([&](PrinterF&) { ++previews; });
        frmMain* m = openMain();

        // "No" starts no job.
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Pumpe P1")});
        d.rec.answer({vbNo});
        m->mnuFileDruckenAusgewaehlt_Click(0);
        QCOMPARE(d.rec.count(), 1);
        d.rec.clear();
        d.rec.answer({vbNo, vbNo});
        m->mnuTEStrukturDruck_Click(0);
        QCOMPARE(d.rec.prompts(), (QStringList{"Auch Komponenten auflisten?", "Ausgewählte Struktur jetzt wirklich drucken?"}));
        QCOMPARE(d.fake->documents().size(), 0);
        QCOMPARE(d.fake->killed(), 0);

        // The tree has the focus without a selected node: nothing at all.
        d.rec.clear();
        m->tvTreeView->setCurrentItem(nullptr);
        m->tvTreeView->clearSelection();
        m->tvTreeView->setFocus();
        QCOMPARE(int(m->activeControl()), int(ExplorerWindow::ActiveControl::Tree));
        m->mnuFileDruckenAusgewaehlt_Click(1);
        m->mnuFileDruckvorschauAusgewaehltEinzel_Click();
        m->mnuTEStrukturDruck_Click(1);
        QCOMPARE(d.rec.count(), 0);
        QCOMPARE(previews, 0);

        // An empty folder in the tree: the header alone, into the preview.
        d.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("Leer"));
        m->mnuViewRefresh_Click();
        selectInTree(m, QStringLiteral("0000000005"));
        PrinterF::setPreviewRunner([&](PrinterF& p) { d.pages = recordedPages(p); });
        m->mnuFileDruckenAusgewaehlt_Click(1);
        QCOMPARE(d.pages.size(), 1);
        QVERIFY(hasText(d.pages[0], QStringLiteral("WI-Übersicht")));
        QCOMPARE(komponenten(d.pages), QStringList());
    }

    // "einzeln": every component on a page of its own under the header.
    void einzelnInThePreview()
    {
        Druck d;
        addPlant(d.fx);
        frmMain* m = openMain();
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Pumpe P1"), QStringLiteral("Anbau")});
        m->mnuFileDruckvorschauAusgewaehltEinzel_Click();
        QCOMPARE(d.rec.count(), 0);   // no question before a preview
        QCOMPARE(d.pages.size(), 3);
        const QStringList expected{"WI-Rundgang\\Halle 1\\Anbau\\Antrieb A",
                                   "WI-Rundgang\\Halle 1\\Anbau\\Keller\\Zylinder Z", "WI-Rundgang\\Halle 1\\Pumpe P1"};
        // The list shows Anbau before Pumpe P1 (sorted by name).
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(hasText(d.pages[i], QStringLiteral("WI-Übersicht"), 200));
            QVERIFY(hasText(d.pages[i], QStringLiteral("               Blatt Nr.  %1").arg(i + 1), 200));
            QCOMPARE(komponenten(d.pages[i]).size(), 1);
            // Below the header and one empty line: the rule on line 9.
            QVERIFY(hasText(d.pages[i], QStringLiteral("***"), 9 * 200));
            seen << komponenten(d.pages[i]);
        }
        QCOMPARE(seen, expected);
        QCOMPARE(d.fake->documents().size(), 0);
    }

    // Positions that no longer fit go to the next page below the header.
    void positionsBreakThePage()
    {
        Druck d;
        for (int i = 2; i <= 100; ++i)
            d.fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("%1").arg(i * 10, 4, 10, QLatin1Char('0')),
                           QStringLiteral("Schritt %1").arg(i));
        frmMain* m = openMain();
        selectInTree(m, QStringLiteral("0000000001"));
        d.rec.answer({vbYes});
        m->mnuFileDruckenAusgewaehlt_Click(0);
        d.pages = d.fake->documents().value(0);
        QCOMPARE(d.pages.size(), 2);
        QCOMPARE(komponenten(d.pages), (QStringList{"WI-Rundgang\\Halle 1\\Motor M1", "WI-Rundgang\\Halle 1\\Pumpe P1"}));
        for (const Page& p : d.pages) QVERIFY(hasText(p, QStringLiteral("WI-Übersicht"), 200));
        // Page 1 keeps its last three lines free; page 2 goes on on line 8.
        double lowest = 0;
        for (const auto& i : sorted(d.pages[0])) lowest = std::max(lowest, i.y);
        QVERIFY(lowest < 15000 - 3 * 200);
        const auto second = sorted(d.pages[1]);
        QStringList first;
        for (const auto& i : second)
            if (i.y == 8 * 200) first << i.text;
        QCOMPARE(first.size(), 8);   // number, text, persons, state, interval, quantity, time, trade
        QVERIFY(first.contains(QStringLiteral("Elektro")));
        QVERIFY(hasText(d.pages[1], QStringLiteral("    1000")));
    }

    // On paper, in landscape, from the window's command: master data as
    // long as their fields allow end before the next slot, cut with "…";
    // a 48-character safety note goes on on the lines below, within its
    // column, every word of it whole.
    void protocolListingOnPaperKeepsValuesInTheirSlots()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        qortest::PdfSheet pdf(QStringLiteral("protokoll-quer"));
        const QList<bool> optionen(std::begin(bolKopfFeld), std::end(bolKopfFeld));
        const int format = intOptionDruckFormat;
        for (int i = 1; i <= 14; ++i) bolKopfFeld[i] = true;
        intOptionDruckFormat = 2;
        const QString lang = QStringLiteral("Abteilung 12345 Instandhaltung Nord Halle 7 Ebene");   // 50 characters
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Klassifizierung] = ?, [Standort] = ?, [Hersteller] = ?, "
                                        "[Typ] = ?, [AnlagenVerantwortlicher] = ?, [Option2] = ? WHERE [FileIndex] = ?"),
                         {lang, lang, lang, lang, lang, lang, QStringLiteral("0000000002")});
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [SicherheitsHinweis] = ?, [AnzahlPersonen] = '2', "
                                        "[Betriebszustand] = 'L', [Materialcode] = 'M-4711', [Materialmenge] = '2,5', "
                                        "[PlanZeit] = '30' WHERE [TeNummer] = ? AND [Anweisung] <> '0000'"),
                         {QStringLiteral("Vorsicht Hochspannung: vorher freischalten 400V"), QStringLiteral("0000000002")});
        frmMain* m = openMain();
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Pumpe P1")});
        rec.answer({vbYes});
        m->mnuFileDruckenAusgewaehlt_Click(0);
        QVERIFY(pdf.text().contains(QStringLiteral("Vorsicht")));

        // The grids as the printer measures them in this job's face.
        PrinterF& P = PrinterF::instance();
        const double h = P.TextHeight(QStringLiteral("O"));
        const double W = P.ScaleWidth();
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(pdf.file(), 1);
        const auto zeileVon = [&](const QString& wort) {
            for (const auto& w : ws)
                if (w.text == wort) return qRound((w.yMin - 18) * 20 / h);
            return -1;
        };
        const int kst = zeileVon(QStringLiteral("BWoche:"));
        const int hinweis = zeileVon(QStringLiteral("Vorsicht"));
        QVERIFY(kst > 0 && hinweis > kst);
        const qortest::Raster block{{kst, kst + 1, kst + 2, kst + 3}, {P.XPos_Anweisung_Spalte0(), 3500, 7000, W}};
        const qortest::Raster spalten{{hinweis, hinweis + 1, hinweis + 2, hinweis + 3},
                                      {P.XPos_Anweisung_Spalte0(), P.XPos_Anweisung_Spalte1(), P.XPos_Anweisung_Spalte2(),
                                       P.XPos_Anweisung_Spalte3(), P.XPos_Anweisung_Spalte4(), P.XPos_Anweisung_Spalte5(),
                                       P.XPos_Anweisung_Spalte6(), P.XPos_Anweisung_Spalte7(), P.XPos_Anweisung_Spalte8(),
                                       P.XPos_Anweisung_Spalte9(), W}};
        const QStringList ueber = qortest::inNaechsteSpalte(ws, h, {block, spalten});
        int geschnitten = 0;
        for (const auto& w : ws) geschnitten += w.text.endsWith(QChar(0x2026));
        for (int i = 0; i < optionen.size(); ++i) bolKopfFeld[i] = optionen[i];
        intOptionDruckFormat = format;
        QVERIFY2(ueber.isEmpty(), qPrintable(ueber.join(QLatin1Char('\n'))));
        QVERIFY(geschnitten >= 4);
        // The labels of the next slots and the note's neighbours stand free; the note is whole.
        for (const QString& sichtbar : {QStringLiteral("Typ:"), QStringLiteral("Standort:"), QStringLiteral("Option:"),
                                        QStringLiteral("M-4711"), QStringLiteral("Hochspannung:"), QStringLiteral("vorher"),
                                        QStringLiteral("freischalten"), QStringLiteral("400V")})
            QVERIFY2(std::any_of(ws.begin(), ws.end(), [&](const auto& w) { return w.text == sichtbar; }), qPrintable(sichtbar));
        QVERIFY(std::none_of(ws.begin(), ws.end(), [&](const auto& w) {
            return qRound((w.yMin - 18) * 20 / h) >= hinweis && w.text.endsWith(QChar(0x2026));
        }));
    }

    // A component whose folder has no tree node: its block carries the
    // notice as its path and the listing goes on with the next component.
    void componentOutsideTheTreeIsPrintedWithTheNotice()
    {
        Druck d;
        addPlant(d.fx);
        frmMain* m = openMain();
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Anbau")});
        delete m->tvTreeView->node(QuotedKey(QStringLiteral("0000000005")));
        d.rec.answer({vbYes});
        m->mnuFileDruckenAusgewaehlt_Click(0);
        QCOMPARE(d.rec.count(), 1);
        QCOMPARE(d.fake->documents().size(), 1);
        QStringList texte;
        for (const Page& p : d.fake->documents().last())
            for (const auto& i : p) texte << i.text;
        const QString hinweis = QStringLiteral("Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!\\");
        QVERIFY2(texte.contains(hinweis + QStringLiteral("Antrieb A")), qPrintable(texte.join(QLatin1Char('|'))));
        QVERIFY(texte.contains(hinweis + QStringLiteral("Zylinder Z")));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m->statusText(), QString());

        // No printer: the printer error protocol; Abort ends the command.
        d.rec.clear();
        d.fake->noPrinter = true;
        d.rec.answer({vbYes, vbAbort});
        m->mnuFileDruckenAusgewaehlt_Click(0);
        QCOMPARE(d.rec.count(), 2);
        QCOMPARE(d.rec.shown().last().style, int(vbCritical + vbAbortRetryIgnore));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m->statusText(), QString());
    }

    // A printer error inside an entry: Retry prints the whole entry again,
    // Ignore goes on with the next entry, Abort ends the job.
    void printerErrorInAnEntry_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("retry") << int(vbRetry)
                               << QStringList{"WI-Rundgang\\Halle 1\\Motor M1", "WI-Rundgang\\Halle 1\\Pumpe P1"};
        QTest::newRow("ignore") << int(vbIgnore) << QStringList{"WI-Rundgang\\Halle 1\\Pumpe P1"};
        QTest::newRow("abort") << int(vbAbort) << QStringList();
    }

    void printerErrorInAnEntry()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, blocks);
        Druck d;
        frmMain* m = openMain();
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        // The first text of Motor M1's block (its path) fails once.
        bool failed = false;
        PrinterF::instance().setFaultHook([&](const QString& op) {
            if (op == QLatin1String("PrintString") && !failed && PrinterF::instance().FontBold()) {
                failed = true;
                throw db::DbError(482, QStringLiteral("Druckerfehler"));
            }
        });
        d.rec.answer({answer});
        m->mnuFileDruckenAusgewaehlt_Click(1);
        PrinterF::instance().setFaultHook({});
        QCOMPARE(d.rec.count(), 1);
        QCOMPARE(d.rec.shown().first().style, int(vbCritical + vbAbortRetryIgnore));
        QCOMPARE(komponenten(d.pages), blocks);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m->statusText(), QString());
    }

    // ---- structure ----------------------------------------------------------

    void structureOfAFolder_data()
    {
        QTest::addColumn<int>("komponenten");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("with components") << int(vbYes)
                                         << QStringList{"1000||-------Halle 1",
                                                        "1200||          |-------KOMP.:  Motor M1",
                                                        "1400||          |-------KOMP.:  Pumpe P1",
                                                        "1600||          |-------Anbau",
                                                        "1800||          |          |-------KOMP.:  Antrieb A",
                                                        "2000||          |          |-------Keller",
                                                        "2200||          |          |          |-------KOMP.:  Zylinder Z"};
        QTest::newRow("folders only") << int(vbNo)
                                      << QStringList{"1000||-------Halle 1", "1200||          |-------Anbau",
                                                     "1400||          |          |-------Keller"};
    }

    void structureOfAFolder()
    {
        QFETCH(int, komponenten);
        QFETCH(QStringList, lines);
        Druck d;
        addPlant(d.fx);
        frmMain* m = openMain();
        QVERIFY(m->mnuTEStrukturDruck[0]->isEnabled());
        selectInTree(m, QStringLiteral("0000000001"));
        const QString source = m->DataProtokollKopfReferenz.recordSource();
        d.rec.answer({komponenten, vbYes});
        m->mnuTEStrukturDruck[0]->trigger();
        d.pages = d.fake->documents().value(0);
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(strukturZeilen(d.pages[0]), lines);
        QVERIFY(hasText(d.pages[0], QStringLiteral("Komponentenstruktur"), 200));
        QCOMPARE(m->DataProtokollKopfReferenz.recordSource(), source);
        QVERIFY(!QApplication::overrideCursor());
    }

    void structureOfTheRootAndOfAComponent()
    {
        Druck d;
        frmMain* m = openMain();
        selectInTree(m, QStringLiteral("ROOTProtok"));
        d.rec.answer({vbNo});
        m->mnuTEStrukturDruck_Click(1);
        QCOMPARE(d.rec.prompts(), QStringList{"Auch Komponenten auflisten?"});
        QCOMPARE(strukturZeilen(d.pages.value(0)), (QStringList{"1000|WI-Rundgang", "1200||-------Halle 1"}));
        // The list now holds the root's rows, all selected.
        QCOMPARE(m->lvListView->selectedItems().size(), m->lvListView->itemCount());

        // A component selected in the list, without components: no line.
        selectInList(m, QStringLiteral("0000000001"), {QStringLiteral("Pumpe P1")});
        d.rec.answer({vbNo});
        m->mnuTEStrukturDruck_Click(1);
        QCOMPARE(strukturZeilen(d.pages.value(0)), QStringList());
        d.rec.answer({vbYes});
        m->mnuTEStrukturDruck_Click(1);
        QCOMPARE(strukturZeilen(d.pages.value(0)), QStringList{"1000||-------KOMP.:  Pumpe P1"});
    }

    // Lines that do not fit go to a new page on line 5, under the header.
    void structurePageBreak()
    {
        Druck d;
        for (int i = 0; i < 80; ++i)
            d.fx.addKopf(QStringLiteral("%1").arg(100 + i, 10, 10, QLatin1Char('0')), QStringLiteral("0000000001"),
                       QStringLiteral("O"), QStringLiteral("Ordner %1").arg(i, 2, 10, QLatin1Char('0')));
        frmMain* m = openMain();
        selectInTree(m, QStringLiteral("0000000001"));
        d.rec.answer({vbNo, vbYes});
        m->mnuTEStrukturDruck_Click(0);
        d.pages = d.fake->documents().value(0);
        QCOMPARE(d.pages.size(), 2);
        // Lines 5 to 72 on the first page: Halle 1 and 67 folders.
        const QStringList first = strukturZeilen(d.pages[0]);
        QCOMPARE(first.size(), 68);
        QVERIFY(first.last().startsWith(QLatin1String("14400|")));
        const QStringList second = strukturZeilen(d.pages[1]);
        QCOMPARE(second.size(), 13);
        QCOMPARE(second.first(), QStringLiteral("1000||          |-------Ordner 67"));
        QVERIFY(hasText(d.pages[1], QStringLiteral("               Blatt Nr.  2"), 200));
    }

    // A line longer than a whole page (a very deep indent) is cut off at
    // the bottom margin of a page of its own, and the print goes on.
    void structureLineLongerThanAPage()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::UseFakePrinter fake;
        PrinterF& P = PrinterF::instance();
        P.PreviewMode = true;
        P.InitPrinter();
        db::DataControl kopf(hauptdruck::kDruckQuelle);
        kopf.refresh();
        bolKomponentenAuflisten = true;
        hauptdruck::StrukturDruck druck(kopf);
        Print_ProtokollStruktur_Kopf();
        druck.intDruckZeile = 70;
        druck.PrintStructureEntry(QStringLiteral("0000000001"), QStringLiteral("|").repeated(8000));
        const QList<Page> pages = recordedPages(P);
        // Halle 1 and its two components (deeper still), each cut off on a
        // page of its own, from line 5 to line 72, under the header.
        QCOMPARE(pages.size(), 4);
        for (int i = 1; i < 4; ++i) {
            const QStringList lines = strukturZeilen(pages[i]);
            QCOMPARE(lines.size(), 68);
            QVERIFY(lines.first().startsWith(QLatin1String("1000||||")));
            QVERIFY(hasText(pages[i], QStringLiteral("Komponentenstruktur"), 200));
        }
        QCOMPARE(druck.intDruckZeile, 73);
    }

    // ---- search result ------------------------------------------------------

    void searchResultLayout_data()
    {
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<int>("hits");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << QStringList() << 0
                                 << QStringList{"1000|300|Suchfilter:", "1200|1500|(Es wurden keine Filter gesetzt)",
                                                "1600|300|Ergebnis:", "1800|1500|(Es treffen keine Komponenten zu)"};
        QStringList two(19);
        two[0] = QStringLiteral("P*");
        two[3] = QStringLiteral("   ");
        two[4] = QStringLiteral("*");
        QTest::newRow("two filters, one hit")
            << two << 1
            << QStringList{"1000|300|Suchfilter:", "1200|1500|Name:", "1200|3000|P*", "1400|1500|Ident-Nr.:",
                           "1400|3000|*", "1800|300|Ergebnis:", "2000|1500|WI-Rundgang\\Halle 1\\K0"};
    }

    void searchResultLayout()
    {
        QFETCH(QStringList, filter);
        QFETCH(int, hits);
        QFETCH(QStringList, lines);
        qortest::UseFakePrinter fake;
        PrinterF& P = PrinterF::instance();
        P.PreviewMode = true;
        P.InitPrinter();
        QList<hauptdruck::Treffer> treffer;
        for (int i = 0; i < hits; ++i) treffer << hauptdruck::Treffer{QStringLiteral("WI-Rundgang\\Halle 1"), QStringLiteral("K%1").arg(i)};
        hauptdruck::DruckeSuchergebnis(filter, treffer);
        const Page page = recordedPages(P).value(0);
        QStringList got;
        for (const auto& i : sorted(page)) got << QStringLiteral("%1|%2|%3").arg(i.y).arg(i.x).arg(i.text);
        QCOMPARE(got, lines);
        for (const auto& i : page) QCOMPARE(i.bold, i.text == QLatin1String("Suchfilter:") || i.text == QLatin1String("Ergebnis:"));
    }

    // A page ends before a line would pass its printable height: in
    // landscape (lines 225 twips, height 11000) at line 47, in portrait at 74.
    void searchResultPageBreak_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("perFirstPage");
        QTest::newRow("portrait") << 1 << 74 - 10 + 1;
        QTest::newRow("landscape") << 2 << 47 - 10 + 1;
    }

    void searchResultPageBreak()
    {
        QFETCH(int, format);
        QFETCH(int, perFirstPage);
        qortest::UseFakePrinter fake;
        intOptionDruckFormat = format;
        PrinterF& P = PrinterF::instance();
        P.PreviewMode = true;
        P.InitPrinter();
        QStringList two(19);
        two[0] = QStringLiteral("P*");
        two[1] = QStringLiteral("05");
        QList<hauptdruck::Treffer> treffer;
        for (int i = 0; i < 100; ++i) treffer << hauptdruck::Treffer{QStringLiteral("A"), QStringLiteral("K%1").arg(i)};
        hauptdruck::DruckeSuchergebnis(two, treffer);
        const QList<Page> pages = recordedPages(P);
        const double h = P.TextHeight(QStringLiteral("O0TI"));
        int first = 0;
        for (const auto& i : pages[0]) first += i.text.startsWith(QLatin1String("A\\"));
        QCOMPARE(first, perFirstPage);
        for (const Page& p : pages)
            for (const auto& i : p) QVERIFY(i.y + h <= P.ScaleHeight());
        // The next hit on line 5 of the next page.
        const auto second = sorted(pages[1]);
        QCOMPARE(second.first().text, QStringLiteral("A\\K%1").arg(perFirstPage));
        QCOMPARE(second.first().y, 5 * h);
    }

    // The button in a search view: the search again, the question, one line
    // per hit with its folder's path; a hit without a folder in the tree
    // prints the notice of the other prints in its place.
    void searchResultFromTheWindow()
    {
        Druck d;
        d.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("9999999999"), QStringLiteral("F"), QStringLiteral("Pumpe Waise"));
        frmMain* m = openMain();
        m->mnuViewMode_Click(2);
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe*"));
        QVERIFY(m->cmdSucheDrucken->isEnabled());
        d.rec.answer({vbNo});
        m->cmdSucheDrucken->click();
        QCOMPARE(d.rec.prompts(), QStringList{"Direkt auf Drucker drucken?"});
        QCOMPARE(d.pages.size(), 1);
        QStringList got;
        for (const auto& i : sorted(d.pages[0])) got << i.text;
        QCOMPARE(got, (QStringList{"Suchfilter:", "Name:", "Pumpe*", "Ergebnis:", "WI-Rundgang\\Halle 1\\Pumpe P1",
                                   "Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!\\Pumpe Waise"}));
        // Afterwards the first hit is selected again; the job is done.
        QCOMPARE(m->lvListView->selectedItems().size(), 1);
        QCOMPARE(m->lvListView->selectedItems().first()->text(0), QStringLiteral("Pumpe P1"));
        QVERIFY(!QApplication::overrideCursor());

        // "Yes" prints straight away.
        d.rec.answer({vbYes});
        m->cmdSucheDrucken_Click();
        QCOMPARE(d.fake->documents().size(), 1);
        QVERIFY(hasText(d.fake->documents().first().first(), QStringLiteral("Ergebnis:")));
    }

    // A filter whose pattern cannot be read: the search says so once, and
    // nothing is asked or printed; the list keeps the hits it read, which
    // the status bar names as those of the last search. The print goes on
    // only with hits just read.
    void searchResultNotPrintedAfterAFailedSearch()
    {
        Druck d;
        int previews = 0;
        PrinterF::setPreviewRunner([&](PrinterF&) { ++previews; });
        frmMain* m = openMain();
        m->mnuViewMode_Click(2);
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe*"));
        QVERIFY(m->RefreshSearchView());
        const QStringList treffer = qortest::names(m->lvListView);
        QCOMPARE(treffer, QStringList{QStringLiteral("Pumpe P1")});
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe [P"));
        d.rec.answer({vbNo});
        m->cmdSucheDrucken->click();
        QCOMPARE(d.rec.count(), 1);
        QVERIFY(d.rec.last().startsWith(QStringLiteral("Das Suchmuster 'Pumpe [P' im Feld „Name“ kann nicht gelesen werden.")));
        QCOMPARE(previews, 0);
        QCOMPARE(d.fake->documents().size(), 0);
        QVERIFY(d.fake->current().isEmpty());
        QCOMPARE(qortest::names(m->lvListView), treffer);
        QCOMPARE(m->statusText(), QStringLiteral("Die Liste zeigt die Treffer der letzten Suche (Name: Pumpe*)."));
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestHauptDruck)
#include "tst_hauptdruck.moc"
