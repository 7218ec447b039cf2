// An order week as a question shows it to the user before a command
// deletes, books or plans it anew: how many orders it has, how many of them
// are reported, and a fingerprint of every value of its rows. The command
// reads it again inside its transaction; when another program has changed
// the week while the question waited (stored a report, added, moved or
// deleted an order), the two differ, nothing is written, and the question
// is asked again with what the week holds now.
#pragma once

#include <QByteArray>
#include <QString>

namespace db {
class Database;
}

namespace planung {

struct Wochenstand {
    qint64 auftraege = 0;          // orders of the week, maintenance-free ones included
    qint64 zurueckgemeldet = 0;    // of them reported (Rückmeldung set and other than "N")
    qint64 ausserhalb = 0;         // orders outside maintenance-free windows (KeineWartung "N")
    qint64 offenAusserhalb = 0;    // of these, not reported
    QByteArray pruefsumme;         // every value of every row; the rows' order and place do not count

    bool operator==(const Wochenstand& o) const
    {
        return auftraege == o.auftraege && pruefsumme == o.pruefsumme;
    }
    bool operator!=(const Wochenstand& o) const { return !(*this == o); }
};

// The week's orders (Jahr, Woche) as the database holds them now: inside a
// transaction, as the write that follows will find them.
Wochenstand WochenstandLesen(db::Database& db, const QString& jahr, const QString& woche);

// "12 Aufträge, davon 3 zurückgemeldet" ("1 Auftrag", "keine Aufträge";
// without the reported part when none is).
QString AuftraegeInWorten(const Wochenstand& s);

// What the user is told before the question comes again: "Die Woche
// <woche> wurde inzwischen von einem anderen Programm geändert; <nichts>.
// Sie hat jetzt 12 Aufträge, davon 3 zurückgemeldet." woche names the week
// as the question does, nichts says what was not done ("es wurde nichts
// gelöscht").
QString WocheGeaendertText(const QString& woche, const QString& nichts, const Wochenstand& jetzt);

}  // namespace planung
