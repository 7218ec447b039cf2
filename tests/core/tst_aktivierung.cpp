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
// than the last change of the focus. A change of the dialog's title brings
// the time as well (the X server tells its property change).
void zeitWieNachEinerEingabe(QWidget* dialog)
{
    dialog->setWindowTitle(dialog->windowTitle() + QLatin1Char(' '));
    QVERIFY(qortest::warteAufRuhe());
}

QString sicht(const QList<QWidget*>& fenster)
{
    return QStringLiteral("aktiv: ") +
           (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("keines")) +
           QStringLiteral("; ") + qortest::fenstermanagerSicht(fenster);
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

    void fensterNachDemDialog()
    {
        QFETCH(bool, vomKind);
        QFETCH(bool, frageDarueber);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server with a window manager");

        // Two windows of the program, the main window first, so that the
        // desktop has another window of the program to choose.
        QMainWindow haupt;
        haupt.setObjectName(QStringLiteral("haupt"));
        haupt.setWindowTitle(QStringLiteral("QOR"));
        haupt.resize(400, 300);
        haupt.show();
        QVERIFY(qortest::warteAufAktiv(&haupt));
        QWidget fenster;
        fenster.setObjectName(QStringLiteral("fenster"));
        fenster.setWindowTitle(QStringLiteral("Komponenten Anweisungsprotokolle"));
        auto* feld = new QLineEdit(&fenster);
        (new QVBoxLayout(&fenster))->addWidget(feld);
        fenster.resize(300, 200);
        fenster.show();
        qortest::fokus(feld);
        QVERIFY2(qortest::warteAufAktiv(&fenster), qPrintable(sicht({&haupt, &fenster})));

        QDialog dialog(vomKind ? static_cast<QWidget*>(feld) : &fenster);
        dialog.setObjectName(QStringLiteral("dialog"));
        dialog.resize(200, 100);
        dialog.open();
        QVERIFY2(qortest::warteAufAktiv(&dialog), qPrintable(sicht({&haupt, &fenster, &dialog})));
        if (frageDarueber) {
            QDialog frage(&dialog);
            frage.setObjectName(QStringLiteral("frage"));
            frage.resize(150, 80);
            frage.open();
            QVERIFY2(qortest::warteAufAktiv(&frage), qPrintable(sicht({&haupt, &fenster, &dialog, &frage})));
            quint32 fokus = 0;
            zeitWieNachEinerEingabe(&frage);
            {
                const qortest::XServerAngehalten angehalten;
                frage.accept();
                fokus = qortest::xFokus();
            }
            QVERIFY2(fokus == quint32(dialog.winId()), qPrintable(sicht({&haupt, &fenster, &dialog})));
            QVERIFY(qortest::warteAufRuhe());
        }
        zeitWieNachEinerEingabe(&dialog);
        quint32 fokus = 0;
        {
            const qortest::XServerAngehalten angehalten;
            dialog.reject();
            fokus = qortest::xFokus();
        }
        QVERIFY2(fokus == quint32(fenster.winId()), qPrintable(sicht({&haupt, &fenster})));
        // (Whether the toolkit then counts the window active is its own
        // affair: on a machine busy twice over it at times counts none for a
        // while, with the X focus and the window manager on the window, with
        // or without this program's request.)
        QVERIFY(qortest::warteAufRuhe());
    }
};

QOR_TEST_MAIN(TestAktivierung)
#include "tst_aktivierung.moc"
