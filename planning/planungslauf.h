// The planning run: turns the protocols into the planned orders of one week
// (long-term positions, weeks "01" to "52") or, with week "00", of the
// year's short-term work. One transaction: the deletion of a week planned
// before and the new rows are written together or not at all.
#pragma once

#include <QString>
#include <functional>

namespace db {
class Database;
}

namespace planung {

// Where the window puts the focus after a refused input.
enum class Eingabefeld { Keines, Jahr, Woche };

// Year and week as the planning window checks and rewrites them: the year
// formatted "0000" and four digits, the week formatted "00" and a whole
// number from 0 to 52. `meldung` is empty when both are valid, else the
// notice to show (style 48), and `fokus` the field it concerns.
struct JahrWoche {
    QString jahr;
    QString woche;
    QString meldung;
    Eingabefeld fokus = Eingabefeld::Keines;
    bool gueltig() const { return meldung.isEmpty(); }
};
JahrWoche PruefeJahrWoche(const QString& jahr, const QString& woche);

inline const QString kMeldungJahr = QStringLiteral("Bitte Jahr eingeben");
inline const QString kMeldungWoche = QStringLiteral("Bitte Woche eingeben");
inline const QString kMeldungWochenbereich = QStringLiteral("Nur Werte von 00 bis 52 sind als Wochenzahl zulässig");

// What the run tells its window while it works.
struct PlanungsAnzeige {
    std::function<void(const QString&)> status;     // the status line, repainted at once
    std::function<void(int)> fortschrittMaximum;     // the progress bar's maximum (minimum and value 0)
    std::function<void(int)> fortschritt;            // the progress bar's value
    std::function<void(bool)> sanduhr;               // true: hourglass, false: normal pointer
};

struct PlanungsEingabe {
    QString jahr;           // as typed
    QString woche;          // as typed; "00" plans the year's short-term positions
    QString userLevel;      // frmLogin::UserLevel
    QString werkerGewerk;   // strWerkerGewerk
};

struct PlanungsErgebnis {
    enum Ende {
        NichtErlaubt,     // no run for this level, without a message
        Eingabe,          // year or week refused
        Abgebrochen,      // a question answered No
        NichtsZuPlanen,   // "Es gibt keine Aufträge zu planen"
        WerkerNeuplanung, // a Werker may not plan a planned week again
        Fehler,           // rolled back and reported
        Geplant,
    };
    Ende ende = NichtErlaubt;
    QString jahr;          // the texts the fields show afterwards
    QString woche;
    Eingabefeld fokus = Eingabefeld::Keines;
    int geschrieben = 0;   // orders written
    int uebergangen = 0;   // positions whose due rule had no result
};

// The run in its order: checks, confirmation, position query, re-planning of
// a planned week, one order per due position, the closing status. Messages
// and questions go through ShowMessage. Every value in the SQL is bound.
PlanungsErgebnis Planen(db::Database& db, const PlanungsEingabe& eingabe, const PlanungsAnzeige& anzeige = {});

// The closing status: "n langfristige Aufträge geplant. Warte auf Eingaben"
// (or "kurzfristige" for week "00").
QString Abschlussstatus(int geschrieben, const QString& woche);

}  // namespace planung
