#include "db/recordsetmodel.h"

#include "db/dberror.h"

namespace db {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setColumns(const QVector<Column>& columns)
{
    beginResetModel();
    columns_ = columns;
    fieldIndex_.clear();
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
    rs_ = rs;
    reader_ = rs_.isOpen() ? rs_.clone() : Recordset();
    fieldIndex_.clear();
    for (const Column& c : columns_)
        fieldIndex_.append(rs_.isOpen() && !c.field.isEmpty() ? rs_.fieldIndex(c.field) : -1);
    endResetModel();
}

void RecordsetModel::requery()
{
    beginResetModel();
    if (rs_.isOpen()) {
        rs_.requery();
        reader_ = rs_.clone();
    }
    endResetModel();
}

void RecordsetModel::reload()
{
    beginResetModel();
    if (rs_.isOpen())
        reader_ = rs_.clone();
    endResetModel();
}

bool RecordsetModel::positionReader(int row) const
{
    if (!reader_.isOpen() || row < 0 || row >= reader_.recordCount())
        return false;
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

void RecordsetModel::setAddRow(bool on)
{
    if (addRow_ == on)
        return;
    beginResetModel();
    addRow_ = on;
    endResetModel();
}

bool RecordsetModel::isAddRow(int row) const
{
    return addRow_ && editable_ && reader_.isOpen() && row == reader_.recordCount();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !reader_.isOpen())
        return 0;
    return reader_.recordCount() + (addRow_ && editable_ ? 1 : 0);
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
    if (!positionReader(index.row()))
        return {};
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
    const bool adding = isAddRow(index.row());
    bool ok = false;
    try {
        if (writer_) {
            ok = writer_(index.row(), c, value);
        } else {
            if (adding)
                rs_.addNew();
            else {
                rs_.setAbsolutePosition(index.row());
                rs_.edit();
            }
            try {
                rs_.setValue(c.field, value);
                rs_.update();
            } catch (...) {
                rs_.cancelUpdate();
                throw;
            }
            ok = true;
        }
    } catch (const DbError& e) {
        emit writeFailed(e.number(), e.description());
        ok = false;
    }
    if (ok && adding && reader_.recordCount() > index.row()) {
        // The new record stands where the empty row was; a new empty row follows.
        beginInsertRows(QModelIndex(), index.row() + 1, index.row() + 1);
        endInsertRows();
    }
    if (ok)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columns_.size() - 1));
    return ok;
}

}  // namespace db
