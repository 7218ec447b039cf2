// The single repair-order sheet: one page with the component's place and
// master data, the order's dates, classifications, effort and costs, its
// description and a signature line. Both order windows compose it from
// their controls (unsaved edits included) through this one layout.
#pragma once

#include <QString>

class PrinterF;

namespace erfassung {

struct AuftragsBlatt {
    QString Titel;
    QString IdentNr;
    QString LaufendeNummer;
    QString MeldeDatum;
    QString Auftragsart;      // the shown list entry
    QString Herkunft;         // the shown list entry
    QString Stunden;
    QString Minuten;
    QString Lohnkosten;
    QString Materialkosten;
    QString Fremdkosten;
    QString ZuErledigenBis;
    QString Beschreibung;
};

inline const QString kTitelErfassung = QStringLiteral("I N S T A N D S E T Z U N G  (allgemeine Erfassung)");
inline const QString kTitelEinzel = QStringLiteral("I N S T A N D S E T Z U N G E N  (allgemeine Erfassung)");

// The tree path of the component that carries the number ("WI-Rundgang\...\Name");
// "" when no component carries it (an empty number: none). Also returns its
// location and route.
struct KomponentenAngaben {
    QString Pfad;
    QString Lokalisierung;
    QString Laufweg;
};
KomponentenAngaben KomponenteZurIdentNr(const QString& identNr);

// Composes the sheet on the current page of the job that InitPrinter started,
// with the component's data read (KomponenteZurIdentNr) or given.
void Print_Erfassung_Auftrag_Kopf(PrinterF& P, const AuftragsBlatt& b);
void Print_Erfassung_Auftrag_Kopf(PrinterF& P, const AuftragsBlatt& b, const KomponentenAngaben& k);

// The print and preview commands of both windows: the preview starts at once,
// printing asks "Wollen Sie den IS-Auftrag jetzt ausdrucken?" first. Errors
// are reported and the program keeps running.
void DruckeAuftragsBlatt(const AuftragsBlatt& b, bool vorschau);

}  // namespace erfassung
