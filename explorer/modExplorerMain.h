// Explorer operations on the plant structure (table ProtokollKopf) in the
// main window, which passes itself and its data control DataProtokollKopf.
#pragma once

#include <QString>
#include <QStringList>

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
bool RefreshAll(db::DataControl& DataCurr, ExplorerWindow& frm);

// The editing operations below check the logged-in user's level themselves:
// "Administrator" and "Master" may change every row, "User" plant rows but no
// templates (nor paste into the template branch or move a template), every
// other level nothing. Each change runs in one transaction; a failure is
// reported and leaves the table as it was.

// Adds a component "File" ("File( 2)", ... when taken) to the folder the list
// shows, with Katalog "1" below "Standards", lists it and selects it alone;
// DataCurr then stands on the new row. "Bitte erst einen Ordner auswählen"
// when no folder is listed. True when a row was created (the master data of
// the new entry are then to be entered).
bool NewFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm);

// Adds a folder "Ordner" ("Ordner( 2)", ...) to the folder the list shows,
// with its tree node, and selects its list item alone; refused like
// NewFileEntry when no folder is listed. True when a row was created.
bool NewFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm);

// The after-edit step of the tree's and the list's label editing: stores the
// new name of the tree's selected node (tree active) or the list's selected
// item. True when refused (cancel the edit): an empty name, a name taken in
// the folder, a root node (silently), a user without the right. A name longer
// than the field is stored cut and handed back cut.
bool RenameEntry(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString);

// Deletes the selected list items (list active) or the tree's selected folder
// with everything below, and the protocol positions, planned orders and repair
// orders of every deleted row (repair orders only when no component keeps
// their identification number). Asks first unless bolOhneFrage.
void DeleteSelectedEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage);

// Copies (with new keys, protocol positions, empty IdentNr and the target
// branch's Katalog) or moves the clipboard's entries into the tree's selected
// folder, giving each a free name there ("P(2)"); a move empties the clipboard.
void PasteEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);
