// The main window: the explorer over the plant structure and the place from
// which every other window is reached. There is one, created by the start
// procedure after a successful login.
//
// Geometry follows the window's own units: positions and sizes in twips
// (mainrules.h), list column widths in pixels. The panes are placed by
// SizeControls on every resize and splitter drag, not by a layout.
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/hauptfenster.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class frmSplash;

class frmMain : public ExplorerWindow, public hauptfenster::Hauptfenster {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window; nullptr while there is none.
    static frmMain* instance();

    // Creates the main window when there is none, runs its start routine and
    // shows it in the window state of the user's settings. Ends the program
    // when the database cannot be opened; any other error of the start
    // routine reaches the caller.
    static frmMain* Show();

    // The start routine waits until the clock's seconds have changed twice,
    // so that the splash window can be read; tests switch the wait off.
    static void setStartPauseForTests(bool pause);

    // What the other windows ask of the main window (core/hauptfenster.h).
    QWidget* fenster() override { return this; }
    db::DataControl* protokollKopfReferenz() override { return &DataProtokollKopfReferenz; }
    hauptfenster::Auswahl auswahl() override;
    bool baumPfad(const QString& fileIndex, QString& pfad) override;
    void auffrischen() override;
    void stufeGeaendert() override;
    // The menus follow the folder the list shows.
    void folderListed() override { UpdateMenuState(); }

    // View mode: 0 structure view, 1 to 3 the search views.
    int mainMode = 0;
    int explorerViewMode() const override { return mainMode; }
    bool sucheNeuLesen() override { return RefreshSearchView(); }
    explorer::listing::TreeKind treeKind() const override { return explorer::listing::TreeKind::Plant; }
    QString baumTabelle() const override { return QStringLiteral("ProtokollKopf"); }
    // In a search view the caption follows the current hit, or names none.
    void listenAuswahlGesetzt() override;

    // The plant table: the working record set of the tree and list operations
    // ("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), and a second control
    // for look-ups, whose users set its record source.
    db::DataControl DataProtokollKopf;
    db::DataControl DataProtokollKopfReferenz;
    // Protocol positions, for the protocol print and the position upkeep.
    db::DataControl DataProtokollPositionen;
    db::DataControl DataProtokollPositionen2;
    // The value lists of the filter boxes: 0 the name, k = 1..18 the field
    // strStammdatenFelder[k].
    static constexpr int kFilterBoxes = 19;
    db::DataControl DataParameter[kFilterBoxes];

    // --- Controls -------------------------------------------------------------
    QToolBar* Toolbar = nullptr;
    QWidget* picTitles = nullptr;      // the strip holding lblTitle[0] and lblTitle[1]
    QWidget* imgSplitter = nullptr;    // the splitter grip between tree and list
    QFrame* picSplitter = nullptr;     // the bar shown while the splitter is dragged
    QFrame* fraParameter = nullptr;    // search views: the filter boxes
    QComboBox* dbcParameter[kFilterBoxes] = {};
    QPushButton* cmdAlleOptionenLoeschen = nullptr;
    QPushButton* cmdSucheDrucken = nullptr;
    QTimer* Timer1 = nullptr;

    // Toolbar buttons by index 1..27 (placeholder and separators included) and by key.
    // A button is enabled exactly when its menu-bar item is
    // (MenuState::toolbarMenuItem); a click goes to Toolbar_ButtonClick.
    QAction* ToolbarButtons[28] = {};
    QAction* toolbarButton(const QString& key) const;
    // A menu or popup item by its name ("mnuFileDelete", "mnuPopUpTvCut",
    // "mnuTEStrukturDruck0", ...); popup items that run a menu-bar item's
    // command are that item's action.
    QAction* menuItem(const QString& name) const;

    // --- Menus ----------------------------------------------------------------
    QMenu* mnuFile;
    QAction *mnuFileNeuOrdner, *mnuFileNeuProtokoll, *mnuFileAb2, *mnuFileDelete, *mnuFileEdit,
        *mnuFileEigenschaften, *mnuFileAb3, *mnuFileDruckenAusgewaehlt[2], *mnuFileAb4,
        *mnuFileDruckenAusgewaehltEinzel, *mnuFileDruckvorschauAusgewaehltEinzel, *mnuFileAb5,
        *mnuTEStrukturDruck[2], *mnuFileAb6, *mnuFileImportObjekt, *mnuFileImportAuftraege, *mnuFileExportObjekt,
        *mnuFileExportAuftraege, *mnuFileExportExcelObjekt, *mnuFileExportExcelAuftraege, *mnuFileAb1, *mnuFileQuit;
    QMenu* mnuEdit;
    QAction *mnuEditOpen, *mnuEditBar1, *mnuEditCut, *mnuEditCopy, *mnuEditPaste, *mnuEditBar2, *mnuEditDSelectAll,
        *mnuEditInvertSelection;
    QMenu* mnuAuftrag;
    QAction *mnuAuftragGenerieren, *mnuAuftraegeRueckmeldungen, *mnuAuftraegeAb1, *mnuAuftraegeISAuftragErstellen,
        *mnuAuftraegeISAuftragBearbeiten, *mnuAuftragstabelle, *mnuAuftraegeAb2, *mnuWartungsfreieZeiten;
    QMenu* mnuKatalog;
    QAction *mnuKatalogAnweisungen, *mnuKatalogMaterial, *mnuKatalogSicherheitshinweise, *mnuKatalogGewerk,
        *mnuKatalogAb0, *mnuKatalogBenennungen, *mnuKatalogHersteller, *mnuKatalogKostenstellen,
        *mnuKatalogKlassifizierung, *mnuKatalogLokalisierung, *mnuKatalogOption1, *mnuKatalogOption2;
    QMenu* mnuStatistik;
    QAction *mnuStatistikenPlan, *mnuStatistikGemeldet, *mnuStatistikAufwandsverteilung, *mnuStatistikAusgewaehlt,
        *mnuRohdatenExport;
    QMenu* mnuView;
    QAction *mnuViewToolbar, *mnuViewStatusBar, *mnuViewBar0, *mnuViewMode[4], *mnuViewBar2, *mnuViewOffeneAuftraege,
        *mnuViewBar3, *mnuViewRefresh, *mnuViewOptions, *mnuViewBar4, *mnuViewUser, *mnuViewPasswort,
        *mnuViewBarBild01;
    QAction* mnuViewBild[10] = {};   // 1..9: "Bild &1" .. "Bild &9"
    QMenu* mnuHelp;
    QAction *mnuHelpContents, *mnuHelpBar1, *mnuHelpAbout;

    // Popup menus of the list (on rows, on empty space) and of the tree.
    QMenu* mnuPopUpLv1;
    QAction *mnuPopUpLv1Open, *mnuPopUpLv1DieseStrukturansicht, *mnuPopUpLv1Ab0, *mnuPopUpLv1ISAuftrag,
        *mnuPopUpLv1Ab2, *mnuPopUpLv1Cut, *mnuPopUpLv1Copy, *mnuPopUpLv1Paste, *mnuPopUpLv1Ab1, *mnuPopUpLv1Delete,
        *mnuPopUpLv1Umbenennen, *mnuPopUpLv1Ab3, *mnuPopUpLv1Eigenschaften;
    QMenu* mnuPopUpLv2;
    QAction *mnuPopUpLv2Paste, *mnuPopUp2Ab0, *mnuPopUpLv2NeuProtokoll, *mnuPopUpLv2NeuOrdner, *mnuPopUpLv2Ab1,
        *mnuPopUpLv2Eigenschaften;
    QMenu* mnuPopUpTv;
    QAction *mnuPopUpTvOeffnen, *mnuPopUpTvAb0, *mnuPopUpTvCut, *mnuPopUpTvCopy, *mnuPopUpTvPaste, *mnuPopUpTvAb1,
        *mnuPopUpTvDelete, *mnuPopUpTvUmbenennen, *mnuPopUpTvAb2, *mnuPopUpTvEigenschaften;

    // --- Public procedures -----------------------------------------------------
    // Lays out the panes for the current view mode; X is the splitter
    // position in twips, written back clamped in the structure view.
    void SizeControls(double& X);
    // Rebuilds the list columns from the options with their stored widths
    // and lists the same folder (or search) again. False when the search
    // failed (it is reported); a folder that cannot be read throws.
    bool RefreshListViewSubs();
    // Shows the controls of the current view mode, then the menu state.
    void ShowViewControls();
    // The texts of the filter boxes dbcParameter 0..18, as typed.
    QStringList filterTexts() const;
    // After the options were applied: empties the field filter boxes (the name
    // box keeps its text), rebuilds the list columns and binds the boxes again.
    // A list that the database cannot give for them takes the options back
    // (frmOptions); a name filter whose pattern cannot be read keeps them.
    virtual void optionsApplied();

    // The splitter position (left edge of the grip) in twips.
    double imgSplitterLeft() const { return gripLeft_; }
    // The window's width and height in twips, its sizing border included.
    double windowWidthTw() const;
    double windowHeightTw() const;
    // The section of the user's window settings.
    static QString settingsSection();

    // "&Optionen..." is not for the levels "Auswerter" and "Werker".
    void updateOptionsMenuState();

    // Services for other windows.
    // True unless the plant row with this FileIndex exists with Katalog "0".
    bool IsStandard(const QString& strTeIndex);
    // Deletes every protocol position of a component.
    void DeleteTePositionenNeu(const QString& strTeIndex);
    // Copies the protocol positions of one component to another.
    void CopyTePositionenNeu(const QString& strTeIndex, const QString& strDestTeIndex);

    // Which commands the user may choose, by view mode, template branch and level.
    void UpdateMenuState();

public slots:
    // Menu "&Technische Einrichtung"
    void mnuFileNeuOrdner_Click();
    void mnuFileNeuProtokoll_Click();
    void mnuFileDelete_Click();
    void mnuFileEdit_Click();
    void mnuFileEigenschaften_Click();
    void mnuFileQuit_Click();
    void mnuFileDruckenAusgewaehlt_Click(int Index);
    void mnuFileDruckenAusgewaehltEinzel_Click();
    void mnuFileDruckvorschauAusgewaehltEinzel_Click();
    void mnuTEStrukturDruck_Click(int Index);
    // Menu "&Bearbeiten"
    void mnuEditOpen_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDSelectAll_Click();
    void mnuEditInvertSelection_Click();
    // Menu "&Ansicht"
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewMode_Click(int Index);
    void mnuViewRefresh_Click();
    void mnuViewUser_Click();
    void mnuViewPasswort_Click();
    void mnuViewOptions_Click();
    // Menu "&?"
    void mnuHelpAbout_Click();

    // Popup menus: one-line forwarders.
    void mnuPopUpLv1Open_Click();
    void mnuPopUpLv1DieseStrukturansicht_Click();
    void mnuPopUpLv1ISAuftrag_Click();
    void mnuPopUpLv1Cut_Click();
    void mnuPopUpLv1Copy_Click();
    void mnuPopUpLv1Paste_Click();
    void mnuPopUpLv1Delete_Click();
    void mnuPopUpLv1Umbenennen_Click();
    void mnuPopUpLv1Eigenschaften_Click();
    void mnuPopUpLv2Paste_Click();
    void mnuPopUpLv2NeuProtokoll_Click();
    void mnuPopUpLv2NeuOrdner_Click();
    void mnuPopUpLv2Eigenschaften_Click();
    void mnuPopUpTvOeffnen_Click();
    void mnuPopUpTvCut_Click();
    void mnuPopUpTvCopy_Click();
    void mnuPopUpTvPaste_Click();
    void mnuPopUpTvDelete_Click();
    void mnuPopUpTvUmbenennen_Click();
    void mnuPopUpTvEigenschaften_Click();

    // Toolbar: dispatched by the button's key.
    void Toolbar_ButtonClick(QAction* Button);

    // List and tree
    void lvListView_DblClick();
    void lvListView_ItemClick(QTreeWidgetItem* Item);
    void lvListView_ColumnClick(int column);
    void lvListView_KeyPress(int KeyAscii);
    void lvListView_KeyUp(int KeyCode);
    void lvListView_MouseUp(Qt::MouseButton Button, const QPoint& pos);
    void tvTreeView_NodeClick(QTreeWidgetItem* Node);
    void tvTreeView_Expand(QTreeWidgetItem* Node);
    void tvTreeView_Collapse(QTreeWidgetItem* Node);
    void tvTreeView_Click();
    void tvTreeView_KeyUp(int KeyCode);
    void tvTreeView_MouseUp(Qt::MouseButton Button, const QPoint& pos);

    // Splitter drag; X is the mouse's distance from the grip's left edge in twips.
    void imgSplitter_MouseDown(Qt::MouseButton Button, double X);
    void imgSplitter_MouseMove(double X);
    void imgSplitter_MouseUp(Qt::MouseButton Button, double X);

    void Timer1_Timer();

    // Search panel
    void cmdAlleOptionenLoeschen_Click();
    void cmdSucheDrucken_Click();
    void dbcParameter_KeyPress(int Index, int KeyAscii);
    // Runs the search of the current search view and lists the hits; true
    // when the hits were read. A failed search is reported once and leaves
    // the list and the status text as they were.
    bool RefreshSearchView();

    // The window's function keys: F2 rename, F8 master data.
    void Form_KeyDown(int KeyCode);

protected:
    void tvTreeView_AfterLabelEdit(bool& Cancel, QString& NewString) override;
    void lvListView_AfterLabelEdit(bool& Cancel, QString& NewString) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void buildMenus();
    void auftraegeGeloeschtZeigen();
    void listenSpaltenEinrichten();
    // The search in two steps: the hits read (a failure said once, nothing
    // changed), then listed.
    bool sucheLesen(int mode, const QStringList& texte, int& count, db::Vorhaben vorhaben = db::Vorhaben::Lesen);
    void trefferZeigen(int count);
    void listeAusTreffern();
    void optionenInSuchansicht();
    void filterBoxenNeuBinden();
    void buildToolbar();
    void buildPanes();
    void Form_Load();
    void Form_Initialize();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void showSplashWindow();
    void callCreateKatalogForms();
    void closeSplashWindow();
    void callUnloadKatalogForms();
    void closeOptionsWindow();
    void connectExchangeMenus();
    void showLevelMenus();
    // Connects the launch table's menu items (mainwindow/launchtable.h).
    void wireLaunchTable();
    void runLaunch(const char* command);
    // Opens the master data of the entry just created (bolEdt False) or of the
    // selected entry; the master-data dialog comes with its own window.
    void EditStammdaten(bool bolEdt);
    void startPause();
    void setFilterRecordSources();
    void refreshFilterBox(int index);
    // Reads every filter box's value list anew: at once when lesen is true,
    // else (the database has just refused the search) once it can be read.
    void bindFilterBoxes(bool lesen);
    // Reads the value lists still to read, in box order; a list that cannot
    // be read stays to read, with the boxes after it. Returns the error
    // number (0 when every list was read) and its description.
    int readPendingFilterBoxes(QString* beschreibung = nullptr);
    void zeileOeffnen();
    void openProtocolWindow(const QString& key, const QString& caption);
    void pressViewButton(int mode);
    void ansichtMarkieren(int Index);
    void sizeStructureView(double& X);
    void sizeSearchViews();
    // The name column's default width: at least wide enough for the two
    // search buttons and a name box with room for a typical name.
    int defaultNameColumnWidth() const;
    void saveSettings();
    void showPopup(QMenu* menu);

    double titlesHeightTw() const;
    double clientHeightTw() const;

    bool initialized_ = false;
    QHash<QString, QAction*> menuItems_;
    frmSplash* splash_ = nullptr;
    int startWindowState_ = 0;
    double gripLeft_ = 5000;              // twips
    double dragBarLeft_ = 0;              // twips
    bool bolSplitterMoving = false;
    // The filter boxes whose value lists are still to read.
    QList<int> filterBoxesToRead_;
    // The filters of the search whose hits a search view lists (empty while
    // it lists none): a search that fails leaves them listed, and the status
    // bar names them.
    QString gezeigteSuche_;
    int intToolbarHoehe = 0;
    QWidget* client_ = nullptr;
    QActionGroup* viewButtons_ = nullptr;
};
