// The main window: start with and without the user's settings, closing and
// what it saves, the list columns from the options, opening rows, sorting,
// right-click selection and popups, refresh, and the pane layout.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/mainrules.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

using namespace mainwindow;

namespace {

// The user name set at login before each start of the main window.
const QString kUser = QStringLiteral("meier");

QString setting(const QString& key)
{
    return GetSetting(frmMain::settingsSection(), key, QStringLiteral("<none>"));
}

void store(const QString& key, const QString& value)
{
    // Stored before openMain, a value acts as if left by the previous session.
    SaveSetting(frmMain::settingsSection(), key, value);
}

// Shows the main window over the fixture's plant, as the start procedure
// does after the login of a user of the given level.
frmMain* openMain(const QString& level = QStringLiteral("Administrator"))
{
    frmLogin::UserName = kUser;
    frmLogin::UserLevel = level;
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    // Only a warning here; the checks of the calling test fail on their own if the window never
    // appears.
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

QString selectedKey(frmMain* m)
{
    // The quoted key of the tree's selected node, in the same form as the list's Tag.
    return KeyedItemView::key(m->tvTreeView->selectedNode());
}

using qortest::names;

QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    // Texts of the top-level rows in display order, so a sort shows as a changed list.
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
    return out;
}

using qortest::selectedNames;

// A point in the name cell of a row.
QPoint rowPoint(const QTreeWidget* list, int row)
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    // Twenty pixels in from the row's left edge, at its vertical centre, so the point lands on the
    // name cell.
    return QPoint(r.left() + 20, r.center().y());
}

// Press, release and the double-click event, as the platform delivers them.
void doubleClick(QWidget* viewport, const QPoint& pos)
{
    // A full click comes first, then the double-click event and a second release, the order in
    // which the platform delivers a double-click.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

void clickHeader(QTreeWidget* list, int section)
{
    QHeaderView* h = list->header();
    // Five pixels into the section from its left edge and five from the header's top, so the click
    // hits that section only.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
}

// Components with names and one field value that show the list's collation.
void addSortFolder(qortest::Fixture& fx)
{
    // A folder "Sortierung" under the plant root holds the sort samples.
    fx.addKopf(QStringLiteral("0000000020"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Sortierung"));
    // The texts mix case, an umlaut beside the plain letter and numbers written as text, and are
    // inserted out of any order.
    const QStringList texts{QStringLiteral("zebra"), QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                            QStringLiteral("Birne"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("Zaun")};
    const QStringList ids{QStringLiteral("Zange"), QStringLiteral("Bär"), QStringLiteral("Ast"),
                          QStringLiteral("bar"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("Äsen")};
    for (int i = 0; i < texts.size(); ++i) {
        // "00000000" plus 21 to 27 gives the keys 0000000021 to 0000000027, ten characters like
        // the other keys.
        const QString index = QStringLiteral("00000000%1").arg(21 + i);
        // The sixth argument is the field value the sort tests read in column 1 when intKopfIndex
        // is {0, 4}.
        fx.addKopf(index, QStringLiteral("0000000020"), QStringLiteral("F"), texts[i], QStringLiteral("0"), ids[i]);
    }
    // The subfolder has no field value, so its cell in column 1 is empty and comes first in
    // ascending order.
    fx.addKopf(QStringLiteral("0000000030"), QStringLiteral("0000000020"), QStringLiteral("O"), QStringLiteral("Unterordner"));
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        // Column 0 is the name; the fields 1 to 18 follow, which gives the 19 columns checked at
        // the first start.
        intKopfIndex = {0};
        for (int i = 1; i <= 18; ++i) intKopfIndex.append(i);
    }

    void cleanup()
    {
        // Each test opens a new main window; deleting the old one keeps it from carrying over.
        delete frmMain::instance();
    }

    // --- Plain rules -----------------------------------------------------------

    void settingTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("width");   // default 170
        // An absent or unreadable text gives view mode 0 and the default width 170.
        QTest::newRow("missing") << "" << 0 << 170;
        QTest::newRow("zero") << "0" << 0 << 15;
        // Widths below 15 are raised to 15, zero and negative ones included.
        QTest::newRow("small") << "14" << 0 << 15;
        QTest::newRow("one") << "1" << 1 << 15;
        QTest::newRow("three") << "3" << 3 << 15;
        // Only 0 to 3 are view modes; 4, -1 and "2,5" fall back to 0.
        QTest::newRow("four") << "4" << 0 << 15;
        QTest::newRow("negative") << "-1" << 0 << 15;
        // "2,5" counts as a number for the width and is raised to 15, while "abc" gets the
        // default.
        QTest::newRow("fraction") << "2,5" << 0 << 15;
        // Widths of 15 and more are kept as stored.
        QTest::newRow("wide") << "250" << 0 << 250;
        QTest::newRow("text") << "abc" << 0 << 170;
    }

    void settingTexts()
    {
        QFETCH(QString, text);
        QTEST(storedViewMode(text), "viewMode");
        QTEST(storedColumnWidth(text, kFieldColumnWidth), "width");
    }

    void captions()
    {
        // Some field names get other captions; a name not mapped, such as Kostenstelle, is its own
        // caption.
        QCOMPARE(columnCaption(QStringLiteral("Option1")), QStringLiteral("Laufweg"));
        QCOMPARE(columnCaption(QStringLiteral("Option2")), QStringLiteral("Option"));
        QCOMPARE(columnCaption(QStringLiteral("AnlagenVerantwortlicher")), QStringLiteral("WI-Steuerung"));
        QCOMPARE(columnCaption(QStringLiteral("WIVerantwortlicher")), QStringLiteral("Inspekteur"));
        QCOMPARE(columnCaption(QStringLiteral("KeineWartungWocheBis2")), QStringLiteral("BisWoche2"));
        QCOMPARE(columnCaption(QStringLiteral("Kostenstelle")), QStringLiteral("Kostenstelle"));
        // "Wahr" reads as true and "False" as false; text that is neither returns the given
        // default.
        QVERIFY(readSettingBool(QStringLiteral("Wahr"), false));
        QVERIFY(!readSettingBool(QStringLiteral("False"), true));
        QVERIFY(readSettingBool(QStringLiteral("kaputt"), true));
    }

    void structurePanes_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("placed");
        QTest::newRow("as stored") << 5000.0 << 14000.0 << 5000.0;
        // The split is kept at least 1500 from the left and 1500 from the right edge: 800 becomes
        // 1500, and 13000 in a 14000 window becomes 12500.
        QTest::newRow("near the left") << 800.0 << 14000.0 << 1500.0;
        QTest::newRow("near the right") << 13000.0 << 14000.0 << 12500.0;
        // In a 3000 window both limits meet at 1500, whatever was stored.
        QTest::newRow("narrowest window") << 2000.0 << 3000.0 << 1500.0;
        QTest::newRow("narrowest window, left") << 20.0 << 3000.0 << 1500.0;
    }

    void structurePanes()
    {
        QFETCH(double, x);
        QFETCH(double, windowWidth);
        QFETCH(double, placed);
        // The tree starts at 0 with the split as width; the list starts 40 to its right and ends
        // 100 short of the window; the title starts 60 right of the split and stops 40 short of
        // the list's end. Example: x 5000 in 14000 gives a list at 5040, 8860 wide.
        const StructureLayout l = structureLayout(x, windowWidth, 300, 6000, 100);
        QCOMPARE(l.x, placed);
        QCOMPARE(l.tree, QRectF(0, 300, placed, 6000));
        QCOMPARE(l.list, QRectF(placed + 40, 300, windowWidth - (placed + 140), 6000));
        QCOMPARE(l.grip.left(), placed);
        QCOMPARE(l.title1, QRectF(placed + 60, 0, windowWidth - (placed + 140) - 40, 300));
        // A dragged bar stops at 500; a stored splitter of 20 becomes 50.
        QCOMPARE(clampDragBar(100, windowWidth), 500.0);
        QCOMPARE(clampStoredSplitter(20, windowWidth), 50.0);
    }

    // --- Start -----------------------------------------------------------------

    void firstStartWithoutSettings()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        frmMain* m = openMain();
        QCOMPARE(rec.count(), 0);
        // Without settings the window starts maximised, in view mode 0, with the splitter at 5000
        // and both bars shown.
        QVERIFY(m->isMaximized());
        QCOMPARE(m->mainMode, 0);
        QCOMPARE(m->imgSplitterLeft(), 5000.0);
        QVERIFY(m->mnuViewMode[0]->isChecked());
        QVERIFY(m->toolbarButton(QStringLiteral("AnsichtStruktur"))->isChecked());
        QVERIFY(m->mnuViewStatusBar->isChecked() && m->sbStatusBar->isVisible());
        QVERIFY(m->mnuViewToolbar->isChecked() && m->Toolbar->isVisible());
        // View mode 0 shows the tree and hides the parameter frame.
        QVERIFY(m->tvTreeView->isVisible() && !m->fraParameter->isVisible());

        // The plant root is selected and listed; orphans never appear.
        QCOMPARE(selectedKey(m), QStringLiteral("\"ROOTProtok\""));
        // Tag holds the key of the folder the list shows.
        QCOMPARE(m->lvListView->Tag, QStringLiteral("\"ROOTProtok\""));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang"));
        QCOMPARE(m->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang'"));
        QCOMPARE(names(m->lvListView), (QStringList{QStringLiteral("Halle 1"), QStringLiteral("Halle 2")}));
        QCOMPARE(qortest::treeOutline(m->tvTreeView),
                 (QStringList{QStringLiteral("WI-Rundgang"), QStringLiteral(" Halle 1"), QStringLiteral("  Pumpen"),
                              QStringLiteral(" Halle 2"), QStringLiteral("Standards"), QStringLiteral(" Vorlagen")}));

        // Nineteen columns, from the field list set in init.
        QCOMPARE(m->lvListView->columnCount(), 19);
        // The name column: 200 pixels, wider where the search buttons and a
        // name box beside them need more in the UI face.
        QVERIFY(m->lvListView->columnWidth(0) >= 200);
        QVERIFY(m->lvListView->columnWidth(0) >= captionButtonWidth(m->cmdSucheDrucken) + captionButtonWidth(m->cmdAlleOptionenLoeschen) +
                                                     20 * m->dbcParameter[0]->fontMetrics().averageCharWidth());
        // A field column without a stored width gets 170.
        QCOMPARE(m->lvListView->columnWidth(18), 170);

        // Restored, the window with its frame is 14000 by 12000 twips at 0,0.
        m->showNormal();
        // QTRY_COMPARE waits, since the window system applies the restored geometry after the
        // call.
        QTRY_COMPARE(m->frameGeometry(), QRect(0, 0, toPixels(14000), toPixels(12000)));
    }

    void startWithStoredSettings_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("listed");
        const QStringList halle1{QStringLiteral("Pumpen"), QStringLiteral("Motor M1"), QStringLiteral("Vorlage im Werk")};
        const QStringList root{QStringLiteral("Halle 1"), QStringLiteral("Halle 2")};
        // A stored Pfad is used only when it is the quoted key of a folder that still exists.
        QTest::newRow("stored folder") << "\"0000000002\"" << "0" << "\"0000000002\"" << halle1;
        // A deleted folder, a component's key or an unquoted key all fall back to the plant root.
        QTest::newRow("deleted folder") << "\"0000000077\"" << "0" << "\"ROOTProtok\"" << root;
        QTest::newRow("component key") << "\"0000000004\"" << "0" << "\"ROOTProtok\"" << root;
        QTest::newRow("not a key") << "0000000002" << "0" << "\"ROOTProtok\"" << root;
        // View mode 9 is out of range and starts as 0, while the stored folder is still used.
        QTest::newRow("view mode out of range") << "\"0000000002\"" << "9" << "\"0000000002\"" << halle1;
    }

    void startWithStoredSettings()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, mode);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        store(QStringLiteral("Pfad"), pfad);
        store(QStringLiteral("MainMode"), mode);
        // State 0 is a normal window, so the stored position and size in twips are applied.
        store(QStringLiteral("MainWindowState"), QStringLiteral("0"));
        store(QStringLiteral("MainLeft"), QStringLiteral("300"));
        store(QStringLiteral("MainTop"), QStringLiteral("150"));
        store(QStringLiteral("MainWidth"), QStringLiteral("12120"));
        store(QStringLiteral("MainHeight"), QStringLiteral("7620"));
        store(QStringLiteral("MainDevider"), QStringLiteral("4000"));
        store(QStringLiteral("StatusBar"), QStringLiteral("False"));
        // "False" for both bars starts the window with them hidden and their menu entries
        // unchecked.
        store(QStringLiteral("ToolBar"), QStringLiteral("False"));
        frmMain* m = openMain();
        QCOMPARE(rec.count(), 0);
        QTEST(selectedKey(m), "selected");
        QTEST(names(m->lvListView), "listed");
        QCOMPARE(m->mainMode, 0);
        QVERIFY(!m->isMaximized());
        // The expected pixels are the stored twips divided by 15: 300 and 150 give 20 and 10,
        // 12120 by 7620 gives 808 by 508.
        QTRY_COMPARE(m->frameGeometry(), QRect(20, 10, 808, 508));
        QCOMPARE(m->imgSplitterLeft(), 4000.0);
        QVERIFY(!m->mnuViewStatusBar->isChecked() && !m->sbStatusBar->isVisible());
        QVERIFY(!m->mnuViewToolbar->isChecked() && !m->Toolbar->isVisible());
    }

    void tinyStoredWindowAndSplitter()
    {
        qortest::Fixture fx;
        // A normal state, so the tiny stored width is used rather than a maximised window.
        store(QStringLiteral("MainWindowState"), QStringLiteral("0"));
        store(QStringLiteral("MainWidth"), QStringLiteral("50"));
        store(QStringLiteral("MainDevider"), QStringLiteral("20"));
        frmMain* m = openMain();
        // 50 becomes 100 at start; the resize then makes the window 3000 wide,
        // and the splitter stands 1500 from the left.
        QTRY_COMPARE(m->windowWidthTw(), 3000.0);
        QCOMPARE(m->imgSplitterLeft(), 1500.0);
    }

    // --- Closing ---------------------------------------------------------------

    void closing_data()
    {
        QTest::addColumn<int>("state");   // 0 normal, 1 minimised, 2 maximised
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savedState");
        QTest::addColumn<bool>("geometrySaved");
        // No keeps the window open and saves nothing.
        QTest::newRow("No keeps the window") << 0 << int(vbNo) << "<none>" << false;
        // A normal window saves state 0 and its geometry.
        QTest::newRow("normal") << 0 << int(vbYes) << "0" << true;
        // A minimised window saves neither state nor geometry; a maximised one saves state 2 but
        // no geometry.
        QTest::newRow("minimised") << 1 << int(vbYes) << "<none>" << false;
        QTest::newRow("maximised") << 2 << int(vbYes) << "2" << false;
    }

    void closing()
    {
        QFETCH(int, state);
        QFETCH(int, answer);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        frmMain* m = openMain();
        // A folder other than the root is selected so that Pfad shows what closing saves.
        m->tvTreeView->selectNode(m->tvTreeView->node(QStringLiteral("\"0000000003\"")));
        if (state == 0) m->showNormal();
        if (state == 1) m->showMinimized();
        QTRY_COMPARE(m->isMinimized(), state == 1);
        if (state != 1) QTRY_COMPARE(m->isMaximized(), state == 2);
        // The QPointer turns null once the window is destroyed, which the end of the test waits
        // for.
        QPointer<frmMain> alive(m);
        // The width expected in MainWidth, in twips, written by settingNumber as the closing does.
        const QString width = settingNumber(toTwips(m->frameGeometry().width()));
        const QString nameWidth = QString::number(m->lvListView->columnWidth(0));

        rec.answer({answer});
        m->mnuFileQuit->trigger();
        // Quitting asks exactly one question, with Yes and No.
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Wollen Sie QOR wirklich verlassen?")});
        QCOMPARE(rec.shown().first().style, int(vbYesNo));
        QTEST(setting(QStringLiteral("MainWindowState")), "savedState");
        QTEST(setting(QStringLiteral("MainWidth")) != QLatin1String("<none>"), "geometrySaved");
        QTEST(setting(QStringLiteral("MainLeft")) != QLatin1String("<none>"), "geometrySaved");
        if (answer == vbNo) {
            QVERIFY(m->isVisible());
            // After No even the view mode and the folder stay unsaved.
            QCOMPARE(setting(QStringLiteral("MainMode")), QStringLiteral("<none>"));
            QCOMPARE(setting(QStringLiteral("Pfad")), QStringLiteral("<none>"));
            return;
        }
        QCOMPARE(setting(QStringLiteral("MainMode")), QStringLiteral("0"));
        // The splitter was never moved, so its start value 5000 is saved.
        QCOMPARE(setting(QStringLiteral("MainDevider")), QStringLiteral("5000"));
        QCOMPARE(setting(QStringLiteral("Pfad")), QStringLiteral("\"0000000003\""));
        QCOMPARE(setting(QStringLiteral("StatusBar")), QStringLiteral("True"));
        // The name column saves the width it has in pixels; a field column saves its 170.
        QCOMPARE(setting(QStringLiteral("SpaltenBreite_Name")), nameWidth);
        QCOMPARE(setting(QStringLiteral("SpaltenBreite_Option1")), QStringLiteral("170"));
        // Only a normal window saves its width.
        if (state == 0) QCOMPARE(setting(QStringLiteral("MainWidth")), width);
        // The window may be destroyed only after the event loop has run, hence the wait.
        QTRY_VERIFY(alive.isNull());
    }

    void reopenedWindowIsWhereItWasClosed()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        // Normal state, so a reopened window takes the size it was closed with.
        store(QStringLiteral("MainWindowState"), QStringLiteral("0"));
        frmMain* m = openMain();
        m->resize(700, 450);
        double x = 3000;
        // Moves the splitter to 3000 twips, which the reopened window must show again.
        m->SizeControls(x);
        // Hides the toolbar; the status bar stays shown.
        m->mnuViewToolbar_Click();
        rec.answer({vbYes});
        QVERIFY(m->close());
        // The old instance must be gone before openMain, or Show would not build a new window.
        QTRY_VERIFY(!frmMain::instance());

        m = openMain();
        QCOMPARE(m->size(), QSize(700, 450));
        QCOMPARE(m->imgSplitterLeft(), 3000.0);
        QVERIFY(!m->Toolbar->isVisible());
        QVERIFY(m->sbStatusBar->isVisible());
    }

    // --- List columns ----------------------------------------------------------

    void columnsFollowTheOptions()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Option1] = ? WHERE [FileIndex] = ?"),
                         {QStringLiteral("Runde A"), QStringLiteral("0000000004")});
        // Name, field 12 and field 4; their captions show as Laufweg and IdentNr.
        intKopfIndex = {0, 12, 4};
        store(QStringLiteral("Pfad"), QStringLiteral("\"0000000002\""));
        // A stored name width of 5 is raised to 15; Option1 keeps 250; IdentNr has no key and gets
        // 170.
        store(QStringLiteral("SpaltenBreite_Name"), QStringLiteral("5"));
        store(QStringLiteral("SpaltenBreite_Option1"), QStringLiteral("250"));
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        QCOMPARE(lv->columnCount(), 3);
        QCOMPARE(lv->headerItem()->text(1), QStringLiteral("Laufweg"));
        QCOMPARE(lv->headerItem()->text(2), QStringLiteral("IdentNr"));
        // The header of a field column is centred.
        QCOMPARE(lv->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        QCOMPARE(lv->columnWidth(0), 15);
        QCOMPARE(lv->columnWidth(1), 250);
        QCOMPARE(lv->columnWidth(2), 170);
        // Row 1 is Motor M1, its cells joined by "|" in column order, with the value set above.
        QCOMPARE(qortest::listRows(lv).value(1), QStringLiteral("Motor M1|12|Runde A|M-001"));

        // New options: the columns, their cells and their widths follow the fields.
        lv->setColumnWidth(2, 90);
        intKopfIndex = {0, 4, 12};
        store(QStringLiteral("SpaltenBreite_IdentNr"), QStringLiteral("90"));
        // Rebuilding after the options keeps the listed folder and moves each field's cells and
        // width to its new column.
        m->optionsApplied();
        QCOMPARE(lv->headerItem()->text(1), QStringLiteral("IdentNr"));
        QCOMPARE(lv->columnWidth(1), 90);
        QCOMPARE(lv->columnWidth(2), 250);
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000002\""));
        QCOMPARE(qortest::listRows(lv).value(1), QStringLiteral("Motor M1|12|M-001|Runde A"));

        // One field: two columns, read from their own keys.
        intKopfIndex = {0, 13};
        // With a single field the list has two columns; the field's width comes from its own key,
        // not stored here, so 170.
        m->RefreshListViewSubs();
        QCOMPARE(lv->columnCount(), 2);
        QCOMPARE(lv->headerItem()->text(1), QStringLiteral("Option"));
        QCOMPARE(lv->columnWidth(1), 170);
    }

    void optionsEmptyTheFieldFilters()
    {
        qortest::Fixture fx;
        frmMain* m = openMain();
        // Box 0 belongs to the name column, box 3 to a field.
        m->dbcParameter[0]->setEditText(QStringLiteral("P*"));
        m->dbcParameter[3]->setEditText(QStringLiteral("47*"));
        m->optionsApplied();
        QCOMPARE(m->dbcParameter[0]->currentText(), QStringLiteral("P*"));
        // Applying options clears the field filters but keeps the name filter.
        QCOMPARE(m->dbcParameter[3]->currentText(), QString());
    }

    // --- Opening rows ----------------------------------------------------------

    void openingAFolderRow()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        lv->setFocus();
        lv->selectItemAlone(lv->topLevelItem(0));   // Halle 1
        // Return on a folder row opens that folder in tree and list.
        QTest::keyClick(lv, Qt::Key_Return);
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000002\""));
        QCOMPARE(names(lv), (QStringList{QStringLiteral("Pumpen"), QStringLiteral("Motor M1"),
                                         QStringLiteral("Vorlage im Werk")}));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));
        // The first row of the new list becomes current.
        QCOMPARE(lv->currentItem()->text(0), QStringLiteral("Pumpen"));

        // A double-click on the folder row opens it, its ancestors expanded.
        doubleClick(lv->viewport(), rowPoint(lv, 0));
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000003\""));
        QVERIFY(m->tvTreeView->node(QStringLiteral("\"0000000002\""))->isExpanded());
        // The tree's parent node is expanded so the opened folder shows in it.
        QCOMPARE(names(lv), QStringList{QStringLiteral("P-1")});

        // A component row lists nothing new; without a selected row nothing happens.
        doubleClick(lv->viewport(), rowPoint(lv, 0));
        // A double-click on a component leaves the listed folder as it was.
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000003\""));
        lv->clearSelection();
        // With no row selected, open does nothing.
        m->mnuEditOpen_Click();
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000003\""));
    }

    // A row another program deleted or renumbered since the list was read:
    // the double-click says so (the real message window, answered by a
    // click), opens nothing and shows what is stored; a renumbered entry
    // stays chosen under its new key and opens at the next double-click.
    void openingARowAnotherProgramChanged_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QStringList>("danach");
        // The deleted row: the message carries error 3167 and the row leaves the list.
        QTest::newRow("gelöscht") << QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = '0000000004'") << 3167
                                  << QStringList{QStringLiteral("Pumpen"), QStringLiteral("Vorlage im Werk")};
        // The renumbered row: error 3197, and the row stays in the list under its new key.
        QTest::newRow("umnummeriert")
            << QStringLiteral("UPDATE [ProtokollKopf] SET [FileIndex] = '0000000092' WHERE [FileIndex] = '0000000004'") << 3197
            << QStringList{QStringLiteral("Pumpen"), QStringLiteral("Motor M1"), QStringLiteral("Vorlage im Werk")};
    }
    void openingARowAnotherProgramChanged()
    {
        QFETCH(QString, sql);
        QFETCH(int, fehler);
        QFETCH(QStringList, danach);
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        // Messages here come up as real windows, and the test reads their prompts.
        qortest::EchteMeldungen meldungen;
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        QTreeWidgetItem* halle1 = m->tvTreeView->node(QStringLiteral("\"0000000002\""));
        m->tvTreeView->selectNode(halle1);
        // Selecting the node and then its click handler lists Halle 1's three rows.
        m->tvTreeView_NodeClick(halle1);
        QCOMPARE(names(lv), (QStringList{QStringLiteral("Pumpen"), QStringLiteral("Motor M1"), QStringLiteral("Vorlage im Werk")}));
        // Counts the live widgets of class frmProtokoll, to see whether a double-click opened one.
        const auto protokollfenster = [] {
            int n = 0;
            for (QWidget* w : QApplication::allWidgets())
                if (QByteArray(w->metaObject()->className()) == "frmProtokoll") ++n;
            return n;
        };
        const int fensterVorher = protokollfenster();
        fx.db()->execute(sql);   // another connection: another program

        doubleClick(lv->viewport(), rowPoint(lv, 1));
        // Waits for the one message and then for its window to close.
        QTRY_COMPARE(meldungen.prompts.size(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const QString text = meldungen.prompts.first();
        QVERIFY2(text.startsWith(QStringLiteral("'Motor M1' wurde inzwischen von einem anderen Programm ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("es wurde nichts geöffnet")), qPrintable(text));
        QCOMPARE(protokollfenster(), fensterVorher);
        QCOMPARE(names(lv), danach);
        // Only the renumbered row goes on to be opened.
        if (fehler != 3197) return;
        QCOMPARE(lv->selectedItem()->text(0), QStringLiteral("Motor M1"));
        QCOMPARE(KeyedItemView::key(lv->selectedItem()), QStringLiteral("\"0000000092\""));
        // The row is looked up again, since its position may have changed after the list was
        // redrawn.
        doubleClick(lv->viewport(), rowPoint(lv, lv->indexOfTopLevelItem(lv->selectedItem())));
        QTRY_COMPARE(protokollfenster(), fensterVorher + 1);
        // The second double-click opens the window without another message.
        QCOMPARE(meldungen.prompts.size(), 1);
    }

    void treeClicksAndExpanding()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        frmMain* m = openMain();
        ExplorerTree* tv = m->tvTreeView;
        // The root is expanded so Halle 2 has a place to click on.
        tv->node(QStringLiteral("\"ROOTProtok\""))->setExpanded(true);
        QTreeWidgetItem* halle2 = tv->node(QStringLiteral("\"0000000001\""));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(halle2).center());
        // A click on a node lists it and names its path in the title.
        QCOMPARE(m->lvListView->Tag, QStringLiteral("\"0000000001\""));
        QCOMPARE(m->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang\\Halle 2'"));

        // Expanding a node by the keyboard selects and lists it.
        QTreeWidgetItem* standards = tv->node(QStringLiteral("\"ROOTKatalo\""));
        tv->setFocus();
        tv->setCurrentItem(standards);
        // Right expands the current node, and expanding also selects and lists it.
        QTest::keyClick(tv, Qt::Key_Right);
        QVERIFY(standards->isExpanded());
        QCOMPARE(selectedKey(m), QStringLiteral("\"ROOTKatalo\""));
        QCOMPARE(names(m->lvListView), QStringList{QStringLiteral("Vorlagen")});

        // A click beside every node, or with Ctrl on the selected one, keeps the selected node.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(5, tv->viewport()->height() - 5));
        QCOMPARE(selectedKey(m), QStringLiteral("\"ROOTKatalo\""));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ControlModifier, tv->visualItemRect(standards).center());
        QCOMPARE(selectedKey(m), QStringLiteral("\"ROOTKatalo\""));
    }

    // --- Sorting ---------------------------------------------------------------

    void sortingByColumns()
    {
        qortest::Fixture fx;
        addSortFolder(fx);
        // Name and field 4, so column 1 shows the field values of the sort samples.
        intKopfIndex = {0, 4};
        store(QStringLiteral("Pfad"), QStringLiteral("\"0000000020\""));
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        // The folder first, then the components in the order they were read, not in the order
        // inserted.
        const QStringList loaded{QStringLiteral("Unterordner"), QStringLiteral("10"),   QStringLiteral("9"),
                                 QStringLiteral("apfel"),       QStringLiteral("Äpfel"), QStringLiteral("Birne"),
                                 QStringLiteral("Zaun"),        QStringLiteral("zebra")};
        QCOMPARE(names(lv), loaded);

        // A field column: ascending first, then descending; German text without
        // regard to case, umlauts beside their letters, numbers as text.
        clickHeader(lv, 1);
        QStringList ascending{QString(),           QStringLiteral("10"),  QStringLiteral("9"),
                              QStringLiteral("Äsen"), QStringLiteral("Ast"), QStringLiteral("bar"),
                              QStringLiteral("Bär"),  QStringLiteral("Zange")};
        QCOMPARE(column(lv, 1), ascending);
        clickHeader(lv, 1);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(column(lv, 1), ascending);

        // Another folder listed while sorted comes sorted too.
        m->lvListView_ColumnClick(1);   // ascending again
        lv->Tag.clear();
        RefreshListView(m->DataProtokollKopf, *m, QStringLiteral("\"0000000020\""));
        // The folder listed anew comes sorted: row 1 is "10", as in the ascending order.
        QCOMPARE(column(lv, 1).value(1), QStringLiteral("10"));

        // The name column in the structure view lists the folder in its loading order.
        clickHeader(lv, 0);
        // In view mode 0 the name column does not sort and the load order returns.
        QVERIFY(!lv->Sorted());
        QCOMPARE(names(lv), loaded);

        // In a search view the name column sorts by name.
        m->mainMode = 1;
        m->lvListView_ColumnClick(0);
        QVERIFY(lv->Sorted());
        // The order of the first click is read from the list, since the earlier clicks may have
        // set either; the expected list follows it.
        const Qt::SortOrder order = lv->SortOrder;
        QStringList byName{QStringLiteral("10"),    QStringLiteral("9"),           QStringLiteral("apfel"),
                           QStringLiteral("Äpfel"), QStringLiteral("Birne"),       QStringLiteral("Unterordner"),
                           QStringLiteral("Zaun"),  QStringLiteral("zebra")};
        if (order == Qt::DescendingOrder) std::reverse(byName.begin(), byName.end());
        QCOMPARE(names(lv), byName);
        // A second click reverses the order.
        m->lvListView_ColumnClick(0);
        std::reverse(byName.begin(), byName.end());
        QCOMPARE(names(lv), byName);
        // Mode 0 again, so the test ends in the structure view.
        m->mainMode = 0;
    }

    // --- Right-click, popups, clipboard ------------------------------------------

    void rightClickSelection()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        store(QStringLiteral("Pfad"), QStringLiteral("\"0000000002\""));
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        // Rows 1 and 2 selected, row 0 not.
        lv->topLevelItem(1)->setSelected(true);
        lv->topLevelItem(2)->setSelected(true);
        lv->topLevelItem(0)->setSelected(false);

        // A right-click on a selected row keeps the whole selection and makes that row current.
        QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, rowPoint(lv, 2));
        QTRY_VERIFY(m->mnuPopUpLv1->isVisible());
        m->mnuPopUpLv1->hide();
        QCOMPARE(selectedNames(lv), (QStringList{QStringLiteral("Motor M1"), QStringLiteral("Vorlage im Werk")}));
        QCOMPARE(lv->currentItem()->text(0), QStringLiteral("Vorlage im Werk"));

        // The popup's copy takes every selected row, in list order.
        m->mnuPopUpLv1Copy->trigger();
        // The clipboard list begins with an empty entry, followed by the keys of the rows in list
        // order.
        QCOMPARE(m->ClipboardKeys, (QStringList{QString(), QStringLiteral("\"0000000004\""),
                                                QStringLiteral("\"0000000006\"")}));

        // A right-click on an unselected row selects it alone.
        QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, rowPoint(lv, 0));
        QTRY_VERIFY(m->mnuPopUpLv1->isVisible());
        m->mnuPopUpLv1->hide();
        QCOMPARE(selectedNames(lv), QStringList{QStringLiteral("Pumpen")});

        // A right-click below every row shows the second popup and clears the selection.
        QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, QPoint(5, lv->viewport()->height() - 5));
        QTRY_VERIFY(m->mnuPopUpLv2->isVisible());
        m->mnuPopUpLv2->hide();
        QVERIFY(selectedNames(lv).isEmpty());

        // The context-menu key shows the tree's popup, in the list too.
        QTest::keyClick(lv, Qt::Key_Menu);
        QTRY_VERIFY(m->mnuPopUpTv->isVisible());
        m->mnuPopUpTv->hide();

        // A right-click on a node selects and lists it: popup and list act on one folder.
        ExplorerTree* tv = m->tvTreeView;
        QTreeWidgetItem* halle2 = tv->node(QStringLiteral("\"0000000001\""));
        // The right-click selects the node and lists it before the popup appears.
        QTest::mouseClick(tv->viewport(), Qt::RightButton, {}, tv->visualItemRect(halle2).center());
        QTRY_VERIFY(m->mnuPopUpTv->isVisible());
        m->mnuPopUpTv->hide();
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000001\""));
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000001\""));
        // A right press released beside every node selects nothing.
        QTreeWidgetItem* halle1 = tv->node(QStringLiteral("\"0000000002\""));
        // Pressed on Halle 1, released below every node: the tree's popup still shows, the
        // selection stays on Halle 2.
        QTest::mousePress(tv->viewport(), Qt::RightButton, {}, tv->visualItemRect(halle1).center());
        QTest::mouseRelease(tv->viewport(), Qt::RightButton, {}, QPoint(5, tv->viewport()->height() - 5));
        QTRY_VERIFY(m->mnuPopUpTv->isVisible());
        m->mnuPopUpTv->hide();
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000001\""));
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000001\""));
    }

    // The tree's selected node is always the folder listed: a press on one
    // node released on another, the mouse moved while held, changes nothing
    // (list, its title, the caption, and where a paste and a new component go).
    void treeDragSelectsNothing()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::MessageRecorder rec;
        frmMain* m = openMain();
        ExplorerTree* tv = m->tvTreeView;
        ExplorerList* lv = m->lvListView;
        tv->node(QStringLiteral("\"ROOTProtok\""))->setExpanded(true);
        QTreeWidgetItem* halle1 = tv->node(QStringLiteral("\"0000000002\""));
        QTreeWidgetItem* standards = tv->node(QStringLiteral("\"ROOTKatalo\""));
        // Selects and lists Halle 1, where the paste must later land.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(halle1).center());
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000002\""));
        // Motor M1 copied from the list.
        lv->setFocus();
        // The row is found by its key and selected alone before the copy.
        lv->selectItemAlone(lv->item(QStringLiteral("\"0000000004\"")));
        m->mnuEditCopy_Click();
        // Title and caption before the drag, to compare after.
        const QString titel = m->lblTitle[1]->text(), caption = m->windowTitle();

        const QPoint von = tv->visualItemRect(halle1).center(), nach = tv->visualItemRect(standards).center();
        // Press on Halle 1, two moves, release on Standards: none of it may change the selected
        // node.
        QTest::mousePress(tv->viewport(), Qt::LeftButton, {}, von);
        QTest::mouseMove(tv->viewport(), (von + nach) / 2);
        QTest::mouseMove(tv->viewport(), nach);
        QTest::mouseRelease(tv->viewport(), Qt::LeftButton, {}, nach);
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000002\""));
        QCOMPARE(lv->Tag, QStringLiteral("\"0000000002\""));
        QCOMPARE(m->lblTitle[1]->text(), titel);
        QCOMPARE(m->windowTitle(), caption);

        // The paste goes where the list shows.
        auto unter = [&](const QString& folder) {
            // Counts the rows directly under a folder.
            return fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileAbove] = ?"), {folder}).toInt();
        };
        const int inHalle1 = unter(QStringLiteral("0000000002")), inStandards = unter(QStringLiteral("ROOTKatalo"));
        // With the focus in the tree the paste still goes into the listed folder.
        tv->setFocus();
        m->mnuEditPaste_Click();
        QCOMPARE(unter(QStringLiteral("ROOTKatalo")), inStandards);
        QCOMPARE(unter(QStringLiteral("0000000002")), inHalle1 + 1);
    }

    void toolbarCutAndRootRefusal()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        lv->setFocus();
        // Select all in the root's list takes both halls.
        m->mnuEditDSelectAll->trigger();
        QCOMPARE(selectedNames(lv).size(), 2);
        m->toolbarButton(QStringLiteral("ausschneiden"))->trigger();
        // The cut marks the clipboard as a cut: two keys after the empty lead entry, the rows
        // shown ghosted.
        QVERIFY(m->ClipboardCut);
        QCOMPARE(m->ClipboardKeys.size(), 3);
        QVERIFY(ExplorerList::isGhosted(lv->topLevelItem(0)));
        // Inverting a full selection leaves none selected.
        m->mnuEditInvertSelection->trigger();
        QVERIFY(selectedNames(lv).isEmpty());

        // The tree's root cannot be copied; a copy clears the ghosting.
        m->tvTreeView->setFocus();
        // With the root selected in the tree the copy is refused with a message.
        m->mnuEditCopy->trigger();
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("'WI-Rundgang' und 'Standards' können nicht kopiert werden")});
        // The refusal empties the clipboard down to its lead entry.
        QCOMPARE(m->ClipboardKeys, QStringList{QString()});
        QVERIFY(!m->ClipboardCut);
        QVERIFY(!ExplorerList::isGhosted(lv->topLevelItem(0)));
    }

    // --- Refresh ---------------------------------------------------------------

    void refreshKeepsSelectionAndExpansion()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        store(QStringLiteral("Pfad"), QStringLiteral("\"0000000002\""));
        frmMain* m = openMain();
        QTreeWidgetItem* halle1 = m->tvTreeView->node(QStringLiteral("\"0000000002\""));
        halle1->setExpanded(true);
        // The new folder is written straight to the database after the window was opened; only the
        // refresh shows it.
        fx.addKopf(QStringLiteral("0000000040"), QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("Neu"));
        m->toolbarButton(QStringLiteral("Aktualisieren"))->trigger();
        // The node is looked up again, since the refresh may rebuild the tree items.
        halle1 = m->tvTreeView->node(QStringLiteral("\"0000000002\""));
        QCOMPARE(selectedKey(m), QStringLiteral("\"0000000002\""));
        QVERIFY(halle1->isExpanded());
        QCOMPARE(halle1->childCount(), 2);
        // Halle 1 now has two child folders, and "Neu" is listed before "Pumpen".
        QCOMPARE(names(m->lvListView).mid(0, 2), (QStringList{QStringLiteral("Neu"), QStringLiteral("Pumpen")}));
    }

    // --- Search views --------------------------------------------------------------

    void searchViewClickShowsTheFolderPath()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        // A component whose parent key is in no folder of the plant.
        fx.addKopf(QStringLiteral("0000000050"), QStringLiteral("0000000099"), QStringLiteral("F"), QStringLiteral("Verwaist"));
        store(QStringLiteral("Pfad"), QStringLiteral("\"0000000002\""));
        frmMain* m = openMain();
        ExplorerList* lv = m->lvListView;
        // In the structure view a click changes nothing.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rowPoint(lv, 1));
        // In the structure view a click on a row leaves the caption as it was.
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));

        m->mainMode = 1;
        // View mode 1, the data reread, the orphan found and added as the list's last row.
        m->DataProtokollKopf.refresh();
        QVERIFY(m->DataProtokollKopf.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000050")}));
        InsertListItem(m->DataProtokollKopf, *m);
        // Halle 2 is selected in the tree, yet the caption follows the clicked row's own folder,
        // Halle 1.
        m->tvTreeView->selectNode(m->tvTreeView->node(QStringLiteral("\"0000000001\"")));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rowPoint(lv, 1));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));
        QCOMPARE(strKomponentenPfad, QStringLiteral("WI-Rundgang\\Halle 1"));
        // The orphan's row shows a warning in the caption and leaves strKomponentenPfad at the
        // previous path.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rowPoint(lv, lv->topLevelItemCount() - 1));
        QCOMPARE(m->windowTitle(),
                 QStringLiteral("'QOR' - ACHTUNG: Diese Komponente gehört keiner Technischen Einrichtung an."));
        QCOMPARE(strKomponentenPfad, QStringLiteral("WI-Rundgang\\Halle 1"));
    }

    void searchViewLayout()
    {
        qortest::Fixture fx;
        qortest::addSmallPlant(fx);
        intKopfIndex = {0, 4, 3};
        // View mode 2 stored; the start takes it up.
        store(QStringLiteral("MainMode"), QStringLiteral("2"));
        store(QStringLiteral("MainWindowState"), QStringLiteral("0"));
        frmMain* m = openMain();
        QCOMPARE(m->mainMode, 2);
        QVERIFY(m->toolbarButton(QStringLiteral("AnsichtSuchOhne"))->isChecked());
        QVERIFY(m->mnuViewMode[2]->isChecked() && !m->mnuViewMode[0]->isChecked());
        // View mode 2 shows the parameter frame and hides tree and splitter.
        QVERIFY(m->fraParameter->isVisible() && !m->tvTreeView->isVisible() && !m->imgSplitter->isVisible());
        // The title strip has no height in the search view.
        QCOMPARE(m->picTitles->height(), 0);
        // The filter boxes list the plant's values of their field.
        QCOMPARE(m->dbcParameter[4]->count(), 1);
        QCOMPARE(m->dbcParameter[4]->itemText(0), QStringLiteral("M-001"));
        QVERIFY(m->DataParameter[4].recordSource().contains(QStringLiteral("[Katalog] = ?")));

        // Each field box stands over its column and follows its width.
        ExplorerList* lv = m->lvListView;
        lv->setColumnWidth(1, 120);
        // The timer's handler places the boxes; it is called directly instead of waiting for it.
        m->Timer1_Timer();
        QComboBox* identBox = m->dbcParameter[4];
        QComboBox* kstBox = m->dbcParameter[3];
        // The box of field 4 takes column 1's width, and the box of field 3 starts where it ends,
        // as wide as column 2.
        QCOMPARE(identBox->width(), 120);
        QCOMPARE(kstBox->x(), identBox->x() + identBox->width());
        QCOMPARE(kstBox->width(), lv->columnWidth(2));
        // Box 1's field has no column, so the box is hidden.
        QVERIFY(!m->dbcParameter[1]->isVisible());

        // Back to the structure view: the same folder as before.
        m->mnuViewMode_Click(0);
        QVERIFY(m->tvTreeView->isVisible() && !m->fraParameter->isVisible());
        QVERIFY(m->toolbarButton(QStringLiteral("AnsichtStruktur"))->isChecked());
        QCOMPARE(names(lv), (QStringList{QStringLiteral("Halle 1"), QStringLiteral("Halle 2")}));
    }

    // --- Layout ------------------------------------------------------------------

    void splitterDragAndBars()
    {
        qortest::Fixture fx;
        store(QStringLiteral("MainWindowState"), QStringLiteral("0"));
        frmMain* m = openMain();
        QWidget* grip = m->imgSplitter;
        const QPoint inGrip(1, grip->height() / 2);
        // A press in the grip shows picSplitter, the bar that moves while dragging.
        QTest::mousePress(grip, Qt::LeftButton, {}, inGrip);
        QVERIFY(m->picSplitter->isVisible());
        // Dragging moves only the bar, never closer than 500 twips to an edge.
        QTest::mouseMove(grip, QPoint(-grip->x() + 2, grip->height() / 2));
        QCOMPARE(m->picSplitter->x(), toPixels(500));
        QCOMPARE(m->tvTreeView->width(), toPixels(5000));
        // On release the bar hides and the splitter is placed at least 1500 from the left; the
        // list starts 40 to its right, at 1540.
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-grip->x() + 2, grip->height() / 2));
        QVERIFY(!m->picSplitter->isVisible());
        QCOMPARE(m->imgSplitterLeft(), 1500.0);
        QCOMPARE(m->tvTreeView->width(), toPixels(1500));
        QCOMPARE(m->lvListView->x(), toPixels(1540));

        // Without the status bar tree and list reach down to the window's bottom.
        const int before = m->lvListView->height();
        // Hiding the status bar gives its height to tree and list.
        m->mnuViewStatusBar->trigger();
        QVERIFY(!m->sbStatusBar->isVisible() && !m->mnuViewStatusBar->isChecked());
        QTRY_VERIFY(m->lvListView->height() > before);
        QCOMPARE(m->tvTreeView->height(), m->lvListView->height());
        const QPoint listBottom = m->lvListView->mapTo(m, QPoint(0, m->lvListView->height()));
        // The list's lower edge is the window's lower edge.
        QCOMPARE(listBottom.y(), m->height());

        // Narrower than 3000 twips springs back.
        m->resize(100, m->height());
        QTRY_COMPARE(m->windowWidthTw(), 3000.0);
        QCOMPARE(m->imgSplitterLeft(), 1500.0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
