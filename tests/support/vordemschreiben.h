// Something that happens between a command's first look at a row and its
// write: another program changes rows just before the command's transaction
// takes its lock. It runs once, as the first "BEGIN IMMEDIATE" on the
// connection begins after a statement that contains nach (so a transaction
// of the command's earlier steps does not set it off), with no lock held,
// so that the other program's write is not kept waiting.
//
//   qortest::VorDemSchreiben dazwischen(*db::Database::program(), "FROM [ProtokollKopf]", [&] { … });
//   … the command …
//   QVERIFY(dazwischen.getan());
#pragma once

#include <sqlite3.h>

#include <QString>
#include <functional>

#include "db/database.h"

namespace qortest {

class VorDemSchreiben {
public:
    VorDemSchreiben(db::Database& d, QString nach, std::function<void()> tun)
        : handle_(d.handle()), nach_(std::move(nach)), tun_(std::move(tun))
    {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &VorDemSchreiben::anweisung, this);
    }
    ~VorDemSchreiben() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    VorDemSchreiben(const VorDemSchreiben&) = delete;
    VorDemSchreiben& operator=(const VorDemSchreiben&) = delete;

    // Whether the transaction began (and tun ran, once).
    bool getan() const { return getan_; }

private:
    static int anweisung(unsigned, void* selbst, void* stmt, void*)
    {
        auto* v = static_cast<VorDemSchreiben*>(selbst);
        if (v->getan_) return 0;
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        if (!v->gesehen_) {
            v->gesehen_ = sql.contains(v->nach_, Qt::CaseInsensitive);
        } else if (sql.startsWith(QLatin1String("BEGIN IMMEDIATE"), Qt::CaseInsensitive) && sqlite3_get_autocommit(v->handle_)) {
            v->getan_ = true;
            v->tun_();
        }
        return 0;
    }

    sqlite3* handle_;
    QString nach_;
    std::function<void()> tun_;
    bool gesehen_ = false;
    bool getan_ = false;
};

}  // namespace qortest
