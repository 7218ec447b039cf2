// The program QOR.
#include "core/anwendung.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exchange/frmImport.h"
#include "mainwindow/frmMain.h"

int main(int argc, char* argv[])
{
    // An error that leaves a command is reported, and the program goes on.
    Anwendung app(argc, argv);
    ProgrammEinrichten();
    Main();
    // Without a successful login no window is open, and the program ends.
    if (!frmMain::instance()) {
        syncSettings();
        return 0;
    }
    // The old-format import is reached only by this start option.
    if (app.arguments().contains(QStringLiteral("--altformat-import"))) exchange::frmImport::zeig();
    const int rc = app.exec();
    syncSettings();
    return rc;
}
