// A catalog window: the explorer over one catalog table, the folder tree on
// the left, the content of the selected folder on the right with one further
// column per field of the table, a splitter between them.
//
// There is one window per catalog, created at program start
// (CreateKatalogForms, explorer/katalog.h) and kept until its end. It is
// always shown modally through zeig: for keeping the catalog (selectMode
// False) or as a value picker (True):
//
//   frmKatalogAnweisung->zeig(this, true);
//   if (!frmKatalogAnweisung->Tag.isEmpty()) {
//       text = frmKatalogAnweisung->Tag;
//       intervall = frmKatalogAnweisung->strIntervall;
//   }
//
// Closing the window only hides it; it keeps its folder, selection and sort
// for the next showing.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"

class QAction;
class QEventLoop;
class QMenu;

class frmKatalog : public ExplorerWindow {
    Q_OBJECT

public:
    explicit frmKatalog(QWidget* parent = nullptr);
    ~frmKatalog() override;

    // Binds the window to its catalog: title, table (one of the registry's),
    // caption of the Text column; finds the table's further fields and reads
    // the column widths. Errors of the table reach the caller.
    void Init(const QString& strName, const QString& strTabelle, const QString& strTxtName);

    // Fills the further columns of a new list item from the current row of
    // DataKatalog's record set.
    void InsertSubItem(QTreeWidgetItem* tmpItem) override;
    QList<QPair<int, QString>> listenFelder() const override;
    QString baumTabelle() const override { return strKatalogTabelle; }

    // Shows the window modally (the first time with its stored placement and
    // a freshly built tree) and returns when it is hidden again. frmCurr, the
    // calling window, is not used. With bolSelectMode a double-click or Enter
    // on an entry picks it: Tag holds its text afterwards ("" when nothing was
    // picked) and, in the instruction-text catalog, strIntervall its default
    // interval.
    // False when the catalog could not be read (said once) and was not shown.
    bool zeig(QWidget* frmCurr, bool bolSelectMode);

    // Program end: saves the layout; the window is not shown again.
    void Unload();

    QString strKatalogTitel;
    QString strKatalogTabelle;
    QString strTextSpalte;
    QStringList strFeldnamen{QString(QLatin1String(""))};   // [1..n] the further fields
    bool bolFensterInitialisiert = false;
    bool selectMode = false;
    QString strIntervall;
    QString Tag;

    db::DataControl DataKatalog;

    // Controls besides those of every explorer window.
    QWidget* picTitles = nullptr;
    QLabel* lblLabelInvisible = nullptr;
    QWidget* imgSplitter = nullptr;
    QWidget* picSplitter = nullptr;
    bool bolSplitterAktiv = false;

    // Menu bar.
    QMenu* mnuFile = nullptr;
    QMenu* mnuFileNew = nullptr;
    QAction* mnuFileNewOrdner = nullptr;
    QAction* mnuFileNewText = nullptr;
    QAction* mnuFileEigenschaften = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileRename = nullptr;
    QMenu* mnuFileDrucken = nullptr;
    QAction* mnuFileDruckenAusgewaehlt[2] = {nullptr, nullptr};
    QAction* mnuFileDruckenAlle[2] = {nullptr, nullptr};
    QAction* mnuFileClose = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDSelectAll = nullptr;
    QAction* mnuEditInvertSelection = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewRefresh = nullptr;

    // Popup menus: on a list item, on the list's empty area, on a tree node,
    // on the tree's empty area.
    QMenu* mnuPopUpLv1 = nullptr;
    QAction* mnulvPopUpEigenschaften = nullptr;
    QAction* mnuLvPopUpDelete = nullptr;
    QAction* mnuLvPopUp1Cut = nullptr;
    QAction* mnuLvPopUp1Copy = nullptr;
    QAction* mnuLvPopUp1Paste = nullptr;
    QMenu* mnuPopUpLv2 = nullptr;
    QMenu* mnuLvPopUp2Neu = nullptr;
    QAction* mnuLvPopUp2NeuOrdner = nullptr;
    QAction* mnuLvPopUp2NeuText = nullptr;
    QAction* mnuLvPopUp2Paste = nullptr;
    QMenu* mnuPopUpTv = nullptr;
    QAction* mnutvPopUpEigenschaften = nullptr;
    QAction* mnutvPopUpDelete = nullptr;
    QAction* mnuTvPopUpCut = nullptr;
    QAction* mnuTvPopUpCopy = nullptr;
    QAction* mnuTvPopUppaste = nullptr;
    QMenu* mnuPopUpTv2 = nullptr;
    QAction* mnuTv2PopUpNeuOrdner = nullptr;

    // The 22 editing entries that "Werker" and "Auswerter" cannot use.
    QList<QAction*> editingEntries() const;

    // Replaces the modal loop of zeig: the runner gets the shown window and
    // returns when it is done with it (a window still shown then is closed
    // as through its title bar). An empty function restores the loop.
    static void setModalRunner(std::function<void(frmKatalog&)> runner);

public slots:
    // Commands.
    void mnuFileNewOrdner_Click();
    void mnuFileNewText_Click();
    void mnuFileEigenschaften_Click();
    void mnuFileDelete_Click();
    void mnuFileRename_Click();
    void mnuFileDruckenAusgewaehlt_Click(int Index);
    void mnuFileDruckenAlle_Click(int Index);
    void mnuFileClose_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDSelectAll_Click();
    void mnuEditInvertSelection_Click();
    void mnuViewStatusBar_Click();
    void mnuViewRefresh_Click();
    void mnulvPopUpEigenschaften_Click();
    void mnuLvPopUpDelete_Click();
    void mnuLvPopUp1Cut_Click();
    void mnuLvPopUp1Copy_Click();
    void mnuLvPopUp1Paste_Click();
    void mnuLvPopUp2NeuOrdner_Click();
    void mnuLvPopUp2NeuText_Click();
    void mnuLvPopUp2Paste_Click();
    void mnutvPopUpEigenschaften_Click();
    void mnutvPopUpDelete_Click();
    void mnuTvPopUpCut_Click();
    void mnuTvPopUpCopy_Click();
    void mnuTvPopUppaste_Click();
    void mnuTv2PopUpNeuOrdner_Click();

    // Window, list and tree events.
    void Form_Activate();
    void Form_KeyDown(int KeyCode);
    void lvListView_DblClick();
    void lvListView_KeyPress(int KeyAscii);
    void lvListView_ColumnClick(int column);
    void lvListView_MouseUp(Qt::MouseButton Button, const QPoint& pos);
    void tvTreeView_MouseUp(Qt::MouseButton Button, const QPoint& pos);
    void tvTreeView_Collapse(QTreeWidgetItem* Node);
    void tvTreeView_Expand(QTreeWidgetItem* Node);
    void tvTreeView_NodeClick(QTreeWidgetItem* Node);
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(double x);
    void imgSplitter_MouseUp();

public:
    void lvListView_AfterLabelEdit(bool& Cancel, QString& NewString) override;
    void tvTreeView_AfterLabelEdit(bool& Cancel, QString& NewString) override;

    // Lays out tree, list, titles and splitter for the splitter position x
    // (twips); x is held 1500 twips from either edge.
    void SizeControls(double x);
    // Positions and sizes in twips, as the layout works with them.
    static double twips(int pixels);
    double windowWidthTwips() const;
    double splitterTwips() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The first showing's set-up: tree and list read and built, then the
    // stored placement. False when the catalog could not be read.
    bool InitFenster();
    // A later showing: the catalog read anew, the user's folder, open
    // folders, marks and sort kept. False when it could not be read (the
    // window is then as it was).
    bool liesNeu();
    // The database's mark before a read, into stand; false (said once, as a
    // failed read is) when the database cannot be read.
    bool standNehmen(db::Database::Stand& stand);
    // The words of a failed read of the showing: no window opened while the
    // window is not shown yet, else the window as it was.
    db::Vorhaben lesenVorhaben() const;
    void Form_Resize();
    bool Form_QueryUnload(int UnloadMode);
    void Form_Unload();
    void buildMenus();
    void showModal();
    bool restricted() const;
    void druckeListe(bool alle, int Index);

    // Filled by the editing operations; true when an entry was made.
    bool newFolder();
    bool newEntry();
    bool rename(QString& NewString);
    void deleteEntries();
    void paste();

    QEventLoop* modalLoop_ = nullptr;
    bool unloading_ = false;   // while Unload runs: the close asks nothing
    // The splitter position as read (twips) and as placed (pixels): left
    // alone, it is written back as it was read.
    double deviderGelesen_ = 5000;
    int deviderGezeigtPx_ = 0;
    // The database's mark taken before the rows the window shows were read.
    db::Database::Stand gelesen_;
};
