// What another program (a colleague's SQLite tool, a script) does to a
// record between a window's read and the command that writes it (or while
// the command's question waits): deletes it, changes its key, puts rows
// before it (the table rebuilt, so that every row stands at another rowid
// and the record's old rowid holds another record), deletes it and puts
// another record at its rowid, rebuilds its table so that every row moves
// to another rowid, changes its key and puts another record under the old
// one, deletes it and writes another record under its key, changes a
// column the window shows and keeps the key, changes its key and puts a
// copy with every value under the old one (a twin), fills a column it held
// empty, renumbers the component it is or hangs on together with the
// positions, deletes the user logged in and writes him anew with his
// name and level, or deletes it and writes another record under its key
// that looks the same in the window (another value only in a column the
// window does not show). The statements run through
// qortest::anderesProgrammSchreibt, in a process of their own.
//   const qortest::Datensatz halle{QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), kHalle}}, QStringLiteral("Halle 1")};
//   QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), qortest::eingriff(fx.dbPath(), halle, qortest::Eingriff::Ersetzt)));
// planeEingriff tells besides where the record stands afterwards (its key
// then, or none) and what the changed column holds.
// A test that chooses the new key and values itself spells the change out
// (FremdeZeile):
//   qortest::FremdeZeile z{QStringLiteral("ProtokollPositionen"), QStringLiteral("[TeNummer] = ? AND [Anweisung] = ?"),
//                          {kPumpe, QStringLiteral("0010")}};
//   z.neuerSchluessel = QStringLiteral("[Anweisung] = '0015'");
//   QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, qortest::Eingriff::Umgeschluesselt));
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "tests/support/testsupport.h"

namespace db {
class Database;
}

namespace qortest {

// A record as a window shows it: its table, its key's columns with the
// values shown (the last column is the one another program changes; a key
// that several rows share, a week's orders, is the set of those rows), and
// the name by which the window calls it.
struct Datensatz {
    QString tabelle;
    QList<QPair<QString, QVariant>> schluessel;
    QString name;
    // Further columns that name the record besides its key (a component's
    // identification number): a copy, or another record put in its place,
    // gets a value of its own there too.
    QStringList eigen;
    // A column the window shows besides the key: the one another program
    // changes (FeldGeaendert), and in which another record put under the
    // key or at the rowid differs from the record. "Text" when empty and
    // the table has such a column outside the key; none when the key is
    // all the window shows (those changes are then left out).
    QString feld;
    // The value it gets there; a text of its own ("… (fremd)") when empty.
    QString feldwert;
    // A column the window does not show: the one in which another record
    // written under the key after the record was deleted differs from it
    // (GleichNeuGeschrieben). The last column of text outside the key,
    // feld and eigen when empty.
    QString verborgen;
    // The user logged in (the record a command of the own account works
    // on): another program may delete him and write him anew.
    bool angemeldet = false;
    // The window writes the whole row as it read it (a grid over the
    // table, a dialog of every field): a column it read empty and another
    // program filled meanwhile (LeerGefuellt) is a change of what it
    // writes. A window that writes some columns alone (a name, a type
    // over several entries) may write them after such a change.
    bool ganzeZeile = false;
    bool leer() const { return tabelle.isEmpty(); }
};
// The record's key in words: its values joined by "/" ("0000000002/000001/0010").
QString schluesselworte(const QStringList& werte);
QString schluesselworte(const Datensatz& d);

enum class Eingriff {
    Geloescht,         // the record deleted
    Umgeschluesselt,   // its key's last column given another value
    Verschoben,        // rows put before it: copies of it under new keys first, then every row again
    Ersetzt,           // deleted, and a copy under a new key put at its rowid
    Umgebaut,          // the table rebuilt without new rows: every row takes the rowid of the row after it
                       // (the last the first's), none keeps its own
    AlterSchluesselBelegt,   // its key changed as Umgeschluesselt, and another record (other values) put under
                             // the old key
    NeuGeschrieben,    // deleted, and another record (other values) written under its key, at a new rowid
    FeldGeaendert,     // a column the window shows (Datensatz::feld) given another value, key and rowid kept
    Zwilling,          // its key changed as Umgeschluesselt, and a copy with every value of it put under the old key
    LeerGefuellt,      // a column of it that held nothing (NULL) given a value, key and rowid kept (a record
                       // whose window writes the whole row, Datensatz::ganzeZeile)
    KomponenteUmgeschluesselt,   // the component it is or hangs on (a plant row, a position's TeNummer) given
                                 // another key, together with its positions and the rows under it
    AngemeldeterNeu,   // the user logged in (Datensatz::angemeldet) deleted and written anew at his rowid, with
                       // his name and level and another password
    GleichNeuGeschrieben,   // deleted, and another record written under its key at a new rowid, holding the same
                            // values in every column the window shows, another one in a column it does not show
                            // (Datensatz::verborgen)
};
// What a command's record meets between the window's read and the write.
constexpr Eingriff kAlleEingriffe[] = {Eingriff::Geloescht,      Eingriff::Umgeschluesselt,       Eingriff::Verschoben,
                                       Eingriff::Ersetzt,        Eingriff::Umgebaut,              Eingriff::AlterSchluesselBelegt,
                                       Eingriff::NeuGeschrieben, Eingriff::FeldGeaendert,
                                       Eingriff::Zwilling,       Eingriff::LeerGefuellt,
                                       Eingriff::KomponenteUmgeschluesselt, Eingriff::AngemeldeterNeu,
                                       Eingriff::GleichNeuGeschrieben};
QString inWorten(Eingriff e);
// The kind of the first ones that a command judges the change by
// (Befehl::landet): a twin under the old key as another record there, a
// column filled as a column changed, the component renumbered as the key
// changed, the user written anew and a record of the same look written in
// place of the record as another record under the key.
Eingriff wieBeurteilt(Eingriff e);
// The error a write or delete by the record's key meets after the change
// (db::errRecordDeleted, db::errRecordChanged); 0 where it finds the record.
int fehlerNach(Eingriff e);
// Whether the change needs a column besides the key (Datensatz::feld).
bool brauchtFeld(Eingriff e);
// Whether the change can be made on the record: a change that needs a
// column besides the key finds one (its feld, or "Text" in the program's
// table outside the key); one that needs a column the window does not show
// finds that (its verborgen, or a column of text outside key, feld and
// eigen).
bool moeglich(const Datensatz& d, Eingriff e);

// The change on the database at pfad, and where it leaves the record.
struct Eingriffsplan {
    // Empty, with a warning, when no row holds the key, no free key is
    // found or the record has no column for the change.
    QList<FremdeAnweisung> anweisungen;
    // The record's key afterwards, its values in the order of the
    // Datensatz's key; empty when no row holds the record any more (deleted,
    // replaced by another record). A copy that differs from the record in
    // its key alone (a record without a column of its own besides the key)
    // is the record renumbered, as far as anybody can tell.
    QStringList schluesselDanach;
    // The column the change gave another value (FeldGeaendert), the value
    // it held (in the first of the record's rows) and the one it holds now.
    QString feld;
    QString feldwertVorher, feldwertDanach;
    // KomponenteUmgeschluesselt: the component's key before and after (in
    // every column that holds it: FileIndex, FileAbove, TeNummer).
    QString komponenteVorher, komponenteDanach;
    // and its name, by which a window calls it.
    QString komponenteName;
};
Eingriffsplan planeEingriff(const QString& pfad, const Datensatz& d, Eingriff e);
// Its statements alone.
QList<FremdeAnweisung> eingriff(const QString& pfad, const Datensatz& d, Eingriff e);

// Values for the key's last column that no row holds together with the
// key's other values, and that fit the column: for digits, the numbers
// below the value first, then those above it (a tree table's keys from the
// largest of the same width down, out of the way of its counter); for a
// text, the text with a number after it.
QStringList freieSchluessel(const QString& pfad, const Datensatz& d, int anzahl);

// The change spelled out: the rows, and what it puts there. A SET clause
// takes its values bound ("[Anweisung] = ?" with {"0015"}) or literal.
struct FremdeZeile {
    QString tabelle;
    QString bedingung;                  // chooses the row: "[Objekt] = ? AND [Anweisung] = ?" (Geloescht: the rows)
    QVariantList werte;                 // its values
    QString neuerSchluessel;            // SET clause of Umgeschluesselt, AlterSchluesselBelegt and Ersetzt:
    QVariantList neuerSchluesselWerte;  //   "[Anweisung] = '0015'", and its values
    QString andererInhalt;              // what Ersetzt sets besides, what the other record of AlterSchluesselBelegt
    QVariantList andererInhaltWerte;    //   and NeuGeschrieben holds, what FeldGeaendert sets: "[Text] = 'Fremd'",
                                        //   and its values
    // Verschoben: the new rows, stored before the table's rows come back in
    // their order. They may copy rows of the table as it was: the temporary
    // table [qortest_alt], whose column [qortest_treffer] marks the chosen
    // rows.
    QList<FremdeAnweisung> davor;
};
// Its statements; d reads the table's columns.
QList<FremdeAnweisung> eingriff(db::Database& d, const FremdeZeile& z, Eingriff e);
// Made by another process; false (with a warning) when it failed.
bool eingreifen(db::Database& d, const QString& pfad, const FremdeZeile& z, Eingriff e);

}  // namespace qortest
