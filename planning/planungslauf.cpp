#include "planning/planungslauf.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <sqlite3.h>

#include "core/clock.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/recordset.h"
#include "planning/auftrag.h"
#include "planning/faelligkeit.h"
#include "planning/intervalle.h"
#include "protocols/komponente.h"
#include "protocols/positionsregeln.h"

namespace planung {

namespace {

bool nurZiffern(const QString& s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The levels that may plan; every other text (an unknown level counts as
// "Auswerter") may not.
bool darfPlanen(const QString& level)
{
    return level == QLatin1String("Administrator") || level == QLatin1String("Master") ||
           level == QLatin1String("User") || level == QLatin1String("Werker");
}

// The position query: the non-heading positions of the run's interval type
// of every plant component whose reference year is not after the planned
// year, by component. The component's own fields come from its row.
const QString kPositionsabfrage = QStringLiteral(
    "SELECT B.TeNummer, B.Objekt, B.Anweisung, B.Text, B.Ausfuehrender, B.Betriebszustand, "
    "B.AnzahlPersonen, B.Sicherheitshinweis, B.Intervall, B.Planzeit, B.Materialcode, B.Materialmenge, B.Intervalltyp "
    "FROM [ProtokollKopf] AS A, [ProtokollPositionen] AS B "
    "WHERE B.IntervallTyp = ? AND B.Anweisung <> ? AND A.BezugsJahr <= ? AND A.Katalog = ? "
    "AND A.FileIndex = B.TeNummer ORDER BY B.TeNummer");

// The component fields that the due rule, the window test and the new
// orders read.
const QString kKomponenten = QStringLiteral(
    "SELECT [FileIndex], [Text], [BezugsJahr], [BezugsWoche], [WIVerantwortlicher], [Kostenstelle], [Lokalisierung], "
    "[Option1], [KeineWartung], [KeineWartungWocheVon1], [KeineWartungWocheBis1], [KeineWartungWocheVon2], "
    "[KeineWartungWocheBis2] FROM [ProtokollKopf] WHERE [Katalog] = ? AND [BezugsJahr] <= ?");

// The same positions counted: the progress bar's maximum, and whether there
// is anything to plan at all.
const QString kPositionszahl = QStringLiteral(
    "SELECT COUNT(*) FROM [ProtokollKopf] AS A, [ProtokollPositionen] AS B "
    "WHERE B.IntervallTyp = ? AND B.Anweisung <> ? AND A.BezugsJahr <= ? AND A.Katalog = ? "
    "AND A.FileIndex = B.TeNummer");
constexpr int kSpalteTeNummer = 0;
constexpr int kSpalteIntervall = 8;

// Where each field of a new order comes from (in the table's order, as
// `AuftragWerte` lists them): a column of the position query, a field of
// the component, a constant of the run (0 year, 1 week, 2 empty text,
// 3 "N", 4 today), the operating state's XL letter, the window flag.
enum class Quelle { Position, Komponente, Konstante, ZustandXL, KeineWartung };
struct AuftragSpalte {
    const char* name;
    Quelle quelle;
    int index;
    const char* feld;
};
const AuftragSpalte kAuftragSpalten[] = {
    {"TeIndex", Quelle::Position, 0, nullptr},
    {"Jahr", Quelle::Konstante, 0, nullptr},
    {"Woche", Quelle::Konstante, 1, nullptr},
    {"Objekt", Quelle::Position, 1, nullptr},
    {"Anweisung", Quelle::Position, 2, nullptr},
    {"WIVerantwortlicher", Quelle::Komponente, 0, "WIVerantwortlicher"},
    {"Ausfuehrender", Quelle::Position, 4, nullptr},
    {"Kostenstelle", Quelle::Komponente, 0, "Kostenstelle"},
    {"Lokalisierung", Quelle::Komponente, 0, "Lokalisierung"},
    {"Option1", Quelle::Komponente, 0, "Option1"},
    {"KompBezeichnung", Quelle::Komponente, 0, "Text"},
    {"Betriebszustand", Quelle::Position, 5, nullptr},
    {"BetriebszustandXL", Quelle::ZustandXL, 5, nullptr},
    {"PlanZeit", Quelle::Position, 9, nullptr},
    {"Materialcode", Quelle::Position, 10, nullptr},
    {"Materialmenge", Quelle::Position, 11, nullptr},
    {"Bemerkung", Quelle::Konstante, 2, nullptr},
    {"Text", Quelle::Position, 3, nullptr},
    {"Rückmeldung", Quelle::Konstante, 3, nullptr},
    {"Befund", Quelle::Konstante, 2, nullptr},
    {"Verbal", Quelle::Konstante, 2, nullptr},
    {"Intervall", Quelle::Position, 8, nullptr},
    {"Datum", Quelle::Konstante, 4, nullptr},
    {"AnzahlPersonen", Quelle::Position, 6, nullptr},
    {"SicherheitsHinweis", Quelle::Position, 7, nullptr},
    {"IntervallTyp", Quelle::Position, 12, nullptr},
    {"KeineWartung", Quelle::KeineWartung, 0, nullptr},
};
constexpr int kAnzahlSpalten = int(sizeof(kAuftragSpalten) / sizeof(kAuftragSpalten[0]));

// A statement of the run's own, finalized when it goes out of scope.
struct EigeneAnweisung {
    sqlite3_stmt* s = nullptr;
    ~EigeneAnweisung() { sqlite3_finalize(s); }
};

// A column as its text, as a record set reads it (Null is empty).
QByteArray spaltenText(sqlite3_stmt* st, int spalte)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, spalte));
    return t ? QByteArray(t, sqlite3_column_bytes(st, spalte)) : QByteArray("");
}

QString meldungUebergangen(int n)
{
    return QString::number(n) +
           QStringLiteral(" Positionen wurden übergangen, weil sich ihre Fälligkeit nicht bestimmen ließ "
                          "(Bezugsjahr, Bezugswoche oder Abstand fehlt)");
}

}  // namespace

JahrWoche PruefeJahrWoche(const QString& jahr, const QString& woche)
{
    JahrWoche r;
    r.jahr = jahr;
    r.woche = woche;
    if (jahr.trimmed().isEmpty()) {
        r.meldung = kMeldungJahr;
        r.fokus = Eingabefeld::Jahr;
        return r;
    }
    r.jahr = Format(jahr, QStringLiteral("0000"));
    if (!nurZiffern(r.jahr) || r.jahr.size() != 4) {
        r.meldung = kMeldungJahr;
        r.fokus = Eingabefeld::Jahr;
        return r;
    }
    if (woche.trimmed().isEmpty()) {
        r.meldung = kMeldungWoche;
        r.fokus = Eingabefeld::Woche;
        return r;
    }
    r.woche = Format(woche, QStringLiteral("00"));
    const auto w = Ganzzahl(r.woche);
    if (!nurZiffern(r.woche) || r.woche.size() != 2 || !w || *w < 0 || *w > kWochenJeJahr) {
        r.meldung = kMeldungWochenbereich;
        r.fokus = Eingabefeld::Woche;
    }
    return r;
}

QString Abschlussstatus(int geschrieben, const QString& woche)
{
    return QString::number(geschrieben) + (woche == kWocheKurzfristig
                                               ? QStringLiteral(" kurzfristige Aufträge geplant. Warte auf Eingaben")
                                               : QStringLiteral(" langfristige Aufträge geplant. Warte auf Eingaben"));
}

PlanungsErgebnis Planen(db::Database& db, const PlanungsEingabe& eingabe, const PlanungsAnzeige& anzeige)
{
    auto status = [&](const QString& t) {
        if (anzeige.status) anzeige.status(t);
    };
    auto maximum = [&](int m) {
        if (anzeige.fortschrittMaximum) anzeige.fortschrittMaximum(m);
    };
    auto fortschritt = [&](int v) {
        if (anzeige.fortschritt) anzeige.fortschritt(v);
    };
    auto sanduhr = [&](bool an) {
        if (anzeige.sanduhr) anzeige.sanduhr(an);
    };

    PlanungsErgebnis e;
    e.jahr = eingabe.jahr;
    e.woche = eingabe.woche;
    if (!darfPlanen(eingabe.userLevel)) return e;

    maximum(0);
    fortschritt(0);
    status(QString());

    const JahrWoche jw = PruefeJahrWoche(eingabe.jahr, eingabe.woche);
    e.jahr = jw.jahr;
    e.woche = jw.woche;
    if (!jw.gueltig()) {
        ShowMessage(jw.meldung, vbExclamation);
        e.ende = PlanungsErgebnis::Eingabe;
        e.fokus = jw.fokus;
        return e;
    }
    const QString& jahr = jw.jahr;
    const QString& woche = jw.woche;
    const bool kurzfristig = woche == kWocheKurzfristig;

    const QString frage =
        kurzfristig ? QStringLiteral("Wollen Sie die Planung der kurzfristigen Aufträge für das Jahr ") + jahr +
                          QStringLiteral(" jetzt wirklich durchführen?")
                    : QStringLiteral("Wollen Sie die Planung der langfristigen Aufträge für die Woche ") + woche +
                          QStringLiteral(" ") + QStringLiteral(" im Jahr ") + jahr +
                          QStringLiteral(" jetzt wirklich durchführen?");
    if (ShowMessage(frage, vbYesNo) == vbNo) {
        e.ende = PlanungsErgebnis::Abgebrochen;
        return e;
    }

    try {
        sanduhr(true);
        const QVariantList abfrageWerte{kurzfristig ? kTypKurzfristig : kTypLangfristig, protokoll::kUeberschrift, jahr,
                                        kopf::kKatalogAnlage};
        const int anzahl = db.query(kPositionszahl, abfrageWerte).value(0).value(0).toInt();
        sanduhr(false);
        if (anzahl == 0) {
            ShowMessage(QStringLiteral("Es gibt keine Aufträge zu planen"), vbExclamation);
            e.ende = PlanungsErgebnis::NichtsZuPlanen;
            return e;
        }

        sanduhr(true);
        const bool schonGeplant =
            !db.query(QStringLiteral("SELECT 1 FROM [Auftrag] WHERE [Woche] = ? AND [Jahr] = ? LIMIT 1"), {woche, jahr})
                 .isEmpty();
        if (schonGeplant) {
            if (eingabe.userLevel == QLatin1String("Werker")) {
                ShowMessage(QStringLiteral("Als Werker dürfen Sie nicht eine bereits geplante Woche noch einmal planen"),
                            vbExclamation);
                sanduhr(false);
                e.ende = PlanungsErgebnis::WerkerNeuplanung;
                return e;
            }
            const QString neu = QStringLiteral("Wollen Sie die Planung der Woche ") + woche + QStringLiteral(" im Jahr ") +
                                jahr + QStringLiteral(" ") +
                                QStringLiteral(" neu durchführen und die alte Planung überschreiben?");
            if (ShowMessage(neu, vbYesNo) == vbNo) {
                sanduhr(false);
                e.ende = PlanungsErgebnis::Abgebrochen;
                return e;
            }
        }

        db::Transaction tx(db);
        if (schonGeplant)
            db.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Woche] = ? AND [Jahr] = ?"), {woche, jahr});

        maximum(anzahl);
        fortschritt(0);
        status(QStringLiteral("Woche ") + woche + QStringLiteral("/") + jahr + QStringLiteral(" wird geplant"));
        sanduhr(true);

        const Intervalltabellen tabellen = Intervalltabellen::laden(db);
        db::Recordset komponenten =
            db.openRecordset(kKomponenten, db::RecordsetType::Snapshot, {kopf::kKatalogAnlage, jahr});

        // The positions are stepped straight from the statement; the new
        // orders copy their fields value for value (Null stays Null).
        EigeneAnweisung positionen;
        {
            const QByteArray sql = kPositionsabfrage.toUtf8();
            const int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), sql.size(), &positionen.s, nullptr);
            if (rc != SQLITE_OK) db.throwError(rc, kPositionsabfrage);
            db.bind(positionen.s, abfrageWerte);
        }

        // One prepared statement for every order of the run. Bindings stay
        // across steps: the run's constants are bound once, the component's
        // fields once per component, the position's fields per order.
        QStringList namen, platzhalter;
        for (const AuftragSpalte& sp : kAuftragSpalten) {
            namen << db::Database::quoteName(QString::fromUtf8(sp.name));
            platzhalter << QStringLiteral("?");
        }
        const QString einfuegen = QStringLiteral("INSERT INTO [Auftrag] (%1) VALUES (%2)")
                                      .arg(namen.join(QLatin1Char(',')), platzhalter.join(QLatin1Char(',')));
        sqlite3_stmt* st = db.cachedStatement(einfuegen);
        const QString w = Format(woche, QStringLiteral("00"));
        const QVariant konstant[] = {Format(jahr, QStringLiteral("0000")), w, QString(QLatin1String("")),
                                     QStringLiteral("N"), dateDMY(Today())};
        QList<int> komponentenSpalten;
        for (const AuftragSpalte& sp : kAuftragSpalten)
            komponentenSpalten << (sp.quelle == Quelle::Komponente ? komponenten.fieldIndex(QLatin1String(sp.feld)) : -1);
        for (int i = 0; i < kAnzahlSpalten; ++i)
            if (kAuftragSpalten[i].quelle == Quelle::Konstante)
                db.bindValue(st, i + 1, konstant[kAuftragSpalten[i].index]);

        // The components by key (the first row of a key, as a find from the
        // start would give).
        QHash<QString, db::Bookmark> komponentenIndex;
        komponentenIndex.reserve(komponenten.recordCount());
        {
            const int spalte = komponenten.fieldIndex(QStringLiteral("FileIndex"));
            for (komponenten.moveFirst(); !komponenten.eof(); komponenten.moveNext()) {
                const QString schluessel = komponenten.text(spalte);
                if (!komponentenIndex.contains(schluessel)) komponentenIndex.insert(schluessel, komponenten.bookmark());
            }
        }
        QByteArray vorigeKomponente;
        QByteArray entscheidungsPraefix;
        kopf::Komponente k;
        QHash<QByteArray, Planung> entscheidungen;
        int zeile = 0;
        int rc;
        while ((rc = sqlite3_step(positionen.s)) == SQLITE_ROW) {
            const QByteArray teNummer = spaltenText(positionen.s, kSpalteTeNummer);
            if (teNummer != vorigeKomponente || zeile == 0) {
                vorigeKomponente = teNummer;
                const QString schluessel = QString::fromUtf8(teNummer);
                const auto bekannt = komponentenIndex.constFind(schluessel);
                bool da = bekannt != komponentenIndex.constEnd();
                if (da) {
                    komponenten.setBookmark(bekannt.value());
                } else {
                    komponenten.findFirst(QStringLiteral("FileIndex = ?"), {schluessel});
                    da = !komponenten.noMatch();
                }
                k = da ? kopf::Komponente::ausDatensatz(komponenten) : kopf::Komponente{};
                // The due rule reads of the component only its reference year and
                // week: components alike share their decisions.
                entscheidungsPraefix = (k.BezugsJahr + QChar(0x1f) + k.BezugsWoche + QChar(0x1f) +
                                        (teNummer.isEmpty() ? QChar(u'0') : QChar(u'1')) + QChar(0x1f))
                                           .toUtf8();
                for (int i = 0; i < kAnzahlSpalten; ++i) {
                    if (kAuftragSpalten[i].quelle == Quelle::Komponente)
                        db.bindValue(st, i + 1, da ? komponenten.value(komponentenSpalten[i]) : QVariant());
                    else if (kAuftragSpalten[i].quelle == Quelle::KeineWartung)
                        db.bindValue(st, i + 1,
                                     InKeineWartungFenster(k, w) ? QStringLiteral("J") : QStringLiteral("N"));
                }
            }
            ++zeile;
            const QByteArray intervall = spaltenText(positionen.s, kSpalteIntervall);
            const QByteArray schluessel = entscheidungsPraefix + intervall;
            auto gefunden = entscheidungen.constFind(schluessel);
            if (gefunden == entscheidungen.constEnd()) {
                // The due rule reads the component key and the interval code.
                protokoll::Position p;
                p.TeNummer = QString::fromUtf8(teNummer);
                p.Intervall = QString::fromUtf8(intervall);
                gefunden = entscheidungen.insert(schluessel, PlanungFuer(p, k, jahr, woche, tabellen));
            }
            switch (gefunden.value()) {
            case Planung::Uebergangen:
            case Planung::NichtFaellig: break;
            case Planung::KeinErgebnis: ++e.uebergangen; break;
            case Planung::Faellig: {
                for (int i = 0; i < kAnzahlSpalten; ++i) {
                    const AuftragSpalte& sp = kAuftragSpalten[i];
                    int r = SQLITE_OK;
                    if (sp.quelle == Quelle::Position) {
                        r = sqlite3_bind_value(st, i + 1, sqlite3_column_value(positionen.s, sp.index));
                    } else if (sp.quelle == Quelle::ZustandXL) {
                        const bool laufend = spaltenText(positionen.s, sp.index) == "R";
                        r = sqlite3_bind_text(st, i + 1, laufend ? "R" : "Z", 1, SQLITE_STATIC);
                    }
                    if (r != SQLITE_OK) db.throwError(r, einfuegen);
                }
                db.stepDone(st, einfuegen);
                ++e.geschrieben;
                break;
            }
            }
            fortschritt(zeile);
        }
        if (rc != SQLITE_DONE) db.throwError(rc, kPositionsabfrage);
        sqlite3_clear_bindings(st);
        tx.commit();
    } catch (...) {
        // The transaction has been rolled back: the week is as it was.
        const CurrentError err = currentError();
        sanduhr(false);
        fortschritt(0);
        status(QStringLiteral("Warte auf Eingaben"));
        ShowErrorAborted(QStringLiteral("Die Planung der Woche ") + woche + QStringLiteral("/") + jahr +
                             QStringLiteral(" wurde nicht durchgeführt"),
                         err.number, err.description);
        e.ende = PlanungsErgebnis::Fehler;
        e.geschrieben = 0;
        return e;
    }

    fortschritt(0);
    sanduhr(false);
    status(Abschlussstatus(e.geschrieben, woche));
    if (e.uebergangen > 0) ShowMessage(meldungUebergangen(e.uebergangen), vbExclamation);
    e.ende = PlanungsErgebnis::Geplant;
    return e;
}

}  // namespace planung
