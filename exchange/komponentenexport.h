// Export of plant structure entries (components and folders, a folder as one
// row) into a new "Access" file (tables ExportObjekte / ExportAuftraege) or a
// new Excel workbook (sheet "ExportObjekte"). Plain functions over the
// database; the main window's commands choose the entries and the file.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace exchange {

// Progress of a long run: done of total rows.
using Fortschritt = std::function<void(int done, int total)>;

inline const QString kTabelleObjekte = QStringLiteral("ExportObjekte");
inline const QString kTabelleAuftraege = QStringLiteral("ExportAuftraege");

// The export columns of ProtokollKopf: its fields in table order without
// FileIndex, FileAbove and Katalog; "Text" as "Name".
QStringList KopfFelder(db::Database& db);          // source names
QStringList PositionsFelder(db::Database& db);     // ProtokollPositionen without TeNummer

// What the window showed of the entries to export, for the export to tell
// whether a key still names the entry the user chose: their names, in the
// order of the keys. ausgelassen, when given, gets a line for each entry
// left out ("'name': why").
struct Gezeigt {
    QStringList namen;
    QStringList* ausgelassen = nullptr;
};

// The entries of keys that an export would leave out now: gone (no row under
// the key: deleted, or its key changed), or, with namen, holding another
// name than the window showed (renamed, or another entry put under the
// key). One line each, "'name': why".
QStringList NichtExportierbar(db::Database& db, const QStringList& keys, const QStringList& namen);

// Writes the entries with these keys (stored FileIndex, in export order)
// into the new file ziel: ExportObjekte, or with mitPositionen
// ExportAuftraege with an entry row ("1") followed by its positions ("2",
// by Objekt and Anweisung). Each entry is read as the database holds it when
// it is written; an entry NichtExportierbar names is left out (and named in
// gezeigt.ausgelassen). Empty values are stored as Null. Errors as
// db::DbError (3204 when ziel exists); no file is left on failure. Returns
// the number of rows written.
int ExportKomponentenAccess(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                            const Fortschritt& fortschritt = {}, const Gezeigt& gezeigt = {});

// The Excel twin: 19 columns, or 32 with mitPositionen; with kopfzeilen row 1
// holds the headers and row 2 stays empty. Returns the data rows written.
int ExportKomponentenExcel(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                           bool kopfzeilen, const Fortschritt& fortschritt = {}, const Gezeigt& gezeigt = {});

// The fixed headers of the two Excel layouts.
QStringList ExcelKoepfe(bool mitPositionen);

}  // namespace exchange
