// The findings sheet of one order week: its layouts (page header, finding
// line, footer) and the print run that composes the pages. Plain functions
// over the print engine; the preview's recorded pages show what was printed.
#pragma once

#include <QString>
#include <functional>

class PrinterF;

namespace db {
class Database;
class Recordset;
}

namespace rueckmeldung {

// Page header on lines 1 to 7: titles, page number, print date, the week
// ("   Woche: " week "/" year) and the column heads between two rules.
void Print_Rueckmeldung_Kopf(PrinterF& P, int intSeite, const QString& txtWoche, const QString& txtJahr);

// One finding from the current row of DataCurr at page line Zeile: the
// order text in the text column, the remark in quotes below it with
// "Hinweis:", and the values from the first line on, each under its head
// (never left of it, and within its column, wrapped where it is wider);
// the material code broken after its hyphens, its parts whole where its
// column and the room the quantity leaves hold them, else broken where the
// column ends: nothing after it leaves its head. Text and remark are measured
// together before anything is printed: when they do not fit above the
// footer zone nothing is printed, the row stays current and 0 is returned.
// An empty text still gives one line with the codes. With `abschneiden` (a
// fresh page, where waiting is pointless) a finding taller than the page is
// printed as far as it goes. After printing, DataCurr moves to the next row
// and the number of lines used (at least 1) is returned.
int Print_Rueckmeldung_BefundZeile(PrinterF& P, db::Recordset& DataCurr, int Zeile, bool abschneiden = false);

// The legend at the bottom of the page; fills the rest of the page.
void Print_Rueckmeldung_Fusszeile(PrinterF& P);

// The component block and the object heading line of the order sheets, as
// the findings sheet uses them: each prints at page line `zeile` and returns
// the lines used, or 0 when it does not fit (nothing printed). On a fresh
// page (`frisch`) the component block must print and return lines.
struct BefundLayouts {
    std::function<int(const QString& teIndex, int zeile, bool frisch)> komponente;
    std::function<int(const QString& text, const QString& objekt, int zeile)> objektZeile;
};

inline const char* kKeineBefunde = "Keine Befunde für diese Planugswoche vorhanden";

// Prints (or previews) the findings of year and week: every order of that
// week with a finding, sorted by stored component name, object and
// instruction, under component blocks and object headings, with header and
// footer on every page. Without findings it says so and prints nothing. Printer errors are
// handled by the print engine's protocol. Returns true when the job ran to
// its end.
bool BefundeDrucken(PrinterF& P, db::Database& db, bool preview, const QString& jahr, const QString& woche,
                    const BefundLayouts& layouts);

}  // namespace rueckmeldung

namespace rueckmeldung {
// The order sheets' component block and object line for the findings print
// of the program's database (the component found in ProtokollKopf, its path
// from the plant tree).
BefundLayouts StandardLayouts(db::Database& db);
}  // namespace rueckmeldung
