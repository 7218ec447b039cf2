// Tree and list read from the database through narrow queries while the data
// control's record set has not read its rows: the same nodes, rows, order and
// cells as when they are found in the record set.
#include <QtTest>

#include "explorer/ExplorerRows.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "tests/explorer/explorerwindows.h"

using qortest::Fixture;
using qortest::q;

namespace {

// Every node in tree order: depth, key and text.
QStringList treeNodes(const QTreeWidget* tree)
{
    // Each node becomes one line "depth key text"; for example, a folder two levels below a root
    // reads as 2 "0000000003" Pumpen, with the key as KeyedItemView::key gives it.
    QStringList out;
    // The walk is a std::function so the lambda can call itself. It visits a parent before its
    // children and keeps the children's stored order, so comparing two results compares order as
    // well as content.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* n, int depth) {
        out << QStringLiteral("%1 %2 %3").arg(depth).arg(KeyedItemView::key(n), n->text(0));
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
    };
    // Top-level items start at depth 0. Each one is walked fully before the next.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
    return out;
}

// A plant with equal names (their order comes from the record source alone),
// a folder type in lower case, a folder without parent key, a parent key in
// another case than the folder's own key, and empty fields.
void addOddPlant(Fixture& fx)
{
    qortest::addSmallPlant(fx);
    // This is a second folder named "Pumpen", beside the one the small plant already holds.
    fx.addKopf(QStringLiteral("0000000020"), QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("Pumpen"));
    // The folder type is given in lower case. The test below expects this row to be missing from
    // the tree.
    fx.addKopf(QStringLiteral("0000000021"), QStringLiteral("0000000002"), QStringLiteral("o"), QStringLiteral("Kleinschreibung"));
    // A folder inside the folder above. The test below expects it at depth 3.
    fx.addKopf(QStringLiteral("0000000022"), QStringLiteral("0000000020"), QStringLiteral("O"), QStringLiteral("Ventile"));
    fx.addKopf(QStringLiteral("00000000Ab"), QStringLiteral("0000000002"), QStringLiteral("O"), QStringLiteral("Lüfter"));
    // The parent key differs in case from the folder key "00000000Ab". The test below expects
    // "Filter" at depth 3, so the parent must be matched despite the case.
    fx.addKopf(QStringLiteral("0000000027"), QStringLiteral("00000000aB"), QStringLiteral("O"), QStringLiteral("Filter"));
    // Two entries whose names differ only in case. They carry different values in the extra
    // fields.
    fx.addKopf(QStringLiteral("0000000023"), QStringLiteral("0000000002"), QStringLiteral("F"), QStringLiteral("motor m1"),
               QStringLiteral("1"), QStringLiteral("M-002"));
    fx.addKopf(QStringLiteral("0000000024"), QStringLiteral("0000000002"), QStringLiteral("F"), QStringLiteral("Motor M1"),
               QStringLiteral("0"), QStringLiteral("M-003"));
    // An entry with only a name. The test of texts set later relies on some of its cells being
    // empty.
    fx.addKopf(QStringLiteral("0000000025"), QStringLiteral("0000000002"), QStringLiteral("F"), QStringLiteral("Älter"));
    // Written directly so that FileAbove is never set: a folder without a parent key.
    fx.db()->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileTyp],[Text]) VALUES (?,?,?)"),
                     {QStringLiteral("0000000026"), QStringLiteral("O"), QStringLiteral("Ohne Eltern")});
    // Every entry ('F') gets the same BezugsJahr and Typ, so those list columns hold text.
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = ?, [Typ] = ? WHERE [FileTyp] = 'F'"),
                     {QStringLiteral("2024"), QStringLiteral("T")});
}

// The shown result of one run: the tree lines, and for each folder listed its rows followed by its
// keys.
struct Shown {
    QStringList tree;
    QList<QStringList> lists;
};

// Builds a new window and data control for the given fetch mode, refreshes everything, then lists
// six folders. After all listings, it reports whether the record set is still unread.
Shown show(db::Fetch fetch, bool& stillUnread)
{
    qortest::PlantWindow frm;
    frm.setColumnsFromOptions();
    db::DataControl data(qortest::kPlantSource, db::RecordsetType::Snapshot);
    data.setFetch(fetch);
    RefreshAll(data, frm);
    Shown s;
    s.tree = treeNodes(frm.tvTreeView);
    // The list covers roots, nested folders and keys that may have no node. Every key is listed
    // whether or not a node was found.
    for (const QString& folder : {"ROOTProtok", "0000000002", "0000000020", "ROOTKatalo", "0000000008", "4711"}) {
        // node() may return null. Then the list is refreshed without changing the selection.
        if (QTreeWidgetItem* node = frm.tvTreeView->node(q(folder))) frm.tvTreeView->selectNode(node);
        // Tag is reset before every listing in both runs alike, so each fetch mode starts each
        // folder from the same state.
        frm.lvListView->Tag.clear();
        RefreshListView(data, frm, q(folder));
        s.lists << qortest::listRows(frm.lvListView);
        QStringList keys;
        for (int i = 0; i < frm.lvListView->itemCount(); ++i) keys << KeyedItemView::key(frm.lvListView->itemAt(i));
        s.lists << keys;
    }
    // Read only after every refresh, so a true value means no refresh or listing loaded the record
    // set.
    stillUnread = !data.recordset().isLoaded();
    return s;
}

}  // namespace

class TestExplorerRows : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function, so each test starts from fresh explorer globals.
    void init() { qortest::setExplorerGlobals(); }

    void narrowReadingShowsWhatTheRecordSetShows_data()
    {
        QTest::addColumn<QList<int>>("kopfIndex");
        // With no column indexes, only the rows and their order are compared.
        QTest::newRow("no columns") << QList<int>{};
        // Index 9 appears twice, so a repeated column has to be filled the same way by both
        // readings.
        QTest::newRow("columns, one twice") << QList<int>{0, 9, 4, 2, 9};
    }

    void narrowReadingShowsWhatTheRecordSetShows()
    {
        QFETCH(QList<int>, kopfIndex);
        Fixture fx;
        addOddPlant(fx);
        // Both runs below read the same global column indexes.
        intKopfIndex = kopfIndex;
        bool unread = false;
        const Shown found = show(db::Fetch::OnOpen, unread);
        // OnOpen loads the record set before anything is shown.
        QVERIFY(!unread);
        const Shown narrow = show(db::Fetch::WhenNeeded, unread);
        QVERIFY(unread);   // the table itself was never read
        QCOMPARE(narrow.tree, found.tree);
        QCOMPARE(narrow.lists, found.lists);
        // These assertions pin the odd rows on the record-set result. Equality with the narrow run
        // then carries them over to it.
        QVERIFY(found.tree.contains(QStringLiteral("3 \"0000000022\" Ventile")));
        QVERIFY(found.tree.contains(QStringLiteral("3 \"0000000027\" Filter")));
        QVERIFY(!found.tree.join(QLatin1Char(',')).contains(QLatin1String("Kleinschreibung")));
        // Entry 2 of lists holds the rows of "0000000002": entry 0 holds the rows of ROOTProtok
        // and entry 1 its keys.
        QVERIFY(found.lists.at(2).size() >= 7);   // folders and entries with a name
    }

    // The narrow listing makes a row's texts only when they are asked for.
    // A text set later (a rename, changed master data) changes that cell
    // alone, in every column, and an empty field reads as no text either way.
    void aTextSetLaterChangesItsCellAlone()
    {
        Fixture fx;
        addOddPlant(fx);
        // Four column indexes, so the list is expected to show at least four columns.
        intKopfIndex = {0, 9, 4, 2};
        qortest::PlantWindow frm;
        frm.setColumnsFromOptions();
        db::DataControl data(qortest::kPlantSource, db::RecordsetType::Snapshot);
        data.setFetch(db::Fetch::WhenNeeded);
        RefreshAll(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000002")));
        frm.lvListView->Tag.clear();
        RefreshListView(data, frm, q("0000000002"));
        // The listing must not have loaded the record set, so the cells come from the narrow
        // reading.
        QVERIFY(!data.recordset().isLoaded());
        const int columns = frm.lvListView->columnCount();
        QVERIFY(columns >= 4);
        QTreeWidgetItem* aelter = frm.lvListView->item(q("0000000025"));
        QVERIFY(aelter);
        bool someEmpty = false;
        // An empty cell must be a null QString, not an empty one, so it reads the same as a cell
        // with no text.
        for (int c = 0; c < columns; ++c)
            if (aelter->text(c).isEmpty()) {
                someEmpty = true;
                QVERIFY(aelter->text(c).isNull());
            }
        QVERIFY2(someEmpty, qPrintable(qortest::listRows(frm.lvListView).join(QLatin1Char(','))));
        // Each column in turn is set. Every other column, including those set in earlier rounds,
        // must keep its text.
        for (int c = 0; c < columns; ++c) {
            QStringList before;
            for (int k = 0; k < columns; ++k) before << aelter->text(k);
            aelter->setText(c, QStringLiteral("neu %1").arg(c));
            QStringList expected = before;
            expected[c] = QStringLiteral("neu %1").arg(c);
            QStringList after;
            for (int k = 0; k < columns; ++k) after << aelter->text(k);
            QCOMPARE(after, expected);
        }
        // The other rows keep the texts read.
        QVERIFY(qortest::listRows(frm.lvListView).join(QLatin1Char(',')).contains(QLatin1String("Motor M1|")));
    }

    // The same lookups run in both fetch modes. The type comes back exactly as stored ("o" stays
    // lower case), and an unknown key returns false.
    void fileTypOfOneRow()
    {
        Fixture fx;
        addOddPlant(fx);
        for (db::Fetch fetch : {db::Fetch::OnOpen, db::Fetch::WhenNeeded}) {
            db::DataControl data(qortest::kPlantSource, db::RecordsetType::Snapshot);
            data.setFetch(fetch);
            QString typ;
            QVERIFY(explorer::rows::findFileTyp(data, QStringLiteral("0000000020"), typ));
            QCOMPARE(typ, QStringLiteral("O"));
            QVERIFY(explorer::rows::findFileTyp(data, QStringLiteral("0000000021"), typ));
            QCOMPARE(typ, QStringLiteral("o"));
            QVERIFY(explorer::rows::findFileTyp(data, QStringLiteral("0000000023"), typ));
            QCOMPARE(typ, QStringLiteral("F"));
            QVERIFY(!explorer::rows::findFileTyp(data, QStringLiteral("0000000099"), typ));
            // A single-row lookup must not load the record set in WhenNeeded mode.
            QCOMPARE(data.recordset().isLoaded(), fetch == db::Fetch::OnOpen);
        }
    }

    void missingListFieldIsReportedAsBefore()
    {
        Fixture fx;
        qortest::addSmallPlant(fx);
        // A list field name the table does not have.
        strStammdatenFelder << QStringLiteral("KeinFeld");
        // The last index points at that unknown field, next to column 0.
        intKopfIndex = {0, int(strStammdatenFelder.size()) - 1};
        qortest::PlantWindow frm;
        db::DataControl data(qortest::kPlantSource, db::RecordsetType::Snapshot);
        data.setFetch(db::Fetch::WhenNeeded);
        // Only the tree is built here, so the first read of the list fields happens in
        // RefreshListView.
        RefreshTreeView(data, frm);
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q("0000000002")));
        try {
            RefreshListView(data, frm, q("0000000002"));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // The narrow reading must raise the same error number, errItemNotFound, for the
            // unknown field.
            QCOMPARE(e.number(), int(db::errItemNotFound));
        }
    }
};

QTEST_MAIN(TestExplorerRows)
#include "tst_explorerrows.moc"
