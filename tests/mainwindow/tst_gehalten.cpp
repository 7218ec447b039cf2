// The main window and a catalog window while another program holds the
// database for a moment (a backup tool, the sqlite3 shell): a command that
// fails says it once, leaves the window as it was and the window goes on
// working on what the user chooses once the database is free again.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "core/anwendung.h"
#include "core/datahelpers.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/frmKatalog.h"
#include "feedback/frmRueckmeldung.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");
const QString kEbene = QStringLiteral("0000000007");
const QString kVentil = QStringLiteral("0000000008");

int zeilen(qortest::Fixture& fx, const QString& index)
{
    return fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {index}).toInt();
}

// The sample plant with a folder "Ebene 1" below "Halle 1" holding "Ventil V1".
void addEbene(qortest::Fixture& fx)
{
    fx.addKopf(kEbene, kHalle, QStringLiteral("O"), QStringLiteral("Ebene 1"));
    fx.addKopf(kVentil, kEbene, QStringLiteral("F"), QStringLiteral("Ventil V1"), QStringLiteral("0"), QStringLiteral("V-001"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '9' WHERE [FileIndex] = 'LastIndex'"));
}

// Tree and list as the user sees them.
QStringList fenster(ExplorerWindow* w)
{
    QStringList s = qortest::treeOutline(w->tvTreeView);
    s << QStringLiteral("markiert ") + (w->tvTreeView->selectedNode() ? w->tvTreeView->selectedNode()->text(0) : QString());
    s << QStringLiteral("Liste zeigt ") + w->lvListView->Tag << w->lblTitle[1]->text() << w->windowTitle();
    s << qortest::names(w->lvListView) << QStringLiteral("ausgewählt:") << qortest::selectedNames(w->lvListView);
    s << QStringLiteral("Status '") + w->statusText() + QLatin1Char('\'');
    return s;
}

// Runs schritt while another program holds the database. The command says
// so once, in words beginning with anfang ("" for any), and no error
// leaves it (the program's witness of escaped errors sees none).
void gehaltenEinmalGesagt(qortest::Fixture& fx, const qortest::EchteMeldungen& meldungen, const QString& anfang,
                          const std::function<void()>& schritt)
{
    int entwichen = 0;
    Anwendung::setzeZeuge([&](QObject*, QEvent::Type) { ++entwichen; });
    const auto ohneZeugen = qScopeGuard([] { Anwendung::setzeZeuge({}); });
    {
        qortest::DatabaseHolder halter(fx.dbPath());
        QVERIFY(halter.holding());
        schritt();
        QVERIFY(qortest::keineMeldungOffen());
    }
    QCOMPARE(entwichen, 0);
    const QStringList gemeldet = meldungen.meldungen();
    QCOMPARE(gemeldet.size(), 1);
    QVERIFY2(gemeldet.first().startsWith(anfang), qPrintable(gemeldet.first()));
}

// The words in which the main window's reads say that the database is held.
const QString kGehalten = db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"),
                                                                                 db::Vorhaben::Lesen));
// And its rename, which changes nothing and keeps no typed name.
const QString kUmbenennungGehalten =
    QStringLiteral("Kann Umbenennung nicht durchführen. ") +
    db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"), db::Vorhaben::Aendern));

}  // namespace

class TestGehalten : public QObject {
    Q_OBJECT

private slots:
    void init() { qortest::explorerRahmenEinrichten(); }
    void cleanup() { qortest::explorerRahmenAufraeumen(); }

    // "Ebene 1" clicked in the tree, renamed in place while the database is
    // held: the rename is refused with its own message. Afterwards the
    // window works on what the user chooses: a rename in the tree is stored,
    // "Löschen" on a list row deletes that row and not the tree's folder,
    // Ctrl+C on a list row copies that row.
    void nachGehaltenerUmbenennung_data()
    {
        QTest::addColumn<QString>("danach");
        QTest::newRow("umbenennen") << "umbenennen";
        QTest::newRow("Zeile löschen") << "loeschen";
        QTest::newRow("Zeile kopieren") << "kopieren";
    }

    void nachGehaltenerUmbenennung()
    {
        QFETCH(QString, danach);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbOK, vbYes});
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        gehaltenEinmalGesagt(fx, meldungen, kUmbenennungGehalten,
                             [&] { qortest::umbenennen(m->tvTreeView, QStringLiteral("Ebene 2")); });
        QCOMPARE(m->tvTreeView->node(QuotedKey(kEbene))->text(0), QStringLiteral("Ebene 1"));

        if (danach == QLatin1String("umbenennen")) {
            qortest::umbenennen(m->tvTreeView, QStringLiteral("Ebene 3"));
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kEbene})
                         .toString(),
                     QStringLiteral("Ebene 3"));
        } else if (danach == QLatin1String("loeschen")) {
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ventil V1")));
            qortest::klickeSymbol(m, QString::fromUtf8("löschen"));
            QVERIFY(qortest::keineMeldungOffen());
            QCOMPARE(zeilen(fx, kVentil), 0);
            QCOMPARE(zeilen(fx, kEbene), 1);
            QCOMPARE(zeilen(fx, kHalle), 1);
            QVERIFY(m->tvTreeView->node(QuotedKey(kEbene)));
        } else {
            qortest::aktiviere(m);
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ventil V1")));
            QTest::keyClick(m->lvListView, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(m->ClipboardKeys, (QStringList{QString(), QuotedKey(kVentil)}));
        }
        const QStringList gemeldet = meldungen.meldungen();
        QCOMPARE(gemeldet.size(), 1);
        QCOMPARE(gemeldet.first(), kUmbenennungGehalten);
    }

    // A "Werker" renames in place while the database is held: he is told
    // that he may not, in the words for what the window shows (a folder of
    // the plant, a template), as with the database free; nothing is read.
    void werkerUmbenennungGehalten_data()
    {
        QTest::addColumn<QString>("ordner");    // the folder clicked in the tree
        QTest::addColumn<QString>("eintrag");   // the row clicked in its list; "" the folder itself
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Ordner im Baum") << kEbene << "" << "Sie sind nicht berechtigt, Stammdaten zu editieren";
        QTest::newRow("Komponente") << kEbene << "Ventil V1" << "Sie sind nicht berechtigt, Stammdaten zu editieren";
        QTest::newRow("Vorlage") << QStringLiteral("ROOTKatalo") << "Vorlage Pumpe"
                                 << "Sie sind nicht berechtigt, Standards zu editieren";
    }

    void werkerUmbenennungGehalten()
    {
        QFETCH(QString, ordner);
        QFETCH(QString, eintrag);
        QFETCH(QString, meldung);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbOK});
        frmMain* m = qortest::openMainWindow(QStringLiteral("Werker"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(ordner)));
        if (!eintrag.isEmpty()) QVERIFY(qortest::klickeEintrag(m, eintrag));
        KeyedItemView* view = eintrag.isEmpty() ? static_cast<KeyedItemView*>(m->tvTreeView) : m->lvListView;
        const QStringList vorher = fenster(m);
        gehaltenEinmalGesagt(fx, meldungen, meldung, [&] { qortest::umbenennen(view, QStringLiteral("Neu")); });
        QCOMPARE(meldungen.meldungen(), QStringList{meldung});
        QCOMPARE(fenster(m), vorher);
    }

    // Switching into a search view while the database is held: the search
    // says the lock once, in its own words, and the structure view stays as
    // it was: tree, folder listed, its mode checked and its button pressed.
    // Once the database is free, the switch lists the hits and the filter
    // boxes offer their values.
    void suchansichtGehalten()
    {
        intKopfIndex = {0, 3};
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'K-100' WHERE [FileIndex] = '0000000002'"));
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        const QStringList vorher = fenster(m);
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, [&] {
            qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
            QVERIFY(qortest::keineMeldungOffen());
            QVERIFY(qortest::warteAufRuhe());
        });
        QVERIFY(!meldungen.meldungen().first().contains(QStringLiteral("  Beschreibung")));
        QCOMPARE(m->mainMode, 0);
        QVERIFY(m->mnuViewMode[0]->isChecked() && !m->mnuViewMode[1]->isChecked());
        QVERIFY(m->toolbarButton(QStringLiteral("AnsichtStruktur"))->isChecked());
        QVERIFY(m->tvTreeView->isVisible() && !m->fraParameter->isVisible());
        QCOMPARE(fenster(m), vorher);

        qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
        QCOMPARE(m->mainMode, 1);
        QVERIFY(m->fraParameter->isVisible());
        QCOMPARE(m->lvListView->itemCount(), 3);
        QVERIFY(m->dbcParameter[3]->findText(QStringLiteral("K-100")) >= 0);
        QVERIFY(m->dbcParameter[0]->findText(QStringLiteral("Pumpe P1")) >= 0);
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // Refresh and Enter in a search view while the database is held, a new
    // filter typed since the hits were found: the search says it once;
    // hits, selection and caption stay, and the status bar says that the
    // list shows the hits of the last search, naming its filter, not the
    // one typed. Afterwards the same keys search with the typed filter, and
    // the status counts the hits again.
    void sucheGehalten_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Ansicht Aktualisieren") << "Menue";
        QTest::newRow("Enter im Filter") << "Enter";
        QTest::newRow("Symbol Aktualisieren") << "Symbol";
    }

    void sucheGehalten()
    {
        QFETCH(QString, weg);
        intKopfIndex = {0, 3};
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'K-100' WHERE [FileIndex] = '0000000002'"));
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
        QComboBox* name = m->dbcParameter[0];
        QComboBox* kostenstelle = m->dbcParameter[3];
        qortest::fokus(name);
        qortest::tippe(name, QStringLiteral("P*"));
        qortest::fokus(kostenstelle);
        qortest::tippe(kostenstelle, QStringLiteral("K-*"));
        qortest::enter(kostenstelle);
        QCOMPARE(qortest::names(m->lvListView), QStringList{QStringLiteral("Pumpe P1")});
        QCOMPARE(m->statusText(), QStringLiteral("1 Einträge gefunden."));
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
        QStringList vorher = fenster(m);
        // Another filter typed, not searched yet.
        qortest::fokus(name);
        qortest::markiere(name);
        qortest::tippe(name, QStringLiteral("Motor*"));
        qortest::fokus(kostenstelle);
        qortest::markiere(kostenstelle);
        qortest::entf(kostenstelle);
        const auto suchen = [&] {
            if (weg == QLatin1String("Menue")) {
                qortest::waehle(m, m->mnuView, m->mnuViewRefresh);
            } else if (weg == QLatin1String("Enter")) {
                qortest::fokus(name);
                qortest::enter(name);
            } else {
                qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
            }
            QVERIFY(qortest::keineMeldungOffen());
        };
        fx.addKopf(QStringLiteral("0000000009"), kHalle, QStringLiteral("F"), QStringLiteral("Motor M2"));
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, suchen);
        vorher.last() = QStringLiteral("Status 'Die Liste zeigt die Treffer der letzten Suche (Name: P*; Kostenstelle: K-*).'");
        QCOMPARE(fenster(m), vorher);
        QCOMPARE(name->currentText(), QStringLiteral("Motor*"));
        suchen();
        QCOMPARE(qortest::names(m->lvListView), (QStringList{QStringLiteral("Motor M1"), QStringLiteral("Motor M2")}));
        QCOMPARE(m->statusText(), QStringLiteral("2 Einträge gefunden."));
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // A click on a found component while the database is held: the folder
    // it lies in cannot be read, which is said once by the click itself (no
    // error leaves it), and the caption stays; afterwards the click shows
    // the folder.
    void suchtrefferKlickGehalten()
    {
        intKopfIndex = {0, 3};
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
        qortest::fokus(m->dbcParameter[0]);
        qortest::enter(m->dbcParameter[0]);
        QVERIFY(m->lvListView->itemCount() > 0);
        const QString vorher = m->windowTitle();
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, [&] { QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1"))); });
        QCOMPARE(m->windowTitle(), vorher);
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // A folder row opened while the database is held, by a double click,
    // Enter, "Bearbeiten → Öffnen" or the popup's "Öffnen": the row cannot be
    // read, which the command says once itself (no error leaves it); the
    // list stays on its folder. Afterwards the same way opens the folder.
    void zeileOeffnenGehalten_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Doppelklick") << "Doppelklick";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Bearbeiten Öffnen") << "Menue";
        QTest::newRow("Kontextmenü Öffnen") << "Popup";
    }

    void zeileOeffnenGehalten()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        ExplorerList* lv = m->lvListView;
        const auto oeffnen = [&] {
            // The listing selected the folder's first row, "Ebene 1"; a
            // click on it would open its name for editing.
            QTreeWidgetItem* zeile = qortest::zeileNamens(lv, QStringLiteral("Ebene 1"));
            QVERIFY(zeile && zeile->isSelected());
            qortest::fokus(lv);
            if (weg == QLatin1String("Doppelklick")) {
                QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ebene 1"), true));
            } else if (weg == QLatin1String("Enter")) {
                qortest::enter(lv);
            } else if (weg == QLatin1String("Menue")) {
                qortest::waehle(m, m->mnuEdit, m->mnuEditOpen);
            } else if (weg == QLatin1String("Popup")) {
                const QPoint p = qortest::namensfeld(lv, zeile);
                QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, p);
                QVERIFY(QTest::qWaitFor([m] { return m->mnuPopUpLv1->isVisible(); }));
                const QPoint o = m->mnuPopUpLv1->actionGeometry(m->mnuPopUpLv1Open).center();
                QTest::mouseMove(m->mnuPopUpLv1, o);
                QTest::mouseClick(m->mnuPopUpLv1, Qt::LeftButton, {}, o);
                QVERIFY(QTest::qWaitFor([m] { return !m->mnuPopUpLv1->isVisible(); }));
            }
            QVERIFY(qortest::keineMeldungOffen());
        };
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, oeffnen);
        QCOMPARE(lv->Tag, QuotedKey(kHalle));
        oeffnen();
        QCOMPARE(lv->Tag, QuotedKey(kEbene));
        QCOMPARE(qortest::names(lv), QStringList{QStringLiteral("Ventil V1")});
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // The feedback window asked for while the database is held: it cannot
    // read its order table, which is said once; no window opens and no
    // error leaves the command. Afterwards the window opens.
    void rueckmeldungOeffnenGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        int gezeigt = 0;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung&) { ++gezeigt; });
        const auto zurueck = qScopeGuard([] {
            frmRueckmeldung::setModalRunner({});
            frmRueckmeldung::Unload();
        });
        QAction* punkt = m->menuItem(QStringLiteral("mnuAuftraegeRueckmeldungen"));
        QVERIFY(punkt);
        // The window does not open, and the message says so.
        gehaltenEinmalGesagt(fx, meldungen,
                             QStringLiteral("Das Fenster 'Rückmeldung' wurde nicht geöffnet. ") +
                                 db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"),
                                                                                        db::Vorhaben::Oeffnen)),
                             [&] { punkt->trigger(); });
        QCOMPARE(gezeigt, 0);
        punkt->trigger();
        QCOMPARE(gezeigt, 1);
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // Back from a search view to the structure view while the database is
    // held: the plant cannot be read, which is said once, and the search view
    // stays with its hits, its mode checked and its button pressed; no error
    // leaves the switch. Afterwards the switch lists the folder.
    void strukturansichtGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
        qortest::fokus(m->dbcParameter[0]);
        qortest::enter(m->dbcParameter[0]);
        QVERIFY(m->lvListView->itemCount() > 0);
        const QStringList treffer = qortest::names(m->lvListView);
        const QString tag = m->lvListView->Tag;
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, [&] { qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur")); });
        QCOMPARE(m->mainMode, 1);
        QVERIFY(m->mnuViewMode[1]->isChecked());
        QVERIFY(!m->mnuViewMode[0]->isChecked());
        QVERIFY(m->fraParameter->isVisible());
        QVERIFY(!m->tvTreeView->isVisible());
        QCOMPARE(qortest::names(m->lvListView), treffer);
        QCOMPARE(m->lvListView->Tag, tag);

        qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur"));
        QCOMPARE(meldungen.meldungen().size(), 1);
        QCOMPARE(m->mainMode, 0);
        QVERIFY(m->mnuViewMode[0]->isChecked());
        QVERIFY(m->tvTreeView->isVisible());
        QCOMPARE(m->lvListView->Tag, QuotedKey(kHalle));
    }

    // "Aktualisieren" while the database is held, in the main window and in a
    // catalog window: one message, tree, list, selection, titles and the
    // status text as before; afterwards the refresh works.
    void aktualisierenGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::addWerkzeuge(fx);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ventil V1")));
        const QStringList vorher = fenster(m);
        gehaltenEinmalGesagt(fx, meldungen, kGehalten,
                             [&] { qortest::klickeSymbol(m, QStringLiteral("Aktualisieren")); });
        QCOMPARE(fenster(m), vorher);
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Halle A' WHERE [FileIndex] = ?"), {kHalle});
        qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Halle A"));
        QCOMPARE(m->lvListView->Tag, QuotedKey(kEbene));
        delete m;

        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerTree* tv = w.tvTreeView;
            QTreeWidgetItem* elektro = tv->node(QStringLiteral("\"0000000004\""));
            QVERIFY(elektro);
            for (QTreeWidgetItem* p = elektro->parent(); p; p = p->parent()) p->setExpanded(true);
            QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(elektro).center());
            const QStringList vorherKatalog = fenster(&w);
            {
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                w.mnuViewRefresh->trigger();
                QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
            }
            QCOMPARE(meldungen.meldungen().size(), 2);
            QCOMPARE(fenster(&w), vorherKatalog);
            w.mnuViewRefresh->trigger();
            QCOMPARE(fenster(&w), vorherKatalog);
        });
        QCOMPARE(meldungen.meldungen().size(), 2);
    }

    // A click on another folder while the database is held: the folder
    // cannot be listed, which is said once, and the folder listed stays the
    // one highlighted, titled and captioned.
    void ordnerKlickGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        const QStringList vorher = fenster(m);
        gehaltenEinmalGesagt(fx, meldungen, kGehalten, [&] { QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene))); });
        QCOMPARE(fenster(m), vorher);
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        QCOMPARE(qortest::names(m->lvListView), QStringList{QStringLiteral("Ventil V1")});
    }

    // A switch of a data control that fails leaves it as it was: read-only,
    // its record set open, on the row that was current.
    void datensteuerungGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        db::DataControl ctl(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot);
        ctl.refresh();
        QVERIFY(ctl.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {QStringLiteral("0000000003")}));
        {
            qortest::DatabaseHolder halter(fx.dbPath());
            QVERIFY(halter.holding());
            QVERIFY(qortest::errorOf([&] { SetDataDynaset(ctl); }) != 0);
        }
        QCOMPARE(ctl.recordsetType(), db::RecordsetType::Snapshot);
        QVERIFY(ctl.hasRecordset());
        QCOMPARE(ctl.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000003"));
        // Free again: the switch works and keeps the row.
        QCOMPARE(SetDataDynaset(ctl), false);
        QCOMPARE(ctl.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000003"));
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestGehalten)

#include "tst_gehalten.moc"
