/*
 * Computes two effort statistics: the planned effort of protocol positions over a range of weeks,
 * and the reported effort booked in one year's archive table. Both read rows sorted by the chosen
 * group keys, with the key values after five fixed columns. They feed these rows to a Gruppenlauf,
 * which opens a result row whenever a folded key changes and writes the summed amount into the
 * row's last column when it closes it. GeplanterAufwandPosition derives one position's amount from
 * its component's reference week and the interval tables, using caches held per GeplanterAufwand
 * call. Progress goes to the optional callback periodically and once at the end.
 */
#include "statistics/aufwand.h"

#include <algorithm>

#include "anlage/faelligkeit.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"

namespace statistik {

namespace {

// Component key fields: a key on one of these shows the component's text from the structure
// instead of the stored value.
const QString kTeNummer = QStringLiteral("TeNummer");
const QString kTeIndex = QStringLiteral("TeIndex");

// The last report of a run: its end, the bar full also after a run that
// read nothing.
void fertig(const Fortschritt& f, int schritte)
{
    // Example: a run over zero rows still reports 1 of 1.
    if (f) f(std::max(1, schritte), std::max(1, schritte));
}

// A whole number of the interval table (Abstand, HÄufigkeit).
double intervallZahl(const QVariant& v)
{
    if (db::isNull(v)) NullFehler();
    if (v.typeId() == QMetaType::QString) return CDbl(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return CDbl(v.toString());
    return d;
}

// Year and week of an absolute week (year × 52 + week, week 1 to 52).
void zerlegen(qint64 absolut, qint64& jahr, int& woche)
{
    // Shifting to zero-based weeks and dividing with rounding down keeps week 52 in its own year
    // and also works below zero. Example: 104 gives year 1, week 52; 105 gives year 2, week 1; 0
    // gives year -1, week 52.
    qint64 a = absolut - 1;
    jahr = a >= 0 ? a / planung::kWochenJeJahr : -((-a + planung::kWochenJeJahr - 1) / planung::kWochenJeJahr);
    woche = int(a - jahr * planung::kWochenJeJahr) + 1;
}

// The group-change walk shared by both effort lists: rows in the order of
// their keys; a change of any chosen key (compared as the database sorts
// texts: without regard to case, "ß" as "ss") starts a new result row.
struct Gruppenlauf {
    Statistikliste& liste;
    int schluesselAnzahl;
    bool nullIstKeinWechsel;   // reported effort: a Null never counts as a change
    bool nullzeilenEntfernen;  // planned effort: rows summing to 0 are removed
    // The last key texts as read, compared exactly first so that only a changed text is folded.
    QStringList aktuell;
    QStringList aktuellGross;  // aktuell folded, kept with it
    // True at start, so the first row of a walk always opens a result row.
    bool neu = true;
    bool offen = false;        // this walk has started a result row
    double summe = 0;

    Gruppenlauf(Statistikliste& l, int n, bool nullKeinWechsel, bool entfernen)
        : liste(l), schluesselAnzahl(n), nullIstKeinWechsel(nullKeinWechsel), nullzeilenEntfernen(entfernen),
          aktuell(n, QString()), aktuellGross(n, QString())
    {
    }

    // The sum is written once, when its row is closed.
    void zeileAbschliessen()
    {
        // Nothing is closed before the first row. The row closed is the last one, which is the one
        // this walk appended.
        if (!offen || liste.zeilen.isEmpty()) return;
        QString text = ZahlText(summe);
        // The zero test uses the sum as formatted by ZahlText, so a sum that writes as 0 is
        // dropped as well.
        if (nullzeilenEntfernen && TextZahl(text) == 0) {
            liste.zeilen.removeLast();
        } else {
            liste.zeilen.last()[schluesselAnzahl] = std::move(text);
        }
        offen = false;
    }
    // werte: the key values of the row (Null as an invalid QVariant);
    // anzeige(k) the text of key k's column for a new result row.
    template <typename Anzeige>
    void zeile(const QVariant* werte, Anzeige anzeige)
    {
        for (int k = 0; k < schluesselAnzahl; ++k) {
            const QVariant& v = werte[k];
            // A skipped Null keeps the group and the previous value for comparing. A row that
            // another key opens still shows an empty text in that column, since anzeige reads the
            // Null.
            if (nullIstKeinWechsel && db::isNull(v)) continue;
            QString t = v.toString();
            // An exact match skips the fold. Texts that differ only in case or as ß/ss update
            // aktuell but keep the group, so the spelling of the group's first row stays shown.
            if (t == aktuell.at(k)) continue;
            QString gross = db::foldKey(t);
            if (gross != aktuellGross.at(k)) neu = true;
            aktuell[k] = std::move(t);
            aktuellGross[k] = std::move(gross);
        }
        // The caller adds the current row's amount after this call, so it lands in the group just
        // opened.
        if (neu) {
            zeileAbschliessen();
            QStringList z;
            z.reserve(schluesselAnzahl + 1);
            for (int k = 0; k < schluesselAnzahl; ++k) z << anzeige(k);
            // Empty slot for the sum, filled by zeileAbschliessen.
            z << QString();
            liste.zeilen << z;
            summe = 0;
            neu = false;
            offen = true;
        }
    }
    void ende() { zeileAbschliessen(); }
};

// The sort of the group keys. With `nullAlsLeer` a field without a value
// sorts as the empty text, as the group change counts it, so that the rows of
// one group stay together.
QString orderBy(const QList<Schluessel>& s, const QString& prefix, bool nullAlsLeer)
{
    // With nullAlsLeer, each key becomes IFNULL(prefix plus quoted field,'') COLLATE
    // db::kCollation, joined by commas after ORDER BY. With no keys the text stays empty, and each
    // walk then sums all its rows into one result row.
    QString o;
    for (int i = 0; i < s.size(); ++i) {
        const QString feld = prefix + db::Database::quoteName(s[i].feld);
        o += (i == 0 ? QStringLiteral(" ORDER BY ") : QStringLiteral(","));
        o += nullAlsLeer ? QStringLiteral("IFNULL(%1,'') COLLATE %2").arg(feld, QLatin1String(db::kCollation)) : feld;
    }
    return o;
}

Statistikliste leereListe(const QList<Schluessel>& s, Wert w)
{
    // The headings are the key texts, then the value column. felder holds an empty entry under the
    // value column, and zahlenAb is the index of that first numeric column.
    Statistikliste l;
    for (const Schluessel& k : s) {
        l.kopf << k.text;
        l.felder << k.feld;
    }
    l.kopf << WertSpalte(w);
    l.felder << QString();
    l.zahlenAb = int(s.size());
    return l;
}

}  // namespace

QString WertSpalte(Wert w)
{
    return w == Wert::Zeit ? QStringLiteral("Zeitaufwand") : QStringLiteral("Materialverbrauch");
}

double WochenanteilKurzfristig(double betrag, const planung::IntervallZeile& iv)
{
    // Example: an amount of 2 with a frequency of 26 per year gives 2 × 26 / 52 = 1 per week.
    return betrag * intervallZahl(iv.Haeufigkeit) / planung::kWochenJeJahr;
}

double GeplanterAufwandPosition(const PositionsWerte& p, const kopf::Komponente* k, qint64 vonJahr, int vonWoche,
                                qint64 bisJahr, int bisWoche, Wert wert, const planung::Intervalltabellen& tabellen,
                                QHash<FaelligeWochenSchluessel, qint64>* faelligeWochen, QHash<QString, double>* betraege,
                                QHash<QString, const planung::IntervallZeile*>* intervalle)
{
    if (!k) return 0;
    const planung::IntervallZeile* iv;
    // Without a cache, each call looks up the interval. With a cache, a missing interval is stored
    // as null too, so it is not looked up again.
    if (!intervalle) {
        iv = tabellen.intervall(p.Intervall);
    } else if (auto it = intervalle->constFind(p.Intervall); it != intervalle->constEnd()) {
        iv = it.value();
    } else {
        iv = tabellen.intervall(p.Intervall);
        intervalle->insert(p.Intervall, iv);
    }
    if (!iv) return 0;
    // A missing reference week or year, interval type or interval gives no effort rather than an
    // error.
    if (k->BezugsWoche.isEmpty() || k->BezugsJahr.isEmpty() || p.IntervallTyp.isEmpty() || p.Intervall.isEmpty()) return 0;
    const auto bj = planung::Ganzzahl(k->BezugsJahr);
    const auto bw = planung::Ganzzahl(k->BezugsWoche);
    // Reference values that are not whole numbers raise error 13.
    if (!bj || !bw) throw db::DbError(13, QStringLiteral("Typen unverträglich"));
    const qint64 bezug = planung::AbsoluteWoche(*bj, *bw);
    const qint64 start = planung::AbsoluteWoche(vonJahr, vonWoche);
    const qint64 ende = planung::AbsoluteWoche(bisJahr, bisWoche);
    // Weeks before the reference week are cut off below through erste.
    if (ende < bezug) return 0;
    const QString betragText = wert == Wert::Zeit ? p.PlanZeit : p.Materialmenge;
    // Amounts are cached by their text. A blank text yields 0 before CDbl and is never cached.
    double betrag;
    if (auto it = betraege ? betraege->constFind(betragText) : QHash<QString, double>::const_iterator();
        betraege && it != betraege->constEnd()) {
        betrag = it.value();
    } else {
        if (betragText.trimmed().isEmpty()) return 0;
        betrag = CDbl(betragText);
        if (betraege) betraege->insert(betragText, betrag);
    }
    const qint64 erste = std::max(start, bezug);
    // Example: range weeks 10–29 of one year, reference week 20, amount 2, frequency 26. erste is
    // week 20, which leaves 10 weeks, so the result is 1 × 10 = 10.
    if (p.IntervallTyp == planung::kTypKurzfristig) return WochenanteilKurzfristig(betrag, *iv) * double(ende - erste + 1);
    // Keyed by the code as written: no upper-casing per position.
    const FaelligeWochenSchluessel merk{p.Intervall, bezug, k->BezugsWoche};
    // The range is not part of the key, so a map may only be shared between calls with the same
    // range; GeplanterAufwand keeps one per run.
    if (faelligeWochen)
        if (auto it = faelligeWochen->constFind(merk); it != faelligeWochen->constEnd()) return betrag * double(it.value());
    qint64 anzahl = 0;
    // Each absolute week from erste to ende is split back into year and week and checked for being
    // due.
    for (qint64 a = erste; a <= ende; ++a) {
        qint64 j;
        int w;
        zerlegen(a, j, w);
        switch (planung::IstFaellig(p.Intervall, *k, j, w, tabellen)) {
        case planung::Faelligkeit::Faellig: ++anzahl; break;
        case planung::Faelligkeit::NichtFaellig: break;
        // KeinErgebnis stops the whole statistic: a Null spacing raises through NullFehler, and
        // any other spacing raises error 11.
        case planung::Faelligkeit::KeinErgebnis:
            // A spacing that is Null, no number or below 1.
            if (db::isNull(iv->Abstand)) NullFehler();
            throw db::DbError(11, QStringLiteral("Division durch Null"));
        }
    }
    // Stored only after the full walk, so a thrown error caches nothing.
    if (faelligeWochen) faelligeWochen->insert(merk, anzahl);
    return betrag * double(anzahl);
}

QList<Schluessel> SchluesselGeplant()
{
    // The allowed group keys as display text and field. The component key uses TeNummer.
    return {{QStringLiteral("Komponente"), kTeNummer},
            {QStringLiteral("Gewerk"), QStringLiteral("Ausfuehrender")},
            {QStringLiteral("Intervalltyp"), QStringLiteral("IntervallTyp")},
            {QStringLiteral("Materialcode"), QStringLiteral("MaterialCode")},
            {QStringLiteral("Betriebszustand"), QStringLiteral("Betriebszustand")}};
}

QList<Schluessel> SchluesselRueckgemeldet()
{
    // The archive keys add Kostenstelle and take the component from TeIndex.
    return {{QStringLiteral("Komponente"), kTeIndex},
            {QStringLiteral("Gewerk"), QStringLiteral("Ausfuehrender")},
            {QStringLiteral("IntervallTyp"), QStringLiteral("IntervallTyp")},
            {QStringLiteral("Materialcode"), QStringLiteral("MaterialCode")},
            {QStringLiteral("Kostenstelle"), QStringLiteral("Kostenstelle")},
            {QStringLiteral("Betriebszustand"), QStringLiteral("Betriebszustand")}};
}

Statistikliste GeplanterAufwand(db::Database& db, const GeplantParameter& p, const Fortschritt& f)
{
    // The structure and the interval tables are loaded once per run. The three caches below live
    // only for this run, so the due-week cache always sees one week range.
    const Struktur struktur(db);
    const planung::Intervalltabellen tabellen = planung::Intervalltabellen::laden(db);
    Statistikliste liste = leereListe(p.schluessel, p.wert);
    QHash<FaelligeWochenSchluessel, qint64> faelligeWochen;
    QHash<QString, double> betraege;
    QHash<QString, const planung::IntervallZeile*> intervalle;
    const int n = int(p.schluessel.size());
    // Each key field must equal an allowed field exactly, case included. Otherwise the run fails
    // with errItemNotFound naming the field, before any query.
    for (const Schluessel& s : p.schluessel)
        if (const QList<Schluessel> erlaubt = SchluesselGeplant();
            !std::any_of(erlaubt.begin(), erlaubt.end(), [&](const Schluessel& o) { return o.feld == s.feld; }))
            throw db::DbError(db::errItemNotFound, s.feld);

    // Five fixed columns come first, so the walk reads the key values from index 5 on.
    QString felder = QStringLiteral("P.[TeNummer],P.[Intervall],P.[IntervallTyp],P.[Planzeit],P.[MaterialMenge]");
    for (const Schluessel& s : p.schluessel) felder += QStringLiteral(",P.") + db::Database::quoteName(s.feld);
    const QString order = orderBy(p.schluessel, QStringLiteral("P."), true);
    QList<bool> istKomponente;
    // Compared without regard to case. A key on the component column shows the component's text.
    for (const Schluessel& s : p.schluessel) istKomponente << (s.feld.compare(kTeNummer, Qt::CaseInsensitive) == 0);

    auto summieren = [&](const QList<QVariantList>& rows) {
        if (rows.isEmpty()) return;
        // A fresh walk is made per query. Null keys count as the empty text, matching the IFNULL
        // sort, and groups summing to 0 are removed. When components are queried one by one, each
        // component opens its own result rows, even when its keys equal those of the previous
        // component.
        Gruppenlauf lauf(liste, n, false, true);
        int i = 0;
        for (const QVariantList& r : rows) {
            PositionsWerte pw{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()};
            const kopf::Komponente* k = struktur.eintrag(pw.TeNummer);
            const QVariant* werte = r.constData() + 5;
            lauf.zeile(werte, [&](int s) {
                // A component missing from the structure shows an empty text, and its positions
                // add 0.
                if (istKomponente[s]) return k ? k->Text : QString();
                return werte[s].toString();
            });
            lauf.summe += GeplanterAufwandPosition(pw, k, p.vonJahr, p.vonWoche, p.bisJahr, p.bisWoche, p.wert, tabellen, &faelligeWochen, &betraege,
                                                   &intervalle);
            // Reports progress every 2000 rows within one query.
            if (f && (++i % 2000 == 0)) f(i, int(rows.size()));
        }
        lauf.ende();
    };

    int schritte = 0;
    if (p.alle) {
        // Only positions whose Anweisung is not '0000' count, and only under a head whose Katalog
        // is '0'.
        const QList<QVariantList> rows = db.query(QStringLiteral("SELECT ") + felder +
                                                  QStringLiteral(" FROM [ProtokollPositionen] AS P INNER JOIN [ProtokollKopf] AS K ON "
                                                                 "P.[TeNummer] = K.[FileIndex] WHERE P.[Anweisung] <> '0000' AND "
                                                                 "K.[Katalog] = '0'") +
                                                  order);
        summieren(rows);
        schritte = int(rows.size());
    } else {
        const QString sql = QStringLiteral("SELECT ") + felder +
                            QStringLiteral(" FROM [ProtokollPositionen] AS P WHERE P.[Anweisung] <> '0000' AND P.[TeNummer] = ?") +
                            order;
        // The components of the selection are queried one by one with a cached statement, and
        // progress counts components.
        const QStringList komps = struktur.komponenten(p.auswahl);
        for (int i = 0; i < komps.size(); ++i) {
            summieren(db.queryCached(sql, {komps[i]}));
            if (f) f(i + 1, int(komps.size()));
        }
        schritte = int(komps.size());
    }
    fertig(f, schritte);
    return liste;
}

Statistikliste RueckgemeldeterAufwand(db::Database& db, const RueckParameter& p, const Fortschritt& f)
{
    // An empty table name or a missing table fails with errTableNotFound before anything is read.
    const QString tabelle = ArchivTabelle(p.jahr);
    if (tabelle.isEmpty() || !db.tableExists(tabelle)) throw db::DbError(db::errTableNotFound, tabelle);
    const Struktur struktur(db);
    const planung::Intervalltabellen tabellen = planung::Intervalltabellen::laden(db);
    Statistikliste liste = leereListe(p.schluessel, p.wert);
    const int n = int(p.schluessel.size());
    const QList<Schluessel> erlaubt = SchluesselRueckgemeldet();
    // WIVerantwortlicher is accepted in any case, in addition to the listed fields.
    for (const Schluessel& s : p.schluessel)
        if (s.feld.compare(QLatin1String("WIVerantwortlicher"), Qt::CaseInsensitive) != 0 &&
            !std::any_of(erlaubt.begin(), erlaubt.end(), [&](const Schluessel& o) { return o.feld == s.feld; }))
            throw db::DbError(db::errItemNotFound, s.feld);

    QString felder = QStringLiteral("[TeIndex],[Intervall],[IntervallTyp],[PlanZeit],[Materialmenge]");
    for (const Schluessel& s : p.schluessel) felder += QStringLiteral(",") + db::Database::quoteName(s.feld);
    // Rows in the week range, bound as the first two parameters; rows with Befund 'S' never count.
    const QString basis = QStringLiteral("SELECT ") + felder + QStringLiteral(" FROM ") + db::Database::quoteName(tabelle) +
                          QStringLiteral(" WHERE [Woche] >= ? AND [Woche] <= ? AND [Befund] <> 'S'");
    // A Null is no group change here: it stays with the rows before it.
    const QString order = orderBy(p.schluessel, QString(), false);
    QList<bool> istKomponente;
    for (const Schluessel& s : p.schluessel) istKomponente << (s.feld.compare(kTeIndex, Qt::CaseInsensitive) == 0);

    auto summieren = [&](const QList<QVariantList>& rows) {
        if (rows.isEmpty()) return;
        // Groups that sum to 0 stay listed.
        Gruppenlauf lauf(liste, n, true, false);
        int i = 0;
        for (const QVariantList& r : rows) {
            const QString te = r[0].toString();
            const kopf::Komponente* k = struktur.eintrag(te);
            const QVariant* werte = r.constData() + 5;
            lauf.zeile(werte, [&](int s) {
                if (istKomponente[s]) return k ? k->Text : QString();
                return werte[s].toString();
            });
            // The amount of the archive row: a short-term row stands for one booked week.
            double betrag = 0;
            // Only rows of a known component with a known interval add an amount. Other rows still
            // open or continue a group, adding 0.
            const planung::IntervallZeile* iv = k ? tabellen.intervall(r[1].toString()) : nullptr;
            if (iv) {
                betrag = Betrag((p.wert == Wert::Zeit ? r[3] : r[4]).toString());
                if (r[2].toString() == planung::kTypKurzfristig) betrag = WochenanteilKurzfristig(betrag, *iv);
            }
            lauf.summe += betrag;
            // Reports progress every 5000 rows within one query.
            if (f && (++i % 5000 == 0)) f(i, int(rows.size()));
        }
        lauf.ende();
    };

    int schritte = 0;
    if (p.alle) {
        const QList<QVariantList> rows = db.query(basis + order, {p.vonWoche, p.bisWoche});
        summieren(rows);
        schritte = int(rows.size());
    } else {
        // Per component, the same week range with the component bound as the third parameter.
        const QString sql = basis + QStringLiteral(" AND [TeIndex] = ?") + order;
        const QStringList komps = struktur.komponenten(p.auswahl);
        for (int i = 0; i < komps.size(); ++i) {
            summieren(db.queryCached(sql, {p.vonWoche, p.bisWoche, komps[i]}));
            if (f) f(i + 1, int(komps.size()));
        }
        schritte = int(komps.size());
    }
    fertig(f, schritte);
    return liste;
}

}  // namespace statistik
