// The repair order ("IS-Auftrag"): one row of table Erfassung, its code lists,
// its numbering, the values of a new order, the priority's due date, the
// stored and shown date forms and the restriction of a "Werker" to the own
// trade. Plain functions: the recording window, the single-order dialog, the
// overview and the prints all build on them.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "core/errorreport.h"
#include "core/messages.h"

namespace db {
class Database;
}

namespace erfassung {

// The four code lists, index 0 "Keine Angabe" in each.
const QStringList& HerkunftListe();      // AuftragsHerkunft, 5 entries
const QStringList& AuftragsartListe();   // Auftragsart, 7 entries
const QStringList& SchadensartListe();   // Schadensart, 23 entries
const QStringList& UrsacheListe();       // SchadensUrsache, 6 entries

// The list position a stored code names; -1 when it is none (not a whole
// number, or beyond the list).
int CodeIndex(const QStringList& liste, const QString& gespeichert);
// The text of a stored code; "" when the code is no position of the list.
QString CodeText(const QStringList& liste, const QString& gespeichert);

// "Erlaubte Werte für Priorität: 0 = heute, 1 = in 2 Tagen, 2 = manuelle Eingabe, 3 = in 180 Tagen"
QString TextErlaubtePrioritaet();

// The due date a priority gives, shown as "dd.mm.yyyy": "0" today, "1" two days
// on, "3" 180 days on, "2" empty (typed by the user). For any other text the
// result is a null QString: the due date stays as it is.
QString FaelligkeitFuerPrioritaet(const QString& prioritaet, const QDate& heute);

// Reads a date typed as day.month.year (one or two digits for day and month,
// two or four for the year). A two-digit year lies in the window from 50
// years before to 49 years after the current year. Invalid QDate when none.
QDate LeseDatum(const QString& text);
// The stored form "yyyy.mm.dd" of a shown date; "" for an empty text; a text
// that is no date stays as it is.
QString GespeichertesDatum(const QString& angezeigt);
// The shown form "dd.mm.yyyy" of a stored date; a text that is no stored
// date is shown as it is.
QString AngezeigtesDatum(const QString& gespeichert);
// The text the date rule gives a due date in its box: "dd.MM.yy", or
// "dd.MM.yyyy" when LeseDatum would read the two-digit year into another
// century, so that the box keeps the year that was typed.
QString FaelligkeitsText(const QDate& datum);

// Whether a minutes text passes the minutes rule: not a number greater than 59.
bool MinutenErlaubt(const QString& minuten);

// The next running number of an order of the component with this name and
// identification number, "00001" upward: one more than the highest whole
// number among the orders of the number from the first order that carries
// both name and number onward (in the order Name, IdentNr, LaufendeNummer).
// Throws error 6 (overflow) when the highest number is 32767.
QString NaechsteLaufendeNummer(db::Database& d, const QString& name, const QString& identNr);

// What a new order starts from: the component's name, number and cost centre
// and the boxes the caller filled in.
struct NeuerAuftrag {
    QString Name;
    QString IdentNr;
    QString Kostenstelle;
    QString MeldeDatum;   // shown form, "dd.mm.yyyy"
    QString Stunden = QStringLiteral("0");
    QString Minuten = QStringLiteral("0");
    QString Lohnkosten = QStringLiteral("0");
    QString Materialkosten = QStringLiteral("0");
    QString Fremdkosten = QStringLiteral("0");
    int Herkunft = 0;
    int Auftragsart = 0;
    int Schadensart = 0;
    int Ursache = 0;
    QString Bemerkung;
    QString Gewerk;       // "" or, for a "Werker", the own trade
    // Run inside the transaction before the order is numbered: throws (and
    // nothing is stored) when the component is no longer what the caller
    // showed.
    std::function<void(db::Database&)> pruefen;
};

// Numbers and stores a new order in one transaction; returns its running number.
QString NeuenAuftragAnlegen(db::Database& d, const NeuerAuftrag& a, const QDate& heute);

// The order's key.
struct Schluessel {
    QString Name;
    QString IdentNr;
    QString LaufendeNummer;
};

// The key fields of an order, for a record set's check of the row it
// writes (db::Recordset::setKeyFields): meanwhile another program (or
// another window) may have deleted the order, and its row may since hold
// another order.
QStringList SchluesselFelder();

// The order of a key as the windows name it: "Pumpe P1 / P-001 / 00002".
QString IsAuftragsName(const Schluessel& k);
// A key as a record set gives it (its values in the order of
// SchluesselFelder); none for none.
std::optional<Schluessel> AlsSchluessel(const std::optional<QVariantList>& werte);

// What the windows say after a refusal, besides the order and what became
// of it: where the window's choice stands now. The overview: the order
// chosen again, under the key it holds now, or none
// ("… Der Auftrag steht jetzt als 'Pumpe P1 / P-001 / 00009' in der Liste und ist ausgewählt.");
// for marked rows, how many marks were put back.
QString TextAuswahlDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher);
QString TextMarkierungDanach(int markiert);
// The overview's question before it deletes the one order chosen, naming it:
// "Wollen Sie wirklich löschen?", a blank line, "Ausgewählt ist der Auftrag
// 'Pumpe P1 / P-001 / 00002'."
QString TextLoeschFrage(const Schluessel& k);
// The overview's row names an order that no row holds under its key any
// more (another program deleted it, changed its key or put another order
// there): the single order did not open; where the order stands now.
QString TextNichtGeoeffnet(int number, const Schluessel& k, const std::optional<Schluessel>& jetzt);
// The recording window after its delete or cancel was refused: the order
// it shows now, under the key it holds now, or none.
QString TextFensterDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher);
// The same after "Neuanlage abbrechen" was refused: what the window shows,
// and what "&Abbruch" does now.
QString TextNeuanlageDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher);
// After a refused save that keeps the user's input: which order the
// window's key boxes name now ("" when it is the order shown, unchanged
// in its key; else a sentence and a blank).
QString TextSchluesselDanach(const std::optional<Schluessel>& jetzt, const Schluessel& vorher);
// What to do after the recording window's save was refused: the input
// stays; how to see what is stored (leaving the order and answering the
// question whether to store with "Nein"; in new-order mode "&Abbruch").
QString TextErfassungEingabenBleiben(int number, bool neuanlage);
// The same for the single order, which its "&Abbruch" closes without asking.
QString TextEinzelEingabenBleiben(int number);
// What the user is told when orders a window showed were deleted
// (errRecordDeleted) or changed (errRecordChanged: its row holds another
// order now, or its key was changed) by another program meanwhile: the
// orders named, nothing stored or deleted (Vorhaben), what became of the
// others (uebrige, "" for none) and wasTun (textWasTun, or a window's own).
QString TextAuftragVeraltet(int number, const QList<Schluessel>& auftraege, Vorhaben vorhaben, const QString& wasTun,
                            const QString& uebrige = QString());

// Deleting an existing order is for "Administrator" and "Master" only.
bool DarfLoeschen(const QString& userLevel);

// The condition that restricts a "Werker" to orders of the own trade: an
// exact comparison without regard to case, the trade a bound value. Empty
// for every other level. The value to bind is the own trade.
bool IstWerker(const QString& userLevel);
QString WerkerBedingung();   // "UCASE([Gewerk]) = UCASE(?)"

// The filter choice of the recording window.
enum Filter { FilterErledigt = 1, FilterOffen = 2, FilterAlle = 3 };

// A query text with its bound values.
struct Abfrage {
    QString sql;
    QVariantList params;
};

// The order of the repair-order statistics: name and identification number
// as the report's group change compares them, a field without a value as the
// empty text, so that the orders of one group stay together.
QString StatistikReihenfolge();

// The order set of the recording window and its three key lists; the order
// set sorted by name, identification number and running number, or by
// `reihenfolge` when given.
Abfrage AuftraegeAbfrage(Filter f, bool werker, const QString& gewerk, const QString& reihenfolge = QString());
// Its condition alone: " WHERE ..." or empty, with the values to bind.
Abfrage AuftraegeBedingung(Filter f, bool werker, const QString& gewerk);
Abfrage NamenAbfrage(Filter f, bool werker, const QString& gewerk);
// The numbers of the orders of a name, the running numbers of an
// identification number: the value as stored, a Null matching a Null.
Abfrage IdentNrAbfrage(Filter f, bool werker, const QString& gewerk, const QVariant& name);
Abfrage LaufendeNummerAbfrage(Filter f, bool werker, const QString& gewerk, const QVariant& identNr);

// The distinct names of the "F" entries of the trade and cost-centre catalogs.
QStringList GewerkeListe(db::Database& d);
QStringList KostenstellenListe(db::Database& d);

// "Fehler Nummer:6.  Beschreibung: Überlauf" as the recording window reports
// errors, and "Fehler Nummer: 6.  Beschreibung: Überlauf" as the dialog does
// (a failure of the moment in the one frame, for what the command was about).
QString TextFehlerErfassung(int number, const QString& description, db::Vorhaben vorhaben = db::Vorhaben::Speichern);
QString TextFehlerEinzel(int number, const QString& description, db::Vorhaben vorhaben = db::Vorhaben::Speichern);

// Runs a command of an order window: an error is reported in the window's
// wording (style 16) and the window stays usable. True when it ran through.
template <typename F>
bool Abgesichert(F&& f, QString (*text)(int number, const QString& description, db::Vorhaben vorhaben),
                 db::Vorhaben vorhaben = db::Vorhaben::Speichern)
{
    try {
        f();
        return true;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(text(e.number, e.description, vorhaben), vbCritical);
        return false;
    }
}

}  // namespace erfassung
