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

// What it does (qortest::Eingriff), with what refers to the row by its key
// following: a renumbered entry's positions, orders and the entries below
// it; a deleted component's positions and orders. An order is sometimes
// deleted with its whole week. A tree's entry with entries below it is
// renumbered, not deleted; where a table has no column besides its key
// (the maintenance-free periods), a change that needs one is made as the
// nearest one that does not. FeldGeaendert changes the column the windows
// show besides the key: a name, a text, a report (an order reported), a
// user's level; the other record of AlterSchluesselBelegt and
// NeuGeschrieben differs there. A user written before another is mostly
// that user's name in capitals.
struct FremdeAenderung {
    qortest::Eingriff art;                         // as made (see above)
    QList<qortest::FremdeAnweisung> anweisungen;   // one transaction
    QSet<QString> tabellen;                        // the tables it changes, in lower case
    QString worte;                                 // in words, for the protocol
    QString feld;                                  // the column a field change changes
};

// Plans what another program does to the row with key k (streifzugquellen.h)
// of tabelle, with choices and new rows' numbers from zufall and nummer.
// False when there is nothing to change: no such row, an object's heading
// line, no free key (worte then may say why). The plan (streifzugplan.cpp)
// reads through a connection of the walk's own.
bool planeFremdeAenderung(Zufall& zufall, int& nummer, const QString& tabelle, const QString& k, qortest::Eingriff art,
                          FremdeAenderung* aenderung);

}  // namespace streifzug
