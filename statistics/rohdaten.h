// The raw-data export: the booked feedback of one year between two weeks,
// row by row, onto the sheet "Rohdaten" of a new workbook.
#pragma once

#include <QString>
#include <QStringList>

#include "statistics/statistik.h"

namespace db {
class Database;
}

namespace statistik {

// The 21 headers and the archive fields behind them.
QStringList RohdatenKopf();
QStringList RohdatenFelder();

enum class RohdatenErgebnis {
    Exportiert,
    WocheVonFalsch,   // focus into the first week box
    WocheBisFalsch,   // focus into the last week box
    BisVorVon,
    JahrFalsch,
    KeinArchiv,       // the window stays open
    KeineDaten,
    Abgebrochen,      // the file dialog was cancelled; the window stays open
};

// The command "E&xportieren (Excel)": pads the boxes (written back), checks
// them, and exports with every message and question.
RohdatenErgebnis RohdatenExportieren(db::Database& db, QString& jahr, QString& vonWoche, QString& bisWoche,
                                     const Fortschritt& f = {});

}  // namespace statistik
