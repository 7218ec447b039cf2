/*
 * Turns database errors into the German messages the program shows. currentError and
 * currentDbError read the exception being handled. The text functions pick special wording for
 * failures of the moment and for damaged or missing database files through textRahmen, and
 * otherwise fall back to a plain text with the number and the description. The second half words
 * rows that another program changed or deleted in the meantime: geschehen says what happened,
 * zeilenListe names the rows, and textWasTun says what to do next, all joined by
 * textZeilenVeraltet.
 */
#include "core/errorreport.h"

#include <QDir>
#include <QFileInfo>
#include <exception>
#include <new>

#include "core/messages.h"
#include "db/dberror.h"

// Reads std::current_exception, so it belongs in a catch block; db::asDbError turns the caught
// exception into a number and a description.
CurrentError currentError()
{
    const db::DbError e = db::asDbError(std::current_exception());
    return {e.number(), e.description()};
}

// The same exception, kept whole as a db::DbError for callers that need more than its number and
// description.
db::DbError currentDbError()
{
    return db::asDbError(std::current_exception());
}

namespace {

// The start of the engine's description of an unrecognized database format; the file's path
// follows in quotes.
const QString kFormat = QStringLiteral("Nicht erkanntes Datenbankformat '");
const QString kProgrammDatenbank = QStringLiteral("QOR.mdb");

// The file of the engine's 3343 description, without its folder; empty for
// another description.
QString datenbankAusBeschreibung(const QString& description)
{
    // For "Nicht erkanntes Datenbankformat '/daten/QOR.mdb'." the prefix and the closing quote
    // with its full stop (two characters) are cut off, leaving "/daten/QOR.mdb", and fileName
    // gives "QOR.mdb".
    const QString d = description.trimmed();
    // A description not framed this way gives an empty name, which the callers take as no special
    // text.
    if (!d.startsWith(kFormat) || !d.endsWith(QStringLiteral("'."))) return QString();
    return QFileInfo(d.mid(kFormat.size(), d.size() - kFormat.size() - 2)).fileName();
}

// The closing part of several sentences, sending the reader to the handbook's chapter on getting
// the database back from a monthly copy.
const QString kMonatskopie = QStringLiteral("aus einer Monatskopie zurück, wie es das Handbuch im Kapitel „Start, Anmeldung "
                                            "und Benutzer“ unter „Die Datenbank aus einer Monatskopie zurückholen“ beschreibt");

}  // namespace

// An empty result means the error is no damaged file worded here; the callers then fall back to
// other text.
QString textDateiBeschaedigt(int number, const QString& description, Vorhaben vorhaben)
{
    // The sentence for the intended action, from db::textFolge, goes into the middle of each text
    // below.
    const QString folge = db::textFolge(vorhaben);
    if (number == db::errUnrecognizedFormat) {
        const QString datei = datenbankAusBeschreibung(description);
        // A format error whose description names no file gets no special text.
        if (datei.isEmpty()) return QString();
        // The program's own database is named, compared without regard to case: the user is to
        // quit and the administrator restores it from a monthly copy.
        if (datei.compare(kProgrammDatenbank, Qt::CaseInsensitive) == 0)
            return db::textWithNumber(number, QStringLiteral("Die Datenbank '%1' ist beschädigt oder keine Datenbank von QOR. ")
                                                      .arg(datei) +
                                                  folge +
                                                  QStringLiteral(" Bitte beenden Sie QOR und verständigen Sie den "
                                                                 "Administrator: Er holt die Datenbank ") +
                                                  kMonatskopie + QLatin1Char('.'));
        // Any other file: the program's database is untouched, and the user is to choose an
        // undamaged copy.
        return db::textWithNumber(number, QStringLiteral("Die Datei '%1' ist beschädigt oder keine Datenbank, die QOR lesen "
                                                         "kann. ")
                                                  .arg(datei) +
                                              folge +
                                              QStringLiteral(" Die Datenbank 'QOR.mdb' ist davon nicht betroffen. Bitte "
                                                             "wählen Sie eine unbeschädigte Kopie der Datei."));
    }
    if (number == db::errDatabaseCorrupt) {
        const QString d = description.trimmed();
        // Only a description framed as "Die Datei '...' kann nicht gelesen werden: ..." is
        // reworded; it is kept whole, with the advice after it.
        if (!d.startsWith(QStringLiteral("Die Datei '")) || !d.contains(QStringLiteral("' kann nicht gelesen werden: ")))
            return QString();
        return db::textWithNumber(number, d + QLatin1Char(' ') + folge +
                                              QStringLiteral(" Die Datenbank 'QOR.mdb' ist davon nicht betroffen. Bitte "
                                                             "wählen Sie eine vollständige, unbeschädigte Kopie der Datei "
                                                             "oder lassen Sie die Datei noch einmal exportieren."));
    }
    // Other error numbers get no special text.
    return QString();
}

QString textStartBeschaedigt(const QString& description)
{
    // The file is named from the description when it can be parsed, otherwise as QOR.mdb.
    const QString datei = datenbankAusBeschreibung(description);
    return db::textWithNumber(db::errUnrecognizedFormat,
                              QStringLiteral("Die Datenbank '%1' ist beschädigt oder keine Datenbank von QOR (etwa eine "
                                             "leere Datei). QOR hat nichts an ihr geändert und wird beendet. Bitte holen "
                                             "Sie die Datenbank ")
                                      .arg(datei.isEmpty() ? kProgrammDatenbank : datei) +
                                  kMonatskopie + QLatin1Char('.'));
}

QString textStartFehlt(const QString& ordner, const QStringList& monatskopien)
{
    QString t = QStringLiteral("Die Datenbank 'QOR.mdb' fehlt im Programmordner '%1'. QOR hat nichts angelegt und wird "
                               "beendet. ")
                    .arg(QDir::toNativeSeparators(ordner));
    // Without monthly copies the user is to put the database back or restore it; with some, the
    // first entry is named as the youngest, so callers pass them newest first, and a new empty
    // database is advised against.
    if (monatskopien.isEmpty())
        t += QStringLiteral("Liegt sie an anderer Stelle, legen Sie sie in den Programmordner zurück; sonst holen Sie die "
                            "Datenbank ") +
             kMonatskopie +
             QStringLiteral(". Nur bei der ersten Einrichtung legt 'make run' eine neue, leere Datenbank an.");
    else
        t += QStringLiteral("Daneben liegen Monatskopien (die jüngste: %1): Holen Sie die Datenbank ").arg(monatskopien.first()) +
             kMonatskopie + QStringLiteral(". Legen Sie keine neue an: sie enthielte eine leere Anlage.");
    // Handed on with db::errFileNotFound as its number.
    return db::textWithNumber(db::errFileNotFound, t);
}

QString textRahmen(int number, const QString& description, Vorhaben vorhaben)
{
    // A failure of the moment, worded by db::momentText, comes first, then the damaged-file text;
    // the result is empty when neither applies.
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return textDateiBeschaedigt(number, description, vorhaben);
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
    // Without a special text, the number and the engine's description are shown as they are.
    if (const QString m = textRahmen(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral(" Beschreibung: ") + description;
}

QString textRefreshError(int number, const QString& description, Vorhaben vorhaben)
{
    if (const QString m = textRahmen(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(". ") +
           QStringLiteral("Beschreibung: ") + description;
}

QString textErrorAborted(int number, const QString& description, const QString& strAktion, Vorhaben vorhaben)
{
    // A special text is preceded by the action, trimmed and closed with a full stop: an action
    // "Kopieren " gives "Kopieren. " in front of the text.
    if (const QString m = textRahmen(number, description, vorhaben); !m.isEmpty())
        return strAktion.trimmed() + QStringLiteral(". ") + m;
    // The fallback puts the action after the description and ends with "Aktion wurde abgebrochen".
    return QStringLiteral("Fehler Nummer: ") + QString::number(number) + QStringLiteral(" Beschreibung: ") +
           description + QStringLiteral(" ") + strAktion + QStringLiteral(". ") +
           QStringLiteral("Aktion wurde abgebrochen");
}

QString textUnexpectedError(int number, const QString& description, Vorhaben vorhaben)
{
    // A failure of the moment is no error to report: its own frame and words.
    if (const QString m = textRahmen(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Es ist ein Fehler aufgetreten") + QStringLiteral(". ") + QStringLiteral("Fehler Nummer: ") +
           QString::number(number) + QStringLiteral("  Beschreibung: ") + description;
}

void ShowErrorAborted(const QString& strAktion, Vorhaben vorhaben)
{
    // Must run inside a catch block: the number and the description come from the exception being
    // handled.
    const CurrentError e = currentError();
    ShowErrorAborted(strAktion, e.number, e.description, vorhaben);
}

void ShowErrorAborted(const QString& strAktion, int number, const QString& description, Vorhaben vorhaben)
{
    ShowMessage(textErrorAborted(number, description, strAktion, vorhaben), vbCritical);
}

void ShowUnexpectedError(Vorhaben vorhaben)
{
    // Also reads the exception being handled; the message has the critical style.
    const CurrentError e = currentError();
    ShowMessage(textUnexpectedError(e.number, e.description, vorhaben), vbCritical);
}

namespace {

// "'A'", "'A' und 'B'", "'A', 'B' und 'C'"; a long list names its first rows.
QString zeilenListe(const QStringList& zeilen)
{
    // At most ten rows are named; the rest are counted. Twelve rows give the first ten quoted and
    // then "2 weitere", joined as "'A', ..., 'J' und 2 weitere".
    constexpr int kGenannt = 10;
    QStringList namen;
    for (int i = 0; i < zeilen.size() && i < kGenannt; ++i) namen << QLatin1Char('\'') + zeilen.at(i) + QLatin1Char('\'');
    if (zeilen.size() > kGenannt) namen << QStringLiteral("%1 weitere").arg(zeilen.size() - kGenannt);
    // An empty list gives an empty string, since value(0) of an empty list is an empty string; a
    // single row gives its quoted name alone.
    if (namen.size() < 2) return namen.value(0);
    // The last name, or the count of the rest, is joined with "und"; all names before it are
    // joined with commas.
    const QString letzte = namen.takeLast();
    return namen.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzte;
}

}  // namespace

bool istZeileVeraltet(int number)
{
    // The two errors meaning that a row shown in the window has since been deleted or changed.
    return number == db::errRecordDeleted || number == db::errRecordChanged;
}

// Picks the sentence on what the user can do after a row went stale. It depends on what the window
// did (read anew, left open to be closed, or left for Aktualisieren) and on the intended action.
QString textWasTun(int number, Vorhaben vorhaben, Danach danach)
{
    // Whole sentences, as the handbook quotes them.
    const bool geloescht = number == db::errRecordDeleted;
    switch (danach) {
    case Danach::Neugelesen:
        if (geloescht) return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.");
        switch (vorhaben) {
        case Vorhaben::Loeschen:
            return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; prüfen Sie dort, was Sie löschen "
                                  "wollen, und löschen Sie dann noch einmal.");
        case Vorhaben::Kopieren:
            return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; prüfen Sie dort, was Sie kopieren "
                                  "wollen, und kopieren Sie dann noch einmal.");
        case Vorhaben::Exportieren:
            return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; prüfen Sie dort, was Sie exportieren "
                                  "wollen, und exportieren Sie dann noch einmal.");
        case Vorhaben::NichtGeoeffnet:
            return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; wählen Sie dort, was Sie bearbeiten "
                                  "wollen, und öffnen Sie es dann noch einmal.");
        default: break;
        }
        // Any other intended action gets the text about entering the change again.
        return QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; geben Sie Ihre Änderung dort noch "
                              "einmal ein.");
    case Danach::Schliessen:
        if (geloescht)
            return QStringLiteral("Ihre Eingaben stehen noch im Fenster. Wenn Sie es schließen, zeigt das Fenster dahinter, "
                                  "was die Datenbank jetzt enthält.");
        return QStringLiteral("Ihre Eingaben stehen noch im Fenster. Wenn Sie es schließen, zeigt das Fenster dahinter, "
                              "was die Datenbank jetzt enthält; geben Sie Ihre Änderung dort noch einmal ein.");
    // Aktualisieren leaves the switch for the texts below, which first tell the user to choose
    // Aktualisieren.
    case Danach::Aktualisieren: break;
    }
    if (geloescht)
        return QStringLiteral("Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält.");
    switch (vorhaben) {
    case Vorhaben::Loeschen:
        return QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und löschen Sie "
                              "dann noch einmal.");
    case Vorhaben::Kopieren:
        return QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und kopieren Sie "
                              "dann noch einmal.");
    case Vorhaben::Exportieren:
        return QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und exportieren "
                              "Sie dann noch einmal.");
    case Vorhaben::NichtGeoeffnet:
        return QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und öffnen Sie "
                              "dann noch einmal, was Sie bearbeiten wollen.");
    default: break;
    }
    return QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und geben Sie Ihre "
                          "Änderung dann noch einmal ein.");
}

namespace {

// What happened to the row or rows (%1 names them), in whole sentences.
QString geschehen(int number, bool mehrere, Vorhaben vorhaben)
{
    // Deleted rows: for Loeschen nothing is reported as missing, and for Exportieren only the rows
    // that are gone were left out.
    if (number == db::errRecordDeleted) {
        switch (vorhaben) {
        case Vorhaben::Loeschen:
            // What was to be deleted is gone: nothing is missing.
            return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm gelöscht und sind nicht mehr "
                                            "vorhanden.")
                           : QStringLiteral("%1 wurde inzwischen von einem anderen Programm gelöscht und ist nicht mehr "
                                            "vorhanden.");
        case Vorhaben::Kopieren:
            return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm gelöscht. Es wurde nichts kopiert.")
                           : QStringLiteral("%1 wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts kopiert.");
        case Vorhaben::NichtGeoeffnet:
            return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm gelöscht; es wurde nichts "
                                            "geöffnet.")
                           : QStringLiteral("%1 wurde inzwischen von einem anderen Programm gelöscht; es wurde nichts "
                                            "geöffnet.");
        case Vorhaben::Exportieren:
            // An export leaves out what has gone and writes the rest: the
            // sentence after it says what became of the others.
            return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm gelöscht und nicht exportiert.")
                           : QStringLiteral("%1 wurde inzwischen von einem anderen Programm gelöscht und nicht exportiert.");
        default: break;
        }
        // Any other action is reported as nothing stored.
        return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm gelöscht. Es wurde nichts gespeichert.")
                       : QStringLiteral("%1 wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts gespeichert.");
    }
    // Changed rows: the action was not carried out; an export reports only these rows as not
    // written.
    switch (vorhaben) {
    case Vorhaben::Loeschen:
        return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm geändert. Es wurde nichts gelöscht.")
                       : QStringLiteral("%1 wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gelöscht.");
    case Vorhaben::Kopieren:
        return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm geändert. Es wurde nichts kopiert.")
                       : QStringLiteral("%1 wurde inzwischen von einem anderen Programm geändert. Es wurde nichts kopiert.");
    case Vorhaben::Exportieren:
        return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm geändert und nicht exportiert.")
                       : QStringLiteral("%1 wurde inzwischen von einem anderen Programm geändert und nicht exportiert.");
    case Vorhaben::NichtGeoeffnet:
        // Nothing was typed yet: the window that would show it stays closed.
        return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm geändert; es wurde nichts "
                                        "geöffnet.")
                       : QStringLiteral("%1 wurde inzwischen von einem anderen Programm geändert; es wurde nichts "
                                        "geöffnet.");
    default: break;
    }
    return mehrere ? QStringLiteral("%1 wurden inzwischen von einem anderen Programm geändert. Es wurde nichts gespeichert.")
                   : QStringLiteral("%1 wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gespeichert.");
}

}  // namespace

QString textZeilenVeraltet(int number, const QStringList& zeilen, Vorhaben vorhaben, const QString& wasTun)
{
    // mehrere picks the plural verb once two or more rows are named; %1 is filled with
    // zeilenListe's names.
    const QString t = geschehen(number, zeilen.size() > 1, vorhaben).arg(zeilenListe(zeilen));
    // A wasTun ending in a question goes after the numbered text, so the question comes last; any
    // other wasTun goes inside it, joined with a space.
    if (wasTun.trimmed().endsWith(QLatin1Char('?'))) return db::textWithNumber(number, t) + QLatin1Char(' ') + wasTun.trimmed();
    // An empty wasTun leaves the bare sentence about the rows.
    return db::textWithNumber(number, wasTun.isEmpty() ? t : t + QLatin1Char(' ') + wasTun.trimmed());
}

QString textZeilenListe(const QStringList& zeilen)
{
    // The naming of rows, for callers that word their own message.
    return zeilenListe(zeilen);
}

QString textZeileVeraltet(int number, const QString& zeile, Vorhaben vorhaben, Danach danach)
{
    // One row, with the advice textWasTun picks for its error, the intended action and what the
    // window did.
    return textZeilenVeraltet(number, {zeile}, vorhaben, textWasTun(number, vorhaben, danach));
}
