// Every changing command of the program, tried as the user meets a database
// that another program holds for a moment (a backup tool, the sqlite3 shell):
// the command says it once, stores nothing and leaves its window as it was
// (selection, focus, menus, an open editor); afterwards, with the database
// free, the same command by the same keys stores what the user chose, on the
// object the user chose. The commands are in tests/app/befehle_*.cpp.
// A writing command is tried a third time, before the free run, with its
// n-th write or sync failing (n = 1, 2, … until it gets through; the disk
// full and a failing disk in turn), so that a command failing half-way is
// tried as well as one failing at its first statement.
// A command on a record of its window is tried a fourth time, each on a
// fresh plant, once for every kind of qortest::Eingriff: between the
// window's read and the command, another program (a process of its own)
// deletes the record, changes its key, puts rows before it, puts another
// record at its rowid, rebuilds its table, changes its key and puts another
// record under the old one, deletes it and writes another record under its
// key, changes a column the window shows, renumbers it and puts a copy with
// every value under the old key, fills a column the window read empty,
// renumbers its component together with the positions, or deletes the user
// logged in and writes him anew. A command that asks is tried besides with
// every change made the moment its first question shows
// (anderesProgrammBeiDerFrage), then answered as on the unchanged plant;
// a command whose question is about no such row (a table of an exchange
// file, the whole plant, the rows below a folder) with the changes of its
// own kind it names (Befehl::aenderungenBeiDerFrage), and with those it
// names for the time before it (Befehl::aenderungenVorDemBefehl).
// The command then stores nothing and says so once, naming the record with
// the number of the error a write by its key meets (3167, 3197), or (where
// that is right) stores a part of what it stores on the unchanged plant and
// names what it left out; or it asks its question again with what changed,
// and the user declines. With rows put before the record or its table
// rebuilt, it stores what it stores on the unchanged plant. No other row of
// any table changes: the change is compared row by row with the free run's.
// After a refusal the window shows what the database holds, its current row
// is the record that was current, where it stands now, or no row; and the
// same command given again by the same keys changes no row but those it
// changes on the unchanged plant (the record where it stands now).
// In every run in which no other program wrote since the window read (held,
// failing, free, on the unchanged plant, with rows put before the record or
// its table rebuilt), a refusal of a stale row (3167, 3197) fails the row,
// naming the message.
// The table of own changes (befehle::EigeneAenderung): another window of
// this program on the command's record (its master data, its name, a mass
// change, a second protocol window, its editor or search dialog, the
// recording window or the single order beside the overview) changes it
// first; the command then stores what it stores on the unchanged plant
// (onto the row as the other window stored it, where its window read that
// anew), says nothing else, and its window shows the new data; where the
// other window changed the very row of a window that cannot read it anew,
// the command refuses once without blaming another program.
// Beside them, the table of reads (befehle::Lesung): each read once while
// the database is held (one message; the window not shown or as before; no
// print), then free (the window shows what a fresh query returns).
// QOR_BEFEHLE_TEIL=k/n runs every n-th row from the k-th (CTest runs the
// table in parts side by side).
// QOR_TEST_MIT_FENSTERMANAGER: as on a desktop, the window manager gives
// the focus back to the command's window when its message closes.
#include <QApplication>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/laufmarke.h"
#include "db/dberror.h"
#include "tests/app/befehle.h"
#include "tests/app/befehlslauf.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace befehlslauf;

namespace {

// The message a command gives when its write fails: the words it gives
// while the database is held, with the failure's number and description in
// place of those of the held database.
QString imFehlerfall(QString meldung, qortest::Schreibfehler::Art art)
{
    const int nummer = art == qortest::Schreibfehler::Voll ? 3026 : 3043;
    for (const QString& datei : {QStringLiteral("QOR.mdb"), QStringLiteral("OldQor.mdb"), QString()})
        for (auto v : {db::Vorhaben::Speichern, db::Vorhaben::Aendern, db::Vorhaben::Loeschen, db::Vorhaben::Lesen,
                       db::Vorhaben::Optionen, db::Vorhaben::Exportieren})
            meldung.replace(db::errorDescription(db::errLocked, datei, v).chopped(1),
                            db::errorDescription(nummer, datei, v).chopped(1));
    return meldung.replace(QStringLiteral("3260"), QString::number(nummer));
}

// The most writes a command may need in the third run before it counts as
// never getting through.
constexpr int kMeisteSchreibvorgaenge = 400;

}  // namespace

class TestBefehle : public QObject {
    Q_OBJECT

private slots:
    // The whole table runs on one day: a reference kept from before
    // midnight meets rows run after it.
    void initTestCase() { uhr_.emplace(QDateTime::currentDateTime()); }
    void cleanupTestCase() { uhr_.reset(); }

    void gehaltenDannFrei_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::Fall> alle = befehle::alle();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i)) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void gehaltenDannFrei()
    {
        QFETCH(int, nr);
        const befehle::Fall fall = befehle::alle().at(nr);
        std::unique_ptr<befehle::Befehl> b = fall.neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] { zweiLaeufe(*b, fx, nr); });
    }

    void anderesProgrammSchreibt_data() { VierterLauf::vierteLaeufe(false); }
    void anderesProgrammSchreibt() { vierter_.vierterLaufDerZeile(false); }

    // The same while the command's question waits: the change is made the
    // moment the first question shows.
    void anderesProgrammBeiDerFrage_data() { VierterLauf::vierteLaeufe(true); }
    void anderesProgrammBeiDerFrage() { vierter_.vierterLaufDerZeile(true); }

    // The table of own changes: each command with each change another
    // window of this program makes meanwhile to the record it works on.
    void eigeneAenderung_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("aenderung");
        const QList<befehle::Fall> alle = befehle::alle();
        const QList<befehle::EigeneFall> eigene = befehle::alleEigenen();
        for (int i = 0; i < alle.size(); ++i) {
            if (!imTeil(i)) continue;
            for (int j = 0; j < eigene.size(); ++j) {
                const QStringList befehle = eigene.at(j).neu()->befehle();
                if (std::any_of(befehle.cbegin(), befehle.cend(), [&](const QString& b) { return alle.at(i).name.startsWith(b); }))
                    QTest::newRow(qPrintable(eigene.at(j).name + QStringLiteral(" | ") + alle.at(i).name)) << i << j;
            }
        }
    }

    void eigeneAenderung()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Befehle mit eigenen Änderungen in diesem Teil");
        QFETCH(int, nr);
        QFETCH(int, aenderung);
        referenzSichern(nr);
        if (QTest::currentTestFailed()) return;
        const Referenz referenz = referenzen().value(nr);
        std::unique_ptr<befehle::Befehl> b = befehle::alle().at(nr).neu();
        std::unique_ptr<befehle::EigeneAenderung> a = befehle::alleEigenen().at(aenderung).neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        const Aufraeumen<befehle::EigeneAenderung> aufraeumenEigene{a.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        befehlsfenster() = nullptr;
        if (!a->imBefehlsfenster()) eigeneAendern(*b, *a, fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] {
            if (a->imBefehlsfenster()) eigeneAendern(*b, *a, fx);
            if (QTest::currentTestFailed()) return;
            nachDerEigenenAenderung(*b, *a, fx, referenz);
        });
    }

    void lesenGehaltenDannFrei_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::LesungFall> alle = befehle::alleLesungen();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i)) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void lesenGehaltenDannFrei()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Lesungen in diesem Teil");
        QFETCH(int, nr);
        const befehle::LesungFall fall = befehle::alleLesungen().at(nr);
        std::unique_ptr<befehle::Lesung> l = fall.neu();
        qortest::Fixture fx(l->inhalt());
        qortest::UseFakePrinter drucker;
        const Aufraeumen<befehle::Lesung> aufraeumen{l.get()};
        l->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        l->laufen([&] { zweiLesungen(*l, fx, drucker); });
    }

    // Every print of the table of reads onto a disk that is full, or
    // becomes full while the file is written (in its first blocks, at its
    // end): one message naming the file, nothing left of the file and an
    // older file of that name as it was, the window as before; with room
    // again the same print writes the whole file. A preview is printed by
    // its "Drucken", all its pages.
    void druckAufVollerPlatte_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::LesungFall> alle = befehle::alleLesungen();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i) && alle.at(i).neu()->druckt()) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void druckAufVollerPlatte()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Drucke in diesem Teil");
        QFETCH(int, nr);
        std::unique_ptr<befehle::Lesung> l = befehle::alleLesungen().at(nr).neu();
        qortest::Fixture fx(l->inhalt());
        qortest::UseFakePrinter drucker;
        const Aufraeumen<befehle::Lesung> aufraeumen{l.get()};
        l->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        l->laufen([&] { aufVollerPlatte(*l); });
    }

private:
    void zweiLaeufe(befehle::Befehl& b, qortest::Fixture& fx, int nr)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = b.datenbank(fx);
        const auto stand = qortest::tabellenStand(datenbank);
        QVERIFY(!stand.isEmpty());
        const auto zeilen = qortest::zeilenStand(datenbank);
        QStringList fragen, hinweise;
        const QStringList fenster = b.fensterstand();

        // Held by another program: one message, nothing stored, the window
        // as before.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(true));
            qortest::DatabaseHolder halter(datenbank, b.nurGelesen());
            QVERIFY(halter.holding());
            const Aktiv vorher;
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(keinFensterOffen(b));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Gehalten"));
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(b.meldung()), qPrintable(gemeldet.first()));
            QVERIFY2(imEinenRahmen(gemeldet.first(), db::errLocked), qPrintable(gemeldet.first()));
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        // A window left otherwise than before fails the row; the free run
        // still shows what the same command then does in it (on which
        // object it acts).
        const QStringList fensterDanach = b.fensterstand();
        const QStringList fensterErwartet = b.nachFehlschlag(fenster);
        if (fensterDanach != fensterErwartet)
            qWarning().noquote() << "Fenster nach dem gehaltenen Lauf:" << fensterDanach.join(QStringLiteral(" | "))
                                 << "\nerwartet:" << fensterErwartet.join(QStringLiteral(" | "));

        // A write failing half-way: the n-th write or sync fails, for
        // n = 1, 2, … until the command gets through; the run in which no
        // write failed is the free run.
        for (int n = 1; b.schreibt(); ++n) {
            QVERIFY2(n <= kMeisteSchreibvorgaenge, "Der Befehl kam mit fehlschlagenden Schreibvorgängen nie durch");
            const auto art = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
            const QString lauf = QStringLiteral("Schreibvorgang %1 schlägt fehl (%2)").arg(n).arg(qortest::Schreibfehler::inWorten(art));
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(false));
            bool getroffen = false;
            QString datei;
            const Aktiv vorher;
            {
                qortest::Schreibfehler fehler(n, art);
                b.ausfuehren();
                if (QTest::currentTestFailed()) {
                    qWarning().noquote() << lauf;
                    return;
                }
                QVERIFY2(keinFensterOffen(b), qPrintable(lauf));
                getroffen = fehler.getroffen();
                datei = fehler.ersteDatei();
            }
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, getroffen ? lauf : QStringLiteral("Frei"));
            if (!getroffen) {
                for (const QString& m : meldungen.meldungen())
                    QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
                fragen = fragenVon(meldungen);
                hinweise = meldungen.meldungen();
                break;
            }
            QVERIFY(keinFensterOffen(b));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            const QString wo = lauf + QStringLiteral(" in ") + datei + QStringLiteral(": ");
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(wo + QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(imFehlerfall(b.meldung(), art)), qPrintable(wo + gemeldet.first()));
            QVERIFY2(imEinenRahmen(gemeldet.first(), art == qortest::Schreibfehler::Voll ? 3026 : 3043),
                     qPrintable(wo + gemeldet.first()));
            QVERIFY2(core::Laufmarke::lebende() == 0, qPrintable(wo + QStringLiteral("ein Befehl läuft noch")));
            const QStringList geaendert = qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank));
            QVERIFY2(geaendert.isEmpty(), qPrintable(wo + QStringLiteral("geändert: ") + geaendert.join(QStringLiteral(", "))));
            const QStringList jetzt = b.fensterstand();
            if (jetzt != fensterDanach) {
                qWarning().noquote() << wo << "Fenster:" << jetzt.join(QStringLiteral(" | "))
                                     << "\nvorher:" << fensterDanach.join(QStringLiteral(" | "));
                QFAIL(qPrintable(wo + QStringLiteral("das Fenster ist nicht wie vorher")));
            }
        }

        // Free again (when the command writes nothing of a database, it
        // still runs here): the same command stores what the user chose.
        if (!b.schreibt()) {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(false));
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Frei"));
            for (const QString& m : meldungen.meldungen())
                QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
            fragen = fragenVon(meldungen);
            hinweise = meldungen.meldungen();
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        if (!b.datensatz().leer())
            referenzen().insert(nr, {ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank))), fragen, hinweise});
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(fensterDanach, fensterErwartet);
    }

    befehlslauf::VierterLauf vierter_;
    std::optional<qortest::FixedClock> uhr_;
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
