// Import files the program did not write: damaged Access (Jet) files, SQLite
// files with computed columns and huge values, old-format text files. Each
// is reported as an error within seconds and bounded memory; the program
// goes on.
#include <QtTest>

#include <sqlite3.h>
#include <sys/resource.h>

#include "db/database.h"
#include "db/dberror.h"
#include "exchange/altformat.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "tests/support/testsupport.h"

using namespace exchange;

namespace {

QString fixture(const QString& name)
{
    return qEnvironmentVariable("QOR_TEST_SOURCE_DIR") + QStringLiteral("/tests/exchange/fixtures/fremd/") + name;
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
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    for (const QString& s : statements) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) qWarning() << err;
        sqlite3_free(err);
        QCOMPARE(rc, SQLITE_OK);
    }
    sqlite3_close(db);
}

}  // namespace

class TstFremddateien : public QObject {
    Q_OBJECT

private slots:
    void hostileFilesReported_data();
    void hostileFilesReported();
    void sqliteNamedColumnsCutToTheirField();
    void manyRowsOfOneName();
    void oldFormatReadRecordByRecord();
};

void TstFremddateien::hostileFilesReported_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("tabelle");   // empty: the table list
    QTest::addColumn<int>("fehler");
    // libmdb: a table claiming 4,099 columns; a catalog page that crashes it.
    QTest::newRow("jet columns") << "jet_columns_null.mdb" << "FPdev" << int(db::errUnrecognizedFormat);
    QTest::newRow("jet catalog") << "jet_catalog_crash.mdb" << "" << int(db::errUnrecognizedFormat);
    // Found by the fuzz target: libmdb runs for minutes over its catalog.
    QTest::newRow("jet catalog loop") << "jet_catalog_loop.mdb" << "" << int(db::errUnrecognizedFormat);
    QTest::newRow("jet catalog loop table") << "jet_catalog_loop.mdb" << "FPdev" << int(db::errUnrecognizedFormat);
    QTest::newRow("jet catalog table") << "jet_catalog_crash.mdb" << "ExportObjekte" << int(db::errUnrecognizedFormat);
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
    QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
    QVERIFY2(peakMb(RUSAGE_SELF) < 500, qPrintable(QString::number(peakMb(RUSAGE_SELF))));
    QVERIFY2(peakMb(RUSAGE_CHILDREN) < 500, qPrintable(QString::number(peakMb(RUSAGE_CHILDREN))));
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
    // One character past the field: still seen as too long, never read whole.
    QCOMPARE(t.zeilen[0], QVariantList({"F", "abcdef", "kurz", "7"}));
    QCOMPARE(t.zeilen[1][1].toString(), QString("ab"));
    QCOMPARE(t.zeilen[1][2].toString().size(), 65536);
    QVERIFY(!t.zeilen[1][3].isValid());
    QVERIFY(t.zeilen[2][1].toString().size() <= 6);
    QCOMPARE(t.zeilen[2][3].toString(), QString("Text"));

    // A hidden or computed column anywhere: the table is refused, whatever
    // its place.
    const QString berechnet = fx.folder() + "/berechnet.mdb";
    sqlite(berechnet, {"CREATE TABLE [ExportObjekte] ([FileTyp] VARCHAR(1), [Name] VARCHAR(50), "
                       "[g] TEXT GENERATED ALWAYS AS (upper([Name])) STORED)",
                       "INSERT INTO [ExportObjekte] ([FileTyp], [Name]) VALUES ('F', 'x')"});
    QCOMPARE(qortest::errorOf([&] { TabelleLesen(berechnet, kTabelleObjekte); }), int(db::errUnrecognizedFormat));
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
    const QByteArray inhalt = "M1\r\nEins\r\nM2\r\n" + lang + "\r\nM3\r\n" + genau + "\r\nM4\r\n";
    const altformat::Leseergebnis r = altformat::Lesen(*alt, "MaterialFile", inhalt);
    QCOMPARE(r.datensaetze, 3);
    QCOMPARE(r.fehler, 1);
    QVERIFY(r.abgeschnitten);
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
    QVERIFY(!l.abgeschnitten);
}

QTEST_MAIN(TstFremddateien)
#include "tst_fremddateien.moc"
