// The order sheet layouts: page header and footer, the component block and
// the order line. They print through PrinterF::instance() at absolute page
// lines (line k has its top at k × TextHeight("O")) and return the number of
// lines they used, or 0 when their content did not fit (then nothing of it
// was printed and the caller starts a new page and calls again). The object
// heading line is Print_AnweisungsObjektZeile (print/anweisungsobjektzeile.h).
//
// Errors pass on to the print command, which decides through printerErrors.
#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace print {

class Komponentenpfade;

// The planning window's group-change fields, as the order print sets them
// from the options before it prints; each holds a field name of Auftrag or
// is empty. The header of the list of components without maintenance prints
// strWartungsfreieWocheKommentar in brackets when it is not empty.
struct KopfwechselFelder {
    QString strKopfwechsel;
    QString strKopfWechselBetriebsZustand;
    QString strKopfWechselMaterial;
    QString strKopfWechselKST;
    QString strKopfWechselKomponente;
    QString strKopfWechselLokalisierung;
    QString strKopfWechselLaufweg;
    QString strKopfWechselMehrfach;
    bool bolWartungsfreieWochePublic = false;
    QString strWartungsfreieWocheKommentar;
};

// The centred group-change text of the header's title line for the order
// row `DataCurr` stands on.
QString KopfwechselText(const db::Recordset& DataCurr, const KopfwechselFelder& kw);

// The page header on lines 1 to 7: title, group change, page number, print
// date, trade, week and year, column heads between two rules. Reads the
// current row of DataCurr (an order row) and does not move it.
void Print_AnweisungsKopf(const QString& txtWoche, const QString& txtJahr, const db::Recordset& DataCurr,
                          const KopfwechselFelder& kw);

// The footer at the bottom of the page: rule, signature fields, legend and
// the planned time summed so far; then fills the rest of the page.
void Print_AnweisungsFusszeile(double Zeitaufwand);

// The component block for the current row of DataCurr (a record set over
// ProtokollKopf that has just been searched for the component) from line
// Zeile on: a rule of asterisks, "Komponente: " with the path and name in
// bold, and the master-data fields chosen in the options. Returns p + 6 (p
// the lines of the path), or 0 when 14 or fewer lines remain below Zeile or
// the path does not fit. A component that was not found prints
// "Komponente wurde nicht gefunden" and returns 3. With `abschneiden` (on a
// fresh page, where waiting for more room is pointless) a path that does not
// fit is printed as far as it goes.
int Print_AnweisungsKomponente(const db::Recordset& DataCurr, int Zeile, const Komponentenpfade& pfade,
                               bool abschneiden = false);

// The order line for the current row of DataCurr (an order row) from line
// Zeile on: instruction number, text, safety note, persons, operating state,
// interval, planned time, remarks line or material, weekday tick line. The
// values stand under their heads, never left of them (a value wider than
// its column moves those after it right); the material code ends two
// blanks before its quantity at least, its column taking the room of its
// widest part, or of the whole code, where the line has it; the tick line's
// underscores end at the page's edge. The safety note and the material code
// are printed whole, wrapped in their columns; the row takes as many lines
// as its longest column. Adds the
// planned time to Zeitaufwand and moves DataCurr to the next row. Returns
// the lines used, or 0 when the row does not fit above a bottom reserve of
// 6 lines (nothing printed, nothing changed). With `abschneiden` a row that
// does not fit is printed as far as it goes.
int Print_AnweisungsZeile(db::Recordset& DataCurr, int Zeile, double& Zeitaufwand, bool abschneiden = false);

// The weekday tick line of a short-term interval code ("1T", "WT", "2T",
// "3T", "5T", "7T"); empty for every other code.
QString Wochentagszeile(const QString& intervall);

}  // namespace print
