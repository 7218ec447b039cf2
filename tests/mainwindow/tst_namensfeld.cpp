// Only the name of a list row is edited in place, in the main window's list
// and in a catalog's list alike: a slow second click on a selected row's
// cell opens an editor only when it lands on the name; F2 always opens the
// name; typing without an editor opens none. A further cell (a master-data
// column, a catalog's "Beschreibung") is never edited there, and nothing
// shown is changed unless it was stored.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/modGlobal.h"
#include "db/database.h"
#include "explorer/frmKatalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Rows that are not the first of their folder, so that the first click
// selects them (the first row is selected as the folder is listed).
const QString kPumpe = QStringLiteral("0000000002");
const QString kK210 = QStringLiteral("0000000005");

// The middle of a row's cell in column spalte.
QPoint zelle(QTreeWidget* view, QTreeWidgetItem* item, int spalte)
{
    const QRect r = view->visualItemRect(item);
    const int x = view->header()->sectionViewportPosition(spalte) + view->header()->sectionSize(spalte) / 2;
    return QPoint(x, r.center().y());
}

// Returns once more than the double-click interval has passed since it was
// called, by a timer started now: the view's delayed editing, started
// before with that interval, has been due by then.
void nachDoppelklickAbstand()
{
    QTimer uhr;
    uhr.setSingleShot(true);
    uhr.setTimerType(Qt::PreciseTimer);
    bool um = false;
    QObject::connect(&uhr, &QTimer::timeout, [&um] { um = true; });
    uhr.start(2 * QApplication::doubleClickInterval() + 50);
    QVERIFY(QTest::qWaitFor([&um] { return um; }, 60000));
}

// The column of the editor open in the view's row, -1 when none is.
int editorSpalte(QTreeWidget* view, QTreeWidgetItem* item)
{
    for (int c = 0; c < view->columnCount(); ++c)
        if (qobject_cast<QLineEdit*>(view->indexWidget(view->model()->index(view->indexOfTopLevelItem(item), c))))
            return c;
    return -1;
}

// The window under test: its list, the row and what is stored behind it.
struct Fall {
    ExplorerWindow* fenster = nullptr;
    ExplorerList* liste = nullptr;
    QTreeWidgetItem* zeile = nullptr;
    std::function<QString()> name;        // the stored name
    std::function<QString()> weitere;     // the stored value of the further cell
};

}  // namespace

class TestNamensfeld : public QObject {
    Q_OBJECT

private slots:
    void nurDerName_data()
    {
        QTest::addColumn<bool>("katalog");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("editor");
        for (const bool katalog : {false, true}) {
            const char* f = katalog ? "Katalog" : "Hauptfenster";
            for (const int spalte : {0, 1}) {
                const char* s = spalte == 0 ? "Name" : "weitere Spalte";
                QTest::addRow("%s, %s, langsamer zweiter Klick", f, s) << katalog << spalte << QStringLiteral("langsam") << (spalte == 0);
                QTest::addRow("%s, %s, F2", f, s) << katalog << spalte << QStringLiteral("F2") << true;
                QTest::addRow("%s, %s, Tippen", f, s) << katalog << spalte << QStringLiteral("tippen") << false;
            }
        }
    }

    void nurDerName()
    {
        QFETCH(bool, katalog);
        QFETCH(int, spalte);
        QFETCH(QString, weg);
        QFETCH(bool, editor);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::KatalogSeams seams;
        qortest::EchteMeldungen meldungen;
        qortest::setExplorerGlobals();
        if (katalog) {
            qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
            qortest::addKostenstellen(fx);
            fx.db()->execute(QStringLiteral("UPDATE [Kostenstellen] SET [BESCHREIBUNG] = 'Werkstatt' WHERE [FileIndex] = ?"),
                             {kK210});
            frmKatalog frm;
            frm.Init(QStringLiteral("Kostenstellen-Katalog"), QStringLiteral("Kostenstellen"), QStringLiteral("Kostenstelle"));
            qortest::whileShown(frm, false, [&](frmKatalog& k) {
                QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
                QTreeWidgetItem* werk = k.tvTreeView->node(qortest::q(QStringLiteral("0000000003")));
                QVERIFY(werk);
                werk->parent()->setExpanded(true);
                qortest::klickeDurchsFenster(k.tvTreeView->viewport(), k.tvTreeView->visualItemRect(werk).center());
                QCOMPARE(k.lvListView->Tag, qortest::q(QStringLiteral("0000000003")));
                QVERIFY(!k.lvListView->item(qortest::q(kK210))->isSelected());
                // Both columns in sight, as the user widens the list.
                k.lvListView->setColumnWidth(0, 150);
                k.lvListView->setColumnWidth(1, 150);
                Fall f{&k, k.lvListView, k.lvListView->item(qortest::q(kK210)),
                       [&fx] { return fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [Kostenstellen] WHERE [FileIndex] = ?"), {kK210}).toString(); },
                       [&fx] { return fx.db()->scalar(QStringLiteral("SELECT [BESCHREIBUNG] FROM [Kostenstellen] WHERE [FileIndex] = ?"), {kK210}).toString(); }};
                pruefe(f, spalte, weg, editor, QStringLiteral("K-210"), QStringLiteral("Werkstatt"));
            });
        } else {
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'K-100' WHERE [FileIndex] = ?"), {kPumpe});
            intKopfIndex = {0, 3};   // the list shows the cost centre beside the name
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
            const auto schliessen = qScopeGuard([] { delete frmMain::instance(); });
            QVERIFY(m);
            QVERIFY(qortest::klickeOrdner(m, qortest::q(QStringLiteral("0000000001"))));
            QVERIFY(!m->lvListView->item(qortest::q(kPumpe))->isSelected());
            Fall f{m, m->lvListView, m->lvListView->item(qortest::q(kPumpe)),
                   [&fx] { return fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe}).toString(); },
                   [&fx] { return fx.db()->scalar(QStringLiteral("SELECT [Kostenstelle] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe}).toString(); }};
            pruefe(f, spalte, weg, editor, QStringLiteral("Pumpe P1"), QStringLiteral("K-100"));
            QVERIFY(qortest::keineMeldungOffen());
        }
        // Nothing was said.
        QCOMPARE(meldungen.prompts, QStringList());
    }

private:
    void pruefe(const Fall& f, int spalte, const QString& weg, bool editor, const QString& name, const QString& weitere)
    {
        ExplorerList* lv = f.liste;
        QTreeWidgetItem* zeile = f.zeile;
        QVERIFY(zeile);
        QCOMPARE(zeile->text(1), weitere);
        QVERIFY(f.fenster->tvTreeView->hasFocus());

        // The first click selects the row; the focus moves into the list.
        qortest::klickeDurchsFenster(lv->viewport(), zelle(lv, zeile, spalte));
        QVERIFY(lv->hasFocus());
        QVERIFY(zeile->isSelected());
        QVERIFY(!lv->labelEditing());
        nachDoppelklickAbstand();

        if (weg == QLatin1String("langsam")) {
            qortest::klickeDurchsFenster(lv->viewport(), zelle(lv, zeile, spalte));
            if (editor)
                QVERIFY(QTest::qWaitFor([lv] { return lv->labelEditing(); }, 10000));
            else
                nachDoppelklickAbstand();
        } else if (weg == QLatin1String("F2")) {
            QTest::keyClick(lv, Qt::Key_F2);
        } else {
            qortest::tippe(lv, QStringLiteral("K9"));
        }
        QCOMPARE(lv->labelEditing(), editor);

        if (editor) {
            // The editor stands on the name, whichever cell was clicked.
            QCOMPARE(editorSpalte(lv, zeile), 0);
            auto* box = qobject_cast<QLineEdit*>(lv->indexWidget(lv->model()->index(lv->indexOfTopLevelItem(zeile), 0)));
            QVERIFY(box);
            qortest::markiere(box);
            qortest::tippe(box, QStringLiteral("Neu 7"));
            qortest::enter(box);
            QVERIFY(QTest::qWaitFor([lv] { return !lv->labelEditing(); }));
            QCOMPARE(f.name(), QStringLiteral("Neu 7"));
            QCOMPARE(zeile->text(0), QStringLiteral("Neu 7"));
        } else {
            QCOMPARE(editorSpalte(lv, zeile), -1);
            QCOMPARE(f.name(), name);
            QCOMPARE(zeile->text(0), name);
        }
        // The further cell shows what is stored, as before.
        QCOMPARE(zeile->text(1), weitere);
        QCOMPARE(f.weitere(), weitere);
    }
};

QOR_TEST_MAIN(TestNamensfeld)
#include "tst_namensfeld.moc"
