/*
 * Builds the field list of one order row from a protocol position record and its component record,
 * for a given year and week, and writes such a list into a record set. AuftragWerte reads each
 * source field through wert, so a field that either record lacks gives a null variant instead of
 * an error. FuelleAuftrag then sets every listed name on the record set's current record.
 */
#include "planning/auftrag.h"

#include "core/clock.h"
#include "core/conv.h"
#include "db/recordset.h"
#include "planning/faelligkeit.h"
#include "protocols/komponente.h"

namespace planung {

namespace {
// Reads a field only when the record set has it. A missing field gives an invalid QVariant, which
// becomes that order field's value.
QVariant wert(const db::Recordset& rs, const char* name)
{
    const QString n = QLatin1String(name);
    return rs.hasField(n) ? rs.value(n) : QVariant();
}
}  // namespace

QString BetriebszustandXL(const QString& betriebszustand)
{
    // Anything other than exactly "R" maps to "Z", including an empty text or a lowercase "r".
    return betriebszustand == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("Z");
}

QList<AuftragFeld> AuftragWerte(const db::Recordset& position, const db::Recordset& komponente, const QString& jahr,
                                const QString& woche)
{
    // The week is padded to two digits, e.g. "5" becomes "05". The padded week serves both the
    // Woche field and the maintenance-free window check below.
    const QString w = Format(woche, QStringLiteral("00"));
    const kopf::Komponente k = kopf::Komponente::ausDatensatz(komponente);
    const QString leer(QLatin1String(""));
    // Bemerkung, Befund and Verbal start empty, Rückmeldung starts as "N" and Datum as today's
    // date. KeineWartung is "J" when the component's maintenance-free window covers the padded
    // week.
    return {
        {QStringLiteral("TeIndex"), wert(position, "TeNummer")},
        {QStringLiteral("Jahr"), Format(jahr, QStringLiteral("0000"))},
        {QStringLiteral("Woche"), w},
        {QStringLiteral("Objekt"), wert(position, "Objekt")},
        {QStringLiteral("Anweisung"), wert(position, "Anweisung")},
        {QStringLiteral("WIVerantwortlicher"), wert(komponente, "WIVerantwortlicher")},
        {QStringLiteral("Ausfuehrender"), wert(position, "Ausfuehrender")},
        {QStringLiteral("Kostenstelle"), wert(komponente, "Kostenstelle")},
        {QStringLiteral("Lokalisierung"), wert(komponente, "Lokalisierung")},
        {QStringLiteral("Option1"), wert(komponente, "Option1")},
        {QStringLiteral("KompBezeichnung"), wert(komponente, "Text")},
        {QStringLiteral("Betriebszustand"), wert(position, "Betriebszustand")},
        {QStringLiteral("BetriebszustandXL"), BetriebszustandXL(Nz(wert(position, "Betriebszustand")))},
        {QStringLiteral("PlanZeit"), wert(position, "Planzeit")},
        {QStringLiteral("Materialcode"), wert(position, "MaterialCode")},
        {QStringLiteral("Materialmenge"), wert(position, "MaterialMenge")},
        {QStringLiteral("Bemerkung"), leer},
        {QStringLiteral("Text"), wert(position, "Text")},
        {QStringLiteral("Rückmeldung"), QStringLiteral("N")},
        {QStringLiteral("Befund"), leer},
        {QStringLiteral("Verbal"), leer},
        {QStringLiteral("Intervall"), wert(position, "Intervall")},
        {QStringLiteral("Datum"), dateDMY(Today())},
        {QStringLiteral("AnzahlPersonen"), wert(position, "AnzahlPersonen")},
        {QStringLiteral("SicherheitsHinweis"), wert(position, "Sicherheitshinweis")},
        {QStringLiteral("IntervallTyp"), wert(position, "Intervalltyp")},
        {QStringLiteral("KeineWartung"), InKeineWartungFenster(k, w) ? QStringLiteral("J") : QStringLiteral("N")},
    };
}

void FuelleAuftrag(db::Recordset& rs, const QList<AuftragFeld>& werte)
{
    // Sets the fields in list order on the current record only. Moving to, adding or saving a
    // record is left to the caller.
    for (const AuftragFeld& f : werte) rs.setValue(f.name, f.wert);
}

}  // namespace planung
