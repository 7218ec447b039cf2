// The feedback window's overview rows: computed groups of orders, not rows
// of a record set.
#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include "feedback/auftragsbaum.h"

namespace rueckmeldung {

// The overview's rows: computed groups, not rows of a record set.
class UebersichtModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // All rows are replaced in one reset, so attached views and proxies drop every index and
    // mapping and read the model anew.
    void setRows(QVector<UebersichtZeile> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QVector<UebersichtZeile>& rows() const { return rows_; }
    // This is a flat table: a valid parent has no children, and every row has the 6 columns that
    // headerData names.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 6; }
    // Precondition: row lies in 0..rowCount()-1, because it is not checked. Columns 1 to 3 pass
    // their counts to ZahlText as double. A column outside 0..5 yields an empty string.
    QString text(int row, int col) const
    {
        const UebersichtZeile& z = rows_[row];
        switch (col) {
        case 0: return z.name;
        case 1: return ZahlText(double(z.anzahl));
        case 2: return ZahlText(double(z.zurueck));
        case 3: return ZahlText(double(z.befunde));
        case 4: return ZahlText(z.zeit);
        // A total row (gesamt) shows no planned date.
        case 5: return z.gesamt ? QString() : z.datum;
        }
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        if (role == Qt::DisplayRole) return text(i.row(), i.column());
        // The name and count columns are left-aligned; all other columns are centred.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(i.column() <= 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char* h[] = {"Name", "Anzahl", "Zurückgemeldet", "Befunde", "Arbeitszeit", "Geplant am"};
        // Only the 6 horizontal display headers are supplied here; every other orientation, role
        // or section goes to the base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 6) return QString::fromUtf8(h[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    QVector<UebersichtZeile> rows_;
};

}  // namespace rueckmeldung
