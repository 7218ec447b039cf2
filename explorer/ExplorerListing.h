// The listing operations, written once for both kinds of tree: the plant
// structure (modExplorerMain) and a catalog (modExplorerKatalog, suffix Kat).
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/ExplorerRows.h"

class ExplorerWindow;
class QTreeWidgetItem;

namespace db {
class Recordset;
}

namespace explorer::listing {

enum class TreeKind { Plant, Katalog };

// Cells 1..n of a plant list item already shown: the master-data fields
// chosen in intKopfIndex, read from the current row of rs (an empty field
// empties its cell).
void setListItemCells(QTreeWidgetItem* item, const db::Recordset& rs);

// The list's further columns the window fills from its rows, each with its
// field: the plant's chosen master-data fields, a catalog's further fields.
QList<QPair<int, QString>> shownColumns(ExplorerWindow& frm, TreeKind kind);

// The list shows no folder: it is emptied, and its title (and the plant
// window's caption) names none.
void showNoFolder(ExplorerWindow& frm, TreeKind kind);

QTreeWidgetItem* insertListItem(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);
// The same for a row given by its values (a row's further fields that are
// not given leave their cells empty).
QTreeWidgetItem* insertListItem(ExplorerWindow& frm, TreeKind kind, const rows::ListRow& row);
void refreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey, TreeKind kind);
// The list's title, and the plant window's caption in the structure view,
// name the folder the list shows (the tree's selected node while the list
// shows none): "Inhalt von: 'WI-Rundgang\Halle 1'", "'QOR' - WI-Rundgang\Halle 1".
// Run when the folder is listed and when a folder on its path is renamed.
void showListedFolder(ExplorerWindow& frm, TreeKind kind);
void refreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);
// The row each item of the list (or each node of the tree) was read from,
// by the rows of the window's table that where chooses, with another row of
// the same read: a write compares them (db/gelesenersatz.h). A read that
// fails leaves the items without them.
void zeilenMerken(db::DataControl& DataCurr, ExplorerWindow& frm, bool tree, const QString& where, const QVariantList& werte);
// Re-reads the table, then rebuilds tree and list on the folder selected
// before (one that has gone gives way to the nearest folder above it, which
// is said unless meldeWeg is false). False when the read failed (it was
// said, in the words for vorhaben): tree, list and data control are then as
// they were.
bool refreshAll(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, bool meldeWeg = true,
                db::Vorhaben vorhaben = db::Vorhaben::Lesen);

}  // namespace explorer::listing
