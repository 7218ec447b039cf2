// The explorer window: a folder tree beside a list of the selected folder's
// contents, a status bar, two pane titles and the picture list. The main window
// and every catalog window are explorer windows; the explorer operations
// (modExplorerStd, modExplorerMain, modExplorerKatalog) receive the window and
// reach these controls by name.
//
// Every tree node and list item carries the quoted key of its row (the
// FileIndex between double quotes) in the item's KeyRole. Nodes and items are
// added through addNode / addItem, which keep the key index; removing them in
// any way (delete, take, clear) keeps it right by itself.
#pragma once

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "explorer/ExplorerGezeigt.h"
#include "explorer/ExplorerRows.h"

class QSplitter;

namespace explorer {

// Data kept in column 0 of every node and list item.
enum ItemRole : int {
    KeyRole = Qt::UserRole + 1,   // the quoted key
    ImageRole,                    // picture index of imlIcons
    SelectedImageRole,            // picture index while selected (tree nodes)
    GhostedRole,                  // bool: shown dimmed (cut entries)
};

// A key as a hash key. Keys are short texts of one shape: a plain FNV hash
// over their characters spreads them well and costs far less than the
// general string hash, which matters for trees of tens of thousands of nodes.
struct KeyText {
    QString text;
    bool operator==(const KeyText& other) const { return text == other.text; }
};
inline size_t qHash(const KeyText& k, size_t seed = 0) noexcept
{
    size_t h = 1469598103934665603ull ^ seed;
    const QChar* p = k.text.constData();
    for (qsizetype i = 0; i < k.text.size(); ++i) h = (h ^ p[i].unicode()) * 1099511628211ull;
    return h;
}

// Errors of tree and list, as the platform's collections number them.
constexpr int errElementNotFound = 35601;
constexpr int errKeyNotUnique = 35602;

}  // namespace explorer

// The explorer's pictures, by the index the tree and list use:
// 1 root, 2 selected root, 12 component or catalog entry, 13 folder, 19 template.
// The pictures are drawn once per program run and shared by every window.
class ImageList {
public:
    QIcon ListImages(int index) const;
    // A node's icon: image normally, selectedImage while the node is selected.
    QIcon nodeIcon(int image, int selectedImage) const { return icon(image, selectedImage); }
    static QIcon icon(int image, int selectedImage);
};

// A tree node or list item: the texts of its columns, its quoted key and its
// pictures (by index of the window's ImageList), answered as the display and
// edit roles, KeyRole, ImageRole, SelectedImageRole and the icon.
class KeyedItem : public QTreeWidgetItem {
public:
    using SharedCells = explorer::rows::SharedCells;

    explicit KeyedItem(const QStringList& cells);
    // An item of one column (tree nodes).
    explicit KeyedItem(const QString& text) : first_(text), columns_(1) {}
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    bool operator<(const QTreeWidgetItem& other) const override;

    // The item's texts are those of row of cells from now on; a text set
    // later makes the item keep texts of its own again.
    void useSharedCells(std::shared_ptr<const SharedCells> cells, int row);

    const QString& key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    // The pictures of ImageList: image normally, selectedImage while selected.
    void setPictures(int image, int selectedImage);

    // What the window read of the item's row besides the texts it shows:
    // the folder the row lies in (FileAbove) and the plant's identification
    // number (IdentNr); nothing where it was not read (a tree node lies in
    // its parent node, a catalog has no identification number). A write
    // lands only on a row that still holds them.
    std::optional<QString> gelesenAbove() const;
    std::optional<QString> gelesenIdentNr() const;
    void setGelesen(const std::optional<QString>& above, const std::optional<QString>& identNr);
    // The same for any item of a keyed view (nothing for another item).
    static std::optional<QString> gelesenAbove(const QTreeWidgetItem* item);
    static std::optional<QString> gelesenIdentNr(const QTreeWidgetItem* item);
    // The row the item was read from (SQLite's rowid), where the window
    // read it: a row under the key no longer there, another record standing
    // in that row tells a record replaced from one deleted. schema is the
    // database's schema version when the row was read: while it holds, no
    // table was rebuilt, so the row read is at that rowid or gone.
    // The neighbour: another row of the same read (its row number, key,
    // name and folder; row nachbar of lesung, none for -1), by which a
    // rebuilt table is told from a record renumbered or replaced.
    std::optional<qint64> gelesenRowid() const;
    qint64 gelesenSchema() const;
    std::optional<db::GelesenerSatz::Nachbar> gelesenNachbar() const;
    void setGelesenRowid(std::optional<qint64> rowid, qint64 schema,
                         std::shared_ptr<const explorer::rows::GeleseneZeilen> lesung = {}, int nachbar = -1);
    static std::optional<qint64> gelesenRowid(const QTreeWidgetItem* item);
    static std::optional<qint64> gelesenSchema(const QTreeWidgetItem* item);
    static std::optional<db::GelesenerSatz::Nachbar> gelesenNachbar(const QTreeWidgetItem* item);
    ~KeyedItem() override;

private:
    // One text is kept alone; several in the list (then first_ is unused).
    QString first_;
    QStringList cells_;
    int columns_ = 0;
    std::shared_ptr<const SharedCells> shared_;
    int sharedRow_ = -1;
    QString key_;
    int image_ = -1;
    int selectedImage_ = -1;
    bool ownIcon_ = false;   // an icon set directly wins over the pictures
    // Kept apart, as most items take them from their shared row.
    struct Gelesen {
        std::optional<QString> above, identNr;
        std::optional<qint64> rowid;
        qint64 schema = -1;
        std::shared_ptr<const explorer::rows::GeleseneZeilen> lesung;
        int nachbar = -1;   // -1: none
    };
    std::unique_ptr<Gelesen> gelesen_;
};

// A QTreeWidget whose items are found by their quoted key. Filling between
// beginFill() and endFill() collects new top-level items and inserts them in
// one step, with painting switched off, so that large trees and lists stay fast.
class KeyedItemView : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedItemView(QWidget* parent = nullptr);
    ~KeyedItemView() override;

    static QString key(const QTreeWidgetItem* item);
    // The item with the quoted key, or nullptr.
    QTreeWidgetItem* find(const QString& key) const;
    // The item with the quoted key; error 35601 when there is none.
    QTreeWidgetItem* get(const QString& key) const;
    // Gives item of this view another quoted key; error 35602 when another
    // item carries that key.
    void changeKey(QTreeWidgetItem* item, const QString& key);
    // Top-level items, including those collected by a running fill.
    int topLevelCount() const;
    // All keyed items, including those collected by a running fill.
    int keyedCount() const { return int(keys_.size()); }

    void beginFill();
    void endFill();
    bool filling() const { return fillDepth_ > 0; }

    // Editing an item's name in place. With LabelEdit on (automatic), a click
    // on the current, selected item opens its name for editing; with it off
    // (manual) only StartLabelEdit, run by a command, opens it. While the
    // editor is open, Enter and Escape belong to it alone: Enter (or Tab, or
    // leaving the editor) ends the edit, Escape cancels it. A changed text
    // goes to the after-edit hook, which may change it or cancel the edit
    // (the item then keeps its old name); an unchanged text ends the edit
    // like Escape.
    void setLabelEdit(bool on);
    bool labelEdit() const { return labelEdit_; }
    bool StartLabelEdit(QTreeWidgetItem* item);
    bool labelEditing() const { return state() == EditingState; }
    using AfterLabelEdit = std::function<void(QTreeWidgetItem* item, bool& Cancel, QString& NewString)>;
    void setAfterLabelEdit(AfterLabelEdit hook) { afterLabelEdit_ = std::move(hook); }
    // Used by the item delegate when an edit ends: keeps the text; once the
    // editor has closed, the hook runs and the text is stored unless it
    // cancels.
    void commitLabel(QWidget* editor, const QModelIndex& index, const QString& text);
    // True while the after-edit hook runs: the view then counts as the
    // window's active control, also when ending the edit moved the focus away.
    bool committingLabelEdit() const { return committing_; }
    // True while the command that ended a label edit (through the menu bar
    // or a menu) runs: the command acts on this view.
    bool labelEditEndedByCommand() const { return endedByCommand_; }
    // Ends an open name editor as Enter does: the after-edit hook runs now
    // (and tells its refusal), so that a command started while the editor
    // is open asks nothing before the edit has ended.
    void endLabelEdit();
    // Used by the item delegate: the editor is losing the focus to a press
    // of the mouse.
    void editorLosesFocusToPress() { endingByPress_ = true; }

    // The item whose name the after-edit hook is storing (while it runs), or
    // nullptr: the rename is written for this item, whichever item is
    // current by then.
    QTreeWidgetItem* committingItem() const;

protected:
    // Only the name (column 0) is edited in place: a click, key or command
    // that would open an editor in a further column opens none, as nothing
    // typed there would be stored.
    using QTreeWidget::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool event(QEvent* event) override;
    // A press whose way into a view ended a name editor with a message (its
    // release went to the message, as the message stood in front by then)
    // only ends the edit: it selects nothing, and a release that follows it
    // is no click either.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // True once for that press: the press then goes no further.
    bool pressEndedEditWithMessage();
    // True once for the release after that press.
    bool releaseAfterEndedEdit() { return std::exchange(pressDropped_, false); }
    // Adds a keyed item below parent (nullptr: top level); error 35602 when the
    // key is taken.
    KeyedItem* addKeyed(QTreeWidgetItem* parent, const QString& key, const QStringList& cells);
    // The same for an item of this class with one column.
    KeyedItem* addKeyed(QTreeWidgetItem* parent, const QString& key, const QString& text);
    // A new item with the texts of its columns; views with items of their own
    // kind override it.
    virtual KeyedItem* createItem(const QStringList& cells) const;
    // Runs when a fill has ended and its items are in the view.
    virtual void filled() {}

private:
    friend class KeyedItem;
    KeyedItem* adopt(QTreeWidgetItem* parent, QTreeWidgetItem*& slot, KeyedItem* item, const QString& key);
    void renameLabel(const QPersistentModelIndex& at, QString text);
    void indexSubtree(QTreeWidgetItem* item);
    void forgetSubtree(QTreeWidgetItem* item);

    QHash<explorer::KeyText, QTreeWidgetItem*> keys_;
    QList<QTreeWidgetItem*> pending_;
    int fillDepth_ = 0;
    int lastFillKeys_ = 0;
    bool adopting_ = false;   // collected items are being inserted
    bool updatesWereEnabled_ = true;
    bool labelEdit_ = false;
    bool committing_ = false;
    QPersistentModelIndex committingAt_;
    bool endedByCommand_ = false;
    bool endingByPress_ = false;
    bool pressDropped_ = false;
    // How often the window was blocked by a modal window (a message).
    int blocked_ = 0;
    static bool pressAnsweredByMessage_;
    // The text an editor committed, until it closes.
    struct EndedEdit {
        QPointer<QWidget> editor;
        QPersistentModelIndex index;
        QString text;
    } ended_;
    AfterLabelEdit afterLabelEdit_;
};

// The folder tree `tvTreeView`.
class ExplorerTree : public KeyedItemView {
    Q_OBJECT
public:
    explicit ExplorerTree(ImageList* images, QWidget* parent = nullptr);

    // Adds a node with key, text and pictures as a child of the node with
    // parentKey, or at the top level when parentKey is empty. Error 35601 when
    // the parent does not exist, 35602 when the key is taken.
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text, int image,
                             int selectedImage);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image,
                             int selectedImage);
    QTreeWidgetItem* node(const QString& key) const { return find(key); }
    int nodeCount() const;
    QTreeWidgetItem* firstNode() const;
    void clearNodes();

    // The selected node (the current node when it is selected), or nullptr.
    QTreeWidgetItem* selectedNode() const;
    // Makes node the selected node and scrolls it into view; its ancestors
    // are expanded without raising the expand signals.
    void selectNode(QTreeWidgetItem* node);
    // The texts from the root node down to node, separated by "\".
    static QString fullPath(const QTreeWidgetItem* node);

signals:
    // The user clicked a node or moved to one with the keyboard (never raised
    // by the program's own selecting).
    void NodeClick(QTreeWidgetItem* node);
    // The user expanded or collapsed a node, with the mouse or the keyboard
    // (never raised when the program expands or collapses one).
    void Expand(QTreeWidgetItem* node);
    void Collapse(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A click beside every node, or with Ctrl on the selected node, keeps the
    // selected node, as the tree's selection decides what the list shows.
    // The selected node changes only by a click (press and release on the
    // same node), a key, expanding or collapsing, and by the program: a press
    // released elsewhere, with or without moving the mouse, leaves it as it
    // was, and other buttons than the left one select nothing here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ImageList* images_;
    int userInput_ = 0;   // > 0 while a mouse or key event of the user is handled
    // Of the left button's press: the node selected before it, whether it is
    // held, and whether a click, key, expand or collapse was reported since.
    QPersistentModelIndex vorDruck_;
    bool gedrueckt_ = false;
    bool gemeldet_ = false;
};

// The list `lvListView`: report view, several items selectable, items with
// sub-items (columns 1..n), picture and ghosted state. A column whose header
// is centred shows its cells centred.
class ExplorerList : public KeyedItemView {
    Q_OBJECT
public:
    explicit ExplorerList(ImageList* images, QWidget* parent = nullptr);

    // The quoted key of the folder whose contents the list shows; empty while
    // it shows none.
    QString Tag;

    // Sorting by the displayed texts of one column, compared as German text
    // without regard to case ("äpfel" beside "Apfel", numbers as text). While
    // Sorted is on, every fill ends sorted in that order (an item added alone
    // is placed by applySort once its cells are set); the key and the order
    // are kept while it is off.
    bool Sorted() const { return sorted_; }
    void setSorted(bool on);
    int SortKey = 0;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
    // Sorts by SortKey and SortOrder now (when Sorted is on).
    void applySort();
    // The order of two texts as the list sorts them: < 0, 0, > 0.
    static int compareTexts(const QString& a, const QString& b);

    QTreeWidgetItem* addItem(const QString& key, const QString& text, int image);
    // The same with the texts of every column at once (the name first).
    QTreeWidgetItem* addItem(const QString& key, const QStringList& cells, int image);
    // The same with the texts of row of cells, made when they are shown.
    QTreeWidgetItem* addItem(const QString& key, std::shared_ptr<const KeyedItem::SharedCells> cells, int row,
                             int image);
    QTreeWidgetItem* item(const QString& key) const { return find(key); }
    QTreeWidgetItem* itemAt(int index) const { return topLevelItem(index); }
    int itemCount() const { return topLevelCount(); }
    void clearItems();

    // The list's current item (the one with the focus rectangle), or nullptr.
    QTreeWidgetItem* selectedItem() const { return currentItem(); }
    // Selects item alone and makes it the current item.
    void selectItemAlone(QTreeWidgetItem* item);

    static void setGhosted(QTreeWidgetItem* item, bool ghosted);
    static bool isGhosted(const QTreeWidgetItem* item);

protected:
    KeyedItem* createItem(const QStringList& cells) const override;
    void filled() override;

private:
    ImageList* images_;
    bool sorted_ = false;
};

// A new entry the window shows before it has a row: a new entry of the
// plant tree is stored only together with its master data. key is the
// provisional quoted key of its list item and tree node; the other fields
// are the tree columns its row gets.
struct UnsavedEntry {
    QString key;
    QString fileAbove, fileTyp, text, katalog;
};

class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class ActiveControl { None, Tree, List };

    // With defaultLayout the window shows the tree and the list side by side
    // under their titles, with a splitter between them; a window with a layout
    // of its own passes false and places the controls itself.
    explicit ExplorerWindow(QWidget* parent = nullptr, bool defaultLayout = true);

    ImageList imlIcons;
    ExplorerTree* tvTreeView = nullptr;
    ExplorerList* lvListView = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* lblTitle[2] = {nullptr, nullptr};   // 0 over the tree, 1 over the list

    // The window's clipboard: element 0 stays empty, the quoted keys stand in
    // elements 1..n; upper bound 0 is the empty clipboard.
    QStringList ClipboardKeys{QString(QLatin1String(""))};
    bool ClipboardCut = false;
    // The entries as the window showed them when they were taken, in the
    // same elements: a paste moves or copies only what still holds that, and
    // names what does not.
    QList<explorer::Gezeigt> ClipboardGezeigt{explorer::Gezeigt()};

    // The new entry shown but not stored yet, if any (at most one).
    std::optional<UnsavedEntry> unsavedEntry;

    // Which of tree and list has the window's input focus.
    ActiveControl activeControl() const;

    // Ends a name editor open in tree or list as Enter does, its refusal
    // told, before a command of the window asks or changes anything.
    void endLabelEdit();

    // Runs the listing of the folder the user has just highlighted in the
    // tree. When it fails (another program holds the database), the error is
    // reported and the node of the folder still listed is highlighted again,
    // so that one folder stays named everywhere.
    void listHighlightedFolder(const std::function<void()>& listing);

    // A click on a column header of the list: with ladeReihenfolge the
    // folder listed is listed again by neuListen (given its key) in its
    // loading order, else the list sorts by the column's texts; the same
    // column again reverses the order, another column starts ascending.
    // A listing that fails is said once and leaves the list with its rows,
    // its order and its sort as they were.
    void listeSortieren(int column, bool ladeReihenfolge, const std::function<void(const QString&)>& neuListen);

    // Status text in the first panel of the status bar, painted at once.
    void setStatusText(const QString& text);
    QString statusText() const;

    // Which tree the window shows: the plant structure or a catalog.
    virtual explorer::listing::TreeKind treeKind() const { return explorer::listing::TreeKind::Katalog; }

    // The view mode the listing reads for the window caption: 0 the structure
    // view, 1..3 the search views (the main window's mainMode).
    virtual int explorerViewMode() const { return 0; }
    // In a search view (explorerViewMode not 0): the search run again, so
    // that the list shows its hits as they are stored now. False when the
    // read failed (it was said).
    virtual bool sucheNeuLesen() { return true; }

    // Runs when the list has listed another folder (its Tag changed), so
    // that the window's commands follow the folder shown.
    virtual void folderListed() {}

    // Catalog windows fill the further columns of a new list item from their
    // data control's current row.
    virtual void InsertSubItem(QTreeWidgetItem* item) { Q_UNUSED(item); }
    // The list columns InsertSubItem fills, each with the field it shows.
    virtual QList<QPair<int, QString>> listenFelder() const { return {}; }
    // The table the window's tree shows ("" when the window does not say).
    virtual QString baumTabelle() const { return QString(); }
    // The list's current item and marks were set anew by the program (after
    // a refused command): what follows the current item follows it.
    virtual void listenAuswahlGesetzt() {}

    // The user ended editing a node's or an item's name: NewString holds the
    // typed name and may be changed; Cancel keeps the old name.
    virtual void tvTreeView_AfterLabelEdit(bool& Cancel, QString& NewString)
    {
        Q_UNUSED(Cancel);
        Q_UNUSED(NewString);
    }
    virtual void lvListView_AfterLabelEdit(bool& Cancel, QString& NewString)
    {
        Q_UNUSED(Cancel);
        Q_UNUSED(NewString);
    }

signals:
    void statusTextChanged(const QString& text);

protected:
    QLabel* sbPanel1 = nullptr;
    QSplitter* splitter = nullptr;   // only with the default layout
};
