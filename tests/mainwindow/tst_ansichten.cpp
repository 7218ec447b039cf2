// The main window's views and menus as a user meets them, through the menu
// bar with the mouse and the real message window answered by a click: the
// search views and the repair-order filters of a new plant, the structure
// view after a start in a search view, and the menus after the tree's expand
// arrow. The windows run in the program's application object.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"

namespace {

using qortest::q;

const QString kHalleA = QStringLiteral("0000000001");
const QString kKesselhaus = QStringLiteral("0000000002");

// WI-Rundgang
//   Halle A: Pumpe A1
//   Kesselhaus: Brenner (folder), Kessel K1
// Standards
//   Vorlagen: Vorlage Pumpe
void anlage(qortest::Fixture& fx)
{
    fx.addKopf(kHalleA, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle A"));
    fx.addKopf(QStringLiteral("0000000003"), kHalleA, QStringLiteral("F"), QStringLiteral("Pumpe A1"), QStringLiteral("0"),
               QStringLiteral("P-A1"));
    fx.addKopf(kKesselhaus, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Kesselhaus"));
    fx.addKopf(QStringLiteral("0000000004"), kKesselhaus, QStringLiteral("O"), QStringLiteral("Brenner"));
    fx.addKopf(QStringLiteral("0000000005"), kKesselhaus, QStringLiteral("F"), QStringLiteral("Kessel K1"),
               QStringLiteral("0"), QStringLiteral("K-1"));
    fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("ROOTKatalo"), QStringLiteral("O"), QStringLiteral("Vorlagen"),
               QStringLiteral("1"));
    fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000006"), QStringLiteral("F"),
               QStringLiteral("Vorlage Pumpe"), QStringLiteral("1"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '8' WHERE [FileIndex] = 'LastIndex'"));
}

// A click on the expand arrow in front of a node.
void klickePfeil(ExplorerTree* tv, QTreeWidgetItem* node)
{
    const QRect r = tv->visualItemRect(node);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() - tv->indentation() / 2, r.center().y()));
}

QString gewaehlt(frmMain* m)
{
    return KeyedItemView::key(m->tvTreeView->selectedNode());
}

}  // namespace

class TestAnsichten : public QObject {
    Q_OBJECT

private slots:
    // The fields of the list's columns: Kostenstelle and IdentNr.
    void init() { qortest::setExplorerGlobals(); intKopfIndex = {0, 3, 4}; }

    void cleanup()
    {
        delete frmMain::instance();
        frmProtokollKopf::setRunner({});
    }

    // A new plant holds nothing but the two roots: each search view shows
    // an empty list, also after Enter in a filter box, "A&lle" and
    // "&Aktualisieren", and the structure view comes back; no message.
    void suchansichtenEinerNeuenAnlage_data()
    {
        QTest::addColumn<int>("ansicht");
        QTest::newRow("Suchansicht") << 1;
        QTest::newRow("Suchansicht ohne Standards") << 2;
        QTest::newRow("Suchansicht nur Standards") << 3;
    }

    void suchansichtenEinerNeuenAnlage()
    {
        QFETCH(int, ansicht);
        qortest::Fixture fx;
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QPointer<frmMain> lebt(m);
        qortest::waehle(m, m->mnuView, m->mnuViewMode[ansicht]);
        QVERIFY(qortest::keineMeldungOffen());
        QVERIFY(lebt);
        QCOMPARE(m->mainMode, ansicht);
        QVERIFY(m->fraParameter->isVisible());
        QCOMPARE(m->lvListView->itemCount(), 0);
        QCOMPARE(m->dbcParameter[0]->count(), 0);
        QCOMPARE(m->statusText(), QStringLiteral("0 Einträge gefunden."));

        QComboBox* name = m->dbcParameter[0];
        qortest::fokus(name);
        qortest::tippe(name, QStringLiteral("P*"));
        qortest::enter(name);
        QCOMPARE(m->lvListView->itemCount(), 0);
        QTest::mouseClick(m->cmdAlleOptionenLoeschen, Qt::LeftButton);
        QCOMPARE(name->currentText(), QString());
        qortest::waehle(m, m->mnuView, m->mnuViewRefresh);
        QCOMPARE(m->statusText(), QStringLiteral("0 Einträge gefunden."));

        qortest::waehle(m, m->mnuView, m->mnuViewMode[0]);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(m->mainMode, 0);
        QVERIFY(m->tvTreeView->isVisible());
        QCOMPARE(m->lvListView->Tag, q(QStringLiteral("ROOTProtok")));
        QCOMPARE(meldungen.prompts, QStringList());
    }

    // The filters of the repair-order windows over a new plant: the
    // overview's options and "Aktualisieren" show an empty grid, "IS-Aufträge
    // &bearbeiten" says that there are none; F8 (master data) in an empty
    // search view does nothing. No other message.
    void auftragsfilterEinerNeuenAnlage()
    {
        qortest::Fixture fx;
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftragstabelle);
        frmISAuftraege& u = frmISAuftraege::instance();
        QVERIFY(QTest::qWaitForWindowExposed(&u));
        for (QRadioButton* option : {u.optZurueckgemeldet, u.optAlleAuftraege, u.optNichtZurueckgemeldet}) {
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
            QVERIFY(option->isChecked());
        }
        QTest::mouseClick(u.txtName, Qt::LeftButton);
        qortest::tippe(u.txtName, QStringLiteral("P*"));
        QTest::mouseClick(u.cmdAktualisieren, Qt::LeftButton);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(u.DBGridAuftraege->model()->rowCount(), 0);
        u.close();

        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragBearbeiten);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Es existieren keine Einträge")});

        qortest::waehle(m, m->mnuView, m->mnuViewMode[1]);
        QTest::mouseClick(m->lvListView->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClick(m->lvListView, Qt::Key_F8);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts.size(), 1);
        QVERIFY(m->isVisible());
    }

    // Kesselhaus listed, the search view chosen, the program ended and
    // started again in the search view, the structure view chosen: tree,
    // caption, title and list show Kesselhaus, and "Anlegen &Komponente"
    // puts the new component into it.
    void strukturansichtNachStartInDerSuchansicht()
    {
        qortest::Fixture fx;
        anlage(fx);
        qortest::saveNewMasterDataAsPreset();
        qortest::EchteMeldungen meldungen;
        {
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
            QVERIFY(qortest::klickeOrdner(m, q(kKesselhaus)));
            QCOMPARE(m->lvListView->Tag, q(kKesselhaus));
            qortest::waehle(m, m->mnuView, m->mnuViewMode[1]);
            QCOMPARE(m->mainMode, 1);
            QPointer<frmMain> offen(m);
            meldungen.antworte({vbYes});
            qortest::waehle(m, m->mnuFile, m->mnuFileQuit);
            QVERIFY(QTest::qWaitFor([&] { return offen.isNull(); }));
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Wollen Sie QOR wirklich verlassen?")});
        }

        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QCOMPARE(m->mainMode, 1);
        qortest::waehle(m, m->mnuView, m->mnuViewMode[0]);
        QCOMPARE(gewaehlt(m), q(kKesselhaus));
        QCOMPARE(m->lvListView->Tag, q(kKesselhaus));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Kesselhaus"));
        QCOMPARE(m->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang\\Kesselhaus'"));
        QCOMPARE(qortest::names(m->lvListView), (QStringList{QStringLiteral("Brenner"), QStringLiteral("Kessel K1")}));

        qortest::waehle(m, m->mnuFile, m->mnuFileNeuProtokoll);
        QVERIFY(qortest::keineMeldungOffen());
        const QList<QVariantList> neu = fx.db()->query(
            QStringLiteral("SELECT [FileAbove] FROM [ProtokollKopf] WHERE [Text] = 'File' AND [FileTyp] = 'F'"));
        QCOMPARE(neu.size(), 1);
        QCOMPARE(neu[0][0].toString(), kKesselhaus);
        QCOMPARE(meldungen.prompts.size(), 1);
    }

    // A "User" clicks a folder of one branch, then the expand arrow of a
    // node of the other: that node is listed, and the commands a User may
    // not use on templates follow it (greyed on Standards, back on the
    // plant), in the menus, the popups and the toolbar.
    void menuesFolgenDemAufklappPfeil_data()
    {
        QTest::addColumn<QString>("zuerst");
        QTest::addColumn<QString>("pfeil");
        QTest::addColumn<bool>("bearbeitbar");
        QTest::newRow("Halle A, dann der Pfeil von Standards") << kHalleA << QStringLiteral("ROOTKatalo") << false;
        QTest::newRow("Standards, dann der Pfeil von WI-Rundgang")
            << QStringLiteral("ROOTKatalo") << QStringLiteral("ROOTProtok") << true;
        QTest::newRow("Vorlagen, dann der Pfeil von Kesselhaus") << QStringLiteral("0000000006") << kKesselhaus << true;
    }

    void menuesFolgenDemAufklappPfeil()
    {
        QFETCH(QString, zuerst);
        QFETCH(QString, pfeil);
        QFETCH(bool, bearbeitbar);
        qortest::Fixture fx;
        anlage(fx);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("User"));
        QVERIFY(qortest::klickeOrdner(m, q(zuerst)));
        QCOMPARE(m->lvListView->Tag, q(zuerst));
        QCOMPARE(m->mnuEditCut->isEnabled(), !bearbeitbar);

        QTreeWidgetItem* node = m->tvTreeView->node(q(pfeil));
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
        const bool offen = node->isExpanded();
        klickePfeil(m->tvTreeView, node);
        QCOMPARE(node->isExpanded(), !offen);
        QCOMPARE(gewaehlt(m), q(pfeil));
        QCOMPARE(m->lvListView->Tag, q(pfeil));
        for (const char* name : {"mnuEditCut", "mnuEditPaste", "mnuFileDelete", "mnuFileEdit", "mnuPopUpTvCut",
                                 "mnuPopUpLv1Delete", "mnuPopUpLv2Paste"})
            QVERIFY2(m->menuItem(QLatin1String(name))->isEnabled() == bearbeitbar, name);
        for (const QString& knopf : {QStringLiteral("ausschneiden"), QStringLiteral("einfügen"), QStringLiteral("löschen")})
            QVERIFY2(m->toolbarButton(knopf)->isEnabled() == bearbeitbar, qPrintable(knopf));
        QCOMPARE(meldungen.prompts, QStringList());
    }
};

QOR_TEST_MAIN(TestAnsichten)
#include "tst_ansichten.moc"
