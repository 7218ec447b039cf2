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

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <algorithm>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/ExplorerWindow.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"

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

// The open name editor of the view's current item.
inline QLineEdit* editorOf(KeyedItemView* view)
{
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
}

// Empties the open name editor of the view with Backspace, as a user does.
inline QPointer<QLineEdit> leereNamen(KeyedItemView* view)
{
    QPointer<QLineEdit> box = editorOf(view);
    if (!box) return box;
    QTest::keyClick(box, Qt::Key_End);
    for (int n = int(box->text().size()); n > 0; --n) rueck(box);
    return box;
}

// The most message windows that stood open at once while it lives.
class Gleichzeitig {
public:
    Gleichzeitig()
    {
        takt_.setInterval(1);
        QObject::connect(&takt_, &QTimer::timeout, [this] {
            int offen = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && msg::istMeldungsfenster(w)) ++offen;
            hoechstens = std::max(hoechstens, offen);
        });
        takt_.start();
    }
    int hoechstens = 0;

private:
    QTimer takt_;
};

// A click on the main window's toolbar button with that key.
inline void klickeSymbol(frmMain* m, const QString& schluessel)
{
    QWidget* b = m->Toolbar->widgetForAction(m->toolbarButton(schluessel));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace qortest
