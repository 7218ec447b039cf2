#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "core/clock.h"
#include "core/errorreport.h"
#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/database.h"
#include "mainwindow/frmMain.h"

namespace {

bool g_endThrows = false;

// Opening exclusively proves that no other process uses the file.
void openExclusivelyAndClose(const QString& path)
{
    db::Database::open(path, {true, false})->close();
}

// The welcome window, shown without waiting beside the main window.
void showFirstTimeWindow()
{
    auto* w = new frmFirstTime(frmMain::instance());
    w->show();
}

// "FirstTime" as written by the welcome window; only "False" keeps it closed.
bool firstTimeSetting()
{
    const QString v = GetSetting(userSection(frmLogin::UserName, QStringLiteral("\\env\\")), QStringLiteral("FirstTime"),
                                 QStringLiteral("True"));
    return v.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

}  // namespace

QString backupFileName(const QDate& date)
{
    return QStringLiteral("QOR_") + date.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".mdb");
}

bool ensureMonthlyBackup()
{
    const QString name = backupFileName(Today());
    const QString target = programFile(name);
    try {
        openExclusivelyAndClose(target);
        return true;
    } catch (const db::DbError&) {
        // Missing or not usable: copy, but never over an existing file.
    }
    const bool existed = QFile::exists(target);
    if (!existed && QFile::copy(programFile(QStringLiteral("QOR.mdb")), target)) return true;
    ShowMessage(existed ? QStringLiteral("Die Sicherungskopie der Datenbank konnte nicht angelegt werden: Die Datei ") +
                              name + QStringLiteral(" ist vorhanden, aber nicht lesbar; sie wird nicht überschrieben.")
                        : QStringLiteral("Die Sicherungskopie der Datenbank konnte nicht angelegt werden: ") + name,
                vbExclamation);
    return false;
}

void Main()
{
    try {
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
        strRootStandards = QStringLiteral("Standards");
        QDir::setCurrent(programFolder());
        const QString database = programFile(QStringLiteral("QOR.mdb"));
        db::Database::setProgramDatabasePath(database);

        openExclusivelyAndClose(database);
        ensureMonthlyBackup();

        {
            frmLogin login;
            login.exec();
            login.rethrowError();
            if (!frmLogin::LoginSucceeded) return;
        }

        frmOptions::LadeOptionen();
        for (bool& open : bolBildOffen) open = false;
        frmMain::Show();
        if (firstTimeSetting()) showFirstTimeWindow();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(e.number == db::errDatabaseInUse ? textDatabaseInUse() : textStartError(e.number, e.description),
                    vbCritical);
        EndProgramNow();
    }
}

void EndProgramNow(int exitCode)
{
    if (g_endThrows) throw ProgramEnded{exitCode};
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setEndProgramThrowsForTests(bool throwInstead)
{
    g_endThrows = throwInstead;
}
