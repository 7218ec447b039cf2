// The wait for the reading helper: the program keeps repainting and running
// its timers, shows a waiting window whose "&Abbrechen" ends the helper, and
// tells why there is no answer (helper missing, too long, crashed). The same
// window over a reading on a worker thread whose rows are stored here.
// With the program's style in place, as the program starts.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>

#include "core/hilfsprozess.h"
#include "core/programmstil.h"
#include "db/dberror.h"
#include "tests/support/warten.h"

using core::HilfsArt;

namespace {

bool laeuft(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

}  // namespace

class TstHilfsprozess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { programmstilEinrichten(); }
    void endsAndReasons_data();
    void endsAndReasons();
    void limitIsProcessorTime_data();
    void limitIsProcessorTime();
    void programMissing();
    void waitKeepsTheProgramAnswering();
    void abbrechenEndsTheHelper();
    void enterWaitsEscCancels();
    void otherWindowsGetNoInput();
    void offTheGuiThread();
    void readingOnAWorkerThread();
    void readingEnds_data();
    void readingEnds();
    void readingCancelled_data();
    void readingCancelled();
    void readingOffTheGuiThread();
};

void TstHilfsprozess::endsAndReasons_data()
{
    QTest::addColumn<QByteArray>("skript");
    QTest::addColumn<int>("zeitMs");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("grund");
    QTest::newRow("answers") << QByteArray("cat") << 5000 << int(HilfsArt::Ok) << QString();
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << 5000 << int(HilfsArt::Absturz)
                             << QString("die Datei ist beschädigt");
    QTest::newRow("gives up") << QByteArray("exit 3") << 5000 << int(HilfsArt::Absturz)
                              << QString("die Datei ist beschädigt");
    QTest::newRow("computes past the limit") << QByteArray("while :; do :; done") << 1000 << int(HilfsArt::Zeitgrenze)
                                             << QString("das Lesen dauerte zu lange (länger als 1 s)");
    QTest::newRow("past a limit of 1.5 s") << QByteArray("while :; do :; done") << 1500 << int(HilfsArt::Zeitgrenze)
                                           << QString("das Lesen dauerte zu lange (länger als 1,5 s)");
    // One that waits for nothing without computing: ended by the clock.
    QTest::newRow("waits for ever") << QByteArray("exec sleep 30") << 1000 << int(HilfsArt::Zeitgrenze)
                                    << QString("das Lesen dauerte zu lange (länger als 1 s)");
    // The helper's own processor limit ends it with code 5.
    QTest::newRow("its processor time") << QByteArray("exit 5") << 5000 << int(HilfsArt::Zeitgrenze)
                                        << QString("das Lesen dauerte zu lange (länger als 5 s)");
}

void TstHilfsprozess::endsAndReasons()
{
    QFETCH(QByteArray, skript);
    QFETCH(int, zeitMs);
    QFETCH(int, art);
    QFETCH(QString, grund);
    qortest::HilfsStub stub(skript);
    QElapsedTimer uhr;
    uhr.start();
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, "Eingabe", zeitMs);
    QCOMPARE(int(h.art), art);
    QCOMPARE(h.grund, grund);
    QCOMPARE(h.ok(), art == int(HilfsArt::Ok));
    if (h.ok()) QCOMPARE(h.ausgabe, QByteArray("Eingabe"));
    QVERIFY2(uhr.elapsed() < zeitMs * core::kWanduhrFaktor + 1500, qPrintable(QString::number(uhr.elapsed())));
}

// A helper that is off the processor for longer than its time (as on a busy
// computer, here asleep) answers; one that computes is ended after its time
// of computing, on the GUI thread and off it. The clock ends a helper only
// after kWanduhrFaktor times its time.
void TstHilfsprozess::limitIsProcessorTime_data()
{
    QTest::addColumn<QByteArray>("skript");
    QTest::addColumn<bool>("gui");
    QTest::addColumn<bool>("antwortet");
    QTest::newRow("asleep, GUI thread") << QByteArray("sleep 1.6; cat") << true << true;
    QTest::newRow("asleep, other thread") << QByteArray("sleep 1.6; cat") << false << true;
    QTest::newRow("computing, GUI thread") << QByteArray("while :; do :; done") << true << false;
    QTest::newRow("computing, other thread") << QByteArray("while :; do :; done") << false << false;
}

void TstHilfsprozess::limitIsProcessorTime()
{
    QFETCH(QByteArray, skript);
    QFETCH(bool, gui);
    QFETCH(bool, antwortet);
    qortest::HilfsStub stub(skript);
    qortest::Takt takt;
    QElapsedTimer uhr;
    uhr.start();
    core::HilfsErgebnis h;
    const auto lesen = [&] { h = core::HilfsprogrammAusfuehren({"wmf"}, "Eingabe", 800); };
    if (gui) {
        lesen();
    } else {
        QThread* t = QThread::create(lesen);
        t->start();
        while (!t->wait(10)) QCoreApplication::processEvents();
        delete t;
    }
    const qint64 ms = uhr.elapsed();
    if (antwortet) {
        QVERIFY2(h.ok(), qPrintable(h.grund));
        QCOMPARE(h.ausgabe, QByteArray("Eingabe"));
        QVERIFY(ms >= 1600);
    } else {
        QCOMPARE(h.art, HilfsArt::Zeitgrenze);
        QCOMPARE(h.grund, QString("das Lesen dauerte zu lange (länger als 0,8 s)"));
        QVERIFY2(ms >= 800 && ms < 800 * core::kWanduhrFaktor + 500, qPrintable(QString::number(ms)));
    }
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
}

void TstHilfsprozess::programMissing()
{
    {
        auto stub = qortest::HilfsStub::fehlt();
        const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, "x", 5000);
        QCOMPARE(h.art, HilfsArt::Fehlt);
        QCOMPARE(h.grund, "das Hilfsprogramm zum Lesen fehlt (" + stub.pfad() + ")");
    }
    // There, but not a program.
    qortest::HilfsStub stub("exit 0");
    QFile(stub.pfad()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, "x", 5000);
    QCOMPARE(h.art, HilfsArt::Fehlt);
    QCOMPARE(h.grund, "das Hilfsprogramm zum Lesen lässt sich nicht starten (" + stub.pfad() + ")");
    // Without a path of its own: the one beside the program.
    core::HilfsprogrammPfadSetzen(QString());
    QCOMPARE(core::HilfsprogrammPfad(), QCoreApplication::applicationDirPath() + "/qor-leser");
}

// A helper that answers after two seconds: the timer ticks all along, a
// widget is repainted, the pointer is the hourglass and the waiting window
// says what is read.
void TstHilfsprozess::waitKeepsTheProgramAnswering()
{
    qortest::HilfsStub stub("sleep 2; printf fertig");
    QWidget fenster;
    fenster.resize(200, 100);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    qortest::Takt takt;
    takt.zeichne(&fenster);
    QString text, zeit;
    bool sanduhr = false, festeGroesse = false, zeitGanz = false;
    takt.beiTakt = [&] {
        sanduhr = sanduhr || (QApplication::overrideCursor() &&
                              (QApplication::overrideCursor()->shape() == Qt::WaitCursor ||
                               QApplication::overrideCursor()->shape() == Qt::BusyCursor));
        if (QWidget* w = qortest::wartefenster()) {
            text = w->findChild<QLabel*>("text")->text();
            auto* zeile = w->findChild<QLabel*>("zeit");
            zeit = zeile->text();
            // Wide enough for the longest time it can show.
            zeitGanz = zeile->fontMetrics().horizontalAdvance(QStringLiteral("50 s (höchstens 10 s Rechenzeit, 50 s insgesamt)")) <=
                       zeile->contentsRect().width();
            // One size: no frame strip to resize it by, no box to maximize it.
            festeGroesse = w->minimumSize() == w->maximumSize() && w->size() == w->minimumSize() &&
                           !(w->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
        }
    };
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 10000, "Lese die Tabelle A aus b.mdb");
    QVERIFY(h.ok());
    QCOMPARE(h.ausgabe, QByteArray("fertig"));
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QVERIFY(takt.takte() >= 10);
    QVERIFY(takt.malereien() >= 5);
    QVERIFY(sanduhr);
    QCOMPARE(text, QString("Lese die Tabelle A aus b.mdb"));
    // The limit is the helper's processor time; on the clock, which the
    // seconds count, it may take kWanduhrFaktor times as long.
    QVERIFY2(zeit.endsWith(" s (höchstens 10 s Rechenzeit, 50 s insgesamt)"), qPrintable(zeit));
    QVERIFY(zeitGanz);
    QVERIFY(festeGroesse);
    // Afterwards: no waiting window, the normal pointer.
    QVERIFY(!qortest::wartefenster());
    QVERIFY(!QApplication::overrideCursor());
}

// "&Abbrechen" clicked during a read that would run for half a minute: the
// helper process is gone at once and the caller hears of the cancel.
void TstHilfsprozess::abbrechenEndsTheHelper()
{
    qortest::HilfsStub stub("echo $$ > \"$0.pid\"; exec sleep 30");
    qortest::Takt takt;
    qint64 pid = 0;
    takt.beiTakt = [&] {
        QWidget* w = qortest::wartefenster();
        if (!w || takt.vergangen() < 600) return;
        pid = stub.pid();
        QVERIFY(laeuft(pid));
        auto* knopf = w->findChild<QPushButton*>("cmdAbbrechen");
        QCOMPARE(knopf->text(), QString("&Abbrechen"));
        QTest::mouseClick(knopf, Qt::LeftButton);
    };
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 20000, "Lese");
    QCOMPARE(h.art, HilfsArt::Abgebrochen);
    QCOMPARE(h.grund, QString("das Lesen wurde abgebrochen"));
    QVERIFY(h.ausgabe.isEmpty());
    QVERIFY(takt.vergangen() < 3000);
    QVERIFY(pid > 0);
    QVERIFY(!laeuft(pid));
    QVERIFY(!qortest::wartefenster());
}

// Enter presses nothing in the waiting window (a key typed ahead never
// cancels a read); Esc cancels as the button does.
void TstHilfsprozess::enterWaitsEscCancels()
{
    qortest::HilfsStub stub("exec sleep 30");
    qortest::Takt takt;
    int enter = 0, esc = 0;
    takt.beiTakt = [&] {
        QWidget* w = qortest::wartefenster();
        if (!w) return;
        if (enter < 3) {
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Enter);
            ++enter;
        } else if (!esc++) {
            QTest::keyClick(w, Qt::Key_Escape);
        }
    };
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 20000);
    QCOMPARE(h.art, HilfsArt::Abgebrochen);
    QCOMPARE(enter, 3);
    QCOMPARE(esc, 1);
}

// Clicks and keys meant for another window during the wait do nothing: no
// command starts while the helper reads.
void TstHilfsprozess::otherWindowsGetNoInput()
{
    qortest::HilfsStub stub("sleep 1; printf ok");
    QPushButton anderer("&Importieren");
    anderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anderer));
    int geklickt = 0;
    connect(&anderer, &QPushButton::clicked, [&] { ++geklickt; });
    qortest::Takt takt;
    int versuche = 0;
    takt.beiTakt = [&] {
        QTest::mouseClick(&anderer, Qt::LeftButton);
        QTest::keyClick(&anderer, Qt::Key_Space);
        ++versuche;
    };
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 10000);
    takt.beiTakt = nullptr;
    QVERIFY(h.ok());
    QVERIFY(versuche >= 5);
    QCOMPARE(geklickt, 0);
    QTest::mouseClick(&anderer, Qt::LeftButton);
    QCOMPARE(geklickt, 1);
}

// Off the GUI thread the same ends and reasons, without a window.
void TstHilfsprozess::offTheGuiThread()
{
    qortest::HilfsStub stub("while :; do :; done");
    core::HilfsErgebnis h;
    QThread* t = QThread::create([&] { h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 800); });
    t->start();
    QVERIFY(t->wait(800 * core::kWanduhrFaktor + 2000));
    delete t;
    QCOMPARE(h.art, HilfsArt::Zeitgrenze);
    qortest::HilfsStub absturz("kill -SEGV $$");
    t = QThread::create([&] { h = core::HilfsprogrammAusfuehren({"wmf"}, {}, 5000); });
    t->start();
    QVERIFY(t->wait(5000));
    delete t;
    QCOMPARE(h.art, HilfsArt::Absturz);
}

namespace {

// Rows numbered from von on, n of them, one value each.
core::Zeilenstueck stueck(int von, int n)
{
    core::Zeilenstueck s;
    for (int i = von; i < von + n; ++i) s << QVariantList{i};
    return s;
}

}  // namespace

// A reading of 50 pieces over a second: read on another thread, stored here
// in order; the program answers all along and the waiting window shows the
// rows stored of the rows to come.
void TstHilfsprozess::readingOnAWorkerThread()
{
    QThread* hier = QThread::currentThread();
    std::atomic<bool> leserHier{false};
    int gespeichert = 0;
    bool speicherHier = true, reihenfolge = true;
    qortest::Takt takt;
    QString zeit, balken, text;
    takt.beiTakt = [&] {
        if (QWidget* w = qortest::wartefenster()) {
            text = w->findChild<QLabel*>("text")->text();
            zeit = w->findChild<QLabel*>("zeit")->text();
            balken = w->findChild<QProgressBar*>()->text();
        }
    };
    const core::HilfsErgebnis h = core::ImHintergrundLesen(
        "Lese die Tabelle A aus b.mdb",
        [&](core::Lieferung& l) {
            leserHier = QThread::currentThread() == hier;
            l.gesamt(5000);
            for (int i = 0; i < 50; ++i) {
                QThread::msleep(20);
                l.liefern(stueck(i * 100, 100));
            }
        },
        [&](core::Zeilenstueck& s) {
            speicherHier = speicherHier && QThread::currentThread() == hier;
            for (const QVariantList& z : s) reihenfolge = reihenfolge && z.value(0).toInt() == gespeichert++;
            return true;
        });
    takt.beiTakt = nullptr;
    QVERIFY(h.ok());
    QVERIFY(!leserHier);
    QVERIFY(speicherHier);
    QVERIFY(reihenfolge);
    QCOMPARE(gespeichert, 5000);
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QCOMPARE(text, QString("Lese die Tabelle A aus b.mdb"));
    QVERIFY2(zeit.endsWith(" s"), qPrintable(zeit));
    QVERIFY2(balken.endsWith(" von 5.000 Zeilen"), qPrintable(balken));
    QVERIFY(!qortest::wartefenster());
    QVERIFY(!QApplication::overrideCursor());
}

// How a reading ends: its error or the storing's thrown here, the reading
// stopped when the storing wants no more.
void TstHilfsprozess::readingEnds_data()
{
    QTest::addColumn<int>("leseFehlerNach");      // pieces before the reading throws; -1 never
    QTest::addColumn<int>("speicherFehlerBei");   // the piece whose storing throws; -1 never
    QTest::addColumn<int>("genugBei");            // the piece after which no more are wanted; -1 never
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("gespeichert");         // pieces stored
    QTest::newRow("to the end") << -1 << -1 << -1 << 0 << 20;
    QTest::newRow("reading fails") << 3 << -1 << -1 << 3049 << 3;
    QTest::newRow("storing fails") << -1 << 5 << -1 << 3022 << 5;
    QTest::newRow("no more wanted") << -1 << -1 << 7 << 0 << 8;
}

void TstHilfsprozess::readingEnds()
{
    QFETCH(int, leseFehlerNach);
    QFETCH(int, speicherFehlerBei);
    QFETCH(int, genugBei);
    QFETCH(int, fehler);
    QFETCH(int, gespeichert);
    std::atomic<int> geliefert{0};
    bool weiter = true;
    int stuecke = 0;
    int gefangen = 0;
    try {
        const core::HilfsErgebnis h = core::ImHintergrundLesen(
            "Lese",
            [&](core::Lieferung& l) {
                for (int i = 0; i < 20; ++i) {
                    if (i == leseFehlerNach) throw db::DbError(3049, "kaputt");
                    if (!l.liefern(stueck(i, 1))) {
                        weiter = false;
                        return;
                    }
                    ++geliefert;
                }
            },
            [&](core::Zeilenstueck&) {
                if (stuecke == speicherFehlerBei) throw db::DbError(3022, "doppelt");
                return stuecke++ != genugBei;
            });
        QVERIFY(h.ok());
    } catch (const db::DbError& e) {
        gefangen = e.number();
    }
    QCOMPARE(gefangen, fehler);
    QCOMPARE(stuecke, gespeichert);
    // A storing that failed or wanted no more stops the reading.
    QCOMPARE(weiter, speicherFehlerBei < 0 && genugBei < 0);
    QVERIFY(geliefert <= 20);
    QVERIFY(!qortest::wartefenster());
}

// "&Abbrechen" while the reading waits in a long step (it is interrupted)
// or hands over piece after piece without end: it ends at once.
void TstHilfsprozess::readingCancelled_data()
{
    QTest::addColumn<QString>("weise");
    // A step interrupted by its call, pieces handed over without end, and a
    // step that hands nothing over but asks whether to go on.
    QTest::newRow("long step") << "langerSchritt";
    QTest::newRow("pieces without end") << "stuecke";
    QTest::newRow("step that asks") << "fragt";
}

void TstHilfsprozess::readingCancelled()
{
    QFETCH(QString, weise);
    const bool langerSchritt = weise == "langerSchritt";
    std::atomic<bool> unterbrochen{false};
    qortest::Takt takt;
    takt.beiTakt = [&] {
        QWidget* w = qortest::wartefenster();
        if (w && takt.vergangen() > 600) QTest::mouseClick(w->findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton);
    };
    int gespeichert = 0;
    const core::HilfsErgebnis h = core::ImHintergrundLesen(
        "Lese",
        [&](core::Lieferung& l) {
            if (langerSchritt) {
                std::mutex m;
                std::condition_variable cv;
                l.unterbrechenMit([&] {
                    std::lock_guard<std::mutex> lock(m);
                    unterbrochen = true;
                    cv.notify_all();
                });
                std::unique_lock<std::mutex> lock(m);
                cv.wait_for(lock, std::chrono::seconds(30), [&] { return unterbrochen.load(); });
                lock.unlock();
                l.unterbrechenMit({});
                return;
            }
            if (weise == "fragt") {
                while (l.weiter()) QThread::msleep(1);
                return;
            }
            for (int i = 0; l.liefern(stueck(i, 10)); i += 10) {
            }
        },
        [&](core::Zeilenstueck& s) {
            gespeichert += int(s.size());
            QThread::msleep(5);
            return true;
        });
    takt.beiTakt = nullptr;
    QCOMPARE(h.art, core::HilfsArt::Abgebrochen);
    QCOMPARE(h.grund, QString("das Lesen wurde abgebrochen"));
    QVERIFY2(takt.vergangen() < 2000, qPrintable(QString::number(takt.vergangen())));
    QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    QCOMPARE(unterbrochen.load(), langerSchritt);
    QCOMPARE(gespeichert > 0, weise == "stuecke");
    QVERIFY(!qortest::wartefenster());
}

// Off the GUI thread: no window, each piece stored as it comes.
void TstHilfsprozess::readingOffTheGuiThread()
{
    int gespeichert = 0;
    bool ok = false;
    QThread* t = QThread::create([&] {
        QThread* hier = QThread::currentThread();
        bool gleich = true;
        ok = core::ImHintergrundLesen(
                 "Lese",
                 [&](core::Lieferung& l) {
                     for (int i = 0; i < 10; ++i) l.liefern(stueck(i, 3));
                 },
                 [&](core::Zeilenstueck& s) {
                     gleich = gleich && QThread::currentThread() == hier;
                     gespeichert += int(s.size());
                     return true;
                 })
                 .ok() &&
             gleich;
    });
    t->start();
    QVERIFY(t->wait(5000));
    delete t;
    QVERIFY(ok);
    QCOMPARE(gespeichert, 30);
}

QTEST_MAIN(TstHilfsprozess)
#include "tst_hilfsprozess.moc"
