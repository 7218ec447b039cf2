// Reading tables of an "Access" file for the imports: an SQLite database in
// the form the program's exports write, or a real Access (Jet) file read
// through mdbtools' libmdb. Both are opened read-only and never changed.
// libmdb runs in the reading helper (core/hilfsprozess.h): a damaged Jet
// file that crashes it or runs without end is reported as no database.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace exchange {

// One table read whole: column names and sizes (characters; 0 for a memo or
// a non-text column) and the rows in stored order, Null as an invalid QVariant.
struct ImportTabelle {
    QString name;
    QStringList spalten;
    QList<int> groessen;
    QList<QVariantList> zeilen;

    // The column of that name without regard to case, -1 when there is none.
    int spalte(const QString& name) const;
};

enum class Dateiart { Unbekannt, SQLite, Jet };
Dateiart DateiartVon(const QString& path);

// The file's own tables in their stored order; the engines' system tables
// ("MSys...", "sqlite_...") are never listed. Errors as db::DbError: 3024 the
// file is missing, 3343 no database.
QStringList Tabellen(const QString& path);

// Reads the table whose name is in the file's table list (compared without
// regard to case); 3078 when there is none.
ImportTabelle TabelleLesen(const QString& path, const QString& table);

// Drops tables of an SQLite file in one transaction; a Jet file is read-only
// (3027). Names are taken from the file's own table list.
void TabellenLoeschen(const QString& path, const QStringList& tables);

// Inside the reading helper: the Jet file read in that process
// ("jet-tabellen" path | "jet-tabelle" path table), the answer as bytes for
// the program.
QByteArray JetHilfsantwort(const QStringList& args);
void JetHilfsprozessBegrenzen(const QStringList& args);

}  // namespace exchange
