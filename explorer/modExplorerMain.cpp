#include "explorer/modExplorerMain.h"

#include "explorer/ExplorerListing.h"

using explorer::listing::TreeKind;

QTreeWidgetItem* InsertListItem(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::listing::insertListItem(DataCurr, frm, TreeKind::Plant);
}

void RefreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey)
{
    explorer::listing::refreshListView(DataCurr, frm, strKey, TreeKind::Plant);
}

void RefreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    explorer::listing::refreshTreeView(DataCurr, frm, TreeKind::Plant);
}

void RefreshAll(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    explorer::listing::refreshAll(DataCurr, frm, TreeKind::Plant);
}
