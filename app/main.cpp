// The program QOR.
#include <QApplication>

#include "core/startup.h"
#include "mainwindow/frmMain.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setOrganizationName(QStringLiteral("QOR"));
    Main();
    // Without a successful login no window is open, and the program ends.
    if (!frmMain::instance()) return 0;
    return app.exec();
}
