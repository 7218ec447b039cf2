// Record sets over a table or a SELECT: a dynaset (editable, sees its own adds
// and deletes) or a snapshot (a read-only copy taken when opened), with the
// engine's current row, BOF/EOF, finds by criterion, bookmarks and clones.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "db/database.h"

namespace db {

struct RecordsetData;
struct Cursor;

struct Bookmark {
    int slot = -1;
    bool isValid() const { return slot >= 0; }
    bool operator==(const Bookmark& o) const { return slot == o.slot; }
    bool operator!=(const Bookmark& o) const { return slot != o.slot; }
};

enum class EditMode { None = 0, Edit = 1, AddNew = 2 };


// A handle: copies refer to the same cursor, as object references do.
class Recordset {
public:
    Recordset() = default;

    static Recordset open(const std::shared_ptr<Database>& db, const QString& source, RecordsetType type,
                          const QVariantList& params = {}, Fetch fetch = Fetch::OnOpen);

    bool isOpen() const;
    void close();
    // False while the rows of a record set opened with Fetch::WhenNeeded
    // have not been read yet.
    bool isLoaded() const;
    RecordsetType type() const;
    bool updatable() const;
    std::shared_ptr<Database> database() const;
    QString source() const;
    // The base table whose rows an updatable record set changes; empty for a
    // read-only one.
    QString tableName() const;

    // Position
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;
    int absolutePosition() const;          // -1 when there is no current row
    void setAbsolutePosition(int position);
    Bookmark bookmark() const;
    void setBookmark(const Bookmark& b);
    Bookmark lastModified() const;

    // Finds, with "?" placeholders bound to values (see Criterion)
    bool findFirst(const QString& criterion, const QVariantList& values = {});
    bool findNext(const QString& criterion, const QVariantList& values = {});
    bool findPrevious(const QString& criterion, const QVariantList& values = {});
    bool findLast(const QString& criterion, const QVariantList& values = {});
    bool noMatch() const;

    // Fields; names are found without regard to case
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;   // -1 when there is none
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldSize(const QString& name) const;    // characters; 0 for a memo
    int fieldSize(int index) const;
    FieldType fieldType(int index) const;
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QString text(const QString& name) const;     // Null as ""
    QString text(int index) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);

    // Changes
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRow();
    EditMode editMode() const;
    // The fields that name a row (its key); by default the fields of the
    // table's first unique index. An update or delete lands only on a row
    // that holds what this record set read for it, its key and every other
    // column of the table it read: the row read, or, when the table was
    // rebuilt since, the one row that holds its key and those values. (That
    // row is taken only when the other rows read have moved too: beside a
    // row read that still stands, renumbered or changed, a row with its old
    // key and values is another record, a twin; in place of a row read that
    // has gone while the table stands as read, it is another record written
    // under the key. Where no other row tells a rebuild, the row is taken
    // when the row read has gone, or the record set reads more than the
    // key. The rule is db/gelesenersatz.h's, which every check outside the
    // record set shares.)
    // Otherwise nothing is written: errRecordDeleted when the row read has
    // gone and no row holds its key (a delete marks the row deleted: it is
    // gone), errRecordChanged when the row read still exists with other
    // values or key, or another record (or the record with other values)
    // holds its key; the row stays, an edit stays pending. After its own
    // write the row holds what the database stored.
    void setKeyFields(const QStringList& fields);
    // Where the current row's record stands now, by the same rule: 0 when a
    // write would land, else errRecordDeleted or errRecordChanged. Reads;
    // writes nothing.
    int changedSinceRead() const;

    // The fields of the key, as setKeyFields or the table's unique index
    // gave them; empty without a key.
    QStringList keyFields() const;
    // Where the record read for the current row stands now, after a write
    // was refused: the values of its key when a row still holds that record
    // (its row read with every other value as read, under the key it had or
    // another; after a rebuild the one row that holds key and values);
    // nothing when it is gone, or when its row holds other values (another
    // record may have taken the row and the key). A window puts its cursor
    // there after reading anew, or on no row; never on a neighbour. Reads;
    // writes nothing.
    std::optional<QVariantList> keyNow() const;

    Recordset clone() const;
    // A second cursor on the same rows that stands where this one stands (on
    // its row, before the first or after the last; on the first row once the
    // rows are read, when they are not yet), unlike clone, which starts
    // before the first row. Closing this record set leaves it open.
    Recordset duplicate() const;
    void requery();
    // The same, reading the rows now when wann is Fetch::OnOpen: a read that
    // fails leaves the record set on its old rows, as it was.
    void requery(Fetch wann);

private:
    explicit Recordset(std::shared_ptr<Cursor> c) : c_(std::move(c)) {}
    Cursor& meta() const;   // the cursor, rows not needed
    Cursor& cur() const;    // the cursor, rows read with their values
    Cursor& zeilen() const; // the cursor, rows read (their values may wait)
    bool find(const QString& criterion, const QVariantList& values, int start, int step);
    std::shared_ptr<Cursor> c_;
};

}  // namespace db
