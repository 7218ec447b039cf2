// Launching the other windows from the main window: every wired row of the
// launch table opens its window as the table says (modality, owner, pointer,
// after-steps), rows of windows still to come stay disabled but visible, the
// toolbar forwards by key, and the documentation command.
#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "core/docopener.h"
#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/anwendung.h"
#include "core/settings.h"
#include "core/userlevel.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmBildanzeige.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/launchtable.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"

using namespace mainwindow::launch;

namespace {

frmMain* openMain()
{
    frmLogin::UserName = QStringLiteral("meier");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    SaveSetting(frmMain::settingsSection(), QStringLiteral("MainWindowState"), QStringLiteral("0"));
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

// What a modal window showed while it was open; it is closed at once.
struct ModalSeen {
    QString className;
    QWidget* parent = nullptr;
    Qt::CursorShape mainCursor = Qt::ArrowCursor;
    bool seen = false;
};

// Watches for the next modal window and closes it.
QTimer* watchModal(frmMain* m, ModalSeen& out)
{
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, m, &out] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || out.seen) return;
        out.seen = true;
        out.className = QString::fromLatin1(w->metaObject()->className());
        out.parent = w->parentWidget();
        out.mainCursor = m->cursor().shape();
        w->close();
        t->stop();
    });
    t->start();
    return t;
}

// An opener for the tests' own rows: records the pointer and answers as set.
bool g_answer = false;
Qt::CursorShape g_cursorDuringCall = Qt::ArrowCursor;
QWidget* g_ownerDuringCall = nullptr;
bool testOpener(frmMain& main, QWidget* owner, const QString&)
{
    g_cursorDuringCall = main.cursor().shape();
    g_ownerDuringCall = owner;
    return g_answer;
}


}  // namespace

class TestLaunch : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0, 3, 4};
    }

    void cleanup()
    {
        for (int n = 1; n <= 9; ++n)
            if (frmBildanzeigeSlot[n]) frmBildanzeigeSlot[n]->close();
        delete frmMain::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void modalWindowsAsTheTableSays()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder messages;
        frmMain* m = openMain();
        QStringList checked;
        auto checkAll = [&] {
            for (const Launch& row : Table()) {
                if (!row.open || row.shown != Shown::Modal) continue;
                // The repair-order commands need a component or an order first;
                // the repair-order tests open them with one.
                if (QByteArray(row.command).contains("ISAuftrag")) continue;
                QAction* item = m->findChild<QAction*>(QLatin1String(row.command));
                QVERIFY2(item, row.command);
                if (!item->isVisible()) continue;
                QVERIFY2(item->isEnabled(), row.command);
                ModalSeen seen;
                std::unique_ptr<QTimer> watch(watchModal(m, seen));
                item->trigger();
                QVERIFY2(seen.seen, row.command);
                QCOMPARE(seen.parent == m, row.ownerMain);
                QCOMPARE(seen.mainCursor == Qt::WaitCursor, row.hourglass);
                QVERIFY2(!QApplication::activeModalWidget(), row.command);
                checked << QLatin1String(row.command);
            }
        };
        // The planning and feedback windows, eleven catalogs, the five statistics,
        // options, user administration and about; the password item belongs to the other levels.
        checkAll();
        QCOMPARE(checked.size(), 21);
        QVERIFY(checked.contains(QStringLiteral("mnuAuftragGenerieren")));
        QVERIFY(checked.contains(QStringLiteral("mnuAuftraegeRueckmeldungen")));
        QVERIFY(checked.contains(QStringLiteral("mnuStatistikenPlan")));
        QVERIFY(checked.contains(QStringLiteral("mnuRohdatenExport")));
        QVERIFY(checked.contains(QStringLiteral("mnuViewUser")));
        frmLogin::UserLevel = QStringLiteral("Master");
        ApplyUserLevel();
        checked.clear();
        checkAll();
        QCOMPARE(checked.size(), 21);
        QVERIFY(checked.contains(QStringLiteral("mnuViewPasswort")));
        QCOMPARE(messages.count(), 0);
    }

    // Every window the main window launches, opened again while another
    // program holds the database: the read that fills it comes before the
    // window shows; it fails, which is said once, and the window is not
    // shown with what it held before. No error leaves the command. Free
    // again, the same command opens it.
    void reopenedWhileHeld_data()
    {
        QTest::addColumn<QString>("command");
        // The windows of the launch table that read when they open, the
        // eleven catalogs among them. The statistics windows but the
        // distribution of effort read nothing until the user asks (they show
        // no rows), nor do options, about, pictures and the handbook.
        for (const char* c : {"mnuAuftragGenerieren", "mnuAuftraegeRueckmeldungen", "mnuAuftraegeISAuftragBearbeiten", "mnuAuftragstabelle",
                              "mnuStatistikAufwandsverteilung", "mnuViewUser", "mnuViewPasswort"}) {
            QVERIFY(Find(QLatin1String(c)));
            QTest::newRow(c) << QString::fromLatin1(c);
        }
        for (const Launch& row : Table())
            if (QByteArray(row.command).startsWith("mnuKatalog")) QTest::newRow(row.command) << QString::fromLatin1(row.command);
    }

    void reopenedWhileHeld()
    {
        QFETCH(QString, command);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder messages;
        frmMain* m = openMain();
        if (command == QLatin1String("mnuViewPasswort")) {
            frmLogin::UserLevel = QStringLiteral("Master");
            ApplyUserLevel();
        }
        QAction* item = m->findChild<QAction*>(command);
        QVERIFY(item && item->isVisible() && item->isEnabled());
        // A repair order to edit: one raised for "Pumpe P1".
        if (command == QLatin1String("mnuAuftraegeISAuftragBearbeiten")) {
            m->tvTreeView_NodeClick(m->tvTreeView->node(QuotedKey(QStringLiteral("0000000001"))));
            for (int i = 0; i < m->lvListView->itemCount(); ++i)
                if (m->lvListView->itemAt(i)->text(0) == QLatin1String("Pumpe P1")) m->lvListView->selectItemAlone(m->lvListView->itemAt(i));
            frmErfassungAllgemein::setModalRunner([](frmErfassungAllgemein&) {});
            m->mnuAuftraegeISAuftragErstellen->trigger();
            frmErfassungAllgemein::setModalRunner({});
            QCOMPARE(messages.count(), 0);
        }

        // The windows that come up: a modal one is closed as soon as it is
        // seen, a modeless one after the command.
        QStringList seen;
        QTimer watch;
        watch.setInterval(5);
        const auto look = [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == m || !w->isVisible() || qobject_cast<QMenu*>(w) || w->windowType() == Qt::Popup ||
                    w->windowType() == Qt::ToolTip || w->objectName() == QLatin1String("frmSplash"))
                    continue;
                const QString name = QString::fromLatin1(w->metaObject()->className());
                if (!seen.contains(name)) seen << name;
                w->close();
            }
        };
        QObject::connect(&watch, &QTimer::timeout, look);
        watch.start();
        const auto open = [&] {
            seen.clear();
            item->trigger();
            look();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        open();
        QVERIFY2(!seen.isEmpty(), "not opened the first time");
        const int before = messages.count();
        int escaped = 0;
        Anwendung::setzeZeuge([&](QObject*, QEvent::Type) { ++escaped; });
        const auto noWitness = qScopeGuard([] { Anwendung::setzeZeuge({}); });
        {
            qortest::DatabaseHolder holder(fx.dbPath());
            QVERIFY(holder.holding());
            open();
        }
        QCOMPARE(escaped, 0);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char(' '))));
        QCOMPARE(messages.count() - before, 1);
        QVERIFY2(messages.last().contains(QStringLiteral("3260")), qPrintable(messages.last()));
        open();
        QVERIFY2(!seen.isEmpty(), "not opened once the database is free");
        QCOMPARE(messages.count() - before, 1);
    }

    void repairOrderCommands()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder messages;
        frmMain* m = openMain();
        QTreeWidgetItem* node = m->tvTreeView->node(QuotedKey(QStringLiteral("0000000001")));
        m->tvTreeView->selectNode(node);
        m->tvTreeView_NodeClick(node);
        for (int i = 0; i < m->lvListView->itemCount(); ++i)
            if (m->lvListView->itemAt(i)->text(0) == QLatin1String("Pumpe P1")) m->lvListView->selectItemAlone(m->lvListView->itemAt(i));
        QStringList opened;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            opened << (w.bolNeueErfassung ? QStringLiteral("neu ") : QStringLiteral("alle ")) + w.strAktName;
        });
        m->mnuPopUpLv1ISAuftrag->trigger();
        m->mnuAuftraegeISAuftragErstellen->trigger();
        m->mnuAuftraegeISAuftragBearbeiten->trigger();
        frmErfassungAllgemein::setModalRunner({});
        QCOMPARE(opened, (QStringList{QStringLiteral("neu Pumpe P1"), QStringLiteral("neu Pumpe P1"),
                                      QStringLiteral("alle Pumpe P1")}));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 2);
        m->mnuAuftragstabelle->trigger();
        QVERIFY(frmISAuftraege::instance().isVisible());
        frmISAuftraege::instance().close();
        QCOMPARE(messages.count(), 0);
    }

    void runTakesPointerOwnerAndAfterSteps()
    {
        qortest::Fixture fx;
        frmMain* m = openMain();
        m->dbcParameter[0]->setEditText(QStringLiteral("P*"));
        m->dbcParameter[3]->setEditText(QStringLiteral("47*"));

        // Not applied: nothing after the call; the hourglass only during it.
        const Launch row{"mnuTest", "", "test", Shown::Modal, true, true, After::RebuildAfterOptions, testOpener};
        g_answer = false;
        Run(*m, row);
        QCOMPARE(g_cursorDuringCall, Qt::WaitCursor);
        QCOMPARE(g_ownerDuringCall, m);
        QCOMPARE(m->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(m->dbcParameter[3]->currentText(), QStringLiteral("47*"));

        // Applied: the field boxes are emptied, the name box keeps its text.
        g_answer = true;
        const Launch plain{"mnuTest", "", "test", Shown::Modal, false, false, After::RebuildAfterOptions, testOpener};
        Run(*m, plain);
        QCOMPARE(g_cursorDuringCall, Qt::ArrowCursor);
        QCOMPARE(g_ownerDuringCall, nullptr);
        QCOMPARE(m->dbcParameter[3]->currentText(), QString());
        QCOMPARE(m->dbcParameter[0]->currentText(), QStringLiteral("P*"));
    }

    void windowsStillToComeStayDisabledButShown()
    {
        qortest::Fixture fx;
        frmMain* m = openMain();
        m->UpdateMenuState();
        int placeholders = 0;
        for (const Launch& row : Table()) {
            QAction* item = m->findChild<QAction*>(QLatin1String(row.command));
            QVERIFY2(item, row.command);
            if (row.open) continue;
            ++placeholders;
            QVERIFY2(!item->isEnabled(), row.command);
            // The maintenance-free periods are kept elsewhere: that item alone stays hidden.
            QCOMPARE(item->isVisible(), QByteArray(row.command) != "mnuWartungsfreieZeiten");
        }
        // With the statistics every window of the table exists: no row waits for its window.
        QCOMPARE(placeholders, 0);
        QVERIFY(m->toolbarButton(QString::fromUtf8("Rückmeldungen"))->isEnabled());
        QVERIFY(m->toolbarButton(QString::fromUtf8("AufträgeGenerieren"))->isEnabled());
        QVERIFY(Find(QStringLiteral("mnuAuftragGenerieren")) == FindByToolbarKey(QString::fromUtf8("AufträgeGenerieren")));
        QVERIFY(!Find(QStringLiteral("mnuFileDelete")) && !FindByToolbarKey(QString()));
    }

    void toolbarPicturesAndUnknownKeys()
    {
        qortest::Fixture fx;
        // The picture windows store their place when they close: close them
        // while the fixture's settings are still in place.
        const auto bilderZu = qScopeGuard([] {
            for (int n = 1; n <= 9; ++n)
                if (frmBildanzeigeSlot[n]) frmBildanzeigeSlot[n]->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(fx.folder());
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(QStringLiteral("QOR_B07.BMP"), "BMP"));
        qortest::MessageRecorder messages;
        frmMain* m = openMain();

        // The toolbar's "Bild07" and the menu's "Bild &7" open the same window.
        QAction* button = m->toolbarButton(QStringLiteral("Bild07"));
        QVERIFY(button->isEnabled());
        m->Toolbar_ButtonClick(button);
        frmBildanzeige* w = frmBildanzeigeSlot[7];
        QVERIFY(w && w->isVisible() && !w->isModal() && !w->parentWidget());
        m->mnuViewBild[7]->trigger();
        QCOMPARE(frmBildanzeigeSlot[7], w);
        // A slot without a file: the message, no window.
        m->mnuViewBild[8]->trigger();
        QVERIFY(!frmBildanzeigeSlot[8]);
        QCOMPARE(messages.count(), 1);

        // A key the toolbar does not know does nothing.
        QAction unknown;
        unknown.setData(QStringLiteral("ansichtsuch"));
        const int mode = m->mainMode;
        m->Toolbar_ButtonClick(&unknown);
        QCOMPARE(m->mainMode, mode);
        QCOMPARE(messages.count(), 1);
        QDir::setCurrent(oldCurrent);
    }

    void documentation_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("message");
        QTest::newRow("opened") << int(OpenResult::Opened) << false << 1 << false;
        QTest::newRow("no program, choice offered") << int(OpenResult::NoProgram) << true << 2 << false;
        QTest::newRow("no program, no choice") << int(OpenResult::NoProgram) << false << 2 << true;
        QTest::newRow("missing") << int(OpenResult::Failed) << true << 1 << true;
    }

    void documentation()
    {
        QFETCH(int, result);
        QFETCH(bool, chooser);
        QFETCH(int, calls);
        QFETCH(bool, message);
        qortest::Fixture fx;
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(fx.folder());
        qortest::MessageRecorder messages;
        qortest::FakeDesktop desktop(OpenResult(result), chooser);
        frmMain* m = openMain();
        m->mnuHelpContents->trigger();
        QCOMPARE(desktop.calls.size(), calls);
        QCOMPARE(desktop.calls.first(), QStringLiteral("open QOR.PDF"));
        QCOMPARE(desktop.paths.first(), QDir(fx.folder()).absoluteFilePath(QStringLiteral("QOR.PDF")));
        QCOMPARE(messages.count(), message ? 1 : 0);
        // Without a program for PDF files the message names the file.
        if (message && OpenResult(result) == OpenResult::NoProgram)
            QCOMPARE(messages.last(), QStringLiteral("Auf diesem Rechner ist kein Programm für PDF-Dateien eingerichtet.\n\n"
                                                     "Das Handbuch ist die Datei\n%1\nSie kann mit einem PDF-Programm "
                                                     "geöffnet werden.")
                                          .arg(QDir(fx.folder()).absoluteFilePath(QStringLiteral("QOR.PDF"))));
        else if (message)
            QCOMPARE(messages.last(),
                     QStringLiteral("Die Dokumentationsdatei QOR.PDF existiert nicht oder konnte nicht geöffnet werden"));
        QDir::setCurrent(oldCurrent);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestLaunch)
#include "tst_launch.moc"
