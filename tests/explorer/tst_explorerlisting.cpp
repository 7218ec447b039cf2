// Listing a folder, building the tree and refreshing both, in the plant
// structure and in a catalog.
#include <QtTest>

#include "db/textcompare.h"

#include "core/messages.h"
#include "explorer/modExplorerKatalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "tests/explorer/explorerwindows.h"

using qortest::Fixture;
using qortest::MessageRecorder;

namespace {

using qortest::kMaterialSource;
using qortest::kPlantSource;
using qortest::q;

}  // namespace

// Each test builds its own Fixture, window and DataControl, so rows and widgets never carry over;
// only the explorer globals are shared, and init resets them through setExplorerGlobals before
// every test function and every data row.
class TestExplorerListing : public QObject {
    Q_OBJECT

private slots:
    // This reset matters because tests assign intKopfIndex and strStammdatenFelder directly, and
    // without it those values would leak into the next test.
    void init() { qortest::setExplorerGlobals(); }

    void plantListShowsFoldersFirstWithPictures_data()
    {
        // Each row's list is assigned to the global intKopfIndex to choose the extra list columns.
        QTest::addColumn<QList<int>>("kopfIndex");
        QTest::addColumn<QStringList>("rows");
        // With no extra columns, each row is just the name and the number after the bar, and the
        // two folders come before the template.
        QTest::newRow("no columns") << QList<int>{} << QStringList{"Pumpen|13", "Motor M1|12", "Vorlage im Werk|19"};
        // Columns follow intKopfIndex, not the order of the fields in the table;
        // an empty field leaves its cell empty, also in a folder's row.
        QTest::newRow("IdentNr, Kostenstelle, Hersteller, BezugsJahr")
            << QList<int>{0, 4, 3, 8, 2}
            << QStringList{"Pumpen|13||||2024", "Motor M1|12|M-001|K-100||2024", "Vorlage im Werk|19||||2024"};
    }

    void plantListShowsFoldersFirstWithPictures()
    {
        QFETCH(QList<int>, kopfIndex);
        QFETCH(QStringList, rows);
        Fixture fx;
        qortest::addSmallPlant(fx);
        // The global is set before the window is built and setColumnsFromOptions runs, so the
        // columns follow this data row.
        intKopfIndex = kopfIndex;
        qortest::PlantWindow frm;
        frm.setColumnsFromOptions();
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        // The tree is built and the node selected before listing, because RefreshListView does
        // nothing without a selected node (see listingTheShownFolderDoesNothing).
        RefreshTreeView(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000002")));
        // Status texts are cleared here so the comparison below sees only what the listing call
        // reported.
        frm.statusTexts.clear();

        RefreshListView(data, frm, q("0000000002"));
        QCOMPARE(qortest::listRows(frm.lvListView), rows);
        // Tag records which key is listed, and a later RefreshListView for the same key compares
        // against it.
        QCOMPARE(frm.lvListView->Tag, q("0000000002"));
        // Items carry their record key: row 1, Motor M1, is 0000000004.
        QCOMPARE(KeyedItemView::key(frm.lvListView->itemAt(1)), q("0000000004"));
        // After listing, the first row is both the current item and selected.
        QCOMPARE(frm.lvListView->selectedItem(), frm.lvListView->itemAt(0));
        QVERIFY(frm.lvListView->itemAt(0)->isSelected());
        // The label shows the path from the root joined with backslashes; the caption adds the
        // 'QOR' prefix.
        QCOMPARE(frm.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang\\Halle 1'"));
        QCOMPARE(frm.windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));
        // Listing reports a loading text and then clears the status with an empty string.
        QCOMPARE(frm.statusTexts, (QStringList{"Lade Verzeichnis-Einträge neu", ""}));
    }

    void captionFollowsViewMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        // Only mode 0 puts the folder's path in the caption; modes 1 and 3 show just 'QOR'.
        QTest::newRow("structure view") << 0 << "'QOR' - Standards\\Vorlagen";
        QTest::newRow("search view 1") << 1 << "'QOR'";
        QTest::newRow("search view 3") << 3 << "'QOR'";
    }

    void captionFollowsViewMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        // The mode is set before the tree is built and the folder listed, so both calls see it.
        frm.mainMode = mode;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        RefreshTreeView(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000008")));
        RefreshListView(data, frm, q("0000000008"));
        QCOMPARE(frm.windowTitle(), caption);
        // The label shows the path whatever the mode.
        QCOMPARE(frm.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Standards\\Vorlagen'"));
        // A template is a template wherever it lies.
        QCOMPARE(qortest::listRows(frm.lvListView), QStringList{"Vorlage Pumpe|19"});
    }

    // Listing the key that is already shown returns early and touches neither the rows, the title,
    // the caption nor the status.
    void listingTheShownFolderDoesNothing()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);

        // No selected node: nothing, whatever key.
        RefreshListView(data, frm, q("0000000002"));
        // Tag stays empty and no status text appears, so the call returned before listing.
        QCOMPARE(frm.lvListView->Tag, QString());
        QVERIFY(frm.statusTexts.isEmpty());

        RefreshTreeView(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000002")));
        RefreshListView(data, frm, q("0000000002"));
        const QStringList shown = qortest::listRows(frm.lvListView);

        // A new child is added under the shown folder and the data refreshed, so a real re-listing
        // would show one more row.
        fx.addKopf(QStringLiteral("0000000012"), QStringLiteral("0000000002"), QStringLiteral("F"), QStringLiteral("Neu"));
        data.refresh();
        // The title and caption are set to marker texts so a rewrite by the next call would show.
        frm.lblTitle[1]->setText(QStringLiteral("x"));
        frm.setWindowTitle(QStringLiteral("y"));
        frm.statusTexts.clear();
        // Same key as Tag: the call is a no-op even though the data changed.
        RefreshListView(data, frm, q("0000000002"));
        QCOMPARE(qortest::listRows(frm.lvListView), shown);
        QCOMPARE(frm.lblTitle[1]->text(), QStringLiteral("x"));
        QCOMPARE(frm.windowTitle(), QStringLiteral("y"));
        QVERIFY(frm.statusTexts.isEmpty());

        // RefreshAll lists it again.
        RefreshAll(data, frm);
        QCOMPARE(qortest::listRows(frm.lvListView).size(), shown.size() + 1);
        QVERIFY(frm.lvListView->item(q("0000000012")));
        QCOMPARE(frm.statusTexts.last(), QString());
    }

    void refreshAllKeepsSelectionAndExpansion()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);

        // Empty tree: the first node is taken.
        RefreshAll(data, frm);
        QCOMPARE(KeyedItemView::key(frm.tvTreeView->selectedNode()), q(kRootProtok));
        QCOMPARE(frm.lvListView->Tag, q(kRootProtok));
        QCOMPARE(qortest::listRows(frm.lvListView), (QStringList{"Halle 1|13", "Halle 2|13"}));

        ExplorerTree* tv = frm.tvTreeView;
        tv->node(q(kRootKatalo))->setExpanded(true);
        tv->node(q("0000000003"))->setExpanded(true);
        // The catalog root and Pumpen are expanded and Pumpen selected; a new child record is then
        // added so the rebuild has something new to show.
        tv->selectNode(tv->node(q("0000000003")));
        fx.addKopf(QStringLiteral("0000000012"), QStringLiteral("0000000003"), QStringLiteral("O"), QStringLiteral("Neu"));
        frm.statusTexts.clear();

        // After the rebuild the selection is found again by key, its own expansion is kept, and
        // its ancestors are expanded to show it.
        RefreshAll(data, frm);
        QTreeWidgetItem* pumpen = tv->selectedNode();
        QCOMPARE(KeyedItemView::key(pumpen), q("0000000003"));
        QVERIFY(pumpen->isExpanded());
        QVERIFY(pumpen->parent()->isExpanded());                 // brought into view
        // Any other node returns to its state as loaded, so the catalog root is collapsed again.
        QVERIFY(!tv->node(q(kRootKatalo))->isExpanded());        // rebuilt as loaded
        QCOMPARE(pumpen->childCount(), 1);
        QCOMPARE(frm.lvListView->Tag, q("0000000003"));
        QCOMPARE(qortest::listRows(frm.lvListView), (QStringList{"Neu|13", "P-1|12"}));
        // The status sequence starts with the refresh text and ends with an empty string.
        QCOMPARE(frm.statusTexts.first(), QStringLiteral("Aktualisiere alle Einträge"));
        QCOMPARE(frm.statusTexts.last(), QString());

        // A collapsed selected node stays collapsed.
        pumpen->setExpanded(false);
        RefreshAll(data, frm);
        QVERIFY(!tv->selectedNode()->isExpanded());
    }

    void refreshAllReportsAVanishedFolder()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        RefreshAll(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000003")));
        // The record is deleted with direct SQL and data is not refreshed, so RefreshAll must read
        // it again itself.
        fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000003")});
        // The recorder is created after the first RefreshAll, so it counts only the messages from
        // the second.
        MessageRecorder rec;
        RefreshAll(data, frm);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last(), QStringLiteral("Fehler Nummer: 35601. Beschreibung: Element nicht gefunden"));
        // The message is shown with the critical style.
        QCOMPARE(rec.shown().first().style, int(vbCritical));
        QCOMPARE(frm.tvTreeView->nodeCount(), 5);   // the tree was rebuilt before the error
    }

    // A refresh lists the selected folder again while its chain of parents
    // still reaches a root, keys compared without regard to case; otherwise
    // it says so once and lists the nearest folder above that is still there.
    void refreshAllFollowsTheSelectedFolderUp_data()
    {
        QTest::addColumn<QString>("selected");
        // This SQL runs after the node is selected and before RefreshAll, with no refresh of data
        // in between.
        QTest::addColumn<QString>("change");   // SQL run by "another program"
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("listed");
        const QString none;
        // When nothing changes, keys made of digits, letters or an umlaut are found again exactly,
        // with no message.
        QTest::newRow("unchanged, digits") << "0000000003" << none << 0 << "0000000003";
        QTest::newRow("unchanged, letters") << "00000000Ab" << none << 0 << "00000000Ab";
        QTest::newRow("unchanged, umlaut") << "00000000Ä1" << none << 0 << "00000000Ä1";
        // Only the parent's key changes case; the child's FileAbove still holds 00000000Ab, and
        // because matching ignores case the chain still reaches the root.
        QTest::newRow("a parent's key in capitals")
            << "00000000Ä1" << "UPDATE [ProtokollKopf] SET [FileIndex] = '00000000AB' WHERE [FileIndex] = '00000000Ab'" << 0
            << "00000000Ä1";
        // With 00000000Ab gone, the nearest folder above that is left is Pumpen, 0000000003, and
        // one message is shown.
        QTest::newRow("its parent gone") << "00000000Ä1"
                                         << "DELETE FROM [ProtokollKopf] WHERE [FileIndex] = '00000000Ab'" << 1
                                         << "0000000003";
        // Pumpen's parent becomes 00000000Ä1, making the loop Ä1, Ab, 0000000003, Ä1 that never
        // reaches a root; 0000000002, the folder Pumpen sat under, is listed.
        QTest::newRow("its parents in a circle")
            << "00000000Ä1" << "UPDATE [ProtokollKopf] SET [FileAbove] = '00000000Ä1' WHERE [FileIndex] = '0000000003'" << 1
            << "0000000002";
        // 40 folders deep below Pumpen: the chains run long.
        QTest::newRow("deep, a folder in the middle gone")
            << "0000000139" << "DELETE FROM [ProtokollKopf] WHERE [FileIndex] = '0000000120'" << 1 << "0000000119";
        QTest::newRow("deep, unchanged") << "0000000139" << none << 0 << "0000000139";
    }

    void refreshAllFollowsTheSelectedFolderUp()
    {
        QFETCH(QString, selected);
        QFETCH(QString, change);
        QFETCH(int, messages);
        QFETCH(QString, listed);
        Fixture fx;
        qortest::addSmallPlant(fx);
        fx.addKopf(QStringLiteral("00000000Ab"), QStringLiteral("0000000003"), QStringLiteral("O"), QStringLiteral("Ventile"));
        fx.addKopf(QStringLiteral("00000000Ä1"), QStringLiteral("00000000Ab"), QStringLiteral("O"), QStringLiteral("Äußere"));
        // The keys run from 0000000100 (i = 0, under Pumpen) to 0000000139 (i = 39), each under
        // the one before, giving a chain 40 folders deep.
        for (int i = 0; i < 40; ++i)
            fx.addKopf(QStringLiteral("00000001%1").arg(i, 2, 10, QLatin1Char('0')),
                       i == 0 ? QStringLiteral("0000000003") : QStringLiteral("00000001%1").arg(i - 1, 2, 10, QLatin1Char('0')),
                       QStringLiteral("O"), QStringLiteral("Ebene %1").arg(i));
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        RefreshAll(data, frm);
        QTreeWidgetItem* node = frm.tvTreeView->node(q(selected));
        QVERIFY(node);
        frm.tvTreeView->selectNode(node);
        if (!change.isEmpty()) fx.db()->execute(change, {});
        MessageRecorder rec;
        // RefreshAll returns true in every row, including the rows that show a message.
        QVERIFY(RefreshAll(data, frm));
        QCOMPARE(rec.count(), messages);
        // Keys are compared through db::foldKey, so a key that differs from the expected one only
        // in case still matches.
        QCOMPARE(db::foldKey(frm.lvListView->Tag), db::foldKey(q(listed)));
        QCOMPARE(db::foldKey(KeyedItemView::key(frm.tvTreeView->selectedNode())), db::foldKey(q(listed)));
    }

    void insertListItemPassesErrorsOn()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        intKopfIndex = {0, 4};
        // Column index 4 is asked for, and its field name is one the table does not have.
        strStammdatenFelder[4] = QStringLiteral("KeinFeld");
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        // The recordset is positioned on 0000000004, the record InsertListItem turns into a list
        // item.
        data.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000004")});
        try {
            InsertListItem(data, frm);
            QFAIL("a missing field reaches the caller");
        } catch (const db::DbError& e) {
            // InsertListItem does not catch the error itself; the DbError with errItemNotFound
            // reaches the caller.
            QCOMPARE(e.number(), int(db::errItemNotFound));
        }
    }

    void catalogListing()
    {
        Fixture fx;
        qortest::addSmallCatalog(fx);
        qortest::KatalogWindow frm;
        frm.lvListView->setHeaderLabels({QStringLiteral("Material-Code"), QStringLiteral("Beschreibung")});
        frm.setWindowTitle(QStringLiteral("Material-Katalog"));
        db::DataControl data(kMaterialSource, db::RecordsetType::Snapshot);
        // The catalog window reads its extra columns through data and fields, so both are set
        // before any refresh.
        frm.data = &data;
        frm.fields = QStringList{QStringLiteral("BESCHREIBUNG")};

        // RefreshAllKat selects 0000000002 and leaves the list empty.
        RefreshAllKat(data, frm);
        QCOMPARE(KeyedItemView::key(frm.tvTreeView->selectedNode()), q("0000000002"));   // Kunststoffe
        QCOMPARE(frm.lvListView->itemCount(), 0);

        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000001")));
        RefreshListViewKat(data, frm, q("0000000001"));
        // Folders first; the row without text gets no item and no InsertSubItem.
        QCOMPARE(qortest::listRows(frm.lvListView), (QStringList{"Stahl|13|", "Aluminium|12|", "Kupfer|12|rot"}));
        // The three rows that became items got one InsertSubItem call each.
        QCOMPARE(frm.subItemCalls, 3);
        // A wait cursor was shown during the listing and removed afterwards.
        QVERIFY(frm.waitCursorSeen);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(frm.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Metalle'"));
        // The catalog listing sets the label but leaves the caption it was given.
        QCOMPARE(frm.windowTitle(), QStringLiteral("Material-Katalog"));
    }

    void catalogRowErrorIsReportedAndListingGoesOn()
    {
        Fixture fx;
        qortest::addSmallCatalog(fx);
        qortest::KatalogWindow frm;
        db::DataControl data(kMaterialSource, db::RecordsetType::Snapshot);
        frm.data = &data;
        frm.fields = QStringList{QStringLiteral("BESCHREIBUNG")};
        // failOn makes inserting the row named Aluminium fail.
        frm.failOn = QStringLiteral("Aluminium");
        RefreshTreeViewKat(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000001")));
        MessageRecorder rec;
        RefreshListViewKat(data, frm, q("0000000001"));
        // The failure is reported once, naming the row and the action, in the critical style.
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last(), QStringLiteral("Fehler Nummer: 3265 Beschreibung: Element 'KeinFeld' in dieser Auflistung "
                                            "nicht gefunden. Aluminium konnte nicht eingetragen werden . "
                                            "Aktion wurde abgebrochen"));
        QCOMPARE(rec.shown().first().style, int(vbCritical));
        // The listing goes on after the failed row, and the wait cursor is still removed.
        QVERIFY(frm.lvListView->item(q("0000000004")));   // Kupfer, after the failed row
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void emptyCatalogRefreshSelectsNothing()
    {
        Fixture fx;
        qortest::KatalogWindow frm;
        db::DataControl data(kMaterialSource, db::RecordsetType::Snapshot);
        frm.data = &data;
        // A leftover item is added before the refresh to show that an empty catalog does not clear
        // the list.
        frm.lvListView->addItem(q("0000000099"), QStringLiteral("bleibt"), 12);
        QStringList status;
        // Status texts are taken from the statusTextChanged signal so the last one can be checked.
        connect(&frm, &ExplorerWindow::statusTextChanged, &frm, [&](const QString& t) { status << t; });
        RefreshAllKat(data, frm);
        // With no records there are no nodes and nothing is selected, yet the status ends empty
        // and the cursor is restored.
        QCOMPARE(frm.tvTreeView->nodeCount(), 0);
        QCOMPARE(frm.tvTreeView->selectedNode(), nullptr);
        QCOMPARE(frm.lvListView->itemCount(), 1);
        QCOMPARE(status.last(), QString());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void cutMarkEndsWhenTheListIsRebuilt()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        db::DataControl data(kPlantSource, db::RecordsetType::Snapshot);
        RefreshAll(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000002")));
        RefreshListView(data, frm, q("0000000002"));
        frm.lvListView->setFocus();
        SelectAll(frm);
        // Cutting records four keys and shows the cut items ghosted.
        CutEntries(frm, frm.ClipboardCut, frm.ClipboardKeys);
        QCOMPARE(frm.ClipboardKeys.size(), 4);
        QVERIFY(ExplorerList::isGhosted(frm.lvListView->itemAt(2)));
        // Rebuilding the list drops the ghost mark, while ClipboardKeys still holds the four keys.
        RefreshAll(data, frm);
        QVERIFY(!ExplorerList::isGhosted(frm.lvListView->itemAt(2)));
        QCOMPARE(frm.ClipboardKeys.size(), 4);   // the clipboard itself stays
    }
};

QTEST_MAIN(TestExplorerListing)
#include "tst_explorerlisting.moc"
