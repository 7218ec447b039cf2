// "&Planung" of the main window: the planning window, modal, with the
// hourglass before and the normal pointer after; open to every level.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "core/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/testsupport.h"

class TestMainPlanung : public QObject {
    Q_OBJECT

private slots:
    void init() { qortest::setExplorerGlobals(); }
    void cleanup()
    {
        // Deleting the instance lets the next test show a new main window.
        delete frmMain::instance();
        // The runner set in the test is cleared; its lambda captures the test's locals by
        // reference, which are gone once the test returns.
        frmAuftragsplanung::setModalRunner({});
    }

    void planningWindowFromTheMenu_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("planen");
        // The planning menu is open to every level; the "planen" column says whether cmdPlanen is
        // enabled for that level.
        QTest::newRow("Administrator") << "Administrator" << true;
        QTest::newRow("Werker") << "Werker(Elektro)" << true;
        QTest::newRow("Auswerter") << "Auswerter" << false;
    }

    void planningWindowFromTheMenu()
    {
        QFETCH(QString, level);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::addSmallPlant(fx);
        frmLogin::UserName = QStringLiteral("meier");
        frmLogin::UserLevel = level;
        frmMain::setStartPauseForTests(false);
        frmMain* m = frmMain::Show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(m->mnuAuftragGenerieren->isEnabled());
        QVERIFY(m->toolbarButton(QString::fromUtf8("AufträgeGenerieren"))->isEnabled());

        int gezeigt = 0;
        bool sanduhrImFenster = true;
        bool sanduhrImHauptfenster = false;
        // The runner takes the place of showing the planning window modally; the lambda records
        // what holds while the window would be up.
        frmAuftragsplanung::setModalRunner([&](frmAuftragsplanung& w) {
            ++gezeigt;
            QCOMPARE(w.windowTitle(), QStringLiteral("Auftragsplanung"));
            QVERIFY(w.isModal());
            QTEST(w.cmdPlanen->isEnabled(), "planen");
            // While the window is shown no override cursor may be active, but the main window
            // itself must show the wait cursor.
            sanduhrImFenster = QApplication::overrideCursor() != nullptr;
            sanduhrImHauptfenster = m->cursor().shape() == Qt::WaitCursor;
        });
        m->mnuAuftragGenerieren->trigger();
        QCOMPARE(gezeigt, 1);
        // Afterwards the override cursor is gone and the main window has its arrow again.
        QVERIFY(!sanduhrImFenster);
        QVERIFY(sanduhrImHauptfenster);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m->cursor().shape(), Qt::ArrowCursor);
        // The toolbar button opens the same window a second time.
        m->toolbarButton(QString::fromUtf8("AufträgeGenerieren"))->trigger();
        QCOMPARE(gezeigt, 2);
        // Neither way may show a message.
        QCOMPARE(rec.count(), 0);
    }
};

QTEST_MAIN(TestMainPlanung)
#include "tst_mainplanung.moc"
