#include "explorer/ExplorerListing.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/datahelpers.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"
#include "explorer/ExplorerRows.h"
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

// The list's further columns of the plant list: list column and field name,
// in the order of intKopfIndex.
struct ShownField {
    int column;
    QString name;
};

std::vector<ShownField> shownFields(TreeKind kind)
{
    std::vector<ShownField> out;
    if (kind != TreeKind::Plant) return out;
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int field = intKopfIndex[i];
        if (field < 1 || field >= strStammdatenFelder.size()) continue;
        out.push_back({i, strStammdatenFelder[field]});
    }
    return out;
}

// What a list row is read from: Text, FileTyp, Katalog, FileIndex (quoted as
// the list's keys are), FileAbove, IdentNr (plant), then the shown fields, by
// these numbers.
enum Slot { kText = 0, kTyp = 1, kKatalog = 2, kKey = 3, kAbove = 4, kIdentNr = 5, kFirstField = 6 };
using RowValue = std::function<QString(int slot)>;

// The record set's current row; field indexes are looked up once, a missing
// field is reported when its value is read.
class CurrentRow {
public:
    CurrentRow(db::Recordset& rs, const std::vector<ShownField>& shown) : rs_(rs)
    {
        names_ << QStringLiteral("Text") << QStringLiteral("FileTyp") << QStringLiteral("Katalog")
               << QStringLiteral("FileIndex") << QStringLiteral("FileAbove") << QStringLiteral("IdentNr");
        for (const ShownField& f : shown) names_ << f.name;
        for (const QString& n : std::as_const(names_)) index_.push_back(rs.fieldIndex(n));
    }
    QString operator()(int slot) const
    {
        const int i = index_[size_t(slot)];
        if (i < 0) db::raise(db::errItemNotFound, names_[slot]);
        return slot == kKey ? QuotedKey(rs_.text(i)) : rs_.text(i);
    }

private:
    db::Recordset& rs_;
    QStringList names_;
    std::vector<int> index_;
};

QTreeWidgetItem* addRow(ExplorerWindow& frm, TreeKind kind, const std::vector<ShownField>& shown, const RowValue& get)
{
    const QString text = get(kText);
    if (text.isEmpty()) return nullptr;
    int picture = 12;
    if (get(kTyp) == QLatin1String("O"))
        picture = 13;
    else if (kind == TreeKind::Plant && get(kKatalog) == QLatin1String("1"))
        picture = 19;
    // What a write compares besides the texts shown.
    const auto gelesen = [&](QTreeWidgetItem* item) {
        if (auto* k = dynamic_cast<KeyedItem*>(item)) {
            const QString above = get(kAbove);
            k->setGelesen(above.isEmpty() ? std::nullopt : std::optional<QString>(above),
                          kind == TreeKind::Plant ? std::optional<QString>(get(kIdentNr)) : std::nullopt);
        }
        return item;
    };
    if (kind == TreeKind::Katalog) {
        QTreeWidgetItem* item = gelesen(frm.lvListView->addItem(get(kKey), text, picture));
        frm.InsertSubItem(item);
        return item;
    }
    // The chosen master-data fields, in the order of intKopfIndex; an empty
    // value leaves its cell empty. The item gets all its cells at once.
    int columns = 1;
    for (const ShownField& f : shown) columns = std::max(columns, f.column + 1);
    QStringList cells(columns);
    cells[0] = text;
    for (int k = 0; k < int(shown.size()); ++k) {
        const QString value = get(kFirstField + k);
        if (!value.isEmpty()) cells[shown[size_t(k)].column] = value;
    }
    return gelesen(frm.lvListView->addItem(get(kKey), cells, picture));
}

// The values of a row read before, by slot; a field not read is empty.
RowValue valuesOf(const rows::ListRow& r)
{
    return [&r](int slot) -> QString {
        switch (slot) {
        case kText: return r.text;
        case kTyp: return r.typ;
        case kKatalog: return r.katalog;
        case kKey: return r.key;
        case kAbove: return r.above;
        case kIdentNr: return r.identNr;
        default: return r.fields.value(slot - kFirstField);
        }
    };
}

// The rows of a plant folder read ahead (FileIndex, Text, FileTyp, Katalog,
// the shown fields, then IdentNr) as the list items' texts: the name in
// column 0, each shown field in its column; every item lies in folder.
std::shared_ptr<const KeyedItem::SharedCells> sharedCells(rows::RawRows raw, const std::vector<ShownField>& shown)
{
    auto out = std::make_shared<KeyedItem::SharedCells>();
    int columns = 1;
    for (const ShownField& f : shown) columns = std::max(columns, f.column + 1);
    out->cellOfColumn.assign(size_t(columns), -1);
    out->cellOfColumn[0] = 1;
    // (The cells of the rows read ahead: FileIndex, Text, FileTyp, Katalog, then the fields.)
    constexpr int kFirstCell = 4;
    for (int k = 0; k < int(shown.size()); ++k) out->cellOfColumn[size_t(shown[size_t(k)].column)] = kFirstCell + k;
    out->identNrCell = kFirstCell + int(shown.size());
    out->rows = std::move(raw);
    return out;
}

// Adds row i of the rows read ahead to the plant list; its texts are made
// when they are shown.
void addRawRow(ExplorerWindow& frm, const std::shared_ptr<const KeyedItem::SharedCells>& cells, int i)
{
    const rows::RawRows& raw = cells->rows;
    if (raw.isEmpty(i, 1)) return;
    int picture = 12;
    if (raw.is(i, 2, 'O'))
        picture = 13;
    else if (raw.is(i, 3, '1'))
        picture = 19;
    frm.lvListView->addItem(raw.quoted(i, 0), cells, i, picture);
}

// Adds a row; in a catalog list an error is reported and the listing goes on.
QTreeWidgetItem* insertRow(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind,
                           const std::vector<ShownField>& shown, const RowValue& get)
{
    if (kind == TreeKind::Plant) return addRow(frm, kind, shown, get);
    try {
        return addRow(frm, kind, shown, get);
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

}  // namespace

void setListItemCells(QTreeWidgetItem* item, const db::Recordset& rs)
{
    for (const ShownField& f : shownFields(TreeKind::Plant)) item->setText(f.column, rs.text(f.name));
    if (auto* k = dynamic_cast<KeyedItem*>(item))
        k->setGelesen(k->gelesenAbove() ? std::optional<QString>(rs.text(QStringLiteral("FileAbove"))) : std::nullopt,
                      rs.text(QStringLiteral("IdentNr")));
}

QList<QPair<int, QString>> shownColumns(ExplorerWindow& frm, TreeKind kind)
{
    if (kind == TreeKind::Katalog) return frm.listenFelder();
    QList<QPair<int, QString>> out;
    for (const ShownField& f : shownFields(kind)) out.append({f.column, f.name});
    return out;
}

void showNoFolder(ExplorerWindow& frm, TreeKind kind)
{
    frm.lvListView->Tag = kEmpty;
    frm.lvListView->clearItems();
    frm.lblTitle[1]->setText(kEmpty);
    if (kind == TreeKind::Plant && frm.explorerViewMode() == 0) frm.setWindowTitle(QStringLiteral("'QOR'"));
    frm.folderListed();
}

QTreeWidgetItem* insertListItem(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    const std::vector<ShownField> shown = shownFields(kind);
    const CurrentRow row(DataCurr.recordset(), shown);
    return insertRow(DataCurr, frm, kind, shown, std::cref(row));
}

QTreeWidgetItem* insertListItem(ExplorerWindow& frm, TreeKind kind, const rows::ListRow& row)
{
    return addRow(frm, kind, shownFields(kind), valuesOf(row));
}

namespace {

// The rows of one folder that the plant list reads from the database while
// its record set has not read the table, folders first: read before the list
// changes, so that a read that fails leaves the list as it was. Not read
// (read false) when the record set holds the rows; the listing then
// searches them there.
struct FolderRows {
    bool read = false;
    rows::RawRows rows;
};

FolderRows readFolderRows(db::DataControl& DataCurr, const QString& strKey, TreeKind kind,
                          const std::vector<ShownField>& shown)
{
    FolderRows out;
    if (kind != TreeKind::Plant) return out;
    QStringList fieldNames;
    for (const ShownField& f : shown) fieldNames << f.name;
    // Kept with each item for the writes that compare it.
    fieldNames << QStringLiteral("IdentNr");
    const QString folder = StoredKey(strKey);
    rows::RawRows all(4 + int(fieldNames.size()));
    for (const QString& typ : {QStringLiteral("O"), QStringLiteral("F")})
        if (!rows::readChildren(DataCurr, folder, typ, fieldNames, all)) return FolderRows();
    out.rows = std::move(all);
    out.read = true;
    return out;
}

// Lists the folder with the rows read before (or those of the record set).
void listFolder(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey, TreeKind kind,
                const std::vector<ShownField>& shown, FolderRows vorab)
{
    ExplorerList* lv = frm.lvListView;
    frm.setStatusText(QStringLiteral("Lade Verzeichnis-Einträge neu"));
    const HourGlass wait(kind);
    lv->Tag = strKey;
    {
        const Filling filling(lv);
        showListedFolder(frm, kind);
        lv->clearItems();

        // Folders first, then entries, each in record-set order.
        if (vorab.read) {
            const auto cells = sharedCells(std::move(vorab.rows), shown);
            for (int i = 0; i < cells->rows.size(); ++i) addRawRow(frm, cells, i);
        } else {
            const QString folder = StoredKey(strKey);
            for (const QString& typ : {QStringLiteral("O"), QStringLiteral("F")}) {
                db::Recordset& rs = DataCurr.recordset();
                const CurrentRow row(rs, shown);
                bool found = rs.findFirst(kByParentAndType, {folder, typ});
                while (found) {
                    insertRow(DataCurr, frm, kind, shown, std::cref(row));
                    found = rs.findNext(kByParentAndType, {folder, typ});
                }
            }
        }
    }
    zeilenMerken(DataCurr, frm, false, QStringLiteral("[FileAbove] = ?"), {StoredKey(strKey)});
    if (lv->itemCount() > 0) {
        QTreeWidgetItem* first = lv->itemAt(0);
        lv->setCurrentItem(first);
        lv->scrollToItem(first);
    }
    frm.setStatusText(kEmpty);
    frm.folderListed();
}

// Builds the tree from the folder rows read before; their keys are made
// once the old nodes have gone, their texts when they are shown.
void buildTree(ExplorerWindow& frm, TreeKind kind, rows::RawRows raw)
{
    ExplorerTree* tv = frm.tvTreeView;
    {
        const Filling filling(tv);
        tv->clearNodes();
        const std::vector<rows::Folder> folders = rows::folders(raw, false);
        auto texts = std::make_shared<rows::SharedCells>();
        texts->cellOfColumn = {2};
        if (raw.cells() > 3) texts->identNrCell = 3;
        texts->rows = std::move(raw);
        if (kind == TreeKind::Plant) {
            tv->addNode(QString(), QuotedKey(kRootProtok), strRootWIRundgang, 1, 2);
            tv->addNode(QString(), QuotedKey(kRootKatalo), strRootStandards, 1, 2);
            LoadTreeLevels(folders, frm, {kRootProtok, kRootKatalo}, texts);
        } else {
            LoadTreeLevels(folders, frm, {kRootKatalog}, texts);
        }
    }
    if (tv->nodeCount() > 0) tv->selectNode(tv->firstNode());
}

// Which nodes the tree rebuilt from the folder rows will have: those whose
// chain of parents reaches a top of the tree (a plant root, or "ROOT" in a
// catalog). Only the chains asked for are followed, each parent found by a
// pass over the rows: a refresh asks for one or two short ones, a tree has
// tens of thousands of folders. Once the chains run long (deep or odd
// data), every folder is indexed once instead.
class RebuiltTree {
public:
    RebuiltTree(const rows::RawRows& folders, TreeKind kind) : folders_(folders), kind_(kind) {}
    bool has(const QString& quoted) const
    {
        QSet<QString> seen;
        QString k = db::foldKey(quoted);
        for (;;) {
            if (kind_ == TreeKind::Plant && (k == rootProtok_ || k == rootKatalo_)) return true;
            if (seen.contains(k)) return false;
            seen.insert(k);
            const int row = rowOf(k);
            if (row < 0) return false;
            k = db::foldKey(folders_.quoted(row, 1));
            if (kind_ == TreeKind::Katalog && k == rootKatalog_) return true;
        }
    }

private:
    // The last row whose FileIndex is the folded, quoted key k (a later row
    // with the same key stands for it, as in a key index), or -1.
    int rowOf(const QString& k) const
    {
        if (!indexed_ && passes_ < kPassesBeforeIndex) {
            ++passes_;
            for (int i = folders_.size() - 1; i >= 0; --i)
                if (folders_.keyIs(i, 0, k)) return i;
            return -1;
        }
        if (!indexed_) {
            index_.reserve(qsizetype(folders_.size()));
            for (int i = 0; i < folders_.size(); ++i) index_.insert(explorer::KeyText{db::foldKey(folders_.quoted(i, 0))}, i);
            indexed_ = true;
        }
        return index_.value(explorer::KeyText{k}, -1);
    }

    static constexpr int kPassesBeforeIndex = 16;
    const rows::RawRows& folders_;
    TreeKind kind_;
    mutable int passes_ = 0;
    mutable bool indexed_ = false;
    mutable QHash<explorer::KeyText, int> index_;
    const QString rootProtok_ = db::foldKey(QuotedKey(kRootProtok));
    const QString rootKatalo_ = db::foldKey(QuotedKey(kRootKatalo));
    const QString rootKatalog_ = db::foldKey(QuotedKey(kRootKatalog));
};

// The first node of the rebuilt tree: the plant root, or a catalog's first
// top-level folder in record-set order; empty when there is none.
QString firstRebuiltNode(const rows::RawRows& folders, TreeKind kind)
{
    if (kind == TreeKind::Plant) return QuotedKey(kRootProtok);
    const QString top = db::foldKey(QuotedKey(kRootKatalog));
    for (int i = 0; i < folders.size(); ++i)
        if (db::foldKey(folders.quoted(i, 1)) == top) return folders.quoted(i, 0);
    return QString();
}

}  // namespace

void refreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey, TreeKind kind)
{
    QTreeWidgetItem* selected = frm.tvTreeView->selectedNode();
    if (!selected || frm.lvListView->Tag == strKey) return;
    const std::vector<ShownField> shown = shownFields(kind);
    FolderRows vorab = readFolderRows(DataCurr, strKey, kind, shown);
    listFolder(DataCurr, frm, strKey, kind, shown, std::move(vorab));
}

void showListedFolder(ExplorerWindow& frm, TreeKind kind)
{
    const QTreeWidgetItem* folder = frm.tvTreeView->node(frm.lvListView->Tag);
    if (!folder) folder = frm.tvTreeView->selectedNode();
    if (!folder) return;
    const QString path = ExplorerTree::fullPath(folder);
    frm.lblTitle[1]->setText(QStringLiteral("Inhalt von: '") + path + QLatin1Char('\''));
    if (kind == TreeKind::Plant)
        frm.setWindowTitle(frm.explorerViewMode() == 0 ? QStringLiteral("'QOR' - ") + path : QStringLiteral("'QOR'"));
}

void refreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    frm.setStatusText(QStringLiteral("Lade Verzeichnis-Einträge"));
    const HourGlass wait(kind);
    // Read before the tree changes.
    buildTree(frm, kind, rows::readFolders(DataCurr, frm.tvTreeView->nodeCount()));
    zeilenMerken(DataCurr, frm, true, QStringLiteral("[FileTyp] = 'O'"), {});
}

bool refreshAll(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, bool meldeWeg, db::Vorhaben vorhaben)
{
    ExplorerTree* tv = frm.tvTreeView;
    frm.setStatusText(QStringLiteral("Aktualisiere alle Einträge"));
    const HourGlass wait(kind);
    try {
        QTreeWidgetItem* node = tv->selectedNode();
        if (!node && tv->nodeCount() > 0) node = tv->firstNode();
        const QString key = KeyedItemView::key(node);
        const bool expanded = node && node->isExpanded();

        // Everything tree and list show is read first: a refresh that fails
        // leaves them, and the data control, as they were.
        const std::vector<ShownField> shown = shownFields(kind);
        rows::RawRows folders;
        QString listed = key;
        bool gone = false;
        FolderRows vorab;
        {
            DataControlKeeper stand(DataCurr);
            DataCurr.refresh();
            folders = rows::readFolders(DataCurr, tv->nodeCount());
            // A folder selected that has gone meanwhile gives way to the
            // nearest one above it that is still there; that is said.
            const RebuiltTree rebuilt(folders, kind);
            if (!key.isEmpty() && !rebuilt.has(key)) {
                gone = true;
                listed.clear();
                for (QTreeWidgetItem* p = node->parent(); p && listed.isEmpty(); p = p->parent())
                    if (rebuilt.has(KeyedItemView::key(p))) listed = KeyedItemView::key(p);
            }
            if (listed.isEmpty()) listed = firstRebuiltNode(folders, kind);
            if (!listed.isEmpty()) vorab = readFolderRows(DataCurr, listed, kind, shown);
            stand.keep();
        }

        buildTree(frm, kind, std::move(folders));
        zeilenMerken(DataCurr, frm, true, QStringLiteral("[FileTyp] = 'O'"), {});
        if (QTreeWidgetItem* selected = listed.isEmpty() ? nullptr : tv->node(listed)) {
            tv->selectNode(selected);
            if (!gone && !key.isEmpty()) selected->setExpanded(expanded);
            listFolder(DataCurr, frm, listed, kind, shown, std::move(vorab));
        }
        frm.setStatusText(kEmpty);
        if (gone && meldeWeg) ShowMessage(textRefreshError(errElementNotFound, QStringLiteral("Element nicht gefunden")), vbCritical);
    } catch (const db::DbError& e) {
        frm.setStatusText(kEmpty);
        ShowMessage(textRefreshError(e.number(), e.description(), vorhaben), vbCritical);
        return false;
    }
    return true;
}

void zeilenMerken(db::DataControl& DataCurr, ExplorerWindow& frm, bool tree, const QString& where, const QVariantList& werte)
{
    const QString table = frm.baumTabelle();
    if (table.isEmpty() || !DataCurr.database()) return;
    try {
        const std::shared_ptr<const rows::GeleseneZeilen> z = rows::zeilenLesen(*DataCurr.database(), table, where, werte);
        for (int i = 0; i < z->gewaehlt; ++i) {
            const QString quoted = z->zellen.quoted(i, 0);
            QTreeWidgetItem* item = tree ? frm.tvTreeView->node(quoted) : frm.lvListView->item(quoted);
            if (auto* k = dynamic_cast<KeyedItem*>(item)) k->setGelesenRowid(z->rowids[size_t(i)], z->schema, z, z->nachbarVon(i));
        }
    } catch (const db::DbError&) {
    }
}

}  // namespace explorer::listing
