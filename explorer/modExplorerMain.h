// Explorer operations on the plant structure (table ProtokollKopf) in the
// main window, which passes itself and its data control DataProtokollKopf.
#pragma once

#include <QString>

#include "db/datacontrol.h"

class ExplorerWindow;
class QTreeWidgetItem;

// Adds the data control's current row to the window's list: picture 13 for a
// folder, 19 for a template component (Katalog "1"), 12 for any other; the
// columns 1..n show the master-data fields chosen in intKopfIndex. A row with
// an empty Text is not listed (result nullptr). Errors reach the caller.
QTreeWidgetItem* InsertListItem(db::DataControl& DataCurr, ExplorerWindow& frm);

// Lists the folders and then the components of the folder with the quoted key
// strKey, unless the tree has no selected node or the list shows that folder
// already. Sets the list title and, by the view mode, the window caption.
void RefreshListView(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey);

// Rebuilds the tree: the roots "WI-Rundgang" and "Standards" with their folders.
void RefreshTreeView(db::DataControl& DataCurr, ExplorerWindow& frm);

// Re-reads the table, rebuilds tree and list and returns to the selected
// folder with its expansion; an error is reported and ends the refresh.
void RefreshAll(db::DataControl& DataCurr, ExplorerWindow& frm);
