#include "tests/app/streifzugquellen.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <tuple>

#include "anlage/schluessel.h"
#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "db/schema.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"
#include "protocols/frmProtokoll.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "tests/app/streifzughand.h"

namespace streifzug {

namespace {

// Between the values of a key: no stored value holds it.
constexpr QChar kTrenner(0x1f);

// Rows of a planned week the planning window stands for, at most.
constexpr int kWochenZeilen = 60;

// The record set model behind a view (through its sort and filter models)
// and the view's row i as a row of it; nullptr when there is none.
const db::RecordsetModel* datenmodellVon(const QAbstractItemView* v, QModelIndex* i = nullptr)
{
    // Each proxy level maps the index to its source and hands on its source model; the loop stops
    // at the first model that is not a proxy, which may still not be a RecordsetModel (then
    // nullptr).
    const QAbstractItemModel* m = v->model();
    QModelIndex q = i ? *i : QModelIndex();
    while (auto* p = qobject_cast<const QAbstractProxyModel*>(m)) {
        // An invalid index, as when no row was asked for, stays invalid all the way down.
        if (q.isValid()) q = p->mapToSource(q);
        m = p->sourceModel();
    }
    if (i) *i = q;
    return qobject_cast<const db::RecordsetModel*>(m);
}

bool istProgrammdatenbank(const std::shared_ptr<db::Database>& d)
{
    // Absolute paths are compared, so two spellings of the same file match; a null database is
    // never the program's.
    return d && QFileInfo(d->path()).absoluteFilePath() == QFileInfo(db::Database::programDatabasePath()).absoluteFilePath();
}

// The table whose rows a record set of the program's database reads: its
// base table, or that of its FROM; empty when the walk knows no key of it.
QString tabelleDes(const db::Recordset& rs)
{
    if (!rs.isOpen() || !istProgrammdatenbank(rs.database())) return QString();
    QString t = rs.tableName();
    if (t.isEmpty()) {
        // Takes the first name after FROM, without brackets: "SELECT * FROM [Auftrag] WHERE ..."
        // gives "Auftrag". A source with no FROM is taken as the bare table name.
        static const QRegularExpression von(QStringLiteral("\\bFROM\\s+\\[?([^\\]\\s,()]+)\\]?"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = von.match(rs.source());
        t = m.hasMatch() ? m.captured(1) : rs.source().trimmed();
    }
    // A table with no known key columns gives empty, so callers skip it.
    return schluesselSpalten(t).isEmpty() ? QString() : t;
}

// Row r of a record set model as a key of its table; empty when a key
// column is not read.
QString zeileAlsSchluessel(const db::RecordsetModel* m, int r, const QStringList& spalten)
{
    QStringList werte;
    for (const QString& s : spalten) {
        // One missing key column gives an empty key, never a partial one.
        if (!m->recordset().hasField(s)) return QString();
        werte << m->text(r, s);
    }
    return schluessel(werte);
}


// A tree's or list's entry as its stored key; empty for a root.
QString eintragsSchluessel(const QTreeWidgetItem* item)
{
    const QString k = KeyedItemView::key(item);
    // Stored keys are quoted: "\"0000000012\"" gives 0000000012. Fewer than three characters means
    // nothing lies between the quotes.
    if (k.size() < 3 || !k.startsWith(QLatin1Char('"')) || !k.endsWith(QLatin1Char('"'))) return QString();
    const QString gespeichert = k.mid(1, k.size() - 2);
    if (gespeichert == kRootProtok || gespeichert == kRootKatalo || gespeichert == kRootKatalog) return QString();
    return schluessel({gespeichert});
}

bool istBenutzerliste(const QAbstractItemView* v)
{
    // Only the lvListView of a frmUser window counts, not other views in that window.
    auto* f = qobject_cast<const frmUser*>(v->window());
    return f && v == f->lvListView;
}

QList<QWidget*> gezeigteFenster()
{
    QList<QWidget*> l;
    // Menus, combo lists and tool tips are not windows of their own here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !istAufklapper(w)) l << w;
    // topLevelWidgets() comes in no fixed order.
    std::sort(l.begin(), l.end(), [](QWidget* a, QWidget* b) {
        // Ordered by class name, object name and title, so repeated walks see the windows in the
        // same order.
        return std::make_tuple(QString::fromLatin1(a->metaObject()->className()), a->objectName(), a->windowTitle()) <
               std::make_tuple(QString::fromLatin1(b->metaObject()->className()), b->objectName(), b->windowTitle());
    });
    return l;
}

// The keys of a table's rows that a criterion finds, read through a
// connection of the walk's own.
QStringList gelesen(const QString& tabelle, const QString& wo, const QVariantList& werte, int hoechstens)
{
    QStringList l;
    const QStringList spalten = schluesselSpalten(tabelle);
    QStringList namen;
    for (const QString& s : spalten) namen << db::Database::quoteName(s);
    try {
        const auto d = db::Database::open(db::Database::programDatabasePath());
        // Ordered by rowid and limited to hoechstens rows. The whole result is read before the
        // loop, so a DbError leaves the list empty.
        for (const QVariantList& r : d->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT %4")
                                                  .arg(namen.join(QLatin1Char(',')), db::Database::quoteName(tabelle), wo)
                                                  .arg(hoechstens),
                                              werte)) {
            QStringList w;
            for (const QVariant& v : r) w << v.toString();
            l << schluessel(w);
        }
    } catch (const db::DbError&) {
        // Not readable now (held by another program): nothing to name.
    }
    return l;
}

// The values v shows of the rows with the keys asked for (every row it
// holds, not only those on screen: the user scrolls to them).
void werteSammeln(const QAbstractItemView* v, const QSet<QString>& gesucht, Quelle* q)
{
    if (auto* baum = qobject_cast<const KeyedItemView*>(v)) {
        // The iterator visits every item, including those under collapsed nodes.
        for (QTreeWidgetItemIterator it(const_cast<KeyedItemView*>(baum)); *it; ++it) {
            const QString k = eintragsSchluessel(*it);
            if (!k.isEmpty() && gesucht.contains(k)) q->werte[k] << gezeigteWerte(v, baum->indexFromItem(*it));
        }
        return;
    }
    QModelIndex dummy;
    const db::RecordsetModel* m = datenmodellVon(v, &dummy);
    // Without a record-set model no values can be read: each asked-for key the source holds gets
    // an empty Werte, so its presence is still recorded.
    if (!m) {
        for (const QString& k : q->alle)
            if (gesucht.contains(k)) q->werte[k] << Werte();
        return;
    }
    const QStringList spalten = schluesselSpalten(q->tabelle);
    // storedRowCount covers every row held, not only those scrolled into view.
    for (int r = 0; r < m->storedRowCount(); ++r) {
        const QString k = zeileAlsSchluessel(m, r, spalten);
        if (k.isEmpty() || !gesucht.contains(k)) continue;
        Werte w;
        for (const db::RecordsetModel::Column& c : m->columns())
            if (!c.field.isEmpty() && m->recordset().hasField(c.field)) w.insert(c.field, m->text(r, c.field));
        // Values are appended, so a key shown in two rows gets two entries.
        q->werte[k] << w;
    }
}

Quelle eine(QWidget* fenster, const QString& tabelle, const QStringList& keys)
{
    Quelle q;
    q.fenster = fensterName(fenster);
    q.fensterObjekt = fenster;
    q.tabelle = tabelle;
    // Empty keys are dropped; sichtbar and alle then hold the same keys.
    for (const QString& k : keys)
        if (!k.isEmpty()) {
            q.sichtbar << k;
            q.alle.insert(k);
        }
    return q;
}

}  // namespace

QStringList schluesselSpalten(const QString& tabelle)
{
    // Tree tables (ProtokollKopf and each catalog table) are keyed by FileIndex alone; archive
    // tables share Auftrag's five columns. An unknown table gives an empty list, which every
    // caller here reads as "no key known".
    static const QStringList baum{QStringLiteral("FileIndex")};
    static const QStringList auftrag{QStringLiteral("TeIndex"), QStringLiteral("Jahr"), QStringLiteral("Woche"),
                                     QStringLiteral("Objekt"), QStringLiteral("Anweisung")};
    auto ist = [&](const char* n) { return tabelle.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (ist("ProtokollKopf")) return baum;
    for (const QString& k : db::schema::catalogTables())
        if (tabelle.compare(k, Qt::CaseInsensitive) == 0) return baum;
    if (ist("ProtokollPositionen"))
        return {QStringLiteral("TeNummer"), QStringLiteral("Objekt"), QStringLiteral("Anweisung")};
    if (ist("Auftrag") || istArchiv(tabelle)) return auftrag;
    if (ist("Erfassung")) return {QStringLiteral("Name"), QStringLiteral("IdentNr"), QStringLiteral("LaufendeNummer")};
    if (ist("User")) return {QStringLiteral("Name")};
    if (ist("WartungsfreieZeit")) return {QStringLiteral("WocheVon"), QStringLiteral("WocheBis"), QStringLiteral("Kommentar")};
    return {};
}

bool istArchiv(const QString& tabelle)
{
    // Matches "Rückmeldungen" followed by exactly four digits, in any case.
    static const QRegularExpression archiv(QStringLiteral("^Rückmeldungen\\d{4}$"), QRegularExpression::CaseInsensitiveOption);
    return archiv.match(tabelle).hasMatch();
}

QString schluessel(const QStringList& werte)
{
    return werte.join(kTrenner);
}

QString schluesselInWorten(const QString& schluessel)
{
    // The separator becomes " / ": the values 0815 and 3 read '0815 / 3'.
    return QLatin1Char('\'') + QString(schluessel).replace(kTrenner, QStringLiteral(" / ")) + QLatin1Char('\'');
}

QSet<QString> schluesselDer(const qortest::Tabelleninhalt& t, const QString& tabelle)
{
    QList<int> spalten;
    // Column positions in key order; a key column t lacks adds none, which gives shorter keys.
    // Rows with equal keys collapse into one set entry.
    for (const QString& s : schluesselSpalten(tabelle))
        for (int i = 0; i < t.spalten.size(); ++i)
            if (t.spalten[i].compare(s, Qt::CaseInsensitive) == 0) spalten << i;
    QSet<QString> l;
    for (const QStringList& z : t.zeilen) {
        QStringList w;
        for (int i : spalten) w << z.value(i);
        l.insert(schluessel(w));
    }
    return l;
}

Zeilenschluessel schluesselVon(const QAbstractItemView* v, const QModelIndex& i)
{
    if (!v || !i.isValid()) return {};
    if (auto* baum = qobject_cast<const KeyedItemView*>(v)) {
        const QString t = explorerTabelle(v->window());
        if (t.isEmpty()) return {};
        // The table comes from the window (explorerTabelle); the key comes from the item in column
        // 0, whichever column was hit.
        return {t, eintragsSchluessel(baum->itemFromIndex(i.siblingAtColumn(0)))};
    }
    // The user list's first column holds the name, the User table's whole key.
    if (istBenutzerliste(v)) return {QStringLiteral("User"), schluessel({i.siblingAtColumn(0).data().toString()})};
    QModelIndex q = i;
    const db::RecordsetModel* m = datenmodellVon(v, &q);
    // A row past the stored rows, or a closed or unloaded set, has no stored key.
    if (!m || !m->recordset().isOpen() || !m->recordset().isLoaded() || q.row() >= m->storedRowCount()) return {};
    const QString t = tabelleDes(m->recordset());
    if (t.isEmpty()) return {};
    return {t, zeileAlsSchluessel(m, q.row(), schluesselSpalten(t))};
}

QString schluesselInHand(const QAbstractItemView* v, const QModelIndex& i)
{
    if (!v || !i.isValid()) return QString();
    QModelIndex q = i;
    const db::RecordsetModel* m = datenmodellVon(v, &q);
    // Only the row being edited (pendingRow) has a key in hand.
    if (!m || !m->recordset().isOpen() || !m->recordset().isLoaded() || q.row() >= m->storedRowCount() || m->pendingRow() != q.row())
        return QString();
    const QString t = tabelleDes(m->recordset());
    if (t.isEmpty()) return QString();
    QStringList werte;
    bool anders = false;
    for (const QString& s : schluesselSpalten(t)) {
        if (!m->recordset().hasField(s)) return QString();
        const int spalte = m->columnOfField(s);
        // columnOfField may give -1 for a field no column shows; then only the stored value
        // counts.
        if (spalte >= 0 && m->pendingCells().contains(spalte)) {
            werte << m->index(q.row(), spalte).data().toString();
            // The result is non-empty only if an edited key cell differs from the stored one. For
            // example, LaufendeNummer edited from 00001 to 00002 gives the key with 00002; an
            // edited key cell still holding its stored value gives empty.
            anders = anders || werte.last() != m->text(q.row(), s);
        } else {
            werte << m->text(q.row(), s);
        }
    }
    return anders ? schluessel(werte) : QString();
}

Werte komponenteGelesen(const protokoll::ProtokollZustand& z)
{
    Werte w{{QStringLiteral("Text"), z.strName}, {QStringLiteral("FileTyp"), z.strFileTyp}};
    // The component's number is included only once the protocol window has read its head row; the
    // rowid, when known, records which row the values came from.
    if (z.kopfGelesen) w.insert(QStringLiteral("IdentNr"), z.strIdentNr);
    if (z.kopfRowid != 0) w.insert(kGelesenAus, QString::number(z.kopfRowid));
    return w;
}

Werte gezeigteWerte(const QAbstractItemView* v, const QModelIndex& i)
{
    Werte w;
    if (!v || !i.isValid()) return w;
    if (auto* baum = qobject_cast<const KeyedItemView*>(v)) {
        const QTreeWidgetItem* item = baum->itemFromIndex(i.siblingAtColumn(0));
        // Roots and items without a stored key show no values.
        if (!item || eintragsSchluessel(item).isEmpty()) return w;
        w.insert(QStringLiteral("Text"), item->text(0));
        // A tree's node lies in its parent node; a list's entry in the
        // folder the list lists, unless it lists what a search found.
        if (const QTreeWidgetItem* p = item->parent()) {
            w.insert(QStringLiteral("FileAbove"), StoredKey(KeyedItemView::key(p)));
        } else if (auto* liste = qobject_cast<const ExplorerList*>(v)) {
            auto* f = qobject_cast<const ExplorerWindow*>(v->window());
            // A top-level item has a parent folder only in view mode 0 with a non-empty Tag;
            // otherwise no FileAbove is given.
            if (f && f->explorerViewMode() == 0 && !liste->Tag.isEmpty()) w.insert(QStringLiteral("FileAbove"), StoredKey(liste->Tag));
        }
        // The rowid the item was read from, when the item kept one, for andererAlsGelesen.
        if (const std::optional<qint64> r = KeyedItem::gelesenRowid(item)) w.insert(kGelesenAus, QString::number(*r));
        return w;
    }
    // The user list's shown values are not compared: only its keys count.
    if (istBenutzerliste(v)) return w;
    QModelIndex q = i;
    const db::RecordsetModel* m = datenmodellVon(v, &q);
    if (!m || !m->recordset().isOpen() || !m->recordset().isLoaded() || q.row() >= m->storedRowCount()) return w;
    for (const db::RecordsetModel::Column& c : m->columns())
        if (!c.field.isEmpty() && m->recordset().hasField(c.field)) w.insert(c.field, m->text(q.row(), c.field));
    return w;
}

bool haeltWerte(const QStringList& spalten, const QStringList& zeile, const Werte& gezeigt)
{
    // Shown values whose column the row lacks are ignored, so an empty Werte always holds. Values
    // are compared through vergleichbar.
    for (auto it = gezeigt.cbegin(); it != gezeigt.cend(); ++it)
        for (int s = 0; s < spalten.size(); ++s)
            if (spalten[s].compare(it.key(), Qt::CaseInsensitive) == 0 && vergleichbar(zeile.value(s)) != vergleichbar(it.value()))
                return false;
    return true;
}

bool andererAlsGelesen(const qortest::Zeilenaenderung& a, const Werte& gezeigt, const qortest::Tabelleninhalt& jetzt)
{
    bool zahl = false;
    const qint64 gelesen = gezeigt.value(kGelesenAus).toLongLong(&zahl);
    // Without a rowid read from, or when the values came from the changed row itself, there is no
    // other row to blame.
    if (!zahl || gelesen == a.rowid) return false;
    const auto dort = jetzt.zeilen.constFind(gelesen);
    // The row read from may be gone from jetzt (keyed by rowid); then false.
    if (dort == jetzt.zeilen.cend()) return false;
    const QStringList spalten = schluesselSpalten(a.tabelle);
    Werte ohneSchluessel = gezeigt;
    // Key columns are left out of the value check: the other row is expected to differ in its key.
    for (const QString& s : spalten) ohneSchluessel.remove(s);
    QStringList schluesselDort, schluesselHier;
    for (const QString& s : spalten) {
        // A key column missing from jetzt gives -1, whose value is an empty string.
        const int i = int(jetzt.spalten.indexOf(s));
        schluesselDort << dort->value(i);
        schluesselHier << a.wert(s);
    }
    // True only when the row read from has another key than the changed row and still holds every
    // other shown value.
    return schluesselDort != schluesselHier && haeltWerte(jetzt.spalten, *dort, ohneSchluessel);
}

QString werteInWorten(const Werte& w)
{
    QStringList l;
    for (auto it = w.cbegin(); it != w.cend(); ++it) l << QStringLiteral("%1 '%2'").arg(it.key(), kurz(it.value(), 40));
    return l.join(QStringLiteral(", "));
}

QString vergleichbar(const QString& t)
{
    // Whitespace is collapsed and case folded, so " Ja " and "ja" compare equal.
    const QString s = t.simplified().toCaseFolded();
    // A yes/no field: stored 0 or 1, read by a view as false or true.
    if (s == QLatin1String("false")) return QStringLiteral("0");
    if (s == QLatin1String("true")) return QStringLiteral("1");
    bool zahl = false;
    // Numbers are read with German separators and written back in one form: "1,50" and "1.5" both
    // become "1.5", and "12,0" becomes "12". Text that is no number stays as folded.
    const double d = QLocale(QLocale::German).toDouble(s, &zahl);
    return zahl ? QString::number(d, 'g', 15) : s;
}

QString explorerTabelle(const QWidget* fenster)
{
    if (auto* k = qobject_cast<const frmKatalog*>(fenster))
        return k->bolFensterInitialisiert ? k->strKatalogTabelle : QString();
    // The main window's tree lists the ProtokollKopf table.
    if (qobject_cast<const frmMain*>(fenster)) return QStringLiteral("ProtokollKopf");
    return QString();
}

QString ansichtsInhalt(const QAbstractItemView* v)
{
    // The list's Tag or the record set's source stands for what the view shows; empty for a closed
    // set or another model.
    if (auto* liste = qobject_cast<const ExplorerList*>(v)) return liste->Tag;
    if (const db::RecordsetModel* m = datenmodellVon(v)) return m->recordset().isOpen() ? m->recordset().source() : QString();
    return QString();
}

QList<Quelle> quellen(const QSet<QString>& nur, const QMap<QString, QSet<QString>>& mitWerten)
{
    // An empty nur asks for every table; names are compared in lower case.
    auto gefragt = [&](const QString& t) { return !t.isEmpty() && (nur.isEmpty() || nur.contains(t.toLower())); };
    QList<Quelle> l;
    for (QWidget* f : gezeigteFenster()) {
        for (QAbstractItemView* v : f->findChildren<QAbstractItemView*>()) {
            // Headers, hidden views and views without a model are skipped.
            if (!v->isVisible() || qobject_cast<QHeaderView*>(v) || !v->model()) continue;
            Quelle q;
            q.fenster = fensterName(v->window());
            q.fensterObjekt = v->window();
            q.ansicht = v;
            if (auto* baum = qobject_cast<KeyedItemView*>(v)) {
                q.tabelle = explorerTabelle(v->window());
                if (!gefragt(q.tabelle)) continue;
                for (QTreeWidgetItemIterator it(baum); *it; ++it)
                    if (const QString k = eintragsSchluessel(*it); !k.isEmpty()) q.alle.insert(k);
            } else if (istBenutzerliste(v)) {
                q.tabelle = QStringLiteral("User");
                if (!gefragt(q.tabelle)) continue;
                auto* liste = static_cast<QTreeWidget*>(v);
                // Only top-level items of the user list are read.
                for (int r = 0; r < liste->topLevelItemCount(); ++r) q.alle.insert(schluessel({liste->topLevelItem(r)->text(0)}));
            } else {
                const db::RecordsetModel* m = datenmodellVon(v);
                if (!m || !m->recordset().isOpen() || !m->recordset().isLoaded()) continue;
                q.tabelle = tabelleDes(m->recordset());
                if (!gefragt(q.tabelle)) continue;
                const QStringList spalten = schluesselSpalten(q.tabelle);
                for (int r = 0; r < m->storedRowCount(); ++r)
                    if (const QString k = zeileAlsSchluessel(m, r, spalten); !k.isEmpty()) q.alle.insert(k);
            }
            // Visible keys keep screen order, each key once, even if it fills several visible
            // cells.
            for (const QModelIndex& i : sichtbareZellen(v)) {
                const Zeilenschluessel z = schluesselVon(v, i);
                if (z.gueltig() && !q.sichtbar.contains(z.schluessel)) q.sichtbar << z.schluessel;
            }
            const QSet<QString> gesucht = mitWerten.value(q.tabelle.toLower());
            if (!gesucht.isEmpty()) werteSammeln(v, gesucht, &q);
            // A view holding no keyed rows gives no source.
            if (!q.alle.isEmpty()) l << q;
        }
        // Windows that show one row, or stand for rows they do not list.
        if (auto* e = qobject_cast<frmErfassungAllgemein*>(f)) {
            // The repair-order window stands for its current record only when it is not a new one.
            if (!e->bolNeueErfassung && !e->strAktLaufendeNummer.isEmpty())
                l << eine(f, QStringLiteral("Erfassung"), {schluessel({e->strAktName, e->strAktIdentNr, e->strAktLaufendeNummer})});
        } else if (auto* e = qobject_cast<frmErfassungAllgemeinEinzel*>(f)) {
            const db::Recordset& rs = e->DataErfassung();
            if (rs.isOpen() && rs.isLoaded() && rs.hasCurrent())
                l << eine(f, QStringLiteral("Erfassung"),
                          {schluessel({rs.text(QStringLiteral("Name")), rs.text(QStringLiteral("IdentNr")),
                                       rs.text(QStringLiteral("LaufendeNummer"))})});
        } else if (auto* p = qobject_cast<frmAuftragsplanung*>(f)) {
            // The planning window lists no rows of its own here: the rows of the chosen week are
            // read from the database, at most kWochenZeilen of them.
            const QString jahr = p->txtJahr->text(), woche = p->dbcWoche->currentText();
            if (!jahr.isEmpty() && !woche.isEmpty() && gefragt(QStringLiteral("Auftrag")))
                l << eine(f, QStringLiteral("Auftrag"),
                          gelesen(QStringLiteral("Auftrag"), QStringLiteral("[Jahr] = ? AND [Woche] = ?"), {jahr, woche},
                                  kWochenZeilen));
        } else if (qobject_cast<frmPasswort*>(f)) {
            // The password window stands for the logged-in user.
            l << eine(f, QStringLiteral("User"), {schluessel({frmLogin::UserName})});
        }
        // A protocol window stands for its component: the row it read (its
        // name and number as read), whose key its positions take.
        for (frmProtokoll* p : f->findChildren<frmProtokoll*>()) {
            // Protocol windows can sit inside another window; hidden ones and those without a
            // component tag are skipped.
            if (!p->isVisible() || p->Zustand.Tag.isEmpty() || !gefragt(QStringLiteral("ProtokollKopf"))) continue;
            const QString k = schluessel({p->Zustand.Tag});
            Quelle q = eine(f, QStringLiteral("ProtokollKopf"), {k});
            // The protocol's grid becomes the view, so clicks and cells refer to it.
            q.ansicht = p->dbGrid;
            if (mitWerten.value(QStringLiteral("protokollkopf")).contains(k)) q.werte[k] << komponenteGelesen(p->Zustand);
            l << q;
        }
    }
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Quelle& q) { return !gefragt(q.tabelle); }), l.end());
    return l;
}

}  // namespace streifzug
