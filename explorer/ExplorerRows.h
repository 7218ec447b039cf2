// Reading only what tree and list show: the folder rows of a tree table, and
// the rows of one folder with the columns of the list. The rows come in the
// order of the data control's record source; while its record set has read
// its rows (a catalog window's, or one an editing command has used), they
// are taken from there, otherwise from the database through narrow,
// indexed queries over the same record source.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/datacontrol.h"

namespace explorer::rows {

struct Folder {
    QString key;     // FileIndex, quoted as tree and list keys are
    QString above;   // FileAbove, quoted the same way
    QString text;    // Text
};

// Every folder row (FileTyp "O") with a parent key, in record-set order.
// erwartet: about how many there are (the nodes the tree shows now), so that
// the rows read ahead of the tree's rebuild take one block, not a chain of
// ever larger copies.
std::vector<Folder> folders(db::DataControl& DataCurr, int erwartet = 0);

// One row of a folder's list, read field by field.
struct ListRow {
    QString key;   // FileIndex, quoted
    QString text, typ, katalog;
    QStringList fields;   // the list's further columns, in column order
};

// Runs through the rows whose FileAbove is parent and whose FileTyp is typ, in
// record-set order, reading FileIndex, Text, FileTyp, Katalog and the given
// fields. Returns false (and reads nothing) when the record source cannot be
// narrowed that way; the caller then searches the record set itself.
bool forEachChild(db::DataControl& DataCurr, const QString& parent, const QString& typ, const QStringList& fields,
                  const std::function<void(const ListRow&)>& row);

// Finds the first row whose FileIndex is fileIndex, as a find over the record
// set would, and gives its FileTyp. While the record set has read its rows
// the find runs there and makes the row current; otherwise one indexed query
// reads the one field.
bool findFileTyp(db::DataControl& DataCurr, const QString& fileIndex, QString& typ);

}  // namespace explorer::rows
