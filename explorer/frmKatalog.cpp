/*
 * Catalog window over one database table: a tree of folders, a list of the selected folder's
 * entries with one column per further field, menus, a draggable divider, and printing. The
 * constructor builds the widgets and menus, Init binds a table, and zeig reads the rows (fully the
 * first time, later only when the database's Stand has changed) and then runs a modal loop until
 * the window hides. Closing only hides, so the window keeps its state for the next showing; Unload
 * saves place, divider and column widths. Editing goes to the *Kat functions and is disabled for
 * restricted user levels; printing reads its own snapshot and feeds KatalogDruck.
 */
#include "explorer/frmKatalog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QPair>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include "core/errorreport.h"
#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/startup.h"
#include "core/twips.h"
#include "db/database.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/KatalogDruck.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerKatalog.h"
#include "explorer/modExplorerStd.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"

namespace {

// Both sizes are in twips, the unit all layout values use before twipsToPx converts them to
// pixels.
constexpr double kTitlesHeight = 300;     // picTitles
constexpr double kSplitterWidth = 150;    // imgSplitter's grab area

// Shared by every catalog window. When set, showModal calls it instead of running its own event
// loop.
std::function<void(frmKatalog&)> g_katalogRunner;

const QString kKatalogLeer = QString(QLatin1String(""));

// Without settings a catalog opens maximised over a normal place of
// 14000 x 12000 twips at 0, 0; the state is written unless the window is
// minimised, place and size only in the normal state.
Fensterlage katalogLage()
{
    Fensterlage l;
    l.windowState = 2;
    return l;
}

// The action starts without text. Form_Load sets its caption, so buildMenus must run before
// Form_Load.
QAction* entry(QMenu* menu, const char* name)
{
    QAction* a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    return a;
}

QMenu* submenu(QMenu* menu, const char* name)
{
    QMenu* m = menu->addMenu(QString());
    m->setObjectName(QLatin1String(name));
    return m;
}

}  // namespace

frmKatalog::frmKatalog(QWidget* parent) : ExplorerWindow(parent, false)
{
    setObjectName(QStringLiteral("frmKatalog"));
    DataKatalog.setRecordsetType(db::RecordsetType::Snapshot);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    picTitles = new QWidget(central);
    picTitles->setObjectName(QStringLiteral("picTitles"));
    // The labels, tree and list already exist when the constructor runs. They are only moved into
    // the central widget, where SizeControls places them by absolute geometry.
    for (QLabel* title : lblTitle) {
        title->setParent(picTitles);
        title->show();
    }
    tvTreeView->setParent(central);
    lvListView->setParent(central);
    imgSplitter = new QWidget(central);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitHCursor);
    // Only the gap between tree and list is the grab area.
    imgSplitter->stackUnder(lvListView);
    // The grey bar shown while the divider is dragged. It is hidden until imgSplitter_MouseDown.
    picSplitter = new QWidget(central);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setAutoFillBackground(true);
    QPalette pal = picSplitter->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    picSplitter->setPalette(pal);
    picSplitter->hide();
    lblLabelInvisible = new QLabel(central);
    lblLabelInvisible->setObjectName(QStringLiteral("lblLabelInvisible"));
    lblLabelInvisible->hide();
    for (QWidget* w : {static_cast<QWidget*>(tvTreeView), static_cast<QWidget*>(lvListView), imgSplitter}) w->show();

    // The list starts with only the text column; Init adds one column per further field.
    lvListView->setColumnCount(1);
    lvListView->setHeaderLabels({QString()});
    lvListView->header()->setStretchLastSection(false);
    lvListView->header()->setMinimumSectionSize(1);
    // Header clicks reach lvListView_ColumnClick for sorting.
    lvListView->header()->setSectionsClickable(true);
    for (KeyedItemView* v : {static_cast<KeyedItemView*>(tvTreeView), static_cast<KeyedItemView*>(lvListView)}) {
        // Right clicks are handled through the event filter instead of context menu events. Keys
        // arrive at the view and mouse presses at its viewport, so the filter is installed on
        // both.
        v->setContextMenuPolicy(Qt::PreventContextMenu);
        v->setLabelEdit(true);
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
    }
    imgSplitter->installEventFilter(this);

    connect(tvTreeView, &ExplorerTree::NodeClick, this, &frmKatalog::tvTreeView_NodeClick);
    // Expanding and collapsing a folder both select it and list it, like a click on it.
    connect(tvTreeView, &QTreeWidget::itemExpanded, this, &frmKatalog::tvTreeView_Expand);
    connect(tvTreeView, &QTreeWidget::itemCollapsed, this, &frmKatalog::tvTreeView_Collapse);
    connect(lvListView, &QTreeWidget::itemDoubleClicked, this, [this] { lvListView_DblClick(); });
    connect(lvListView->header(), &QHeaderView::sectionClicked, this, &frmKatalog::lvListView_ColumnClick);

    // The menus must exist before Form_Load captions them.
    buildMenus();
    Form_Load();
    // The same 3000-twip minimum is enforced again in Form_Resize.
    setMinimumWidth(twipsToPx(3000));
    resize(twipsToPx(14000), twipsToPx(12000));
}

frmKatalog::~frmKatalog() = default;

void frmKatalog::setModalRunner(std::function<void(frmKatalog&)> runner)
{
    g_katalogRunner = std::move(runner);
}

double frmKatalog::twips(int pixels)
{
    return pixels * twipsPerPixel();
}

double frmKatalog::windowWidthTwips() const
{
    return twips(width());
}

double frmKatalog::splitterTwips() const
{
    return twips(imgSplitter->x());
}

bool frmKatalog::restricted() const
{
    // The two levels are matched by exact text. Any other level counts as unrestricted.
    return frmLogin::UserLevel == QLatin1String("Werker") || frmLogin::UserLevel == QLatin1String("Auswerter");
}

// ---------------------------------------------------------------------------
// Menus

void frmKatalog::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = submenu(mnuFile, "mnuFileNew");
    mnuFileNewOrdner = entry(mnuFileNew, "mnuFileNewOrdner");
    mnuFileNewText = entry(mnuFileNew, "mnuFileNewText");
    mnuFile->addSeparator();
    mnuFileEigenschaften = entry(mnuFile, "mnuFileEigenschaften");
    mnuFileDelete = entry(mnuFile, "mnuFileDelete");
    mnuFileRename = entry(mnuFile, "mnuFileRename");
    mnuFile->addSeparator();
    mnuFileDrucken = submenu(mnuFile, "mnuFileDrucken");
    mnuFileDruckenAusgewaehlt[0] = entry(mnuFileDrucken, "mnuFileDruckenAusgewaehlt0");
    mnuFileDruckenAusgewaehlt[1] = entry(mnuFileDrucken, "mnuFileDruckenAusgewaehlt1");
    mnuFileDruckenAlle[0] = entry(mnuFileDrucken, "mnuFileDruckenAlle0");
    mnuFileDruckenAlle[1] = entry(mnuFileDrucken, "mnuFileDruckenAlle1");
    mnuFile->addSeparator();
    mnuFileClose = entry(mnuFile, "mnuFileClose");

    mnuEdit = bar->addMenu(QString());
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCut = entry(mnuEdit, "mnuEditCut");
    mnuEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = entry(mnuEdit, "mnuEditCopy");
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = entry(mnuEdit, "mnuEditPaste");
    mnuEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator();
    mnuEditDSelectAll = entry(mnuEdit, "mnuEditDSelectAll");
    mnuEditDSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEditInvertSelection = entry(mnuEdit, "mnuEditInvertSelection");

    mnuView = bar->addMenu(QString());
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewStatusBar = entry(mnuView, "mnuViewStatusBar");
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    mnuView->addSeparator();
    mnuViewRefresh = entry(mnuView, "mnuViewRefresh");

    mnuPopUpLv1 = new QMenu(this);
    mnuPopUpLv1->setObjectName(QStringLiteral("mnuPopUpLv1"));
    mnulvPopUpEigenschaften = entry(mnuPopUpLv1, "mnulvPopUpEigenschaften");
    mnuPopUpLv1->addSeparator();
    mnuLvPopUpDelete = entry(mnuPopUpLv1, "mnuLvPopUpDelete");
    mnuPopUpLv1->addSeparator();
    mnuLvPopUp1Cut = entry(mnuPopUpLv1, "mnuLvPopUp1Cut");
    mnuLvPopUp1Copy = entry(mnuPopUpLv1, "mnuLvPopUp1Copy");
    mnuLvPopUp1Paste = entry(mnuPopUpLv1, "mnuLvPopUp1Paste");

    mnuPopUpLv2 = new QMenu(this);
    mnuPopUpLv2->setObjectName(QStringLiteral("mnuPopUpLv2"));
    mnuLvPopUp2Neu = submenu(mnuPopUpLv2, "mnuLvPopUp2Neu");
    mnuLvPopUp2NeuOrdner = entry(mnuLvPopUp2Neu, "mnuLvPopUp2NeuOrdner");
    mnuLvPopUp2NeuText = entry(mnuLvPopUp2Neu, "mnuLvPopUp2NeuText");
    mnuPopUpLv2->addSeparator();
    mnuLvPopUp2Paste = entry(mnuPopUpLv2, "mnuLvPopUp2Paste");

    mnuPopUpTv = new QMenu(this);
    mnuPopUpTv->setObjectName(QStringLiteral("mnuPopUpTv"));
    mnutvPopUpEigenschaften = entry(mnuPopUpTv, "mnutvPopUpEigenschaften");
    mnuPopUpTv->addSeparator();
    mnutvPopUpDelete = entry(mnuPopUpTv, "mnutvPopUpDelete");
    mnuPopUpTv->addSeparator();
    mnuTvPopUpCut = entry(mnuPopUpTv, "mnuTvPopUpCut");
    mnuTvPopUpCopy = entry(mnuPopUpTv, "mnuTvPopUpCopy");
    mnuTvPopUppaste = entry(mnuPopUpTv, "mnuTvPopUppaste");

    mnuPopUpTv2 = new QMenu(this);
    mnuPopUpTv2->setObjectName(QStringLiteral("mnuPopUpTv2"));
    mnuTv2PopUpNeuOrdner = entry(mnuPopUpTv2, "mnuTv2PopUpNeuOrdner");

    // A name editor still open ends first: its refusal comes before anything
    // the command asks.
    const auto on = [this](QAction* a, void (frmKatalog::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] {
            endLabelEdit();
            (this->*handler)();
        });
    };
    on(mnuFileNewOrdner, &frmKatalog::mnuFileNewOrdner_Click);
    on(mnuFileNewText, &frmKatalog::mnuFileNewText_Click);
    on(mnuFileEigenschaften, &frmKatalog::mnuFileEigenschaften_Click);
    on(mnuFileDelete, &frmKatalog::mnuFileDelete_Click);
    on(mnuFileRename, &frmKatalog::mnuFileRename_Click);
    // Index 0 prints to the printer, and index 1 opens a preview (druckeListe sets PreviewMode
    // from Index != 0).
    for (int i = 0; i < 2; ++i) {
        connect(mnuFileDruckenAusgewaehlt[i], &QAction::triggered, this, [this, i] {
            endLabelEdit();
            mnuFileDruckenAusgewaehlt_Click(i);
        });
        connect(mnuFileDruckenAlle[i], &QAction::triggered, this, [this, i] {
            endLabelEdit();
            mnuFileDruckenAlle_Click(i);
        });
    }
    on(mnuFileClose, &frmKatalog::mnuFileClose_Click);
    on(mnuEditCut, &frmKatalog::mnuEditCut_Click);
    on(mnuEditCopy, &frmKatalog::mnuEditCopy_Click);
    on(mnuEditPaste, &frmKatalog::mnuEditPaste_Click);
    on(mnuEditDSelectAll, &frmKatalog::mnuEditDSelectAll_Click);
    on(mnuEditInvertSelection, &frmKatalog::mnuEditInvertSelection_Click);
    on(mnuViewStatusBar, &frmKatalog::mnuViewStatusBar_Click);
    on(mnuViewRefresh, &frmKatalog::mnuViewRefresh_Click);
    on(mnulvPopUpEigenschaften, &frmKatalog::mnulvPopUpEigenschaften_Click);
    on(mnuLvPopUpDelete, &frmKatalog::mnuLvPopUpDelete_Click);
    on(mnuLvPopUp1Cut, &frmKatalog::mnuLvPopUp1Cut_Click);
    on(mnuLvPopUp1Copy, &frmKatalog::mnuLvPopUp1Copy_Click);
    on(mnuLvPopUp1Paste, &frmKatalog::mnuLvPopUp1Paste_Click);
    on(mnuLvPopUp2NeuOrdner, &frmKatalog::mnuLvPopUp2NeuOrdner_Click);
    on(mnuLvPopUp2NeuText, &frmKatalog::mnuLvPopUp2NeuText_Click);
    on(mnuLvPopUp2Paste, &frmKatalog::mnuLvPopUp2Paste_Click);
    on(mnutvPopUpEigenschaften, &frmKatalog::mnutvPopUpEigenschaften_Click);
    on(mnutvPopUpDelete, &frmKatalog::mnutvPopUpDelete_Click);
    on(mnuTvPopUpCut, &frmKatalog::mnuTvPopUpCut_Click);
    on(mnuTvPopUpCopy, &frmKatalog::mnuTvPopUpCopy_Click);
    on(mnuTvPopUppaste, &frmKatalog::mnuTvPopUppaste_Click);
    on(mnuTv2PopUpNeuOrdner, &frmKatalog::mnuTv2PopUpNeuOrdner_Click);
}

QList<QAction*> frmKatalog::editingEntries() const
{
    // These are the actions that change the catalog, which Form_Activate disables for the
    // restricted levels. Printing, selection, view and close are left out, so those users can
    // still use them.
    return {mnuFileEigenschaften, mnuFileNewOrdner,     mnuFileNewText,          mnuFileDelete,
            mnuFileRename,        mnuEditCut,           mnuEditCopy,             mnuEditPaste,
            mnulvPopUpEigenschaften, mnuLvPopUpDelete,  mnuLvPopUp1Cut,          mnuLvPopUp1Copy,
            mnuLvPopUp1Paste,     mnuLvPopUp2NeuOrdner, mnuLvPopUp2NeuText,      mnuLvPopUp2Paste,
            mnutvPopUpEigenschaften, mnutvPopUpDelete,  mnuTvPopUpCut,           mnuTvPopUpCopy,
            mnuTvPopUppaste,      mnuTv2PopUpNeuOrdner};
}

// ---------------------------------------------------------------------------
// Binding and showing

void frmKatalog::Form_Load()
{
    // Init later replaces the window title with the catalog's name.
    setWindowTitle(QStringLiteral("Katalog"));
    lblTitle[0]->setText(QStringLiteral("Katalog Struktur:"));
    lblTitle[1]->setText(kKatalogLeer);

    mnuFile->setTitle(QStringLiteral("&Datei"));
    mnuFileNew->setTitle(QStringLiteral("&Neu"));
    mnuFileNewOrdner->setText(QStringLiteral("&Ordner"));
    mnuFileNewText->setText(QStringLiteral("&Text"));
    mnuFileEigenschaften->setText(QStringLiteral("&Eigenschaften"));
    mnuFileDelete->setText(QStringLiteral("&Löschen"));
    mnuFileRename->setText(QStringLiteral("&Umbenennen"));
    mnuFileDrucken->setTitle(QStringLiteral("&Drucken"));
    mnuFileDruckenAusgewaehlt[0]->setText(QStringLiteral("ausge&wählte"));
    mnuFileDruckenAusgewaehlt[1]->setText(QStringLiteral("ausgew&ählte (Vorschau)"));
    mnuFileDruckenAlle[0]->setText(QStringLiteral("&alle"));
    mnuFileDruckenAlle[1]->setText(QStringLiteral("alle (&Vorschau)"));
    mnuFileClose->setText(QStringLiteral("S&chließen"));
    mnuEdit->setTitle(QStringLiteral("&Bearbeiten"));
    mnuEditCut->setText(QStringLiteral("&Ausschneiden"));
    mnuEditCopy->setText(QStringLiteral("&Kopieren"));
    mnuEditPaste->setText(QStringLiteral("&Einfügen"));
    mnuEditDSelectAll->setText(QStringLiteral("A&lle auswählen"));
    mnuEditInvertSelection->setText(QStringLiteral("Auswahl &umkehren"));
    mnuView->setTitle(QStringLiteral("&Ansicht"));
    mnuViewStatusBar->setText(QStringLiteral("&Statusleiste"));
    mnuViewRefresh->setText(QStringLiteral("&Aktualisieren"));
    mnulvPopUpEigenschaften->setText(QStringLiteral("&Eigenschaften"));
    mnutvPopUpEigenschaften->setText(QStringLiteral("&Eigenschaften"));
    mnuLvPopUpDelete->setText(QStringLiteral("&Löschen"));
    mnutvPopUpDelete->setText(QStringLiteral("&Löschen"));
    mnuLvPopUp1Cut->setText(QStringLiteral("&Ausschneiden"));
    mnuTvPopUpCut->setText(QStringLiteral("&Ausschneiden"));
    mnuLvPopUp1Copy->setText(QStringLiteral("&Kopieren"));
    mnuTvPopUpCopy->setText(QStringLiteral("&Kopieren"));
    mnuLvPopUp1Paste->setText(QStringLiteral("Einf&ügen"));
    mnuTvPopUppaste->setText(QStringLiteral("Einf&ügen"));
    mnuLvPopUp2Neu->setTitle(QStringLiteral("&Neu"));
    mnuTv2PopUpNeuOrdner->setText(QStringLiteral("Ne&uer Ordner"));
    mnuLvPopUp2NeuOrdner->setText(QStringLiteral("&Ordner"));
    mnuLvPopUp2Paste->setText(QStringLiteral("Einf&ügen"));
    mnuLvPopUp2NeuText->setText(QStringLiteral("&Text"));
}

void frmKatalog::Init(const QString& strName, const QString& strTabelle, const QString& strTxtName)
{
    // strFeldnamen keeps a placeholder at index 0 for the text column, so strFeldnamen[k] is
    // always the field shown in list column k. InsertSubItem and listenFelder rely on this and
    // start at 1.
    ClipboardKeys = QStringList{kKatalogLeer};
    ClipboardGezeigt = {explorer::Gezeigt()};
    strFeldnamen = QStringList{kKatalogLeer};
    strKatalogTitel = strName;
    strKatalogTabelle = strTabelle;
    strTextSpalte = strTxtName;
    setWindowTitle(strName);

    // The window's own record set is sorted by name. The print opens a separately ordered one.
    DataKatalog.setRecordSource(QStringLiteral("SELECT * FROM ") + db::Database::quoteName(strTabelle)
                                + QStringLiteral(" ORDER BY [Text]"));
    DataKatalog.refresh();
    // A table that cannot be opened ends the program.
    if (!DataKatalog.hasRecordset()) {
        ShowMessage(QStringLiteral("Fehler beim Öffnen der Datenbank"), vbExclamation);
        EndProgramNow();
    }

    db::Recordset& rs = DataKatalog.recordset();
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i) names << rs.fieldName(i);
    const QList<katalog::ExtraField> extra = katalog::extraFields(names);
    lvListView->setColumnCount(1 + int(extra.size()));
    QTreeWidgetItem* header = lvListView->headerItem();
    // For example, two further fields give three columns, captions at 1 and 2, and strFeldnamen of
    // three items. Each header also stores its field name under Qt::UserRole.
    for (int k = 1; k <= extra.size(); ++k) {
        strFeldnamen << extra[k - 1].name;
        header->setText(k, extra[k - 1].caption);
        header->setData(k, Qt::UserRole, extra[k - 1].name);
        header->setTextAlignment(k, Qt::AlignCenter);
    }

    const QString section = katalog::settingsSection(strKatalogTitel);
    // Widths are stored per column, numbered from 1, in twips.
    for (int c = 0; c < lvListView->columnCount(); ++c)
        lvListView->setColumnWidth(c, twipsToPx(katalog::readColumnWidth(section, c + 1)));

    lblLabelInvisible->setText(strTextSpalte);
    header->setText(0, strTextSpalte);
    // Resetting both makes the next zeig build the window with InitFenster and read the table,
    // instead of comparing stands.
    bolFensterInitialisiert = false;
    gelesen_ = {};
}

// Fills columns 1 and up from the record set's current row, so that row must be the item's entry.
// An empty value leaves the cell as it was.
void frmKatalog::InsertSubItem(QTreeWidgetItem* tmpItem)
{
    db::Recordset& rs = DataKatalog.recordset();
    for (int k = 1; k < strFeldnamen.size(); ++k) {
        tmpItem->setTextAlignment(k, Qt::AlignCenter);
        const QString value = rs.text(strFeldnamen[k]);
        if (!value.isEmpty()) tmpItem->setText(k, value);
    }
}

QList<QPair<int, QString>> frmKatalog::listenFelder() const
{
    QList<QPair<int, QString>> out;
    for (int k = 1; k < strFeldnamen.size(); ++k) out.append({k, strFeldnamen[k]});
    return out;
}

bool frmKatalog::InitFenster()
{
    // The rows first: a read that fails (said once) leaves the window unbuilt
    // and not set up, so that the next showing reads again.
    db::Database::Stand stand;
    // The stand is taken before the read. A change written while the read runs then still differs
    // from gelesen_, and the next showing reads again.
    if (!standNehmen(stand) || !RefreshAllKat(DataKatalog, *this, lesenVorhaben())) return false;
    gelesen_ = stand;
    if (QTreeWidgetItem* node = tvTreeView->selectedNode())
        RefreshListViewKat(DataKatalog, *this, KeyedItemView::key(node));

    const QString section = katalog::settingsSection(strKatalogTitel);
    // The divider is read in twips for the current window width. Both the value read and its pixel
    // form are kept, and Form_Unload passes them to twipsToStore together with the divider's
    // position at that time.
    fensterlageLesen(this, section, katalogLage());
    deviderGelesen_ = katalog::readDevider(section, windowWidthTwips());
    deviderGezeigtPx_ = twipsToPx(deviderGelesen_);
    imgSplitter->move(deviderGezeigtPx_, imgSplitter->y());
    bolFensterInitialisiert = true;
    return true;
}

bool frmKatalog::standNehmen(db::Database::Stand& stand)
{
    try {
        // Errors are shown in textRefreshError's wording for the current intent, and the caller
        // then reads nothing.
        stand = DataKatalog.database()->stand();
        return true;
    } catch (const db::DbError& e) {
        ShowMessage(textRefreshError(e.number(), e.description(), lesenVorhaben()), vbCritical);
        return false;
    }
}

db::Vorhaben frmKatalog::lesenVorhaben() const
{
    // A visible window reads in order to show again; a hidden one has not been opened yet. This
    // intent reaches RefreshAllKat and the error texts.
    return isVisible() ? db::Vorhaben::Lesen : db::Vorhaben::NichtGeoeffnet;
}

bool frmKatalog::liesNeu()
{
    // Nothing changed in the database since the rows were read: tree and
    // list show what it holds, and stay as the user left them.
    db::Database::Stand stand;
    if (!standNehmen(stand)) return false;
    if (stand == gelesen_) return true;

    // What the user left: the open folders, the list's marked entries and
    // its current one, by their keys.
    QStringList offen;
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
        if ((*it)->isExpanded()) offen << KeyedItemView::key(*it);
    QStringList markiert;
    for (int i = 0; i < lvListView->itemCount(); ++i)
        if (lvListView->itemAt(i)->isSelected()) markiert << KeyedItemView::key(lvListView->itemAt(i));
    const QString aktuell = KeyedItemView::key(lvListView->currentItem());
    // lvListView->Tag holds the key of the folder now listed. After the read it tells whether the
    // same folder is still listed.
    const QString gelistet = lvListView->Tag;

    if (!RefreshAllKat(DataKatalog, *this, lesenVorhaben())) return false;
    gelesen_ = stand;

    {
        // Opened again as the program opens them, without listing anything.
        const QSignalBlocker still(tvTreeView);
        for (const QString& key : std::as_const(offen))
            if (QTreeWidgetItem* node = tvTreeView->node(key)) node->setExpanded(true);
    }
    // The same folder still listed: its entries marked as they were.
    if (lvListView->Tag == gelistet) {
        // The current item is set with NoUpdate so that it marks nothing. The marks are then
        // rebuilt from the saved keys alone, and keys whose entries are gone are skipped.
        if (QTreeWidgetItem* item = lvListView->item(aktuell))
            lvListView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        lvListView->clearSelection();
        for (const QString& key : std::as_const(markiert))
            if (QTreeWidgetItem* item = lvListView->item(key)) item->setSelected(true);
        if (QTreeWidgetItem* item = lvListView->currentItem()) lvListView->scrollToItem(item);
    }
    return true;
}

bool frmKatalog::zeig(QWidget* frmCurr, bool bolSelectMode)
{
    Q_UNUSED(frmCurr);
    // lvListView_DblClick returns a selection in Tag. Clearing it here keeps a choice from an
    // earlier showing from surviving one in which nothing is chosen.
    Tag = kKatalogLeer;
    // Every showing reads the catalog anew, so that it shows what the table
    // holds now; the first one builds the window, a later one keeps the
    // user's folder, marks and sort. A read that fails is said once, and the
    // window is not shown.
    if (!(bolFensterInitialisiert ? liesNeu() : InitFenster())) return false;
    selectMode = bolSelectMode;
    showModal();
    return true;
}

void frmKatalog::showModal()
{
    // The window is application modal, and the event loop below blocks the caller until hideEvent
    // ends it. modalLoop_ is reset afterwards so that a later hide does not quit a loop that has
    // already ended.
    setWindowModality(Qt::ApplicationModal);
    show();
    SizeControls(splitterTwips());
    // With a runner installed, no loop runs. A window still visible after the runner is closed,
    // which only hides it.
    if (g_katalogRunner) {
        g_katalogRunner(*this);
        if (isVisible()) close();
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void frmKatalog::Form_Activate()
{
    // This runs on every showing. Nothing re-enables the entries within this window.
    if (!restricted()) return;
    for (QAction* a : editingEntries()) a->setEnabled(false);
    tvTreeView->setLabelEdit(false);
    lvListView->setLabelEdit(false);
}

void frmKatalog::Form_KeyDown(int KeyCode)
{
    // 113 is the code eventFilter passes for F2.
    if (KeyCode == 113) mnuFileRename_Click();
}

bool frmKatalog::Form_QueryUnload(int UnloadMode)
{
    // Mode 0 comes from closeEvent. The window is hidden instead of destroyed, and the close is
    // refused, so tree, list and marks remain for the next zeig. Any other mode lets the unload go
    // on.
    if (UnloadMode == 0) {
        hide();
        return false;
    }
    return true;
}

void frmKatalog::Form_Unload()
{
    const QString section = katalog::settingsSection(strKatalogTitel);
    // A window that was never built has no place to save. Its state is still handed to saveLayout
    // with shown set to false.
    if (bolFensterInitialisiert) fensterlageSchreiben(this, section, katalogLage());
    katalog::UnloadState s;
    s.shown = bolFensterInitialisiert;
    s.devider = twipsToStore(deviderGelesen_, deviderGezeigtPx_, imgSplitter->x());
    // Column widths are saved in twips, index 0 first. Init reads them back numbered from 1.
    for (int c = 0; c < lvListView->columnCount(); ++c) s.columnWidths << twips(lvListView->columnWidth(c));
    katalog::saveLayout(section, s);
}

void frmKatalog::Unload()
{
    if (!Form_QueryUnload(1)) return;
    // While unloading_ is set, a close event during the unload is accepted instead of turned into
    // a hide. The rollback clears the flag again on every way out.
    const QScopedValueRollback entladen(unloading_, true);
    Form_Unload();
    hide();
}

void frmKatalog::closeEvent(QCloseEvent* event)
{
    if (!unloading_ && !Form_QueryUnload(0)) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmKatalog::hideEvent(QHideEvent* event)
{
    ExplorerWindow::hideEvent(event);
    // Every way of hiding ends the modal loop: the close box, the Close command, or a choice made
    // in select mode.
    if (modalLoop_ && !isVisible()) modalLoop_->quit();
}

void frmKatalog::showEvent(QShowEvent* event)
{
    ExplorerWindow::showEvent(event);
    Form_Activate();
}

void frmKatalog::resizeEvent(QResizeEvent* event)
{
    ExplorerWindow::resizeEvent(event);
    Form_Resize();
}

// ---------------------------------------------------------------------------
// Layout

void frmKatalog::Form_Resize()
{
    if (isMinimized()) return;
    // The window is widened back to 3000 twips before the layout is computed.
    if (windowWidthTwips() < 3000) resize(twipsToPx(3000), height());
    SizeControls(splitterTwips());
}

void frmKatalog::SizeControls(double x)
{
    // The height available below the menu bar, in twips, is what katalog::sizeControls divides
    // among title strip, tree, list and status bar.
    const double inner = twips(height() - (menuBar()->isHidden() ? 0 : menuBar()->height()));
    const katalog::Layout l = katalog::sizeControls(x, windowWidthTwips(), inner, 0, kTitlesHeight,
                                                    twips(sbStatusBar->sizeHint().height()), !sbStatusBar->isHidden());
    picTitles->setGeometry(0, 0, width(), twipsToPx(kTitlesHeight));
    // katalog::sizeControls may return negative sizes for a very small window. Each width and
    // height is clamped to 0 before it reaches setGeometry.
    tvTreeView->setGeometry(0, twipsToPx(l.top), std::max(0, twipsToPx(l.treeWidth)), std::max(0, twipsToPx(l.height)));
    imgSplitter->setGeometry(twipsToPx(l.splitterLeft), twipsToPx(l.top), twipsToPx(kSplitterWidth), std::max(0, twipsToPx(l.height)));
    lvListView->setGeometry(twipsToPx(l.listLeft), twipsToPx(l.top), std::max(0, twipsToPx(l.listWidth)), std::max(0, twipsToPx(l.height)));
    lblTitle[0]->setGeometry(0, 0, std::max(0, twipsToPx(l.title0Width)), twipsToPx(kTitlesHeight));
    lblTitle[1]->setGeometry(twipsToPx(l.title1Left), 0, std::max(0, twipsToPx(l.title1Width)), twipsToPx(kTitlesHeight));
}

void frmKatalog::imgSplitter_MouseDown()
{
    // The bar is half the grab area wide and 20 twips shorter. With a grab area of 150 twips, the
    // integer halving gives 75 twips, which is then converted back to pixels.
    picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(), twipsToPx(double(int(twips(imgSplitter->width())) / 2)),
                             std::max(0, twipsToPx(twips(imgSplitter->height()) - 20)));
    picSplitter->show();
    picSplitter->raise();
    bolSplitterAktiv = true;
}

void frmKatalog::imgSplitter_MouseMove(double x)
{
    if (!bolSplitterAktiv) return;
    // x is the mouse position in imgSplitter's own coordinates, in twips. katalog::dragPosition
    // turns it, the divider's position and the window width into the bar's new place.
    picSplitter->move(twipsToPx(katalog::dragPosition(splitterTwips(), x, windowWidthTwips())), picSplitter->y());
}

void frmKatalog::imgSplitter_MouseUp()
{
    // The drag ends with the release, also when the layout fails.
    const auto ende = qScopeGuard([this] {
        picSplitter->hide();
        bolSplitterAktiv = false;
    });
    // The bar's position becomes the divider's, and the tree and list are laid out around it.
    SizeControls(twips(picSplitter->x()));
}

void frmKatalog::mnuViewStatusBar_Click()
{
    if (!sbStatusBar->isHidden()) {
        sbStatusBar->hide();
        mnuViewStatusBar->setChecked(false);
    } else {
        sbStatusBar->show();
        mnuViewStatusBar->setChecked(true);
    }
    // Showing or hiding the status bar changes the height left for tree and list, so the controls
    // are laid out again.
    SizeControls(splitterTwips());
}

// ---------------------------------------------------------------------------
// Events of list and tree

bool frmKatalog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // In both views F2 starts renaming, and in the list Return or Enter acts like a double click.
    // Both keys are consumed.
    if ((watched == tvTreeView || watched == lvListView) && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            Form_KeyDown(113);
            return true;
        }
        if (watched == lvListView && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lvListView_KeyPress(13);
            return true;
        }
    }
    if (watched == tvTreeView->viewport() || watched == lvListView->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Left button events pass on to the views. Press, double click and release of any
            // other button are consumed, and a release is forwarded to the matching MouseUp
            // handler.
            if (mouse->button() == Qt::LeftButton) return false;
            // Other buttons select nothing; the right one opens a popup menu.
            if (type == QEvent::MouseButtonRelease) {
                if (watched == lvListView->viewport())
                    lvListView_MouseUp(mouse->button(), mouse->position().toPoint());
                else
                    tvTreeView_MouseUp(mouse->button(), mouse->position().toPoint());
            }
            return true;
        }
    }
    if (watched == imgSplitter && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                   type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // All three splitter events are consumed. A press starts a drag only with the left button,
        // a move is passed on but ignored outside a drag, and a release ends only a running drag.
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) imgSplitter_MouseDown();
            return true;
        case QEvent::MouseMove: imgSplitter_MouseMove(twips(qRound(mouse->position().x()))); return true;
        case QEvent::MouseButtonRelease:
            if (bolSplitterAktiv) imgSplitter_MouseUp();
            return true;
        default: break;
        }
    }
    return ExplorerWindow::eventFilter(watched, event);
}

void frmKatalog::lvListView_MouseUp(Qt::MouseButton Button, const QPoint& pos)
{
    if (Button != Qt::RightButton) return;
    lvListView->setFocus();
    // The QTreeWidget overload is named explicitly because lvListView's own itemAt takes an index,
    // not a point.
    QTreeWidgetItem* item = lvListView->QTreeWidget::itemAt(pos);
    QMenu* popup = mnuPopUpLv1;
    // A click on empty space clears the marks and offers the popup for new entries and paste. A
    // click on an unmarked entry marks it alone. A click on a marked entry keeps every mark and
    // only makes it current.
    if (!item) {
        for (int i = 0; i < lvListView->itemCount(); ++i) lvListView->itemAt(i)->setSelected(false);
        popup = mnuPopUpLv2;
    } else if (!item->isSelected()) {
        lvListView->selectItemAlone(item);
    } else {
        lvListView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    popup->popup(lvListView->viewport()->mapToGlobal(pos));
}

void frmKatalog::tvTreeView_MouseUp(Qt::MouseButton Button, const QPoint& pos)
{
    if (Button != Qt::RightButton) return;
    tvTreeView->setFocus();
    if (QTreeWidgetItem* node = tvTreeView->itemAt(pos)) {
        tvTreeView->selectNode(node);
        // The node chosen is the folder listed.
        tvTreeView_NodeClick(node);
        mnuPopUpTv->popup(tvTreeView->viewport()->mapToGlobal(pos));
    } else {
        mnuPopUpTv2->popup(tvTreeView->viewport()->mapToGlobal(pos));
    }
}

void frmKatalog::lvListView_DblClick()
{
    Tag = kKatalogLeer;
    QTreeWidgetItem* item = lvListView->selectedItem();
    // The key is stored form through StoredKey before the search, as every FileIndex search here
    // does.
    if (!item || !item->isSelected()) return;
    const QString key = KeyedItemView::key(item);
    db::Recordset& rs = DataKatalog.recordset();
    if (!rs.findFirst(QStringLiteral("FileIndex = ?"), {StoredKey(key)})) return;

    // A folder opens: it is selected in the tree and listed. An entry shows its properties, or in
    // select mode it is returned.
    if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("O")) {
        tvTreeView->selectNode(tvTreeView->node(key));
        RefreshListViewKat(DataKatalog, *this, key);
    } else if (!selectMode) {
        mnuFileEigenschaften_Click();
    } else {
        // The chosen name goes back in Tag, and for the "Texte" table the second column's text
        // goes in strIntervall. Hiding then ends zeig's modal loop.
        Tag = item->text(0);
        strIntervall = strKatalogTabelle == QLatin1String("Texte") ? item->text(1) : kKatalogLeer;
        hide();
        selectMode = false;
    }
}

void frmKatalog::lvListView_KeyPress(int KeyAscii)
{
    // 13 is the code eventFilter passes for Return and Enter.
    if (KeyAscii == 13) lvListView_DblClick();
}

// Sorting: the first column lists the folder again in its listing order
// (folders first); every other column sorts by its texts, the same column
// again reverses the order, another column starts ascending. The header
// stays clickable throughout.
void frmKatalog::lvListView_ColumnClick(int column)
{
    listeSortieren(column, column == 0, [this](const QString& key) { RefreshListViewKat(DataKatalog, *this, key); });
}

void frmKatalog::lvListView_AfterLabelEdit(bool& Cancel, QString& NewString)
{
    Cancel = rename(NewString);
}

void frmKatalog::tvTreeView_AfterLabelEdit(bool& Cancel, QString& NewString)
{
    Cancel = rename(NewString);
}

void frmKatalog::tvTreeView_Collapse(QTreeWidgetItem* Node)
{
    // Collapsing is handled like expanding: the node is selected and listed.
    tvTreeView_Expand(Node);
}

void frmKatalog::tvTreeView_Expand(QTreeWidgetItem* Node)
{
    tvTreeView->selectNode(Node);
    tvTreeView_NodeClick(Node);
}

void frmKatalog::tvTreeView_NodeClick(QTreeWidgetItem* Node)
{
    listHighlightedFolder([&] { RefreshListViewKat(DataKatalog, *this, KeyedItemView::key(Node)); });
}

// ---------------------------------------------------------------------------
// Commands

// A new entry's name opens for editing; a new entry that was refused or
// failed leaves the window as it was.
void frmKatalog::mnuFileNewOrdner_Click()
{
    if (!newFolder()) return;
    lvListView->setFocus();
    lvListView->StartLabelEdit(lvListView->selectedItem());
}

void frmKatalog::mnuFileNewText_Click()
{
    if (!newEntry()) return;
    lvListView->setFocus();
    lvListView->StartLabelEdit(lvListView->selectedItem());
}

// The tree's popup on its empty area: a new folder at the top level.
void frmKatalog::mnuTv2PopUpNeuOrdner_Click()
{
    // The selected node and the listed folder's key are kept, so the scope guard can put them back
    // when no folder is made.
    QTreeWidgetItem* vorher = tvTreeView->selectedNode();
    const QString listed = lvListView->Tag;
    bool neu = false;
    {
        // The name test runs against the top-level folders.
        for (int i = 0; i < tvTreeView->topLevelItemCount(); ++i) tvTreeView->selectNode(tvTreeView->topLevelItem(i));
        // With no folder listed the new folder goes to the top level; the
        // folder listed before is listed still, unless the new one is.
        const auto zurueck = qScopeGuard([&] {
            if (lvListView->Tag.isEmpty()) lvListView->Tag = listed;
            // The old node is selected again only while it is still an item of the tree.
            if (!neu && vorher && tvTreeView->indexFromItem(vorher).isValid()) tvTreeView->selectNode(vorher);
        });
        lvListView->Tag = kKatalogLeer;
        neu = newFolder();
    }
    if (!neu) return;
    tvTreeView->setFocus();
    tvTreeView->StartLabelEdit(tvTreeView->selectedNode());
}

void frmKatalog::mnuFileEigenschaften_Click()
{
    // The key comes from whichever view is active. When nothing is selected there, the command
    // does nothing.
    const QString key = activeControl() == ActiveControl::List ? KeyedItemView::key(lvListView->selectedItem())
                                                               : KeyedItemView::key(tvTreeView->selectedNode());
    if (key.isEmpty()) return;
    db::Recordset& rs = DataKatalog.recordset();
    // For the restricted levels the dialog never opens.
    if (rs.findFirst(QStringLiteral("[FileIndex] = ?"), {StoredKey(key)}) && !restricted()) {
        // The catalog is read anew once values were written, still on the
        // entry chosen (and the marks), so that the next command takes it.
        if (frmKatalogEigenschaften::zeig(DataKatalog, *this)) {
            explorer::Wahl wahl = explorer::Wahl::von(*this, explorer::listing::TreeKind::Katalog);
            explorer::editing::showStored(DataKatalog, *this, explorer::listing::TreeKind::Katalog, wahl);
        }
    }
}

void frmKatalog::mnuFileDelete_Click()
{
    // The wait pointer stays up for the whole deletion and is restored when the command returns.
    const core::WaitPointer warten;
    deleteEntries();
}

void frmKatalog::mnuFileRename_Click()
{
    // A catalog is closed to the restricted levels as a whole, F2 included.
    if (restricted()) return;
    if (activeControl() == ActiveControl::List)
        lvListView->StartLabelEdit(lvListView->selectedItem());
    else
        tvTreeView->StartLabelEdit(tvTreeView->selectedNode());
}

void frmKatalog::mnuFileClose_Click()
{
    // Closing only hides the window, which ends the modal loop and keeps the window for its next
    // showing.
    hide();
}

void frmKatalog::mnuEditCut_Click()
{
    // Cut and copy both fill ClipboardCut and ClipboardKeys, which paste later reads to know what
    // to move or copy.
    CutEntries(*this, ClipboardCut, ClipboardKeys);
}

void frmKatalog::mnuEditCopy_Click()
{
    ExplorerCopy(*this, ClipboardCut, ClipboardKeys);
}

void frmKatalog::mnuEditPaste_Click()
{
    paste();
}

void frmKatalog::mnuEditDSelectAll_Click()
{
    SelectAll(*this);
}

void frmKatalog::mnuEditInvertSelection_Click()
{
    ExplorerInvertSelection(*this);
}

void frmKatalog::mnuViewRefresh_Click()
{
    RefreshAllKat(DataKatalog, *this);
}

// Each popup entry runs the matching menu command, so both paths share the same checks.
void frmKatalog::mnulvPopUpEigenschaften_Click() { mnuFileEigenschaften_Click(); }
void frmKatalog::mnuLvPopUpDelete_Click() { mnuFileDelete_Click(); }
void frmKatalog::mnuLvPopUp1Cut_Click() { mnuEditCut_Click(); }
void frmKatalog::mnuLvPopUp1Copy_Click() { mnuEditCopy_Click(); }
void frmKatalog::mnuLvPopUp1Paste_Click() { mnuEditPaste_Click(); }
void frmKatalog::mnuLvPopUp2NeuOrdner_Click() { mnuFileNewOrdner_Click(); }
void frmKatalog::mnuLvPopUp2NeuText_Click() { mnuFileNewText_Click(); }
void frmKatalog::mnuLvPopUp2Paste_Click() { mnuEditPaste_Click(); }
void frmKatalog::mnutvPopUpEigenschaften_Click() { mnuFileEigenschaften_Click(); }
void frmKatalog::mnutvPopUpDelete_Click() { mnuFileDelete_Click(); }
void frmKatalog::mnuTvPopUpCut_Click() { mnuEditCut_Click(); }
void frmKatalog::mnuTvPopUpCopy_Click() { mnuEditCopy_Click(); }
void frmKatalog::mnuTvPopUppaste_Click() { mnuEditPaste_Click(); }

// The editing operations of the catalog tree.

bool frmKatalog::newFolder()
{
    return NewFolderEntryKat(DataKatalog, *this);
}

bool frmKatalog::newEntry()
{
    return NewFileEntryKat(DataKatalog, *this);
}

// True refuses the name.
bool frmKatalog::rename(QString& NewString)
{
    return RenameEntryKat(DataKatalog, *this, NewString);
}

void frmKatalog::deleteEntries()
{
    DeleteSelectedEntriesKat(DataKatalog, *this, false);
}

void frmKatalog::paste()
{
    PasteEntriesKat(DataKatalog, *this, ClipboardCut, ClipboardKeys);
}

// ---------------------------------------------------------------------------
// Printing

void frmKatalog::mnuFileDruckenAlle_Click(int Index)
{
    druckeListe(true, Index);
}

void frmKatalog::mnuFileDruckenAusgewaehlt_Click(int Index)
{
    druckeListe(false, Index);
}

void frmKatalog::druckeListe(bool alle, int Index)
{
    PrinterF& P = PrinterF::instance();
    // Any index other than 0 composes a preview instead of a printer job.
    P.PreviewMode = Index != 0;

    QStringList rows;   // FileIndex of the selected rows to print
    if (!alle) {
        // From the tree only the selected folder is taken, and it prints with everything below it.
        // From the list every marked row is taken, in list order.
        if (activeControl() == ActiveControl::Tree) {
            QTreeWidgetItem* node = tvTreeView->selectedNode();
            if (!node) return;
            rows << StoredKey(KeyedItemView::key(node));
        } else {
            for (int i = 0; i < lvListView->itemCount(); ++i)
                if (lvListView->itemAt(i)->isSelected()) rows << StoredKey(KeyedItemView::key(lvListView->itemAt(i)));
        }
    }

    // The rows are read before the job begins, in the print's order, and the
    // listing is made of them alone (the folders' paths too): a read that
    // fails is said once and prints nothing.
    db::Recordset rs;
    // This maps every folder's FileIndex to its FileAbove and Text, so path lines come from the
    // snapshot alone, without further reads.
    QHash<QString, QPair<QString, QString>> ordner;   // FileIndex: FileAbove, Text
    try {
        const core::WaitPointer warten;
        rs = DataKatalog.database()->openRecordset(katalog::druckQuelle(strKatalogTabelle), db::RecordsetType::Snapshot);
        if (rs.recordCount() > 0)
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("O"))
                    ordner.insert(rs.text(QStringLiteral("FileIndex")),
                                  {rs.text(QStringLiteral("FileAbove")), rs.text(QStringLiteral("Text"))});
    } catch (const ProgramEnded&) {
        // The end of the program passes through unchanged. Any other error is reported as a print
        // error, and nothing is printed.
        throw;
    } catch (...) {
        const CurrentError e = currentError();
        print::reportPrintError(e.number, e.description);
        return;
    }
    // The counter row is no catalog entry.
    if (alle && !rs.findFirst(QStringLiteral("FileTyp <> ?"), {QStringLiteral("X")})) {
        ShowMessage(QStringLiteral("Keine zu druckenden Einträge vorhanden"), vbExclamation);
        return;
    }
    // A folder's path: the names from the top level down; empty for a
    // folder that does not reach the top level.
    const auto pfad = [&ordner](const QString& fileAbove) {
        QStringList namen;
        QString k = fileAbove;
        // For example, a folder B under a folder A under the top level: fileAbove is B's key, so
        // namen is [B]; next A, giving [A, B]; then the root key ends the loop with "A\B". The
        // size test stops a chain that loops back on itself.
        while (k != kRootKatalog) {
            const auto it = ordner.constFind(k);
            if (it == ordner.constEnd() || namen.size() > ordner.size()) return kKatalogLeer;
            namen.prepend(it->second);
            k = it->first;
        }
        return namen.join(QLatin1Char('\\'));
    };

    // The status text and wait cursor are set for the job and reset at its end or by the cleanup
    // of a command that ends early.
    const auto busy = [&](bool on) {
        if (on) {
            setStatusText(QStringLiteral("Erstelle Druckauftrag"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            setStatusText(kKatalogLeer);
            print::restoreNormalPointer();
        }
    };

    // A command that ends early leaves the window as it was and no half job.
    print::PrintCommand cmd([&] {
        if (!P.PreviewMode) P.printer().killDoc();
        busy(false);
    });

    // druck holds rs and, through pfad, ordner by reference. Both live until this function
    // returns, after the command has run.
    katalog::KatalogDruck druck(rs, strKatalogTitel, pfad);
    const auto begin = [&] {
        cmd.step([&] { P.InitPrinter(); });
        druck.intDruckZeile = 5;
        druck.bolPfadDrucken = true;
        cmd.step([&] { druck.DruckeKopf(); });
    };

    cmd.run([&] {
        if (alle) {
            begin();
            busy(true);
            const QString top = QStringLiteral("FileAbove = ?");
            bool found = rs.findFirst(top, {kRootKatalog});
            while (found) {
                // DruckeEintrag moves the cursor through the folder's subtree. The bookmark puts
                // it back on the top-level row, so findNext resumes from there.
                const db::Bookmark here = rs.bookmark();
                const QString fileIndex = rs.text(QStringLiteral("FileIndex"));
                cmd.step([&] { druck.DruckeEintrag(fileIndex); });
                rs.setBookmark(here);
                found = rs.findNext(top, {kRootKatalog});
            }
            // The composed pages are handed to P.zeig once every top-level row has been printed.
            cmd.step([&] { P.zeig(); });
        } else {
            busy(true);
            begin();
            // Each selected row prints as DruckeEintrag prints it: an entry under its path line,
            // or a folder with everything below it.
            for (const QString& fileIndex : std::as_const(rows)) cmd.step([&] { druck.DruckeEintrag(fileIndex); });
            cmd.step([&] { P.zeig(); });
        }
        busy(false);
    });
}
