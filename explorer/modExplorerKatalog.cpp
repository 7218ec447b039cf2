/*
 * Binds the shared explorer listing and editing routines to the catalog tables by passing
 * TreeKind::Katalog on every call. Each function forwards its arguments unchanged, so the catalog
 * behaviour differs from the plant tree only where the shared routines check that kind. Only
 * RefreshAllKat adds arguments of its own.
 */
#include "explorer/modExplorerKatalog.h"

#include "explorer/ExplorerEditing.h"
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

bool RefreshAllKat(db::DataControl& DataCurr, ExplorerWindow& frm, db::Vorhaben vorhaben)
{
    // The true flag and vorhaben are passed only here; RefreshAll of the plant tree leaves both to
    // refreshAll's defaults.
    return explorer::listing::refreshAll(DataCurr, frm, TreeKind::Katalog, true, vorhaben);
}

bool NewFileEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::editing::newFileEntry(DataCurr, frm, TreeKind::Katalog);
}

bool NewFolderEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::editing::newFolderEntry(DataCurr, frm, TreeKind::Katalog);
}

bool RenameEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString)
{
    return explorer::editing::renameEntry(DataCurr, frm, NewString, TreeKind::Katalog);
}

void DeleteSelectedEntriesKat(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage)
{
    explorer::editing::deleteSelectedEntries(DataCurr, frm, bolOhneFrage, TreeKind::Katalog);
}

void PasteEntriesKat(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    explorer::editing::pasteEntries(DataCurr, frm, ClipboardCut, ClipboardKeys, TreeKind::Katalog);
}
