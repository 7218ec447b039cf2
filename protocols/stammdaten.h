// The master data of plant-structure entries as the two master-data windows
// handle them: who may change them, the presets of a new entry, the checks on
// OK, writing one entry (with its repair orders), storing a new entry with its
// master data, writing several entries at once, and the checks of the
// maintenance-free weeks.
// Plain functions that need no window; the windows show their messages
// through ShowMessage and move the focus to the control named in the result.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "anlage/komponente.h"
#include "db/dberror.h"
#include "db/gelesenersatz.h"

namespace db {
class DataControl;
class Database;
}  // namespace db

namespace explorer {
struct Gezeigt;
}

namespace stammdaten {

// Messages shared by the command and the windows.
QString textNichtBerechtigt();   // "Sie sind nicht berechtigt, Änderungen an den Stammdaten eines Standards durchzuführen"
QString textWochenzahl();        // "Als Wochenzahl sind nur 1 bis 52 zulässig"
QString textNichtGespeichert();  // "Die Stammdaten konnten nicht gespeichert werden": a save given up
QString textNichtPlausibel();    // "Das Wochenintervall ist nicht plausibel"
QString textZuLang(int size);    // "Der Text ist zu lang (max. Länge: 30)"
QString textNurZiffern();        // "Es sind nur numerische Zeichen erlaubt"
QString textIdentNrVergeben();   // "Diese Identifikations-Nr. existiert schon; bitte andere angeben"

// "Administrator" and "Master" may change every entry, "User" plant entries
// only, every other level none.
bool DarfAendern(const QString& userLevel, bool vorlage);

// The result of the checks on OK: ok, or the control that gets the focus
// (its message has been shown). A question answered No also gives !ok.
struct Pruefung {
    bool ok = true;
    QString fokus;
};

// The controls of a new entry before its parent is read: current year, week
// "01", everything else empty, no maintenance-free windows. Then, when the
// parent row exists, all its master data (window flag and weeks included; an
// empty year or week of the parent stays empty); the name is given by the
// caller, the identification number stays empty.
kopf::Komponente VorbelegungNeu(db::Database& db, const QString& fileAbove, int aktuellesJahr, const QString& name);

// Shows a loaded row in the inputs e: the fields as stored (Null as empty);
// KeineWartung "J" checks the box, anything else leaves it; a Null window week
// leaves its box.
void LadeKopfFelder(const kopf::Komponente& row, kopf::Komponente& e);

// The checks of OK of the single dialog, in their order, for the inputs e of
// the entry eintrag (its stored FileIndex and FileTyp decide the area; for a
// new entry, which has no FileIndex yet, its own FileTyp and Katalog). e is
// brought into its stored form on the way: year "0000", week "00" for a plant
// entry, and the four window weeks emptied when the user agrees to drop them.
// Field sizes come from DataProtKopf's record set.
Pruefung PruefeEingabe(db::DataControl& DataProtKopf, kopf::Komponente& e, const kopf::Komponente& eintrag);

// An entry as the master-data dialog reads it: every field, and the row it
// stands in as a record read (db/gelesenersatz.h), every field compared.
struct Eintrag {
    kopf::Komponente werte;
    db::GelesenerSatz satz;
};
// The entry under key as stored now, with its row, the schema mark and a
// neighbour row read with it; nothing when no row holds the key.
std::optional<Eintrag> EintragLesen(db::Database& db, const QString& key);
// An entry known by its fields alone (its row not read).
Eintrag EintragAus(const kopf::Komponente& werte);
// Whether the entry as read still stands so, by the one rule: 0 at its
// row (or, in a rebuilt table, the one row under its key) with every field
// as read; errRecordChanged when a field changed, it was renumbered, or
// another record took its row or its key (a copy under its key beside its
// row renumbered, another record of the same data written under its key
// after it was deleted); errRecordDeleted when it is gone. Reads only.
int EintragVeraltet(db::Database& db, const Eintrag& gelesen);
// What the dialog says then: the entry named, nothing stored, the entries
// kept in the dialog.
QString textEintragVeraltet(int number, const kopf::Komponente& gelesen);

// Writes every master-data field of e (fields Text to the fourth window week)
// into the row e.FileIndex through DataProtKopf, and moves (new number) or
// deletes (number emptied) the repair orders of identNrAlt when the number
// changed; all in one transaction. DataProtKopf is a read-only snapshot again
// afterwards, standing on the entry, or without a current row when the entry
// no longer belongs to its query (stored all the same). On failure nothing is
// changed, the error is reported and False returned.
// With gelesen (the entry as the dialog read it), the write lands only
// while it stands so (EintragVeraltet, checked inside the write's
// transaction): otherwise nothing is written, the user is told, naming the
// entry as read, and veraltet, when given, gets errRecordDeleted or
// errRecordChanged.
bool SchreibeStammdaten(db::DataControl& DataProtKopf, const kopf::Komponente& e, const QString& identNrAlt,
                        const Eintrag* gelesen = nullptr, int* veraltet = nullptr);

// Stores a new entry: a row with the tree columns of e (FileAbove, FileTyp,
// Katalog) and every master-data field of e, under a key drawn from the
// table's counter row, all in one transaction. DataProtKopf is a read-only
// snapshot again afterwards, standing on the new row (without a current row
// when the row does not belong to its query). Returns the new key. On
// failure nothing is stored, the failure is said ("Neuer Eintrag konnte
// nicht angelegt werden"), the control is as before and "" is returned; so
// also when the folder FileAbove is no longer the one the window showed
// (ordner, as explorer::abweichung judges it; empty: known by its key
// alone): gone meanwhile, given another key, its key naming another folder
// now or the folder another name. Then that is said, and veraltet, when
// given, gets errRecordDeleted or errRecordChanged.
QString SchreibeNeuenEintrag(db::DataControl& DataProtKopf, const kopf::Komponente& e, const explorer::Gezeigt& ordner,
                            int* veraltet = nullptr);

// --- Mass change --------------------------------------------------------------

// The twelve fields the mass change may set, in writing order.
const QStringList& MassenFelder();

// Value of one mass-change input: empty keeps the field, blanks only empty it,
// anything else is stored as typed. False when the field stays.
bool MassenWert(const QString& eingabe, QString& wert);

// The checks of the mass change's OK after the question: week box, windows,
// then the length of every value that would be written. e holds the inputs;
// year and week are padded on the way.
Pruefung PruefeMassenEingabe(db::DataControl& DataProtKopf, kopf::Komponente& e);

// Entries chosen that no longer stand as the list showed them, in the order
// chosen, each with its error: errRecordDeleted (gone), errRecordChanged
// (changed, renumbered, or another record in its row or under its key).
struct Veraltet {
    QList<QPair<int, QString>> eintraege;   // error, name as shown
    bool leer() const { return eintraege.isEmpty(); }
};
// What the mass change says then: each entry named with its error's number,
// nothing changed (nothing opened, with Vorhaben::NichtGeoeffnet), and what
// to do (gelesen: the list shows what is stored).
QString textVeraltet(const Veraltet& v, bool gelesen, db::Vorhaben vorhaben = db::Vorhaben::Speichern);
// The entries as the list shows them that no longer stand so
// (explorer::abweichung, the one rule): empty when every one does. Reads.
Veraltet EintraegeVeraltet(db::Database& db, const QList<explorer::Gezeigt>& eintraege);

// Writes the inputs e into every entry of eintraege (as the list shows them)
// the user may change (others are passed over), the window flag and the
// four weeks always; all or nothing. Returns the number of changed entries,
// or -1 after a reported failure (nothing changed). The write lands only on
// the entries as the list showed them: where any of them no longer stands
// so (EintraegeVeraltet, checked inside the write's transaction), nothing is
// written at all: -1, with veraltet filled and nothing said yet.
int MassenAenderung(db::DataControl& DataProtKopf, const QList<explorer::Gezeigt>& eintraege, const kopf::Komponente& e,
                    const QString& userLevel, Veraltet* veraltet = nullptr);

// --- Weeks --------------------------------------------------------------------

// A week text as stored: a number padded to two digits, anything else unchanged.
QString WocheFormatiert(const QString& text);

// The check of one maintenance-free week box when it is left: "" when the text
// is empty or a week from 1 to 52, else the refusal (the box is then emptied).
bool WocheLeerOderGueltig(const QString& text);

// The cell check of the maintenance-free periods editor: formats wert and
// returns the refusal message ("" when accepted; an empty cell is accepted).
QString PruefeWochenZelle(QString& wert);
// The row check: False when both weeks are given and the first is later.
bool WochenIntervallPlausibel(const QString& von, const QString& bis);

}  // namespace stammdaten
