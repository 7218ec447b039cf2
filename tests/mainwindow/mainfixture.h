// Opening the main window in the main-window tests.
#pragma once

#include <QtTest>

#include "core/frmLogin.h"
#include "mainwindow/frmMain.h"

namespace qortest {

// Shows the main window over the fixture's plant, as the start procedure
// does after the login of the user "meier" with the given level.
inline frmMain* openMain(const QString& level)
{
    frmLogin::UserName = QStringLiteral("meier");
    frmLogin::UserLevel = level;
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

}  // namespace qortest
