// Import of plant structure entries (and their protocol positions) from a
// table of the export form (ExportObjekte / ExportAuftraege) into one folder
// of the plant structure. Plain functions over the database; the main
// window's commands choose the file and refresh tree and list afterwards.
#pragma once

#include <QString>
#include <QStringList>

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
// vorgabe. A number outside the range of whole numbers counts as none.
QString Zahlregel(const QVariant& v, int stellen, const QString& vorgabe);

// The form check: every import column exists (without regard to case) with
// the size of its field in the database. Throws db::DbError 3265 with the
// first column that is missing or differs.
void PruefeForm(db::Database& db, const ImportTabelle& t, bool mitPositionen);

struct ImportErgebnis {
    int zeilen = 0;          // rows of the table
    int fehler = 0;          // rows not taken over (duplicates, skipped positions)
    int identGeleert = 0;    // IdentNr cleared because another component has it
    QStringList neu;         // keys of the entries made, in order
};

// Adds every entry row of t as a new entry ("O": folder, else component) to
// the folder ordner (a stored key or a root key), named by the name rule
// ("Pumpe", "Pumpe( 2)", ...), with its master data; with mitPositionen each
// position row becomes a position of the entry made last. All in one
// transaction: an unexpected error changes nothing and is thrown.
// Requires a passed PruefeForm.
ImportErgebnis ImportKomponenten(db::Database& db, const QString& ordner, const ImportTabelle& t, bool mitPositionen,
                                 const Fortschritt& fortschritt = {});

// The closing message of a run.
QString ImportMeldung(const ImportErgebnis& r, bool mitPositionen, int& style);

}  // namespace exchange
