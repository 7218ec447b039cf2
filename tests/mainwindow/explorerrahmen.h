// The set-up the explorer tests of the main window share, and their ways of
// choosing in tree and list:
//
//   void init() { qortest::explorerRahmenEinrichten(); }
//   void cleanup() { qortest::explorerRahmenAufraeumen(); }
//
//   frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
//   qortest::listFolder(m, QuotedKey(kHalle));              // as a click on the node lists it
//   QVERIFY(qortest::waehleZeile(m->lvListView, "Pumpe P1"));  // selected alone, the list has the focus
#pragma once

#include <QTest>
#include <QToolBar>
#include <QTreeWidgetItem>

#include "core/modGlobal.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/ExplorerWindow.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"

namespace qortest {

// Before each test: the explorer's program-wide texts, a list with the name
// column only, and a new entry's master data saved as preset.
inline void explorerRahmenEinrichten()
{
    setExplorerGlobals();
    intKopfIndex = {0};
    saveNewMasterDataAsPreset();
}

// After each test: the main window closed, the dialogs shown as they are
// shown to the user again.
inline void explorerRahmenAufraeumen()
{
    delete frmMain::instance();
    frmKatalogEigenschaften::setRunner({});
    frmProtokollKopf::setRunner({});
}

// The row of the list with that name; nullptr when it has none.
inline QTreeWidgetItem* zeileNamens(ExplorerList* lv, const QString& text)
{
    for (int i = 0; i < lv->itemCount(); ++i)
        if (lv->itemAt(i)->text(0) == text) return lv->itemAt(i);
    return nullptr;
}

// Selects the row alone and gives the list the focus.
inline QTreeWidgetItem* waehleZeile(ExplorerList* lv, const QString& text)
{
    QTreeWidgetItem* row = zeileNamens(lv, text);
    if (row) lv->selectItemAlone(row);
    lv->setFocus();
    return row;
}

// A node clicked as the user clicks it (the folders above it opened first).
inline void klickeKnoten(ExplorerTree* tv, QTreeWidgetItem* node)
{
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    tv->scrollToItem(node);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(node).center());
}

// A click on the main window's toolbar button with that key.
inline void klickeSymbol(frmMain* m, const QString& schluessel)
{
    QWidget* b = m->Toolbar->widgetForAction(m->toolbarButton(schluessel));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace qortest
