// The listing operations, written once for both kinds of tree: the plant
// structure (modExplorerMain) and a catalog (modExplorerKatalog, suffix Kat).
#pragma once

#include <QString>

#include "db/datacontrol.h"

class ExplorerWindow;
class QTreeWidgetItem;

namespace explorer::listing {

enum class TreeKind { Plant, Katalog };

QTreeWidgetItem* insertListItem(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);
void refreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey, TreeKind kind);
void refreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);
void refreshAll(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);

}  // namespace explorer::listing
