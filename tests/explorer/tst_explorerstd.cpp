// Keys, the folder tree, selection, the window clipboard and the name tests of
// the explorer windows.
#include <QLineEdit>
#include <QtTest>

#include "core/messages.h"
#include "explorer/modExplorerKatalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "tests/explorer/explorerwindows.h"

using qortest::Fixture;
using qortest::MessageRecorder;

namespace {

// Keys are compared as QuotedKey makes them. The test below expects the root's key as
// "\"ROOTProtok\"", with double quotes.
QString q(const QString& k) { return QuotedKey(k); }

// Five list items "Eins".."Fuenf" with keys 0000000001..5.
void fillList(ExplorerWindow& frm)
{
    // Each key is nine zeros followed by i + 1, for example i = 0 gives "0000000001". That stays
    // ten characters only for up to nine names.
    const QStringList names{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"),
                            QStringLiteral("Vier"), QStringLiteral("Fuenf")};
    for (int i = 0; i < names.size(); ++i)
        frm.lvListView->addItem(q(QStringLiteral("000000000%1").arg(i + 1)), names[i], 12);
}

// The counter is stored as text in the Text field of the row with FileIndex 'LastIndex'.
QString counterText(Fixture& fx)
{
    return fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'")).toString();
}

}  // namespace

class TestExplorerStd : public QObject {
    Q_OBJECT

private slots:
    void init() { qortest::setExplorerGlobals(); }

    void newFileIndex_data()
    {
        // The value "-" deletes every row, the counter row included. Any other value is written as
        // the counter text.
        QTest::addColumn<QString>("counter");   // "-" no counter row
        QTest::addColumn<QStringList>("keys");  // stored keys, in insert order
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("counterAfter");
        // The cases show the rule these expectations hold. With no counter and no rows, the first
        // key is 0 and the counter becomes 1. Otherwise the counter after is the drawn number plus
        // one.
        QTest::newRow("empty table") << "-" << QStringList{} << "0000000000" << "1";
        QTest::newRow("counter not a number") << "abc" << QStringList{"0000000000"} << "0000000001" << "2";
        // Counter 3 with keys 3, 4, 5 and 7 stored: 3 to 5 are taken, so 6 is drawn and the
        // counter becomes 7.
        QTest::newRow("counter on used keys")
            << "3" << QStringList{"0000000003", "0000000004", "0000000005", "0000000007"} << "0000000006" << "7";
        // A counter at the int limit, or below zero, starts again at 1.
        QTest::newRow("counter at the limit") << "2147483647" << QStringList{} << "0000000001" << "2";
        QTest::newRow("counter negative") << "-5" << QStringList{} << "0000000001" << "2";
        // Without a counter, the last numeric key in record-set order counts, not the highest.
        // "Vorlage" is skipped, 0000000002 comes before it, so 3 is drawn.
        QTest::newRow("no counter: last numeric key in record-set order")
            << "-" << QStringList{"0000000007", "0000000002", "Vorlage"} << "0000000003" << "4";
        // The last key is 3. Key 4 is taken, so 5 is drawn.
        QTest::newRow("no counter, next key taken") << "-" << QStringList{"0000000004", "0000000003"} << "0000000005"
                                                   << "6";
        QTest::newRow("no counter, no numeric key") << "-" << QStringList{"Vorlage"} << "0000000001" << "2";
        // A last key of 2147483646 would give the limit itself as the next key, so the count
        // restarts at 1.
        QTest::newRow("no counter, last key at the limit") << "-" << QStringList{"2147483646"} << "0000000001" << "2";
    }

    void newFileIndex()
    {
        QFETCH(QString, counter);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        QFETCH(QString, counterAfter);
        Fixture fx;
        // Deleting everything also removes the counter row, for the cases without a counter.
        if (counter == QLatin1String("-"))
            fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf]"));
        else
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
                             {counter});
        // The keys are stored as entries under ROOTProtok, in the order given, so the last one is
        // last in record-set order.
        for (const QString& k : keys) fx.addKopf(k, QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("x"));

        db::Recordset rs = fx.db()->openRecordset(QStringLiteral("ProtokollKopf"));
        QString before;
        // On an empty table there is no row to move to, so before stays empty.
        if (rs.recordCount() > 0) {
            rs.moveLast();
            before = rs.text(QStringLiteral("FileIndex"));
        }
        QCOMPARE(NewFileIndex(rs), expected);
        QCOMPARE(counterText(fx), counterAfter);
        // Exactly one row of FileTyp 'X' must exist afterwards, also when the table started empty.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileTyp] = 'X'")).toInt(), 1);
        // The row that was current stays current (after an empty table: the counter row).
        QCOMPARE(rs.text(QStringLiteral("FileIndex")), before.isEmpty() ? QStringLiteral("LastIndex") : before);
    }

    // Draws run one after another on the same record set, each moving the counter on.
    void newFileIndexDrawsOneKeyAfterAnother()
    {
        Fixture fx;
        db::Recordset rs = fx.db()->openRecordset(QStringLiteral("Material"));
        QCOMPARE(NewFileIndex(rs), QStringLiteral("0000000000"));
        QCOMPARE(NewFileIndex(rs), QStringLiteral("0000000001"));
        // A key stored without the counter is skipped.
        fx.db()->execute(QStringLiteral("INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)"),
                         {QStringLiteral("0000000002"), QStringLiteral("ROOT"), QStringLiteral("F"), QStringLiteral("a")});
        // requery lets the record set see the row written outside it, so the draw can skip the
        // taken key 2 and give 3.
        rs.requery();
        QCOMPARE(NewFileIndex(rs), QStringLiteral("0000000003"));
    }

    void plantTreeHoldsOnlyFoldersDepthFirst()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        qortest::PlantWindow frm;
        // Sorted by Text, so the expected order below comes from the record set, not from the
        // keys.
        db::DataControl data(QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), db::RecordsetType::Snapshot);
        RefreshTreeView(data, frm);
        // Record-set order (by Text), not key order; components, the orphan and
        // the folder beside the roots are not shown.
        QCOMPARE(qortest::treeOutline(frm.tvTreeView),
                 (QStringList{"WI-Rundgang", " Halle 1", "  Pumpen", " Halle 2", "Standards", " Vorlagen"}));
        QTreeWidgetItem* root = frm.tvTreeView->topLevelItem(0);
        QCOMPARE(KeyedItemView::key(root), QStringLiteral("\"ROOTProtok\""));
        QCOMPARE(KeyedItemView::key(frm.tvTreeView->topLevelItem(1)), QStringLiteral("\"ROOTKatalo\""));
        // Roots take image 1, or 2 when selected. The folders below use 13 for both.
        QCOMPARE(root->data(0, explorer::ImageRole).toInt(), 1);
        QCOMPARE(root->data(0, explorer::SelectedImageRole).toInt(), 2);
        QTreeWidgetItem* pumpen = frm.tvTreeView->node(q(QStringLiteral("0000000003")));
        QVERIFY(pumpen);
        QCOMPARE(pumpen->data(0, explorer::ImageRole).toInt(), 13);
        QCOMPARE(pumpen->data(0, explorer::SelectedImageRole).toInt(), 13);
        // The full path joins node texts from the root down with backslashes.
        QCOMPARE(ExplorerTree::fullPath(pumpen), QStringLiteral("WI-Rundgang\\Halle 1\\Pumpen"));
        // After a build, the plant root is the selected node.
        QCOMPARE(frm.tvTreeView->selectedNode(), root);
        // Six nodes: two roots and four folders.
        QCOMPARE(frm.tvTreeView->nodeCount(), 6);
        QCOMPARE(frm.statusTexts, QStringList{QStringLiteral("Lade Verzeichnis-Einträge")});

        // Building again replaces every node.
        RefreshTreeView(data, frm);
        // A rebuild must clear the old nodes first. addNode refuses a key it already holds (see
        // keysStayFoundAfterRemovals), and the count must stay 6.
        QCOMPARE(frm.tvTreeView->nodeCount(), 6);
    }

    void catalogTreeStartsAtRoot()
    {
        Fixture fx;
        qortest::addSmallCatalog(fx);
        qortest::KatalogWindow frm;
        db::DataControl data(QStringLiteral("SELECT * FROM [Material] ORDER BY [Text]"), db::RecordsetType::Snapshot);
        // The window is given the data control before its tree is built.
        frm.data = &data;
        RefreshTreeViewKat(data, frm);
        QCOMPARE(qortest::treeOutline(frm.tvTreeView), (QStringList{"Kunststoffe", "Metalle", " Stahl"}));
        // The wait cursor set during the build must be gone afterwards.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void copyTakesSelectedItemsInListOrder()
    {
        ExplorerWindow frm;
        fillList(frm);
        frm.lvListView->setFocus();
        // Focus on the list makes it the active control, so the copy takes list items.
        QCOMPARE(frm.activeControl(), ExplorerWindow::ActiveControl::List);
        // Selected back to front: the clipboard keeps the list's order.
        for (int i : {4, 2, 0}) frm.lvListView->itemAt(i)->setSelected(true);
        // Preset to true to show that a copy resets it.
        frm.ClipboardCut = true;
        ExplorerCopy(frm, frm.ClipboardCut, frm.ClipboardKeys);
        // The clipboard keys start with an empty string, followed by the selected keys in list
        // order.
        QCOMPARE(frm.ClipboardKeys, (QStringList{"", q("0000000001"), q("0000000003"), q("0000000005")}));
        QVERIFY(!frm.ClipboardCut);
        // A copy marks no item as ghosted.
        QVERIFY(!ExplorerList::isGhosted(frm.lvListView->itemAt(0)));
    }

    void cutGhostsUntilTheNextCopy()
    {
        ExplorerWindow frm;
        fillList(frm);
        frm.lvListView->setFocus();
        frm.lvListView->itemAt(1)->setSelected(true);
        frm.lvListView->itemAt(3)->setSelected(true);
        QStringList status;
        connect(&frm, &ExplorerWindow::statusTextChanged, &frm, [&](const QString& t) { status << t; });
        // A cut keeps the clipboard keys and ghosts the items taken until the next copy.
        CutEntries(frm, frm.ClipboardCut, frm.ClipboardKeys);
        QVERIFY(frm.ClipboardCut);
        QCOMPARE(frm.ClipboardKeys, (QStringList{"", q("0000000002"), q("0000000004")}));
        QList<bool> ghosted;
        for (int i = 0; i < 5; ++i) ghosted << ExplorerList::isGhosted(frm.lvListView->itemAt(i));
        QCOMPARE(ghosted, (QList<bool>{false, true, false, true, false}));
        // Each command posts its status text and then clears it with an empty one.
        QCOMPARE(status, (QStringList{"Schneide Daten aus", ""}));

        frm.lvListView->clearSelection();
        frm.lvListView->itemAt(0)->setSelected(true);
        // The next copy takes only item 0 and ends the cut, so the ghosting of items 1 and 3 goes.
        ExplorerCopy(frm, frm.ClipboardCut, frm.ClipboardKeys);
        for (int i = 0; i < 5; ++i) QVERIFY(!ExplorerList::isGhosted(frm.lvListView->itemAt(i)));
        QCOMPARE(frm.ClipboardKeys, (QStringList{"", q("0000000001")}));
        QVERIFY(!frm.ClipboardCut);
    }

    void treeRootsAreRefused_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("message");
        const QString copy = QStringLiteral("'WI-Rundgang' und 'Standards' können nicht kopiert werden");
        const QString cut = QStringLiteral("'WI-Rundgang' und 'Standards' können nicht ausgeschnitten werden");
        // Both roots are refused alike, for copy and for cut, with the message naming both.
        QTest::newRow("copy plant root") << false << 0 << copy;
        QTest::newRow("copy standards root") << false << 1 << copy;
        QTest::newRow("cut plant root") << true << 0 << cut;
        QTest::newRow("cut standards root") << true << 1 << cut;
    }

    void treeRootsAreRefused()
    {
        QFETCH(bool, cut);
        QFETCH(int, root);
        QFETCH(QString, message);
        MessageRecorder rec;
        ExplorerWindow frm;
        // Nodes with an empty parent key become top-level items, so topLevelItem(root) picks
        // either root.
        frm.tvTreeView->addNode(QString(), q(kRootProtok), strRootWIRundgang, 1, 2);
        frm.tvTreeView->addNode(QString(), q(kRootKatalo), strRootStandards, 1, 2);
        frm.tvTreeView->selectNode(frm.tvTreeView->topLevelItem(root));
        frm.tvTreeView->setFocus();
        // A key is preset to show that a refused command empties the clipboard.
        frm.ClipboardKeys = QStringList{"", q("0000000001")};
        if (cut)
            CutEntries(frm, frm.ClipboardCut, frm.ClipboardKeys);
        else
            ExplorerCopy(frm, frm.ClipboardCut, frm.ClipboardKeys);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last(), message);
        // One message is shown, in the exclamation style.
        QCOMPARE(rec.shown().first().style, int(vbExclamation));
        // Only the leading empty string is left in the clipboard.
        QCOMPARE(frm.ClipboardKeys, QStringList{""});
        // ClipboardCut takes the command's kind even when refused.
        QCOMPARE(frm.ClipboardCut, cut);
    }

    void treeFolderIsTaken()
    {
        ExplorerWindow frm;
        frm.tvTreeView->addNode(QString(), q(kRootProtok), strRootWIRundgang, 1, 2);
        QTreeWidgetItem* halle = frm.tvTreeView->addNode(q(kRootProtok), q("0000000002"), QStringLiteral("Halle"), 13, 13);
        fillList(frm);
        frm.lvListView->itemAt(0)->setSelected(true);
        frm.tvTreeView->selectNode(halle);
        // With the tree focused, the selected node is taken, not the selected list item.
        frm.tvTreeView->setFocus();
        CutEntries(frm, frm.ClipboardCut, frm.ClipboardKeys);
        QCOMPARE(frm.ClipboardKeys, (QStringList{"", q("0000000002")}));
        // A node taken from the tree marks no list item.
        QVERIFY(!ExplorerList::isGhosted(frm.lvListView->itemAt(0)));
    }

    void neitherTreeNorListActiveGivesEmptyClipboard()
    {
        ExplorerWindow frm;
        fillList(frm);
        frm.lvListView->itemAt(0)->setSelected(true);
        // The line edit is a child of frm and goes with it. Focusing it leaves neither tree nor
        // list active.
        auto* other = new QLineEdit(&frm);
        other->setFocus();
        QCOMPARE(frm.activeControl(), ExplorerWindow::ActiveControl::None);
        frm.ClipboardCut = true;
        ExplorerCopy(frm, frm.ClipboardCut, frm.ClipboardKeys);
        QCOMPARE(frm.ClipboardKeys, QStringList{""});
        // With no active control, the clipboard holds only "" and ClipboardCut is cleared.
        QVERIFY(!frm.ClipboardCut);
    }

    void selectAllAndInvert()
    {
        ExplorerWindow frm;
        fillList(frm);
        auto selected = [&] {
            QList<int> s;
            for (int i = 0; i < frm.lvListView->itemCount(); ++i)
                if (frm.lvListView->itemAt(i)->isSelected()) s << i;
            return s;
        };
        QStringList status;
        connect(&frm, &ExplorerWindow::statusTextChanged, &frm, [&](const QString& t) { status << t; });
        frm.lvListView->itemAt(1)->setSelected(true);
        frm.lvListView->itemAt(3)->setSelected(true);
        // Items 1 and 3 are selected, so inverting leaves 0, 2 and 4 selected.
        ExplorerInvertSelection(frm);
        QCOMPARE(selected(), (QList<int>{0, 2, 4}));
        QCOMPARE(frm.activeControl(), ExplorerWindow::ActiveControl::List);
        // After selecting all, every item is selected regardless of the inverted selection.
        SelectAll(frm);
        QCOMPARE(selected(), (QList<int>{0, 1, 2, 3, 4}));
        // Each command posts a status text and then clears it.
        QCOMPARE(status, (QStringList{"Kehre Auswahl um", "", "Kennzeichne alle Einträge", ""}));

        ExplorerWindow empty;
        // On an empty window both commands still run, and they make the list the active control.
        SelectAll(empty);
        ExplorerInvertSelection(empty);
        QCOMPARE(empty.activeControl(), ExplorerWindow::ActiveControl::List);
    }

    void nameTests()
    {
        ExplorerWindow frm;
        // With an empty list and no node selected, both tests find nothing.
        QVERIFY(!ListTextExists(frm, QStringLiteral("Eins")));
        QVERIFY(!TreeTextExists(frm, QStringLiteral("WI-Rundgang")));   // nothing selected
        fillList(frm);
        frm.lvListView->addItem(q("0000000009"), QStringLiteral("Ordner Äpfel"), 13);
        // Names are matched whole and without regard to case, also for umlauts. "Ordner" alone
        // does not match "Ordner Äpfel".
        QVERIFY(ListTextExists(frm, QStringLiteral("ordner äpfel")));
        QVERIFY(ListTextExists(frm, QStringLiteral("FUENF")));
        QVERIFY(!ListTextExists(frm, QStringLiteral("Ordner")));

        ExplorerTree* tv = frm.tvTreeView;
        tv->addNode(QString(), q(kRootProtok), QStringLiteral("WI-Rundgang"), 1, 2);
        tv->addNode(QString(), q(kRootKatalo), QStringLiteral("Standards"), 1, 2);
        tv->addNode(q(kRootProtok), q("0000000001"), QStringLiteral("Halle 1"), 13, 13);
        QTreeWidgetItem* halle2 = tv->addNode(q(kRootProtok), q("0000000002"), QStringLiteral("Halle 2"), 13, 13);
        tv->addNode(halle2, q("0000000003"), QStringLiteral("Pumpen"), 13, 13);
        tv->selectNode(tv->topLevelItem(1));
        // With a root selected, only top-level texts count, so "Halle 1" below it is not found.
        QVERIFY(TreeTextExists(frm, QStringLiteral("wi-rundgang")));
        QVERIFY(!TreeTextExists(frm, QStringLiteral("Halle 1")));   // top level only
        // With "Halle 2" selected, its siblings and itself are checked, but not its children or
        // the roots.
        tv->selectNode(halle2);
        QVERIFY(TreeTextExists(frm, QStringLiteral("HALLE 1")));    // a sibling
        QVERIFY(TreeTextExists(frm, QStringLiteral("halle 2")));    // itself
        QVERIFY(!TreeTextExists(frm, QStringLiteral("Pumpen")));    // a child
        QVERIFY(!TreeTextExists(frm, QStringLiteral("Standards")));
    }

    void keysStayFoundAfterRemovals()
    {
        ExplorerWindow frm;
        ExplorerTree* tv = frm.tvTreeView;
        QTreeWidgetItem* a = tv->addNode(QString(), q("0000000001"), QStringLiteral("A"), 13, 13);
        tv->addNode(a, q("0000000002"), QStringLiteral("B"), 13, 13);
        try {
            // A key is refused even under another parent, with errKeyNotUnique.
            tv->addNode(QString(), q("0000000002"), QStringLiteral("B2"), 13, 13);
            QFAIL("a key is taken only once");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), explorer::errKeyNotUnique);
        }
        // Deleting a node also frees the keys of its children, so neither key is found afterwards.
        delete a;
        QVERIFY(!tv->node(q("0000000001")));
        QVERIFY(!tv->node(q("0000000002")));
        try {
            // A parent key that no longer exists is refused with errElementNotFound.
            tv->addNode(q("0000000001"), q("0000000003"), QStringLiteral("C"), 13, 13);
            QFAIL("the parent must exist");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), explorer::errElementNotFound);
        }
        fillList(frm);
        // Clearing the list frees its keys, so the same five keys can be added again.
        frm.lvListView->clearItems();
        QVERIFY(!frm.lvListView->item(q("0000000001")));
        fillList(frm);   // the same keys can come again
        QCOMPARE(frm.lvListView->itemCount(), 5);
    }
};

QTEST_MAIN(TestExplorerStd)
#include "tst_explorerstd.moc"
