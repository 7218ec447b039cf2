// The main window's menus, toolbar and panes, made once when the window is
// created.
#include "exchange/hauptaustausch.h"
#include "mainwindow/frmMain.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include "anlage/explorerrights.h"
#include "anlage/positionsupkeep.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/frmAbout.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmSplash.h"
#include "core/frmUser.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/userlevel.h"
#include "db/dberror.h"
#include "explorer/ExplorerRows.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/hauptdruck.h"
#include "mainwindow/launchtable.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/menustate.h"
#include "mainwindow/stammdatenbefehl.h"
#include "mainwindow/toolbaricons.h"
#include "protocols/frmProtokoll.h"

using namespace mainwindow;

namespace {

// A filter box whose value list could not be read before (another program
// held the database) reads it as the list opens.
class FilterBox : public QComboBox {
public:
    // The callback is stored and run on each opening of the list; buildPanes gives every box one
    // that reads the value lists still pending.
    FilterBox(QWidget* parent, std::function<void()> beimOeffnen)
        : QComboBox(parent), beimOeffnen_(std::move(beimOeffnen))
    {
    }
    // The callback runs before the base class opens the list, so values it reads in time are
    // already in the list the user sees. readPendingFilterBoxes reports a failure only through its
    // return value, which is dropped here: the list opens with the values it had, and the box
    // stays pending for the next try.
    void showPopup() override
    {
        beimOeffnen_();
        QComboBox::showPopup();
    }

private:
    // Called with no arguments on every opening; it must hold a callable, because calling an empty
    // std::function throws std::bad_function_call.
    std::function<void()> beimOeffnen_;
};

}  // namespace

// Each menu is filled in display order through four local helpers. Every command item is
// registered in menuItems_ under its object name, which menuItem() and the toolbar's enabling rely
// on. A popup item that shares a command reuses the menu-bar action, so that action must be made
// first.
void frmMain::buildMenus()
{
    // The action's text is left empty here. The item's name is copied into its object name before
    // the lambda returns, so the caller's pointer is not kept.
    auto item = [this](QMenu* m, QAction*& a, const char* name, void (frmMain::*slot)() = nullptr) {
        a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        menuItems_.insert(a->objectName(), a);
        // A name editor still open ends first: its refusal comes before
        // anything the command asks.
        connect(a, &QAction::triggered, this, &ExplorerWindow::endLabelEdit);
        // Qt calls slots in the order they were connected, so endLabelEdit always runs before the
        // command. An item given no slot gets no command here; the printing pairs and the view
        // modes connect their own lambdas further down.
        if (slot) connect(a, &QAction::triggered, this, slot);
    };
    // A popup item that runs the same command as a menu-bar item is that item.
    auto share = [this](QMenu* m, QAction*& a, const char* name, QAction* same) {
        // The popup holds the very same QAction: enabling, visibility, check mark and shortcut
        // change in every menu at once. No second endLabelEdit connection is made, so one click
        // runs it once.
        a = same;
        m->addAction(same);
        // menuItems_ then holds two names for one action. Looking up either name returns the
        // shared menu-bar action.
        menuItems_.insert(QLatin1String(name), same);
    };
    auto sep = [](QMenu* m, QAction*& a, const char* name) {
        // Separators get object names but are never put into menuItems_, so menuItem() does not
        // find them; they are hidden through their member pointers instead.
        a = m->addSeparator();
        a->setObjectName(QLatin1String(name));
    };
    auto menu = [this](QMenu*& m, const char* name, bool inBar = true) {
        // Bar menus appear in the order of these calls: File, Edit, Auftrag, Katalog, Statistik,
        // View, Help. Popups are parented to the window and are never added to the menu bar.
        m = inBar ? menuBar()->addMenu(QString()) : new QMenu(this);
        m->setObjectName(QLatin1String(name));
    };

    menu(mnuFile, "mnuFile");
    item(mnuFile, mnuFileNeuOrdner, "mnuFileNeuOrdner", &frmMain::mnuFileNeuOrdner_Click);
    item(mnuFile, mnuFileNeuProtokoll, "mnuFileNeuProtokoll", &frmMain::mnuFileNeuProtokoll_Click);
    sep(mnuFile, mnuFileAb2, "mnuFileAb2");
    item(mnuFile, mnuFileDelete, "mnuFileDelete", &frmMain::mnuFileDelete_Click);
    item(mnuFile, mnuFileEdit, "mnuFileEdit", &frmMain::mnuFileEdit_Click);
    item(mnuFile, mnuFileEigenschaften, "mnuFileEigenschaften", &frmMain::mnuFileEigenschaften_Click);
    sep(mnuFile, mnuFileAb3, "mnuFileAb3");
    item(mnuFile, mnuFileDruckenAusgewaehlt[0], "mnuFileDruckenAusgewaehlt0");
    item(mnuFile, mnuFileDruckenAusgewaehlt[1], "mnuFileDruckenAusgewaehlt1");
    sep(mnuFile, mnuFileAb4, "mnuFileAb4");
    item(mnuFile, mnuFileDruckenAusgewaehltEinzel, "mnuFileDruckenAusgewaehltEinzel",
         &frmMain::mnuFileDruckenAusgewaehltEinzel_Click);
    item(mnuFile, mnuFileDruckvorschauAusgewaehltEinzel, "mnuFileDruckvorschauAusgewaehltEinzel",
         &frmMain::mnuFileDruckvorschauAusgewaehltEinzel_Click);
    sep(mnuFile, mnuFileAb5, "mnuFileAb5");
    item(mnuFile, mnuTEStrukturDruck[0], "mnuTEStrukturDruck0");
    item(mnuFile, mnuTEStrukturDruck[1], "mnuTEStrukturDruck1");
    // Each lambda captures its own copy of i, so the two printing items of a pair pass 0 and 1
    // respectively to the shared handler.
    for (int i = 0; i < 2; ++i) {
        connect(mnuFileDruckenAusgewaehlt[i], &QAction::triggered, this, [this, i] { mnuFileDruckenAusgewaehlt_Click(i); });
        connect(mnuTEStrukturDruck[i], &QAction::triggered, this, [this, i] { mnuTEStrukturDruck_Click(i); });
    }
    sep(mnuFile, mnuFileAb6, "mnuFileAb6");
    item(mnuFile, mnuFileImportObjekt, "mnuFileImportObjekt");
    item(mnuFile, mnuFileImportAuftraege, "mnuFileImportAuftraege");
    item(mnuFile, mnuFileExportObjekt, "mnuFileExportObjekt");
    item(mnuFile, mnuFileExportAuftraege, "mnuFileExportAuftraege");
    item(mnuFile, mnuFileExportExcelObjekt, "mnuFileExportExcelObjekt");
    item(mnuFile, mnuFileExportExcelAuftraege, "mnuFileExportExcelAuftraege");
    sep(mnuFile, mnuFileAb1, "mnuFileAb1");
    item(mnuFile, mnuFileQuit, "mnuFileQuit", &frmMain::mnuFileQuit_Click);

    menu(mnuEdit, "mnuEdit");
    item(mnuEdit, mnuEditOpen, "mnuEditOpen", &frmMain::mnuEditOpen_Click);
    sep(mnuEdit, mnuEditBar1, "mnuEditBar1");
    item(mnuEdit, mnuEditCut, "mnuEditCut", &frmMain::mnuEditCut_Click);
    item(mnuEdit, mnuEditCopy, "mnuEditCopy", &frmMain::mnuEditCopy_Click);
    item(mnuEdit, mnuEditPaste, "mnuEditPaste", &frmMain::mnuEditPaste_Click);
    sep(mnuEdit, mnuEditBar2, "mnuEditBar2");
    item(mnuEdit, mnuEditDSelectAll, "mnuEditDSelectAll", &frmMain::mnuEditDSelectAll_Click);
    item(mnuEdit, mnuEditInvertSelection, "mnuEditInvertSelection", &frmMain::mnuEditInvertSelection_Click);
    // The shortcuts are set on the menu-bar actions, which the popups share, so one key sequence
    // serves the menu and every popup holding that item.
    mnuEditOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEditDSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    menu(mnuAuftrag, "mnuAuftrag");
    item(mnuAuftrag, mnuAuftragGenerieren, "mnuAuftragGenerieren");
    item(mnuAuftrag, mnuAuftraegeRueckmeldungen, "mnuAuftraegeRueckmeldungen");
    sep(mnuAuftrag, mnuAuftraegeAb1, "mnuAuftraegeAb1");
    item(mnuAuftrag, mnuAuftraegeISAuftragErstellen, "mnuAuftraegeISAuftragErstellen");
    item(mnuAuftrag, mnuAuftraegeISAuftragBearbeiten, "mnuAuftraegeISAuftragBearbeiten");
    item(mnuAuftrag, mnuAuftragstabelle, "mnuAuftragstabelle");
    sep(mnuAuftrag, mnuAuftraegeAb2, "mnuAuftraegeAb2");
    item(mnuAuftrag, mnuWartungsfreieZeiten, "mnuWartungsfreieZeiten");
    // The maintenance-free periods are kept elsewhere; the item stays hidden.
    mnuAuftraegeAb2->setVisible(false);
    mnuWartungsfreieZeiten->setVisible(false);

    menu(mnuKatalog, "mnuKatalog");
    item(mnuKatalog, mnuKatalogAnweisungen, "mnuKatalogAnweisungen");
    item(mnuKatalog, mnuKatalogMaterial, "mnuKatalogMaterial");
    item(mnuKatalog, mnuKatalogSicherheitshinweise, "mnuKatalogSicherheitshinweise");
    item(mnuKatalog, mnuKatalogGewerk, "mnuKatalogGewerk");
    sep(mnuKatalog, mnuKatalogAb0, "mnuKatalogAb0");
    item(mnuKatalog, mnuKatalogBenennungen, "mnuKatalogBenennungen");
    item(mnuKatalog, mnuKatalogHersteller, "mnuKatalogHersteller");
    item(mnuKatalog, mnuKatalogKostenstellen, "mnuKatalogKostenstellen");
    item(mnuKatalog, mnuKatalogKlassifizierung, "mnuKatalogKlassifizierung");
    item(mnuKatalog, mnuKatalogLokalisierung, "mnuKatalogLokalisierung");
    item(mnuKatalog, mnuKatalogOption1, "mnuKatalogOption1");
    item(mnuKatalog, mnuKatalogOption2, "mnuKatalogOption2");

    menu(mnuStatistik, "mnuStatistik");
    item(mnuStatistik, mnuStatistikenPlan, "mnuStatistikenPlan");
    item(mnuStatistik, mnuStatistikGemeldet, "mnuStatistikGemeldet");
    item(mnuStatistik, mnuStatistikAufwandsverteilung, "mnuStatistikAufwandsverteilung");
    item(mnuStatistik, mnuStatistikAusgewaehlt, "mnuStatistikAusgewaehlt");
    item(mnuStatistik, mnuRohdatenExport, "mnuRohdatenExport");

    menu(mnuView, "mnuView");
    item(mnuView, mnuViewToolbar, "mnuViewToolbar");
    item(mnuView, mnuViewStatusBar, "mnuViewStatusBar");
    // The two bar commands decide by the check mark as it was before the click.
    for (auto [a, slot] : {std::pair{mnuViewToolbar, &frmMain::mnuViewToolbar_Click},
                           std::pair{mnuViewStatusBar, &frmMain::mnuViewStatusBar_Click}}) {
        // Both bars start checked. Qt toggles a checkable action before it emits triggered, so the
        // lambda flips it back. For example, with the toolbar shown the click makes it unchecked,
        // the lambda restores the check, and the slot sees true.
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::triggered, this, [this, a = a, slot = slot] {
            a->setChecked(!a->isChecked());
            (this->*slot)();
        });
    }
    sep(mnuView, mnuViewBar0, "mnuViewBar0");
    for (int i = 0; i < 4; ++i) {
        // The temporary QString built for this argument lives until the call ends. item copies the
        // name into the object name before that, so no dangling pointer remains.
        item(mnuView, mnuViewMode[i], qPrintable(QStringLiteral("mnuViewMode%1").arg(i)));
        // The four mode items are checkable but belong to no QActionGroup. ansichtMarkieren
        // unchecks them all and checks one; a click on the already checked item first unchecks it,
        // and mnuViewMode_Click checks it again.
        mnuViewMode[i]->setCheckable(true);
        connect(mnuViewMode[i], &QAction::triggered, this, [this, i] { mnuViewMode_Click(i); });
    }
    // Mode 0, the structure view, starts checked, like its toolbar button ToolbarButtons[12].
    mnuViewMode[0]->setChecked(true);
    sep(mnuView, mnuViewBar2, "mnuViewBar2");
    item(mnuView, mnuViewOffeneAuftraege, "mnuViewOffeneAuftraege");
    // The open-orders item and its separator are created and registered but start hidden.
    mnuViewBar2->setVisible(false);
    mnuViewOffeneAuftraege->setVisible(false);
    sep(mnuView, mnuViewBar3, "mnuViewBar3");
    item(mnuView, mnuViewRefresh, "mnuViewRefresh", &frmMain::mnuViewRefresh_Click);
    item(mnuView, mnuViewOptions, "mnuViewOptions");
    sep(mnuView, mnuViewBar4, "mnuViewBar4");
    item(mnuView, mnuViewUser, "mnuViewUser");
    item(mnuView, mnuViewPasswort, "mnuViewPasswort");
    sep(mnuView, mnuViewBarBild01, "mnuViewBarBild01");
    // Names run from mnuViewBild01 to mnuViewBild09, which gives two digits only because n never
    // exceeds 9. Slot 0 of mnuViewBild is not filled here.
    for (int n = 1; n <= 9; ++n) item(mnuView, mnuViewBild[n], qPrintable(QStringLiteral("mnuViewBild0%1").arg(n)));

    menu(mnuHelp, "mnuHelp");
    item(mnuHelp, mnuHelpContents, "mnuHelpContents");
    sep(mnuHelp, mnuHelpBar1, "mnuHelpBar1");
    item(mnuHelp, mnuHelpAbout, "mnuHelpAbout");

    // The three popups share the helpers but stay outside the menu bar.
    menu(mnuPopUpLv1, "mnuPopUpLv1", false);
    item(mnuPopUpLv1, mnuPopUpLv1Open, "mnuPopUpLv1Open", &frmMain::mnuPopUpLv1Open_Click);
    item(mnuPopUpLv1, mnuPopUpLv1DieseStrukturansicht, "mnuPopUpLv1DieseStrukturansicht",
         &frmMain::mnuPopUpLv1DieseStrukturansicht_Click);
    sep(mnuPopUpLv1, mnuPopUpLv1Ab0, "mnuPopUpLv1Ab0");
    item(mnuPopUpLv1, mnuPopUpLv1ISAuftrag, "mnuPopUpLv1ISAuftrag", &frmMain::mnuPopUpLv1ISAuftrag_Click);
    sep(mnuPopUpLv1, mnuPopUpLv1Ab2, "mnuPopUpLv1Ab2");
    share(mnuPopUpLv1, mnuPopUpLv1Cut, "mnuPopUpLv1Cut", mnuEditCut);
    share(mnuPopUpLv1, mnuPopUpLv1Copy, "mnuPopUpLv1Copy", mnuEditCopy);
    share(mnuPopUpLv1, mnuPopUpLv1Paste, "mnuPopUpLv1Paste", mnuEditPaste);
    sep(mnuPopUpLv1, mnuPopUpLv1Ab1, "mnuPopUpLv1Ab1");
    share(mnuPopUpLv1, mnuPopUpLv1Delete, "mnuPopUpLv1Delete", mnuFileDelete);
    item(mnuPopUpLv1, mnuPopUpLv1Umbenennen, "mnuPopUpLv1Umbenennen", &frmMain::mnuPopUpLv1Umbenennen_Click);
    sep(mnuPopUpLv1, mnuPopUpLv1Ab3, "mnuPopUpLv1Ab3");
    share(mnuPopUpLv1, mnuPopUpLv1Eigenschaften, "mnuPopUpLv1Eigenschaften", mnuFileEigenschaften);

    menu(mnuPopUpLv2, "mnuPopUpLv2", false);
    share(mnuPopUpLv2, mnuPopUpLv2Paste, "mnuPopUpLv2Paste", mnuEditPaste);
    sep(mnuPopUpLv2, mnuPopUp2Ab0, "mnuPopUp2Ab0");
    share(mnuPopUpLv2, mnuPopUpLv2NeuProtokoll, "mnuPopUpLv2NeuProtokoll", mnuFileNeuProtokoll);
    share(mnuPopUpLv2, mnuPopUpLv2NeuOrdner, "mnuPopUpLv2NeuOrdner", mnuFileNeuOrdner);
    sep(mnuPopUpLv2, mnuPopUpLv2Ab1, "mnuPopUpLv2Ab1");
    share(mnuPopUpLv2, mnuPopUpLv2Eigenschaften, "mnuPopUpLv2Eigenschaften", mnuFileEigenschaften);

    menu(mnuPopUpTv, "mnuPopUpTv", false);
    item(mnuPopUpTv, mnuPopUpTvOeffnen, "mnuPopUpTvOeffnen", &frmMain::mnuPopUpTvOeffnen_Click);
    sep(mnuPopUpTv, mnuPopUpTvAb0, "mnuPopUpTvAb0");
    share(mnuPopUpTv, mnuPopUpTvCut, "mnuPopUpTvCut", mnuEditCut);
    share(mnuPopUpTv, mnuPopUpTvCopy, "mnuPopUpTvCopy", mnuEditCopy);
    share(mnuPopUpTv, mnuPopUpTvPaste, "mnuPopUpTvPaste", mnuEditPaste);
    sep(mnuPopUpTv, mnuPopUpTvAb1, "mnuPopUpTvAb1");
    share(mnuPopUpTv, mnuPopUpTvDelete, "mnuPopUpTvDelete", mnuFileDelete);
    item(mnuPopUpTv, mnuPopUpTvUmbenennen, "mnuPopUpTvUmbenennen", &frmMain::mnuPopUpTvUmbenennen_Click);
    sep(mnuPopUpTv, mnuPopUpTvAb2, "mnuPopUpTvAb2");
    share(mnuPopUpTv, mnuPopUpTvEigenschaften, "mnuPopUpTvEigenschaften", mnuFileEigenschaften);
}

void frmMain::buildToolbar()
{
    // The bar cannot be moved, floated or given Qt's own context menu. Its buttons show icons
    // only, at 20 by 20 pixels.
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(20, 20));
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar);

    // Index, key; a key "-" is a separator, an empty key the 100-twip placeholder.
    const QStringList keys{QString(),
                           QString(),
                           QStringLiteral("ausschneiden"),
                           QStringLiteral("kopieren"),
                           QString::fromUtf8("einfügen"),
                           QStringLiteral("-"),
                           QString::fromUtf8("löschen"),
                           QStringLiteral("Eigenschaften"),
                           QStringLiteral("-"),
                           QString::fromUtf8("AufträgeGenerieren"),
                           QString::fromUtf8("Rückmeldungen"),
                           QStringLiteral("-"),
                           QStringLiteral("AnsichtStruktur"),
                           QStringLiteral("AnsichtSuch"),
                           QStringLiteral("AnsichtSuchOhne"),
                           QStringLiteral("AnsichtSuchNur"),
                           QStringLiteral("-"),
                           QStringLiteral("Aktualisieren"),
                           QStringLiteral("-"),
                           QStringLiteral("Bild01"),
                           QStringLiteral("Bild02"),
                           QStringLiteral("Bild03"),
                           QStringLiteral("Bild04"),
                           QStringLiteral("Bild05"),
                           QStringLiteral("Bild06"),
                           QStringLiteral("Bild07"),
                           QStringLiteral("Bild08"),
                           QStringLiteral("Bild09")};
    // The group is exclusive, so when one of the four view buttons is checked, Qt unchecks the
    // others.
    viewButtons_ = new QActionGroup(this);
    viewButtons_->setExclusive(true);
    // keys has 28 entries, but slot 0 is skipped, so ToolbarButtons[1..27] line up with
    // keys[1..27]. Slot 1 is chosen by its index, not its key: it becomes the fixed gap widget.
    // The "-" keys at 5, 8, 11, 16 and 18 become separators.
    for (int i = 1; i <= 27; ++i) {
        const QString& key = keys[i];
        QAction* a = nullptr;
        if (i == 1) {
            auto* gap = new QWidget(Toolbar);
            // The gap is 100 twips wide and one pixel high; toPixels converts the width.
            gap->setFixedSize(toPixels(100), 1);
            a = Toolbar->addWidget(gap);
        } else if (key == QLatin1String("-")) {
            a = Toolbar->addSeparator();
        } else {
            a = Toolbar->addAction(toolbarIcon(key), QString());
            // toolbarButton finds a button by the key kept in its data. The gap and the separators
            // carry no data, so their key reads as empty.
            a->setData(key);
            a->setObjectName(QStringLiteral("Toolbar_") + key);
            // Only keys 12 to 15 begin with "Ansicht": the structure view and the three search
            // views, which are modes 0 to 3 in order.
            if (key.startsWith(QLatin1String("Ansicht"))) {
                a->setCheckable(true);
                viewButtons_->addAction(a);
            }
            // The button is enabled exactly when its menu item is, whoever
            // changes the item's state.
            if (QAction* item = menuItem(mainmenu::MenuState::toolbarMenuItem(key))) {
                // The state is copied once now, because the changed signal only fires on later
                // changes. QAction::changed also fires for text or check changes; the lambda
                // copies only the enabled state. A key with no registered menu item leaves its
                // button enabled.
                a->setEnabled(item->isEnabled());
                connect(item, &QAction::changed, a, [a, item] { a->setEnabled(item->isEnabled()); });
            }
        }
        ToolbarButtons[i] = a;
    }
    // Slot 12 is AnsichtStruktur, so the structure view's button starts pressed, matching the
    // check on mnuViewMode[0].
    ToolbarButtons[12]->setChecked(true);
    // Button clicks go through one handler, which can tell the buttons apart by the key in each
    // action's data.
    connect(Toolbar, &QToolBar::actionTriggered, this, &frmMain::Toolbar_ButtonClick);
}

QAction* frmMain::menuItem(const QString& name) const
{
    // Returns nullptr for unknown names and for separators, which are never registered.
    return menuItems_.value(name, nullptr);
}

QAction* frmMain::toolbarButton(const QString& key) const
{
    // Linear search over slots 1 to 27, first match wins. An empty key matches the gap in slot 1
    // before any separator.
    for (int i = 1; i <= 27; ++i)
        if (ToolbarButtons[i] && ToolbarButtons[i]->data().toString() == key) return ToolbarButtons[i];
    return nullptr;
}

void frmMain::buildPanes()
{
    // The tree, the list and the title labels already exist as members; here they are only
    // reparented into the client area. The client's events go to the window's event filter.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    client_->installEventFilter(this);

    picTitles = new QWidget(client_);
    picTitles->setObjectName(QStringLiteral("picTitles"));
    for (QLabel* l : lblTitle) {
        l->setParent(picTitles);
        l->show();
    }
    tvTreeView->setParent(client_);
    lvListView->setParent(client_);

    imgSplitter = new QWidget(client_);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    // The grip shows the horizontal split cursor; its mouse events go to the window's filter.
    imgSplitter->setCursor(Qt::SplitHCursor);
    imgSplitter->installEventFilter(this);

    picSplitter = new QFrame(client_);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    // The drag bar is painted mid gray with an auto-filled background and starts hidden.
    picSplitter->setAutoFillBackground(true);
    {
        QPalette p = picSplitter->palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        picSplitter->setPalette(p);
    }
    picSplitter->hide();

    fraParameter = new QFrame(client_);
    fraParameter->setObjectName(QStringLiteral("fraParameter"));
    fraParameter->hide();
    // One box per filter, all inside fraParameter, which stays hidden until a search view shows
    // it. Opening a box first reads any value lists that failed earlier.
    for (int i = 0; i < kFilterBoxes; ++i) {
        auto* box = new FilterBox(fraParameter, [this] { readPendingFilterBoxes(); });
        box->setObjectName(QStringLiteral("dbcParameter%1").arg(i));
        box->setEditable(true);
        // With NoInsert, Enter never adds the typed text to the list. That matters because
        // refreshFilterBox rebuilds the items from the database and keeps only the edit text.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        // A typed filter is used as typed: no inline completion.
        eingabe::ohneErgaenzung(box);
        // Typed keys reach the box itself (its line edit passes the focus on
        // to it and gets them handed over without its filters); the line
        // edit is watched as well for keys sent to it directly.
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
            // The box number, stored on both widgets, tells the window's filter which box an event
            // belongs to, whichever of the two widgets receives it.
            w->setProperty("filterBox", i);
            w->installEventFilter(this);
        }
        // Boxes start hidden one by one; filterBoxenNeuBinden shows the field boxes again after
        // new options.
        box->hide();
        dbcParameter[i] = box;
    }
    cmdAlleOptionenLoeschen = new QPushButton(fraParameter);
    cmdAlleOptionenLoeschen->setObjectName(QStringLiteral("cmdAlleOptionenLoeschen"));
    connect(cmdAlleOptionenLoeschen, &QPushButton::clicked, this, &frmMain::cmdAlleOptionenLoeschen_Click);
    // The print button sits in the client area, not in the filter frame. ShowViewControls shows it
    // and the clear button only in search views.
    cmdSucheDrucken = new QPushButton(client_);
    cmdSucheDrucken->setObjectName(QStringLiteral("cmdSucheDrucken"));
    cmdSucheDrucken->hide();
    connect(cmdSucheDrucken, &QPushButton::clicked, this, &frmMain::cmdSucheDrucken_Click);

    // The list lies over the grip except for a strip beside the tree; the
    // drag bar lies over both.
    lvListView->raise();
    picSplitter->raise();

    ExplorerList* lv = lvListView;
    // With no stretching of the last section, the widths that listenSpaltenEinrichten restores
    // stay as stored. No column can be made narrower than kMinColumnWidth.
    lv->header()->setStretchLastSection(false);
    lv->header()->setMinimumSectionSize(kMinColumnWidth);
    lv->header()->setSectionsClickable(true);
    // No click or key starts editing a row on its own. Qt's context-menu path is switched off, and
    // mouse and key events on the list and its viewport go to the window's filter.
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setContextMenuPolicy(Qt::PreventContextMenu);
    lv->installEventFilter(this);
    lv->viewport()->installEventFilter(this);
    connect(lv->header(), &QHeaderView::sectionClicked, this, &frmMain::lvListView_ColumnClick);
    // A double click opens the row (the command says itself what fails). A
    // click shows the component's folder in the caption: a read that fails
    // (another program holds the database) is said, and nothing changes.
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { lvListView_DblClick(); });
    connect(lv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        try {
            lvListView_ItemClick(item);
        } catch (const ProgramEnded&) {
            // ProgramEnded passes through unchanged, so ending the program is never turned into an
            // error message. Every other exception is reported as a failed read.
            throw;
        } catch (...) {
            ShowUnexpectedError(db::Vorhaben::Lesen);
        }
    });

    ExplorerTree* tv = tvTreeView;
    // The tree is set up like the list: no built-in editing or context menu, with its own and its
    // viewport's events filtered.
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setContextMenuPolicy(Qt::PreventContextMenu);
    tv->installEventFilter(this);
    tv->viewport()->installEventFilter(this);
    connect(tv, &ExplorerTree::NodeClick, this, &frmMain::tvTreeView_NodeClick);
    connect(tv, &ExplorerTree::Expand, this, &frmMain::tvTreeView_Expand);
    connect(tv, &ExplorerTree::Collapse, this, &frmMain::tvTreeView_Collapse);
    connect(tv, &QTreeWidget::itemClicked, this, [this] { tvTreeView_Click(); });

    // F2 and F8 act wherever the focus is in the window.
    for (int key : {int(Qt::Key_F2), int(Qt::Key_F8)}) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, key] { Form_KeyDown(key); });
        addAction(a);
    }

    // Only the height is set here, from the first label's preferred height. ShowViewControls later
    // sets the width and collapses the height to zero in search views.
    picTitles->setGeometry(0, 0, 0, lblTitle[0]->sizeHint().height());
}
