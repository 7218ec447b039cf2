/*
 * Writes the booked feedback of one year's archive table, between two weeks, as rows of an Excel
 * sheet. RohdatenExportieren pads the week and year boxes and writes them back through its
 * reference parameters. It then checks them in a fixed order and stops at the first failure with a
 * message and a result of its own. After that it queries the archive, asks for a file and for
 * header lines, and streams the records through the sheet's row callback. RohdatenKopf and
 * RohdatenFelder pair by position, and the row callback reads all 21 columns by index.
 */
#include "statistics/rohdaten.h"

#include <QApplication>

#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "exchange/arbeitsmappe.h"
#include "statistics/export.h"

namespace statistik {

QStringList RohdatenKopf()
{
    // The 21 captions, in the same order as RohdatenFelder; a caption added here needs its field
    // there and a change to the column count in the row callback.
    return {QStringLiteral("Interne_Komponenten-Nr"), QStringLiteral("Komponente"), QStringLiteral("Jahr"),
            QStringLiteral("Woche"), QStringLiteral("Objekt"), QStringLiteral("Anweisung"), QStringLiteral("Datum"),
            QStringLiteral("Auftragstext"), QStringLiteral("Bemerkungstext"), QStringLiteral("Arbeitszeit"),
            QStringLiteral("Material-Code"), QStringLiteral("Material-Menge"), QStringLiteral("Kostenstelle"),
            QStringLiteral("Meldungs-Codierung"), QStringLiteral("Meldung_verbal?"), QStringLiteral("Intervall"),
            QStringLiteral("Zurückgemeldet?"), QStringLiteral("Anzahl_Personen"), QStringLiteral("Gewerk"),
            QStringLiteral("Betriebszustand"), QStringLiteral("Sicherheitshinweis")};
}

QStringList RohdatenFelder()
{
    return {QStringLiteral("TeIndex"), QStringLiteral("KompBezeichnung"), QStringLiteral("Jahr"), QStringLiteral("Woche"),
            QStringLiteral("Objekt"), QStringLiteral("Anweisung"), QStringLiteral("Datum"), QStringLiteral("Text"),
            QStringLiteral("Bemerkung"), QStringLiteral("PlanZeit"), QStringLiteral("Materialcode"),
            QStringLiteral("Materialmenge"), QStringLiteral("Kostenstelle"), QStringLiteral("Befund"), QStringLiteral("Verbal"),
            QStringLiteral("Intervall"), QStringLiteral("Rückmeldung"), QStringLiteral("AnzahlPersonen"),
            QStringLiteral("Ausfuehrender"), QStringLiteral("Betriebszustand"), QStringLiteral("SicherheitsHinweis")};
}

RohdatenErgebnis RohdatenExportieren(db::Database& db, QString& jahr, QString& vonWoche, QString& bisWoche,
                                     const Fortschritt& f)
{
    // Padded before any check, so that the text comparison below works: "5" becomes "05", and "05"
    // < "12" holds, while unpadded "5" > "12" as text.
    vonWoche = WocheZweistellig(vonWoche);
    bisWoche = WocheZweistellig(bisWoche);
    if (!WocheGueltig(vonWoche)) {
        ShowMessage(QStringLiteral("Nur Wochen von 1 bis 52 sind zulässig"), vbExclamation);
        return RohdatenErgebnis::WocheVonFalsch;
    }
    if (!WocheGueltig(bisWoche)) {
        ShowMessage(QStringLiteral("Nur Wochen von 1 bis 52 sind zulässig"), vbExclamation);
        return RohdatenErgebnis::WocheBisFalsch;
    }
    // A text comparison, which is correct only because both weeks now have two digits.
    if (bisWoche < vonWoche) {
        ShowMessage(QStringLiteral("Das 'Bis-Datum' darf nicht kleiner als das 'Von-Datum' sein"), vbExclamation);
        return RohdatenErgebnis::BisVorVon;
    }
    // The year is checked after the weeks, and the box gets its padded value (for example "7"
    // becomes "0007") only when it is valid.
    const QString j = JahrVierstellig(jahr);
    if (j.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Jahreszahl eingeben"), vbExclamation);
        return RohdatenErgebnis::JahrFalsch;
    }
    jahr = j;
    const QString tabelle = ArchivTabelle(jahr);
    if (!db.tableExists(tabelle)) {
        ShowMessage(QStringLiteral("Für dieses Jahr existieren keine verbuchten Rückmeldungen"), vbCritical);
        return RohdatenErgebnis::KeinArchiv;
    }
    QStringList felder;
    for (const QString& fe : RohdatenFelder()) felder << db::Database::quoteName(fe);
    // The week bounds are bound as parameters; the sort groups the rows by component, then year,
    // week, object and instruction.
    auto rs = db.shared_from_this()->openRecordset(
        QStringLiteral("SELECT ") + felder.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + db::Database::quoteName(tabelle) +
            QStringLiteral(" WHERE [Woche] >= ? AND [Woche] <= ? ORDER BY [TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]"),
        db::RecordsetType::Snapshot, {vonWoche, bisWoche});
    // End of file right after opening means the range holds no record.
    if (rs.eof()) {
        ShowMessage(QStringLiteral("Keine Statistikdaten für diesen Zeitraum vorhanden"), vbExclamation);
        return RohdatenErgebnis::KeineDaten;
    }
    // The file is asked for only once data is known to exist; a cancel leaves nothing written and
    // the window open.
    const QString pfad = NeueDateiWaehlen(kFilterExcel, QStringLiteral("QOR_Rohdaten.xlsx"));
    if (pfad.isEmpty()) return RohdatenErgebnis::Abgebrochen;
    Blatt b;
    b.name = QStringLiteral("Rohdaten");
    b.kopf = RohdatenKopf();
    b.kopfzeilen = ShowMessage(QStringLiteral("2 Kopfzeilen mit Feldbezeichnungen einfügen?"), vbYesNo) == vbYes;
    // The move to the last record makes recordCount cover the whole snapshot for the progress
    // total; the move back to the first makes the export start at the top.
    rs.moveLast();
    const int anzahl = rs.recordCount();
    rs.moveFirst();
    int i = 0;
    // Called by ExcelDateiSchreiben once per row until it returns false. It captures rs and i by
    // reference, so it is valid only during the write below.
    b.naechsteZeile = [&](QVariantList& z) {
        if (rs.eof()) return false;
        // The value as stored, Null as an empty cell; time, quantity and
        // persons as numbers, keys and codes ("0000000001", "000010") as text.
        for (int c = 0; c < 21; ++c)
            z << (c == 9 || c == 11 || c == 17 ? exchange::ZahlOderText(rs.text(c)) : QVariant(rs.text(c)));
        rs.moveNext();
        // Progress every 1000 rows and once at the last one: 2500 rows report 1000, 2000 and 2500.
        if (f && (++i % 1000 == 0 || rs.eof())) f(i, anzahl);
        return true;
    };
    {
        // Scoped so that the busy pointer is gone before NachExcelExport runs.
        core::WaitPointer wait;
        ExcelDateiSchreiben(pfad, b);
    }
    NachExcelExport(pfad);
    return RohdatenErgebnis::Exportiert;
}

}  // namespace statistik
