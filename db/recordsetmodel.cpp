/*
 * Shows a record set as a table whose cells are all read through reader_, a clone of rs_ moved to
 * absolute row positions on demand, so the caller's current row stays put. Edits take one of three
 * paths: a cell writer_, a default edit and update on rs_, or, when rows are buffered, pending_
 * for pendingRow_ until writePending hands them to rowWriter_. setRecordset, requery and reload
 * rebuild the clone inside a model reset and drop any pending row.
 */
#include "db/recordsetmodel.h"

#include "db/dberror.h"

namespace db {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setColumns(const QVector<Column>& columns)
{
    beginResetModel();
    columns_ = columns;
    fieldIndex_.clear();
    // Each column's field index is resolved once, as -1 for a computed column or when no record
    // set is open; setRecordset resolves them again, so setColumns and setRecordset may come in
    // either order.
    for (const Column& c : columns_)
        fieldIndex_.append(rs_.isOpen() && !c.field.isEmpty() ? rs_.fieldIndex(c.field) : -1);
    endResetModel();
}

int RecordsetModel::columnOfField(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordsetModel::setRecordset(const Recordset& rs)
{
    beginResetModel();
    pendingRow_ = -1;
    pending_.clear();
    rs_ = rs;
    // Only this clone is moved by data() and the look-ups; rs_ keeps the position its owner gave
    // it.
    reader_ = rs_.isOpen() ? rs_.clone() : Recordset();
    fieldIndex_.clear();
    for (const Column& c : columns_)
        fieldIndex_.append(rs_.isOpen() && !c.field.isEmpty() ? rs_.fieldIndex(c.field) : -1);
    endResetModel();
}

void RecordsetModel::requery()
{
    // Read first: the view keeps reading the old rows through its own cursor,
    // so a query that fails leaves rows, an entry not yet stored and the view
    // as they were.
    if (rs_.isOpen()) rs_.requery(Fetch::OnOpen);
    beginResetModel();
    pendingRow_ = -1;
    pending_.clear();
    // A fresh clone sees the rows requery just read; with rs_ closed the old reader is kept.
    if (rs_.isOpen()) reader_ = rs_.clone();
    endResetModel();
}

void RecordsetModel::reload()
{
    beginResetModel();
    pendingRow_ = -1;
    pending_.clear();
    if (rs_.isOpen())
        reader_ = rs_.clone();
    endResetModel();
}

bool RecordsetModel::positionReader(int row) const
{
    // The add row sits at index recordCount, so it fails here, and data() shows it empty unless it
    // holds pending cells.
    if (!reader_.isOpen() || row < 0 || row >= reader_.recordCount())
        return false;
    // The reader is only moved when it stands elsewhere: a view asks cell after cell of one row,
    // and those calls skip the move.
    if (reader_.absolutePosition() != row)
        reader_.setAbsolutePosition(row);
    return reader_.hasCurrent();
}

Bookmark RecordsetModel::bookmarkAt(int row) const
{
    return positionReader(row) ? reader_.bookmark() : Bookmark();
}

int RecordsetModel::rowOf(const Bookmark& b) const
{
    if (!reader_.isOpen() || !b.isValid())
        return -1;
    try {
        reader_.setBookmark(b);
    } catch (const DbError&) {
        return -1;
    }
    return reader_.hasCurrent() ? reader_.absolutePosition() : -1;
}

int RecordsetModel::rowWith(const QStringList& fields, const QVariantList& values) const
{
    if (!reader_.isOpen() || fields.isEmpty() || fields.size() != values.size()) return -1;
    // A linear scan in which every field must equal its value by QVariant comparison, and the
    // lowest row wins: fields {"A","B"} with values {1,"x"} give the first row holding both.
    for (int r = 0; r < reader_.recordCount(); ++r) {
        if (!positionReader(r)) continue;
        bool gleich = true;
        for (int i = 0; i < fields.size() && gleich; ++i) gleich = reader_.value(fields[i]) == values[i];
        if (gleich) return r;
    }
    return -1;
}

QVariant RecordsetModel::value(int row, const QString& field) const
{
    return positionReader(row) ? reader_.value(field) : QVariant();
}

QString RecordsetModel::text(int row, const QString& field) const
{
    return positionReader(row) ? reader_.text(field) : QString();
}

void RecordsetModel::setEditable(bool on)
{
    if (editable_ == on)
        return;
    beginResetModel();
    editable_ = on;
    endResetModel();
}

int RecordsetModel::storedRowCount() const
{
    return reader_.isOpen() ? reader_.recordCount() : 0;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !reader_.isOpen())
        return 0;
    return reader_.recordCount() + (hasAddRow() ? 1 : 0);
}

void RecordsetModel::setAddRow(bool on)
{
    if (addRow_ == on)
        return;
    beginResetModel();
    addRow_ = on;
    endResetModel();
}

bool RecordsetModel::setPendingCell(int row, int column, const QVariant& value)
{
    if (column < 0 || column >= columns_.size() || row < 0 || row >= rowCount())
        return false;
    // Moving to another row writes the earlier one first; if that write is refused, this cell is
    // not taken and the earlier row stays pending.
    if (pendingRow_ >= 0 && pendingRow_ != row && !writePending())
        return false;
    pendingRow_ = row;
    pending_.insert(column, value);
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

bool RecordsetModel::writePending()
{
    if (pendingRow_ < 0)
        return true;
    const int row = pendingRow_;
    const bool neu = isAddRow(row);
    bool ok = false;
    // Any error of the write refuses it as the database's refusal does: the
    // row stays pending with what was typed, and the failure is reported.
    try {
        // Without a row writer every row is refused; the add row is passed as -1.
        ok = rowWriter_ ? rowWriter_(neu ? -1 : row, pending_) : false;
    } catch (...) {
        const DbError e = asDbError(std::current_exception());
        emit writeFailed(e.number(), e.description());
        ok = false;
    }
    if (!ok)
        return false;
    pendingRow_ = -1;
    pending_.clear();
    // A new row changes the row count, so the model is reset, which moves the add row after it; an
    // edited row is only repainted.
    if (neu)
        reload();
    else
        emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
    return true;
}

void RecordsetModel::cancelPending()
{
    if (pendingRow_ < 0)
        return;
    const int row = pendingRow_;
    pendingRow_ = -1;
    pending_.clear();
    // The guard skips the repaint when the row is gone, as the add row is once editing or the add
    // row is switched off.
    if (row < rowCount())
        emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

bool RecordsetModel::cancelPendingCell(int column)
{
    if (pendingRow_ < 0 || !pending_.contains(column))
        return false;
    const int row = pendingRow_;
    pending_.remove(column);
    // Dropping the last changed cell ends the pending row.
    if (pending_.isEmpty())
        pendingRow_ = -1;
    if (row < rowCount())
        emit dataChanged(index(row, column), index(row, column));
    return true;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_.size();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return {};
    const Column& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Pending cells show over the stored ones; a null one shows as empty text.
    if (index.row() == pendingRow_) {
        auto it = pending_.constFind(index.column());
        if (it != pending_.constEnd())
            return isNull(*it) ? QString() : it->toString();
    }
    if (!positionReader(index.row()))
        return {};
    // A display function reads whatever fields it needs from the reader, which stands on this row.
    if (c.display)
        return c.display(reader_);
    const int fi = fieldIndex_.value(index.column(), -1);
    return fi >= 0 ? reader_.text(fi) : QString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? columns_[section].caption : QVariant();
    return QVariant();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable_ && index.column() < columns_.size() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Column& c = columns_[index.column()];
    // With buffered rows the value only waits in pending_; nothing reaches the database until
    // writePending.
    if (rowBuffered_) {
        return setPendingCell(index.row(), index.column(), value);
    }
    bool ok = false;
    try {
        if (writer_) {
            ok = writer_(index.row(), c, value);
        } else {
            // The default writer moves rs_ itself, so the caller's current row changes here,
            // unlike reads.
            rs_.setAbsolutePosition(index.row());
            rs_.edit();
            try {
                rs_.setValue(c.field, value);
                rs_.update();
            } catch (...) {
                // The edit is cancelled before the error goes on, so rs_ is not left in edit mode;
                // the outer catch reports it through writeFailed.
                rs_.cancelUpdate();
                throw;
            }
            ok = true;
        }
    } catch (...) {
        const DbError e = asDbError(std::current_exception());
        emit writeFailed(e.number(), e.description());
        ok = false;
    }
    if (ok)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columns_.size() - 1));
    return ok;
}

}  // namespace db
