#include "explorer/ExplorerListing.h"

#include <QApplication>
#include <optional>

#include "core/errorreport.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"

namespace explorer::listing {

namespace {

const QString kEmpty = QString(QLatin1String(""));
const QString kByParentAndType = QStringLiteral("FileAbove = ? AND [FileTyp] = ?");

// The hourglass of the catalog windows, for the lifetime of the object.
class HourGlass {
public:
    explicit HourGlass(TreeKind kind) : on_(kind == TreeKind::Katalog)
    {
        if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~HourGlass()
    {
        if (on_) QApplication::restoreOverrideCursor();
    }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    bool on_;
};

// Tree or list painting is off and new items are collected while it lives;
// they are shown together at the end, also after an error.
class Filling {
public:
    explicit Filling(KeyedItemView* view) : view_(view) { view_->beginFill(); }
    ~Filling() { view_->endFill(); }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    KeyedItemView* view_;
};

QTreeWidgetItem* addRow(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    db::Recordset& rs = DataCurr.recordset();
    const QString text = rs.text(QStringLiteral("Text"));
    if (text.isEmpty()) return nullptr;
    int picture = 12;
    if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("O"))
        picture = 13;
    else if (kind == TreeKind::Plant && rs.text(QStringLiteral("Katalog")) == QLatin1String("1"))
        picture = 19;
    QTreeWidgetItem* item = frm.lvListView->addItem(QuotedKey(rs.text(QStringLiteral("FileIndex"))), text, picture);
    if (kind == TreeKind::Katalog) {
        frm.InsertSubItem(item);
        return item;
    }
    setListItemCells(item, rs, false);
    return item;
}

}  // namespace

void setListItemCells(QTreeWidgetItem* item, const db::Recordset& rs, bool emptyToo)
{
    // The chosen master-data fields, in the order of intKopfIndex.
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int field = intKopfIndex[i];
        if (field < 1 || field >= strStammdatenFelder.size()) continue;
        const QString value = rs.text(strStammdatenFelder[field]);
        if (emptyToo || !value.isEmpty()) item->setText(i, value);
    }
}

QTreeWidgetItem* insertListItem(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    if (kind == TreeKind::Plant) return addRow(DataCurr, frm, kind);
    try {
        return addRow(DataCurr, frm, kind);
    } catch (const db::DbError& e) {
        QString text;
        try {
            text = DataCurr.recordset().text(QStringLiteral("Text"));
        } catch (const db::DbError&) {
        }
        ShowErrorAborted(text + QStringLiteral(" konnte nicht eingetragen werden "), e.number(), e.description());
        return nullptr;
    }
}

void refreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey, TreeKind kind)
{
    ExplorerList* lv = frm.lvListView;
    QTreeWidgetItem* selected = frm.tvTreeView->selectedNode();
    if (!selected || lv->Tag == strKey) return;

    frm.setStatusText(QStringLiteral("Lade Verzeichnis-Einträge neu"));
    const HourGlass wait(kind);
    lv->Tag = strKey;
    {
        const Filling filling(lv);
        const QString path = ExplorerTree::fullPath(selected);
        frm.lblTitle[1]->setText(QStringLiteral("Inhalt von: '") + path + QLatin1Char('\''));
        if (kind == TreeKind::Plant)
            frm.setWindowTitle(frm.explorerViewMode() == 0 ? QStringLiteral("'QOR' - ") + path : QStringLiteral("'QOR'"));
        lv->clearItems();

        // Folders first, then entries, each in record-set order.
        db::Recordset& rs = DataCurr.recordset();
        const QString folder = StoredKey(strKey);
        for (const QString& typ : {QStringLiteral("O"), QStringLiteral("F")}) {
            bool found = rs.findFirst(kByParentAndType, {folder, typ});
            while (found) {
                insertListItem(DataCurr, frm, kind);
                found = rs.findNext(kByParentAndType, {folder, typ});
            }
        }
    }
    if (lv->itemCount() > 0) {
        QTreeWidgetItem* first = lv->itemAt(0);
        lv->setCurrentItem(first);
        lv->scrollToItem(first);
    }
    frm.setStatusText(kEmpty);
}

void refreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    ExplorerTree* tv = frm.tvTreeView;
    frm.setStatusText(QStringLiteral("Lade Verzeichnis-Einträge"));
    const HourGlass wait(kind);
    {
        const Filling filling(tv);
        tv->clearNodes();
        if (kind == TreeKind::Plant) {
            tv->addNode(QString(), QuotedKey(kRootProtok), strRootWIRundgang, 1, 2);
            tv->addNode(QString(), QuotedKey(kRootKatalo), strRootStandards, 1, 2);
            LoadTreeLevel(DataCurr, frm, kRootProtok);
            LoadTreeLevel(DataCurr, frm, kRootKatalo);
        } else {
            LoadTreeLevel(DataCurr, frm, kRootKatalog);
        }
    }
    if (tv->nodeCount() > 0) tv->selectNode(tv->firstNode());
}

void refreshAll(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    ExplorerTree* tv = frm.tvTreeView;
    frm.setStatusText(QStringLiteral("Aktualisiere alle Einträge"));
    const HourGlass wait(kind);
    try {
        if (!tv->selectedNode() && tv->nodeCount() > 0) tv->selectNode(tv->firstNode());
        QString key;
        bool expanded = false;
        if (QTreeWidgetItem* node = tv->selectedNode()) {
            key = KeyedItemView::key(node);
            expanded = node->isExpanded();
        }

        DataCurr.refresh();
        refreshTreeView(DataCurr, frm, kind);

        QTreeWidgetItem* selected = nullptr;
        if (tv->nodeCount() > 0) {
            if (!key.isEmpty()) {
                selected = tv->get(key);
                tv->selectNode(selected);
                selected->setExpanded(expanded);
            } else {
                selected = tv->firstNode();
                tv->selectNode(selected);
            }
        }
        if (selected) {
            frm.lvListView->Tag = QStringLiteral("NEW");
            refreshListView(DataCurr, frm, KeyedItemView::key(selected), kind);
        }
        frm.setStatusText(kEmpty);
    } catch (const db::DbError& e) {
        ShowMessage(textRefreshError(e.number(), e.description()), vbCritical);
    }
}

}  // namespace explorer::listing
