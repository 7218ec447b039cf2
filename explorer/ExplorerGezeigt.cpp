/*
 * Captures what an explorer window showed of the entries a command works on, and checks those
 * entries against the stored rows. gezeigt reads a tree node or list item into a Gezeigt, and
 * alsSatz turns that into the record form that db::lage compares. abweichung reports the deviation
 * for an entry, and stehtJetzt reports where it stands now. Wahl collects the user's choice before
 * a command runs. After a refusal, nachDerWeigerung maps each shown key to its current key, and
 * wiederherstellen, called once the window has read anew, selects by that map.
 */
#include "explorer/ExplorerGezeigt.h"

#include <QItemSelectionModel>

#include "anlage/schluessel.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerWindow.h"

namespace explorer {

namespace {

// The FileTyp value that marks a folder; haelt and alsSatz both compare against it.
const QString kOrdner = QStringLiteral("O");

// The columns a comparison reads, in this order: FileIndex, FileAbove,
// FileTyp, Text, then IdentNr, Katalog and the further fields as far as g
// shows them.
QString spalten(const Gezeigt& g)
{
    // haelt reads these columns by position, so any column added here must be added there in the
    // same place.
    QStringList c{QStringLiteral("[FileIndex]"), QStringLiteral("[FileAbove]"), QStringLiteral("[FileTyp]"),
                  QStringLiteral("[Text]")};
    // Optional columns appear only when g holds a value for them, so a row's width depends on what
    // the window showed.
    if (g.identNr) c << QStringLiteral("[IdentNr]");
    if (g.vorlage) c << QStringLiteral("[Katalog]");
    for (const auto& f : g.felder) c << db::Database::quoteName(f.first);
    return c.join(QLatin1Char(','));
}

// Whether a row read with spalten(g) holds everything g shows, the key left
// aside (the folder search below).
bool haelt(const QVariantList& r, const Gezeigt& g)
{
    // Index 0 is FileIndex, which is skipped here because stehtJetzt checks the key separately.
    int i = 1;
    // An unknown folder matches any FileAbove, but its column is still read, so the index advances
    // either way.
    if (!g.above.isEmpty() && Nz(r.value(i)) != g.above) return false;
    ++i;
    if ((Nz(r.value(i++)) == kOrdner) != g.ordner) return false;
    if (Nz(r.value(i++)) != g.text) return false;
    if (g.identNr && Nz(r.value(i++)) != *g.identNr) return false;
    if (g.vorlage && (Nz(r.value(i++)) == QLatin1String("1")) != *g.vorlage) return false;
    for (const auto& f : g.felder)
        if (Nz(r.value(i++)) != f.second) return false;
    return true;
}

}  // namespace

Gezeigt gezeigt(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree, TreeKind kind)
{
    Gezeigt g;
    // A null item yields an empty Gezeigt, which counts as leer() and which stehtJetzt never
    // places.
    if (!item) return g;
    g.key = StoredKey(KeyedItemView::key(item));
    g.text = item->text(0);
    if (tree) {
        // A tree node always counts as a folder; only list items carry the further columns and the
        // template flag.
        g.ordner = true;
        g.above = editing::folderOf(frm, item, true, kind);
    } else {
        // The item's image decides whether it counts as a folder and, for a plant entry that is
        // not one, whether it shows the template picture.
        const int picture = item->data(0, ImageRole).toInt();
        g.ordner = picture == 13;
        if (kind == TreeKind::Plant && !g.ordner) g.vorlage = picture == 19;
        g.above = editing::folderOf(frm, item, false, kind);
        for (const auto& [column, field] : listing::shownColumns(frm, kind)) g.felder.append({field, item->text(column)});
    }
    g.identNr = KeyedItem::gelesenIdentNr(item);
    g.rowid = KeyedItem::gelesenRowid(item);
    g.schema = KeyedItem::gelesenSchema(item);
    g.nachbar = KeyedItem::gelesenNachbar(item);
    return g;
}

QString baumTabelle(ExplorerWindow& frm, db::DataControl& DataCurr, TreeKind kind)
{
    // The plant tree always shows ProtokollKopf; a catalog uses the window's table, falling back
    // to the data control's recordset.
    if (kind == TreeKind::Plant) return QStringLiteral("ProtokollKopf");
    if (const QString t = frm.baumTabelle(); !t.isEmpty()) return t;
    return DataCurr.recordset().tableName();
}

db::GelesenerSatz alsSatz(const QString& table, const Gezeigt& g, bool datenBleibenNicht)
{
    using S = db::GelesenerSatz::Spalte;
    db::GelesenerSatz s;
    s.tabelle = table;
    // A missing rowid becomes 0, which the datenBleibenNicht branch below treats as "row not
    // read".
    s.rowid = g.rowid.value_or(0);
    s.schema = g.schema.value_or(-1);
    s.nachbar = g.nachbar;
    s.schluessel = {{QStringLiteral("FileIndex"), g.key}};
    if (!g.above.isEmpty()) s.werte << S{QStringLiteral("FileAbove"), g.above};
    // A folder holds the folder's type, an entry shown as none any other.
    s.werte << S{QStringLiteral("FileTyp"), kOrdner, g.ordner} << S{QStringLiteral("Text"), g.text};
    if (g.identNr) s.werte << S{QStringLiteral("IdentNr"), *g.identNr};
    if (g.vorlage) s.werte << S{QStringLiteral("Katalog"), QStringLiteral("1"), *g.vorlage};
    for (const auto& [feld, wert] : g.felder) s.werte << S{feld, wert};
    // For example, werte [FileAbove, FileTyp, Text] with a rowid become zuletzt [FileAbove, Text]
    // and werte [FileTyp]. Without a rowid both lists end empty, so only the key identifies the
    // entry.
    if (datenBleibenNicht) {
        s.zuletzt = s.werte;
        s.werte.clear();
        if (!s.rowid) {
            s.zuletzt.clear();
        } else {
            for (int i = 0; i < s.zuletzt.size(); ++i)
                if (s.zuletzt.at(i).name == QLatin1String("FileTyp")) s.werte << s.zuletzt.takeAt(i--);
        }
    }
    return s;
}

int abweichung(db::Database& db, const QString& table, const Gezeigt& g)
{
    const db::Lage l = db::lage(db, alsSatz(table, g));
    // A vanished row goes to entryGone, which tells a rename under a new key apart from a
    // deletion.
    if (l.verbleib == db::Verbleib::Weg) return editing::entryGone(db, table, g.text, g.above);
    return l.fehler();
}

std::optional<QString> stehtJetzt(db::Database& db, const QString& table, const Gezeigt& g)
{
    if (g.leer()) return std::nullopt;
    const db::Lage l = db::lage(db, alsSatz(table, g));
    // A renumbered row still counts as found, under the key lage read from it.
    if (l.da() || l.verbleib == db::Verbleib::Umnummeriert) return Nz(l.schluessel.value(0));
    // Its row not read, or gone: renumbered, the one row of the folder that
    // holds everything shown.
    if (g.above.isEmpty() || (g.rowid && l.verbleib != db::Verbleib::Weg)) return std::nullopt;
    std::optional<QString> neu;
    for (const QVariantList& r :
         db.query(QStringLiteral("SELECT %1 FROM %2 WHERE [FileAbove] = ? AND [Text] = ?").arg(spalten(g), db::Database::quoteName(table)),
                  {g.above, g.text})) {
        // Rows under the old key are skipped, so only a row under another key can count as the
        // renumbered entry.
        if (!haelt(r, g) || Nz(r.value(0)) == g.key) continue;
        // A second matching row makes the result ambiguous, so nothing is returned rather than a
        // neighbour.
        if (neu) return std::nullopt;
        neu = Nz(r.value(0));
    }
    return neu;
}

// ---------------------------------------------------------------------------

Wahl Wahl::von(ExplorerWindow& frm, TreeKind kind)
{
    if (frm.activeControl() == ExplorerWindow::ActiveControl::Tree)
        return imBaum(frm, frm.tvTreeView->selectedNode(), kind);
    return markiert(frm, kind);
}

Wahl Wahl::markiert(ExplorerWindow& frm, TreeKind kind)
{
    Wahl w;
    ExplorerList* lv = frm.lvListView;
    for (int i = 0; i < lv->itemCount(); ++i)
        if (lv->itemAt(i)->isSelected()) w.eintraege_ << gezeigt(frm, lv->itemAt(i), false, kind);
    // The current item counts only while it is selected, so an unmarked current item is never
    // restored as current.
    if (QTreeWidgetItem* current = lv->currentItem(); current && current->isSelected())
        w.aktuell_ = StoredKey(KeyedItemView::key(current));
    return w;
}

Wahl Wahl::imBaum(ExplorerWindow& frm, const QTreeWidgetItem* node, TreeKind kind)
{
    Wahl w;
    w.baum_ = true;
    if (node) w.eintraege_ << gezeigt(frm, node, true, kind);
    // A plant root is no entry: it stands where it stood.
    if (node && node->parent() == nullptr && kind == TreeKind::Plant) w.jetzt_.insert(w.eintraege_.first().key, w.eintraege_.first().key);
    return w;
}

Wahl Wahl::inDerListe(ExplorerWindow& frm, const QTreeWidgetItem* item, TreeKind kind)
{
    Wahl w;
    if (!item) return w;
    w.eintraege_ << gezeigt(frm, item, false, kind);
    w.aktuell_ = w.eintraege_.first().key;
    return w;
}

void Wahl::nachDerWeigerung(db::Database& db, const QString& table)
{
    QHash<QString, QString> jetzt;
    try {
        // Starting from a fresh map means entries that are not found drop out, so wiederherstellen
        // skips them.
        for (const Gezeigt& g : std::as_const(eintraege_)) {
            if (jetzt_.contains(g.key)) {
                jetzt.insert(g.key, jetzt_.value(g.key));
                continue;
            }
            if (const std::optional<QString> k = stehtJetzt(db, table, g)) jetzt.insert(g.key, *k);
        }
    } catch (const db::DbError&) {
        // Not read anew: the window still shows them as they were.
        for (const Gezeigt& g : std::as_const(eintraege_)) jetzt.insert(g.key, g.key);
    }
    jetzt_ = jetzt;
}

int Wahl::wiedergefunden() const
{
    int n = 0;
    for (const Gezeigt& g : eintraege_) n += jetzt_.contains(g.key) ? 1 : 0;
    return n;
}

int Wahl::umnummeriert() const
{
    int n = 0;
    for (const Gezeigt& g : eintraege_) n += jetzt_.contains(g.key) && jetzt_.value(g.key) != g.key ? 1 : 0;
    return n;
}

void Wahl::wiederherstellen(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind) const
{
    ExplorerTree* tv = frm.tvTreeView;
    ExplorerList* lv = frm.lvListView;
    if (baum_) {
        QTreeWidgetItem* node = nullptr;
        if (!eintraege_.isEmpty() && jetzt_.contains(eintraege_.first().key))
            node = tv->node(QuotedKey(jetzt_.value(eintraege_.first().key)));
        if (!node) {
            // Nothing chosen any more: no folder selected, none listed.
            tv->clearSelection();
            // NoUpdate clears the current index without touching the selection that was just
            // cleared.
            tv->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            listing::showNoFolder(frm, kind);
            return;
        }
        // The list is read again only when the selection moves; the Tag is emptied before
        // refreshListView fills it.
        if (tv->selectedNode() != node) {
            tv->selectNode(node);
            lv->Tag = QString();
            listing::refreshListView(DataCurr, frm, KeyedItemView::key(node), kind);
        }
        return;
    }
    // Only entries whose mapped key still has an item are marked; the current index is set with
    // NoUpdate so the marks stay, and listenAuswahlGesetzt is then told.
    lv->clearSelection();
    QTreeWidgetItem* current = nullptr;
    for (const Gezeigt& g : eintraege_) {
        if (!jetzt_.contains(g.key)) continue;
        QTreeWidgetItem* item = lv->item(QuotedKey(jetzt_.value(g.key)));
        if (!item) continue;
        item->setSelected(true);
        if (g.key == aktuell_) current = item;
    }
    lv->selectionModel()->setCurrentIndex(current ? lv->indexFromItem(current) : QModelIndex(),
                                          QItemSelectionModel::NoUpdate);
    if (current) lv->scrollToItem(current);
    frm.listenAuswahlGesetzt();
}

}  // namespace explorer
