/*
 * Builds the field list of a new planned order from a position row and a component row, then sets
 * that list on a record set. AuftragWerte copies most fields by column name through wert and
 * computes the rest: the zero-padded year and week, the XL operating state, today's date and the
 * maintenance-free flag. The three-argument form first reads the component into a
 * kopf::Komponente, then calls the five-argument form. FuelleAuftrag sets each entry by name on a
 * record set the caller has already opened over Auftrag.
 */
#include "anlage/auftrag.h"

#include "anlage/faelligkeit.h"
#include "anlage/komponente.h"
#include "core/clock.h"
#include "core/conv.h"
#include "db/recordset.h"

namespace planung {

namespace {
// Looks the column up by name and gives an invalid QVariant when the record set lacks it, so every
// entry of the order is still produced.
QVariant wert(const db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name);
    return i >= 0 ? rs.value(i) : QVariant();
}

// Today as "dd.mm.yyyy", formatted once a day.
QString heuteText()
{
    // Both statics live across calls, and the text is re-formatted only when Today() differs from
    // the date last formatted. On the first call tag is a null QDate, which differs from any valid
    // today, so text is filled then.
    static QDate tag;
    static QString text;
    const QDate heute = Today();
    if (heute != tag) {
        tag = heute;
        text = dateDMY(heute);
    }
    return text;
}
}  // namespace

// Only the exact text "R" gives "R"; "r", " R" and the empty text all give "Z".
QString BetriebszustandXL(const QString& betriebszustand)
{
    return betriebszustand == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("Z");
}

QList<AuftragFeld> AuftragWerte(const db::Recordset& position, const db::Recordset& komponente, const QString& jahr,
                                const QString& woche)
{
    // The component is read here only for the maintenance-free test; a run writing many orders of
    // one component reads it once and uses the overload below.
    return AuftragWerte(position, komponente, kopf::Komponente::ausDatensatz(komponente), jahr, woche);
}

QList<AuftragFeld> AuftragWerte(const db::Recordset& position, const db::Recordset& komponente,
                                const kopf::Komponente& k, const QString& jahr, const QString& woche)
{
    // The padded week feeds both the Woche field and the window test, which compares texts, so "5"
    // must first become "05".
    const QString w = Format(woche, QStringLiteral("00"));
    const QString leer(QLatin1String(""));
    // Entries keep Auftrag's column order, and some source columns differ in spelling from the
    // target names (Planzeit to PlanZeit, MaterialCode to Materialcode). Betriebszustand is read
    // twice: once copied as stored, once converted with Nz for BetriebszustandXL.
    return {
        {QStringLiteral("TeIndex"), wert(position, QStringLiteral("TeNummer"))},
        {QStringLiteral("Jahr"), Format(jahr, QStringLiteral("0000"))},
        {QStringLiteral("Woche"), w},
        {QStringLiteral("Objekt"), wert(position, QStringLiteral("Objekt"))},
        {QStringLiteral("Anweisung"), wert(position, QStringLiteral("Anweisung"))},
        {QStringLiteral("WIVerantwortlicher"), wert(komponente, QStringLiteral("WIVerantwortlicher"))},
        {QStringLiteral("Ausfuehrender"), wert(position, QStringLiteral("Ausfuehrender"))},
        {QStringLiteral("Kostenstelle"), wert(komponente, QStringLiteral("Kostenstelle"))},
        {QStringLiteral("Lokalisierung"), wert(komponente, QStringLiteral("Lokalisierung"))},
        {QStringLiteral("Option1"), wert(komponente, QStringLiteral("Option1"))},
        {QStringLiteral("KompBezeichnung"), wert(komponente, QStringLiteral("Text"))},
        {QStringLiteral("Betriebszustand"), wert(position, QStringLiteral("Betriebszustand"))},
        {QStringLiteral("BetriebszustandXL"), BetriebszustandXL(Nz(wert(position, QStringLiteral("Betriebszustand"))))},
        {QStringLiteral("PlanZeit"), wert(position, QStringLiteral("Planzeit"))},
        {QStringLiteral("Materialcode"), wert(position, QStringLiteral("MaterialCode"))},
        {QStringLiteral("Materialmenge"), wert(position, QStringLiteral("MaterialMenge"))},
        {QStringLiteral("Bemerkung"), leer},
        {QStringLiteral("Text"), wert(position, QStringLiteral("Text"))},
        {QStringLiteral("Rückmeldung"), QStringLiteral("N")},
        {QStringLiteral("Befund"), leer},
        {QStringLiteral("Verbal"), leer},
        {QStringLiteral("Intervall"), wert(position, QStringLiteral("Intervall"))},
        {QStringLiteral("Datum"), heuteText()},
        {QStringLiteral("AnzahlPersonen"), wert(position, QStringLiteral("AnzahlPersonen"))},
        {QStringLiteral("SicherheitsHinweis"), wert(position, QStringLiteral("Sicherheitshinweis"))},
        {QStringLiteral("IntervallTyp"), wert(position, QStringLiteral("Intervalltyp"))},
        {QStringLiteral("KeineWartung"), InKeineWartungFenster(k, w) ? QStringLiteral("J") : QStringLiteral("N")},
    };
}

// Fields are set in list order, and the function neither checks the mode nor saves; the caller
// opens rs in add or edit mode and calls update afterwards.
void FuelleAuftrag(db::Recordset& rs, const QList<AuftragFeld>& werte)
{
    for (const AuftragFeld& f : werte) rs.setValue(f.name, f.wert);
}

}  // namespace planung
