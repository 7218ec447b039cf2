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
#include "core/frmOptions.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/startup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "explorer/ExplorerListing.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/suche.h"

using core::WaitPointer;
using namespace mainwindow;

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
        // The hits of the new view are read before it is shown: a search
        // that fails is said once, and the view shown stays as it was, with
        // its list, its mode checked and its button pressed.
        int count = 0;
        if (!sucheLesen(Index, filterTexts(), count)) {
            ansichtMarkieren(vorher);
            return;
        }
        mainMode = Index;
        ShowViewControls();
        SizeControls(gripLeft_);
        repaint();
        trefferZeigen(count);
        // The value lists are read anew; a list that cannot be read is said
        // once and read when the database answers again.
        bindFilterBoxes(true);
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
        gezeigteSuche_.clear();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        mainMode = vorher;
        lvListView->Tag = tag;
        if (markiert) tvTreeView->selectNode(markiert);
        ansichtMarkieren(vorher);
        ShowViewControls();
        SizeControls(gripLeft_);
        ShowUnexpectedError(db::Vorhaben::Lesen);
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

// Runs the search of the current search view and lists its hits. The hits
// are read before the list changes: a search that fails (a pattern that
// cannot be read, a database another program holds) is said once, and the
// list, its selection and the status text stay as they were. True when the
// hits were read.
bool frmMain::RefreshSearchView()
{
    const core::WaitPointer wait;
    int count = 0;
    if (!sucheLesen(mainMode, filterTexts(), count)) return false;
    trefferZeigen(count);
    return true;
}

// Reads the hits of the search in that mode with those filter texts into
// DataProtokollKopf. A failure is said once; then the data control, the list
// and the status text are as before, and the result is false.
bool frmMain::sucheLesen(int mode, const QStringList& texte, int& count, db::Vorhaben vorhaben)
{
    const QString status = statusText();
    // The list goes on listing the hits of its last search, which the status
    // bar says, with that search's filters: they are not those of the boxes
    // any more.
    const auto letzteSuche = [&] {
        setStatusText(mainMode != 0 && !gezeigteSuche_.isEmpty() ? mainwindow::suche::LetzteSucheText(gezeigteSuche_)
                                                                  : status);
    };
    // A pattern the user typed that cannot be read is an input problem,
    // said as such before anything is read.
    if (const QString problem = mainwindow::suche::MusterProblem(texte, intKopfIndex); !problem.isEmpty()) {
        letzteSuche();
        ShowMessage(problem, vbExclamation);
        return false;
    }
    setStatusText(QStringLiteral("Lade Einträge neu"));
    try {
        const mainwindow::suche::SearchQuery query = mainwindow::suche::BuildSearchQuery(mode, texte, intKopfIndex);
        db::Recordset& rs = mainwindow::suche::RunSearch(DataProtokollKopf, query);
        // Counting reads every row, so that listing them reads no more.
        count = rs.recordCount();
        // These hits are listed next (trefferZeigen).
        gezeigteSuche_ = mainwindow::suche::FilterBeschreibung(texte, intKopfIndex);
        return true;
    } catch (const db::DbError& e) {
        letzteSuche();
        ShowMessage(mainwindow::suche::SearchErrorText(e.number(), e.description(), vorhaben), vbCritical);
        return false;
    }
}

// Lists the hits just read, selects the first and shows its folder; the
// status bar counts them.
void frmMain::trefferZeigen(int count)
{
    ExplorerList* lv = lvListView;
    // Hidden while it is filled; the focus it had comes back with it.
    const bool fokus = lv->hasFocus();
    lv->hide();
    {
        const auto zeigen = qScopeGuard([lv, fokus] {
            lv->show();
            if (fokus) lv->setFocus();
        });
        listeAusTreffern();
    }
    setStatusText(mainwindow::suche::FoundText(count));
    if (lv->itemCount() > 0) {
        QTreeWidgetItem* first = lv->itemAt(0);
        lv->selectItemAlone(first);
        lv->scrollToItem(first);
        // The caption follows the first hit; a folder that cannot be read
        // now is said, the hits stay listed.
        try {
            lvListView_ItemClick(first);
        } catch (const db::DbError& e) {
            ShowMessage(mainwindow::suche::SearchErrorText(e.number(), e.description()), vbCritical);
        }
    }
    // Value lists that could not be read before are read now that the
    // database answers again.
    readPendingFilterBoxes();
}

// The list filled from the data control's record set; the folder shown
// before the search stays in the list's Tag.
void frmMain::listeAusTreffern()
{
    ExplorerList* lv = lvListView;
    const QString tag = lv->Tag;
    const auto tagBleibt = qScopeGuard([lv, tag] { lv->Tag = tag; });
    lv->clearItems();
    {
        lv->beginFill();
        const auto gefuellt = qScopeGuard([lv] { lv->endFill(); });
        db::Recordset& rs = DataProtokollKopf.recordset();
        if (rs.recordCount() > 0) rs.moveFirst();
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("F")) InsertListItem(DataProtokollKopf, *this);
    }
    // The row each hit was read from: a write compares it (another record
    // standing there, or under its key, is not the entry).
    if (lv->itemCount() == 0) return;
    explorer::listing::zeilenMerken(DataProtokollKopf, *this, false, QStringLiteral("[FileTyp] = 'F'"), {});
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
    const QStringList texte = filterTexts();
    dbcParameter[0]->setEditText(kAnsichtLeer);
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int k = intKopfIndex[i];
        if (k >= 1 && k < kFilterBoxes) dbcParameter[k]->setEditText(kAnsichtLeer);
    }
    if (mainMode == 0) {
        mnuViewRefresh_Click();
        return;
    }
    // The filters stay with the hits they found when no others can be read.
    if (!RefreshSearchView())
        for (int i = 0; i < kFilterBoxes; ++i) dbcParameter[i]->setEditText(texte.value(i));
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
    // The folder listed before the search and the tree's selected one, kept
    // while the search view stays.
    const QString tag = lvListView->Tag;
    QTreeWidgetItem* markiert = tvTreeView->selectedNode();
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
        if (mainMode != 0) {
            // The plant could not be read (said by the switch): the search
            // view stays as it was.
            lvListView->Tag = tag;
            if (markiert) tvTreeView->selectNode(markiert);
            return;
        }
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
        else if (db::isMomentError(e.number()))
            ShowMessage(mainwindow::suche::SearchErrorText(e.number(), e.description()), vbCritical);
        else
            ShowMessage(QStringLiteral("Fehler: Konnte diese Komponente nicht in der Strukturansicht öffnen"),
                        vbExclamation);
    }
}

// ---------------------------------------------------------------------------
// Filter boxes

// Box 0 lists the names, box k the values of field k, of the components of
// the start's view mode.
void frmMain::setFilterRecordSources()
{
    for (int i = 0; i < kFilterBoxes; ++i) {
        const QString field = i == 0 ? QStringLiteral("Text") : strStammdatenFelder.value(i);
        if (field.isEmpty()) continue;
        const QString q = db::Database::quoteName(field);
        QString sql = QStringLiteral("SELECT ") + q + QStringLiteral(" FROM [ProtokollKopf] WHERE [FileTyp] = ?");
        QVariantList params{QStringLiteral("F")};
        if (mainMode == 2 || mainMode == 3) {
            sql += QStringLiteral(" AND [Katalog] = ?");
            params << (mainMode == 2 ? QStringLiteral("0") : QStringLiteral("1"));
        }
        sql += QStringLiteral(" GROUP BY ") + q + QStringLiteral(" ORDER BY ") + q;
        DataParameter[i].setRecordSource(sql, params);
        DataParameter[i].setRecordsetType(db::RecordsetType::Snapshot);
    }
}

void frmMain::refreshFilterBox(int index)
{
    db::DataControl& data = DataParameter[index];
    if (data.recordSource().isEmpty()) return;
    data.refresh();
    db::Recordset& rs = data.recordset();
    QStringList values;
    // A plant without components offers no values.
    if (rs.recordCount() > 0)
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString v = rs.text(0);
            if (!v.isEmpty()) values << v;
        }
    QComboBox* box = dbcParameter[index];
    const QString typed = box->currentText();
    box->clear();
    box->addItems(values);
    box->setEditText(typed);
}

void frmMain::bindFilterBoxes(bool lesen)
{
    filterBoxesToRead_.clear();
    for (int i = 0; i < kFilterBoxes; ++i) filterBoxesToRead_ << i;
    if (!lesen) return;
    // The one message of a failure; the lists not read are read later.
    QString beschreibung;
    if (const int nummer = readPendingFilterBoxes(&beschreibung))
        ShowMessage(mainwindow::suche::SearchErrorText(nummer, beschreibung), vbCritical);
}

int frmMain::readPendingFilterBoxes(QString* beschreibung)
{
    while (!filterBoxesToRead_.isEmpty()) {
        try {
            refreshFilterBox(filterBoxesToRead_.first());
        } catch (const db::DbError& e) {
            if (beschreibung) *beschreibung = e.description();
            return e.number();
        }
        filterBoxesToRead_.removeFirst();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// List columns

bool frmMain::RefreshListViewSubs()
{
    listenSpaltenEinrichten();
    if (mainMode != 0) {
        return RefreshSearchView();
    } else {
        ExplorerList* lv = lvListView;
        // Listing reads the folder before it empties the list; without a
        // folder there is nothing to list.
        if (!tvTreeView->selectedNode()) lv->clearItems();
        const QString key = lv->Tag;
        const auto zurueck = qScopeGuard([lv, key] {
            if (lv->Tag.isEmpty()) lv->Tag = key;
        });
        lv->Tag = kAnsichtLeer;
        RefreshListView(DataProtokollKopf, *this, key);
    }
    return true;
}

// The list's columns for the options' field choice, with their stored widths.
void frmMain::listenSpaltenEinrichten()
{
    ExplorerList* lv = lvListView;
    const int n = int(intKopfIndex.size()) - 1;
    QStringList captions{QStringLiteral("Name")};
    for (int i = 1; i <= n; ++i) captions << columnCaption(fieldOfColumn(i));
    lv->setColumnCount(n + 1);
    lv->setHeaderLabels(captions);
    QTreeWidgetItem* header = lv->headerItem();
    header->setData(0, Qt::TextAlignmentRole, QVariant());
    for (int i = 1; i <= n; ++i) header->setTextAlignment(i, Qt::AlignHCenter | Qt::AlignVCenter);

    const QString section = settingsSection();
    lv->setColumnWidth(0, storedColumnWidth(GetSetting(section, QStringLiteral("SpaltenBreite_Name")), defaultNameColumnWidth()));
    for (int i = 1; i <= n; ++i) {
        const QString field = fieldOfColumn(i);
        const QString stored =
            field.isEmpty() ? QString() : GetSetting(section, QStringLiteral("SpaltenBreite_") + field);
        lv->setColumnWidth(i, storedColumnWidth(stored, kFieldColumnWidth));
    }
    SizeControls(gripLeft_);
}

// The new options are shown only when the list can be read for them: else
// the options, the filter boxes and the list stay as they were, and that is
// said once.
void frmMain::optionsApplied()
{
    if (mainMode != 0) {
        optionenInSuchansicht();
        return;
    }
    const QStringList texte = filterTexts();
    for (int i = 1; i < kFilterBoxes; ++i) dbcParameter[i]->setEditText(kAnsichtLeer);
    try {
        RefreshListViewSubs();
    } catch (const db::DbError& e) {
        ShowMessage(textRefreshError(e.number(), e.description(), db::Vorhaben::Optionen), vbCritical);
        frmOptions::OkZuruecknehmen();
        for (int i = 1; i < kFilterBoxes; ++i) dbcParameter[i]->setEditText(texte.value(i));
        listenSpaltenEinrichten();
        return;
    }
    filterBoxenNeuBinden();
}

// In a search view the hits for the new columns are read first, with the
// name box's filter alone (the field boxes are emptied). When the database
// cannot give them, that is said once and the options are taken back: the
// columns, the boxes, the hits and the status text stay as they were. When
// the name box's pattern cannot be read, the options are kept: the new
// columns list the hits last read, and the message says why no others are.
void frmMain::optionenInSuchansicht()
{
    const QStringList texte = filterTexts();
    QStringList neu;
    for (int i = 0; i < kFilterBoxes; ++i) neu << (i == 0 ? texte.value(0) : kAnsichtLeer);
    const QString musterFehler = mainwindow::suche::MusterProblem(neu, intKopfIndex);
    int count = 0;
    if (musterFehler.isEmpty() && !sucheLesen(mainMode, neu, count, db::Vorhaben::Optionen)) {
        frmOptions::OkZuruecknehmen();
        return;
    }
    for (int i = 1; i < kFilterBoxes; ++i) dbcParameter[i]->setEditText(kAnsichtLeer);
    listenSpaltenEinrichten();
    if (musterFehler.isEmpty()) {
        trefferZeigen(count);
    } else {
        ShowMessage(musterFehler, vbExclamation);
        ExplorerList* lv = lvListView;
        const QString markiert = lv->selectedItem() ? KeyedItemView::key(lv->selectedItem()) : QString();
        try {
            listeAusTreffern();
            if (QTreeWidgetItem* item = lv->item(markiert)) lv->selectItemAlone(item);
            if (!gezeigteSuche_.isEmpty()) setStatusText(mainwindow::suche::LetzteSucheText(gezeigteSuche_));
        } catch (const db::DbError&) {
            // The hits last read cannot be listed again: the list shows none.
            lv->clearItems();
            setStatusText(kAnsichtLeer);
            gezeigteSuche_.clear();
        }
    }
    filterBoxenNeuBinden();
}

// The field boxes after new options: each keeps listing its own field; the
// next layout places the boxes of the shown columns.
void frmMain::filterBoxenNeuBinden()
{
    for (int i = 1; i < kFilterBoxes; ++i) {
        dbcParameter[i]->resize(0, dbcParameter[i]->height());
        dbcParameter[i]->hide();
    }
    for (int i = 1; i < kFilterBoxes; ++i) dbcParameter[i]->show();
}
