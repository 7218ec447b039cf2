// The protocol position (a row of ProtokollPositionen) and the rules that
// complete and normalise a row when it is saved through the protocol grid
// (typed rows, pasted rows, imported rows).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/gelesenersatz.h"

namespace db {
class Database;
class Recordset;
}
namespace planung {
class Intervalltabellen;
}

namespace protokoll {

// Messages of the protocol editing.
inline const QString kMeldungIntervall = QStringLiteral("Dieses Intervall ist nicht definiert");
inline const QString kMeldungBetriebszustand =
    QStringLiteral("Nur 'R'=in Ruhe, 'L'=in Lauf/Betrieb oder 'X'=egal sind erlaubt");
inline const QString kMeldungNumerisch = QStringLiteral("Nur numerische Zeichen erlaubt");
QString MeldungZuLang(int feldgroesse);   // "Höchstens " + size + " Zeichen erlaubt"

inline const QString kUeberschrift = QStringLiteral("0000");   // Anweisung of an object heading line
inline const QString kVorgabeIntervall = QStringLiteral("1W");

// One row, every field as text (Null reads as "").
struct Position {
    QString TeNummer, Objekt, Anweisung, Text, Ausfuehrender, Betriebszustand, AnzahlPersonen, Sicherheitshinweis,
        Intervall, Planzeit, MaterialCode, MaterialMenge, Intervalltyp;

    // The current row of rs (the edit buffer while a row is edited or added).
    static Position ausDatensatz(const db::Recordset& rs);
    // Writes into rs (in edit or add mode) every field whose text differs
    // from what rs holds; an untouched Null stays Null.
    void schreibeIn(db::Recordset& rs) const;
};

// State a protocol window keeps for its rows.
struct ProtokollZustand {
    QString Tag;                   // the component key (TeNummer of every row)
    qint32 lngLetztesObjekt = 0;   // Objekt of the last row written (0 for an empty protocol)
    qint16 intLetzteAnweisung = 0; // its Anweisung
    QString strVorgabeGewerk;      // the component's WIVerantwortlicher: default trade
    QString strName;               // the component's name as the window read it
    QString strIdentNr;            // its identification number, as last read (shown, never compared)
    // The component is its row: the row the window read (kopfRowid) and
    // the kind of record it was (a component, not a folder). Its master
    // data (name, number, cost centre...) may change under the open window,
    // in this program or another; its key may change with its positions.
    bool kopfGelesen = false;      // (false: the key alone is asked)
    QString strFileTyp;
    qint64 kopfRowid = 0;          // the row it was read from (0: not known)
    qint64 schema = -1;            // the database's schema mark before that read (-1: not known)
    qint64 positionRowid = 0;      // the row of one of its positions as read (0: none)
    std::optional<db::GelesenerSatz::Nachbar> kopfNachbar;   // another row of the table, read with it
};

// Positions belong to a component row: once the component is deleted or
// replaced (in another window or by another program) its protocol takes
// no more rows.
// name: the component as the window shows it; nummer, when given, the
// error (errRecordDeleted, errRecordChanged) said with it; zusatz what
// becomes of the window, a sentence after the text.
QString MeldungKomponenteFehlt(const QString& name, int nummer = 0, const QString& zusatz = QString());
// A position as the protocol window names it to the user:
// "Objekt 000010 / Anweisung 0010".
QString PositionsName(const QString& objekt, const QString& anweisung);
// The component renumbered by another program (this program never
// renumbers a component): "Die Komponente ... hat ... eine neue Nummer
// erhalten."; zusatz says what becomes of the command and the window; with
// a number, said as the refusal of a write.
QString MeldungKomponenteUmnummeriert(const QString& name, int nummer = 0, const QString& zusatz = QString());
// True when the row of the protocol's component exists, as the window read
// it (the same row, under the same key, of the same kind): a row under its
// key that another program filed meanwhile is not its component. Its
// master data may have changed. Otherwise shows the message above (style
// 48) unless quiet, and returns false.
bool KomponenteVorhanden(db::Database& db, const ProtokollZustand& zustand, bool still = false);
// The component's row as it stands now, by the one rule of
// db/gelesenersatz.h: the row read under its key, whatever its data; else,
// the table rebuilt (as its neighbour row tells), the one row under its key
// that holds the component as last read (kind, name, number); else the row
// read under another key (renumbered) when it holds the component as last
// read or a position read went with it to that key. A row under its key
// beside the row read renumbered, or after the row read has gone, is
// another record, however alike.
struct KomponenteJetzt {
    // 0 when it is there as read (its data may differ); errRecordChanged
    // when the row read stands under another key (renumbered: schluessel
    // holds the new key) or another record took its place or its key;
    // errRecordDeleted when neither the row read nor its key is there.
    int fehler = 0;
    QString schluessel;   // its key now; "" when deleted or replaced
    QString name, identNr, vorgabeGewerk;   // its data now (when schluessel is set)
    qint64 rowid = 0;                       // its row now (another one: the table was rebuilt)
    qint64 schema = -1;                     // the database's schema mark before this read
    std::optional<db::GelesenerSatz::Nachbar> nachbar;   // another row of the table, read with it
    bool umnummeriert() const { return fehler != 0 && !schluessel.isEmpty(); }
};
KomponenteJetzt KomponenteLesen(db::Database& db, const ProtokollZustand& zustand);
// The same as an error alone (KomponenteJetzt::fehler). Reads; says nothing.
int KomponenteVeraltet(db::Database& db, const ProtokollZustand& zustand);

// Empty: missing, or nothing but blanks.
bool IstLeer(const QString& s);

// The interval check: a non-empty code is upper-cased and must exist in
// Intervalle; an instruction line without a code gets "1W"; a code found sets
// Intervalltyp to its Typ. Returns "" or the refusal message.
QString PruefeIntervall(Position& p, const planung::Intervalltabellen& tabellen);

// Applies the row rules in their order (owner, object, numbering, operating
// state, persons, trade, interval, amounts, heading line). Returns "" when
// the row may be written, else the refusal message; a refused row keeps the
// changes made before the refusal. The state is not changed (see Merken).
QString Zeilenregeln(Position& p, const ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen);

// After a row was written: remember its object and instruction numbers.
void Merken(ProtokollZustand& zustand, const Position& p);

// The grid's save of the row being edited or added in rs: applies the row
// rules to it and checks every value against its field's size, shows a
// refusal with ShowMessage (style 48) and returns false,
// else writes the row (rs.update(); the database's errors such as 3022 for a
// duplicate key or 3163 for a text too long are thrown as db::DbError and
// leave the state as it was) and remembers its numbers.
bool ZeileSpeichern(db::Recordset& rs, ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen);

// The numbers of a position's fields in one record set, for saving many rows.
struct Positionsfelder {
    explicit Positionsfelder(const db::Recordset& rs);
    int nr[13];
};
// The same with the field numbers read once; with meldungen, a refusal is
// added there instead of shown (for a caller that writes in a transaction
// and says it once the transaction is over).
bool ZeileSpeichern(db::Recordset& rs, ProtokollZustand& zustand, const planung::Intervalltabellen& tabellen,
                    const Positionsfelder& n, QStringList* meldungen = nullptr);

}  // namespace protokoll
