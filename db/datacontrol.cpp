#include "db/datacontrol.h"

namespace db {

DataControl::DataControl(QString recordSource, RecordsetType type, std::shared_ptr<Database> database)
    : source_(std::move(recordSource)), type_(type), db_(std::move(database))
{
}

std::shared_ptr<Database> DataControl::database() const
{
    return db_ ? db_ : Database::program();
}

void DataControl::setDatabase(std::shared_ptr<Database> database)
{
    db_ = std::move(database);
}

void DataControl::setRecordSource(const QString& source, const QVariantList& params)
{
    source_ = source;
    params_ = params;
}

void DataControl::refresh()
{
    // A new record set replaces the old one; a handle taken before keeps the
    // old rows until it is closed. The source is checked before the old rows
    // go, and the rows are read before the new set takes the old one's place,
    // so that a failing refresh leaves the old record set in place.
    Recordset neu = database()->openRecordset(source_, type_, params_, Fetch::WhenNeeded);
    if (fetch_ == Fetch::OnOpen) (void)neu.recordCount();
    rs_ = neu;
}

void DataControl::cancelPendingEdit() noexcept
{
    try {
        if (rs_.isOpen() && rs_.editMode() != EditMode::None) rs_.cancelUpdate();
    } catch (...) {
    }
}

DataControl::State DataControl::state() const
{
    return {source_, params_, type_, rs_.isOpen() ? rs_.duplicate() : Recordset()};
}

void DataControl::restore(const State& state)
{
    source_ = state.source;
    params_ = state.params;
    type_ = state.type;
    rs_ = state.rs;
}

Recordset& DataControl::recordset()
{
    if (!rs_.isOpen()) refresh();
    return rs_;
}

}  // namespace db
