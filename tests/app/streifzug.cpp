#include "tests/app/streifzug.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>
#include <memory>
#include <sqlite3.h>
#include <tuple>

#include "core/hauptfenster.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "db/database.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/app/streifzugfehler.h"
#include "tests/app/streifzughand.h"

namespace streifzug {

namespace {

// The time between two steps: long enough for the event loop to deliver
// what the last step left (window activation, deferred calls) first.
constexpr int kTaktMs = 1;
// With failures on, this share of the steps in a window meets one (in
// percent), once the program has started: a database held at the start
// ends the program, as it should. The first steps in a window just opened
// meet one more often: first use is where lazy reads and half-made state
// hide.
constexpr int kFehlerProzent = 12;
constexpr int kFrischProzent = 30;
constexpr int kFrischSchritte = 4;
// With another program's writes on, this share of the steps in a window is
// one (in percent); the next step in a window then gives a checked command
// in this share. While a question waits for its answer it writes more
// often: a command that asks has read before, and must read again.
constexpr int kFremdProzent = 5;
constexpr int kFremdMeldungProzent = 30;
// A question (a message with a choice) is met more often: its command has
// read before it asks, and what it read is the question's premise.
constexpr int kFremdFrageProzent = 50;
constexpr int kNachFremdProzent = 80;

Laeufer* g_laeufer = nullptr;

// The toolkit's intervals of a view's scroll at its edge (by item, by pixel).
constexpr int kAutoScrollJeZeileMs = 150;
constexpr int kAutoScrollJePixelMs = 50;

// The reading helper's waiting window while it is still hidden.
bool wartefensterVersteckt()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("hilfsprozessWarten") && !w->isVisible()) return true;
    return false;
}

// Whether the timer id of o is a delay that waits for the user's hand to
// rest: the toolkit's name editor after a second click on a selected row
// (the double-click time) and its scroll to a pressed row (100 ms later) or
// at its edge after a drag, the
// triple click's window of a line edit, the click a button's access key
// gives once its button has been shown down, a menu's submenu; a delay of
// the program's own (a single-shot timer of a window of at least 100 ms).
bool istVerzoegerung(QObject* o, int id)
{
    if (auto* t = qobject_cast<QTimer*>(o)) return t->isSingleShot() && t->interval() > 0 && t->parent() && t->timerId() == id;
    auto* v = qobject_cast<QAbstractItemView*>(o);
    auto* e = qobject_cast<QLineEdit*>(o);
    auto* b = qobject_cast<QAbstractButton*>(o);
    auto* m = qobject_cast<QMenu*>(o);
    if (!v && !e && !(b && b->isDown()) && !m) return false;
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(o->thread());
    int intervall = -1;
    if (d)
        for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(o))
            if (i.timerId == id) intervall = i.interval;
    if (intervall < 0) return false;
    const int doppel = QApplication::doubleClickInterval();
    // A view's scroll while the pointer rests at its edge after a drag goes
    // on by a step between two steps.
    if (v)
        return intervall == doppel || intervall == doppel + 100 || intervall == kAutoScrollJeZeileMs ||
               intervall == kAutoScrollJePixelMs;
    if (e) return intervall == doppel;
    return true;
}

// A delay of the program's own without a timer object of its window: what
// QTimer::singleShot with a receiver and a time makes (its timer object
// hangs below the event dispatcher). The walk's own step is no such delay:
// it comes by a timer of the walk's.
bool istEinzelwecker(QObject* o, int id)
{
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(o->thread());
    if (!d || o->parent() != d || !o->inherits("QSingleShotTimer")) return false;
    for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(o))
        if (i.timerId == id) return i.interval > 0;
    return false;
}

// Work of the program away from its window's thread (a metafile drawn on a
// thread of the pool): what comes of it changes the window, so no step is
// chosen while it runs.
bool hintergrundArbeit()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

}  // namespace

quint64 Zufall::naechste()
{
    quint64 z = (s_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Zufall::zahl(int n)
{
    return n <= 0 ? 0 : int(naechste() % quint64(n));
}

bool Zufall::prozent(int p)
{
    return zahl(100) < p;
}

quint64 saatFuer(quint64 saat, const QString& name)
{
    quint64 h = 1469598103934665603ULL;   // FNV-1a over the name's UTF-8
    for (char c : name.toUtf8()) h = (h ^ quint8(c)) * 1099511628211ULL;
    Zufall z(saat ^ h);
    return z.naechste();
}

const QStringList& textvorrat()
{
    static const QStringList vorrat{
        QStringLiteral("7"),     QStringLiteral("13"),    QStringLiteral("2024"),  QStringLiteral("0"),
        QStringLiteral("53"),    QStringLiteral("99999"), QStringLiteral("-1"),    QStringLiteral("5,5"),
        QStringLiteral("abc"),   QStringLiteral("Pumpe"), QStringLiteral("x"),     QStringLiteral("'"),
        QStringLiteral("*"),     QStringLiteral("?"),     QStringLiteral("#"),     QStringLiteral("["),
        QString::fromUtf8("Öl Größe über"),           QString::fromUtf8("ß"),
        QStringLiteral("01.01.2025"), QStringLiteral("Administrator"), QStringLiteral("geheim"),
        QString::fromUtf8("Lagerprüfung nach Stillstand, ").repeated(10).left(300),
        QString(QLatin1String("")),
    };
    return vorrat;
}

QString inWorten(const QString& text)
{
    if (text.size() > 40) return QStringLiteral("'%1…' (%2 characters)").arg(text.left(20)).arg(text.size());
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

Protokoll::Protokoll(const QString& pfad) : datei_(pfad)
{
    if (!datei_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) qWarning("Protokoll fehlt");
}

void Protokoll::zeile(const QString& text)
{
    // One line each: a line break inside is written as a backslash and n.
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    datei_.write((t + QLatin1Char('\n')).toUtf8());
}

void Protokoll::schritt(int nr, const QString& text)
{
    zeile(QStringLiteral("S %1 %2").arg(nr).arg(text));
}

void Protokoll::notiz(const QString& text)
{
    zeile(QStringLiteral("N ") + text);
}

void Protokoll::befund(int nr, const QString& text)
{
    zeile(QStringLiteral("B %1 %2").arg(nr).arg(text));
}

void Protokoll::frage(const QString& text)
{
    zeile(QStringLiteral("F ") + text);
}

void Protokoll::ende(int schritte)
{
    zeile(QStringLiteral("E %1").arg(schritte));
}

Laeufer::Laeufer(quint64 saat, int schritte, Protokoll& protokoll)
    : zufall_(saat), schritte_(schritte), fehler_(fehlerAn()), protokoll_(protokoll), fremdAn_(fremdAn())
{
    taktUhr_.setSingleShot(true);
    taktUhr_.setInterval(kTaktMs);
    connect(&taktUhr_, &QTimer::timeout, this, [this] { takt(); });
    qApp->installEventFilter(this);
    g_laeufer = this;
}

Laeufer::~Laeufer()
{
    try {
        if (const auto d = db::Database::program(); d && d->isOpen()) sqlite3_update_hook(d->handle(), nullptr, nullptr);
    } catch (const std::exception&) {
    }
    if (qApp) qApp->removeEventFilter(this);
    if (g_laeufer == this) g_laeufer = nullptr;
}

Laeufer* Laeufer::aktiv()
{
    return g_laeufer;
}

void Laeufer::befund(const QString& text, const QString& art)
{
    // The walk goes on, as the user does after a message: what the finding
    // left behind may show in the next steps. The same kind again is noted.
    const QString schluessel = art.isEmpty() ? text : art;
    if (befundArten_.contains(schluessel)) {
        protokoll_.notiz(QStringLiteral("Wieder (Schritt %1): %2").arg(gegangen_).arg(text.section(QLatin1Char('\n'), 0, 0)));
        return;
    }
    befundArten_.insert(schluessel);
    protokoll_.befund(gegangen_, text);
}

void Laeufer::setzeHeim(const Heim& heim)
{
    heim_ = heim;
    mitHeim_ = true;
}

void Laeufer::starte()
{
    gestartet_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !istAufklapper(w) && w->windowType() != Qt::SplashScreen) {
            fenster_ << w;
            merkeUhren(w);
            if (mitHeim_ && heim_.istHeim(w)) heimFenster_ = w;
        }
    taktUhr_.start();
}

bool Laeufer::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Timer: {
        if (e == liefert_ || o == &taktUhr_ || o->thread() != thread()) break;
        const int id = static_cast<QTimerEvent*>(e)->timerId();
        auto* t = qobject_cast<QTimer*>(o);
        // The program's periodic timers run once after every step, never by the clock.
        if (t && !t->isSingleShot() && t->interval() >= 100) {
            if (!uhren_.contains(t)) uhren_ << t;
            return true;
        }
        // The reading helper's waiting window comes up by a delay of its own
        // (a timer of its wait, without a window): outside its own walk it
        // stays hidden, and the walk waits for the helper's end.
        if (t && t->isSingleShot() && t->interval() >= 100 && !t->parent() && !wartefensterBegehen_ && wartefensterVersteckt())
            return true;
        // A delay for the user's hand passes between two steps, never within one.
        if (istVerzoegerung(o, id)) return true;
        // So does the program's own delay, once the walk has begun.
        if (gestartet_ && istEinzelwecker(o, id)) return true;
        break;
    }
    case QEvent::Show:
        if (o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            // A window that comes up while the walk waits takes the next steps.
            if (w->isWindow()) gleichtAb_ = false;
            if (w->isWindow() && msg::istMeldungsfenster(w)) {
                ++meldungen_;
                gezeigteMeldungen_ << meldungstext(w);
                ablehnungMerken(w, gezeigteMeldungen_.last());
            } else if ((w->isWindow() && !istAufklapper(w) && !qobject_cast<QFileDialog*>(w)) || qobject_cast<QMdiSubWindow*>(w)) {
                frisch_ = kFrischSchritte;
            }
            if (w->isWindow() && !istAufklapper(w) && !msg::istMeldungsfenster(w) && w->windowType() != Qt::SplashScreen) {
                if (!fremdBeimZeigen_.contains(w)) {
                    fremdBeimZeigen_.insert(w, fremdZaehler_);
                    loescherBeimZeigen_.insert(w, int(eigeneLoescher_.size()));
                    connect(w, &QObject::destroyed, this, [this, w] {
                        fremdBeimZeigen_.remove(w);
                        loescherBeimZeigen_.remove(w);
                    });
                }
                ++fensterAufgegangen_;
                aufgegangeneFenster_ << (qobject_cast<QFileDialog*>(w) || w->objectName() == QLatin1String("hilfsprozessWarten")
                                             ? QString()
                                             : fensterName(w));
            }
            if (w->objectName() == QLatin1String("hilfsprozessWarten")) ++wartefensterGezeigt_;
            if (w->isWindow() && !istAufklapper(w) && w->windowType() != Qt::SplashScreen) {
                ++aufgegangen_;
                fenster_.removeAll(w);
                fenster_ << w;
                aktuell_ = w;
                merkeUhren(w);
                if (mitHeim_ && heim_.istHeim(w)) heimFenster_ = w;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void Laeufer::merkeUhren(QWidget* fenster)
{
    QList<QTimer*> neu = fenster->findChildren<QTimer*>();
    // The recording window's timer is a member without parent.
    if (auto* e = qobject_cast<frmErfassungAllgemein*>(fenster)) neu << &e->Timer1;
    for (QTimer* t : neu)
        if (!uhren_.contains(t)) uhren_ << t;
}

void Laeufer::liefereTimer(QObject* o, int id)
{
    QTimerEvent e(id);
    const QScopedValueRollback<const QEvent*> selbst(liefert_, &e);
    QCoreApplication::sendEvent(o, &e);
}

void Laeufer::fahreUhren()
{
    const QList<QPointer<QTimer>> uhren = uhren_;
    for (const QPointer<QTimer>& t : uhren) {
        if (!t || !t->isActive() || t->isSingleShot() || t->interval() < 100) continue;
        liefereTimer(t, t->timerId());
    }
}

void Laeufer::verzoegerungenAblaufen()
{
    // The windows in a fixed order (the walk's, then menus and lists by
    // their names), their widgets in the order of the tree: the delays pass
    // in the order the clock would let them, the shorter first, and the
    // same on every run.
    QList<QWidget*> oben;
    for (const QPointer<QWidget>& f : fenster_)
        if (f && f->isVisible()) oben << f;
    QList<QWidget*> andere;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !oben.contains(w)) andere << w;
    std::sort(andere.begin(), andere.end(), [](QWidget* a, QWidget* b) {
        return std::make_tuple(QString::fromLatin1(a->metaObject()->className()), a->objectName(), a->windowTitle(), a->y(), a->x()) <
               std::make_tuple(QString::fromLatin1(b->metaObject()->className()), b->objectName(), b->windowTitle(), b->y(), b->x());
    });
    oben += andere;
    struct Faellig {
        QPointer<QObject> o;
        int id;
        int intervall;
    };
    QList<Faellig> faellig;
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return;
    for (QWidget* f : oben) {
        QList<QObject*> kandidaten{f};
        for (QObject* c : f->findChildren<QObject*>())
            if (c->isWidgetType() || qobject_cast<QTimer*>(c)) kandidaten << c;
        for (QObject* c : kandidaten) {
            if (c->isWidgetType() && !qobject_cast<QAbstractItemView*>(c) && !qobject_cast<QLineEdit*>(c) &&
                !qobject_cast<QAbstractButton*>(c) && !qobject_cast<QMenu*>(c))
                continue;
            for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(c))
                if (istVerzoegerung(c, i.timerId)) faellig << Faellig{c, i.timerId, i.interval};
        }
    }
    // The program's delays by QTimer::singleShot, in the order they were asked for.
    for (QObject* c : d->children())
        for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(c))
            if (istEinzelwecker(c, i.timerId)) faellig << Faellig{c, i.timerId, i.interval};
    std::stable_sort(faellig.begin(), faellig.end(), [](const Faellig& a, const Faellig& b) { return a.intervall < b.intervall; });
    for (const Faellig& f : faellig)
        if (f.o && (istVerzoegerung(f.o, f.id) || istEinzelwecker(f.o, f.id))) liefereTimer(f.o, f.id);
}

bool Laeufer::beschaeftigt() const
{
    // The reading helper runs and its waiting window is not shown yet: the
    // program takes no input now. Nor is a step chosen while the program
    // works away from the window's thread.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("hilfsprozessWarten") && !w->isVisible()) return true;
    return hintergrundArbeit();
}

bool Laeufer::heimOffen() const
{
    return heimFenster_ && heimFenster_->isVisible();
}

QWidget* Laeufer::ziel()
{
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m;
    if (aktuell_ && aktuell_->isVisible()) return aktuell_;
    for (auto it = fenster_.crbegin(); it != fenster_.crend(); ++it)
        if (*it && (*it)->isVisible()) {
            aktuell_ = *it;
            return *it;
        }
    return nullptr;
}

void Laeufer::aktiviere(QWidget* w)
{
    if (w && QApplication::activeWindow() != w && !istAufklapper(w)) QApplication::setActiveWindow(w);
}

void Laeufer::eigeneLoeschungenZaehlen()
{
    if (eigeneLoeschungen_ != loeschungenGezaehlt_) {
        eigeneLoescher_ << schrittFenster_;
        loeschungenGezaehlt_ = eigeneLoeschungen_;
    }
    // Set again each time: the program may have opened its connection anew.
    try {
        if (const auto d = db::Database::program(); d && d->isOpen())
            sqlite3_update_hook(
                d->handle(),
                [](void* p, int art, const char*, const char*, sqlite3_int64) {
                    if (art == SQLITE_DELETE) ++static_cast<Laeufer*>(p)->eigeneLoeschungen_;
                },
                this);
    } catch (const std::exception&) {
    }
}

void Laeufer::schritt(const QString& fenster, const QString& text)
{
    // What the step before deleted, it deleted in its window; a message
    // answered belongs to the window whose command asked.
    eigeneLoeschungenZaehlen();
    if (QWidget* a = QApplication::activeWindow(); a && !msg::istMeldungsfenster(a) && !istAufklapper(a) && !qobject_cast<QMenu*>(a))
        schrittFenster_ = a;
    ++gegangen_;
    letzterSchritt_ = fenster.isEmpty() ? text : fenster + QStringLiteral(": ") + text;
    // A path in a message names the walk's own folder: in words the same on every run.
    if (!dateiordner_.isEmpty()) letzterSchritt_.replace(dateiordner_, QStringLiteral("<Programmordner>"));
    protokoll_.schritt(gegangen_, vorsatz_ + letzterSchritt_);
}

bool Laeufer::oben() const
{
    // No modal loop, no popup, no step of the walk around this one.
    return taktTiefe_ == 1 && QThread::currentThread()->loopLevel() == 1 && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

void Laeufer::obenPruefen()
{
    // Said once for each count: a mark never put back stays alive.
    const int n = core::Laufmarke::lebende();
    if (n != 0 && n != laufmarken_)
        befund(QStringLiteral("Nach dem Schritt '%1' läuft noch ein Befehl: %2 Laufmarke(n) am Leben, zurück in der "
                              "Ereignisschleife ohne offenes Fenster, das wartet")
                   .arg(letzterSchritt_)
                   .arg(n));
    laufmarken_ = n;
}

void Laeufer::takt()
{
    if (beendet_) return;
    // The next step is asked for first: when this step opens a modal loop,
    // the walk goes on inside it.
    taktUhr_.start();
    // What the last step left is delivered first (deferred calls, the window
    // system's answers: activation, size, exposure), so that the next step
    // sees the same windows on every run. A step asked for meanwhile waits.
    if (gleichtAb_) return;
    // A step's own waits (a click's delayed editor, the queue running idle)
    // hand on events, this timer's too: the next step waits until this one
    // has ended, unless this one opened a modal loop (a message, a menu, a
    // dialog), in which the walk goes on. Otherwise the walk would follow
    // the clock, and could close a window under the step that uses it. The
    // toolkit's delays that such a wait waits for pass, as between steps.
    const int schleife = QThread::currentThread()->loopLevel();
    if (taktTiefe_ > 0 && schleife <= schrittSchleife_) {
        const QScopedValueRollback<bool> abgleich(gleichtAb_, true);
        verzoegerungenAblaufen();
        return;
    }
    const QScopedValueRollback<int> imSchritt(schrittSchleife_, schleife);
    // A busy machine: after a step, the process stands still for a while.
    const auto bremse = qScopeGuard([this, vorher = gegangen_] {
        if (bremseMs_ > 0 && gegangen_ != vorher) QThread::msleep(ulong(bremseMs_));
    });
    ++taktTiefe_;
    const auto tiefe = qScopeGuard([this] { --taktTiefe_; });
    const int generation = ++generation_;
    gleichtAb_ = true;
    // Work in the background that ends while its result is being handed
    // over would reach some runs before the step and others after it: a
    // step is chosen only once a round began without any.
    const bool hintergrund = hintergrundArbeit();
    verzoegerungenAblaufen();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    gleichtAb_ = false;
    if (generation != generation_ || beendet_) return;   // a modal loop ran meanwhile, with its own steps
    if (hintergrund || beschaeftigt()) return;
    const bool obenAuf = oben();
    if (obenAuf) obenPruefen();
    QWidget* w = ziel();
    if (!w) {
        protokoll_.notiz(QStringLiteral("Kein Fenster mehr offen"));
        ende();
        return;
    }
    // What the last step changed, after another program wrote; what a
    // window shows after a refusal; what a damaged file left.
    fremdPruefen();
    ablehnungenPruefen();
    dateiwahlPruefen();
    berichtsschutzPruefen();
    if (gegangen_ >= schritte_) {
        aufraeumen(w);
        return;
    }
    if (mitHeim_ && !heimOffen() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        aktiviere(w);
        // Opened again, the window meets a failure as often as a window
        // just opened does, and always when the user closed it to open it
        // again: a reopening that cannot read must not show it, nor what it
        // showed before. An opening reads, and a read fails where another
        // program holds the database: that is what such a reopening meets.
        // The failure meets the action that opens it, not what the user
        // chose before (a folder clicked, a first window opened).
        const bool wieder = std::exchange(wiederOeffnen_, false);
        const bool stoeren = fehler_ && !stoerfall_ && hauptfenster::fenster() && (wieder || zufall_.prozent(kFrischProzent));
        int n = 1;
        Stoerung art = Stoerung::Gehalten;
        if (stoeren) {
            art = waehleStoerung(&n);
            if (wieder) art = Stoerung::Gehalten;
        }
        const QString wie = heim_.wie();
        schritt(QString(), QStringLiteral("open: ") + wie +
                               (stoeren ? QStringLiteral(" (the last action: %1)").arg(inWorten(art, art == Stoerung::Gehalten ? 0 : n))
                                        : QString()));
        if (heim_.vorbereiten) heim_.vorbereiten();
        if (stoeren && art == Stoerung::Gehalten) andererAendert(heimFenster_);
        if (stoeren) stoerungBeginnen(art, n);
        heim_.oeffnen();
        if (stoeren) stoerungBeenden();
        fahreUhren();
        return;
    }
    const bool fensterSchritt = !qobject_cast<QMenu*>(w) && w != QApplication::activePopupWidget() &&
                                !msg::istMeldungsfenster(w) && !qobject_cast<QFileDialog*>(w);
    // The command of the failed step, once its questions and messages are
    // answered, with the database free again; in the window it was given in.
    if (nochmal_ && taktTiefe_ < nochmalTiefe_) nochmal_ = {};
    if (nochmal_ && fensterSchritt && taktTiefe_ == nochmalTiefe_) {
        const auto n = std::exchange(nochmal_, {});
        aktiviere(w);
        n();
        fahreUhren();
        return;
    }
    if (auto* m = qobject_cast<QMenu*>(w)) {
        // A menu's item meets a failure as often as a step in a window: most
        // items open a window, and an opening reads.
        const bool stoeren = fehler_ && !stoerfall_ && hauptfenster::fenster() && zufall_.prozent(kFehlerProzent);
        if (stoeren) {
            int n = 1;
            const Stoerung art = waehleStoerung(&n);
            stoerungBeginnen(art, n);
        }
        schrittImMenue(m);
        if (stoeren) stoerungBeenden();
    } else if (w == QApplication::activePopupWidget())
        schrittImAufklapper(w);
    else if (msg::istMeldungsfenster(w)) {
        // Another program may write while a question waits for its answer,
        // also inside a checked command.
        const int prozent = knoepfe(w).size() > 1 ? kFremdFrageProzent : kFremdMeldungProzent;
        if (!fremdJetzt(prozent, true) || !fremdSchreibt(w)) antworte(w);
    }
    else if (qobject_cast<QFileDialog*>(w))
        dateiWaehlen(w);
    else if (abwerfen_) {
        // The same message again and again: the user drops what brings it
        // back, the edit of a cell by Esc, Esc, a field's text by emptying it.
        abwerfen_ = false;
        aktiviere(w);
        QPointer<QWidget> g(w);
        QWidget* fokus = w->focusWidget();
        const bool zelle = fokus && fokus->parentWidget() && qobject_cast<QAbstractItemView*>(fokus->parentWidget()->parentWidget());
        if (fokus && istTextfeld(fokus) && !zelle) {
            schritt(fensterName(w), QStringLiteral("empty %1 (the same message again and again)").arg(fokusName(w)));
            sendeTaste(w, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            if (g) sendeTaste(w, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        } else {
            schritt(fensterName(w), QStringLiteral("Esc, Esc in %1 (the same message again and again)").arg(fokusName(w)));
            QWidget* modal = QApplication::activeModalWidget();
            sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            if (g && g->isVisible() && QApplication::activeModalWidget() == modal)
                sendeTaste(w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        }
    } else if (fremdJetzt(kFremdProzent) && fremdSchreibt(w)) {
        // Another program wrote, as this step.
    } else if (fehler_ && !stoerfall_ && hauptfenster::fenster() &&
               zufall_.prozent(std::exchange(frisch_, qMax(0, frisch_ - 1)) > 0 ? kFrischProzent : kFehlerProzent)) {
        fehlerschritt(w);
    } else if (std::exchange(nachFremd_, false) && !stoerfall_ && zufall_.prozent(kNachFremdProzent) &&
               !nachFremdBefehle(w).isEmpty()) {
        // After another program wrote, the user acts on the rows shown.
        aktiviere(w);
        befehlGeben(nachFremdBefehle(w));
    } else {
        // A window the failed command opened is walked with the database free.
        if (stoerfall_ && taktTiefe_ > stoerTiefe_) {
            stoerungBeenden();
            // The round's check met the failure and was left out: what the
            // windows show now is what this step is judged by.
            fremdPruefen();
        }
        schrittImFenster(w);
    }
    fahreUhren();
}

bool Laeufer::fremdJetzt(int prozent, bool frage)
{
    return fremdAn_ && !stoerfall_ && (gepruefterBefehl_ == 0 || (frage && !befehlsstaende_.isEmpty())) && hauptfenster::fenster() &&
           zufall_.prozent(prozent);
}

Laeufer::Befehlsrahmen::Befehlsrahmen(Laeufer& l, QMap<QString, qortest::Tabelleninhalt>* stand,
                                      std::function<bool(const QString&)> nur, const QString& tabelle,
                                      const QStringList& schluessel)
    : l_(l), tabelle_(l.befehlsTabelle_), schluessel_(l.befehlsSchluessel_)
{
    l_.befehlsstaende_ << Befehlsstand{stand, std::move(nur)};
    if (!tabelle.isEmpty()) {
        l_.befehlsTabelle_ = tabelle;
        l_.befehlsSchluessel_ = schluessel;
    }
}

Laeufer::Befehlsrahmen::~Befehlsrahmen()
{
    l_.befehlsstaende_.removeLast();
    l_.befehlsTabelle_ = tabelle_;
    l_.befehlsSchluessel_ = schluessel_;
}

void Laeufer::ende()
{
    if (beendet_) return;
    beendet_ = true;
    fremdPruefen();
    if (fertig) fertig();
}

}  // namespace streifzug
