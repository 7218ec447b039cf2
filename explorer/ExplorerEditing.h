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

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/errorreport.h"
#include "db/datacontrol.h"
#include "explorer/ExplorerGezeigt.h"
#include "explorer/ExplorerListing.h"

class ExplorerWindow;
class QTreeWidgetItem;

namespace db {
class Database;
class Recordset;
}

namespace explorer::editing {

using listing::TreeKind;

// An entry the window showed (or the folder chosen for a new one) that no
// row holds under its key any more: errRecordChanged when its folder above
// holds an entry of its name under another key (another program gave it a
// new key), else errRecordDeleted (deleted, or renamed and given a new key:
// gone as the user knew it).
int entryGone(db::Database& db, const QString& table, const QString& text, const QString& above);
// The folder an item of the window lies in, as stored (FileAbove): a tree
// node's parent (a catalog's top-level folders lie in "ROOT"); for a list
// item the folder its row held when it was read (a search view's hits), else
// the folder the list shows; "" when not known.
QString folderOf(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree, TreeKind kind);
// Tree and list read anew, so that they show what is stored (a search view
// runs its search again), standing again on the window's choice (Wahl::von),
// found again, or on nothing. False when the read failed (said).
bool showStored(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);
// After a command met entries another program deleted or changed: tree and
// list read anew (a search view runs its search again), so that they show
// what is stored, and stand again on what the user chose (wahl: the entries
// found again, or nothing; without it the window's choice as it stands),
// then one message naming the entries as the window showed them, what
// became of the others (uebrige, "" for none) and what to do.
void reportEntriesGone(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, int number,
                       const QStringList& names, Vorhaben vorhaben, const QString& uebrige = QString());
void reportEntriesGone(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, int number,
                       const QStringList& names, Vorhaben vorhaben, const QString& uebrige, Wahl wahl);
// Tree and list read anew (showStored), standing again on what the user
// chose. False when the read failed (said).
bool showStored(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, Wahl& wahl);

// The window itself stored new values in an entry (field name: value, as
// text; FileIndex names the entry): the clipboard's record of it holds them
// from now on, so that a paste does not take the window's own change for
// another program's.
void entryWritten(ExplorerWindow& frm, const QHash<QString, QString>& werte);
// The same for the current row of rs, which the window's own write stored:
// besides the clipboard, its list item and tree node show it as stored
// (name, the further columns, the plant's identification number), and a
// folder renamed is named so in the list's title and the window's caption.
void entryWritten(ExplorerWindow& frm, const db::Recordset& rs, TreeKind kind);

// The n-th name for a new entry: base for 1, then base + "( 2)", "( 3)", ...
QString NewEntryName(const QString& base, int n);

// A name for an entry named text that lands in the folder parent of table:
// text itself when no child of parent carries it (compared without regard to
// case), else text + "(2)", "(3)", ...; the base is shortened so that each
// candidate fits a Text field of fieldSize characters.
QString FreeName(db::Database& db, const QString& table, const QString& parent, const QString& text, int fieldSize);

// Said when a new entry could not be made (or stored with its master data).
QString textNewEntryNotCreated();

// Adds a component or catalog entry ("File", "File( 2)", ...) to the folder
// the list shows, lists it and selects it alone. A catalog entry is stored at
// once, and the data control stands on the new row afterwards. A plant entry
// is only shown (frm.unsavedEntry, under a provisional key): it is stored
// together with its master data, and goes again when they are not entered
// (unsavedEntryStored, dropUnsavedEntry). True when the entry was made.
bool newFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);

// Adds a folder ("Ordner", "Ordner( 2)", ...) with its tree node: in a
// catalog to the folder the list shows, in the plant tree to the tree's
// selected folder. A folder that lands in the listed folder is listed and
// selected alone there; one made elsewhere leaves the list as it is. With no
// folder listed a catalog gets a new top-level folder, which is then selected
// and listed; the plant tree refuses without a selected folder. In the plant
// tree every new row gets the template flag of the branch it lands in, and
// is stored as newFileEntry says. True when the entry was made.
bool newFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind);

// The new entry the window shows has been stored under the key fileIndex:
// its list item and tree node carry that key from now on.
void unsavedEntryStored(ExplorerWindow& frm, const QString& fileIndex);
// The new entry the window shows is not stored: its list item and tree node
// go. Does nothing when the window shows none.
void dropUnsavedEntry(ExplorerWindow& frm);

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
