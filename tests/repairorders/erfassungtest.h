// Shared by the repair-order tests: the logged-in user's level (and own
// trade) for one test, reset to "Administrator" afterwards.
#pragma once

#include "core/frmLogin.h"
#include "core/modGlobal.h"

namespace qortest {

struct Level {
    explicit Level(const QString& level, const QString& gewerk = QString())
    {
        frmLogin::UserLevel = level;
        strWerkerGewerk = gewerk;
    }
    ~Level()
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
    }
};

}  // namespace qortest
