// Waiting in tests: for an event, never for a time.
//
// warteBis: handles events until a condition holds (the window active, the
// focus in the editor, the message answered, the helper ended).
// warteAufRuhe: handles events until the event queue is idle: everything
// posted is delivered and the window system has answered what the program
// asked of it. Each has a generous upper limit that only ends a wait that
// failed; a wait that succeeds ends as soon as its event has come.
//
//   QVERIFY(qortest::warteBis([&] { return QApplication::activeWindow() == w; }));
//   QVERIFY(qortest::warteAufRuhe());
//
// Waiting for the reading helper:
//
// Takt: a timer ticking every 50 ms while a long read runs; the longest gap
// between two ticks is the longest time the program did not answer. Each
// tick can also ask a widget to repaint and counts the paints it got, and
// runs beiTakt (to press a button of the waiting window, for instance).
//
// AbbrechenNachFortschritt: presses "&Abbrechen" once the waiting window has
// shown rows stored, and keeps what it showed.
//
// HilfsStub: a shell script in the reading helper's place for the object's
// lifetime (sleeps, crashes, answers late); HilfsStub::fehlt() points the
// program at a helper that is not there.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/hilfsprozess.h"

namespace qortest {

// The limit of a wait that failed: far beyond any wait that succeeds, on
// the busiest machine.
constexpr int kWarteGrenzeMs = 30000;

bool warteBis(const std::function<bool()>& bedingung, int grenzeMs = kWarteGrenzeMs);
bool warteAufRuhe(int grenzeMs = kWarteGrenzeMs);
// warteAufRuhe, then until w's window is the active one (as the window
// manager makes it) and, when w is not a window, until w has the focus.
bool warteAufAktiv(QWidget* w, int grenzeMs = kWarteGrenzeMs);
// Until the timer t has run out n times from now (a poll's ticks).
bool warteAufTakte(QTimer* t, int n, int grenzeMs = kWarteGrenzeMs);
// Until no button of the window is shown pressed: a button clicked by its
// access key or as the default button by Enter is clicked a moment later.
bool warteAufKnoepfe(QWidget* fenster, int grenzeMs = kWarteGrenzeMs);
// Until the view's editor that a second click on a selected row opens
// after the double-click time has opened, or none is pending.
bool warteAufVerzoegertenEditor(QWidget* view, int grenzeMs = kWarteGrenzeMs);

class Takt : public QObject {
public:
    Takt()
    {
        uhr_.start();
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 jetzt = uhr_.elapsed();
            luecke_ = qMax(luecke_, jetzt - letzter_);
            letzter_ = jetzt;
            ++takte_;
            if (gemalt_) gemalt_->update();
            if (beiTakt) beiTakt();
        });
        timer_.start(50);
    }
    // The longest gap so far, the time since the last tick included.
    qint64 laengsteLuecke() const { return qMax(luecke_, uhr_.elapsed() - letzter_); }
    qint64 vergangen() const { return uhr_.elapsed(); }
    int takte() const { return takte_; }
    void zeichne(QWidget* w)
    {
        gemalt_ = w;
        w->installEventFilter(this);
    }
    int malereien() const { return malereien_; }
    std::function<void()> beiTakt;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == gemalt_ && e->type() == QEvent::Paint) ++malereien_;
        return false;
    }

private:
    QTimer timer_;
    QElapsedTimer uhr_;
    qint64 letzter_ = 0;
    qint64 luecke_ = 0;
    int takte_ = 0;
    QPointer<QWidget> gemalt_;
    int malereien_ = 0;
};

// The waiting window of the reading helper while it is shown, else null.
inline QWidget* wartefenster()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("hilfsprozessWarten") && w->isVisible()) return w;
    return nullptr;
}

// At every tick of takt, once the waiting window counts rows: the stand of
// its bar (thousandths of the rows), its text and the window's text; after
// mal such ticks with rows stored, "&Abbrechen" is pressed.
class AbbrechenNachFortschritt {
public:
    AbbrechenNachFortschritt(Takt& takt, int mal)
    {
        takt.beiTakt = [this, mal] {
            QWidget* w = wartefenster();
            if (!w || geklickt) return;
            auto* balken = w->findChild<QProgressBar*>();
            if (balken->maximum() == 0) return;   // rows not yet counted
            stand << balken->value();
            balkenText = balken->text();
            text = w->findChild<QLabel*>(QStringLiteral("text"))->text();
            if (stand.size() < mal || stand.last() == 0) return;
            geklickt = true;
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAbbrechen")), Qt::LeftButton);
        };
    }
    QList<int> stand;
    QString balkenText, text;
    bool geklickt = false;
};

class HilfsStub {
public:
    // body: the script after "#!/bin/sh"; "$0.pid" is a good place for its
    // process id.
    explicit HilfsStub(const QByteArray& body)
    {
        pfad_ = dir_.filePath(QStringLiteral("qor-leser"));
        QFile f(pfad_);
        if (f.open(QIODevice::WriteOnly)) f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        core::HilfsprogrammPfadSetzen(pfad_);
    }
    static HilfsStub fehlt() { return HilfsStub(); }
    ~HilfsStub() { core::HilfsprogrammPfadSetzen(QString()); }
    const QString& pfad() const { return pfad_; }
    // The process id the script wrote to "$0.pid", 0 when none.
    qint64 pid() const
    {
        QFile f(pfad_ + QStringLiteral(".pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

private:
    HilfsStub()
    {
        pfad_ = dir_.filePath(QStringLiteral("fehlt/qor-leser"));
        core::HilfsprogrammPfadSetzen(pfad_);
    }
    QTemporaryDir dir_;
    QString pfad_;
};

}  // namespace qortest
