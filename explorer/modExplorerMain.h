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

// Shows a new component "File" ("File( 2)", ... when taken) in the folder
// the list shows, with Katalog "1" below "Standards", and selects it alone.
// "Bitte erst einen Ordner auswählen" when no folder is listed. The entry has
// no row yet (frm.unsavedEntry): it is stored together with its master data
// (the master-data dialog's OK, then NewEntryStored), so that a new entry is
// never stored without them; DropNewEntry takes it away again. True when the
// entry is shown (its master data are then to be entered).
bool NewFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm);

// Shows a new folder "Ordner" ("Ordner( 2)", ...) in the tree's selected
// folder, with its tree node, and selects its list item alone when the list
// shows that folder; refused like NewFileEntry when no folder is selected.
// Stored as NewFileEntry says. True when the entry is shown.
bool NewFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm);

// The entry NewFileEntry or NewFolderEntry showed has been stored under the
// key fileIndex: its list item and tree node carry that key from now on.
void NewEntryStored(ExplorerWindow& frm, const QString& fileIndex);
// The entry NewFileEntry or NewFolderEntry showed is not stored: its list
// item and tree node go. Does nothing when the window shows none.
void DropNewEntry(ExplorerWindow& frm);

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
