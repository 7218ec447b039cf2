/*
 * Binds the same shared explorer listing and editing routines to the plant structure by passing
 * TreeKind::Plant on every call. Each function forwards its arguments unchanged, so any
 * plant-specific rule, such as the user-level checks, lives in the shared routines.
 */
#include "explorer/modExplorerMain.h"

#include "explorer/ExplorerEditing.h"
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

bool RefreshAll(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    // Unlike RefreshAllKat, this passes no flag or vorhaben and uses refreshAll's defaults for
    // both.
    return explorer::listing::refreshAll(DataCurr, frm, TreeKind::Plant);
}

bool NewFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::editing::newFileEntry(DataCurr, frm, TreeKind::Plant);
}

bool NewFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm)
{
    return explorer::editing::newFolderEntry(DataCurr, frm, TreeKind::Plant);
}

bool RenameEntry(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString)
{
    return explorer::editing::renameEntry(DataCurr, frm, NewString, TreeKind::Plant);
}

void DeleteSelectedEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage)
{
    explorer::editing::deleteSelectedEntries(DataCurr, frm, bolOhneFrage, TreeKind::Plant);
}

void PasteEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys)
{
    explorer::editing::pasteEntries(DataCurr, frm, ClipboardCut, ClipboardKeys, TreeKind::Plant);
}
