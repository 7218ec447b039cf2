// "Access" files written by the program: an SQLite database under the chosen
// name (.mdb), readable by any SQLite tool. Its tables have plain column types
// (VARCHAR(n) for a text of n characters, so that a reader can take the size
// back from the declared type) and no collation of this program's own.
//
// AccessDateiSchreiber writes such a file under a temporary name in the target
// folder and renames it into place only when finish() succeeds; a writer that
// is destroyed unfinished removes its temporary file, so a failed export
// leaves no file behind. An existing file is never overwritten: finish() and
// the constructor refuse with error 3204. A journal or write-ahead log that
// a file of the target's name left beside it when it went belongs to no
// file: it goes before the new file takes the name, so that nobody rolls
// it back into, or reads it over, the new file.
//
// Shared by the component exports and by every other export that writes
// "Access" tables (statistics lists, positions of one component).
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace exchange {

struct Spalte {
    QString name;
    int groesse = 50;          // characters
    bool leerErlaubt = true;   // false: NOT NULL CHECK (<> '')
};

class AccessDateiSchreiber {
public:
    // Refuses (db::DbError 3204) when ziel exists; creates the temporary file.
    explicit AccessDateiSchreiber(const QString& ziel);
    ~AccessDateiSchreiber();
    AccessDateiSchreiber(const AccessDateiSchreiber&) = delete;
    AccessDateiSchreiber& operator=(const AccessDateiSchreiber&) = delete;

    // Creates table name (validated and quoted) with the columns and prepares
    // the insert of a row; a later call switches to another table.
    void tabelle(const QString& name, const QList<Spalte>& spalten);
    // One row for the current table, one value per column; an invalid or null
    // QVariant is stored as Null.
    void zeile(const QVariantList& werte);
    // Commits, closes and renames the file into place.
    void finish();

    const QString& ziel() const { return ziel_; }

private:
    void exec(const char* sql);
    [[noreturn]] void fehler(const QString& wo);
    void finalize();

    QString ziel_;
    QString temp_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    int spaltenZahl_ = 0;
    bool fertig_ = false;
};

// The statements of an exchange table: its CREATE TABLE (name validated and
// quoted; VARCHAR(n) per column) and the INSERT of one row; 3125 for a name
// the engine does not take.
QString TabellenAnweisung(const QString& name, const QList<Spalte>& spalten);
QString EinfuegeAnweisung(const QString& name, int spaltenZahl);
// Binds one row's values to the INSERT (an invalid or null QVariant as Null)
// and runs it; SQLite's result code.
int ZeileEinfuegen(sqlite3_stmt* insert, const QVariantList& werte, int spaltenZahl);

// A name that the engine takes as a table name: 1 to 64 characters, no
// control characters and none of . ! ` [ ] ", not starting with a blank and
// not "sqlite_..." .
bool GueltigerTabellenname(const QString& name);

// True when both paths name the same existing file (canonical path or the
// same device and inode, so links and other spellings count as the same).
bool DieselbeDatei(const QString& a, const QString& b);

// True when path is the program's database or one of its monthly copies
// ("QOR_yyyyMM.mdb" in the program folder).
bool IstProgrammdatenbank(const QString& path);

}  // namespace exchange
