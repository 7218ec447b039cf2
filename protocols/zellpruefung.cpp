/*
 * Checks one edited grid cell by its column and returns the text to store, a refusal message
 * (empty when the entry is taken) and, for the interval column, the interval's type. Depending on
 * the column, the text is first formatted with a number pattern or put in capitals. Only then does
 * it meet the field-size limit and the column's own rule. Each cell gets at most one message,
 * because each later check runs only when the earlier ones found nothing.
 */
#include "protocols/zellpruefung.h"

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "core/conv.h"

namespace protokoll {

namespace {
bool zuLang(const QString& text, int feldgroesse)
{
    // A size of 0 or less means no limit; with size 4, "1234" passes and "12345" is refused.
    return feldgroesse > 0 && text.size() > feldgroesse;
}
}  // namespace

Zellpruefung ZellePruefen(int spalte, const QString& text, int feldgroesse, const planung::Intervalltabellen& tabellen)
{
    Zellpruefung z;
    z.text = text;
    auto laenge = [&] {
        if (zuLang(z.text, feldgroesse)) z.meldung = MeldungZuLang(feldgroesse);
    };
    switch (spalte) {
    case spObjekt:
    case spAnweisung:
        // Formatting comes before the length and numeric checks, so both checks see the form that
        // will be stored.
        z.text = Format(text, spalte == spObjekt ? QStringLiteral("000000") : QStringLiteral("0000"));
        laenge();
        // The numeric message is set only when the length passed, so a too-long entry reports only
        // its length.
        if (z.meldung.isEmpty() && !IsNumeric(z.text)) z.meldung = kMeldungNumerisch;
        break;
    case spText:
    case spAusfuehrender:
    case spSicherheitshinweis:
    case spMaterialCode:
    case spIntervalltyp:
        laenge();
        break;
    case spBetriebszustand:
        z.text = UCase(text);
        // The text is compared after upper-casing, so a typed "r" is taken and stored as "R".
        if (z.text != QLatin1String("R") && z.text != QLatin1String("L") && z.text != QLatin1String("X"))
            z.meldung = kMeldungBetriebszustand;
        else
            laenge();
        break;
    case spAnzahlPersonen:
    case spPlanzeit:
    case spMaterialMenge:
        if (!IsNumeric(text))
            z.meldung = kMeldungNumerisch;
        else
            laenge();
        break;
    case spIntervall: {
        z.text = UCase(text);
        laenge();
        // A code too long for the field is refused before any lookup in the tables.
        if (!z.meldung.isEmpty()) break;
        // An empty code skips the lookup and is refused like an unknown one.
        const planung::IntervallZeile* iv = IstLeer(z.text) ? nullptr : tabellen.intervall(z.text);
        if (!iv) {
            z.meldung = kMeldungIntervall;
        } else {
            z.typGefunden = true;
            z.typ = iv->Typ;
        }
        break;
    }
    default:
        break;
    }
    return z;
}

}  // namespace protokoll
