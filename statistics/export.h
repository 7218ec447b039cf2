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

// The save dialog: given the filter and the preset name, the chosen path or
// "" when cancelled. Tests replace it.
using DateiDialog = std::function<QString(const QString& filter, const QString& vorgabe)>;
void setDateiDialog(DateiDialog d);

// Opening a written workbook with the desktop's program. Tests replace it.
using Oeffner = std::function<void(const QString& datei)>;
void setOeffner(Oeffner o);

inline const QString kFilterAccess = QStringLiteral("Access Datenbank (*.mdb)|*.mdb");
inline const QString kFilterExcel = QStringLiteral("Excel Tabelle (*.xls)|*.xls");

// Asks for a file that does not exist yet: an existing one gives "Es muß eine
// noch nicht existierende Datei angegeben werden" and the dialog again; cancel
// gives "Es fand kein Export statt" and "".
QString NeueDateiWaehlen(const QString& filter, const QString& vorgabe);

// ---- Access -----------------------------------------------------------------
struct Feld {
    QString name;
    int groesse = 50;
};

// The engine's name rules: not blank, at most 64 characters, no leading
// blank, none of . ! ` [ ] and no control characters.
bool NameZulaessig(const QString& name);

// A new table in an export database: asks `neuerName` (with the error 3010 or
// 3125 that refused the last name) for another name until one is accepted;
// neuerName returning "" gives up (false).
bool TabelleAnlegen(db::Database& ziel, QString& name, const QList<Feld>& felder,
                    const std::function<QString(int fehler, const QString& alterName)>& neuerName);

// Writes the rows into the table: the cell texts as given; a text longer than
// its field gets "Eintrag zu groß" when zuGrossErsetzen, otherwise error 3163.
void ZeilenSchreiben(db::Database& ziel, const QString& tabelle, const QList<Feld>& felder,
                     const QList<QStringList>& zeilen, bool zuGrossErsetzen);

// Creates the Access file under a temporary name, lets `fuellen` write into
// it and renames it to `pfad` when that succeeded; on any failure no file is
// left. `fuellen` returns false to give up without a file.
bool AccessDateiSchreiben(const QString& pfad, const std::function<bool(db::Database&)>& fuellen);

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
};
// Returns true when a file was written.
bool ExportAccess(const ListenExport& e);
bool ExportExcel(const ListenExport& e);

// The Access fields of the selected-entries list, by column header.
QList<Feld> FelderAusgewaehlt(const QStringList& kopf);

}  // namespace statistik
