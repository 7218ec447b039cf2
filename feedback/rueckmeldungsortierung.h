// The sort of the feedback window's two lists (orders and overview): by the
// texts the rows show, with the texts of a column read once per sort.
//
// The base class asks the model for both texts at every comparison, and a
// week of 20,000 orders made that the larger part of opening the window. The
// texts are read at the first comparison of a sort and kept until the
// model's rows change.
//
// The base class maps and sorts the rows of a reset model inside the model's
// own signal (a view asks for the row count), so the texts are forgotten when
// the model announces a change and again when it reports it, by connections
// made before the base class makes its own; and a comparison that finds the
// texts of another number of rows than the model has reads them again. A
// list that grows or shrinks is never sorted by the texts of the one before.
#pragma once

#include <QList>
#include <QSortFilterProxyModel>
#include <vector>

namespace rueckmeldung {

class RueckmeldungSortierung : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSourceModel(QAbstractItemModel* quelle) override;

protected:
    bool lessThan(const QModelIndex& links, const QModelIndex& rechts) const override;

private:
    void vergessen();

    mutable int spalte_ = -1;   // the column whose texts schluessel_ holds
    mutable int rolle_ = Qt::DisplayRole;
    mutable std::vector<QVariant> schluessel_;
    QList<QMetaObject::Connection> verbindungen_;
};

// A list's new rows are sorted by the proxy as it maps them, by the column and
// order of its last sort; it is asked to sort again only for others (a second
// sort of 20,000 rows would cost as much as the first).
void sortiertHalten(QSortFilterProxyModel* proxy, int column, Qt::SortOrder order);

}  // namespace rueckmeldung
