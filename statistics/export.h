// Writing the statistics out: the choice of a new file, an "Access" file (an
// SQLite database under the chosen .mdb name, plain column types, no
// collation of this program's own) and an Excel workbook (.xlsx through
// libxlsxwriter). Both are written under a temporary name and renamed into
// place only when complete; an existing file is never written into.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "statistics/statistik.h"

class QWidget;

namespace statistik {

// Opening a written workbook with the desktop's program. Tests replace it.
using Oeffner = std::function<void(const QString& datei)>;
void setOeffner(Oeffner o);

inline const QString kFilterAccess = QStringLiteral("Access Datenbank (*.mdb)");
inline const QString kFilterExcel = QStringLiteral("Excel Tabelle (*.xlsx)");

// Asks for a file that does not exist yet through the exports' save dialog
// (exchange::NeueDateiWaehlen: an existing one gives the message and the
// dialog again); cancel gives "Es fand kein Export statt" and "".
QString NeueDateiWaehlen(const QString& filter, const QString& vorgabe);

// ---- Access -----------------------------------------------------------------
struct Feld {
    QString name;
    int groesse = 50;
};

// Finds the name of a new export table: while the name is not allowed
// (3125) or taken (3010), asks `neuerName` for another one; "" gives up (false).
bool TabellenNameFinden(QString& name, const std::function<bool(const QString&)>& vergeben,
                        const std::function<QString(int fehler, const QString& alterName)>& neuerName);

// ---- Excel ------------------------------------------------------------------
// One sheet: its name, the captions (written into row 1 when kopfzeilen,
// with the data from row 3) and the rows of cell values (QString or a number).
struct Blatt {
    QString name;
    QStringList kopf;
    bool kopfzeilen = false;
    std::function<bool(QVariantList& zeile)> naechsteZeile;   // false after the last row
};
// Writes the workbook under a temporary name and renames it into place;
// throws db::DbError on failure (no file is left).
void ExcelDateiSchreiben(const QString& pfad, const Blatt& blatt);

// The steps around a written workbook: "Die Statistik wurde exportiert", then
// "Excel-Tabelle jetzt aufrufen?" and, on Yes, the desktop opens it.
void NachExcelExport(const QString& pfad);

// ---- the statistics lists -------------------------------------------------
// The two exports of a result list, with every question and message.
// tabellenFelder: the fields of the Access table (name and size per column);
// tabellenName: the table's first name; effort lists rename a taken name with
// "Geplant(n)", the list of selected entries asks for another name.
struct ListenExport {
    const Statistikliste* liste = nullptr;
    QList<Feld> felder;
    QString tabelle;                 // Access table name / Excel sheet name
    QString blatt;
    QString vorgabeAccess, vorgabeExcel;
    bool ausgewaehlteEintraege = false;
    QString fehlerEinleitung = QStringLiteral("Es ist ein Fehler aufgetreten. ");
    // When set, the fields come from here once the file is chosen (their
    // sizes read from the database), and a failure is reported as the export's.
    std::function<QList<Feld>()> felderLesen;
};
// Returns true when a file was written.
bool ExportAccess(const ListenExport& e);
bool ExportExcel(const ListenExport& e);

// The Access fields of the selected-entries list, by column header.
QList<Feld> FelderAusgewaehlt(const QStringList& kopf);

}  // namespace statistik
