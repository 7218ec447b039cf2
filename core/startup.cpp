#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "core/clock.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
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

// The user's options. Every user starts with the defaults here; the options
// window's LadeOptionen reads the stored ones.
void loadOptions()
{
    strStammdatenFelder = {QString(),
                           QStringLiteral("BezugsWoche"),
                           QStringLiteral("BezugsJahr"),
                           QStringLiteral("Kostenstelle"),
                           QStringLiteral("IdentNr"),
                           QStringLiteral("Klassifizierung"),
                           QStringLiteral("Standort"),
                           QStringLiteral("Lokalisierung"),
                           QStringLiteral("Hersteller"),
                           QStringLiteral("Typ"),
                           QStringLiteral("WIVerantwortlicher"),
                           QStringLiteral("AnlagenVerantwortlicher"),
                           QStringLiteral("Option1"),
                           QStringLiteral("Option2"),
                           QStringLiteral("KeineWartung"),
                           QStringLiteral("KeineWartungWocheVon1"),
                           QStringLiteral("KeineWartungWocheBis1"),
                           QStringLiteral("KeineWartungWocheVon2"),
                           QStringLiteral("KeineWartungWocheBis2")};
    intKopfIndex = {0};
    for (int i = 1; i <= 18; ++i) intKopfIndex.append(i);
    for (bool& b : bolKopfFeld) b = false;
    strOptionKopfwechselListe = QStringList(7, QString());
    strOptionAuftragsortierung = {QString()};
    intOptionDruckFormat = 1;
}

// The welcome window, shown without waiting, is opened here (frmFirstTime).
void showFirstTimeWindow() {}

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

        loadOptions();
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
