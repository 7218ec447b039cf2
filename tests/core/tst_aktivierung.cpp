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
    fenster.setObjectName(QStringLiteral("fenster"));
    fenster.setWindowTitle(QStringLiteral("Komponenten Anweisungsprotokolle"));
    auto* feld = new QLineEdit(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(feld);
    fenster.resize(300, 200);
    fenster.show();
    qortest::fokus(feld);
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
};

QOR_TEST_MAIN(TestAktivierung)
#include "tst_aktivierung.moc"
