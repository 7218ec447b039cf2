// User levels: the stored level text of the table "User" turned into one of
// the five levels "Administrator", "Master", "User", "Auswerter", "Werker".
#pragma once

#include <QString>

struct UserLevelInfo {
    QString level;          // one of the five level names
    bool known = false;     // False: an unknown text, given the rights of "Auswerter"
    bool werker = false;    // a "Werker" with the trade below
    QString trade;
};

// The level a stored level text stands for. Comparisons are exact, case included.
UserLevelInfo userLevelFor(const QString& storedLevel);

// Turns frmLogin::UserLevel into its level name, takes a worker's own trade
// into strWerkerGewerk and shows, in the main window's menu "&Ansicht", the
// user administration only to an administrator and the password change only
// to the other levels.
void ApplyUserLevel();
