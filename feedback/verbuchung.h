// The end of an order week: its deletion from the planned orders and its
// booking into the yearly archive "Rückmeldungen" + year, as plain functions.
// Each runs as one transaction: all or nothing.
//
// The archive table of a year has exactly Auftrag's fields, in Auftrag's
// order and with its sizes, and indexes on Jahr/Woche and on TeIndex (the
// statistics read the archives by week and by component).
#pragma once

#include <QString>
#include <optional>

#include "planning/wochenstand.h"

namespace db {
class Database;
}

namespace rueckmeldung {

// A year of four digits and a week of two; anything else never names a
// table nor reaches a statement.
bool JahrGueltig(const QString& jahr);
bool WocheGueltig(const QString& woche);

// "Rückmeldungen" + year; refuses (3125) a year that is not four digits.
QString ArchivTabelle(const QString& jahr);

// Why a week cannot be booked, in words ("Das Jahr '24' ist keine
// vierstellige Jahreszahl"); empty when it can. Week "00" is not covered here.
QString VerbuchungsHindernis(const QString& jahr, const QString& woche);

// Deletes every planned order of the week (week "00": the year's short-term
// orders), maintenance-free ones included, whatever form year and week have
// (a week of foreign data with the year "24" too): the values are bound.
// The orders are those the database holds when it runs, not those a window
// listed. Returns the number deleted.
int WocheLoeschen(db::Database& db, const QString& jahr, const QString& woche);

// The question before the week deletion, and its message style: when orders
// of the week are reported, it says how many and that their reports are
// lost, and "Nein" answers Enter. nochmal: asked again because another
// program changed the week while the last question waited; it begins with
// what changed.
struct Frage {
    QString text;
    int stil = 0;
};
Frage LoeschFrage(const QString& jahr, const QString& woche, const planung::Wochenstand& stand, bool nochmal);

// The deletion after the user agreed to the question about `gefragt`: in one
// transaction, only while the week still holds what the question said.
// Otherwise nothing is deleted, geaendert is set and jetzt is what the week
// holds now, to ask again with.
struct WochenLoeschung {
    int geloescht = 0;
    bool geaendert = false;
    planung::Wochenstand jetzt;
};
WochenLoeschung WocheLoeschen(db::Database& db, const QString& jahr, const QString& woche,
                              const planung::Wochenstand& gefragt);

// What the week deletion did, in words: how many orders of the week went.
QString WocheGeloeschtText(const QString& jahr, const QString& woche, int geloescht);

// A week command refused because the orders of the week are no longer
// what the window read or the question counted: another program deleted or
// moved them (leer: the week holds no orders now) or changed them. Nothing
// was deleted or booked; the text says so with the number (errRecordDeleted
// when the orders the list showed are gone, errRecordChanged when they
// still exist with other values or in another week, or other orders took
// their place) and what to do: neuGelesen, the list shows what the
// database holds now.
enum class Wochenbefehl { Loeschen, Verbuchen };
QString WocheVeraltetText(Wochenbefehl befehl, const QString& jahr, const QString& woche, int number, bool leer,
                          bool neuGelesen);

// The question before booking the week, and its message style: when orders of
// the week are not reported, it says how many and that they are booked with
// their planned values, and "Nein" answers Enter. Counts the orders the
// booking copies (those outside maintenance-free windows). nochmal: asked
// again because another program changed the week while the last question
// waited; it begins with what changed.
struct VerbuchungsFrage {
    QString text;
    int stil = 0;
    int auftraege = 0;   // orders of the week, maintenance-free ones included
    planung::Wochenstand stand;   // the week the question is about
};
VerbuchungsFrage VerbuchungsFrageFuer(db::Database& db, const QString& jahr, const QString& woche);
VerbuchungsFrage VerbuchungsFrageZu(const QString& jahr, const QString& woche, const planung::Wochenstand& stand,
                                    bool nochmal);

struct VerbuchungsErgebnis {
    bool wocheLeer = false;  // the week held no orders: nothing was booked
    int kopiert = 0;        // orders of the week copied
    int kurzfristig = 0;    // short-term copies stamped with the week
    int geloescht = 0;      // orders of the week deleted
    bool tabelleAngelegt = false;
    bool geaendert = false;  // the week is not what the questions were about: nothing booked
    planung::Wochenstand jetzt;   // then: the week as it is now
};

// Books the week as the database holds it when the booking runs: creates
// the year's archive table when it is missing, removes the week's earlier
// archive rows, copies the week's orders outside maintenance-free windows
// and every short-term order of the year (stamped with the week), and with
// `loeschen` deletes the week's orders afterwards. A week that holds no
// orders any more (another program deleted or moved them since the window
// read its list) is not booked: its archive rows stay as they are, nothing
// changes, and wocheLeer says so. With `gefragt`, the week as the questions
// before showed it, the week must still hold that: otherwise nothing
// changes, geaendert is set and jetzt is what the week holds now (a week
// without orders is wocheLeer). Week "00" is refused (3125). Errors reach the
// caller with nothing changed.
VerbuchungsErgebnis WocheVerbuchen(db::Database& db, const QString& jahr, const QString& woche, bool loeschen,
                                   const std::optional<planung::Wochenstand>& gefragt = std::nullopt);

}  // namespace rueckmeldung
