// The record set's writes against the changes of others (another program,
// another window of this program, a rollback, a trigger): a write lands only
// on a row that still holds what the set read, and a set that read only its
// row numbers reads the values when one is first asked for.
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "db/recordset.h"
#include "db/schema.h"
#include "tests/db/dbtest.h"
#include "tests/support/testsupport.h"

using namespace db;

namespace {

using dbtest::column;
using dbtest::insertNames;
using dbtest::scratch;
using qortest::errorOf;

}  // namespace

class TestSchreibregel : public QObject {
    Q_OBJECT

private slots:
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

    // A row added to a set that has read only its row numbers, then renamed
    // by another program, which files a copy of it under its old name: the
    // next write of it compares, asks a neighbour row whether the table was
    // rebuilt (so the other rows' values are read first), takes the copy for
    // a twin and is refused; nothing is stored.
    void rowAddedToASetWithoutValues()
    {
        QTemporaryDir dir;
        auto d = scratch(dir);
        insertNames(*d, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        Recordset rs = d->openRecordset(QStringLiteral("T"), RecordsetType::Dynaset);
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("d"));
        rs.update();
        QVERIFY(qortest::anderesProgrammSchreibt(
            d->path(), {qortest::FremdeAnweisung{QStringLiteral("UPDATE T SET Name = 'dx' WHERE Name = 'd'"), {}},
                        qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (Name) VALUES ('d')"), {}}}));
        rs.setBookmark(rs.lastModified());
        rs.edit();
        rs.setValue(QStringLiteral("Nr"), 5);
        QCOMPARE(errorOf([&] { rs.update(); }), int(errRecordChanged));
        rs.cancelUpdate();
        QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM T WHERE Nr = 5")).toInt(), 0);
        QCOMPARE(column(rs, QStringLiteral("Name")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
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
        // with "a" changed too; gleichNeu: the row deleted and a record with
        // every value read written under its key, at a new row number. A
        // write lands only on a row that holds what was read: with a key,
        // also after a rebuild; without one, only in the row read; never on
        // a twin beside the row read, nor on a record written in place of
        // the row read while the table stands as read. A record set that
        // reads "b" alone tells a rebuild by another row of the table.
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
            {"gleichNeu", false, errRecordChanged, errRecordDeleted, "a| b|", "a| b|"},
            {"gleichNeu", true, errRecordChanged, errRecordDeleted, "a| b|", "a| b|"},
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
        } else if (aenderung == QLatin1String("gleichNeu")) {
            anweisungen << qortest::FremdeAnweisung{QStringLiteral("CREATE TEMP TABLE Neu AS SELECT max(_rowid_) + 1 AS r FROM T"), {}}
                        << qortest::FremdeAnweisung{QStringLiteral("DELETE FROM T WHERE Name = ?"), {QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO T (_rowid_, Name) SELECT r, ? FROM Neu"),
                                                    {QStringLiteral("b")}}
                        << qortest::FremdeAnweisung{QStringLiteral("DROP TABLE Neu"), {}};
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

};

QOR_QTEST_MAIN_MIT_HALTER(TestSchreibregel)
#include "tst_schreibregel.moc"
