// The database layer: the engine's semantics that the windows rely on.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/password.h"
#include "db/datacontrol.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "tests/support/testsupport.h"

using namespace db;

namespace {

using qortest::errorOf;

std::shared_ptr<Database> scratch(QTemporaryDir& dir)
{
    auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
    d->createTable(TableDef{QStringLiteral("T"),
                            {FieldDef{QStringLiteral("Name"), FieldType::Text, 10, true},
                             FieldDef{QStringLiteral("Info"), FieldType::Memo, 0, true},
                             FieldDef{QStringLiteral("Nr"), FieldType::Long, 4, true}},
                            {IndexDef{QStringLiteral("T_Name"), {QStringLiteral("Name")}, true}}});
    return d;
}

QStringList column(Recordset rs, const QString& field)
{
    QStringList out;
    if (rs.recordCount() == 0) return out;
    rs.moveFirst();
    while (!rs.eof()) {
        out << rs.text(field);
        rs.moveNext();
    }
    return out;
}

void insertNames(Database& d, const QStringList& names)
{
    for (const QString& n : names) d.execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {n});
}

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void openNeverCreatesAndReportsMissingOrDamaged()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("QOR.mdb"));
        QCOMPARE(errorOf([&] { Database::open(missing); }), int(errFileNotFound));
        QVERIFY(!QFile::exists(missing));

        const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        try {
            Database::open(junk);
            QFAIL("a damaged file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(errUnrecognizedFormat));
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(errorOf([&] { Database::create(junk); }), int(errDatabaseExists));
    }

    void exclusiveOpenAgainstAnotherConnectionFailsWith3045()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.mdb"));
        Database::create(path)->close();
        {
            auto holder = Database::open(path, {true, false});
            QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), int(errDatabaseInUse));
            QCOMPARE(errorOf([&] { Database::open(path); }), int(errDatabaseInUse));
        }
        // Once closed, the file can be used again.
        QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), 0);
    }

    void exclusiveOpenAgainstAnotherProcessFailsWith3045()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.mdb"));
        Database::create(path)->close();
        {
            qortest::DatabaseHolder holder(path);
            QVERIFY(holder.holding());
            QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), int(errDatabaseInUse));
        }
        QCOMPARE(errorOf([&] { Database::open(path, {true, false}); }), 0);
    }

    // The mark of what a database holds moves with every change, whoever
    // makes it, and stays while nothing changes; taking it is a read.
    void standMovesWithEveryChangeAndOnlyThen()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a")});
        const Database::Stand leer = Database::Stand();
        Database::Stand s = d->stand();
        QVERIFY(s != leer);
        QVERIFY(d->stand() == s);
        (void)d->query(QStringLiteral("SELECT * FROM [T]"));
        QVERIFY(d->stand() == s);

        // Through this connection: rows, and a table.
        insertNames(*d, {QStringLiteral("b")});
        QVERIFY(d->stand() != s);
        s = d->stand();
        d->execute(QStringLiteral("UPDATE [T] SET [Nr] = 1 WHERE [Name] = 'zz'"));   // no row
        QVERIFY(d->stand() == s);
        d->createIndex(QStringLiteral("T"), IndexDef{QStringLiteral("T_Nr"), {QStringLiteral("Nr")}, false});
        QVERIFY(d->stand() != s);

        // Through another connection.
        s = d->stand();
        auto other = Database::open(dir.filePath(QStringLiteral("t.mdb")));
        other->execute(QStringLiteral("UPDATE [T] SET [Info] = 'x' WHERE [Name] = 'a'"));
        QVERIFY(d->stand() != s);
        s = d->stand();
        QVERIFY(d->stand() == s);

        // Held by another program: it cannot be taken.
        d->close();
        other->close();
        d = Database::open(dir.filePath(QStringLiteral("t.mdb")));
        {
            qortest::DatabaseHolder holder(dir.filePath(QStringLiteral("t.mdb")));
            QVERIFY(holder.holding());
            QCOMPARE(errorOf([&] { d->stand(); }), int(errLocked));
        }
        QCOMPARE(errorOf([&] { d->stand(); }), 0);
    }

    void journalIsDeleteSoACopyOfTheClosedFileIsComplete()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        QCOMPARE(d->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        insertNames(*d, {QStringLiteral("a")});
        d->close();
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("t.mdb")), dir.filePath(QStringLiteral("c.mdb"))));
        auto c = Database::open(dir.filePath(QStringLiteral("c.mdb")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
    }

    void textComparesAndSortsWithoutRegardToCase()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("Zange"), QStringLiteral("MÜLLER"), QStringLiteral("Äpfel"), QStringLiteral("apfel2"),
                         QStringLiteral("Birne"), QStringLiteral("Apfel")});
        const QStringList sorted = column(d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]")), QStringLiteral("Name"));
        QCOMPARE(sorted, (QStringList{QStringLiteral("Apfel"), QStringLiteral("Äpfel"), QStringLiteral("apfel2"),
                                      QStringLiteral("Birne"), QStringLiteral("MÜLLER"), QStringLiteral("Zange")}));
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("müller")}).toInt(), 1);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("apfel")}).toInt(), 1);
        // The unique index counts "zange" as the same name.
        QCOMPARE(errorOf([&] { insertNames(*d, {QStringLiteral("zange")}); }), int(errDuplicateKey));

        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("müller")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("MÜLLER"));
        QCOMPARE(d->scalar(QStringLiteral("SELECT UPPER(?)"), {QStringLiteral("straße müller")}).toString(),
                 QStringLiteral("STRAßE MÜLLER"));
        QCOMPARE(d->scalar(QStringLiteral("SELECT UCase(?)"), {QStringLiteral("äöü")}).toString(), QStringLiteral("ÄÖÜ"));
    }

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
        QTest::newRow("trade upper") << "ELEKTRO" << "ELEKTRO" << true;
    }

    void likeWildcards()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {text});
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] LIKE ?"), {pattern}).toInt(), match ? 1 : 0);
        Recordset rs = d->openRecordset(QStringLiteral("T"));
        QCOMPARE(rs.findFirst(QStringLiteral("[Name] LIKE ?"), {pattern}), match);
    }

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
        rs.setValue(QStringLiteral("Info"), QString(QLatin1String("")));
        rs.update();
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("null"));
        rs.update();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Info] IS NULL")).toInt(), 1);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Info] = ''")).toInt(), 1);
        Recordset again = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        QVERIFY(!isNull(again.value(QStringLiteral("Info"))));   // "leer"
        again.moveNext();
        QVERIFY(isNull(again.value(QStringLiteral("Info"))));    // "null"
        QCOMPARE(again.text(QStringLiteral("Info")), QString());
        QVERIFY(again.findFirst(QStringLiteral("Info IS NULL")));
        QCOMPARE(again.text(QStringLiteral("Name")), QStringLiteral("null"));
    }

    void fieldNamesIgnoreCaseAndSizesAreEnforced()
    {
        qortest::Fixture fx;
        Recordset iv = fx.db()->openRecordset(QStringLiteral("Intervalle"));
        QVERIFY(iv.hasField(QStringLiteral("HÄufigkeit")));
        QVERIFY(iv.hasField(QStringLiteral("häufigkeit")));
        QVERIFY(iv.findFirst(QStringLiteral("Intervall = ?"), {QStringLiteral("wt")}));
        QCOMPARE(iv.value(QStringLiteral("HÄufigkeit")).toInt(), 260);

        Recordset pos = fx.db()->openRecordset(QStringLiteral("ProtokollPositionen"));
        QCOMPARE(pos.fieldSize(QStringLiteral("PlanZeit")), 10);
        QCOMPARE(pos.fieldSize(QStringLiteral("planzeit")), 10);
        QCOMPARE(pos.fieldSize(QStringLiteral("Text")), 255);
        Recordset kat = fx.db()->openRecordset(QStringLiteral("Texte"));
        QCOMPARE(kat.fieldSize(QStringLiteral("BESCHREIBUNG")), 0);

        // Too long: refused with 3163, nothing written.
        pos.addNew();
        pos.setValue(QStringLiteral("TeNummer"), QStringLiteral("0000000009"));
        pos.setValue(QStringLiteral("Objekt"), QStringLiteral("000001"));
        pos.setValue(QStringLiteral("Anweisung"), QStringLiteral("0010"));
        pos.setValue(QStringLiteral("Intervall"), QStringLiteral("123456"));
        QCOMPARE(errorOf([&] { pos.update(); }), int(errFieldTooSmall));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollPositionen]")).toInt(), 0);
        pos.setValue(QStringLiteral("Intervall"), QStringLiteral("10J"));
        pos.update();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollPositionen]")).toInt(), 1);

        // The table itself refuses an over-long value written by SQL.
        QCOMPARE(errorOf([&] {
                     fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Objekt] = ?"), {QStringLiteral("1234567")});
                 }),
                 int(errFieldTooSmall));

        // A memo takes any length.
        kat.addNew();
        kat.setValue(QStringLiteral("FileIndex"), QStringLiteral("0000000001"));
        kat.setValue(QStringLiteral("beschreibung"), QString(5000, QLatin1Char('x')));
        kat.update();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT length([BESCHREIBUNG]) FROM [Texte] WHERE [FileIndex] = ?"),
                                 {QStringLiteral("0000000001")})
                     .toInt(),
                 5000);
        QCOMPARE(errorOf([&] { kat.value(QStringLiteral("Gibtsnicht")); }), int(errItemNotFound));
    }

    void engineErrorNumbers()
    {
        qortest::Fixture fx;
        fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("a"));
        QCOMPARE(errorOf([&] {
                     fx.addPosition(QStringLiteral("0000000001"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("b"));
                 }),
                 int(errDuplicateKey));
        QCOMPARE(errorOf([&] { fx.db()->openRecordset(QStringLiteral("Rückmeldungen2024")); }), int(errTableNotFound));
        QCOMPARE(errorOf([&] { fx.db()->openRecordset(QStringLiteral("SELECT * FROM [Fehlt] WHERE x = ?"), RecordsetType::Dynaset, {1}); }),
                 int(errTableNotFound));
        Recordset empty = fx.db()->openRecordset(QStringLiteral("Auftrag"));
        QVERIFY(empty.bof() && empty.eof());
        QCOMPARE(errorOf([&] { empty.value(QStringLiteral("Jahr")); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.moveFirst(); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.edit(); }), int(errNoCurrentRecord));
        QCOMPARE(errorOf([&] { empty.update(); }), int(errUpdateWithoutEdit));
        QCOMPARE(empty.absolutePosition(), -1);
    }

    void dynasetSeesItsOwnChangesSnapshotIsACopy()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        Recordset snap = d->openRecordset(QStringLiteral("T"), RecordsetType::Snapshot);
        Recordset dyn = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        dyn.addNew();
        dyn.setValue(QStringLiteral("Name"), QStringLiteral("c"));
        dyn.update();
        QCOMPARE(dyn.recordCount(), 3);
        QCOMPARE(dyn.text(QStringLiteral("Name")), QStringLiteral("a"));   // stays on the row it was on
        dyn.setBookmark(dyn.lastModified());
        QCOMPARE(dyn.text(QStringLiteral("Name")), QStringLiteral("c"));
        QVERIFY(dyn.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        dyn.deleteRow();
        QCOMPARE(dyn.recordCount(), 2);
        QVERIFY(!dyn.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        QVERIFY(dyn.noMatch());
        QCOMPARE(column(dyn, QStringLiteral("Name")), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));

        QCOMPARE(snap.recordCount(), 2);
        QCOMPARE(column(snap, QStringLiteral("Name")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(!snap.updatable());
        QCOMPARE(errorOf([&] { snap.edit(); }), int(errReadOnly));
        QCOMPARE(errorOf([&] { snap.addNew(); }), int(errReadOnly));
    }

    // Two record sets over one table (two windows): a row the other one
    // deleted is never written or deleted as if it were there.
    void rowDeletedByAnotherRecordset()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        Recordset eins = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        Recordset zwei = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        QCOMPARE(zwei.recordCount(), 2);   // read with its values
        QVERIFY(eins.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        eins.deleteRow();
        QVERIFY(zwei.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        zwei.edit();
        zwei.setValue(QStringLiteral("Name"), QStringLiteral("neu"));
        QCOMPARE(errorOf([&] { zwei.update(); }), int(errRecordDeleted));
        // The edit stays pending with the typed value; nothing was stored.
        QCOMPARE(int(zwei.editMode()), int(EditMode::Edit));
        QCOMPARE(zwei.text(QStringLiteral("Name")), QStringLiteral("neu"));
        QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
        zwei.cancelUpdate();
        // Deleting it again says so, and the row is gone from this set too.
        QCOMPARE(errorOf([&] { zwei.deleteRow(); }), int(errRecordDeleted));
        QCOMPARE(zwei.recordCount(), 1);
        QCOMPARE(column(zwei, QStringLiteral("Name")), QStringList{QStringLiteral("a")});
        // A row that is there is written as before.
        zwei.moveFirst();
        zwei.edit();
        zwei.setValue(QStringLiteral("Name"), QStringLiteral("a2"));
        zwei.update();
        QCOMPARE(d->scalar(QStringLiteral("SELECT Name FROM T")).toString(), QStringLiteral("a2"));
    }

    // A dynaset over a whole table reads only its row numbers while it is
    // only moved over and written to; the values come with the first one
    // asked for, as the database holds them then. In between: the set's own
    // write by row number (c → c2, the mark holding), then what another
    // program or this program's own connection does, then a write into the
    // second row, which the set never read: it lands unless the row is gone.
    void valuesReadWhenFirstAskedFor_data()
    {
        QTest::addColumn<QString>("dazwischen");
        QTest::addColumn<QStringList>("gezeigt");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QStringList>("gespeichert");
        const QString a = QStringLiteral("a"), b2 = QStringLiteral("b2"), c2 = QStringLiteral("c2");
        QTest::newRow("nichts") << QString() << QStringList{a, b2, c2} << 0 << QStringList{a, b2, c2};
        QTest::newRow("b geändert") << QStringLiteral("UPDATE T SET Name = 'bx' WHERE Name = 'b'")
                                     << QStringList{a, b2, c2} << 0 << QStringList{a, b2, c2};
        QTest::newRow("b gelöscht") << QStringLiteral("DELETE FROM T WHERE Name = 'b'") << QStringList{a, c2}
                                     << int(errRecordDeleted) << QStringList{a, c2};
        QTest::newRow("b gelöscht, ein anderer unter seiner Nummer")
            << QStringLiteral("DELETE FROM T WHERE Name = 'b'; INSERT INTO T (_rowid_, Name) VALUES (2, 'z')")
            << QStringList{a, b2, c2} << 0 << QStringList{a, b2, c2};
        QTest::newRow("eingefügt") << QStringLiteral("INSERT INTO T (Name) VALUES ('d')") << QStringList{a, b2, c2} << 0
                                   << QStringList{a, b2, c2, QStringLiteral("d")};
        QTest::newRow("eigene Verbindung") << QStringLiteral("eigen: UPDATE T SET Nr = 7 WHERE Name = 'a'")
                                           << QStringList{a, b2, c2} << 0 << QStringList{a, b2, c2};
    }
    void valuesReadWhenFirstAskedFor()
    {
        QFETCH(QString, dazwischen);
        QFETCH(QStringList, gezeigt);
        QFETCH(int, fehler);
        QFETCH(QStringList, gespeichert);
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        rs.moveLast();
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("c2"));
        rs.update();
        rs.moveFirst();
        rs.moveNext();
        if (dazwischen.startsWith(QLatin1String("eigen: ")))
            d->execute(dazwischen.mid(7));
        else if (!dazwischen.isEmpty()) {
            QList<qortest::FremdeAnweisung> anweisungen;
            for (const QString& sql : dazwischen.split(QStringLiteral("; "))) anweisungen << qortest::FremdeAnweisung{sql, {}};
            QVERIFY(qortest::anderesProgrammSchreibt(d->path(), anweisungen));
        }
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("b2"));
        QCOMPARE(errorOf([&] { rs.update(); }), fehler);
        if (fehler) {
            // Nothing stored; the edit stays pending, and the row is gone here too.
            QCOMPARE(int(rs.editMode()), int(EditMode::Edit));
            rs.cancelUpdate();
            QVERIFY(!rs.hasCurrent());
        }
        QCOMPARE(column(rs, QStringLiteral("Name")), gezeigt);
        QStringList namen;
        for (const QVariantList& z : d->query(QStringLiteral("SELECT Name FROM T ORDER BY _rowid_"))) namen << z.value(0).toString();
        QCOMPARE(namen, gespeichert);
    }

    // A write by row number rolled back: the values, read afterwards, are
    // the old ones; and a read of them that fails while another process
    // holds the database leaves the set as it was, to read them once free.
    void valuesReadLaterAfterARollbackAndAHeldDatabase()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        {
            Transaction t(*d);
            rs.moveFirst();
            rs.edit();
            rs.setValue(QStringLiteral("Name"), QStringLiteral("a2"));
            rs.update();
        }
        {
            qortest::DatabaseHolder holder(d->path());
            QVERIFY(holder.holding());
            QVERIFY(errorOf([&] { (void)rs.value(QStringLiteral("Name")); }) != 0);
        }
        QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Written again, now with the values read: stored and shown.
        rs.moveFirst();
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("a3"));
        rs.update();
        QCOMPARE(d->scalar(QStringLiteral("SELECT Name FROM T WHERE _rowid_ = 1")).toString(), QStringLiteral("a3"));
        QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{QStringLiteral("a3"), QStringLiteral("b")}));
    }

    // What another program may do to the row "b" between the read and the
    // write, each with the key named, with the key taken from the table's
    // unique index, and without a key (a table without one): the write finds
    // the record by its key or writes nothing and says why; a delete never
    // marks a row deleted that still holds a record.
    void writesFindTheirRecordByItsKey_data()
    {
        QTest::addColumn<QString>("schluessel");   // "genannt", "Index", "keiner"
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("danach");       // Name|Info of every row, by name
        QTest::addColumn<bool>("eineZeile");       // the record set reads "b" alone
        // Who changes it: another program, or another window of this program
        // through the same connection; and whether the record set wrote the
        // row itself before (the same value again), so that it goes on from
        // its own write.
        QTest::addColumn<bool>("eigeneVerbindung");
        QTest::addColumn<bool>("vorherGeschrieben");
        struct Fall {
            const char* aenderung;
            bool loeschen;
            int mitSchluessel;
            int ohne;
            const char* danachMit;
            const char* danachOhne;
        };
        // geloescht: the row deleted; umbenannt: its key changed to "b2";
        // umgebaut: the table rebuilt with a row before it, so that every
        // row number moves; ersetzt: the row deleted and a record "c" with
        // other values given its row number; verdraengt: its key changed to "b2" and a new
        // record takes the key "b"; neu: the row deleted and a record with
        // other values written under its key; feld: another value in a field
        // that is not the key; leer: the field read as NULL (not the key)
        // given the empty text; zwilling: its key changed to "b2" and a copy
        // with every value read filed under "b"; zwillingNachbar: the same,
        // with "a" changed too. A write lands only on a row that holds what
        // was read: with a key, also after a rebuild; without one, only in
        // the row read; never on a twin beside the row read. A record set
        // that reads "b" alone tells a rebuild by another row of the table.
        const Fall faelle[] = {
            {"geloescht", false, errRecordDeleted, errRecordDeleted, "a|", "a|"},
            {"geloescht", true, errRecordDeleted, errRecordDeleted, "a|", "a|"},
            {"umbenannt", false, errRecordChanged, errRecordChanged, "a| b2|", "a| b2|"},
            {"umbenannt", true, errRecordChanged, errRecordChanged, "a| b2|", "a| b2|"},
            {"umgebaut", false, 0, errRecordChanged, "0| a| b|für b", "0| a| b|"},
            {"umgebaut", true, 0, errRecordChanged, "0| a|", "0| a| b|"},
            {"ersetzt", false, errRecordChanged, errRecordChanged, "a| c|anders", "a| c|anders"},
            {"ersetzt", true, errRecordChanged, errRecordChanged, "a| c|anders", "a| c|anders"},
            {"verdraengt", false, errRecordChanged, errRecordChanged, "a| b|fremd b2|", "a| b|fremd b2|"},
            {"verdraengt", true, errRecordChanged, errRecordChanged, "a| b|fremd b2|", "a| b|fremd b2|"},
            {"neu", false, errRecordChanged, errRecordChanged, "a| b|fremd", "a| b|fremd"},
            {"neu", true, errRecordChanged, errRecordChanged, "a| b|fremd", "a| b|fremd"},
            {"feld", false, errRecordChanged, errRecordChanged, "a| b|fremd", "a| b|fremd"},
            {"feld", true, errRecordChanged, errRecordChanged, "a| b|fremd", "a| b|fremd"},
            {"leer", false, errRecordChanged, errRecordChanged, "a| b|", "a| b|"},
            {"leer", true, errRecordChanged, errRecordChanged, "a| b|", "a| b|"},
            {"zwilling", false, errRecordChanged, errRecordChanged, "a| b| b2|", "a| b| b2|"},
            {"zwilling", true, errRecordChanged, errRecordChanged, "a| b| b2|", "a| b| b2|"},
            {"zwillingNachbar", false, errRecordChanged, errRecordChanged, "a|fremd b| b2|", "a|fremd b| b2|"},
            {"zwillingNachbar", true, errRecordChanged, errRecordChanged, "a|fremd b| b2|", "a|fremd b| b2|"},
        };
        for (const bool eigen : {false, true})
            for (const bool vorher : {false, true})
                for (const char* art : {"genannt", "Index", "keiner"})
                    for (const bool eine : {false, true})
                        for (const Fall& f : faelle) {
                            const bool ohne = QLatin1String(art) == QLatin1String("keiner");
                            if (ohne && eine) continue;
                            QTest::addRow("%s%s, %s, %s, %s%s", eigen ? "dieses Programm" : "anderes Programm",
                                          vorher ? " nach eigenem Schreiben" : "", art, f.aenderung,
                                          f.loeschen ? "löschen" : "ändern", eine ? ", eine Zeile gelesen" : "")
                                << QString::fromLatin1(art) << QString::fromLatin1(f.aenderung) << f.loeschen
                                << (ohne ? f.ohne : f.mitSchluessel)
                                << QString::fromUtf8(ohne ? f.danachOhne : f.danachMit) << eine << eigen << vorher;
                        }
    }
    void writesFindTheirRecordByItsKey()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, aenderung);
        QFETCH(bool, loeschen);
        QFETCH(int, fehler);
        QFETCH(QString, danach);
        QFETCH(bool, eineZeile);
        QFETCH(bool, eigeneVerbindung);
        QFETCH(bool, vorherGeschrieben);
        QTemporaryDir dir;
        auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        QList<IndexDef> indexe;
        if (schluessel == QLatin1String("Index")) indexe << IndexDef{QStringLiteral("T_Name"), {QStringLiteral("Name")}, true};
        d->createTable(TableDef{QStringLiteral("T"),
                                {FieldDef{QStringLiteral("Name"), FieldType::Text, 10, true},
                                 FieldDef{QStringLiteral("Info"), FieldType::Memo, 0, true}},
                                indexe});
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        Recordset rs = d->openRecordset(eineZeile ? QStringLiteral("SELECT * FROM T WHERE Name = 'b'")
                                                  : QStringLiteral("SELECT * FROM T ORDER BY Name"),
                                        RecordsetType::Dynaset);
        if (schluessel == QLatin1String("genannt")) rs.setKeyFields({QStringLiteral("Name")});
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        if (vorherGeschrieben) {
            rs.edit();
            rs.setValue(QStringLiteral("Info"), QVariant());
            rs.update();
        }
        const qint64 zeile = d->scalar(QStringLiteral("SELECT _rowid_ FROM T WHERE Name = 'b'")).toLongLong();
        QList<qortest::FremdeAnweisung> anweisungen;
        if (aenderung == QLatin1String("geloescht")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("DELETE FROM T WHERE Name = ?"), {QStringLiteral("b")}};
        } else if (aenderung == QLatin1String("umbenannt")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Name = ? WHERE Name = ?"),
                                                    {QStringLiteral("b2"), QStringLiteral("b")}};
        } else if (aenderung == QLatin1String("umgebaut")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("CREATE TEMP TABLE Alt AS SELECT Name, Info FROM T"), {}}
                        << qortest::FremdeAnweisung{QStringLiteral("DELETE FROM T"), {}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name) VALUES (?)"), {QStringLiteral("0")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name, Info) SELECT Name, Info FROM Alt ORDER BY Name"), {}};
        } else if (aenderung == QLatin1String("verdraengt")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Name = ? WHERE Name = ?"),
                                                    {QStringLiteral("b2"), QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name, Info) VALUES (?, ?)"),
                                                    {QStringLiteral("b"), QStringLiteral("fremd")}};
        } else if (aenderung == QLatin1String("neu")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("DELETE FROM T WHERE Name = ?"), {QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name, Info) VALUES (?, ?)"),
                                                    {QStringLiteral("b"), QStringLiteral("fremd")}};
        } else if (aenderung == QLatin1String("leer")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Info = ? WHERE Name = ?"),
                                                    {QStringLiteral(""), QStringLiteral("b")}};
        } else if (aenderung.startsWith(QLatin1String("zwilling"))) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Name = ? WHERE Name = ?"),
                                                    {QStringLiteral("b2"), QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name, Info) VALUES (?, NULL)"),
                                                    {QStringLiteral("b")}};
            if (aenderung == QLatin1String("zwillingNachbar"))
                anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Info = ? WHERE Name = ?"),
                                                        {QStringLiteral("fremd"), QStringLiteral("a")}};
        } else if (aenderung == QLatin1String("feld")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Info = ? WHERE Name = ?"),
                                                    {QStringLiteral("fremd"), QStringLiteral("b")}};
        } else {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("DELETE FROM T WHERE Name = ?"), {QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (_rowid_, Name, Info) VALUES (?, ?, ?)"),
                                                    {zeile, QStringLiteral("c"), QStringLiteral("anders")}};
        }
        if (eigeneVerbindung) {
            Transaction t(*d);
            for (const qortest::FremdeAnweisung& a : std::as_const(anweisungen)) d->execute(a.sql, a.werte);
            t.commit();
        } else {
            // Another program, in a process of its own.
            QVERIFY(qortest::anderesProgrammSchreibt(d->path(), anweisungen));
        }
        if (aenderung == QLatin1String("umgebaut"))
            QVERIFY(d->scalar(QStringLiteral("SELECT _rowid_ FROM T WHERE Name = 'b'")).toLongLong() != zeile);
        if (loeschen) {
            QCOMPARE(errorOf([&] { rs.deleteRow(); }), fehler);
            QCOMPARE(rs.changedSinceRead(), fehler == errRecordChanged ? int(errRecordChanged) : int(errRecordDeleted));
            // A row that still holds a record stays; a gone one is gone here too.
            QCOMPARE(column(rs, QStringLiteral("Name")).contains(QStringLiteral("b")), fehler == errRecordChanged);
        } else {
            QCOMPARE(rs.changedSinceRead(), fehler);
            // Where the record stands now: under its new key when only the
            // key changed, else nowhere a window may put its cursor.
            const std::optional<QVariantList> jetzt = rs.keyNow();
            const QString erwartet = schluessel == QLatin1String("keiner") ? QString()
                                     : (aenderung == QLatin1String("umbenannt") || aenderung == QLatin1String("verdraengt") ||
                                        aenderung.startsWith(QLatin1String("zwilling")))
                                         ? QStringLiteral("b2")
                                         : aenderung == QLatin1String("umgebaut") ? QStringLiteral("b") : QString();
            QCOMPARE(jetzt ? jetzt->value(0).toString() : QString(), erwartet);
            rs.edit();
            rs.setValue(QStringLiteral("Info"), QStringLiteral("für b"));
            QCOMPARE(errorOf([&] { rs.update(); }), fehler);
            // A refused write stays pending, as typed.
            QCOMPARE(rs.editMode(), fehler ? EditMode::Edit : EditMode::None);
            if (fehler) rs.cancelUpdate();
        }
        QStringList zeilen;
        for (const QVariantList& z : d->query(QStringLiteral("SELECT Name, Info FROM T ORDER BY Name")))
            zeilen << z.value(0).toString() + QLatin1Char('|') + z.value(1).toString();
        QCOMPARE(zeilen.join(QLatin1Char(' ')), danach);
        // A write that found its record again writes it again.
        if (!fehler && !loeschen) {
            rs.edit();
            rs.setValue(QStringLiteral("Info"), QStringLiteral("wieder"));
            rs.update();
            QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE Info = 'wieder'")).toInt(), 1);
        }
        // The row that still holds its record is written as before, also
        // after the record set was read anew.
        if (eineZeile || (!danach.startsWith(QLatin1String("a|")) && !danach.contains(QLatin1String(" a|")))) return;
        rs.requery();
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("a")}));
        rs.edit();
        rs.setValue(QStringLiteral("Info"), QStringLiteral("für a"));
        rs.update();
        QCOMPARE(d->scalar(QStringLiteral("SELECT Info FROM T WHERE Name = 'a'")).toString(), QStringLiteral("für a"));
    }

    // What the record set wrote itself is what it compares with next: the
    // database's defaults, the stored type of a number given as text, a new
    // row's own values, and a rolled-back write that leaves the row as read.
    void ownWritesAreNotTakenForAnothers()
    {
        QTemporaryDir dir;
        auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        d->execute(QStringLiteral("CREATE TABLE T (Name VARCHAR(10) UNIQUE, Zahl INTEGER DEFAULT 7, Info TEXT DEFAULT 'neu')"));
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("a"));
        rs.update();
        rs.setBookmark(rs.lastModified());
        QCOMPARE(rs.value(QStringLiteral("Zahl")).toInt(), 7);
        QCOMPARE(rs.text(QStringLiteral("Info")), QStringLiteral("neu"));
        QCOMPARE(rs.changedSinceRead(), 0);
        rs.edit();
        rs.setValue(QStringLiteral("Zahl"), QStringLiteral("008"));
        rs.update();
        QCOMPARE(rs.value(QStringLiteral("Zahl")), QVariant(qlonglong(8)));
        rs.edit();
        rs.setValue(QStringLiteral("Info"), QStringLiteral("zweimal"));
        rs.update();
        QCOMPARE(d->scalar(QStringLiteral("SELECT Info FROM T WHERE Name = 'a'")).toString(), QStringLiteral("zweimal"));
        {
            Transaction t(*d);
            rs.edit();
            rs.setValue(QStringLiteral("Info"), QStringLiteral("verworfen"));
            rs.update();
        }
        QCOMPARE(rs.text(QStringLiteral("Info")), QStringLiteral("zweimal"));
        QCOMPARE(rs.changedSinceRead(), 0);
        rs.deleteRow();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    }

    // A set that read a change another set of this program then took back
    // (its transaction or its savepoint rolled back) no longer holds what
    // the database holds: its write of that row is refused, a row nobody
    // changed is written, and after a fresh read it writes again.
    void readOfARolledBackChange_data()
    {
        QTest::addColumn<bool>("sicherungspunkt");
        QTest::newRow("Transaktion") << false;
        QTest::newRow("Sicherungspunkt") << true;
    }
    void readOfARolledBackChange()
    {
        QFETCH(bool, sicherungspunkt);
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        Recordset eins = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        std::optional<Transaction> aussen;
        if (sicherungspunkt) aussen.emplace(*d);
        std::optional<Recordset> zwei;
        {
            Transaction t(*d);
            QVERIFY(eins.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
            eins.edit();
            eins.setValue(QStringLiteral("Name"), QStringLiteral("b neu"));
            eins.update();
            zwei = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
            QVERIFY(zwei->findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b neu")}));
        }
        if (aussen) aussen->commit();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM T WHERE Name = 'b'")).toInt(), 1);
        zwei->edit();
        zwei->setValue(QStringLiteral("Name"), QStringLiteral("b zwei"));
        QCOMPARE(errorOf([&] { zwei->update(); }), int(errRecordChanged));
        zwei->cancelUpdate();
        QVERIFY(zwei->findFirst(QStringLiteral("Name = ?"), {QStringLiteral("a")}));
        zwei->edit();
        zwei->setValue(QStringLiteral("Name"), QStringLiteral("a zwei"));
        zwei->update();
        zwei->requery();
        QVERIFY(zwei->findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        zwei->edit();
        zwei->setValue(QStringLiteral("Name"), QStringLiteral("b zwei"));
        zwei->update();
        QCOMPARE(column(*zwei, QStringLiteral("Name")), (QStringList{QStringLiteral("a zwei"), QStringLiteral("b zwei")}));
        // The set whose own write was taken back writes its row again.
        QCOMPARE(eins.text(QStringLiteral("Name")), QStringLiteral("b"));
        QCOMPARE(errorOf([&] { eins.edit(); eins.setValue(QStringLiteral("Name"), QStringLiteral("b eins")); eins.update(); }),
                 int(errRecordChanged));
    }

    // A write that changes other rows too (a trigger another program put
    // on the table): those rows no longer hold what was read.
    void writeThatChangesOtherRows()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b")});
        d->execute(QStringLiteral("CREATE TRIGGER Mit AFTER UPDATE ON T WHEN NEW.Name <> 'a' "
                                  "BEGIN UPDATE T SET Name = 'a mit' WHERE Name = 'a'; END"));
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("b neu"));
        rs.update();
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("a")}));
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("a neu"));
        QCOMPARE(errorOf([&] { rs.update(); }), int(errRecordChanged));
    }

    // A table of another file attached to the connection: another
    // program's commit to that file is seen as well.
    void rowOfAnAttachedFileChangedByAnother()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        const QString anderePfad = dir.filePath(QStringLiteral("anders.mdb"));
        {
            auto a = Database::create(anderePfad);
            a->execute(QStringLiteral("CREATE TABLE U (Name VARCHAR(10), Info TEXT)"));
            a->execute(QStringLiteral("INSERT INTO U (Name, Info) VALUES ('u', NULL)"));
        }
        d->execute(QStringLiteral("ATTACH DATABASE ? AS [anders]"), {anderePfad});
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM U"), RecordsetType::Dynaset);
        QVERIFY(rs.updatable());
        QVERIFY(qortest::anderesProgrammSchreibt(anderePfad, {qortest::FremdeAnweisung{
                                                                 QStringLiteral("UPDATE U SET Info = 'fremd'"), {}}}));
        rs.edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("u neu"));
        QCOMPARE(errorOf([&] { rs.update(); }), int(errRecordChanged));
        QCOMPARE(d->scalar(QStringLiteral("SELECT Name || Info FROM U")).toString(), QStringLiteral("ufremd"));
    }

    // A write that is not read back holds what the database stored too: a
    // number written as text into a memo (which stores numbers as numbers),
    // a text that is not UTF-16, a new row's columns left out.
    void ownWritesHoldWhatWasStored()
    {
        QTemporaryDir dir;
        auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        d->execute(QStringLiteral("CREATE TABLE T (Name VARCHAR(10) UNIQUE, Notiz MEMO, Wert DOUBLE, Ja BOOLEAN, Rest VARCHAR(10))"));
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("a"));
        rs.setValue(QStringLiteral("Notiz"), QStringLiteral("0123"));
        rs.setValue(QStringLiteral("Wert"), 2.5);
        rs.setValue(QStringLiteral("Ja"), 1);
        rs.update();
        rs.setBookmark(rs.lastModified());
        const QVariantList gespeichert = d->query(QStringLiteral("SELECT Name, Notiz, Wert, Ja, Rest FROM T")).value(0);
        for (int i = 0; i < 5; ++i) QCOMPARE(rs.value(i), gespeichert.value(i));
        QCOMPARE(rs.value(QStringLiteral("Notiz")), QVariant(qlonglong(123)));
        QCOMPARE(rs.value(QStringLiteral("Ja")), QVariant(true));
        QCOMPARE(rs.changedSinceRead(), 0);
        rs.edit();
        rs.setValue(QStringLiteral("Rest"), QString(QChar(0xD800)) + QLatin1Char('x'));
        rs.update();
        QCOMPARE(rs.value(QStringLiteral("Rest")), d->scalar(QStringLiteral("SELECT Rest FROM T")));
        QCOMPARE(rs.changedSinceRead(), 0);
        rs.edit();
        rs.setValue(QStringLiteral("Notiz"), QStringLiteral("1e2"));
        rs.setValue(QStringLiteral("Rest"), QStringLiteral("x"));
        rs.update();
        QCOMPARE(rs.value(QStringLiteral("Notiz")), d->scalar(QStringLiteral("SELECT Notiz FROM T")));
        QCOMPARE(rs.changedSinceRead(), 0);
        rs.deleteRow();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    }

    // Every pattern of NULLs among the values read, texts of every length
    // of their UTF-8 form (and one holding a NUL) among the others: a write lands (each value read
    // compared as it is stored), stores the text as SQLite's own UTF-8, and
    // a column changed since the read, filled where it was read as NULL or
    // emptied, refuses the write.
    void writesCompareEveryPatternOfValuesRead()
    {
        QTemporaryDir dir;
        auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        d->execute(QStringLiteral("CREATE TABLE T (Name VARCHAR(10) UNIQUE, A VARCHAR(10), B VARCHAR(10), C VARCHAR(10), "
                                  "D VARCHAR(10), E VARCHAR(10), F VARCHAR(10), Wert VARCHAR(20))"));
        const QString texte[] = {QStringLiteral("abcd"), QStringLiteral("Lager prü"), QStringLiteral("abc€x"),
                                 QStringLiteral("ab") + QString::fromUcs4(U"\U0001D11E") + QStringLiteral("cd"),
                                 QStringLiteral("ÄÖÜß"), QStringLiteral(""), QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
        constexpr int kTexte = int(std::size(texte));
        constexpr int kMuster = 64;
        {
            Transaction tx(*d);
            for (int i = 0; i < kMuster; ++i) {
                QVariantList werte{QStringLiteral("n%1").arg(i)};
                for (int b = 0; b < 6; ++b) werte << (i & (1 << b) ? QVariant(texte[(i + b) % kTexte]) : QVariant());
                d->execute(QStringLiteral("INSERT INTO T (Name, A, B, C, D, E, F) VALUES (?, ?, ?, ?, ?, ?, ?)"), werte);
            }
            tx.commit();
        }
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        auto wert = [&](int i) { return texte[i % kTexte] + QStringLiteral("|") + texte[(i + 1) % kTexte]; };
        for (int runde = 0; runde < 2; ++runde)
            for (int i = 0; i < kMuster; ++i) {
                QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("n%1").arg(i)}));
                rs.edit();
                rs.setValue(QStringLiteral("Wert"), runde == 0 ? wert(i) : wert(i + 1));
                rs.update();
            }
        for (int i = 0; i < kMuster; ++i)
            QCOMPARE(d->scalar(QStringLiteral("SELECT hex(Wert) FROM T WHERE Name = ?"), {QStringLiteral("n%1").arg(i)})
                         .toString(),
                     QString::fromLatin1(wert(i + 1).toUtf8().toHex().toUpper()));
        // Changed since the read: a NULL filled, a text emptied.
        d->execute(QStringLiteral("UPDATE T SET A = 'x' WHERE Name = 'n0'"));
        d->execute(QStringLiteral("UPDATE T SET F = NULL WHERE Name = 'n63'"));
        for (const char* name : {"n0", "n63"}) {
            QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QString::fromLatin1(name)}));
            rs.edit();
            rs.setValue(QStringLiteral("Wert"), QStringLiteral("neu"));
            QCOMPARE(errorOf([&] { rs.update(); }), int(errRecordChanged));
            rs.cancelUpdate();
        }
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM T WHERE Wert = 'neu'")).toInt(), 0);
    }

    void deletingTheCurrentRowAndMovingOnVisitsEveryRow()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        QStringList names;
        for (int i = 0; i < 100; ++i) names << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        insertNames(*d, names);
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        QStringList visited;
        // Delete every second row while walking; every row is visited once.
        int i = 0;
        while (!rs.eof()) {
            visited << rs.text(QStringLiteral("Name"));
            if (i++ % 2 == 0) {
                rs.deleteRow();
                QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Name")); }), int(errRecordDeleted));
            }
            rs.moveNext();
        }
        QCOMPARE(visited, names);
        QCOMPARE(rs.recordCount(), 50);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 50);
        // Finds over the index skip deleted rows.
        QVERIFY(!rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("n000")}));
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("N001")}));
        QCOMPARE(rs.absolutePosition(), 0);
        QVERIFY(rs.findLast(QStringLiteral("Name LIKE ?"), {QStringLiteral("n0*")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("n099"));
        QVERIFY(rs.findPrevious(QStringLiteral("Name LIKE ?"), {QStringLiteral("n0*")}));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("n097"));
    }

    void boundValuesKeepApostrophes()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("O'Brien"), QStringLiteral("x")});
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("o'brien")}).toInt(), 1);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T] WHERE [Name] = ?"), {QStringLiteral("x' OR 'a'='a")}).toInt(), 0);
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] WHERE [Name] = ?"), RecordsetType::Dynaset,
                                        {QStringLiteral("O'Brien")});
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.findFirst(QStringLiteral("[Name] = ?"), {QStringLiteral("O'Brien")}));
        // A criterion with a value written into its text is refused.
        QCOMPARE(errorOf([&] { rs.findFirst(QStringLiteral("Name = 'x'")); }), int(errSyntaxInCriterion));
        QCOMPARE(errorOf([&] { rs.findFirst(QStringLiteral("Name = ?")); }), int(errSyntaxInCriterion));
        QCOMPARE(errorOf([&] { Database::quoteName(QStringLiteral("T] ; DROP TABLE [T")); }), int(errInvalidName));
    }

    void criteriaCombine()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        QVERIFY(rs.findFirst(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Pumpe P1"));
        QVERIFY(rs.findNext(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Motor M1"));
        QVERIFY(!rs.findNext(QStringLiteral("FileAbove = ? AND [FileTyp] = ?"), {QStringLiteral("0000000001"), QStringLiteral("F")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Motor M1"));   // unchanged after no match
        QVERIFY(rs.findFirst(QStringLiteral("NOT (Katalog = ? OR FileTyp = ?) AND FileIndex <> ?"),
                             {QStringLiteral("0"), QStringLiteral("O"), QStringLiteral("LastIndex")}));
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Vorlage Pumpe"));
        QVERIFY(rs.findFirst(QStringLiteral("IdentNr > ? AND IdentNr < ?"), {QStringLiteral("a"), QStringLiteral("n")}));
        QCOMPARE(rs.text(QStringLiteral("IdentNr")), QStringLiteral("M-001"));
    }

    void bookmarksClonesPositions()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [FileIndex]"));
        rs.moveLast();
        QCOMPARE(rs.absolutePosition(), 4);
        const Bookmark last = rs.bookmark();
        rs.moveFirst();
        Recordset other = rs.clone();
        other.setBookmark(last);
        QCOMPARE(other.text(QStringLiteral("FileIndex")), QStringLiteral("LastIndex"));
        other.addNew();
        other.setValue(QStringLiteral("FileIndex"), QStringLiteral("0000000009"));
        other.update();
        QCOMPARE(rs.recordCount(), 6);   // the clone shares the rows
        rs.setAbsolutePosition(1);
        QCOMPARE(rs.text(QStringLiteral("FileIndex")), QStringLiteral("0000000002"));
        rs.movePrevious();
        rs.movePrevious();
        QVERIFY(rs.bof());
        QCOMPARE(errorOf([&] { rs.movePrevious(); }), int(errNoCurrentRecord));
        rs.requery();
        QCOMPARE(rs.recordCount(), 6);
        QCOMPARE(rs.text(QStringLiteral("FileIndex")), QStringLiteral("0000000001"));
    }

    void selectSourcesAreEditableWhenTheyReadOneTable()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Recordset rs = fx.db()->openRecordset(QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE TeNummer = ?"),
                                              RecordsetType::Dynaset, {QStringLiteral("0000000002")});
        QVERIFY(rs.updatable());
        QCOMPARE(rs.recordCount(), 2);
        rs.edit();
        rs.setValue(QStringLiteral("text"), QStringLiteral("Neu"));
        rs.update();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM ProtokollPositionen WHERE Text = 'neu'")).toInt(), 1);
        Recordset distinct = fx.db()->openRecordset(QStringLiteral("SELECT DISTINCT Ausfuehrender FROM ProtokollPositionen"));
        QVERIFY(!distinct.updatable());
        QCOMPARE(distinct.recordCount(), 1);
        Recordset joined = fx.db()->openRecordset(
            QStringLiteral("SELECT k.Text, p.Objekt FROM ProtokollKopf k, ProtokollPositionen p WHERE k.FileIndex = p.TeNummer"));
        QVERIFY(!joined.updatable());
        QCOMPARE(joined.recordCount(), 2);
    }

    void dataControlSwitchesType()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        DataControl data(QStringLiteral("ProtokollKopf"), RecordsetType::Snapshot);
        QCOMPARE(data.recordset().recordCount(), 5);
        QVERIFY(!data.recordset().updatable());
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
            Transaction tx(*d);
            insertNames(*d, {QStringLiteral("b")});
            {
                Transaction inner(*d);
                insertNames(*d, {QStringLiteral("c")});
                inner.commit();
            }
            insertNames(*d, {QStringLiteral("A")});   // duplicate: fails
            tx.commit();
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(errDuplicateKey));
        }
        QCOMPARE(d->transactionLevel(), 0);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM [T]")).toInt(), 1);
        {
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
        Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]"));
        const QStringList vorher{"a", "b", "c"};
        {
            Transaction tx(*d);
            QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("a")}));
            rs.deleteRow();
            {
                Transaction inner(*d);
                QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
                rs.edit();
                rs.setValue(QStringLiteral("Name"), QStringLiteral("b2"));
                rs.update();
                const auto neu = [&rs](const QString& name) {
                    rs.addNew();
                    rs.setValue(QStringLiteral("Name"), name);
                    rs.update();
                };
                {
                    // A third level stored goes with the second, and that
                    // with the first.
                    Transaction dritte(*d);
                    neu(QStringLiteral("e"));
                    dritte.commit();
                }
                {
                    Transaction dritte(*d);
                    QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("e")}));
                    rs.deleteRow();
                }
                QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b2", "c", "e"}));
                {
                    Transaction dritte(*d);
                    QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("e")}));
                    rs.edit();
                    rs.setValue(QStringLiteral("Name"), QStringLiteral("e2"));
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
        QCOMPARE(column(rs, QStringLiteral("Name")), vorher);
        QCOMPARE(rs.recordCount(), 3);
        QVERIFY(rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b")}));
        QVERIFY(!rs.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("b2")}));
        QCOMPARE(column(d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Name]")), QStringLiteral("Name")), vorher);
        // Stored for good, nothing is taken back later.
        {
            Transaction tx(*d);
            rs.moveFirst();
            rs.deleteRow();
            tx.commit();
        }
        {
            Transaction tx(*d);
        }
        QCOMPARE(column(rs, QStringLiteral("Name")), (QStringList{"b", "c"}));
    }

    void tablesCanBeListedCreatedAndDropped()
    {
        qortest::Fixture fx;
        auto d = fx.db();
        const TableDef layout = d->tableDef(QStringLiteral("Auftrag"));
        QCOMPARE(layout.fields.size(), 27);
        QCOMPARE(layout.fields.at(18).name, QStringLiteral("Rückmeldung"));
        TableDef archive = layout;
        archive.name = QStringLiteral("Rückmeldungen2024");
        d->createTable(archive);
        QVERIFY(d->tableExists(QStringLiteral("rückmeldungen2024")));
        QCOMPARE(errorOf([&] { d->createTable(archive); }), int(errTableExists));
        Recordset rs = d->openRecordset(archive.name);
        QCOMPARE(rs.fieldSize(QStringLiteral("Bemerkung")), 255);
        d->dropTable(archive.name);
        QVERIFY(!d->tableNames().contains(archive.name));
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
        QCOMPARE(d->tableNames(), expected);

        // Intervals: 6 short-term, 14 long-term.
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM Intervalle WHERE Typ = 'K'")).toInt(), 6);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM Intervalle WHERE Typ = 'L'")).toInt(), 14);
        QCOMPARE(d->scalar(QStringLiteral("SELECT Abstand FROM Intervalle WHERE Intervall = '3M'")).toInt(), 13);
        QCOMPARE(d->scalar(QStringLiteral("SELECT [HÄufigkeit] FROM Intervalle WHERE Intervall = '7T'")).toInt(), 52);
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM IVA")).toInt(), 0);
        QCOMPARE(d->tableDef(QStringLiteral("IVA")).fields.size(), 54);

        // One counter row per tree table, no entries.
        for (const QString& t : QStringList{QStringLiteral("ProtokollKopf")} + schema::catalogTables()) {
            const auto rows = d->query(QStringLiteral("SELECT FileIndex, FileAbove, FileTyp, Text FROM %1").arg(Database::quoteName(t)));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first(), (QVariantList{QStringLiteral("LastIndex"), QStringLiteral("NONE"), QStringLiteral("X"),
                                                 QStringLiteral("0")}));
        }
        // Catalog extra fields.
        const TableDef texte = d->tableDef(QStringLiteral("Texte"));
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
        QCOMPARE(erf.fields.at(19).type, FieldType::Boolean);

        // The administrator, with a hash and never the password itself.
        const auto users = d->query(QStringLiteral("SELECT Name, [Paßwort], Level FROM [User]"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().at(0).toString(), QStringLiteral("Administrator"));
        QCOMPARE(users.first().at(2).toString(), QStringLiteral("Administrator"));
        const QString stored = users.first().at(1).toString();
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
        f.write("keep");
        f.close();
        QCOMPARE(errorOf([&] { schema::createNewDatabase(path, hashPassword(QStringLiteral("x"))); }), int(errDatabaseExists));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
};

// The test program can also hold a database open for another test process.
QOR_QTEST_MAIN_MIT_HALTER(TestDatabase)

#include "tst_database.moc"
