#include "core/anwendung.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <QScopedValueRollback>
#include <cstdio>

#include "core/errorreport.h"
#include "core/startup.h"

namespace {
Anwendung::Zeuge g_zeuge;

// For each modal window shown, the window that was active as it opened; it
// asks for the activation back when the modal window is hidden, unless it
// was closed or minimised meanwhile. A modal window that opens as another
// has just closed (a message after a question) belongs to the window that
// asked for the activation back then: the desktop may not have given it
// yet.
// The request carries the time of the last event the program had from the
// X server, which ignores a request older than its last change of the focus
// (a modal window closed with no input since the desktop last moved the
// focus); the desktop then chooses. When it leaves the program without an
// active window before it has given any window the focus (and before the
// user has pressed a key or a button), the window asks once more. Once a
// window has the focus, the activation has been given: a later moment
// without an active window is the user's turn to another window or
// program, which the window does not undo.
class AktivierungZurueck : public QObject {
public:
    explicit AktivierungZurueck(QGuiApplication* app) : QObject(app)
    {
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* fokus) {
            if (fokus) {
                wartend_ = nullptr;
                return;
            }
            if (!offen(wartend_) || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
            const QPointer<QWidget> fenster = std::exchange(wartend_, nullptr);
            if (QWindow* f = fenster->windowHandle()) f->requestActivate();
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (e->spontaneous()) wartend_ = nullptr;   // the user is at work again
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            break;
        default:
            return false;
        }
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isModal()) return false;
        if (e->type() == QEvent::Show) {
            wartend_ = nullptr;
            QWidget* aktiv = QApplication::activeWindow();
            if (!offen(aktiv) || aktiv == w) aktiv = zuletzt_;
            if (offen(aktiv) && aktiv != w) vorher_.insert(w, aktiv);
            return false;
        }
        const QPointer<QWidget> fenster = vorher_.take(w);
        if (offen(fenster)) {
            zuletzt_ = fenster;
            wartend_ = fenster;
            fenster->activateWindow();
        }
        return false;
    }

private:
    static bool offen(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }
    QHash<const QObject*, QPointer<QWidget>> vorher_;
    QPointer<QWidget> zuletzt_;
    QPointer<QWidget> wartend_;
};

}  // namespace

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new AktivierungZurueck(this));
}

void Anwendung::setzeZeuge(Zeuge zeuge)
{
    g_zeuge = std::move(zeuge);
}

bool Anwendung::notify(QObject* receiver, QEvent* event)
{
    // While the message of one error is open, a second error is written to
    // the error output only: the message window itself stays answerable.
    static bool meldet = false;
    // Only a witness asks whether the receiver outlived its handler.
    const QPointer<QObject> empfaenger = g_zeuge ? receiver : nullptr;
    const QEvent::Type ereignis = g_zeuge ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        throw;   // the immediate end that tests ask for
    } catch (...) {
        if (g_zeuge) g_zeuge(empfaenger.data(), ereignis);
        if (meldet) {
            const CurrentError e = currentError();
            std::fprintf(stderr, "QOR: %d %s\n", e.number, qPrintable(e.description));
            return false;
        }
        const QScopedValueRollback melden(meldet, true);
        try {
            ShowUnexpectedError();
        } catch (...) {
            std::fputs("QOR: Fehler beim Melden eines Fehlers\n", stderr);
        }
        return false;
    }
}
