// Planning weeks and the two decisions taken for every position: whether it
// falls due in a week, and whether that week lies in one of the component's
// maintenance-free windows. The planning run and the statistics use these.
//
// A year has exactly 52 planning weeks "01" to "52"; week "00" stands for the
// short-term orders of a whole year.
#pragma once

#include <QString>
#include <optional>

#include "anlage/intervalle.h"
#include "anlage/komponente.h"
#include "anlage/positionsregeln.h"

namespace planung {

inline constexpr int kWochenJeJahr = 52;
inline const QString kWocheKurzfristig = QStringLiteral("00");

// Outcome of a due test. KeinErgebnis: the position or its component cannot be
// evaluated (reference year or week empty or no number, spacing 0, missing or
// no number); the caller passes the position over and counts it.
enum class Faelligkeit { NichtFaellig, Faellig, KeinErgebnis };

// The whole-number part of a year or week text read as a number;
// nullopt when the text is empty or no number.
std::optional<qint64> Ganzzahl(const QString& text);

// year × 52 + week
qint64 AbsoluteWoche(qint64 jahr, qint64 woche);

// Weeks from the component's reference week to the planned week; negative
// before it. nullopt when BezugsJahr or BezugsWoche is empty or no number.
std::optional<qint64> WochenSeitBezug(const kopf::Komponente& k, qint64 jahr, qint64 woche);

// The reference week as the IVA table keys it ("5" -> "05"); "" when it is none.
QString BezugsWocheZweistellig(const kopf::Komponente& k);

// Due rule of a long-term position with interval code `intervall` in week
// `woche` (1 to 52) of year `jahr`: never before the reference week; the IVA
// row of the code and the reference week decides alone when it exists,
// otherwise every Abstand-th week from the reference week on.
Faelligkeit IstFaellig(const QString& intervall, const kopf::Komponente& k, qint64 jahr, int woche,
                       const Intervalltabellen& tabellen);

// Short-term positions fall due once a year from the reference year on.
Faelligkeit IstFaelligKurzfristig(const kopf::Komponente& k, qint64 jahr);

// True when the week text ("01".."52", or "00" for the year's short-term
// orders) lies in one of the component's maintenance-free windows. Weeks are
// compared as texts.
bool InKeineWartungFenster(const kopf::Komponente& k, const QString& woche);

// What the planning run does with one position in year `jahr` and week
// `woche` ("00" = the short-term run of the year).
enum class Planung {
    Uebergangen,   // no interval code, code not defined, or no component key: passed over silently
    NichtFaellig,
    Faellig,
    KeinErgebnis,  // cannot be evaluated: passed over and counted
};
Planung PlanungFuer(const protokoll::Position& p, const kopf::Komponente& k, const QString& jahr, const QString& woche,
                    const Intervalltabellen& tabellen);

}  // namespace planung
