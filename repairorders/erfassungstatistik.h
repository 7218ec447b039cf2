// The repair-order statistics report: orders grouped by identification
// number, a heading per component, one line per order, a totals block per
// group, then the finding-frequency page. Both order windows run it, each
// with its own selection, page head and code texts.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

#include "repairorders/erfassung.h"

class PrinterF;

namespace db {
class Recordset;
}

namespace erfassung {

// The column positions of the report, measured with the job's printer font:
// all eleven at once, or one by one.
std::array<double, 11> SpaltenPositionen(const PrinterF& P);
double XPos_Erfassung_LaufendeNummer(const PrinterF& P);
double XPos_Erfassung_Datum(const PrinterF& P);
double XPos_Erfassung_Herkunft(const PrinterF& P);
double XPos_Erfassung_Schadensart(const PrinterF& P);
double XPos_Erfassung_Zeit(const PrinterF& P);
double XPos_Erfassung_Auftragsart(const PrinterF& P);
double XPos_Erfassung_Ursache(const PrinterF& P);
double XPos_Erfassung_Lohn(const PrinterF& P);
double XPos_Erfassung_Material(const PrinterF& P);
double XPos_Erfassung_Fremd(const PrinterF& P);
double XPos_Erfassung_ErledigtAm(const PrinterF& P);

// The page head, lines 1 to 5; the overview adds its selection line on line 2
// (auswahl empty: no line).
void Print_Erfassung_Kopf(PrinterF& P, const QString& auswahl = QString());

// The code texts a window prints: the full lists or the overview's short ones.
struct CodeTexte {
    QStringList Herkunft, Auftragsart, Schadensart, Ursache;
    static CodeTexte Voll();
    static CodeTexte Kurz();
};

void Print_Erfassung_Komponente(PrinterF& P, int intzeile, const db::Recordset& rs);
// True when the line fits and was printed.
bool Print_Erfassung_Zeile(PrinterF& P, int intzeile, const db::Recordset& rs, const CodeTexte& codes);
// The sums hold no value (invalid QVariant) before the first group; hours and
// minutes come back with the whole hours carried out of the minutes.
void Print_Erfassung_zusammen(PrinterF& P, QVariant& strStunden, QVariant& strMinuten, const QVariant& strFremd,
                              const QVariant& strMaterial, const QVariant& strLohn, int intzeile);
void Print_Erfassung_Haeufigkeit(PrinterF& P, db::Recordset& rs, const CodeTexte& codes);

// Runs the report over the orders of the query: to the preview, or after
// "Wollen Sie die Statistik jetzt ausdrucken?" to the printer. auswahl is the
// overview's selection line (empty for the recording window).
void DruckeStatistik(bool vorschau, const Abfrage& auswahl, const CodeTexte& codes, const QString& auswahlZeile);

}  // namespace erfassung
