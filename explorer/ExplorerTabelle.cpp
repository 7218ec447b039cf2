#include "explorer/ExplorerTabelle.h"


#include "anlage/explorerrights.h"
#include "explorer/ExplorerWindow.h"

namespace explorer::editing {

bool zeigtVorlage(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree)
{
    if (!item) return false;
    if (!tree && item->data(0, ImageRole).toInt() == 19) return true;
    // A list item by its own node (a folder), else by the folder it lies in.
    const QTreeWidgetItem* node = tree ? item : frm.tvTreeView->node(KeyedItemView::key(item));
    if (!node) node = frm.tvTreeView->node(QuotedKey(folderOf(frm, item, false, TreeKind::Plant)));
    return node && IsTemplateBranch(ExplorerTree::fullPath(node));
}

QList<Gezeigt> alsGelesen(const TreeTable& t, const QList<Entry>& unter, qint64 schema)
{
    QList<Gezeigt> out;
    out.reserve(unter.size());
    // Each row with another of the same read beside it (the next one), which
    // tells a table rebuilt since from a row deleted and written anew; a
    // single row with the row beside it in the table, read now.
    std::optional<db::GelesenerSatz::Nachbar> einzeln;
    if (unter.size() == 1)
        einzeln = db::nachbarLesen(t.db(), t.name(), {QStringLiteral("FileIndex")}, unter.first().rowid,
                                   {QStringLiteral("Text"), QStringLiteral("FileAbove")});
    for (int i = 0; i < unter.size(); ++i) {
        const Entry& e = unter.at(i);
        Gezeigt g;
        g.key = e.index;
        g.text = e.text;
        g.above = e.above;
        g.ordner = e.typ == kFolder;
        // A component's repair orders go by its identification number.
        if (t.plant()) g.identNr = e.identNr;
        g.rowid = e.rowid;
        g.schema = schema;
        if (unter.size() > 1) {
            const Entry& n = unter.at((i + 1) % unter.size());
            g.nachbar = db::GelesenerSatz::Nachbar{n.rowid, {n.index}, {{QStringLiteral("Text"), n.text}, {QStringLiteral("FileAbove"), n.above}}};
        } else {
            g.nachbar = einzeln;
        }
        out << g;
    }
    return out;
}

Listenordner listenordner(ExplorerWindow& frm, TreeKind kind)
{
    Listenordner out;
    const ExplorerList* lv = frm.lvListView;
    for (int i = 0; i < lv->itemCount(); ++i) {
        const QTreeWidgetItem* item = lv->itemAt(i);
        if (frm.unsavedEntry && KeyedItemView::key(item) == frm.unsavedEntry->key) continue;
        const QString ordner = folderOf(frm, item, false, kind);
        if (!ordner.isEmpty()) out[foldedKey(ordner)] << item;
    }
    return out;
}

bool wieGezeigt(ExplorerWindow& frm, TreeKind kind, const TreeTable& t, const QString& key, const QList<Entry>& unter,
                const Listenordner& liste)
{
    QSet<QString> zeilen;                   // the rows below, by the folded key
    QSet<QString> ordner{foldedKey(key)};   // the folder and its folders
    int ordnerZeilen = 0;
    for (const Entry& e : unter) {
        zeilen.insert(foldedKey(e.index));
        if (e.typ != kFolder) continue;
        ordner.insert(foldedKey(e.index));
        ++ordnerZeilen;
    }
    const QString neu = frm.unsavedEntry ? frm.unsavedEntry->key : QString();
    const auto haelt = [&](const QTreeWidgetItem* item, bool tree) {
        return abweichung(t.db(), t.name(), gezeigt(frm, item, tree, kind)) == 0;
    };

    // The tree: a node for every folder below, each below its folder.
    if (const QTreeWidgetItem* node = frm.tvTreeView->node(QuotedKey(key))) {
        int knoten = 0;
        QList<const QTreeWidgetItem*> offen{node};
        while (!offen.isEmpty()) {
            const QTreeWidgetItem* n = offen.takeLast();
            for (int i = 0; i < n->childCount(); ++i) {
                const QTreeWidgetItem* c = n->child(i);
                if (KeyedItemView::key(c) == neu) continue;
                if (!zeilen.contains(foldedKey(StoredKey(KeyedItemView::key(c)))) || !haelt(c, true)) return false;
                ++knoten;
                offen << c;
            }
        }
        if (knoten != ordnerZeilen) return false;
    }

    // The list: every item of these rows, or in these folders, as shown;
    // the content of a folder among them, when it lists one, whole.
    const ExplorerList* lv = frm.lvListView;
    QSet<const QTreeWidgetItem*> gesehen;
    const auto wieGelistet = [&](const QTreeWidgetItem* item) {
        if (!item || KeyedItemView::key(item) == neu || gesehen.contains(item)) return true;
        gesehen.insert(item);
        return haelt(item, false);
    };
    for (const Entry& e : unter)
        if (!wieGelistet(lv->item(QuotedKey(e.index)))) return false;
    for (const QString& o : std::as_const(ordner))
        for (const QTreeWidgetItem* item : liste.value(o))
            if (!wieGelistet(item)) return false;
    const QString gelistet = foldedKey(StoredKey(lv->Tag));
    if (frm.explorerViewMode() == 0 && !lv->Tag.isEmpty() && ordner.contains(gelistet)) {
        // (A row without a name, or of neither type, is never listed.)
        int soll = 0;
        for (const Entry& e : unter)
            if (foldedKey(e.above) == gelistet && !e.text.isEmpty() && (e.typ == kFolder || e.typ == kFile)) ++soll;
        if (liste.value(gelistet).size() != soll) return false;
    }
    return true;
}

bool unveraendert(const TreeTable& t, const QString& key, const QList<Gezeigt>& inhalt, QList<Entry>& unter)
{
    unter = t.below(key);
    if (unter.size() != inhalt.size()) return false;
    QSet<QString> gelesen;
    for (const Gezeigt& g : inhalt) gelesen.insert(foldedKey(g.key));
    for (const Entry& e : std::as_const(unter))
        if (!gelesen.contains(foldedKey(e.index))) return false;
    for (const Gezeigt& g : inhalt)
        if (abweichung(t.db(), t.name(), g) != 0) return false;
    return true;
}

QString textInhaltGeaendert(const QStringList& ordner, bool gelesen)
{
    const QString t = QStringLiteral("Der Inhalt von %1 wurde inzwischen von einem anderen Programm geändert. Es wurde "
                                     "nichts gelöscht.")
                          .arg(textZeilenListe(ordner));
    return db::textWithNumber(db::errRecordChanged,
                              t + QLatin1Char(' ') +
                                  textWasTun(db::errRecordChanged, Vorhaben::Loeschen,
                                             gelesen ? Danach::Neugelesen : Danach::Aktualisieren));
}

}  // namespace explorer::editing
