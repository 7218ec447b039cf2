// The layouts of the protocol listing and the structure listing of the main
// window: page headers, the component block and the position line. They are
// composed through PrinterF::instance(); a page line k has its top at
// k x TextHeight("O").
//
// Block and row layouts return the number of page lines they used, or 0 when
// they do not fit on the rest of the page (then nothing is printed and the
// caller starts a new page with its header and calls again). A caller that
// finds a block too big even for a fresh page calls once more with
// bolKappen true: the block is then printed cut off at its bottom limit and
// counts at least one line, so that the print goes on.
//
// Errors pass on to the calling print command.
#pragma once

#include <QString>

namespace db {
class DataControl;
}

// True when the row handled last by Print_Protokoll_Zeile was an object
// heading that was printed. Kept from call to call, from one component and
// one print job to the next; false when the program starts.
extern bool bolLetzteZeileObjekt;

namespace print {

// "               Blatt Nr.  3": the page number with a blank in its sign position.
QString BlattNrText(int seite);
// "   Gedruckt : " followed by the current date and time (dd.MM.yyyy hh:mm:ss;
// at midnight the date alone).
QString GedrucktText();

}  // namespace print

// Header of a protocol listing page on lines intzeile to intzeile + 5: title,
// page number, print date, rule, two lines of column heads, rule. Returns 7
// whatever intzeile is. DataCurr is not read.
int Print_Protokoll_Kopf(int intzeile, db::DataControl& DataCurr);

// Header of a structure listing page on lines 1 to 3: the centred title,
// page number, print date and a rule.
void Print_ProtokollStruktur_Kopf();

// The component block of the protocol listing from line Zeile + 1: a rule of
// "***", "Komponente:" with the folder path strOrdner, "\" and the name in
// bold, an empty line, four rows of master data (those chosen in the options)
// and, when chosen, the maintenance-free weeks. DataCurr stands on the
// component's ProtokollKopf row and is not moved. Returns p + 7 (p + 8 with
// the weeks line), p the lines of the path, or 0 when it does not fit.
int Print_Protokoll_Komponente(db::DataControl& DataCurr, int Zeile, const QString& strOrdner,
                               bool bolKappen = false);

// One protocol position on line Zeile: an object heading (Anweisung "0000")
// as the bold object line, after an empty line (Zeile goes up by one) unless
// the row before was a printed heading; any other row as one line of columns
// with the instruction text word-wrapped. Moves the record set to the next
// row when the row was printed and returns its lines, else 0. On an error
// "Schwerer Fehler: " and the step reached are shown, and the error passes on.
int Print_Protokoll_Zeile(db::DataControl& DataCurr, int& Zeile, bool bolKappen = false);
