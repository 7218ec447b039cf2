// Import of plant structure entries (and their protocol positions) from a
// table of the export form (ExportObjekte / ExportAuftraege) into one folder
// of the plant structure. Plain functions over the database; the main
// window's commands choose the file and refresh tree and list afterwards.
#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"

namespace db {
class Database;
}

namespace exchange {

inline const QString kMeldungFormKomponenten =
    QStringLiteral("Diese Tabelle hat nicht die geforderte Form! Um eine Tabelle der richtigen From zu erhalten, "
                   "exportieren Sie eine beliebige Komponente und benutzen Sie diese Tabelle.");

// The number rule: a number (decimal comma) cut to its integer part, with
// leading zeros to at least stellen digits; otherwise, empty text included,
// vorgabe. A number outside the range of whole numbers, or (groesse > 0) one
// whose digits do not fit a field of groesse characters, counts as none.
QString Zahlregel(const QVariant& v, int stellen, const QString& vorgabe, int groesse = 0);

// The name rule of the entries imported into one folder: a name the folder
// holds already (without regard to case) gets the first free suffix
// "( 2)", "( 3)", ...; a name is cut so that it fits a field of groesse
// characters together with its suffix.
class Namensregel {
public:
    explicit Namensregel(int groesse);
    // A name the folder holds.
    void belegen(const QString& name);
    // The name an entry called basis gets; it is taken from then on. Throws
    // db::DbError when no number up to six digits is free.
    QString eindeutig(const QString& basis);

private:
    int groesse_;
    QSet<QString> vergeben_;   // case-folded
    // Per case-folded cut name and number of digits: the first number not
    // yet found taken.
    QHash<QPair<QString, int>, int> naechste_;
};

// The form check: every import column exists (without regard to case) with
// the size of its field in the database. Throws db::DbError 3265 with the
// first column that is missing or differs.
void PruefeForm(db::Database& db, const ImportTabelle& t, bool mitPositionen);

// The target of an import is a root or a folder that is still there
// (kopf::OrdnerVorhanden); name: the folder as the window shows it.
QString MeldungOrdnerFehlt(const QString& name);
// The same in the frame of a stale row, with its number (db::errRecordDeleted,
// db::errRecordChanged) and, gelesen, for a window that has read anew.
QString MeldungOrdnerFehlt(const QString& name, int nummer, bool gelesen);

// The line of a report for a number that does not fit its field, and for
// a negative one where a count is wanted. The value is quoted as the file
// holds it (one longer than kZitatLaenge characters with its first ones
// and "…").
QString ZahlPasstNicht(const QString& feld, const QString& wert, const QString& eingesetzt);
QString ZahlNegativ(const QString& feld, const QString& wert, const QString& eingesetzt);
// Cuts a copied text to a field of groesse characters (0: no limit); true
// when it was longer. The line of a report for such a text.
bool TextKuerzen(QString& text, int groesse);
QString TextGekuerzt(const QString& feld, int groesse);
// Appends a list to a report: a blank line, the title with the count, at
// most ten lines and how many more.
void ListeAnhaengen(QString& meldung, const QString& titel, const QStringList& zeilen);

struct ImportErgebnis {
    bool ordnerFehlt = false;   // the target folder is gone: nothing was imported
    int ordnerFehler = 0;       // then why: db::errRecordDeleted, or db::errRecordChanged (another
                                // key, other values, or another record under its key)
    int zeilen = 0;          // rows of the table
    int fehler = 0;          // rows not taken over (duplicates, skipped positions)
    int identGeleert = 0;    // IdentNr cleared because another component has it
    int identOhneRecht = 0;  // IdentNr left out: folders and templates carry none
    QStringList neu;         // keys of the entries made, in order
    // Per row (its number in the table): a value that was changed to fit its
    // field, and a row that was not taken over, with the reason.
    QStringList angepasst;
    QStringList nichtUebernommen;
};

// Adds every entry row of a table as a new entry ("O": folder, else
// component) to the folder ordner (a stored key or a root key), named by the
// name rule ("Pumpe", "Pumpe( 2)", ...), with its master data; with
// mitPositionen each position row becomes a position of the component made
// last (positions after a folder row, before the first entry row or after a
// refused one are skipped and counted). The record rules hold: IdentNr only
// on a plant component and unique among components, otherwise left out and
// counted. A number that does not fit its field is "no number" (the number
// rule's default; for persons "1", for planned time and material quantity
// "0", for a maintenance-free week empty); a copied text longer than its
// field is cut; both are named in the result. When ordner is no longer a
// folder (nor a root), or (gezeigt) its row no longer holds the folder as
// the window showed it (explorer::abweichung), nothing is written and
// ordnerFehlt is set.
// The rows come in pieces, all inside the caller's transaction: an
// unexpected error is thrown, and the caller's rollback leaves nothing.
// Requires a passed PruefeForm; form gives the columns.
class KomponentenImport {
public:
    KomponentenImport(db::Database& db, const QString& ordner, const ImportTabelle& form, bool mitPositionen,
                      const explorer::Gezeigt* gezeigt = nullptr);
    ~KomponentenImport();
    KomponentenImport(const KomponentenImport&) = delete;
    KomponentenImport& operator=(const KomponentenImport&) = delete;
    // The next rows of the table; false when no more are wanted (the folder
    // is gone: nothing was written).
    bool zeilen(const QList<QVariantList>& stueck);
    // After the last row: the counter row goes on after the keys used.
    ImportErgebnis ende();

private:
    struct Lauf;
    std::unique_ptr<Lauf> lauf_;
};

// The rows of t imported in one transaction of its own.
ImportErgebnis ImportKomponenten(db::Database& db, const QString& ordner, const ImportTabelle& t, bool mitPositionen);

// The rows of the file's table (form: its checked form) read on a worker
// thread and imported piece by piece as they come, under the waiting window
// with the rows stored of the rows to come; one transaction, committed when
// every row is read. Cancelled (3059) or failed: nothing is stored. An
// empty table gives zeilen 0.
ImportErgebnis KomponentenEinlesen(db::Database& db, const QString& ordner, const QString& datei, const ImportTabelle& form,
                                   bool mitPositionen, const explorer::Gezeigt* gezeigt = nullptr);

// The closing message of a run.
QString ImportMeldung(const ImportErgebnis& r, bool mitPositionen, int& style);

}  // namespace exchange
