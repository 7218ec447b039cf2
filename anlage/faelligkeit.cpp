/*
 * Turns the text year and week of a planning run into numbers and decides from them whether a
 * position falls due. PlanungFuer first checks the position, then parses year and week with
 * Ganzzahl and chooses IstFaelligKurzfristig for week 0 or IstFaellig for weeks 1 to 52.
 * IstFaellig measures the distance in absolute weeks from the component's reference week. It then
 * asks the IVA pattern first and the Abstand spacing second. InKeineWartungFenster stands apart
 * and compares week texts.
 */
#include "anlage/faelligkeit.h"

#include <cmath>

#include "core/conv.h"
#include "db/database.h"

namespace planung {

namespace {

// The spacing of a long-term interval as a positive whole number.
std::optional<qint64> abstand(const IntervallZeile& iv)
{
    const QVariant& v = iv.Abstand;
    if (db::isNull(v)) return std::nullopt;
    double a;
    if (v.typeId() == QMetaType::QString) {
        if (!IsNumeric(v.toString())) return std::nullopt;
        a = CDbl(v.toString());
    } else {
        bool ok = false;
        a = v.toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    // Rounds half to even, so a spacing of 2.5 becomes 2 and 3.5 becomes 4.
    a = RoundHalfEven(a);
    // The negated test also rejects NaN; a spacing below 1 gives nullopt, so the modulo in
    // IstFaellig never divides by zero, and the upper bound keeps the cast in range.
    if (!(a >= 1) || a > 1e15) return std::nullopt;
    return qint64(a);
}

}  // namespace

std::optional<qint64> Ganzzahl(const QString& text)
{
    // Plain digits, as planning weeks and years are stored, need no parsing rules.
    if (!text.isEmpty() && text.size() <= 9) {
        qint64 n = 0;
        bool ziffern = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                ziffern = false;
                break;
            }
            // At most nine digits stay below 10^9, so n cannot overflow; "2024" gives 2024 without
            // calling IsNumeric.
            n = n * 10 + (c.unicode() - '0');
        }
        if (ziffern) return n;
    }
    if (!IsNumeric(text)) return std::nullopt;
    // Signs and decimals take this path: Fix keeps the whole-number part, so "5.7" gives 5.
    const double v = Fix(CDbl(text));
    // Magnitudes over 1e15 are refused so the cast to qint64 stays in range.
    if (std::fabs(v) > 1e15) return std::nullopt;
    return qint64(v);
}

qint64 AbsoluteWoche(qint64 jahr, qint64 woche)
{
    // With a fixed 52 weeks per year, differences across a year end are exact: week 2 of 2025 is
    // 105302, week 50 of 2024 is 105298, 4 weeks apart.
    return jahr * kWochenJeJahr + woche;
}

std::optional<qint64> WochenSeitBezug(const kopf::Komponente& k, qint64 jahr, qint64 woche)
{
    const auto bj = Ganzzahl(k.BezugsJahr);
    const auto bw = Ganzzahl(k.BezugsWoche);
    if (!bj || !bw) return std::nullopt;
    // Both reference texts must parse, otherwise nullopt.
    return AbsoluteWoche(jahr, woche) - AbsoluteWoche(*bj, *bw);
}

QString BezugsWocheZweistellig(const kopf::Komponente& k)
{
    const auto bw = Ganzzahl(k.BezugsWoche);
    // Builds the IVA lookup key: BezugsWoche "5" and "5.7" both give "05".
    return bw ? Format(QVariant(*bw), QStringLiteral("00")) : QString(QLatin1String(""));
}

Faelligkeit IstFaellig(const QString& intervall, const kopf::Komponente& k, qint64 jahr, int woche,
                       const Intervalltabellen& tabellen)
{
    // Week 0 is the short-term case, which PlanungFuer routes to IstFaelligKurzfristig, so only 1
    // to 52 are valid here.
    if (woche < 1 || woche > kWochenJeJahr) return Faelligkeit::KeinErgebnis;
    const IntervallZeile* iv = tabellen.intervall(intervall);
    // An interval code unknown to the table cannot be evaluated.
    if (!iv) return Faelligkeit::KeinErgebnis;
    const auto d = WochenSeitBezug(k, jahr, woche);
    if (!d) return Faelligkeit::KeinErgebnis;
    // Weeks before the reference week are never planned.
    if (*d < 0) return Faelligkeit::NichtFaellig;
    // A fixed week pattern for this interval and reference week decides alone.
    if (const IvaZeile* muster = tabellen.iva(intervall, BezugsWocheZweistellig(k)))
        return muster->faelligInWoche(woche) ? Faelligkeit::Faellig : Faelligkeit::NichtFaellig;
    // Reached only without an IVA row. Example: reference week 10 of 2024 and Abstand 4 make week
    // 18 due (d = 8) and week 19 not due (d = 9).
    const auto a = abstand(*iv);
    if (!a) return Faelligkeit::KeinErgebnis;
    return (*d % *a == 0) ? Faelligkeit::Faellig : Faelligkeit::NichtFaellig;
}

// The reference week is ignored; the position is due in every year from the reference year on.
Faelligkeit IstFaelligKurzfristig(const kopf::Komponente& k, qint64 jahr)
{
    const auto bj = Ganzzahl(k.BezugsJahr);
    if (!bj) return Faelligkeit::KeinErgebnis;
    return jahr - *bj >= 0 ? Faelligkeit::Faellig : Faelligkeit::NichtFaellig;
}

bool InKeineWartungFenster(const kopf::Komponente& k, const QString& woche)
{
    // Only the exact text "J" turns the windows on.
    if (k.KeineWartung != QLatin1String("J")) return false;
    auto imFenster = [&](const QString& von, const QString& bis) {
        // A window with a blank start is off. A blank end sorts below every week, so it counts as
        // open to the year end, "10" to "" covering "10" to "52".
        if (von.trimmed().isEmpty()) return false;
        // Texts compare as strings, so weeks must be two digits. Example: with von "48" and bis
        // "03", weeks "50" and "02" lie inside and "20" lies outside.
        if (von <= bis) return von <= woche && woche <= bis;
        return woche >= von || woche <= bis;   // over the year end
    };
    return imFenster(k.KeineWartungWocheVon1, k.KeineWartungWocheBis1) ||
           imFenster(k.KeineWartungWocheVon2, k.KeineWartungWocheBis2);
}

Planung PlanungFuer(const protokoll::Position& p, const kopf::Komponente& k, const QString& jahr, const QString& woche,
                    const Intervalltabellen& tabellen)
{
    // These three cases are decided before year and week are parsed, so a bad year text never
    // turns them into KeinErgebnis.
    if (p.Intervall.isEmpty() || !tabellen.intervall(p.Intervall) || p.TeNummer.isEmpty()) return Planung::Uebergangen;
    const auto j = Ganzzahl(jahr);
    const auto w = Ganzzahl(woche);
    // Only weeks 0 to 52 are valid; 0 selects the short-term rule.
    if (!j || !w || *w < 0 || *w > kWochenJeJahr) return Planung::KeinErgebnis;
    const Faelligkeit f = *w == 0 ? IstFaelligKurzfristig(k, *j) : IstFaellig(p.Intervall, k, *j, int(*w), tabellen);
    // Each Faelligkeit maps to the Planung value of the same meaning.
    switch (f) {
    case Faelligkeit::Faellig: return Planung::Faellig;
    case Faelligkeit::NichtFaellig: return Planung::NichtFaellig;
    case Faelligkeit::KeinErgebnis: break;
    }
    return Planung::KeinErgebnis;
}

}  // namespace planung
