#include "core/fensterlage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "core/settings.h"
#include "core/twips.h"

namespace {

constexpr const char* kWaechter = "qorFensterlage";
const char* const kLageSchluessel[4] = {"Left", "Top", "Width", "Height"};

// The frame the window manager gave the last top-level window seen in the
// normal state: a window not yet shown is sized for it.
QMargins g_rahmen;

bool imNormalzustand(const QWidget* w)
{
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The frame around a top-level window as the platform knows it now. The
// widget's own frame geometry keeps the frame it was told at its last move
// or resize: a hidden window shown again where its client area stood before
// gets its frame from the window manager with neither, and would be
// reckoned without one (or with a frame of the moment before the window
// manager took it) for as long as it stands still.
QMargins rahmenVon(const QWidget* w)
{
    if (!w->isWindow()) return {};
    if (const QWindow* h = w->windowHandle(); h && h->handle()) return h->frameMargins();
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The outer geometry in pixels: with the frame for a top-level window, in
// the parent for a child.
QRect aussen(const QWidget* w)
{
    return w->isWindow() ? w->geometry().marginsAdded(rahmenVon(w)) : w->geometry();
}

QSize innen(const QSize& aussenGroesse, const QMargins& rahmen)
{
    return {std::max(1, aussenGroesse.width() - rahmen.left() - rahmen.right()),
            std::max(1, aussenGroesse.height() - rahmen.top() - rahmen.bottom())};
}

// A window whose title bar would lie above or beside every screen comes
// onto the screen that shows most of it: the title bar within the free area
// from top to bottom, and at least a grip of it across.
QRect aufDenBildschirm(QRect r)
{
    QScreen* bester = QGuiApplication::primaryScreen();
    if (!bester) return r;
    const QRect titel(r.x(), r.y(), r.width(), std::min(r.height(), 24));
    qint64 bestFlaeche = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect i = s->availableGeometry() & titel;
        const qint64 f = qint64(i.width()) * i.height();
        if (f > bestFlaeche) {
            bestFlaeche = f;
            bester = s;
        }
    }
    const QRect frei = bester->availableGeometry();
    const int griff = std::min(50, r.width());
    r.moveTop(std::max(frei.top(), std::min(r.top(), frei.bottom() - 24)));
    r.moveLeft(std::max(frei.left() - r.width() + griff, std::min(r.left(), frei.right() - griff)));
    return r;
}

// Follows a window's normal geometry from the values read: while the window
// is shown in the normal state, its outer geometry; while it is maximised or
// minimised (or was never normal), the last normal one. A client size set
// for an assumed frame is corrected once the window manager's frame is known.
class Lagewaechter : public QObject {
public:
    explicit Lagewaechter(QWidget* w) : QObject(w), w_(w)
    {
        w->setProperty(kWaechter, QVariant::fromValue<QObject*>(this));
        w->installEventFilter(this);
        nachDemSchub_.setSingleShot(true);
        nachDemSchub_.setInterval(0);
        connect(&nachDemSchub_, &QTimer::timeout, this, [this] {
            const QScopedValueRollback<bool> vorbei(schubVorbei_, true);
            folgen(true);
        });
    }

    static Lagewaechter* von(const QWidget* w)
    {
        return static_cast<Lagewaechter*>(w->property(kWaechter).value<QObject*>());
    }

    double gelesen[4] = {};   // the values read, twips
    QRect gesetzt;            // the pixels made of them
    QRect normal;             // the normal outer geometry, pixels
    QMargins angenommen;      // the frame the client size was set for
    QSize gesetztInnen;       // the client size set for it
    bool eigeneGroesse = false;   // the client size is still the one set
    bool lageGeprueft = false;    // seen framed where it was placed since it was read
    // Restored from maximised, the window waits for its normal geometry.
    bool wartetAufNormal = false;
    QSize maximiertGroesse;

    void nachDemSchubVergessen() { nachDemSchub_.stop(); }

    // Takes the window's geometry when it is shown in the normal state;
    // anpassen: corrects the client size for the frame it has got.
    void folgen(bool anpassen)
    {
        if (!w_->isVisible()) return;
        // Restored from maximised, a window is normal a moment before it has
        // its normal geometry back: while it keeps the maximised size it is
        // followed only when its geometry is written (a window whose normal
        // size is the maximised one stands as it stands).
        if (w_->isMaximized() || w_->isFullScreen()) {
            wartetAufNormal = true;
            maximiertGroesse = w_->size();
        }
        if (!imNormalzustand(w_)) return;
        // Until it is on the screen, a window reckons its frame from the one
        // it had last: it is followed from when it is exposed.
        if (w_->isWindow() && !(handle_ && handle_ == w_->windowHandle() && handle_->isExposed())) return;
        // A window manager that maximises a window moves it (its client area
        // inside the frame as the border goes, or to the screen's corner)
        // and tells the new state and frame a moment later: seen before
        // them, the move would be taken as the user's normal place, and the
        // frame correction below would even put the window back out of its
        // maximised state. A window that stands framed where it was placed
        // is therefore followed once the events that came with the change
        // are handled; a window being maximised is known as such by then.
        // (Such a move keeps the client size: a window given another size
        // is followed at once, also when it is maximised right after.)
        if (anpassen && lageGeprueft && !schubVorbei_ && w_->size() == normalInnen_) {
            nachDemSchub_.start();
            return;
        }
        if (wartetAufNormal) {
            if (w_->size() == maximiertGroesse) {
                if (!anpassen) normal = aussen(w_);
                return;
            }
            wartetAufNormal = false;
        }
        QRect jetzt = aussen(w_);
        if (w_->isWindow()) {
            // Until the window manager has framed the window, its frame is
            // not known: nothing is corrected for it yet.
            const QMargins r = rahmenVon(w_);
            // A frame with neither a title bar nor a left border is one the
            // platform reckons before the window manager has told its own:
            // the geometry of that moment is not followed.
            if (!r.isNull() && r.top() == 0 && r.left() == 0) return;
            if (!r.isNull()) g_rahmen = r;
            if (eigeneGroesse && w_->size() != gesetztInnen) eigeneGroesse = false;
            // Placed for another frame than it got (one not known yet when a
            // window restored from maximised was placed), or put elsewhere by
            // the platform's reckoning with a frame it had before: the frame
            // is moved and sized, once, to stand where it was placed.
            if (eigeneGroesse && !r.isNull() &&
                (r != angenommen || (!lageGeprueft && jetzt.topLeft() != normal.topLeft()))) {
                if (anpassen) {
                    lageGeprueft = true;
                    angenommen = r;
                    gesetztInnen = innen(normal.size(), r);
                    const QRect ziel = normal;
                    w_->setGeometry(QRect(ziel.topLeft() + QPoint(r.left(), r.top()), gesetztInnen));
                    return;
                }
                jetzt = normal;
            }
            if (!r.isNull()) lageGeprueft = true;
        }
        normal = jetzt;
        normalInnen_ = w_->size();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == handle_ && e->type() == QEvent::Expose) folgen(true);
        if (o != w_) return false;
        switch (e->type()) {
        // Not on a change of state: a window restored from maximised is
        // normal before it has its normal geometry back.
        case QEvent::Show:
            if (QWindow* handle = w_->windowHandle(); handle && handle != handle_) {
                handle->installEventFilter(this);
                handle_ = handle;
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            folgen(true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* w_;
    QPointer<QWindow> handle_;
    QTimer nachDemSchub_;
    bool schubVorbei_ = false;
    QSize normalInnen_;   // the client size of the normal geometry followed last
};

}  // namespace

void fensterlageLesen(QWidget* fenster, const QString& section, const Fensterlage& art)
{
    auto zahl = [&](const char* key, double vorgabe) {
        return readSettingNumber(GetSetting(section, art.praefix + QLatin1String(key)), vorgabe);
    };
    const double werte[4] = {zahl(kLageSchluessel[0], art.left), zahl(kLageSchluessel[1], art.top),
                             std::max(100.0, zahl(kLageSchluessel[2], art.width)),
                             std::max(100.0, zahl(kLageSchluessel[3], art.height))};
    const int zustand = art.mitZustand ? int(zahl("WindowState", art.windowState)) : 0;

    Lagewaechter* l = Lagewaechter::von(fenster);
    if (!l) l = new Lagewaechter(fenster);
    std::copy(std::begin(werte), std::end(werte), l->gelesen);
    l->gesetzt = QRect(twipsToPx(werte[0]), twipsToPx(werte[1]), std::max(1, twipsToPx(werte[2])),
                       std::max(1, twipsToPx(werte[3])));
    const QRect lage = fenster->isWindow() ? aufDenBildschirm(l->gesetzt) : l->gesetzt;

    fenster->setWindowState(fenster->windowState() &
                            ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    l->angenommen = !fenster->isWindow() ? QMargins()
                    : fenster->isVisible() ? rahmenVon(fenster)
                                           : g_rahmen;
    l->gesetztInnen = innen(lage.size(), l->angenommen);
    l->normal = lage;
    l->eigeneGroesse = true;
    l->lageGeprueft = false;
    l->wartetAufNormal = false;
    l->nachDemSchubVergessen();
    QPoint ziel = lage.topLeft();
    if (fenster->isWindow() && fenster->testAttribute(Qt::WA_WState_Created)) {
        // A window shown before is moved by its client area, reckoned with
        // the frame it had last (the narrower frame of a maximised window,
        // say): it is moved so that the frame it will get stands at the place.
        // (The frame move() reckons with is the widget's own, so it is that
        // one here.)
        const QPoint bisher = fenster->geometry().topLeft() - fenster->frameGeometry().topLeft();
        ziel += QPoint(l->angenommen.left(), l->angenommen.top()) - bisher;
    }
    fenster->move(ziel);
    fenster->resize(l->gesetztInnen);
    l->gesetztInnen = fenster->size();   // as large as the window's own minimum allows
    if (zustand == 1)
        fenster->setWindowState(fenster->windowState() | Qt::WindowMinimized);
    else if (zustand == 2)
        fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);
}

void fensterlageSchreiben(QWidget* fenster, const QString& section, const Fensterlage& art)
{
    const bool minimiert = fenster->isMinimized();
    const bool maximiert = fenster->isMaximized() || fenster->isFullScreen();
    if (art.mitZustand && art.zustandSchreiben && !minimiert)
        SaveSetting(section, art.praefix + QStringLiteral("WindowState"), settingNumber(maximiert ? 2 : 0));
    if (art.lageSchreiben == Fensterlage::NurNormal && (minimiert || maximiert)) return;
    if (art.lageSchreiben == Fensterlage::AusserMinimiert && minimiert) return;

    Lagewaechter* l = Lagewaechter::von(fenster);
    QRect r;
    if (l) {
        l->folgen(false);
        r = l->normal;
    } else if (!minimiert && !maximiert) {
        r = aussen(fenster);
    } else {
        r = fenster->normalGeometry().marginsAdded(g_rahmen);
        if (!r.isValid()) r = aussen(fenster);
    }
    const int px[4] = {r.x(), r.y(), r.width(), r.height()};
    const int gesetzt[4] = {l ? l->gesetzt.x() : 0, l ? l->gesetzt.y() : 0, l ? l->gesetzt.width() : 0,
                            l ? l->gesetzt.height() : 0};
    for (int i = 0; i < 4; ++i) {
        const double twips = l ? twipsToStore(l->gelesen[i], gesetzt[i], px[i]) : double(pxToTwips(px[i]));
        SaveSetting(section, art.praefix + QLatin1String(kLageSchluessel[i]), settingNumber(twips));
    }
}

void fensterrahmenVergessen()
{
    g_rahmen = QMargins();
}
