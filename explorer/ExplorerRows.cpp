/*
 * Reads the rows a tree or list shows into RawRows, which keeps every cell as UTF-8 bytes in one
 * block plus an end offset per cell, and makes texts or quoted keys only when a cell is asked for.
 * readFolders, readChildren and findFileTyp take the record set's rows when it has loaded them
 * (readChildren instead returns false then). Otherwise they run a narrow SQLite query over
 * fromPart of the record source. That query binds the data control's parameters first and its own
 * values after them. Query resets its cached statement on every exit, including a thrown error.
 * zeilenLesen fills GeleseneZeilen with rowids and three cells per row, and gives a single chosen
 * row its neighbour.
 */
#include "explorer/ExplorerRows.h"

#include <array>
#include <sqlite3.h>

#include "core/conv.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "db/textcompare.h"
#include "explorer/modExplorerStd.h"

namespace explorer::rows {

namespace {

QString utf8Text(const char* p, int n)
{
    // Empty and Null cells both come back as the same empty, non-null text.
    if (n <= 0) return QString(QLatin1String(""));
    // Type and template marks are one ASCII character: those texts are made
    // once and shared.
    if (n == 1 && static_cast<unsigned char>(p[0]) < 0x80) {
        // Built once on first use: each one-byte ASCII cell returns one of these 128 prebuilt
        // texts instead of being decoded again.
        static const std::array<QString, 128> one = [] {
            std::array<QString, 128> t;
            for (int c = 0; c < 128; ++c) t[size_t(c)] = QString(QChar(c));
            return t;
        }();
        return one[static_cast<unsigned char>(p[0])];
    }
    return QString::fromUtf8(p, n);
}

QString utf8Text(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // The text is fetched before the byte count, so the count is the size of its UTF-8 form; a
    // Null column yields a null pointer and reads as "".
    return p ? utf8Text(p, sqlite3_column_bytes(st, i)) : QString(QLatin1String(""));
}

// A key between double quotes, as tree and list keys are; Null reads as the
// empty key. Keys are mostly plain ASCII digits: those are copied straight
// into a text of the right size.
QString quotedUtf8(const char* text, int n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool ascii = true;
    // Stops at the first byte of 0x80 or above; a single one sends the whole key through QuotedKey
    // after decoding.
    for (int k = 0; k < n && ascii; ++k) ascii = p[k] < 0x80;
    if (!ascii) return QuotedKey(QString::fromUtf8(text, n));
    // E.g. bytes "123" (n 3) give a five-character text: quote, 1, 2, 3, quote.
    QString q(n + 2, Qt::Uninitialized);
    QChar* out = q.data();
    out[0] = QLatin1Char('"');
    for (int k = 0; k < n; ++k) out[k + 1] = QLatin1Char(char(p[k]));
    out[n + 1] = QLatin1Char('"');
    return q;
}

// A column's bytes into the rows read ahead; Null as empty.
void appendColumn(RawRows& out, sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // A Null still records an end offset (a zero-length cell), so every row keeps exactly cells()
    // cells.
    out.append(p, p ? sqlite3_column_bytes(st, i) : 0);
}

// The record source as the FROM part of a narrower query: a table by its
// name, a SELECT as a sub-query (whose order the narrower query keeps).
QString fromPart(const QString& source)
{
    const QString s = source.trimmed();
    // "SELECT * FROM t" becomes "(SELECT * FROM t)"; "SELECTION" is not taken for a query because
    // its seventh character is no space, and "[Tree]" loses its brackets before quoteName.
    if (s.size() > 7 && s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && s[6].isSpace())
        return QLatin1Char('(') + s + QLatin1Char(')');
    QString name = s;
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
    return db::Database::quoteName(name);
}

// Steps through a query, reset again however the walk ends.
class Query {
public:
    // The statement comes from the database's cache and is only bound here, not owned; a second
    // Query on the same SQL shares it.
    Query(db::Database& d, const QString& sql, const QVariantList& params) : st_(d.cachedStatement(sql))
    {
        d.bind(st_, params);
    }
    // Resetting on destruction leaves the cached statement ready for its next user even when
    // next() threw mid-walk.
    ~Query() { sqlite3_reset(st_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    bool next(db::Database& d, const QString& context)
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        // Any result but a row or done is raised with the record source as context; done ends the
        // walk with false.
        if (rc != SQLITE_DONE) d.throwError(rc, context);
        return false;
    }
    sqlite3_stmt* stmt() const { return st_; }

private:
    sqlite3_stmt* st_;
};

// The source's own spelling of a column, bracketed; empty when it has none.
QString column(db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name);
    // An empty result tells callers the source lacks the field, so they fall back or give up.
    return i < 0 ? QString() : db::Database::quoteName(rs.fieldName(i));
}

}  // namespace

RawRows readFolders(db::DataControl& DataCurr, int erwartet)
{
    db::Recordset& rs = DataCurr.recordset();
    // A missing required field raises errItemNotFound with its name instead of reading a wrong
    // column.
    auto need = [&rs](const QString& name) {
        const int i = rs.fieldIndex(name);
        if (i < 0) db::raise(db::errItemNotFound, name);
        return i;
    };
    const int cIndex = need(QStringLiteral("FileIndex")), cAbove = need(QStringLiteral("FileAbove")),
              cTyp = need(QStringLiteral("FileTyp")), cText = need(QStringLiteral("Text"));
    // The plant's folders keep their identification number besides.
    const int cIdentNr = rs.fieldIndex(QStringLiteral("IdentNr"));
    // Three cells per row, or four when the table has IdentNr; the SQL path below selects the
    // columns in the same order.
    RawRows out(cIdentNr >= 0 ? 4 : 3);
    if (rs.isLoaded() && rs.recordCount() == 0) return out;
    const QString folder = QStringLiteral("O");

    if (rs.isLoaded()) {
        const bool hadCurrent = rs.hasCurrent();
        // The walk moves the current record, so it is remembered and restored; without a current
        // row there is nothing to restore.
        const db::Bookmark here = hadCurrent ? rs.bookmark() : db::Bookmark();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (rs.value(cTyp).toString() != folder) continue;
            const QVariant above = rs.value(cAbove);
            // Folders without a parent key are left out, as the SQL path does for a Null
            // FileAbove.
            if (db::isNull(above)) continue;
            out.append(rs.text(cIndex));
            out.append(above.toString());
            out.append(rs.text(cText));
            if (cIdentNr >= 0) out.append(rs.text(cIdentNr));
        }
        if (hadCurrent) rs.setBookmark(here);
        return out;
    }

    // The folder type compares exactly, as above.
    db::Database& d = *DataCurr.database();
    // The keys are quoted later, not in the query: an expression over the
    // source's columns would keep SQLite from filtering the rows before it
    // sorts the whole table.
    QString columns = QStringLiteral("%1, %2, %3").arg(db::Database::quoteName(rs.fieldName(cIndex)),
                                                       db::Database::quoteName(rs.fieldName(cAbove)),
                                                       db::Database::quoteName(rs.fieldName(cText)));
    if (cIdentNr >= 0) columns += QStringLiteral(", ") + db::Database::quoteName(rs.fieldName(cIdentNr));
    // BINARY makes the FileTyp match exact, as the string comparison on the loaded path is. The
    // source's own parameters bind first because its placeholders come before this WHERE's.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE BINARY")
                            .arg(columns, fromPart(DataCurr.recordSource()), db::Database::quoteName(rs.fieldName(cTyp)));
    QVariantList params = DataCurr.parameters();
    params << folder;
    // About 40 bytes per row for the expected number of rows; erwartet 0 reserves nothing.
    out.reserve(erwartet, 40);
    Query q(d, sql, params);
    sqlite3_stmt* st = q.stmt();
    while (q.next(d, DataCurr.recordSource())) {
        // Column 1 is FileAbove.
        if (sqlite3_column_type(st, 1) == SQLITE_NULL) continue;
        // The cell count equals the number of selected columns, so each column lands in its cell.
        for (int i = 0; i < out.cells(); ++i) appendColumn(out, st, i);
    }
    return out;
}

std::vector<Folder> folders(const RawRows& raw, bool withText)
{
    std::vector<Folder> out;
    const int n = raw.size();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({raw.quoted(i, 0), raw.quoted(i, 1), withText ? raw.text(i, 2) : QString()});
    return out;
}

std::vector<Folder> folders(db::DataControl& DataCurr)
{
    return folders(readFolders(DataCurr));
}

bool readChildren(db::DataControl& DataCurr, const QString& parent, const QString& typ, const QStringList& fields,
                  RawRows& out)
{
    db::Recordset& rs = DataCurr.recordset();
    // A loaded record set is searched by the caller; nothing is queried and out stays untouched.
    if (rs.isLoaded()) return false;
    QStringList cols;
    for (const QString& name : {QStringLiteral("FileIndex"), QStringLiteral("Text"), QStringLiteral("FileTyp"),
                                QStringLiteral("Katalog"), QStringLiteral("FileAbove")}) {
        const QString c = column(rs, name);
        if (c.isEmpty()) return false;
        cols << c;
    }
    // FileAbove is only filtered on, not selected; FileTyp (index 2) is both selected and
    // filtered, leaving FileIndex, Text, FileTyp, Katalog and then the fields.
    const QString above = cols.takeLast();
    const QString type = cols.at(2);
    for (const QString& f : fields) {
        const QString c = column(rs, f);
        if (c.isEmpty()) return false;   // the record set reports the missing field
        cols << c;
    }

    db::Database& d = *DataCurr.database();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                            .arg(cols.join(QLatin1Char(',')), fromPart(DataCurr.recordSource()), above, type);
    QVariantList params = DataCurr.parameters();
    params << parent << typ;
    Query q(d, sql, params);
    sqlite3_stmt* st = q.stmt();
    const int n = 4 + int(fields.size());
    while (q.next(d, DataCurr.recordSource()))
        for (int i = 0; i < n; ++i) appendColumn(out, st, i);
    return true;
}

bool findFileTyp(db::DataControl& DataCurr, const QString& fileIndex, QString& typ)
{
    db::Recordset& rs = DataCurr.recordset();
    const QString cIndex = column(rs, QStringLiteral("FileIndex"));
    const QString cTyp = column(rs, QStringLiteral("FileTyp"));
    // Falls back to the record set's own find, which also makes the found row current, when it is
    // loaded or a needed column is missing.
    if (rs.isLoaded() || cIndex.isEmpty() || cTyp.isEmpty()) {
        if (!rs.findFirst(QStringLiteral("FileIndex = ?"), {fileIndex})) return false;
        typ = rs.text(QStringLiteral("FileTyp"));
        return true;
    }
    db::Database& d = *DataCurr.database();
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(cTyp, fromPart(DataCurr.recordSource()), cIndex);
    QVariantList params = DataCurr.parameters();
    params << fileIndex;
    Query q(d, sql, params);
    if (!q.next(d, DataCurr.recordSource())) return false;
    // A Null FileTyp still counts as found and gives "".
    typ = sqlite3_column_type(q.stmt(), 0) == SQLITE_NULL ? QString(QLatin1String("")) : utf8Text(q.stmt(), 0);
    return true;
}

const char* RawRows::at(int row, int cell, int& n) const
{
    // E.g. with 3 cells, row 2 cell 1 is entry 7: it starts at ends_[6] and is ends_[7] - ends_[6]
    // bytes long.
    const size_t k = size_t(row) * size_t(cells_) + size_t(cell);
    const quint32 begin = k == 0 ? 0 : ends_[k - 1];
    n = int(ends_[k] - begin);
    return bytes_.data() + begin;
}

QString RawRows::text(int row, int cell) const
{
    int n = 0;
    const char* p = at(row, cell, n);
    return utf8Text(p, n);
}

QString RawRows::quoted(int row, int cell) const
{
    int n = 0;
    const char* p = at(row, cell, n);
    return quotedUtf8(p, n);
}

bool RawRows::is(int row, int cell, char c) const
{
    int n = 0;
    const char* p = at(row, cell, n);
    // True only for a cell of exactly one byte equal to c.
    return n == 1 && p[0] == c;
}

bool RawRows::isEmpty(int row, int cell) const
{
    int n = 0;
    at(row, cell, n);
    return n == 0;
}

bool RawRows::keyIs(int row, int cell, const QString& folded) const
{
    int n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(at(row, cell, n));
    // Plain ASCII keys (the ten digits) compare here, byte by byte, the
    // capitals folded; any other key as a folded text.
    if (folded.size() != n + 2) {
        for (int k = 0; k < n; ++k)
            if (p[k] >= 0x80) return db::foldKey(quoted(row, cell)) == folded;
        return false;
    }
    // Skips the opening quote of the folded key.
    const QChar* f = folded.constData() + 1;
    for (int k = 0; k < n; ++k) {
        unsigned char c = p[k];
        if (c >= 0x80) return db::foldKey(quoted(row, cell)) == folded;
        // Capitals become lower case before the compare, so an all-ASCII key matches a folded text
        // only in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (f[k].unicode() != c) return false;
    }
    return true;
}

void RawRows::append(const char* utf8, int n)
{
    if (n > 0) bytes_.append(utf8, size_t(n));
    // Each cell adds one end offset, even when empty.
    ends_.push_back(quint32(bytes_.size()));
}

void RawRows::append(const QString& text)
{
    const QByteArray b = text.toUtf8();
    append(b.constData(), int(b.size()));
}

void RawRows::append(const RawRows& other)
{
    const quint32 base = quint32(bytes_.size());
    bytes_.append(other.bytes_);
    ends_.reserve(ends_.size() + other.ends_.size());
    // Other's offsets are shifted by this block's old size: own 10 bytes and other's end 4 give
    // 14. Both must have the same cell count.
    for (const quint32 e : other.ends_) ends_.push_back(base + e);
}

void RawRows::reserve(int rows, int bytesPerRow)
{
    if (rows <= 0) return;
    bytes_.reserve(size_t(rows) * size_t(bytesPerRow));
    // One end offset per cell of every expected row.
    ends_.reserve(size_t(rows) * size_t(cells_));
}

db::GelesenerSatz::Nachbar GeleseneZeilen::nachbar(int i) const
{
    // Cell 0 is the key, cells 1 and 2 are Text and FileAbove; row i's rowid goes with them.
    return db::GelesenerSatz::Nachbar{rowids.at(size_t(i)),
                                      {zellen.text(i, 0)},
                                      {{QStringLiteral("Text"), zellen.text(i, 1)},
                                       {QStringLiteral("FileAbove"), zellen.text(i, 2)}}};
}

std::shared_ptr<const GeleseneZeilen> zeilenLesen(db::Database& d, const QString& table, const QString& where,
                                                  const QVariantList& werte)
{
    auto z = std::make_shared<GeleseneZeilen>();
    // Taken before the rows: a rebuild between both reads is taken for one
    // after them.
    z->schema = d.stand().schema;
    {
        // The condition is inserted as text and only its values are bound; the table name is
        // quoted.
        Query q(d, QStringLiteral("SELECT _rowid_, [FileIndex], [Text], [FileAbove] FROM %1 WHERE %2")
                       .arg(db::Database::quoteName(table), where),
                werte);
        sqlite3_stmt* st = q.stmt();
        while (q.next(d, table)) {
            z->rowids.push_back(sqlite3_column_int64(st, 0));
            // Column 0 is the rowid, kept apart, so the cells are columns 1 to 3.
            for (int i = 1; i <= 3; ++i) appendColumn(z->zellen, st, i);
        }
    }
    // Counted before a neighbour is added, so the rows past gewaehlt are the appended neighbour,
    // if any.
    z->gewaehlt = z->size();
    // A single row has no other row of the read beside it, so the table's neighbouring row is read
    // now and stored as row 1, Null values as "".
    if (z->size() == 1) {
        if (const auto n = db::nachbarLesen(d, table, {QStringLiteral("FileIndex")}, z->rowids.front(),
                                            {QStringLiteral("Text"), QStringLiteral("FileAbove")})) {
            z->rowids.push_back(n->rowid);
            z->zellen.append(Nz(n->schluessel.value(0)));
            for (const auto& w : n->werte) z->zellen.append(Nz(w.second));
        }
    }
    return z;
}

}  // namespace explorer::rows
