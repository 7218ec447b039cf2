// What the user chose in a grid over a record set, kept across a command
// that another program's change may refuse. After a refused write or delete
// the window reads its rows anew; the grid then stands on the record the
// user chose, found again where it stands now (db::Recordset::keyNow: its
// key, or its new key when only the key changed), or on no row. Never on a
// neighbour: a second try of the same command touches only what the user
// chose.
//
//   core::Gewaehlt wahl = core::Gewaehlt::vonZeile(model, zeile);   // before the question
//   … the write, refused …
//   wahl.nachDerWeigerung();
//   model.setRecordset(neuGelesen);
//   wahl.wiederherstellen(*grid, model);
//
// Several marked rows: each one's Gewaehlt, and the current row's; the marks
// go back on the records found again, the current row with them (see
// markierteWiederherstellen).
#pragma once

#include <QStringList>
#include <QVariantList>
#include <optional>

#include "db/recordset.h"

class QAbstractItemView;

namespace db {
class RecordsetModel;
}

namespace core {

class Gewaehlt {
public:
    Gewaehlt() = default;
    // The record the model shows in row (its key fields and where it is now
    // are asked when a write was refused, see nachDerWeigerung).
    static Gewaehlt vonZeile(const db::RecordsetModel& model, int zeile);
    // Where the record stands now, read once after the refusal and before
    // the rows are read anew (the record set still holds the row as read).
    void nachDerWeigerung();
    // What a write meets now, as nachDerWeigerung found it: 0 when the row
    // still holds the record as read, db::errRecordDeleted when it is gone
    // and no row holds its key, else db::errRecordChanged.
    int fehler() const { return fehler_; }
    // Whether it names a record (it was taken from a row of the model).
    bool gueltig() const { return !felder_.isEmpty(); }
    // The view's current row: the record's row in the model as read anew,
    // or no row (current index and marks cleared). True when it was found.
    bool wiederherstellen(QAbstractItemView& view, const db::RecordsetModel& model) const;
    // The key the record holds now; empty when it is gone or cannot be told.
    const std::optional<QVariantList>& schluessel() const { return jetzt_; }
    const QStringList& felder() const { return felder_; }

private:
    db::Recordset zeile_;   // a cursor on the row as read
    QStringList felder_;
    std::optional<QVariantList> jetzt_;
    int fehler_ = 0;
};

// After a refused command on several marked rows, the rows read anew: the
// marks go back on the marked records found again (nachDerWeigerung of
// each), the others' marks are dropped. The current row is the current
// record when it is one of them and found again, else the first marked
// record found again, else no row: never a row the user did not mark, so
// that the command given again touches only what the user chose. Returns
// the number of marks put back.
int markierteWiederherstellen(QAbstractItemView& view, const db::RecordsetModel& model, const QList<Gewaehlt>& markiert,
                              const Gewaehlt& aktuell);

// The row of the model whose fields hold key, or none: the view's current
// row is set to it (its marks dropped), or cleared.
bool aufSchluesselStellen(QAbstractItemView& view, const db::RecordsetModel& model, const QStringList& felder,
                          const std::optional<QVariantList>& key);

}  // namespace core
