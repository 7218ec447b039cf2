/*
 * Turns a stored level text, in its German or English spelling, into a level name and applies it.
 * ApplyUserLevel replaces frmLogin::UserLevel with that name and stores a worker's trade, then
 * tells the main window so that its menus follow the new level.
 */
#include "core/userlevel.h"

#include <QAction>

#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/modGlobal.h"

UserLevelInfo userLevelFor(const QString& s)
{
    UserLevelInfo r;
    r.known = true;
    if (s == QLatin1String("Administrator") || s == QLatin1String("Master")) {
        // "Administrator" and "Master" are kept as written, as two separate levels.
        r.level = s;
    } else if (s == QLatin1String("Benutzer") || s == QLatin1String("User")) {
        r.level = QStringLiteral("User");
    } else if (s == QLatin1String("Auswerter") || s == QLatin1String("Evaluator")) {
        r.level = QStringLiteral("Auswerter");
    } else if ((s.startsWith(QLatin1String("Werker(")) || s.startsWith(QLatin1String("Worker("))) &&
               s.endsWith(QLatin1Char(')')) && s.size() >= 8) {
        // "Werker(" + trade + ")"
        r.level = QStringLiteral("Werker");
        r.werker = true;
        // "Werker(Elektro)" has 15 characters, and mid(7, 7) gives "Elektro"; the size check of at
        // least 8 keeps the length from going negative.
        r.trade = s.mid(7, s.size() - 8);
    } else {
        // Unknown texts never give more rights than the most restricted level.
        r.known = false;
        r.level = QStringLiteral("Auswerter");
    }
    return r;
}

void ApplyUserLevel()
{
    const UserLevelInfo info = userLevelFor(frmLogin::UserLevel);
    frmLogin::UserLevel = info.level;
    // Only a worker sets strWerkerGewerk; any other level leaves its earlier value in place.
    if (info.werker) strWerkerGewerk = info.trade;
    // The main window's menus follow the level at once.
    hauptfenster::stufeGeaendert();
}
