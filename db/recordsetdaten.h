// The rows a record set read and its cursors: shared by the record set's
// reading and its writing. Not for use outside db/.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "db/criterion.h"
#include "db/database.h"
#include "db/gelesenersatz.h"
#include "db/recordset.h"
#include "db/textcompare.h"

namespace db {

// Texts that repeat down a column (a type flag, a year, a cost centre) are
// read once and shared: each column remembers the short texts it read last,
// in a small table addressed by a hash of their bytes.
class ColumnTexts {
public:
    // The text of p's n bytes, put at the end of out: made in its place,
    // without a QVariant to copy and destroy on the way (rows are read by
    // the hundred thousand).
    void append(std::vector<QVariant>& out, const char* p, int n)
    {
        if (n <= 0) {
            out.emplace_back(QString(QLatin1String("")));
            return;
        }
        if (n > kMaxBytes) {
            out.emplace_back(QString::fromUtf8(p, n));
            return;
        }
        // Mostly the text of the row before.
        Slot& voriger = slots_[letzter_];
        if (voriger.size == n && std::memcmp(voriger.bytes, p, size_t(n)) == 0) {
            out.emplace_back(voriger.value);
            return;
        }
        unsigned h = 2166136261u;
        for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
        letzter_ = h & (kSlots - 1);
        Slot& slot = slots_[letzter_];
        if (slot.size != n || std::memcmp(slot.bytes, p, size_t(n)) != 0) {
            std::memcpy(slot.bytes, p, size_t(n));
            slot.size = n;
            slot.value = QString::fromUtf8(p, n);
        }
        out.emplace_back(slot.value);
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
    unsigned letzter_ = 0;
};

struct Column {
    QString name;
    FieldType type = FieldType::Other;
    int size = 0;
    bool updatable = false;
    // How the table's column stores what is bound (SQLite's affinity of its
    // declared type), and whether that is all it does: no default, no row
    // number, not computed, no trigger on the table. Known once a write
    // asks (abfragenBilden).
    enum class Affinitaet { Text, Numerisch, Ganzzahl, Real, Keine };
    Affinitaet affinitaet = Affinitaet::Keine;
    bool speichertGebundenes = false;
};

struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> v;
    bool deleted = false;
    // Only the row number read so far: the values are read when one is
    // first asked for (RecordsetData::werteLaden); v is empty until then.
    bool ohneWerte = false;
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
    // A set that read fewer than two rows has no other row of its own to
    // tell a rebuilt table by: it keeps one more row of the table, as it
    // stood when the rows were read (see umgebaut). Its rowid is 0 when there
    // was none.
    Row tischnachbar;
    // The database's mark in the read that read the rows, carried on by this
    // set's own writes. While the database still shows it, every row here
    // holds what the database holds, and a write needs no comparison.
    std::optional<Database::Stand> lesestand;
    int live = 0;
    int deletedCount = 0;
    // Rows whose values are not read yet. A dynaset over a whole table reads
    // only its row numbers while it is only moved over and written to: a
    // loop that writes into row after row needs none of their values while
    // nothing else changed the database (see lesestand). The first value
    // asked for, a find, a delete or a write after another's change reads
    // them all.
    int ohneWerte = 0;
    // Reads the values of the rows that have none yet, in one pass over the
    // table. A row no longer there is marked deleted, as another program
    // deleted it; where the database changed since the row numbers were read,
    // the mark is dropped. A read that fails leaves the rows as they were.
    void werteLaden();
    Fetch fetch = Fetch::OnOpen;
    bool loaded = false;   // rows read; until then only the columns are known
    QHash<int, QHash<QString, std::vector<int>>> indexes;
    QHash<QString, std::shared_ptr<const Criterion>> criteria;
    // The key fields a write checks (setKeyFields).
    std::vector<int> keyCols;
    // Prepared writes, by the set of columns they write; an update's
    // statement names the row read and every value read for it.
    std::map<std::vector<bool>, sqlite3_stmt*> insertStmts, updateStmts;
    // The update asked for last, and its columns (a loop writes one set of
    // columns into row after row).
    std::vector<bool> letzteMaske;
    sqlite3_stmt* letztesUpdate = nullptr;
    // The updates that compare, by their kind: a flag for each column they
    // write, then one for each column read, whether its value read is NULL.
    std::map<std::vector<char>, sqlite3_stmt*> bedingteUpdates;
    // The kind of the last one asked for (a loop writes one set of columns
    // into rows alike) and of the one asked for now.
    std::vector<char> letzteArt, art;
    sqlite3_stmt* letzteAenderung = nullptr;
    sqlite3_stmt* bedingtesLoeschen = nullptr;
    // The texts a write binds, as UTF-8, and where they go (kept from one
    // write to the next: see Bindung).
    std::vector<char> bindePuffer;
    std::vector<std::pair<int, const QString*>> bindeTexte;
    // The fields a write writes (kept, as the two above).
    std::vector<int> geschriebeneFelder;

    RecordsetData() = default;
    RecordsetData(const RecordsetData&) = delete;
    RecordsetData& operator=(const RecordsetData&) = delete;
    ~RecordsetData() { finalizeStatements(); }

    void finalizeStatements()
    {
        for (auto* m : {&insertStmts, &updateStmts}) {
            for (auto& e : *m) sqlite3_finalize(e.second);
            m->clear();
        }
        letztesUpdate = nullptr;
        bedingteAenderungenWeg();
        sqlite3_finalize(bedingtesLoeschen);
        bedingtesLoeschen = nullptr;
    }

    sqlite3_stmt* writeStatement(bool insert, const std::vector<bool>& mask);
    // The prepared write for these columns, from insertStmts/updateStmts
    // or prepared now.
    sqlite3_stmt* schreibAnweisung(bool insert, const std::vector<bool>& mask);
    // "UPDATE … SET <mask> WHERE _rowid_=? AND <each column read> IS ?",
    // and the same as a DELETE: the write lands only where the row read
    // holds every value read, compared byte for byte. The update compares
    // a column r holds NULL in with "IS NULL", without a value bound for it:
    // art tells afterwards which (art[cols.size() + j] for gelesen[j]).
    sqlite3_stmt* bedingteAenderung(const std::vector<bool>& mask, const Row& r);
    void bedingteAenderungenWeg();
    sqlite3_stmt* bedingtesLoeschenStatement();
    // With nullGelesen, a column read as NULL (nullGelesen[j] for
    // gelesen[j]) is compared without a value.
    QString gelesenBedingung(const char* nullGelesen = nullptr) const;

    // The mark counts the commits to the main file only: it holds while no
    // other file is attached, under whose name a table could be found.
    static bool nurHauptdatei(sqlite3* h) { return sqlite3_db_name(h, 2) == nullptr; }
    // Whether the database still shows the mark of the read: then every row
    // here holds what the database holds. Once it does not, it never will
    // again, and the mark is dropped.
    bool unveraendertSeitDemLesen()
    {
        if (!lesestand) return false;
        Database::Stand s;
        if (nurHauptdatei(db->handle()) && db->standLesen(s) && s == *lesestand) return true;
        lesestand.reset();
        return false;
    }
    // After a write of this set's own, given the count of changed rows
    // before it: the mark is carried on when the write changed its one row
    // and nothing else.
    void eigeneZeileGeschrieben(qint64 zeilenVorher)
    {
        if (lesestand && qint64(sqlite3_total_changes64(db->handle())) == zeilenVorher + 1)
            lesestand->eigen += 1;
        else
            lesestand.reset();
    }

    // A field of a row set to a value, its index kept; the value it held.
    QVariant tauscheWert(int slot, int col, QVariant v)
    {
        QVariant alt = std::exchange(rows[size_t(slot)].v[size_t(col)], std::move(v));
        if (!indexes.isEmpty() && indexes.contains(col)) {
            indexRemove(col, slot, alt);
            indexInsert(col, slot);
        }
        return alt;
    }
    void setzeWert(int slot, int col, QVariant v) { tauscheWert(slot, col, std::move(v)); }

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
    QString keyCondition() const;

    // Where the record of a row read stands in the database now, by the
    // one rule of db/gelesenersatz.h: Da when a row holds every value read
    // for it (the row read, or after a rebuild the one row that holds its
    // key), Weg when the row read has gone and no row holds its key, Anders
    // otherwise (its values or key changed, or another record took its
    // rowid or its key).
    enum class Lage { Da, Weg, Anders };
    // The columns of the base table this record set read: what a write
    // compares, and reads back once it has written.
    std::vector<int> gelesen;
    QString sqlZeile, sqlSchluessel;
    // The texts of what a look-up read, column by column (kept: a write
    // reads one or two rows, and the texts' tables are too large to build
    // anew for each).
    std::vector<ColumnTexts> texteGelesen;
    void abfragenBilden();
    void spaltenArtLesen();
    struct Gespeichert {
        qint64 rowid = 0;
        std::vector<QVariant> werte;   // in the order of gelesen
    };
    // The rows a look-up finds, with the values stored in them.
    std::vector<Gespeichert> lesen(const QString& sql, const QVariantList& werte);
    bool haeltGelesenes(const Row& r, const Gespeichert& g) const;
    // Whether the table was rebuilt since the read, asked of the nearest
    // other row read (or, where the set read no other, the table's row it
    // kept): see db::umbauNach. Unbekannt without another row to ask.
    Umbau umgebaut(const Row& r);
    // Whether every column read is a column of the key.
    bool nurSchluessel() const;
    // Whether g holds every value read for r but those of the key.
    bool gleichAusserSchluessel(const Row& r, const Gespeichert& g) const;
    // Where r's record stands (db::verbleibNach over what is read now), dort
    // the row read as it stands, rowid the row that holds the record where
    // it is there.
    Verbleib verbleib(const Row& r, std::vector<Gespeichert>& dort, qint64& rowid);
    Lage finde(const Row& r, qint64& rowid);
    // After a write: the row holds what the database stored (its defaults,
    // its types), so that the next write of it compares with that. The old
    // values are put back when the transaction is rolled back.
    void gespeichertUebernehmen(const std::shared_ptr<RecordsetData>& selbst, int slot);
    // Whether the value a read of column i gives back once v is stored there
    // can be told without reading (a text in a text column, a number in a
    // number column), and that value in *wert when one is asked for; false
    // where the database may store another form.
    bool gespeichertAls(int i, const QVariant& v, QVariant* wert = nullptr) const;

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
        werteLaden();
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
    // The values given: a new row's every field; an edited row's fields
    // that are dirty (the others are the row's own).
    std::vector<QVariant> buf;
    std::vector<bool> dirty;
    bool noMatch = false;
    int lastModified = -1;
    bool closed = false;
    bool placeOnLoad = false;   // goes to the first row once the rows are read
};

inline void leaveEdit(Cursor& c)
{
    c.mode = EditMode::None;
    c.buf.clear();
    c.dirty.clear();
}

// A cell of the row a statement stands on, read through its value and put
// at the end of out: the connection is used by one thread only (it is
// opened without a mutex).
inline void appendCell(std::vector<QVariant>& out, sqlite3_stmt* s, int i, FieldType t, ColumnTexts& texts)
{
    sqlite3_value* v = sqlite3_column_value(s, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: out.emplace_back(); return;
    case SQLITE_INTEGER:
        if (t == FieldType::Boolean)
            out.emplace_back(sqlite3_value_int64(v) != 0);
        else
            out.emplace_back(qlonglong(sqlite3_value_int64(v)));
        return;
    case SQLITE_FLOAT: out.emplace_back(sqlite3_value_double(v)); return;
    case SQLITE_BLOB: {
        const void* b = sqlite3_value_blob(v);
        out.emplace_back(QByteArray(static_cast<const char*>(b), sqlite3_value_bytes(v)));
        return;
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        texts.append(out, p, sqlite3_value_bytes(v));
    }
    }
}

}  // namespace db
