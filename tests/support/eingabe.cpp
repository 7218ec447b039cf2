#include "tests/support/eingabe.h"

#include "core/frmMsgBoxTEF.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "tests/support/warten.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScreen>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <dlfcn.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>

namespace qortest {

namespace {

QWidget* ziel(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    if (f && (f == w || w->isAncestorOf(f) || w->window() == f->window())) return f;
    return w;
}

QLineEdit* zeile(QWidget* w)
{
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

void taste(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    const QPointer<QWidget> gedrueckt(w);
    QTest::sendKeyEvent(QTest::Press, w, key, text, mod);
    // The press may have closed the widget (an editor that Enter ends): the
    // key comes up where the keyboard is by then.
    QWidget* los = gedrueckt ? gedrueckt.data() : QApplication::focusWidget();
    if (los) QTest::sendKeyEvent(QTest::Release, los, key, text, mod);
}

}  // namespace

namespace {

// Until top is the window that has the focus. (QWindow::isActive, which
// qWaitForWindowActive asks, also holds for a dialog while only the window
// it belongs to has the focus.)
bool warteAufFenster(QWidget* top, int grenzeMs = kWarteGrenzeMs)
{
    const QPointer<QWidget> t(top);
    return warteBis([&] { return !t || QApplication::activeWindow() == t; }, grenzeMs);
}

}  // namespace

void fokus(QWidget* w)
{
    QWidget* top = w->window();
    if (!top->isVisible()) top->show();
    top->activateWindow();
    // Under a window manager the window is active once the window manager
    // has given it the focus; told so only inside the program, it would
    // keep the activation after it has gone (a dialog hidden again would
    // stay the active window, with the keys going nowhere).
    if (!qEnvironmentVariableIsSet("QOR_FENSTERMANAGER")) QApplication::setActiveWindow(top);
    if (!warteAufFenster(top, 5000)) {
        // A window manager that does not hand the window over (a dialog of
        // the window still holding the focus, or a busy machine) gets what
        // the user's click on the window gives.
        QApplication::setActiveWindow(top);
        if (!warteAufFenster(top)) qWarning("window not active");
    }
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void aktiviere(QWidget* w)
{
    w->window()->activateWindow();
    if (!warteAufFenster(w->window())) qWarning("window not active");
}

namespace {

// The connection to the X server, under the xcb platform only (the
// offscreen platform may answer for X11 without a connection).
xcb_connection_t* xVerbindung()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The screen's root window, to which requests to the window manager go and
// on which it names the active window.
xcb_window_t xWurzel(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t xAtom(xcb_connection_t* c, const char* n)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(n)), n), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// The 32-bit values of a window's property; empty when it has none.
QList<quint32> xWerte(xcb_connection_t* c, xcb_window_t w, xcb_atom_t eigenschaft)
{
    QList<quint32> aus;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, eigenschaft, XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) aus << v[i];
    }
    std::free(r);
    return aus;
}

}  // namespace

bool wunschAnFenstermanager(QWidget* w, const char* nachricht, std::initializer_list<quint32> daten)
{
    xcb_connection_t* c = xVerbindung();
    if (!c || !w || daten.size() > 5) return false;
    const xcb_atom_t atom = xAtom(c, nachricht);
    if (atom == XCB_NONE) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(w->window()->winId());
    ev.type = atom;
    int i = 0;
    for (const quint32 d : daten) ev.data.data32[i++] = d;
    const xcb_window_t root = xWurzel(c);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}

QString fenstermanagerSicht(const QList<QWidget*>& fenster)
{
    xcb_connection_t* c = xVerbindung();
    if (!c) return {};
    const auto atomName = [c](xcb_atom_t a) {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        const QString n = r ? QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r)) : QString();
        std::free(r);
        return n;
    };
    const auto hex = [](quint32 v) { return QStringLiteral("0x") + QString::number(v, 16); };
    QString aus = QStringLiteral("X-Fokus: ") + hex(xFokus());
    const quint32 aktiv = fenstermanagerAktiv();
    aus += QStringLiteral(", Fenstermanager aktiv: ") + (aktiv ? hex(aktiv) : QStringLiteral("-"));
    for (QWidget* w : fenster) {
        if (!w || !w->testAttribute(Qt::WA_WState_Created)) continue;
        const xcb_window_t id = xcb_window_t(w->winId());
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        QStringList zustaende;
        for (const quint32 z : xWerte(c, id, xAtom(c, "_NET_WM_STATE"))) zustaende << atomName(z);
        const QList<quint32> wm = xWerte(c, id, xAtom(c, "WM_STATE"));
        aus += QStringLiteral("; ") + w->objectName() + QLatin1Char(' ') + hex(id) + QStringLiteral(" map ") +
               (a ? QString::number(a->map_state) : QStringLiteral("?")) + QStringLiteral(" WM_STATE ") +
               (wm.isEmpty() ? QStringLiteral("-") : QString::number(wm.front())) + QStringLiteral(" [") +
               zustaende.join(QLatin1Char(' ')) + QLatin1Char(']');
        std::free(a);
    }
    return aus;
}

quint32 xFokus()
{
    xcb_connection_t* c = xVerbindung();
    if (!c) return 0;
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const quint32 w = f ? f->focus : 0;
    std::free(f);
    return w;
}

quint32 fenstermanagerAktiv()
{
    xcb_connection_t* c = xVerbindung();
    if (!c) return 0;
    const xcb_window_t root = xWurzel(c);
    const QList<quint32> aktiv = xWerte(c, root, xAtom(c, "_NET_ACTIVE_WINDOW"));
    return aktiv.isEmpty() ? 0 : aktiv.front();
}

namespace {

// How many XServerAngehalten hold the server: another connection's request
// would wait for it.
int g_xGehalten = 0;

}  // namespace

XServerAngehalten::XServerAngehalten()
{
    if (xcb_connection_t* c = xVerbindung()) {
        xcb_grab_server(c);
        xcb_flush(c);
        gehalten_ = true;
        ++g_xGehalten;
    }
}

XServerAngehalten::~XServerAngehalten()
{
    if (!gehalten_) return;
    --g_xGehalten;
    if (xcb_connection_t* c = xVerbindung()) {
        xcb_ungrab_server(c);
        xcb_flush(c);
    }
}

namespace {

// The X server's time, asked on a connection of its own: a property of a
// window nobody sees is changed, and the X server tells the change with its
// time. Qt's connection is left alone (its events are the program's).
class XUhr {
public:
    XUhr()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        w_ = xcb_generate_id(c_);
        const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, 0, w_, xWurzel(c_), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &maske);
        atom_ = xAtom(c_, "_QOR_TEST_ZEIT");
    }
    ~XUhr() { xcb_disconnect(c_); }
    XUhr(const XUhr&) = delete;
    XUhr& operator=(const XUhr&) = delete;

    // 0 when the X server does not answer within a second.
    quint32 jetzt()
    {
        if (xcb_connection_has_error(c_) || atom_ == XCB_NONE) return 0;
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, w_, atom_, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(c_);
        QDeadlineTimer frist(1000);
        while (!xcb_connection_has_error(c_)) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                const bool unsere = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w_;
                const quint32 zeit = unsere ? p->time : 0;
                std::free(e);
                if (unsere) return zeit;
                continue;
            }
            const qint64 rest = frist.remainingTime();
            if (rest <= 0) return 0;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, int(rest));
        }
        return 0;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t w_ = XCB_NONE;
    xcb_atom_t atom_ = XCB_NONE;
};

// Qt's platform plugin for X sets the time it sends requests with through
// its native interface ("setapptime"); the function is the plugin's own,
// taken from the loaded plugin. Null where the plugin or the function is
// not there.
using ZeitSetzen = void (*)(QScreen*, quint32);
ZeitSetzen qtZeitSetzen()
{
    static const ZeitSetzen f = []() -> ZeitSetzen {
        void* plugin = dlopen("libQt6XcbQpa.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return plugin ? reinterpret_cast<ZeitSetzen>(dlsym(plugin, "_ZN19QXcbNativeInterface10setAppTimeEP7QScreenj"))
                      : nullptr;
    }();
    return f;
}

class EingabeMitXZeit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Asked once the application stands (the filter is set up while it
        // is being made).
        if (mitX_ < 0) mitX_ = xVerbindung() && qtZeitSetzen() ? 1 : 0;
        if (!mitX_) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // An event handed on from widget to parent is asked once.
            if (e != letztes_ || vorhin_.hasExpired(1)) {
                letztes_ = e;
                vorhin_.start();
                xZeitNachfuehren();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    int mitX_ = -1;
    const QEvent* letztes_ = nullptr;
    QElapsedTimer vorhin_;
};

void eingabeBringtXZeit()
{
    QCoreApplication::instance()->installEventFilter(new EingabeMitXZeit(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(eingabeBringtXZeit)

}  // namespace

bool xZeitNachfuehren()
{
    if (g_xGehalten > 0 || !xVerbindung() || !qtZeitSetzen() || !QGuiApplication::primaryScreen()) return false;
    static XUhr uhr;
    const quint32 zeit = uhr.jetzt();
    if (!zeit) return false;
    qtZeitSetzen()(QGuiApplication::primaryScreen(), zeit);
    return true;
}

void tippe(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        if (c.isLetterOrNumber() && c.unicode() < 128) key = Qt::Key(c.toUpper().unicode());
        else if (c == QLatin1Char(' ')) key = Qt::Key_Space;
        else if (c == QLatin1Char(',')) key = Qt::Key_Comma;
        else if (c == QLatin1Char('.')) key = Qt::Key_Period;
        else if (c == QLatin1Char('-')) key = Qt::Key_Minus;
        else if (c == QLatin1Char('*')) key = Qt::Key_Asterisk;
        else if (c == QLatin1Char('[')) key = Qt::Key_BracketLeft;
        // A grid opens its cell editor on the first key; the rest go there.
        QWidget* f = QApplication::focusWidget();
        taste(f && (f == w || w->isAncestorOf(f)) ? f : w, key, QString(c));
    }
}

void entf(QWidget* w)
{
    taste(w, Qt::Key_Delete, QStringLiteral("\x7f"));
}

void rueck(QWidget* w)
{
    taste(w, Qt::Key_Backspace, QStringLiteral("\b"));
}

void markiere(QWidget* w)
{
    if (QLineEdit* e = zeile(w)) e->selectAll();
}

void einfuegen(QWidget* w, const QString& text)
{
    QApplication::clipboard()->setText(text);
    taste(w, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
}

void fallenLassen(QWidget* w, const QString& text)
{
    QWidget* t = zeile(w) ? static_cast<QWidget*>(zeile(w)) : w;
    QMimeData mime;
    mime.setText(text);
    const QPoint p = t->rect().center();
    QDragEnterEvent enter(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &enter);
    QDragMoveEvent move(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &move);
    QDropEvent drop(QPointF(p), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &drop);
}

void ziehe(QWidget* quelle, QWidget* ziel)
{
    // Where the mouse takes hold: inside the selection.
    QWidget* greifer = quelle;
    QPoint start;
    if (auto* t = qobject_cast<QPlainTextEdit*>(quelle)) {
        greifer = t->viewport();
        QTextCursor c = t->textCursor();
        const int mitte = (c.selectionStart() + c.selectionEnd()) / 2;
        c.setPosition(mitte);
        start = t->cursorRect(c).center();
    } else if (QLineEdit* e = zeile(quelle)) {
        greifer = e;
        const int anfang = e->selectionStart();
        const int laenge = int(e->selectedText().size());
        e->setCursorPosition(anfang + laenge / 2);
        start = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        e->setSelection(anfang, laenge);
    }
    QWidget* ablage = zeile(ziel) ? static_cast<QWidget*>(zeile(ziel)) : ziel;
    const QPoint ende = ablage->rect().center();
    // The platform's drag runs its own loop; the mouse moves and lets go in it.
    QTimer::singleShot(50, ablage, [ablage, ende] {
        const QPointF global = ablage->mapToGlobal(ende);
        QMouseEvent bewegt(QEvent::MouseMove, QPointF(ende), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ablage, &bewegt);
        QTimer::singleShot(50, ablage, [ablage, ende, global] {
            QMouseEvent los(QEvent::MouseButtonRelease, QPointF(ende), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(ablage, &los);
        });
    });
    QTest::mousePress(greifer, Qt::LeftButton, Qt::NoModifier, start);
    // Held down and moved past the drag distance: the drag starts.
    const QPoint weiter = start + QPoint(QApplication::startDragDistance() + 10, 0);
    QMouseEvent zieht(QEvent::MouseMove, QPointF(weiter), QPointF(greifer->mapToGlobal(weiter)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(greifer, &zieht);
    if (!warteAufRuhe()) qWarning("the drag left events behind");
}

void tab(QWidget* w)
{
    taste(ziel(w), Qt::Key_Tab, QStringLiteral("\t"));
    QCoreApplication::processEvents();
}

void enter(QWidget* w)
{
    taste(ziel(w), Qt::Key_Return, QStringLiteral("\r"));
}

void esc(QWidget* w)
{
    taste(ziel(w), Qt::Key_Escape, QStringLiteral("\x1b"));
}

QString text(QWidget* w)
{
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (QLineEdit* e = zeile(w)) return e->text();
    return QString();
}

void waehle(QMenuBar* leiste, QMenu* menu, QAction* item, QMenu* unter)
{
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(menu->menuAction()).center());
    QVERIFY(warteBis([menu] { return menu->isVisible(); }));
    QMenu* offen = menu;
    if (unter) {
        // The submenu by the keyboard: its title marked with the arrow keys,
        // then Right opens it at once. (Under the mouse it opens only after
        // the style's delay, and only if no motion of the pointer the
        // desktop delivers late has marked another item meanwhile.)
        for (int i = 0; menu->activeAction() != unter->menuAction() && i <= menu->actions().size(); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), unter->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        QVERIFY(warteBis([unter] { return unter->isVisible(); }));
        offen = unter;
    }
    const QPoint p = offen->actionGeometry(item).center();
    QTest::mouseMove(offen, p);
    QTest::mouseClick(offen, Qt::LeftButton, {}, p);
    QVERIFY(warteBis([menu] { return !menu->isVisible(); }));
    const auto menuAktiv = [menu, unter] {
        const QWidget* aktiv = QApplication::activeWindow();
        return aktiv == menu || (unter && aktiv == unter);
    };
    if (qEnvironmentVariableIsSet("QOR_FENSTERMANAGER")) {
        // A desktop gives the activation back itself, to the window that
        // held the focus before the menu took the keyboard; the window
        // system tells so after the menu has gone from the screen, later
        // on a busy machine. Asked for the window of the menu bar before
        // that, the window manager may refuse it (that window need not be
        // the one it gives the focus back to), and the test would take
        // another way by the time the window system answers.
        QVERIFY(warteBis([&] { return !menuAktiv(); }));
    } else if (menuAktiv() && leiste->window()->isVisible()) {
        // Without a window manager (offscreen) the closed menu stays the
        // active window, and no window gets the activation back after a
        // later message: the window of the menu bar takes it, as a desktop
        // gives it.
        leiste->window()->activateWindow();
        QVERIFY(warteBis([leiste] { return QApplication::activeWindow() == leiste->window(); }));
    }
}

void inModalemFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin)
{
    QVERIFY2(wennModalesFenster(oeffnen, name, drin), qPrintable(name + QStringLiteral(" ging nicht auf")));
}

bool wennModalesFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin)
{
    bool gelaufen = false;
    QTimer warten;
    warten.setInterval(10);
    QObject::connect(&warten, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (gelaufen || !m || m->objectName() != name || !m->isVisible()) return;
        gelaufen = true;
        warten.stop();
        const QPointer<QWidget> fenster(m);
        drin();
        if (auto* d = qobject_cast<QDialog*>(fenster.data()); d && d->isVisible()) {
            // Closed as by the user's Esc, whose key brings the time.
            xZeitNachfuehren();
            d->done(QDialog::Rejected);
        }
    });
    warten.start();
    oeffnen();
    return gelaufen;
}

QString gibEin(QWidget* w, const QString& weg, const QString& vorher, const QString& eingabe)
{
    if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText(vorher);
    else if (QLineEdit* e = zeile(w)) e->setText(vorher);
    fokus(w);
    if (QLineEdit* e = zeile(w)) {
        e->deselect();
        e->setCursorPosition(0);
    }
    if (weg == QLatin1String("tippe")) tippe(w, eingabe);
    else if (weg == QLatin1String("einfuegen")) einfuegen(w, eingabe);
    else if (weg == QLatin1String("fallen")) fallenLassen(w, eingabe);
    else entf(w);
    return text(w);
}

EchteMeldungen::EchteMeldungen()
{
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
        QWidget* w = QApplication::activeModalWidget();
        auto* eigenes = qobject_cast<frmMsgBoxTEF*>(w);
        auto* plattform = qobject_cast<QMessageBox*>(w);
        if ((!eigenes && !plattform) || w->property("qortest_gesehen").toBool()) return;
        // A desktop makes a new message the active window, and the user
        // answers what is in front: the answer waits for the activation,
        // however long the window manager takes on a busy machine. Only a
        // window never made active is answered at the limit of a failed
        // wait, with a warning, so that the test goes on to say what failed.
        if (!w->isActiveWindow()) {
            const QVariant frist = w->property("qortest_frist");
            if (!frist.isValid()) {
                w->activateWindow();
                w->setProperty("qortest_frist", QDeadlineTimer(kWarteGrenzeMs).deadline());
                return;
            }
            if (QDeadlineTimer::current().deadline() < frist.toLongLong()) return;
            qWarning("the message window never became active: answered anyway");
        }
        w->setProperty("qortest_gesehen", true);
        const QString prompt = eigenes ? strMsgPrompt : plattform->text();
        const bool frage = eigenes ? eigenes->cmdYNYes->isVisible() || eigenes->cmdCancelCancel->isVisible()
                                   : plattform->buttons().size() > 1;
        const std::optional<int> gewaehlt = frage && wahl_ ? wahl_(prompt) : std::nullopt;
        const int antwort = gewaehlt ? *gewaehlt : antworten_.isEmpty() ? 0 : antworten_.takeFirst();
        QAbstractButton* knopf = nullptr;
        if (eigenes) {
            prompts << prompt;
            fragen << frage;
            const std::pair<QAbstractButton*, int> knoepfe[] = {{eigenes->cmdOkay, vbOK},
                                                                {eigenes->cmdYNYes, vbYes},
                                                                {eigenes->cmdYNNo, vbNo},
                                                                {eigenes->cmdCancelOkay, vbOK},
                                                                {eigenes->cmdCancelCancel, vbCancel}};
            for (const auto& [k, code] : knoepfe)
                if (k->isVisible() && code == antwort) knopf = k;
            if (!knopf)
                knopf = eigenes->cmdOkay->isVisible() ? eigenes->cmdOkay
                        : eigenes->cmdYNNo->isVisible() ? eigenes->cmdYNNo
                                                         : eigenes->cmdCancelCancel;
        } else {
            prompts << prompt;
            fragen << frage;
            const QMessageBox::StandardButton b = antwort == vbYes ? QMessageBox::Yes
                                                  : antwort == vbNo ? QMessageBox::No
                                                  : antwort == vbOK ? QMessageBox::Ok
                                                                    : QMessageBox::Cancel;
            knopf = plattform->button(b);
            if (!knopf) knopf = plattform->escapeButton();
            if (!knopf && !plattform->buttons().isEmpty()) knopf = plattform->buttons().last();
        }
        // Clicked with the mouse, as the user does: the button of the click
        // that led to the message is up again by then.
        QPointer<QAbstractButton> geklickt(knopf);
        QTimer::singleShot(10, w, [geklickt] {
            if (geklickt) QTest::mouseClick(geklickt, Qt::LeftButton);
        });
    });
    timer_.start();
}

void klickeDurchsFenster(QWidget* w, const QPoint& p)
{
    QWidget* oben = w->window();
    QWindow* fenster = oben->windowHandle();
    const QPoint an = w->mapTo(oben, p);
    bool losgelassen = false;
    const auto loslassen = [&] {
        if (losgelassen) return;
        losgelassen = true;
        QTest::mouseRelease(fenster, Qt::LeftButton, {}, an);
    };
    // The hand lets go while the press is still being handled: inside a
    // message the press has brought up, which then blocks the window.
    QTimer hand;
    hand.setSingleShot(true);
    QObject::connect(&hand, &QTimer::timeout, loslassen);
    hand.start(0);
    QTest::mousePress(fenster, Qt::LeftButton, {}, an);
    hand.stop();
    loslassen();
}

QStringList EchteMeldungen::meldungen() const
{
    QStringList m;
    for (int i = 0; i < prompts.size(); ++i)
        if (!fragen.value(i)) m << prompts.at(i);
    return m;
}

}  // namespace qortest
