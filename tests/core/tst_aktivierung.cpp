// The activation after a modal window: when a dialog of a window closes, the
// program itself gives the focus back to the window the dialog came from,
// whatever window of the program the desktop would pick. Checked with the X
// server serving this program alone while the dialog goes, so that the
// window manager cannot do it instead.
// Under a real window manager: QOR_TEST_MIT_FENSTERMANAGER.
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

// A user closes a dialog by a click or a key, whose X event brings the X
// server's time with it; the program's request for the focus goes with the
// time of the last event it saw, and the X server ignores a request older
// than the last change of the focus. So once the window manager has made
// the dialog active, the program's time is brought up to the X server's, as
// the user's input would.
bool zeitWieNachEinerEingabe(QWidget* dialog)
{
    if (!qortest::warteBis([dialog] { return qortest::fenstermanagerAktiv() == quint32(dialog->winId()); })) return false;
    return qortest::xZeitNachfuehren();
}

QString sicht(const QList<QWidget*>& fenster)
{
    return QStringLiteral("aktiv: ") +
           (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("keines")) +
           QStringLiteral("; ") + qortest::fenstermanagerSicht(fenster);
}

// Closes w while the X server serves this program alone; the X window with
// the focus right after.
quint32 schliesse(QDialog& w)
{
    const qortest::XServerAngehalten angehalten;
    w.reject();
    return qortest::xFokus();
}

// A window of the program with a field, shown, the focus in the field.
QLineEdit* fensterMitFeld(QWidget& fenster)
{
    fenster.setObjectName(QStringLiteral("fenster"));
    fenster.setWindowTitle(QStringLiteral("Komponenten Anweisungsprotokolle"));
    auto* feld = new QLineEdit(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(feld);
    fenster.resize(300, 200);
    fenster.show();
    qortest::fokus(feld);
    return feld;
}

// Two windows of the program, the main window first, so that the desktop
// has another window of the program to choose; a dialog of the second (or
// of a field in it), and over it a question when asked. Empty when the
// focus went back where it belongs, else what went wrong.
QString durchgang(bool vomKind, bool frageDarueber)
{
    QMainWindow haupt;
    haupt.setObjectName(QStringLiteral("haupt"));
    haupt.setWindowTitle(QStringLiteral("QOR"));
    haupt.resize(400, 300);
    haupt.show();
    if (!qortest::warteAufAktiv(&haupt)) return QStringLiteral("Hauptfenster nicht aktiv: ") + sicht({&haupt});
    QWidget fenster;
    QLineEdit* feld = fensterMitFeld(fenster);
    if (!qortest::warteAufAktiv(&fenster)) return QStringLiteral("Fenster nicht aktiv: ") + sicht({&haupt, &fenster});

    QDialog dialog(vomKind ? static_cast<QWidget*>(feld) : &fenster);
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.resize(200, 100);
    dialog.open();
    if (!qortest::warteAufAktiv(&dialog)) return QStringLiteral("Dialog nicht aktiv: ") + sicht({&haupt, &fenster, &dialog});
    if (frageDarueber) {
        QDialog frage(&dialog);
        frage.setObjectName(QStringLiteral("frage"));
        frage.resize(150, 80);
        frage.open();
        if (!qortest::warteAufAktiv(&frage) || !zeitWieNachEinerEingabe(&frage))
            return QStringLiteral("Frage nicht aktiv: ") + sicht({&haupt, &fenster, &dialog, &frage});
        if (schliesse(frage) != quint32(dialog.winId()))
            return QStringLiteral("nach der Frage nicht im Dialog: ") + sicht({&haupt, &fenster, &dialog});
        qortest::warteAufRuhe();
    }
    if (!zeitWieNachEinerEingabe(&dialog)) return QStringLiteral("Dialog nicht aktiv: ") + sicht({&haupt, &fenster, &dialog});
    if (schliesse(dialog) != quint32(fenster.winId()))
        return QStringLiteral("nach dem Dialog nicht im Fenster: ") + sicht({&haupt, &fenster});
    // (Whether the toolkit then counts the window active is its own affair:
    // on a machine busy twice over it at times counts none for a while, with
    // the X focus and the window manager on the window.)
    qortest::warteAufRuhe();
    return {};
}

// A window of another program: a client of its own of the X server, which
// asks the window manager to make its window active, as a user's choice in
// a task bar does.
class FremdesFenster {
public:
    FremdesFenster()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = s->root;
        w_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w_, root_, 50, 50, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0,
                          nullptr);
        xcb_map_window(c_, w_);
        xcb_flush(c_);
    }
    ~FremdesFenster()
    {
        if (w_) xcb_destroy_window(c_, w_);
        xcb_disconnect(c_);
    }
    quint32 id() const { return w_; }
    void aktivieren()
    {
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof(name) - 1, name), nullptr);
        if (!a) return;
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w_;
        e.type = a->atom;
        e.data.data32[0] = 2;   // from a pager: the user's choice
        e.data.data32[1] = XCB_CURRENT_TIME;
        std::free(a);
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t w_ = 0;
};

}  // namespace

class TestAktivierung : public QObject {
    Q_OBJECT

private slots:
    void fensterNachDemDialog_data()
    {
        QTest::addColumn<bool>("vomKind");
        QTest::addColumn<bool>("frageDarueber");
        QTest::newRow("Dialog des Fensters") << false << false;
        // The protocol window's table picker is made by a widget inside its
        // window.
        QTest::newRow("Dialog eines Felds im Fenster") << true << false;
        // A question over the dialog closes first: the dialog is active
        // again, then the window.
        QTest::newRow("Frage über dem Dialog") << false << true;
    }

    // Without the program's request the focus goes nowhere while the window
    // manager waits, every time. With it, a machine busy twice over has at
    // times (twice in 120, both after a question) left the request without
    // effect although it carried the X server's time, presumably because the
    // window manager, once the question had gone, gave the dialog the focus
    // once more after the time was taken. Three tries tell the one from the
    // other.
    void fensterNachDemDialog()
    {
        QFETCH(bool, vomKind);
        QFETCH(bool, frageDarueber);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server with a window manager");
        QStringList fehler;
        for (int versuch = 0; versuch < 3; ++versuch) {
            const QString f = durchgang(vomKind, frageDarueber);
            if (f.isEmpty()) return;
            fehler << f;
        }
        QFAIL(qPrintable(fehler.join(QStringLiteral(" | "))));
    }

    // The activation goes back once, after the dialog: a while later the
    // user turns to another program, and the program's window stays where
    // the user left it, not active. (It used to ask for the activation
    // again whenever the program was left without an active window before
    // the user pressed a key or a button in it, however long after the
    // dialog: it took the focus back from the other program, or from its
    // own window the user was just switching to.)
    void danachBleibtDerFokusWoDerNutzerIhnHinlegt()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server with a window manager");
        QWidget fenster;
        fensterMitFeld(fenster);
        QVERIFY(qortest::warteAufAktiv(&fenster));
        QDialog dialog(&fenster);
        dialog.setObjectName(QStringLiteral("dialog"));
        dialog.resize(200, 100);
        dialog.open();
        QVERIFY(qortest::warteAufAktiv(&dialog));
        QVERIFY(zeitWieNachEinerEingabe(&dialog));
        dialog.reject();
        QVERIFY2(qortest::warteBis([&] { return QApplication::activeWindow() == &fenster; }), qPrintable(sicht({&fenster})));
        QVERIFY(qortest::warteAufRuhe());

        FremdesFenster anderes;
        QVERIFY(anderes.id());
        anderes.aktivieren();
        QVERIFY2(qortest::warteBis([&] { return qortest::xFokus() == anderes.id() && !QApplication::activeWindow(); }),
                 qPrintable(sicht({&fenster})));
        // A window that asked for the focus back would have it within the
        // window manager's round trip: the limit of a wait that would end
        // as soon as it came back.
        QVERIFY2(!qortest::warteBis([] { return QApplication::activeWindow() != nullptr; }, 2000), qPrintable(sicht({&fenster})));
        QCOMPARE(qortest::xFokus(), anderes.id());
    }
};

QOR_TEST_MAIN(TestAktivierung)
#include "tst_aktivierung.moc"
