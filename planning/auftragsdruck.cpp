/*
 * Selects the orders of one planned week, groups them and prints them as order sheets, then
 * appends a list of the components whose orders fall into a maintenance-free window.
 * Print_Auftraege checks year and week and asks for confirmation unless previewing. Inside one
 * PrintCommand run it first reads every record set and the protocol positions of each order, and
 * only then drives the page loop. That loop tracks the current group key, component and object. It
 * starts a new page with footer and header on a group change, or when a block returns zero rows
 * because it does not fit. Printing calls go through cmd.step, so a failed step is passed over
 * instead of ending the loop.
 */
#include "planning/auftragsdruck.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include "core/conv.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/options.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "db/textcompare.h"
#include "print/PrinterF.h"
#include "print/anweisungsobjektzeile.h"
#include "print/keinewartungdruck.h"
#include "print/komponentenpfad.h"
#include "print/printerrors.h"

namespace planung {

namespace {

// Status text set after a run once its rows were read, and again at the normal end.
const QString kWarteAufEingaben = QStringLiteral("Warte auf Eingaben");

// Returns the group-change field of position k only when the trimmed entry k of
// strOptionKopfwechselListe equals that position's field name, ignoring case. The name then comes
// in the spelling of options::groupChangeField. An index past the list, or any other entry, gives
// a null string, which callers treat as not chosen.
QString option(int k)
{
    const QString v = k < strOptionKopfwechselListe.size() ? strOptionKopfwechselListe.at(k).trimmed() : QString();
    return v.compare(options::groupChangeField(k), Qt::CaseInsensitive) == 0 ? options::groupChangeField(k) : QString();
}

// The group-change fields 1 to 6 in the order of the options' list.
QStringList kopfwechselListe(const print::KopfwechselFelder& kw)
{
    // The order must match option positions 1 to 6. AuftragsAuswahl takes only the first five of
    // these as sort keys.
    return {kw.strKopfWechselBetriebsZustand, kw.strKopfWechselMaterial, kw.strKopfWechselKST,
            kw.strKopfWechselLokalisierung,  kw.strKopfWechselLaufweg,  kw.strKopfWechselKomponente};
}

// The group of the order the record set stands on: trade and the values of
// the chosen group-change fields, each folded so that case does not count.
QStringList gruppe(const db::Recordset& rs, const print::KopfwechselFelder& kw)
{
    // The trade is always the first key element, so a change of trade alone already starts a new
    // group. Folding makes e.g. "Elektro" and "ELEKTRO" the same key.
    QStringList g{db::foldKey(rs.text(QStringLiteral("Ausfuehrender")))};
    for (const QString& f : kopfwechselListe(kw))
        if (!f.trimmed().isEmpty()) g << db::foldKey(rs.text(f.trimmed()));
    return g;
}

// One protocol position row, read for the heading lookup.
struct Position {
    QString objekt, anweisung, text;
};

QVector<Position> positionenLaden(db::Database& db, const QString& teIndex)
{
    QVector<Position> l;
    // Rows come sorted by object and instruction, and the heading search depends on that:
    // neighbours in this vector are neighbours in the protocol.
    for (const QVariantList& r : db.query(QStringLiteral("SELECT [Objekt], [Anweisung], [Text] FROM [ProtokollPositionen] "
                                                         "WHERE [TeNummer] = ? ORDER BY [TeNummer], [Objekt], [Anweisung]"),
                                          {teIndex}))
        l.append(Position{Nz(r.value(0)), Nz(r.value(1)), Nz(r.value(2))});
    return l;
}

bool istUeberschrift(const Position& p)
{
    // A position whose instruction is "0000" counts as a heading row.
    return p.anweisung == QLatin1String("0000");
}

// The heading rows to print above an order of object `objekt`: the run of
// consecutive heading rows of the protocol that ends at the object's own
// heading, or, for an object without one, at the heading row directly before
// the order's position. Empty when there is none.
QVector<Position> ueberschriften(const QVector<Position>& pos, const QString& objekt, const QString& anweisung)
{
    int kopf = -1;
    for (int i = 0; i < pos.size(); ++i)
        if (pos[i].objekt == objekt && istUeberschrift(pos[i])) {
            kopf = i;
            break;
        }
    if (kopf < 0) {
        int eigene = -1;
        for (int i = 0; i < pos.size(); ++i)
            if (pos[i].objekt == objekt && pos[i].anweisung == anweisung) {
                eigene = i;
                break;
            }
        // eigene <= 0 covers both cases: the position was not found (-1), or it is at index 0 and
        // has no row before it.
        if (eigene <= 0 || !istUeberschrift(pos[eigene - 1])) return {};
        kopf = eigene - 1;
    }
    // Walks back over directly preceding heading rows. Example: headings at indexes 2, 3 and 4,
    // with the object's own heading at 4, give mid(2, 3), i.e. rows 2 to 4.
    int anfang = kopf;
    while (anfang > 0 && istUeberschrift(pos[anfang - 1])) --anfang;
    return pos.mid(anfang, kopf - anfang + 1);
}

QStringList protokollKopfFelder(db::Database& db)
{
    // Lists the field names of the ProtokollKopf table as the database defines them.
    // AuftragsAuswahl uses them to accept only those sort options that name a real column.
    QStringList l;
    for (const db::FieldDef& f : db.tableDef(QStringLiteral("ProtokollKopf")).fields) l << f.name;
    return l;
}

QString gleicherName(const QStringList& erlaubt, const QString& name)
{
    // Returns the table's own spelling of the name that matches the trimmed text, ignoring case,
    // or a null string when no field matches. Only such table names reach the ORDER BY.
    for (const QString& n : erlaubt)
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return n;
    return QString();
}

// Error number whose DbError gets the order's details appended while an order line prints. Errors
// with other numbers pass on unchanged.
constexpr int kTypenUnvertraeglich = 13;

// Which order a number of the order line failed on, for the message: the
// component and the position, and the field that holds no number.
QString AuftragsAngabe(const db::Recordset& rs)
{
    // Example result: " (Komponente 'Pumpe', Objekt 010, Anweisung 0020: PlanZeit 'abc' ist keine
    // Zahl)". Only the first non-empty, non-numeric field of PlanZeit and Materialmenge is named,
    // and with neither the text ends after the instruction.
    QString t = QStringLiteral(" (Komponente '") + rs.text(QStringLiteral("KompBezeichnung")) + QStringLiteral("', Objekt ") +
                rs.text(QStringLiteral("Objekt")) + QStringLiteral(", Anweisung ") + rs.text(QStringLiteral("Anweisung"));
    for (const QString& feld : {QStringLiteral("PlanZeit"), QStringLiteral("Materialmenge")}) {
        const QString wert = rs.text(feld);
        if (!wert.trimmed().isEmpty() && !IsNumeric(wert)) {
            t += QStringLiteral(": ") + feld + QStringLiteral(" '") + wert + QStringLiteral("' ist keine Zahl");
            break;
        }
    }
    return t + QLatin1Char(')');
}

}  // namespace

// strKopfwechsel starts empty, and strKopfWechselMehrfach joins the accepted names of all six
// positions. Each single field is null when its option is not set.
print::KopfwechselFelder KopfwechselAusOptionen()
{
    print::KopfwechselFelder kw;
    kw.strKopfwechsel = QString();
    kw.strKopfWechselBetriebsZustand = option(1);
    kw.strKopfWechselMaterial = option(2);
    kw.strKopfWechselKST = option(3);
    kw.strKopfWechselKomponente = option(6);
    kw.strKopfWechselLokalisierung = option(4);
    kw.strKopfWechselLaufweg = option(5);
    for (int k = 1; k <= 6; ++k) kw.strKopfWechselMehrfach += option(k);
    return kw;
}

Auswahl AuftragsAuswahl(db::Database& db, const DruckEingabe& e, const QString& jahr, const QString& woche,
                        const print::KopfwechselFelder& kw, bool keineWartung)
{
    Auswahl a;
    // The join keeps only orders whose TeIndex has a ProtokollKopf row, whose columns can then
    // serve as sort keys.
    a.sql = QStringLiteral("SELECT Auftrag.* FROM [Auftrag], [ProtokollKopf] WHERE Auftrag.TeIndex = ProtokollKopf.FileIndex"
                           " AND Auftrag.Jahr = ? AND Auftrag.Woche = ?");
    a.werte << jahr << woche;
    // A blank filter adds no condition. Otherwise the upper-cased column is compared with the
    // upper-cased text under LIKE, so wildcards typed into the box take effect.
    auto filter = [&](const QString& feld, const QString& text) {
        if (text.trimmed().isEmpty()) return;
        a.sql += QStringLiteral(" AND UCase(Auftrag.%1) LIKE ?").arg(feld);
        a.werte << UCase(text);
    };
    filter(QStringLiteral("Kostenstelle"), e.kostenstelle);
    filter(QStringLiteral("Lokalisierung"), e.lokalisierung);
    if (e.userLevel == QLatin1String("Werker")) {
        // A Werker's print holds the own trade only, whatever the box says.
        a.sql += QStringLiteral(" AND UCase(Auftrag.Ausfuehrender) = ?");
        // Compared with "=" instead of LIKE, so the trade must match in full, apart from case.
        a.werte << UCase(e.werkerGewerk);
    } else {
        filter(QStringLiteral("Ausfuehrender"), e.gewerk);
    }
    // Both selections filter on KeineWartung: the sheets take "N" and the list takes "J", so no
    // order appears in both.
    a.sql += QStringLiteral(" AND UCase(Auftrag.KeineWartung) = ?");
    a.werte << (keineWartung ? QStringLiteral("J") : QStringLiteral("N"));

    if (keineWartung) {
        // The key after the name: one entry per component, also for two
        // components of one name.
        a.sql += QStringLiteral(" ORDER BY Auftrag.KompBezeichnung, Auftrag.TeIndex");
        return a;
    }
    // Trade and group-change fields sort by the value the group change
    // compares: without regard to case, a field without a value as the empty
    // text. So the orders of one group stay together.
    auto gruppenSortierung = [](const QString& feld) {
        // IFNULL with '' makes a null field sort together with empty ones, the way gruppe reads a
        // missing value as empty text. The column name from the options passes through quoteName.
        return QStringLiteral("IFNULL(Auftrag.%1,'') COLLATE %2").arg(db::Database::quoteName(feld), QLatin1String(db::kCollation));
    };
    a.sql += QStringLiteral(" ORDER BY ") + gruppenSortierung(QStringLiteral("Ausfuehrender"));
    const QStringList kopfwechsel = kopfwechselListe(kw);
    // Only the first five group-change fields become sort keys. Component name and TeIndex still
    // close the ORDER BY below.
    for (int k = 0; k < 5; ++k)
        if (!kopfwechsel[k].trimmed().isEmpty()) a.sql += QStringLiteral(", ") + gruppenSortierung(kopfwechsel[k].trimmed());
    const QStringList erlaubt = protokollKopfFelder(db);
    // Entry 0 of strOptionAuftragsortierung is skipped. Each later entry is added only when it
    // names a ProtokollKopf field, in the table's spelling.
    for (int i = 1; i < strOptionAuftragsortierung.size(); ++i) {
        const QString f = gleicherName(erlaubt, strOptionAuftragsortierung.at(i));
        if (!f.isEmpty()) a.sql += QStringLiteral(", ProtokollKopf.") + db::Database::quoteName(f);
    }
    // These closing keys keep each component's orders together and in protocol order.
    // Print_Auftraege relies on this when it checks for a change of component and object.
    a.sql += QStringLiteral(", Auftrag.KompBezeichnung, Auftrag.TeIndex, Auftrag.Objekt, Auftrag.Anweisung");
    return a;
}

db::Recordset KeineWartungLesen(db::Database& db, const DruckEingabe& eingabe, const QString& jahr, const QString& woche,
                                const print::KopfwechselFelder& kw)
{
    // Same filters as the order sheets, but with KeineWartung "J" and sorted by component name.
    const Auswahl a = AuftragsAuswahl(db, eingabe, jahr, woche, kw, true);
    db::Recordset rs = db.openRecordset(a.sql, db::RecordsetType::Snapshot, a.werte);
    (void)rs.recordCount();
    return rs;
}

long Print_KeineWartungAuftraege(db::Recordset& rs, db::Recordset& kopf, const QString& jahr, const QString& woche,
                                 const print::KopfwechselFelder& kw, const print::Komponentenpfade& pfade,
                                 print::PrintCommand& cmd)
{
    PrinterF& P = PrinterF::instance();
    // An empty selection prints nothing, not even a page, and reports -1.
    if (rs.recordCount() < 1) return -1;

    int Zeile = 1;
    long ergebnis = 0;
    cmd.step([&] { P.NewPage(); });
    cmd.step([&] { print::Print_KeineWartungKopf(woche, jahr, kw.strWartungsfreieWocheKommentar); });
    ergebnis = 1;
    QString letzte;
    bool erste = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString te = rs.text(QStringLiteral("TeIndex"));
        // Rows are sorted by name and then TeIndex, so repeats of a component are adjacent.
        // Comparing with the previous TeIndex prints each component once.
        if (!erste && te == letzte) continue;
        erste = false;
        kopf.findFirst(QStringLiteral("FileIndex = ?"), {te});
        int n = 0;
        // A failed step counts as one row so the loop goes on. A return of 0 means the entry did
        // not fit: the page is closed and the entry is tried once more on a new page.
        if (!cmd.step([&] { n = print::Print_KeineWartungKomponente(kopf, Zeile + 8, pfade); })) n = 1;
        if (n == 0) {
            cmd.step([&] { print::Print_KeineWartungFusszeile(); });
            cmd.step([&] { P.NewPage(); });
            Zeile = 1;
            cmd.step([&] { print::Print_KeineWartungKopf(woche, jahr, kw.strWartungsfreieWocheKommentar); });
            // On a fresh page an entry that still does not fit is cut.
            if (!cmd.step([&] { n = print::Print_KeineWartungKomponente(kopf, Zeile + 7, pfade, true); }) || n == 0) n = 1;
        }
        Zeile += n;
        letzte = te;
    }
    cmd.step([&] { print::Print_KeineWartungFusszeile(); });
    // The result is 1 whenever the selection had entries, even when single steps failed.
    return ergebnis;
}

DruckErgebnis Print_Auftraege(db::Database& db, const DruckEingabe& eingabe, print::KopfwechselFelder& kw,
                              const DruckAnzeige& anzeige)
{
    auto status = [&](const QString& t) {
        if (anzeige.status) anzeige.status(t);
    };
    auto sanduhr = [&](bool an) {
        if (anzeige.sanduhr) anzeige.sanduhr(an);
    };

    DruckErgebnis e;
    // The comment of the maintenance-free week comes from the caller. It survives the group-change
    // fields being reloaded from the options.
    const QString kommentar = kw.strWartungsfreieWocheKommentar;
    kw = KopfwechselAusOptionen();
    kw.strWartungsfreieWocheKommentar = kommentar;

    // The checked year and week texts go back to the window even when refused, together with the
    // field to focus.
    const JahrWoche jw = PruefeJahrWoche(eingabe.jahr, eingabe.woche);
    e.jahr = jw.jahr;
    e.woche = jw.woche;
    if (!jw.gueltig()) {
        ShowMessage(jw.meldung, vbExclamation);
        e.fokus = jw.fokus;
        return e;
    }
    const QString jahr = jw.jahr;
    const QString woche = jw.woche;

    // Only a real print asks for confirmation. A "no" ends the run with Abgebrochen before
    // anything is read.
    if (!eingabe.vorschau &&
        ShowMessage(QStringLiteral("Aufträge für die Woche ") + woche + QStringLiteral(" im Jahr ") + jahr +
                        QStringLiteral(" ") + QStringLiteral(" jetzt wirklich drucken?"),
                    vbYesNo) != vbYes) {
        e.ende = DruckErgebnis::Abgebrochen;
        return e;
    }

    sanduhr(true);
    PrinterF& P = PrinterF::instance();
    // A read that fails leaves the status line as it was; once the rows are
    // read, the run ends with "Warte auf Eingaben" whatever happens.
    bool gelesen = false;
    // The command's cleanup restores the pointer and, once the rows were read, the status text. A
    // completed run does the same two things again below.
    print::PrintCommand cmd([&] {
        sanduhr(false);
        if (gelesen) status(kWarteAufEingaben);
    });
    // fertig is false when the run was abandoned or failed. e.ende then becomes Fehler, replacing
    // whatever the body had set.
    const bool fertig = cmd.run([&] {
        // Everything the sheets print is read before the job begins: a read
        // that fails prints nothing.
        const print::Komponentenpfade pfade = print::Komponentenpfade::laden(db);
        const Auswahl a = AuftragsAuswahl(db, eingabe, jahr, woche, kw, false);
        db::Recordset auftraege = db.openRecordset(a.sql, db::RecordsetType::Snapshot, a.werte);
        (void)auftraege.recordCount();
        db::Recordset ohneWartung = KeineWartungLesen(db, eingabe, jahr, woche, kw);
        db::Recordset kopf = db.openRecordset(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot);
        (void)kopf.recordCount();
        // Positions are loaded once per distinct TeIndex and kept, so the page loop itself runs no
        // queries.
        QHash<QString, QVector<Position>> allePositionen;
        if (auftraege.recordCount() > 0)
            for (auftraege.moveFirst(); !auftraege.eof(); auftraege.moveNext()) {
                const QString te = auftraege.text(QStringLiteral("TeIndex"));
                if (!allePositionen.contains(te)) allePositionen.insert(te, positionenLaden(db, te));
            }
        gelesen = true;
        P.PreviewMode = eingabe.vorschau;

        // Without order sheets the list of components without maintenance still prints. The print
        // or preview is shown only when that list had entries.
        if (auftraege.recordCount() < 1) {
            e.ende = DruckErgebnis::Leer;
            ShowMessage(QStringLiteral("Es sind keine Aufträge mit diesen Angaben vorhanden"), vbExclamation);
            e.keineWartung = Print_KeineWartungAuftraege(ohneWartung, kopf, jahr, woche, kw, pfade, cmd);
            if (e.keineWartung > -1) cmd.step([&] { P.zeig(); });
            return;
        }
        auftraege.moveFirst();

        e.auftraege = auftraege.recordCount();
        status(QStringLiteral("Woche ") + woche + QStringLiteral("/") + jahr + QStringLiteral(" wird gedruckt") +
               QStringLiteral(" (") + QString::number(e.auftraege) + QStringLiteral(" Aufträge)"));
        cmd.step([&] { P.InitPrinter(); });

        int Zeile = 1;
        double Zeitaufwand = 0;
        // The starting key is the first order's group, so the first row triggers no page change.
        QStringList gruppenKey = gruppe(auftraege, kw);
        QString aktKomponente, aktObjekt, geladen;
        bool geladenGesetzt = false;
        QVector<Position> positionen;
        bool frisch = true;   // nothing printed on this page below the header yet

        auto kopfzeile = [&] { cmd.step([&] { print::Print_AnweisungsKopf(woche, jahr, auftraege, kw); }); };
        // Closes the page with the time sum so far, then opens a new page at row 1 with its
        // header.
        auto seitenwechsel = [&] {
            cmd.step([&] { print::Print_AnweisungsFusszeile(Zeitaufwand); });
            cmd.step([&] { P.NewPage(); });
            Zeile = 1;
            kopfzeile();
            frisch = true;
        };

        kopfzeile();
        while (!auftraege.eof()) {
            const QString te = auftraege.text(QStringLiteral("TeIndex"));
            const QString objekt = auftraege.text(QStringLiteral("Objekt"));
            if (!geladenGesetzt || te != geladen) {
                positionen = allePositionen.value(te);
                geladen = te;
                geladenGesetzt = true;
            }

            const QStringList g = gruppe(auftraege, kw);
            // A new group starts on a fresh page. Clearing component and object makes their block
            // and headings print again. Zeitaufwand is reset only after the page change, so the
            // footer still shows the old group's sum.
            if (g != gruppenKey) {
                seitenwechsel();
                gruppenKey = g;
                aktKomponente.clear();
                aktObjekt.clear();
                Zeitaufwand = 0;
            }

            // A cleared aktKomponente is null, so isNull also triggers a component block when te
            // itself is empty.
            if (te != aktKomponente || aktKomponente.isNull()) {
                kopf.findFirst(QStringLiteral("FileIndex = ?"), {te});
                int n = 0;
                // A return of 0 means the block did not fit. A new page follows, then a second
                // call with the last argument true. A failed step or a second 0 still counts as
                // one row, so the loop advances.
                if (!cmd.step([&] { n = print::Print_AnweisungsKomponente(kopf, Zeile + 8, pfade); })) n = 1;
                if (n == 0) {
                    seitenwechsel();
                    if (!cmd.step([&] { n = print::Print_AnweisungsKomponente(kopf, Zeile + 7, pfade, true); }) || n == 0)
                        n = 1;
                }
                Zeile += n;
                aktKomponente = te;
                aktObjekt.clear();
                frisch = false;
            }

            // Headings print once per object. aktObjekt is set only when headings were found, so
            // an object without headings is looked up again for its next order.
            if (objekt != aktObjekt) {
                const QVector<Position> kopfzeilen =
                    ueberschriften(positionen, objekt, auftraege.text(QStringLiteral("Anweisung")));
                if (!kopfzeilen.isEmpty()) {
                    // One blank row comes before the heading rows.
                    Zeile += 1;
                    for (const Position& k : kopfzeilen) {
                        int n = 0;
                        if (!cmd.step([&] { n = Print_AnweisungsObjektZeile(k.text, k.objekt, Zeile + 7); })) n = 1;
                        if (n == 0) {
                            seitenwechsel();
                            if (!cmd.step([&] { n = Print_AnweisungsObjektZeile(k.text, k.objekt, Zeile + 7); }))
                                n = 1;
                            // A heading that does not fit even on a fresh page is left out.
                        }
                        Zeile += n;
                        if (n > 0) frisch = false;
                    }
                    aktObjekt = objekt;
                }
            }

            int n = 0;
            const bool gedruckt = cmd.step([&] {
                try {
                    // Only a DbError with number kTypenUnvertraeglich is thrown again with the
                    // order's component, object, instruction and failing number field appended.
                    // Every other error is rethrown as it is.
                    n = print::Print_AnweisungsZeile(auftraege, Zeile + 7, Zeitaufwand, frisch);
                } catch (const db::DbError& f) {
                    if (f.number() != kTypenUnvertraeglich) throw;
                    throw db::DbError(f.number(), f.description() + AuftragsAngabe(auftraege));
                }
            });
            if (!gedruckt) {
                // Left out after a printer error: the next order follows.
                auftraege.moveNext();
                continue;
            }
            // A line that does not fit on a page with nothing yet below the header would never
            // fit, so it is skipped. Otherwise the same order is retried on a new page without
            // moving on.
            if (n == 0) {
                if (frisch) {
                    auftraege.moveNext();   // cannot be printed at all
                    continue;
                }
                seitenwechsel();
                continue;
            }
            Zeile += n;
            frisch = false;
        }
        cmd.step([&] { print::Print_AnweisungsFusszeile(Zeitaufwand); });
        // The list follows the sheets in the same job, and one display call then covers both.
        e.keineWartung = Print_KeineWartungAuftraege(ohneWartung, kopf, jahr, woche, kw, pfade, cmd);
        cmd.step([&] { P.zeig(); });
        e.ende = DruckErgebnis::Gedruckt;
    });
    if (!fertig) {
        e.ende = DruckErgebnis::Fehler;
        return e;
    }
    sanduhr(false);
    status(kWarteAufEingaben);
    return e;
}

}  // namespace planung
