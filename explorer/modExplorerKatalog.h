// Explorer operations on a catalog table in its catalog window, which passes
// itself and its data control DataKatalog. They show the hourglass while they
// list, build or refresh.
#pragma once

#include <QString>
#include <QStringList>

#include "db/datacontrol.h"
#include "db/dberror.h"

class ExplorerWindow;
class QTreeWidgetItem;

// Adds the data control's current row to the window's list (picture 13 for a
// folder, 12 for an entry) and hands the item to the window's InsertSubItem.
// A row with an empty Text is not listed. An error is reported, and the
// result is then nullptr.
QTreeWidgetItem* InsertListItemKat(db::DataControl& DataCurr, ExplorerWindow& frm);

// Lists the folders and then the entries of the folder with the quoted key
// strKey, unless the tree has no selected node or the list shows it already.
void RefreshListViewKat(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& strKey);

// Rebuilds the tree from the folders below "ROOT".
void RefreshTreeViewKat(db::DataControl& DataCurr, ExplorerWindow& frm);

// Re-reads the table, rebuilds tree and list and returns to the selected
// folder with its expansion; an error is reported (in the words for
// vorhaben) and ends the refresh. False when the table could not be read:
// tree and list are as they were.
bool RefreshAllKat(db::DataControl& DataCurr, ExplorerWindow& frm, db::Vorhaben vorhaben = db::Vorhaben::Lesen);

// The editing operations of a catalog; a user of level "Werker", "Auswerter"
// or an unknown level may change nothing. Each change runs in one
// transaction; a failure is reported and leaves the table as it was.

// Adds an entry "File" ("File( 2)", ...) to the folder the list shows, lists
// it and selects it alone. True when a row was created.
bool NewFileEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm);

// Adds a folder "Ordner" ("Ordner( 2)", ...) to the folder the list shows;
// with no folder listed, a top-level folder (under "ROOT", named uniquely
// among the top-level folders), which is then selected and listed.
bool NewFolderEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm);

// As RenameEntry of the plant tree, without template rules.
bool RenameEntryKat(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString);

void DeleteSelectedEntriesKat(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage);

void PasteEntriesKat(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);
