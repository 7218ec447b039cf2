// The older database format: its nine tables in "OldQor.mdb", the readers of
// its text files (one field per line, Windows-1252, CR LF) and the
// conversion of its plant structure into the live ProtokollKopf.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace db {
class Database;
}

namespace exchange::altformat {

inline const QString kDateiname = QStringLiteral("OldQor.mdb");

// The fields of a table in file order; empty for a table that has no reader
// (HilfsTabelle) or no such table.
QStringList Felder(const QString& table);
// The nine tables.
QStringList Tabellen();

// Creates "OldQor.mdb" with its nine tables (text fields) at path; refuses an
// existing file (3204).
void ErzeugeDatenbank(const QString& path);
// Creates it in folder when it is missing there; true when it was created.
bool ErzeugeWennFehlt(const QString& folder);

// Windows-1252 bytes as text.
QString AusWindows1252(const QByteArray& bytes);

struct Leseergebnis {
    qint64 datensaetze = 0;   // complete records read
    qint64 fehler = 0;        // records whose store failed (counted once each)
    bool abgeschnitten = false;   // the file ended inside a record
};

// Appends the records of the text file (its bytes) to table of the old
// database, in one transaction (a failure of the file itself changes nothing).
// Throws db::DbError for an unknown table.
// The file is read record by record; a line longer than 1 MB makes its
// record fail.
Leseergebnis Lesen(db::Database& alt, const QString& table, const QByteArray& inhalt);
Leseergebnis Lesen(db::Database& alt, const QString& table, QIODevice& datei);

// The closing message of a reading: "n von insgesamt m Datensätzen importiert".
QString Lesemeldung(const Leseergebnis& r);

// "&NeuProt": empties the live plant structure with its protocol positions
// and planned orders, and HilfsTabelle of the old database, in one transaction each.
void NeuProt(db::Database& live, db::Database& alt);

// "&Verarbeiten": headers become a folder with a component of the same name
// under the plant root, Zusatz rows further components in that folder,
// designations templates under the template root (keys 1, 2, ... in that
// order; Katalog "0" in the plant, "1" for templates); each component and
// template gets its HilfsTabelle row. Refused (3022) when the live
// ProtokollKopf holds rows. One transaction on each database. Returns the
// number of entries made.
int Verarbeiten(db::Database& live, db::Database& alt);

}  // namespace exchange::altformat
