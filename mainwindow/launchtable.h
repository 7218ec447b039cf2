// The launch table of the main window: every menu command (and the toolbar
// button that runs it) that opens another window, with how the window is
// shown, its owner, the mouse pointer around the call and what the main
// window does when the call returns.
//
// One row per command. A row whose `open` is empty belongs to a window that
// does not exist yet: its menu item (and toolbar button) stays disabled,
// never hidden, in frmMain's list of commands not yet available. To wire a
// window, fill its row's opener (Run then gives it the pointer, owner and
// after-steps of the row; frmMain connects the menu item, and the toolbar
// button runs the menu item) and take the item and button out of that list.
// The list popup's repair-order item runs its row through its own handler.
#pragma once

#include <QList>
#include <QString>

class frmMain;
class QWidget;

namespace mainwindow::launch {

enum class Shown {
    Modal,      // the main window takes no input until it closes; Run returns only then
    Modeless,   // Run returns at once, both windows stay usable
    NoWindow,   // a command that opens no window of the program (the documentation)
};

enum class After {
    Nothing,
    // frmOptions::OptionsUpdated returned True: empty the field filter boxes,
    // rebuild the list columns and bind the boxes again (frmMain::optionsApplied).
    RebuildAfterOptions,
};

// Opens the row's window and shows it as the row says. owner: the main
// window when the row names it as owner, else nullptr; command: the row's
// menu item, for openers shared by several rows. The result is the call's
// answer where it has one (OptionsUpdated), else true.
using Opener = bool (*)(frmMain& main, QWidget* owner, const QString& command);

struct Launch {
    const char* command;      // the menu item's name, e.g. "mnuAuftragGenerieren"
    const char* toolbarKey;   // the toolbar button running the same command, or ""
    const char* target;       // the window and its call, for the reader
    Shown shown;
    bool ownerMain;           // the main window is the owner
    bool hourglass;           // hourglass before the call, normal pointer after it
    After after;
    Opener open;              // nullptr: the window comes later; the command stays disabled
};

// Every row, in menu order.
const QList<Launch>& Table();
// The row of a menu item or of a toolbar key; nullptr when there is none.
const Launch* Find(const QString& command);
const Launch* FindByToolbarKey(const QString& key);

// Runs a row: the pointer, the call with its owner, the after-steps. A row
// without an opener does nothing.
void Run(frmMain& main, const Launch& row);

}  // namespace mainwindow::launch
