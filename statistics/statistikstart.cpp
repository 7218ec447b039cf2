/*
 * Opens the statistics windows from the main window's menu. Each opener checks StatistikErlaubt;
 * when the check fails it returns false and opens nothing. Otherwise it shows its window through
 * the window's zeig and returns true. None of them uses its parameters.
 */
#include "statistics/statistikstart.h"

#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmRohdatenexport.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "statistics/statistikmodell.h"

namespace statistik {

// Each window checks the user's level itself; these only open it.
bool zeigeGeplant(frmMain&, QWidget*, const QString&)
{
    // A refused user gets false here with no message and no window.
    if (!StatistikErlaubt()) return false;
    frmStatistikGeplant::zeig();
    return true;
}
bool zeigeRueckgemeldet(frmMain&, QWidget*, const QString&)
{
    if (!StatistikErlaubt()) return false;
    frmStatistikRueckgemeldet::zeig();
    return true;
}
bool zeigeAufwandsverteilung(frmMain&, QWidget*, const QString&)
{
    if (!StatistikErlaubt()) return false;
    frmAufwandsverteilung::zeig();
    return true;
}
bool zeigeAusgewaehlt(frmMain&, QWidget*, const QString&)
{
    if (!StatistikErlaubt()) return false;
    frmStatistik::zeig();
    return true;
}
bool zeigeRohdatenexport(frmMain&, QWidget*, const QString&)
{
    if (!StatistikErlaubt()) return false;
    frmRohdatenexport::zeig();
    return true;
}

}  // namespace statistik
