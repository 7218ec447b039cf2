// Procedures shared by every explorer window: the folder tree of a tree
// table, selecting in the list, the window clipboard and the name tests. The
// key forms and new keys are the plant's (anlage/schluessel.h).
//
// A tree table (ProtokollKopf and the eleven catalog tables) has the columns
// FileIndex (ten digits), FileAbove (the parent's FileIndex or a root key),
// FileTyp ("O" folder, "F" entry, "X" the counter row) and Text. Lookups bind
// the plain FileIndex as a value; the quoted key lives only in tree and list.
#pragma once

#include <QString>
#include <QStringList>

#include "anlage/schluessel.h"
#include "db/datacontrol.h"
#include "db/recordset.h"
#include "explorer/ExplorerRows.h"

class ExplorerWindow;

// Adds the folders below parentKey (a stored key, a plant root key or "ROOT")
// to the window's tree, depth first, in the order of the data control's
// record set. Entries ("F") never become nodes.
void LoadTreeLevel(db::DataControl& DataCurr, ExplorerWindow& frm, const QString& parentKey);
// The same for several parents in turn, reading the folders once.
void LoadTreeLevels(db::DataControl& DataCurr, ExplorerWindow& frm, const QStringList& parentKeys);
// The same with the folder rows read before (explorer::rows::folders), so
// that a read that fails leaves the tree as it was. With texts, the nodes
// take their texts from its rows, in the order of all.
void LoadTreeLevels(const std::vector<explorer::rows::Folder>& all, ExplorerWindow& frm, const QStringList& parentKeys,
                    const std::shared_ptr<const explorer::rows::SharedCells>& texts = nullptr);

void SelectAllEntries(ExplorerWindow& frm);
void InvertSelection(ExplorerWindow& frm);

// Refill the window clipboard from the selected list items (list active) or
// the selected tree node (tree active); the plant roots are refused.
void CopyToClipboard(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);
void CutToClipboard(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);

// Name tests, without regard to case: any list item, or the selected node's
// siblings (itself included).
bool ListTextExists(ExplorerWindow& frm, const QString& text);
bool TreeTextExists(ExplorerWindow& frm, const QString& text);

// The commands of the Edit menus.
void SelectAll(ExplorerWindow& frm);
void ExplorerInvertSelection(ExplorerWindow& frm);
void ExplorerCopy(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);
void CutEntries(ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys);
