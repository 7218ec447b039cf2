#include "db/recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "db/criterion.h"
#include "db/recordsetdaten.h"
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

}  // namespace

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

// A set that read fewer than two rows keeps one more row of its table, the
// first other by row number, as it stands now (RecordsetData::tischnachbar).
void tischnachbarLesen(RecordsetData& d)
{
    d.tischnachbar = Row{};
    if (!d.updatable || d.type == RecordsetType::Snapshot || d.rows.size() >= 2) return;
    QStringList namen;
    for (const Column& c : d.cols)
        if (c.updatable) namen << Database::quoteName(c.name);
    if (namen.isEmpty()) return;
    sqlite3_stmt* st = d.db->cachedStatement(
        QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE _rowid_ <> ? ORDER BY _rowid_ LIMIT 1")
            .arg(namen.join(QLatin1Char(',')), Database::quoteName(d.table)));
    const AnweisungInGebrauch inGebrauch(st);
    sqlite3_bind_int64(st, 1, d.rows.empty() ? 0 : d.rows.front().rowid);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) d.db->throwError(rc, d.source);
    Row n;
    n.rowid = sqlite3_column_int64(st, 0);
    n.v.resize(d.cols.size());
    ColumnTexts texte;
    std::vector<QVariant> zelle;
    int spalte = 1;
    for (size_t i = 0; i < d.cols.size(); ++i) {
        if (!d.cols[i].updatable) continue;
        zelle.clear();
        appendCell(zelle, st, spalte++, d.cols[i].type, texte);
        n.v[i] = std::move(zelle.front());
    }
    d.tischnachbar = std::move(n);
}

// Whether a record set may read its rows' values after their row numbers:
// a dynaset over a whole table of the main file, whose row numbers name its
// rows (see RecordsetData::ohneWerte).
bool werteSpaeterMoeglich(const RecordsetData& d)
{
    return d.type != RecordsetType::Snapshot && d.updatable && d.params.isEmpty() && isBareTableName(d.source) &&
           !d.table.contains(QLatin1Char('.')) && RecordsetData::nurHauptdatei(d.db->handle());
}

// The table's rows without their values: their row numbers, and the mark
// taken inside the same read. False, with no rows kept, where the table has
// fewer than two rows: such a set keeps a neighbour row read with the values
// (see tischnachbarLesen).
bool zeilennummernLesen(RecordsetData& d)
{
    sqlite3_stmt* st = d.db->cachedStatement(
        QStringLiteral("SELECT _rowid_ FROM %1 ORDER BY _rowid_").arg(Database::quoteName(d.table)));
    const AnweisungInGebrauch inGebrauch(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (d.rows.empty()) {
            Database::Stand s;
            if (d.db->standLesen(s)) d.lesestand = s;
        }
        Row& r = d.rows.emplace_back();
        r.rowid = sqlite3_column_int64(st, 0);
        r.ohneWerte = true;
    }
    if (rc != SQLITE_DONE || d.rows.size() < 2) {
        d.rows.clear();
        d.lesestand.reset();
        if (rc != SQLITE_DONE) d.db->throwError(rc, d.source);
        return false;
    }
    d.ohneWerte = int(d.rows.size());
    return true;
}

// Reads the rows; with werteSpaeter, where the set allows it, only their row
// numbers (see RecordsetData::ohneWerte).
void loadRows(RecordsetData& d, bool werteSpaeter = false)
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
    d.ohneWerte = 0;
    d.lesestand.reset();
    if (werteSpaeter && withRowid && werteSpaeterMoeglich(d) && zeilennummernLesen(d)) {
        d.live = int(d.rows.size());
        d.loaded = true;
        d.tischnachbar = Row{};
        return;
    }
    std::vector<ColumnTexts> texts(d.cols.size());
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        // Taken inside the read that the first row opened: the rows and the
        // mark show one and the same state. Only a set of one table is
        // written, and only the main file's mark counts.
        if (d.rows.empty() && d.updatable && !d.table.contains(QLatin1Char('.')) &&
            RecordsetData::nurHauptdatei(d.db->handle())) {
            Database::Stand s;
            if (d.db->standLesen(s)) d.lesestand = s;
        }
        Row& r = d.rows.emplace_back();
        r.rowid = withRowid ? sqlite3_column_int64(st.s, 0) : 0;
        r.v.reserve(d.cols.size());
        for (int i = first; i < ncol; ++i)
            appendCell(r.v, st.s, i, d.cols[i - first].type, texts[size_t(i - first)]);
    }
    if (rc != SQLITE_DONE) {
        d.rows.clear();
        d.lesestand.reset();
        d.db->throwError(rc, d.source);
    }
    d.live = int(d.rows.size());
    d.loaded = true;
    tischnachbarLesen(d);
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

void RecordsetData::werteLaden()
{
    if (ohneWerte == 0) return;
    // The rows without values, in the order of their row numbers (the order
    // in which they were read; a write never renumbers such a row).
    std::vector<int> offen;
    offen.reserve(size_t(ohneWerte));
    for (int s = 0; s < int(rows.size()); ++s)
        if (rows[size_t(s)].ohneWerte) offen.push_back(s);
    sqlite3_stmt* st =
        db->cachedStatement(QStringLiteral("SELECT _rowid_, * FROM %1 ORDER BY _rowid_").arg(Database::quoteName(table)));
    const AnweisungInGebrauch inGebrauch(st);
    const int ncol = sqlite3_column_count(st);
    // The table's columns changed since the set learned them.
    if (ncol - 1 != int(cols.size())) raise(errObjectInvalid);
    std::vector<std::vector<QVariant>> werte(offen.size());
    std::vector<char> gefunden(offen.size(), 0);
    std::vector<ColumnTexts> texte(cols.size());
    std::optional<Database::Stand> stand;
    size_t k = 0;
    int rc = SQLITE_DONE;
    while (k < offen.size() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!stand) {
            Database::Stand s;
            if (nurHauptdatei(db->handle()) && db->standLesen(s)) stand = s;
        }
        const qint64 rowid = sqlite3_column_int64(st, 0);
        while (k < offen.size() && rows[size_t(offen[k])].rowid < rowid) ++k;
        if (k == offen.size() || rows[size_t(offen[k])].rowid != rowid) continue;
        std::vector<QVariant>& v = werte[k];
        v.reserve(cols.size());
        for (int i = 1; i < ncol; ++i) appendCell(v, st, i, cols[size_t(i - 1)].type, texte[size_t(i - 1)]);
        gefunden[k++] = 1;
    }
    if (k < offen.size() && rc != SQLITE_DONE) db->throwError(rc, source);
    // Every row read is as it was while the database shows the mark the row
    // numbers were read with (carried on by this set's own writes).
    if (!stand || !lesestand || !(*stand == *lesestand)) lesestand.reset();
    for (size_t j = 0; j < offen.size(); ++j) {
        Row& r = rows[size_t(offen[j])];
        r.ohneWerte = false;
        if (gefunden[j]) {
            r.v = std::move(werte[j]);
        } else {
            r.v.assign(cols.size(), QVariant());
            zeileWeg(offen[j]);
        }
    }
    ohneWerte = 0;
}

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
    if (fetch == Fetch::OnOpen) loadRows(*d, true);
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

Cursor& Recordset::zeilen() const
{
    Cursor& c = meta();
    if (!c.d->loaded) loadRows(*c.d, true);
    if (c.placeOnLoad) {
        c.placeOnLoad = false;
        placeFirst(c);
    }
    return c;
}

Cursor& Recordset::cur() const
{
    Cursor& c = meta();
    if (!c.d->loaded) loadRows(*c.d);
    if (c.placeOnLoad) {
        c.placeOnLoad = false;
        placeFirst(c);
    }
    if (c.d->ohneWerte) c.d->werteLaden();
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
    const Cursor& c = zeilen();
    return c.d->live == 0 || c.at == Cursor::At::Bof;
}

bool Recordset::eof() const
{
    const Cursor& c = zeilen();
    return c.d->live == 0 || c.at == Cursor::At::Eof;
}

bool Recordset::hasCurrent() const
{
    const Cursor& c = zeilen();
    return c.at == Cursor::At::Row && c.pos >= 0 && c.pos < int(c.d->rows.size()) && !c.d->rows[c.pos].deleted;
}

void Recordset::moveFirst()
{
    Cursor& c = zeilen();
    leaveEdit(c);
    if (c.d->live == 0) raise(errNoCurrentRecord);
    placeFirst(c);
}

void Recordset::moveLast()
{
    Cursor& c = zeilen();
    leaveEdit(c);
    if (c.d->live == 0) raise(errNoCurrentRecord);
    c.pos = prevLive(*c.d, int(c.d->rows.size()) - 1);
    c.at = Cursor::At::Row;
}

void Recordset::moveNext()
{
    Cursor& c = zeilen();
    leaveEdit(c);
    if (c.d->live == 0 || c.at == Cursor::At::Eof) raise(errNoCurrentRecord);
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
    Cursor& c = zeilen();
    leaveEdit(c);
    if (bof()) raise(errNoCurrentRecord);
    placeAt(c, prevLive(*c.d, c.at == Cursor::At::Eof ? int(c.d->rows.size()) - 1 : c.pos - 1));
}

int Recordset::recordCount() const { return cur().d->live; }

int Recordset::absolutePosition() const
{
    if (!hasCurrent()) return -1;
    const Cursor& c = zeilen();
    if (c.d->deletedCount == 0) return c.pos;
    int n = 0;
    for (int s = 0; s < c.pos; ++s)
        if (!c.d->rows[s].deleted) ++n;
    return n;
}

void Recordset::setAbsolutePosition(int position)
{
    Cursor& c = zeilen();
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
    return Bookmark{zeilen().pos};
}

void Recordset::setBookmark(const Bookmark& b)
{
    Cursor& c = zeilen();
    leaveEdit(c);
    if (!b.isValid() || b.slot >= int(c.d->rows.size()))
        throw DbError(errInvalidBookmark, QStringLiteral("Keine gültige Textmarke."));
    if (c.d->rows[b.slot].deleted) raise(errRecordDeleted);
    c.pos = b.slot;
    c.at = Cursor::At::Row;
}

Bookmark Recordset::lastModified() const { return Bookmark{zeilen().lastModified}; }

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
    if (c.mode == EditMode::AddNew) return c.buf[index];
    if (c.mode == EditMode::Edit) return c.dirty[size_t(index)] ? c.buf[index] : c.d->rows[c.pos].v[index];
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
    Cursor& c = zeilen();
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
