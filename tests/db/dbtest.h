// Helpers of the database layer's tests: a scratch database with a table
// "T" (Name, a unique key of 10 characters; Info; Nr), its rows, a column
// read through a record set.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/recordset.h"
#include "db/schema.h"

namespace dbtest {

using namespace db;

inline std::shared_ptr<Database> scratch(QTemporaryDir& dir)
{
    auto d = Database::create(dir.filePath(QStringLiteral("t.mdb")));
    d->createTable(TableDef{QStringLiteral("T"),
                            {FieldDef{QStringLiteral("Name"), FieldType::Text, 10, true},
                             FieldDef{QStringLiteral("Info"), FieldType::Memo, 0, true},
                             FieldDef{QStringLiteral("Nr"), FieldType::Long, 4, true}},
                            {IndexDef{QStringLiteral("T_Name"), {QStringLiteral("Name")}, true}}});
    return d;
}

inline QStringList column(Recordset rs, const QString& field)
{
    QStringList out;
    if (rs.recordCount() == 0) return out;
    rs.moveFirst();
    while (!rs.eof()) {
        out << rs.text(field);
        rs.moveNext();
    }
    return out;
}

inline void insertNames(Database& d, const QStringList& names)
{
    for (const QString& n : names) d.execute(QStringLiteral("INSERT INTO [T] ([Name]) VALUES (?)"), {n});
}

}  // namespace dbtest
