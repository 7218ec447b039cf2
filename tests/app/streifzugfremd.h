// What the walk's other program does to a row behind the windows
// (streifzugfremd.cpp), planned through a connection of its own to the
// program's database and run by qortest::anderesProgrammSchreibt.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "tests/support/eingriff.h"
#include "tests/support/testsupport.h"

namespace streifzug {

class Zufall;

// What it does, with what refers to the row by its key:
//   Umgeschluesselt:  the row's key changes to one no row holds, and what
//                     names it by that key follows;
//   Geloescht:        the row goes (a component with its positions and
//                     orders; an order sometimes with its week);
//   Verschoben:       the table rebuilt with new rows first: the rows keep
//                     their order under other rowids;
//   Ersetzt:          it goes, and another row takes its rowid;
//   Umgebaut:         every row of the table takes the rowid of the row after
//                     it, the last the first's;
//   AlterSchluesselBelegt: renumbered as Umgeschluesselt, and another record
//                     (other values) written under the old key;
//   NeuGeschrieben:   it goes, and another record (other values) is written
//                     under its key, at a new rowid;
//   FeldGeaendert:    a column the windows show (a name, a text, a report, a
//                     user's level) gets another value; key and rowid stay.
// A tree's entry with entries below it is renumbered, not deleted; where a
// table has no column besides its key (the maintenance-free periods), a
// change that needs one is made as the nearest one that does not.
enum class Fremdart {
    Geloescht,
    Umgeschluesselt,
    Verschoben,
    Ersetzt,
    Umgebaut,
    AlterSchluesselBelegt,
    NeuGeschrieben,
    FeldGeaendert,
};
constexpr Fremdart kAlleFremdarten[] = {Fremdart::Geloescht,     Fremdart::Umgeschluesselt,       Fremdart::Verschoben,
                                        Fremdart::Ersetzt,       Fremdart::Umgebaut,              Fremdart::AlterSchluesselBelegt,
                                        Fremdart::NeuGeschrieben, Fremdart::FeldGeaendert};
QString inWorten(Fremdart a);

struct FremdeAenderung {
    Fremdart art;                                  // as made (see above)
    QList<qortest::FremdeAnweisung> anweisungen;   // one transaction
    QSet<QString> tabellen;                        // the tables it changes, in lower case
    QString worte;                                 // in words, for the protocol
};

// Plans what another program does to the row with key k (streifzugquellen.h)
// of tabelle, with choices and new rows' numbers from zufall and nummer.
// False when there is nothing to change: no such row, an object's heading
// line, no free key.
bool planeFremdeAenderung(Zufall& zufall, int& nummer, const QString& tabelle, const QString& k, Fremdart art,
                          FremdeAenderung* aenderung);

}  // namespace streifzug
