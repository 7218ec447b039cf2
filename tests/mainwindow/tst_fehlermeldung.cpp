// An error that leaves a menu command (chosen with the mouse in the main
// window's menu bar) is reported by the program's event delivery with the
// message for an unexpected error, in the real message window answered by a
// click, and the program goes on.
//
// The error passes through the platform's event code, which is built without
// exception support and leaves a few of its own objects behind; the checking
// build does not count them for this program (tests/support/ausnahmen.supp).
#include <QtTest>
#include <QtWidgets>

#include <stdexcept>

#include "core/errorreport.h"
#include "db/dberror.h"
#include "mainwindow/frmMain.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"

class TestFehlermeldung : public QObject {
    Q_OBJECT

private slots:
    // The fields of the list's columns: Kostenstelle and IdentNr.
    void init() { qortest::setExplorerGlobals(); intKopfIndex = {0, 3, 4}; }

    void cleanup() { delete frmMain::instance(); }

    // A database error, any other error of the library, anything else
    // thrown: the message names its number and description; the same
    // command reports again, and the other commands work.
    void fehlerEinesMenuebefehlsWirdGemeldet_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Datenbankfehler") << 0 << textUnexpectedError(3021, QStringLiteral("Kein aktueller Datensatz."));
        QTest::newRow("anderer Fehler") << 1 << textUnexpectedError(db::errGeneral, QStringLiteral("kaputt"));
        QTest::newRow("irgendetwas") << 2 << textUnexpectedError(db::errGeneral, QStringLiteral("Unbekannter Fehler"));
    }

    void fehlerEinesMenuebefehlsWirdGemeldet()
    {
        QFETCH(int, art);
        QFETCH(QString, meldung);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QPointer<frmMain> lebt(m);
        int laeufe = 0;
        QAction* befehl = m->mnuView->addAction(QStringLiteral("Fehlerprobe"));
        connect(befehl, &QAction::triggered, m, [&] {
            ++laeufe;
            if (art == 0) db::raise(db::errNoCurrentRecord);
            if (art == 1) throw std::runtime_error("kaputt");
            throw 42;
        });

        qortest::waehle(m, m->mnuView, befehl);
        QVERIFY(QTest::qWaitFor([&] { return meldungen.prompts.size() == 1; }));
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(laeufe, 1);
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QVERIFY(lebt && m->isVisible());

        qortest::waehle(m, m->mnuView, befehl);
        QVERIFY(QTest::qWaitFor([&] { return meldungen.prompts.size() == 2; }));
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(laeufe, 2);
        qortest::waehle(m, m->mnuView, m->mnuViewMode[1]);
        QCOMPARE(m->mainMode, 1);
        QCOMPARE(qortest::names(m->lvListView),
                 (QStringList{QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1"), QStringLiteral("Vorlage Pumpe")}));
        qortest::waehle(m, m->mnuView, m->mnuViewMode[0]);
        QCOMPARE(m->mainMode, 0);
        QVERIFY(qortest::klickeOrdner(m, qortest::q(QStringLiteral("0000000001"))));
        QCOMPARE(qortest::names(m->lvListView), (QStringList{QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")}));
        QCOMPARE(meldungen.prompts.size(), 2);
    }
};

QOR_TEST_MAIN(TestFehlermeldung)
#include "tst_fehlermeldung.moc"
