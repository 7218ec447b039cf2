// The main window's view modes: switching between the structure view and the
// three search views, the search with its filter boxes, the refresh command
// and the way back from a search hit to its folder. The search itself is
// mainwindow/suche.*.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

#include "core/datahelpers.h"
#include "core/errorreport.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/startup.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/suche.h"

using core::WaitPointer;

namespace {

const QString kAnsichtQuelle = QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]");
const QString kAnsichtLeer = QString(QLatin1String(""));

}  // namespace

void frmMain::ShowViewControls()
{
    const bool search = mainMode != 0;
    cmdAlleOptionenLoeschen->setVisible(search);
    cmdSucheDrucken->setVisible(search);
    tvTreeView->setVisible(!search);
    lblTitle[0]->setVisible(!search);
    lblTitle[1]->setVisible(!search);
    imgSplitter->setVisible(!search);
    fraParameter->setVisible(search);
    picTitles->setGeometry(0, 0, client_->width(), search ? 0 : lblTitle[0]->sizeHint().height());
    mnuPopUpLv1DieseStrukturansicht->setVisible(search);
    UpdateMenuState();
}

// Menu "&Ansicht", the four view items (also the toolbar's view buttons and
// the go-to command): the chosen mode is checked and its button pressed;
// only a different mode is shown anew.
void frmMain::mnuViewMode_Click(int Index)
{
    if (Index < 0 || Index > 3) return;
    const core::WaitPointer wait;
    const int vorher = mainMode;
    ansichtMarkieren(Index);
    if (Index == mainMode) return;
    if (Index != 0) {
        mainMode = Index;
        ShowViewControls();
        SizeControls(gripLeft_);
        repaint();
        // The value lists are read anew after the search; when the search
        // could not run, the database has said why, once, and the lists are
        // read once it can be read again.
        const bool gesucht = RefreshSearchView();
        bindFilterBoxes(gesucht);
        return;
    }
    // The structure view reads the plant and the folder to list before the
    // switch is kept: when that read fails (another program holds the
    // database) it is said once, and the search view stays as it was, with
    // its hits, its data control, the listed folder and the chosen mode.
    const QString tag = lvListView->Tag;
    QTreeWidgetItem* markiert = tvTreeView->selectedNode();
    try {
        DataControlKeeper stand(DataProtokollKopf);
        DataProtokollKopf.setRecordSource(kAnsichtQuelle);
        DataProtokollKopf.setRecordsetType(db::RecordsetType::Snapshot);
        DataProtokollKopf.refresh();
        mainMode = 0;
        // The list's Tag kept the folder shown before the search; tree, list
        // and title show that folder (the tree's selected one when the Tag
        // names none).
        QTreeWidgetItem* folder = tvTreeView->node(tag);
        if (!folder) folder = markiert;
        if (folder) tvTreeView->selectNode(folder);
        const QString key = folder ? KeyedItemView::key(folder) : tag;
        lvListView->Tag = kAnsichtLeer;
        ShowViewControls();
        SizeControls(gripLeft_);
        repaint();
        RefreshListView(DataProtokollKopf, *this, key);
        stand.keep();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        mainMode = vorher;
        lvListView->Tag = tag;
        if (markiert) tvTreeView->selectNode(markiert);
        ansichtMarkieren(vorher);
        ShowViewControls();
        SizeControls(gripLeft_);
        ShowUnexpectedError();
    }
}

// The view mode's menu item checked and its toolbar button pressed, the
// others not.
void frmMain::ansichtMarkieren(int Index)
{
    for (QAction* a : mnuViewMode) a->setChecked(false);
    pressViewButton(Index);
    mnuViewMode[Index]->setChecked(true);
}

// The texts of the 19 filter boxes, by box number.
QStringList frmMain::filterTexts() const
{
    QStringList texts;
    for (const QComboBox* box : dbcParameter) texts << box->currentText();
    return texts;
}

// Runs the search of the current search view and lists its hits. A failed
// search is reported; the list then shows the hits it showed before. True
// when the search ran.
bool frmMain::RefreshSearchView()
{
    const core::WaitPointer wait;
    ExplorerList* lv = lvListView;
    setStatusText(QStringLiteral("Lade Einträge neu"));
    lv->hide();
    const auto zeigen = qScopeGuard([lv] { lv->show(); });


    int count = 0;
    bool found = false;
    try {
        const mainwindow::suche::SearchQuery query =
            mainwindow::suche::BuildSearchQuery(mainMode, filterTexts(), intKopfIndex);
        count = mainwindow::suche::RunSearch(DataProtokollKopf, query).recordCount();
        listeAusTreffern();
        found = true;
    } catch (const db::DbError& e) {
        lv->show();
        setStatusText(kAnsichtLeer);
        ShowMessage(mainwindow::suche::SearchErrorText(e.number(), e.description()), vbCritical);
        try {
            listeAusTreffern();
        } catch (const db::DbError&) {
            lv->clearItems();
        }
    }

    lv->show();
    if (lv->itemCount() > 0) {
        QTreeWidgetItem* first = lv->itemAt(0);
        lv->selectItemAlone(first);
        lv->scrollToItem(first);
        lvListView_ItemClick(first);
    }
    setStatusText(found ? mainwindow::suche::FoundText(count) : kAnsichtLeer);
    // Value lists that could not be read before are read now that the
    // database answers again.
    if (found) readPendingFilterBoxes();
    return found;
}

// The list filled from the data control's record set; the folder shown
// before the search stays in the list's Tag.
void frmMain::listeAusTreffern()
{
    ExplorerList* lv = lvListView;
    const QString tag = lv->Tag;
    const auto tagBleibt = qScopeGuard([lv, tag] { lv->Tag = tag; });
    lv->clearItems();
    lv->beginFill();
    const auto gefuellt = qScopeGuard([lv] { lv->endFill(); });
    db::Recordset& rs = DataProtokollKopf.recordset();
    if (rs.recordCount() > 0) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext())
        if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("F")) InsertListItem(DataProtokollKopf, *this);
}

// Menu "&Aktualisieren" (toolbar "Aktualisieren"): searches again, or
// reloads tree and list keeping the selected folder.
void frmMain::mnuViewRefresh_Click()
{
    const core::WaitPointer wait;
    if (mainMode != 0)
        RefreshSearchView();
    else
        RefreshAll(DataProtokollKopf, *this);
}

// "A&lle": empties the name box and the boxes of the shown fields, then
// refreshes. Boxes of fields that are not shown keep their text.
void frmMain::cmdAlleOptionenLoeschen_Click()
{
    dbcParameter[0]->setEditText(kAnsichtLeer);
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int k = intKopfIndex[i];
        if (k >= 1 && k < kFilterBoxes) dbcParameter[k]->setEditText(kAnsichtLeer);
    }
    mnuViewRefresh_Click();
}

// Enter in a filter box searches; every other key is the box's.
void frmMain::dbcParameter_KeyPress(int Index, int KeyAscii)
{
    Q_UNUSED(Index);
    if (KeyAscii == 13) RefreshSearchView();
}

// List popup "Gehe &zu Komponente in Strukturansicht": shows the selected
// hit in its folder in the structure view, selected alone.
void frmMain::mnuPopUpLv1DieseStrukturansicht_Click()
{
    if (mainMode == 0) return;
    QTreeWidgetItem* item = lvListView->selectedItem();
    if (!item || !item->isSelected()) return;
    const QString key = KeyedItemView::key(item);
    try {
        DataProtokollKopfReferenz.setRecordSource(
            QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {StoredKey(key)});
        DataProtokollKopfReferenz.refresh();
        db::Recordset& rs = DataProtokollKopfReferenz.recordset();
        if (rs.eof()) return;
        const QString folderKey = QuotedKey(rs.text(QStringLiteral("FileAbove")));
        tvTreeView->selectNode(tvTreeView->get(folderKey));
        lvListView->Tag = folderKey;
        mnuViewMode_Click(0);
        // The view switch listed the folder only when it was another one.
        if (lvListView->Tag != folderKey) {
            lvListView->Tag = kAnsichtLeer;
            RefreshListView(DataProtokollKopf, *this, folderKey);
        }
        lvListView->clearSelection();
        if (QTreeWidgetItem* hit = lvListView->item(key)) lvListView->selectItemAlone(hit);
        lvListView->setFocus();
    } catch (const db::DbError& e) {
        if (e.number() == explorer::errElementNotFound)
            ShowMessage(QStringLiteral("ACHTUNG: Diese Komponente gehört keiner Technischen Einrichtung an.") +
                            QStringLiteral(" ") +
                            QStringLiteral("Falls Sie diese Komponente nicht mehr brauchen, löschen Sie sie bitte! "
                                           "Anderenfalls") +
                            QStringLiteral(" ") +
                            QStringLiteral("schneiden Sie sie aus und platzieren Sie sie an entsprechender Stelle in "
                                           "der Strukturansicht."),
                        vbExclamation);
        else
            ShowMessage(QStringLiteral("Fehler: Konnte diese Komponente nicht in der Strukturansicht öffnen"),
                        vbExclamation);
    }
}
