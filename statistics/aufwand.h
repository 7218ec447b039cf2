// The planned amount of one protocol position in a range of planning weeks,
// and the two effort statistics: planned effort over the protocol positions
// and reported effort over a year's feedback archive, both grouped by keys
// that the user orders. Runs are plain functions; the windows call them.
#pragma once

#include <QString>
#include <QHash>
#include <QStringList>

#include "anlage/intervalle.h"
#include "statistics/statistik.h"

namespace db {
class Database;
}

namespace statistik {

enum class Wert { Zeit, Material };

// The values of a position that the amount reads.
struct PositionsWerte {
    QString TeNummer, Intervall, IntervallTyp, PlanZeit, Materialmenge;
};

// The planned time (minutes) or material of the position from week
// (vonJahr, vonWoche) to week (bisJahr, bisWoche), both included: a long-term
// position its amount in every due week, a short-term one its weekly share
// amount × HÄufigkeit / 52 for every week from the reference week on. 0 when
// the component or interval is unknown, its reference or the position's
// interval is empty, or the range ends before the reference week. An amount,
// spacing or frequency that is no number throws (error 13; 94 for a Null).
// faelligeWochen: within one run (same range and tables), the number of due
// weeks of a long-term position remembered by interval and reference, so that
// positions sharing them walk the weeks once. betraege: within one run, the
// amount texts already read as numbers. intervalle: within one run, the
// interval rows already looked up, by the code as written (nullptr: unknown).
struct FaelligeWochenSchluessel {
    QString intervall;  // the code as written
    qint64 bezug = 0;   // absolute reference week
    QString bezugsWoche;
    bool operator==(const FaelligeWochenSchluessel& o) const
    {
        return bezug == o.bezug && intervall == o.intervall && bezugsWoche == o.bezugsWoche;
    }
};
inline size_t qHash(const FaelligeWochenSchluessel& s, size_t seed = 0)
{
    return qHashMulti(seed, s.intervall, s.bezug, s.bezugsWoche);
}
double GeplanterAufwandPosition(const PositionsWerte& p, const kopf::Komponente* komponente, qint64 vonJahr,
                                int vonWoche, qint64 bisJahr, int bisWoche, Wert wert,
                                const planung::Intervalltabellen& tabellen,
                                QHash<FaelligeWochenSchluessel, qint64>* faelligeWochen = nullptr,
                                QHash<QString, double>* betraege = nullptr,
                                QHash<QString, const planung::IntervallZeile*>* intervalle = nullptr);

// The weekly share of a short-term interval: amount × HÄufigkeit / 52.
double WochenanteilKurzfristig(double betrag, const planung::IntervallZeile& iv);

// A grouping key: its caption and the field behind it.
struct Schluessel {
    QString text;
    QString feld;
};
QList<Schluessel> SchluesselGeplant();
QList<Schluessel> SchluesselRueckgemeldet();

struct GeplantParameter {
    qint64 vonJahr = 0, bisJahr = 0;
    int vonWoche = 1, bisWoche = 52;
    bool alle = true;
    Auswahl auswahl;               // with alle == false
    QList<Schluessel> schluessel;  // chosen keys, in order
    Wert wert = Wert::Zeit;
};

// The planned-effort list: one row per run of positions with equal chosen
// keys (compared without regard to case) in the order of the keys; rows whose
// sum is 0 are left out. Throws the errors of the amounts. The progress
// reports end with (n, n), n >= 1, when the run has ended.
Statistikliste GeplanterAufwand(db::Database& db, const GeplantParameter& p, const Fortschritt& f = {});

struct RueckParameter {
    QString jahr;                  // four digits
    QString vonWoche, bisWoche;    // two digits
    bool alle = true;
    Auswahl auswahl;
    QList<Schluessel> schluessel;
    Wert wert = Wert::Zeit;
};

// The reported-effort list over "Rückmeldungen<jahr>": rows of cancelled
// findings ("S") and without a finding value are left out; rows whose sum is
// 0 stay. Throws 3078 when the year has no archive, and the errors of the
// amounts. The progress reports end as those of GeplanterAufwand.
Statistikliste RueckgemeldeterAufwand(db::Database& db, const RueckParameter& p, const Fortschritt& f = {});

// The header of the value column.
QString WertSpalte(Wert w);

}  // namespace statistik
