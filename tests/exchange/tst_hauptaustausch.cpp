// The main window's exchange commands as a user runs them: the marked
// entries exported to Access and Excel, the Access file imported into the
// listed folder, and the rights checked by the commands themselves.
#include <QAction>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "exchange/dateiwahl.h"
#include "exchange/hauptaustausch.h"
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

QTEST_MAIN(TstHauptaustausch)
#include "tst_hauptaustausch.moc"
