// Opening the main window in a test, as the start procedure does after the
// login of a user of the given level.
#pragma once

#include <QtTest>

#include "core/frmLogin.h"
#include "mainwindow/frmMain.h"

namespace qortest {

// Shows the main window over the fixture's plant for the user name and level
// and makes it the active window, so that its shortcuts (F2, F8) work.
inline frmMain* openMainWindow(const QString& level, const QString& userName = QStringLiteral("meier"))
{
    frmLogin::UserName = userName;
    frmLogin::UserLevel = level;
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    m->activateWindow();
    if (!QTest::qWaitForWindowActive(m)) qWarning("main window not active");
    return m;
}

}  // namespace qortest
