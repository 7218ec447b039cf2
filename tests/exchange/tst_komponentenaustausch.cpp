// Export of components to Access and Excel files and their import back into
// a folder of the plant structure, as plain functions.
#include <QtTest>

#include "core/clock.h"
#include "core/dateiordner.h"
#include "core/docopener.h"
#include "core/frmLogin.h"
#include "exchange/arbeitsmappe.h"
#include "exchange/dateiwahl.h"
#include <sys/stat.h>
#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/accessdatei.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "exchange/positionsaustausch.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"

#include <sqlite3.h>

using namespace exchange;

namespace {

QString tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList namenIn(db::Database& db, const QString& ordner)
{
    QStringList r;
    for (const auto& row : db.query("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = ? ORDER BY [FileIndex]", {ordner}))
        r << row.value(0).toString();
    return r;
}

// A plant folder "0000000001" with a folder and two components; Pumpe has
// three positions, written out of order.
void anlage(qortest::Fixture& fx)
{
    fx.addKopf("0000000001", "ROOTProtok", "O", "Halle");
    fx.addKopf("0000000002", "0000000001", "F", "Pumpe", "0", "ID-7");
    fx.addKopf("0000000003", "0000000001", "F", "Motor");
    fx.addKopf("0000000004", "0000000001", "O", "Schrank");
    fx.addKopf("0000000005", "ROOTProtok", "O", "Ziel");
    fx.db()->execute("UPDATE [ProtokollKopf] SET [BezugsJahr] = '2024', [BezugsWoche] = '07', [Kostenstelle] = '' "
                     "WHERE [FileIndex] = '0000000002'");
    fx.addPosition("0000000002", "000020", "0010", "Lager prüfen");
    fx.addPosition("0000000002", "000010", "0020", "Öl wechseln");
    fx.addPosition("0000000002", "000010", "0010", "Sichtprüfung");
}

}  // namespace

class TstKomponentenaustausch : public QObject {
    Q_OBJECT

private slots:
    void accessExportReadByStockTool();
    void roundTripNamesAndPositions();
    void existingFileNeverTouched();
    void leftoversBesideANewExport_data();
    void leftoversBesideANewExport();
    void writeFailingHalfWay_data();
    void writeFailingHalfWay();
    void formCheck_data();
    void formCheck();
    void numberRule_data();
    void numberRule();
    void nameRule_data();
    void nameRule();
    void nameRuleAtRandom();
    void countsAndOneTransaction();
    void valuesThatDoNotFit();
    void numbersThatDoNotFit_data();
    void numbersThatDoNotFit();
    void jetFileListedAndRefused();
    void excelExportCells();
    void exportFilesForOtherUsers();
    void workbookNumbersAndKeys();
    void workbookFailureNamesFile();
    void saveDialogSuffixAndFolder();
    void openWorkbookWithoutProgram();
};

void TstKomponentenaustausch::accessExportReadByStockTool()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/aus.mdb";
    QCOMPARE(ExportKomponentenAccess(*fx.db(), {"0000000002", "0000000004", "0000000099"}, ziel, true), 5);
    QVERIFY(QFile::exists(ziel));
    QCOMPARE(QDir(fx.folder()).entryList(QDir::Hidden | QDir::Files).filter(".aus.mdb").size(), 0);
    // Entry row, then the positions by Objekt and Anweisung; the folder as one row.
    QCOMPARE(tool("sqlite3", {ziel, "SELECT Satzart || '|' || ifnull(Objekt_Name,'') || '|' || "
                                    "ifnull(Auftragsposition_Objekt,'') || ifnull(Auftragsposition_Anweisung,'') "
                                    "FROM ExportAuftraege"}),
             QString("1|Pumpe|\n2||0000100010\n2||0000100020\n2||0000200010\n1|Schrank|"));
    // Empty master data are Null; no collation of the program in the file.
    QCOMPARE(tool("sqlite3", {ziel, "SELECT count(*) FROM ExportAuftraege WHERE Objekt_Kostenstelle IS NULL"}), QString("5"));
    const QString schema = tool("sqlite3", {ziel, ".schema"});
    QVERIFY(!schema.contains("COLLATE", Qt::CaseInsensitive));
    QVERIFY(schema.contains("[Objekt_Name] VARCHAR(50)"));
    QCOMPARE(TabelleLesen(ziel, kTabelleAuftraege).spalten.size(), 33);

    const QString objekte = fx.folder() + "/obj.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, objekte, false);
    const ImportTabelle t = TabelleLesen(objekte, kTabelleObjekte);
    QCOMPARE(t.spalten.size(), 20);
    QCOMPARE(t.spalten.mid(0, 4), QStringList({"FileTyp", "Name", "BezugsJahr", "BezugsWoche"}));
}

void TstKomponentenaustausch::roundTripNamesAndPositions()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/aus.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002", "0000000003"}, ziel, true);
    const ImportTabelle t = TabelleLesen(ziel, kTabelleAuftraege);
    PruefeForm(*fx.db(), t, true);
    for (int run = 1; run <= 3; ++run) {
        const ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", t, true);
        QCOMPARE(r.zeilen, 5);
        QCOMPARE(r.fehler, 0);
        QCOMPARE(r.neu.size(), 2);
        // The IdentNr is carried by Pumpe already: cleared and counted.
        QCOMPARE(r.identGeleert, 1);
        int style = -1;
        QCOMPARE(ImportMeldung(r, true, style), QString("Alle 5 Objekte und Auftragspositionen wurden übernommen. "
                                                        "1 Ident-Nummer war schon vergeben und wurde geleert"));
        QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?", {r.neu[0]}).toInt(), 3);
        QCOMPARE(fx.db()->scalar("SELECT [BezugsWoche] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[0]}).toString(),
                 QString("07"));
    }
    QCOMPARE(namenIn(*fx.db(), "0000000005"),
             QStringList({"Pumpe", "Motor", "Pumpe( 2)", "Motor( 2)", "Pumpe( 3)", "Motor( 3)"}));
    // Keys come from the counter row, which stands past the last.
    const QString last = fx.db()->scalar("SELECT max([FileIndex]) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toString();
    QVERIFY(fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'").toLongLong() > last.toLongLong());
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000005' AND [Katalog] = '0'").toInt(), 6);
    // Into the template branch: templates.
    const ImportErgebnis v = ImportKomponenten(*fx.db(), "ROOTKatalo", t, true);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = 'ROOTKatalo' AND [Katalog] = '1'").toInt(),
             v.neu.size());
}

void TstKomponentenaustausch::existingFileNeverTouched()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/da.mdb";
    {
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    QCOMPARE(qortest::errorOf([&] { ExportKomponentenAccess(*fx.db(), {"0000000002"}, ziel, false); }),
             int(db::errDatabaseExists));
    QCOMPARE(qortest::errorOf([&] { ExportKomponentenExcel(*fx.db(), {"0000000002"}, ziel, false, true); }),
             int(db::errDatabaseExists));
    QCOMPARE(qortest::fileContents(ziel), QByteArray("alt"));
    // A failure while writing leaves no file behind.
    const QString kaputt = fx.folder() + "/kaputt.mdb";
    QVERIFY(qortest::errorOf([&] {
                AccessDateiSchreiber w(kaputt);
                w.tabelle("T", {Spalte{"A", 1, false}});
                w.zeile({QString()});
            }) != 0);
    QCOMPARE(QDir(fx.folder()).entryList(QDir::Hidden | QDir::Files).filter("kaputt").size(), 0);
    QVERIFY(!GueltigerTabellenname("a]b"));
    QVERIFY(!GueltigerTabellenname("sqlite_master"));
    QVERIFY(GueltigerTabellenname("Pumpe  -  0000000002"));
    // The live database under another name is the same file.
    const QString link = fx.folder() + "/link.mdb";
    QVERIFY(QFile::link(fx.dbPath(), link));
    QVERIFY(IstProgrammdatenbank(link));
    QVERIFY(!IstProgrammdatenbank(ziel));
}

// Beside the name chosen for a new export lies what a file of that name
// left when it was deleted: the rollback journal of a write that was cut
// off, or its write-ahead log with commits that never reached the file.
// They belong to no file any more: the new file is read back whole and as
// written, nothing of the old file comes into it, and they are gone.
void TstKomponentenaustausch::leftoversBesideANewExport_data()
{
    QTest::addColumn<QString>("rest");
    QTest::newRow("Journal") << "-journal";
    QTest::newRow("Write-ahead log") << "-wal";
}

void TstKomponentenaustausch::leftoversBesideANewExport()
{
    QFETCH(QString, rest);
    qortest::Fixture fx;
    anlage(fx);
    const QString alt = fx.folder() + "/alt.mdb", ziel = fx.folder() + "/QOR_Objekte.mdb";
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(alt).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    const auto sql = [h](const char* s) { return sqlite3_exec(h, s, nullptr, nullptr, nullptr) == SQLITE_OK; };
    const char* fuellen = "CREATE TABLE [Alt] ([Wert] BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 200) INSERT INTO [Alt] SELECT randomblob(1000) FROM n";
    if (rest == "-journal") {
        // A write that spills its pages into the file while its journal
        // holds the old ones: the journal of a cut-off write.
        QVERIFY(sql("PRAGMA journal_mode=DELETE") && sql(fuellen) && sql("PRAGMA cache_size=2") && sql("BEGIN") &&
                sql("UPDATE [Alt] SET [Wert] = randomblob(1000)"));
    } else {
        QVERIFY(sql("PRAGMA journal_mode=WAL") && sql("PRAGMA wal_autocheckpoint=0") && sql(fuellen));
    }
    QVERIFY(QFile::copy(alt + rest, ziel + rest));
    QVERIFY(QFileInfo(ziel + rest).size() > 1000);
    sql("ROLLBACK");
    sqlite3_close(h);
    QVERIFY(QFile::remove(alt));

    ExportKomponentenAccess(*fx.db(), {"0000000002", "0000000003"}, ziel, false);
    QStringList namen;
    try {
        QCOMPARE(Tabellen(ziel), QStringList{kTabelleObjekte});
        const ImportTabelle t = TabelleLesen(ziel, kTabelleObjekte);
        for (const QVariantList& z : t.zeilen) namen << z.value(t.spalte("Name")).toString();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.description()));
    }
    QCOMPARE(namen, QStringList({"Pumpe", "Motor"}));
    QVERIFY(!QFileInfo::exists(ziel + rest));
}

// An export whose disk fills up or fails at its n-th write, for every n:
// said in the program's own words under the name the user chose (never the
// temporary one, never SQLite's English), and no file is left under either
// name; an export into an existing file leaves that file as it was. An
// existing file another program reads cannot take the new table: said as
// every held file is said.
void TstKomponentenaustausch::writeFailingHalfWay_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("components with positions, new file") << "auftraege";
    QTest::newRow("positions of one component, new file") << "positionen";
    QTest::newRow("positions of one component, existing file") << "bestehend";
}

void TstKomponentenaustausch::writeFailingHalfWay()
{
    QFETCH(QString, art);
    qortest::Fixture fx;
    anlage(fx);
    const QString name = art == "auftraege" ? "QOR_Auftraege.mdb" : "QOR_AuftraegeKomp.mdb";
    const QString ziel = fx.folder() + "/" + name;
    QByteArray vorher;
    QMap<QString, QByteArray> standVorher;
    if (art == "bestehend") {
        AccessDateiSchreiber w(ziel);
        w.tabelle("Andere", {Spalte{"A", 5}});
        w.zeile({QString("x")});
        w.finish();
        vorher = qortest::fileContents(ziel);
        standVorher = qortest::tabellenStand(ziel);
        // Another program reads the file.
        sqlite3* leser = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(ziel).constData(), &leser, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(leser, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
            QFAIL("written");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), int(db::errLocked));
            QCOMPARE(e.description(), db::errorDescription(db::errLocked, name));
        }
        sqlite3_close(leser);
        QCOMPARE(qortest::fileContents(ziel), vorher);
    }
    auto exportieren = [&] {
        if (art == "auftraege")
            ExportKomponentenAccess(*fx.db(), {"0000000002", "0000000003"}, ziel, true);
        else
            PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
    };
    auto dateien = [&] {
        return QDir(fx.folder()).entryList({"*QOR_Auftraege*"}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    int fehlschlaege = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 200, "never got through");
        const auto a = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
        int nummer = 0;
        QString beschreibung;
        bool getroffen = false;
        {
            qortest::Schreibfehler fehler(n, a);
            try {
                exportieren();
            } catch (const db::DbError& e) {
                nummer = e.number();
                beschreibung = e.description();
            }
            getroffen = fehler.getroffen();
        }
        if (!getroffen) {
            QCOMPARE(nummer, 0);
            break;
        }
        ++fehlschlaege;
        const int erwartet = a == qortest::Schreibfehler::Voll ? 3026 : 3043;
        QVERIFY2(nummer == erwartet, qPrintable(QString("n = %1: %2 %3").arg(n).arg(nummer).arg(beschreibung)));
        QCOMPARE(beschreibung, db::errorDescription(erwartet, name));
        if (art == "bestehend") {
            // The file as the next program to open it finds it.
            QCOMPARE(qortest::tabellenStand(ziel), standVorher);
        } else {
            QCOMPARE(dateien(), QStringList());
        }
    }
    QVERIFY(fehlschlaege >= 2);
    QCOMPARE(dateien(), QStringList{name});
    QCOMPARE(TabelleLesen(ziel, art == "auftraege" ? kTabelleAuftraege : "Pumpe  -  0000000002").zeilen.size(),
             art == "auftraege" ? 5 : 3);
}

void TstKomponentenaustausch::formCheck_data()
{
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<int>("groesse");   // 0: the column is left out
    QTest::newRow("Name one too long") << "Objekt_Name" << 51;
    QTest::newRow("Standort missing") << "Objekt_Standort" << 0;
    QTest::newRow("Planzeit missing") << "Auftragsposition_Planzeit" << 0;
    QTest::newRow("export form passes") << "" << 0;
}

void TstKomponentenaustausch::formCheck()
{
    QFETCH(QString, spalte);
    QFETCH(int, groesse);
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/aus.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, ziel, true);
    ImportTabelle t = TabelleLesen(ziel, kTabelleAuftraege);
    const int i = t.spalte(spalte);
    if (i >= 0 && groesse > 0) t.groessen[i] = groesse;
    if (i >= 0 && groesse == 0) t.spalten[i] = "Anders";
    QCOMPARE(qortest::errorOf([&] { PruefeForm(*fx.db(), t, true); }), spalte.isEmpty() ? 0 : int(db::errItemNotFound));
}

namespace {

// The name rule as written plainly: the first number whose candidate, the
// base cut to leave room for its suffix, is not held without regard to case.
QStringList namenNachRegel(int groesse, const QStringList& vorhanden, const QStringList& basen)
{
    QSet<QString> vergeben;
    for (const QString& n : vorhanden) vergeben.insert(n.toCaseFolded());
    QStringList r;
    for (const QString& basis : basen) {
        for (int n = 1;; ++n) {
            const QString suffix = n == 1 ? QString() : QStringLiteral("( %1)").arg(n);
            const QString kandidat = basis.left(qMax(0, groesse - int(suffix.size()))) + suffix;
            if (!vergeben.contains(kandidat.toCaseFolded())) {
                vergeben.insert(kandidat.toCaseFolded());
                r << kandidat;
                break;
            }
        }
    }
    return r;
}

QStringList namenVonRegel(int groesse, const QStringList& vorhanden, const QStringList& basen)
{
    Namensregel regel(groesse);
    for (const QString& n : vorhanden) regel.belegen(n);
    QStringList r;
    for (const QString& b : basen) r << regel.eindeutig(b);
    return r;
}

}  // namespace

void TstKomponentenaustausch::nameRule_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<QStringList>("vorhanden");
    QTest::addColumn<QStringList>("basen");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("free") << 50 << QStringList{"Motor"} << QStringList{"Pumpe", "Lager"} << QStringList{"Pumpe", "Lager"};
    QTest::newRow("counted on") << 50 << QStringList{"pumpe", "Pumpe( 2)"} << QStringList{"Pumpe", "PUMPE", "Pumpe"}
                                << QStringList{"Pumpe( 3)", "PUMPE( 4)", "Pumpe( 5)"};
    QTest::newRow("a gap is filled") << 50 << QStringList{"Pumpe", "Pumpe( 3)"} << QStringList{"Pumpe", "Pumpe"}
                                     << QStringList{"Pumpe( 2)", "Pumpe( 4)"};
    QTest::newRow("a suffixed name as base") << 50 << QStringList{"Pumpe( 2)"} << QStringList{"Pumpe( 2)", "Pumpe", "Pumpe"}
                                             << QStringList{"Pumpe( 2)( 2)", "Pumpe", "Pumpe( 3)"};
    // Cut for the suffix: names that differ only at their end meet.
    QTest::newRow("cut, equal once cut") << 8 << QStringList{"Motor-01", "Motor-02", "Motor-03"}
                                         << QStringList{"Motor-01", "Motor-02", "Motor-03", "Motor-01"}
                                         << QStringList{"Moto( 2)", "Moto( 3)", "Moto( 4)", "Moto( 5)"};
    QTest::newRow("ten cuts one more") << 6 << QStringList{"ABCDEF", "AB( 2)", "AB( 3)", "AB( 4)", "AB( 5)", "AB( 6)", "AB( 7)", "AB( 8)"}
                                       << QStringList{"ABCDEF", "ABCDEF", "abcdef"}
                                       << QStringList{"AB( 9)", "A( 10)", "a( 11)"};
    QTest::newRow("a short base is not cut") << 8 << QStringList{"Ab", "Ab( 2)"} << QStringList{"AB", "Abcdefgh"}
                                             << QStringList{"AB( 3)", "Abcdefgh"};
    QTest::newRow("longer than the field") << 5 << QStringList{} << QStringList{"Kreiselpumpe", "Kreiselpumpe", "Kreis"}
                                           << QStringList{"Kreis", "K( 2)", "K( 3)"};
    QTest::newRow("no room for the base") << 3 << QStringList{"abc"} << QStringList{"abc", "abc"}
                                          << QStringList{"( 2)", "( 3)"};
    QTest::newRow("umlauts and case") << 12 << QStringList{"ÖLPUMPE"} << QStringList{"Ölpumpe", "ölpumpe", "Straße"}
                                      << QStringList{"Ölpumpe( 2)", "ölpumpe( 3)", "Straße"};
}

void TstKomponentenaustausch::nameRule()
{
    QFETCH(int, groesse);
    QFETCH(QStringList, vorhanden);
    QFETCH(QStringList, basen);
    QFETCH(QStringList, erwartet);
    QCOMPARE(namenNachRegel(groesse, vorhanden, basen), erwartet);
    QCOMPARE(namenVonRegel(groesse, vorhanden, basen), erwartet);
}

// Many bases from few letters and digits, into folders of random names and
// fields of random sizes: the same names as the plain rule, all different
// without regard to case, none longer than its field.
void TstKomponentenaustausch::nameRuleAtRandom()
{
    QRandomGenerator r(4711);
    const QString zeichen = QStringLiteral("aAb1( )2ä");
    auto wort = [&](int max) {
        QString w;
        for (int i = 0, n = int(r.bounded(max + 1)); i < n; ++i) w += zeichen[r.bounded(int(zeichen.size()))];
        return w;
    };
    for (int fall = 0; fall < 300; ++fall) {
        const int groesse = 4 + int(r.bounded(12));
        QStringList vorhanden, basen;
        for (int i = 0, n = int(r.bounded(40)); i < n; ++i) vorhanden << wort(groesse);
        for (int i = 0, n = int(r.bounded(60)); i < n; ++i) basen << wort(groesse + 3);
        const QStringList namen = namenVonRegel(groesse, vorhanden, basen);
        QCOMPARE(namen, namenNachRegel(groesse, vorhanden, basen));
        QSet<QString> alle;
        for (const QString& v : vorhanden) alle.insert(v.toCaseFolded());
        for (const QString& n : namen) {
            // (A field shorter than its suffix holds the suffix alone.)
            QVERIFY2(n.size() <= groesse || n.startsWith("( "), qPrintable(n));
            QVERIFY2(!alle.contains(n.toCaseFolded()), qPrintable(n));
            alle.insert(n.toCaseFolded());
        }
    }
    // Thousands of long names equal once cut: every one made, each unique.
    QStringList lang;
    for (int i = 0; i < 3000; ++i) lang << QStringLiteral("Kreiselpumpe mit Gleitringdichtung, Halle 3, N%1").arg(i, 4, 10, QLatin1Char('0'));
    const QStringList zweiter = namenVonRegel(50, lang, lang);
    QCOMPARE(zweiter.first(), lang.first().left(46) + "( 2)");
    QCOMPARE(zweiter.last(), lang.first().left(43) + "( 3001)");
    QCOMPARE(QSet<QString>(zweiter.begin(), zweiter.end()).size(), 3000);
}

void TstKomponentenaustausch::numberRule_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<int>("groesse");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("year kept") << QVariant("2023") << 4 << 0 << "2023";
    QTest::newRow("98") << QVariant("98") << 4 << 0 << "0098";
    QTest::newRow("12,7 cut") << QVariant("12,7") << 4 << 0 << "0012";
    QTest::newRow("empty year") << QVariant("") << 4 << 0 << "VORGABE";
    QTest::newRow("Null") << QVariant() << 4 << 0 << "VORGABE";
    QTest::newRow("abc") << QVariant("abc") << 4 << 0 << "VORGABE";
    QTest::newRow("week 7") << QVariant("7") << 2 << 0 << "07";
    QTest::newRow("Objekt 12") << QVariant("12") << 6 << 0 << "000012";
    QTest::newRow("longer keeps digits") << QVariant("1234567") << 6 << 0 << "1234567";
    QTest::newRow("out of range") << QVariant("1e300") << 6 << 0 << "VORGABE";
    // A number that does not fit its field is no number.
    QTest::newRow("year 12345 in 4") << QVariant("12345") << 4 << 4 << "VORGABE";
    QTest::newRow("week -1 in 2") << QVariant("-1") << 2 << 2 << "VORGABE";
    QTest::newRow("week 52 in 2") << QVariant("52") << 2 << 2 << "52";
    QTest::newRow("Objekt 1234567 in 6") << QVariant("1234567") << 6 << 6 << "VORGABE";
}

void TstKomponentenaustausch::numberRule()
{
    QFETCH(QVariant, wert);
    QFETCH(int, stellen);
    QFETCH(int, groesse);
    QFETCH(QString, erwartet);
    QCOMPARE(Zahlregel(wert, stellen, "VORGABE", groesse), erwartet);
}

void TstKomponentenaustausch::countsAndOneTransaction()
{
    qortest::Fixture fx;
    anlage(fx);
    qortest::FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ImportTabelle t;
    t.spalten << "Satzart";
    t.groessen << 1;
    for (const QString& f : KopfFelder(*fx.db())) t.spalten << "Objekt_" + (f == "Text" ? QString("Name") : f);
    for (const QString& f : PositionsFelder(*fx.db())) t.spalten << "Auftragsposition_" + f;
    const int name = t.spalte("Objekt_Name"), typ = t.spalte("Objekt_FileTyp"), jahr = t.spalte("Objekt_BezugsJahr");
    const int obj = t.spalte("Auftragsposition_Objekt"), anw = t.spalte("Auftragsposition_Anweisung");
    auto zeile = [&](const QString& satzart) {
        QVariantList r;
        for (int i = 0; i < t.spalten.size(); ++i) r << QVariant();
        r[0] = satzart;
        return r;
    };
    // A position before the first entry is skipped; 3 entries with 10 positions.
    for (int e = 0; e < 3; ++e) {
        QVariantList k = zeile("1");
        k[name] = e == 1 ? QVariant("File") : QVariant();
        k[typ] = e == 2 ? "O" : "o";
        t.zeilen << k;
        for (int p = 0; p < (e == 0 ? 4 : 3); ++p) {
            QVariantList r = zeile("2");
            r[obj] = "1";
            r[anw] = QString::number(10 * (p + 1));
            t.zeilen << r;
        }
    }
    int style = -1;
    ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", t, true);
    // The folder takes no positions: the three after it are skipped and named.
    QCOMPARE(ImportMeldung(r, true, style),
             QString("3 von 13 Objekten bzw. Auftragspositionen konnten nicht übernommen werden\n\n"
                     "Nicht übernommen (3):\nZeile 11: Position nach einem Ordner übersprungen\n"
                     "Zeile 12: Position nach einem Ordner übersprungen\nZeile 13: Position nach einem Ordner übersprungen"));
    QCOMPARE(style, 48);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?", {r.neu[2]}).toInt(), 0);
    t.zeilen.remove(10, 3);
    r = ImportKomponenten(*fx.db(), "0000000005", t, true);
    QCOMPARE(ImportMeldung(r, true, style), QString("Alle 10 Objekte und Auftragspositionen wurden übernommen"));
    QCOMPARE(style, 0);
    QCOMPARE(namenIn(*fx.db(), "0000000005").mid(0, 3), QStringList({"File", "File( 2)", "Ordner"}));
    QCOMPARE(fx.db()->scalar("SELECT [BezugsJahr] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[0]}).toString(), QString("2026"));
    QCOMPARE(fx.db()->scalar("SELECT [FileTyp] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[2]}).toString(), QString("O"));
    QCOMPARE(fx.db()->scalar("SELECT min([Objekt]) FROM [ProtokollPositionen] WHERE [TeNummer] = ?", {r.neu[0]}).toString(),
             QString("000001"));

    // One duplicate position.
    t.zeilen.insert(2, t.zeilen[1]);
    t.zeilen[0][jahr] = "98";
    r = ImportKomponenten(*fx.db(), "0000000005", t, true);
    QCOMPARE(ImportMeldung(r, true, style), QString("1 von 11 Objekten bzw. Auftragspositionen konnten nicht übernommen werden\n\n"
                                                    "Nicht übernommen (1):\nZeile 3: Position Objekt 000001 / Anweisung 0010 abgelehnt (gibt es "
                                                    "in der Komponente schon)"));
    QCOMPARE(style, 48);
    QCOMPARE(fx.db()->scalar("SELECT [BezugsJahr] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[0]}).toString(), QString("0098"));

    // A failure in the middle leaves the database as it was.
    const int vorher = fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf]").toInt();
    const int vorherPos = fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt();
    fx.db()->execute("CREATE TRIGGER boom BEFORE INSERT ON [ProtokollPositionen] WHEN NEW.[Anweisung] = '0030' "
                     "BEGIN SELECT RAISE(ABORT, 'boom'); END");
    QVERIFY(qortest::errorOf([&] { ImportKomponenten(*fx.db(), "0000000005", t, true); }) != 0);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf]").toInt(), vorher);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt(), vorherPos);
    QCOMPARE(fx.db()->transactionLevel(), 0);
}

// An import file written by another tool: a year and a week out of range,
// a cost centre longer than its field, identification numbers on a folder and
// on entries imported as templates. Nothing is refused; the message names
// every change.
void TstKomponentenaustausch::valuesThatDoNotFit()
{
    qortest::Fixture fx;
    anlage(fx);
    qortest::FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    const QString datei = fx.folder() + "/fremd.mdb";
    {
        auto f = db::Database::create(datei);
        QStringList spalten;
        for (const db::FieldDef& feld : fx.db()->tableDef("ProtokollKopf").fields) {
            if (!KopfFelder(*fx.db()).contains(feld.name)) continue;
            spalten << QString("[%1] VARCHAR(%2)").arg(feld.name == "Text" ? QString("Name") : feld.name, QString::number(feld.size));
        }
        f->execute("CREATE TABLE ExportObjekte (" + spalten.join(',') + ")");
        f->execute("INSERT INTO ExportObjekte (FileTyp, Name, BezugsJahr, BezugsWoche, Kostenstelle, IdentNr, "
                   "KeineWartungWocheVon1) VALUES "
                   "('F', 'Pumpe A', '12345', '-1', ?, 'ID-100', '123'), ('O', 'Halle B', '2020', '5', '', 'ID-101', '07')",
                   {QString(35, '7')});
        f->close();
    }
    const ImportTabelle t = TabelleLesen(datei, kTabelleObjekte);
    PruefeForm(*fx.db(), t, false);
    ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", t, false);
    QCOMPARE(r.fehler, 0);
    QCOMPARE(r.identOhneRecht, 1);
    const auto a = fx.db()->query("SELECT [BezugsJahr],[BezugsWoche],[Kostenstelle],[IdentNr],[KeineWartungWocheVon1] "
                                  "FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[0]}).first();
    // A week number too long for its field is no number (empty), not its first digits.
    QCOMPARE(a, QVariantList({"2026", "00", QString(30, '7'), "ID-100", ""}));
    QCOMPARE(fx.db()->scalar("SELECT [IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?", {r.neu[1]}).toString(), QString(""));
    int style = -1;
    QCOMPARE(ImportMeldung(r, false, style),
             QString("Alle 2 Objekte wurden importiert. 1 Ident-Nummer eines Ordners oder einer Vorlage wurde nicht "
                     "übernommen\n\n"
                     "Angepasst (4):\nZeile 1: BezugsJahr \"12345\" passt nicht in das Feld, \"2026\" eingesetzt\n"
                     "Zeile 1: BezugsWoche \"-1\" passt nicht in das Feld, \"00\" eingesetzt\n"
                     "Zeile 1: Kostenstelle auf 30 Zeichen gekürzt\n"
                     "Zeile 1: KeineWartungWocheVon1 \"123\" passt nicht in das Feld, leer gelassen"));
    QCOMPARE(style, 48);
    // Into the template branch: no identification numbers at all.
    r = ImportKomponenten(*fx.db(), "ROOTKatalo", t, false);
    QCOMPARE(r.identOhneRecht, 2);
    QVERIFY(ImportMeldung(r, false, style).contains(". 2 Ident-Nummern von Ordnern oder Vorlagen wurden nicht übernommen\n"));
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [Katalog] = '1' AND [IdentNr] <> ''").toInt(), 0);
}

// A number too long for its position field, in an export of Pumpe's
// positions: the component import and the position exchange both store it
// as no number (never its first digits) and name it in their reports,
// quoted as the file holds it (a very long one with its first 60
// characters and "…").
void TstKomponentenaustausch::numbersThatDoNotFit_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("zitat");   // empty: not named
    QTest::newRow("persons 1234") << "AnzahlPersonen" << "1234" << "1" << "1234";
    QTest::newRow("planned time 11 digits") << "Planzeit" << "12345678901" << "0" << "12345678901";
    QTest::newRow("planned time two places more") << "Planzeit" << "1234567890,25" << "0" << "1234567890,25";
    QTest::newRow("quantity 11 digits") << "MaterialMenge" << "123456789,5" << "0" << "123456789,5";
    QTest::newRow("quantity 70 digits") << "MaterialMenge" << QString(70, '7') << "0" << QString(60, '7') + "…";
    QTest::newRow("persons 12 fits") << "AnzahlPersonen" << "12" << "12" << "";
    QTest::newRow("planned time 10 digits fits") << "Planzeit" << "1234567890" << "1234567890" << "";
}

void TstKomponentenaustausch::numbersThatDoNotFit()
{
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, gespeichert);
    QFETCH(QString, zitat);
    const bool genannt = !zitat.isEmpty();
    qortest::Fixture fx;
    anlage(fx);
    const QString hinweis = QString("%1 \"%2\" passt nicht in das Feld, \"%3\" eingesetzt").arg(feld, zitat, gespeichert);
    const QString auswahl = "SELECT [" + feld + "] FROM [ProtokollPositionen] WHERE [TeNummer] = ? AND [Objekt] = '000010' "
                            "AND [Anweisung] = '0010'";

    // The component import: row 2 is the position 000010/0010.
    const QString komponenten = fx.folder() + "/aus.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, komponenten, true);
    db::Database::open(komponenten)->execute("UPDATE ExportAuftraege SET [Auftragsposition_" + feld + "] = ? WHERE "
                                             "Auftragsposition_Objekt = '000010' AND Auftragsposition_Anweisung = '0010'",
                                             {wert});
    ImportTabelle t = TabelleLesen(komponenten, kTabelleAuftraege);
    PruefeForm(*fx.db(), t, true);
    const ImportErgebnis r = ImportKomponenten(*fx.db(), "0000000005", t, true);
    QCOMPARE(fx.db()->scalar(auswahl, {r.neu.value(0)}).toString(), gespeichert);
    int style = -1;
    const QString mk = ImportMeldung(r, true, style);
    QVERIFY2(mk.contains("\nZeile 2: " + hinweis) == genannt, qPrintable(mk));
    QCOMPARE(style, genannt ? 48 : 0);

    // The position exchange into Motor: row 1 is that position.
    const QString positionen = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", positionen, [] { return true; });
    const QString tabelle = Tabellen(positionen).value(0);
    db::Database::open(positionen)->execute(
        "UPDATE " + db::Database::quoteName(tabelle) + " SET [" + feld + "] = ? WHERE Objekt = '000010' AND Anweisung = '0010'",
        {wert});
    t = TabelleLesen(positionen, tabelle);
    PruefePositionsForm(*fx.db(), t);
    protokoll::ProtokollZustand z;
    z.Tag = "0000000003";
    const PositionsImport p = PositionenImportieren(*fx.db(), z, planung::Intervalltabellen::laden(*fx.db()), t);
    QCOMPARE(fx.db()->scalar(auswahl, {"0000000003"}).toString(), gespeichert);
    const QString mp = PositionsImportMeldung(p, style);
    QVERIFY2(mp.startsWith("Alle 3 Positionen wurden übernommen"), qPrintable(mp));
    QVERIFY2(mp.contains("\n\nAngepasst (1):\nZeile 1: " + hinweis) == genannt, qPrintable(mp));
    QCOMPARE(style, genannt ? 48 : 0);
}

void TstKomponentenaustausch::jetFileListedAndRefused()
{
    const QStringList gz = QDir("/usr/share/doc").entryList({"fp-units-db*"}, QDir::Dirs);
    QString quelle;
    for (const QString& d : gz) {
        QDirIterator it("/usr/share/doc/" + d, {"testodbc.mdb.gz"}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext()) quelle = it.next();
    }
    if (quelle.isEmpty()) QSKIP("fp-units-db is not installed");
    qortest::Fixture fx;
    const QString jet = fx.folder() + "/testodbc.mdb";
    QVERIFY(qortest::gunzip(quelle, jet));
    // The sample holds a byte after its 40 pages of 2048 bytes: no whole
    // number of pages, refused as damaged before the helper reads it; its
    // pages alone are read.
    QCOMPARE(QFileInfo(jet).size(), 40 * 2048 + 1);
    QCOMPARE(qortest::errorOf([&] { Tabellen(jet); }), int(db::errDatabaseCorrupt));
    QVERIFY(QFile::resize(jet, 40 * 2048));
    QCOMPARE(DateiartVon(jet), Dateiart::Jet);
    QCOMPARE(Tabellen(jet), QStringList({"FPdev"}));
    const ImportTabelle t = TabelleLesen(jet, "fpdev");
    QCOMPARE(t.zeilen.size(), 8);
    QCOMPARE(qortest::errorOf([&] { PruefeForm(*fx.db(), t, false); }), int(db::errItemNotFound));
    QCOMPARE(qortest::errorOf([&] { TabelleLesen(jet, kTabelleObjekte); }), int(db::errTableNotFound));
    QCOMPARE(qortest::errorOf([&] { TabellenLoeschen(jet, TabellenKennungen(jet, {"FPdev"})); }), int(db::errReadOnly));
    QCOMPARE(qortest::errorOf([&] { Tabellen(fx.folder() + "/fehlt.mdb"); }), int(db::errFileNotFound));
}

void TstKomponentenaustausch::excelExportCells()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/aus.xlsx";
    QCOMPARE(ExportKomponentenExcel(*fx.db(), {"0000000002", "0000000004"}, ziel, true, true), 5);
    const QString sheet = tool("unzip", {"-p", ziel, "xl/worksheets/sheet1.xml"});

    // Written with constant memory, the texts stand in the sheet itself.
    const QString strings = sheet;
    const QString workbook = tool("unzip", {"-p", ziel, "xl/workbook.xml"});
    if (workbook.isEmpty()) QSKIP("unzip is not installed");
    QVERIFY(workbook.contains("name=\"ExportObjekte\""));
    // Header row 1, row 2 empty, the entry in row 3 and its positions after it.
    QVERIFY(sheet.contains("<row r=\"1\""));
    QVERIFY(!sheet.contains("<row r=\"2\""));
    QVERIFY(sheet.contains("<row r=\"7\""));
    QVERIFY(!sheet.contains("<row r=\"8\""));
    for (const char* s : {"Objekt_Inspekteur", "Objekt_Laufweg", "Objekt_Bezugsjahr", "Auftragsposition_Gewerk",
                          "Öl wechseln", "Pumpe"})
        QVERIFY2(strings.contains(QString::fromUtf8(s)), s);
    QVERIFY(!strings.contains("AnlagenVerantwortlicher"));
    // Without header the first entry is in row 1; 19 columns, last S.
    const QString ohne = fx.folder() + "/ohne.xlsx";
    QCOMPARE(ExportKomponentenExcel(*fx.db(), {"0000000002"}, ohne, false, false), 1);
    const QString s2 = tool("unzip", {"-p", ohne, "xl/worksheets/sheet1.xml"});
    QVERIFY(s2.contains("<row r=\"1\""));
    QVERIFY(s2.contains("r=\"D1\""));   // BezugsWoche "07"
    QCOMPARE(ExcelKoepfe(false).size(), 19);
    QCOMPARE(ExcelKoepfe(true).size(), 32);
}

// An exchange file is carried to other users: the permissions of a new
// file under the user's umask, not the private ones of a temporary file.
void TstKomponentenaustausch::exportFilesForOtherUsers()
{
    qortest::Fixture fx;
    anlage(fx);
    const mode_t vorher = ::umask(022);
    const QString mdb = fx.folder() + "/aus.mdb", xlsx = fx.folder() + "/aus.xlsx";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, mdb, true);
    ExportKomponentenExcel(*fx.db(), {"0000000002"}, xlsx, true, false);
    ::umask(027);
    const QString eng = fx.folder() + "/eng.mdb";
    ExportKomponentenAccess(*fx.db(), {"0000000002"}, eng, false);
    ::umask(vorher);
    const auto lesbar = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& f : {mdb, xlsx}) {
        const auto p = QFileInfo(f).permissions();
        QVERIFY2((p & lesbar) == lesbar, qPrintable(f));
        QVERIFY(!(p & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ExeOwner)));
    }
    const auto p = QFileInfo(eng).permissions();
    QVERIFY(p & QFileDevice::ReadGroup);
    QVERIFY(!(p & QFileDevice::ReadOther));
}

// Numbers by meaning (persons, planned time, quantity) are numeric cells;
// keys and codes with leading zeros stay text. Read back from the file.
void TstKomponentenaustausch::workbookNumbersAndKeys()
{
    qortest::Fixture fx;
    anlage(fx);
    fx.db()->execute("UPDATE [ProtokollPositionen] SET [AnzahlPersonen] = '2', [Planzeit] = '15', "
                     "[MaterialMenge] = '2,07', [Materialcode] = '000123' WHERE [TeNummer] = '0000000002'");
    const QString ziel = fx.folder() + "/zahlen.xlsx";
    ExportKomponentenExcel(*fx.db(), {"0000000002"}, ziel, true, false);
    const QString sheet = tool("unzip", {"-p", ziel, "xl/worksheets/sheet1.xml"});
    if (sheet.isEmpty()) QSKIP("unzip is not installed");
    // Row 2 is the first position (000010/0010): U object, V instruction,
    // Z persons, AC planned time, AD material code, AE quantity.
    auto zelle = [&](const QString& ref) {
        const QRegularExpression re("<c r=\"" + ref + "\"[^>]*>(.*?)</c>");
        return re.match(sheet).captured(0);
    };
    QVERIFY2(zelle("U2").contains("t=\"inlineStr\"") && zelle("U2").contains("<t>000010</t>"), qPrintable(zelle("U2")));
    QVERIFY(zelle("V2").contains("<t>0010</t>"));
    QVERIFY(zelle("AD2").contains("<t>000123</t>"));
    QCOMPARE(zelle("Z2"), QString("<c r=\"Z2\"><v>2</v></c>"));
    QCOMPARE(zelle("AC2"), QString("<c r=\"AC2\"><v>15</v></c>"));
    QCOMPARE(zelle("AE2"), QString("<c r=\"AE2\"><v>2.07</v></c>"));
    // The entry row keeps the week "07" as text.
    QVERIFY(zelle("E1").contains("<t>07</t>"));

    QCOMPARE(ZahlOderText("4620"), QVariant(4620.0));
    QCOMPARE(ZahlOderText("-3"), QVariant(-3.0));
    QCOMPARE(ZahlOderText("2,07"), QVariant(2.07));
    for (const char* t : {"", "abc", "1.5", "1e5", "2,", " 3", "12,5 h"}) QCOMPARE(ZahlOderText(t), QVariant(QString(t)));
}

// A workbook that cannot be written: a German message naming the file, and
// nothing left behind.
void TstKomponentenaustausch::workbookFailureNamesFile()
{
    qortest::Fixture fx;
    const QString fehlt = fx.folder() + "/fehlt/a.xlsx";
    try {
        Arbeitsmappe m(fehlt, "Blatt");
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QCOMPARE(e.description(), "Die Arbeitsmappe '" + fehlt + "' kann nicht angelegt werden: die Datei kann nicht "
                                  "angelegt werden (fehlen Schreibrechte im Ordner?)");
    }
    const QString ziel = fx.folder() + "/b.xlsx";
    try {
        Arbeitsmappe m(ziel, "Blatt [1]");
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QCOMPARE(e.description(),
                 "Die Arbeitsmappe '" + ziel + "' konnte nicht geschrieben werden: der Name des Tabellenblatts ist nicht zulässig");
    }
    QCOMPARE(QDir(fx.folder()).entryList(QDir::Files | QDir::Hidden).filter("b.xlsx"), QStringList());
}

// The save dialog adds the filter's suffix to a name typed without one; each
// kind of dialog starts in the folder chosen last for it (per user), at
// first in the documents folder.
void TstKomponentenaustausch::saveDialogSuffixAndFolder()
{
    qortest::Fixture fx;
    frmLogin::UserName = "Meier";
    QDir(fx.folder()).mkdir("export");
    QStringList antworten{fx.folder() + "/export/Liste", fx.folder() + "/export/Liste.v2", fx.folder() + "/quelle.mdb"};
    setDateiDialog([&](bool, const QString&, const QString&) { return antworten.takeFirst(); });
    QCOMPARE(DateiWaehlen(nullptr, true, "Access Datenbank (*.mdb)", "QOR_Objekte.mdb"), fx.folder() + "/export/Liste.mdb");
    QCOMPARE(DateiWaehlen(nullptr, true, "Excel Tabelle (*.xlsx)", "a.xlsx"), fx.folder() + "/export/Liste.v2");
    QCOMPARE(DateiWaehlen(nullptr, false, "Access Datenbank (*.mdb)", "*.mdb"), fx.folder() + "/quelle.mdb");
    setDateiDialog({});
    QCOMPARE(Dateiordner(DialogArt(true, "Access Datenbank (*.mdb)")), fx.folder() + "/export");
    QCOMPARE(Dateiordner(DialogArt(false, "Access Datenbank (*.mdb)")), fx.folder());
    QCOMPARE(DialogArt(false, " Alle Dateien(*.*) (*.*)"), QString("Import Text"));
    QCOMPARE(FilterEndung(" Alle Dateien(*.*) (*.*)"), QString());
    // Another user, or a folder that is gone: the documents folder (or home).
    const QString anfang = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString erwartet = QFileInfo(anfang).isDir() ? anfang : QDir::homePath();
    frmLogin::UserName = "Schulz";
    QCOMPARE(Dateiordner(DialogArt(true, "Access Datenbank (*.mdb)")), erwartet);
    frmLogin::UserName = "Meier";
    QDir(fx.folder() + "/export").removeRecursively();
    QCOMPARE(Dateiordner(DialogArt(true, "Access Datenbank (*.mdb)")), erwartet);
    frmLogin::UserName.clear();
}

// "Ja" to "Excel-Tabelle jetzt aufrufen?" with no program for workbooks.
void TstKomponentenaustausch::openWorkbookWithoutProgram()
{
    qortest::Fixture fx;
    qortest::MessageRecorder msgs;
    QStringList geoeffnet;
    setDocumentOpener([&](const QString& f, QWidget*) { geoeffnet << f; return OpenResult::NoProgram; },
                      [](const QString&, QWidget*) { return false; });
    ArbeitsmappeOeffnen("/x/a.xlsx", nullptr);
    QCOMPARE(geoeffnet, QStringList{"/x/a.xlsx"});
    QCOMPARE(msgs.prompts(), QStringList{"Auf diesem Rechner ist kein Programm für Excel-Tabellen eingerichtet. Die Datei "
                                         "'/x/a.xlsx' wurde gespeichert und kann mit einem Tabellenprogramm geöffnet werden."});
    setDocumentOpener([](const QString&, QWidget*) { return OpenResult::Opened; }, {});
    msgs.clear();
    ArbeitsmappeOeffnen("/x/a.xlsx", nullptr);
    QCOMPARE(msgs.count(), 0);
    setDocumentOpener({}, {});
}

QTEST_MAIN(TstKomponentenaustausch)
#include "tst_komponentenaustausch.moc"
