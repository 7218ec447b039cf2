/*
 * Caches the sort keys of one source column so that a sort reads each row's data once instead of
 * at every comparison. setSourceModel ties the cache to the source: it cuts the old connections,
 * empties the cache, and connects the source's change signals to vergessen before the base class
 * connects its own. lessThan rebuilds the cache lazily whenever the column, the sort role or the
 * row count no longer match, and vergessen marks it stale. sortiertHalten asks a proxy to sort
 * only when its column or order differ from the ones wanted.
 */
#include "feedback/rueckmeldungsortierung.h"

namespace rueckmeldung {

void RueckmeldungSortierung::setSourceModel(QAbstractItemModel* quelle)
{
    // Connections to a previous source are cut first, so that its signals can no longer empty the
    // cache built for this one.
    for (const QMetaObject::Connection& c : std::as_const(verbindungen_)) disconnect(c);
    verbindungen_.clear();
    // Emptied even for a null source, because keys read from the old model must never order the
    // rows of a new one.
    vergessen();
    if (quelle) {
        // One handler serves every signal: any structural or data change only empties the cache,
        // and the next comparison rebuilds it.
        const auto weg = [this] { vergessen(); };
        using M = QAbstractItemModel;
        verbindungen_ = {
            connect(quelle, &M::modelAboutToBeReset, this, weg),    connect(quelle, &M::modelReset, this, weg),
            connect(quelle, &M::layoutAboutToBeChanged, this, weg), connect(quelle, &M::layoutChanged, this, weg),
            connect(quelle, &M::rowsAboutToBeInserted, this, weg),  connect(quelle, &M::rowsInserted, this, weg),
            connect(quelle, &M::rowsAboutToBeRemoved, this, weg),   connect(quelle, &M::rowsRemoved, this, weg),
            connect(quelle, &M::rowsAboutToBeMoved, this, weg),     connect(quelle, &M::rowsMoved, this, weg),
            connect(quelle, &M::columnsAboutToBeInserted, this, weg), connect(quelle, &M::columnsAboutToBeRemoved, this, weg),
            connect(quelle, &M::columnsAboutToBeMoved, this, weg),  connect(quelle, &M::dataChanged, this, weg),
        };
    }
    // The base call comes last, so the connections above run before the base class's own. The
    // cache is therefore already empty when the base class re-sorts inside a source signal.
    QSortFilterProxyModel::setSourceModel(quelle);
}

// The indexes are source indexes, so their rows index schluessel_ directly. Example: a source of 3
// rows sorted by column 2 fills schluessel_ with the 3 values of column 2 at the first comparison
// and sets spalte_ to 2. Every later comparison in that sort only looks the values up.
bool RueckmeldungSortierung::lessThan(const QModelIndex& links, const QModelIndex& rechts) const
{
    const QAbstractItemModel* quelle = sourceModel();
    const int n = quelle->rowCount();
    // A mismatch in column, role or size means the keys are stale. The size test also catches rows
    // that were added or removed without any connected signal.
    if (spalte_ != links.column() || rolle_ != sortRole() || schluessel_.size() != size_t(n)) {
        schluessel_.assign(size_t(n), QVariant());
        for (int r = 0; r < n; ++r) schluessel_[size_t(r)] = quelle->index(r, links.column()).data(sortRole());
        spalte_ = links.column();
        rolle_ = sortRole();
    }
    const size_t li = size_t(links.row()), ri = size_t(rechts.row());
    // A row beyond the cached range falls back to the base class's comparison.
    if (li >= schluessel_.size() || ri >= schluessel_.size()) return QSortFilterProxyModel::lessThan(links, rechts);
    const QVariant& l = schluessel_[li];
    const QVariant& r = schluessel_[ri];
    // Two strings are compared using the proxy's case sensitivity. Any other pair goes through
    // QVariant::compare, where equal or unordered values both count as not less.
    if (l.metaType().id() == QMetaType::QString && r.metaType().id() == QMetaType::QString)
        return QString::compare(l.toString(), r.toString(), sortCaseSensitivity()) < 0;
    return QVariant::compare(l, r) == QPartialOrdering::Less;
}

void RueckmeldungSortierung::vergessen()
{
    // -1 never equals a real column, so the next comparison rebuilds the cache even when the row
    // count still matches.
    spalte_ = -1;
    schluessel_.clear();
}

void sortiertHalten(QSortFilterProxyModel* proxy, int column, Qt::SortOrder order)
{
    if (proxy->sortColumn() != column || proxy->sortOrder() != order) proxy->sort(column, order);
}

}  // namespace rueckmeldung
