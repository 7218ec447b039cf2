// What the walk's other program does to a row (streifzugfremd.h): read and
// planned through a connection of the walk's own, its statements those of
// the tests' other program (tests/support/eingriff.h), with what refers to
// a plant entry by its key.
#include "tests/app/streifzugfremd.h"

#include "tests/app/streifzug.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "tests/app/streifzughand.h"
#include "tests/app/streifzugquellen.h"
#include "tests/support/eingriff.h"

namespace streifzug {

namespace {

// Of its deletes of an order, this share deletes the whole week (percent).
constexpr int kGanzeWocheProzent = 50;

// The tables by what the other program does with their rows.
enum class Familie { Baum, Position, Auftrag, Erfassung, Benutzer, Zeit, Keine };

Familie familie(const QString& t)
{
    auto ist = [&](const char* n) { return t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (ist("ProtokollPositionen")) return Familie::Position;
    if (ist("Auftrag")) return Familie::Auftrag;
    if (ist("Erfassung")) return Familie::Erfassung;
    if (ist("User")) return Familie::Benutzer;
    if (ist("WartungsfreieZeit")) return Familie::Zeit;
    if (schluesselSpalten(t) == QStringList{QStringLiteral("FileIndex")}) return Familie::Baum;
    return Familie::Keine;
}

QString q(const QString& name)
{
    return db::Database::quoteName(name);
}

// A row as the database holds it.
struct DbZeile {
    qint64 rowid = 0;
    QStringList spalten;
    QVariantList werte;
    int spalte(const QString& name) const
    {
        for (int i = 0; i < spalten.size(); ++i)
            if (spalten[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QString text(const QString& name) const { return werte.value(spalte(name)).toString(); }
    void setze(const QString& name, const QVariant& v)
    {
        if (const int i = spalte(name); i >= 0) werte[i] = v;
    }
    QString schluessel(const QString& tabelle) const
    {
        QStringList w;
        for (const QString& s : schluesselSpalten(tabelle)) w << text(s);
        return streifzug::schluessel(w);
    }
};

// What another program is to do, read and planned through a connection of
// the walk's own: its statements, the tables they change, in words.
class Plan {
public:
    Plan(Zufall& zufall, int& nummer) : zufall_(zufall), nummer_(nummer) {}

    // Plans the change of the row with key k of table t; false (and nothing
    // planned) when there is nothing to change: the row is gone, or no key
    // is free.
    bool planen(const QString& t, const QString& k, qortest::Eingriff art)
    {
        try {
            d_ = db::Database::open(db::Database::programDatabasePath());
            tabelle_ = d_->storedTableName(t);
            if (tabelle_.isEmpty()) return false;
            fam_ = familie(tabelle_);
            zeile_ = lies(k);
            if (zeile_.rowid == 0) return false;
            // An object's heading line is not an instruction: it is left.
            if ((fam_ == Familie::Position || fam_ == Familie::Auftrag) && zeile_.text(QStringLiteral("Anweisung")) == QLatin1String("0000"))
                return false;
            // A tree's entry with entries below it keeps its place: it is
            // renumbered (and another may take its old key).
            const bool hatUntere =
                fam_ == Familie::Baum && d_->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE [FileAbove] = ?").arg(q(tabelle_)),
                                                    {zeile_.text(QStringLiteral("FileIndex"))})
                                                 .toInt() > 0;
            if (hatUntere && (art == qortest::Eingriff::Geloescht || art == qortest::Eingriff::Ersetzt)) art = qortest::Eingriff::Umgeschluesselt;
            if (hatUntere && art == qortest::Eingriff::NeuGeschrieben) art = qortest::Eingriff::AlterSchluesselBelegt;
            // A table whose columns are all its key: the record with other
            // values is another key, and a copy under its key is the
            // record itself.
            if (fam_ == Familie::Zeit && (art == qortest::Eingriff::FeldGeaendert || art == qortest::Eingriff::AlterSchluesselBelegt ||
                                          art == qortest::Eingriff::Zwilling))
                art = qortest::Eingriff::Umgeschluesselt;
            if (fam_ == Familie::Zeit && art == qortest::Eingriff::NeuGeschrieben) art = qortest::Eingriff::Ersetzt;
            if (art == qortest::Eingriff::Umgebaut && d_->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(q(tabelle_))).toInt() < 2)
                art = qortest::Eingriff::Verschoben;
            art_ = art;
            tabellen << tabelle_.toLower();
            switch (art) {
            case qortest::Eingriff::Umgeschluesselt: return umnummerieren();
            case qortest::Eingriff::Geloescht: return loeschen();
            case qortest::Eingriff::Verschoben: return einfuegen();
            case qortest::Eingriff::Ersetzt: return ersetzen();
            case qortest::Eingriff::Umgebaut: return umbauen();
            case qortest::Eingriff::AlterSchluesselBelegt: return alterSchluesselBelegt(false);
            case qortest::Eingriff::Zwilling: return alterSchluesselBelegt(true);
            case qortest::Eingriff::NeuGeschrieben: return neuGeschrieben();
            case qortest::Eingriff::FeldGeaendert: return feldAendern();
            default: break;
            }
        } catch (const db::DbError& e) {
            worte = QStringLiteral("(%1)").arg(e.description());
        }
        return false;
    }

    qortest::Eingriff art() const { return art_; }
    QString feld;             // the column a field change changed
    QList<qortest::FremdeAnweisung> anweisungen;
    QSet<QString> tabellen;   // in lower case
    QString worte;            // what it does, in words

private:
    DbZeile lies(const QString& k)
    {
        const QStringList spalten = schluesselSpalten(tabelle_);
        const QStringList werte = k.split(QChar(0x1f));
        if (werte.size() != spalten.size()) return {};
        QStringList wo;
        QVariantList w;
        for (int i = 0; i < spalten.size(); ++i) {
            wo << QStringLiteral("ifnull(%1, '') = ?").arg(q(spalten[i]));
            w << werte[i];
        }
        const QList<QVariantList> r =
            d_->query(QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 LIMIT 2").arg(q(tabelle_), wo.join(QStringLiteral(" AND "))), w);
        if (r.size() != 1) return {};
        DbZeile z;
        z.rowid = r[0].value(0).toLongLong();
        for (const QVariantList& s : d_->query(QStringLiteral("PRAGMA table_info(%1)").arg(q(tabelle_)))) z.spalten << s.value(1).toString();
        z.werte = r[0].mid(1);
        return z;
    }

    // The row in words.
    QString inWorten(const DbZeile& z) const { return schluesselInWorten(z.schluessel(tabelle_)); }

    void anweisung(const QString& sql, const QVariantList& werte = {}) { anweisungen << qortest::FremdeAnweisung{sql, werte}; }

    // The shared changes of another program (tests/support/eingriff.h) on
    // the row, found by its rowid.
    qortest::FremdeZeile fremdeZeile() const { return {tabelle_, QStringLiteral("_rowid_ = ?"), {zeile_.rowid}, {}, {}, {}, {}, {}}; }
    void aendern(qortest::Eingriff f, const qortest::FremdeZeile& z) { anweisungen += qortest::eingriff(*d_, z, f); }

    // The columns of z (its key's, or the others) whose values differ from
    // the row's, as a SET clause and its values.
    void setzeAnders(const DbZeile& z, bool schluessel, QString* set, QVariantList* werte) const
    {
        const QStringList spalten = schluesselSpalten(tabelle_);
        QStringList l;
        for (int i = 0; i < z.spalten.size(); ++i) {
            if (spalten.contains(z.spalten[i], Qt::CaseInsensitive) != schluessel || z.werte[i] == zeile_.werte.value(i)) continue;
            l << QStringLiteral("%1 = ?").arg(q(z.spalten[i]));
            *werte << z.werte[i];
        }
        *set = l.join(QStringLiteral(", "));
    }

    qortest::FremdeAnweisung einfuegeAnweisung(const DbZeile& z) const
    {
        QStringList namen, platz;
        for (const QString& s : z.spalten) {
            namen << q(s);
            platz << QStringLiteral("?");
        }
        return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(q(tabelle_), namen.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                z.werte};
    }

    // A tree entry's key in its table and wherever its plant entry is named by it.
    void baumSchluesselAendern(const QString& alt, const QString& neu)
    {
        anweisung(QStringLiteral("UPDATE %1 SET [FileAbove] = ? WHERE [FileAbove] = ?").arg(q(tabelle_)), {neu, alt});
        if (tabelle_.compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) != 0) return;
        anweisung(QStringLiteral("UPDATE [ProtokollPositionen] SET [TeNummer] = ? WHERE [TeNummer] = ?"), {neu, alt});
        anweisung(QStringLiteral("UPDATE [Auftrag] SET [TeIndex] = ? WHERE [TeIndex] = ?"), {neu, alt});
        tabellen << QStringLiteral("protokollpositionen") << QStringLiteral("auftrag");
    }

    // What names a plant entry about to go: its positions and orders.
    void baumZeileLoeschen()
    {
        if (tabelle_.compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) != 0) return;
        const QString k = zeile_.text(QStringLiteral("FileIndex"));
        anweisung(QStringLiteral("DELETE FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {k});
        anweisung(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?"), {k});
        tabellen << QStringLiteral("protokollpositionen") << QStringLiteral("auftrag");
    }

    // Numbers of stellen digits not in belegt, from von on in the direction
    // schritt; n of them, or fewer when there are no more.
    static QStringList freieNummern(const QSet<int>& belegt, int von, int schritt, int n, int stellen, int kleinste)
    {
        QStringList l;
        int grenze = 1;
        for (int i = 0; i < stellen; ++i) grenze *= 10;
        for (int x = von; x >= kleinste && x < grenze && l.size() < n; x += schritt)
            if (!belegt.contains(x)) l << QStringLiteral("%1").arg(x, stellen, 10, QLatin1Char('0'));
        return l;
    }

    QSet<int> belegt(const QString& spalte, const QString& wo, const QVariantList& werte)
    {
        QSet<int> s;
        for (const QVariantList& r :
             d_->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(q(spalte), q(tabelle_), wo), werte))
            s.insert(r.value(0).toInt());
        return s;
    }

    // n new rows of the row's kind (copies of it with keys of their own and
    // a text that tells them apart), placed before it when davor.
    QList<DbZeile> neueZeilen(int n, bool davor)
    {
        QList<DbZeile> l;
        QStringList keys;
        const QString markeSpalte = fam_ == Familie::Baum        ? QStringLiteral("Text")
                                    : fam_ == Familie::Erfassung ? QStringLiteral("Bemerkung")
                                    : fam_ == Familie::Zeit      ? QStringLiteral("Kommentar")
                                    : fam_ == Familie::Benutzer  ? QString()
                                                                 : QStringLiteral("Text");
        switch (fam_) {
        case Familie::Baum: {
            const qint64 hoechster =
                d_->scalar(QStringLiteral("SELECT max(CAST([FileIndex] AS INTEGER)) FROM %1 WHERE length([FileIndex]) = 10 AND "
                                          "[FileIndex] NOT GLOB '*[^0-9]*'")
                               .arg(q(tabelle_)))
                    .toLongLong();
            for (int i = 1; i <= n; ++i) keys << QStringLiteral("%1").arg(hoechster + i, 10, 10, QLatin1Char('0'));
            break;
        }
        case Familie::Position:
        case Familie::Auftrag: {
            const bool pos = fam_ == Familie::Position;
            const QStringList gleich = pos ? QStringList{QStringLiteral("TeNummer"), QStringLiteral("Objekt")}
                                           : QStringList{QStringLiteral("TeIndex"), QStringLiteral("Jahr"), QStringLiteral("Woche"),
                                                         QStringLiteral("Objekt")};
            QStringList wo;
            QVariantList werte;
            for (const QString& s : gleich) {
                wo << QStringLiteral("%1 = ?").arg(q(s));
                werte << zeile_.text(s);
            }
            const QSet<int> b = belegt(QStringLiteral("Anweisung"), wo.join(QStringLiteral(" AND ")), werte);
            const int a = zeile_.text(QStringLiteral("Anweisung")).toInt();
            keys = davor ? freieNummern(b, a - 1, -1, n, 4, 1) : QStringList();
            if (keys.size() < n) keys += freieNummern(b, a + 1, 1, n - int(keys.size()), 4, 1);
            break;
        }
        case Familie::Erfassung: {
            const QSet<int> b = belegt(QStringLiteral("LaufendeNummer"), QStringLiteral("[IdentNr] = ?"), {zeile_.text(QStringLiteral("IdentNr"))});
            const int a = zeile_.text(QStringLiteral("LaufendeNummer")).toInt();
            keys = davor ? freieNummern(b, a - 1, -1, n, 5, 1) : QStringList();
            if (keys.size() < n) keys += freieNummern(b, a + 1, 1, n - int(keys.size()), 5, 1);
            break;
        }
        case Familie::Benutzer: {
            // Mostly first the user's name in capitals, as another program
            // spells it: two users whose names differ only in case.
            const QString gross = zeile_.text(QStringLiteral("Name")).toUpper();
            if (zufall_.prozent(60) && gross != zeile_.text(QStringLiteral("Name")) &&
                d_->scalar(QStringLiteral("SELECT count(*) FROM [User] WHERE [Name] = ? COLLATE BINARY"), {gross}).toInt() == 0)
                keys << gross;
            for (int i = 0; keys.size() < n && i < 1000; ++i) {
                const QString name = QStringLiteral("Fremd%1").arg(++nummer_);
                if (d_->scalar(QStringLiteral("SELECT count(*) FROM [User] WHERE [Name] = ?"), {name}).toInt() == 0) keys << name;
            }
            break;
        }
        case Familie::Zeit:
        case Familie::Keine:
            break;
        }
        for (int i = 0; i < n; ++i) {
            DbZeile z = zeile_;
            const QString marke = fam_ == Familie::Position ? QStringLiteral("Fremde Position %1")
                                  : fam_ == Familie::Auftrag || fam_ == Familie::Erfassung ? QStringLiteral("Fremder Auftrag %1")
                                                                                            : QStringLiteral("Fremd %1");
            if (!markeSpalte.isEmpty()) z.setze(markeSpalte, marke.arg(++nummer_));
            switch (fam_) {
            case Familie::Baum:
                if (i >= keys.size()) return l;
                z.setze(QStringLiteral("FileIndex"), keys[i]);
                if (tabelle_.compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) == 0) z.setze(QStringLiteral("IdentNr"), QVariant());
                break;
            case Familie::Position:
            case Familie::Auftrag:
                if (i >= keys.size()) return l;
                z.setze(QStringLiteral("Anweisung"), keys[i]);
                break;
            case Familie::Erfassung:
                if (i >= keys.size()) return l;
                z.setze(QStringLiteral("LaufendeNummer"), keys[i]);
                break;
            case Familie::Benutzer:
                if (i >= keys.size()) return l;
                z.setze(QStringLiteral("Name"), keys[i]);
                // Another program's new user is often an administrator.
                if (zufall_.prozent(50)) z.setze(QStringLiteral("Level"), QStringLiteral("Administrator"));
                break;
            case Familie::Zeit:
            case Familie::Keine:
                break;
            }
            l << z;
        }
        return l;
    }

    // The row's key changed to one no row holds.
    bool umnummerieren()
    {
        DbZeile neu = zeile_;
        if (fam_ == Familie::Zeit) {
            // Another range: the end week moved, or the start week.
            const int von = zeile_.text(QStringLiteral("WocheVon")).toInt(), bis = zeile_.text(QStringLiteral("WocheBis")).toInt();
            QStringList wochen;
            if (von >= 1 && bis >= von && bis <= 52)
                for (int w = von; w <= 52; ++w)
                    if (w != bis) wochen << QStringLiteral("%1").arg(w, 2, 10, QLatin1Char('0'));
            if (wochen.isEmpty())
                neu.setze(QStringLiteral("Kommentar"), QStringLiteral("Fremd %1").arg(++nummer_));
            else
                neu.setze(QStringLiteral("WocheBis"), zufall_.eines(wochen));
        } else {
            const QList<DbZeile> l = neueZeilen(1, false);
            if (l.isEmpty()) return false;
            for (const QString& s : schluesselSpalten(tabelle_)) neu.setze(s, l[0].werte.value(l[0].spalte(s)));
        }
        const QString alt = zeile_.schluessel(tabelle_);
        if (neu.schluessel(tabelle_) == alt) return false;
        qortest::FremdeZeile z = fremdeZeile();
        setzeAnders(neu, true, &z.neuerSchluessel, &z.neuerSchluesselWerte);
        aendern(qortest::Eingriff::Umgeschluesselt, z);
        if (fam_ == Familie::Baum) baumSchluesselAendern(zeile_.text(QStringLiteral("FileIndex")), neu.text(QStringLiteral("FileIndex")));
        worte = QStringLiteral("renumbers %1 in %2 to %3").arg(inWorten(zeile_), tabelle_, inWorten(neu));
        return true;
    }

    bool loeschen()
    {
        if (fam_ == Familie::Auftrag && zufall_.prozent(kGanzeWocheProzent)) {
            aendern(qortest::Eingriff::Geloescht, {tabelle_, QStringLiteral("[Jahr] = ? AND [Woche] = ?"),
                                               {zeile_.text(QStringLiteral("Jahr")), zeile_.text(QStringLiteral("Woche"))}, {}, {}, {}, {}, {}});
            worte = QStringLiteral("deletes the orders of the week %1/%2").arg(zeile_.text(QStringLiteral("Woche")), zeile_.text(QStringLiteral("Jahr")));
            return true;
        }
        if (fam_ == Familie::Baum) baumZeileLoeschen();
        aendern(qortest::Eingriff::Geloescht, fremdeZeile());
        worte = QStringLiteral("deletes %1 in %2").arg(inWorten(zeile_), tabelle_);
        return true;
    }

    // The table rebuilt with new rows first: every row after them in its
    // place, under another rowid.
    bool einfuegen()
    {
        const QList<DbZeile> neu = neueZeilen(1 + zufall_.zahl(3), true);
        if (neu.isEmpty()) return false;
        qortest::FremdeZeile z = fremdeZeile();
        QStringList namen;
        for (const DbZeile& n : neu) {
            z.davor << einfuegeAnweisung(n);
            namen << inWorten(n);
        }
        aendern(qortest::Eingriff::Verschoben, z);
        worte = QStringLiteral("rebuilds %1 with %2 first, before %3").arg(tabelle_, namen.join(QStringLiteral(", ")), inWorten(zeile_));
        return true;
    }

    bool ersetzen()
    {
        const QList<DbZeile> neu = neueZeilen(1, false);
        if (neu.isEmpty()) return false;
        if (fam_ == Familie::Baum) baumZeileLoeschen();
        qortest::FremdeZeile z = fremdeZeile();
        setzeAnders(neu[0], true, &z.neuerSchluessel, &z.neuerSchluesselWerte);
        setzeAnders(neu[0], false, &z.andererInhalt, &z.andererInhaltWerte);
        aendern(qortest::Eingriff::Ersetzt, z);
        worte = QStringLiteral("deletes %1 in %2 and puts %3 in its place").arg(inWorten(zeile_), tabelle_, inWorten(neu[0]));
        return true;
    }

    bool umbauen()
    {
        aendern(qortest::Eingriff::Umgebaut, fremdeZeile());
        worte = QStringLiteral("rebuilds %1: every rowid moves").arg(tabelle_);
        return true;
    }

    // The column the windows show besides the key, and a value of the other
    // program's for it: an entry's or position's name, an order's text or
    // its report, a repair order's remark, a user's level. Empty when the
    // table has none (every column is its key).
    std::pair<QString, QString> anderesFeld(bool bericht)
    {
        switch (fam_) {
        case Familie::Baum:
        case Familie::Position: return {QStringLiteral("Text"), QStringLiteral("Fremd %1").arg(++nummer_)};
        case Familie::Auftrag:
            // Another program stores a report (a colleague's tool).
            if (bericht && zeile_.text(QStringLiteral("Rückmeldung")) != QLatin1String("J"))
                return {QStringLiteral("Rückmeldung"), QStringLiteral("J")};
            return {QStringLiteral("Text"), QStringLiteral("Fremder Auftrag %1").arg(++nummer_)};
        case Familie::Erfassung: return {QStringLiteral("Bemerkung"), QStringLiteral("Fremd %1").arg(++nummer_)};
        case Familie::Benutzer:
            return {QStringLiteral("Level"), zeile_.text(QStringLiteral("Level")) == QLatin1String("Administrator")
                                                 ? QStringLiteral("Master")
                                                 : QStringLiteral("Administrator")};
        case Familie::Zeit:
        case Familie::Keine: break;
        }
        return {};
    }

    // What another record in the row's place holds besides its key, as a
    // SET clause: the other program's value in the column the windows show
    // (and no identification number of a component's: it stays the
    // record's own).
    void andererInhalt(qortest::FremdeZeile* z)
    {
        const auto [feld, wert] = anderesFeld(false);
        QStringList set;
        if (!feld.isEmpty()) {
            set << QStringLiteral("%1 = ?").arg(q(feld));
            z->andererInhaltWerte << wert;
        }
        if (tabelle_.compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) == 0) set << QStringLiteral("[IdentNr] = NULL");
        z->andererInhalt = set.join(QStringLiteral(", "));
    }

    // Renumbered, and another record written under the old key: one with
    // other values, or a twin, a copy with every value of the record (a
    // component's identification number too).
    bool alterSchluesselBelegt(bool zwilling)
    {
        DbZeile neu = zeile_;
        const QList<DbZeile> l = neueZeilen(1, false);
        if (l.isEmpty()) return false;
        for (const QString& s : schluesselSpalten(tabelle_)) neu.setze(s, l[0].werte.value(l[0].spalte(s)));
        if (neu.schluessel(tabelle_) == zeile_.schluessel(tabelle_)) return false;
        qortest::FremdeZeile z = fremdeZeile();
        setzeAnders(neu, true, &z.neuerSchluessel, &z.neuerSchluesselWerte);
        if (!zwilling) andererInhalt(&z);
        aendern(zwilling ? qortest::Eingriff::Zwilling : qortest::Eingriff::AlterSchluesselBelegt, z);
        if (fam_ == Familie::Baum) baumSchluesselAendern(zeile_.text(QStringLiteral("FileIndex")), neu.text(QStringLiteral("FileIndex")));
        worte = (zwilling ? QStringLiteral("renumbers %1 in %2 to %3 and writes a copy with every value under %1")
                          : QStringLiteral("renumbers %1 in %2 to %3 and writes another record under %1"))
                    .arg(inWorten(zeile_), tabelle_, inWorten(neu));
        return true;
    }

    // Deleted (a component with its positions and orders), and another
    // record written under its key at a new rowid.
    bool neuGeschrieben()
    {
        if (fam_ == Familie::Baum) baumZeileLoeschen();
        qortest::FremdeZeile z = fremdeZeile();
        andererInhalt(&z);
        aendern(qortest::Eingriff::NeuGeschrieben, z);
        worte = QStringLiteral("deletes %1 in %2 and writes another record under its key").arg(inWorten(zeile_), tabelle_);
        return true;
    }

    // A column the windows show changed; key and rowid kept.
    bool feldAendern()
    {
        const auto [spalte, wert] = anderesFeld(zufall_.prozent(50));
        if (spalte.isEmpty() || zeile_.spalte(spalte) < 0) return false;
        qortest::FremdeZeile z = fremdeZeile();
        z.andererInhalt = QStringLiteral("%1 = ?").arg(q(spalte));
        z.andererInhaltWerte = {wert};
        if (spalte == QStringLiteral("Rückmeldung")) z.andererInhalt += QStringLiteral(", [Befund] = 'R', [Datum] = '24.03.2025'");
        aendern(qortest::Eingriff::FeldGeaendert, z);
        feld = spalte;
        worte = QStringLiteral("sets %1 of %2 in %3 to '%4'").arg(spalte, inWorten(zeile_), tabelle_, wert);
        return true;
    }

    Zufall& zufall_;
    int& nummer_;
    std::shared_ptr<db::Database> d_;
    QString tabelle_;
    Familie fam_ = Familie::Keine;
    DbZeile zeile_;
    qortest::Eingriff art_ = qortest::Eingriff::Umgeschluesselt;
};

}  // namespace

bool planeFremdeAenderung(Zufall& zufall, int& nummer, const QString& tabelle, const QString& k, qortest::Eingriff art,
                          FremdeAenderung* aenderung)
{
    Plan plan(zufall, nummer);
    const bool geplant = plan.planen(tabelle, k, art);
    *aenderung = FremdeAenderung{plan.art(), plan.anweisungen, plan.tabellen, plan.worte, plan.feld};
    return geplant;
}

}  // namespace streifzug
