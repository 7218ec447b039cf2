// The database layer against odd input: LIKE rules that follow the text
// order, one statement per call, table names with umlauts in any case, field
// sizes in characters, an all-or-nothing new database, and the text
// functions as an extension loaded by another SQLite program.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "db/recordset.h"
#include "db/schema.h"
#include "tests/support/testsupport.h"

using namespace db;

namespace {

using qortest::errorOf;

// Makes a fresh database inside dir with one table T holding a single Text field Name of size 10;
// several tests below rely on that size, and dir must stay alive for as long as the returned
// database is used.
std::shared_ptr<Database> scratch(QTemporaryDir& dir)
{
    auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
    d->createTable(TableDef{QStringLiteral("T"), {FieldDef{QStringLiteral("Name"), FieldType::Text, 10, true}}, {}});
    return d;
}

// Concatenates n copies of s, so n of zero or less gives an empty string; the data rows use it to
// build long texts and patterns.
QString repeated(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

class TestDbHardening : public QObject {
    Q_OBJECT

private slots:
    // Each row holds one stored text, one pattern and whether they must match. The patterns use *
    // for any run, ? for one character, # for one digit, [x-y] for a range and [!x-y] for its
    // negation.
    void likeFollowsTheTextOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        // "Äpfel" sorts between "Apfel" and "Baer": a range takes it as ORDER BY does.
        QTest::newRow("umlaut in range") << "Äpfel" << "[a-c]*" << true;
        // The range is matched without regard to case, so an upper-case range still takes a
        // lower-case umlaut.
        QTest::newRow("umlaut in upper range") << "äpfel" << "[A-C]*" << true;
        QTest::newRow("umlaut outside range") << "Öl" << "[a-c]*" << false;
        QTest::newRow("umlaut in negated range") << "Äpfel" << "[!a-c]*" << false;
        // ß and ss count as equal in either direction, yet ß stays one character for ?; "Stras*"
        // matches because a single s may take half of ß, while "Strasss*" and "Strase" ask for a
        // count of s that ß cannot give.
        QTest::newRow("ß as ss") << "Straße" << "STRASSE" << true;
        QTest::newRow("ss as ß") << "STRASSE" << "straße" << true;
        QTest::newRow("ß as ß") << "Straße" << "STRAßE" << true;
        QTest::newRow("ß one character") << "Straße" << "Stra?e" << true;
        QTest::newRow("ß not one s") << "Straße" << "Strase" << false;
        QTest::newRow("ß half by s") << "Straße" << "Stras*" << true;
        QTest::newRow("ß half by star") << "Straße" << "*se" << true;
        QTest::newRow("ß not three s") << "Straße" << "Strasss*" << false;
        QTest::newRow("hash ASCII digit") << "A7" << "A#" << true;
        // # takes only the ASCII digits 0 to 9, so a digit of another script and a superscript two
        // fail.
        QTest::newRow("hash no other digit") << QStringLiteral("A\u0663") << "A#" << false;
        QTest::newRow("hash no superscript") << QStringLiteral("A\u00B2") << "A#" << false;
        // The emoji is one character but two UTF-16 units, so ? must take the whole code point for
        // x?y to match.
        QTest::newRow("question one character beyond 16 bit") << QStringLiteral("x\U0001F600y") << "x?y" << true;
        // Twelve stars against 31 characters make many ways to split the text; the no-match twin
        // below has the same stars and lacks the final b, so every split has to be tried and
        // rejected.
        QTest::newRow("many stars match") << repeated(QStringLiteral("a"), 30) + QStringLiteral("b") << repeated(QStringLiteral("*a"), 12) + QStringLiteral("b") << true;
        // 39 copies of "a?" take 78 of the 80 characters, and the closing * takes the last "ab".
        QTest::newRow("long pattern") << repeated(QStringLiteral("ab"), 40) << repeated(QStringLiteral("a?"), 39) + QStringLiteral("*") << true;
        // Each "a#" needs a digit after an a, but every a in the text is followed by b, so the row
        // fails whatever the ß does.
        QTest::newRow("long pattern ß") << repeated(QStringLiteral("ab"), 40) + QStringLiteral("Straße") << repeated(QStringLiteral("*a#"), 30) + QStringLiteral("*strasse") << false;
        QTest::newRow("long pattern ß half") << repeated(QStringLiteral("ab"), 40) + QStringLiteral("Straße") << repeated(QStringLiteral("*a?"), 30) + QStringLiteral("*stras*e") << true;
        QTest::newRow("many stars no match") << repeated(QStringLiteral("a"), 30) << repeated(QStringLiteral("*a"), 12) + QStringLiteral("b") << false;
    }

    // Each row is checked on two paths, SQL LIKE through scalar and Recordset::findFirst, and both
    // must give the same answer. The field size of 255 leaves room for the longest text, 86
    // characters.
    void likeFollowsTheTextOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QTemporaryDir dir;
        auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        d->createTable(TableDef{QStringLiteral("T"), {FieldDef{QStringLiteral("Name"), FieldType::Text, 255, true}}, {}});
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {text});
        // The table holds exactly one row, so the count is either 1 or 0.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ?"), {pattern}).toInt(), match ? 1 : 0);
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QCOMPARE(rs.findFirst(QStringLiteral("[Name] LIKE ?"), {pattern}), match);
    }

    void likeRefusesWhatItCannotDo()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        // The stored 'a%' is what "a!%" would match if ESCAPE were honoured; the test expects the
        // error and no count.
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('a%')"));
        // An escape character would be silently ignored: refused instead.
        QCOMPARE(errorOf([&] { d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ? ESCAPE '!'"), {QStringLiteral("a!%")}); }),
                 int(errSyntaxInExpression));
        // A range running downwards is malformed.
        QCOMPARE(errorOf([&] { d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ?"), {QStringLiteral("[c-a]")}); }),
                 int(errSyntaxInExpression));
    }

    // A call takes exactly one statement and exactly as many values as it has placeholders. Two
    // values for one ? are refused, and so is a second statement after a semicolon, on both
    // execute and query.
    void executeRunsOneStatementWithItsValues()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        QCOMPARE(errorOf([&] { d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {QStringLiteral("a"), QStringLiteral("b")}); }),
                 int(errSyntaxInExpression));
        QCOMPARE(errorOf([&] { d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('a'); DROP TABLE [T]")); }),
                 int(errSyntaxInExpression));
        QCOMPARE(errorOf([&] { d->query(QStringLiteral("SELECT 1; DELETE FROM [T]")); }), int(errSyntaxInExpression));
        // The table still exists and is still empty, so neither the DROP nor the DELETE ran, and
        // no refused INSERT added a row.
        QVERIFY(d->tableExists(QStringLiteral("T")));
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 0);
        // A closing semicolon and a comment are no second statement.
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?); -- eins"), {QStringLiteral("a")});
        // Only the one row "a" came from the statement that ends in a semicolon and a comment.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
        // Nested transactions still roll back to their savepoint.
        Transaction outer(*d);
        {
            // inner leaves its scope without a commit, so its insert of 'b' is undone. The count
            // of 1 after outer.commit shows the outer transaction still committed.
            Transaction inner(*d);
            d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES ('b')"));
        }
        outer.commit();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
    }

    // Table names compare without regard to case, including Ü and ü. Lookup, creation, definition,
    // indexing, opening and dropping all resolve the other spelling to the stored table.
    void tableNamesMatchWithoutRegardToCaseOfUmlauts()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        TableDef archive{QStringLiteral("Rückmeldungen2024"), {FieldDef{QStringLiteral("Wert"), FieldType::Text, 20, true}}, {}};
        d->createTable(archive);
        const QString other = QStringLiteral("RÜCKMELDUNGEN2024");
        // storedTableName returns the spelling used at creation, not the one asked for.
        QCOMPARE(d->storedTableName(other), archive.name);
        QVERIFY(d->tableExists(other));
        QCOMPARE(errorOf([&] { d->createTable(TableDef{other, archive.fields, {}}); }), int(errTableExists));
        QCOMPARE(d->tableDef(other).fields.size(), 1);
        QCOMPARE(d->tableDef(other).fields.first().size, 20);
        d->createIndex(other, IndexDef{QStringLiteral("R2024_Wert"), {QStringLiteral("Wert")}, false});
        Recordset rs = d->openRecordset(other);
        rs.addNew();
        rs.setValue(QStringLiteral("Wert"), QStringLiteral("x"));
        rs.update();
        // A bracketed name in lower case resolves to the same table, which now holds the one
        // record added through the upper-case name.
        QCOMPARE(d->openRecordset(QStringLiteral("[rückmeldungen2024]")).recordCount(), 1);
        d->dropTable(other);
        // The check uses the original spelling, so it proves that dropping under the other case
        // removed that same table.
        QVERIFY(!d->tableExists(archive.name));
    }

    // Sizes count characters, not UTF-16 units. Ten emoji are 20 units and still fit the
    // 10-character field on both the Recordset and the SQL path, while eleven characters fail on
    // both.
    void fieldSizesCountCharactersOnBothPaths()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);   // [Name] holds 10 characters
        const QString ten = repeated(QStringLiteral("\U0001F600"), 10);   // 20 UTF-16 units
        const QString eleven = ten + QStringLiteral("x");
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), ten);
        rs.update();
        d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {ten});
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), eleven);
        QCOMPARE(errorOf([&] { rs.update(); }), int(errFieldTooSmall));
        // Discards the rejected new record so that only the SQL path is tested next.
        rs.cancelUpdate();
        QCOMPARE(errorOf([&] { d->execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {eleven}); }), int(errFieldTooSmall));
        // Two rows remain, the ten-character ones; neither eleven-character attempt left a row.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 2);
    }

    void newDatabaseIsAllOrNothingAndPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
        // A hash too long for its field fails the last step: nothing is left.
        QCOMPARE(errorOf([&] { schema::createNewDatabase(path, QString(300, QLatin1Char('x'))); }), int(errFieldTooSmall));
        // Hidden is included so that a leftover dot file beside the database would also show up
        // and fail the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        schema::createNewDatabase(path, QStringLiteral("$argon2id$hash"))->close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("QOR.mdb")});
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther;
        // The new file grants no read or write to group or others, while the owner can still read
        // it.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
        auto d = Database::open(path);
        schema::checkProgramDatabase(*d);
        // A successful creation leaves exactly one row in [User].
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [User]")).toInt(), 1);
    }

    // A database of an older version gets the indexes it lacks; its rows and
    // the indexes it has stay.
    void missingIndexesAreAdded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
        auto d = schema::createNewDatabase(path, QStringLiteral("$argon2id$hash"));
        // Lists the index names in sorted order, so two calls can be compared directly. The LIKE
        // uses * as its wildcard, so 'sqlite*' drops SQLite's own index names.
        const auto indexe = [&] {
            QStringList n;
            for (const QVariantList& r : d->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                                 "AND name NOT LIKE 'sqlite*' ORDER BY name")))
                n << r.value(0).toString();
            return n;
        };
        const QStringList alle = indexe();
        QVERIFY(alle.contains(QStringLiteral("Erfassung_Schluessel")));
        d->execute(QStringLiteral("DROP INDEX [Erfassung_Schluessel]"));
        // A row is added after the drop, so the re-added index has to be built over existing data,
        // and the count below shows the row kept.
        d->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES ('P1','A','00001')"));
        schema::addMissingIndexes(*d);
        QCOMPARE(indexe(), alle);
        schema::addMissingIndexes(*d);   // a second time changes nothing
        QCOMPARE(indexe(), alle);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [Erfassung]")).toInt(), 1);
    }

    void programTablesAreRequired()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        // A database without the program's tables is refused with errUnrecognizedFormat.
        QCOMPARE(errorOf([&] { schema::checkProgramDatabase(*d); }), int(errUnrecognizedFormat));
    }

    void journalThatCannotBeCreatedRefusesTheOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.mdb"));
        // The file is created and its handle closed before the directory takes the journal's name.
        scratch(dir)->close();
        // Something else stands where the journal must go.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t.mdb-journal")));
        // The open must fail with error number 3051 instead of going on without a journal.
        QCOMPARE(errorOf([&] { Database::open(path); }), 3051);
    }

    void extensionOpensTheDatabaseInAPlainSqlite()
    {
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY2(!sqlite.isEmpty(), "the sqlite3 tool is missing (Debian package sqlite3)");
        // The extension is looked for beside the test binary. .so is appended only for the
        // existence check; .load gets the path without a suffix.
        const QString extension = QCoreApplication::applicationDirPath() + QStringLiteral("/libqorsqlite");
        QVERIFY(QFile::exists(extension + QStringLiteral(".so")));
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The fixture's database is closed so that the external sqlite3 process opens the file
        // alone.
        fx.db()->close();

        // Stdout and stderr are joined and trimmed, so both the error text and the query results
        // can be compared as one string. Each run waits at most 20 seconds.
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(sqlite, args);
            p.waitForFinished(20000);
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
        };
        // The four statements print one line each: the integrity result, two counts and one text,
        // giving the four expected lines below.
        const QString sql = QStringLiteral(
            "PRAGMA integrity_check;"
            "SELECT count(*) FROM ProtokollKopf WHERE Text = 'PUMPE p1';"
            "SELECT count(*) FROM ProtokollPositionen WHERE Text LIKE '*PRÜFEN';"
            "SELECT Text FROM ProtokollKopf WHERE FileTyp <> 'X' ORDER BY Text LIMIT 1;");
        // Without the extension the stock tool cannot even check the file.
        QVERIFY(run({fx.dbPath(), QStringLiteral("PRAGMA integrity_check;")}).contains(QStringLiteral("no such collation sequence")));
        // -cmd runs the .load before the SQL argument, so the extension is in place for every
        // statement.
        QCOMPARE(run({fx.dbPath(), QStringLiteral("-cmd"), QStringLiteral(".load ") + extension, sql}),
                 QStringLiteral("ok\n1\n1\nHalle 1"));
    }
};

// Runs the slots under a QCoreApplication without a GUI, which also provides the
// applicationDirPath used to find the extension.
QTEST_GUILESS_MAIN(TestDbHardening)
#include "tst_dbhardening.moc"
