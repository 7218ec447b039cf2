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

#include "anlage/komponente.h"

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

// Writes every master-data field of e (fields Text to the fourth window week)
// into the row e.FileIndex through DataProtKopf, and moves (new number) or
// deletes (number emptied) the repair orders of identNrAlt when the number
// changed; all in one transaction. DataProtKopf is a read-only snapshot again
// afterwards, standing on the entry, or without a current row when the entry
// no longer belongs to its query (stored all the same). On failure nothing is
// changed, the error is reported and False returned.
// Whether the entry as the dialog read it (its key and every field) is still
// stored under its key: 0; else errRecordDeleted, or errRecordChanged when
// the row under its key holds other values (a field changed, another record
// under the key) or its folder holds it under another key now.
// rowid: the row the dialog read the entry from (0: not known); when no
// row holds the key, a row still standing there is the entry under another
// key, or another record in its place: changed, not deleted. schema: the
// database's schema mark taken before the read (-1: not known); while it
// is unchanged, a row under the key other than the row read is another
// record, however alike.
int EintragVeraltet(db::Database& db, const kopf::Komponente& gelesen, qint64 rowid = 0, qint64 schema = -1);
// The row of ProtokollKopf that holds key with the name and folder given
// (a folder "" is not compared): its rowid, 0 for none.
qint64 ZeileVon(db::Database& db, const QString& key, const QString& name, const QString& ordner);
// What the dialog says then: the entry named, nothing stored, the entries
// kept in the dialog.
QString textEintragVeraltet(int number, const kopf::Komponente& gelesen);

// When no row holds the entry's key any more (another program deleted it,
// or gave it another key), or the row under the key no longer holds every
// value of gelesen (the row as the dialog read it), nothing is written, the
// user is told, naming the entry as gelesen (else e) names it, and veraltet,
// when given, gets errRecordDeleted or errRecordChanged. Checked inside the
// write's transaction. rowid and schema: as for EintragVeraltet.
bool SchreibeStammdaten(db::DataControl& DataProtKopf, const kopf::Komponente& e, const QString& identNrAlt,
                        const kopf::Komponente* gelesen = nullptr, int* veraltet = nullptr, qint64 rowid = 0,
                        qint64 schema = -1);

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

// An entry as the list shows it: its name and its folder (FileAbove, ""
// when not known), and the row it stood in when the user chose it (0 when
// not known).
struct Gezeigt {
    QString name, ordner;
    qint64 rowid = 0;
};
// Entries chosen that no longer stand as the list showed them, in the order
// chosen, each with its error: errRecordDeleted (gone), errRecordChanged
// (another key, another name or folder, or another record under its key).
struct Veraltet {
    QList<QPair<int, QString>> eintraege;   // error, name as shown
    bool leer() const { return eintraege.isEmpty(); }
};
// What the mass change says then: each entry named with its error's number,
// nothing changed, and what to do (gelesen: the list shows what is stored).
QString textVeraltet(const Veraltet& v, bool gelesen);

// Writes the inputs e into every entry of fileIndexes the user may change
// (others are passed over), the window flag and the four weeks always; all or
// nothing. Returns the number of changed entries, or -1 after a reported
// failure (nothing changed). An entry chosen that no longer stands as the
// list showed it (gezeigt, in the order of fileIndexes: no row holds its key,
// or the row under its key has another name or folder), checked inside the
// write's transaction, changes nothing at all: -1, with veraltet filled and
// nothing said yet.
int MassenAenderung(db::DataControl& DataProtKopf, const QStringList& fileIndexes, const kopf::Komponente& e,
                    const QString& userLevel, const QList<Gezeigt>& gezeigt = {}, Veraltet* veraltet = nullptr);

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
