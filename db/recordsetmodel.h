#pragma once

// A table model over a record set: the grids of the program (protocol grid,
// order lists, overviews, statistics lists, import tables) show their record
// set through this model instead of filling widget items by hand.
//
// The model reads through its own clone of the record set, so painting never
// moves the caller's current row. Rows are in the record set's order; row r
// is absolute position r.

#include <QAbstractTableModel>
#include <QMap>
#include <QVector>
#include <functional>

#include "db/recordset.h"

namespace db {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;                     // field of the record set ("" for a computed column)
        QString caption;                   // header text
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool editable = false;
        // Optional: the shown text of a cell from the row (the reader positioned on it).
        std::function<QString(const Recordset& row)> display = {};
    };

    explicit RecordsetModel(QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return columns_; }
    int columnOfField(const QString& field) const;   // -1 when not shown

    // Shows the rows of rs (the model keeps a clone for reading; rs itself stays the caller's).
    void setRecordset(const Recordset& rs);
    const Recordset& recordset() const { return rs_; }
    Recordset& recordset() { return rs_; }

    // Re-reads the record set (requery) and resets the view.
    void requery();
    // Tells the views that rows were added, changed or deleted through the record set.
    void reload();

    Bookmark bookmarkAt(int row) const;
    int rowOf(const Bookmark& b) const;            // -1 when not found
    // The row whose fields hold the values (a key), -1 when none does.
    int rowWith(const QStringList& fields, const QVariantList& values) const;
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;

    // Writes one cell. The default writer edits the row of the record set and
    // updates it; a window can set its own (e.g. with its row rules).
    using Writer = std::function<bool(int row, const Column& column, const QVariant& value)>;
    void setWriter(Writer w) { writer_ = std::move(w); }
    void setEditable(bool on);
    bool isEditable() const { return editable_; }

    // Row editing as a data grid does it. With buffered rows, a cell change is
    // kept for its row (the pending row) until the row is written by the row
    // writer (writePending) or dropped (cancelPending); the pending cells show
    // in place of the stored ones. With the add row, an empty row after the
    // last one takes a new row while the model is editable.
    // The row writer gets the row (-1 for the add row) and the changed cells
    // by column; it returns false when the row is refused (it stays pending).
    using RowWriter = std::function<bool(int row, const QMap<int, QVariant>& cells)>;
    void setRowWriter(RowWriter w) { rowWriter_ = std::move(w); }
    void setRowBuffered(bool on) { rowBuffered_ = on; }
    void setAddRow(bool on);
    bool hasAddRow() const { return addRow_ && editable_; }
    bool isAddRow(int row) const { return hasAddRow() && row == storedRowCount(); }
    int storedRowCount() const;                    // rows of the record set, without the add row
    bool hasPending() const { return pendingRow_ >= 0; }
    int pendingRow() const { return pendingRow_; }  // -1 when none
    const QMap<int, QVariant>& pendingCells() const { return pending_; }
    // Sets a cell of the pending row, starting it on row; another pending row
    // is written first (false when it is refused).
    bool setPendingCell(int row, int column, const QVariant& value);
    // Writes the pending row; true when nothing was pending or it was written.
    // A written new row ends the add row (the model is reset).
    bool writePending();
    void cancelPending();
    // Drops the pending change of one cell; the row stays pending while
    // other cells of it are changed. False when the cell had no change.
    bool cancelPendingCell(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A write was refused by the database; the cell keeps its stored value.
    void writeFailed(int errorNumber, const QString& description);

private:
    bool positionReader(int row) const;

    QVector<Column> columns_;
    QVector<int> fieldIndex_;   // per column, index in the record set or -1
    Recordset rs_;
    mutable Recordset reader_;
    Writer writer_;
    bool editable_ = false;
    RowWriter rowWriter_;
    bool rowBuffered_ = false;
    bool addRow_ = false;
    int pendingRow_ = -1;
    QMap<int, QVariant> pending_;
};

}  // namespace db
