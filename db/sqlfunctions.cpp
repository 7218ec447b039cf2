#include "db/sqlfunctions.h"

#include <QByteArray>
#include <QString>

// Built into the program, this file calls SQLite directly; built as the
// loadable extension, it calls SQLite through the table the loading program
// hands over.
#ifdef QOR_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include "db/textcompare.h"

namespace db {

namespace {

int collateNoCaseDe(void*, int na, const void* a, int nb, const void* b)
{
    return compareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p ? p : "", sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const char* tag, const QString& pattern)
{
    const QByteArray msg = QByteArray(tag) + pattern.toUtf8();
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
}

void deletePattern(void* p)
{
    delete static_cast<LikePattern*>(p);
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text [, escape]) as SQLite calls it for "text LIKE pattern".
    // The program's wildcards have no escape character: "[*]" stands for a
    // plain "*". An ESCAPE clause is refused rather than ignored.
    if (argc == 3) {
        resultError(ctx, kEscapeErrorTag, argText(argv[0]));
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The prepared pattern is kept while the statement runs with the same one.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        const QString text = argText(argv[0]);
        try {
            pattern = new LikePattern(text);
        } catch (const PatternError&) {
            resultError(ctx, kPatternErrorTag, text);
            return;
        }
        sqlite3_set_auxdata(ctx, 0, pattern, deletePattern);
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            // Not kept (the pattern is not a constant): match with a fresh one.
            sqlite3_result_int(ctx, likeMatch(argText(argv[1]), text) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, pattern->matches(argText(argv[1])) ? 1 : 0);
}

void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, upperText(argText(argv[0])));
}

void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]).toLower());
}

}  // namespace

int registerSqlFunctions(sqlite3* db)
{
    const int enc = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collateNoCaseDe, nullptr);
    for (int n : {2, 3})
        if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", n, enc, nullptr, likeFunc, nullptr, nullptr, nullptr);
    for (const char* n : {"upper", "ucase"})
        if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, n, 1, enc, nullptr, upperFunc, nullptr, nullptr, nullptr);
    for (const char* n : {"lower", "lcase"})
        if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, n, 1, enc, nullptr, lowerFunc, nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace db

#ifdef QOR_SQLITE_EXTENSION
// Entry point for ".load libqorsqlite" and sqlite3_load_extension.
extern "C" __attribute__((visibility("default"))) int sqlite3_qorsqlite_init(sqlite3* db, char** errMsg,
                                                                            const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    (void)errMsg;
    return db::registerSqlFunctions(db);
}
#endif
