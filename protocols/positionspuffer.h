// The position buffer (table ProtokollPositionenBuffer): positions copied in
// one protocol window and pasted into the same or another protocol. One
// table for all protocol windows; a copy replaces what was there.
#pragma once

#include <QList>
#include <QString>

#include "db/recordset.h"

namespace db {
class Database;
}
namespace planung {
class Intervalltabellen;
}

namespace protokoll {

struct ProtokollZustand;

inline const QString kPufferTabelle = QStringLiteral("ProtokollPositionenBuffer");
inline const QString kMeldungPufferLeer = QStringLiteral("Der Puffer is leer");

// Deletes every row of the buffer.
void PufferLeeren(db::Database& db);

// Empties the buffer and copies the rows of rs given by their bookmarks, in
// that order, field by field; an empty value is stored as " ". One
// transaction. Returns the number of rows copied; rs stays on its row.
int PufferKopieren(db::Database& db, db::Recordset& rs, const QList<db::Bookmark>& zeilen);

struct Einfuegeergebnis {
    int puffer = 0;          // rows in the buffer
    int abgewiesen = 0;      // refused: duplicate pair or refused by the row rules
    bool fehler = false;     // another error: nothing was written
};

// Pastes every buffer row into the protocol of rs (a record set over the
// component's positions) through the row rules, in one transaction: a row
// whose pair exists, or that the rules refuse, is counted and left out; any
// other error writes nothing and is reported ("Fehler Nummer: ..."). Shows
// "Der Puffer is leer" or the count message. rs is read again afterwards.
Einfuegeergebnis PufferEinfuegen(db::Database& db, db::Recordset& rs, ProtokollZustand& zustand,
                                 const planung::Intervalltabellen& tabellen);

// The count message of a paste.
QString MeldungEingefuegt(const Einfuegeergebnis& e);

}  // namespace protokoll
