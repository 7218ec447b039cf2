// The main window's exchange commands as a user runs them: the marked
// entries exported to Access and Excel, the Access file imported into the
// listed folder, and the rights checked by the commands themselves.
#include <QAction>
#include <QMenuBar>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmImport.h"
#include "exchange/hauptaustausch.h"
#include "exchange/komponentenexport.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/testsupport.h"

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

}  // namespace

class TstHauptaustausch : public QObject {
    Q_OBJECT

private slots:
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
    void importIntoFolderThatIsGone_data();
    void importIntoFolderThatIsGone();
    void oldFormatWindowRefreshesMainWindow();
    void newKeysAfterNeuProtAboveBookedFeedback();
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
    exchange::mnuFileExportExcelObjekt_Click(*m);
    exchange::mnuFileImportObjekt_Click(*m);
    frmLogin::UserLevel = "Auswerter";
    exchange::mnuFileExportObjekt_Click(*m);
    QCOMPARE(msgs.count(), 3);
    for (const QString& p : msgs.prompts()) QCOMPARE(p, QString("Sie sind nicht berechtigt, diese Funktion auszuführen"));
    QVERIFY(!QFile::exists(fx.folder() + "/x.mdb"));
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
    QCOMPARE(msgs.prompts(), QStringList{"Der Ordner, in den importiert werden soll, ist nicht mehr vorhanden. "
                                         "Es wurde nichts übernommen."});
    QCOMPARE(msgs.shown().first().style, int(vbExclamation));
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf]"), vorher);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollPositionen]"), positionen);
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = '0000000002'"), 0);
    // The main window lists a folder that is there, and no node of the old one.
    QCOMPARE(anzahl(fx, "SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileTyp] = 'O'",
                    {StoredKey(m->lvListView->Tag)}),
             1);
    if (!umgewandelt) {
        QVERIFY(!m->tvTreeView->node(QuotedKey("0000000002")));
        QCOMPARE(m->lvListView->Tag, QuotedKey("0000000001"));
    }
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

QTEST_MAIN(TstHauptaustausch)
#include "tst_hauptaustausch.moc"
