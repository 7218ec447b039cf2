// Import files the program did not write: damaged Access (Jet) files, SQLite
// files with computed columns and huge values, old-format text files. Each
// is reported as an error within seconds and bounded memory; the program
// goes on.
#include <QElapsedTimer>
#include <QtTest>

#include <sqlite3.h>
#include <sys/resource.h>

#include "core/hilfsprozess.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/altformat.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace exchange;

namespace {

QString fixture(const QString& name)
{
    return qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/") + name);
}

// Peak resident memory in MB of this process and of the largest helper.
long peakMb(int who)
{
    struct rusage u;
    getrusage(who, &u);
    return u.ru_maxrss / 1024;
}

void sqlite(const QString& path, const QStringList& statements)
{
    QVERIFY(qortest::sqliteAusfuehren(path, statements));
}

}  // namespace

class TstFremddateien : public QObject {
    Q_OBJECT

private slots:
    void hostileFilesReported_data();
    void hostileFilesReported();
    void jetFileOfWholePagesOnly_data();
    void jetFileOfWholePagesOnly();
    void memoLoopReadToItsTurn();
    void declaredSizesCheckedBeforeCounting_data();
    void declaredSizesCheckedBeforeCounting();
    void jetRealReasons_data();
    void jetRealReasons();
    void sqliteNamedColumnsCutToTheirField();
    void manyRowsOfOneName();
    void oldFormatReadRecordByRecord();
    void columnNamesWithPercentReadTheirOwnValues();
    void tableWithoutRowidReadInKeyOrder();
    void unreadableSqliteFilesInTheProgramsWords_data();
    void unreadableSqliteFilesInTheProgramsWords();
    void heldImportFileInTheOneWording();
};

void TstFremddateien::hostileFilesReported_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("tabelle");   // empty: the table list
    QTest::addColumn<int>("fehler");
    // libmdb: a table claiming 4,099 columns; a catalog page that crashes it:
    // the file is damaged.
    QTest::newRow("jet columns") << "jet_columns_null.mdb" << "FPdev" << int(db::errUnrecognizedFormat);
    QTest::newRow("jet catalog") << "jet_catalog_crash.mdb" << "" << int(db::errDatabaseCorrupt);
    QTest::newRow("jet catalog table") << "jet_catalog_crash.mdb" << "ExportObjekte" << int(db::errDatabaseCorrupt);
    // Found by the fuzz target: libmdb runs for minutes over its catalog; the
    // table list's limit ends it, and the message says it took too long.
    QTest::newRow("jet catalog loop") << "jet_catalog_loop.mdb" << "" << int(db::errTimeout);
    QTest::newRow("jet catalog loop table") << "jet_catalog_loop.mdb" << "FPdev" << int(db::errTimeout);
    // A memo whose chain of pages points to itself: read at once, the memo
    // cut where the chain turns back.
    QTest::newRow("jet memo loop") << "jet_memo_loop_export.mdb" << kTabelleObjekte << 0;
    // VARCHAR(2147483647): the size is not counted with.
    QTest::newRow("varchar max") << "varchar_max.mdb" << kTabelleObjekte << 0;
    // SQLite files with a computed column: refused, not read.
    QTest::newRow("membomb") << "membomb.mdb" << kTabelleObjekte << int(db::errUnrecognizedFormat);
    QTest::newRow("membomb2") << "membomb2.mdb" << kTabelleObjekte << int(db::errUnrecognizedFormat);
    QTest::newRow("shift") << "shift.mdb" << kTabelleObjekte << int(db::errUnrecognizedFormat);
}

void TstFremddateien::hostileFilesReported()
{
    QFETCH(QString, datei);
    QFETCH(QString, tabelle);
    QFETCH(int, fehler);
    QVERIFY(QFile::exists(fixture(datei)));
    QElapsedTimer uhr;
    uhr.start();
    const int e = qortest::errorOf([&] {
        if (tabelle.isEmpty())
            Tabellen(fixture(datei));
        else
            TabelleLesen(fixture(datei), tabelle);
    });
    QCOMPARE(e, fehler);
    // The table list's limit is 4 s of the helper's processor time, longer
    // on the clock of a busy computer.
    QVERIFY2(uhr.elapsed() < 4000 * core::kWanduhrFaktor + 1500, qPrintable(QString::number(uhr.elapsed())));
    QVERIFY2(peakMb(RUSAGE_SELF) < 500, qPrintable(QString::number(peakMb(RUSAGE_SELF))));
#ifndef QOR_SANITIZE
    // The helper stays inside its limit of 1 GB of addresses. (A reading
    // that runs without end until its processor time is up grows as far as
    // the processor is fast: about 550 MB on a fast one.) The checking
    // build runs the helper without its memory limit (the sanitizer's
    // shadow memory needs terabytes of addresses).
    QVERIFY2(peakMb(RUSAGE_CHILDREN) < 1024, qPrintable(QString::number(peakMb(RUSAGE_CHILDREN))));
#endif
}

// A Jet file is read only when its size is a whole number of its pages,
// 2048 bytes for Jet 3 and 4096 for the later versions, as the version byte
// of its header gives: one cut short (or with bytes after its last page) is
// refused as damaged by the table list, the form and the rows alike, and
// the reading helper is never started for it.
void TstFremddateien::jetFileOfWholePagesOnly_data()
{
    QTest::addColumn<int>("version");   // the header's version byte
    QTest::addColumn<int>("groesse");
    QTest::addColumn<bool>("ganz");
    QTest::newRow("Jet 3, 41 pages") << 0 << 41 * 2048 << true;
    QTest::newRow("Jet 3, cut in a page") << 0 << 40000 << false;
    QTest::newRow("Jet 3, one byte short") << 0 << 41 * 2048 - 1 << false;
    QTest::newRow("Jet 3, one byte more") << 0 << 41 * 2048 + 1 << false;
    QTest::newRow("Jet 3, its header only") << 0 << 32 << false;
    QTest::newRow("Jet 4, 41 pages of Jet 3") << 1 << 41 * 2048 << false;
    QTest::newRow("Jet 4, 20 pages") << 1 << 20 * 4096 << true;
    QTest::newRow("ACE, 20 pages and a half") << 2 << 41 * 2048 << false;
}

void TstFremddateien::jetFileOfWholePagesOnly()
{
    QFETCH(int, version);
    QFETCH(int, groesse);
    QFETCH(bool, ganz);
    QByteArray inhalt = qortest::fileContents(fixture("jet_memo_loop_export.mdb"));
    QCOMPARE(inhalt.size(), 41 * 2048);
    inhalt[0x14] = char(version);
    inhalt = inhalt.left(groesse);
    inhalt += QByteArray(groesse - inhalt.size(), '\0');
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("fremd.mdb"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    const QString beschaedigt =
        QStringLiteral("Die Datei 'fremd.mdb' kann nicht gelesen werden: die Datei ist beschädigt.");
    for (const QString tabelle : {"", "ExportObjekte"}) {
        // A stand-in for the helper that says it ran.
        qortest::HilfsStub stub("echo $$ > \"$0.pid\"; exit 3");
        for (int weg = 0; weg < (tabelle.isEmpty() ? 1 : 2); ++weg) {
            try {
                if (tabelle.isEmpty())
                    Tabellen(datei);
                else if (weg == 0)
                    TabellenForm(datei, tabelle);
                else
                    TabelleLesen(datei, tabelle);
                QFAIL("read");
            } catch (const db::DbError& e) {
                QCOMPARE(e.number(), int(db::errDatabaseCorrupt));
                if (!ganz) QCOMPARE(e.description(), beschaedigt);
            }
        }
        QCOMPARE(stub.pid() != 0, ganz);
    }
    if (!ganz) QCOMPARE(qortest::errorOf([&] { DateiartVon(datei); }), int(db::errDatabaseCorrupt));
}

void TstFremddateien::memoLoopReadToItsTurn()
{
    const ImportTabelle t = TabelleLesen(fixture("jet_memo_loop_export.mdb"), kTabelleObjekte);
    QCOMPARE(t.spalten, QStringList({"id", "UserName", "InstEmail"}));
    QCOMPARE(t.groessen, QList<int>({0, 255, 0}));
    QCOMPARE(t.zeilen.size(), 8);
    QCOMPARE(t.zeilen[0][1].toString(), QString("Michael Van Canneyt"));
    // The memo column holds no readable text in this file; its looping value
    // (last row) ends empty instead of without end.
    for (const QVariantList& r : t.zeilen) QVERIFY(r[2].toString().isEmpty());
}

// A text column's declared size decides how much of a value is read: one
// character more than the size (or than a report quotes, for a small
// size), never more than a memo's limit, and a size at the top of the int
// range is not counted with.
void TstFremddateien::declaredSizesCheckedBeforeCounting_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<int>("groesse");
    QTest::addColumn<int>("gelesen");
    QTest::newRow("VARCHAR(5)") << "VARCHAR(5)" << 5 << kZitatLaenge + 1;
    QTest::newRow("VARCHAR(80)") << "VARCHAR(80)" << 80 << 81;
    QTest::newRow("VARCHAR(65534)") << "VARCHAR(65534)" << 65534 << 65535;
    QTest::newRow("VARCHAR(65535)") << "VARCHAR(65535)" << 65535 << 65536;
    QTest::newRow("VARCHAR(65536)") << "VARCHAR(65536)" << 65536 << 65536;
    QTest::newRow("VARCHAR(2147483646)") << "VARCHAR(2147483646)" << 2147483646 << 65536;
    QTest::newRow("VARCHAR(2147483647)") << "VARCHAR(2147483647)" << 2147483647 << 65536;
    QTest::newRow("VARCHAR(99999999999)") << "VARCHAR(99999999999)" << 0 << 65536;
    QTest::newRow("TEXT") << "TEXT" << 0 << 65536;
}

void TstFremddateien::declaredSizesCheckedBeforeCounting()
{
    QFETCH(QString, typ);
    QFETCH(int, groesse);
    QFETCH(int, gelesen);
    qortest::Fixture fx;
    const QString datei = fx.folder() + "/groesse.mdb";
    sqlite(datei, {"CREATE TABLE [ExportObjekte] ([Name] " + typ + ")",
                   "INSERT INTO [ExportObjekte] VALUES (printf('%.*c', 70000, 'x'))"});
    const ImportTabelle t = TabelleLesen(datei, kTabelleObjekte);
    QCOMPARE(t.groessen, QList<int>({groesse}));
    QCOMPARE(t.zeilen.size(), 1);
    QCOMPARE(t.zeilen[0][0].toString().size(), gelesen);

    // The hostile file: its one value read, not an empty column.
    const ImportTabelle h = TabelleLesen(fixture("varchar_max.mdb"), kTabelleObjekte);
    QCOMPARE(h.groessen, QList<int>({2147483647}));
    QCOMPARE(h.zeilen, QList<QVariantList>({{"x"}}));
}

// A Jet file the helper gives no answer for: the message says why.
void TstFremddateien::jetRealReasons_data()
{
    QTest::addColumn<QByteArray>("skript");   // empty: no helper at all
    QTest::addColumn<int>("fehler");
    QTest::addColumn<QString>("grund");
    QTest::newRow("helper missing") << QByteArray() << int(db::errIsamNotFound)
                                    << "das Hilfsprogramm zum Lesen fehlt (%1)";
    QTest::newRow("helper crashes") << QByteArray("kill -SEGV $$") << int(db::errDatabaseCorrupt)
                                    << "die Datei ist beschädigt";
    // Its time is processor time: a helper that computes without end.
    QTest::newRow("too long") << QByteArray("while :; do :; done") << int(db::errTimeout)
                              << "das Lesen dauerte zu lange (länger als 4 s)";
}

void TstFremddateien::jetRealReasons()
{
    QFETCH(QByteArray, skript);
    QFETCH(int, fehler);
    QFETCH(QString, grund);
    const QString datei = fixture("jet_memo_loop_export.mdb");
    auto pruefe = [&](const QString& helfer) {
        QElapsedTimer uhr;
        uhr.start();
        try {
            TabelleLesen(datei, kTabelleObjekte);
            QFAIL("read without its helper");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), fehler);
            QCOMPARE(e.description(), "Die Datei 'jet_memo_loop_export.mdb' kann nicht gelesen werden: " +
                                          (grund.contains("%1") ? grund.arg(helfer) : grund) + ".");
        }
        QVERIFY2(uhr.elapsed() < 4000 * core::kWanduhrFaktor + 1500, qPrintable(QString::number(uhr.elapsed())));
    };
    if (skript.isEmpty()) {
        auto stub = qortest::HilfsStub::fehlt();
        pruefe(stub.pfad());
    } else {
        qortest::HilfsStub stub(skript);
        pruefe(stub.pfad());
    }
}

void TstFremddateien::sqliteNamedColumnsCutToTheirField()
{
    qortest::Fixture fx;
    const QString datei = fx.folder() + "/werte.mdb";
    sqlite(datei, {"CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [Name] VARCHAR(5), [Notiz] TEXT, [Zahl] INTEGER)",
                   "INSERT INTO [ExportObjekte] VALUES ('F', 'abcdefghij', 'kurz', 7)",
                   "INSERT INTO [ExportObjekte] VALUES ('O', 'ab', printf('%.*c', 1000000, 'x'), NULL)",
                   "INSERT INTO [ExportObjekte] VALUES ('F', randomblob(3000000), NULL, 'Text')"});
    const ImportTabelle t = TabelleLesen(datei, kTabelleObjekte);
    QCOMPARE(t.spalten, QStringList({"FileTyp", "Name", "Notiz", "Zahl"}));
    QCOMPARE(t.groessen, QList<int>({1, 5, 0, 0}));
    QCOMPARE(t.zeilen.size(), 3);
    // Whole up to what a report quotes, and one character past that or the
    // field: still seen as too long, never read whole.
    QCOMPARE(t.zeilen[0], QVariantList({"F", "abcdefghij", "kurz", "7"}));
    QCOMPARE(t.zeilen[1][1].toString(), QString("ab"));
    QCOMPARE(t.zeilen[1][2].toString().size(), 65536);
    QVERIFY(!t.zeilen[1][3].isValid());
    QVERIFY(t.zeilen[2][1].toString().size() <= kZitatLaenge + 1);
    QCOMPARE(t.zeilen[2][3].toString(), QString("Text"));

    // A hidden or computed column anywhere: the table is refused, whatever
    // its place.
    const QString berechnet = fx.folder() + "/berechnet.mdb";
    sqlite(berechnet, {"CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [Name] VARCHAR(50), "
                       "[g] TEXT GENERATED ALWAYS AS (upper([Name])) STORED)",
                       "INSERT INTO [ExportObjekte] ([FileTyp], [Name]) VALUES ('F', 'x')"});
    QCOMPARE(qortest::errorOf([&] { TabelleLesen(berechnet, kTabelleObjekte); }), int(db::errUnrecognizedFormat));

    // A computed column that may not be empty, whose expression takes a
    // moment per row: SQLite's page check would compute it for each of
    // them, 20 s for the 28 KB of the file. The table list refuses the file
    // at once, in the words of a chosen import file. (The column is made a
    // computed one after the rows are in: an insert would compute it too.)
    const QString teuer = fx.folder() + "/teuer.mdb";
    sqlite(teuer, {"CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [g] TEXT)",
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO [ExportObjekte] ([FileTyp]) SELECT 'F' FROM n",
                   "PRAGMA writable_schema = ON",
                   "UPDATE sqlite_master SET sql = 'CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [g] TEXT GENERATED "
                   "ALWAYS AS (length(hex(zeroblob(4000000 + length([FileTyp]))))) VIRTUAL NOT NULL)' "
                   "WHERE name = 'ExportObjekte'"});
    QElapsedTimer uhr;
    uhr.start();
    try {
        Tabellen(teuer);
        QFAIL("read");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::errUnrecognizedFormat));
        QCOMPARE(e.description(), TextKeineImportdatei(teuer, "Ihre Tabelle 'ExportObjekte' hat berechnete oder verborgene Spalten"));
    }
    QVERIFY2(uhr.elapsed() < 1000, qPrintable(QString::number(uhr.elapsed())));
}

void TstFremddateien::manyRowsOfOneName()
{
    qortest::Fixture fx;
    fx.addKopf("0000000001", "ROOTProtok", "O", "Halle");
    fx.addKopf("0000000002", "0000000001", "F", "Pumpe");
    fx.addKopf("0000000003", "0000000001", "F", "Pumpe( 3)");
    fx.addKopf("0000000005", "ROOTProtok", "O", "Ziel");
    const QString ziel = fx.folder() + "/aus.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, ziel, false);
    ImportTabelle t = TabelleLesen(ziel, kTabelleObjekte);
    QCOMPARE(t.zeilen.size(), 1);
    const QVariantList zeile = t.zeilen[0];
    for (int i = 1; i < 2000; ++i) t.zeilen << zeile;
    // Into the folder that has "Pumpe" and "Pumpe( 3)": every name once.
    fx.addKopf("0000000006", "0000000005", "F", "Pumpe");
    fx.addKopf("0000000007", "0000000005", "F", "Pumpe( 3)");
    const ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", t, false);
    QCOMPARE(r.neu.size(), 2000);
    const auto rows = fx.db()->query("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = '0000000005'");
    QSet<QString> namen;
    for (const auto& row : rows) namen.insert(row.value(0).toString().toCaseFolded());
    QCOMPARE(namen.size(), 2002);
    QVERIFY(namen.contains("pumpe( 2)"));
    QVERIFY(namen.contains("pumpe( 2002)"));
    QVERIFY(!namen.contains("pumpe( 2003)"));
}

void TstFremddateien::oldFormatReadRecordByRecord()
{
    qortest::Fixture fx;
    const QString path = fx.folder() + "/" + altformat::kDateiname;
    altformat::ErzeugeDatenbank(path);
    auto alt = db::Database::shared(path);
    // A line longer than any field: its record fails, the others are stored.
    // The old database's fields hold 255 characters.
    const QByteArray lang(2 * 1024 * 1024, 'x');
    const QByteArray genau(255, 'y');
    const QByteArray inhalt = "M1\r\nEins\r\nM2\r\n" + lang + "\r\nM3\r\n" + genau + "\r\n";
    const altformat::Leseergebnis r = altformat::Lesen(*alt, "MaterialFile", inhalt);
    QCOMPARE(r.datensaetze, 3);
    QCOMPARE(r.fehler, 1);
    // The report names the record left out, its line and its field.
    QCOMPARE(r.abgelehnt, QStringList{"Datensatz 2 (Zeile 4): MaterialBezeichnung hat mehr als 1 MB, die Zeile wurde nicht gelesen"});
    QVERIFY(altformat::Lesemeldung(r).startsWith("2 von insgesamt 3 Datensätzen importiert\n\nNicht übernommen:\nDatensatz 2 "
                                                 "(Zeile 4): MaterialBezeichnung hat mehr als 1 MB"));
    QCOMPARE(alt->scalar("SELECT group_concat([Materialcode], ',') FROM [MaterialFile]").toString(), QString("M1,M3"));
    QCOMPARE(alt->scalar("SELECT length([MaterialBezeichnung]) FROM [MaterialFile] WHERE [Materialcode] = 'M3'").toInt(),
             255);
    // Many empty lines from a file: the records come one by one.
    QTemporaryFile leer;
    QVERIFY(leer.open());
    leer.write(QByteArray(200000, '\n'));
    leer.seek(0);
    const altformat::Leseergebnis l = altformat::Lesen(*alt, "MaterialFile", leer);
    QCOMPARE(l.datensaetze, 100000);
}

// Column names holding "%1" or "%2" go into the SQL text once: each column
// reads its own value, and an extra such column does not spoil the import.
void TstFremddateien::columnNamesWithPercentReadTheirOwnValues()
{
    const ImportTabelle t = TabelleLesen(fixture("col_pct2.mdb"), kTabelleObjekte);
    QCOMPARE(t.zeilen.size(), 1);
    QCOMPARE(t.zeilen[0].value(t.spalte("Opt%2")).toString(), QString("wahr"));
    QCOMPARE(t.zeilen[0].value(t.spalte("Opt51")).toString(), QString("falsch"));

    qortest::Fixture fx;
    fx.addKopf("0000000005", "ROOTProtok", "O", "Ziel");
    const ImportTabelle extra = TabelleLesen(fixture("col_pct1.mdb"), kTabelleObjekte);
    QCOMPARE(extra.spalten.last(), QString("Extra%1"));
    PruefeForm(*fx.db(), extra, false);
    const ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", extra, false);
    QCOMPARE(r.neu.size(), 1);
    QCOMPARE(fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[0]}).toString(),
             QString("Pumpe"));
}

// A table without rowid is read along its primary key, as stored (here
// descending, rows written in another order); a table with rowid along its
// rowid, also when a column is named "rowid".
void TstFremddateien::tableWithoutRowidReadInKeyOrder()
{
    const ImportTabelle export_ = TabelleLesen(fixture("without_rowid.mdb"), kTabelleObjekte);
    QCOMPARE(export_.spalten.size(), 20);
    QCOMPARE(export_.zeilen.size(), 1);
    QCOMPARE(export_.zeilen[0].value(export_.spalte("Name")).toString(), QString("Pumpe"));

    qortest::Fixture fx;
    const QString datei = fx.folder() + "/schluessel.mdb";
    sqlite(datei, {"CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [Name] VARCHAR(50), "
                   "PRIMARY KEY ([Name] DESC)) WITHOUT ROWID",
                   "CREATE INDEX [nachTyp] ON [ExportObjekte] ([FileTyp], [Name])",
                   "INSERT INTO [ExportObjekte] VALUES ('F', 'b'), ('O', 'd'), ('F', 'a'), ('O', 'c')",
                   "CREATE TABLE [Mit] ([rowid] VARCHAR(5), [Name] VARCHAR(5))",
                   "CREATE INDEX [nachRowid] ON [Mit] ([rowid], [Name])",
                   "INSERT INTO [Mit] VALUES ('3', 'x'), ('1', 'y'), ('2', 'z')"});
    QList<QVariantList> erwartet{{"O", "d"}, {"O", "c"}, {"F", "b"}, {"F", "a"}};
    QCOMPARE(TabelleLesen(datei, kTabelleObjekte).zeilen, erwartet);
    erwartet = {{"3", "x"}, {"1", "y"}, {"2", "z"}};
    QCOMPARE(TabelleLesen(datei, "Mit").zeilen, erwartet);
}

// SQLite files that SQLite cannot read: the program's words with the file's
// name, never the engine's.
void TstFremddateien::unreadableSqliteFilesInTheProgramsWords_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<bool>("liste");   // the table list, else the table
    QTest::addColumn<int>("fehler");
    QTest::addColumn<QString>("text");
    // A damaged file is said with what it concerns and what to do.
    const QString beschaedigt =
        "Die Datei 'sqlite_beschaedigt.mdb' kann nicht gelesen werden: die Datei ist beschädigt.";
    const QString fremd = "Die gewählte Datei 'sqlite_fremd.mdb' ist keine Datenbank, die QOR lesen kann: Sie ist "
                          "beschädigt oder hat ein anderes Format. Die Datenbank von QOR ist davon nicht betroffen.";
    QTest::newRow("damaged, table") << "sqlite_beschaedigt.mdb" << false << int(db::errDatabaseCorrupt) << beschaedigt;
    QTest::newRow("foreign, list") << "sqlite_fremd.mdb" << true << int(db::errUnrecognizedFormat) << fremd;
    QTest::newRow("foreign, table") << "sqlite_fremd.mdb" << false << int(db::errUnrecognizedFormat) << fremd;
}

void TstFremddateien::unreadableSqliteFilesInTheProgramsWords()
{
    QFETCH(QString, datei);
    QFETCH(bool, liste);
    QFETCH(int, fehler);
    QFETCH(QString, text);
    try {
        if (liste)
            Tabellen(fixture(datei));
        else
            TabelleLesen(fixture(datei), kTabelleObjekte);
        QFAIL("read");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), fehler);
        QCOMPARE(e.description(), text);
    }
}

// An import file that another program holds is said in the program's one
// wording of a held file, naming the chosen file; once it is free, it is read.
void TstFremddateien::heldImportFileInTheOneWording()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    const QString datei = fx.folder() + "/QOR_Objekte.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, datei, false);
    sqlite3* halter = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(datei).constData(), &halter, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(halter, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; SELECT count(*) FROM sqlite_master",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    for (const bool liste : {true, false}) {
        try {
            if (liste)
                Tabellen(datei);
            else
                TabelleLesen(datei, kTabelleObjekte);
            QFAIL("read");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), int(db::errLocked));
            QCOMPARE(e.description(), db::errorDescription(db::errLocked, "QOR_Objekte.mdb"));
        }
    }
    sqlite3_close(halter);
    QCOMPARE(TabelleLesen(datei, kTabelleObjekte).zeilen.size(), 1);
}

QTEST_MAIN(TstFremddateien)
#include "tst_fremddateien.moc"
