// Prepared statements kept by the connection, for the exchange loops that
// run one statement many thousand times.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include "db/database.h"

namespace exchange {

// The current row of a stepped statement, every value as text or Null.
inline QVariantList ZeileAlsText(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    QVariantList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(st, i) == SQLITE_NULL)
            r << QVariant();
        else
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    }
    return r;
}

// Runs sql (one statement, "?" placeholders) with the values bound.
inline void Ausfuehren(db::Database& db, const QString& sql, const QVariantList& werte)
{
    sqlite3_stmt* st = db.cachedStatement(sql);
    db.bind(st, werte);
    db.stepDone(st, sql);
    sqlite3_reset(st);
}

// The rows of a SELECT, every value as text or Null.
inline QList<QVariantList> Abfragen(db::Database& db, const QString& sql, const QVariantList& werte)
{
    sqlite3_stmt* st = db.cachedStatement(sql);
    db.bind(st, werte);
    QList<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows << ZeileAlsText(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) db.throwError(rc, sql);
    return rows;
}

}  // namespace exchange
