#include "core/errorreport.h"

#include <exception>
#include <new>

#include "core/messages.h"
#include "db/dberror.h"

CurrentError currentError()
{
    CurrentError e;
    try {
        if (std::current_exception()) std::rethrow_exception(std::current_exception());
    } catch (const db::DbError& err) {
        e.number = err.number();
        e.description = err.description();
    } catch (const std::bad_alloc&) {
        e.number = 7;
        e.description = QStringLiteral("Nicht genügend Speicher");
    } catch (const std::exception& err) {
        e.number = db::errGeneral;
        e.description = QString::fromLocal8Bit(err.what());
    } catch (...) {
        e.number = db::errGeneral;
        e.description = QStringLiteral("Unbekannter Fehler");
    }
    return e;
}

db::DbError currentDbError()
{
    const CurrentError e = currentError();
    return db::DbError(e.number, e.description);
}

QString textDatabaseInUse()
{
    return QStringLiteral("Datenbank konnte nicht exklusiv geöffnet werden") + QStringLiteral(". ") +
           QStringLiteral("Datenbank wird wahrscheinlich gerade benutzt");
}

QString textStartError(int number, const QString& description)
{
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral(" Beschreibung: ") + description;
}

QString textRefreshError(int number, const QString& description)
{
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral("Beschreibung: ") + description;
}

QString textErrorAborted(int number, const QString& description, const QString& strAktion)
{
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(" Beschreibung: ") +
           description + QStringLiteral(" ") + strAktion + QStringLiteral(". ") +
           QStringLiteral("Aktion wurde abgebrochen");
}

QString textUnexpectedError(int number, const QString& description)
{
    return QStringLiteral("Es ist ein Fehler aufgetreten") + QStringLiteral(". ") + QStringLiteral("Fehler Nummer: ") +
           QString::number(number) + QStringLiteral("  Beschreibung: ") + description;
}

void ShowErrorAborted(const QString& strAktion)
{
    const CurrentError e = currentError();
    ShowErrorAborted(strAktion, e.number, e.description);
}

void ShowErrorAborted(const QString& strAktion, int number, const QString& description)
{
    ShowMessage(textErrorAborted(number, description, strAktion), vbCritical);
}

void ShowUnexpectedError()
{
    const CurrentError e = currentError();
    ShowMessage(textUnexpectedError(e.number, e.description), vbCritical);
}
