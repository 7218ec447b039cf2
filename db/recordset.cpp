#include "db/recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "db/criterion.h"
#include "db/textcompare.h"

namespace db {

namespace {
constexpr int errInvalidBookmark = 3159;
constexpr int errObjectInvalid = 3420;
constexpr int errFieldNotUpdatable = 3164;
const char* const kRowidColumn = "__qor_rowid__";
// Below this many rows a find scans; above it, equality finds use an index.
constexpr int kIndexThreshold = 64;
}  // namespace

struct Column {
    QString name;
    FieldType type = FieldType::Other;
    int size = 0;
    bool updatable = false;
};

struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> v;
    bool deleted = false;
};

struct RecordsetData {
    std::shared_ptr<Database> db;
    QString source;
    QVariantList params;
    RecordsetType type = RecordsetType::Dynaset;
    QString table;   // base table when rows can be changed
    bool updatable = false;
    std::vector<Column> cols;
    QHash<QString, int> colByFold;
    mutable QHash<QString, int> colBySpelling;
    mutable QHash<const QChar*, std::pair<QString, int>> colByLiteral;
    std::vector<Row> rows;
    int live = 0;
    int deletedCount = 0;
    Fetch fetch = Fetch::OnOpen;
    bool loaded = false;   // rows read; until then only the columns are known
    QHash<int, QHash<QString, std::vector<int>>> indexes;
    QHash<QString, std::shared_ptr<const Criterion>> criteria;
    // The key fields a write checks (setKeyFields).
    std::vector<int> keyCols;
    // Prepared writes, by the set of columns they write.
    std::map<std::vector<bool>, sqlite3_stmt*> insertStmts, updateStmts;

    RecordsetData() = default;
    RecordsetData(const RecordsetData&) = delete;
    RecordsetData& operator=(const RecordsetData&) = delete;
    ~RecordsetData() { finalizeStatements(); }

    void finalizeStatements()
    {
        for (auto& e : insertStmts) sqlite3_finalize(e.second);
        for (auto& e : updateStmts) sqlite3_finalize(e.second);
        insertStmts.clear();
        updateStmts.clear();
    }

    sqlite3_stmt* writeStatement(bool insert, const std::vector<bool>& mask)
    {
        auto& cache = insert ? insertStmts : updateStmts;
        auto it = cache.find(mask);
        if (it != cache.end()) {
            sqlite3_reset(it->second);
            return it->second;
        }
        QStringList names;
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i]) names << Database::quoteName(cols[i].name);
        QString sql;
        if (insert) {
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoteName(table));
            } else {
                QStringList q;
                for (int i = 0; i < names.size(); ++i) q << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(Database::quoteName(table), names.join(QLatin1Char(',')), q.join(QLatin1Char(',')));
            }
        } else {
            QStringList sets;
            for (const QString& n : std::as_const(names)) sets << n + QStringLiteral("=?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(Database::quoteName(table), sets.join(QLatin1Char(',')));
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db->handle(), u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) db->throwError(rc, sql);
        cache.emplace(mask, st);
        return st;
    }

    // A field of a row set to a value, its index kept.
    void setzeWert(int slot, int col, const QVariant& v)
    {
        const QVariant old = rows[size_t(slot)].v[size_t(col)];
        rows[size_t(slot)].v[size_t(col)] = v;
        if (indexes.contains(col)) {
            indexRemove(col, slot, old);
            indexInsert(col, slot);
        }
    }

    // A row gone from the rows (a rolled-back add) or there again (a
    // rolled-back delete).
    void zeileWeg(int slot)
    {
        Row& r = rows[size_t(slot)];
        if (r.deleted) return;
        r.deleted = true;
        --live;
        ++deletedCount;
    }
    void zeileWieder(int slot)
    {
        Row& r = rows[size_t(slot)];
        if (!r.deleted) return;
        r.deleted = false;
        ++live;
        --deletedCount;
    }

    // The key values read, as a condition: "[k1] IS ? AND [k2] IS ?".
    QString keyCondition() const
    {
        QStringList c;
        for (int k : keyCols) c << QStringLiteral("%1 IS ?").arg(Database::quoteName(cols[size_t(k)].name));
        return c.join(QLatin1String(" AND "));
    }

    // Where the record of a row read stands in the database now: Da when a
    // row holds every value read for it (the row read, or after a rebuild the
    // one row that holds its key), Weg when the row read has gone and no row
    // holds its key, Anders otherwise (its values or key changed, or another
    // record took its rowid or its key).
    enum class Lage { Da, Weg, Anders };
    // The columns of the base table this record set read: what a write
    // compares, and reads back once it has written.
    std::vector<int> gelesen;
    QString sqlZeile, sqlSchluessel;
    void abfragenBilden()
    {
        if (!sqlZeile.isEmpty()) return;
        gelesen.clear();
        QStringList namen;
        for (int i = 0; i < int(cols.size()); ++i)
            if (cols[size_t(i)].updatable) {
                gelesen.push_back(i);
                namen << Database::quoteName(cols[size_t(i)].name);
            }
        const QString liste = namen.isEmpty() ? QStringLiteral("1") : namen.join(QLatin1Char(','));
        const QString t = Database::quoteName(table);
        sqlZeile = QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE _rowid_=?").arg(liste, t);
        if (!keyCols.empty())
            sqlSchluessel = QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE %3 LIMIT 2").arg(liste, t, keyCondition());
    }
    struct Gespeichert {
        qint64 rowid = 0;
        std::vector<QVariant> werte;   // in the order of gelesen
    };
    // The rows a look-up finds, with the values stored in them.
    std::vector<Gespeichert> lesen(const QString& sql, const QVariantList& werte);
    bool haeltGelesenes(const Row& r, const Gespeichert& g) const
    {
        for (size_t j = 0; j < gelesen.size(); ++j)
            if (!(r.v[size_t(gelesen[j])] == g.werte[j])) return false;
        return true;
    }
    // Whether the table was rebuilt since the read: the nearest other row
    // read no longer stands where it was read, holding what was read.
    // (Without another row to ask, it cannot be told: not rebuilt.)
    bool umgebaut(const Row& r)
    {
        const size_t slot = size_t(&r - rows.data());
        const Row* nachbar = nullptr;
        for (size_t d = 1; d < rows.size() && !nachbar; ++d) {
            if (slot >= d && !rows[slot - d].deleted)
                nachbar = &rows[slot - d];
            else if (slot + d < rows.size() && !rows[slot + d].deleted)
                nachbar = &rows[slot + d];
        }
        if (!nachbar) return false;
        const std::vector<Gespeichert> dort = lesen(sqlZeile, {QVariant(qlonglong(nachbar->rowid))});
        return dort.empty() || !haeltGelesenes(*nachbar, dort.front());
    }
    // Whether every column read is a column of the key: then a record has
    // no value beside its key by which it could be told from another.
    bool nurSchluessel() const
    {
        for (int i : gelesen)
            if (std::find(keyCols.begin(), keyCols.end(), i) == keyCols.end()) return false;
        return true;
    }
    // The one row that holds r's key and every value read, elsewhere than
    // under r's rowid, is r's record. Where the key is all a row holds, it
    // is so only when nothing stands under r's rowid any more or the table
    // was rebuilt: otherwise another program changed the row read where it
    // stands and filed a row with the same values under the old key, which
    // is another record. (Where the row holds more than its key, another
    // record filed under the key shows in those values.)
    bool schluesselhalterIstSatz(const Row& r, const std::vector<Gespeichert>& dort)
    {
        return dort.empty() || !nurSchluessel() || umgebaut(r);
    }
    Lage finde(const Row& r, qint64& rowid)
    {
        abfragenBilden();
        rowid = r.rowid;
        // The row read, holding what was read.
        const std::vector<Gespeichert> dort = lesen(sqlZeile, {QVariant(qlonglong(r.rowid))});
        if (!dort.empty() && haeltGelesenes(r, dort.front())) return Lage::Da;
        if (!keyCols.empty()) {
            QVariantList schluessel;
            for (int k : keyCols) schluessel << r.v[size_t(k)];
            const std::vector<Gespeichert> andere = lesen(sqlSchluessel, schluessel);
            // The table rebuilt since the read: the one row that holds the
            // key and every value read.
            if (andere.size() == 1 && haeltGelesenes(r, andere.front()) && schluesselhalterIstSatz(r, dort)) {
                rowid = andere.front().rowid;
                return Lage::Da;
            }
            // Another record holds the key, or the record itself with other
            // values: changed, never taken for the record read.
            if (!andere.empty()) return Lage::Anders;
        }
        // The row read still there under another key (or another record in
        // its place) was changed, not deleted.
        return dort.empty() ? Lage::Weg : Lage::Anders;
    }
    // After a write: the row holds what the database stored (its defaults,
    // its types), so that the next write of it compares with that. The old
    // values are put back when the transaction is rolled back.
    void gespeichertUebernehmen(const std::shared_ptr<RecordsetData>& selbst, int slot);

    int column(const QString& name) const
    {
        // Names written as literals keep their text at one address: found
        // by that address first (and checked), without hashing the text.
        const bool literal = !name.data_ptr().isMutable() && !name.isEmpty();
        if (literal) {
            auto lit = colByLiteral.constFind(name.constData());
            if (lit != colByLiteral.constEnd() && lit->first == name) return lit->second;
        }
        const int i = columnBySpelling(name);
        if (literal) colByLiteral.insert(name.constData(), {name, i});
        return i;
    }

    int columnBySpelling(const QString& name) const
    {
        auto it = colBySpelling.constFind(name);
        if (it != colBySpelling.constEnd()) return it.value();
        const int i = colByFold.value(foldKey(name), -1);
        colBySpelling.insert(name, i);
        return i;
    }

    static QString indexKey(const QVariant& v) { return foldKey(v.toString()); }

    void indexInsert(int col, int slot)
    {
        auto it = indexes.find(col);
        if (it == indexes.end()) return;
        const QVariant& v = rows[slot].v[col];
        if (isNull(v)) return;
        auto& list = (*it)[indexKey(v)];
        list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
    }

    void indexRemove(int col, int slot, const QVariant& old)
    {
        auto it = indexes.find(col);
        if (it == indexes.end() || isNull(old)) return;
        auto lit = it->find(indexKey(old));
        if (lit == it->end()) return;
        auto& list = *lit;
        auto pos = std::lower_bound(list.begin(), list.end(), slot);
        if (pos != list.end() && *pos == slot) list.erase(pos);
    }

    const QHash<QString, std::vector<int>>& index(int col)
    {
        auto it = indexes.find(col);
        if (it != indexes.end()) return *it;
        QHash<QString, std::vector<int>> ix;
        ix.reserve(int(rows.size()));
        for (int s = 0; s < int(rows.size()); ++s) {
            const QVariant& v = rows[s].v[col];
            if (!isNull(v)) ix[indexKey(v)].push_back(s);
        }
        return *indexes.insert(col, std::move(ix));
    }

    std::shared_ptr<const Criterion> criterion(const QString& text)
    {
        auto it = criteria.constFind(text);
        if (it != criteria.constEnd()) return it.value();
        auto c = Criterion::parse(text);
        if (criteria.size() > 100) criteria.clear();
        criteria.insert(text, c);
        return c;
    }
};

struct Cursor {
    enum class At { Bof, Row, Eof };
    std::shared_ptr<RecordsetData> d;
    At at = At::Bof;
    int pos = -1;
    EditMode mode = EditMode::None;
    std::vector<QVariant> buf;
    std::vector<bool> dirty;
    bool noMatch = false;
    int lastModified = -1;
    bool closed = false;
    bool placeOnLoad = false;   // goes to the first row once the rows are read
};

namespace {

bool isBareTableName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\[[^\\[\\]]+\\]|[^\\s\\[\\]]+)\\s*$"));
    return re.match(s).hasMatch() && !s.trimmed().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive);
}

QString unbracket(QString s)
{
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) s = s.mid(1, s.size() - 2);
    return s;
}

bool readOnlyQuery(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("\\b(DISTINCT|GROUP\\s+BY|UNION|COUNT\\s*\\(|SUM\\s*\\(|MAX\\s*\\(|MIN\\s*\\(|AVG\\s*\\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

int prepare(sqlite3* h, const QString& sql, Stmt& st)
{
    const QByteArray u = sql.toUtf8();
    return sqlite3_prepare_v2(h, u.constData(), u.size(), &st.s, nullptr);
}

// Texts that repeat down a column (a type flag, a year, a cost centre) are
// read once and shared: each column remembers the short texts it read last,
// in a small table addressed by a hash of their bytes.
class ColumnTexts {
public:
    QVariant text(const char* p, int n)
    {
        if (n <= 0) return QVariant(QString(QLatin1String("")));
        if (n > kMaxBytes) return QVariant(QString::fromUtf8(p, n));
        unsigned h = 2166136261u;
        for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
        Slot& slot = slots_[h & (kSlots - 1)];
        if (slot.size == n && std::memcmp(slot.bytes, p, size_t(n)) == 0) return QVariant(slot.value);
        std::memcpy(slot.bytes, p, size_t(n));
        slot.size = n;
        slot.value = QString::fromUtf8(p, n);
        return QVariant(slot.value);
    }

private:
    static constexpr int kMaxBytes = 24;
    static constexpr int kSlots = 64;
    struct Slot {
        char bytes[kMaxBytes];
        int size = -1;
        QString value;   // a QVariant is made from it: cheaper than copying a QVariant
    };
    std::array<Slot, kSlots> slots_;
};

QVariant readCell(sqlite3_stmt* s, int i, FieldType t, ColumnTexts& texts)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER:
        if (t == FieldType::Boolean) return QVariant(sqlite3_column_int64(s, i) != 0);
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
    default: return texts.text(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    }
}

}  // namespace

std::vector<RecordsetData::Gespeichert> RecordsetData::lesen(const QString& sql, const QVariantList& werte)
{
    sqlite3_stmt* st = db->cachedStatement(sql);
    struct Zuruecksetzen {
        sqlite3_stmt* s;
        ~Zuruecksetzen()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } zuruecksetzen{st};
    db->bind(st, werte);
    std::vector<Gespeichert> zeilen;
    std::vector<ColumnTexts> texte(gelesen.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Gespeichert g;
        g.rowid = sqlite3_column_int64(st, 0);
        g.werte.reserve(gelesen.size());
        for (size_t j = 0; j < gelesen.size(); ++j)
            g.werte.push_back(readCell(st, int(j) + 1, cols[size_t(gelesen[j])].type, texte[j]));
        zeilen.push_back(std::move(g));
    }
    if (rc != SQLITE_DONE) db->throwError(rc, sql);
    return zeilen;
}

void RecordsetData::gespeichertUebernehmen(const std::shared_ptr<RecordsetData>& selbst, int slot)
{
    abfragenBilden();
    Row& r = rows[size_t(slot)];
    const std::vector<Gespeichert> dort = lesen(sqlZeile, {QVariant(qlonglong(r.rowid))});
    if (dort.empty()) return;
    std::vector<std::pair<int, QVariant>> vorher;
    for (size_t j = 0; j < gelesen.size(); ++j) {
        const int i = gelesen[j];
        if (r.v[size_t(i)] == dort.front().werte[j]) continue;
        vorher.emplace_back(i, r.v[size_t(i)]);
        setzeWert(slot, i, dort.front().werte[j]);
    }
    if (vorher.empty()) return;
    db->onRollback([w = std::weak_ptr<RecordsetData>(selbst), slot, vorher = std::move(vorher)] {
        if (auto p = w.lock())
            for (const auto& [i, v] : vorher) p->setzeWert(slot, i, v);
    });
}

namespace {

// Prepares the statement that reads the record source, with its values
// bound; withRowid tells whether its first column is the row identity.
void prepareSource(RecordsetData& d, Stmt& st, bool& withRowid)
{
    sqlite3* h = d.db->handle();
    if (!h) raise(errObjectInvalid);
    const bool wantRows = d.type != RecordsetType::Snapshot;
    withRowid = false;
    QString sql;
    if (isBareTableName(d.source)) {
        const QString t = unbracket(d.source);
        sql = wantRows ? QStringLiteral("SELECT _rowid_ AS [%1], * FROM %2").arg(QLatin1String(kRowidColumn), Database::quoteName(t))
                       : QStringLiteral("SELECT * FROM %1").arg(Database::quoteName(t));
        withRowid = wantRows;
    } else {
        const QString src = d.source.trimmed();
        if (wantRows && src.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && src.size() > 6 &&
            src[6].isSpace() && !readOnlyQuery(src)) {
            sql = QStringLiteral("SELECT _rowid_ AS [%1], %2").arg(QLatin1String(kRowidColumn), src.mid(7));
            withRowid = true;
        } else {
            sql = src;
        }
    }
    int rc = prepare(h, sql, st);
    if (rc != SQLITE_OK && withRowid) {
        // A join or a view has no single row identity: read only.
        sqlite3_finalize(st.s);
        st.s = nullptr;
        withRowid = false;
        sql = isBareTableName(d.source) ? QStringLiteral("SELECT * FROM %1").arg(Database::quoteName(unbracket(d.source)))
                                        : d.source;
        rc = prepare(h, sql, st);
    }
    if (rc != SQLITE_OK) d.db->throwError(rc, d.source);
    d.db->bind(st.s, d.params);
}

// The columns of the prepared statement, their types and whether they can
// be written.
void readColumns(RecordsetData& d, sqlite3_stmt* st, bool withRowid)
{
    const int ncol = sqlite3_column_count(st);
    const int first = withRowid ? 1 : 0;
    QString table;
    bool sameTable = withRowid;
    d.cols.clear();
    d.sqlZeile.clear();
    d.sqlSchluessel.clear();
    d.colByFold.clear();
    d.colBySpelling.clear();
    d.colByLiteral.clear();
    for (int i = first; i < ncol; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        parseDeclaredType(decl ? QString::fromUtf8(decl) : QString(), c.type, c.size);
        const char* tab = sqlite3_column_table_name(st, i);
        if (tab) {
            const QString tn = QString::fromUtf8(tab);
            if (table.isEmpty()) table = tn;
            if (tn != table) sameTable = false;
            c.updatable = true;
        }
        d.cols.push_back(c);
        if (!d.colByFold.contains(foldKey(c.name))) d.colByFold.insert(foldKey(c.name), int(d.cols.size()) - 1);
    }
    d.updatable = withRowid && sameTable && !table.isEmpty();
    d.table = d.updatable ? table : QString();
    for (int i = 0; i < int(d.cols.size()); ++i) {
        // A column can be written only under its own name in the base table.
        const char* origin = sqlite3_column_origin_name(st, i + first);
        d.cols[i].updatable = d.updatable && origin && foldKey(QString::fromUtf8(origin)) == foldKey(d.cols[i].name);
    }
}

// The columns of the table's first unique index, when the record set reads
// them all: the key by which its writes find their row (see setKeyFields).
std::vector<int> uniqueKey(RecordsetData& d)
{
    const QString t = Database::quoteName(d.table);
    for (const QVariantList& ix : d.db->queryCached(QStringLiteral("PRAGMA index_list(%1)").arg(t))) {
        // seq, name, unique, origin, partial
        if (ix.value(2).toInt() != 1 || ix.value(4).toInt() != 0) continue;
        std::vector<int> cols;
        const QString name = ix.value(1).toString();
        for (const QVariantList& c :
             d.db->queryCached(QStringLiteral("PRAGMA index_info(%1)").arg(Database::quoteName(name)))) {
            const int i = d.column(c.value(2).toString());
            if (i < 0) return {};
            cols.push_back(i);
        }
        return cols;
    }
    return {};
}

// Opening checks the record source and learns its columns; the rows are read
// when a row is first needed.
void openSource(RecordsetData& d)
{
    Stmt st;
    bool withRowid = false;
    prepareSource(d, st, withRowid);
    readColumns(d, st.s, withRowid);
    if (d.updatable && d.keyCols.empty()) d.keyCols = uniqueKey(d);
    d.rows.clear();
    d.indexes.clear();
    d.deletedCount = 0;
    d.live = 0;
    d.loaded = false;
}

// A record set of a large window holds tens of thousands of rows of small
// blocks. By default the C library hands the heap back to the system as soon
// as such a set is freed, and the next window faults every page in again,
// which costs more than reading the rows (on virtual machines several times
// more). The heap is kept up to a ceiling instead.
void keepFreedHeap()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024); });
#endif
}

void loadRows(RecordsetData& d)
{
    keepFreedHeap();
    Stmt st;
    bool withRowid = false;
    prepareSource(d, st, withRowid);
    const int ncol = sqlite3_column_count(st.s);
    const int first = withRowid ? 1 : 0;
    // The source's columns changed since it was opened: learn them again.
    if (ncol - first != int(d.cols.size())) readColumns(d, st.s, withRowid);

    d.rows.clear();
    d.indexes.clear();
    d.deletedCount = 0;
    std::vector<ColumnTexts> texts(d.cols.size());
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        Row r;
        r.rowid = withRowid ? sqlite3_column_int64(st.s, 0) : 0;
        r.v.reserve(d.cols.size());
        for (int i = first; i < ncol; ++i)
            r.v.push_back(readCell(st.s, i, d.cols[i - first].type, texts[size_t(i - first)]));
        d.rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        d.rows.clear();
        d.db->throwError(rc, d.source);
    }
    d.live = int(d.rows.size());
    d.loaded = true;
}

int nextLive(const RecordsetData& d, int from)
{
    for (int s = from; s < int(d.rows.size()); ++s)
        if (!d.rows[s].deleted) return s;
    return -1;
}

int prevLive(const RecordsetData& d, int from)
{
    for (int s = from; s >= 0; --s)
        if (!d.rows[s].deleted) return s;
    return -1;
}

// Puts the cursor on a row, or before the first row when there is none.
void placeAt(Cursor& c, int slot)
{
    if (slot < 0) {
        c.at = Cursor::At::Bof;
        c.pos = -1;
    } else {
        c.at = Cursor::At::Row;
        c.pos = slot;
    }
}

void placeFirst(Cursor& c)
{
    placeAt(c, nextLive(*c.d, 0));
}

}  // namespace

Recordset Recordset::open(const std::shared_ptr<Database>& db, const QString& source, RecordsetType type,
                          const QVariantList& params, Fetch fetch)
{
    auto d = std::make_shared<RecordsetData>();
    d->db = db;
    d->source = source;
    d->params = params;
    d->type = type;
    openSource(*d);
    d->fetch = fetch;
    if (fetch == Fetch::OnOpen) loadRows(*d);
    auto c = std::make_shared<Cursor>();
    c->d = d;
    c->placeOnLoad = true;
    return Recordset(c);
}

Cursor& Recordset::meta() const
{
    if (!c_ || c_->closed) raise(errObjectInvalid);
    return *c_;
}

Cursor& Recordset::cur() const
{
    Cursor& c = meta();
    if (!c.d->loaded) loadRows(*c.d);
    if (c.placeOnLoad) {
        c.placeOnLoad = false;
        placeFirst(c);
    }
    return c;
}

bool Recordset::isLoaded() const { return c_ && !c_->closed && c_->d->loaded; }

bool Recordset::isOpen() const { return c_ && !c_->closed; }
void Recordset::close()
{
    if (c_) {
        c_->closed = true;
        c_->d.reset();
    }
}
RecordsetType Recordset::type() const { return meta().d->type; }
bool Recordset::updatable() const { return meta().d->updatable; }
std::shared_ptr<Database> Recordset::database() const { return meta().d->db; }
QString Recordset::source() const { return meta().d->source; }
QString Recordset::tableName() const { return meta().d->table; }

bool Recordset::bof() const
{
    const Cursor& c = cur();
    return c.d->live == 0 || c.at == Cursor::At::Bof;
}

bool Recordset::eof() const
{
    const Cursor& c = cur();
    return c.d->live == 0 || c.at == Cursor::At::Eof;
}

bool Recordset::hasCurrent() const
{
    const Cursor& c = cur();
    return c.at == Cursor::At::Row && c.pos >= 0 && c.pos < int(c.d->rows.size()) && !c.d->rows[c.pos].deleted;
}

namespace {
void leaveEdit(Cursor& c)
{
    c.mode = EditMode::None;
    c.buf.clear();
    c.dirty.clear();
}
}  // namespace

void Recordset::moveFirst()
{
    Cursor& c = cur();
    leaveEdit(c);
    if (c.d->live == 0) raise(errNoCurrentRecord);
    placeFirst(c);
}

void Recordset::moveLast()
{
    Cursor& c = cur();
    leaveEdit(c);
    if (c.d->live == 0) raise(errNoCurrentRecord);
    c.pos = prevLive(*c.d, int(c.d->rows.size()) - 1);
    c.at = Cursor::At::Row;
}

void Recordset::moveNext()
{
    Cursor& c = cur();
    leaveEdit(c);
    if (eof()) raise(errNoCurrentRecord);
    const int s = nextLive(*c.d, c.at == Cursor::At::Bof ? 0 : c.pos + 1);
    if (s < 0) {
        c.at = Cursor::At::Eof;
        c.pos = int(c.d->rows.size());
    } else {
        c.at = Cursor::At::Row;
        c.pos = s;
    }
}

void Recordset::movePrevious()
{
    Cursor& c = cur();
    leaveEdit(c);
    if (bof()) raise(errNoCurrentRecord);
    placeAt(c, prevLive(*c.d, c.at == Cursor::At::Eof ? int(c.d->rows.size()) - 1 : c.pos - 1));
}

int Recordset::recordCount() const { return cur().d->live; }

int Recordset::absolutePosition() const
{
    if (!hasCurrent()) return -1;
    const Cursor& c = cur();
    if (c.d->deletedCount == 0) return c.pos;
    int n = 0;
    for (int s = 0; s < c.pos; ++s)
        if (!c.d->rows[s].deleted) ++n;
    return n;
}

void Recordset::setAbsolutePosition(int position)
{
    Cursor& c = cur();
    leaveEdit(c);
    if (position < 0 || position >= c.d->live) raise(errNoCurrentRecord);
    if (c.d->deletedCount == 0) {
        c.pos = position;
        c.at = Cursor::At::Row;
        return;
    }
    int n = -1;
    for (int s = 0; s < int(c.d->rows.size()); ++s) {
        if (!c.d->rows[s].deleted && ++n == position) {
            c.pos = s;
            c.at = Cursor::At::Row;
            return;
        }
    }
}

Bookmark Recordset::bookmark() const
{
    if (!hasCurrent()) raise(errNoCurrentRecord);
    return Bookmark{cur().pos};
}

void Recordset::setBookmark(const Bookmark& b)
{
    Cursor& c = cur();
    leaveEdit(c);
    if (!b.isValid() || b.slot >= int(c.d->rows.size()))
        throw DbError(errInvalidBookmark, QStringLiteral("Keine gültige Textmarke."));
    if (c.d->rows[b.slot].deleted) raise(errRecordDeleted);
    c.pos = b.slot;
    c.at = Cursor::At::Row;
}

Bookmark Recordset::lastModified() const { return Bookmark{cur().lastModified}; }

bool Recordset::noMatch() const { return cur().noMatch; }

bool Recordset::find(const QString& criterion, const QVariantList& values, int start, int step)
{
    Cursor& c = cur();
    leaveEdit(c);
    RecordsetData& d = *c.d;
    const auto crit = d.criterion(criterion);
    if (values.size() != crit->parameterCount())
        throw DbError(errSyntaxInCriterion,
                      QStringLiteral("Zu wenig oder zu viele Werte für '%1'.").arg(criterion));
    // Field names are resolved once per find.
    std::vector<int> cols;
    for (const QString& f : crit->fields()) {
        const int i = d.column(f);
        if (i < 0) raise(errItemNotFound, f);
        cols.push_back(i);
    }
    int slot = -1;
    auto field = [&](int fieldSlot) -> const QVariant& { return d.rows[slot].v[cols[fieldSlot]]; };
    auto test = [&](int s) {
        if (d.rows[s].deleted) return false;
        slot = s;
        return crit->matches(field, values);
    };

    const Criterion::Node* eq = crit->requiredEquality();
    int hit = -1;
    const int n = int(d.rows.size());
    const int col = eq ? d.column(eq->field) : -1;
    if (eq && col < 0) raise(errItemNotFound, eq->field);
    const QVariant& key = eq ? values.at(eq->param) : QVariant();
    if (eq && n >= kIndexThreshold && key.typeId() == QMetaType::QString) {
        const auto& ix = d.index(col);
        auto it = ix.constFind(RecordsetData::indexKey(key));
        if (it != ix.constEnd()) {
            const std::vector<int>& list = *it;
            if (step > 0) {
                for (auto p = std::lower_bound(list.begin(), list.end(), start); p != list.end(); ++p)
                    if (test(*p)) {
                        hit = *p;
                        break;
                    }
            } else {
                auto p = std::upper_bound(list.begin(), list.end(), start);
                while (p != list.begin()) {
                    --p;
                    if (test(*p)) {
                        hit = *p;
                        break;
                    }
                }
            }
        }
    } else {
        for (int s = start; s >= 0 && s < n; s += step)
            if (test(s)) {
                hit = s;
                break;
            }
    }
    c.noMatch = hit < 0;
    if (hit >= 0) {
        c.pos = hit;
        c.at = Cursor::At::Row;
    }
    return hit >= 0;
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& values)
{
    return find(criterion, values, 0, 1);
}

bool Recordset::findLast(const QString& criterion, const QVariantList& values)
{
    return find(criterion, values, int(cur().d->rows.size()) - 1, -1);
}

bool Recordset::findNext(const QString& criterion, const QVariantList& values)
{
    const Cursor& c = cur();
    const int start = c.at == Cursor::At::Bof ? 0 : (c.at == Cursor::At::Eof ? int(c.d->rows.size()) : c.pos + 1);
    return find(criterion, values, start, 1);
}

bool Recordset::findPrevious(const QString& criterion, const QVariantList& values)
{
    const Cursor& c = cur();
    const int start = c.at == Cursor::At::Eof ? int(c.d->rows.size()) - 1 : (c.at == Cursor::At::Bof ? -1 : c.pos - 1);
    return find(criterion, values, start, -1);
}

int Recordset::fieldCount() const { return int(meta().d->cols.size()); }

QString Recordset::fieldName(int index) const
{
    const Cursor& c = meta();
    if (index < 0 || index >= int(c.d->cols.size())) raise(errItemNotFound, QString::number(index));
    return c.d->cols[index].name;
}

int Recordset::fieldIndex(const QString& name) const { return meta().d->column(name); }

int Recordset::fieldSize(int index) const
{
    const Cursor& c = meta();
    if (index < 0 || index >= int(c.d->cols.size())) raise(errItemNotFound, QString::number(index));
    return c.d->cols[index].size;
}

int Recordset::fieldSize(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) raise(errItemNotFound, name);
    return fieldSize(i);
}

FieldType Recordset::fieldType(int index) const
{
    const Cursor& c = meta();
    if (index < 0 || index >= int(c.d->cols.size())) raise(errItemNotFound, QString::number(index));
    return c.d->cols[index].type;
}

QVariant Recordset::value(int index) const
{
    const Cursor& c = cur();
    if (index < 0 || index >= int(c.d->cols.size())) raise(errItemNotFound, QString::number(index));
    if (c.mode != EditMode::None) return c.buf[index];
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    if (c.d->rows[c.pos].deleted) raise(errRecordDeleted);
    return c.d->rows[c.pos].v[index];
}

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) raise(errItemNotFound, name);
    return value(i);
}

QString Recordset::text(int index) const
{
    const QVariant v = value(index);
    return isNull(v) ? QString(QLatin1String("")) : v.toString();
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = value(name);
    return isNull(v) ? QString(QLatin1String("")) : v.toString();
}

void Recordset::setValue(int index, const QVariant& v)
{
    Cursor& c = cur();
    if (index < 0 || index >= int(c.d->cols.size())) raise(errItemNotFound, QString::number(index));
    if (c.mode == EditMode::None) raise(errUpdateWithoutEdit);
    if (!c.d->cols[index].updatable) raise(errFieldNotUpdatable);
    c.buf[index] = v;
    c.dirty[index] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = fieldIndex(name);
    if (i < 0) raise(errItemNotFound, name);
    setValue(i, v);
}

void Recordset::addNew()
{
    Cursor& c = cur();
    if (!c.d->updatable) raise(errReadOnly);
    c.mode = EditMode::AddNew;
    c.buf.assign(c.d->cols.size(), QVariant());
    c.dirty.assign(c.d->cols.size(), false);
}

void Recordset::edit()
{
    Cursor& c = cur();
    if (!c.d->updatable) raise(errReadOnly);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    if (c.d->rows[c.pos].deleted) raise(errRecordDeleted);
    c.mode = EditMode::Edit;
    c.buf = c.d->rows[c.pos].v;
    c.dirty.assign(c.d->cols.size(), false);
}

void Recordset::cancelUpdate()
{
    Cursor& c = cur();
    if (c.mode == EditMode::None) raise(errUpdateWithoutEdit);
    leaveEdit(c);
}

EditMode Recordset::editMode() const { return meta().mode; }

void Recordset::setKeyFields(const QStringList& fields)
{
    RecordsetData& d = *meta().d;
    std::vector<int> cols;
    for (const QString& f : fields) {
        const int i = d.column(f);
        if (i < 0) raise(errItemNotFound, f);
        cols.push_back(i);
    }
    d.keyCols = std::move(cols);
    d.sqlZeile.clear();
    d.sqlSchluessel.clear();
}

namespace {
// Texts bound without a copy must not stay bound beyond their lifetime.
struct UnbindAfter {
    sqlite3_stmt* st;
    ~UnbindAfter() { sqlite3_clear_bindings(st); }
};
}  // namespace

void Recordset::update()
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (c.mode == EditMode::None) raise(errUpdateWithoutEdit);
    // Sizes are checked first: a value too long for its field writes nothing.
    for (int i = 0; i < int(d.cols.size()); ++i) {
        if (!c.dirty[i] || isNull(c.buf[i])) continue;
        const Column& col = d.cols[i];
        if (col.type != FieldType::Text || col.size <= 0) continue;
        const QVariant& v = c.buf[i];
        const int n = v.typeId() == QMetaType::QString ? textLength(*static_cast<const QString*>(v.constData()))
                                                        : textLength(v.toString());
        if (n > col.size) raise(errFieldTooSmall);
    }
    // Boolean fields hold true or false.
    for (int i = 0; i < int(d.cols.size()); ++i)
        if (c.dirty[i] && d.cols[i].type == FieldType::Boolean && !isNull(c.buf[i])) c.buf[i] = QVariant(c.buf[i].toBool());
    const bool anyDirty = std::find(c.dirty.begin(), c.dirty.end(), true) != c.dirty.end();
    // Texts are bound as UTF-8, the database's own encoding, and kept here
    // until the statement has run.
    std::vector<QByteArray> utf8;
    utf8.reserve(d.cols.size());
    auto bindDirty = [&](sqlite3_stmt* st) {
        int p = 0;
        for (int i = 0; i < int(d.cols.size()); ++i) {
            if (!c.dirty[i]) continue;
            const QVariant& v = c.buf[i];
            if (v.typeId() != QMetaType::QString) {
                d.db->bindValue(st, ++p, v);
                continue;
            }
            utf8.push_back(static_cast<const QString*>(v.constData())->toUtf8());
            const QByteArray& u = utf8.back();
            const int rc = sqlite3_bind_text(st, ++p, u.isNull() ? "" : u.constData(), int(u.size()), SQLITE_STATIC);
            if (rc != SQLITE_OK) d.db->throwError(rc);
        }
        return p;
    };
    if (c.mode == EditMode::AddNew) {
        // The row is stored and read back in one transaction.
        std::optional<Transaction> tx;
        if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
        sqlite3_stmt* st = d.writeStatement(true, c.dirty);
        {
            const UnbindAfter unbind{st};
            bindDirty(st);
            d.db->stepDone(st, d.table);
        }
        Row r;
        r.rowid = sqlite3_last_insert_rowid(d.db->handle());
        r.v = std::move(c.buf);
        d.rows.push_back(std::move(r));
        const int slot = int(d.rows.size()) - 1;
        if (!d.indexes.isEmpty())
            for (auto it = d.indexes.cbegin(); it != d.indexes.cend(); ++it) d.indexInsert(it.key(), slot);
        ++d.live;
        c.lastModified = slot;
        // Rolled back, the row was never added.
        d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot] {
            if (auto p = w.lock()) p->zeileWeg(slot);
        });
        d.gespeichertUebernehmen(c.d, slot);
        if (tx) tx->commit();
    } else {
        Row& r = d.rows[c.pos];
        if (anyDirty) {
            // The row is found and written in one transaction, so that no
            // other program changes it in between. Only a row that holds
            // what this record set read for it is written: one that another
            // program (or another window) deleted, changed, or put another
            // record in the place or under the key of, is not; the edit
            // stays pending.
            std::optional<Transaction> tx;
            if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
            qint64 rowid = r.rowid;
            const RecordsetData::Lage lage = d.finde(r, rowid);
            if (lage == RecordsetData::Lage::Weg) raise(errRecordDeleted);
            if (lage == RecordsetData::Lage::Anders) raise(errRecordChanged);
            sqlite3_stmt* st = d.writeStatement(false, c.dirty);
            {
                const UnbindAfter unbind{st};
                const int p = bindDirty(st);
                d.db->bindValue(st, p + 1, QVariant(qlonglong(rowid)));
                d.db->stepDone(st, d.table);
            }
            if (d.db->rowsAffected() != 1) raise(errRecordDeleted);
            std::vector<std::pair<int, QVariant>> vorher;
            for (int i = 0; i < int(d.cols.size()); ++i) {
                if (!c.dirty[i]) continue;
                vorher.emplace_back(i, r.v[i]);
                d.setzeWert(c.pos, i, c.buf[i]);
            }
            const qint64 rowidVorher = r.rowid;
            r.rowid = rowid;
            // Rolled back, the row holds its old values again.
            d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot = c.pos, vorher = std::move(vorher), rowidVorher] {
                if (auto p = w.lock()) {
                    for (const auto& [i, v] : vorher) p->setzeWert(slot, i, v);
                    p->rows[size_t(slot)].rowid = rowidVorher;
                }
            });
            d.gespeichertUebernehmen(c.d, c.pos);
            if (tx) tx->commit();
        }
        c.lastModified = c.pos;
    }
    leaveEdit(c);
}

void Recordset::deleteRow()
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable) raise(errReadOnly);
    leaveEdit(c);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    Row& r = d.rows[c.pos];
    if (r.deleted) raise(errRecordDeleted);
    // Only a row that holds what was read for it is deleted (see update).
    std::optional<Transaction> tx;
    if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
    qint64 rowid = r.rowid;
    const RecordsetData::Lage lage = d.finde(r, rowid);
    // A record another program changed since the read (another key, or
    // another record in its place) is not deleted, and stays a row here.
    if (lage == RecordsetData::Lage::Anders) raise(errRecordChanged);
    if (lage == RecordsetData::Lage::Da) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(Database::quoteName(d.table));
        sqlite3_stmt* st = d.db->cachedStatement(sql);
        d.db->bind(st, {QVariant(qlonglong(rowid))});
        d.db->stepDone(st, sql);
    }
    const bool gone = lage == RecordsetData::Lage::Weg || d.db->rowsAffected() != 1;
    r.deleted = true;
    --d.live;
    ++d.deletedCount;
    // Rolled back, a row this delete took is there again.
    if (!gone)
        d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot = c.pos] {
            if (auto p = w.lock()) p->zeileWieder(slot);
        });
    if (tx) tx->commit();
    // The record was deleted elsewhere before: it is gone here as well, and
    // the caller learns that its delete did nothing.
    if (gone) raise(errRecordDeleted);
}

int Recordset::changedSinceRead() const
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable) raise(errReadOnly);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    const Row& r = d.rows[c.pos];
    if (r.deleted) return errRecordDeleted;
    qint64 rowid = r.rowid;
    switch (d.finde(r, rowid)) {
    case RecordsetData::Lage::Da: return 0;
    case RecordsetData::Lage::Weg: return errRecordDeleted;
    case RecordsetData::Lage::Anders: break;
    }
    return errRecordChanged;
}

QStringList Recordset::keyFields() const
{
    const RecordsetData& d = *meta().d;
    QStringList f;
    for (int k : d.keyCols) f << d.cols[size_t(k)].name;
    return f;
}

std::optional<QVariantList> Recordset::keyNow() const
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable || c.at != Cursor::At::Row || c.d->keyCols.empty()) return std::nullopt;
    const Row& r = d.rows[c.pos];
    d.abfragenBilden();
    const auto schluesselVon = [&](const std::vector<QVariant>& werte) {
        QVariantList k;
        for (int kc : d.keyCols) {
            const auto it = std::find(d.gelesen.begin(), d.gelesen.end(), kc);
            k << (it == d.gelesen.end() ? r.v[size_t(kc)] : werte[size_t(it - d.gelesen.begin())]);
        }
        return k;
    };
    QVariantList gelesenerSchluessel;
    for (int kc : d.keyCols) gelesenerSchluessel << r.v[size_t(kc)];
    const std::vector<RecordsetData::Gespeichert> dort = d.lesen(d.sqlZeile, {QVariant(qlonglong(r.rowid))});
    if (!dort.empty() && d.haeltGelesenes(r, dort.front())) return gelesenerSchluessel;
    // The table rebuilt: the one row that holds key and values.
    const std::vector<RecordsetData::Gespeichert> andere = d.lesen(d.sqlSchluessel, gelesenerSchluessel);
    if (andere.size() == 1 && d.haeltGelesenes(r, andere.front()) && d.schluesselhalterIstSatz(r, dort))
        return gelesenerSchluessel;
    if (!dort.empty()) {
        // Every value but the key's as read: the record, renumbered. (A row
        // with other values may be another record that took the row number
        // and the key: it is not taken for the record.)
        bool gleich = true;
        for (size_t j = 0; j < d.gelesen.size() && gleich; ++j)
            if (std::find(d.keyCols.begin(), d.keyCols.end(), d.gelesen[j]) == d.keyCols.end())
                gleich = r.v[size_t(d.gelesen[j])] == dort.front().werte[j];
        if (gleich) return schluesselVon(dort.front().werte);
    }
    return std::nullopt;
}

Recordset Recordset::clone() const
{
    const Cursor& c = meta();
    auto n = std::make_shared<Cursor>();
    n->d = c.d;
    n->at = Cursor::At::Bof;
    n->pos = -1;
    return Recordset(n);
}

Recordset Recordset::duplicate() const
{
    const Cursor& c = meta();
    auto n = std::make_shared<Cursor>();
    n->d = c.d;
    n->at = c.at;
    n->pos = c.pos;
    n->noMatch = c.noMatch;
    n->lastModified = c.lastModified;
    n->placeOnLoad = c.placeOnLoad;
    return Recordset(n);
}

void Recordset::requery()
{
    requery(meta().d->fetch);
}

void Recordset::requery(Fetch wann)
{
    Cursor& c = meta();
    auto d = std::make_shared<RecordsetData>();
    d->db = c.d->db;
    d->source = c.d->source;
    d->params = c.d->params;
    d->type = c.d->type;
    d->fetch = c.d->fetch;
    d->keyCols = c.d->keyCols;
    openSource(*d);
    // The old rows go (unless a clone still uses them) before the new are
    // read; a read that fails puts the cursor back on the old rows, as it was.
    const Cursor vorher = c;
    c.d = d;
    leaveEdit(c);
    c.noMatch = false;
    c.lastModified = -1;
    c.at = Cursor::At::Bof;
    c.pos = -1;
    c.placeOnLoad = true;
    if (wann == Fetch::OnOpen) {
        try {
            cur();
        } catch (...) {
            c = vorher;
            throw;
        }
    }
}

}  // namespace db
