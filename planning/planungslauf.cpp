#include "planning/planungslauf.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <sqlite3.h>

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
        db::Recordset positionen =
            db.openRecordset(kPositionsabfrage, db::RecordsetType::Snapshot,
                             {kurzfristig ? kTypKurzfristig : kTypLangfristig, protokoll::kUeberschrift, jahr,
                              kopf::kKatalogAnlage});
        sanduhr(false);
        if (positionen.eof()) {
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

        const int anzahl = positionen.recordCount();
        maximum(anzahl);
        fortschritt(0);
        status(QStringLiteral("Woche ") + woche + QStringLiteral("/") + jahr + QStringLiteral(" wird geplant"));
        sanduhr(true);

        const Intervalltabellen tabellen = Intervalltabellen::laden(db);
        db::Recordset komponenten =
            db.openRecordset(kKomponenten, db::RecordsetType::Snapshot, {kopf::kKatalogAnlage, jahr});
        const int spalteTeNummer = positionen.fieldIndex(QStringLiteral("TeNummer"));
        const int spalteIntervall = positionen.fieldIndex(QStringLiteral("Intervall"));
        QString einfuegen;
        sqlite3_stmt* st = nullptr;
        QString vorigeKomponente;
        kopf::Komponente k;
        QHash<QString, Planung> entscheidungen;
        QVariantList werte;
        int zeile = 0;
        for (positionen.moveFirst(); !positionen.eof(); positionen.moveNext()) {
            // The due rule reads the component key and the interval code.
            protokoll::Position p;
            p.TeNummer = positionen.text(spalteTeNummer);
            p.Intervall = positionen.text(spalteIntervall);
            if (p.TeNummer != vorigeKomponente || zeile == 0) {
                vorigeKomponente = p.TeNummer;
                komponenten.findFirst(QStringLiteral("FileIndex = ?"), {p.TeNummer});
                k = komponenten.noMatch() ? kopf::Komponente{} : kopf::Komponente::ausDatensatz(komponenten);
                entscheidungen.clear();
            }
            ++zeile;
            // Within a component the decision depends on the interval code only.
            auto gefunden = entscheidungen.constFind(p.Intervall);
            if (gefunden == entscheidungen.constEnd())
                gefunden = entscheidungen.insert(p.Intervall, PlanungFuer(p, k, jahr, woche, tabellen));
            switch (gefunden.value()) {
            case Planung::Uebergangen:
            case Planung::NichtFaellig: break;
            case Planung::KeinErgebnis: ++e.uebergangen; break;
            case Planung::Faellig: {
                const QList<AuftragFeld> felder = AuftragWerte(positionen, komponenten, k, jahr, woche);
                if (einfuegen.isEmpty()) {
                    QStringList namen, platzhalter;
                    for (const AuftragFeld& f : felder) {
                        namen << db::Database::quoteName(f.name);
                        platzhalter << QStringLiteral("?");
                    }
                    einfuegen = QStringLiteral("INSERT INTO [Auftrag] (%1) VALUES (%2)")
                                    .arg(namen.join(QLatin1Char(',')), platzhalter.join(QLatin1Char(',')));
                }
                werte.clear();
                werte.reserve(felder.size());
                for (const AuftragFeld& f : felder) werte << f.wert;
                // One prepared statement for every row of the run.
                if (!st) st = db.cachedStatement(einfuegen);
                db.bind(st, werte);
                db.stepDone(st, einfuegen);
                ++e.geschrieben;
                break;
            }
            }
            fortschritt(zeile);
        }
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
