/*
 * Turns the overview's filter settings into a parameterised condition, and keeps the heading-sort
 * state and the short code texts for the window. Each filled box appends one fragment and its
 * bound value in the same order, so the placeholders and the params line up. A grid column maps to
 * a pair of order texts and one of eleven direction flags. SortierungFuerSpalte reads the flag,
 * and SortierungGezeigt turns it once the rows are shown.
 */
#include "repairorders/isauftraegeabfrage.h"

#include "core/conv.h"

namespace erfassung {

UebersichtAbfrage BaueUebersichtAbfrage(const UebersichtFilter& f)
{
    UebersichtAbfrage a;
    QStringList terme;
    // Open orders include those whose completion flag is Null. Any option other than these two
    // adds no term, so every order matches.
    if (f.option == FilterOffen) terme << QStringLiteral("([ErledigtJN] = 0 OR [ErledigtJN] IS NULL)");
    else if (f.option == FilterErledigt) terme << QStringLiteral("[ErledigtJN] = 1");
    // An empty box adds neither a term nor a parameter.
    auto muster = [&](const QString& feld, const QString& wert) {
        if (wert.isEmpty()) return;
        terme << QStringLiteral("[%1] LIKE ?").arg(feld);
        a.params << wert;
    };
    // A date that LeseDatum cannot read is dropped from the condition and reported by its box
    // name, so the other terms still apply.
    auto datum = [&](const QString& feld, const char* op, const QString& wert, const QString& box) {
        if (wert.isEmpty()) return;
        const QDate d = LeseDatum(wert);
        if (!d.isValid()) {
            a.ungueltigeDaten << box;
            return;
        }
        terme << QStringLiteral("[%1] %2 ?").arg(feld, QLatin1String(op));
        a.params << dateYMD(d);
    };
    muster(QStringLiteral("Name"), f.Name);
    muster(QStringLiteral("Kostenstelle"), f.Kostenstelle);
    // For a worker the trade term replaces the pattern, and the trade is bound even when its box
    // is empty.
    if (f.werker) {
        terme << WerkerBedingung();
        a.params << f.Gewerk;
    } else {
        muster(QStringLiteral("Gewerk"), f.Gewerk);
    }
    datum(QStringLiteral("Datum"), ">=", f.MeldedatumVon, QStringLiteral("txtMeldedatumVon"));
    datum(QStringLiteral("Datum"), "<=", f.MeldedatumBis, QStringLiteral("txtMeldedatumBis"));
    datum(QStringLiteral("ZuErledigenBis"), ">=", f.ZuErledigenVon, QStringLiteral("txtZuErledigenVon"));
    datum(QStringLiteral("ZuErledigenBis"), "<=", f.ZuErledigenBis, QStringLiteral("txtZuErledigenBis"));
    // Without terms, strSQLWhere keeps its single blank. Example: option Erledigt and name "M*"
    // give " WHERE [ErledigtJN] = 1 AND [Name] LIKE ? " with params ["M*"].
    if (!terme.isEmpty()) a.strSQLWhere = QStringLiteral(" WHERE ") + terme.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    return a;
}

QString AuswahlZeile(const QStringList& boxTexte)
{
    if (boxTexte.join(QString()).isEmpty()) return QString();
    // value() reads the missing boxes as empty when the list is shorter than seven.
    const auto t = [&](int i) { return boxTexte.value(i); };
    // Boxes 3–4 and 5–6 are printed as ranges joined by " - ".
    return QStringLiteral("(Auswahl: ") + t(0) + QStringLiteral("  /  ") + t(1) + QStringLiteral("  /  ") + t(2) +
           QStringLiteral("   /   ") + t(3) + QStringLiteral(" - ") + t(4) + QStringLiteral("   /   ") + t(5) +
           QStringLiteral(" - ") + t(6) + QLatin1Char(')');
}

namespace {

struct Sortierung {
    int flag;
    const char* absteigend;
    const char* aufsteigend;
};

// One direction flag per flag index 0–10, kept for the run. All are false at start, so the first
// sort of a column is descending.
bool s_flags[11] = {};

const Sortierung* sortierung(int spalte)
{
    // Columns 0–2 share this entry, so each continues the direction of the others.
    static const Sortierung name{0, " order by name,IdentNr,Laufendenummer desc",
                                 " order by name, IdentNr, Laufendenummer asc"};
    static const Sortierung datum{1, " order by datum desc", " order by datum asc"};
    static const Sortierung prio{2, " order by Prioritaet desc", " order by Prioritaet asc"};
    static const Sortierung faellig{3, " order by ZuErledigenBis desc", " order by ZuErledigenBis asc"};
    // Columns 6 and 7 share flag 4. After column 6 was shown once descending, a click on column 7
    // sorts ascending. Their ascending texts differ only in a blank.
    static const Sortierung std6{4, " order by stunden desc, minuten desc", " order by stunden asc, minuten asc"};
    static const Sortierung std7{4, " order by stunden desc, minuten desc", " order by stunden asc , minuten asc"};
    static const Sortierung lohn{5, " order by lohnkosten desc", " order by lohnkosten asc"};
    static const Sortierung mat{6, " order by materialkosten desc", " order by materialkosten asc"};
    static const Sortierung fremd{7, " order by fremdkosten desc", " order by fremdkosten asc"};
    static const Sortierung kst{8, " order by Kostenstelle desc", " order by Kostenstelle asc"};
    static const Sortierung gewerk{9, " order by Gewerk desc", " order by Gewerk asc"};
    static const Sortierung am{10, " order by ErledigtAm desc", " order by ErledigtAm asc"};
    switch (spalte) {
    case 0:
    case 1:
    case 2: return &name;
    case 3: return &datum;
    case 4: return &prio;
    case 5: return &faellig;
    case 6: return &std6;
    case 7: return &std7;
    case 8: return &lohn;
    case 9: return &mat;
    case 10: return &fremd;
    case 17: return &kst;
    case 18: return &gewerk;
    case 20: return &am;
    // Columns 11–16, 19 and all others do not sort.
    default: return nullptr;
    }
}

}  // namespace

QString SortierungFuerSpalte(int spalte)
{
    const Sortierung* s = sortierung(spalte);
    if (!s) return QString();
    return QLatin1String(s_flags[s->flag] ? s->aufsteigend : s->absteigend);
}

void SortierungGezeigt(int spalte)
{
    if (const Sortierung* s = sortierung(spalte)) s_flags[s->flag] = !s_flags[s->flag];
}

void SortierungZuruecksetzen()
{
    for (bool& f : s_flags) f = false;
}

const QStringList& HerkunftKurz()
{
    // Built once on the first call and returned by reference, valid for the run.
    static const QStringList l{QStringLiteral("KA"), QStringLiteral("WI"), QStringLiteral("Prod."), QStringLiteral("Rep."),
                               QStringLiteral("Sonst.")};
    return l;
}

const QStringList& AuftragsartKurz()
{
    static const QStringList l{QStringLiteral("KA"),
                               QStringLiteral("Bef.-bearb. WI"),
                               QStringLiteral("Fremdl./f. Dritte"),
                               QStringLiteral("Invest., Neubau"),
                               QStringLiteral("Gepl. IS (Rep.)"),
                               QStringLiteral("Ungepl. IS (Str.)"),
                               QStringLiteral("Teil-IS")};
    return l;
}

const QStringList& SchadensartKurz()
{
    static const QStringList l{
        QStringLiteral("KA"),           QStringLiteral("Alterung"),          QStringLiteral("Beschäd./Verf."),
        QStringLiteral("Crash"),        QStringLiteral("Dicht./Durchschl."), QStringLiteral("El. Anlage"),
        QStringLiteral("Fest./Schwerg."), QStringLiteral("Geräusch"),        QStringLiteral("Hydr. Fehler"),
        QStringLiteral("Iso./Kurzschl."), QStringLiteral("Kontakt/Relais"),  QStringLiteral("Lose/Spiel/Lauf"),
        QStringLiteral("Magnetis."),    QStringLiteral("Norm. Verschleiß"),  QStringLiteral("Pneumatik "),
        QStringLiteral("Oxy./Rost/Fäulnis"), QStringLiteral("Riss/Bruch"),   QStringLiteral("Scheuern/Schleifen"),
        QStringLiteral("Temp.-fehler"), QStringLiteral("Unwucht/Vibr."),     QStringLiteral("Verschm./Verst."),
        QStringLiteral("Wirkung/Funktion"), QStringLiteral("Sonstiges")};
    return l;
}

const QStringList& UrsacheKurz()
{
    static const QStringList l{QStringLiteral("KA"),        QStringLiteral("Bed.-fehler"), QStringLiteral("Äuß. Einwirkung"),
                               QStringLiteral("IH-Mangel"), QStringLiteral("Mat.-mangel"), QStringLiteral("Sonstiges")};
    return l;
}

}  // namespace erfassung
