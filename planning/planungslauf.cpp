#include "planning/planungslauf.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "anlage/auftrag.h"
#include "anlage/faelligkeit.h"
#include "anlage/intervalle.h"
#include "anlage/komponente.h"
#include "anlage/positionsregeln.h"
#include "core/clock.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/textcompare.h"
#include "planning/wochenstand.h"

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
// orders read, the key first.
const char* const kKomponentenFelder[] = {"FileIndex", "Text", "BezugsJahr", "BezugsWoche", "WIVerantwortlicher",
                                          "Kostenstelle", "Lokalisierung", "Option1", "KeineWartung",
                                          "KeineWartungWocheVon1", "KeineWartungWocheBis1", "KeineWartungWocheVon2",
                                          "KeineWartungWocheBis2"};
constexpr int kAnzahlKomponentenFelder = int(sizeof(kKomponentenFelder) / sizeof(kKomponentenFelder[0]));

constexpr int kSpalteTeNummer = 0;
constexpr int kSpalteBetriebszustand = 5;
constexpr int kSpalteIntervall = 8;
constexpr int kPositionsSpalten = 13;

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

// The rows of the position query, read once: their number is the progress
// bar's maximum and tells whether there is anything to plan. Each value is
// kept as stored (Null stays Null) in one block of memory.
class Positionszeilen {
public:
    Positionszeilen() = default;
    Positionszeilen(const Positionszeilen&) = delete;
    Positionszeilen& operator=(const Positionszeilen&) = delete;
    ~Positionszeilen()
    {
        for (sqlite3_value* v : zahlen_) sqlite3_value_free(v);
    }

    // Steps st to its end; an error code of the engine, or SQLITE_OK.
    int lesen(sqlite3_stmt* st)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < kPositionsSpalten; ++c) {
                Wert w;
                w.typ = sqlite3_column_type(st, c);
                if (w.typ == SQLITE_INTEGER || w.typ == SQLITE_FLOAT) {
                    // Numbers (which text fields do not hold) are kept as they are.
                    sqlite3_value* v = sqlite3_value_dup(sqlite3_column_value(st, c));
                    if (!v) return SQLITE_NOMEM;
                    zahlen_.insert(qsizetype(werte_.size()), v);
                }
                if (w.typ != SQLITE_NULL) {
                    // The text as a record set reads it; a blob's own bytes.
                    const char* t = w.typ == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(st, c))
                                                         : reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    w.laenge = sqlite3_column_bytes(st, c);
                    w.anfang = text_.size();
                    text_.append(t, w.laenge);
                }
                werte_.push_back(w);
            }
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int anzahl() const { return int(werte_.size() / kPositionsSpalten); }

    // A column's text (Null is empty).
    QByteArrayView text(int zeile, int spalte) const
    {
        const Wert& w = werte_[index(zeile, spalte)];
        return QByteArrayView(text_.constData() + w.anfang, w.laenge);
    }

    // Binds a column's value, as stored, to a parameter.
    int binden(sqlite3_stmt* st, int parameter, int zeile, int spalte) const
    {
        const size_t i = index(zeile, spalte);
        const Wert& w = werte_[i];
        switch (w.typ) {
        case SQLITE_NULL: return sqlite3_bind_null(st, parameter);
        case SQLITE_TEXT: return sqlite3_bind_text(st, parameter, text_.constData() + w.anfang, w.laenge, SQLITE_STATIC);
        case SQLITE_BLOB: return sqlite3_bind_blob(st, parameter, text_.constData() + w.anfang, w.laenge, SQLITE_STATIC);
        default: return sqlite3_bind_value(st, parameter, zahlen_.value(qsizetype(i)));
        }
    }

private:
    struct Wert {
        qsizetype anfang = 0;
        int laenge = 0;
        int typ = SQLITE_NULL;
    };
    static size_t index(int zeile, int spalte) { return size_t(zeile) * kPositionsSpalten + size_t(spalte); }

    std::vector<Wert> werte_;
    QByteArray text_;
    QHash<qsizetype, sqlite3_value*> zahlen_;
};

// The insert's bindings are dropped when the run ends, however it ends: some
// point into the run's own memory.
struct BindungenLoesen {
    sqlite3_stmt* s = nullptr;
    ~BindungenLoesen()
    {
        if (s) sqlite3_clear_bindings(s);
    }
};

// A component of the run: its fields, and the values an order takes from it.
struct LaufKomponente {
    kopf::Komponente k;
    QVariant werte[kAnzahlKomponentenFelder];
    bool keineWartung = false;   // the planned week lies in one of its windows
    int bezug = -1;              // its reference year and week, numbered within the run
};

// An interval code as a number, when its bytes fit (up to seven); -1 otherwise.
qint64 codeZahl(QByteArrayView code)
{
    if (code.size() > 7) return -1;
    quint64 z = quint64(code.size()) << 56;
    for (qsizetype i = 0; i < code.size(); ++i) z |= quint64(quint8(code[i])) << (8 * i);
    return qint64(z);
}

QString meldungUebergangen(int n)
{
    return QString::number(n) +
           (n == 1 ? QStringLiteral(" Position wurde übergangen, weil sich ihre Fälligkeit nicht bestimmen ließ ")
                   : QStringLiteral(" Positionen wurden übergangen, weil sich ihre Fälligkeit nicht bestimmen ließ ")) +
           QStringLiteral("(Bezugsjahr, Bezugswoche oder Abstand fehlt oder ist keine Zahl)");
}

// The question before a planned week is planned anew. Reported findings of
// the week go with the old planning: the question says so, and "Nein"
// answers Enter. Asked again after another program changed the week while
// the first question waited, it begins with what changed.
struct Neuplanungsfrage {
    QString text;
    int stil = vbYesNo;
};
Neuplanungsfrage NeuplanungsFrage(const QString& jahr, const QString& woche, const Wochenstand& stand, bool nochmal)
{
    Neuplanungsfrage f;
    f.text = QStringLiteral("Wollen Sie die Planung der Woche ") + woche + QStringLiteral(" im Jahr ") + jahr +
             QStringLiteral(" ") + QStringLiteral(" neu durchführen und die alte Planung überschreiben?");
    if (nochmal) {
        f.text = WocheGeaendertText(woche + QLatin1Char('/') + jahr, QStringLiteral("es wurde nichts geplant"), stand) +
                 QStringLiteral("\n\n") + f.text;
        if (stand.zurueckgemeldet > 0) f.text += QStringLiteral("\n\nDie Rückmeldungen gehen mit der alten Planung verloren.");
        f.stil = vbYesNo + vbExclamation + vbDefaultButton2;
    } else if (stand.zurueckgemeldet > 0) {
        f.text += QStringLiteral("\n\nDie Woche hat %1 %2, davon %3 bereits zurückgemeldet; diese Rückmeldungen gehen verloren.")
                      .arg(stand.auftraege)
                      .arg(stand.auftraege == 1 ? QStringLiteral("Auftrag") : QStringLiteral("Aufträge"))
                      .arg(stand.zurueckgemeldet);
        f.stil = vbYesNo + vbExclamation + vbDefaultButton2;
    }
    return f;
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
    if (ShowMessage(frage, vbYesNo) != vbYes) {
        e.ende = PlanungsErgebnis::Abgebrochen;
        return e;
    }

    try {
        sanduhr(true);
        const QVariantList abfrageWerte{kurzfristig ? kTypKurzfristig : kTypLangfristig, protokoll::kUeberschrift, jahr,
                                        kopf::kKatalogAnlage};
        Positionszeilen positionen;
        {
            EigeneAnweisung abfrage;
            const QByteArray sql = kPositionsabfrage.toUtf8();
            const int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), sql.size(), &abfrage.s, nullptr);
            if (rc != SQLITE_OK) db.throwError(rc, kPositionsabfrage);
            db.bind(abfrage.s, abfrageWerte);
            const int fehler = positionen.lesen(abfrage.s);
            if (fehler != SQLITE_OK) db.throwError(fehler, kPositionsabfrage);
        }
        const int anzahl = positionen.anzahl();
        sanduhr(false);
        if (anzahl == 0) {
            ShowMessage(QStringLiteral("Es gibt keine Aufträge zu planen"), vbExclamation);
            e.ende = PlanungsErgebnis::NichtsZuPlanen;
            return e;
        }

        sanduhr(true);
        // The week as the user agreed to overwrite it (none while nobody was
        // asked). Inside the transaction the week is read again: what the
        // question said must still hold, or nothing is written and the user
        // is asked again with what the week holds now.
        std::optional<Wochenstand> zugestimmt;
        std::optional<db::Transaction> tx;
        for (;;) {
            const Wochenstand stand = WochenstandLesen(db, jahr, woche);
            if (stand.auftraege > 0 && (!zugestimmt || *zugestimmt != stand)) {
                if (eingabe.userLevel == QLatin1String("Werker")) {
                    ShowMessage(QStringLiteral("Als Werker dürfen Sie nicht eine bereits geplante Woche noch einmal planen"),
                                vbExclamation);
                    sanduhr(false);
                    e.ende = PlanungsErgebnis::WerkerNeuplanung;
                    return e;
                }
                const Neuplanungsfrage f = NeuplanungsFrage(jahr, woche, stand, zugestimmt.has_value());
                sanduhr(false);
                if (ShowMessage(f.text, f.stil) != vbYes) {
                    e.ende = PlanungsErgebnis::Abgebrochen;
                    return e;
                }
                zugestimmt = stand;
                sanduhr(true);
            }
            tx.emplace(db);
            const Wochenstand jetzt = WochenstandLesen(db, jahr, woche);
            if (jetzt.auftraege == 0) break;
            if (zugestimmt && *zugestimmt == jetzt) {
                db.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Woche] = ? AND [Jahr] = ?"), {woche, jahr});
                break;
            }
            // Changed while the question waited: rolled back, nothing written.
            tx.reset();
        }

        maximum(anzahl);
        fortschritt(0);
        status(QStringLiteral("Woche ") + woche + QStringLiteral("/") + jahr + QStringLiteral(" wird geplant"));
        sanduhr(true);

        const Intervalltabellen tabellen = Intervalltabellen::laden(db);
        const QString w = Format(woche, QStringLiteral("00"));

        // The components, and an index by key (the first row of a key, as a
        // find from the start would give).
        std::vector<LaufKomponente> komponenten;
        QHash<QByteArray, int> komponentenIndex;
        {
            QStringList namen;
            QString kopf::Komponente::*felder[kAnzahlKomponentenFelder];
            for (int i = 0; i < kAnzahlKomponentenFelder; ++i) {
                namen << db::Database::quoteName(QLatin1String(kKomponentenFelder[i]));
                felder[i] = kopf::FeldNamens(QLatin1String(kKomponentenFelder[i]));
            }
            const QList<QVariantList> zeilen =
                db.query(QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [Katalog] = ? AND [BezugsJahr] <= ?")
                             .arg(namen.join(QStringLiteral(", "))),
                         {kopf::kKatalogAnlage, jahr});
            komponenten.reserve(size_t(zeilen.size()));
            komponentenIndex.reserve(zeilen.size());
            // The due rule reads of a component only its reference year and
            // week: components alike share their decisions.
            QHash<QString, int> bezuege;
            for (const QVariantList& z : zeilen) {
                LaufKomponente lk;
                for (int i = 0; i < kAnzahlKomponentenFelder; ++i) {
                    lk.werte[i] = z.value(i);
                    if (felder[i])
                        lk.k.*felder[i] = db::isNull(lk.werte[i]) ? QString(QLatin1String("")) : lk.werte[i].toString();
                }
                lk.keineWartung = InKeineWartungFenster(lk.k, w);
                const QString bezug = lk.k.BezugsJahr + QChar(0x1f) + lk.k.BezugsWoche;
                auto b = bezuege.constFind(bezug);
                if (b == bezuege.constEnd()) b = bezuege.insert(bezug, int(bezuege.size()));
                lk.bezug = b.value();
                const QByteArray schluessel = lk.k.FileIndex.toUtf8();
                if (!komponentenIndex.contains(schluessel)) komponentenIndex.insert(schluessel, int(komponenten.size()));
                komponenten.push_back(std::move(lk));
            }
        }
        // A component by the position's key; nullptr when there is none.
        auto komponenteZu = [&](QByteArrayView teNummer) -> const LaufKomponente* {
            const QByteArray schluessel = teNummer.toByteArray();
            const auto i = komponentenIndex.constFind(schluessel);
            if (i != komponentenIndex.constEnd()) return &komponenten[size_t(i.value())];
            // Keys alike but for case are the same key.
            const QString text = QString::fromUtf8(schluessel);
            for (const LaufKomponente& lk : komponenten)
                if (!db::isNull(lk.werte[0]) && db::compareText(lk.k.FileIndex, text) == 0) return &lk;
            return nullptr;
        };
        const LaufKomponente ohneKomponente{};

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
        BindungenLoesen loesen{st};
        const QVariant konstant[] = {Format(jahr, QStringLiteral("0000")), w, QString(QLatin1String("")),
                                     QStringLiteral("N"), dateDMY(Today())};
        int komponentenSpalte[kAnzahlSpalten];
        for (int i = 0; i < kAnzahlSpalten; ++i) {
            komponentenSpalte[i] = -1;
            if (kAuftragSpalten[i].quelle == Quelle::Komponente)
                for (int f = 0; f < kAnzahlKomponentenFelder; ++f)
                    if (qstrcmp(kKomponentenFelder[f], kAuftragSpalten[i].feld) == 0) komponentenSpalte[i] = f;
            if (kAuftragSpalten[i].quelle == Quelle::Konstante) db.bindValue(st, i + 1, konstant[kAuftragSpalten[i].index]);
        }

        // The due decisions of the run: by the component's reference year and
        // week (and whether the position has a key), and by the interval code.
        QHash<qint64, int> codeNummern;       // codes of up to seven bytes
        QHash<QByteArray, int> langeCodes;    // longer ones
        std::vector<std::vector<signed char>> entscheidungen;
        auto codeNummer = [&](QByteArrayView code) {
            const int neu = int(codeNummern.size() + langeCodes.size());
            const qint64 z = codeZahl(code);
            if (z >= 0) {
                const auto i = codeNummern.constFind(z);
                return i != codeNummern.constEnd() ? i.value() : codeNummern.insert(z, neu).value();
            }
            const QByteArray b = code.toByteArray();
            const auto i = langeCodes.constFind(b);
            return i != langeCodes.constEnd() ? i.value() : langeCodes.insert(b, neu).value();
        };

        const LaufKomponente* lk = nullptr;
        QByteArrayView vorigeKomponente;
        for (int zeile = 0; zeile < anzahl; ++zeile) {
            const QByteArrayView teNummer = positionen.text(zeile, kSpalteTeNummer);
            if (zeile == 0 || teNummer != vorigeKomponente) {
                vorigeKomponente = teNummer;
                lk = komponenteZu(teNummer);
                const bool da = lk != nullptr;
                if (!da) lk = &ohneKomponente;
                for (int i = 0; i < kAnzahlSpalten; ++i) {
                    if (kAuftragSpalten[i].quelle == Quelle::Komponente)
                        db.bindValue(st, i + 1, da ? lk->werte[komponentenSpalte[i]] : QVariant());
                    else if (kAuftragSpalten[i].quelle == Quelle::KeineWartung)
                        db.bindValue(st, i + 1, lk->keineWartung ? QStringLiteral("J") : QStringLiteral("N"));
                }
            }
            const QByteArrayView intervall = positionen.text(zeile, kSpalteIntervall);
            // A component that cannot be found decides as one without a reference.
            const size_t bezug = size_t(lk->bezug < 0 ? 0 : lk->bezug + 1) * 2 + (teNummer.isEmpty() ? 0 : 1);
            if (entscheidungen.size() <= bezug) entscheidungen.resize(bezug + 1);
            std::vector<signed char>& je = entscheidungen[bezug];
            const size_t code = size_t(codeNummer(intervall));
            if (je.size() <= code) je.resize(code + 1, -1);
            if (je[code] < 0) {
                // The due rule reads the component key and the interval code.
                protokoll::Position p;
                p.TeNummer = QString::fromUtf8(teNummer);
                p.Intervall = QString::fromUtf8(intervall);
                je[code] = static_cast<signed char>(PlanungFuer(p, lk->k, jahr, woche, tabellen));
            }
            switch (static_cast<Planung>(je[code])) {
            case Planung::Uebergangen:
            case Planung::NichtFaellig: break;
            case Planung::KeinErgebnis: ++e.uebergangen; break;
            case Planung::Faellig: {
                for (int i = 0; i < kAnzahlSpalten; ++i) {
                    const AuftragSpalte& sp = kAuftragSpalten[i];
                    int r = SQLITE_OK;
                    if (sp.quelle == Quelle::Position) {
                        r = positionen.binden(st, i + 1, zeile, sp.index);
                    } else if (sp.quelle == Quelle::ZustandXL) {
                        const bool laufend = positionen.text(zeile, kSpalteBetriebszustand) == QByteArrayView("R");
                        r = sqlite3_bind_text(st, i + 1, laufend ? "R" : "Z", 1, SQLITE_STATIC);
                    }
                    if (r != SQLITE_OK) db.throwError(r, einfuegen);
                }
                db.stepDone(st, einfuegen);
                ++e.geschrieben;
                break;
            }
            }
            fortschritt(zeile + 1);
        }
        tx->commit();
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
