// Record sets that read their rows when a row is first needed: what is known
// before, what the first read sees, and clones, bookmarks and refreshes of
// such a record set.
#include <QTemporaryDir>
#include <QtTest>

#include "db/datacontrol.h"
#include "db/recordset.h"

using namespace db;

namespace {

std::shared_ptr<Database> scratch(QTemporaryDir& dir, const QStringList& names)
{
    auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
    d->createTable(TableDef{QStringLiteral("T"),
                            {FieldDef{QStringLiteral("Name"), FieldType::Text, 10, true},
                             FieldDef{QStringLiteral("Nr"), FieldType::Long, 4, true}},
                            {}});
    for (const QString& n : names) d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {n});
    return d;
}

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

class TestRecordsetFetch : public QObject {
    Q_OBJECT

private slots:
    void columnsAreKnownBeforeTheRowsAreRead()
    {
        QTemporaryDir dir;
        auto d = scratch(dir, {QStringLiteral("b"), QStringLiteral("a")});
        Recordset rs = Recordset::open(d, QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"), RecordsetType::Dynaset, {},
                                       Fetch::WhenNeeded);
        QCOMPARE(rs.fieldCount(), 2);
        QCOMPARE(rs.fieldIndex(QStringLiteral("nr")), 1);
        QCOMPARE(rs.fieldSize(QStringLiteral("Name")), 10);
        QCOMPARE(rs.tableName(), QStringLiteral("T"));
        QVERIFY(rs.updatable());
        QVERIFY(!rs.isLoaded());

        // A row deleted and one added before the first read: the read sees the table as it is then.
        d->execute(QStringLiteral("DELETE FROM [T] WHERE [Name] = ?"), {QStringLiteral("b")});
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {QStringLiteral("c")});
        QCOMPARE(rs.recordCount(), 2);
        QVERIFY(rs.isLoaded());
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("a"));   // on the first row
        QCOMPARE(rs.absolutePosition(), 0);
        rs.moveLast();
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("c"));
    }

    void firstUseOfAnyKindReadsTheRows_data()
    {
        QTest::addColumn<int>("use");
        QTest::newRow("value") << 0;
        QTest::newRow("find") << 1;
        QTest::newRow("move") << 2;
        QTest::newRow("position") << 3;
        QTest::newRow("eof") << 4;
        QTest::newRow("add") << 5;
    }

    void firstUseOfAnyKindReadsTheRows()
    {
        QFETCH(int, use);
        QTemporaryDir dir;
        auto d = scratch(dir, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        Recordset rs = Recordset::open(d, QStringLiteral("T"), RecordsetType::Dynaset, {}, Fetch::WhenNeeded);
        switch (use) {
        case 0: QCOMPARE(rs.text(0), QStringLiteral("a")); break;
        case 1:
            QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("c")}));
            QCOMPARE(rs.absolutePosition(), 2);
            break;
        case 2:
            rs.moveNext();
            QCOMPARE(rs.text(0), QStringLiteral("b"));
            break;
        case 3:
            rs.setAbsolutePosition(2);
            QCOMPARE(rs.text(0), QStringLiteral("c"));
            break;
        case 4: QVERIFY(!rs.eof() && !rs.bof()); break;
        case 5:
            rs.addNew();
            rs.setValue(0, QStringLiteral("d"));
            rs.update();
            QCOMPARE(rs.recordCount(), 4);
            QCOMPARE(rs.text(0), QStringLiteral("a"));
            rs.setBookmark(rs.lastModified());
            QCOMPARE(rs.text(0), QStringLiteral("d"));
            break;
        }
        QVERIFY(rs.isLoaded());
    }

    void cloneAndBookmarksShareTheRowsReadOnce()
    {
        QTemporaryDir dir;
        auto d = scratch(dir, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        Recordset rs = Recordset::open(d, QStringLiteral("T"), RecordsetType::Dynaset, {}, Fetch::WhenNeeded);
        Recordset other = rs.clone();
        QVERIFY(!rs.isLoaded());
        // The clone reads the rows; a bookmark taken there is good in the original,
        // which still starts on its first row.
        QVERIFY(other.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("c")}));
        QVERIFY(rs.isLoaded());
        const Bookmark b = other.bookmark();
        QCOMPARE(rs.text(0), QStringLiteral("a"));
        rs.setBookmark(b);
        QCOMPARE(rs.text(0), QStringLiteral("c"));
        // A row deleted through the clone is gone for both.
        other.deleteRow();
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(errorOf([&] { rs.setBookmark(b); }), int(errRecordDeleted));
    }

    void requeryAndRefreshReadAnewWhenNeeded()
    {
        QTemporaryDir dir;
        auto d = scratch(dir, {QStringLiteral("a")});
        Recordset rs = Recordset::open(d, QStringLiteral("T"), RecordsetType::Snapshot, {}, Fetch::WhenNeeded);
        QCOMPARE(rs.recordCount(), 1);
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {QStringLiteral("b")});
        QCOMPARE(rs.recordCount(), 1);   // read once, then a copy
        rs.requery();
        QVERIFY(!rs.isLoaded());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(0), QStringLiteral("a"));

        DataControl data(QStringLiteral("SELECT * FROM [T] ORDER BY [Name] DESC"), RecordsetType::Snapshot, d);
        data.setFetch(Fetch::WhenNeeded);
        data.refresh();
        QVERIFY(data.hasRecordset());
        QVERIFY(!data.recordset().isLoaded());
        QCOMPARE(data.recordset().text(0), QStringLiteral("b"));
        // A source that cannot be read fails at the refresh and keeps the old record set.
        data.setRecordSource(QStringLiteral("SELECT * FROM [Missing]"));
        QVERIFY(errorOf([&] { data.refresh(); }) != 0);
        QCOMPARE(data.recordset().recordCount(), 2);

        // Read on opening, as before: a copy of that moment.
        DataControl now(QStringLiteral("T"), RecordsetType::Snapshot, d);
        now.refresh();
        QVERIFY(now.recordset().isLoaded());
    }
};

QTEST_MAIN(TestRecordsetFetch)
#include "tst_recordsetfetch.moc"
