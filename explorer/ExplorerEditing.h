// The editing operations, written once for both kinds of tree: the plant
// structure (modExplorerMain) and a catalog (modExplorerKatalog, suffix Kat).
//
// Every operation checks the logged-in user's right itself (menus and
// toolbar only mirror it), changes the table in one transaction (all of it or
// nothing; a failure is reported and changes nothing), and brings tree and
// list up to date afterwards. In the plant tree a component's protocol
// positions, planned orders and repair orders go with it, and rows get the
// template flag Katalog of the branch they land in.
#pragma once

#include <QString>
#include <QStringList>

#include "db/datacontrol.h"
#include "explorer/ExplorerListing.h"

class ExplorerWindow;

namespace db {
class Database;
}

namespace explorer::editing {

using listing::TreeKind;

// Said when an entry the window shows (or the folder chosen for a new one)
// has no row any more, looked up by its key: nothing was written for it.
QString textEntryGone(const QString& name);

// The n-th name for a new entry: base for 1, then base + "( 2)", "( 3)", ...
QString NewEntryName(const QString& base, int n);

// A name for an entry named text that lands in the folder parent of table:
// text itself when no child of parent carries it (compared without regard to
// case), else text + "(2)", "(3)", ...; the base is shortened so that each
// candidate fits a Text field of fieldSize characters.
QString FreeName(db::Database& db, const QString& table, const QString& parent, const QString& text, int fieldSize);

// Adds a component or catalog entry ("File", "File( 2)", ...) to the folder
// the list shows, lists it and selects it alone; the data control stands on
// the new row afterwards. True when a row was created.
bool newFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);

// Adds a folder ("Ordner", "Ordner( 2)", ...) with its tree node: in a
// catalog to the folder the list shows, in the plant tree to the tree's
// selected folder. A folder that lands in the listed folder is listed and
// selected alone there; one made elsewhere leaves the list as it is. With no
// folder listed a catalog gets a new top-level folder, which is then selected
// and listed; the plant tree refuses without a selected folder. In the plant
// tree every new row gets the template flag of the branch it lands in. True
// when a row was created.
bool newFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);

// Stores the name typed for the tree's selected node (tree active) or the
// list's selected item. True when the name is refused and nothing was stored
// (the caller cancels the edit); a name longer than the field is stored cut
// and handed back cut in NewString.
bool renameEntry(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString, TreeKind kind);

// Deletes the selected list items (list active) or the tree's selected
// folder, each with everything below it; asks first unless bolOhneFrage.
void deleteSelectedEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage, TreeKind kind);

// Moves (ClipboardCut) or copies the clipboard's entries into the tree's
// selected folder; a move empties the clipboard.
void pasteEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys,
                  TreeKind kind);

}  // namespace explorer::editing
