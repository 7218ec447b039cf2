/*
 * Turns the planned orders of Auftrag into the nodes of the feedback window's order tree, builds
 * the bound statement of the order list for a node's filter, and sums a record set of orders into
 * overview rows. The groupings table fixes each view's levels and, per level, the fields of the
 * node filter. BuildAuftragsTree reads the distinct values of those columns and makes one node per
 * distinct filter, which AuftragsAbfrage later turns into SQL. Komponenten is read once by laden
 * and passed in: it supplies node captions, and orders of missing components are dropped.
 */
#include "feedback/auftragsbaum.h"

#include <QLocale>

#include "core/conv.h"
#include "db/database.h"
#include "db/textcompare.h"

namespace rueckmeldung {

namespace {

enum class Ebene { Komponente, Woche, Gewerk };

struct Gruppierung {
    const char* caption;
    const char* titel;
    QVector<Ebene> ebenen;
    // The fields of each level's node filter, top level first.
    QVector<QStringList> felder;
};

const QString kTe = QStringLiteral("TeIndex");
const QString kName = QStringLiteral("KompBezeichnung");
const QString kJahr = QStringLiteral("Jahr");
const QString kWoche = QStringLiteral("Woche");
const QString kGewerk = QStringLiteral("Ausfuehrender");

const QVector<Gruppierung>& gruppierungen()
{
    using E = Ebene;
    // The position in this vector is the view number taken by BuildAuftragsTree and
    // GruppierungsTitel, and the order of Gruppierungen' captions. Each level's fields are read
    // from the row by name, so their order only sets the order of the conditions in the node's
    // key.
    static const QVector<Gruppierung> g{
        {"Komponente - Woche", "Komponenten", {E::Komponente, E::Woche},
         {{kTe, kName}, {kTe, kName, kJahr, kWoche}}},
        {"Woche - Komponente", "Wochen", {E::Woche, E::Komponente},
         {{kJahr, kWoche}, {kTe, kJahr, kWoche}}},
        {"Komponente - Gewerk - Woche", "Komponenten/Gewerke", {E::Komponente, E::Gewerk, E::Woche},
         {{kName, kTe}, {kName, kTe, kGewerk}, {kName, kTe, kGewerk, kJahr, kWoche}}},
        {"Komponente - Woche - Gewerk", "Komponenten/Wochen", {E::Komponente, E::Woche, E::Gewerk},
         {{kName, kTe}, {kJahr, kWoche, kName, kTe}, {kGewerk, kJahr, kWoche, kName, kTe}}},
        {"Woche - Gewerk - Komponente", "Wochen/Gewerke", {E::Woche, E::Gewerk, E::Komponente},
         {{kJahr, kWoche}, {kJahr, kWoche, kGewerk}, {kName, kTe, kGewerk, kJahr, kWoche}}},
        {"Woche - Komponente - Gewerk", "Wochen/Komponenten", {E::Woche, E::Komponente, E::Gewerk},
         {{kJahr, kWoche}, {kJahr, kWoche, kName, kTe}, {kGewerk, kJahr, kWoche, kName, kTe}}},
        {"Gewerk - Komponente - Woche", "Gewerke/Komponenten", {E::Gewerk, E::Komponente, E::Woche},
         {{kGewerk}, {kGewerk, kName, kTe}, {kGewerk, kJahr, kWoche, kName, kTe}}},
        {"Gewerk - Woche - Komponente", "Gewerke/Wochen", {E::Gewerk, E::Woche, E::Komponente},
         {{kGewerk}, {kGewerk, kJahr, kWoche}, {kGewerk, kJahr, kWoche, kName, kTe}}},
    };
    return g;
}

QStringList spalten(Ebene e)
{
    switch (e) {
    // A component level selects both the name and TeIndex, so two components of one name still
    // give separate rows.
    case Ebene::Komponente: return {kName, kTe};
    case Ebene::Woche: return {kJahr, kWoche};
    case Ebene::Gewerk: return {kGewerk};
    }
    return {};
}

// The fields of Auftrag that a node filter may name.
bool filterFeld(const QString& f)
{
    // AuftragsAbfrage skips any other name, so only these fixed column names are ever written into
    // statement text.
    return f == kTe || f == kName || f == kJahr || f == kWoche || f == kGewerk;
}

// The values go into the text unbound: Jahr "24" and Woche "7" give WHERE [Jahr] = '24' AND
// [Woche] = '7'. The text only serves as the node's identity.
QString keyText(const AuftragsFilter& f)
{
    QStringList conds;
    if (!f.eigenesGewerk.isEmpty())
        conds << QStringLiteral("UCase([Ausfuehrender]) LIKE '%1'").arg(UCase(f.eigenesGewerk));
    for (const auto& [feld, wert] : f.felder) conds << QStringLiteral("[%1] = '%2'").arg(feld, wert);
    return QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND "));
}

}  // namespace

QStringList Gruppierungen()
{
    QStringList l;
    for (const Gruppierung& g : gruppierungen()) l << QString::fromUtf8(g.caption);
    return l;
}

QString GruppierungsTitel(int view)
{
    // A view out of range gives an empty title, not an error.
    if (view < 0 || view >= gruppierungen().size()) return QString();
    return QString::fromUtf8(gruppierungen()[view].titel);
}

Komponenten Komponenten::laden(db::Database& db)
{
    Komponenten k;
    // The window looks up only components that have planned orders: those
    // are read, not the whole plant.
    const auto rows = db.query(QStringLiteral(
        "SELECT [FileIndex],[FileAbove],[Text],[IdentNr] FROM [ProtokollKopf] "
        "WHERE [FileIndex] IN (SELECT DISTINCT [TeIndex] FROM [Auftrag])"));
    k.map_.reserve(rows.size());
    for (const QVariantList& r : rows)
        k.map_.insert(r[0].toString(), KomponentenEintrag{r[2].toString(), r[1].toString(), r[3].toString()});
    return k;
}

const KomponentenEintrag* Komponenten::find(const QString& fileIndex) const
{
    auto it = map_.constFind(fileIndex);
    // The pointer refers into the map itself; null tells the caller that the component is gone.
    return it == map_.constEnd() ? nullptr : &it.value();
}

QVector<BaumKnoten> BuildAuftragsTree(db::Database& db, int view, const Benutzer& user, const Komponenten& komp)
{
    QVector<BaumKnoten> nodes;
    if (view < 0 || view >= gruppierungen().size()) return nodes;
    const Gruppierung& g = gruppierungen()[view];

    QStringList cols;
    // The select list joins the levels' columns, and the same list orders the rows, so rows that
    // share upper-level values arrive together.
    for (Ebene e : g.ebenen) cols << spalten(e);
    QStringList quoted;
    for (const QString& c : cols) quoted << QLatin1Char('[') + c + QLatin1Char(']');
    QString sql = QStringLiteral("SELECT DISTINCT ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM [Auftrag]");
    QVariantList params;
    // Only a Werker's trade enters the node filters. For other users it stays empty, and keyText
    // adds no trade condition.
    const QString gewerk = user.istWerker() ? user.gewerk : QString();
    if (user.istWerker()) {
        // An exact comparison without regard to case; the trade is a value,
        // so "*" or "?" in it widen nothing.
        sql += QStringLiteral(" WHERE [Ausfuehrender] = ?");
        params << user.gewerk;
    }
    sql += QStringLiteral(" ORDER BY ") + quoted.join(QStringLiteral(", "));
    const auto rows = db.query(sql, params);

    // Every grouping has a component level, so TeIndex is always among the columns and teCol is
    // never -1.
    const int teCol = int(cols.indexOf(kTe));
    QHash<QString, int> byKey;
    for (const QVariantList& r : rows) {
        const QString te = r[teCol].toString();
        const KomponentenEintrag* k = komp.find(te);
        if (!k) continue;
        auto value = [&](const QString& feld) { return r[int(cols.indexOf(feld))].toString(); };
        // parent carries the index of this row's node one level up, so each new node links to the
        // node just made or found above it.
        int parent = -1;
        for (int level = 0; level < g.ebenen.size(); ++level) {
            const Ebene e = g.ebenen[level];
            if (e == Ebene::Gewerk && value(kGewerk).isEmpty()) break;   // no trade: nothing from here down
            AuftragsFilter f;
            f.eigenesGewerk = gewerk;
            for (const QString& feld : g.felder[level]) f.felder << qMakePair(feld, value(feld));
            const QString key = keyText(f);
            // One node for values that differ only in case, as the list's
            // statement selects them together.
            const QString identitaet = db::foldKey(key);
            auto it = byKey.constFind(identitaet);
            // A node already made for this key is reused as the parent for the next level, and
            // nothing is added at this level.
            if (it != byKey.constEnd()) {
                parent = it.value();
                continue;
            }
            BaumKnoten n;
            switch (e) {
            case Ebene::Komponente: n.caption = k->Text; break;
            case Ebene::Woche: n.caption = value(kJahr) + QLatin1Char('/') + value(kWoche); break;
            case Ebene::Gewerk: n.caption = value(kGewerk); break;
            }
            n.bild = level == g.ebenen.size() - 1 ? kBildUnterste : kBildGruppe;
            n.key = key;
            n.filter = std::move(f);
            n.parent = parent;
            // Nodes are appended after their parent, so parents always come before children.
            // Example for view 0 with rows (P,1,24,7) and (P,1,24,8): the first row makes node 0
            // for P and node 1 for 24/7 under it. The second finds node 0 and adds node 2 for 24/8
            // under 0.
            parent = int(nodes.size());
            byKey.insert(identitaet, parent);
            nodes << std::move(n);
        }
    }
    return nodes;
}

ListenAbfrage AuftragsAbfrage(const AuftragsFilter& filter, int intFilterModus, const Benutzer& user)
{
    ListenAbfrage a;
    QStringList conds;
    for (const auto& [feld, wert] : filter.felder) {
        if (!filterFeld(feld)) continue;
        // A field without a value belongs to the node of the empty text.
        conds << (wert.isEmpty() ? QStringLiteral("([%1] = ? OR [%1] IS NULL)").arg(feld) : QStringLiteral("[%1] = ?").arg(feld));
        // Each condition pushes its value at once, so params follow the order of the ? marks.
        a.params << wert;
    }
    if (!filter.eigenesGewerk.isEmpty()) {
        conds << QStringLiteral("[Ausfuehrender] = ?");
        a.params << filter.eigenesGewerk;
    }
    // Mode 1 keeps orders still marked N, and mode 2 keeps those marked with anything else. Any
    // other mode adds no condition.
    if (intFilterModus == 1) {
        conds << QStringLiteral("[Rückmeldung] = ?");
        a.params << QStringLiteral("N");
    } else if (intFilterModus == 2) {
        conds << QStringLiteral("[Rückmeldung] <> ?");
        a.params << QStringLiteral("N");
    }
    // The user's own trade is added unless the filter already holds it, compared without regard to
    // case. A Werker therefore sees only that trade even through a filter without one.
    if (user.istWerker() && filter.eigenesGewerk.compare(user.gewerk, Qt::CaseInsensitive) != 0) {
        conds << QStringLiteral("[Ausfuehrender] = ?");
        a.params << user.gewerk;
    }
    // This condition is always added, so conds is never empty and the WHERE clause is always
    // complete.
    conds << QStringLiteral("[KeineWartung] = ?");
    a.params << QStringLiteral("N");
    // The component key right after the name: the overview's groups (component
    // and week) then follow each other also for two components of one name.
    a.sql = QStringLiteral("SELECT * FROM [Auftrag] WHERE ") + conds.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY [KompBezeichnung],[TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]");
    return a;
}

ListenAbfrage LeereAbfrage()
{
    // 0 = 1 is false for every row, so the statement returns none of Auftrag's rows.
    return {QStringLiteral("SELECT * FROM [Auftrag] WHERE 0 = 1"), {}};
}

QString KomponentenName(const Komponenten& komp, const QString& teIndex)
{
    const KomponentenEintrag* k = komp.find(teIndex);
    return k ? k->Text : QString::fromUtf8(kNichtMehr);
}

QString ZahlText(double v)
{
    // The German locale gives the decimal comma. 'g' with 15 digits drops trailing zeros, so 2.5
    // becomes "2,5" and 3.0 becomes "3".
    QLocale de(QLocale::German);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    return de.toString(v, 'g', 15);
}

QVector<UebersichtZeile> FillListUebersicht(db::Recordset& data, const Komponenten& komp)
{
    QVector<UebersichtZeile> out;
    // This return also ensures that the last schliessen below closes a run that saw at least one
    // row.
    if (data.recordCount() < 1) return out;
    // Moving through a clone leaves data's current row in place.
    db::Recordset rs = data.clone();
    const int iTe = rs.fieldIndex(kTe), iJahr = rs.fieldIndex(kJahr), iWoche = rs.fieldIndex(kWoche);
    const int iRm = rs.fieldIndex(QStringLiteral("Rückmeldung")), iBef = rs.fieldIndex(QStringLiteral("Befund"));
    const int iZeit = rs.fieldIndex(QStringLiteral("PlanZeit")), iDatum = rs.fieldIndex(QStringLiteral("Datum"));

    UebersichtZeile gruppe, gesamt;
    // Year and week stay two values: a year that is not four digits long
    // must not shift the week into it.
    QString te, jahr, woche, datum;
    db::Bookmark last;
    // Closes the current run. The name joins the component's shown name with year and week, e.g.
    // "Pumpe - 24--7", and the date and bookmark come from the run's last row. The counters then
    // restart at zero.
    auto schliessen = [&] {
        gruppe.name = KomponentenName(komp, te) + QStringLiteral(" - ") + jahr + QStringLiteral("--") + woche;
        gruppe.datum = datum;
        gruppe.bookmark = last;
        out << gruppe;
        gruppe = UebersichtZeile();
    };
    bool first = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString rte = rs.text(iTe);
        const QString rjahr = rs.text(iJahr);
        const QString rwoche = rs.text(iWoche);
        if (first) {
            te = rte;
            jahr = rjahr;
            woche = rwoche;
            first = false;
        } else if (rte != te || rjahr != jahr || rwoche != woche) {
            schliessen();
            te = rte;
            jahr = rjahr;
            woche = rwoche;
        }
        ++gruppe.anzahl;
        ++gesamt.anzahl;
        // Any feedback value but N, in any case, counts as returned.
        if (UCase(rs.text(iRm)) != QLatin1String("N")) {
            ++gruppe.zurueck;
            ++gesamt.zurueck;
        }
        const QString bef = UCase(rs.text(iBef));
        if (bef == QLatin1String("F") || bef == QLatin1String("R")) {
            ++gruppe.befunde;
            ++gesamt.befunde;
        }
        const QString zeit = rs.text(iZeit);
        // A PlanZeit that is not numeric adds nothing to either time.
        if (IsNumeric(zeit)) {
            const double z = CDbl(zeit);
            gruppe.zeit += z;
            gesamt.zeit += z;
        }
        datum = rs.text(iDatum);
        last = rs.bookmark();
    }
    // The last run has no later change to close it.
    schliessen();
    gesamt.name = QStringLiteral("  GESAMT:");
    // The total row keeps a default bookmark, since it stands for no single record.
    gesamt.gesamt = true;
    out << gesamt;
    return out;
}

}  // namespace rueckmeldung
