// Error reports of the start-up and of the explorer operations, worded exactly
// as the program shows them (the blanks differ between them on purpose), and
// ShowErrorAborted for the operations that give up an action.
//
// A failure of the moment (another program holds the database, the disk is
// full or fails, a row changed meanwhile: db::isMomentError) is shown by
// every report in the one frame, "<description> (Fehler 3260).", worded for
// what the command was about (db::Vorhaben; each report names the one it
// mostly serves as its default), never in the frames below.
#pragma once

#include <QString>
#include <QStringList>

#include "db/dberror.h"

using db::Vorhaben;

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

// A file that is damaged or no database the program reads, in the same
// frame as a failure of the moment: what happened (naming the file), what
// became of the user's work (for vorhaben), what to do, and the number.
// 3343 with the engine's description of the program's database ("Nicht
// erkanntes Datenbankformat '<path>'.", raised when QOR.mdb or another
// database the program opens is damaged), 3049 with the description of a
// file that cannot be read ("Die Datei '<name>' kann nicht gelesen werden:
// <why>.", a cut import file). Empty for any other error and description
// (a reader that words its file's damage itself keeps its words).
QString textDateiBeschaedigt(int number, const QString& description, Vorhaben vorhaben);
// The start's message for a damaged QOR.mdb (3343): the program ends.
QString textStartBeschaedigt(const QString& description);
// The start's message for a QOR.mdb missing in the program folder (3024),
// with the monthly copies beside it, newest first: the program ends.
QString textStartFehlt(const QString& ordner, const QStringList& monatskopien);
// The one frame for the formatters below: a failure of the moment
// (db::momentText), else a damaged file (textDateiBeschaedigt); empty for
// any other error, which keeps the frame of its window.
QString textRahmen(int number, const QString& description, Vorhaben vorhaben);

// "Datenbank konnte nicht exklusiv geöffnet werden. Datenbank wird wahrscheinlich gerade benutzt"
QString textDatabaseInUse();
// Any other error of the start and of the user windows: "Fehler Nummer: 3024.  Beschreibung: ..."
QString textStartError(int number, const QString& description, Vorhaben vorhaben = Vorhaben::Speichern);
// Refresh of tree and list: "Fehler Nummer: 3078. Beschreibung: ..."
QString textRefreshError(int number, const QString& description, Vorhaben vorhaben = Vorhaben::Lesen);
// ShowErrorAborted: "Fehler Nummer: 3021 Beschreibung: ... <action>. Aktion wurde abgebrochen";
// a failure of the moment: "<action>. <description> (Fehler 3260)."
QString textErrorAborted(int number, const QString& description, const QString& strAktion,
                         Vorhaben vorhaben = Vorhaben::Aendern);
// An unexpected error (resizing a catalog window, a print, an error that
// leaves a command): "Es ist ein Fehler aufgetreten. Fehler Nummer: 6  Beschreibung: ..."
QString textUnexpectedError(int number, const QString& description, Vorhaben vorhaben = Vorhaben::Aendern);

// Reports, in style 16, the error being handled in the caller's catch block
// together with the action that was given up (a sentence without a full stop).
void ShowErrorAborted(const QString& strAktion, Vorhaben vorhaben = Vorhaben::Aendern);
void ShowErrorAborted(const QString& strAktion, int number, const QString& description,
                      Vorhaben vorhaben = Vorhaben::Aendern);

// Reports, in style 16, the error being handled in the caller's catch block
// as an unexpected error (textUnexpectedError).
void ShowUnexpectedError(Vorhaben vorhaben = Vorhaben::Aendern);

// A write, delete or copy that another program's change refused: the row
// was deleted (3167) or changed (3197) since the window read it. Whether an
// error is one of these two:
bool istZeileVeraltet(int number);
// The message: zeile names the row as the window shows it; the text says
// that nothing was stored, deleted or copied, and what to do, in the one
// frame with the number.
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
// The rows named as these messages name them: "'A'", "'A' und 'B'",
// "'A', 'B' und 'C'"; a long list names its first rows.
QString textZeilenListe(const QStringList& zeilen);
