// Which entry commands of the main window the user may choose, decided from
// the view mode, whether the tree's selected node lies in the template branch
// and the user's level; nothing else (neither the list's selection nor the
// clipboard) is looked at, and the commands check the rights again
// themselves. Items are only enabled or disabled, never hidden.
#pragma once

#include <QMap>
#include <QString>

namespace mainmenu {

struct MenuState {
    // Menu and popup items by name, as the main window names them
    // ("mnuFileDelete", "mnuPopUpTvCut", "mnuTEStrukturDruck0", ...);
    // an item that is not listed keeps the state it has.
    QMap<QString, bool> items;
    // Label editing of tvTreeView and lvListView: automatic (a click on the
    // selected entry starts editing its name) or manual (only the rename
    // command starts it).
    bool labelEditAutomatic = false;

    bool item(const QString& name) const { return items.value(name, true); }
    // A toolbar button by key ("löschen", "Eigenschaften", ...): it runs its
    // menu item's command and has that item's state.
    bool button(const QString& key) const { return item(toolbarMenuItem(key)); }

    // The menu-bar item whose command a toolbar button runs, by the button's
    // key; empty for a key the toolbar does not have.
    static QString toolbarMenuItem(const QString& key);
};

// mainMode: 0 structure view, 1 search view, 2 search view without
// templates, 3 search view of the templates. templateBranch: IsTemplateBranch
// of the selected node's full path. userLevel: frmLogin::UserLevel; a level
// the program does not know is treated as "Auswerter".
//
// Repair-order, import, export, print, catalog, statistics, option and
// maintenance-free items appear only when a restricted level disables them:
// the procedure never enables them.
MenuState UpdateMenuState(int mainMode, bool templateBranch, const QString& userLevel);

}  // namespace mainmenu
