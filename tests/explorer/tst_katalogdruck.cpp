// Printing a catalog: the whole catalog or the marked entries, folder by
// folder with paths and further fields, page header and page breaks, and the
// answers to printer errors.
#include <QtTest>

#include "core/messages.h"
#include "explorer/KatalogDruck.h"
#include "explorer/modExplorerStd.h"
#include "print/printdevice.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/fakeprinter.h"

using qortest::Fixture;

namespace {

// The fake printer: lines 200 twips high, so the listing starts at 1000.
constexpr double kListingTop = 1000;

using Page = qortest::FakePrinter::Page;

// The listing of a page: "text" for every item below the header, or
// "x|y|text" with positions.
QStringList listing(const Page& page, bool positions = false)
{
    // Items with a y above kListingTop belong to the page header and are skipped, so only listing
    // lines are returned. With positions the x shows the indentation, 300 for a path line and 700
    // for an entry, and the y shows the 200-twip line step.
    QStringList out;
    for (const auto& item : page) {
        if (item.y < kListingTop) continue;
        out << (positions ? QStringLiteral("%1|%2|%3").arg(item.x).arg(item.y).arg(item.text) : item.text);
    }
    return out;
}

// Only items above the listing are kept, and items whose text is exactly "---" are dropped. What
// remains is the title, the page number and the print-time line, each with its position.
QStringList header(const Page& page)
{
    QStringList out;
    for (const auto& item : page)
        if (item.y < kListingTop && item.text != QLatin1String("---"))
            out << QStringLiteral("%1|%2|%3").arg(item.x).arg(item.y).arg(item.text);
    return out;
}

// Converts the pages a PrinterF keeps into the Page shape the fake printer records. Preview pages
// and printed pages can then go through the same listing and header checks.
Page recorded(const DruckSeite& page)
{
    Page out;
    for (const DruckText& t : page.DruckTexte) out.append({t.Text, t.X, t.Y, t.Bold});
    return out;
}

// These names are used in this order both for the field definitions and for Hammer's values, so
// the entry line joins them in this order.
const QStringList kExtra{"Farbe", "Norm", "Hinweis", "Leer", "Menge"};

// Material with five further fields; Hammer holds Stahl, "", Null, blanks, " 5".
void werkzeugeMitFeldern(Fixture& fx)
{
    // Each further field is defined with length 20 before the catalog is redefined with them.
    QList<QPair<QString, int>> fields;
    for (const QString& f : kExtra) fields.append({f, 20});
    qortest::redefineKatalog(fx, "Material", fields);
    qortest::addWerkzeuge(fx, kExtra, {"Stahl", "", QVariant(), "   ", " 5"});
}

}  // namespace

class TestKatalogDruck : public QObject {
    Q_OBJECT

    // Shows the material catalog and runs body while it is shown.
    void withKatalog(const std::function<void(frmKatalog&)>& body)
    {
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, body);
    }

private slots:
    void init() { qortest::loginAs("Admin", "Werker"); }

    void entryLine()
    {
        Fixture fx;
        werkzeugeMitFeldern(fx);
        db::Recordset rs = fx.db()->openRecordset("Material", db::RecordsetType::Snapshot);
        QVERIFY(rs.findFirst("Text = ?", {"Hammer"}));
        // Traced through Hammer's values: Stahl is printed, while "", Null and the all-blank value
        // leave nothing. " 5" keeps its leading blank. The printed values follow the name, joined
        // by "     ---     ".
        QCOMPARE(katalog::eintragZeile(rs), QStringLiteral("-Hammer     ---     Stahl     ---      5"));
        QVERIFY(rs.findFirst("Text = ?", {"Zange"}));
        // Zange has no further values, so its line is only the "-" prefix and the name.
        QCOMPARE(katalog::eintragZeile(rs), QStringLiteral("-Zange"));
        // The same text appears in the page headers at x 8250, y 200 in printAll and pageBreak.
        QCOMPARE(katalog::kopfSeite(2), QStringLiteral("               Blatt Nr.  2"));
        // The sort is by FileTyp first, and "F" sorts before "O". That is why a folder's entries
        // print before its subfolders, and each group is sorted by name.
        QCOMPARE(katalog::druckQuelle("Material"),
                 QStringLiteral("SELECT * FROM [Material] ORDER BY [FileTyp],[FileAbove],[Text]"));
    }

    // The whole catalog, on the printer and in the preview: folder by folder,
    // entries before subfolders, each by name; the header on top.
    void printAll_data()
    {
        // index selects which of the two mnuFileDruckenAlle actions is triggered: 0 goes to the
        // printer and 1 to the preview.
        QTest::addColumn<int>("index");
        QTest::newRow("printer") << 0;
        QTest::newRow("preview") << 1;
    }

    void printAll()
    {
        QFETCH(int, index);
        Fixture fx;
        qortest::KatalogSeams seams;
        // The fixed clock makes the "Gedruckt" line of the header predictable.
        qortest::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
        qortest::UseFakePrinter fake;
        werkzeugeMitFeldern(fx);
        QList<Page> pages;
        // The preview path does not show a window. Instead, the runner copies the PrinterF pages
        // into pages; it is not called on the printer path.
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            for (const DruckSeite& s : p.DruckSeiten()) pages << recorded(s);
        });
        QStringList status;
        withKatalog([&](frmKatalog& w) {
            const QString source = w.DataKatalog.recordSource();
            // Every status text is collected. The expected list shows the job text set first and
            // then cleared to "" when printing ends.
            connect(&w, &ExplorerWindow::statusTextChanged, &w, [&](const QString& t) { status << t; });
            w.mnuFileDruckenAlle[index]->trigger();
            // Printing must leave the data control's record source and the mouse cursor as they
            // were before.
            QCOMPARE(w.DataKatalog.recordSource(), source);
            QVERIFY(!QApplication::overrideCursor());
        });
        // Only the printer path produces a fake document; the preview produces none, as checked on
        // the next line.
        if (index == 0) pages = fake->documents().value(0);
        QCOMPARE(fake->documents().size(), index == 0 ? 1 : 0);
        QCOMPARE(pages.size(), 1);
        // The path lines sit at x 300 and entries at x 700. Each line is 200 twips below the one
        // before. A subfolder's path joins the folder names with a backslash.
        QCOMPARE(listing(pages[0], true),
                 (QStringList{"300|1000|Werkzeuge", "700|1200|-Hammer     ---     Stahl     ---      5", "700|1400|-Zange",
                              "300|1600|Werkzeuge\\Elektro", "700|1800|-Pruefer"}));
        // The title is at x 3850. The page number and the print-time line are at x 8250, on y 200
        // and 400.
        QCOMPARE(header(pages[0]), (QStringList{"3850|200|Ausdruck aus dem Material-Katalog",
                                                "8250|200|               Blatt Nr.  1", "8250|400|   Gedruckt : 15.03.2024"}));
        QCOMPARE(status, (QStringList{"Erstelle Druckauftrag", ""}));
    }

    // Line 72 is the last of a page; the next entry starts page 2 on line 5,
    // under the header with page number 2 and without the path line again.
    void pageBreak()
    {
        Fixture fx;
        qortest::UseFakePrinter fake;
        // One folder directly under ROOT with 70 entries, E01 to E70. The keys are zero-padded to
        // ten digits: 0000000002 to 0000000071.
        qortest::addKatalogRow(fx, "Material", "0000000001", "ROOT", "O", "Viele");
        for (int i = 1; i <= 70; ++i)
            qortest::addKatalogRow(fx, "Material", QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')), "0000000001",
                                   "F", QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')));
        withKatalog([](frmKatalog& w) { w.mnuFileDruckenAlle_Click(0); });
        const QList<Page> pages = fake->documents().value(0);
        QCOMPARE(pages.size(), 2);
        const QStringList first = listing(pages[0], true);
        QCOMPARE(first.size(), 68);
        QCOMPARE(first.first(), QStringLiteral("300|1000|Viele"));
        QCOMPARE(first.last(), QStringLiteral("700|14400|-E67"));
        // Page 2 goes on at y 1000 with E68. The path line "Viele" is not repeated.
        QCOMPARE(listing(pages[1], true), (QStringList{"700|1000|-E68", "700|1200|-E69", "700|1400|-E70"}));
        QVERIFY(header(pages[1]).contains("8250|200|               Blatt Nr.  2"));
    }

    // A line taller than a page is printed clipped on a page of its own and
    // the job goes on; an entry directly under ROOT has an empty path line.
    void tallLineAndTopLevelEntry()
    {
        Fixture fx;
        qortest::UseFakePrinter fake;
        // BESCHREIBUNG is defined with length 0 and is the only further field.
        qortest::redefineKatalog(fx, "Material", {{"BESCHREIBUNG", 0}});
        const QStringList extra{"BESCHREIBUNG"};
        qortest::addKatalogRow(fx, "Material", "0000000001", "ROOT", "F", "Lose");
        qortest::addKatalogRow(fx, "Material", "0000000002", "ROOT", "O", "Ordner");
        qortest::addKatalogRow(fx, "Material", "0000000003", "0000000002", "F", "A");
        // 2000 repetitions of "wort " make B's entry line far longer than one page can hold.
        qortest::addKatalogRow(fx, "Material", "0000000004", "0000000002", "F", "B", {QString("wort ").repeated(2000)}, extra);
        qortest::addKatalogRow(fx, "Material", "0000000005", "0000000002", "F", "C");
        withKatalog([](frmKatalog& w) { w.mnuFileDruckenAlle_Click(0); });
        const QList<Page> pages = fake->documents().value(0);
        QCOMPARE(pages.size(), 3);
        // Lose has type F, so it prints before the folder Ordner. Its path line at y 1000 records
        // no text, so -Lose starts at y 1200.
        QCOMPARE(listing(pages[0], true), (QStringList{"700|1200|-Lose", "300|1400|Ordner", "700|1600|-A"}));
        const QStringList tall = listing(pages[1], true);
        // B's page is filled with 68 lines, from y 1000 down to 14400, the same as a full page. C
        // then starts page 3 at y 1000.
        QCOMPARE(tall.size(), 68);
        QVERIFY(tall.first().startsWith("700|1000|-B     ---     wort wort"));
        QVERIFY(tall.last().startsWith("700|14400|"));
        QCOMPARE(listing(pages[2], true), (QStringList{"700|1000|-C"}));
    }

    void emptyCatalog_data()
    {
        QTest::addColumn<bool>("counterRow");
        QTest::newRow("only the counter row") << true;
        QTest::newRow("no row at all") << false;
    }

    void emptyCatalog()
    {
        QFETCH(bool, counterRow);
        Fixture fx;
        qortest::UseFakePrinter fake;
        qortest::MessageRecorder rec;
        // Redefining with no fields leaves no row at all. Otherwise the table keeps only its
        // counter row, which gives nothing to print either.
        if (!counterRow) qortest::redefineKatalog(fx, "Material", {});
        // 1 is the preview action. The message comes before any preview or document, and PrinterF
        // reports no page begun.
        withKatalog([](frmKatalog& w) { w.mnuFileDruckenAlle_Click(1); });
        QCOMPARE(rec.prompts(), QStringList{"Keine zu druckenden Einträge vorhanden"});
        QCOMPARE(rec.shown().last().style, int(vbExclamation));
        QVERIFY(fake->documents().isEmpty());
        QCOMPARE(PrinterF::instance().Seite(), 0);
    }

    void printSelected_data()
    {
        QTest::addColumn<QString>("active");   // "list" or "tree"
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QStringList>("printed");
        // The marking order does not matter: the marked entries print under one path line, sorted
        // by name.
        QTest::newRow("two entries") << "list" << QStringList{"Zange", "Hammer"} << 1
                                     << QStringList{"Werkzeuge", "-Hammer", "-Zange"};
        // A marked folder prints its path line followed by its own entries.
        QTest::newRow("a folder in the list") << "list" << QStringList{"Elektro"} << 1
                                              << QStringList{"Werkzeuge\\Elektro", "-Pruefer"};
        // With nothing marked in the list, one page is still printed. It holds only the header and
        // has no listing lines.
        QTest::newRow("nothing marked: the header page") << "list" << QStringList{} << 1 << QStringList{};
        QTest::newRow("the tree's node") << "tree" << QStringList{"Elektro"} << 1
                                         << QStringList{"Werkzeuge\\Elektro", "-Pruefer"};
        // With no node selected in the tree, no document is created at all.
        QTest::newRow("no node in the tree") << "tree" << QStringList{} << 0 << QStringList{};
    }

    void printSelected()
    {
        QFETCH(QString, active);
        QFETCH(QStringList, marked);
        QFETCH(int, documents);
        QFETCH(QStringList, printed);
        Fixture fx;
        qortest::UseFakePrinter fake;
        qortest::addWerkzeuge(fx);
        withKatalog([&](frmKatalog& w) {
            if (active == "tree") {
                w.tvTreeView->clearSelection();
                // In the data, key 0000000004 is the Elektro folder. QuotedKey turns it into the
                // tree's node key.
                if (!marked.isEmpty()) w.tvTreeView->selectNode(w.tvTreeView->node(QuotedKey("0000000004")));
                // The view that has the focus decides which selection mnuFileDruckenAusgewaehlt
                // prints.
                w.tvTreeView->setFocus();
            } else {
                w.lvListView->clearSelection();
                for (int i = 0; i < w.lvListView->itemCount(); ++i)
                    if (marked.contains(w.lvListView->itemAt(i)->text(0))) w.lvListView->itemAt(i)->setSelected(true);
                w.lvListView->setFocus();
            }
            w.mnuFileDruckenAusgewaehlt_Click(0);
        });
        QCOMPARE(fake->documents().size(), documents);
        if (documents) {
            QCOMPARE(fake->documents()[0].size(), 1);
            QCOMPARE(listing(fake->documents()[0][0]), printed);
        }
    }

    // Printing Zange fails once; the answer decides what happens.
    void printerErrorAnswers_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("printed");   // empty: no job finished
        QTest::addColumn<QString>("report");
        // With retry, the lines already recorded stay on the page and Werkzeuge starts again from
        // its path line. So Werkzeuge and -Hammer appear twice before -Zange and the Elektro
        // folder.
        const QStringList all{"Werkzeuge", "-Hammer", "Werkzeuge", "-Hammer", "-Zange", "Werkzeuge\\Elektro", "-Pruefer"};
        QTest::newRow("retry prints the row again") << 482 << int(vbRetry) << all << "";
        // With ignore, the document is finished with only the lines printed before the fault. Both
        // -Zange and the Elektro folder are missing.
        QTest::newRow("ignore leaves the rest of the row out") << 482 << int(vbIgnore)
                                                               << QStringList{"Werkzeuge", "-Hammer"} << "";
        QTest::newRow("abort ends the job") << 484 << int(vbAbort) << QStringList{} << "";
        // A database error is not offered abort/retry/ignore. It is reported once with its number
        // and description, and no document is finished.
        QTest::newRow("another error is reported") << 3021 << 0 << QStringList{}
                                                   << "Es ist ein Fehler aufgetreten. Fehler Nummer: 3021  "
                                                      "Beschreibung: Kein aktueller Datensatz.";
    }

    void printerErrorAnswers()
    {
        QFETCH(int, error);
        QFETCH(int, button);
        QFETCH(QStringList, printed);
        QFETCH(QString, report);
        Fixture fx;
        qortest::UseFakePrinter fake;
        qortest::MessageRecorder rec;
        // The recorder answers the abort/retry/ignore box with button. The 3021 case has no box,
        // so no answer is queued.
        if (button) rec.answer({button});
        qortest::addWerkzeuge(fx);
        PrinterF& P = PrinterF::instance();
        bool fired = false;
        P.setFaultHook([&](const QString& op) {
            // The hook fires only once, on the PrintString at y 1400. That is -Zange's line:
            // Werkzeuge is at 1000 and Hammer at 1200.
            if (fired || op != QLatin1String("PrintString") || P.CurrentY() != 1400) return;
            fired = true;
            if (error == 3021) throw db::DbError(3021, "Kein aktueller Datensatz.");
            print::raisePrinterError(error);
        });
        withKatalog([&](frmKatalog& w) {
            const QString source = w.DataKatalog.recordSource();
            w.mnuFileDruckenAlle_Click(0);
            // The window is back as it was, whatever the answer.
            QCOMPARE(w.DataKatalog.recordSource(), source);
            QCOMPARE(w.statusText(), QString());
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(w.isVisible());
        });
        // PrinterF is a single shared instance, so the hook is removed before the checks and does
        // not reach other tests.
        P.setFaultHook({});
        QVERIFY(fired);
        QCOMPARE(fake->documents().size(), printed.isEmpty() ? 0 : 1);
        if (!printed.isEmpty()) QCOMPARE(listing(fake->documents()[0][0]), printed);
        if (printed.isEmpty()) QVERIFY(!fake->documentOpen());
        if (report.isEmpty()) {
            // In the three button cases, the only message is the abort/retry/ignore box itself.
            QCOMPARE(rec.count(), 1);
            QCOMPARE(rec.shown().first().style, vbCritical + vbAbortRetryIgnore);
        } else {
            QCOMPARE(rec.prompts(), QStringList{report});
            QCOMPARE(rec.shown().first().style, int(vbCritical));
        }
    }
};

QTEST_MAIN(TestKatalogDruck)
#include "tst_katalogdruck.moc"
