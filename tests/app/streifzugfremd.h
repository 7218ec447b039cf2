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

// What it does (qortest::Eingriff), with what refers to the row by its key:
//   Umgeschluesselt: the row's key changes to one no row holds, and what
//                    names it by that key follows;
//   Geloescht:       the row goes (a component with its positions and
//                    orders; an order sometimes with its week);
//   Verschoben:      the table rebuilt with new rows first: the rows keep
//                    their order under other rowids;
//   Ersetzt:         it goes, and another row takes its rowid;
//   Umgebaut:        every row of the table takes the rowid of the row after
//                    it, the last the first's.
struct FremdeAenderung {
    qortest::Eingriff art;                         // a tree's entry with entries below it is renumbered, not deleted
    QList<qortest::FremdeAnweisung> anweisungen;   // one transaction
    QSet<QString> tabellen;                        // the tables it changes, in lower case
    QString worte;                                 // in words, for the protocol
};

// Plans what another program does to the row with key k (streifzugquellen.h)
// of tabelle, with choices and new rows' numbers from zufall and nummer.
// False when there is nothing to change: no such row, an object's heading
// line, no free key.
bool planeFremdeAenderung(Zufall& zufall, int& nummer, const QString& tabelle, const QString& k, qortest::Eingriff art,
                          FremdeAenderung* aenderung);

}  // namespace streifzug
