/*
 * Wraps a SQLite connection as the program's database. It opens the file after checking the file,
 * the journal folder and the locking, and it maps SQLite result codes to the program's DbError
 * numbers. It binds QVariant parameters, runs single statements, caches prepared statements, and
 * creates tables with typed, constrained columns. Connections to one path are shared through a map
 * of weak pointers. Transactions nest as BEGIN IMMEDIATE plus numbered savepoints, and the
 * onRollback steps are kept per level and run newest first when that level is rolled back. stand
 * collects counters that together show whether this connection or another one changed data or
 * schema.
 */
#include "db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "db/recordset.h"
#include "db/sqlfunctions.h"
#include "db/textcompare.h"

namespace db {

namespace {

QString g_programDbPath;

// Built on first use. Its weak pointers never keep a connection alive, and an expired entry is
// replaced by the next shared().
std::map<QString, std::weak_ptr<Database>>& sharedConnections()
{
    static std::map<QString, std::weak_ptr<Database>> m;
    return m;
}

QString absolutePath(const QString& path)
{
    // The cleaned absolute path is the key of shared connections, so "./QOR.mdb" and
    // "x/../QOR.mdb" lead to one connection.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Changes go through a journal beside the file ("-journal"): a folder where
// it cannot be created refuses the database at its opening, not at the first
// change. A journal left by a broken run is SQLite's to roll back.
bool journalCanBeCreated(const QString& dbPath)
{
    const QFileInfo journal(dbPath + QStringLiteral("-journal"));
    // An existing journal is accepted only as a regular file; a directory or a dangling link of
    // that name refuses the database.
    if (journal.exists() || journal.isSymLink()) return journal.isFile();
    QTemporaryFile probe(QFileInfo(dbPath).absolutePath() + QStringLiteral("/.qor-probe-XXXXXX"));
    // Creating a temporary file proves that the folder is writable; QTemporaryFile removes the
    // probe when it goes out of scope.
    return probe.open();
}

bool isConstraintLength(const QString& msg)
{
    // createTable names its length checks qor_len_, which is how a failed CHECK is recognized as a
    // text that is too long.
    return msg.contains(QLatin1String("CHECK constraint failed")) && msg.contains(QLatin1String("qor_len_"));
}

}  // namespace

// --- field types -------------------------------------------------------------

void parseDeclaredType(const QString& decl, FieldType& type, int& size)
{
    // Captures the base type and a size in parentheses: "varchar( 50 )" gives VARCHAR and 50.
    static const QRegularExpression sized(QStringLiteral("^\\s*(\\w+)\\s*\\(\\s*(\\d+)\\s*\\)"));
    const QString d = decl.trimmed().toUpper();
    size = 0;
    const auto m = sized.match(d);
    // Without a size, the first word is the base: "DOUBLE PRECISION" gives DOUBLE.
    const QString base = m.hasMatch() ? m.captured(1) : d.section(QLatin1Char(' '), 0, 0);
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") || base == QLatin1String("TEXT") ||
        base == QLatin1String("NVARCHAR")) {
        // A text type with a size is Text of that size; plain "TEXT" without one is Memo.
        if (m.hasMatch()) {
            type = FieldType::Text;
            size = m.captured(2).toInt();
        } else {
            type = FieldType::Memo;
        }
    } else if (base == QLatin1String("MEMO") || base == QLatin1String("LONGTEXT") || base.isEmpty()) {
        // An empty declaration, allowed by SQLite, is Other rather than Memo.
        type = base.isEmpty() ? FieldType::Other : FieldType::Memo;
    } else if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BIT") || base == QLatin1String("YESNO")) {
        type = FieldType::Boolean;
        size = 1;
    } else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("LONG") ||
               base == QLatin1String("SMALLINT") || base == QLatin1String("BYTE")) {
        type = FieldType::Long;
        size = 4;
    } else if (base == QLatin1String("DOUBLE") || base == QLatin1String("REAL") || base == QLatin1String("FLOAT") ||
               base == QLatin1String("SINGLE") || base == QLatin1String("CURRENCY") || base == QLatin1String("NUMERIC")) {
        type = FieldType::Double;
        size = 8;
    } else {
        type = FieldType::Other;
    }
}

QString declaredType(const FieldDef& f)
{
    switch (f.type) {
    // Mirrors parseDeclaredType: Text of size n is written as VARCHAR(n) and read back as Text of
    // size n.
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldType::Memo: return QStringLiteral("MEMO");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Other: break;
    }
    // Other is written as BLOB, which parseDeclaredType reads back as Other.
    return QStringLiteral("BLOB");
}

// --- Database ---------------------------------------------------------------

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path))
{
    registerFunctions();
    // Every rollback of a transaction, ours or SQLite's own after an error,
    // takes changes back without counting them as changed rows.
    sqlite3_rollback_hook(
        db_,
        [](void* p) {
            auto* self = static_cast<Database*>(p);
            ++self->zurueck_;
            // The cached data_version is valid only while our write lock lasts, and a rollback
            // ends the transaction that held it.
            self->fremdGesperrt_ = -1;
        },
        this);
}

Database::~Database()
{
    // Finalizes the cached statements before the handle is closed.
    close();
}

void Database::close()
{
    // Every statement is finalized before the handle, so sqlite3_close_v2 can close the connection
    // at once instead of waiting for open statements.
    for (sqlite3_stmt* s : std::as_const(stmtCache_)) sqlite3_finalize(s);
    stmtCache_.clear();
    sqlite3_finalize(standFremd_);
    sqlite3_finalize(standSchema_);
    // With the pointers cleared, a second close, such as an explicit one followed by the
    // destructor's, finalizes nothing twice.
    standFremd_ = standSchema_ = nullptr;
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::registerFunctions()
{
    registerSqlFunctions(db_);
}

std::shared_ptr<Database> Database::openHandle(const QString& path, int flags, bool create)
{
    sqlite3* h = nullptr;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when the open fails; that handle is closed before
        // raising.
        if (h) sqlite3_close_v2(h);
        // When creating, every failure counts as an invalid path; otherwise CANTOPEN means a
        // missing file, and any other code means an unrecognized format.
        if (create) raise(errInvalidPath, path);
        raise(rc == SQLITE_CANTOPEN ? errFileNotFound : errUnrecognizedFormat, path);
    }
    // Extended codes let throwError tell unique-key violations apart from other constraint
    // failures; the callers take the primary code with & 0xff.
    sqlite3_extended_result_codes(h, 1);
    return std::shared_ptr<Database>(new Database(h, path));
}

std::shared_ptr<Database> Database::open(const QString& path, Options options)
{
    const QString abs = absolutePath(path);
    const QFileInfo fi(abs);
    // A missing path or a folder is refused before SQLite sees it.
    if (!fi.exists() || !fi.isFile()) raise(errFileNotFound, abs);
    // A writable open needs a writable file and a folder where the journal can be made; both
    // failures raise the same error.
    if (!options.readOnly && !fi.isWritable()) raise(3051, abs);
    if (!options.readOnly && !journalCanBeCreated(abs)) raise(3051, abs);

    // NOMUTEX drops SQLite's per-connection mutex, so one connection must not be used by two
    // threads at the same time.
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    auto db = openHandle(abs, flags, false);
    // An exclusive open waits 0 ms for a lock, so a database held elsewhere fails at once; other
    // opens wait up to 250 ms.
    sqlite3_busy_timeout(db->db_, options.exclusive ? 0 : 250);

    auto check = [&](const char* sql) {
        const int rc = sqlite3_exec(db->db_, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT masks to SQLITE_BUSY.
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) raise(errDatabaseInUse, abs);
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) raise(errUnrecognizedFormat, abs);
        if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) raise(3051, abs);
        db->throwError(rc, abs);
    };
    // Reading the schema proves the file is a database and not held by another process.
    check("SELECT count(*) FROM sqlite_master");
    // DELETE mode keeps the journal as the single "-journal" file that journalCanBeCreated
    // checked.
    if (!options.readOnly) check("PRAGMA journal_mode=DELETE");
    if (options.exclusive) {
        // In exclusive locking mode SQLite keeps the lock of its first write transaction after
        // COMMIT, so the empty BEGIN EXCLUSIVE and COMMIT take the lock now and hold it until the
        // connection closes.
        check("PRAGMA locking_mode=EXCLUSIVE");
        check("BEGIN EXCLUSIVE");
        check("COMMIT");
    }
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path)
{
    const QString abs = absolutePath(path);
    // An existing file is never overwritten: the path is refused before SQLite opens it.
    if (QFileInfo::exists(abs)) raise(errDatabaseExists, abs);
    // The folder must already exist, because it is never created here.
    if (!QFileInfo(QFileInfo(abs).absolutePath()).isDir()) raise(errInvalidPath, abs);
    auto db = openHandle(abs, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, true);
    sqlite3_busy_timeout(db->db_, 250);
    db->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // The text encoding can only be set before the first table exists, which is why it is set
    // right after creation.
    db->execute(QStringLiteral("PRAGMA encoding='UTF-8'"));
    return db;
}

std::shared_ptr<Database> Database::shared(const QString& path)
{
    const QString abs = absolutePath(path);
    auto& m = sharedConnections();
    auto it = m.find(abs);
    if (it != m.end()) {
        // A connection that was closed while still held is not reused; a fresh one replaces the
        // map entry.
        if (auto db = it->second.lock(); db && db->isOpen()) return db;
    }
    auto db = open(abs);
    m[abs] = db;
    return db;
}

void Database::setProgramDatabasePath(const QString& path)
{
    // An empty path clears the setting, so programDatabasePath falls back to QOR.mdb beside the
    // executable.
    g_programDbPath = path.isEmpty() ? QString() : absolutePath(path);
}

QString Database::programDatabasePath()
{
    if (!g_programDbPath.isEmpty()) return g_programDbPath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QOR.mdb"));
}

std::shared_ptr<Database> Database::program()
{
    return shared(programDatabasePath());
}

QString Database::quoteName(const QString& name)
{
    // Since the name can contain neither "[" nor "]", the result is always one bracketed
    // identifier and can never close the brackets early.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('[')) ||
        name.contains(QChar(0)) || name.size() > 64)
        raise(errInvalidName, name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

void Database::throwError(int rc, const QString& context) const
{
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    const int primary = rc & 0xff;
    // The specific cases are tested first and the catch-alls last. Unique and primary-key
    // violations need the extended codes that openHandle turns on.
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) raise(errDuplicateKey);
    if (primary == SQLITE_CONSTRAINT && isConstraintLength(msg)) raise(errFieldTooSmall);
    // The message begins with a tag, and the rest of the message is the offending pattern or text,
    // which the DbError reports.
    if (msg.startsWith(QLatin1String(kPatternErrorTag)))
        throw DbError(errSyntaxInExpression, QStringLiteral("Ungültiges Muster '%1' in Abfrageausdruck.")
                                                 .arg(msg.mid(int(qstrlen(kPatternErrorTag)))));
    if (msg.startsWith(QLatin1String(kEscapeErrorTag)))
        throw DbError(errSyntaxInExpression,
                      QStringLiteral("ESCAPE wird bei LIKE nicht unterstützt ('%1'); ein Platzhalter steht in eckigen "
                                     "Klammern für sich selbst, z. B. [*].")
                          .arg(msg.mid(int(qstrlen(kEscapeErrorTag)))));
    // storageError gives an error number for the code, or 0; the error names only the file,
    // without its folder.
    if (const int speicher = storageError(rc)) raise(speicher, QFileInfo(path_).fileName());
    if (primary == SQLITE_READONLY) raise(errReadOnly);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) raise(errUnrecognizedFormat, path_);
    // "no such table: Kunden" gives errTableNotFound with "Kunden", once the 15-character prefix
    // is dropped.
    if (msg.startsWith(QLatin1String("no such table: "))) raise(errTableNotFound, msg.mid(15));
    if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String(" already exists")))
        raise(errTableExists, msg.mid(6, msg.size() - 6 - 15));
    if (msg.startsWith(QLatin1String("no such column: "))) raise(errItemNotFound, msg.mid(16));
    if (primary == SQLITE_ERROR)
        throw DbError(errSyntaxInExpression,
                      QStringLiteral("Syntaxfehler in Abfrageausdruck '%1' (%2).").arg(context, msg));
    throw DbError(errGeneral, QStringLiteral("Fehler der Datenbank: %1").arg(msg));
}

void Database::bind(sqlite3_stmt* stmt, const QVariantList& params) const
{
    const int n = sqlite3_bind_parameter_count(stmt);
    // The counts must match exactly: SQLite would bind a missing value as NULL and ignore a
    // surplus one.
    if (n != params.size())
        throw DbError(errSyntaxInExpression,
                      QStringLiteral("Zu wenig oder zu viele Parameter: %1 erwartet, %2 übergeben.").arg(n).arg(params.size()));
    // SQLite numbers parameters from 1.
    for (int i = 0; i < n; ++i) bindValue(stmt, i + 1, params.at(i));
}

void Database::bindValue(sqlite3_stmt* stmt, int position, const QVariant& v) const
{
    int rc = SQLITE_OK;
    if (isNull(v)) {
        rc = sqlite3_bind_null(stmt, position);
    } else {
        switch (v.typeId()) {
        // Truth values are stored as 1 and 0.
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt, position, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, position, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, position, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, position, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            // As UTF-8, the database's own encoding: SQLite keeps one copy and
            // translates nothing when it stores the value.
            const QByteArray u = static_cast<const QString*>(v.constData())->toUtf8();
            // A null byte array would bind as NULL, so an empty text is passed as "" and stored as
            // an empty text.
            rc = sqlite3_bind_text(stmt, position, u.isNull() ? "" : u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other type, a date for example, is bound as its text form.
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, position, u.constData(), u.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) throwError(rc);
}

sqlite3_stmt* Database::cachedStatement(const QString& sql)
{
    if (!db_) raise(errGeneral);
    auto it = stmtCache_.find(sql);
    if (it != stmtCache_.end()) {
        // A cached statement is reset and its bindings cleared, so nothing from its previous use
        // carries over.
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) throwError(rc, sql);
    // Past 200 entries the whole cache is finalized and emptied, rather than one entry being
    // evicted, and the new statement becomes its first entry.
    if (stmtCache_.size() > 200) {
        for (sqlite3_stmt* old : std::as_const(stmtCache_)) sqlite3_finalize(old);
        stmtCache_.clear();
    }
    stmtCache_.insert(sql, s);
    return s;
}

void Database::stepDone(sqlite3_stmt* stmt, const QString& context)
{
    int rc;
    // Any rows the statement returns are stepped over and discarded.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The statement is reset before the throw, so a cached statement can be used again.
        sqlite3_reset(stmt);
        throwError(rc, context);
    }
    // The rows changed by this statement alone, kept for the caller.
    changes_ = sqlite3_changes(db_);
    sqlite3_reset(stmt);
}

namespace {
// A statement that is finalized when it goes out of scope.
struct OwnedStmt {
    sqlite3_stmt* s = nullptr;
    // Finalizing a null statement does nothing, so an OwnedStmt whose prepare failed or never ran
    // is harmless.
    ~OwnedStmt() { sqlite3_finalize(s); }
};

// One text holds one statement: anything after it but blanks, semicolons and
// comments is refused, so that no second statement can ride along.
void refuseFurtherStatements(const char* tail, const char* end, const QString& sql)
{
    while (tail && tail < end) {
        const char c = *tail;
        // "SELECT 1; -- note" passes, while "SELECT 1; DROP TABLE t" throws.
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++tail;
        } else if (c == '-' && tail + 1 < end && tail[1] == '-') {
            while (tail < end && *tail != '\n') ++tail;
        } else if (c == '/' && tail + 1 < end && tail[1] == '*') {
            // An unterminated block comment runs to the end of the text and is accepted.
            const char* close = std::search(tail + 2, end, "*/", "*/" + 2);
            tail = close == end ? end : close + 2;
        } else {
            throw DbError(errSyntaxInExpression,
                          QStringLiteral("Mehrere Anweisungen in einem Aufruf werden nicht ausgeführt: '%1'.").arg(sql));
        }
    }
}

QVariant columnValue(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return QVariant();
    // Integers come back as qlonglong, truth values included, as 0 or 1.
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        QString t = QString::fromUtf8(p, sqlite3_column_bytes(s, i));
        // An empty text comes back as an empty but non-null string, so that it stays distinct from
        // a NULL field.
        if (t.isNull()) t = QLatin1String("");
        return QVariant(t);
    }
    }
}
}  // namespace

void Database::execute(const QString& sql, const QVariantList& params)
{
    if (!db_) raise(errGeneral);
    OwnedStmt st;
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &st.s, &tail);
    if (rc != SQLITE_OK) throwError(rc, sql);
    refuseFurtherStatements(tail, u.constData() + u.size(), sql);
    // A text with only blanks or comments prepares to no statement and does nothing.
    if (!st.s) return;
    bind(st.s, params);   // exactly as many values as placeholders
    stepDone(st.s, sql);
}

QList<QVariantList> Database::query(const QString& sql, const QVariantList& params)
{
    if (!db_) raise(errGeneral);
    OwnedStmt st;
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &st.s, &tail);
    if (rc != SQLITE_OK) throwError(rc, sql);
    refuseFurtherStatements(tail, u.constData() + u.size(), sql);
    if (!st.s) return {};
    bind(st.s, params);
    QList<QVariantList> rows;
    const int cols = sqlite3_column_count(st.s);
    int r;
    while ((r = sqlite3_step(st.s)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(cols);
        for (int i = 0; i < cols; ++i) row.append(columnValue(st.s, i));
        rows.append(row);
    }
    // On a failing step the rows read so far are dropped and only the exception reaches the
    // caller.
    if (r != SQLITE_DONE) throwError(r, sql);
    return rows;
}

// Resets the cached statement at the end of the scope, even when binding or stepping throws.
AnweisungInGebrauch::~AnweisungInGebrauch() { sqlite3_reset(s_); }

QList<QVariantList> Database::queryCached(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = cachedStatement(sql);
    const AnweisungInGebrauch inGebrauch(st);
    bind(st, params);
    QList<QVariantList> rows;
    const int cols = sqlite3_column_count(st);
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(cols);
        for (int i = 0; i < cols; ++i) row.append(columnValue(st, i));
        rows.append(row);
    }
    if (r != SQLITE_DONE) throwError(r, sql);
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    const auto rows = query(sql, params);
    // No row, or a row with no column, gives an invalid QVariant, just as a NULL value does.
    if (rows.isEmpty() || rows.first().isEmpty()) return QVariant();
    return rows.first().first();
}

namespace {

// One number from a pragma, its statement prepared on first use.
int pragmaZahl(sqlite3* db, sqlite3_stmt*& st, const char* sql, qint64& wert)
{
    // Prepared once and kept in the given member until close finalizes it.
    if (!st) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) wert = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return rc == SQLITE_ROW ? SQLITE_OK : rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

}  // namespace

int Database::standLesen(Stand& s, const char*& sql) noexcept
{
    // Inside a transaction of ours the write lock is held from its BEGIN
    // IMMEDIATE on: no other connection commits until it ends, so the count
    // of their commits is read once per transaction.
    const bool gesperrt = transLevel_ > 0 && !sqlite3_get_autocommit(db_);
    if (gesperrt && fremdGesperrt_ >= 0) {
        s.fremd = fremdGesperrt_;
    } else {
        sql = "PRAGMA data_version";
        if (const int rc = pragmaZahl(db_, standFremd_, sql, s.fremd)) return rc;
        // Kept until the transaction ends or rolls back; beginTrans, commitTrans and the rollback
        // hook reset it to -1.
        if (gesperrt) fremdGesperrt_ = s.fremd;
    }
    sql = "PRAGMA schema_version";
    if (const int rc = pragmaZahl(db_, standSchema_, sql, s.schema)) return rc;
    // Counts rows changed by this connection; together with zurueck_ it shows changes of our own.
    s.eigen = qint64(sqlite3_total_changes64(db_));
    s.zurueck = zurueck_;
    return SQLITE_OK;
}

bool Database::standLesen(Stand& s) noexcept
{
    const char* sql = nullptr;
    return db_ && standLesen(s, sql) == SQLITE_OK;
}

Database::Stand Database::stand()
{
    if (!db_) raise(errGeneral);
    Stand s;
    const char* sql = nullptr;
    if (const int rc = standLesen(s, sql)) throwError(rc, QString::fromLatin1(sql));
    return s;
}

QStringList Database::tableNames()
{
    QStringList names;
    for (const auto& row : query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite*' ORDER BY rowid")))
        names << row.first().toString();
    return names;
}

QString Database::storedTableName(const QString& name)
{
    // SQLite matches names without regard to the case of ASCII letters only;
    // the program's names ("RÜCKMELDUNGEN2024" for "Rückmeldungen2024") are
    // matched by the database's text comparison.
    const QString key = foldKey(name);
    // Reads all table names on each call; the first table whose folded name matches wins.
    for (const QString& t : tableNames())
        if (foldKey(t) == key) return t;
    return QString();
}

bool Database::tableExists(const QString& name)
{
    return !storedTableName(name).isEmpty();
}

TableDef Database::tableDef(const QString& name)
{
    const QString stored = storedTableName(name);
    if (stored.isEmpty()) raise(errTableNotFound, name);
    TableDef def;
    def.name = stored;
    // In each table_info row, column 1 is the field name and column 2 its declared type.
    for (const auto& row : query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(stored)))) {
        FieldDef f;
        f.name = row.at(1).toString();
        parseDeclaredType(row.at(2).toString(), f.type, f.size);
        def.fields.append(f);
    }
    return def;
}

void Database::createTable(const TableDef& def)
{
    if (tableExists(def.name)) raise(errTableExists, def.name);
    QStringList cols;
    for (const FieldDef& f : def.fields) {
        QString c = quoteName(f.name) + QLatin1Char(' ') + declaredType(f);
        if (f.type == FieldType::Text || f.type == FieldType::Memo) {
            // Text and memo columns carry the collation named by kCollation, so that comparisons
            // on them follow it.
            c += QLatin1String(" COLLATE ") + QLatin1String(kCollation);
            if (f.type == FieldType::Text && f.size > 0)
                c += QStringLiteral(" CONSTRAINT [qor_len_%1] CHECK (length(%2) <= %3)")
                         .arg(QString::number(cols.size()), quoteName(f.name), QString::number(f.size));
            if (!f.allowZeroLength)
                c += QStringLiteral(" CONSTRAINT [qor_nzl_%1] CHECK (%2 <> '')").arg(QString::number(cols.size()), quoteName(f.name));
        }
        cols << c;
    }
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), cols.join(QStringLiteral(", "))));
    // Indexes are created only once the table exists.
    for (const IndexDef& ix : def.indexes) createIndex(def.name, ix);
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    QStringList fields;
    for (const QString& f : index.fields) fields << quoteName(f);
    // The table is resolved as storedTableName resolves it, so an index on "RÜCKMELDUNGEN2024"
    // finds "Rückmeldungen2024".
    const QString stored = storedTableName(table);
    if (stored.isEmpty()) raise(errTableNotFound, table);
    execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(index.name), quoteName(stored),
                     fields.join(QStringLiteral(", "))));
}

void Database::dropTable(const QString& name)
{
    const QString stored = storedTableName(name);
    if (stored.isEmpty()) raise(errTableNotFound, name);
    execute(QStringLiteral("DROP TABLE %1").arg(quoteName(stored)));
}

void Database::beginTrans()
{
    if (transLevel_ == 0) fremdGesperrt_ = -1;
    // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here rather than at
    // the first write. Inner levels use savepoints named after the depth: the second beginTrans
    // makes qor_sp1.
    if (transLevel_ == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT qor_sp%1").arg(transLevel_));
    ++transLevel_;
}

void Database::commitTrans()
{
    if (transLevel_ == 0) return;
    if (transLevel_ == 1)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE qor_sp%1").arg(transLevel_ - 1));
    --transLevel_;
    // Stored for good, or now part of the enclosing level's changes.
    if (transLevel_ == 0) {
        undo_.clear();
        fremdGesperrt_ = -1;
    }
    else
        // The steps are kept by their level, lowest first: only the last
        // ones belong to the level that ended.
        for (auto u = undo_.rbegin(); u != undo_.rend() && u->first > transLevel_; ++u) u->first = transLevel_;
}

void Database::onRollback(std::function<void()> undo)
{
    // Outside a transaction nothing can be rolled back, so the step is dropped.
    if (transLevel_ > 0) undo_.emplace_back(transLevel_, std::move(undo));
}

void Database::rollback()
{
    if (transLevel_ == 0) return;
    --transLevel_;
    // The record sets' rows as the database holds them again, latest change first.
    while (!undo_.empty() && undo_.back().first > transLevel_) {
        // The step is moved out and popped before it runs, so a step that throws does not stay in
        // the list.
        const std::function<void()> undo = std::move(undo_.back().second);
        undo_.pop_back();
        undo();
    }
    if (transLevel_ == 0) {
        // Its result is ignored: if SQLite already rolled back after an error, ROLLBACK finds no
        // transaction and fails, and this call also runs from Transaction's destructor.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        fremdGesperrt_ = -1;
    } else
    {
        // The savepoint's rollback is counted here as well, so stand() shows that rows were taken
        // back. RELEASE then removes the savepoint, which ROLLBACK TO leaves in place.
        ++zurueck_;
        execute(QStringLiteral("ROLLBACK TO qor_sp%1").arg(transLevel_));
        execute(QStringLiteral("RELEASE qor_sp%1").arg(transLevel_));
    }
}

Recordset Database::openRecordset(const QString& source, RecordsetType type, const QVariantList& params, Fetch fetch)
{
    // A table name is looked up as the table functions do (SQLite itself
    // matches ASCII names without regard to case).
    QString src = source.trimmed();
    // The text counts as bracketed only when it is one [name] pair: "[Rückmeldungen]" is, while
    // "[A] JOIN [B]" is not.
    const bool bracketed = src.startsWith(QLatin1Char('[')) && src.endsWith(QLatin1Char(']')) &&
                           src.count(QLatin1Char('[')) == 1 && src.count(QLatin1Char(']')) == 1;
    if (bracketed) src = src.mid(1, src.size() - 2);
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const bool ascii = std::all_of(src.cbegin(), src.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // Only a non-ASCII text that is bracketed or has no blanks is looked up as a table name; a
    // text with blanks is passed on unchanged.
    if (!ascii && (bracketed || !src.contains(blank))) {
        const QString stored = storedTableName(src);
        // shared_from_this needs a Database owned by a shared_ptr, which openHandle always
        // creates.
        if (!stored.isEmpty()) return Recordset::open(shared_from_this(), stored, type, params, fetch);
    }
    // Anything else, including a name that was not found, goes on untrimmed exactly as given.
    return Recordset::open(shared_from_this(), source, type, params, fetch);
}

Transaction::Transaction(Database& db) : db_(db)
{
    db_.beginTrans();
}

Transaction::~Transaction()
{
    if (!done_) {
        // Errors are swallowed, because a destructor that throws during stack unwinding ends the
        // program.
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    db_.commitTrans();
    // done_ is set only after commitTrans returns, so if COMMIT throws, the destructor still rolls
    // back.
    done_ = true;
}

}  // namespace db
