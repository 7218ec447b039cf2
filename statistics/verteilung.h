// The effort distribution of a trade: the planned minutes of the plant's
// positions whose trade matches a pattern (* and ?), spread over the 52 weeks
// of a year, shown as a print preview and offered as an Excel sheet.
#pragma once

#include <QString>
#include <array>

#include "anlage/intervalle.h"

class PrinterF;

namespace db {
class Database;
}

namespace statistik {

// Minutes per week; index 1 to 52 (0 unused).
using Wochen = std::array<double, 53>;

// One source row of the distribution.
struct VerteilungsZeile {
    QString Intervall, IntervallTyp, Planzeit, BezugsWoche, BezugsJahr;
};

// Adds the row's planned minutes to the weeks of year `jahr` (the year box's
// text, four digits). Throws error 94 for a Null spacing or frequency that the
// row needs, 13 for a text that is no number.
void VerteileAufwand(const VerteilungsZeile& z, const QString& jahr, const planung::Intervalltabellen& tabellen, Wochen& wochen);

// The positions of plant components whose trade matches the pattern (bound
// to the engine's LIKE), with reference week and year and interval given.
QList<VerteilungsZeile> VerteilungsZeilen(db::Database& db, const QString& muster);

// The whole command "An&zeigen" after its input checks: reads, spreads,
// previews through P, then offers the Excel sheet. Messages as the window
// shows them. Returns false when it ended before the preview.
bool AufwandsverteilungAnzeigen(db::Database& db, const QString& gewerk, const QString& jahr, PrinterF& P);

// Lays the page out in P (a job already begun with InitPrinter).
void VerteilungDrucken(PrinterF& P, const QString& gewerk, const QString& jahr, const Wochen& minuten);

// Writes the 52 weeks onto the sheet "Aufwandsverteilung je Gewerk", with the questions and messages.
bool VerteilungExportieren(const Wochen& minuten);

}  // namespace statistik
