#include "mainwindow/frmMain.h"

#include "exchange/hauptaustausch.h"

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
#include <QScopeGuard>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "anlage/explorerrights.h"
#include "anlage/komponente.h"
#include "anlage/positionsupkeep.h"
#include "core/errorreport.h"
#include "core/fensterlage.h"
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
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"
#include "explorer/ExplorerListing.h"
#include "explorer/ExplorerRows.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/hauptdruck.h"
#include "mainwindow/launchtable.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/menustate.h"
#include "mainwindow/stammdatenbefehl.h"
#include "mainwindow/suche.h"
#include "mainwindow/toolbaricons.h"
#include "protocols/frmProtokoll.h"
#include "repairorders/frmISAuftraege.h"

using namespace mainwindow;

namespace {

frmMain* g_main = nullptr;
bool g_startPause = true;

const QString kStructureSource = QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]");
const QString kByIndex = QStringLiteral("FileIndex = ?");
const QString kEmpty = QString(QLatin1String(""));

// The four view modes' toolbar keys, by mode.
const char* const kViewKeys[4] = {"AnsichtStruktur", "AnsichtSuch", "AnsichtSuchOhne", "AnsichtSuchNur"};

// The hourglass, for the lifetime of the object.
using HourGlass = core::WaitPointer;

// The window's place under "MainLeft" … "MainWindowState": without settings
// maximised over a normal place of 14000 x 12000 twips at 0, 0; the state is
// written unless the window is minimised, place and size only in the normal
// state.
Fensterlage hauptfensterLage()
{
    Fensterlage l;
    l.praefix = QStringLiteral("Main");
    l.windowState = 2;
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

frmMain::frmMain(QWidget* parent)
    : ExplorerWindow(parent, false),
      DataProtokollKopf(kStructureSource, db::RecordsetType::Snapshot),
      DataProtokollKopfReferenz(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot),
      DataProtokollPositionen(QStringLiteral("ProtokollPositionen"), db::RecordsetType::Dynaset),
      DataProtokollPositionen2(QStringLiteral("ProtokollPositionen"), db::RecordsetType::Dynaset)
{
    g_main = this;
    hauptfenster::anmelden(this);
    setObjectName(QStringLiteral("frmMain"));
    // Tree and list read only what they show; the whole table is read when a
    // command needs the record set's rows.
    DataProtokollKopf.setFetch(db::Fetch::WhenNeeded);
    buildMenus();
    buildToolbar();
    buildPanes();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Form_Load();
    // The search buttons' first places: the print button at the left, the
    // clear-all button beside it.
    cmdSucheDrucken->resize(cmdSucheDrucken->sizeHint());
    cmdAlleOptionenLoeschen->setGeometry(cmdSucheDrucken->width(), toPixels(30),
                                         cmdAlleOptionenLoeschen->sizeHint().width(),
                                         cmdAlleOptionenLoeschen->sizeHint().height());
    wireLaunchTable();
    connectExchangeMenus();
    Timer1->start();
}

frmMain::~frmMain()
{
    hauptfenster::abmelden(this);
    if (g_main == this) g_main = nullptr;
    delete splash_;
}

frmMain* frmMain::instance()
{
    return g_main;
}

void frmMain::setStartPauseForTests(bool pause)
{
    g_startPause = pause;
}

QString frmMain::settingsSection()
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\MainSettings"));
}

// The load step: captions, tooltips and the window caption.
void frmMain::Form_Load()
{
    setWindowTitle(QStringLiteral("QOR"));

    mnuFile->setTitle(QStringLiteral("&Technische Einrichtung"));
    mnuFileNeuOrdner->setText(QStringLiteral("Anlegen &Technische Einrichtung"));
    mnuFileNeuProtokoll->setText(QStringLiteral("Anlegen &Komponente"));
    mnuFileDelete->setText(QStringLiteral("&Löschen"));
    mnuFileEdit->setText(QStringLiteral("&Umbenennen"));
    mnuFileEigenschaften->setText(QStringLiteral("&Stammdaten"));
    mnuFileDruckenAusgewaehlt[0]->setText(QStringLiteral("Ausgewählte: &Drucken"));
    mnuFileDruckenAusgewaehlt[1]->setText(QStringLiteral("Ausgewählte: Druck&vorschau"));
    mnuFileDruckenAusgewaehltEinzel->setText(QStringLiteral("Ausge&wählte: Drucken, einzeln"));
    mnuFileDruckvorschauAusgewaehltEinzel->setText(QStringLiteral("Ausgewählte: Dru&ckvorschau, einzeln"));
    mnuTEStrukturDruck[0]->setText(QStringLiteral("Ausgew&ählte: Struktur drucken"));
    mnuTEStrukturDruck[1]->setText(QStringLiteral("Ausgewä&hlte: Struktur Druckvorschau"));
    mnuFileImportObjekt->setText(QStringLiteral("&Import Komponenten (Access-Format)"));
    mnuFileImportAuftraege->setText(QStringLiteral("Impo&rt Komponenten mit Auftragspositionen (Access-Format)"));
    mnuFileExportObjekt->setText(QStringLiteral("&Export markierte Komponenten (Access-Format)"));
    mnuFileExportAuftraege->setText(
        QStringLiteral("Export markierte Komponenten mit Auftragsp&ositionen (Access-Format)"));
    mnuFileExportExcelObjekt->setText(QStringLiteral("Export markierte Komponenten (E&xcel-Format)"));
    mnuFileExportExcelAuftraege->setText(
        QStringLiteral("Export markierte Komponenten mit Auftragspositionen (Excel-For&mat)"));
    mnuFileQuit->setText(QStringLiteral("&Beenden"));

    mnuEdit->setTitle(QStringLiteral("&Bearbeiten"));
    mnuEditOpen->setText(QStringLiteral("&Öffnen"));
    mnuEditCut->setText(QStringLiteral("&Ausschneiden"));
    mnuEditCopy->setText(QStringLiteral("&Kopieren"));
    mnuEditPaste->setText(QStringLiteral("&Einfügen"));
    mnuEditDSelectAll->setText(QStringLiteral("Alles &markieren"));
    mnuEditInvertSelection->setText(QStringLiteral("Auswahl &umkehren"));

    mnuAuftrag->setTitle(QStringLiteral("A&ufträge"));
    mnuAuftragGenerieren->setText(QStringLiteral("&Planung"));
    mnuAuftraegeRueckmeldungen->setText(QStringLiteral("&Rückmeldungen"));
    mnuAuftraegeISAuftragErstellen->setText(QStringLiteral("IS-Auftrag &erstellen"));
    mnuAuftraegeISAuftragBearbeiten->setText(QStringLiteral("IS-Aufträge &bearbeiten"));
    mnuAuftragstabelle->setText(QStringLiteral("&Übersicht IS-Aufträge"));
    mnuWartungsfreieZeiten->setText(QStringLiteral("&Wartungsfreie Zeiten definieren"));

    mnuKatalog->setTitle(QStringLiteral("&Kataloge"));
    mnuKatalogAnweisungen->setText(QStringLiteral("&Anweisungen && Objekte"));
    mnuKatalogMaterial->setText(QStringLiteral("&Material"));
    mnuKatalogSicherheitshinweise->setText(QStringLiteral("&Sicherheitshinweise"));
    mnuKatalogGewerk->setText(QStringLiteral("&Gewerke"));
    mnuKatalogBenennungen->setText(QStringLiteral("&Benennungen"));
    mnuKatalogHersteller->setText(QStringLiteral("&Hersteller"));
    mnuKatalogKostenstellen->setText(QStringLiteral("&Kostenstellen"));
    mnuKatalogKlassifizierung->setText(QStringLiteral("Klassi&fizierung"));
    mnuKatalogLokalisierung->setText(QStringLiteral("&Lokalisierung"));
    mnuKatalogOption1->setText(QStringLiteral("Lauf&weg"));
    mnuKatalogOption2->setText(QStringLiteral("&Option"));

    mnuStatistik->setTitle(QStringLiteral("&Statistiken"));
    mnuStatistikenPlan->setText(QStringLiteral("&Geplanter Aufwand"));
    mnuStatistikGemeldet->setText(QStringLiteral("&Zurückgemeldeter Aufwand"));
    mnuStatistikAufwandsverteilung->setText(QStringLiteral("&Aufwandsverteilung je Gewerk"));
    mnuStatistikAusgewaehlt->setText(QStringLiteral("&Statistik für ausgewählte Einträge"));
    mnuRohdatenExport->setText(QStringLiteral("&Export Rohdaten eines Jahres"));

    mnuView->setTitle(QStringLiteral("&Ansicht"));
    mnuViewToolbar->setText(QStringLiteral("&Symbolleiste"));
    mnuViewStatusBar->setText(QStringLiteral("S&tatusleiste"));
    mnuViewMode[0]->setText(QStringLiteral("St&rukturansicht"));
    mnuViewMode[1]->setText(QStringLiteral("Su&chansicht"));
    mnuViewMode[2]->setText(QStringLiteral("Suchansicht o&hne Standards"));
    mnuViewMode[3]->setText(QStringLiteral("Suchansicht &nur Standards"));
    mnuViewOffeneAuftraege->setText(QStringLiteral("Nur &mit offenen Aufträgen"));
    mnuViewRefresh->setText(QStringLiteral("&Aktualisieren"));
    mnuViewOptions->setText(QStringLiteral("&Optionen..."));
    mnuViewUser->setText(QStringLiteral("Ben&utzer"));
    mnuViewPasswort->setText(QStringLiteral("&Passwort ändern"));
    for (int n = 1; n <= 9; ++n) mnuViewBild[n]->setText(QStringLiteral("Bild &%1").arg(n));

    mnuHelp->setTitle(QStringLiteral("&?"));
    mnuHelpContents->setText(QStringLiteral("&Dokumentation (PDF)"));
    mnuHelpAbout->setText(QStringLiteral("Inf&o über QOR..."));

    mnuPopUpLv1Open->setText(QStringLiteral("Ö&ffnen"));
    mnuPopUpLv1DieseStrukturansicht->setText(QStringLiteral("Gehe &zu Komponente in Strukturansicht"));
    mnuPopUpLv1ISAuftrag->setText(QStringLiteral("&IS-Auftrag erstellen"));
    mnuPopUpLv1Cut->setText(QStringLiteral("&Ausschneiden"));
    mnuPopUpLv1Copy->setText(QStringLiteral("&Kopieren"));
    mnuPopUpLv1Paste->setText(QStringLiteral("&Einfügen"));
    mnuPopUpLv1Delete->setText(QStringLiteral("&Löschen"));
    mnuPopUpLv1Umbenennen->setText(QStringLiteral("&Umbenennen"));
    mnuPopUpLv1Eigenschaften->setText(QStringLiteral("&Stammdaten"));
    mnuPopUpLv2Paste->setText(QStringLiteral("&Einfügen"));
    mnuPopUpLv2NeuProtokoll->setText(QStringLiteral("Anlegen &Komponente"));
    mnuPopUpLv2NeuOrdner->setText(QStringLiteral("Anlegen &Technische Einrichtung"));
    mnuPopUpLv2Eigenschaften->setText(QStringLiteral("&Stammdaten"));
    mnuPopUpTvOeffnen->setText(QStringLiteral("Ö&ffnen"));
    mnuPopUpTvCut->setText(QStringLiteral("&Ausschneiden"));
    mnuPopUpTvCopy->setText(QStringLiteral("&Kopieren"));
    mnuPopUpTvPaste->setText(QStringLiteral("&Einfügen"));
    mnuPopUpTvDelete->setText(QStringLiteral("&Löschen"));
    mnuPopUpTvUmbenennen->setText(QStringLiteral("&Umbenennen"));
    mnuPopUpTvEigenschaften->setText(QStringLiteral("&Stammdaten"));

    cmdAlleOptionenLoeschen->setText(QStringLiteral("A&lle"));
    cmdAlleOptionenLoeschen->setToolTip(QStringLiteral("Alle Parameter löschen. Alle Komponenten anzeigen."));
    cmdSucheDrucken->setText(QStringLiteral("&Drucken"));
    cmdSucheDrucken->setToolTip(QStringLiteral("Suchergebnis drucken"));
    lblTitle[0]->setText(QStringLiteral("Protokoll Struktur:"));

    const QStringList tips{QStringLiteral("Ausschneiden"),
                           QStringLiteral("Kopieren"),
                           QStringLiteral("Einfügen"),
                           QString(),
                           QStringLiteral("Löschen"),
                           QStringLiteral("Stammdaten"),
                           QString(),
                           QStringLiteral("Auftragsplanung"),
                           QStringLiteral("Auftragsrückmeldung"),
                           QString(),
                           QStringLiteral("Strukturansicht"),
                           QStringLiteral("Suchansicht"),
                           QStringLiteral("Suchansicht ohne Standards"),
                           QStringLiteral("Suchansicht nur Standards"),
                           QString(),
                           QStringLiteral("Ansicht aktualisieren")};
    for (int i = 2; i <= 17; ++i) {
        const QString& tip = tips[i - 2];
        if (!tip.isEmpty()) ToolbarButtons[i]->setToolTip(tip);
    }
    for (int n = 1; n <= 9; ++n)
        ToolbarButtons[18 + n]->setToolTip(QStringLiteral("Bildanzeige: QOR_B0%1.JPG/BMP/WMF").arg(n));
}

frmMain* frmMain::Show()
{
    frmMain* m = g_main ? g_main : new frmMain;
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (!m->initialized_) {
        m->initialized_ = true;
        m->Form_Initialize();
        if (m->startWindowState_ == 2) {
            m->showMaximized();
            return m;
        }
    }
    m->show();
    return m;
}

// The start procedure opens the main window after the login.
namespace {
const bool g_oeffnerGenannt = (hauptfenster::setzeOeffner([] { frmMain::Show(); }), true);
}  // namespace

// The six exchange commands of the menu "&Technische Einrichtung".
void frmMain::connectExchangeMenus()
{
    const std::pair<QAction*, void (*)(ExplorerWindow&, db::DataControl&)> items[] = {
        {mnuFileExportObjekt, &exchange::mnuFileExportObjekt_Click},
        {mnuFileExportAuftraege, &exchange::mnuFileExportAuftraege_Click},
        {mnuFileExportExcelObjekt, &exchange::mnuFileExportExcelObjekt_Click},
        {mnuFileExportExcelAuftraege, &exchange::mnuFileExportExcelAuftraege_Click},
        {mnuFileImportObjekt, &exchange::mnuFileImportObjekt_Click},
        {mnuFileImportAuftraege, &exchange::mnuFileImportAuftraege_Click}};
    for (const auto& [action, handler] : items)
        connect(action, &QAction::triggered, this, [this, h = handler] { h(*this, DataProtokollKopf); });
}

// ---------------------------------------------------------------------------
// What the other windows ask of the main window

hauptfenster::Auswahl frmMain::auswahl()
{
    hauptfenster::Auswahl a;
    if (!tvTreeView || !lvListView) return a;   // still being built
    if (activeControl() == ActiveControl::List) {
        for (int i = 0; i < lvListView->itemCount(); ++i) {
            QTreeWidgetItem* item = lvListView->itemAt(i);
            if (item->isSelected()) a.eintraege << StoredKey(KeyedItemView::key(item));
        }
        return a;
    }
    a.baum = true;
    if (QTreeWidgetItem* node = tvTreeView->selectedNode()) a.knoten = StoredKey(KeyedItemView::key(node));
    return a;
}

bool frmMain::baumPfad(const QString& fileIndex, QString& pfad)
{
    QTreeWidgetItem* node = tvTreeView ? tvTreeView->node(QuotedKey(fileIndex)) : nullptr;
    if (!node) return false;
    pfad = ExplorerTree::fullPath(node);
    return true;
}

void frmMain::auffrischen()
{
    if (!tvTreeView) return;   // still being built
    // A selected folder that is gone gives way to the nearest one above it
    // that is still there (a root at last), so that the refresh finds it.
    if (QTreeWidgetItem* node = tvTreeView->selectedNode()) {
        auto& db = *DataProtokollKopf.database();
        QTreeWidgetItem* n = node;
        try {
            while (n->parent() && !kopf::OrdnerVorhanden(db, StoredKey(KeyedItemView::key(n)))) n = n->parent();
        } catch (const db::DbError&) {
            n = node;   // the refresh reports what is wrong with the database
        }
        if (n != node) tvTreeView->selectNode(n);
    }
    // The branches the user had open stay open (those still there).
    QStringList offen;
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
        if ((*it)->isExpanded()) offen << KeyedItemView::key(*it);
    mnuViewRefresh_Click();
    for (const QString& key : offen)
        if (QTreeWidgetItem* node = tvTreeView->node(key)) node->setExpanded(true);
}

void frmMain::stufeGeaendert()
{
    showLevelMenus();
    updateOptionsMenuState();
    UpdateMenuState();
}

// The user administration for administrators, the own password for everyone else.
void frmMain::showLevelMenus()
{
    const bool admin = frmLogin::UserLevel == QLatin1String("Administrator");
    mnuViewUser->setVisible(admin);
    mnuViewPasswort->setVisible(!admin);
}

// ---------------------------------------------------------------------------
// Start and end

// The start routine: runs once, before the window is first shown. Errors
// reach the caller (the start procedure reports them and ends the program).
void frmMain::Form_Initialize()
{
    showSplashWindow();
    callCreateKatalogForms();
    ClipboardKeys = QStringList{kEmpty};
    ClipboardCut = false;
    ApplyUserLevel();
    updateOptionsMenuState();

    // Without its table the program cannot work.
    try {
        DataProtokollKopf.database()->scalar(QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] LIMIT 1"));
    } catch (const db::DbError& e) {
        // The message stands alone on the screen. A damaged database is
        // said as the start says it, with the way back.
        closeSplashWindow();
        if (e.number() == db::errUnrecognizedFormat) StartAbbrechen(textStartBeschaedigt(e.description()));
        ShowMessage(QStringLiteral("Fehler beim Öffnen der Datenbank"), vbExclamation);
        EndProgramNow();
    }

    RefreshListViewSubs();
    RefreshAll(DataProtokollKopf, *this);

    // The folder of the last session, or the plant root.
    const QString section = settingsSection();
    const QString pfad = GetSetting(section, QStringLiteral("Pfad"), kEmpty);
    QTreeWidgetItem* node = pfad.isEmpty() ? nullptr : tvTreeView->node(pfad);
    if (!node) node = tvTreeView->node(QuotedKey(kRootProtok));
    tvTreeView->selectNode(node);

    UpdateMenuState();

    // Geometry and state of the window.
    fensterlageLesen(this, section, hauptfensterLage());
    startWindowState_ = isMaximized() ? 2 : 0;

    // The splitter.
    gripLeft_ = clampStoredSplitter(readSettingNumber(GetSetting(section, QStringLiteral("MainDevider")), 5000),
                                    windowWidthTw());

    // View mode, its toolbar button and its menu item.
    mainMode = storedViewMode(GetSetting(section, QStringLiteral("MainMode"), QStringLiteral("0")));
    pressViewButton(mainMode);
    for (QAction* a : mnuViewMode) a->setChecked(false);
    mnuViewMode[mainMode]->setChecked(true);
    ShowViewControls();

    // Status bar and toolbar as the user left them.
    mnuViewStatusBar->setChecked(!readSettingBool(GetSetting(section, QStringLiteral("StatusBar")), true));
    mnuViewStatusBar_Click();
    mnuViewToolbar->setChecked(!readSettingBool(GetSetting(section, QStringLiteral("ToolBar")), true));
    mnuViewToolbar_Click();

    // The list belongs to the tree's selected folder: a search view shows its
    // hits in the folder's place, and the structure view returns to it.
    const QString folderKey = KeyedItemView::key(tvTreeView->selectedNode());
    if (mainMode != 0) {
        lvListView->Tag = folderKey;
        RefreshSearchView();
    } else {
        RefreshListView(DataProtokollKopf, *this, folderKey);
    }

    startPause();
    closeSplashWindow();

    // The filter boxes' value lists follow the view mode of the start; they
    // are read when a search view is shown.
    setFilterRecordSources();
    if (mainMode != 0) bindFilterBoxes(true);
}

// Waits until the clock's seconds have changed twice since the splash window
// appeared (one to two seconds, the loading included), handling no events,
// so that the splash window stays readable.
void frmMain::startPause()
{
    if (g_startPause) waitForClockTicks(splash_ ? splash_->createdAt() : QDateTime::currentDateTime());
}

// The splash window stands on the screen while the start routine works.
void frmMain::showSplashWindow()
{
    splash_ = new frmSplash;
    splash_->zeigen();
}

// Closed after the start pause.
void frmMain::closeSplashWindow()
{
    delete splash_;
    splash_ = nullptr;
}

// The eleven catalog windows are created here (CreateKatalogForms) and closed,
// saving their settings, when the program ends (UnloadKatalogForms).
void frmMain::callCreateKatalogForms()
{
    CreateKatalogForms();
}

void frmMain::callUnloadKatalogForms()
{
    UnloadKatalogForms();
}

// The options window, when it is loaded, is closed with the main window.
void frmMain::closeOptionsWindow() {}

// Which commands the user may choose, by view mode, template branch and
// user level.
void frmMain::UpdateMenuState()
{
    QTreeWidgetItem* node = tvTreeView->selectedNode();
    const bool templateBranch = node && explorer::IsTemplateBranch(ExplorerTree::fullPath(node));
    const mainmenu::MenuState state = mainmenu::UpdateMenuState(mainMode, templateBranch, frmLogin::UserLevel);
    // Popup items that run a menu item's command are that item, and each
    // toolbar button mirrors its item, so both follow it.
    for (auto it = state.items.cbegin(); it != state.items.cend(); ++it) {
        QAction* a = menuItem(it.key());
        if (a) a->setEnabled(it.value());
    }
    tvTreeView->setLabelEdit(state.labelEditAutomatic);
    lvListView->setLabelEdit(state.labelEditAutomatic);
    // Only the buttons whose state changed are painted again, at the next paint.
    Toolbar->update();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
}

// The close handling: asks, closes the other windows, saves the user's settings.
void frmMain::Form_Unload(int& Cancel)
{
    // A name being edited is stored or refused first, with its own message,
    // whichever way the window is closed (close box, Alt+F4, "&Beenden").
    endLabelEdit();
    if (ShowMessage(QStringLiteral("Wollen Sie QOR wirklich verlassen?"), vbYesNo) != vbYes) {
        Cancel = 1;
        return;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        // A window that refuses to close (a protocol row that cannot be
        // written) keeps the program running: the main window stays.
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w) && !w->close()) {
            Cancel = 1;
            return;
        }
    }
    saveSettings();
    callUnloadKatalogForms();
    closeOptionsWindow();
}

void frmMain::saveSettings()
{
    const QString section = settingsSection();
    fensterlageSchreiben(this, section, hauptfensterLage());
    SaveSetting(section, QStringLiteral("MainMode"), settingNumber(mainMode));
    // The splitter of the structure view only.
    if (mainMode == 0) SaveSetting(section, QStringLiteral("MainDevider"), settingNumber(gripLeft_));
    if (QTreeWidgetItem* node = tvTreeView->selectedNode())
        SaveSetting(section, QStringLiteral("Pfad"), KeyedItemView::key(node));
    SaveSetting(section, QStringLiteral("StatusBar"), settingBool(mnuViewStatusBar->isChecked()));
    SaveSetting(section, QStringLiteral("ToolBar"), settingBool(mnuViewToolbar->isChecked()));
    SaveSetting(section, QStringLiteral("SpaltenBreite_Name"), settingNumber(lvListView->columnWidth(0)));
    for (int i = 1; i < intKopfIndex.size() && i < lvListView->columnCount(); ++i) {
        const QString field = fieldOfColumn(i);
        if (!field.isEmpty())
            SaveSetting(section, QStringLiteral("SpaltenBreite_") + field, settingNumber(lvListView->columnWidth(i)));
    }
}

void frmMain::mnuFileQuit_Click()
{
    close();
}

void frmMain::Form_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_F2) {
        mnuFileEdit_Click();
    } else if (KeyCode == Qt::Key_F8) {
        endLabelEdit();
        mnuFileEigenschaften_Click();
    }
}

void frmMain::mnuViewStatusBar_Click()
{
    if (mnuViewStatusBar->isChecked()) {
        sbStatusBar->hide();
        mnuViewStatusBar->setChecked(false);
    } else {
        sbStatusBar->show();
        mnuViewStatusBar->setChecked(true);
    }
    SizeControls(gripLeft_);
}

void frmMain::mnuViewToolbar_Click()
{
    if (mnuViewToolbar->isChecked()) {
        intToolbarHoehe = int(toTwips(Toolbar->height()));
        Toolbar->hide();
        mnuViewToolbar->setChecked(false);
    } else {
        // The toolbar comes back at the height it had.
        Toolbar->show();
        mnuViewToolbar->setChecked(true);
    }
    SizeControls(gripLeft_);
}

void frmMain::pressViewButton(int mode)
{
    if (mode < 0 || mode > 3) return;
    if (QAction* b = toolbarButton(QLatin1String(kViewKeys[mode]))) b->setChecked(true);
}

void frmMain::Timer1_Timer()
{
    pressViewButton(mainMode);
    if (mainMode != 0) SizeControls(gripLeft_);
}

// ---------------------------------------------------------------------------
// Search panel (view switching and the search: frmMainAnsicht.cpp)

// The search result is printed from here (mainwindow/hauptdruck.*).
void frmMain::cmdSucheDrucken_Click() { hauptdruck::cmdSucheDrucken(*this); }

// Prints of the selected entries (mainwindow/hauptdruck.*).
void frmMain::mnuFileDruckenAusgewaehlt_Click(int Index) { hauptdruck::mnuFileDruckenAusgewaehlt(*this, Index, false); }
void frmMain::mnuFileDruckenAusgewaehltEinzel_Click() { hauptdruck::mnuFileDruckenAusgewaehlt(*this, 0, true); }
void frmMain::mnuFileDruckvorschauAusgewaehltEinzel_Click() { hauptdruck::mnuFileDruckenAusgewaehlt(*this, 1, true); }
void frmMain::mnuTEStrukturDruck_Click(int Index) { hauptdruck::mnuTEStrukturDruck(*this, Index); }

// ---------------------------------------------------------------------------
// Tree and list

void frmMain::tvTreeView_NodeClick(QTreeWidgetItem* Node)
{
    const HourGlass wait;
    UpdateMenuState();
    tvTreeView->repaint();   // the new selection; the toolbar repaints itself
    listHighlightedFolder([&] { RefreshListView(DataProtokollKopf, *this, KeyedItemView::key(Node)); });
}

// Expanding or collapsing a node selects and lists it; the menus follow the
// node that is now selected.
void frmMain::tvTreeView_Expand(QTreeWidgetItem* Node)
{
    tvTreeView->selectNode(Node);
    UpdateMenuState();
    tvTreeView->repaint();   // the new selection; the toolbar repaints itself
    listHighlightedFolder([&] { RefreshListView(DataProtokollKopf, *this, KeyedItemView::key(Node)); });
}

void frmMain::tvTreeView_Collapse(QTreeWidgetItem* Node)
{
    tvTreeView_Expand(Node);
}

void frmMain::tvTreeView_Click()
{
    if (QTreeWidgetItem* node = tvTreeView->selectedNode())
        tvTreeView->selectNode(tvTreeView->node(KeyedItemView::key(node)));
}

void frmMain::tvTreeView_KeyUp(int KeyCode)
{
    if (KeyCode == Qt::Key_Menu) showPopup(mnuPopUpTv);
}

void frmMain::lvListView_KeyUp(int KeyCode)
{
    if (KeyCode == Qt::Key_Menu) showPopup(mnuPopUpTv);
}

void frmMain::lvListView_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13) lvListView_DblClick();
}

// Opens the list's current row: a folder is selected in the tree and listed,
// a component gets a protocol window of its own. The double click, Enter,
// "&Öffnen" and the popup's "Ö&ffnen" all come here: a row that cannot be
// read (another program holds the database) is said once, and nothing opens.
void frmMain::lvListView_DblClick()
{
    try {
        zeileOeffnen();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        ShowUnexpectedError(db::Vorhaben::Lesen);
    }
}

void frmMain::zeileOeffnen()
{
    QTreeWidgetItem* item = lvListView->selectedItem();
    if (!item || !item->isSelected()) return;
    const QString key = KeyedItemView::key(item);
    QString typ;
    if (!explorer::rows::findFileTyp(DataProtokollKopf, StoredKey(key), typ)) {
        // Gone or renumbered since the list was read: said, and the window
        // shows what is stored; nothing opens.
        const explorer::Gezeigt g = explorer::gezeigt(*this, item, false, explorer::listing::TreeKind::Plant);
        const int n = explorer::abweichung(*DataProtokollKopf.database(),
                                           explorer::baumTabelle(*this, DataProtokollKopf, explorer::listing::TreeKind::Plant), g);
        explorer::editing::reportEntriesGone(DataProtokollKopf, *this, explorer::listing::TreeKind::Plant,
                                             n ? n : db::errRecordDeleted, {g.text}, db::Vorhaben::NichtGeoeffnet);
        return;
    }
    if (typ == QLatin1String("O")) {
        const HourGlass wait;
        QTreeWidgetItem* node = tvTreeView->node(key);
        if (!node) return;
        tvTreeView->selectNode(node);
        listHighlightedFolder([&] { RefreshListView(DataProtokollKopf, *this, key); });
    } else {
        openProtocolWindow(key, QStringLiteral("Komponente '") + item->text(0) + QLatin1Char('\''));
    }
}

// A component's protocol window opens here: a new window each time, with the
// caption given and the quoted key.
void frmMain::openProtocolWindow(const QString& key, const QString& caption)
{
    frmProtokoll::Oeffnen(key, caption);
}

// In a search view, a click on a hit shows the path of its folder.
void frmMain::lvListView_ItemClick(QTreeWidgetItem* Item)
{
    Q_UNUSED(Item);
    if (mainMode == 0) return;
    QTreeWidgetItem* current = lvListView->selectedItem();
    if (!current) return;
    const QString index = StoredKey(KeyedItemView::key(current));
    DataProtokollKopfReferenz.setRecordSource(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                                              {index});
    DataProtokollKopfReferenz.refresh();
    db::Recordset& rs = DataProtokollKopfReferenz.recordset();
    if (!rs.findFirst(kByIndex, {index})) return;
    QTreeWidgetItem* folder = tvTreeView->node(QuotedKey(rs.text(QStringLiteral("FileAbove"))));
    if (!folder) {
        setWindowTitle(QStringLiteral("'QOR' - ACHTUNG: Diese Komponente gehört keiner Technischen Einrichtung an."));
        return;
    }
    strKomponentenPfad = ExplorerTree::fullPath(folder);
    setWindowTitle(QStringLiteral("'QOR' - ") + strKomponentenPfad);
}

void frmMain::listenAuswahlGesetzt()
{
    UpdateMenuState();
    if (mainMode == 0) return;
    if (!lvListView->selectedItem()) {
        setWindowTitle(QStringLiteral("'QOR'"));
        return;
    }
    try {
        lvListView_ItemClick(lvListView->selectedItem());
    } catch (const db::DbError&) {
        // The caption names no folder it could not read.
        setWindowTitle(QStringLiteral("'QOR'"));
    }
}

// Sorting: the name column in the structure view lists the folder again in
// its loading order; every other click sorts by the column's texts. The same
// column again reverses the order; another column starts ascending.
void frmMain::lvListView_ColumnClick(int column)
{
    listeSortieren(column, column == 0 && mainMode == 0,
                   [this](const QString& key) { RefreshListView(DataProtokollKopf, *this, key); });
}

void frmMain::lvListView_MouseUp(Qt::MouseButton Button, const QPoint& pos)
{
    if (Button != Qt::RightButton) return;
    ExplorerList* lv = lvListView;
    lv->setFocus(Qt::MouseFocusReason);
    QTreeWidgetItem* item = lv->QTreeWidget::itemAt(pos);
    if (item && item->isSelected()) {
        lv->selectionModel()->setCurrentIndex(lv->indexFromItem(item), QItemSelectionModel::NoUpdate);
        showPopup(mnuPopUpLv1);
    } else if (item) {
        lv->selectItemAlone(item);
        showPopup(mnuPopUpLv1);
    } else {
        lv->clearSelection();
        showPopup(mnuPopUpLv2);
    }
}

void frmMain::tvTreeView_MouseUp(Qt::MouseButton Button, const QPoint& pos)
{
    if (Button != Qt::RightButton) return;
    tvTreeView->setFocus(Qt::MouseFocusReason);
    if (QTreeWidgetItem* node = tvTreeView->itemAt(pos)) {
        tvTreeView->selectNode(node);
        // The node chosen is the folder listed, so that the popup's commands
        // and those of the list act on the same folder.
        if (KeyedItemView::key(node) != lvListView->Tag) tvTreeView_NodeClick(node);
    }
    showPopup(mnuPopUpTv);
}

void frmMain::showPopup(QMenu* menu)
{
    menu->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------
// Edit and entry commands

void frmMain::mnuEditOpen_Click()
{
    switch (activeControl()) {
    case ActiveControl::List: lvListView_DblClick(); break;
    case ActiveControl::Tree:
        if (QTreeWidgetItem* node = tvTreeView->selectedNode()) {
            if (!node->isExpanded()) {
                node->setExpanded(true);
                tvTreeView_Expand(node);
            }
        }
        break;
    case ActiveControl::None: break;
    }
}

void frmMain::mnuEditCut_Click()
{
    CutEntries(*this, ClipboardCut, ClipboardKeys);
}

void frmMain::mnuEditCopy_Click()
{
    ExplorerCopy(*this, ClipboardCut, ClipboardKeys);
}

void frmMain::mnuEditDSelectAll_Click()
{
    SelectAll(*this);
}

void frmMain::mnuEditInvertSelection_Click()
{
    ExplorerInvertSelection(*this);
}

// The editing commands; rights are checked inside each operation.
void frmMain::mnuEditPaste_Click()
{
    {
        const HourGlass wait;
        PasteEntries(DataProtokollKopf, *this, ClipboardCut, ClipboardKeys);
    }
    UpdateMenuState();
}

// Deleted components take their repair orders with them: an open overview
// of the orders shows what is stored.
void frmMain::auftraegeGeloeschtZeigen()
{
    if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().gespeichertesZeigen();
}

void frmMain::mnuFileDelete_Click()
{
    {
        const HourGlass wait;
        DeleteSelectedEntries(DataProtokollKopf, *this, false);
    }
    auftraegeGeloeschtZeigen();
    UpdateMenuState();
}

// The new entry's row in the list gets the focus and its master data open;
// an entry that was refused or failed leaves the window as it was.
void frmMain::mnuFileNeuOrdner_Click()
{
    if (!NewFolderEntry(DataProtokollKopf, *this)) return;
    lvListView->setFocus();
    EditStammdaten(false);
}

void frmMain::mnuFileNeuProtokoll_Click()
{
    if (!NewFileEntry(DataProtokollKopf, *this)) return;
    lvListView->setFocus();
    EditStammdaten(false);
}

// Rename: the name of the list's or the tree's selected entry opens for editing.
void frmMain::mnuFileEdit_Click()
{
    if (activeControl() == ActiveControl::List)
        lvListView->StartLabelEdit(lvListView->selectedItem());
    else
        tvTreeView->StartLabelEdit(tvTreeView->selectedNode());
}

void frmMain::tvTreeView_AfterLabelEdit(bool& Cancel, QString& NewString)
{
    Cancel = RenameEntry(DataProtokollKopf, *this, NewString);
}

void frmMain::lvListView_AfterLabelEdit(bool& Cancel, QString& NewString)
{
    Cancel = RenameEntry(DataProtokollKopf, *this, NewString);
}

void frmMain::mnuFileEigenschaften_Click()
{
    EditStammdaten(true);
}

void frmMain::EditStammdaten(bool bolEdt)
{
    ::EditStammdaten(*this, bolEdt);
}

bool frmMain::IsStandard(const QString& strTeIndex)
{
    return ::IsStandard(strTeIndex);
}

void frmMain::DeleteTePositionenNeu(const QString& strTeIndex)
{
    ::DeleteTePositionenNeu(strTeIndex);
}

void frmMain::CopyTePositionenNeu(const QString& strTeIndex, const QString& strDestTeIndex)
{
    ::CopyTePositionenNeu(strTeIndex, strDestTeIndex);
}

void frmMain::updateOptionsMenuState()
{
    const QString level = frmLogin::UserLevel;
    mnuViewOptions->setEnabled(level != QLatin1String("Auswerter") && level != QLatin1String("Werker"));
}

// Menu "&Ansicht": the user administration (administrators only), the
// password change (every other level) and the options.
void frmMain::mnuViewUser_Click() { runLaunch("mnuViewUser"); }
void frmMain::mnuViewPasswort_Click() { runLaunch("mnuViewPasswort"); }
void frmMain::mnuViewOptions_Click() { runLaunch("mnuViewOptions"); }

// Menu "&?": the about window.
void frmMain::mnuHelpAbout_Click() { runLaunch("mnuHelpAbout"); }

// Popup menus
void frmMain::mnuPopUpLv1Open_Click() { lvListView_DblClick(); }
void frmMain::mnuPopUpLv1ISAuftrag_Click() { runLaunch("mnuPopUpLv1ISAuftrag"); }
void frmMain::mnuPopUpLv1Cut_Click() { mnuEditCut_Click(); }
void frmMain::mnuPopUpLv1Copy_Click() { mnuEditCopy_Click(); }
void frmMain::mnuPopUpLv1Paste_Click() { mnuEditPaste_Click(); }
void frmMain::mnuPopUpLv1Delete_Click() { mnuFileDelete_Click(); }
void frmMain::mnuPopUpLv1Umbenennen_Click()
{
    lvListView->StartLabelEdit(lvListView->selectedItem());
}
void frmMain::mnuPopUpLv1Eigenschaften_Click() { mnuFileEigenschaften_Click(); }
void frmMain::mnuPopUpLv2Paste_Click() { mnuEditPaste_Click(); }
void frmMain::mnuPopUpLv2NeuProtokoll_Click() { mnuFileNeuProtokoll_Click(); }
void frmMain::mnuPopUpLv2NeuOrdner_Click() { mnuFileNeuOrdner_Click(); }
void frmMain::mnuPopUpLv2Eigenschaften_Click() { mnuFileEigenschaften_Click(); }
void frmMain::mnuPopUpTvOeffnen_Click() { mnuEditOpen_Click(); }
void frmMain::mnuPopUpTvCut_Click() { mnuEditCut_Click(); }
void frmMain::mnuPopUpTvCopy_Click() { mnuEditCopy_Click(); }
void frmMain::mnuPopUpTvPaste_Click() { mnuEditPaste_Click(); }
void frmMain::mnuPopUpTvDelete_Click() { mnuFileDelete_Click(); }
void frmMain::mnuPopUpTvUmbenennen_Click()
{
    tvTreeView->StartLabelEdit(tvTreeView->selectedNode());
}
void frmMain::mnuPopUpTvEigenschaften_Click() { mnuFileEigenschaften_Click(); }

// The toolbar passes each button, by its key, to the command of its menu item.
void frmMain::Toolbar_ButtonClick(QAction* Button)
{
    if (!Button) return;
    endLabelEdit();
    Toolbar->repaint();
    const QString key = Button->data().toString();
    if (key == QLatin1String("ausschneiden")) {
        mnuEditCut_Click();
    } else if (key == QLatin1String("kopieren")) {
        mnuEditCopy_Click();
    } else if (key == QLatin1String("Aktualisieren")) {
        mnuViewRefresh_Click();
    } else if (key == QString::fromUtf8("einfügen")) {
        // As the menu item, without the hourglass.
        PasteEntries(DataProtokollKopf, *this, ClipboardCut, ClipboardKeys);
        UpdateMenuState();
    } else if (key == QString::fromUtf8("löschen")) {
        DeleteSelectedEntries(DataProtokollKopf, *this, false);
        auftraegeGeloeschtZeigen();
        UpdateMenuState();
    } else if (key == QLatin1String("Eigenschaften")) {
        EditStammdaten(true);
    } else if (const mainwindow::launch::Launch* row = mainwindow::launch::FindByToolbarKey(key)) {
        // The planning and feedback windows and the pictures: the menu
        // item's command, when it is available.
        if (QAction* item = findChild<QAction*>(QLatin1String(row->command)); item && item->isEnabled())
            item->trigger();
    } else {
        for (int mode = 0; mode < 4; ++mode)
            if (key == QLatin1String(kViewKeys[mode])) mnuViewMode_Click(mode);
    }
}

// The launch table's commands: each menu item of a row with an opener runs
// its row. The items of rows still without one stay in the list of commands
// not yet available.
void frmMain::wireLaunchTable()
{
    for (const mainwindow::launch::Launch& row : mainwindow::launch::Table()) {
        QAction* item = findChild<QAction*>(QLatin1String(row.command));
        if (item && row.open && row.command != QLatin1String("mnuPopUpLv1ISAuftrag"))
            connect(item, &QAction::triggered, this, [this, &row] { mainwindow::launch::Run(*this, row); });
    }
}

void frmMain::runLaunch(const char* command)
{
    if (const mainwindow::launch::Launch* row = mainwindow::launch::Find(QLatin1String(command)))
        mainwindow::launch::Run(*this, *row);
}

// ---------------------------------------------------------------------------
// Events of the controls

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == client_ && type == QEvent::Resize) {
        SizeControls(gripLeft_);
    } else if (watched == imgSplitter) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            const double x = toTwips(int(me->position().x()));
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton)
                imgSplitter_MouseDown(me->button(), x);
            else if (type == QEvent::MouseMove)
                imgSplitter_MouseMove(x);
            else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
                imgSplitter_MouseUp(me->button(), x);
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease &&
               (watched == lvListView->viewport() || watched == tvTreeView->viewport())) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QPoint pos = me->position().toPoint();
            if (watched == lvListView->viewport())
                lvListView_MouseUp(me->button(), pos);
            else
                tvTreeView_MouseUp(me->button(), pos);
        }
    } else if (type == QEvent::KeyPress && watched == lvListView) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lvListView_KeyPress(13);
            return true;
        }
    } else if (type == QEvent::KeyRelease && (watched == lvListView || watched == tvTreeView)) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (!ke->isAutoRepeat()) {
            if (watched == lvListView)
                lvListView_KeyUp(ke->key());
            else
                tvTreeView_KeyUp(ke->key());
        }
    } else if (type == QEvent::KeyPress) {
        const QVariant box = watched->property("filterBox");
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (box.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter)) dbcParameter_KeyPress(box.toInt(), 13);
    }
    return ExplorerWindow::eventFilter(watched, event);
}
