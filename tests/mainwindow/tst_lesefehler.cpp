// The main window's reads that fail: every switch of the view, sort,
// refresh and search, once while another program holds the database and
// once while the disk fails under its reads. The command says it once and
// the window stays exactly as it was; once the database answers again, a
// click into the tree, into the list and "Aktualisieren" show exactly what
// the database holds.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/anwendung.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/suche.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");
const QString kEbene = QStringLiteral("0000000007");
const QString kVentil = QStringLiteral("0000000008");

// The sample plant with a folder "Ebene 1" below "Halle 1" holding "Ventil V1".
void addEbene(qortest::Fixture& fx)
{
    fx.addKopf(kEbene, kHalle, QStringLiteral("O"), QStringLiteral("Ebene 1"));
    fx.addKopf(kVentil, kEbene, QStringLiteral("F"), QStringLiteral("Ventil V1"), QStringLiteral("0"), QStringLiteral("V-001"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'K-100' WHERE [FileIndex] = '0000000002'"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '9' WHERE [FileIndex] = 'LastIndex'"));
}

// What the window shows: mode, tree, list, titles, status.
QStringList fenster(ExplorerWindow* w)
{
    QStringList s = qortest::treeOutline(w->tvTreeView);
    s << QStringLiteral("Ansicht %1").arg(w->explorerViewMode());
    s << QStringLiteral("markiert ") + (w->tvTreeView->selectedNode() ? w->tvTreeView->selectedNode()->text(0) : QString());
    s << QStringLiteral("Liste zeigt ") + w->lvListView->Tag << w->lblTitle[1]->text() << w->windowTitle();
    s << qortest::names(w->lvListView) << QStringLiteral("ausgewählt:") << qortest::selectedNames(w->lvListView);
    s << QStringLiteral("sortiert %1 nach %2 %3")
             .arg(w->lvListView->Sorted())
             .arg(w->lvListView->SortKey)
             .arg(int(w->lvListView->SortOrder));
    s << QStringLiteral("Status '") + w->statusText() + QLatin1Char('\'');
    return s;
}

QStringList sortiert(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// The names the database holds in a folder of a table.
QStringList imOrdner(qortest::Fixture& fx, const QString& tabelle, const QString& ordner)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(
             QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ?").arg(db::Database::quoteName(tabelle)), {ordner}))
        out << r.value(0).toString();
    return sortiert(out);
}

// The components a search view lists without filter.
QStringList komponenten(qortest::Fixture& fx, int ansicht)
{
    QString sql = QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileTyp] = 'F'");
    if (ansicht == 2) sql += QStringLiteral(" AND [Katalog] = '0'");
    if (ansicht == 3) sql += QStringLiteral(" AND [Katalog] = '1'");
    QStringList out;
    for (const QVariantList& r : fx.db()->query(sql)) out << r.value(0).toString();
    return sortiert(out);
}

// How the reads fail while schritt runs.
enum class Fehler { Gehalten, EinAusgabe };

// Runs schritt while the database's reads fail that way; the command says so
// once, in words that begin as anfang does, and no error leaves it.
void einmalGesagt(qortest::Fixture& fx, const qortest::EchteMeldungen& meldungen, Fehler fehler,
                  const std::function<void()>& schritt)
{
    int entwichen = 0;
    Anwendung::setzeZeuge([&](QObject*, QEvent::Type) { ++entwichen; });
    const auto ohneZeugen = qScopeGuard([] { Anwendung::setzeZeuge({}); });
    const int vorher = int(meldungen.meldungen().size());
    {
        std::unique_ptr<qortest::DatabaseHolder> halter;
        std::unique_ptr<qortest::Lesefehler> lesefehler;
        if (fehler == Fehler::Gehalten) {
            halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
            QVERIFY(halter->holding());
        } else {
            lesefehler = std::make_unique<qortest::Lesefehler>(1);
        }
        schritt();
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
        if (lesefehler) QVERIFY(lesefehler->getroffen());
    }
    QCOMPARE(entwichen, 0);
    const QStringList gemeldet = meldungen.meldungen().mid(vorher);
    QCOMPARE(gemeldet.size(), 1);
    const int nummer = fehler == Fehler::Gehalten ? db::errLocked : 3043;
    QVERIFY2(gemeldet.first().contains(QStringLiteral("(Fehler %1)").arg(nummer)), qPrintable(gemeldet.first()));
}

void klickeSpalte(ExplorerList* lv, int spalte)
{
    QHeaderView* kopf = lv->header();
    const QPoint p(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2);
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, p);
}

}  // namespace

class TestLesefehler : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::explorerRahmenEinrichten();
        intKopfIndex = {0, 3};
    }
    void cleanup() { qortest::explorerRahmenAufraeumen(); }

    // Each of the main window's reads of its views fails: one message, the
    // window as it was. Afterwards the window works on what the database
    // holds: a search view searches again and finds every component; the
    // structure view lists "Ebene 1" and "Halle 1" with all they hold (the
    // folder "Ebene 1" too), and "Aktualisieren" shows the whole plant.
    void lesenScheitert_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("ansicht");   // the view the command is given in
        QTest::addColumn<int>("fehler");
        const QList<QPair<QString, int>> befehle{
            {QStringLiteral("Symbol Suchansicht"), 0},
            {QStringLiteral("Symbol Suchansicht ohne Standards"), 0},
            {QStringLiteral("Symbol Suchansicht nur Standards"), 0},
            {QStringLiteral("Symbol Strukturansicht"), 1},
            {QStringLiteral("Symbol Suchansicht nur Standards"), 1},
            {QStringLiteral("Aktualisieren"), 0},
            {QStringLiteral("Aktualisieren"), 1},
            {QStringLiteral("Enter im Filter"), 1},
            {QStringLiteral("Alle"), 1},
            {QStringLiteral("Namensspalte sortieren"), 0},
            {QStringLiteral("Spalte sortieren"), 1},
            {QStringLiteral("Gehe zu Komponente"), 1},
        };
        for (const auto& [befehl, ansicht] : befehle)
            for (const Fehler f : {Fehler::Gehalten, Fehler::EinAusgabe})
                QTest::newRow(qPrintable(QStringLiteral("%1 in Ansicht %2, %3")
                                             .arg(befehl)
                                             .arg(ansicht)
                                             .arg(f == Fehler::Gehalten ? QStringLiteral("gehalten")
                                                                        : QStringLiteral("Lesefehler"))))
                    << befehl << ansicht << int(f);
    }

    void lesenScheitert()
    {
        QFETCH(QString, befehl);
        QFETCH(int, ansicht);
        QFETCH(int, fehler);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        addEbene(fx);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        const QStringList baum = qortest::treeOutline(m->tvTreeView);
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QCOMPARE(sortiert(qortest::names(m->lvListView)), imOrdner(fx, QStringLiteral("ProtokollKopf"), kHalle));
        if (befehl == QLatin1String("Namensspalte sortieren")) klickeSpalte(m->lvListView, 1);
        if (ansicht != 0) {
            qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
            QCOMPARE(m->mainMode, 1);
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
            // A filter typed that the hits listed do not meet: the search
            // that fails is another than the one listed.
            qortest::fokus(m->dbcParameter[0]);
            qortest::tippe(m->dbcParameter[0], QStringLiteral("Motor*"));
        }
        QStringList vorher = fenster(m);

        einmalGesagt(fx, meldungen, Fehler(fehler), [&] {
            if (befehl == QLatin1String("Symbol Suchansicht")) {
                qortest::klickeSymbol(m, QStringLiteral("AnsichtSuch"));
            } else if (befehl == QLatin1String("Symbol Suchansicht ohne Standards")) {
                qortest::klickeSymbol(m, QStringLiteral("AnsichtSuchOhne"));
            } else if (befehl == QLatin1String("Symbol Suchansicht nur Standards")) {
                qortest::klickeSymbol(m, QStringLiteral("AnsichtSuchNur"));
            } else if (befehl == QLatin1String("Symbol Strukturansicht")) {
                qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur"));
            } else if (befehl == QLatin1String("Aktualisieren")) {
                qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
            } else if (befehl == QLatin1String("Enter im Filter")) {
                qortest::fokus(m->dbcParameter[0]);
                qortest::enter(m->dbcParameter[0]);
            } else if (befehl == QLatin1String("Alle")) {
                QTest::mouseClick(m->cmdAlleOptionenLoeschen, Qt::LeftButton);
            } else if (befehl == QLatin1String("Namensspalte sortieren")) {
                klickeSpalte(m->lvListView, 0);
            } else if (befehl == QLatin1String("Spalte sortieren")) {
                // Sorting the hits by a column reads nothing; a name the
                // list is sorted by reads nothing in a search view either.
                klickeSpalte(m->lvListView, 1);
                klickeSpalte(m->lvListView, 0);
                qortest::fokus(m->dbcParameter[0]);
                qortest::enter(m->dbcParameter[0]);
            } else if (befehl == QLatin1String("Gehe zu Komponente")) {
                m->mnuPopUpLv1DieseStrukturansicht->trigger();
            }
        });
        // A search view that could not search again lists the hits of its
        // last search, and its status says so.
        const bool sucheGescheitert = ansicht != 0 && m->mainMode != 0 && befehl != QLatin1String("Gehe zu Komponente") &&
                                      befehl != QLatin1String("Symbol Strukturansicht");
        if (sucheGescheitert)
            vorher.last() = QStringLiteral("Status '") + mainwindow::suche::LetzteSucheText(QStringLiteral("ohne Filter")) + QLatin1Char('\'');
        if (befehl != QLatin1String("Spalte sortieren")) QCOMPARE(fenster(m), vorher);

        // The database answers again.
        if (m->mainMode != 0) {
            // The hit selected is the one the master-data command opens.
            QString geoeffnet;
            frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                geoeffnet = d.dbcBenennung->currentText();
                d.cmdCancle_Click();
            });
            qortest::aktiviere(m);
            QTest::keyClick(m->lvListView, Qt::Key_F8);
            QCOMPARE(geoeffnet, QStringLiteral("Pumpe P1"));
            qortest::fokus(m->dbcParameter[0]);
            qortest::markiere(m->dbcParameter[0]);
            qortest::entf(m->dbcParameter[0]);
            qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
            QCOMPARE(sortiert(qortest::names(m->lvListView)), komponenten(fx, m->mainMode));
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ventil V1")));
            QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1\\Ebene 1"));
            qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur"));
            QCOMPARE(m->mainMode, 0);
        }
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kEbene)));
        QCOMPARE(sortiert(qortest::names(m->lvListView)), imOrdner(fx, QStringLiteral("ProtokollKopf"), kEbene));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QCOMPARE(sortiert(qortest::names(m->lvListView)), imOrdner(fx, QStringLiteral("ProtokollKopf"), kHalle));
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Ebene 1"), true));
        QCOMPARE(m->lvListView->Tag, QuotedKey(kEbene));
        qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
        QCOMPARE(qortest::treeOutline(m->tvTreeView), baum);
        QCOMPARE(sortiert(qortest::names(m->lvListView)), imOrdner(fx, QStringLiteral("ProtokollKopf"), kEbene));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QCOMPARE(sortiert(qortest::names(m->lvListView)), imOrdner(fx, QStringLiteral("ProtokollKopf"), kHalle));
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // A catalog window, which shares the explorer: opened while its reads
    // fail, no window opens, which the message says; "Aktualisieren" leaves
    // the window as it was. Afterwards a click into the tree, into the list and
    // "Aktualisieren" show what the table holds.
    void katalogLesenScheitert_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fehler");
        for (const char* befehl : {"Öffnen", "Aktualisieren"})
            for (const Fehler f : {Fehler::Gehalten, Fehler::EinAusgabe})
                QTest::addRow("%s, %s", befehl, f == Fehler::Gehalten ? "gehalten" : "Lesefehler") << QString::fromUtf8(befehl) << int(f);
    }

    void katalogLesenScheitert()
    {
        QFETCH(QString, befehl);
        QFETCH(int, fehler);
        const QString kElektro = QStringLiteral("\"0000000004\"");
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::addWerkzeuge(fx);
        qortest::EchteMeldungen meldungen;
        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        if (befehl == QStringLiteral("Öffnen")) {
            bool gezeigt = false;
            einmalGesagt(fx, meldungen, Fehler(fehler), [&] { qortest::whileShown(frm, false, [&](frmKatalog&) { gezeigt = true; }); });
            QVERIFY(!gezeigt);
            QVERIFY2(meldungen.meldungen().first().contains(
                         db::textFolge(db::Vorhaben::NichtGeoeffnet)),
                     qPrintable(meldungen.meldungen().first()));
            QVERIFY(!meldungen.meldungen().first().contains(QStringLiteral("bleibt, wie es war")));
        }
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerTree* tv = w.tvTreeView;
            const QStringList baum = qortest::treeOutline(tv);
            qortest::klickeKnoten(tv, tv->node(QStringLiteral("\"0000000001\"")));
            if (befehl != QStringLiteral("Öffnen")) {
                const QStringList vorher = fenster(&w);
                einmalGesagt(fx, meldungen, Fehler(fehler), [&] { w.mnuViewRefresh->trigger(); });
                QCOMPARE(fenster(&w), vorher);
            }
            qortest::klickeKnoten(tv, tv->node(kElektro));
            QCOMPARE(sortiert(qortest::names(w.lvListView)), imOrdner(fx, QStringLiteral("Material"), QStringLiteral("0000000004")));
            qortest::klickeKnoten(tv, tv->node(QStringLiteral("\"0000000001\"")));
            QCOMPARE(sortiert(qortest::names(w.lvListView)), imOrdner(fx, QStringLiteral("Material"), QStringLiteral("0000000001")));
            w.mnuViewRefresh->trigger();
            QCOMPARE(qortest::treeOutline(tv), baum);
            QCOMPARE(sortiert(qortest::names(w.lvListView)), imOrdner(fx, QStringLiteral("Material"), QStringLiteral("0000000001")));
        });
        QCOMPARE(meldungen.meldungen().size(), 1);
    }

    // A catalog entry's properties written, the catalog's reading anew
    // afterwards failing (another program holds the database from then on):
    // the list shows the values stored, and once the database is free the
    // user's rename of the entry is stored, not refused as another program's
    // change.
    void katalogEigenschaftenDannLesenGescheitert()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::redefineKatalog(fx, QStringLiteral("Material"), {{QStringLiteral("Farbe"), 20}});
        qortest::addWerkzeuge(fx, {QStringLiteral("Farbe")}, {QStringLiteral("rot")});
        qortest::EchteMeldungen meldungen;
        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        std::unique_ptr<qortest::DatabaseHolder> halter;
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            qortest::klickeKnoten(w.tvTreeView, w.tvTreeView->node(QStringLiteral("\"0000000001\"")));
            QVERIFY(qortest::waehleZeile(w.lvListView, QStringLiteral("Hammer")));
            QCOMPARE(qortest::zeileNamens(w.lvListView, QStringLiteral("Hammer"))->text(1), QStringLiteral("rot"));
            frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) {
                qortest::markiere(d.txtProp[1]);
                qortest::tippe(d.txtProp[1], QStringLiteral("blau"));
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
                halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
                QVERIFY(halter->holding());
            });
            w.mnuFileEigenschaften_Click();
            QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
            halter.reset();
            QCOMPARE(meldungen.meldungen().size(), 1);
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Farbe] FROM [Material] WHERE [FileIndex] = '0000000003'")).toString(),
                     QStringLiteral("blau"));
            QCOMPARE(qortest::zeileNamens(w.lvListView, QStringLiteral("Hammer"))->text(1), QStringLiteral("blau"));
            QVERIFY(qortest::waehleZeile(w.lvListView, QStringLiteral("Hammer")));
            qortest::umbenennen(w.lvListView, QStringLiteral("Hammer 2"));
            QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [Material] WHERE [FileIndex] = '0000000003'")).toString(),
                     QStringLiteral("Hammer 2"));
        });
        frmKatalogEigenschaften::setRunner({});
        QCOMPARE(meldungen.meldungen().size(), 1);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestLesefehler)

#include "tst_lesefehler.moc"
