// The splash window: names the program and its version while the main window
// builds itself, with a blinking "Lade...". It never closes itself.
#pragma once

#include <QDateTime>
#include <QWidget>
#include <QString>
#include <functional>

class QLabel;
class QTimer;

// "Version " + major.minor.revision of a version text, without leading zeros
// ("2.0.7" and "02.00.07" both give "Version 2.0.7").
QString versionText(const QString& version);
// The program's own version text.
QString programVersionText();

// Waits, without processing events, until the time text "hh:mm:ss" of the
// clock has changed twice (between one and two seconds).
void waitForClockTicks(const std::function<QString()>& timeText);
void waitForClockTicks();
// The same counted from the moment since (the splash window's appearance):
// sleeps, without processing events, until the clock's seconds have changed
// twice after it; no wait when that has already happened.
void waitForClockTicks(const QDateTime& since);
// Tests switch the wait at the end of the main window's start off.
void setSplashWaitEnabled(bool enabled);
bool splashWaitEnabled();

class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    // When the window was created, for the pause at the end of the start.
    QDateTime createdAt() const { return createdAt_; }

    // Shows the window and has it on the screen with its content before
    // the caller goes on to work without handling events: the window system
    // shows a new window a moment after it is asked to, and what is drawn
    // before then never reaches the screen. Handles events but user input
    // until then, 0.8 s at most (a busy desktop maps a window late).
    void zeigen();

    QLabel* lblProductName;
    QLabel* lblPlatform;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblLoading;
    QLabel* Image1;
    QTimer* Timer1;

public slots:
    void Timer1_Timer();

private:
    void Form_Load();
    QDateTime createdAt_ = QDateTime::currentDateTime();
};
