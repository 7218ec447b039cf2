// Menu "A&ufträge": the planning window.
#include <QApplication>

#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"

// "&Planung": the planning window, modal and without owner; the hourglass
// while it is prepared, the normal pointer once it is closed.
void frmMain::mnuAuftragGenerieren_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmAuftragsplanung::zeig();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
