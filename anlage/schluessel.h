// The keys of the tree tables (ProtokollKopf and the eleven catalog tables):
// the roots, the quoted form the tree and list carry, and new keys drawn from
// a table's counter row ("LastIndex"). A stored key is ten digits; the quoted
// key is the stored key in double quotes.
#pragma once

#include <QString>

#include "db/recordset.h"

// Root keys: the plant tree's two roots and the top of every catalog table.
inline const QString kRootProtok = QStringLiteral("ROOTProtok");
inline const QString kRootKatalo = QStringLiteral("ROOTKatalo");
inline const QString kRootKatalog = QStringLiteral("ROOT");

// The quoted key of a stored key: "\"" + key + "\"".
QString QuotedKey(const QString& fileIndex);
// The stored key of a quoted key: the ten characters from the second on.
QString StoredKey(const QString& quotedKey);

// Draws the next free key of a tree table from its counter row ("LastIndex")
// and advances the counter; rebuilds the counter row when it is missing. rs is
// an updatable record set over all rows of the table; its current row is kept.
QString NewFileIndex(db::Recordset& rs);
