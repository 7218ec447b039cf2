/*
 * Shows the splash window and times the pause at the end of the program's start. The constructor
 * builds the framed layout, fills the labels through Form_Load and starts a 250 ms timer that
 * blinks the loading label. zeigen then gets the window onto the screen before the caller works
 * without handling events. waitForClockTicks(since) takes the window's creation time and sleeps
 * until two clock seconds have passed from the start of that second, unless g_wait was switched
 * off.
 */
#include "core/frmSplash.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <QWindow>

#include "core/programpicture.h"

namespace {
// Read only by the overload taking a time, and so by the one without arguments; the overload
// polling a time text waits regardless.
bool g_wait = true;
}

QString versionText(const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version.trimmed());
    // Parts missing from the text count as 0, so "2.0" gives "Version 2.0.0".
    return QStringLiteral("Version %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString programVersionText()
{
    return versionText(QStringLiteral(QOR_VERSION));
}

void waitForClockTicks(const std::function<QString()>& timeText)
{
    QString last = timeText();
    // Polls without pausing and counts changes of the text, not elapsed time.
    for (int changes = 0; changes < 2;) {
        const QString now = timeText();
        if (now != last) {
            ++changes;
            last = now;
        }
    }
}

void waitForClockTicks()
{
    // Counted from now, so the wait ends at the second full-second boundary after this call.
    waitForClockTicks(QDateTime::currentDateTime());
}

void waitForClockTicks(const QDateTime& since)
{
    if (!g_wait) return;
    // The second change of the seconds after since: two seconds on from the
    // start of its second.
    const QDateTime second = since.addMSecs(-since.time().msec());
    // Measured once and kept to two seconds, so that a clock set back
    // meanwhile cannot stretch the wait.
    const qint64 wait = std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(second.addSecs(2)), 0, 2000);
    // Example: since 10:00:05.300 is cut to 10:00:05.000, which gives a target of 10:00:07.000.
    // Called at 10:00:06.400 the wait is 600 ms; called after 10:00:07 it is 0.
    QElapsedTimer slept;
    slept.start();
    // When msleep returns early, it sleeps again for what is left, measured on the elapsed timer
    // rather than the wall clock.
    for (qint64 left = wait; left > 0; left = wait - slept.elapsed())
        QThread::msleep(static_cast<unsigned long>(left));
}

void setSplashWaitEnabled(bool enabled)
{
    g_wait = enabled;
}

bool splashWaitEnabled()
{
    return g_wait;
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    lblProductName = new QLabel(frame);
    lblPlatform = new QLabel(frame);
    Label1 = new QLabel(frame);
    lblVersion = new QLabel(frame);
    lblLoading = new QLabel(frame);
    Image1 = new QLabel(frame);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    QFont big = font();
    big.setPointSize(32);
    big.setBold(true);
    lblProductName->setFont(big);
    QFont mid = font();
    mid.setPointSize(12);
    lblPlatform->setFont(mid);
    Label1->setFont(mid);
    QFont loading = font();
    loading.setPointSize(11);
    loading.setBold(true);
    lblLoading->setFont(loading);
    // The blinking label keeps its place while it is hidden.
    QSizePolicy keep = lblLoading->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblLoading->setSizePolicy(keep);
    Image1->setPixmap(programPicture(120));

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(24);
    // The picture spans the four text rows, and the loading label takes a fifth row across both
    // columns.
    grid->addWidget(Image1, 0, 0, 4, 1, Qt::AlignCenter);
    grid->addWidget(lblProductName, 0, 1);
    grid->addWidget(lblPlatform, 1, 1);
    grid->addWidget(Label1, 2, 1);
    grid->addWidget(lblVersion, 3, 1);
    grid->addWidget(lblLoading, 4, 0, 1, 2, Qt::AlignCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    setCursor(Qt::WaitCursor);
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    // Filled before the timer starts, so the first blink toggles a label that already has its
    // text.
    Form_Load();
    Timer1->start();
}

void frmSplash::zeigen()
{
    show();
    QWindow* fenster = windowHandle();
    // A timer wakes the wait below when no event of the window system comes.
    QTimer wecker;
    wecker.start(10);
    QElapsedTimer seit;
    seit.start();
    // Ends when the window is exposed or after 800 ms. Without a native window there is nothing to
    // wait for.
    while (fenster && !fenster->isExposed() && seit.elapsed() < 800)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // Paints at once, instead of scheduling a paint event that the caller might never let run.
    repaint();
    // What is drawn goes to the window system now, not with the next event.
    QGuiApplication::sync();
}

void frmSplash::Form_Load()
{
    lblProductName->setText(QStringLiteral("QOR"));
    // The program is named without a platform.
    lblPlatform->setText(QStringLiteral("Wartungs- und Inspektionsprogramm"));
    Label1->setText(QString());
    Label1->hide();
    lblVersion->setText(programVersionText());
    lblLoading->setText(QStringLiteral("Lade..."));
}

void frmSplash::Timer1_Timer()
{
    // Each tick flips visibility, so the label shows for 250 ms and then hides for 250 ms; its
    // kept size holds the layout still.
    lblLoading->setVisible(lblLoading->isHidden());
    lblLoading->repaint();
}
