// Error reports of the start-up and of the explorer operations, worded exactly
// as the program shows them (the blanks differ between them on purpose), and
// ShowErrorAborted for the operations that give up an action.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DbError;
}

// The error being handled: number and description of the exception that is
// current inside a catch block (a db::DbError, else a general error).
struct CurrentError {
    int number = 0;
    QString description;
};
CurrentError currentError();
// The same as a database error, for the reports that take one: commands
// catch every exception at their boundary (out of memory is number 7).
db::DbError currentDbError();

// "Datenbank konnte nicht exklusiv geöffnet werden. Datenbank wird wahrscheinlich gerade benutzt"
QString textDatabaseInUse();
// Any other error of the start: "Fehler Nummer: 3024.  Beschreibung: ..."
QString textStartError(int number, const QString& description);
// Refresh of tree and list: "Fehler Nummer: 3078. Beschreibung: ..."
QString textRefreshError(int number, const QString& description);
// ShowErrorAborted: "Fehler Nummer: 3021 Beschreibung: ... <action>. Aktion wurde abgebrochen"
QString textErrorAborted(int number, const QString& description, const QString& strAktion);
// An unexpected error (resizing a catalog window, a print, an error that
// leaves a command): "Es ist ein Fehler aufgetreten. Fehler Nummer: 6  Beschreibung: ..."
QString textUnexpectedError(int number, const QString& description);

// Reports, in style 16, the error being handled in the caller's catch block
// together with the action that was given up (a sentence without a full stop).
void ShowErrorAborted(const QString& strAktion);
void ShowErrorAborted(const QString& strAktion, int number, const QString& description);

// Reports, in style 16, the error being handled in the caller's catch block
// as an unexpected error (textUnexpectedError).
void ShowUnexpectedError();

// A write or delete that another program's change refused: the row was
// deleted (3167) or changed (3197) since the window read it. zeile names
// the row as the window shows it; the text says that nothing was stored,
// deleted or copied, and what to do, in the one frame with the number.
enum class Vorhaben { Speichern, Loeschen, Kopieren };
// Whether an error is one of these two.
bool istZeileVeraltet(int number);
// What the user does next: choose "Aktualisieren" (the window still shows
// what it read); look again at the window, which has read anew and shows
// what the database holds now; or close the dialog, which keeps the user's
// entries, and find what the database holds in the window behind it.
enum class Danach { Aktualisieren, Neugelesen, Schliessen };
QString textZeileVeraltet(int number, const QString& zeile, Vorhaben vorhaben, Danach danach = Danach::Aktualisieren);
// The advice of textZeileVeraltet alone ("Wählen Sie Aktualisieren, …").
QString textWasTun(int number, Vorhaben vorhaben, Danach danach);
// The same for one or several rows (named in one list), with the window's
// own advice: a sentence, or a question (then the number stands before it:
// "… Es wurde nichts gespeichert (Fehler 3197). Wollen Sie …?").
QString textZeilenVeraltet(int number, const QStringList& zeilen, Vorhaben vorhaben, const QString& wasTun);
