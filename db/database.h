// The database engine: one SQLite file per database, opened by absolute path,
// with the engine's semantics the program relies on (case-insensitive text,
// the LIKE wildcards, field sizes, error numbers, exclusive use).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "db/dberror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Recordset;

enum class RecordsetType { Table = 0, Dynaset = 1, Snapshot = 2 };

// When a record set reads its rows: on opening (a snapshot is then a copy of
// that moment), or when a row is first needed (moving, a count, a find, a
// value); the columns are known from the opening on either way.
enum class Fetch { OnOpen, WhenNeeded };

enum class FieldType { Text, Memo, Boolean, Long, Double, Other };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 50;                 // characters, for Text
    bool allowZeroLength = true;   // the empty text is a value of its own
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// Null is an invalid QVariant; an empty QString is the empty text.
inline bool isNull(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
};

// A cached statement (Database::cachedStatement) taken for one use: reset
// when the scope ends, however it ends, so that its next use starts afresh.
class AnweisungInGebrauch {
public:
    explicit AnweisungInGebrauch(sqlite3_stmt* s) : s_(s) {}
    ~AnweisungInGebrauch();
    AnweisungInGebrauch(const AnweisungInGebrauch&) = delete;
    AnweisungInGebrauch& operator=(const AnweisungInGebrauch&) = delete;

private:
    sqlite3_stmt* s_;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    using Options = OpenOptions;

    // Opens an existing database; never creates a file. Errors: 3024 missing,
    // 3343 not a database, 3045 in use (exclusively held elsewhere), 3051 no right.
    static std::shared_ptr<Database> open(const QString& path, OpenOptions options = OpenOptions());
    // Creates a new, empty database; refuses an existing file (3204).
    static std::shared_ptr<Database> create(const QString& path);

    // The connection shared by every data control of this process for a file.
    static std::shared_ptr<Database> shared(const QString& path);
    // The program's database "QOR.mdb" (see setProgramDatabasePath).
    static std::shared_ptr<Database> program();
    static void setProgramDatabasePath(const QString& path);
    static QString programDatabasePath();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // SQL with "?" placeholders; values are always bound.
    void execute(const QString& sql, const QVariantList& params = {});
    int rowsAffected() const { return changes_; }
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> query(const QString& sql, const QVariantList& params = {});
    // The same rows through the connection's prepared-statement cache: for a
    // SELECT run many times with different values.
    QList<QVariantList> queryCached(const QString& sql, const QVariantList& params = {});

    // A record source is a table name or a SELECT text with "?" placeholders.
    Recordset openRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset,
                            const QVariantList& params = {}, Fetch fetch = Fetch::OnOpen);

    QStringList tableNames();
    // Tables are found by name without regard to case, umlauts included:
    // the stored name of the table called name, empty when there is none.
    QString storedTableName(const QString& name);
    bool tableExists(const QString& name);
    TableDef tableDef(const QString& name);
    void createTable(const TableDef& def);
    void createIndex(const QString& table, const IndexDef& index);
    void dropTable(const QString& name);

    // A mark of what the database holds. Two equal marks taken one after
    // the other mean that no row and no table changed in between, through
    // this connection or any other (another window's, another program's),
    // and that no change was taken back. Taking one reads the database:
    // while another program holds it, it fails as any read does.
    struct Stand {
        qint64 fremd = -1;    // commits of other connections
        qint64 eigen = -1;    // rows changed through this connection
        qint64 schema = -1;   // tables and indexes
        qint64 zurueck = -1;  // transactions and savepoints rolled back here
        bool operator==(const Stand& o) const
        {
            return fremd == o.fremd && eigen == o.eigen && schema == o.schema && zurueck == o.zurueck;
        }
        bool operator!=(const Stand& o) const { return !(*this == o); }
    };
    Stand stand();
    // The same without throwing: false when it could not be read.
    bool standLesen(Stand& s) noexcept;

    // Transactions nest; an inner level is a savepoint.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionLevel() const { return transLevel_; }
    // Internal: what a record set puts back in the rows it holds when the
    // transaction in which it changed them is rolled back, so that its rows
    // show what the database holds again. Kept only inside a transaction.
    void onRollback(std::function<void()> undo);

    // A table or field name, validated and bracketed for SQL text.
    static QString quoteName(const QString& name);

    // Internal: access for the record sets.
    sqlite3* handle() const { return db_; }
    sqlite3_stmt* cachedStatement(const QString& sql);
    [[noreturn]] void throwError(int rc, const QString& context = QString()) const;
    void bind(sqlite3_stmt* stmt, const QVariantList& params) const;
    void bindValue(sqlite3_stmt* stmt, int position, const QVariant& value) const;
    void stepDone(sqlite3_stmt* stmt, const QString& context);

private:
    Database(sqlite3* db, QString path);
    static std::shared_ptr<Database> openHandle(const QString& path, int flags, bool create);
    void registerFunctions();

    sqlite3* db_ = nullptr;
    QString path_;
    int changes_ = 0;
    int transLevel_ = 0;
    // The undo steps of onRollback, each with the level it was made at.
    std::vector<std::pair<int, std::function<void()>>> undo_;
    QHash<QString, sqlite3_stmt*> stmtCache_;
    // What stand() runs, prepared once.
    sqlite3_stmt* standFremd_ = nullptr;
    sqlite3_stmt* standSchema_ = nullptr;
    qint64 zurueck_ = 0;
    // Other connections' commits as read inside the transaction now open
    // (-1: not read in it).
    qint64 fremdGesperrt_ = -1;
    int standLesen(Stand& s, const char*& sql) noexcept;
};

// All or nothing: rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    explicit Transaction(const std::shared_ptr<Database>& db) : Transaction(*db) {}
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// Reads a field's type and size from a declared column type ("VARCHAR(50)").
void parseDeclaredType(const QString& decl, FieldType& type, int& size);
QString declaredType(const FieldDef& f);

}  // namespace db
