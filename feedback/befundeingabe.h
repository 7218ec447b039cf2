// Finding entry of the feedback window as plain functions: what the detail
// fields show for an order, the checks of a report and the writing of the
// reported values into the order's row.
#pragma once

#include <QString>
#include <optional>

#include "db/recordset.h"
#include "feedback/auftragsbaum.h"

namespace rueckmeldung {

// Entries of the two lists: "Repariert", "Fehler", "Storniert", "" and
// "Instandhaltung", "Produktion", "".
QStringList MeldungsCodes();
QStringList VerbalEintraege();
// The list index shown for a stored Befund / Verbal; -1: no selection.
int MeldungsCodeIndex(const QString& befund);
int VerbalIndex(const QVariant& verbal);

// What the detail fields show for the current row of an order record set.
struct Anzeige {
    QString identNr, jahr, woche, objekt, anweisung, kostenstelle, material, intervall, status;
    int meldungsCode = -1;
    int verbal = -1;
    QString zeit, menge, text, bemerkung;
};
inline const char* kNichtMehrIdent = "Diese Komponente existiert nicht mehr";
Anzeige AnzeigeWerte(const db::Recordset& rs, const Komponenten& komp);

// The reported values as the user entered them.
struct Eingabe {
    int meldungsCode = -1;   // index in MeldungsCodes(); -1 none
    int verbal = -1;         // index in VerbalEintraege(); -1 none: Verbal not written
    QString zeit, menge, kostenstelle, material, text, bemerkung;
};

// The message that refuses the report ("" when it may be saved) and which
// box is at fault (1 quantity, 2 time). The quantity is checked first.
struct Pruefung {
    QString meldung;
    int feld = 0;
};
Pruefung PruefeEingabe(const Eingabe& e);
// True when the entered values differ from those shown for the stored row.
bool EingabeGeaendert(const Eingabe& e, const Anzeige& a);

// The key of an order: TeIndex, Woche, Jahr, Objekt, Anweisung; and its
// values in the current row of an order record set.
QStringList AuftragsSchluesselFelder();
QVariantList AuftragsSchluessel(const db::Recordset& rs);

// Writes the report into the order of rs that bookmark names, found by its
// key (in the row read while that still holds the order, else in the one
// row that holds it now), in the order Rückmeldung, Verbal, Befund,
// PlanZeit, Materialmenge, Kostenstelle, Materialcode, Text, Bemerkung; an
// empty or non-numeric time or quantity is stored as "0,0". Leaves rs on
// that order. Returns 0, or, when nothing was written because another
// program deleted the order (errRecordDeleted) or changed it
// (errRecordChanged: the row read holds another order now, or the order
// stands twice), that number. Other errors of the database (a value too
// long, a held database) reach the caller and nothing is written.
int SaveRueckmeldung(db::Recordset& rs, const db::Bookmark& bookmark, const Eingabe& e);

// The order of the current row of rs as the window shows it:
// "Pumpe, Woche 2016--05, Objekt 000100 / Anweisung 0010" (the component's
// name from komp); the same for an order's key (AuftragsSchluesselFelder).
QString AuftragsName(const db::Recordset& rs, const Komponenten& komp);
QString AuftragsName(const QVariantList& schluessel, const Komponenten& komp);

// The report while the list has orders but none is chosen (after a refused
// command the window stands on no order): what to choose.
inline const char* kKeinAuftragGewaehlt =
    "Kein aktueller Datensatz: Wählen Sie in der Liste den Auftrag, dessen Befund Sie zurückmelden wollen.";

// A command of the window on the order shown that another program's change
// refused, and what became of that order once the window read tree and list
// anew. Stornieren: the click on an order that reports it "Storniert" at
// once; it brings no entries of the user's, only the order clicked.
enum class Auftragsbefehl { Zurueckmelden, ISAuftrag, Stornieren };
struct Verbleib {
    bool neuGelesen = false;                  // the window read anew (else it shows what it showed)
    std::optional<QVariantList> schluessel;   // the key the order holds now; none: deleted, or changed
    QString name;                             // then: the order under that key, as the window names it
    bool gezeigt = false;                     // it is the list's current order again, with the entries typed for it
    bool eingabenVerworfen = false;           // typed entries that the window no longer shows
    // The order's component got a new number, with its orders: its name as
    // the window showed it ("" when that is not what happened).
    QString komponenteUmnummeriert;
};
// What the user is told: the order as it was shown (auftrag), that nothing
// was stored (no repair order made), where the order is now and what to do;
// in the one frame with the number. When its component got a new number,
// that is what is said first, in the words of the protocol window.
QString AuftragVeraltetText(int number, const QString& auftrag, Auftragsbefehl befehl, const Verbleib& v);

}  // namespace rueckmeldung
