// Finding entry of the feedback window as plain functions: what the detail
// fields show for an order, the checks of a report and the writing of the
// reported values into the order's row.
#pragma once

#include <QString>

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

// Where a report was stored.
enum class Ablage {
    Zeile,      // in the row the record set read for the order (it shows the stored values)
    Anderswo,   // the order stands in another row of the table now; the record set's row is old
    Nirgends,   // no order of that key is planned any more: nothing written
};

// Writes the report into the order of rs that bookmark names, found by its
// key (rs's row only while the database row still holds that order), in
// the order Rückmeldung, Verbal, Befund, PlanZeit, Materialmenge,
// Kostenstelle, Materialcode, Text, Bemerkung; an empty or non-numeric time
// or quantity is stored as "0,0". Leaves rs on that order. Errors of the
// database (a value too long, a held database) reach the caller and
// nothing is written.
Ablage SaveRueckmeldung(db::Recordset& rs, const db::Bookmark& bookmark, const Eingabe& e);

// What the user is told when the order shown is no longer planned.
QString AuftragFehltText(const db::Recordset& rs);

}  // namespace rueckmeldung
