// The position buffer (table ProtokollPositionenBuffer): positions copied in
// one protocol window and pasted into the same or another protocol. One
// table for all protocol windows; a copy replaces what was there.
#pragma once

#include <QList>
#include <QString>

#include "db/recordset.h"

namespace db {
class Database;
class DbError;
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
// that order, field by field, as read; an empty value is stored as " ". One
// transaction, and only rows that still hold what rs read for them (key and
// values, Recordset::changedSinceRead): a row another program deleted
// (errRecordDeleted), or changed, renumbered or whose key another record
// holds now (errRecordChanged), copies nothing at all, and veraltet, when
// given, names that row (PositionsName). Returns the number of rows copied;
// rs stays on its row.
int PufferKopieren(db::Database& db, db::Recordset& rs, const QList<db::Bookmark>& zeilen, QString* veraltet = nullptr);

struct Einfuegeergebnis {
    int puffer = 0;          // rows in the buffer
    int abgewiesen = 0;      // refused: duplicate pair or refused by the row rules
    bool leer = false;       // the buffer was empty (and said so)
    bool fehler = false;     // another error: nothing was written (and it was said)
    // The protocol's component renumbered, replaced or deleted
    // (errRecordChanged, errRecordDeleted): nothing was written, it was
    // said, and the protocol window follows it to its new key (umnummeriert)
    // or closes; 0 otherwise.
    int komponenteWeg = 0;
    bool umnummeriert = false;
};

// What becomes of the protocol window whose component has gone.
inline const QString kProtokollSchliesst = QStringLiteral("Das Protokollfenster wird geschlossen.");
// What becomes of a paste and the window when the component was renumbered.
inline const QString kNichtsEingefuegtProtokollFolgt =
    QStringLiteral("Es wurde nichts eingefügt. Das Protokollfenster zeigt die Komponente jetzt unter ihrer neuen Nummer; "
                   "fügen Sie dort noch einmal ein.");

// Pastes every buffer row into the protocol of rs (a record set over the
// component's positions) through the row rules, in one transaction: a row
// whose pair exists, or that the rules refuse, is counted and left out; any
// other error writes nothing and is reported ("Fehler Nummer: ..."), rs and
// the state as they were. Says "Der Puffer is leer"; the count message
// (MeldungEingefuegt) is the caller's, once the grid shows the rows. rs is
// read again after a paste.
Einfuegeergebnis PufferEinfuegen(db::Database& db, db::Recordset& rs, ProtokollZustand& zustand,
                                 const planung::Intervalltabellen& tabellen);

// The count message of a paste.
QString MeldungEingefuegt(const Einfuegeergebnis& e);

// The report of a database error in the row commands (style 16):
// "Fehler Nummer: " number "  Beschreibung: " description.
QString MeldungFehlerNummer(const db::DbError& e, db::Vorhaben vorhaben = db::Vorhaben::Aendern);

}  // namespace protokoll
