/*
 * Fills the explorer window's folder tree from a tree table's folder rows, selects and inverts the
 * list's selection, fills the window clipboard from the list selection or the selected tree node,
 * and tests names against list items or tree siblings. Both record-set loaders read the folders
 * once and pass them to the row-vector LoadTreeLevels, which groups them by parent key and adds
 * them depth first. Copy and cut share takeIntoClipboard, which writes the caller's flag and key
 * list and the window's ClipboardGezeigt as parallel lists.
 */
#include "explorer/modExplorerStd.h"

#include <QHash>
#include <QItemSelectionModel>
#include <algorithm>
#include <vector>

#include "core/conv.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/textcompare.h"
#include "explorer/ExplorerRows.h"
#include "explorer/ExplorerWindow.h"

namespace {

// Cut differs from copy only in the flag it stores and in ghosting the taken list items. The
// status text is shown while it runs and cleared on every path.
void takeIntoClipboard(ExplorerWindow& frm, bool cut, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    ExplorerList* lv = frm.lvListView;
    frm.setStatusText(cut ? QStringLiteral("Schneide Daten aus") : QStringLiteral("Kopiere Daten"));
    ClipboardCut = cut;
    // Both lists start with one empty key and one default Gezeigt, so taken items sit from index 1
    // on and key i belongs to entry i of ClipboardGezeigt. When nothing is taken, these leading
    // entries are all that remain.
    ClipboardKeys = QStringList{QString(QLatin1String(""))};
    frm.ClipboardGezeigt = {explorer::Gezeigt()};
    const explorer::listing::TreeKind kind = frm.treeKind();
    // Ghosting from an earlier cut is cleared on every item first, so after a copy nothing stays
    // ghosted.
    for (int i = 0; i < lv->itemCount(); ++i) ExplorerList::setGhosted(lv->itemAt(i), false);

    switch (frm.activeControl()) {
    case ExplorerWindow::ActiveControl::List: {
        // Selected items in list order.
        std::vector<int> rows;
        for (const QModelIndex& ix : lv->selectionModel()->selectedRows()) rows.push_back(ix.row());
        // selectedRows follows selection order; sorting stores the items in list order, e.g. rows
        // picked as 5 then 2 are stored as 2, 5.
        std::sort(rows.begin(), rows.end());
        for (int r : rows) {
            QTreeWidgetItem* item = lv->itemAt(r);
            ClipboardKeys << KeyedItemView::key(item);
            frm.ClipboardGezeigt << explorer::gezeigt(frm, item, false, kind);
            if (cut) ExplorerList::setGhosted(item, true);
        }
        break;
    }
    case ExplorerWindow::ActiveControl::Tree:
        if (QTreeWidgetItem* node = frm.tvTreeView->selectedNode()) {
            const QString k = KeyedItemView::key(node);
            // The tree holds quoted keys, so the two plant roots are compared in quoted form; a
            // root is refused with a message and leaves only the leading entries.
            if (k != QuotedKey(kRootProtok) && k != QuotedKey(kRootKatalo)) {
                ClipboardKeys << k;
                frm.ClipboardGezeigt << explorer::gezeigt(frm, node, true, kind);
            } else {
                ShowMessage(QStringLiteral("'") + strRootWIRundgang + QStringLiteral("' und '") + strRootStandards +
                                (cut ? QStringLiteral("' können nicht ausgeschnitten werden")
                                     : QStringLiteral("' können nicht kopiert werden")),
                            vbExclamation);
            }
        }
        break;
    case ExplorerWindow::ActiveControl::None: break;
    }
    frm.setStatusText(QString(QLatin1String("")));
}

// The caller passes text that is already upper-cased, so only the item's text is folded for each
// comparison, and the test ignores case.
bool sameText(const QString& upperText, const QTreeWidgetItem* item)
{
    return UCase(item->text(0)) == upperText;
}

}  // namespace

void LoadTreeLevel(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& parentKey)
{
    LoadTreeLevels(DataCurr, frm, {parentKey});
}

void LoadTreeLevels(db::DataControl& DataCurr, ExplorerWindow& frm, const QStringList& parentKeys)
{
    // One ordered read of every folder.
    LoadTreeLevels(explorer::rows::folders(DataCurr), frm, parentKeys);
}

void LoadTreeLevels(const std::vector<explorer::rows::Folder>& all, ExplorerWindow& frm, const QStringList& parentKeys,
                    const std::shared_ptr<const explorer::rows::SharedCells>& texts)
{
    ExplorerTree* tv = frm.tvTreeView;

    // The folders are grouped under their parent's key, in record-set order,
    // the keys compared as the record set's finds compare them (the quotes
    // do not change how keys compare). A parent is a folder of the list or,
    // for the top levels, a key that only stands in FileAbove: each gets one
    // group number, and the groups are laid out one after the other in a
    // single array.
    const int n = int(all.size());
    // A folded key's group number is the index of the first folder with that key, and a later
    // folder with the same key gets the same number. Parent keys that belong to no folder get
    // numbers from n up, in the order they are first met.
    QHash<explorer::KeyText, int> groupOf;   // folded key -> group
    groupOf.reserve(n + 2);
    std::vector<int> ownGroup(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const explorer::KeyText k{db::foldKey(all[size_t(i)].key)};
        auto it = groupOf.find(k);
        if (it == groupOf.end()) it = groupOf.insert(k, i);
        ownGroup[size_t(i)] = *it;
    }
    std::vector<int> parentGroup(static_cast<size_t>(n));
    int groups = n;
    for (int i = 0; i < n; ++i) {
        const explorer::KeyText k{db::foldKey(all[size_t(i)].above)};
        auto it = groupOf.constFind(k);
        if (it == groupOf.constEnd()) it = groupOf.insert(k, groups++);
        parentGroup[size_t(i)] = *it;
    }
    // This is a counting sort by parent group. start[g+1] first counts the folders below g, then
    // the prefix sum turns the counts into offsets, so group g spans
    // members[start[g]..start[g+1]). Example: A and C under ROOT, B under A. The own groups are 0,
    // 1, 2 and ROOT gets 3. start ends as [0,1,1,1,3] and members as [B,A,C]. Group 3 is then A, C
    // and group 0 is B. Filling in index order keeps record-set order within each group.
    std::vector<int> start(size_t(groups) + 1, 0);
    for (int i = 0; i < n; ++i) ++start[size_t(parentGroup[size_t(i)]) + 1];
    for (int g = 0; g < groups; ++g) start[size_t(g) + 1] += start[size_t(g)];
    std::vector<int> members(static_cast<size_t>(n));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) members[size_t(fill[size_t(parentGroup[size_t(i)])]++)] = i;
    }
    // The folders below a group, or none.
    struct Span {
        const int* begin;
        const int* end;
    };
    auto groupSpan = [&](int g) {
        return Span{members.data() + start[size_t(g)], members.data() + start[size_t(g) + 1]};
    };
    auto below = [&](const QString& quoted) -> Span {
        auto it = groupOf.constFind(explorer::KeyText{db::foldKey(quoted)});
        return it == groupOf.constEnd() ? Span{nullptr, nullptr} : groupSpan(*it);
    };

    // Depth first: each folder is followed at once by its own subtree. A
    // folder whose key is taken by an earlier one shares that one's group;
    // adding it fails as before.
    struct Level {
        Span folders;
        QTreeWidgetItem* node;
    };
    for (const QString& parentKey : parentKeys) {
        QTreeWidgetItem* top = parentKey == kRootKatalog ? nullptr : tv->get(QuotedKey(parentKey));
        std::vector<Level> levels;
        if (const Span first = below(QuotedKey(parentKey)); first.begin != first.end) levels.push_back({first, top});
        // Each stack entry holds the folders of one open level that are still to add, plus their
        // parent node. The span advances before a folder's subtree is pushed, so the level resumes
        // at the next sibling. A level that is used up is popped.
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.folders.begin == level.folders.end) {
                levels.pop_back();
                continue;
            }
            const int i = *level.folders.begin++;
            const explorer::rows::Folder& f = all[size_t(i)];
            QTreeWidgetItem* node = tv->addNode(level.node, f.key, f.text, 13, 13);
            // Row i of texts is used, so texts must follow the order of all.
            if (texts) static_cast<KeyedItem*>(node)->useSharedCells(texts, i);
            if (const Span sub = groupSpan(ownGroup[size_t(i)]); sub.begin != sub.end) levels.push_back({sub, node});
        }
    }
}

void SelectAllEntries(ExplorerWindow& frm)
{
    frm.setStatusText(QStringLiteral("Kennzeichne alle Einträge"));
    if (frm.lvListView->itemCount() > 0) frm.lvListView->selectAll();
    frm.lvListView->setFocus();
    frm.setStatusText(QString(QLatin1String("")));
}

void InvertSelection(ExplorerWindow& frm)
{
    frm.setStatusText(QStringLiteral("Kehre Auswahl um"));
    ExplorerList* lv = frm.lvListView;
    const int n = lv->itemCount();
    if (n > 0) {
        const QItemSelection all(lv->model()->index(0, 0), lv->model()->index(n - 1, 0));
        // Toggling the single range from row 0 to row n-1 flips every row: selected rows become
        // unselected and the rest become selected.
        lv->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }
    lv->setFocus();
    frm.setStatusText(QString(QLatin1String("")));
}

void CopyToClipboard(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    takeIntoClipboard(frm, false, ClipboardCut, ClipboardKeys);
}

void CutToClipboard(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    takeIntoClipboard(frm, true, ClipboardCut, ClipboardKeys);
}

bool ListTextExists(ExplorerWindow& frm, const QString& text)
{
    const QString t = UCase(text);
    ExplorerList* lv = frm.lvListView;
    for (int i = 0; i < lv->itemCount(); ++i)
        if (sameText(t, lv->itemAt(i))) return true;
    return false;
}

bool TreeTextExists(ExplorerWindow& frm, const QString& text)
{
    ExplorerTree* tv = frm.tvTreeView;
    const QTreeWidgetItem* selected = tv->selectedNode();
    if (!selected) return false;
    const QString t = UCase(text);
    // A child's siblings are its parent's children, and a top-level node's siblings are the
    // top-level items. Both sets include the selected node, so its own name counts as found.
    if (const QTreeWidgetItem* parent = selected->parent()) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (sameText(t, parent->child(i))) return true;
        return false;
    }
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        if (sameText(t, tv->topLevelItem(i))) return true;
    return false;
}

void SelectAll(ExplorerWindow& frm)
{
    SelectAllEntries(frm);
}

void ExplorerInvertSelection(ExplorerWindow& frm)
{
    InvertSelection(frm);
}

void ExplorerCopy(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    CopyToClipboard(frm, ClipboardCut, ClipboardKeys);
}

void CutEntries(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    CutToClipboard(frm, ClipboardCut, ClipboardKeys);
}
