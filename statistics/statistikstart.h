// Openers of the statistics windows for the main window's menu "&Statistiken".
#pragma once

class QWidget;
class frmMain;
class QString;

namespace statistik {
bool zeigeGeplant(frmMain&, QWidget*, const QString&);
bool zeigeRueckgemeldet(frmMain&, QWidget*, const QString&);
bool zeigeAufwandsverteilung(frmMain&, QWidget*, const QString&);
bool zeigeAusgewaehlt(frmMain&, QWidget*, const QString&);
bool zeigeRohdatenexport(frmMain&, QWidget*, const QString&);
}  // namespace statistik
