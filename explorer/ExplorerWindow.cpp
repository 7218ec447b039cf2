#include "explorer/ExplorerWindow.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/errorreport.h"
#include "core/laufmarke.h"
#include "core/startup.h"
#include "db/dberror.h"
#include "db/textcompare.h"

using namespace explorer;

// ---------------------------------------------------------------------------
// Pictures

namespace {

// Each picture is drawn on a 16 x 16 grid and scaled to the pixmap's size.
void drawFolder(QPainter& p)
{
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(235, 190, 70));
    p.drawPath(back);
    p.setBrush(QColor(252, 218, 110));
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void drawGear(QPainter& p, const QColor& fill, const QColor& line)
{
    const QPointF c(8, 8.5);
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotateRadians(a);
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.4, -7, 2.8, 3.5));
        gear = gear.united(t.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(c, 5, 5);
    gear = gear.united(body);
    QPainterPath hole;
    hole.addEllipse(c, 1.9, 1.9);
    gear = gear.subtracted(hole);
    p.setPen(QPen(line, 0.8));
    p.setBrush(fill);
    p.drawPath(gear);
}

void drawPlant(QPainter& p, bool selected)
{
    // A factory hall with a saw-tooth roof and a chimney.
    p.setPen(QPen(QColor(60, 60, 70), 0.9));
    p.setBrush(QColor(120, 130, 150));
    p.drawRect(QRectF(11, 1.5, 2.5, 7));
    QPainterPath hall;
    hall.moveTo(1.5, 14.5);
    hall.lineTo(1.5, 7);
    hall.lineTo(5, 4.5);
    hall.lineTo(5, 7);
    hall.lineTo(8.5, 4.5);
    hall.lineTo(8.5, 7);
    hall.lineTo(14.5, 7);
    hall.lineTo(14.5, 14.5);
    hall.closeSubpath();
    p.setBrush(selected ? QColor(70, 125, 205) : QColor(115, 128, 150));
    p.drawPath(hall);
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? QColor(255, 230, 90) : QColor(235, 240, 250));
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(3 + i * 4, 9.5, 2.2, 2.2));
}

QPixmap drawPicture(int index, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    switch (index) {
    case 1: drawPlant(p, false); break;
    case 2: drawPlant(p, true); break;
    case 12: drawGear(p, QColor(110, 150, 200), QColor(40, 70, 120)); break;
    case 13: drawFolder(p); break;
    case 19:
        drawGear(p, QColor(120, 190, 110), QColor(40, 110, 40));
        // A template carries a small "S" badge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 40));
        p.drawEllipse(QRectF(9, 9, 7, 7));
        p.setPen(Qt::white);
        {
            QFont f = p.font();
            f.setPixelSize(6);
            f.setBold(true);
            p.setFont(f);
        }
        p.drawText(QRectF(9, 9, 7, 7), Qt::AlignCenter, QStringLiteral("S"));
        break;
    default: break;
    }
    return pm;
}

QIcon buildIcon(int image, int selectedImage)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(drawPicture(image, size), QIcon::Normal);
        // Without a picture of its own, the selected state would be tinted.
        icon.addPixmap(drawPicture(selectedImage, size), QIcon::Selected);
    }
    return icon;
}

// Draws ghosted (cut) rows dimmed, gives cells the alignment of their
// column's header when it has one, and hands an edited name to the view's
// after-edit step instead of storing it straight away.
class ExplorerDelegate : public QStyledItemDelegate {
public:
    explicit ExplorerDelegate(KeyedItemView* view) : QStyledItemDelegate(view), view_(view) {}

    // Enter and Return end an open label editor at once and stay inside it
    // (the view and the window open the row on Enter). The base class ends
    // the edit by a queued call instead: a key that follows before that runs
    // (a second Enter, Tab, Escape) would end the edit a second time, while
    // the first end may still be showing its message.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            view_->editorLosesFocusToPress();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(object);
            if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                event->accept();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0 || !index.model()) return;
        const QVariant a = index.model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
        if (a.isValid()) option->displayAlignment = Qt::Alignment(a.toInt()) | Qt::AlignVCenter;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.siblingAtColumn(0).data(GhostedRole).toBool()) {
            painter->save();
            painter->setOpacity(0.4);
            QStyledItemDelegate::paint(painter, option, index);
            painter->restore();
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
    }

    // Only the name has an editor; the view opens none elsewhere.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 0) return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        Q_UNUSED(model);
        auto* box = qobject_cast<QLineEdit*>(editor);
        // Nothing but the name is stored from an editor, so nothing else is
        // shown as changed either.
        if (!box || index.column() != 0) return;
        view_->commitLabel(editor, index, box->text());
    }

private:
    KeyedItemView* view_;
};

}  // namespace

// Key and pictures are kept in the item itself rather than as role data: a
// tree of tens of thousands of nodes then needs far fewer allocations to
// build and to free. The roles read and write them as before.
KeyedItem::KeyedItem(const QStringList& cells) : columns_(int(cells.size()))
{
    if (columns_ == 1)
        first_ = cells.first();
    else
        cells_ = cells;
}

void KeyedItem::useSharedCells(std::shared_ptr<const SharedCells> cells, int row)
{
    first_.clear();
    cells_.clear();
    columns_ = cells ? int(cells->cellOfColumn.size()) : 0;
    shared_ = std::move(cells);
    sharedRow_ = row;
    emitDataChanged();
}

QVariant KeyedItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (column < 0 || column >= columns_) return QVariant();
        if (shared_) {
            // An empty cell reads as no text, as one set empty does.
            const int cell = shared_->cellOfColumn[size_t(column)];
            if (cell < 0) return QString();
            const QString text = shared_->rows.text(sharedRow_, cell);
            return text.isEmpty() ? QString() : text;
        }
        return columns_ == 1 ? first_ : cells_.at(column);
    }
    if (column == 0) {
        switch (role) {
        case KeyRole:
            if (!key_.isNull()) return key_;
            break;
        case ImageRole:
            if (image_ >= 0) return image_;
            break;
        case SelectedImageRole:
            if (selectedImage_ >= 0) return selectedImage_;
            break;
        case Qt::DecorationRole:
            if (!ownIcon_ && image_ >= 0) return ImageList::icon(image_, selectedImage_ >= 0 ? selectedImage_ : image_);
            break;
        default: break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void KeyedItem::setData(int column, int role, const QVariant& value)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (column < 0) return;
        const QString text = value.toString();
        if (column < columns_ && data(column, role).toString() == text) return;
        if (shared_) {
            // From now on the item keeps its texts itself, and what it read.
            QStringList own;
            for (int c = 0; c < columns_; ++c) own.append(data(c, Qt::DisplayRole).toString());
            const std::optional<QString> above = gelesenAbove(), identNr = gelesenIdentNr();
            shared_.reset();
            setGelesen(above, identNr);
            sharedRow_ = -1;
            if (columns_ == 1)
                first_ = own.first();
            else
                cells_ = own;
        }
        if (column == 0 && columns_ <= 1) {
            first_ = text;
            columns_ = 1;
        } else {
            if (columns_ == 1) cells_ = QStringList{std::exchange(first_, QString())};
            while (cells_.size() <= column) cells_.append(QString());
            cells_[column] = text;
            columns_ = int(cells_.size());
        }
        emitDataChanged();
        return;
    }
    if (column == 0) {
        switch (role) {
        case KeyRole:
            key_ = value.toString();
            emitDataChanged();
            return;
        case ImageRole:
        case SelectedImageRole:
            if (value.canConvert<int>()) {
                (role == ImageRole ? image_ : selectedImage_) = value.toInt();
                emitDataChanged();
                return;
            }
            break;
        case Qt::DecorationRole: ownIcon_ = true; break;
        default: break;
        }
    }
    QTreeWidgetItem::setData(column, role, value);
}

std::optional<QString> KeyedItem::gelesenAbove() const
{
    if (gelesen_ && gelesen_->above) return gelesen_->above;
    if (shared_ && shared_->aboveCell >= 0) return shared_->rows.text(sharedRow_, shared_->aboveCell);
    return std::nullopt;
}

std::optional<QString> KeyedItem::gelesenIdentNr() const
{
    if (gelesen_ && gelesen_->identNr) return gelesen_->identNr;
    if (shared_ && shared_->identNrCell >= 0) return shared_->rows.text(sharedRow_, shared_->identNrCell);
    return std::nullopt;
}

void KeyedItem::setGelesen(const std::optional<QString>& above, const std::optional<QString>& identNr)
{
    if (!above && !identNr && !gelesenRowid()) {
        gelesen_.reset();
        return;
    }
    if (!gelesen_) gelesen_ = std::make_unique<Gelesen>();
    gelesen_->above = above;
    gelesen_->identNr = identNr;
}

std::optional<qint64> KeyedItem::gelesenRowid() const
{
    return gelesen_ ? gelesen_->rowid : std::nullopt;
}

qint64 KeyedItem::gelesenSchema() const
{
    return gelesen_ && gelesen_->rowid ? gelesen_->schema : -1;
}

std::optional<db::GelesenerSatz::Nachbar> KeyedItem::gelesenNachbar() const
{
    if (!gelesen_ || !gelesen_->rowid || !gelesen_->lesung || gelesen_->nachbar < 0) return std::nullopt;
    return gelesen_->lesung->nachbar(gelesen_->nachbar);
}

void KeyedItem::setGelesenRowid(std::optional<qint64> rowid, qint64 schema,
                                std::shared_ptr<const explorer::rows::GeleseneZeilen> lesung, int nachbar)
{
    if (!gelesen_) {
        if (!rowid) return;
        // What the item shares with its row stays its own from now on.
        const std::optional<QString> above = gelesenAbove(), identNr = gelesenIdentNr();
        gelesen_ = std::make_unique<Gelesen>();
        gelesen_->above = above;
        gelesen_->identNr = identNr;
    }
    gelesen_->rowid = rowid;
    gelesen_->schema = schema;
    gelesen_->lesung = std::move(lesung);
    gelesen_->nachbar = gelesen_->lesung ? nachbar : -1;
}

std::optional<db::GelesenerSatz::Nachbar> KeyedItem::gelesenNachbar(const QTreeWidgetItem* item)
{
    const auto* k = dynamic_cast<const KeyedItem*>(item);
    return k ? k->gelesenNachbar() : std::nullopt;
}

std::optional<qint64> KeyedItem::gelesenRowid(const QTreeWidgetItem* item)
{
    const auto* k = dynamic_cast<const KeyedItem*>(item);
    return k ? k->gelesenRowid() : std::nullopt;
}

std::optional<qint64> KeyedItem::gelesenSchema(const QTreeWidgetItem* item)
{
    const auto* k = dynamic_cast<const KeyedItem*>(item);
    if (!k || k->gelesenSchema() < 0) return std::nullopt;
    return k->gelesenSchema();
}

std::optional<QString> KeyedItem::gelesenAbove(const QTreeWidgetItem* item)
{
    const auto* k = dynamic_cast<const KeyedItem*>(item);
    return k ? k->gelesenAbove() : std::nullopt;
}

std::optional<QString> KeyedItem::gelesenIdentNr(const QTreeWidgetItem* item)
{
    const auto* k = dynamic_cast<const KeyedItem*>(item);
    return k ? k->gelesenIdentNr() : std::nullopt;
}

void KeyedItem::setPictures(int image, int selectedImage)
{
    image_ = image;
    selectedImage_ = selectedImage;
    emitDataChanged();
}

KeyedItem::~KeyedItem()
{
    // The view's key index forgets the item and its subtree while they are
    // still whole (the view is told of the removal only once they are not).
    if (auto* view = qobject_cast<KeyedItemView*>(treeWidget())) view->forgetSubtree(this);
}

// Items sort by the text of the view's sort column, as the database compares
// texts: without regard to case, umlauts beside their base letters.
bool KeyedItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return db::compareText(text(column), other.text(column)) < 0;
}

namespace {

// A list item that sorts by the list's collation.
class ListItem : public KeyedItem {
public:
    using KeyedItem::KeyedItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const QTreeWidget* view = treeWidget();
        const int column = view ? view->sortColumn() : 0;
        return ExplorerList::compareTexts(text(column), other.text(column)) < 0;
    }
};

}  // namespace

QIcon ImageList::ListImages(int index) const
{
    return nodeIcon(index, index);
}

QIcon ImageList::icon(int image, int selectedImage)
{
    // Freed before the application object goes, as pictures must be.
    static QHash<quint32, QIcon>* cache = [] {
        auto* c = new QHash<quint32, QIcon>;
        qAddPostRoutine([] { cache->clear(); });
        return c;
    }();
    const quint32 k = quint32(image) << 16 | quint32(selectedImage);
    auto it = cache->constFind(k);
    if (it != cache->constEnd()) return it.value();
    return *cache->insert(k, buildIcon(image, selectedImage));
}

// ---------------------------------------------------------------------------
// Keyed item view

KeyedItemView::KeyedItemView(QWidget* parent) : QTreeWidget(parent)
{
    setUniformRowHeights(true);
    // Names and master data are Latin text: drawn without the complex-script
    // shaper they look the same, and a screen of rows paints in little more
    // than half the time. Every other part of the font is inherited.
    {
        QFont f;
        f.setStyleStrategy(QFont::PreferNoShaping);
        setFont(f);
    }
    setItemDelegate(new ExplorerDelegate(this));
    setEditTriggers(NoEditTriggers);
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (adopting_) return;   // collected items are in the index already
        for (int r = first; r <= last; ++r) indexSubtree(itemFromIndex(model()->index(r, 0, parent)));
    });
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        for (int r = first; r <= last; ++r) forgetSubtree(itemFromIndex(model()->index(r, 0, parent)));
    });
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keys_.clear();
        if (filling()) keys_.reserve(lastFillKeys_);
        for (QTreeWidgetItem* p : std::as_const(pending_)) indexSubtree(p);
    });
}

KeyedItemView::~KeyedItemView()
{
    // The model outlives this part of the object and empties itself later.
    disconnect(model(), nullptr, this, nullptr);
    qDeleteAll(pending_);
}

QString KeyedItemView::key(const QTreeWidgetItem* item)
{
    if (!item) return QString();
    if (const auto* k = dynamic_cast<const KeyedItem*>(item)) return k->key();
    return item->data(0, KeyRole).toString();
}

QTreeWidgetItem* KeyedItemView::find(const QString& key) const
{
    const auto it = keys_.find(KeyText{key});
    return it == keys_.end() ? nullptr : it.value();
}

QTreeWidgetItem* KeyedItemView::get(const QString& key) const
{
    QTreeWidgetItem* it = find(key);
    if (!it) throw db::DbError(errElementNotFound, QStringLiteral("Element nicht gefunden"));
    return it;
}

void KeyedItemView::changeKey(QTreeWidgetItem* item, const QString& key)
{
    const QString old = KeyedItemView::key(item);
    if (old == key) return;
    if (find(key)) throw db::DbError(errKeyNotUnique, QStringLiteral("Schlüssel ist in der Auflistung nicht eindeutig"));
    const auto it = keys_.find(KeyText{old});
    if (it != keys_.end() && it.value() == item) keys_.erase(it);
    item->setData(0, KeyRole, key);
    keys_.insert(KeyText{key}, item);
}

int KeyedItemView::topLevelCount() const
{
    return topLevelItemCount() + int(pending_.size());
}

void KeyedItemView::beginFill()
{
    if (fillDepth_++ == 0) {
        updatesWereEnabled_ = updatesEnabled();
        setUpdatesEnabled(false);
        // A refill usually brings as many keys as the last fill.
        keys_.reserve(std::max(keys_.size(), qsizetype(lastFillKeys_)));
    }
}

void KeyedItemView::endFill()
{
    if (fillDepth_ == 0 || --fillDepth_ > 0) return;
    if (!pending_.isEmpty()) {
        const QList<QTreeWidgetItem*> items = std::move(pending_);
        pending_.clear();
        const QScopedValueRollback adopting(adopting_, true);
        addTopLevelItems(items);
    }
    lastFillKeys_ = int(keys_.size());
    filled();
    setUpdatesEnabled(updatesWereEnabled_);
}

KeyedItem* KeyedItemView::createItem(const QStringList& cells) const
{
    return new KeyedItem(cells);
}

KeyedItem* KeyedItemView::addKeyed(QTreeWidgetItem* parent, const QString& key, const QStringList& cells)
{
    // One look-up: a new key gets its place at once, a taken one is refused.
    QTreeWidgetItem*& slot = keys_[KeyText{key}];
    if (slot) throw db::DbError(errKeyNotUnique, QStringLiteral("Schlüssel ist in der Auflistung nicht eindeutig"));
    return adopt(parent, slot, createItem(cells), key);
}

KeyedItem* KeyedItemView::addKeyed(QTreeWidgetItem* parent, const QString& key, const QString& text)
{
    QTreeWidgetItem*& slot = keys_[KeyText{key}];
    if (slot) throw db::DbError(errKeyNotUnique, QStringLiteral("Schlüssel ist in der Auflistung nicht eindeutig"));
    return adopt(parent, slot, new KeyedItem(text), key);
}

KeyedItem* KeyedItemView::adopt(QTreeWidgetItem* parent, QTreeWidgetItem*& slot, KeyedItem* item, const QString& key)
{
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setKey(key);
    slot = item;
    if (parent)
        parent->addChild(item);
    else if (filling())
        pending_.append(item);
    else
        addTopLevelItem(item);
    return item;
}

void KeyedItemView::setLabelEdit(bool on)
{
    labelEdit_ = on;
    setEditTriggers(on ? SelectedClicked : NoEditTriggers);
}

bool KeyedItemView::StartLabelEdit(QTreeWidgetItem* item)
{
    // A command starts the edit also when label editing is manual; whether
    // the name may change is the after-edit step's decision.
    if (!item || item->treeWidget() != this || labelEditing()) return false;
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    scrollToItem(item);
    editItem(item, 0);
    return labelEditing();
}

bool KeyedItemView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && index.column() != 0) return false;
    return QTreeWidget::edit(index, trigger, event);
}

QTreeWidgetItem* KeyedItemView::committingItem() const
{
    return committing_ && committingAt_.isValid() ? itemFromIndex(committingAt_) : nullptr;
}

void KeyedItemView::commitLabel(QWidget* editor, const QModelIndex& index, const QString& text)
{
    // Only kept here: the after-edit hook may show a message, whose event
    // loop must not run while the view commits the editor (the editor may
    // close and go meanwhile). The hook runs once the editor has closed.
    ended_ = {editor, QPersistentModelIndex(index), text};
}

void KeyedItemView::renameLabel(const QPersistentModelIndex& at, QString text)
{
    if (committing_ || !at.isValid()) return;
    // An edit that leaves the name as it was is no rename.
    if (QTreeWidgetItem* item = itemFromIndex(at); !item || item->text(0) == text) return;
    bool cancel = false;
    {
        const QScopedValueRollback wo(committingAt_, at);
        const core::Laufmarke lauf(committing_);
        if (afterLabelEdit_) afterLabelEdit_(itemFromIndex(at), cancel, text);
    }
    if (!cancel && at.isValid()) model()->setData(at, text, Qt::EditRole);
}

bool KeyedItemView::pressAnsweredByMessage_ = false;

void KeyedItemView::endLabelEdit()
{
    if (!labelEditing()) return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        for (QLineEdit* box : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (box->isVisible()) editor = box;
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

bool KeyedItemView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) ++blocked_;
    return QTreeWidget::event(event);
}

bool KeyedItemView::pressEndedEditWithMessage()
{
    if (!std::exchange(pressAnsweredByMessage_, false)) return false;
    pressDropped_ = true;
    return true;
}

void KeyedItemView::mousePressEvent(QMouseEvent* event)
{
    if (pressEndedEditWithMessage()) {
        event->accept();
        return;
    }
    pressDropped_ = false;
    QTreeWidget::mousePressEvent(event);
}

void KeyedItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (releaseAfterEndedEdit()) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

namespace {

// An open editor of a cell in an item view.
bool istNamenseditor(const QWidget* w)
{
    const QWidget* viewport = w ? w->parentWidget() : nullptr;
    const auto* view = viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport && qobject_cast<const QLineEdit*>(w);
}

}  // namespace

void KeyedItemView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool byPress = std::exchange(endingByPress_, false);
    const int blockedBefore = blocked_;
    // The text this editor committed, if it did; Escape commits nothing.
    EndedEdit ended = std::exchange(ended_, EndedEdit{});
    const bool rename = editor && ended.editor == editor && hint != QAbstractItemDelegate::RevertModelCache;
    // Tab ends the edit; it opens no editor on the next or previous row.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    // The view takes the focus back from its editor, also in a window that is
    // not active at the moment, so that the next command finds it active.
    const bool editorHadFocus = editor && window()->focusWidget() == editor;
    // Ended because the menu bar or a menu took the keyboard: a command is
    // being chosen, and it belongs to this view, not to whichever widget
    // the focus passes to when the editor goes.
    QWidget* fokus = window()->focusWidget();
    const bool durchBefehl = editor && (QApplication::activePopupWidget() || !fokus || qobject_cast<QMenuBar*>(fokus));
    // A press into the name editor of another view ends this edit while the
    // focus is still on its way there: a message shown now would run its
    // loop inside that hand-over, and what the refusal reads anew may take
    // the other editor away before it has the focus. The name is taken
    // once the hand-over is done.
    const bool inAnderenEditor = byPress && istNamenseditor(QApplication::focusWidget()) &&
                                 QApplication::focusWidget() != editor;
    QTreeWidget::closeEditor(editor, hint);
    if (editorHadFocus) setFocus();
    if (rename && inAnderenEditor)
        QTimer::singleShot(0, this, [this, at = ended.index, text = ended.text] { renameLabel(at, text); });
    else if (rename)
        renameLabel(ended.index, ended.text);
    // A press that moved the focus out of the editor reaches its view only
    // once the message is answered, and the user let go of it over the
    // message: it has only ended the edit (until the next turn of events).
    if (byPress && blocked_ != blockedBefore) {
        pressAnsweredByMessage_ = true;
        QTimer::singleShot(0, [] { pressAnsweredByMessage_ = false; });
    }
    if (durchBefehl) {
        endedByCommand_ = true;
        // Once the command has run, the view has the focus again.
        QTimer::singleShot(0, this, [this] {
            endedByCommand_ = false;
            if (!labelEditing()) setFocus();
        });
    }
}

void KeyedItemView::indexSubtree(QTreeWidgetItem* item)
{
    if (!item) return;
    const QString k = key(item);
    if (!k.isEmpty()) keys_[KeyText{k}] = item;
    for (int i = 0; i < item->childCount(); ++i) indexSubtree(item->child(i));
}

void KeyedItemView::forgetSubtree(QTreeWidgetItem* item)
{
    if (!item) return;
    const QString k = key(item);
    auto it = keys_.find(KeyText{k});
    if (it != keys_.end() && it.value() == item) keys_.erase(it);
    for (int i = 0; i < item->childCount(); ++i) forgetSubtree(item->child(i));
}

// ---------------------------------------------------------------------------
// Tree

ExplorerTree::ExplorerTree(ImageList* images, QWidget* parent) : KeyedItemView(parent), images_(images)
{
    setObjectName(QStringLiteral("tvTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(SingleSelection);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        gemeldet_ = true;
        emit NodeClick(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (userInput_ <= 0) return;
        gemeldet_ = true;
        emit Expand(item);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (userInput_ <= 0) return;
        gemeldet_ = true;
        emit Collapse(item);
    });
}

QTreeWidgetItem* ExplorerTree::addNode(const QString& parentKey, const QString& key, const QString& text, int image,
                                       int selectedImage)
{
    return addNode(parentKey.isEmpty() ? nullptr : get(parentKey), key, text, image, selectedImage);
}

QTreeWidgetItem* ExplorerTree::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image,
                                       int selectedImage)
{
    KeyedItem* n = addKeyed(parent, key, text);
    n->setPictures(image, selectedImage);
    return n;
}

int ExplorerTree::nodeCount() const
{
    // Every node carries a key.
    return keyedCount();
}

QTreeWidgetItem* ExplorerTree::firstNode() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

void ExplorerTree::clearNodes()
{
    clear();
}

QTreeWidgetItem* ExplorerTree::selectedNode() const
{
    const QList<QTreeWidgetItem*> s = selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

void ExplorerTree::selectNode(QTreeWidgetItem* node)
{
    if (!node) return;
    {
        const QSignalBlocker quiet(this);
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            if (!p->isExpanded()) p->setExpanded(true);
    }
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
}

QString ExplorerTree::fullPath(const QTreeWidgetItem* node)
{
    QStringList parts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent()) parts.prepend(n->text(0));
    return parts.join(QLatin1Char('\\'));
}

void ExplorerTree::keyPressEvent(QKeyEvent* event)
{
    const core::Laufmarke user(userInput_);
    QTreeWidgetItem* before = currentItem();
    KeyedItemView::keyPressEvent(event);
    QTreeWidgetItem* now = currentItem();
    if (now && now != before) {
        gemeldet_ = true;
        emit NodeClick(now);
    }
}

void ExplorerTree::mousePressEvent(QMouseEvent* event)
{
    if (pressEndedEditWithMessage()) {
        event->accept();
        return;
    }
    const core::Laufmarke user(userInput_);
    // Only the left button selects here; the window's handler of the other
    // buttons decides for itself.
    if (!itemAt(event->position().toPoint()) || event->button() != Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidgetItem* vorher = selectedNode();
    vorDruck_ = vorher ? QPersistentModelIndex(indexFromItem(vorher)) : QPersistentModelIndex();
    gemeldet_ = false;
    gedrueckt_ = true;
    KeyedItemView::mousePressEvent(event);
}

void ExplorerTree::mouseMoveEvent(QMouseEvent* event)
{
    // Moving with the button held selects nothing: the selected node is
    // always the one whose folder the window lists.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    KeyedItemView::mouseMoveEvent(event);
}

QItemSelectionModel::SelectionFlags ExplorerTree::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags f = KeyedItemView::selectionCommand(index, event);
    if (f == QItemSelectionModel::NoUpdate) return f;
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void ExplorerTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (releaseAfterEndedEdit()) {
        event->accept();
        return;
    }
    const core::Laufmarke user(userInput_);
    KeyedItemView::mouseReleaseEvent(event);
    if (!gedrueckt_ || event->button() != Qt::LeftButton) return;
    gedrueckt_ = false;
    // A press that ended elsewhere is no click: the node selected before it
    // is selected again, unless the window has been told of a new one.
    if (gemeldet_) return;
    QTreeWidgetItem* vorher = vorDruck_.isValid() ? itemFromIndex(vorDruck_) : nullptr;
    if (selectedNode() == vorher) return;
    if (vorher)
        selectNode(vorher);
    else
        clearSelection();
}

void ExplorerTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const core::Laufmarke user(userInput_);
    KeyedItemView::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------
// List

ExplorerList::ExplorerList(ImageList* images, QWidget* parent) : KeyedItemView(parent), images_(images)
{
    setObjectName(QStringLiteral("lvListView"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
}

QTreeWidgetItem* ExplorerList::addItem(const QString& key, const QString& text, int image)
{
    return addItem(key, QStringList{text}, image);
}

QTreeWidgetItem* ExplorerList::addItem(const QString& key, const QStringList& cells, int image)
{
    KeyedItem* item = addKeyed(nullptr, key, cells);
    item->setFlags(item->flags() | Qt::ItemNeverHasChildren);
    item->setPictures(image, image);
    return item;
}

QTreeWidgetItem* ExplorerList::addItem(const QString& key, std::shared_ptr<const KeyedItem::SharedCells> cells, int row,
                                       int image)
{
    KeyedItem* item = addKeyed(nullptr, key, QStringList());
    item->useSharedCells(std::move(cells), row);
    item->setFlags(item->flags() | Qt::ItemNeverHasChildren);
    item->setPictures(image, image);
    return item;
}

void ExplorerList::clearItems()
{
    clear();
}

KeyedItem* ExplorerList::createItem(const QStringList& cells) const
{
    return new ListItem(cells);
}

int ExplorerList::compareTexts(const QString& a, const QString& b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator.compare(a, b);
}

void ExplorerList::setSorted(bool on)
{
    sorted_ = on;
    header()->setSortIndicatorShown(on);
    applySort();
}

void ExplorerList::applySort()
{
    if (!sorted_ || topLevelItemCount() == 0) {
        if (sorted_) header()->setSortIndicator(SortKey, SortOrder);
        return;
    }
    sortItems(SortKey, SortOrder);
}

void ExplorerList::filled()
{
    applySort();
}

void ExplorerList::selectItemAlone(QTreeWidgetItem* item)
{
    if (!item) return;
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void ExplorerList::setGhosted(QTreeWidgetItem* item, bool ghosted)
{
    if (item && isGhosted(item) != ghosted) item->setData(0, GhostedRole, ghosted);
}

bool ExplorerList::isGhosted(const QTreeWidgetItem* item)
{
    return item && item->data(0, GhostedRole).toBool();
}

// ---------------------------------------------------------------------------
// Window

ExplorerWindow::ExplorerWindow(QWidget* parent, bool defaultLayout) : QMainWindow(parent)
{
    tvTreeView = new ExplorerTree(&imlIcons, this);
    lvListView = new ExplorerList(&imlIcons, this);
    tvTreeView->setAfterLabelEdit([this](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
        tvTreeView_AfterLabelEdit(Cancel, NewString);
    });
    lvListView->setAfterLabelEdit([this](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
        lvListView_AfterLabelEdit(Cancel, NewString);
    });
    for (int i = 0; i < 2; ++i) {
        lblTitle[i] = new QLabel(this);
        lblTitle[i]->setObjectName(QStringLiteral("lblTitle%1").arg(i));
        lblTitle[i]->setFrameShape(QFrame::Panel);
        lblTitle[i]->setFrameShadow(QFrame::Raised);
        lblTitle[i]->setMargin(2);
        lblTitle[i]->setTextFormat(Qt::PlainText);
    }
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbPanel1 = new QLabel(sbStatusBar);
    sbPanel1->setTextFormat(Qt::PlainText);
    sbStatusBar->addWidget(sbPanel1, 1);
    setStatusBar(sbStatusBar);

    if (defaultLayout) {
        splitter = new QSplitter(Qt::Horizontal, this);
        auto pane = [this](QLabel* title, QWidget* view) {
            auto* w = new QWidget(splitter);
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(1);
            l->addWidget(title);
            l->addWidget(view, 1);
            return w;
        };
        splitter->addWidget(pane(lblTitle[0], tvTreeView));
        splitter->addWidget(pane(lblTitle[1], lvListView));
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({300, 700});
        setCentralWidget(splitter);
    }
}

void ExplorerWindow::endLabelEdit()
{
    tvTreeView->endLabelEdit();
    lvListView->endLabelEdit();
}

void ExplorerWindow::listHighlightedFolder(const std::function<void()>& listing)
{
    try {
        listing();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        if (QTreeWidgetItem* listed = tvTreeView->node(lvListView->Tag)) {
            tvTreeView->selectNode(listed);
            folderListed();
        }
        setStatusText(QString(QLatin1String("")));
        ShowUnexpectedError(db::Vorhaben::Lesen);
    }
}

void ExplorerWindow::listeSortieren(int column, bool ladeReihenfolge, const std::function<void(const QString&)>& neuListen)
{
    ExplorerList* lv = lvListView;
    if (ladeReihenfolge) {
        const bool sortiert = lv->Sorted();
        const QString key = lv->Tag;
        bool gelistet = false;
        listHighlightedFolder([&] {
            // Emptied only to list the same folder again; a listing that
            // fails leaves the list on it, sorted as it was.
            const auto zurueck = qScopeGuard([&] {
                if (lv->Tag.isEmpty()) lv->Tag = key;
                if (!gelistet) lv->setSorted(sortiert);
            });
            lv->setSorted(false);
            lv->Tag = QString();
            neuListen(key);
            gelistet = true;
        });
        if (!gelistet) return;
    }
    if (column == lv->SortKey) {
        lv->SortOrder = lv->SortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        lv->SortKey = column;
        lv->SortOrder = Qt::AscendingOrder;
    }
    if (!ladeReihenfolge) lv->setSorted(true);
}

ExplorerWindow::ActiveControl ExplorerWindow::activeControl() const
{
    if (tvTreeView->committingLabelEdit()) return ActiveControl::Tree;
    if (lvListView->committingLabelEdit()) return ActiveControl::List;
    if (tvTreeView->labelEditEndedByCommand()) return ActiveControl::Tree;
    if (lvListView->labelEditEndedByCommand()) return ActiveControl::List;
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (w == tvTreeView) return ActiveControl::Tree;
        if (w == lvListView) return ActiveControl::List;
    }
    return ActiveControl::None;
}

void ExplorerWindow::setStatusText(const QString& text)
{
    sbPanel1->setText(text);
    // A text that tells of work under way shows before the work begins. An
    // emptied panel is painted with the rest of the window once the work is
    // done: painted at once it would paint the whole window a second time.
    if (!text.isEmpty()) sbPanel1->repaint();
    emit statusTextChanged(text);
}

QString ExplorerWindow::statusText() const
{
    return sbPanel1->text();
}
