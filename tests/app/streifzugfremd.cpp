// Another program writes between two steps of the walk (streifzug.h): a
// colleague's SQLite tool or a script, a process of its own (the test program
// started again, qortest::anderesProgrammAendert) that runs its statements in
// one transaction on the walk's database. It changes rows that the open
// windows show, chosen by the seed (streifzugplan.cpp): it renumbers a row
// (and what refers to it by its key), deletes it, rebuilds its table with
// new rows first or so that every rowid moves, puts another record at its
// rowid, renumbers it and writes another record or a copy with every value
// under its old key, deletes it and writes another record under its key, or
// changes a field the windows show. What it ran counts as a write by the
// rows it changed.
// It writes between two steps, also while a question waits for its answer
// (a command that read before asking must read again: then it writes more
// often, mostly on the current row of the window the question came from,
// and mostly deletes or replaces it), and, aimed, just before a checked
// command, on what that command is about to write (fremdVorBefehl); never
// while a checked command runs. The walk then keeps the rows of the tables
// it changed as the database holds them. After each step that follows, for
// a while, the rows that step changed are checked against them: no row that
// the other program wrote and that no window shows is changed (a copy under
// a key is not the record a window read from another row, which stands
// renumbered), no positions go under a key that holds another record than
// the component their protocol window read, no empty row is stored, and a
// booking stores in the yearly archive exactly the week's orders the
// database holds, and nothing for a week whose orders went. The checked
// commands (streifzugbefehle.cpp) choose the row the other program changed
// more often than others and see their own writes and deletes land on the
// key shown, or nowhere.
#include "tests/app/streifzugfremd.h"

#include "tests/app/streifzug.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>

#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/hauptfenster.h"
#include "core/messages.h"
#include "db/database.h"
#include "protocols/frmProtokoll.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "tests/app/streifzughand.h"
#include "tests/support/eingriff.h"
#include "tests/support/testsupport.h"

namespace streifzug {

namespace {

// The steps after another program's writes that are checked.
constexpr int kWacheSchritte = 12;
// For this many steps the checked commands choose the row it changed, in
// this share of their choices (percent), when they are given in its view.
constexpr int kZielSchritte = 4;
constexpr int kZielProzent = 70;
// While a question waits, this share of its changes (percent) is on the
// current row of the window the question came from.
constexpr int kFrageZeileProzent = 70;
// Before a checked command, in this share of them (percent), another
// program changes the record the command is about to write: the row
// chosen, or the component a protocol's row belongs to.
constexpr int kVorBefehlProzent = 50;
// Of those on a protocol's row, this share (percent) changes its component.
constexpr int kKomponenteProzent = 50;

// The kinds of change by their weights (of 100): between two steps; while a
// question waits, mostly what makes its premise wrong (the record gone,
// another in its place or under its key, a shown field changed); before a
// command, mostly what leaves the row looking as shown while it holds
// another record (a copy under its key, the record renumbered).
using Mischung = QList<QPair<qortest::Eingriff, int>>;
const Mischung kZwischen{{qortest::Eingriff::Umgeschluesselt, 12}, {qortest::Eingriff::Geloescht, 11},
                         {qortest::Eingriff::Verschoben, 12},      {qortest::Eingriff::Ersetzt, 11},
                         {qortest::Eingriff::Umgebaut, 9},         {qortest::Eingriff::AlterSchluesselBelegt, 11},
                         {qortest::Eingriff::Zwilling, 11},        {qortest::Eingriff::NeuGeschrieben, 11},
                         {qortest::Eingriff::FeldGeaendert, 12}};
const Mischung kBeiFrage{{qortest::Eingriff::Umgeschluesselt, 11}, {qortest::Eingriff::Geloescht, 18},
                         {qortest::Eingriff::Verschoben, 6},       {qortest::Eingriff::Ersetzt, 9},
                         {qortest::Eingriff::Umgebaut, 6},         {qortest::Eingriff::AlterSchluesselBelegt, 11},
                         {qortest::Eingriff::Zwilling, 10},        {qortest::Eingriff::NeuGeschrieben, 12},
                         {qortest::Eingriff::FeldGeaendert, 17}};
const Mischung kVorBefehl{{qortest::Eingriff::Umgeschluesselt, 10}, {qortest::Eingriff::Geloescht, 7},
                          {qortest::Eingriff::Verschoben, 4},       {qortest::Eingriff::Ersetzt, 9},
                          {qortest::Eingriff::Umgebaut, 3},         {qortest::Eingriff::AlterSchluesselBelegt, 12},
                          {qortest::Eingriff::Zwilling, 37},        {qortest::Eingriff::NeuGeschrieben, 9},
                          {qortest::Eingriff::FeldGeaendert, 9}};

qortest::Eingriff waehleArt(Zufall& zufall, const Mischung& m)
{
    int wahl = zufall.zahl(100);
    qortest::Eingriff art = m.first().first;
    for (const auto& [a, gewicht] : m) {
        art = a;
        if ((wahl -= gewicht) < 0) break;
    }
    return art;
}

// The key of a row of a stand, before (or after) its change.
QString schluesselAus(const qortest::Zeilenaenderung& a, bool danach)
{
    QStringList w;
    for (const QString& s : schluesselSpalten(a.tabelle)) w << a.wert(s, danach);
    return schluessel(w);
}

// The tables a watch reads: those the other program changed, and with the
// orders the yearly archives a booking writes.
std::function<bool(const QString&)> beobachtet(const QSet<QString>& tabellen)
{
    return [tabellen](const QString& t) {
        return tabellen.contains(t.toLower()) || (tabellen.contains(QStringLiteral("auftrag")) && istArchiv(t));
    };
}

QString aenderungInWorten(const qortest::Zeilenaenderung& a)
{
    const QStringList& w = a.vorher.isEmpty() ? a.nachher : a.vorher;
    return QStringLiteral("%1 #%2 (%3)").arg(a.tabelle).arg(a.rowid).arg(kurz(w.join(QLatin1Char('|')), 80));
}

// The orders (keys as the walk writes them) whose report is stored: in the
// order table with its "J", or booked into a year's archive.
QStringList gespeicherteBerichte(const QString& pfad, const QStringList& schluessel)
{
    const auto d = db::Database::open(pfad);
    QStringList archive;
    for (const QVariantList& r : d->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        if (istArchiv(r.value(0).toString())) archive << r.value(0).toString();
    const QString wo = QStringLiteral("[TeIndex] = ? AND [Jahr] = ? AND [Woche] = ? AND [Objekt] = ? AND [Anweisung] = ?");
    QStringList da;
    for (const QString& k : schluessel) {
        QVariantList w;
        for (const QString& teil : k.split(QChar(0x1f))) w << teil;
        bool ja = d->scalar(QStringLiteral("SELECT count(*) FROM [Auftrag] WHERE %1 AND [Rückmeldung] = 'J'").arg(wo), w).toInt() > 0;
        for (const QString& a : archive)
            if (!ja) ja = d->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(db::Database::quoteName(a), wo), w).toInt() > 0;
        if (ja) da << k;
    }
    return da;
}

}  // namespace

struct Laeufer::Fremdwache {
    QSet<QString> tabellen;                              // in lower case; none once the watch has ended
    QMap<QString, qortest::Tabelleninhalt> erwartet;     // their rows as the walk expects them now
    QMap<QString, QByteArray> summen;                    // and their checksums
    std::unique_ptr<qortest::Datenversion> version;      // whether anything was committed since
    bool offen = false;                                  // a change not yet read
    QMap<QString, QSet<QString>> fremd;                  // per table: keys of rows the other program wrote
    QMap<QString, QSet<QString>> fremdeZeilen;           // per table: those rows, by their values
    QMap<QString, QMap<QString, QString>> umnummeriert;  // per table: a key it changed -> the new key (kept after the watch)
    QMap<QString, QHash<QString, int>> umnummeriertBei;  // and the write that did it (its number, fremdZaehler_)
    // Per table: every renumbering, of whichever record stood under the old
    // key then, in order (kept after the watch).
    struct Umzug {
        QString alt, neu;
        int bei = 0;   // the write that did it (fremdZaehler_)
    };
    QMap<QString, QList<Umzug>> umzuege;
    // Per table: keys another record holds now, each with the write that
    // put it there (kept after the watch).
    QMap<QString, QHash<QString, int>> andererDatensatz;
    QMap<QString, QSet<QString>> gezeigt;                // per table: keys a window showed since the last check
    QMap<QString, QHash<QString, QList<Werte>>> gezeigtWerte;   // per table and key of the other program's: what was shown of it
    int geprueft = 0;                                    // the step checked last
    int bis = 0;                                         // the last step checked
    int nummer = 0;                                      // its new rows' running number
    // The protocol windows before the step: the key of each one's
    // component and what it read of it (komponenteGelesen).
    struct Komponente {
        QString schluessel;
        Werte gelesen;
    };
    QList<Komponente> komponenten;
    // The row the checked commands prefer.
    QPointer<QAbstractItemView> ziel;
    QString zielSchluessel;
    int zielBis = 0;
};

bool Laeufer::fremdSchreibt(QWidget* f)
{
    // The rows shown, as candidates: never the logged-in user in the user
    // administration (the walk goes on as that user), never an object's
    // heading line.
    QList<Quelle> alle, hier;
    // While a question waits, the rows of the window it came from (the
    // newest other one shown) are those its command is about.
    QWidget* bezug = f;
    if (msg::istMeldungsfenster(f))
        for (auto it = fenster_.crbegin(); it != fenster_.crend(); ++it)
            if (*it && *it != f && (*it)->isVisible() && !msg::istMeldungsfenster(*it)) {
                bezug = *it;
                break;
            }
    const auto taugt = [](const Quelle& q, const QString& k) {
        if (q.tabelle.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0 && !qobject_cast<frmPasswort*>(q.fensterObjekt.data()) &&
            k.compare(frmLogin::UserName, Qt::CaseInsensitive) == 0)
            return false;
        return !(k.endsWith(QStringLiteral("0000")) && schluesselSpalten(q.tabelle).constLast() == QLatin1String("Anweisung"));
    };
    for (Quelle q : quellen()) {
        QStringList bleibt;
        for (const QString& k : q.sichtbar)
            if (taugt(q, k)) bleibt << k;
        q.sichtbar = bleibt;
        if (q.sichtbar.isEmpty()) continue;
        alle << q;
        if (q.fensterObjekt == bezug) hier << q;
    }
    if (alle.isEmpty()) return false;
    Quelle quelle = !hier.isEmpty() && zufall_.prozent(75) ? zufall_.eines(hier) : zufall_.eines(alle);
    QString k = zufall_.eines(quelle.sichtbar);
    // While a question waits, mostly the row its command is about: the rows
    // a checked command chose, else the current row of that window's view
    // (the order whose week is booked, the entry to be deleted), and it
    // mostly goes, is replaced or changes.
    const bool frage = msg::istMeldungsfenster(f);
    if (frage && zufall_.prozent(kFrageZeileProzent)) {
        // The chosen records where they stand now: under the key another
        // program renumbered one to; not the other record another program
        // wrote under a chosen key.
        QList<QPair<Quelle, QString>> gewaehlt;
        for (const Quelle& q : alle)
            if (q.tabelle.compare(befehlsTabelle_, Qt::CaseInsensitive) == 0)
                for (const QString& s : befehlsSchluessel_) {
                    const QString jetzt = umnummeriert(q.tabelle, s);
                    if (!jetzt.isEmpty() && taugt(q, jetzt))
                        gewaehlt << qMakePair(q, jetzt);
                    else if (jetzt.isEmpty() && !andererDatensatzUnter(q.tabelle, s) && q.alle.contains(s) && taugt(q, s))
                        gewaehlt << qMakePair(q, s);
                }
        if (!gewaehlt.isEmpty()) {
            const auto& [q, s] = gewaehlt.at(zufall_.zahl(int(gewaehlt.size())));
            quelle = q;
            k = s;
        } else if (quelle.fensterObjekt == bezug && quelle.ansicht) {
            const Zeilenschluessel z = schluesselVon(quelle.ansicht, quelle.ansicht->currentIndex());
            if (z.gueltig() && z.tabelle.compare(quelle.tabelle, Qt::CaseInsensitive) == 0 && quelle.alle.contains(z.schluessel) &&
                taugt(quelle, z.schluessel))
                k = z.schluessel;
        }
    }
    const qortest::Eingriff art = waehleArt(zufall_, frage ? kBeiFrage : kZwischen);
    return fremdAusfuehren(quelle.tabelle, k, art, quelle.fenster, quelle.ansicht, frage ? f : nullptr);
}

void Laeufer::fremdVorBefehl(QAbstractItemView* v, const QModelIndex& i)
{
    if (!fremdAn_ || stoerfall_ || !v || !hauptfenster::fenster() || !zufall_.prozent(kVorBefehlProzent)) return;
    // The record the command writes: the row's own, or, for a protocol's
    // row (always for its new row), the component the positions belong to.
    Zeilenschluessel z = schluesselVon(v, i);
    frmProtokoll* protokoll = nullptr;
    for (QWidget* w = v->parentWidget(); w && !protokoll; w = w->parentWidget()) protokoll = qobject_cast<frmProtokoll*>(w);
    if (protokoll && !protokoll->Zustand.Tag.isEmpty() && (!z.gueltig() || zufall_.prozent(kKomponenteProzent)))
        z = {QStringLiteral("ProtokollKopf"), schluessel({protokoll->Zustand.Tag})};
    if (!z.gueltig()) return;
    // Never the user logged in, as whom the walk goes on (but where his
    // password is changed).
    if (z.tabelle.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0 && !qobject_cast<frmPasswort*>(v->window()) &&
        z.schluessel.compare(frmLogin::UserName, Qt::CaseInsensitive) == 0)
        return;
    fremdAusfuehren(z.tabelle, z.schluessel, waehleArt(zufall_, kVorBefehl), fensterName(v->window()), v, nullptr);
}

bool Laeufer::fremdAusfuehren(const QString& tabelle, const QString& k, qortest::Eingriff art, const QString& wo, QAbstractItemView* ansicht,
                              QWidget* frage)
{
    const QString pfad = db::Database::programDatabasePath();
    QSet<QString> gezeigteTabellen;
    for (const Quelle& q : quellen()) gezeigteTabellen.insert(q.tabelle.toLower());
    int nummer = fremd_ ? fremd_->nummer : 0;
    FremdeAenderung plan;
    if (!planeFremdeAenderung(zufall_, nummer, tabelle, k, art, &plan)) {
        protokoll_.notiz(QStringLiteral("Ein anderes Programm fand %1 in %2 nicht zu ändern %3")
                             .arg(schluesselInWorten(k), tabelle, plan.worte));
        return false;
    }
    ++antwortSchritte_;
    schritt(QString(), QStringLiteral("another program %1 (shown in %2)").arg(plan.worte, wo));
    // Watched: the tables it changes that a window shows (what refers to a
    // renumbered or deleted entry changes too, but may be shown nowhere).
    QSet<QString> geaendert;
    for (const QString& t : plan.tabellen)
        if (gezeigteTabellen.contains(t)) geaendert.insert(t);
    const auto vorher = qortest::zeilenStand(pfad, beobachtet(geaendert));
    const qint64 zeilen = vorher.isEmpty() ? -1 : qortest::anderesProgrammAendert(pfad, plan.anweisungen);
    if (zeilen < 0) {
        protokoll_.notiz(QStringLiteral("Nicht hergestellt: ein anderes Programm %1").arg(plan.worte));
        return true;
    }
    // What it ran counts as a write by the rows it changed: statements that
    // met no row change nothing a window read.
    if (zeilen == 0) {
        protokoll_.notiz(QStringLiteral("Das andere Programm änderte keine Zeile: %1").arg(plan.worte));
        return true;
    }
    ++fremdZaehler_;
    if (plan.art == qortest::Eingriff::Umgebaut || plan.art == qortest::Eingriff::Verschoben)
        umgebautBei_.insert(tabelle.toLower(), gegangen_);
    if (frage) frageFremd_[frage] << qortest::inWorten(plan.art);
    // A report stored while a question waits: the answer must not drop it.
    // One the other program itself deleted, renumbered or replaced since is
    // no longer its report to keep.
    if (frage && plan.feld == QStringLiteral("Rückmeldung")) frageBerichte_[frage] << k;
    if (frage && frageBerichte_.contains(frage)) {
        try {
            frageBerichte_[frage] = gespeicherteBerichte(pfad, frageBerichte_.value(frage));
        } catch (const db::DbError&) {
            // Not readable now: judged once the command has ended.
        }
    }
    // A checked command whose question waits is judged by the database as
    // it is now.
    for (const Befehlsstand& b : std::as_const(befehlsstaende_))
        if (b.stand) *b.stand = qortest::zeilenStand(pfad, b.nur);
    if (!fremd_) {
        fremd_ = std::make_shared<Fremdwache>();
        fremd_->version = std::make_unique<qortest::Datenversion>(pfad);
    }
    fremd_->nummer = nummer;
    const bool andererUnterK = plan.art == qortest::Eingriff::NeuGeschrieben || plan.art == qortest::Eingriff::AlterSchluesselBelegt ||
                               plan.art == qortest::Eingriff::Zwilling;
    if (andererUnterK)
        if (!fremd_->andererDatensatz[tabelle.toLower()].contains(k)) fremd_->andererDatensatz[tabelle.toLower()].insert(k, fremdZaehler_);
    const auto nachher = qortest::zeilenStand(pfad, beobachtet(geaendert));
    // What it wrote: rows whose values no row held before are its rows
    // (inserted, put in another's place or under another's key, renumbered,
    // a field changed), by their values and by their keys; a renumbered row
    // keeps its rowid.
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it) {
        const QString t = it.key().toLower();
        fremd_->erwartet.insert(it.key(), it.value());
        const QSet<QString> vor = schluesselDer(vorher.value(it.key()), it.key());
        const QSet<QString> nach = schluesselDer(it.value(), it.key());
        QHash<QString, int> gewesen;
        for (const QStringList& z : vorher.value(it.key()).zeilen) ++gewesen[z.join(QChar(0x1f))];
        const QStringList spalten = schluesselSpalten(it.key());
        for (const QStringList& z : it.value().zeilen) {
            const QString signatur = z.join(QChar(0x1f));
            if (gewesen.value(signatur) > 0) {
                --gewesen[signatur];
                continue;
            }
            fremd_->fremdeZeilen[t].insert(signatur);
            QStringList w;
            for (const QString& sp : spalten)
                for (int i = 0; i < it.value().spalten.size(); ++i)
                    if (it.value().spalten[i].compare(sp, Qt::CaseInsensitive) == 0) w << z.value(i);
            fremd_->fremd[t].insert(schluessel(w));
        }
        // A twin holds the values the record held: it is the other
        // program's row by the key it took, not by its values.
        if (plan.art == qortest::Eingriff::Zwilling && t == tabelle.toLower()) {
            QList<int> sp;
            for (const QString& s : spalten)
                for (int i = 0; i < it.value().spalten.size(); ++i)
                    if (it.value().spalten[i].compare(s, Qt::CaseInsensitive) == 0) sp << i;
            for (const QStringList& z : it.value().zeilen) {
                QStringList w;
                for (int i : sp) w << z.value(i);
                if (schluessel(w) != k) continue;
                fremd_->fremdeZeilen[t].insert(z.join(QChar(0x1f)));
                fremd_->fremd[t].insert(k);
            }
        }
        if (plan.art != qortest::Eingriff::Umgeschluesselt && plan.art != qortest::Eingriff::AlterSchluesselBelegt &&
            plan.art != qortest::Eingriff::Zwilling)
            continue;
        const bool alterBelegt = plan.art == qortest::Eingriff::AlterSchluesselBelegt || plan.art == qortest::Eingriff::Zwilling;
        for (const auto& a : qortest::geaenderteZeilen({{it.key(), vorher.value(it.key())}}, {{it.key(), it.value()}})) {
            if (a.vorher.isEmpty() || a.nachher.isEmpty()) continue;
            const QString alt = schluesselAus(a, false), neu = schluesselAus(a, true);
            if (alt == neu || (!alterBelegt && nach.contains(alt)) || vor.contains(neu)) continue;
            fremd_->umzuege[t].append({alt, neu, fremdZaehler_});
            // The record renumbered away from alt before, another written
            // under alt since: what moves now is that other record (the
            // chosen one stays where it was renumbered to).
            if (fremd_->umnummeriert[t].contains(alt) && fremd_->andererDatensatz[t].contains(alt)) {
                if (!fremd_->andererDatensatz[t].contains(neu)) fremd_->andererDatensatz[t].insert(neu, fremdZaehler_);
            } else {
                fremd_->umnummeriert[t][alt] = neu;
                fremd_->umnummeriertBei[t][alt] = fremdZaehler_;
            }
        }
    }
    fremd_->tabellen += geaendert;
    fremd_->summen = qortest::tabellenStand(pfad, beobachtet(fremd_->tabellen));
    fremd_->version->geaendert();
    fremd_->offen = false;
    fremd_->gezeigt.clear();
    fremd_->gezeigtWerte.clear();
    fremd_->geprueft = gegangen_;
    fremd_->bis = gegangen_ + kWacheSchritte;
    // Taken now as well: the steps of one command that follow may run
    // before the walk's next round of checks.
    fremdGezeigtNehmen();
    fremd_->ziel = ansicht;
    fremd_->zielSchluessel = k;
    fremd_->zielBis = gegangen_ + kZielSchritte;
    nachFremd_ = true;
    return true;
}

void Laeufer::fremdPruefen()
{
    if (!fremd_ || fremd_->tabellen.isEmpty() || stoerfall_) return;
    if (gegangen_ != fremd_->geprueft) {
        // Most steps commit nothing; the others are read row by row only in
        // the watched tables whose checksum changed.
        fremd_->offen = fremd_->version->geaendert() || fremd_->offen;
        if (fremd_->offen) {
            const QString pfad = db::Database::programDatabasePath();
            const auto summen = qortest::tabellenStand(pfad, beobachtet(fremd_->tabellen));
            if (summen.isEmpty()) return;   // not readable now: the next step's check takes this one's changes too
            QSet<QString> anders;
            for (auto it = summen.cbegin(); it != summen.cend(); ++it)
                if (!it.key().isEmpty() && fremd_->summen.value(it.key()) != it.value()) anders.insert(it.key());
            for (auto it = fremd_->erwartet.cbegin(); it != fremd_->erwartet.cend(); ++it)
                if (!summen.contains(it.key())) anders.insert(it.key());
            const auto nachher = anders.isEmpty() ? QMap<QString, qortest::Tabelleninhalt>()
                                                  : qortest::zeilenStand(pfad, [&anders](const QString& t) { return anders.contains(t); });
            if (!anders.isEmpty() && nachher.isEmpty()) return;
            QMap<QString, qortest::Tabelleninhalt> vorher;
            for (const QString& t : anders) vorher.insert(t, fremd_->erwartet.value(t));
            fremdVergleichen(qortest::geaenderteZeilen(vorher, nachher), nachher);
            for (const QString& t : anders) {
                if (nachher.contains(t))
                    fremd_->erwartet.insert(t, nachher.value(t));
                else
                    fremd_->erwartet.remove(t);
            }
            fremd_->summen = summen;
            fremd_->offen = false;
        }
        fremd_->gezeigt.clear();
        fremd_->gezeigtWerte.clear();
        fremd_->geprueft = gegangen_;
        if (gegangen_ >= fremd_->bis) {
            // The watch ends; what was renumbered stays known to the deletes.
            fremd_->tabellen.clear();
            fremd_->erwartet.clear();
            fremd_->summen.clear();
            fremd_->fremd.clear();
            fremd_->fremdeZeilen.clear();
            return;
        }
    }
    fremdGezeigtNehmen();
}

void Laeufer::fremdGezeigtNehmen()
{
    fremd_->komponenten.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (frmProtokoll* p : w->findChildren<frmProtokoll*>())
                if (p->isVisible() && !p->Zustand.Tag.isEmpty())
                    fremd_->komponenten << Fremdwache::Komponente{p->Zustand.Tag, komponenteGelesen(p->Zustand)};
    // What the windows show before the next step: the rows its command may
    // change, of the tables that hold rows of the other program's.
    QSet<QString> mitFremden;
    for (auto it = fremd_->fremd.cbegin(); it != fremd_->fremd.cend(); ++it)
        if (!it.value().isEmpty() && fremd_->tabellen.contains(it.key())) mitFremden.insert(it.key());
    if (mitFremden.isEmpty()) return;
    QMap<QString, QSet<QString>> mitWerten;
    for (const QString& t : mitFremden) mitWerten.insert(t, fremd_->fremd.value(t));
    for (const Quelle& q : quellen(mitFremden, mitWerten)) {
        fremd_->gezeigt[q.tabelle.toLower()] += q.alle;
        QHash<QString, QList<Werte>>& w = fremd_->gezeigtWerte[q.tabelle.toLower()];
        for (auto it = q.werte.cbegin(); it != q.werte.cend(); ++it) w[it.key()] += it.value();
    }
}

void Laeufer::fremdUebernehmen()
{
    if (!fremd_ || fremd_->tabellen.isEmpty()) return;
    const QString pfad = db::Database::programDatabasePath();
    const auto summen = qortest::tabellenStand(pfad, beobachtet(fremd_->tabellen));
    const auto stand = qortest::zeilenStand(pfad, beobachtet(fremd_->tabellen));
    if (summen.isEmpty() || stand.isEmpty()) return;
    fremd_->erwartet = stand;
    fremd_->summen = summen;
    fremd_->version->geaendert();
    fremd_->offen = false;
}

// Whether the other program moved every row of tabelle during this walk:
// what a window read before, it read at other row numbers, and the walk
// does not know when a window read again, so a row is not told by the
// number it was read at from then on.
bool Laeufer::neuAngeordnet(const QString& tabelle) const
{
    return umgebautBei_.contains(tabelle.toLower());
}

// Whether a window showed the row with key k of tabelle before the last
// step, or, in a tree table, an entry it lies below: a command on a folder
// may change what lies below it (a move between the plant and its
// templates marks the whole subtree).
bool Laeufer::gezeigtOderDarunter(const qortest::Zeilenaenderung& a, const qortest::Tabelleninhalt& jetzt) const
{
    const QString tabelle = a.tabelle;
    QString k = schluesselAus(a, false);
    const QSet<QString> gezeigt = fremd_->gezeigt.value(tabelle.toLower());
    // The database compares keys without regard to case: a key another
    // program spelt anew in capitals ('Werker' → 'WERKER') is still the key
    // the window showed, of the same row.
    QString alsGezeigt = gezeigt.contains(k) ? k : QString();
    for (auto it = gezeigt.cbegin(); alsGezeigt.isEmpty() && it != gezeigt.cend(); ++it)
        if (it->compare(k, Qt::CaseInsensitive) == 0) alsGezeigt = *it;
    // Shown under its key, with the values it held, read from its row: a
    // window showed this record, not another one that held the key before,
    // nor a copy of the record the window read, which stands renumbered.
    if (!alsGezeigt.isEmpty()) {
        const QList<Werte> werte = fremd_->gezeigtWerte.value(tabelle.toLower()).value(alsGezeigt);
        if (werte.isEmpty()) return true;
        for (const Werte& w : werte)
            if (haeltWerte(a.spalten, a.vorher, w) && (neuAngeordnet(tabelle) || !andererAlsGelesen(a, w, jetzt))) return true;
    }
    const qortest::Tabelleninhalt t = fremd_->erwartet.value(tabelle);
    const int index = int(t.spalten.indexOf(QStringLiteral("FileIndex"))), oben = int(t.spalten.indexOf(QStringLiteral("FileAbove")));
    if (index < 0 || oben < 0) return false;
    QHash<QString, QString> ueber;
    for (const QStringList& z : t.zeilen) ueber.insert(z.value(index), z.value(oben));
    for (int tiefe = 0; tiefe < 1000 && ueber.contains(k); ++tiefe) {
        k = ueber.value(k);
        if (gezeigt.contains(k)) return true;
    }
    return false;
}

// The rows the last step changed in the watched tables (their rows as they
// are now in nachher): it changed no row of the other program's that no
// window showed, stored no empty row, and booked what the orders hold.
void Laeufer::fremdVergleichen(const QList<qortest::Zeilenaenderung>& aenderungen,
                               const QMap<QString, qortest::Tabelleninhalt>& nachher)
{
    QStringList fremdGeaendert, leer;
    QSet<QString> tabellen, archive;
    for (const auto& a : aenderungen) {
        const QString t = a.tabelle.toLower();
        if (istArchiv(a.tabelle)) {
            archive.insert(a.tabelle);
            continue;
        }
        if (a.vorher.isEmpty()) {
            // A row stored that nobody typed: no value in its key.
            if (schluesselAus(a, true).remove(QChar(0x1f)).trimmed().isEmpty()) leer << aenderungInWorten(a);
            continue;
        }
        // A row deleted is the checked delete's to judge: many commands
        // delete rows no window shows (a week planned anew, a folder).
        if (a.nachher.isEmpty()) continue;
        if (fremd_->fremdeZeilen.value(t).contains(a.vorher.join(QChar(0x1f))) && !gezeigtOderDarunter(a, nachher.value(a.tabelle))) {
            const QList<Werte> werte = fremd_->gezeigtWerte.value(t).value(schluesselAus(a, false));
            fremdGeaendert << aenderungInWorten(a) + QStringLiteral(" → ") + kurz(a.nachher.join(QLatin1Char('|')), 80) +
                                  (werte.isEmpty() ? QString()
                                                   : QStringLiteral(" (gezeigt unter dem Schlüssel: %1)").arg(werteInWorten(werte.first())));
            tabellen.insert(a.tabelle);
        }
    }
    QStringList namen(tabellen.begin(), tabellen.end());
    namen.sort();
    const QStringList inAndereKomponente = positionenPruefen(aenderungen, nachher);
    if (!inAndereKomponente.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat Positionen unter einem Schlüssel geschrieben, unter dem nicht mehr die Komponente "
                              "steht, die das Protokollfenster gelesen hat: %2")
                   .arg(letzterSchritt_, inAndereKomponente.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Positionen in eine andere Komponente"));
    if (!fremdGeaendert.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat eine Zeile geändert, die ein anderes Programm geschrieben hat und die kein "
                              "Fenster so zeigt (unter ihrem Schlüssel mit diesen Werten), also nicht die gewählte: %2")
                   .arg(letzterSchritt_, fremdGeaendert.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Fremde Zeile geändert: ") + namen.join(QLatin1Char(',')));
    if (!leer.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat eine leere Zeile gespeichert, die niemand eingegeben hat: %2")
                   .arg(letzterSchritt_, leer.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Leere Zeile gespeichert"));
    QStringList archivListe(archive.begin(), archive.end());
    archivListe.sort();
    for (const QString& t : archivListe) archivPruefen(t, aenderungen, nachher);
}

// The positions a step wrote (added or changed) under the key of a protocol
// window's component, while that key holds another record than the one the
// window read: the component read stands renumbered in its row, a copy or
// another record under its old key. In words, one per position.
QStringList Laeufer::positionenPruefen(const QList<qortest::Zeilenaenderung>& aenderungen,
                                       const QMap<QString, qortest::Tabelleninhalt>& nachher) const
{
    QStringList l;
    QString kopf;
    for (auto it = fremd_->erwartet.cbegin(); it != fremd_->erwartet.cend(); ++it)
        if (it.key().compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) == 0) kopf = it.key();
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        if (it.key().compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) == 0) kopf = it.key();
    if (kopf.isEmpty()) return l;
    const qortest::Tabelleninhalt jetzt = nachher.contains(kopf) ? nachher.value(kopf) : fremd_->erwartet.value(kopf);
    const int index = int(jetzt.spalten.indexOf(QStringLiteral("FileIndex")));
    for (const qortest::Zeilenaenderung& a : aenderungen) {
        if (a.nachher.isEmpty() || a.tabelle.compare(QLatin1String("ProtokollPositionen"), Qt::CaseInsensitive) != 0) continue;
        const QString te = a.wert(QStringLiteral("TeNummer"), true);
        // Two protocol windows may stand under one key: one that read the
        // component before another program renumbered it and put a copy
        // under its key, and one opened since, which read the copy. The
        // positions are the copy's when any window under the key read it.
        for (auto z = jetzt.zeilen.cbegin(); z != jetzt.zeilen.cend(); ++z) {
            if (z->value(index) != te) continue;
            const qortest::Zeilenaenderung unterSchluessel{kopf, z.key(), jetzt.spalten, *z, *z};
            const Fremdwache::Komponente* anders = nullptr;
            bool gelesen = false;
            for (const Fremdwache::Komponente& k : fremd_->komponenten) {
                if (k.schluessel != te) continue;
                if (!neuAngeordnet(kopf) && andererAlsGelesen(unterSchluessel, k.gelesen, jetzt))
                    anders = &k;
                else
                    gelesen = true;
            }
            if (anders && !gelesen)
                l << QStringLiteral("%1 (gelesen: %2; unter dem Schlüssel jetzt Zeile %3: %4)")
                         .arg(aenderungInWorten(a), werteInWorten(anders->gelesen))
                         .arg(z.key())
                         .arg(kurz(z->join(QLatin1Char('|')), 60));
        }
    }
    return l;
}

// A booking copies the week's orders, as the database holds them, into the
// year's archive, and the year's short-term orders stamped with the week:
// what it stored there comes from the orders, every order of the week is
// there, and a week whose orders the database no longer holds is not
// booked (its archive stays as it is).
void Laeufer::archivPruefen(const QString& tabelle, const QList<qortest::Zeilenaenderung>& aenderungen,
                            const QMap<QString, qortest::Tabelleninhalt>& nachher)
{
    QString auftrag;
    for (auto it = fremd_->erwartet.cbegin(); it != fremd_->erwartet.cend(); ++it)
        if (it.key().compare(QLatin1String("Auftrag"), Qt::CaseInsensitive) == 0) auftrag = it.key();
    if (auftrag.isEmpty()) return;
    const qortest::Tabelleninhalt& auftraege = fremd_->erwartet.value(auftrag);
    auto spalte = [](const QStringList& spalten, const char* name) {
        for (int i = 0; i < spalten.size(); ++i)
            if (spalten[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int aWoche = spalte(auftraege.spalten, "Woche"), aJahr = spalte(auftraege.spalten, "Jahr"),
              aKeine = spalte(auftraege.spalten, "KeineWartung");
    if (aWoche < 0 || aJahr < 0) return;
    // The orders by their values, the week left out.
    auto ohneWoche = [&](QStringList z) {
        z[aWoche] = QString();
        return z.join(QChar(0x1f));
    };
    QMap<QString, QStringList> vorlagen;   // values without the week -> the weeks they stand in
    for (const QStringList& z : auftraege.zeilen) vorlagen[ohneWoche(z)] << z.value(aWoche);
    QSet<QString> wochenDerAuftraege;   // "year/week" of every order
    for (const QStringList& z : auftraege.zeilen) wochenDerAuftraege.insert(z.value(aJahr) + QLatin1Char('/') + z.value(aWoche));
    QStringList erfunden, ohneAuftraege;
    QMap<QString, int> gebucht, geloescht;   // "year/week" -> rows
    for (const auto& a : aenderungen) {
        if (a.tabelle != tabelle) continue;
        if (!a.vorher.isEmpty() && a.vorher.size() == auftraege.spalten.size())
            ++geloescht[a.vorher.value(aJahr) + QLatin1Char('/') + a.vorher.value(aWoche)];
        if (a.nachher.isEmpty() || a.nachher.size() != auftraege.spalten.size()) continue;
        const QString woche = a.nachher.value(aWoche);
        ++gebucht[a.nachher.value(aJahr) + QLatin1Char('/') + woche];
        // The same order stored in its own week, or a short-term one in "00".
        const QStringList wochen = vorlagen.value(ohneWoche(a.nachher));
        if (!wochen.contains(woche) && !wochen.contains(QStringLiteral("00"))) erfunden << aenderungInWorten({a.tabelle, a.rowid, a.spalten, a.nachher, {}});
    }
    if (!erfunden.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat in %2 Aufträge verbucht, die die Datenbank so nicht hält (verbucht aus einer alten "
                              "Liste?): %3")
                   .arg(letzterSchritt_, tabelle, erfunden.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Verbucht, was nicht da ist: ") + tabelle);
    // A week is booked only while the database holds orders of it: the
    // archive of a week whose orders went keeps what it holds.
    QSet<QString> wochen;
    for (auto it = geloescht.cbegin(); it != geloescht.cend(); ++it) wochen.insert(it.key());
    for (auto it = gebucht.cbegin(); it != gebucht.cend(); ++it) wochen.insert(it.key());
    QStringList wochenListe(wochen.begin(), wochen.end());
    wochenListe.sort();
    for (const QString& w : wochenListe)
        if (!wochenDerAuftraege.contains(w))
            ohneAuftraege << QStringLiteral("%1 (%2 verbuchte Aufträge gelöscht, %3 eingetragen)").arg(w).arg(geloescht.value(w)).arg(gebucht.value(w));
    if (!ohneAuftraege.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat in %2 eine Woche verbucht, von der die Datenbank keinen Auftrag mehr hält: %3")
                   .arg(letzterSchritt_, tabelle, ohneAuftraege.join(QStringLiteral(", "))),
               QStringLiteral("Woche ohne Aufträge verbucht: ") + tabelle);
    // Every order of a week booked (outside maintenance-free windows) is there now.
    QSet<QString> archiviert;
    const qortest::Tabelleninhalt danach = nachher.value(tabelle);
    for (const QStringList& z : danach.zeilen) archiviert.insert(z.join(QChar(0x1f)));
    QStringList fehlt;
    for (const QStringList& z : auftraege.zeilen) {
        const QString jw = z.value(aJahr) + QLatin1Char('/') + z.value(aWoche);
        if (!gebucht.contains(jw) || (aKeine >= 0 && z.value(aKeine) != QLatin1String("N"))) continue;
        if (danach.spalten.size() == auftraege.spalten.size() && !archiviert.contains(z.join(QChar(0x1f))))
            fehlt << kurz(z.join(QLatin1Char('|')), 80);
    }
    if (!fehlt.isEmpty())
        befund(QStringLiteral("Der Schritt '%1' hat Aufträge einer verbuchten Woche nicht nach %2 verbucht: %3")
                   .arg(letzterSchritt_, tabelle, fehlt.mid(0, 3).join(QStringLiteral("; "))),
               QStringLiteral("Nicht verbucht: ") + tabelle);
}

QList<Laeufer::Kandidat> Laeufer::nachFremdBefehle(QWidget* f)
{
    QList<Kandidat> k = gepruefteBefehle(f);
    bool knopf = false;
    for (QAbstractButton* b : knoepfe(f))
        if (qobject_cast<QPushButton*>(b)) knopf = true;
    if (!knopf) return k;
    for (QAbstractItemView* v : f->findChildren<QAbstractItemView*>()) {
        if (v->window() != f || !v->isVisible() || !v->isEnabled() || qobject_cast<QHeaderView*>(v) || sichtbareZellen(v).isEmpty())
            continue;
        QPointer<QAbstractItemView> g(v);
        k << Kandidat{6, [this, g] {
                          if (g) zeileUndKnopf(g);
                      }};
    }
    return k;
}

void Laeufer::zeileUndKnopf(QAbstractItemView* v)
{
    QPointer<QAbstractItemView> g(v);
    QWidget* modal = QApplication::activeModalWidget();
    const QString fn = fensterName(v->window());
    const QModelIndex i = zeileWaehlen(v, sichtbareZellen(v));
    if (!trifft(v, i)) return;
    schritt(fn, QStringLiteral("click %1").arg(zelle(v, i)));
    const auto klick = klickMerken(v, i);
    klicke(v->viewport(), mitte(v, i));
    klickPruefen(klick);
    if (!g || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) return;
    // A command of the window on that row; not one that only closes it.
    QList<QAbstractButton*> befehle;
    for (QAbstractButton* b : knoepfe(g->window())) {
        const QString text = ohneKuerzel(b->text());
        if (qobject_cast<QPushButton*>(b) && !text.isEmpty() && text != QLatin1String("Abbrechen") &&
            text != QStringLiteral("Schließen") && text != QLatin1String("Ende") && text != QLatin1String("Beenden"))
            befehle << b;
    }
    if (befehle.isEmpty()) return;
    const QPointer<QAbstractButton> b = zufall_.eines(befehle);
    fremdVorBefehl(g, g->currentIndex());
    if (!g || !b || QApplication::activeModalWidget() != modal) return;
    schritt(fn, QStringLiteral("click '%1'").arg(benenne(b)));
    const QScopedValueRollback<int> ja(bejahen_, bejahen_ + 1);
    klicke(b, b->rect().center());
}

bool Laeufer::andererDatensatzUnter(const QString& tabelle, const QString& k, int bis) const
{
    return fremd_ && fremd_->andererDatensatz.value(tabelle.toLower()).value(k, INT_MAX) <= bis;
}

QString Laeufer::umnummeriert(const QString& tabelle, const QString& k) const
{
    const QStringList l = umnummerierungen(tabelle, k);
    return l.isEmpty() ? QString() : l.last();
}

QStringList Laeufer::umnummerierungen(const QString& tabelle, const QString& k, int bis) const
{
    QStringList l;
    if (!fremd_) return l;
    // Renumbered again since (00004 → 00005 → 00007): every key on the way.
    const QMap<QString, QString> nummern = fremd_->umnummeriert.value(tabelle.toLower());
    const QHash<QString, int> bei = fremd_->umnummeriertBei.value(tabelle.toLower());
    for (QString jetzt = k; bei.value(jetzt, INT_MAX) <= bis;) {
        jetzt = nummern.value(jetzt);
        if (jetzt.isEmpty() || jetzt == k || l.contains(jetzt)) break;
        l << jetzt;
    }
    return l;
}

QSet<QString> Laeufer::schluesselBisLesen(const QString& tabelle, const QString& k, int bis) const
{
    QSet<QString> s{k};
    if (!fremd_) return s;
    const QList<Fremdwache::Umzug> alle = fremd_->umzuege.value(tabelle.toLower());
    // A record at a key since a write moves on only by a later one.
    QList<QPair<QString, int>> offen{{k, -1}};
    while (!offen.isEmpty()) {
        const auto [von, seit] = offen.takeLast();
        for (const Fremdwache::Umzug& u : alle)
            if (u.alt == von && u.bei > seit && u.bei <= bis && !s.contains(u.neu)) {
                s.insert(u.neu);
                offen.append({u.neu, u.bei});
            }
    }
    return s;
}

QModelIndex Laeufer::zeileWaehlen(QAbstractItemView* v, const QList<QModelIndex>& z)
{
    if (z.isEmpty()) return {};
    if (fremd_ && fremd_->ziel == v && gegangen_ <= fremd_->zielBis && zufall_.prozent(kZielProzent)) {
        // The row changed, under the key it stands under now.
        const QString tabelle = schluesselVon(v, z.first()).tabelle;
        const QSet<QString> ziel = tabelle.isEmpty() ? QSet<QString>{fremd_->zielSchluessel}
                                                     : schluesselJetzt(tabelle, fremd_->zielSchluessel);
        QList<QModelIndex> dort;
        for (const QModelIndex& i : z)
            if (ziel.contains(schluesselVon(v, i).schluessel)) dort << i;
        if (!dort.isEmpty()) return dort.at(zufall_.zahl(int(dort.size())));
    }
    return z.at(zufall_.zahl(int(z.size())));
}

}  // namespace streifzug

namespace streifzug {

struct Laeufer::Berichtsschutz {
    QStringList schluessel;   // the orders another program reported while the question waited
    QString frage, antwort;
    int tiefe = 0;            // the depth of the step that answered it
    int meldungen = 0;        // messages shown before the answer
};

void Laeufer::berichteSchuetzen(QWidget* frage, const QString& antwort)
{
    const QStringList schluessel = frageBerichte_.take(frage);
    if (schluessel.isEmpty() || stoerfall_) return;
    auto b = std::make_shared<Berichtsschutz>();
    b->schluessel = schluessel;
    b->frage = kurz(meldungstext(frage), 100);
    b->antwort = antwort;
    b->tiefe = taktTiefe_;
    b->meldungen = int(gezeigteMeldungen_.size());
    berichtsschutz_ = b;
}

// Once the command that asked has ended: the reports another program stored
// while its question waited are still there (or booked into a year's
// archive), unless the command asked again.
void Laeufer::berichtsschutzPruefen()
{
    if (!berichtsschutz_ || taktTiefe_ >= berichtsschutz_->tiefe) return;
    const auto b = std::exchange(berichtsschutz_, {});
    if (stoerfall_) return;
    for (int i = b->meldungen; i < gezeigteMeldungen_.size(); ++i)
        if (meldetStoerung(gezeigteMeldungen_[i]) || gezeigteMeldungen_[i].contains(QLatin1Char('?'))) return;
    QStringList weg;
    try {
        const QStringList da = gespeicherteBerichte(db::Database::programDatabasePath(), b->schluessel);
        for (const QString& k : b->schluessel)
            if (!da.contains(k)) weg << schluesselInWorten(k);
    } catch (const db::DbError&) {
        return;   // not readable now: nothing to compare with
    }
    if (!weg.isEmpty())
        befund(QStringLiteral("Die Antwort '%1' auf '%2' hat Rückmeldungen gelöscht, die ein anderes Programm gespeichert hat, während "
                              "die Frage wartete, ohne neu zu fragen: %3")
                   .arg(b->antwort, b->frage, weg.join(QStringLiteral(", "))),
               QStringLiteral("Rückmeldung während der Frage verloren: ") + b->frage.left(30));
}

}  // namespace streifzug
