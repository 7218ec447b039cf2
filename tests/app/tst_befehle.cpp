// Every changing command of the program, tried as the user meets a database
// that another program holds for a moment (a backup tool, the sqlite3 shell):
// the command says it once, stores nothing and leaves its window as it was
// (selection, focus, menus, an open editor); afterwards, with the database
// free, the same command by the same keys stores what the user chose, on the
// object the user chose. The commands are in tests/app/befehle_*.cpp.
// QOR_TEST_MIT_FENSTERMANAGER: as on a desktop, the window manager gives
// the focus back to the command's window when its message closes.
#include <QApplication>
#include <QtTest>

#include "core/laufmarke.h"
#include "tests/app/befehle.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"

namespace {

// Waits until no message or other modal window is open any more (but the
// command's own modal window, which stays open through both runs).
bool keinFensterOffen(const befehle::Befehl& b)
{
    return QTest::qWaitFor(
        [&] {
            QWidget* m = QApplication::activeModalWidget();
            return !m || m == b.modalesFenster();
        },
        10000);
}

struct Aufraeumen {
    befehle::Befehl* b;
    ~Aufraeumen() { b->aufraeumen(); }
};

}  // namespace

class TestBefehle : public QObject {
    Q_OBJECT

private slots:
    void gehaltenDannFrei_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::Fall> alle = befehle::alle();
        for (int i = 0; i < alle.size(); ++i) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void gehaltenDannFrei()
    {
        QFETCH(int, nr);
        const befehle::Fall fall = befehle::alle().at(nr);
        std::unique_ptr<befehle::Befehl> b = fall.neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen aufraeumen{b.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] { zweiLaeufe(*b, fx); });
    }

private:
    void zweiLaeufe(befehle::Befehl& b, qortest::Fixture& fx)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = b.datenbank(fx);
        const auto stand = qortest::tabellenStand(datenbank);
        QVERIFY(!stand.isEmpty());
        const QStringList fenster = b.fensterstand();

        // Held by another program: one message, nothing stored, the window
        // as before.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(true));
            qortest::DatabaseHolder halter(datenbank);
            QVERIFY(halter.holding());
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            QTest::qWait(50);
            QVERIFY(keinFensterOffen(b));
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(b.meldung()), qPrintable(gemeldet.first()));
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        // A window left otherwise than before fails the row; the free run
        // still shows what the same command then does in it (on which
        // object it acts).
        const QStringList fensterDanach = b.fensterstand();
        if (fensterDanach != fenster)
            qWarning().noquote() << "Fenster nach dem gehaltenen Lauf:" << fensterDanach.join(QStringLiteral(" | "))
                                 << "\nvorher:" << fenster.join(QStringLiteral(" | "));

        // Free again: the same command stores what the user chose.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(false));
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            for (const QString& m : meldungen.meldungen())
                QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(fensterDanach, fenster);
    }
};

int main(int argc, char* argv[])
{
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    Anwendung app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    programmstilEinrichten();
    programmschriftEinrichten();
    TestBefehle tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_befehle.moc"
