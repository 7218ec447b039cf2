// Reading tables of an "Access" file for the imports: an SQLite database in
// the form the program's exports write, or a real Access (Jet) file read
// through mdbtools' libmdb. Both are opened read-only and never changed.
// libmdb runs in the reading helper (core/hilfsprozess.h): a damaged Jet
// file that crashes it or runs without end is reported as no database. An
// SQLite file is read on a worker thread with a connection of its own, its
// rows in pieces, while the program waits under the waiting window; a file
// SQLite cannot read is reported in the program's words with its name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "core/hilfsprozess.h"
#include "exchange/accessdatei.h"

struct sqlite3;

namespace exchange {

enum class Dateiart { Unbekannt, SQLite, Jet };

// A value of a text column is read up to one character past its field, and
// at least this many and one more, so that a report can quote a value that
// does not fit as the file holds it.
constexpr int kZitatLaenge = 60;

// One table read whole: column names and sizes (characters; 0 for a memo or
// a non-text column) and the rows in stored order, Null as an invalid QVariant.
struct ImportTabelle {
    QString name;
    QStringList spalten;
    QList<int> groessen;
    QList<QVariantList> zeilen;
    Dateiart art = Dateiart::Unbekannt;   // the file it came from

    // The column of that name without regard to case, -1 when there is none.
    int spalte(const QString& name) const;
};

// A damaged exchange file is 3049 with the description "Die Datei '<name>'
// kann nicht gelesen werden: <why>."; the windows say it in the frame of a
// damaged file (textRahmen: what became of the work, what to do).

// The description of error 3343 for a chosen import file that is no
// database the program reads (damaged, or of another kind, or grund: a
// sentence saying why); it names the file and says that the program's own
// database is not concerned.
QString TextKeineImportdatei(const QString& path, const QString& grund = QString());

// The kind of file by its first bytes; the file is opened without waiting
// on it (never on the GUI thread: the functions below call it on their
// worker thread). 3024 the file is missing, 3051 it cannot be read or is no
// plain file. A Jet file whose size is no whole number of its pages (2048
// bytes for Jet 3, 4096 for later versions, as its header gives), a file cut
// short, is refused as damaged (3049, the words of a damaged SQLite file)
// before any of it is read.
Dateiart DateiartVon(const QString& path);

// A chosen import file that is no plain file (a folder, a named pipe, a
// device) is refused before anything opens it, told by its kind alone:
// 3051 naming it. 3024 when it is missing. Called by every function below
// before it reads.
void ImportDateiPruefen(const QString& path);

// An SQLite file is whole when its size is the page count times the page
// size its header gives and its pages pass SQLite's own check; a file cut
// short or otherwise damaged is refused before any of its rows is read,
// with 3049 "Die Datei '<name>' kann nicht gelesen werden: die Datei ist
// beschädigt." (the words of a damaged Jet file as well). The table list
// and the rows check both, the form its size (the pages follow before the
// rows), the delete command both before it drops anything.
// SqliteDateiPruefen makes the check on the open connection h to the file
// at path, inside its read transaction (one of its own when h has none),
// with seiten its pages too (they are read once, at SQLite's speed); the
// engine's errors meanwhile in the words of the functions below.
void SqliteDateiPruefen(sqlite3* h, const QString& path, bool seiten);

// The file's own tables in their stored order; the engines' system tables
// ("MSys...", "sqlite_...") are never listed. Errors as db::DbError: 3024 the
// file is missing, 3051 it is no plain file, 3343 no database, 3049 a
// damaged database. art, when given, tells which kind of database it is.
QStringList Tabellen(const QString& path, Dateiart* art = nullptr);

// The form of the table whose name is in the file's table list (compared
// without regard to case; 3078 when there is none): name, columns and
// sizes. From an SQLite file its column list alone, before any row is read;
// a Jet file is read whole by the helper, its rows come with the form.
ImportTabelle TabellenForm(const QString& path, const QString& table);

// On a worker thread: the rows of the table whose form TabellenForm gave,
// handed over in pieces in stored order (a table without rowid along its
// primary key), with their number first. The columns must still be those
// of the form (3343 otherwise).
void ZeilenLesen(const QString& path, const ImportTabelle& form, core::Lieferung& lieferung);
// The same under the waiting window: each piece is given to speichern on
// the calling thread as it comes. 3059 when the user cancels.
void ZeilenEinlesen(const QString& path, const ImportTabelle& form,
                    const std::function<bool(core::Zeilenstueck&)>& speichern);

// Form and rows together, the whole table in memory.
ImportTabelle TabelleLesen(const QString& path, const QString& table);

// A table of an SQLite file as a question about it names it: its name, its
// root page in the file, its columns and a digest of its rows (of a Jet
// file, the name alone). A table is the one named while the table under
// its name holds those columns and rows and no other table holds them at
// its root page (renamed, with a copy under its old name); a table read
// with the file rebuilt since (other root pages) still is.
struct Tabellenkennung {
    QString name;
    qint64 wurzel = 0;
    QStringList spalten;
    QByteArray inhalt;
};
// The tables of that name (the file's own table list, without regard to
// case) as they are now, on a worker thread under the waiting window; 3078
// with TextTabelleWeg for one that is no longer there. Asked before the
// tables are dropped: a file the program cannot write (a Jet file, one
// write-protected) is refused here, before any question, with 3027 and
// the words of TextNurLesbar or TextSchreibgeschuetzt.
QList<Tabellenkennung> TabellenKennungen(const QString& path, const QStringList& tables);

// Drops tables of an SQLite file in one transaction, on a worker thread
// under the waiting window; a Jet file is read-only (3027, TextNurLesbar). Each is dropped
// only while it is still the table named (checked inside the transaction);
// otherwise none is: 3078 with TextTabelleWeg for one no longer there, or
// with TextTabelleUmbenannt for one renamed, 3197 with TextTabelleErsetzt
// for another table under its name. verbleib, when given, gets the names
// under which the tables named stand now (a renamed one under its new
// name, none for one gone or replaced).
void TabellenLoeschen(const QString& path, const QList<Tabellenkennung>& tables, QStringList* verbleib = nullptr);
QString TextTabelleWeg(const QString& path, const QString& table);
QString TextTabelleUmbenannt(const QString& path, const QString& table, const QString& neu, bool andereUnterDemNamen);
QString TextTabelleErsetzt(const QString& path, const QString& table);

// Writing into an exchange file that exists: SQLite writes it in place,
// by its own atomic commit, so that the file is whole however the writing
// ends (a journal or write-ahead log that a failed or cut-off write leaves
// beside it is SQLite's way back, taken by the next program that opens the
// file). Both run on a worker thread under the waiting window.
// TabellenZumSchreiben: the file's tables, read as its writer reads them
// (a write another program left unfinished taken back first); the file is
// checked whole. 3027 for a file the program cannot write (TextNurLesbar,
// TextSchreibgeschuetzt), 3260 for one another program holds, otherwise
// the errors of Tabellen.
QStringList TabellenZumSchreiben(const QString& path);
// Writes table name with its columns and rows into the file in one
// transaction. ersetzen: a table of that name was there when the user was
// asked, and is replaced (one another program dropped meanwhile needs no
// replacing); without it, a table of that name that another program made
// meanwhile refuses the write (3010). Another program that holds the file
// (a transaction of its own, a lock) is 3260 naming it; one that only has
// it open shares it, as SQLite shares a file. A full or failing disk 3026,
// 3043; a file or folder the program cannot write 3027; "Abbrechen" 3059.
// Whatever fails, nothing of the table is in the file.
void TabelleInDateiSchreiben(const QString& path, const QString& name, const QList<Spalte>& spalten,
                             const QList<QVariantList>& zeilen, bool ersetzen);
// "Die Datei '<name>' ist eine Access-Datei im Jet-Format: …": the program
// reads such a file, and never writes it.
QString TextNurLesbar(const QString& path);
// A file the program cannot write into: the file itself write-protected
// (ordner false), or the folder beside it, where a write needs the
// journal, write-protected or on a write-protected disk (schreibgeschuetzterDatentraeger).
QString TextSchreibgeschuetzt(const QString& path, bool ordner, bool schreibgeschuetzterDatentraeger = false);

// Inside the reading helper: the Jet file read in that process
// ("jet-tabellen" path | "jet-tabelle" path table), the answer as bytes for
// the program.
QByteArray JetHilfsantwort(const QStringList& args);
void JetHilfsprozessBegrenzen(const QStringList& args);

}  // namespace exchange
