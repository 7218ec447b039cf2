#include "tests/app/streifzugabgleich.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QAbstractProxyModel>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidgetItemIterator>

#include "anlage/schluessel.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "feedback/frmRueckmeldung.h"
#include "tests/app/streifzug.h"
#include "tests/app/streifzughand.h"
#include "tests/app/streifzugquellen.h"

namespace streifzug {

namespace {

// Rows of a view compared with a fresh read at most.
constexpr int kZeilenGrenze = 6000;

std::shared_ptr<db::Database> eigeneVerbindung()
{
    return db::Database::open(db::Database::programDatabasePath());
}

// An explorer list in a search view: each entry against its row (its name).
QStringList sucheVeraltet(const ExplorerWindow* f, const QString& tabelle, int* gezeigt)
{
    QStringList veraltet;
    const auto d = eigeneVerbindung();
    *gezeigt = f->lvListView->itemCount();
    for (int i = 0; i < f->lvListView->itemCount(); ++i) {
        const QTreeWidgetItem* item = f->lvListView->itemAt(i);
        const QString key = KeyedItemView::key(item);
        if (f->unsavedEntry && f->unsavedEntry->key == key) continue;
        const QList<QVariantList> r = d->query(
            QStringLiteral("SELECT [Text] FROM %1 WHERE [FileIndex] = ?").arg(db::Database::quoteName(tabelle)), {StoredKey(key)});
        if (r.isEmpty())
            veraltet << QStringLiteral("%1 | %2 (nicht mehr da)").arg(StoredKey(key), item->text(0));
        else if (r.first().value(0).toString() != item->text(0))
            veraltet << QStringLiteral("%1 | %2 (heißt '%3')").arg(StoredKey(key), item->text(0), r.first().value(0).toString());
    }
    return veraltet;
}

// An explorer tree's entries: each against its row, its name and folder.
QStringList baumVeraltet(const KeyedItemView* baum, const QString& tabelle, int* gezeigt)
{
    struct Zeile {
        QString text, oben;
    };
    QHash<QString, Zeile> zeilen;
    for (const QVariantList& r : eigeneVerbindung()->query(
             QStringLiteral("SELECT [FileIndex], [Text], [FileAbove] FROM %1").arg(db::Database::quoteName(tabelle))))
        zeilen.insert(r.value(0).toString(), {r.value(1).toString(), r.value(2).toString()});
    QStringList veraltet;
    *gezeigt = 0;
    for (QTreeWidgetItemIterator it(const_cast<KeyedItemView*>(baum)); *it; ++it) {
        const QString key = StoredKey(KeyedItemView::key(*it));
        if (key.isEmpty() || key == kRootProtok || key == kRootKatalo || key == kRootKatalog || key.startsWith(QLatin1Char('*')))
            continue;
        ++*gezeigt;
        const auto z = zeilen.constFind(key);
        const QString oben = (*it)->parent() ? StoredKey(KeyedItemView::key((*it)->parent())) : QString();
        if (z == zeilen.cend())
            veraltet << QStringLiteral("%1 | %2 (nicht mehr da)").arg(key, (*it)->text(0));
        else if (z->text != (*it)->text(0))
            veraltet << QStringLiteral("%1 | %2 (heißt '%3')").arg(key, (*it)->text(0), z->text);
        else if (!oben.isEmpty() && z->oben != oben)
            veraltet << QStringLiteral("%1 | %2 (liegt in %3, nicht in %4)").arg(key, (*it)->text(0), z->oben, oben);
    }
    return veraltet;
}

}  // namespace

QList<QAbstractItemView*> ansichten(QWidget* f)
{
    QList<QAbstractItemView*> l;
    for (QAbstractItemView* v : f->findChildren<QAbstractItemView*>())
        if (v->window() == f && v->isVisible() && v->isEnabled() && !qobject_cast<QHeaderView*>(v) && v->model() &&
            !v->visibleRegion().isEmpty())
            l << v;
    return l;
}

// The record set model behind a view (through its sort and filter models), or nullptr.
db::RecordsetModel* datenmodell(QAbstractItemView* v)
{
    QAbstractItemModel* m = v->model();
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m)) m = p->sourceModel();
    return qobject_cast<db::RecordsetModel*>(m);
}

// The stored rows of a record set model in words, in a fixed order: what a
// list shows, whatever it is sorted by.
QStringList listeInWorten(db::RecordsetModel* m)
{
    QStringList l;
    const int zeilen = m->storedRowCount();
    for (int r = 0; r < zeilen; ++r) {
        QStringList zellen;
        for (int c = 0; c < m->columnCount(); ++c) zellen << m->index(r, c).data().toString();
        l << zellen.join(QStringLiteral(" | "));
    }
    l.sort();
    return l;
}

// The rows only shown, and the rows only read, at most three of each, in words.
std::pair<QString, QString> unterschied(const QStringList& gezeigt, const QStringList& gelesen)
{
    QStringList nur, fehlt;
    for (const QString& z : gezeigt)
        if (!gelesen.contains(z)) nur << z;
    for (const QString& z : gelesen)
        if (!gezeigt.contains(z)) fehlt << z;
    return {nur.mid(0, 3).join(QStringLiteral(" / ")), fehlt.mid(0, 3).join(QStringLiteral(" / "))};
}

// The table whose rows an explorer window lists by folder: a catalog's.
// Empty for other windows.
QString ordnerTabelle(QWidget* w)
{
    auto* k = qobject_cast<frmKatalog*>(w);
    return k && k->bolFensterInitialisiert ? k->strKatalogTabelle : QString();
}

// The rows of a folder as an explorer list names them, "key | name" by key:
// from the list, or read now from the table through a connection of its
// own. Rows without a name are not listed.
QStringList ordnerlisteGezeigt(const ExplorerWindow* f)
{
    QStringList l;
    for (int i = 0; i < f->lvListView->itemCount(); ++i) {
        const QTreeWidgetItem* item = f->lvListView->itemAt(i);
        const QString key = KeyedItemView::key(item);
        if (f->unsavedEntry && f->unsavedEntry->key == key) continue;
        l << StoredKey(key) + QStringLiteral(" | ") + item->text(0);
    }
    l.sort();
    return l;
}

QStringList ordnerlisteGelesen(const QString& tabelle, const QString& ordner)
{
    QStringList l;
    const auto anderes = db::Database::open(db::Database::programDatabasePath());
    for (const QVariantList& r :
         anderes->query(QStringLiteral("SELECT [FileIndex], [Text] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] IN ('O', 'F')")
                            .arg(db::Database::quoteName(tabelle)),
                        {ordner}))
        if (!r.value(1).toString().isEmpty()) l << r.value(0).toString() + QStringLiteral(" | ") + r.value(1).toString();
    l.sort();
    return l;
}


namespace {

// Whether the view is the feedback window's list of open orders.
bool listeOffenerAuftraege(QAbstractItemView* v)
{
    auto* r = qobject_cast<frmRueckmeldung*>(v->window());
    return r && v == static_cast<QAbstractItemView*>(r->lvListView) && r->intFilterModus == 1;
}

}  // namespace

QStringList berichteteBehalten(const db::RecordsetModel* m)
{
    QStringList l;
    const QString feld = QStringLiteral("Rückmeldung");
    if (!m->recordset().hasField(feld)) return l;
    const QStringList spalten = schluesselSpalten(QStringLiteral("Auftrag"));
    QStringList wo;
    for (const QString& s : spalten) wo << QStringLiteral("%1 = ?").arg(db::Database::quoteName(s));
    // The report and every field shown, compared with the stored row.
    QStringList felder{feld}, namen{db::Database::quoteName(feld)};
    for (const db::RecordsetModel::Column& c : m->columns())
        if (!c.field.isEmpty() && m->recordset().hasField(c.field) && !felder.contains(c.field)) {
            felder << c.field;
            namen << db::Database::quoteName(c.field);
        }
    const QString sql =
        QStringLiteral("SELECT %1 FROM [Auftrag] WHERE %2").arg(namen.join(QLatin1Char(',')), wo.join(QStringLiteral(" AND ")));
    const auto d = eigeneVerbindung();
    for (int z = 0; z < m->storedRowCount(); ++z) {
        if (m->text(z, feld).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) continue;
        QVariantList schluessel;
        for (const QString& s : spalten) schluessel << m->text(z, s);
        const QList<QVariantList> gespeichert = d->query(sql, schluessel);
        if (gespeichert.size() != 1) continue;
        Werte gezeigt;
        QStringList zeile;
        for (int i = 0; i < felder.size(); ++i) {
            gezeigt.insert(felder[i], m->text(z, felder[i]));
            zeile << gespeichert.first().value(i).toString();
        }
        if (!haeltWerte(felder, zeile, gezeigt)) continue;
        QStringList zellen;
        for (int c = 0; c < m->columnCount(); ++c) zellen << m->index(z, c).data().toString();
        l << zellen.join(QStringLiteral(" | "));
    }
    return l;
}

bool frischGelesen(QAbstractItemView* v, db::RecordsetModel* m, QStringList* frisch)
{
    const db::Recordset& rs = m->recordset();
    if (!rs.isOpen() || !rs.isLoaded()) return false;
    try {
        db::Recordset neu = rs.duplicate();
        neu.requery(db::Fetch::OnOpen);
        db::RecordsetModel f;
        f.setColumns(m->columns());
        f.setRecordset(neu);
        *frisch = listeInWorten(&f);
        if (listeOffenerAuftraege(v))
            for (const QString& z : berichteteBehalten(m))
                if (!frisch->contains(z)) *frisch << z;
        frisch->sort();
    } catch (...) {
        return false;   // the source cannot be read now: nothing to compare with
    }
    return true;
}

QList<Abweichung> frischVergleichen(QWidget* fenster, QWidget* nurIn)
{
    QList<Abweichung> l;
    const QString baumTabelle = explorerTabelle(fenster);
    auto* explorer = qobject_cast<ExplorerWindow*>(fenster);
    for (QAbstractItemView* v : ansichten(fenster)) {
        if (nurIn && !nurIn->isAncestorOf(v)) continue;
        Abweichung a;
        a.ansicht = benenne(v);
        try {
            if (db::RecordsetModel* m = datenmodell(v)) {
                if (m->hasPending() || m->storedRowCount() > kZeilenGrenze) continue;
                QStringList frisch;
                const QStringList gezeigt = listeInWorten(m);
                if (!frischGelesen(v, m, &frisch) || frisch == gezeigt) continue;
                a.gezeigt = int(gezeigt.size());
                a.gelesen = int(frisch.size());
                std::tie(a.nurGezeigt, a.nichtGezeigt) = unterschied(gezeigt, frisch);
            } else if (explorer && !baumTabelle.isEmpty() && v == explorer->lvListView) {
                if (explorer->lvListView->labelEditing() || explorer->lvListView->Tag.isEmpty()) continue;
                if (explorer->explorerViewMode() != 0) {
                    const QStringList veraltet = sucheVeraltet(explorer, baumTabelle, &a.gezeigt);
                    if (veraltet.isEmpty()) continue;
                    a.gelesen = a.gezeigt;
                    a.nurGezeigt = veraltet.mid(0, 3).join(QStringLiteral(" / "));
                } else {
                    const QStringList gezeigt = ordnerlisteGezeigt(explorer);
                    if (gezeigt.size() > kZeilenGrenze) continue;
                    const QStringList gelesen = ordnerlisteGelesen(baumTabelle, StoredKey(explorer->lvListView->Tag));
                    if (gezeigt == gelesen) continue;
                    a.gezeigt = int(gezeigt.size());
                    a.gelesen = int(gelesen.size());
                    std::tie(a.nurGezeigt, a.nichtGezeigt) = unterschied(gezeigt, gelesen);
                }
            } else if (explorer && !baumTabelle.isEmpty() && v == explorer->tvTreeView) {
                if (explorer->tvTreeView->labelEditing()) continue;
                const QStringList veraltet = baumVeraltet(explorer->tvTreeView, baumTabelle, &a.gezeigt);
                if (veraltet.isEmpty()) continue;
                a.gelesen = a.gezeigt;
                a.nurGezeigt = veraltet.mid(0, 3).join(QStringLiteral(" / "));
            } else if (auto* u = qobject_cast<frmUser*>(fenster); u && v == u->lvListView) {
                QStringList gezeigt, gelesen;
                for (int r = 0; r < u->lvListView->topLevelItemCount(); ++r) gezeigt << u->lvListView->topLevelItem(r)->text(0);
                for (const QVariantList& r : eigeneVerbindung()->query(QStringLiteral("SELECT [Name] FROM [User]")))
                    gelesen << r.value(0).toString();
                gezeigt.sort();
                gelesen.sort();
                if (gezeigt == gelesen) continue;
                a.gezeigt = int(gezeigt.size());
                a.gelesen = int(gelesen.size());
                std::tie(a.nurGezeigt, a.nichtGezeigt) = unterschied(gezeigt, gelesen);
            } else {
                continue;
            }
        } catch (const db::DbError&) {
            continue;   // not readable now (held by another program): nothing to compare with
        }
        l << a;
    }
    return l;
}

}  // namespace streifzug

// --- The walk's checks ------------------------------------------------------

namespace streifzug {

namespace {

// A refusal: a write or delete that another program's change stopped.
bool istAblehnung(const QString& text)
{
    return text.contains(QLatin1String("(Fehler 3167)")) || text.contains(QLatin1String("(Fehler 3197)"));
}

// What the message says of the window behind it.
enum class Zusage {
    Frisch,      // it shows what the database holds now (or the message says nothing of it)
    Dahinter,    // the dialog keeps the entries; the window behind shows it once the dialog is closed
    Veraltet,    // it still shows what it read: the user is told to read anew
};

Zusage zusageDer(const QString& text)
{
    if (text.contains(QStringLiteral("Wenn Sie es schließen, zeigt das Fenster dahinter"))) return Zusage::Dahinter;
    if (text.contains(QStringLiteral("Wählen Sie Aktualisieren")) || text.contains(QStringLiteral("Aktualisieren wählen")) ||
        text.contains(QLatin1String("damit die Liste zeigt")))
        return Zusage::Veraltet;
    // The protocol window's own component gone or renumbered: the window
    // keeps the positions it read (and the input in hand) for the user to
    // see, unless it says that it shows the component anew.
    if (text.startsWith(QLatin1String("Die Komponente")) &&
        (text.contains(QStringLiteral("ist nicht mehr vorhanden")) || text.contains(QStringLiteral("eine neue Nummer erhalten"))) &&
        !text.contains(QStringLiteral("zeigt sie jetzt")))
        return Zusage::Veraltet;
    return Zusage::Frisch;
}

}  // namespace

struct Laeufer::Ablehnung {
    QPointer<QWidget> fenster;   // the window the refused command ran in
    // In a frame of several windows (the protocol windows), the one of them
    // it ran in: the windows beside it are other windows to the user.
    QPointer<QMdiSubWindow> teil;
    bool imTeil = false;
    QString text;
    Zusage zusage = Zusage::Frisch;
    int tiefe = 0;               // the depth of steps it came at: checked once a step at this depth or above begins
    int fremd = 0;               // the other program's writes then
};

void Laeufer::ablehnungMerken(QWidget* meldung, const QString& text)
{
    if (!istAblehnung(text)) return;
    auto a = std::make_shared<Ablehnung>();
    // The window the refused command was given in: the active one as the
    // message comes up (the message has no owner). Another window open
    // beside it keeps what it read until it reads again (its own command,
    // "Aktualisieren", opened anew): the refusal promises nothing of it.
    auto istFenster = [&](QWidget* w) {
        return w && w != meldung && w->isVisible() && !msg::istMeldungsfenster(w) && !qobject_cast<QMenu*>(w) && !istAufklapper(w);
    };
    if (QWidget* aktiv = QApplication::activeWindow(); istFenster(aktiv) && fenster_.contains(aktiv)) a->fenster = aktiv;
    for (auto it = fenster_.crbegin(); it != fenster_.crend() && !a->fenster; ++it)
        if (istFenster(*it)) a->fenster = *it;
    ablehnungOhneFremdes(meldung, a->fenster, text);
    if (auto* bereich = a->fenster ? a->fenster->findChild<QMdiArea*>() : nullptr; bereich && bereich->window() == a->fenster) {
        a->teil = bereich->activeSubWindow();
        a->imTeil = a->teil != nullptr;
    }
    if (stoerfall_ || knoepfe(meldung).size() > 1) return;
    if (!a->fenster) return;
    a->text = text;
    a->zusage = zusageDer(text);
    a->tiefe = taktTiefe_;
    a->fremd = fremdZaehler_;
    if (a->zusage != Zusage::Veraltet) ablehnungen_ << a;
}

void Laeufer::ablehnungOhneFremdes(QWidget* meldung, QWidget* fenster, const QString& text)
{
    // What the window shows it read after the other program's last write
    // only when it and every window it came from were shown since: a window
    // that takes its record from another's list (the master data of the
    // entry the tree shows) may hold what that one read before.
    int gelesen = fremdZaehler_;
    eigeneLoeschungenZaehlen();
    int loescherGelesen = int(eigeneLoescher_.size());
    QStringList kette;
    QList<QWidget*> fensterDerKette;
    for (QWidget* w = fenster; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        gelesen = qMin(gelesen, fremdBeimZeigen_.value(w, 0));
        loescherGelesen = qMin(loescherGelesen, loescherBeimZeigen_.value(w, 0));
        kette << QLatin1Char('\'') + fensterName(w) + QLatin1Char('\'');
        fensterDerKette << w;
        if (kette.size() > 20) break;
    }
    if (!fenster || gelesen < fremdZaehler_) return;
    // Another window of this program deleted rows since: "gone" is true,
    // as long as it blames no other program.
    static const QRegularExpression weg(QStringLiteral("nicht mehr vorhanden|gelöscht"));
    static const QRegularExpression anderesProgramm(QStringLiteral("andere[ns]? Programm"));
    if (weg.match(text).hasMatch() && !anderesProgramm.match(text).hasMatch())
        for (int i = loescherGelesen; i < eigeneLoescher_.size(); ++i)
            if (!fensterDerKette.contains(eigeneLoescher_[i].data())) return;
    static const QRegularExpression nummer(QStringLiteral("\\(Fehler (3167|3197)\\)"));
    const QString zahl = nummer.match(text).captured(1);
    befund(QStringLiteral("Ablehnung ohne die Änderung eines anderen Programms seit dem Lesen des Fensters (Fehler %1) in %2, im "
                          "Schritt '%3'%4: \"%5\"")
               .arg(zahl, kette.join(QStringLiteral(" über ")), letzterSchritt_,
                    fremdZaehler_ == 0 ? QStringLiteral(", kein anderes Programm hat geschrieben")
                                       : QStringLiteral(", das andere Programm schrieb zuletzt vor dem Öffnen des Fensters"),
                    meldungstext(meldung).simplified()),
           QStringLiteral("Ablehnung ohne fremde Änderung: %1 %2").arg(fensterName(fenster), zahl));
}

bool Laeufer::abgelehntSeit(int n) const
{
    for (int i = n; i < gezeigteMeldungen_.size(); ++i)
        if (istAblehnung(gezeigteMeldungen_[i])) return true;
    return false;
}

void Laeufer::ablehnungenPruefen()
{
    const QList<std::shared_ptr<Ablehnung>> alle = ablehnungen_;
    for (const auto& a : alle) {
        // Another program wrote since: what the window read may be old again.
        if (!a->fenster || a->fremd != fremdZaehler_) {
            ablehnungen_.removeAll(a);
            continue;
        }
        // The command that brought it still runs (its step is further out).
        if (taktTiefe_ > a->tiefe || stoerfall_) continue;
        QWidget* fenster = a->fenster;
        if (a->zusage == Zusage::Dahinter) {
            if (a->fenster->isVisible()) continue;
            fenster = nullptr;
            for (auto it = fenster_.crbegin(); it != fenster_.crend() && !fenster; ++it)
                if (*it && *it != a->fenster && (*it)->isVisible() && !msg::istMeldungsfenster(*it) && !qobject_cast<QMenu*>(it->data()))
                    fenster = *it;
        }
        ablehnungen_.removeAll(a);
        // The window in the frame closed (as the message may say): nothing of it to see.
        QWidget* teil = a->imTeil && fenster == a->fenster ? a->teil.data() : nullptr;
        if (a->imTeil && fenster == a->fenster && (!teil || !teil->isVisible())) continue;
        if (fenster && fenster->isVisible())
            frischPruefen(fenster, QStringLiteral("Nach der Meldung '%1'").arg(a->text.simplified()), teil);
    }
}

void Laeufer::frischPruefen(QWidget* fenster, const QString& anlass, QWidget* nurIn)
{
    for (const Abweichung& a : frischVergleichen(fenster, nurIn))
        befund(QStringLiteral("%1 zeigt '%2' in '%3' nicht, was die Datenbank hält: %4 Zeilen gezeigt, %5 gelesen; nur gezeigt: "
                              "%6; nicht gezeigt: %7")
                   .arg(anlass, a.ansicht, fensterName(fenster))
                   .arg(a.gezeigt)
                   .arg(a.gelesen)
                   .arg(a.nurGezeigt, a.nichtGezeigt),
               QStringLiteral("Veraltet nach Ablehnung: ") + fensterName(fenster) + QLatin1Char('/') + a.ansicht);
}

QSet<QString> Laeufer::schluesselJetzt(const QString& tabelle, const QString& k) const
{
    QSet<QString> s{k};
    for (const QString& neu : umnummerierungen(tabelle, k)) s.insert(neu);
    return s;
}

struct Laeufer::Klick {
    QPointer<QAbstractItemView> v;
    QString zelle;
    Zeilenschluessel geklickt, vorher;
    int eigene = 0;        // own steps so far
    int aufgegangen = 0;   // windows shown so far
    int meldungen = 0;
    // When the view read its rows anew during the click (a refusal's read):
    // the other program's writes it had met then; -1 when it did not.
    std::shared_ptr<int> gelesen = std::make_shared<int>(-1);
    QPointer<QAbstractItemModel> modell;
    QList<QMetaObject::Connection> lesen;

    ~Klick()
    {
        for (const QMetaObject::Connection& c : std::as_const(lesen)) QObject::disconnect(c);
    }
};

std::shared_ptr<Laeufer::Klick> Laeufer::klickMerken(QAbstractItemView* v, const QModelIndex& i)
{
    auto k = std::make_shared<Klick>();
    k->v = v;
    k->zelle = zelle(v, i);
    k->geklickt = schluesselVon(v, i.siblingAtColumn(0));
    k->vorher = schluesselVon(v, v->currentIndex().siblingAtColumn(0));
    k->eigene = gegangen_ - antwortSchritte_;
    k->aufgegangen = fensterAufgegangen_;
    k->meldungen = int(gezeigteMeldungen_.size());
    if (QAbstractItemModel* m = v->model()) {
        k->modell = m;
        const auto neu = [this, g = k->gelesen] { *g = fremdZaehler_; };
        k->lesen << connect(m, &QAbstractItemModel::modelReset, this, neu) << connect(m, &QAbstractItemModel::rowsInserted, this, neu)
                 << connect(m, &QAbstractItemModel::rowsRemoved, this, neu) << connect(m, &QAbstractItemModel::layoutChanged, this, neu);
    }
    return k;
}

void Laeufer::klickPruefen(const std::shared_ptr<Klick>& k)
{
    // Only a click whose steps since were answers and the other program's
    // writes, in a view that still shows rows of the same table.
    if (!k->v || !k->geklickt.gueltig() || stoerfall_ || gegangen_ - antwortSchritte_ != k->eigene ||
        fensterAufgegangen_ != k->aufgegangen || !k->v->isVisible())
        return;
    const Zeilenschluessel jetzt = schluesselVon(k->v, k->v->currentIndex().siblingAtColumn(0));
    if (!jetzt.gueltig() || jetzt.tabelle.compare(k->geklickt.tabelle, Qt::CaseInsensitive) != 0) return;
    for (const QMetaObject::Connection& c : std::as_const(k->lesen)) disconnect(c);
    k->lesen.clear();
    QSet<QString> erlaubt = schluesselJetzt(k->geklickt.tabelle, k->geklickt.schluessel);
    if (k->vorher.gueltig()) erlaubt += schluesselJetzt(k->vorher.tabelle, k->vorher.schluessel);
    // What the view read during the click (after a refusal) it knows up to
    // that read: the record it showed under a key, renumbered since it read
    // that, may be any record that stood under the key; what the other
    // program wrote after the read the view cannot know. A view given
    // another model read at a time the walk does not know.
    const int bis = k->modell == k->v->model() && *k->gelesen >= 0 ? *k->gelesen : fremdZaehler_;
    erlaubt += schluesselBisLesen(k->geklickt.tabelle, k->geklickt.schluessel, bis);
    if (k->vorher.gueltig()) erlaubt += schluesselBisLesen(k->vorher.tabelle, k->vorher.schluessel, bis);
    if (erlaubt.contains(jetzt.schluessel)) return;
    QStringList gesagt;
    for (int i = k->meldungen; i < gezeigteMeldungen_.size(); ++i) gesagt << kurz(gezeigteMeldungen_[i], 80);
    befund(QStringLiteral("Nach dem Klick auf %1 in '%2' steht die Ansicht auf %3, nicht auf dem geklickten Datensatz %4 (vorher auf "
                          "%5)%6")
               .arg(k->zelle, benenne(k->v), schluesselInWorten(jetzt.schluessel), schluesselInWorten(k->geklickt.schluessel),
                    k->vorher.gueltig() ? schluesselInWorten(k->vorher.schluessel) : QStringLiteral("keinem"),
                    gesagt.isEmpty() ? QString() : QStringLiteral("; dazwischen: ") + gesagt.join(QStringLiteral(" / "))),
           QStringLiteral("Klick auf Position: ") + benenne(k->v));
}

void Laeufer::cursorNachAblehnungPruefen(QAbstractItemView* v, const QString& befehl, const QList<Zeile>& gewaehlt, int gelesen)
{
    const Zeilenschluessel jetzt = schluesselVon(v, v->currentIndex().siblingAtColumn(0));
    if (!jetzt.gueltig()) return;
    // The record chosen where it stood when the view read its rows: its key,
    // unless another record held that then, or the key another program had
    // renumbered it to. What the other program wrote after that read the
    // view cannot know. A view that did not read anew shows the rows as
    // chosen.
    const int bis = gelesen < 0 ? 0 : gelesen;
    QSet<QString> erlaubt;
    bool gewaehltInTabelle = false;
    for (const Zeile& z : gewaehlt)
        if (z.schluessel.gueltig() && z.schluessel.tabelle.compare(jetzt.tabelle, Qt::CaseInsensitive) == 0) {
            gewaehltInTabelle = true;
            const QString k = z.schluessel.schluessel;
            if (gelesen < 0 || !andererDatensatzUnter(jetzt.tabelle, k, bis)) erlaubt.insert(k);
            for (const QString& neu : umnummerierungen(jetzt.tabelle, k, gelesen < 0 ? INT_MAX : bis)) erlaubt.insert(neu);
            // Its key typed over and stored by the command.
            if (!z.schluesselInHand.isEmpty()) erlaubt += schluesselJetzt(jetzt.tabelle, z.schluesselInHand);
        }
    if (!gewaehltInTabelle || erlaubt.contains(jetzt.schluessel)) return;
    const bool andererUnterGewaehltem = andererDatensatzUnter(jetzt.tabelle, jetzt.schluessel);
    QStringList gewaehlteWorte;
    for (const Zeile& z : gewaehlt) gewaehlteWorte << QLatin1Char('\'') + kurz(z.text, 60) + QLatin1Char('\'');
    befund(QStringLiteral("Nach der Ablehnung von %1 in '%2' steht der Cursor auf %3%4, nicht auf dem gewählten Datensatz (%5) und "
                          "nicht auf keiner Zeile")
               .arg(befehl, benenne(v), schluesselInWorten(jetzt.schluessel),
                    andererUnterGewaehltem ? QStringLiteral(" (einem anderen Datensatz, den ein anderes Programm unter diesem Schlüssel "
                                                            "geschrieben hat)")
                                           : QString(),
                    gewaehlteWorte.join(QStringLiteral(", "))),
           QStringLiteral("Cursor nach Ablehnung: ") + benenne(v));
}

}  // namespace streifzug
