#include "core/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>
#include <cstdio>
#include <cstdlib>

#include "core/clock.h"
#include "core/errorreport.h"
#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/hauptfenster.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/paths.h"
#include "core/programmstil.h"
#include "core/programpicture.h"
#include "core/settings.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/databaselock.h"
#include "db/schema.h"

namespace {

bool g_endThrows = false;

// The lock that keeps a second start away while this one runs; it goes with
// the process.
std::unique_ptr<db::DatabaseLock> g_databaseLock;

// Opening exclusively proves that no other process uses the file; reading
// its tables that it is the program's database. Nothing is written, and an
// empty file is refused before the database engine sees it.
void openExclusivelyAndClose(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isFile() && fi.size() == 0) db::raise(db::errUnrecognizedFormat, fi.absoluteFilePath());
    auto d = db::Database::open(path, {true, false});
    db::schema::checkProgramDatabase(*d);
    d->close();
}

// Holds the database for this process until it ends.
void holdDatabase(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (g_databaseLock && g_databaseLock->databasePath() == QDir::cleanPath(abs)) return;
    g_databaseLock.reset();
    g_databaseLock = std::make_unique<db::DatabaseLock>(abs);
}

// The welcome window, shown without waiting beside the main window.
void showFirstTimeWindow()
{
    auto* w = new frmFirstTime(hauptfenster::fenster());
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

void ProgrammEinrichten()
{
    programmstilEinrichten();
    programmschriftEinrichten();
    QApplication::setWindowIcon(programIcon());
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setOrganizationName(QStringLiteral("QOR"));
    // The program speaks German, the platform's own dialogs too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtGerman = new QTranslator(QCoreApplication::instance());
    if (qtGerman->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtGerman);
}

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
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    if (!existed && QFile::copy(programFile(QStringLiteral("QOR.mdb")), target)) {
        // The copy holds the password hashes: for its owner's eyes only.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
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
        holdDatabase(database);
        ensureMonthlyBackup();
        // After the backup: a database of an older version gets the indexes
        // this version reads by.
        db::schema::addMissingIndexes(*db::Database::program());

        {
            frmLogin login;
            login.exec();
            login.rethrowError();
            if (!frmLogin::LoginSucceeded) return;
        }

        frmOptions::LadeOptionen();
        for (bool& open : bolBildOffen) open = false;
        hauptfenster::oeffnen();
        if (firstTimeSetting()) showFirstTimeWindow();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const CurrentError e = currentError();
        QString text = e.number == db::errDatabaseInUse ? textDatabaseInUse()
                                                         : textStartError(e.number, e.description, Vorhaben::Lesen);
        // A damaged or missing database ends the program: said so, with the way back.
        const QString database = programFile(QStringLiteral("QOR.mdb"));
        if (e.number == db::errUnrecognizedFormat) text = textStartBeschaedigt(e.description);
        if (e.number == db::errFileNotFound && !QFileInfo::exists(database))
            text = textStartFehlt(programFolder(), Monatskopien(database));
        StartAbbrechen(text);
    }
}

QStringList Monatskopien(const QString& datenbank)
{
    static const QRegularExpression muster(QStringLiteral("^QOR_[0-9]{6}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    QStringList kopien;
    for (const QString& name : QFileInfo(datenbank).absoluteDir().entryList(QDir::Files, QDir::Name | QDir::Reversed))
        if (muster.match(name).hasMatch()) kopien << name;
    return kopien;
}

void StartAbbrechen(const QString& text)
{
    // Also on the terminal, for a start from the command line.
    std::fprintf(stderr, "QOR: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    ShowMessage(text, vbCritical);
    EndProgramNow();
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
