// Position exchange of one component (export into a table named after it,
// import through the grid's row rules) and the import table picker.
#include <QDirIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "exchange/accessdatei.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmProtokollTabelle.h"
#include "exchange/importdatei.h"
#include "exchange/positionsaustausch.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace exchange;

namespace {

planung::Intervalltabellen intervalle()
{
    planung::Intervalltabellen t;
    t.add(planung::IntervallZeile{QStringLiteral("1W"), QStringLiteral("L"), 1, {}});
    t.add(planung::IntervallZeile{QStringLiteral("4W"), QStringLiteral("L"), 4, {}});
    return t;
}

void anlage(qortest::Fixture& fx)
{
    fx.addKopf("0000000001", "ROOTProtok", "O", "Halle");
    fx.addKopf("0000000002", "0000000001", "F", "Pumpe", "0", "ID-7");
    fx.addKopf("0000000003", "0000000001", "F", "Motor");
    fx.addPosition("0000000002", "000010", "0010", "Sichtprüfung", "4W");
    fx.addPosition("0000000002", "000010", "0020", "Öl wechseln");
}

ImportTabelle leereTabelle(db::Database& db)
{
    ImportTabelle t;
    for (const auto& f : db.tableDef("ProtokollPositionen").fields)
        if (f.name != "TeNummer") {
            t.spalten << f.name;
            t.groessen << f.size;
        }
    return t;
}

// Answers the table picker when it comes: the first table, then "&OK".
struct PickerFahrer : QObject {
    int gesehen = 0;
    PickerFahrer()
    {
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] {
            auto* p = qobject_cast<frmProtokollTabelle*>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) return;
            ++gesehen;
            p->lvListView->topLevelItem(0)->setSelected(true);
            QTest::mouseClick(p->cmdOk, Qt::LeftButton);
        });
        t->start(20);
    }
};

// The file as the next program that opens it finds it: opened for writing
// (a journal left beside it is rolled back first, as SQLite does), SQLite's
// check of every page, and each table with its number of rows:
// "ok | Motor -   -  0000000003=1 | Pumpe  -  0000000002=3".
QString dateiStand(const QString& pfad)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return "nicht zu öffnen";
    }
    const auto spalte = [h](const QString& sql) {
        QStringList werte;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                werte << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) werte << "Fehler: " + QString::fromUtf8(sqlite3_errmsg(h));
        return werte;
    };
    QStringList teile{spalte("PRAGMA integrity_check").join(',')};
    for (const QString& t : spalte("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        teile << t + '=' + spalte(QString("SELECT count(*) FROM \"%1\"").arg(t)).join(',');
    sqlite3_close(h);
    return teile.join(" | ");
}

// The files of a folder besides those named.
QStringList daneben(const QString& ordner, const QStringList& ausser)
{
    QStringList d = QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& a : ausser) d.removeAll(a);
    return d;
}

// The test program started again as a child process with a task of its
// own (kindAufgabe): the exchange file's export in another process, killed
// or run as another user.
const char* const kKindAufgabe = "QOR_TEST_POSITIONSEXPORT";

struct Kind {
    QProcess p;
    Kind(const QString& aufgabe, const QString& qor, const QString& ziel)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kKindAufgabe, aufgabe + '|' + qor + '|' + ziel);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
    }
    bool fertig() { return p.waitForFinished(qortest::kWarteGrenzeMs); }
    bool getoetet() const { return p.exitStatus() == QProcess::CrashExit; }
};

// In the child: "abbruch:n" exports Pumpe's positions into the file and is
// killed at its n-th write (the process ends there, exit code 0 when the
// export had fewer writes); "schreibschutz" runs the protocol window's
// command as the user "nobody" (when started as root: the administrator
// writes into every folder) and writes the messages it shows to standard
// output. -1 when the process is no such child.
int kindAufgabe(int argc, char* argv[])
{
    const QStringList teile = qEnvironmentVariable(kKindAufgabe).split('|');
    if (teile.size() != 3) return -1;
    const QString aufgabe = teile[0], qor = teile[1], ziel = teile[2];
    if (aufgabe.startsWith("abbruch:")) {
        QCoreApplication app(argc, argv);
        qortest::Schreibfehler::einrichten();
        try {
            auto d = db::Database::open(qor);
            qortest::Schreibfehler abbruch(aufgabe.section(':', 1).toInt(), qortest::Schreibfehler::Abbruch);
            PositionenExportieren(*d, "0000000002", ziel, [] { return true; });
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.description()));
            return 3;
        }
        return 0;
    }
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 4;
    QApplication app(argc, argv);
    db::Database::setProgramDatabasePath(qor);
    // The program's connection, held as the main window holds it.
    std::shared_ptr<db::Database> programm;
    try {
        programm = db::Database::program();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.description()));
        return 3;
    }
    frmLogin::UserLevel = "Administrator";
    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) { return ziel; });
    protokoll::ProtokollZustand z;
    z.Tag = "0000000002";
    PositionenExportBefehl(nullptr, z);
    std::fputs(msgs.prompts().join(QChar(0x1e)).toUtf8().constData(), stdout);
    return 0;
}

}  // namespace

class TstPositionsaustausch : public QObject {
    Q_OBJECT

private slots:
    void tableName();
    void exportNewAndExistingFile();
    void exportIntoExistingFileFails();
    void exportIntoFileAnotherProgramHas_data();
    void exportIntoFileAnotherProgramHas();
    void exportKilledAtEveryWrite();
    void exportThroughASymbolicLink();
    void exportIntoWriteProtectedFolder();
    void componentGoneWhileTheWindowShowsIt_data();
    void componentGoneWhileTheWindowShowsIt();
    void importCleaning_data();
    void importCleaning();
    void importTwiceRefusesAll();
    void importCutsOverlongTexts();
    void importIntoDeletedComponent();
    void liveDatabaseRefused();
    void abbrechenWhileTheFileIsRead();
    void largeImportShowsProgressAndCancels();
    void pickerDropsSelectedTables();
    void pickerDeleteThatFails_data();
    void pickerDeleteThatFails();
    void pickerOnAJetFile();
    void pickerTableDroppedAtTheQuestion();
    void pickerExits_data();
    void pickerExits();
};

void TstPositionsaustausch::tableName()
{
    QCOMPARE(PositionsTabellenname("Pumpe", "ID-7", "0000000002"), QString("Pumpe  -  0000000002"));
    QCOMPARE(PositionsTabellenname("Motor", "", "0000000003"), QString("Motor -   -  0000000003"));
    QCOMPARE(PositionsTabellenname("   ", "X", "0000000003"), QString("-  0000000003"));
    const QString lang = PositionsTabellenname(QString(50, 'A'), "", "0000000004");
    QVERIFY(GueltigerTabellenname(lang));
    QVERIFY(lang.endsWith(" -   -  0000000004"));
    QVERIFY(GueltigerTabellenname(PositionsTabellenname("a[b].c", "1", "0000000005")));
}

void TstPositionsaustausch::exportNewAndExistingFile()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/komp.mdb";
    int gefragt = 0;
    auto nein = [&] { ++gefragt; return false; };
    auto ja = [&] { ++gefragt; return true; };
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", ziel, nein), PositionsExport::KeinePositionen);
    QVERIFY(!QFile::exists(ziel));
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, nein), PositionsExport::Exportiert);
    QCOMPARE(Tabellen(ziel), QStringList({"Pumpe  -  0000000002"}));
    // A second component goes into the same file; the same one again asks.
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", ziel, nein), PositionsExport::Exportiert);
    QCOMPARE(gefragt, 0);
    fx.addPosition("0000000002", "000020", "0010", "Neu");
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, nein), PositionsExport::NichtUeberschrieben);
    QCOMPARE(TabelleLesen(ziel, "Pumpe  -  0000000002").zeilen.size(), 2);
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, ja), PositionsExport::Exportiert);
    QCOMPARE(gefragt, 2);
    const ImportTabelle t = TabelleLesen(ziel, "Pumpe  -  0000000002");
    QCOMPARE(t.zeilen.size(), 3);
    QCOMPARE(t.spalten.size(), 12);
    QCOMPARE(Tabellen(ziel).size(), 2);
    PruefePositionsForm(*fx.db(), t);

    // What the question was about is asked again inside the write: the
    // table another program dropped while the question waited is written
    // anew, the file's other table untouched.
    fx.addPosition("0000000002", "000030", "0010", "Noch neuer");
    const auto wegWaehrendDerFrage = [&] {
        ++gefragt;
        return qortest::sqliteAusfuehren(ziel, {"DROP TABLE [Pumpe  -  0000000002]"});
    };
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, wegWaehrendDerFrage), PositionsExport::Exportiert);
    QCOMPARE(gefragt, 3);
    QCOMPARE(TabelleLesen(ziel, "Pumpe  -  0000000002").zeilen.size(), 4);
    QCOMPARE(Tabellen(ziel).size(), 2);
    QCOMPARE(TabelleLesen(ziel, "Motor -   -  0000000003").zeilen.size(), 1);
}

// The existing file gets the table by SQLite's own commit: a write failing
// at any point leaves it as it was, as the next program that opens it finds
// it (a journal left beside it is SQLite's way back), and no copy beside it.
void TstPositionsaustausch::exportIntoExistingFileFails()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/komp.mdb";
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; }), PositionsExport::Exportiert);
    fx.addPosition("0000000002", "000020", "0010", "Neu");
    const QStringList vorher = daneben(fx.folder(), {"komp.mdb-journal"});
    for (int n = 1;; ++n) {
        QVERIFY(n < 50);
        const auto art = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
        bool getroffen = false;
        try {
            qortest::Schreibfehler fehler(n, art);
            QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; }), PositionsExport::Exportiert);
            getroffen = fehler.getroffen();
            QVERIFY(!getroffen);
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), art == qortest::Schreibfehler::Voll ? 3026 : 3043);
            getroffen = true;
        }
        if (!getroffen) break;
        QCOMPARE(daneben(fx.folder(), {"komp.mdb-journal"}), vorher);
        QCOMPARE(dateiStand(ziel), QString("ok | Pumpe  -  0000000002=2"));
    }
    QCOMPARE(dateiStand(ziel), QString("ok | Pumpe  -  0000000002=3"));
    QCOMPARE(daneben(fx.folder(), {}), vorher);
}

// An existing exchange file that another program has open. In write-ahead
// mode, with a commit of its own still in the log and no transaction: the
// export writes its table into the file, and the file is whole for every
// reader, while the other program has it open and after it closed it.
// Holding it (a reader's transaction, or exclusively): nothing is written,
// and the one message names the file in the words of a database in use.
void TstPositionsaustausch::exportIntoFileAnotherProgramHas_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("danach");
    const QString motor = "Motor -   -  0000000003=1", pumpe = "Pumpe  -  0000000002=3";
    QTest::newRow("offen im WAL-Modus") << int(qortest::DatabaseHolder::OffenImWal)
                                        << "ok | Fremd=1 | " + motor + " | " + pumpe;
    QTest::newRow("liest") << int(qortest::DatabaseHolder::Lesend) << "ok | " + motor;
    QTest::newRow("exklusiv") << int(qortest::DatabaseHolder::Exklusiv) << "ok | " + motor;
}

void TstPositionsaustausch::exportIntoFileAnotherProgramHas()
{
    QFETCH(int, art);
    QFETCH(QString, danach);
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    fx.addPosition("0000000002", "000020", "0010", "Neu");
    const QString ziel = fx.folder() + "/komp.mdb";
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", ziel, [] { return true; }), PositionsExport::Exportiert);
    frmLogin::UserLevel = "Administrator";
    setDateiDialog([&](bool, const QString&, const QString&) { return ziel; });
    qortest::MessageRecorder msgs;
    {
        qortest::DatabaseHolder anderes(ziel, qortest::DatabaseHolder::Art(art));
        QVERIFY(anderes.holding());
        protokoll::ProtokollZustand z;
        z.Tag = "0000000002";
        PositionenExportBefehl(nullptr, z);
        if (art == qortest::DatabaseHolder::OffenImWal) {
            QCOMPARE(msgs.prompts(), QStringList{"Die Aufträge für diese Komponente wurden exportiert"});
            QCOMPARE(dateiStand(ziel), danach);
        } else {
            QCOMPARE(msgs.prompts(),
                     QStringList{db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, "komp.mdb",
                                                                                        db::Vorhaben::Exportieren))});
        }
    }
    setDateiDialog({});
    QCOMPARE(dateiStand(ziel), danach);
    QCOMPARE(daneben(fx.folder(), {"QOR.mdb"}), QStringList{"komp.mdb"});
}

// The export killed at each of its writes in turn (a child process, killed
// as a power cut or the task manager would end the program): the existing
// file is afterwards as it was or with the new table, whole either way, as
// the next program that opens it finds it; beside it there is at most the
// journal that is SQLite's way back, never a copy of the file.
void TstPositionsaustausch::exportKilledAtEveryWrite()
{
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    const QString vorlage = fx.folder() + "/vorlage.mdb";
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", vorlage, [] { return true; }), PositionsExport::Exportiert);
    const QString vorher = "ok | Motor -   -  0000000003=1", nachher = vorher + " | Pumpe  -  0000000002=2";
    int getoetet = 0;
    for (int n = 1;; ++n) {
        QVERIFY(n < 100);
        const QString ordner = fx.folder() + QString("/lauf%1").arg(n);
        QVERIFY(QDir().mkpath(ordner));
        const QString ziel = ordner + "/komp.mdb";
        QVERIFY(QFile::copy(vorlage, ziel));
        Kind kind(QString("abbruch:%1").arg(n), fx.dbPath(), ziel);
        QVERIFY(kind.fertig());
        const QString wo = QString("beendet beim Schreibvorgang %1: ").arg(n);
        if (!kind.getoetet()) {
            QVERIFY2(kind.p.exitCode() == 0, qPrintable(wo + kind.p.readAllStandardError()));
            QCOMPARE(dateiStand(ziel), nachher);
            QCOMPARE(daneben(ordner, {}), QStringList{"komp.mdb"});
            break;
        }
        ++getoetet;
        QVERIFY2(daneben(ordner, {"komp.mdb", "komp.mdb-journal"}).isEmpty(),
                 qPrintable(wo + daneben(ordner, {}).join(", ")));
        const QString stand = dateiStand(ziel);
        QVERIFY2(stand == vorher || stand == nachher, qPrintable(wo + stand));
    }
    QVERIFY2(getoetet >= 3, qPrintable(QString::number(getoetet)));
}

// An exchange file reached through a symbolic link: the table goes into the
// file the link names, and the link stays a link.
void TstPositionsaustausch::exportThroughASymbolicLink()
{
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    QVERIFY(QDir().mkpath(fx.folder() + "/echt"));
    const QString echt = fx.folder() + "/echt/komp.mdb", link = fx.folder() + "/komp.mdb";
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", echt, [] { return true; }), PositionsExport::Exportiert);
    QVERIFY(QFile::link(echt, link));
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000002", link, [] { return true; }), PositionsExport::Exportiert);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), echt);
    QCOMPARE(dateiStand(echt), QString("ok | Motor -   -  0000000003=1 | Pumpe  -  0000000002=2"));
    QCOMPARE(daneben(fx.folder() + "/echt", {}), QStringList{"komp.mdb"});
    QCOMPARE(daneben(fx.folder(), {"QOR.mdb"}), QStringList{"komp.mdb"});
}

// An existing exchange file in a folder the user may not write into (the
// command runs in a child process as the user "nobody" when the test runs
// as root, since the administrator writes into every folder): one message
// that names the file and says what is wrong, nothing written, nothing
// beside the file.
void TstPositionsaustausch::exportIntoWriteProtectedFolder()
{
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    QTemporaryDir welt;
    QVERIFY(welt.isValid());
    const QString programm = welt.path() + "/programm", aus = welt.path() + "/aus";
    QVERIFY(QDir().mkpath(programm) && QDir().mkpath(aus));
    const QString qor = programm + "/QOR.mdb", ziel = aus + "/komp.mdb";
    QVERIFY(QFile::copy(fx.dbPath(), qor));
    QCOMPARE(PositionenExportieren(*fx.db(), "0000000003", ziel, [] { return true; }), PositionsExport::Exportiert);
    const auto rechte = [](const QString& pfad, mode_t m) { return ::chmod(QFile::encodeName(pfad).constData(), m) == 0; };
    QVERIFY(rechte(welt.path(), 0755) && rechte(programm, 0777) && rechte(qor, 0666) && rechte(ziel, 0666));
    QVERIFY(rechte(aus, 0555));
    Kind kind("schreibschutz", qor, ziel);
    QVERIFY(kind.fertig());
    QVERIFY(rechte(aus, 0755));
    if (kind.p.exitCode() == 4) QSKIP("the test runs as root and may not act as another user here");
    QCOMPARE(kind.p.exitCode(), 0);
    const QStringList m = QString::fromUtf8(kind.p.readAllStandardOutput()).split(QChar(0x1e));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m.first(), db::textWithNumber(db::errReadOnly, TextSchreibgeschuetzt(ziel, true) + " Es wurde nichts exportiert."));
    QVERIFY2(m.first().startsWith("Die Datei 'komp.mdb' kann nicht geschrieben werden: Ihr Ordner ist schreibgeschützt"),
             qPrintable(m.first()));
    QCOMPARE(dateiStand(ziel), QString("ok | Motor -   -  0000000003=1"));
    QCOMPARE(daneben(aus, {}), QStringList{"komp.mdb"});
}

// The protocol window of Pumpe P1 is open; another program renumbers the
// component together with its positions, or deletes it. The window's export
// and import store nothing and say so once, and what they say of the
// window is what it does: it follows the renumbered component to its new
// key, and closes once the component is gone.
void TstPositionsaustausch::componentGoneWhileTheWindowShowsIt_data()
{
    QTest::addColumn<bool>("exportieren");
    QTest::addColumn<bool>("umnummeriert");
    QTest::newRow("Export, umnummeriert") << true << true;
    QTest::newRow("Export, gelöscht") << true << false;
    QTest::newRow("Import, umnummeriert") << false << true;
    QTest::newRow("Import, gelöscht") << false << false;
}

void TstPositionsaustausch::componentGoneWhileTheWindowShowsIt()
{
    QFETCH(bool, exportieren);
    QFETCH(bool, umnummeriert);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString datei = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", datei, [] { return true; });
    frmMain* m = nullptr;
    QPointer<frmProtokoll> fenster = qortest::protokollfensterOeffnen(m, "Pumpe P1");
    QVERIFY(fenster);
    QCOMPARE(fenster->Zustand.Tag, QString("0000000002"));
    const qortest::Datensatz pumpe{"ProtokollKopf", {{"FileIndex", QString("0000000002")}}, "Pumpe P1", {"IdentNr"}};
    const qortest::Eingriffsplan plan = qortest::planeEingriff(
        fx.dbPath(), pumpe, umnummeriert ? qortest::Eingriff::KomponenteUmgeschluesselt : qortest::Eingriff::Geloescht);
    QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), plan.anweisungen));
    const QString positionen = "SELECT count(*) FROM [ProtokollPositionen]";
    const int vorher = fx.db()->scalar(positionen).toInt();

    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    if (exportieren)
        fenster->mnuAnweisungenExport_Click();
    else
        fenster->mnuAnweisungenImport_Click();
    setDateiDialog({});
    QCOMPARE(msgs.count(), 1);
    const QString& gesagt = msgs.last();
    QCOMPARE(gesagt, MeldungKomponenteWeg("Pumpe P1", umnummeriert ? db::errRecordChanged : db::errRecordDeleted,
                                          exportieren ? db::Vorhaben::Exportieren : db::Vorhaben::Aendern,
                                          umnummeriert ? Fensterfolge::Folgt : Fensterfolge::Schliesst));
    QCOMPARE(gesagt.contains("Das Protokollfenster zeigt sie jetzt unter ihrer neuen Nummer"), umnummeriert);
    QCOMPARE(gesagt.contains("Das Protokollfenster wird geschlossen"), !umnummeriert);
    QCOMPARE(fx.db()->scalar(positionen).toInt(), vorher);
    QCOMPARE(Tabellen(datei), QStringList{"Pumpe P1  -  0000000002"});
    if (umnummeriert) {
        QVERIFY(fenster && fenster->isVisible());
        QCOMPARE(fenster->Zustand.Tag, plan.komponenteDanach);
        QCOMPARE(fenster->gridModel->storedRowCount(), 2);
    } else {
        QVERIFY(qortest::warteBis([&] { return !fenster || !fenster->isVisible(); }));
    }
    delete frmMDIProtokolle::instanceIfAny();
    delete m;
}

// One row of each kind cleaned and stored; a number that does not fit its
// field, and a negative one where a count or a number is wanted, is named
// in the report with the value the file holds and the value stored.
void TstPositionsaustausch::importCleaning_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("bericht");   // the report's line, "" for none
    QTest::newRow("l to L") << "Betriebszustand" << QVariant("l") << "L" << "";
    QTest::newRow("Y to X") << "Betriebszustand" << QVariant("Y") << "X" << "";
    QTest::newRow("empty state X") << "Betriebszustand" << QVariant() << "X" << "";
    QTest::newRow("unknown interval") << "Intervall" << QVariant("9Q") << "1W" << "";
    QTest::newRow("known interval") << "Intervall" << QVariant("4w") << "4W" << "";
    QTest::newRow("Objekt 12") << "Objekt" << QVariant("12") << "000012" << "";
    QTest::newRow("Objekt 12,7") << "Objekt" << QVariant("12,7") << "000012" << "";
    QTest::newRow("Objekt 1234567 no number")
        << "Objekt" << QVariant("1234567") << "000010" << "Objekt \"1234567\" passt nicht in das Feld, \"000010\" eingesetzt";
    QTest::newRow("Objekt -20 no number") << "Objekt" << QVariant("-20") << "000010"
                                          << "Objekt \"-20\" ist negativ, \"000010\" eingesetzt";
    QTest::newRow("Objekt abc") << "Objekt" << QVariant("abc") << "000010" << "";
    QTest::newRow("persons 1000 no number")
        << "AnzahlPersonen" << QVariant("1000") << "1" << "AnzahlPersonen \"1000\" passt nicht in das Feld, \"1\" eingesetzt";
    QTest::newRow("persons -3 no count") << "AnzahlPersonen" << QVariant("-3") << "1"
                                         << "AnzahlPersonen \"-3\" ist negativ, \"1\" eingesetzt";
    QTest::newRow("safety upper") << "Sicherheitshinweis" << QVariant("helm") << "HELM" << "";
    QTest::newRow("Planzeit abc") << "Planzeit" << QVariant("abc") << "0" << "";
}

void TstPositionsaustausch::importCleaning()
{
    QFETCH(QString, feld);
    QFETCH(QVariant, wert);
    QFETCH(QString, gespeichert);
    QFETCH(QString, bericht);
    qortest::Fixture fx;
    anlage(fx);
    ImportTabelle t = leereTabelle(*fx.db());
    QVariantList row(t.spalten.size());
    row[t.spalte("Anweisung")] = "30";
    row[t.spalte("Text")] = "Prüfen";
    row[t.spalte(feld)] = wert;
    t.zeilen << row;
    protokoll::ProtokollZustand z;
    z.Tag = "0000000002";
    z.lngLetztesObjekt = 10;
    z.intLetzteAnweisung = 20;
    const PositionsImport r = PositionenImportieren(*fx.db(), z, intervalle(), t);
    QCOMPARE(r.abgelehnt, 0);
    const auto rows = fx.db()->query(QString("SELECT [%1] FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000002' "
                                             "AND [Text] = 'Prüfen'").arg(feld));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toString(), gespeichert);
    int style = -1;
    QCOMPARE(PositionsImportMeldung(r, style),
             QString("Alle 1 Positionen wurden übernommen") +
                 (bericht.isEmpty() ? QString() : QString("\n\nAngepasst (1):\nZeile 1: ") + bericht));
    QCOMPARE(style, bericht.isEmpty() ? 0 : 48);
}

void TstPositionsaustausch::importTwiceRefusesAll()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
    const ImportTabelle t = TabelleLesen(ziel, "Pumpe  -  0000000002");
    protokoll::ProtokollZustand z;
    z.Tag = "0000000002";
    int style = 0;
    PositionsImport r = PositionenImportieren(*fx.db(), z, intervalle(), t);
    // Each refused row named by its row in the table and its numbers.
    QCOMPARE(PositionsImportMeldung(r, style),
             QString("2 von 2 Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs Nummern nicht übernommen"
                     "\n\nNicht übernommen (2):\nZeile 1: Objekt 000010 / Anweisung 0010: gibt es in der Komponente schon"
                     "\nZeile 2: Objekt 000010 / Anweisung 0020: gibt es in der Komponente schon"));
    QCOMPARE(style, 48);
    z.Tag = "0000000003";
    r = PositionenImportieren(*fx.db(), z, intervalle(), t);
    QCOMPARE(PositionsImportMeldung(r, style), QString("Alle 2 Positionen wurden übernommen"));
    QCOMPARE(fx.db()->scalar("SELECT [Intervall] FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000003' "
                             "AND [Anweisung] = '0010'").toString(), QString("4W"));
    // A table one character too wide fails the form check.
    ImportTabelle breit = t;
    breit.groessen[breit.spalte("Text")] += 1;
    QCOMPARE(qortest::errorOf([&] { PruefePositionsForm(*fx.db(), breit); }), int(db::errItemNotFound));
}

// The exchange file is SQLite, which keeps a text longer than its declared
// field: the import cuts it to the field, stores the positions and names
// the cut in its report, instead of losing the whole run.
void TstPositionsaustausch::importCutsOverlongTexts()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString datei = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", datei, [] { return true; });
    const QString lang = "Öl wechseln " + QString(300, 'X');
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(datei).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(h, "UPDATE \"Pumpe  -  0000000002\" SET Text = ?, MaterialCode = ? WHERE Anweisung = '0020'",
                                -1, &st, nullptr),
             SQLITE_OK);
    const QByteArray t = lang.toUtf8(), m = QByteArray(31, 'M');
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, m.constData(), int(m.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    QCOMPARE(sqlite3_changes(h), 1);
    sqlite3_finalize(st);
    sqlite3_close(h);

    // The command as the protocol window of Motor runs it.
    frmLogin::UserLevel = "Administrator";
    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    PickerFahrer picker;
    protokoll::ProtokollZustand z;
    z.Tag = "0000000003";
    const bool importiert = PositionenImportBefehl(nullptr, z);
    setDateiDialog({});
    QCOMPARE(picker.gesehen, 1);
    QCOMPARE(msgs.prompts(), QStringList{"Alle 2 Positionen wurden übernommen\n\nAngepasst (2):\n"
                                         "Zeile 2: Text auf 255 Zeichen gekürzt\n"
                                         "Zeile 2: MaterialCode auf 30 Zeichen gekürzt"});
    QVERIFY(importiert);
    QCOMPARE(msgs.shown().last().style, 48);
    const auto rows = fx.db()->query("SELECT [Anweisung],[Text],[MaterialCode] FROM [ProtokollPositionen] "
                                     "WHERE [TeNummer] = '0000000003' ORDER BY [Anweisung]");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(1).toString(), QString("Sichtprüfung"));
    QCOMPARE(rows[1].value(0).toString(), QString("0020"));
    QCOMPARE(rows[1].value(1).toString(), lang.left(255));
    QCOMPARE(rows[1].value(2).toString(), QString(30, 'M'));
}

// The protocol window of Motor M1 stays open while the main window deletes
// the component: an import into the window stores nothing and says why, as
// the grid does when a row is saved.
void TstPositionsaustausch::importIntoDeletedComponent()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString datei = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", datei, [] { return true; });
    frmMain* m = qortest::openMainWindow("Administrator");
    QVERIFY(qortest::klickeOrdner(m, QuotedKey("0000000001")));
    QCOMPARE(m->lvListView->Tag, QuotedKey("0000000001"));
    QVERIFY(qortest::klickeEintrag(m, "Motor M1", true));
    frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
    QVERIFY(rahmen);
    auto* fenster = qobject_cast<frmProtokoll*>(rahmen->mdiArea()->activeSubWindow()->widget());
    QVERIFY(fenster);
    QCOMPARE(fenster->Zustand.Tag, QString("0000000003"));

    // The main window deletes Motor M1.
    qortest::MessageRecorder msgs;
    QApplication::setActiveWindow(m);
    QVERIFY(qortest::klickeEintrag(m, "Motor M1"));
    msgs.answer({vbYes, vbYes});
    m->mnuFileDelete->trigger();
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = '0000000003'").toInt(), 0);

    // The import of the window (its menu item is hidden: its handler): the
    // component named with its number, and the window, which has nothing
    // to show any more, closed.
    msgs.clear();
    setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    PickerFahrer picker;
    protokoll::ProtokollZustand z = fenster->Zustand;
    QPointer<frmProtokoll> offen = fenster;
    fenster->mnuAnweisungenImport_Click();
    setDateiDialog({});
    QCOMPARE(msgs.prompts(), QStringList{MeldungKomponenteWeg("Motor M1", db::errRecordDeleted, db::Vorhaben::Aendern)});
    QVERIFY(msgs.prompts().first().endsWith("(Fehler 3167)."));
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000003'").toInt(), 0);
    QVERIFY(!offen || !offen->isVisible());

    // The rule holds inside the import's transaction, when the component
    // goes after the command has checked it.
    const ImportTabelle t = TabelleLesen(datei, "Pumpe P1  -  0000000002");
    PositionenImportieren(*fx.db(), z, intervalle(), t);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] = '0000000003'").toInt(), 0);
    delete rahmen;
    delete m;
}

void TstPositionsaustausch::liveDatabaseRefused()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString link = fx.folder() + "/anders.mdb";
    QVERIFY(QFile::link(fx.dbPath(), link));
    QCOMPARE(qortest::errorOf([&] { PositionenExportieren(*fx.db(), "0000000002", link, [] { return true; }); }), 3051);
    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) { return link; });
    protokoll::ProtokollZustand z;
    z.Tag = "0000000003";
    // Rights are checked by the command itself.
    frmLogin::UserLevel = "Auswerter";
    QVERIFY(!PositionenImportBefehl(nullptr, z));
    QCOMPARE(msgs.last(), QString("Sie sind nicht berechtigt, diese Funktion auszuführen"));
    frmLogin::UserLevel = "User";
    QVERIFY(!PositionenImportBefehl(nullptr, z));
    QCOMPARE(msgs.last(), QString("QOR.mdb ist gesperrt"));
    setDateiDialog({});
}

// The protocol window's import of an Access (Jet) file, cancelled in the
// waiting window while the reading helper works: no message, no picker, no
// position stored.
void TstPositionsaustausch::abbrechenWhileTheFileIsRead()
{
    qortest::HilfsStub stub("exec sleep 30");
    qortest::Fixture fx;
    anlage(fx);
    frmLogin::UserLevel = "Administrator";
    const int vorher = fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt();
    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) {
        return qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/jet_memo_loop_export.mdb"));
    });
    PickerFahrer picker;
    qortest::Takt takt;
    takt.beiTakt = [&] {
        if (QWidget* w = qortest::wartefenster())
            QTest::mouseClick(w->findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton);
    };
    protokoll::ProtokollZustand z;
    z.Tag = "0000000003";
    QVERIFY(!PositionenImportBefehl(nullptr, z));
    takt.beiTakt = nullptr;
    setDateiDialog({});
    QVERIFY(takt.vergangen() < 3000);
    QCOMPARE(picker.gesehen, 0);
    QCOMPARE(msgs.prompts(), QStringList());
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt(), vorher);
}

// 100,000 positions through the protocol window's import: the program answers
// all along, the waiting window shows the rows stored of the rows to come,
// and "&Abbrechen" stores none of them, without a word.
void TstPositionsaustausch::largeImportShowsProgressAndCancels()
{
    qortest::Fixture fx;
    anlage(fx);
    frmLogin::UserLevel = "Administrator";
    const QString datei = fx.folder() + "/viele.mdb";
    PositionenExportieren(*fx.db(), "0000000002", datei, [] { return true; });
    QVERIFY(qortest::sqliteAusfuehren(
        datei, {"DELETE FROM [Pumpe  -  0000000002]",
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                "INSERT INTO [Pumpe  -  0000000002] ([Objekt],[Anweisung],[Text],[Betriebszustand],[Intervall]) "
                "SELECT printf('%06d', 1 + i / 100), printf('%04d', 10 * (i % 100)), 'Position ' || i, 'R', '4W' FROM n"}));
    const int vorher = fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt();

    qortest::MessageRecorder msgs;
    setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    PickerFahrer picker;
    qortest::Takt takt;
    qortest::AbbrechenNachFortschritt abbrechen(takt, 3);
    protokoll::ProtokollZustand z;
    z.Tag = "0000000003";
    QVERIFY(!PositionenImportBefehl(nullptr, z));
    takt.beiTakt = nullptr;
    setDateiDialog({});
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QCOMPARE(picker.gesehen, 1);
    QVERIFY(abbrechen.geklickt);
    QVERIFY(std::is_sorted(abbrechen.stand.cbegin(), abbrechen.stand.cend()));
    QVERIFY(abbrechen.stand.last() > abbrechen.stand.first());
    QCOMPARE(abbrechen.text, QString("Lese die Tabelle Pumpe  -  0000000002 aus viele.mdb"));
    QVERIFY2(abbrechen.balkenText.endsWith(" von 100.000 Zeilen"), qPrintable(abbrechen.balkenText));
    QCOMPARE(msgs.prompts(), QStringList());
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt(), vorher);
}

void TstPositionsaustausch::pickerDropsSelectedTables()
{
    qortest::Fixture fx;
    anlage(fx);
    const QString ziel = fx.folder() + "/komp.mdb";
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
    PositionenExportieren(*fx.db(), "0000000003", ziel, [] { return true; });
    frmProtokollTabelle picker;
    picker.strImportDatenbank = ziel;
    picker.setTabellen(Tabellen(ziel));
    QCOMPARE(picker.tabellen(), QStringList({"Motor -   -  0000000003", "Pumpe  -  0000000002"}));
    QVERIFY(picker.cmdOk->isEnabled());
    qortest::MessageRecorder msgs;
    msgs.answer({vbNo, vbYes});
    picker.lvListView->topLevelItem(0)->setSelected(true);
    picker.ImportDBTabellenLoeschen();   // "Nein": nothing dropped
    QCOMPARE(Tabellen(ziel).size(), 2);
    picker.lvListView->topLevelItem(1)->setSelected(true);
    picker.ImportDBTabellenLoeschen();   // both, asked once
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(Tabellen(ziel), QStringList());
    QCOMPARE(picker.tabellen(), QStringList());
    QVERIFY(!picker.cmdOk->isEnabled());
    QVERIFY(!picker.cmdLoeschen->isEnabled());
}

// "&Löschen" in the picker while another program holds the file, and with
// the disk full or failing from its n-th write on: one message in the words
// of that failure, naming the file (never "keine Datenbank … beschädigt"),
// nothing dropped, the list and its marks as they were; the file reads as it
// was (also where the failed write left its journal beside it); then it
// drops.
void TstPositionsaustausch::pickerDeleteThatFails_data()
{
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<int>("nummer");
    QTest::newRow("gehalten") << "gehalten" << int(db::errLocked);
    QTest::newRow("Datenträger voll") << "voll" << 3026;
    QTest::newRow("Datenträger fehlerhaft") << "fehlerhaft" << 3043;
}

void TstPositionsaustausch::pickerDeleteThatFails()
{
    QFETCH(QString, fehler);
    QFETCH(int, nummer);
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    const QStringList beide{"Motor -   -  0000000003", "Pumpe  -  0000000002"};
    // The file's tables in the picker's order.
    const auto tabellen = [](const QString& datei) {
        QStringList t = Tabellen(datei);
        t.sort();
        return t;
    };
    for (int n = 1;; ++n) {
        const QString ziel = fx.folder() + QStringLiteral("/komp%1.mdb").arg(n);
        PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
        PositionenExportieren(*fx.db(), "0000000003", ziel, [] { return true; });
        frmProtokollTabelle picker;
        picker.strImportDatenbank = ziel;
        picker.setTabellen(Tabellen(ziel));
        picker.lvListView->topLevelItem(1)->setSelected(true);
        qortest::MessageRecorder msgs;
        bool getroffen = true;
        {
            msgs.answer({vbYes});
            sqlite3* halter = nullptr;
            std::unique_ptr<qortest::Schreibfehler> disk;
            if (fehler == QLatin1String("gehalten")) {
                QCOMPARE(sqlite3_open_v2(QFile::encodeName(ziel).constData(), &halter, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
                QCOMPARE(sqlite3_exec(halter, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
            } else {
                disk = std::make_unique<qortest::Schreibfehler>(
                    n, fehler == QLatin1String("voll") ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe);
            }
            picker.ImportDBTabellenLoeschen();
            if (disk) getroffen = disk->getroffen();
            sqlite3_close(halter);
        }
        if (!getroffen) {
            // Fewer writes than n: the drop was made, as without a failure.
            QVERIFY(n > 1);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(tabellen(ziel), QStringList{beide.first()});
            break;
        }
        QCOMPARE(msgs.count(), 2);
        const QString m = msgs.last();
        QVERIFY2(m.contains(QStringLiteral("(Fehler %1)").arg(nummer)), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("'komp%1.mdb'").arg(n)), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("keine Datenbank")) && !m.contains(QStringLiteral("beschädigt")), qPrintable(m));
        QCOMPARE(msgs.shown().last().style, int(vbCritical));
        QCOMPARE(tabellen(ziel), beide);
        QCOMPARE(picker.tabellen(), beide);
        QVERIFY(picker.lvListView->topLevelItem(1)->isSelected());
        QVERIFY(picker.cmdLoeschen->isEnabled());
        // Once the failure is over, the same command drops the table.
        msgs.answer({vbYes});
        picker.ImportDBTabellenLoeschen();
        QCOMPARE(msgs.count(), 3);
        QCOMPARE(tabellen(ziel), QStringList{beide.first()});
        QCOMPARE(picker.tabellen(), QStringList{beide.first()});
        if (fehler == QLatin1String("gehalten")) break;
    }
}

// "&Löschen" in the picker over a real Access (Jet) file, which the program
// reads and never writes: said at once, in words and before any question;
// nothing dropped, the picker as it was.
void TstPositionsaustausch::pickerOnAJetFile()
{
    QString quelle;
    QDirIterator it("/usr/share/doc", {"testodbc.mdb.gz"}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext()) quelle = it.next();
    if (quelle.isEmpty()) QSKIP("fp-units-db is not installed");
    qortest::Fixture fx;
    const QString jet = fx.folder() + "/testodbc.mdb";
    QVERIFY(qortest::gunzip(quelle, jet));
    QVERIFY(QFile::resize(jet, 40 * 2048));   // its stray last byte cut off
    const QByteArray vorher = qortest::fileContents(jet);
    frmProtokollTabelle picker;
    picker.strImportDatenbank = jet;
    picker.setTabellen(Tabellen(jet));
    picker.lvListView->topLevelItem(0)->setSelected(true);
    qortest::MessageRecorder msgs;
    msgs.answer({vbYes});
    picker.ImportDBTabellenLoeschen();
    QCOMPARE(msgs.prompts(), QStringList{db::textWithNumber(db::errReadOnly, TextNurLesbar(jet) + " Es wurde nichts gelöscht.")});
    QVERIFY2(msgs.last().startsWith("Die Datei 'testodbc.mdb' ist eine Access-Datei im Jet-Format"), qPrintable(msgs.last()));
    QCOMPARE(msgs.shown().first().style, int(vbExclamation));
    QCOMPARE(picker.tabellen(), QStringList{"FPdev"});
    QVERIFY(picker.lvListView->topLevelItem(0)->isSelected());
    QCOMPARE(qortest::fileContents(jet), vorher);
}

// Both tables marked by clicks, "&Löschen" clicked; while its question
// waits another program drops one of them: the answer "Ja" drops none and
// says so in the one frame with its number, and the list shows the file's
// tables as they are now, the other one still marked; "&Löschen" then
// drops it.
void TstPositionsaustausch::pickerTableDroppedAtTheQuestion()
{
    qortest::Fixture fx;
    anlage(fx);
    fx.addPosition("0000000003", "000001", "0010", "Lüfter");
    const QString ziel = fx.folder() + "/komp.mdb";
    PositionenExportieren(*fx.db(), "0000000002", ziel, [] { return true; });
    PositionenExportieren(*fx.db(), "0000000003", ziel, [] { return true; });
    const QString motor = "Motor -   -  0000000003", pumpe = "Pumpe  -  0000000002";
    frmProtokollTabelle picker;
    picker.strImportDatenbank = ziel;
    picker.setTabellen(Tabellen(ziel));
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker, qortest::kWarteGrenzeMs));
    QTreeWidget* lv = picker.lvListView;
    QCOMPARE(picker.tabellen(), QStringList({motor, pumpe}));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::ControlModifier, lv->visualItemRect(lv->topLevelItem(1)).center());
    QCOMPARE(lv->selectedItems().size(), 2);
    qortest::EchteMeldungen meldungen;
    meldungen.antworte({vbYes});
    qortest::BeiDerFrage dazwischen(QStringLiteral("Sollen die markierten Tabellen gelöscht werden?"), [&] {
        QVERIFY(qortest::sqliteAusfuehren(ziel, {QStringLiteral("DROP TABLE [%1]").arg(motor)}));
    });
    QTest::mouseClick(picker.cmdLoeschen, Qt::LeftButton);
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(dazwischen.getan());
    QCOMPARE(meldungen.meldungen().size(), 1);
    const QString m = meldungen.meldungen().first();
    QVERIFY2(m.startsWith(QStringLiteral("Die Tabelle '%1' gibt es in der Datei 'komp.mdb' nicht mehr").arg(motor)), qPrintable(m));
    QVERIFY2(m.endsWith(QStringLiteral("(Fehler 3078).")), qPrintable(m));
    QVERIFY2(!m.contains(QStringLiteral("Fehler Nummer")), qPrintable(m));
    // Nothing dropped by the picker; the list as the file is now.
    QCOMPARE(Tabellen(ziel), QStringList{pumpe});
    QCOMPARE(picker.tabellen(), QStringList{pumpe});
    QCOMPARE(lv->selectedItems().size(), 1);
    QVERIFY(picker.cmdLoeschen->isEnabled());
    meldungen.prompts.clear();
    meldungen.antworte({vbYes});
    QTest::mouseClick(picker.cmdLoeschen, Qt::LeftButton);
    QVERIFY(qortest::warteAufRuhe());
    QCOMPARE(meldungen.meldungen(), QStringList());
    QCOMPARE(Tabellen(ziel), QStringList());
    QCOMPARE(picker.tabellen(), QStringList());
}

// Every way out of the picker, with "B" selected: the flags and the name
// that ZeigNeu returns.
void TstPositionsaustausch::pickerExits_data()
{
    QTest::addColumn<QString>("ausgang");
    QTest::addColumn<bool>("abbruch");
    QTest::addColumn<bool>("loeschen");
    QTest::addColumn<QString>("name");
    QTest::newRow("OK") << "ok" << false << false << "B";
    QTest::newRow("Enter") << "enter" << false << false << "B";
    QTest::newRow("double click") << "doppelklick" << false << false << "B";
    QTest::newRow("Esc") << "esc" << true << false << "B";
    QTest::newRow("Abbrechen") << "abbrechen" << true << false << "B";
    QTest::newRow("Del") << "entf" << false << true << "B";
    QTest::newRow("close box") << "schliessen" << false << false << "";
}

void TstPositionsaustausch::pickerExits()
{
    QFETCH(QString, ausgang);
    QFETCH(bool, abbruch);
    QFETCH(bool, loeschen);
    QFETCH(QString, name);
    frmProtokollTabelle picker;
    picker.setTabellen({"A", "B", "C"});
    picker.bolTabelleAbbruch = !abbruch;   // ZeigNeu resets both
    picker.bolTabelleLoeschen = !loeschen;
    bool gelaufen = false, nochOffen = false;
    QTimer::singleShot(0, &picker, [&] {
        gelaufen = true;
        QTreeWidget* lv = picker.lvListView;
        const QRect b = lv->visualItemRect(lv->topLevelItem(1));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, b.center());
        QCOMPARE(lv->selectedItems().value(0)->text(0), QString("B"));
        lv->setFocus();
        if (ausgang == "ok") QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
        else if (ausgang == "abbrechen") QTest::mouseClick(picker.cmdCancle, Qt::LeftButton);
        else if (ausgang == "enter") QTest::sendKeyEvent(QTest::Click, lv, Qt::Key_Return, QString("\r"), {});
        else if (ausgang == "esc") QTest::sendKeyEvent(QTest::Click, lv, Qt::Key_Escape, QString("\x1b"), {});
        else if (ausgang == "entf") QTest::sendKeyEvent(QTest::Click, lv, Qt::Key_Delete, QString("\x7f"), {});
        else if (ausgang == "doppelklick") QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, b.center());
        else if (ausgang == "schliessen") picker.close();
        nochOffen = picker.isVisible();
        if (nochOffen) picker.done(QDialog::Rejected);   // a way out that did not close: fails below
    });
    const QString gewaehlt = picker.ZeigNeu();
    QVERIFY(gelaufen);
    QVERIFY(!nochOffen);
    QCOMPARE(picker.bolTabelleAbbruch, abbruch);
    QCOMPARE(picker.bolTabelleLoeschen, loeschen);
    QCOMPARE(gewaehlt, name);
}

int main(int argc, char* argv[])
{
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    if (const int r = kindAufgabe(argc, argv); r >= 0) return r;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstPositionsaustausch tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_positionsaustausch.moc"
