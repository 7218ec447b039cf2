#include "tests/support/warten.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimerEvent>

namespace qortest {

namespace {

// Counts the events delivered, the timers that tick by themselves left out
// (a cursor's blink, a test's own clock, a busy bar's animation) and the
// paints they ask for: only a timer of no interval is work that waits in
// the queue.
class Zaehler : public QObject {
public:
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint || e->type() == QEvent::UpdateLater) return false;
        if (e->type() == QEvent::Timer) {
            const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(o->thread());
            const int id = static_cast<QTimerEvent*>(e)->timerId();
            bool sofort = false;
            if (d)
                for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(o))
                    if (i.timerId == id) sofort = i.interval == 0;
            if (!sofort) return false;
        }
        ++n;
        return false;
    }
};

// Whether o has a timer of this interval running.
bool hatTimer(QObject* o, int intervall)
{
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(o->thread());
    if (d)
        for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(o))
            if (i.interval == intervall) return true;
    return false;
}

}  // namespace

bool warteBis(const std::function<bool()>& bedingung, int grenzeMs)
{
    const QDeadlineTimer frist(grenzeMs);
    // Between two looks the thread sleeps until an event comes, 10 ms at the
    // most (for a condition no event of this process tells: another
    // process, a file).
    QTimer wecker;
    wecker.setSingleShot(true);
    while (!bedingung()) {
        if (frist.hasExpired()) return false;
        wecker.start(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool warteAufRuhe(int grenzeMs)
{
    const QDeadlineTimer frist(grenzeMs);
    Zaehler zaehler;
    QCoreApplication::instance()->installEventFilter(&zaehler);
    do {
        zaehler.n = 0;
        // Delivers what waits, asks the window system for its answers to
        // all the program asked (a round trip), and delivers those.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::sync();
        else
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (zaehler.n > 0 && !frist.hasExpired());
    QCoreApplication::instance()->removeEventFilter(&zaehler);
    return zaehler.n == 0;
}

bool warteAufAktiv(QWidget* w, int grenzeMs)
{
    const QDeadlineTimer frist(grenzeMs);
    const QPointer<QWidget> g(w);
    if (!warteAufRuhe(grenzeMs)) return false;
    return warteBis(
        [&] {
            if (!g) return true;
            if (QApplication::activeWindow() != g->window()) return false;
            return g->isWindow() || g->hasFocus() || g->isAncestorOf(QApplication::focusWidget());
        },
        int(qMax<qint64>(0, frist.remainingTime())));
}

bool warteAufTakte(QTimer* t, int n, int grenzeMs)
{
    int takte = 0;
    const QMetaObject::Connection c = QObject::connect(t, &QTimer::timeout, [&takte] { ++takte; });
    const bool ok = warteBis([&] { return takte >= n; }, grenzeMs);
    QObject::disconnect(c);
    return ok;
}

bool warteAufKnoepfe(QWidget* fenster, int grenzeMs)
{
    const QPointer<QWidget> f(fenster);
    return warteBis(
        [&] {
            if (!f) return true;
            for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
                if (b->isDown()) return false;
            return true;
        },
        grenzeMs);
}

bool warteAufVerzoegertenEditor(QWidget* view, int grenzeMs)
{
    const QPointer<QWidget> v(view);
    return warteBis([&] { return !v || !hatTimer(v, QApplication::doubleClickInterval()); }, grenzeMs);
}

}  // namespace qortest
