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

// Writes the entries with these keys (stored FileIndex, in export order; a key
// without a row is skipped) into the new file ziel: ExportObjekte, or with
// mitPositionen ExportAuftraege with an entry row ("1") followed by its
// positions ("2", by Objekt and Anweisung). Empty values are stored as Null.
// Errors as db::DbError (3204 when ziel exists); no file is left on failure.
// Returns the number of rows written.
int ExportKomponentenAccess(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                            const Fortschritt& fortschritt = {});

// The Excel twin: 19 columns, or 32 with mitPositionen; with kopfzeilen row 1
// holds the headers and row 2 stays empty. Returns the data rows written.
int ExportKomponentenExcel(db::Database& db, const QStringList& keys, const QString& ziel, bool mitPositionen,
                           bool kopfzeilen, const Fortschritt& fortschritt = {});

// The fixed headers of the two Excel layouts.
QStringList ExcelKoepfe(bool mitPositionen);

}  // namespace exchange
