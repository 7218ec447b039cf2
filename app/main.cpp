// The program QOR.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "core/paths.h"
#include "db/database.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setOrganizationName(QStringLiteral("QOR"));
    QDir::setCurrent(programFolder());
    db::Database::setProgramDatabasePath(programFile(QStringLiteral("QOR.mdb")));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("'QOR'"));
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
