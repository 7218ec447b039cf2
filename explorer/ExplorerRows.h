// Reading only what tree and list show: the folder rows of a tree table, and
// the rows of one folder with the columns of the list. The rows come in the
// order of the data control's record source; while its record set has read
// its rows (a catalog window's, or one an editing command has used), they
// are taken from there, otherwise from the database through narrow,
// indexed queries over the same record source.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "db/datacontrol.h"
#include "db/gelesenersatz.h"

namespace explorer::rows {

struct Folder {
    QString key;     // FileIndex, quoted as tree and list keys are
    QString above;   // FileAbove, quoted the same way
    QString text;    // Text
};

// Rows read ahead of a rebuild of tree or list, a fixed number of cells
// each, kept as the database gave them (UTF-8, one block for all). They are
// made into texts only when the items are made, once the old items have
// gone: reading first then costs no more than reading while filling.
class RawRows {
public:
    explicit RawRows(int cells = 0) : cells_(cells) {}
    int cells() const { return cells_; }
    int size() const { return cells_ > 0 ? int(ends_.size()) / cells_ : 0; }
    // A cell as a text; Null reads as "".
    QString text(int row, int cell) const;
    // A key cell between double quotes, as tree and list keys are.
    QString quoted(int row, int cell) const;
    // Whether the cell holds exactly this one ASCII character.
    bool is(int row, int cell, char c) const;
    // Whether the cell is empty or Null.
    bool isEmpty(int row, int cell) const;
    // Whether the key cell, quoted and folded (db::foldKey), is folded.
    bool keyIs(int row, int cell, const QString& folded) const;

    void append(const char* utf8, int n);
    void append(const QString& text);
    void reserve(int rows, int bytesPerRow);
    // Takes the rows of other after its own.
    void append(const RawRows& other);

private:
    const char* at(int row, int cell, int& n) const;
    int cells_;
    std::string bytes_;
    std::vector<quint32> ends_;   // where each cell ends in bytes_
};

// Texts of many tree nodes or list items read in one go and kept as the
// database gave them: an item points at its row and makes its texts only when
// they are asked for (shown, sorted, searched). cellOfColumn gives the row's
// cell for each column of the item, -1 for a column left empty.
struct SharedCells {
    RawRows rows;
    std::vector<int> cellOfColumn;
    // The cells of what the window keeps of each row besides its texts (see
    // KeyedItem::gelesenAbove): FileAbove and IdentNr; -1 when not read.
    int aboveCell = -1;
    int identNrCell = -1;
};

// Every folder row (FileTyp "O") with a parent key, in record-set order:
// cells FileIndex, FileAbove, Text, and IdentNr where the table has one (the
// plant). erwartet: about how many there are (the
// nodes the tree shows now), so that the block is taken once.
RawRows readFolders(db::DataControl& DataCurr, int erwartet = 0);
// The same as texts, keys quoted; without the folders' own texts when
// withText is false (the nodes then take them from the rows).
std::vector<Folder> folders(const RawRows& raw, bool withText = true);
std::vector<Folder> folders(db::DataControl& DataCurr);

// One row of a folder's list, read field by field.
struct ListRow {
    QString key;   // FileIndex, quoted
    QString text, typ, katalog;
    QStringList fields;   // the list's further columns, in column order
    QString above;        // FileAbove
    QString identNr;      // IdentNr (plant)
};

// Reads the rows whose FileAbove is parent and whose FileTyp is typ, in
// record-set order, into out: cells FileIndex, Text, FileTyp, Katalog and
// the given fields (out has 4 + fields cells). Returns false (and reads
// nothing) when the record source cannot be narrowed that way; the caller
// then searches the record set itself.
bool readChildren(db::DataControl& DataCurr, const QString& parent, const QString& typ, const QStringList& fields,
                  RawRows& out);

// Finds the first row whose FileIndex is fileIndex, as a find over the record
// set would, and gives its FileTyp. While the record set has read its rows
// the find runs there and makes the row current; otherwise one indexed query
// reads the one field.
bool findFileTyp(db::DataControl& DataCurr, const QString& fileIndex, QString& typ);

// The rows of a tree table a tree or list shows, read once to tell each
// item's row and, for each, another row of the same read (the row before it,
// for the first the second): its row number, key, name and folder. One
// block for all items; an item keeps only where its rows stand in it.
struct GeleseneZeilen {
    qint64 schema = -1;           // the database's schema version before the read
    std::vector<qint64> rowids;
    RawRows zellen{3};            // FileIndex, Text, FileAbove; Null as ""
    int gewaehlt = 0;             // the rows where chose; a single one's neighbour follows it
    int size() const { return int(rowids.size()); }
    // Row i as a neighbour of another row of the read.
    db::GelesenerSatz::Nachbar nachbar(int i) const;
    // The row that stands beside chosen row i (-1 when the read has no other).
    int nachbarVon(int i) const { return size() < 2 ? -1 : i > 0 ? i - 1 : 1; }
};

// Reads rowid, FileIndex, Text and FileAbove of the rows of table that where
// (a condition over fixed column names, its values bound) chooses. A single
// row takes the table's row next to it as its neighbour (appended after it).
std::shared_ptr<const GeleseneZeilen> zeilenLesen(db::Database& d, const QString& table, const QString& where,
                                                  const QVariantList& werte);

}  // namespace explorer::rows
