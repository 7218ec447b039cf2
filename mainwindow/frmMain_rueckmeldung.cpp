// Menu "A&ufträge": the feedback window.
#include <QApplication>

#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"

// "&Rückmeldungen" (also the toolbar's "Rückmeldungen"): the feedback window,
// modal over the main window; the hourglass while it is prepared, the normal
// pointer once it is closed. The window applies its own role rules.
void frmMain::mnuAuftraegeRueckmeldungen_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmRueckmeldung::instance().zeig();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
