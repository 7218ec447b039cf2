// The recording window's order set, read as it is needed: the orders of a
// filter in the order Name, IdentNr, LaufendeNummer (Null before any text,
// equal keys by their row; the index over the three keys serves it), counted and stepped through by queries; only the
// current order is read, as an editable record set of one row. Opening,
// moving and finding cost the same whatever the number of orders.
#pragma once

#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "db/recordset.h"
#include "repairorders/erfassung.h"

namespace erfassung {

class AuftragsFolge {
public:
    // The set of the condition (AuftraegeBedingung), standing on its first order.
    void oeffnen(const std::shared_ptr<db::Database>& d, const Abfrage& bedingung);
    bool isOpen() const { return db_ != nullptr; }

    int recordCount() const;
    // On an order (not before the first, after the last or on a deleted one).
    bool hasCurrent() const;
    bool bof() const { return lage_ == Lage::Bof; }
    bool eof() const { return lage_ == Lage::Eof; }
    void moveFirst();
    void moveLast();
    // From the current order (or the one just deleted) to the next or the
    // previous one; past the end after the last, before the first.
    void moveNext();
    void movePrevious();
    // To the first order of the set, in its order, meeting the criterion, a
    // fixed text over the order's fields with "?" for each value; false and
    // no move when none does.
    bool findFirst(const QString& kriterium, const QVariantList& werte);
    // Stands on no order (before the first), as after a refused command
    // whose order is no longer found.
    void keinAuftrag();

    // The current order, for its fields, editing and deleting; an empty
    // record set of the same fields when there is none.
    db::Recordset& zeile() { return zeile_; }
    QString text(const QString& feld) const;
    // The changes of the current order go to the order found by its key:
    // meanwhile another program may have deleted it (errRecordDeleted) or
    // changed it (errRecordChanged: its row holds another order, its key
    // another value); then nothing is written and that number returned, else
    // 0. Stores the fields schreiben sets (on the row in edit mode).
    int speichern(const std::function<void(db::Recordset&)>& schreiben);
    // Deletes the current order, found by its key; the set then stands on no
    // order until a move, also when the order was gone already
    // (errRecordDeleted returned). An order another program changed is not
    // deleted and stays current (errRecordChanged returned). 0 when deleted.
    int deleteRow();
    // The key of the current order (or of the one just deleted).
    Schluessel schluessel() const;
    // The same, its values as stored (a Null as Null).
    const QVariantList& schluesselWerte() const { return schluessel_; }
    // After a write of the current order was refused: the key its record
    // holds now (Recordset::keyNow), when it is found. The set stays on the
    // row as read, so that the write given again is refused again; the
    // moves go on from the record where it stands now, not from its old key,
    // which another order may hold now.
    void nachDerWeigerung(const std::optional<QVariantList>& jetzt);

private:
    enum class Lage { Bof, Row, Eof };
    void lade(qint64 rowid, Lage sonst);
    qint64 erste(const QString& zusatz, const QVariantList& werte, bool absteigend) const;

    std::shared_ptr<db::Database> db_;
    QString where_;
    QVariantList params_;
    db::Recordset zeile_;
    qint64 rowid_ = -1;
    QVariantList schluessel_;   // the keys of the current or the deleted order, for the next move
    qint64 rowidSchluessel_ = -1;
    bool geloescht_ = false;
    Lage lage_ = Lage::Bof;
    mutable int anzahl_ = -1;
};

}  // namespace erfassung
