// The main window's exchange commands as a user runs them: the marked
// entries exported to Access and Excel, the Access file imported into the
// listed folder, and the rights checked by the commands themselves.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "anlage/positionsregeln.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hilfsprozess.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmImport.h"
#include "exchange/hauptaustausch.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "exchange/positionsaustausch.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

void listeHalle(frmMain* m)
{
    QTreeWidgetItem* node = m->tvTreeView->node(QuotedKey(QStringLiteral("0000000001")));
    m->tvTreeView->selectNode(node);
    m->tvTreeView_NodeClick(node);
    m->lvListView->setFocus();
}

// Halle / Kreiselpumpe Öl (a folder) / Pumpe with two positions and Motor;
// booked feedback of 1999 still names Pumpe's key.
void anlageMitUnterordner(qortest::Fixture& fx)
{
    fx.addKopf("0000000001", "ROOTProtok", "O", "Halle");
    fx.addKopf("0000000002", "0000000001", "O", "Kreiselpumpe Öl");
    fx.addKopf("0000000003", "0000000002", "F", "Pumpe", "0", "P-1");
    fx.addKopf("0000000004", "0000000002", "F", "Motor");
    fx.db()->execute("UPDATE [ProtokollKopf] SET [Text] = '5' WHERE [FileIndex] = 'LastIndex'");
    fx.addPosition("0000000003", "000001", "0010", "Lager prüfen");
    fx.addPosition("0000000003", "000001", "0020", "Öl wechseln");
    fx.db()->createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen1999"), false));
    fx.db()->execute("INSERT INTO [Rückmeldungen1999] ([TeIndex]) VALUES ('0000000003')");
}

// An export of Pumpe and Motor with Pumpe's positions: 4 rows.
QString exportDatei(qortest::Fixture& fx)
{
    const QString ziel = fx.folder() + "/QOR_Auftraege.mdb";
    exchange::ExportKomponentenAccess(*fx.db(), {"0000000003", "0000000004"}, ziel, true);
    return ziel;
}

// One old header "Gebläse" in OldQor.mdb beside the database.
void altKopf(qortest::Fixture& fx)
{
    exchange::altformat::ErzeugeWennFehlt(fx.folder());
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    exchange::altformat::Lesen(*alt, "ProtokollKopf",
                               QByteArray("H1\r\n97\r\n05\r\n\r\n\r\nK1\r\n01\r\nS1\r\nA\r\nGebl\xe4se\r\n\r\n\r\n\r\n"));
}

// The folder listed by a click on its node.
void klickeOrdner(frmMain* m, const QString& key)
{
    QVERIFY(qortest::klickeOrdner(m, QuotedKey(key)));
    QCOMPARE(m->lvListView->Tag, QuotedKey(key));
}

// A menu item of the old-format window by its menu's and its own caption.
void waehleMenue(QWidget* w, const QString& menue, const QString& eintrag)
{
    QAction* gefunden = nullptr;
    for (QAction* m : w->findChild<QMenuBar*>()->actions())
        if (m->text() == menue && m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text() == eintrag) gefunden = a;
    QVERIFY2(gefunden, qPrintable(menue + " / " + eintrag));
    gefunden->trigger();
}

int anzahl(qortest::Fixture& fx, const QString& sql, const QVariantList& werte = {})
{
    return fx.db()->scalar(sql, werte).toInt();
}

// The export form of Pumpe (exportDatei's plant) in datei, with n rows made
// by SQLite from the statement that fills it.
void exportFormMit(qortest::Fixture& fx, const QString& datei, const QStringList& fuellen)
{
    exchange::ExportKomponentenAccess(*fx.db(), {"0000000003"}, datei, false);
    QVERIFY(qortest::sqliteAusfuehren(datei, QStringList{"DELETE FROM [ExportObjekte]"} + fuellen));
}

// The main window over Pumpe's folder (anlageMitUnterordner), shown.
frmMain* hauptfensterAmOrdner()
{
    frmMain* m = qortest::openMainWindow("Administrator");
    klickeOrdner(m, "0000000002");
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

// The old-format window of an administrator, shown, with the table of the
// menu item chosen.
QPointer<exchange::frmImport> altformatFenster(const QString& eintrag)
{
    frmLogin::UserLevel = "Administrator";
    QPointer<exchange::frmImport> w = exchange::frmImport::zeig();
    if (!w || !QTest::qWaitForWindowExposed(w)) return nullptr;
    waehleMenue(w, "&Import", eintrag);
    return w;
}

// The peak resident size of this process starts again from now.
bool spitzeZuruecksetzen()
{
    QFile f("/proc/self/clear_refs");
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The peak resident size since then in MB, or another size of the process's
// status ("VmRSS:", resident now).
long spitzeMb(const char* feld = "VmHWM:")
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith(feld)) return zeile.mid(int(qstrlen(feld))).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// A writer that opens a named pipe after a while and closes it again, so
// that a reader that waits on the pipe gets its end: a command that opened
// it on the GUI thread would freeze until then (and for ever without it).
class PipeSchreiber {
public:
    PipeSchreiber(const QString& pfad, int nachMs)
        : thread_(QThread::create([this, p = QFile::encodeName(pfad), nachMs] {
              QElapsedTimer uhr;
              uhr.start();
              while (!ende_) {
                  QThread::msleep(20);
                  if (uhr.elapsed() < nachMs) continue;
                  const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK);   // only while a reader waits
                  if (fd >= 0) ::close(fd);
              }
          }))
    {
        thread_->start();
    }
    ~PipeSchreiber()
    {
        ende_ = true;
        thread_->wait();
        delete thread_;
    }
    PipeSchreiber(const PipeSchreiber&) = delete;
    PipeSchreiber& operator=(const PipeSchreiber&) = delete;

private:
    std::atomic<bool> ende_{false};
    QThread* thread_;
};

}  // namespace

class TstHauptaustausch : public QObject {
    Q_OBJECT

    // An export of 300,000 components, made once for the run.
    QTemporaryDir gross_;
    QString grosserExport_;

private slots:
    void initTestCase()
    {
        qortest::Fixture fx;
        anlageMitUnterordner(fx);
        grosserExport_ = gross_.filePath("QOR_Objekte.mdb");
        exportFormMit(fx, grosserExport_,
                      {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                       "INSERT INTO [ExportObjekte] ([FileTyp],[Name],[BezugsJahr],[BezugsWoche],[Kostenstelle],"
                       "[IdentNr],[Hersteller],[Typ],[Standort]) SELECT 'F', 'Pumpe ' || i, '2024', "
                       "printf('%02d', 1 + i % 52), 'KST-' || (i % 300), 'ID-' || i, 'Hersteller ' || (i % 40), "
                       "'Typ ' || (i % 900), 'Halle' FROM n"});
    }
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
    }
    void cleanup()
    {
        delete frmMain::instance();
        exchange::setDateiDialog({});
    }
    void exportAndImportThroughTheMenus();
    void rightsCheckedByTheCommands();
    void exportOfEntriesChangedMeanwhile_data();
    void exportOfEntriesChangedMeanwhile();
    void exportAfterTheCurrentEntryWasLeftOut();
    void importIntoFolderThatIsGone_data();
    void importIntoFolderThatIsGone();
    void oldFormatWindowRefreshesMainWindow();
    void newKeysAfterNeuProtAboveBookedFeedback();
    void outsideFilesAnsweredWhileRepainting_data();
    void outsideFilesAnsweredWhileRepainting();
    void abbrechenDuringASlowRead();
    void wrongFormRefusedBeforeItsRows();
    void largeImportShowsProgressAndCancels();
    void oldFormatReadWhileRepainting();
    void oldFormatCancelInsideAHugeLine();
    void notAPlainFileRefusedAtOnce_data();
    void notAPlainFileRefusedAtOnce();
    void readersNeverWaitOnAPipe();
    void importKeepsTheOpenBranches();
};

void TstHauptaustausch::exportAndImportThroughTheMenus()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmMain* m = qortest::openMainWindow("Administrator");
    listeHalle(m);
    QVERIFY(m->mnuFileExportAuftraege->isEnabled());
    QVERIFY(m->mnuFileImportAuftraege->isEnabled());
    // Select every entry of the list.
    for (int i = 0; i < m->lvListView->itemCount(); ++i) m->lvListView->itemAt(i)->setSelected(true);
    const int n = m->lvListView->itemCount();
    QVERIFY(n >= 2);

    qortest::MessageRecorder msgs;
    const QString ziel = fx.folder() + "/QOR_Auftraege.mdb";
    QStringList gefragt;
    exchange::setDateiDialog([&](bool, const QString&, const QString& vorgabe) {
        gefragt << vorgabe;
        return gefragt.size() == 1 ? fx.dbPath() : ziel;   // first an existing file, then a new one
    });
    m->mnuFileExportAuftraege->trigger();
    QCOMPARE(msgs.prompts(), QStringList({"Es muß eine noch nicht existierende Datei angegeben werden",
                                          "Die Objekte und Auftragspositionen wurden exportiert"}));
    QCOMPARE(gefragt.first(), QString("QOR_Auftraege.mdb"));
    QVERIFY(QFile::exists(ziel));

    // Excel: cancelled dialog, then a workbook without headers, not opened.
    msgs.clear();
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return QString(); });
    m->mnuFileExportExcelObjekt->trigger();
    QCOMPARE(msgs.prompts(), QStringList({"Es fand kein Export statt"}));
    msgs.clear();
    msgs.answer({vbNo, vbOK, vbNo});
    const QString xlsx = fx.folder() + "/QOR_Objekte.xlsx";
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return xlsx; });
    m->mnuFileExportExcelObjekt->trigger();
    QCOMPARE(msgs.prompts(), QStringList({"2 Kopfzeilen mit Feldbezeichnungen einfügen?", "Die Objekte wurden exportiert",
                                          "Excel-Tabelle jetzt aufrufen?"}));
    QVERIFY(QFile::exists(xlsx));

    // Import back into the same folder: every entry again, with a suffix.
    msgs.clear();
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return ziel; });
    const int vorher = fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000001'").toInt();
    m->mnuFileImportAuftraege->trigger();
    QVERIFY2(msgs.last().startsWith("Alle "), qPrintable(msgs.last()));
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000001'").toInt(), vorher + n);
    QCOMPARE(m->lvListView->itemCount(), n * 2);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = 'Pumpe P1( 2)'").toInt(), 1);

    // The live database under its own name is refused.
    msgs.clear();
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return fx.dbPath(); });
    m->mnuFileImportObjekt->trigger();
    QCOMPARE(msgs.prompts(), QStringList({"QOR.mdb ist gesperrt"}));
}

void TstHauptaustausch::rightsCheckedByTheCommands()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmMain* m = qortest::openMainWindow("Werker(Mechanik)");
    listeHalle(m);
    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return fx.folder() + "/x.mdb"; });
    exchange::mnuFileExportExcelObjekt_Click(*m, m->DataProtokollKopf);
    exchange::mnuFileImportObjekt_Click(*m, m->DataProtokollKopf);
    frmLogin::UserLevel = "Auswerter";
    exchange::mnuFileExportObjekt_Click(*m, m->DataProtokollKopf);
    QCOMPARE(msgs.count(), 3);
    for (const QString& p : msgs.prompts()) QCOMPARE(p, QString("Sie sind nicht berechtigt, diese Funktion auszuführen"));
    QVERIFY(!QFile::exists(fx.folder() + "/x.mdb"));
}

// Motor M1 and Pumpe P1 marked in the list; while the save dialog is open
// another program deletes Pumpe P1, renames it, puts another entry under its
// key, or changes a master-data field. What the database holds is exported
// when the entry is still the one the list showed; an entry gone or
// renamed (or another in its place) is left out and named, with its number
// (3167 gone, 3197 changed), and the list, read anew, stands on what is
// still there as shown. With every entry gone there is no export and no
// file.
void TstHauptaustausch::exportOfEntriesChangedMeanwhile_data()
{
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QStringList>("exportiert");   // names in the file
    QTest::addColumn<int>("fehler");   // the number the closing message names; 0: nothing left out
    QTest::addColumn<QStringList>("markiert");   // the list's marks afterwards
    const QStringList motor{"Motor M1"};
    for (const bool excel : {false, true}) {
        const QString art = excel ? QStringLiteral("Excel, ") : QStringLiteral("Access, ");
        QTest::newRow(qPrintable(art + "gelöscht")) << excel << "gelöscht" << motor << 3167 << motor;
        QTest::newRow(qPrintable(art + "Schlüssel geändert"))
            << excel << "Schlüssel geändert" << motor << 3197 << QStringList{"Motor M1", "Pumpe P1"};
        QTest::newRow(qPrintable(art + "umbenannt")) << excel << "umbenannt" << motor << 3197 << motor;
        QTest::newRow(qPrintable(art + "anderer Eintrag"))
            << excel << "anderer Eintrag" << motor << 3197 << QStringList{"Motor M1", "Pumpe P1"};
        QTest::newRow(qPrintable(art + "Feld geändert"))
            << excel << "Feld geändert" << QStringList{"Motor M1", "Pumpe P1"} << 0 << QStringList{"Motor M1", "Pumpe P1"};
        QTest::newRow(qPrintable(art + "alle gelöscht")) << excel << "alle gelöscht" << QStringList() << 3167 << QStringList();
    }
}

void TstHauptaustausch::exportOfEntriesChangedMeanwhile()
{
    QFETCH(bool, excel);
    QFETCH(QString, aenderung);
    QFETCH(QStringList, exportiert);
    QFETCH(int, fehler);
    QFETCH(QStringList, markiert);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmMain* m = qortest::openMainWindow("Administrator");
    listeHalle(m);
    for (int i = 0; i < m->lvListView->itemCount(); ++i) m->lvListView->itemAt(i)->setSelected(true);
    QCOMPARE(m->lvListView->itemCount(), 2);
    const QString ziel = fx.folder() + (excel ? "/QOR_Objekte.xlsx" : "/QOR_Objekte.mdb");
    qortest::MessageRecorder msgs;
    msgs.answer({vbNo, vbOK, vbNo});
    exchange::setDateiDialog([&](bool, const QString&, const QString&) {
        QList<qortest::FremdeAnweisung> sql;
        const QString pumpe = "0000000002";
        if (aenderung == "gelöscht") sql << qortest::FremdeAnweisung{"DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?", {pumpe}};
        if (aenderung == "Schlüssel geändert" || aenderung == "anderer Eintrag")
            sql << qortest::FremdeAnweisung{"UPDATE [ProtokollKopf] SET [FileIndex] = '0000000009' WHERE [FileIndex] = ?", {pumpe}};
        if (aenderung == "anderer Eintrag") sql << qortest::kopfZeile(pumpe, "0000000001", "F", "Fremd neu");
        if (aenderung == "umbenannt")
            sql << qortest::FremdeAnweisung{"UPDATE [ProtokollKopf] SET [Text] = 'Pumpe P9' WHERE [FileIndex] = ?", {pumpe}};
        if (aenderung == "Feld geändert")
            sql << qortest::FremdeAnweisung{"UPDATE [ProtokollKopf] SET [Kostenstelle] = 'KST-NEU' WHERE [FileIndex] = ?", {pumpe}};
        if (aenderung == "alle gelöscht")
            sql << qortest::FremdeAnweisung{"DELETE FROM [ProtokollKopf] WHERE [FileIndex] IN (?, '0000000003')", {pumpe}};
        // Another program, while the dialog is open.
        if (!qortest::anderesProgrammSchreibt(fx.dbPath(), sql)) return QString();
        return ziel;
    });
    m->lvListView->setFocus();
    if (excel)
        m->mnuFileExportExcelObjekt->trigger();
    else
        m->mnuFileExportObjekt->trigger();
    exchange::setDateiDialog({});
    const QString fertig = "Die Objekte wurden exportiert";
    QStringList erwartet;
    if (excel) erwartet << "2 Kopfzeilen mit Feldbezeichnungen einfügen?";
    const QStringList ausgelassen = exportiert.isEmpty() ? QStringList{"Motor M1", "Pumpe P1"} : QStringList{"Pumpe P1"};
    const QString bericht =
        textZeilenVeraltet(fehler, ausgelassen, Vorhaben::Exportieren, textWasTun(fehler, Vorhaben::Exportieren, Danach::Neugelesen));
    if (fehler == 0)
        erwartet << fertig;
    else
        erwartet << (exportiert.isEmpty() ? QStringLiteral("Es fand kein Export statt.") : fertig + QLatin1Char('.')) +
                        QLatin1Char(' ') + bericht;
    if (excel && !exportiert.isEmpty()) erwartet << "Excel-Tabelle jetzt aufrufen?";
    QCOMPARE(msgs.prompts(), erwartet);
    QCOMPARE(msgs.shown().value(excel ? 1 : 0).style, fehler == 0 ? 0 : 48);
    QCOMPARE(QFile::exists(ziel), !exportiert.isEmpty());
    // The list shows what is stored, the marks on what is there as shown
    // (Pumpe P1 under its new key), never on another entry.
    QStringList liste, gekennzeichnet;
    for (int i = 0; i < m->lvListView->itemCount(); ++i) {
        liste << m->lvListView->itemAt(i)->text(0);
        if (m->lvListView->itemAt(i)->isSelected()) gekennzeichnet << m->lvListView->itemAt(i)->text(0);
    }
    QCOMPARE(liste, QStringList(fx.db()->scalar("SELECT group_concat([Text], '|') FROM (SELECT [Text] FROM [ProtokollKopf] "
                                                "WHERE [FileAbove] = '0000000001' ORDER BY [Text])")
                                    .toString()
                                    .split('|', Qt::SkipEmptyParts)));
    QCOMPARE(gekennzeichnet, markiert);
    if (exportiert.isEmpty()) return;
    // The file holds what the database held when it was written.
    QStringList namen, kostenstellen;
    if (excel) {
        QProcess unzip;
        unzip.start("unzip", {"-p", ziel, "xl/worksheets/sheet1.xml"});
        QVERIFY(unzip.waitForFinished(20000));
        const QString blatt = QString::fromUtf8(unzip.readAllStandardOutput());
        if (blatt.isEmpty()) QSKIP("unzip is not installed");
        for (const QString n : {"Pumpe P1", "Motor M1", "Pumpe P9", "Fremd neu"})
            if (blatt.contains(n)) namen << n;
        namen.sort();
        exportiert.sort();
        if (blatt.contains("KST-NEU")) kostenstellen << "KST-NEU";
    } else {
        const exchange::ImportTabelle t = exchange::TabelleLesen(ziel, exchange::kTabelleObjekte);
        for (const QVariantList& z : t.zeilen) {
            namen << z.value(t.spalte("Name")).toString();
            kostenstellen << z.value(t.spalte("Kostenstelle")).toString();
        }
    }
    QCOMPARE(namen, exportiert);
    if (aenderung == "Feld geändert") QVERIFY(kostenstellen.contains("KST-NEU"));
}

// Motor M1 clicked, Pumpe P1 added with Ctrl and so the current entry;
// while the save dialog is open another program deletes Pumpe P1. The
// export writes Motor M1 and names Pumpe P1; the list, read anew, keeps
// Motor M1 marked and has no current entry. Every export given next, before
// any click, exports what is marked.
void TstHauptaustausch::exportAfterTheCurrentEntryWasLeftOut()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmMain* m = qortest::openMainWindow("Administrator");
    QVERIFY(QTest::qWaitForWindowExposed(m));
    klickeOrdner(m, "0000000001");
    QVERIFY(qortest::klickeEintrag(m, "Motor M1"));
    QTreeWidgetItem* pumpe = nullptr;
    for (int i = 0; i < m->lvListView->itemCount(); ++i)
        if (m->lvListView->itemAt(i)->text(0) == "Pumpe P1") pumpe = m->lvListView->itemAt(i);
    QVERIFY(pumpe);
    QTest::mouseClick(m->lvListView->viewport(), Qt::LeftButton, Qt::ControlModifier, qortest::namensfeld(m->lvListView, pumpe));
    QCOMPARE(m->lvListView->currentItem(), pumpe);
    QCOMPARE(m->lvListView->selectedItems().size(), 2);
    qortest::MessageRecorder msgs;
    msgs.answer({vbOK, vbOK, vbOK, vbNo, vbOK, vbNo});
    int gewaehlt = 0;
    exchange::setDateiDialog([&](bool, const QString&, const QString& vorgabe) {
        // Another program, while the first dialog is open.
        if (gewaehlt++ == 0 &&
            !qortest::anderesProgrammSchreibt(fx.dbPath(), {{"DELETE FROM [ProtokollKopf] WHERE [FileIndex] = '0000000002'", {}}}))
            return QString();
        return fx.folder() + QString("/%1-").arg(gewaehlt) + vorgabe;
    });
    m->lvListView->setFocus();
    m->mnuFileExportObjekt->trigger();
    QCOMPARE(msgs.count(), 1);
    QVERIFY2(msgs.last().startsWith("Die Objekte wurden exportiert. ") && msgs.last().contains("'Pumpe P1'"), qPrintable(msgs.last()));
    QVERIFY(!m->lvListView->currentItem());
    QCOMPARE(m->lvListView->selectedItems().size(), 1);
    QCOMPARE(m->lvListView->selectedItems().first()->text(0), QString("Motor M1"));
    // Each export command once more, at once.
    msgs.clear();
    m->lvListView->setFocus();
    m->mnuFileExportObjekt->trigger();
    m->mnuFileExportAuftraege->trigger();
    m->mnuFileExportExcelObjekt->trigger();
    QCOMPARE(msgs.prompts(), QStringList({"Die Objekte wurden exportiert", "Die Objekte und Auftragspositionen wurden exportiert",
                                          "2 Kopfzeilen mit Feldbezeichnungen einfügen?", "Die Objekte wurden exportiert",
                                          "Excel-Tabelle jetzt aufrufen?"}));
    QCOMPARE(gewaehlt, 4);
    const exchange::ImportTabelle t = exchange::TabelleLesen(fx.folder() + "/2-QOR_Objekte.mdb", exchange::kTabelleObjekte);
    QCOMPARE(t.zeilen.size(), 1);
    QCOMPARE(t.zeilen[0].value(t.spalte("Name")).toString(), QString("Motor M1"));
}

// The list still shows a folder that another workstation has deleted, or
// whose key the old-format conversion has given to a component: the import
// is refused and stores nothing, and the main window shows what is there now.
void TstHauptaustausch::importIntoFolderThatIsGone_data()
{
    QTest::addColumn<bool>("umgewandelt");
    QTest::newRow("deleted") << false;
    QTest::newRow("key now a converted component") << true;
}

void TstHauptaustausch::importIntoFolderThatIsGone()
{
    QFETCH(bool, umgewandelt);
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    const QString datei = exportDatei(fx);
    frmMain* m = qortest::openMainWindow("Administrator");
    klickeOrdner(m, "0000000002");
    QCOMPARE(m->lvListView->itemCount(), 2);

    // Elsewhere, while this window shows the folder.
    if (umgewandelt) {
        // Without booked feedback the conversion's keys start at 1: folder
        // 0000000001, component 0000000002.
        fx.db()->execute("DELETE FROM [Rückmeldungen1999]");
        altKopf(fx);
        auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
        exchange::altformat::NeuProt(*fx.db(), *alt);
        exchange::altformat::Verarbeiten(*fx.db(), *alt);
        QCOMPARE(fx.db()->scalar("SELECT [FileTyp] FROM [ProtokollKopf] WHERE [FileIndex] = '0000000002'").toString(),
                 QString("F"));
    } else {
        fx.db()->execute("DELETE FROM [ProtokollPositionen]");
        fx.db()->execute("DELETE FROM [ProtokollKopf] WHERE [FileIndex] IN ('0000000002','0000000003','0000000004')");
    }
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");
    const int positionen = anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen]");
    QVERIFY(m->tvTreeView->node(QuotedKey("0000000002")));

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    m->mnuFileImportAuftraege->trigger();
    // Deleted: 3167; its key now a component's: 3197.
    QCOMPARE(msgs.prompts(), QStringList{exchange::MeldungOrdnerFehlt(
                                 "Kreiselpumpe Öl", umgewandelt ? db::errRecordChanged : db::errRecordDeleted, true)});
    QCOMPARE(msgs.shown().first().style, int(vbExclamation));
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen]"), positionen);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000002'"), 0);
    // The main window stands on no folder (the one chosen is not there as
    // it was shown, and no other is chosen for the user), and shows no node
    // of the old one.
    QCOMPARE(m->lvListView->Tag, QString());
    QVERIFY(!m->tvTreeView->selectedNode());
    if (!umgewandelt) QVERIFY(!m->tvTreeView->node(QuotedKey("0000000002")));
}

// The way: "&NeuProt" and "&Verarbeiten" in the "Import" window, the
// main window showing a folder of the old structure meanwhile.
void TstHauptaustausch::oldFormatWindowRefreshesMainWindow()
{
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    altKopf(fx);
    const QString datei = exportDatei(fx);
    frmMain* m = qortest::openMainWindow("Administrator");
    klickeOrdner(m, "0000000002");

    qortest::MessageRecorder msgs;
    QPointer<exchange::frmImport> w = exchange::frmImport::zeig();
    QVERIFY(w);
    msgs.answer({vbYes});
    waehleMenue(w, "&Löschen", "&NeuProt");
    QCOMPARE(msgs.prompts(), QStringList{exchange::altformat::NeuProtFrage()});
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'"), 0);
    // The main window no longer shows the deleted structure.
    QVERIFY(!m->tvTreeView->node(QuotedKey("0000000001")));
    QVERIFY(!m->tvTreeView->node(QuotedKey("0000000002")));
    QCOMPARE(m->lvListView->Tag, QuotedKey(kRootProtok));
    QCOMPARE(m->lvListView->itemCount(), 0);

    // The conversion: its folder appears in the main window at once.
    msgs.clear();
    waehleMenue(w, "&Import", "&Verarbeiten");
    QCOMPARE(msgs.prompts(), QStringList{"2 Einträge wurden angelegt (Schlüssel ab 0000000004, da verbuchte "
                                         "Rückmeldungen die kleineren verwenden)."});
    QTreeWidgetItem* geblaese = m->tvTreeView->node(QuotedKey("0000000004"));
    QVERIFY(geblaese);
    QCOMPARE(geblaese->text(0), QString("Gebläse"));
    QCOMPARE(m->lvListView->itemCount(), 1);

    // The import lands in the listed root, where the list shows it.
    msgs.clear();
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    m->mnuFileImportAuftraege->trigger();
    QCOMPARE(msgs.prompts(), QStringList{"Alle 4 Objekte und Auftragspositionen wurden übernommen"});
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = 'ROOTProtok'"), 3);
    QCOMPARE(m->lvListView->itemCount(), 3);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] > '0000000005' AND [FileAbove] = "
                        "'ROOTProtok' AND [FileTyp] = 'F' AND [Katalog] = '0'"),
             2);
    // "&Verarbeiten" again is refused: the structure is not empty.
    msgs.clear();
    waehleMenue(w, "&Import", "&Verarbeiten");
    QVERIFY2(msgs.last().contains("Die Anlagenstruktur ist nicht leer"), qPrintable(msgs.last()));
    w->close();
}

// After "&NeuProt" a new entry and an import take keys above every key that
// booked feedback still uses, as the question promises.
void TstHauptaustausch::newKeysAfterNeuProtAboveBookedFeedback()
{
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    const QString datei = exportDatei(fx);
    frmMain* m = qortest::openMainWindow("Administrator");
    qortest::MessageRecorder msgs;
    QPointer<exchange::frmImport> w = exchange::frmImport::zeig();
    msgs.answer({vbYes});
    waehleMenue(w, "&Löschen", "&NeuProt");
    w->close();
    QCOMPARE(fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'").toString(),
             QString("4"));

    // "Anlegen" of a folder in the listed root.
    QCOMPARE(m->lvListView->Tag, QuotedKey(kRootProtok));
    qortest::saveNewMasterDataAsPreset();
    QVERIFY(m->mnuFileNeuOrdner->isEnabled());
    m->mnuFileNeuOrdner->trigger();
    frmProtokollKopf::setRunner({});
    QCOMPARE(fx.db()->scalar("SELECT min([FileIndex]) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toString(),
             QString("0000000004"));
    // The import goes on from there.
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    m->mnuFileImportAuftraege->trigger();
    QCOMPARE(msgs.last(), QString("Alle 4 Objekte und Auftragspositionen wurden übernommen"));
    const QString gebucht = "0000000003";
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] <= ?", {gebucht}), 0);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen] WHERE [TeNummer] <= ?", {gebucht}), 0);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'"), 3);
}

// Hostile files through "&Import Komponenten (Access-Format)": each is
// answered within five seconds with the real reason, the main window
// repaints and its timers run meanwhile, and nothing is stored.
void TstHauptaustausch::outsideFilesAnsweredWhileRepainting_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QByteArray>("helfer");   // a stand-in for the reading helper; empty: the real one
    QTest::addColumn<QString>("meldung");
    const QString nummer = QStringLiteral("Fehler Nummer: %1 Beschreibung: ");
    const QString nichtGelesen = QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.");
    // Read at once (the memo chain that loops, the huge declared size), then
    // refused by the form check.
    QTest::newRow("jet memo loop") << "jet_memo_loop_export.mdb" << QByteArray() << exchange::kMeldungFormKomponenten;
    QTest::newRow("varchar max") << "varchar_max.mdb" << QByteArray() << exchange::kMeldungFormKomponenten;
    QTest::newRow("jet catalog loop")
        << "jet_catalog_loop.mdb" << QByteArray()
        << nummer.arg(3234) +
               nichtGelesen.arg("jet_catalog_loop.mdb", QStringLiteral("das Lesen dauerte zu lange (länger als 4 s)"));
    QTest::newRow("jet catalog crash")
        << "jet_catalog_crash.mdb" << QByteArray()
        << textRahmen(3049, nichtGelesen.arg("jet_catalog_crash.mdb", QStringLiteral("die Datei ist beschädigt")),
                      db::Vorhaben::Aendern);
    QTest::newRow("jet columns") << "jet_columns_null.mdb" << QByteArray()
                                 << nummer.arg(3078) + "Die Tabelle 'ExportObjekte' konnte nicht gefunden werden.";
    // In the words of a chosen import file that QOR cannot read, never those
    // of a damaged QOR.mdb.
    const QString berechnet = QStringLiteral("Die gewählte Datei '%1' ist keine Datenbank, die QOR lesen kann: Ihre Tabelle "
                                             "'ExportObjekte' hat berechnete oder verborgene Spalten. Die Datenbank von QOR "
                                             "ist davon nicht betroffen.");
    QTest::newRow("membomb") << "membomb.mdb" << QByteArray() << nummer.arg(3343) + berechnet.arg("membomb.mdb");
    QTest::newRow("shift") << "shift.mdb" << QByteArray() << nummer.arg(3343) + berechnet.arg("shift.mdb");
    // A reader that works for three seconds and then crashes.
    QTest::newRow("slow reader crashes")
        << "jet_memo_loop_export.mdb" << QByteArray("sleep 3; kill -SEGV $$")
        << textRahmen(3049, nichtGelesen.arg("jet_memo_loop_export.mdb", QStringLiteral("die Datei ist beschädigt")),
                      db::Vorhaben::Aendern);
}

void TstHauptaustausch::outsideFilesAnsweredWhileRepainting()
{
    QFETCH(QString, datei);
    QFETCH(QByteArray, helfer);
    QFETCH(QString, meldung);
    std::unique_ptr<qortest::HilfsStub> stub;
    if (!helfer.isEmpty()) stub = std::make_unique<qortest::HilfsStub>(helfer);
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    frmMain* m = hauptfensterAmOrdner();
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");
    const QString pfad = qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/") + datei);
    QVERIFY(QFile::exists(pfad));

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return pfad; });
    qortest::Takt takt;
    takt.zeichne(m->lvListView->viewport());
    m->mnuFileImportObjekt->trigger();
    const qint64 dauer = takt.vergangen();
    // The table list's limit is 4 s of the helper's processor time, longer
    // on the clock of a busy computer.
    QVERIFY2(dauer < 4000 * core::kWanduhrFaktor + 1500, qPrintable(QString::number(dauer)));
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    // A wait of seconds: the list was repainted all along.
    if (dauer > 2000) QVERIFY2(takt.malereien() >= dauer / 1000, qPrintable(QString::number(takt.malereien())));
    QCOMPARE(msgs.prompts(), QStringList{meldung});
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
}

// "&Abbrechen" while the reading helper works: the helper ends at once, no
// message follows and nothing is stored; the command can run again.
void TstHauptaustausch::abbrechenDuringASlowRead()
{
    qortest::HilfsStub stub("echo $$ > \"$0.pid\"; exec sleep 30");
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    const QString datei = exportDatei(fx);
    frmMain* m = qortest::openMainWindow("Administrator");
    klickeOrdner(m, "0000000002");
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");
    const QString jet = qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/jet_memo_loop_export.mdb"));

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return jet; });
    qortest::Takt takt;
    qint64 pid = 0;
    QString text, status;
    takt.beiTakt = [&] {
        QWidget* w = qortest::wartefenster();
        if (!w || takt.vergangen() < 800) return;
        pid = stub.pid();
        text = w->findChild<QLabel*>("text")->text();
        status = m->statusText();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton);
    };
    m->mnuFileImportObjekt->trigger();
    takt.beiTakt = nullptr;
    QVERIFY(takt.vergangen() < 3000);
    QCOMPARE(text, QString("Lese die Tabellenliste aus jet_memo_loop_export.mdb"));
    QCOMPARE(status, QString("Lese die Datei jet_memo_loop_export.mdb"));
    QCOMPARE(m->statusText(), QString());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QCOMPARE(msgs.prompts(), QStringList());
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
    QVERIFY(!QApplication::overrideCursor());

    // Afterwards the same command imports a sound file.
    core::HilfsprogrammPfadSetzen(QString());
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    m->mnuFileImportAuftraege->trigger();
    QCOMPARE(msgs.count(), 1);
    QVERIFY2(msgs.last().startsWith("Alle 4 Objekte und Auftragspositionen wurden übernommen"), qPrintable(msgs.last()));
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher + 2);
}

// An ExportObjekte table one column short of the form, with 3,000,000 rows
// of NULLs: refused from its column list within a second, none of its rows
// in memory, the window answering meanwhile.
void TstHauptaustausch::wrongFormRefusedBeforeItsRows()
{
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    const QString datei = fx.folder() + "/kurz.mdb";
    exportFormMit(fx, datei,
                  {"ALTER TABLE [ExportObjekte] DROP COLUMN [KeineWartungWocheBis2]",
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) "
                   "INSERT INTO [ExportObjekte] ([FileTyp]) SELECT NULL FROM n"});
    frmMain* m = hauptfensterAmOrdner();
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    const long rssVorher = spitzeMb("VmRSS:");
    QVERIFY(spitzeZuruecksetzen());
    qortest::Takt takt;
    m->mnuFileImportObjekt->trigger();
    const qint64 dauer = takt.vergangen();
    const long spitze = spitzeMb();
    QVERIFY2(dauer < 1000, qPrintable(QString::number(dauer)));
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
#ifdef QOR_SANITIZE
    // The sanitizer's shadow memory counts as resident: what the read added.
    QVERIFY2(spitze - rssVorher < 200, qPrintable(QString::number(spitze - rssVorher)));
#else
    Q_UNUSED(rssVorher);
    QVERIFY2(spitze < 200, qPrintable(QString::number(spitze)));
#endif
    QCOMPARE(msgs.prompts(), QStringList{exchange::kMeldungFormKomponenten});
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
}

// 300,000 components through "&Import Komponenten (Access-Format)": the list
// repaints all along, the waiting window shows the rows stored of the rows
// to come, and "&Abbrechen" leaves the database as it was, without a word.
void TstHauptaustausch::largeImportShowsProgressAndCancels()
{
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    frmMain* m = hauptfensterAmOrdner();
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");
    const QVariant zaehler = fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'");

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return grosserExport_; });
    qortest::Takt takt;
    takt.zeichne(m->lvListView->viewport());
    qortest::AbbrechenNachFortschritt abbrechen(takt, 4);
    m->mnuFileImportObjekt->trigger();
    takt.beiTakt = nullptr;
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QVERIFY(abbrechen.geklickt);
    QVERIFY2(takt.malereien() >= takt.vergangen() / 1000, qPrintable(QString::number(takt.malereien())));
    // The progress went up while the rows were stored, and stopped short.
    const QList<int>& stand = abbrechen.stand;
    QVERIFY(std::is_sorted(stand.cbegin(), stand.cend()));
    QVERIFY2(stand.last() > stand.first() && stand.last() < 1000, qPrintable(QString::number(stand.last())));
    QCOMPARE(abbrechen.text, QString("Lese die Tabelle ExportObjekte aus QOR_Objekte.mdb"));
    QVERIFY2(abbrechen.balkenText.endsWith(" von 300.000 Zeilen"), qPrintable(abbrechen.balkenText));
    // Cancelled: nothing stored, nothing said.
    QCOMPARE(msgs.prompts(), QStringList());
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
    QCOMPARE(fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'"), zaehler);
    QCOMPARE(m->lvListView->itemCount(), 2);
    QVERIFY(!qortest::wartefenster());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m->statusText(), QString());
}

// 8 MB of line breaks read by the old-format window: it repaints all along,
// says what it reads, and "&Abbrechen" stores none of the records; a short
// file afterwards is read and counted as before.
void TstHauptaustausch::oldFormatReadWhileRepainting()
{
    qortest::Fixture fx;
    QPointer<exchange::frmImport> w = altformatFenster("&MaterialFile");
    QVERIFY(w);
    QFile datei(fx.folder() + "/umbrueche.txt");
    QVERIFY(datei.open(QIODevice::WriteOnly));
    const QByteArray umbrueche(1024 * 1024, '\n');
    for (int i = 0; i < 8; ++i) datei.write(umbrueche);
    datei.close();

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei.fileName(); });
    qortest::Takt takt;
    takt.zeichne(w->DBGrid2->viewport());
    QString text;
    takt.beiTakt = [&] {
        QWidget* warten = qortest::wartefenster();
        if (!warten || takt.vergangen() < 1000) return;
        text = warten->findChild<QLabel*>("text")->text();
        QTest::mouseClick(warten->findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton);
    };
    QTest::mouseClick(w->cmdDo, Qt::LeftButton);
    takt.beiTakt = nullptr;
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QVERIFY2(takt.vergangen() < 3000, qPrintable(QString::number(takt.vergangen())));
    QCOMPARE(text, QString("Lese umbrueche.txt in die Tabelle MaterialFile"));
    QCOMPARE(msgs.prompts(), QStringList());
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    QCOMPARE(alt->scalar("SELECT count(*) FROM [MaterialFile]").toInt(), 0);
    QVERIFY(w->DBGrid1->isVisible());

    QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write("M1\r\nEins\r\nM2\r\nZwei\r\n");
    datei.close();
    QTest::mouseClick(w->cmdDo, Qt::LeftButton);
    QCOMPARE(msgs.prompts(), QStringList{"2 von insgesamt 2 Datensätzen importiert"});
    QCOMPARE(alt->scalar("SELECT count(*) FROM [MaterialFile]").toInt(), 2);
    w->close();
}

// 4 GB of zero bytes (a sparse file, made here) read by the old-format
// window: one line without end. "Abbrechen" as soon as the waiting window
// shows: the program answers within a second of the click, says nothing
// and stores nothing; the window is as before.
void TstHauptaustausch::oldFormatCancelInsideAHugeLine()
{
    qortest::Fixture fx;
    QPointer<exchange::frmImport> w = altformatFenster("&MaterialFile");
    QVERIFY(w);
    QFile datei(fx.folder() + "/nullen.bin");
    QVERIFY(datei.open(QIODevice::WriteOnly));
    QVERIFY(datei.resize(qint64(4) << 30));
    datei.close();

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei.fileName(); });
    qortest::Takt takt;
    qint64 geklickt = -1;
    takt.beiTakt = [&] {
        QWidget* warten = qortest::wartefenster();
        if (!warten || geklickt >= 0) return;
        geklickt = takt.vergangen();
        QTest::mouseClick(warten->findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton);
    };
    QTest::mouseClick(w->cmdDo, Qt::LeftButton);
    const qint64 zurueck = takt.vergangen();
    takt.beiTakt = nullptr;
    QVERIFY(geklickt >= 0);
    QVERIFY2(zurueck - geklickt < 1000, qPrintable(QString::number(zurueck - geklickt)));
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QCOMPARE(msgs.prompts(), QStringList());
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    QCOMPARE(alt->scalar("SELECT count(*) FROM [MaterialFile]").toInt(), 0);
    QVERIFY(w->DBGrid1->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!qortest::wartefenster());
    w->close();
}

// A named pipe, a device and a folder chosen as the file of each import:
// refused at once, with one message that names the file and says what it
// is; nothing is stored.
void TstHauptaustausch::notAPlainFileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    const QString pipe = "es ist eine benannte Pipe, keine gewöhnliche Datei";
    const QString geraet = "es ist ein Gerät, keine gewöhnliche Datei";
    const QString ordner = "es ist ein Ordner";
    for (const char* import : {"Komponenten", "Positionen", "Altformat"}) {
        QTest::addRow("%s pipe", import) << import << "pipe" << pipe;
        QTest::addRow("%s device", import) << import << "geraet" << geraet;
        QTest::addRow("%s folder", import) << import << "ordner" << ordner;
    }
}

void TstHauptaustausch::notAPlainFileRefusedAtOnce()
{
    QFETCH(QString, import);
    QFETCH(QString, art);
    QFETCH(QString, grund);
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    QString pfad = fx.folder() + "/auswahl.mdb";
    std::unique_ptr<PipeSchreiber> schreiber;
    if (art == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        schreiber = std::make_unique<PipeSchreiber>(pfad, 3000);
    } else if (art == "geraet") {
        pfad = "/dev/null";
    } else {
        QVERIFY(QDir().mkdir(pfad));
    }
    const int vorher = anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]");
    const int positionen = anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen]");

    QPointer<exchange::frmImport> w;
    std::function<void()> befehl;
    protokoll::ProtokollZustand z;
    if (import == "Komponenten") {
        frmMain* m = hauptfensterAmOrdner();
        befehl = [m] { m->mnuFileImportObjekt->trigger(); };
    } else if (import == "Positionen") {
        frmLogin::UserLevel = "Administrator";
        z.Tag = "0000000004";
        befehl = [&z] { QVERIFY(!exchange::PositionenImportBefehl(nullptr, z)); };
    } else {
        w = altformatFenster("&MaterialFile");
        QVERIFY(w);
        befehl = [&w] { QTest::mouseClick(w->cmdDo, Qt::LeftButton); };
    }
    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return pfad; });
    qortest::Takt takt;
    befehl();
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QCOMPARE(msgs.count(), 1);
    // Every import names the file without its folder, in the same words.
    const QString name = QFileInfo(pfad).fileName();
    QVERIFY2(msgs.last().contains("Die Datei '" + name + "' kann nicht gelesen werden: " + grund + "."), qPrintable(msgs.last()));
    QCOMPARE(msgs.shown().last().style, int(vbCritical));
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen]"), positionen);
    if (w) {
        QVERIFY(w->DBGrid1->isVisible());
        w->close();
    }
}

// A named pipe put in the place of a chosen file after the command has
// looked at it: the readers, which open the file on their own thread, do
// not wait on it either.
void TstHauptaustausch::readersNeverWaitOnAPipe()
{
    qortest::Fixture fx;
    const QString pfad = fx.folder() + "/pipe.txt";
    QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    PipeSchreiber schreiber(pfad, 3000);
    QElapsedTimer uhr;
    uhr.start();
    QCOMPARE(qortest::errorOf([&] { exchange::DateiartVon(pfad); }), 3051);
    exchange::altformat::ErzeugeWennFehlt(fx.folder());
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    QCOMPARE(qortest::errorOf([&] { exchange::altformat::Lesen(*alt, "MaterialFile", pfad); }), 75);
    QVERIFY2(uhr.elapsed() < 1000, qPrintable(QString::number(uhr.elapsed())));
}

// The tree after an import: the branches the user had open are open still,
// also those away from the folder imported into; the others stay closed.
void TstHauptaustausch::importKeepsTheOpenBranches()
{
    qortest::Fixture fx;
    anlageMitUnterordner(fx);
    fx.addKopf("0000000005", "ROOTProtok", "O", "Kesselhaus");
    fx.addKopf("0000000006", "0000000005", "O", "Speisewasser");
    fx.addKopf("0000000007", "0000000006", "O", "Vorwärmer");
    fx.addKopf("0000000008", "ROOTProtok", "O", "Lager");
    fx.addKopf("0000000009", "0000000008", "O", "Regal");
    fx.db()->execute("UPDATE [ProtokollKopf] SET [Text] = '10' WHERE [FileIndex] = 'LastIndex'");
    const QString datei = exportDatei(fx);
    frmMain* m = qortest::openMainWindow("Administrator");
    // Opened by the user with the keyboard: Kesselhaus and Speisewasser.
    for (const char* key : {"0000000005", "0000000006"}) {
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(key)));
        QTest::keyClick(m->tvTreeView, Qt::Key_Right);
        QVERIFY(m->tvTreeView->node(QuotedKey(key))->isExpanded());
    }
    klickeOrdner(m, "0000000002");
    QStringList offen;
    for (QTreeWidgetItemIterator it(m->tvTreeView); *it; ++it)
        if ((*it)->isExpanded()) offen << (*it)->text(0);
    QVERIFY2(offen.contains("Kesselhaus") && offen.contains("Speisewasser") && !offen.contains("Lager"),
             qPrintable(offen.join(", ")));

    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
    m->mnuFileImportAuftraege->trigger();
    QVERIFY2(msgs.last().startsWith("Alle "), qPrintable(msgs.last()));
    QCOMPARE(m->lvListView->itemCount(), 4);
    QStringList danach;
    for (QTreeWidgetItemIterator it(m->tvTreeView); *it; ++it)
        if ((*it)->isExpanded()) danach << (*it)->text(0);
    QCOMPARE(danach, offen);
    QCOMPARE(m->lvListView->Tag, QuotedKey("0000000002"));
    QCOMPARE(m->tvTreeView->selectedNode(), m->tvTreeView->node(QuotedKey("0000000002")));
}

QOR_QTEST_MAIN_MIT_HALTER(TstHauptaustausch)
#include "tst_hauptaustausch.moc"
