// The older database format: its nine tables in "OldQor.mdb", the readers of
// its text files (one field per line, Windows-1252 or UTF-8, CR LF) and the
// conversion of its plant structure into the live ProtokollKopf.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace db {
class Database;
class DbError;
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

struct Leseergebnis {
    qint64 datensaetze = 0;   // complete records read
    qint64 fehler = 0;        // records whose store failed (counted once each)
    // Records refused because a value is longer than its field of the old
    // table or a line is longer than 1 MB, and values the conversion will
    // cut or refuse, each naming the record (its number in the file), the
    // line and the field.
    QStringList abgelehnt;
    QStringList hinweise;
};

// Appends the records of the text file (its bytes) to table of the old
// database, in one transaction (a failure of the file itself changes nothing).
// The encoding is the whole file's: UTF-8 where every line is valid UTF-8
// and one holds a UTF-8 sequence (its byte order mark dropped),
// Windows-1252 where none does; a file of both is refused whole with
// kTextdateiBeschaedigt (TextKodierungGemischt), naming a line of each. A
// line whose value has not the form of its field (a number: digits, blanks
// around them) refuses the file whole with kTextdateiBeschaedigt, naming
// the line, and, where it would explain the value, a line missing or one
// too many before it (which keep the count whole and shift the values
// between).
// A file that does not end with a whole record (its line count no multiple
// of the table's fields, or its last line without a line break) or that
// holds a zero byte is refused whole with kTextdateiBeschaedigt: with one
// field per line a missing or extra line cannot be told from a cut end.
// Every value is checked against the size of its field in the old table as
// the database declares it: a record with a value that does not fit is not
// stored, counted as failed and named. With live, the values that the
// conversion copies into the plant structure are checked against the sizes
// there as well (named in hinweise; the record is stored).
// Throws db::DbError for an unknown table.
// The file is read record by record on a worker thread while the records are
// stored here under the waiting window; a line longer than 1 MB makes its
// record fail (the rest of such a line is skipped with "Abbrechen" heard
// all along). Cancelled by the user (3059): nothing is stored.
Leseergebnis Lesen(db::Database& alt, const QString& table, const QByteArray& inhalt, db::Database* live = nullptr);
Leseergebnis Lesen(db::Database& alt, const QString& table, QIODevice& datei, db::Database* live = nullptr);
// The file at path, opened by the reading thread; a file that cannot be
// read, and one that is no plain file, is refused with 75 naming it
// (TextNichtLesbar).
Leseergebnis Lesen(db::Database& alt, const QString& table, const QString& path, db::Database* live = nullptr);

// A text file refused whole: the error number and the descriptions, each
// naming the file (without its folder) and the line.
constexpr int kTextdateiBeschaedigt = 3049;
QString TextMittenImDatensatz(const QString& name, const QString& table, qint64 zeilen, int felder, int imLetzten);
QString TextOhneZeilenende(const QString& name, qint64 zeile);
// A line whose value has not the form of its field (form: "eine Zahl …"),
// and what before it would have shifted it there: a line missing, one too
// many, either, or (at the first line, or where no neighbouring field has
// the value's form) nothing.
enum class Verschoben { Nicht, Fehlt, ZuViel, FehltOderZuViel };
QString TextFalscheForm(const QString& name, const QString& table, qint64 zeile, qint64 satz, const QString& feld,
                        const QString& form, const QString& wert, Verschoben davor);
// A file whose lines are partly UTF-8 and partly not: the first line of each
// (bom: the first UTF-8 is the byte order mark at its start).
QString TextKodierungGemischt(const QString& name, qint64 utf8Zeile, qint64 fremdeZeile, bool bom);
QString TextMitNullzeichen(const QString& name, qint64 zeile);

// "Die Datei '<name>' kann nicht gelesen werden: <grund>.", the file named
// as the other imports name it (without its folder).
QString TextNichtLesbar(const QString& path, const QString& grund);

// The description of error 3343 for a damaged "OldQor.mdb" (or one that is
// no database): it names the file, says that QOR.mdb is not concerned and
// what to do. AltdateiFehler gives an error 3343 or 3049 about
// "OldQor.mdb" (its name in the description) these words; any other error
// stays as it is.
QString TextAltdateiBeschaedigt();
db::DbError AltdateiFehler(const db::DbError& e);
// The description of error 3024 for an "OldQor.mdb" moved away or deleted
// while the window that read it is open.
QString TextAltdateiFehlt();

// The closing message of a reading: "n von insgesamt m Datensätzen importiert",
// followed by the refused records and the hints, when there are any.
QString Lesemeldung(const Leseergebnis& r);

// "&NeuProt": empties the live plant structure with its protocol positions
// and planned orders, and HilfsTabelle of the old database, in one
// transaction over both files: both change or neither (also when another
// program only reads OldQor.mdb, or the disk fails half-way). A held file
// is named in the error (3260); a failing disk names both (3026, 3043). Repair orders (Erfassung) and the booked feedback archives stay; the
// counter row is left one above the highest key that booked feedback still
// uses (1 when none), so that no new entry takes such a key.
void NeuProt(db::Database& live, db::Database& alt);
// The question asked before NeuProt; it names what is emptied and what stays.
QString NeuProtFrage();

// Result of a conversion.
struct Umwandlung {
    int eintraege = 0;          // entries made (folders, components, templates)
    qint64 ersterSchluessel = 1;   // the key of the first entry made
    int koepfe = 0;             // old headers read
    int uebersprungen = 0;      // headers not converted (a value too long for its field)
    QStringList gruende;        // per skipped header: which one and why
    int gekuerzt = 0;           // names cut to the size of the field Text
    int identGeleert = 0;       // identification numbers left out because another component has it
};

// Progress of a run: done of total old headers.
using Fortschritt = std::function<void(int done, int total)>;

// "&Verarbeiten": headers become a folder with a component of the same name
// under the plant root, Zusatz rows further components in that folder,
// designations templates under the template root (Katalog "0" in the plant,
// "1" for templates); each component and template gets its HilfsTabelle row.
// Keys are consecutive in that order and start at 1, or above every key that
// a protocol position, a planned order or a booked feedback still refers to.
// The header's IdentNr goes onto its component only (folders, Zusatz
// components and templates get none); a number that an earlier component of
// the run has already is left out and counted. Designations are found by
// Schluessel and Kennzeichen without regard to case. Names longer than the
// field Text are cut; a header with a year, week, cost centre or IdentNr too
// long for its field is skipped with its Zusatz rows, counted and named.
// Refused (3022) when the live ProtokollKopf holds rows. One transaction
// over both databases, as NeuProt.
Umwandlung Verarbeiten(db::Database& live, db::Database& alt, const Fortschritt& fortschritt = {});

// The closing message of a conversion and its style (0, or 48 when headers
// were skipped).
QString Verarbeitungsmeldung(const Umwandlung& u, int& style);

}  // namespace exchange::altformat
