/*
 * Takes the record a model row shows as its own cursor with its key fields and key values, then
 * sets a view's current row and marks back onto the records found by key in the model read anew.
 * vonZeile runs before the command and nachDerWeigerung after the refusal; then wiederherstellen
 * or markierteWiederherstellen runs.
 */
#include "core/gewaehlt.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "db/dberror.h"
#include "db/recordsetmodel.h"

namespace core {

namespace {

// No current row and no marks. Set through the view, so that it stays so
// when the view next takes the focus (a view that never had its current
// index set gives the focus to its first row, a neighbour).
void keineZeile(QAbstractItemView& view)
{
    view.setCurrentIndex(QModelIndex());
    if (QItemSelectionModel* sel = view.selectionModel()) {
        sel->clearSelection();
        // The Clear flag drops the selection model's current index without selecting anything.
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
}

}  // namespace

Gewaehlt Gewaehlt::vonZeile(const db::RecordsetModel& model, int zeile)
{
    Gewaehlt g;
    const db::Bookmark b = model.bookmarkAt(zeile);
    // An invalid bookmark or a closed record set gives an empty Gewaehlt: gueltig is false, no key
    // is set, and restoring finds no row.
    if (!b.isValid() || !model.recordset().isOpen()) return g;
    g.zeile_ = model.recordset().duplicate();
    g.zeile_.setBookmark(b);
    g.felder_ = g.zeile_.keyFields();
    QVariantList k;
    for (const QString& f : std::as_const(g.felder_)) k << g.zeile_.value(f);
    // The key starts as read, so wiederherstellen can find the row even when nachDerWeigerung was
    // never called.
    g.jetzt_ = k;
    return g;
}

void Gewaehlt::nachDerWeigerung()
{
    // Defaults to gone with no key; only a cursor still standing on its row replaces both with
    // keyNow and changedSinceRead.
    jetzt_.reset();
    fehler_ = db::errRecordDeleted;
    if (!zeile_.isOpen() || !zeile_.hasCurrent()) return;
    jetzt_ = zeile_.keyNow();
    fehler_ = zeile_.changedSinceRead();
}

bool Gewaehlt::wiederherstellen(QAbstractItemView& view, const db::RecordsetModel& model) const
{
    return aufSchluesselStellen(view, model, felder_, jetzt_);
}

bool aufSchluesselStellen(QAbstractItemView& view, const db::RecordsetModel& model, const QStringList& felder,
                          const std::optional<QVariantList>& key)
{
    // With no key the row is -1, and the view is cleared rather than left on any other row.
    const int zeile = key ? model.rowWith(felder, *key) : -1;
    QItemSelectionModel* sel = view.selectionModel();
    if (zeile < 0) {
        keineZeile(view);
        return false;
    }
    // Keeps the view's current column; a column of -1, when nothing is current, becomes 0.
    const QModelIndex i = model.index(zeile, std::max(0, view.currentIndex().column()));
    if (sel)
        sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        view.setCurrentIndex(i);
    view.scrollTo(i);
    return true;
}

int markierteWiederherstellen(QAbstractItemView& view, const db::RecordsetModel& model, const QList<Gewaehlt>& markiert,
                              const Gewaehlt& aktuell)
{
    QItemSelectionModel* sel = view.selectionModel();
    const int spalte = std::max(0, view.currentIndex().column());
    const auto zeileVon = [&model](const Gewaehlt& g) {
        return g.gueltig() && g.schluessel() ? model.rowWith(g.felder(), *g.schluessel()) : -1;
    };
    QList<int> zeilen;
    for (const Gewaehlt& g : markiert)
        if (const int z = zeileVon(g); z >= 0 && !zeilen.contains(z)) zeilen << z;
    keineZeile(view);
    if (zeilen.isEmpty()) return 0;
    int aktuelleZeile = zeileVon(aktuell);
    // When the current record is not found among the marks, the first found mark becomes current.
    if (!zeilen.contains(aktuelleZeile)) aktuelleZeile = zeilen.first();
    const QModelIndex i = model.index(aktuelleZeile, spalte);
    if (sel) {
        // NoUpdate moves the current index without marking it, so only the loop below sets marks.
        sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        for (int z : std::as_const(zeilen))
            sel->select(model.index(z, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        view.setCurrentIndex(i);
    }
    view.scrollTo(i);
    return int(zeilen.size());
}

}  // namespace core
