// Errors of the database engine: every error carries the engine's number and
// a German description, as the windows show them in their messages.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace db {

enum ErrorNumber : int {
    errGeneral = 3000,
    errInvalidPath = 3044,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errReadOnly = 3027,
    errDatabaseInUse = 3045,
    errTableExists = 3010,
    errSyntaxInExpression = 3075,
    errSyntaxInCriterion = 3077,
    errTableNotFound = 3078,
    errFieldTooSmall = 3163,
    errRecordDeleted = 3167,
    // A record another program changed (its key, or another record in its
    // place) since it was read: a write by its key refused.
    errRecordChanged = 3197,
    errDatabaseExists = 3204,
    errOperationNotSupported = 3251,
    errLocked = 3260,
    errItemNotFound = 3265,
    errUnrecognizedFormat = 3343,
    errInvalidName = 3125,
    // Reading a file through a helper program: the helper is missing, the
    // file is damaged, the reading ran past its time limit or was cancelled.
    errIsamNotFound = 3170,
    errDatabaseCorrupt = 3049,
    errTimeout = 3234,
    errCancelled = 3059,
};

class DbError : public std::exception {
public:
    DbError(int number, QString description)
        : number_(number), description_(std::move(description)), what_(description_.toStdString())
    {
    }
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    std::string what_;
};

// What the command that met an error was about. The description of a
// failure of the moment says accordingly what became of the user's work.
enum class Vorhaben {
    Speichern,     // storing what the window holds: nothing stored, the input kept
    Aendern,       // a change with no input to keep (rename, paste, new entry,
                   // planning, booking, import): nothing changed
    Loeschen,      // nothing deleted
    Lesen,         // opening, refresh, search, picker, print, login: nothing
                   // read, the window as it was
    Oeffnen,       // a window that does not open, or lists emptied because
                   // their read failed: nothing read (the sentence before it
                   // says what became of the window)
    NichtGeoeffnet,  // opening a window that shows what is stored: nothing
                     // read, and no window opened
    Optionen,      // options applied and taken back: the old ones hold
    Exportieren,   // nothing exported
    Kopieren,      // nothing copied
    Drucken,       // a print to a file: nothing printed, no file left
};

// What became of the user's work when a command met a failure, in the
// words for what the command was about: "Es wurde nichts gelöscht.", …
QString textFolge(Vorhaben vorhaben);

// The standard description of an error number; %1 is replaced by arg.
// For the failures of the storage under a database (3260 another program
// holds it, 3045 another program has it open, 3026 the disk is full, 3043
// the disk fails) arg is the file (its name is shown, never its folder),
// and the description says what happened, what became of the user's work
// (for the command's vorhaben) and what to do, in the same words wherever
// it comes from.
QString errorDescription(int number, const QString& arg = QString(), Vorhaben vorhaben = Vorhaben::Speichern);
// The storage failure behind an SQLite result code: errLocked, 3026 or
// 3043; 0 for any other code.
int storageError(int sqliteCode);
// The storage failure behind a failed write of a file (err: the system's
// error number of the write, path: the file): 3026 the disk is full, 3043
// the disk fails; 0 for any other cause. A disk without a free block is
// full whatever the write reported.
int fileStorageError(int err, const QString& path);
// Whether an error is no fault of the program but of the moment: another
// program holds the database (3260, 3045), the disk is full (3026) or fails
// (3043), or another program deleted (3167) or changed (3197) the row a
// window read. Their descriptions say what happened and what to do.
bool isMomentError(int number);
// Whether a write or delete by a row read found its record no more: another
// program deleted it (3167) or changed its key or put another record in its
// place (3197). Nothing was written then.
bool isStaleRecord(int number);
// The one frame in which every window shows such an error, whatever frame
// it gives its other errors: the description and its number,
// "… noch einmal (Fehler 3260)." A text already in the frame stays as it is.
QString textWithNumber(int number, const QString& description);
// The message of an error as the command that met it shows it, for every
// formatter of error messages: a failure of the moment (isMomentError) in the
// one frame, its description worded for the command's vorhaben; empty for
// any other error, which keeps the frame of its window.
QString momentText(int number, const QString& description, Vorhaben vorhaben);
// The same for a window that shows its other errors by their bare
// description: momentText, else the description.
QString descriptionText(int number, const QString& description, Vorhaben vorhaben);
[[noreturn]] void raise(int number, const QString& arg = QString());
// Any error as a database error, with its number and description: itself
// for a DbError, 7 "Nicht genügend Speicher" when memory ran out, else
// errGeneral with the error's own text.
DbError asDbError(const std::exception_ptr& error);

}  // namespace db
