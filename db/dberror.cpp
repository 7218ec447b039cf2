/*
 * Turns database error numbers into German messages that say what happened, what became of the
 * user's work and what to do. The storage-failure texts take their sentence about the user's work
 * from folge, chosen by the command's Vorhaben. storageError and fileStorageError map SQLite
 * result codes and system write errors onto the same few numbers, so both paths reach the same
 * texts. Descriptions built where an error arises carry the Speichern sentence. momentText later
 * swaps that sentence for the one of the command that met the error and appends the number in a
 * single frame.
 */
#include "db/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <new>
#include <sqlite3.h>
#include <sys/statvfs.h>

namespace db {

namespace {

// What became of the user's work when a failure of the moment met the
// command, by what the command was about.
QString folge(Vorhaben vorhaben)
{
    // Speichern breaks out so that it shares the closing return with any value outside the listed
    // enumerators.
    switch (vorhaben) {
    case Vorhaben::Speichern: break;
    case Vorhaben::Aendern: return QStringLiteral("Es wurde nichts geändert.");
    case Vorhaben::Loeschen: return QStringLiteral("Es wurde nichts gelöscht.");
    case Vorhaben::Lesen: return QStringLiteral("Es wurde nichts gelesen; das Fenster bleibt, wie es war.");
    case Vorhaben::Oeffnen: return QStringLiteral("Es wurde nichts gelesen.");
    case Vorhaben::NichtGeoeffnet: return QStringLiteral("Es wurde nichts gelesen, und das Fenster wurde nicht geöffnet.");
    case Vorhaben::Optionen:
        return QStringLiteral("Die geänderten Optionen wurden zurückgenommen; es gelten wieder die bisherigen.");
    case Vorhaben::Exportieren: return QStringLiteral("Es wurde nichts exportiert.");
    case Vorhaben::Kopieren: return QStringLiteral("Es wurde nichts kopiert.");
    case Vorhaben::Drucken: return QStringLiteral("Es wurde nichts gedruckt.");
    }
    return QStringLiteral("Es wurde nichts gespeichert; was Sie eingegeben haben, bleibt erhalten.");
}

}  // namespace

QString textFolge(Vorhaben vorhaben)
{
    return folge(vorhaben);
}

namespace {

// The file a storage failure names: its name, without its folder.
QString dateiname(const QString& arg)
{
    // Only the file name is shown, so "/data/x.db" becomes "x.db"; an empty arg falls back to a
    // fixed default name.
    return arg.isEmpty() ? QStringLiteral("QOR.mdb") : QFileInfo(arg).fileName();
}

}  // namespace

QString errorDescription(int number, const QString& arg, Vorhaben vorhaben)
{
    // The failures of the storage under a database: what happened, what
    // became of the user's work and what to do, in the same words wherever
    // they come from.
    const QString f = folge(vorhaben);
    // The storage failures return complete sentences with the folge text inserted, so the generic
    // %1 substitution below never runs for them.
    switch (number) {
    case errLocked:
        return (arg.isEmpty() ? QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet (etwa "
                                               "einer Datensicherung). ")
                              : QStringLiteral("Die Datenbank '%1' wird gerade von einem anderen Programm verwendet "
                                               "(etwa einer Datensicherung). ")
                                    .arg(dateiname(arg))) +
               f + QStringLiteral(" Bitte versuchen Sie es in einem Moment noch einmal.");
    case errDatabaseInUse:
        return QStringLiteral("Die Datenbank '%1' wird von einem anderen Programm verwendet (etwa einer Datensicherung "
                              "oder einem zweiten QOR). ")
                   .arg(dateiname(arg)) +
               f + QStringLiteral(" Bitte versuchen Sie es in einem Moment noch einmal.");
    // 3026 is the disk-full failure that storageError and fileStorageError produce.
    case 3026:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei für '%1'. ").arg(dateiname(arg)) + f +
               QStringLiteral(" Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es dann noch einmal.");
    case 3043:
        return QStringLiteral("Beim Schreiben von '%1' meldet der Datenträger einen Fehler. ").arg(dateiname(arg)) + f +
               QStringLiteral(" Bitte versuchen Sie es noch einmal; kommt die Meldung wieder, verständigen Sie den "
                              "Administrator.");
    default: break;
    }
    QString d;
    // Each remaining number gets a bare description; only some of them carry a %1 for arg.
    switch (number) {
    case errUpdateWithoutEdit: d = QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."); break;
    case errNoCurrentRecord: d = QStringLiteral("Kein aktueller Datensatz."); break;
    case errDuplicateKey:
        d = QStringLiteral("Die von Ihnen vorgenommenen Änderungen an der Tabelle konnten nicht vorgenommen werden, "
                           "da der Index, der Primärschlüssel oder die Beziehung mehrfach vorkommende Werte enthalten würde.");
        break;
    case errFileNotFound: d = QStringLiteral("Datei '%1' nicht gefunden."); break;
    case errReadOnly: d = QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."); break;
    case errInvalidPath: d = QStringLiteral("'%1' ist kein zulässiger Pfad."); break;
    case 3051:
        d = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden. Sie benötigen die Berechtigung, ihre Daten "
                           "anzuzeigen oder zu schreiben.");
        break;
    case errTableExists: d = QStringLiteral("Tabelle '%1' existiert bereits."); break;
    case errSyntaxInExpression: d = QStringLiteral("Syntaxfehler in Abfrageausdruck '%1'."); break;
    case errSyntaxInCriterion: d = QStringLiteral("Syntaxfehler in Ausdruck '%1'."); break;
    case errTableNotFound: d = QStringLiteral("Die Eingabetabelle oder Abfrage '%1' wurde nicht gefunden."); break;
    case errInvalidName: d = QStringLiteral("'%1' ist kein zulässiger Name."); break;
    case errFieldTooSmall:
        d = QStringLiteral("Das Feld ist zu klein für die Datenmenge, die Sie hinzufügen wollten. "
                           "Versuchen Sie, weniger Daten einzufügen.");
        break;
    case 3164: d = QStringLiteral("Feld kann nicht aktualisiert werden."); break;
    case errRecordDeleted: d = QStringLiteral("Datensatz ist gelöscht."); break;
    case errRecordChanged:
        d = QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Programm geändert.");
        break;
    case errDatabaseExists: d = QStringLiteral("Datenbank '%1' existiert bereits."); break;
    case errOperationNotSupported: d = QStringLiteral("Die Operation wird für diesen Objekttyp nicht unterstützt."); break;
    case errItemNotFound: d = QStringLiteral("Element '%1' in dieser Auflistung nicht gefunden."); break;
    case errUnrecognizedFormat: d = QStringLiteral("Nicht erkanntes Datenbankformat '%1'."); break;
    // An unknown number still shows arg after the prefix; with an empty arg the text ends after
    // the colon.
    default: d = QStringLiteral("Fehler der Datenbank: %1"); break;
    }
    // arg is substituted only where a placeholder exists; descriptions without one are returned
    // unchanged and arg is dropped.
    return d.contains(QLatin1String("%1")) ? d.arg(arg) : d;
}

int storageError(int sqliteCode)
{
    // SQLite extended result codes keep their primary code in the low byte. Masking lets, for
    // example, SQLITE_IOERR_WRITE map to 3043 like plain SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return errLocked;
    case SQLITE_FULL: return 3026;
    case SQLITE_IOERR: return 3043;
    default: return 0;
    }
}

int fileStorageError(int err, const QString& path)
{
    if (err == ENOSPC || err == EDQUOT) return 3026;
    if (err == EIO) return 3043;
    // The free-space check covers writes whose errno names another cause: an EACCES on a folder
    // with no available blocks still yields 3026.
    struct statvfs s {};
    // The check asks about the file's folder, so it works even when the file itself was never
    // created. A failing statvfs falls through to 0.
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &s) == 0 && s.f_bavail == 0) return 3026;
    return 0;
}

bool isStaleRecord(int number)
{
    return number == errRecordDeleted || number == errRecordChanged;
}

bool isMomentError(int number)
{
    // This covers both stale-record numbers (3167, 3197) plus the four storage failures.
    switch (number) {
    case errLocked:
    case errDatabaseInUse:
    case 3026:
    case 3043:
    case errRecordDeleted:
    case errRecordChanged: return true;
    default: return false;
    }
}

QString textWithNumber(int number, const QString& description)
{
    // For 3260 and "Bitte … noch einmal." the trailing dot is chopped and " (Fehler 3260)."
    // appended. A second call finds that suffix already there and returns the text unchanged.
    const QString nummer = QStringLiteral(" (Fehler %1).").arg(number);
    QString d = description.trimmed();
    if (d.endsWith(nummer)) return d;
    if (d.endsWith(QLatin1Char('.'))) d.chop(1);
    return d + nummer;
}

QString momentText(int number, const QString& description, Vorhaben vorhaben)
{
    if (!isMomentError(number)) return QString();
    // The description was made where the error arose, which cannot know what
    // the command was about: its sentence on the user's work is the one for
    // storing, and is put in the words of the command's vorhaben here.
    QString d = description;
    // If the description lacks the Speichern sentence, for example a text built elsewhere, replace
    // changes nothing and only the number is appended.
    if (vorhaben != Vorhaben::Speichern) d.replace(folge(Vorhaben::Speichern), folge(vorhaben));
    return textWithNumber(number, d);
}

QString descriptionText(int number, const QString& description, Vorhaben vorhaben)
{
    const QString m = momentText(number, description, vorhaben);
    return m.isEmpty() ? description : m;
}

DbError asDbError(const std::exception_ptr& error)
{
    try {
        // A null exception_ptr skips the rethrow and ends in "Unbekannter Fehler", as does any
        // non-std exception caught by the last handler.
        if (error) std::rethrow_exception(error);
    } catch (const DbError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception so that it gets number 7 rather than
        // errGeneral.
        return DbError(7, QStringLiteral("Nicht genügend Speicher"));
    } catch (const std::exception& e) {
        return DbError(errGeneral, QString::fromLocal8Bit(e.what()));
    } catch (...) {
    }
    return DbError(errGeneral, QStringLiteral("Unbekannter Fehler"));
}

void raise(int number, const QString& arg)
{
    // The default Vorhaben here is Speichern, so storage texts raised this way carry the store
    // sentence that momentText later rewords.
    throw DbError(number, errorDescription(number, arg));
}

}  // namespace db
