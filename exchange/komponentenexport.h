// Export of plant structure entries (components and folders, a folder as one
// row) into a new "Access" file (tables ExportObjekte / ExportAuftraege) or a
// new Excel workbook (sheet "ExportObjekte"). Plain functions over the
// database; the main window's commands choose the entries and the file.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "explorer/ExplorerGezeigt.h"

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

// An entry an export left out, as the window showed it, and why:
// db::errRecordDeleted when it has gone, db::errRecordChanged when it stands
// under another key now, or its row holds another name, folder or
// identification number (another entry put under its key).
struct Ausgelassen {
    QString name;
    int fehler = 0;
};

// What the window showed of the entries to export, for the export to tell
// whether a key still names the entry the user chose (explorer::Gezeigt: key,
// name, folder, kind, identification number; the list's further columns
// are exported as they are now): one per key, in the order of the keys.
// ausgelassen, when given, gets each entry left out.
struct Gezeigt {
    QList<explorer::Gezeigt> eintraege;
    QList<Ausgelassen>* ausgelassen = nullptr;
};

// The entries an export would leave out now (see Ausgelassen). Reads only.
QList<Ausgelassen> NichtExportierbar(db::Database& db, const QList<explorer::Gezeigt>& eintraege);

// Writes the entries with these keys (stored FileIndex, in export order)
// into the new file ziel: ExportObjekte, or with mitPositionen
// ExportAuftraege with an entry row ("1") followed by its positions ("2",
// by Objekt and Anweisung). Each entry is read as the database holds it when
// it is written, in one read transaction; an entry that no longer is the
// one shown (NichtExportierbar) is left out (and noted in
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
