// A data control: a record source (table name or SELECT with "?" values), a
// record-set type and the record set it opens on refresh.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "db/database.h"
#include "db/recordset.h"

namespace db {

class DataControl {
public:
    DataControl() = default;
    explicit DataControl(QString recordSource, RecordsetType type = RecordsetType::Dynaset,
                         std::shared_ptr<Database> database = {});

    // The database; without one set, the program's database.
    std::shared_ptr<Database> database() const;
    void setDatabase(std::shared_ptr<Database> database);

    const QString& recordSource() const { return source_; }
    const QVariantList& parameters() const { return params_; }
    void setRecordSource(const QString& source, const QVariantList& params = {});

    RecordsetType recordsetType() const { return type_; }
    void setRecordsetType(RecordsetType type) { type_ = type; }

    // When the record sets it opens read their rows (see Fetch); on opening
    // unless set otherwise.
    Fetch fetch() const { return fetch_; }
    void setFetch(Fetch fetch) { fetch_ = fetch; }

    // Queries the record source anew and puts the record set on its first row;
    // the old rows are let go before the new ones are read.
    void refresh();
    // The current record set; opened by a first refresh when there is none.
    Recordset& recordset();
    bool hasRecordset() const { return rs_.isOpen(); }
    // Drops a change begun on the record set's row (an add or an edit whose
    // update failed), so that the next command starts clean.
    void cancelPendingEdit() noexcept;

    // What a command may change on the control: its record source, its
    // record-set type and its record set with its rows and current row (a
    // second cursor, which stays open when the command closes the control's
    // record set). A command that fails puts it back with restore, leaving
    // the control as it was before the command.
    struct State {
        QString source;
        QVariantList params;
        RecordsetType type = RecordsetType::Dynaset;
        Recordset rs;
    };
    State state() const;
    void restore(const State& state);

private:
    QString source_;
    QVariantList params_;
    RecordsetType type_ = RecordsetType::Dynaset;
    Fetch fetch_ = Fetch::OnOpen;
    std::shared_ptr<Database> db_;
    Recordset rs_;
};

}  // namespace db
