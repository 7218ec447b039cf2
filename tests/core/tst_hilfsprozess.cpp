// The wait for the reading helper: the program keeps repainting and running
// its timers, shows a waiting window whose "&Abbrechen" ends the helper, and
// tells why there is no answer (helper missing, too long, crashed).
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cerrno>

#include "core/hilfsprozess.h"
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
    bool sanduhr = false;
    takt.beiTakt = [&] {
        sanduhr = sanduhr || (QApplication::overrideCursor() &&
                              (QApplication::overrideCursor()->shape() == Qt::WaitCursor ||
                               QApplication::overrideCursor()->shape() == Qt::BusyCursor));
        if (QWidget* w = qortest::wartefenster()) {
            text = w->findChild<QLabel*>("text")->text();
            zeit = w->findChild<QLabel*>("zeit")->text();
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
    QVERIFY2(zeit.endsWith("s (höchstens 10 s)"), qPrintable(zeit));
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

QTEST_MAIN(TstHilfsprozess)
#include "tst_hilfsprozess.moc"
