#include "core/errorreport.h"

#include <exception>
#include <new>

#include "core/messages.h"
#include "db/dberror.h"

CurrentError currentError()
{
    const db::DbError e = db::asDbError(std::current_exception());
    return {e.number(), e.description()};
}

db::DbError currentDbError()
{
    return db::asDbError(std::current_exception());
}

QString textDatabaseInUse()
{
    // Whoever holds the file, a second QOR or another program, the user
    // learns it and what to do.
    return QStringLiteral("Datenbank konnte nicht exklusiv geöffnet werden. Datenbank wird wahrscheinlich gerade "
                          "benutzt: Die Datenbank 'QOR.mdb' wird von einem anderen Programm verwendet (etwa einer "
                          "Datensicherung oder einem zweiten QOR). Bitte starten Sie QOR in einem Moment noch einmal "
                          "(Fehler 3045).");
}

QString textStartError(int number, const QString& description, Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral(" Beschreibung: ") + description;
}

QString textRefreshError(int number, const QString& description, Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral("Beschreibung: ") + description;
}

QString textErrorAborted(int number, const QString& description, const QString& strAktion, Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty())
        return strAktion.trimmed() + QStringLiteral(". ") + m;
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(" Beschreibung: ") +
           description + QStringLiteral(" ") + strAktion + QStringLiteral(". ") +
           QStringLiteral("Aktion wurde abgebrochen");
}

QString textUnexpectedError(int number, const QString& description, Vorhaben vorhaben)
{
    // A failure of the moment is no error to report: its own frame and words.
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Es ist ein Fehler aufgetreten") + QStringLiteral(". ") + QStringLiteral("Fehler Nummer: ") +
           QString::number(number) + QStringLiteral("  Beschreibung: ") + description;
}

void ShowErrorAborted(const QString& strAktion, Vorhaben vorhaben)
{
    const CurrentError e = currentError();
    ShowErrorAborted(strAktion, e.number, e.description, vorhaben);
}

void ShowErrorAborted(const QString& strAktion, int number, const QString& description, Vorhaben vorhaben)
{
    ShowMessage(textErrorAborted(number, description, strAktion, vorhaben), vbCritical);
}

void ShowUnexpectedError(Vorhaben vorhaben)
{
    const CurrentError e = currentError();
    ShowMessage(textUnexpectedError(e.number, e.description, vorhaben), vbCritical);
}

QString textZeileVeraltet(int number, const QString& zeile, Vorhaben vorhaben)
{
    QString t;
    if (number == db::errRecordDeleted) {
        t = vorhaben == Vorhaben::Loeschen
                ? QStringLiteral("'%1' wurde inzwischen von einem anderen Programm gelöscht und ist nicht mehr vorhanden. "
                                 "Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält.")
                : QStringLiteral("'%1' wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts gespeichert. "
                                 "Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält.");
    } else {
        t = vorhaben == Vorhaben::Loeschen
                ? QStringLiteral("'%1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gelöscht. "
                                 "Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und löschen Sie "
                                 "dann noch einmal.")
                : QStringLiteral("'%1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gespeichert. "
                                 "Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und geben Sie "
                                 "Ihre Änderung dann noch einmal ein.");
    }
    return db::textWithNumber(number, t.arg(zeile));
}
