/*
 * Builds the selected-entries statistics list, one row per component the selection reaches. For
 * each one it counts the planned orders in the week range. When the year's archive table exists,
 * it also counts the reported rows by finding and sums their planned minutes, then appends the
 * twelve ratios. A progress call follows each row. A final sum line totals the columns from their
 * shown texts and recomputes the ratios from those totals. Struktur supplies each component's
 * entry and the parent chain of folders used for the path.
 */
#include "statistics/ausgewaehlt.h"

#include "core/conv.h"
#include "db/database.h"

namespace statistik {

namespace {

// Hours and ratios are shown through Format with two decimals.
QString f2(double v)
{
    return Format(QVariant(v), QStringLiteral("0.00"));
}

// Sub-items 8 to 19: D, E, D + E and F over A, B and C; "-" for a divisor 0.
void verhaeltnisse(QStringList& z, double a, double b, double c, double d, double e, double f)
{
    // The divisor loop is outside the numerator loop, so the order is D/A, E/A, (D+E)/A, F/A, then
    // the same over B and over C, matching header columns 8 to 19; with a = 4, d = 1, e = 1 the
    // first three ratios are 0.25, 0.25 and 0.5.
    for (double teiler : {a, b, c})
        for (double zaehler : {d, e, d + e, f}) z << (teiler != 0 ? f2(zaehler / teiler) : QStringLiteral("-"));
}

}  // namespace

QStringList KopfAusgewaehlt()
{
    return {QStringLiteral("Benennung"), QStringLiteral("Pfad"), QStringLiteral("Anz. gepl. WI (A)"),
            QStringLiteral("Anz. rückg. WI (B)"), QStringLiteral("Rückg. Zeit in Std. (C)"), QStringLiteral("Anz. Fehler (D)"),
            QStringLiteral("Anz. Rep. (E)"), QStringLiteral("Anz. Stornos (F)"), QStringLiteral("D/A"), QStringLiteral("E/A"),
            QStringLiteral("(D+E)/A"), QStringLiteral("F/A"), QStringLiteral("D/B"), QStringLiteral("E/B"),
            QStringLiteral("(D+E)/B"), QStringLiteral("F/B"), QStringLiteral("D/C"), QStringLiteral("E/C"),
            QStringLiteral("(D+E)/C"), QStringLiteral("F/C")};
}

QList<int> BreitenAusgewaehlt()
{
    QList<int> b{3240, 2440, 1110, 1210, 1500, 1010, 910, 1110};
    for (int i = 0; i < 12; ++i) b << 600;
    return b;
}

Statistikliste StatistikAusgewaehlt(db::Database& db, const AusgewaehltParameter& p, const Fortschritt& fortschritt)
{
    Statistikliste liste;
    liste.kopf = KopfAusgewaehlt();
    liste.zahlenAb = 2;   // after Benennung and Pfad
    const Struktur struktur(db);
    const QString tabelle = ArchivTabelle(p.jahr);
    // Without a name from ArchivTabelle or without that table, sqlB stays empty and the archive
    // loop never runs, so B to F stay 0.
    const bool archiv = !tabelle.isEmpty() && db.tableExists(tabelle);
    const QString sqlA = QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [TeIndex] = ? AND +[Jahr] = ? AND +[Woche] >= ? AND +[Woche] <= ?");
    const QString sqlB = archiv ? QStringLiteral("SELECT [Befund],[PlanZeit] FROM ") + db::Database::quoteName(tabelle) +
                                      QStringLiteral(" WHERE [TeIndex] = ? AND [Woche] >= ? AND [Woche] <= ?")
                                : QString();
    // A caller-given ordnerPfad decides the path; otherwise the FileAbove chain is walked upward,
    // prepending each folder's Text, so a folder B under A gives "A\B"; the 1000 limit stops a
    // parent chain that loops.
    auto pfad = [&](const QString& above) {
        if (p.ordnerPfad) return p.ordnerPfad(above);
        QStringList teile;
        const kopf::Komponente* o = struktur.eintrag(above);
        for (int i = 0; o && i < 1000; ++i, o = struktur.eintrag(o->FileAbove)) teile.prepend(o->Text);
        return teile.join(QLatin1Char('\\'));
    };

    const QStringList komps = struktur.komponenten(p.auswahl);
    for (int i = 0; i < komps.size(); ++i) {
        const kopf::Komponente& k = *struktur.eintrag(komps[i]);
        const QList<QVariantList> anzahl = db.queryCached(sqlA, {k.FileIndex, p.jahr, p.vonWoche, p.bisWoche});
        // An empty result, or a result with an empty first row, counts as 0 planned orders.
        const double a = anzahl.isEmpty() || anzahl.first().isEmpty() ? 0.0 : anzahl.first().first().toDouble();
        double b = 0, minuten = 0, d = 0, e = 0, f = 0;
        if (archiv) {
            // Every archive row adds 1 to B and its minutes to C, whatever its finding; findings
            // other than F, R and S count only toward B.
            for (const QVariantList& r : db.queryCached(sqlB, {k.FileIndex, p.vonWoche, p.bisWoche})) {
                const QString befund = r[0].toString();
                if (befund == QLatin1String("F")) d += 1;
                else if (befund == QLatin1String("R")) e += 1;
                else if (befund == QLatin1String("S")) f += 1;
                minuten += Betrag(r[1].toString());
                b += 1;
            }
        }
        // Minutes become hours here, e.g. 90 minutes give 1.5, shown as 1.50.
        const double c = minuten / 60;
        QStringList z{k.Text, pfad(k.FileAbove), ZahlText(a), ZahlText(b), f2(c), ZahlText(d), ZahlText(e), ZahlText(f)};
        // With no reported minutes the divisor C is 0, so the three-and-one ratios over C show
        // "-".
        verhaeltnisse(z, a, b, minuten != 0 ? c : 0, d, e, f);
        liste.zeilen << z;
        if (fortschritt) fortschritt(i + 1, int(komps.size()));
    }

    // The sum line adds the values as shown (column C as its rounded hours).
    double s[6] = {0, 0, 0, 0, 0, 0};
    // The sum line is not yet in liste.zeilen, so only component rows are added; C is parsed from
    // its two-decimal text, so two rows of 1.004 hours add up to 2, not 2.008.
    for (const QStringList& z : liste.zeilen)
        for (int j = 0; j < 6; ++j) s[j] += TextZahl(z[2 + j]);
    // The empty second cell keeps the Pfad column blank, so the totals line up under columns A to
    // F.
    QStringList summe{QStringLiteral("   *** Summe aller ausgew. Komponenten ***"), QString()};
    for (double v : s) summe << ZahlText(v);
    // The ratios of the sum line come from the column totals, not from averaging the row ratios.
    verhaeltnisse(summe, s[0], s[1], s[2], s[3], s[4], s[5]);
    liste.zeilen << summe;
    return liste;
}

}  // namespace statistik
