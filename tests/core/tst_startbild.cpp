// The splash window as the user sees it while the main window loads: the
// start works on without handling events, so whatever the screen shows of
// the window then is what it shows for the whole pause. Checked on the
// screen itself (the X server's picture), under a real window manager
// (QOR_TEST_MIT_FENSTERMANAGER), which shows a new window a moment after
// the program asks for it.
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "core/frmSplash.h"
#include "tests/support/programmtest.h"
#include "tests/support/warten.h"

namespace {

// The share of the pixels inside the window (a border of 4 pixels left
// out) that the screen shows as the window draws itself.
double gleicherAnteil(const QImage& soll, const QImage& ist)
{
    const QImage a = soll.convertToFormat(QImage::Format_RGB32);
    const QImage b = ist.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size() || a.width() < 16 || a.height() < 16) return 0;
    qint64 gleich = 0, alle = 0;
    for (int y = 4; y < a.height() - 4; ++y)
        for (int x = 4; x < a.width() - 4; ++x, ++alle)
            if (a.pixel(x, y) == b.pixel(x, y)) ++gleich;
    return double(gleich) / double(alle);
}

}  // namespace

class TestStartbild : public QObject {
    Q_OBJECT

private slots:
    // Right after it has been shown, before a single event more is handled
    // (the main window's loading), the screen shows the splash window with
    // its content: name, version, picture, not an empty box.
    void sofortMitInhalt()
    {
        frmSplash s;
        // The loading text stays as it is drawn.
        s.Timer1->stop();
        s.zeigen();
        const QRect wo = s.frameGeometry();
        const QImage ist = s.screen()->grabWindow(0, wo.x(), wo.y(), wo.width(), wo.height()).toImage();
        const QImage soll = s.grab().toImage();
        const double anteil = gleicherAnteil(soll, ist);
        QVERIFY2(anteil > 0.95, qPrintable(QStringLiteral("%1 % of the window on the screen").arg(anteil * 100, 0, 'f', 1)));
        QVERIFY(s.lblVersion->text().startsWith(QStringLiteral("Version ")));
    }
};

QOR_TEST_MAIN(TestStartbild)
#include "tst_startbild.moc"
