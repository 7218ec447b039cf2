// The database layer: the engine's semantics that the windows rely on.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/password.h"
#include "db/datacontrol.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "tests/db/dbtest.h"
#include "tests/support/testsupport.h"

using namespace db;

namespace {

using qortest::errorOf;
using dbtest::column;
using dbtest::insertNames;
using dbtest::scratch;

}  // namespace

// Qt Test runs each private slot as one test. Most slots build their own database with
// dbtest::scratch in a fresh QTemporaryDir, so no two tests share a file. The others use a
// qortest::Fixture, and their assertions rely on the tables and sample rows that fixture provides.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    // Three rules about opening a file. Opening a missing path throws errFileNotFound and creates
    // nothing. A file with garbage content is refused with errUnrecognizedFormat. Creating over
    // any existing path, even a damaged one, throws errDatabaseExists.
    void openNeverCreatesAndReportsMissingOrDamaged()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("QOR.mdb"));
        // As used throughout, errorOf runs the lambda and yields the number of the DbError it
        // throws. It yields 0 when the call succeeds, which is what the later checks for 0 rely
        // on.
        QCOMPARE(errorOf([&] { Database::open(missing); }), int(errFileNotFound));
        // The path must still be absent afterwards, so open may not fall back to creating a new
        // file.
        QVERIFY(!QFile::exists(missing));

        const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' carry no valid header, so the engine cannot recognize the format.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // A try/catch is used here instead of errorOf so that the exception's description can be
        // checked too, not only its number.
        try {
            Database::open(junk);
            QFAIL("a damaged file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(errUnrecognizedFormat));
            QVERIFY(!e.description().isEmpty());
        }
        // Creating checks whether the path exists before looking at its content, so the junk file
        // counts as an existing database, not as a damaged one.
        QCOMPARE(errorOf([&] { Database::create(junk); }), int(errDatabaseExists));
    }

    // The options {true, false} ask for the exclusive open named in the test. While one connection
    // holds the file that way, both a second exclusive open and a plain open fail with
    // errDatabaseInUse.
    void exclusiveOpenAgainstAnotherConnectionFailsWith3045()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.mdb"));
        // create returns an open connection. Closing it at once leaves the holder below as the
        // only user of the file.
        Database::create(path)->close();
        {
            // The holder lives only until the closing brace. Releasing that last pointer frees the
            // file, which the check for 0 after the block relies on.
            auto holder = Database::open(path, {true, false});
            QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), int(errDatabaseInUse));
            QCOMPARE(errorOf([&] { Database::open(path); }), int(errDatabaseInUse));
        }
        // Once closed, the file can be used again.
        QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), 0);
    }

    // The same check across processes. Per the macro at the end of the file, DatabaseHolder has
    // this test program hold the file open in another process.
    void exclusiveOpenAgainstAnotherProcessFailsWith3045()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.mdb"));
        Database::create(path)->close();
        {
            qortest::DatabaseHolder holder(path);
            // This confirms the other process really holds the file. Without it, a pass below
            // could come from nothing holding the file at all.
            QVERIFY(holder.holding());
            QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), int(errDatabaseInUse));
        }
        // Once the holder's scope has ended, its process has let go, and the exclusive open
        // succeeds.
        QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), 0);
    }

    // The mark of what a database holds moves with every change, whoever
    // makes it, and stays while nothing changes; taking it is a read.
    void standMovesWithEveryChangeAndOnlyThen()
    {
        QTemporaryDir dir;
        // scratch creates t.mdb in dir with table T and its unique index T_Name on Name.
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a")});
        // A default-constructed Stand is the empty mark. A database that already holds a row must
        // report a different one.
        const Database::Stand leer = Database::Stand();
        Database::Stand s = d->stand();
        QVERIFY(s != leer);
        // Taking the mark twice with nothing in between gives equal values. A SELECT is only a
        // read, so it leaves the mark unchanged as well.
        QVERIFY(d->stand() == s);
        (void)d->query(QStringLiteral("SELECT * FROM [T]"));
        QVERIFY(d->stand() == s);

        // Through this connection: rows, and a table.
        insertNames(*d, {QStringLiteral("b")});
        QVERIFY(d->stand() != s);
        s = d->stand();
        // The name 'zz' was never inserted, so this UPDATE touches no row. A statement that
        // changes nothing leaves the mark where it was.
        d->execute(QStringLiteral("UPDATE [T] SET [Nr] = 1 WHERE [Name] = 'zz'"));   // no row
        QVERIFY(d->stand() == s);
        // A schema change such as adding an index moves the mark just as a row change does.
        d->createIndex(QStringLiteral("T"), IndexDef{QStringLiteral("T_Nr"), {QStringLiteral("Nr")}, false});
        QVERIFY(d->stand() != s);

        // Through another connection.
        s = d->stand();
        // A second connection to the same file. Its UPDATE must show up in the mark that d
        // reports.
        auto other = Database::open(dir.filePath(QStringLiteral("t.mdb")));
        other->execute(QStringLiteral("UPDATE [T] SET [Info] = 'x' WHERE [Name] = 'a'"));
        QVERIFY(d->stand() != s);
        s = d->stand();
        QVERIFY(d->stand() == s);

        // Held by another program: it cannot be taken.
        d->close();
        // Both connections are closed so the holder process can take the file. d is then reopened
        // with a plain open.
        other->close();
        d = Database::open(dir.filePath(QStringLiteral("t.mdb")));
        {
            qortest::DatabaseHolder holder(dir.filePath(QStringLiteral("t.mdb")));
            QVERIFY(holder.holding());
            // While another process holds the file, taking the mark fails with errLocked instead
            // of returning a value.
            QCOMPARE(errorOf([&] { d->stand(); }), int(errLocked));
        }
        QCOMPARE(errorOf([&] { d->stand(); }), 0);
    }

    // SQLite's journal_mode "delete" keeps no separate write-ahead file. After close, the single
    // database file holds every committed row, so a plain byte copy opens with the inserted row.
    void journalIsDeleteSoACopyOfTheClosedFileIsComplete()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        QCOMPARE(d->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        insertNames(*d, {QStringLiteral("a")});
        d->close();
        // QFile::copy does not overwrite an existing file. c.mdb is a new name, so the copy must
        // succeed.
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("t.mdb")), dir.filePath(QStringLiteral("c.mdb"))));
        auto c = Database::open(dir.filePath(QStringLiteral("c.mdb")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
    }

    // The names are inserted in mixed order and read back sorted by Name. The expected list Apfel,
    // Äpfel, apfel2 shows that case is ignored and that Ä sorts beside A.
    void textComparesAndSortsWithoutRegardToCase()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("Zange"), QStringLiteral("MÜLLER"), QStringLiteral("Äpfel"), QStringLiteral("apfel2"),
                         QStringLiteral("Birne"), QStringLiteral("Apfel")});
        const QStringList sorted = column(d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]")), QStringLiteral("Name"));
        QCOMPARE(sorted, (QStringList{QStringLiteral("Apfel"), QStringLiteral("Äpfel"), QStringLiteral("apfel2"),
                                      QStringLiteral("Birne"), QStringLiteral("MÜLLER"), QStringLiteral("Zange")}));
        // The lowercase "müller" matches the stored "MÜLLER", so case folding in comparisons
        // covers umlauts as well.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("müller")}).toInt(), 1);
        // A count of 1 means "apfel" matches only "Apfel" and not "Äpfel". Equality keeps Ä apart
        // from A, even though sorting places the two together.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("apfel")}).toInt(), 1);
        // The unique index counts "zange" as the same name.
        QCOMPARE(errorOf([&] { insertNames(*d, {QStringLiteral("zange")}); }), int(errDuplicateKey));

        // A bare table name opens the whole table. findFirst with a bound value follows the same
        // case rule as the SQL query above.
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("müller")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("MÜLLER"));
        // UPPER maps ü to Ü and leaves ß as it is: "straße müller" becomes "STRAßE MÜLLER".
        QCOMPARE(d->scalar(QStringLiteral("SELECT UPPER(?)"), {QStringLiteral("straße müller")}).toString(),
                 QStringLiteral("STRAßE MÜLLER"));
        // UCase is accepted as another name for the same upper-casing.
        QCOMPARE(d->scalar(QStringLiteral("SELECT UCase(?)"), {QStringLiteral("äöü")}).toString(), QStringLiteral("ÄÖÜ"));
    }

    // The rows give the LIKE rules. * matches any run of characters and ? exactly one. # matches
    // one digit. [a-c] is a range that ignores case, and [!b] negates. % and _ are plain
    // characters here, and [*] matches a literal star.
    void likeWildcards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("star") << "Müller" << "m*" << true;
        QTest::newRow("umlaut case") << "MÜLLER" << "*ül*" << true;
        QTest::newRow("question") << "Haus" << "H?us" << true;
        QTest::newRow("question one only") << "Hauus" << "H?us" << false;
        QTest::newRow("hash digit") << "A7" << "A#" << true;
        QTest::newRow("hash not letter") << "AB" << "A#" << false;
        QTest::newRow("range") << "b" << "[a-c]" << true;
        QTest::newRow("range case") << "B" << "[a-c]" << true;
        QTest::newRow("range outside") << "d" << "[a-c]" << false;
        QTest::newRow("negated") << "a" << "[!b]" << true;
        QTest::newRow("negated hit") << "b" << "[!b]" << false;
        QTest::newRow("percent plain") << "100%" << "100%" << true;
        QTest::newRow("percent not wildcard") << "100x" << "100%" << false;
        QTest::newRow("underscore plain") << "a_b" << "a_b" << true;
        QTest::newRow("underscore not wildcard") << "axb" << "a_b" << false;
        QTest::newRow("star bracket literal") << "a*b" << "a[*]b" << true;
        // A pattern without any wildcard must still match identical text.
        QTest::newRow("trade upper") << "ELEKTRO" << "ELEKTRO" << true;
    }

    void likeWildcards()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QTemporaryDir dir;
        auto d = scratch(dir);
        // Each data row runs against a fresh database holding only this one text, so the count is
        // 0 or 1.
        insertNames(*d, {text});
        // Both paths are checked, SQL LIKE through scalar and findFirst on a record set, and they
        // must agree on every row.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ?"), {pattern}).toInt(), match ? 1 : 0);
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QCOMPARE(rs.findFirst(QStringLiteral("[Name] LIKE ?"), {pattern}), match);
    }

    // An unclosed "[" in SQL and an unfinished range "[a-" in a find both throw a DbError with
    // errSyntaxInExpression.
    void malformedPatternIsAnErrorNotACrash()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a")});
        QCOMPARE(errorOf([&] { d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ?"), {QStringLiteral("[")}); }),
                 int(errSyntaxInExpression));
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QCOMPARE(errorOf([&] { rs.findFirst(QStringLiteral("Name LIKE ?"), {QStringLiteral("[a-")}); }), int(errSyntaxInExpression));
    }

    void nullIsDistinctFromTheEmptyText()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("leer"));
        // An empty but non-null QString is stored as '' and not as NULL.
        rs.setValue(QStringLiteral("Info"), QString(QLatin1String("")));
        rs.update();
        rs.addNew();
        // Info is never set on this row, so it stays NULL.
        rs.setValue(QStringLiteral("Name"), QStringLiteral("null"));
        rs.update();
        // Each query counts exactly one row, so NULL and '' are kept apart in the table.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Info] IS NULL")).toInt(), 1);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Info] = ''")).toInt(), 1);
        // Ordering by Name puts "leer" first and "null" second, which the next checks rely on.
        Recordset again = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        QVERIFY(!isNull(again.value(QStringLiteral("Info"))));   // "leer"
        again.moveNext();
        QVERIFY(isNull(again.value(QStringLiteral("Info"))));    // "null"
        // text() turns NULL into empty text. Only value() together with isNull can tell the two
        // rows apart.
        QCOMPARE(again.text(QStringLiteral("Info")), QString());
        QVERIFY(again.findFirst(QStringLiteral("Info IS NULL")));
        QCOMPARE(again.text(QStringLiteral("Name")), QStringLiteral("null"));
    }

    void fieldNamesIgnoreCaseAndSizesAreEnforced()
    {
        // The default Fixture database holds the application's tables, with Intervalle already
        // filled.
        qortest::Fixture fx;
        Recordset iv = fx.db()->openRecordset(QStringLiteral("Intervalle"));
        // Field names are looked up ignoring case, Ä included. "HÄufigkeit" and "häufigkeit" name
        // the same field.
        QVERIFY(iv.hasField(QStringLiteral("HÄufigkeit")));
        QVERIFY(iv.hasField(QStringLiteral("häufigkeit")));
        QVERIFY(iv.findFirst(QStringLiteral("Intervall = ?"), {QStringLiteral("wt")}));
        QCOMPARE(iv.value(QStringLiteral("HÄufigkeit")).toInt(), 260);

        Recordset pos = fx.db()->openRecordset(QStringLiteral("ProtokollPositionen"));
        // fieldSize gives the declared text length under any casing of the name.
        QCOMPARE(pos.fieldSize(QStringLiteral("PlanZeit")), 10);
        QCOMPARE(pos.fieldSize(QStringLiteral("planzeit")), 10);
        QCOMPARE(pos.fieldSize(QStringLiteral("Text")), 255);
        Recordset kat = fx.db()->openRecordset(QStringLiteral("Texte"));
        // A memo field reports size 0, like Info in the scratch table, which is declared with 0.
        QCOMPARE(kat.fieldSize(QStringLiteral("BESCHREIBUNG")), 0);

        // Too long: refused with 3163, nothing written.
        pos.addNew();
        pos.setValue(QStringLiteral("TeNummer"), QStringLiteral("0000000009"));
        pos.setValue(QStringLiteral("Objekt"), QStringLiteral("000001"));
        pos.setValue(QStringLiteral("Anweisung"), QStringLiteral("0010"));
        // "123456" is longer than Intervall allows, so update throws errFieldTooSmall and the
        // count below stays 0.
        pos.setValue(QStringLiteral("Intervall"), QStringLiteral("123456"));
        QCOMPARE(errorOf([&] { pos.update(); }), int(errFieldTooSmall));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollPositionen]")).toInt(), 0);
        // After the failed update the new row is still pending with its other values. Setting a
        // shorter interval and calling update again stores it.
        pos.setValue(QStringLiteral("Intervall"), QStringLiteral("10J"));
        pos.update();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollPositionen]")).toInt(), 1);

        // The table itself refuses an over-long value written by SQL.
        QCOMPARE(errorOf([&] {
                     // The limit is kept by the table itself and not only by Recordset. A
                     // 7-character Objekt written through SQL fails in the same way.
                     fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Objekt] = ?"), {QStringLiteral("1234567")});
                 }),
                 int(errFieldTooSmall));

        // A memo takes any length.
        kat.addNew();
        kat.setValue(QStringLiteral("FileIndex"), QStringLiteral("0000000001"));
        // 5000 characters go into the memo through a lowercase field name. length() reads back all
        // 5000.
        kat.setValue(QStringLiteral("beschreibung"), QString(5000, QLatin1Char('x')));
        kat.update();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT length([BESCHREIBUNG]) FROM [Texte] WHERE [FileIndex] = ?"),
                                 {QStringLiteral("0000000001")})
                     .toInt(),
                 5000);
        // Reading a field the record set lacks throws errItemNotFound.
        QCOMPARE(errorOf([&] { kat.value(QStringLiteral("Gibtsnicht")); }), int(errItemNotFound));
    }

    void engineErrorNumbers()
    {
        qortest::Fixture fx;
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("a"));
        QCOMPARE(errorOf([&] {
                     // The second row repeats the first three arguments and differs only in the
                     // last. The insert fails with errDuplicateKey.
                     fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("b"));
                 }),
                 int(errDuplicateKey));
        // No such table exists in a new database, so opening it throws errTableNotFound.
        QCOMPARE(errorOf([&] { fx.db()->openRecordset(QStringLiteral("Rückmeldungen2024")); }), int(errTableNotFound));
        // The same error comes from a parameterized SELECT that names a missing table.
        QCOMPARE(errorOf([&] { fx.db()->openRecordset(QStringLiteral("SELECT * FROM [Fehlt] WHERE x = ?"), RecordsetType::Dynaset, {1}); }),
                 int(errTableNotFound));
        Recordset empty = fx.db()->openRecordset(QStringLiteral("Auftrag"));
        // Auftrag holds no rows in a new database. An empty record set is at both BOF and EOF.
        QVERIFY(empty.bof() && empty.eof());
        // On an empty record set, reading a value, moveFirst and edit all throw
        // errNoCurrentRecord. update without a pending edit throws errUpdateWithoutEdit.
        QCOMPARE(errorOf([&] { empty.value(QStringLiteral("Jahr")); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.moveFirst(); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.edit(); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.update(); }), int(errUpdateWithoutEdit));
        // absolutePosition is -1 when there is no current row.
        QCOMPARE(empty.absolutePosition(), -1);
    }

    void dynasetSeesItsOwnChangesSnapshotIsACopy()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        // The snapshot is opened before the dynaset makes its changes. It must keep showing only a
        // and b.
        Recordset snap = d->openRecordset(QStringLiteral("T"), RecordsetType::Snapshot);
        Recordset dyn = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        dyn.addNew();
        dyn.setValue(QStringLiteral("Name"), QStringLiteral("c"));
        dyn.update();
        // The dynaset counts its own added row at once.
        QCOMPARE(dyn.recordCount(), 3);
        QCOMPARE(dyn.text(QStringLiteral("Name")), QStringLiteral("a"));   // stays on the row it was on
        // lastModified is a bookmark to the row just added. Setting it moves the dynaset from a to
        // c.
        dyn.setBookmark(dyn.lastModified());
        QCOMPARE(dyn.text(QStringLiteral("Name")), QStringLiteral("c"));
        QVERIFY(dyn.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        dyn.deleteRow();
        QCOMPARE(dyn.recordCount(), 2);
        // b has been deleted, so the find fails and noMatch reports that.
        QVERIFY(!dyn.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        QVERIFY(dyn.noMatch());
        QCOMPARE(column(dyn, QStringLiteral("Name")), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));

        QCOMPARE(snap.recordCount(), 2);
        QCOMPARE(column(snap, QStringLiteral("Name")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // A snapshot is read-only: edit and addNew both throw errReadOnly.
        QVERIFY(!snap.updatable());
        QCOMPARE(errorOf([&] { snap.edit(); }), int(errReadOnly));
        QCOMPARE(errorOf([&] { snap.addNew(); }), int(errReadOnly));
    }

    void deletingTheCurrentRowAndMovingOnVisitsEveryRow()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        QStringList names;
        // arg(i, 3, 10, '0') pads to three digits, so i = 7 gives "n007" and the names run n000 to
        // n099 in sort order.
        for (int i = 0; i < 100; ++i) names << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        insertNames(*d, names);
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        QStringList visited;
        // Delete every second row while walking; every row is visited once.
        int i = 0;
        while (!rs.eof()) {
            visited << rs.text(QStringLiteral("Name"));
            // Rows at even visiting positions are deleted: n000, n002, …, n098, 50 rows in all.
            if (i++ % 2 == 0) {
                rs.deleteRow();
                // Right after deleteRow the current row is the deleted one, and reading it throws
                // errRecordDeleted. moveNext still goes on to the following row.
                QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Name")); }), int(errRecordDeleted));
            }
            rs.moveNext();
        }
        // visited equals all 100 names, so deleting while walking neither skips nor repeats a row.
        QCOMPARE(visited, names);
        QCOMPARE(rs.recordCount(), 50);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 50);
        // Finds over the index skip deleted rows.
        QVERIFY(!rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("n000")}));
        // "N001" finds n001 despite the case. Its position is 0 because absolutePosition counts
        // only the remaining rows.
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("N001")}));
        QCOMPARE(rs.absolutePosition(), 0);
        // findLast searches from the end. n099 sits at an odd position and was kept.
        QVERIFY(rs.findLast(QStringLiteral("Name LIKE ?"), {QStringLiteral("n0*")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("n099"));
        // n098 was deleted, so findPrevious from n099 lands on n097.
        QVERIFY(rs.findPrevious(QStringLiteral("Name LIKE ?"), {QStringLiteral("n0*")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("n097"));
    }

    void boundValuesKeepApostrophes()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("O'Brien"), QStringLiteral("x")});
        // The bound value keeps its apostrophe and matches "O'Brien" regardless of case.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("o'brien")}).toInt(), 1);
        // The whole text is one bound value. No name equals it, so the count is 0.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("x' OR 'a'='a")}).toInt(), 0);
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] WHERE [Name] = ?"), RecordsetType::Dynaset,
                                        {QStringLiteral("O'Brien")});
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.findFirst(QStringLiteral("[Name] = ?"), {QStringLiteral("O'Brien")}));
        // A criterion with a value written into its text is refused.
        QCOMPARE(errorOf([&] { rs.findFirst(QStringLiteral("Name = 'x'")); }), int(errSyntaxInCriterion));
        // A ? without a matching value is refused with the same error.
        QCOMPARE(errorOf([&] { rs.findFirst(QStringLiteral("Name = ?")); }), int(errSyntaxInCriterion));
        // quoteName refuses a name that contains brackets with errInvalidName instead of wrapping
        // it.
        QCOMPARE(errorOf([&] { Database::quoteName(QStringLiteral("T] ; DROP TABLE [T")); }), int(errInvalidName));
    }

    void criteriaCombine()
    {
        // SampleRows fills the fixture with the rows that the finds below expect.
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        // Bare and bracketed field names may be mixed in one AND criterion.
        QVERIFY(rs.findFirst(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Pumpe P1"));
        QVERIFY(rs.findNext(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Motor M1"));
        // There is no third match. The find returns false and leaves the current row where it was.
        QVERIFY(!rs.findNext(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Motor M1"));   // unchanged after no match
        // NOT, OR, <> and parentheses combine. The condition FileIndex <> 'LastIndex' keeps that
        // row out of the result.
        QVERIFY(rs.findFirst(QStringLiteral("NOT (Katalog = ? OR FileTyp = ?) AND FileIndex <> ?"),
                             {QStringLiteral("0"), QStringLiteral("O"), QStringLiteral("LastIndex")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Vorlage Pumpe"));
        // In a binary comparison, "M-001" is less than "a" because uppercase letters come first.
        // The match shows that < and > also ignore case.
        QVERIFY(rs.findFirst(QStringLiteral("IdentNr > ? AND IdentNr < ?"), {QStringLiteral("a"), QStringLiteral("n")}));
        QCOMPARE(rs.text(QStringLiteral("IdentNr")), QStringLiteral("M-001"));
    }

    void bookmarksClonesPositions()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [FileIndex]"));
        rs.moveLast();
        // Positions count from 0, so the fifth and last of the 5 rows is at 4.
        QCOMPARE(rs.absolutePosition(), 4);
        const Bookmark last = rs.bookmark();
        rs.moveFirst();
        // The clone is made while rs is on the first row. A bookmark taken from rs still works on
        // the clone.
        Recordset other = rs.clone();
        other.setBookmark(last);
        QCOMPARE(other.text(QStringLiteral("FileIndex")), QStringLiteral("LastIndex"));
        other.addNew();
        other.setValue(QStringLiteral("FileIndex"), QStringLiteral("0000000009"));
        other.update();
        // The clone works on the same rows, so the row it adds is counted in rs: 5 + 1 = 6.
        QCOMPARE(rs.recordCount(), 6);   // the clone shares the rows
        rs.setAbsolutePosition(1);
        QCOMPARE(rs.text(QStringLiteral("FileIndex")), QStringLiteral("0000000002"));
        // The first movePrevious goes from position 1 to 0, and the second goes to BOF. Moving
        // back once more from BOF throws errNoCurrentRecord.
        rs.movePrevious();
        rs.movePrevious();
        QVERIFY(rs.bof());
        QCOMPARE(errorOf([&] { rs.movePrevious(); }), int(errNoCurrentRecord));
        // requery runs the source again. The count stays 6 and the current row is the first one,
        // 0000000001.
        rs.requery();
        QCOMPARE(rs.recordCount(), 6);
        QCOMPARE(rs.text(QStringLiteral("FileIndex")), QStringLiteral("0000000001"));
    }

    void selectSourcesAreEditableWhenTheyReadOneTable()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE TeNummer = ?"),
                                              RecordsetType::Dynaset, {QStringLiteral("0000000002")});
        // A SELECT over one table with a bound value gives an updatable record set.
        QVERIFY(rs.updatable());
        QCOMPARE(rs.recordCount(), 2);
        rs.edit();
        // The field is named "text" in lowercase and still addresses Text.
        rs.setValue(QStringLiteral("text"), QStringLiteral("Neu"));
        rs.update();
        // The SQL comparison 'neu' matches the stored "Neu". A count of 1 shows the edit changed
        // only the current row of the two.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM ProtokollPositionen WHERE Text = 'neu'")).toInt(), 1);
        Recordset distinct = fx.db()->openRecordset(QStringLiteral("SELECT DISTINCT Ausfuehrender FROM ProtokollPositionen"));
        // DISTINCT gives a read-only record set. The sample rows hold a single Ausfuehrender
        // value.
        QVERIFY(!distinct.updatable());
        QCOMPARE(distinct.recordCount(), 1);
        Recordset joined = fx.db()->openRecordset(
            QStringLiteral("SELECT k.Text, p.Objekt FROM ProtokollKopf k, ProtokollPositionen p WHERE k.FileIndex = p.TeNummer"));
        // A join over two tables also gives a read-only record set.
        QVERIFY(!joined.updatable());
        QCOMPARE(joined.recordCount(), 2);
    }

    void dataControlSwitchesType()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The DataControl is given only a source and a type, yet it finds rows in the fixture's
        // database.
        DataControl data(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        QCOMPARE(data.recordset().recordCount(), 5);
        QVERIFY(!data.recordset().updatable());
        // Each change of type or source is followed by refresh before the record set is read
        // again.
        data.setRecordsetType(RecordsetType::Dynaset);
        data.refresh();
        QVERIFY(data.recordset().updatable());
        data.setRecordSource(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [IdentNr] = ?"), {QStringLiteral("p-001")});
        data.refresh();
        QCOMPARE(data.recordset().recordCount(), 1);
    }

    void transactionIsAllOrNothing()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a")});
        try {
            // The inner commit only hands its row over to the outer transaction. When the
            // duplicate throws, tx is destroyed uncommitted during unwinding, and b and c are
            // taken back together.
            Transaction tx(*d);
            insertNames(*d, {QStringLiteral("b")});
            {
                Transaction inner(*d);
                insertNames(*d, {QStringLiteral("c")});
                inner.commit();
            }
            // Under the case-insensitive unique index, "A" repeats "a".
            insertNames(*d, {QStringLiteral("A")});   // duplicate: fails
            tx.commit();
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(errDuplicateKey));
        }
        // After the unwinding no transaction is left open, and only "a" remains in T.
        QCOMPARE(d->transactionLevel(), 0);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
        {
            // A transaction that is committed keeps its row: the count goes from 1 to 2.
            Transaction tx(*d);
            insertNames(*d, {QStringLiteral("b")});
            tx.commit();
        }
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 2);
    }

    // A record set that added, changed and deleted rows inside a
    // transaction that is rolled back shows what the database holds again:
    // an inner level rolled back takes only its own changes back, an inner
    // level stored goes with the outer one.
    void rollbackPutsTheRecordsetsRowsBack()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // This record set is used across every transaction level below. It must show the
        // rolled-back state again without being opened anew.
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        const QStringList vorher{"a", "b", "c"};
        {
            Transaction tx(*d);
            QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("a")}));
            // Level 1 deletes "a".
            rs.deleteRow();
            {
                Transaction inner(*d);
                QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
                rs.edit();
                rs.setValue(QStringLiteral("Name"), QStringLiteral("b2"));
                rs.update();
                // neu adds a row with the given name through rs, inside whichever transaction is
                // open at the time.
                const auto neu = [&rs](const QString& name) {
                    rs.addNew();
                    rs.setValue(QStringLiteral("Name"), name);
                    rs.update();
                };
                {
                    // A third level stored goes with the second, and that
                    // with the first.
                    Transaction dritte(*d);
                    // The "e" added in level 3 is committed into level 2, so it lives or dies with
                    // level 2.
                    neu(QStringLiteral("e"));
                    dritte.commit();
                }
                {
                    Transaction dritte(*d);
                    QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("e")}));
                    // This level 3 is never committed, so at the brace the deletion is undone and
                    // "e" is back, as the next check shows.
                    rs.deleteRow();
                }
                QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "c", "e"}));
                {
                    Transaction dritte(*d);
                    QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("e")}));
                    rs.edit();
                    rs.setValue(QStringLiteral("Name"), QStringLiteral("e2"));
                    // Level 3 renames e to e2, and level 4 then adds f and commits into level 3.
                    // Rolling back level 3 undoes both, which leaves b2, c, e.
                    rs.update();
                    {
                        Transaction vierte(*d);
                        neu(QStringLiteral("f"));
                        vierte.commit();
                    }
                    QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "c", "e2", "f"}));
                    // (rolled back here: the fourth level stored in it with it)
                }
                QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "c", "e"}));
                rs.moveFirst();
                while (!rs.eof() && rs.text(QStringLiteral("Name")) != QLatin1String("e")) rs.moveNext();
                rs.deleteRow();
                inner.commit();
            }
            {
                // This second level 2 adds d and deletes c, then ends without commit. Only these
                // two changes are undone, and b2 and c remain.
                Transaction inner(*d);
                rs.addNew();
                rs.setValue(QStringLiteral("Name"), QStringLiteral("d"));
                rs.update();
                QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("c")}));
                rs.deleteRow();
                QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "d"}));
                // (rolled back here)
            }
            QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "c"}));
        }
        // The outer transaction is never committed. Every change from every level is undone, so
        // the record set shows a, b, c again.
        QCOMPARE(column(rs, QStringLiteral("Name")), vorher);
        QCOMPARE(rs.recordCount(), 3);
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        QVERIFY(!rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b2")}));
        // A freshly opened record set sees the same rows, so the database itself was rolled back
        // too.
        QCOMPARE(column(d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]")), QStringLiteral("Name")), vorher);
        // Stored for good, nothing is taken back later.
        {
            Transaction tx(*d);
            rs.moveFirst();
            // The first row, "a", is deleted and committed.
            rs.deleteRow();
            tx.commit();
        }
        {
            // Rolling back a later, empty transaction must not bring "a" back. Only b and c
            // remain.
            Transaction tx(*d);
        }
        QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b", "c"}));
    }

    void tablesCanBeListedCreatedAndDropped()
    {
        qortest::Fixture fx;
        auto d = fx.db();
        // Auftrag's layout has 27 fields, and the one at zero-based index 18 is Rückmeldung.
        const TableDef layout = d->tableDef(QStringLiteral("Auftrag"));
        QCOMPARE(layout.fields.size(), 27);
        QCOMPARE(layout.fields.at(18).name, QStringLiteral("Rückmeldung"));
        TableDef archive = layout;
        archive.name = QStringLiteral("Rückmeldungen2024");
        // A copy of the layout under a new name creates a second table with the same fields.
        d->createTable(archive);
        // tableExists ignores case, ü included.
        QVERIFY(d->tableExists(QStringLiteral("rückmeldungen2024")));
        // Creating the same table again fails with errTableExists.
        QCOMPARE(errorOf([&] { d->createTable(archive); }), int(errTableExists));
        Recordset rs = d->openRecordset(archive.name);
        // The copy keeps the field sizes, so Bemerkung is still 255.
        QCOMPARE(rs.fieldSize(QStringLiteral("Bemerkung")), 255);
        d->dropTable(archive.name);
        QVERIFY(!d->tableNames().contains(archive.name));
        // Dropping a table that is already gone throws errTableNotFound.
        QCOMPARE(errorOf([&] { d->dropTable(archive.name); }), int(errTableNotFound));
    }

    void newDatabaseContent()
    {
        qortest::Fixture fx;
        auto d = fx.db();
        QStringList expected{QStringLiteral("User"), QStringLiteral("ProtokollKopf"), QStringLiteral("ProtokollPositionen"),
                             QStringLiteral("ProtokollPositionenBuffer")};
        expected << schema::catalogTables();
        expected << QStringLiteral("WartungsfreieZeit") << QStringLiteral("Intervalle") << QStringLiteral("IVA")
                 << QStringLiteral("Auftrag") << QStringLiteral("Erfassung");
        // tableNames lists the tables in exactly this order, with the catalog tables between
        // ProtokollPositionenBuffer and WartungsfreieZeit.
        QCOMPARE(d->tableNames(), expected);

        // Intervals: 6 short-term, 14 long-term.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM Intervalle WHERE Typ = 'K'")).toInt(), 6);
        // Together with the 6 of type K, this gives 20 rows in Intervalle.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM Intervalle WHERE Typ = 'L'")).toInt(), 14);
        QCOMPARE(d->scalar(QStringLiteral("SELECT Abstand FROM Intervalle WHERE Intervall = '3M'")).toInt(), 13);
        QCOMPARE(d->scalar(QStringLiteral("SELECT [HÄufigkeit] FROM Intervalle WHERE Intervall = '7T'")).toInt(), 52);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM IVA")).toInt(), 0);
        // IVA starts empty but is laid out with 54 fields.
        QCOMPARE(d->tableDef(QStringLiteral("IVA")).fields.size(), 54);

        // One counter row per tree table, no entries.
        for (const QString& t : QStringList{QStringLiteral("ProtokollKopf")} + schema::catalogTables()) {
            // quoteName brackets each table name before it is put into the query text. Every tree
            // table must hold exactly one row, with these four values.
            const auto rows = d->query(QStringLiteral("SELECT FileIndex, FileAbove, FileTyp, Text FROM %1").arg(Database::quoteName(t)));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first(), (QVariantList{QStringLiteral("LastIndex"), QStringLiteral("NONE"), QStringLiteral("X"),
                                                 QStringLiteral("0")}));
        }
        // Catalog extra fields.
        const TableDef texte = d->tableDef(QStringLiteral("Texte"));
        // Field positions count from 0, so index 4 is the fifth field.
        QCOMPARE(texte.fields.at(4).name, QStringLiteral("Standardintervall"));
        QCOMPARE(texte.fields.at(5).name, QStringLiteral("BESCHREIBUNG"));
        QCOMPARE(texte.fields.at(3).size, 255);
        QCOMPARE(d->tableDef(QStringLiteral("Gewerke")).fields.at(3).size, 30);
        QCOMPARE(d->tableDef(QStringLiteral("Gewerke")).fields.size(), 5);

        // Field order where windows address fields by position.
        const TableDef kopf = d->tableDef(QStringLiteral("ProtokollKopf"));
        QCOMPARE(kopf.fields.size(), 23);
        QCOMPARE(kopf.fields.at(4).name, QStringLiteral("Text"));
        QCOMPARE(kopf.fields.at(22).name, QStringLiteral("KeineWartungWocheBis2"));
        QCOMPARE(d->tableDef(QStringLiteral("ProtokollPositionenBuffer")).fields.size(), 13);
        const TableDef erf = d->tableDef(QStringLiteral("Erfassung"));
        QCOMPARE(erf.fields.size(), 21);
        // The field at index 19 of Erfassung is a Boolean.
        QCOMPARE(erf.fields.at(19).type, FieldType::Boolean);

        // The administrator, with a hash and never the password itself.
        const auto users = d->query(QStringLiteral("SELECT Name, [Paßwort], Level FROM [User]"));
        // A new database holds a single user, named Administrator with level Administrator.
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().at(0).toString(), QStringLiteral("Administrator"));
        QCOMPARE(users.first().at(2).toString(), QStringLiteral("Administrator"));
        const QString stored = users.first().at(1).toString();
        // The stored value must count as a hash and must not contain the administrator password.
        // It must verify only against that password and not against another word.
        QVERIFY(isPasswordHash(stored));
        QVERIFY(!stored.contains(QLatin1String(qortest::Fixture::kAdminPassword)));
        QVERIFY(verifyPassword(QString::fromLatin1(qortest::Fixture::kAdminPassword), stored));
        QVERIFY(!verifyPassword(QStringLiteral("GEHEIM"), stored));
    }

    void newDatabaseToolKeepsAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The existing file holds the 4 bytes "keep".
        f.write("keep");
        f.close();
        // createNewDatabase refuses an existing path with errDatabaseExists.
        QCOMPARE(errorOf([&] { schema::createNewDatabase(path, hashPassword(QStringLiteral("x"))); }), int(errDatabaseExists));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file's content is still exactly "keep", so nothing was written to it.
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
};

// The test program can also hold a database open for another test process.
QOR_QTEST_MAIN_MIT_HALTER(TestDatabase)

#include "tst_database.moc"
