#include "explorer/modExplorerKatalog.h"

#include "explorer/ExplorerListing.h"

using explorer::listing::TreeKind;

QTreeWidgetItem* InsertListItemKat(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::listing::insertListItem(DataCurr, frm, TreeKind::Katalog);
}

void RefreshListViewKat(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey)
{
    explorer::listing::refreshListView(DataCurr, frm, strKey, TreeKind::Katalog);
}

void RefreshTreeViewKat(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    explorer::listing::refreshTreeView(DataCurr, frm, TreeKind::Katalog);
}

void RefreshAllKat(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    explorer::listing::refreshAll(DataCurr, frm, TreeKind::Katalog);
}
