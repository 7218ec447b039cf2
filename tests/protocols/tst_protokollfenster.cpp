// The protocol windows: frame and children, locks by level and template,
// grid editing, the position buffer, deleting, search and replace, the
// position editor and closing with a row that cannot be written.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "core/eingaberegel.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/settings.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/testsupport.h"

using namespace protokoll;

namespace {
// Keys of rows in the SampleRows fixture. The helpers below pass them to frmProtokoll::Oeffnen and
// query ProtokollPositionen with them.
const QString kPumpe = QStringLiteral("0000000002");    // plant component, 2 positions
const QString kMotor = QStringLiteral("0000000003");    // plant component, none
const QString kVorlage = QStringLiteral("0000000004");  // template

// Opens a protocol window for a key. The key is wrapped in double quotes, and every window gets
// the same title "Komponente 'x'". The result is returned unchanged, and for an unknown key it is
// null (see oeffnenImRahmen).
frmProtokoll* oeffne(const QString& key)
{
    return frmProtokoll::Oeffnen(QLatin1Char('"') + key + QLatin1Char('"'), QStringLiteral("Komponente 'x'"));
}

// Counts the stored positions of one component straight from the database, past the grid. This
// lets a test see what was really written, not what the grid holds in memory.
int zeilen(qortest::Fixture& fx, const QString& te)
{
    return fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE TeNummer = ?"), {te}).toInt();
}

// Builds "Objekt/Anweisung" strings, such as "000001/0010", sorted by both columns. A comparison
// then checks the exact set of stored pairs, whatever order the grid shows them in.
QStringList paare(qortest::Fixture& fx, const QString& te)
{
    QStringList p;
    for (const auto& r : fx.db()->query(
             QStringLiteral("SELECT Objekt, Anweisung FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung"), {te}))
        p << r[0].toString() + QLatin1Char('/') + r[1].toString();
    return p;
}

// Types a value into a cell as the user does: the cell check, then the cell.
bool tippe(frmProtokoll* w, int row, int col, const QString& text)
{
    // The check gets a local copy, and setData stores the text as it stands after the check.
    QString t = text;
    // The cell is made current first, as it would be for a user, whose typing always lands in the
    // current cell.
    w->dbGrid->setCurrentIndex(w->gridModel->index(row, col));
    // A refused value stops here and never reaches the model. The bool lets a test tell a refusal
    // by the check apart from a refusal by the model.
    if (!w->dbGrid->zellPruefung(row, col, t)) return false;
    return w->gridModel->setData(w->gridModel->index(row, col), t);
}
}  // namespace

// Each slot builds its own Fixture and opens windows through oeffne. init and cleanup reset the
// logged-in user, the dialog runner and the single protocol frame between slots, so no window or
// level carries over.
class TestProtokollFenster : public QObject {
    Q_OBJECT

private slots:
    // Every slot starts as "Tester" at level "Administrator". Slots that test other levels change
    // frmLogin::UserLevel before opening a window, and the next init undoes that.
    void init()
    {
        frmLogin::UserName = QStringLiteral("Tester");
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }
    // Clearing the runner brings back the real position dialog. Deleting the frame, when one
    // exists, drops its windows, so the next slot's oeffne builds a new frame. A new frame also
    // starts with an empty position buffer, as puffer shows.
    void cleanup()
    {
        frmProtokollPosition::setModalRunner({});
        delete frmMDIProtokolle::instanceIfAny();
    }

    // Checks how windows sit in the shared frame: two windows for one key, titles, rows and state
    // taken from the sample data, the size and place of new windows, an unknown key, and what
    // closing the frame does.
    void oeffnenImRahmen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        SaveSetting(userSection(QStringLiteral("Tester"), QStringLiteral("\\env\\MDIProtokolle")), QStringLiteral("Width"),
                    QStringLiteral("0"));
        frmProtokoll* a = oeffne(kPumpe);
        frmProtokoll* b = oeffne(kPumpe);
        // Opening the same key twice gives a second, separate window rather than reusing the
        // first.
        QVERIFY(a && b && a != b);
        frmMDIProtokolle* frame = frmMDIProtokolle::instanceIfAny();
        QCOMPARE(frame->windowTitle(), QStringLiteral("Komponenten Anweisungsprotokolle"));
        // The frame's children() returns protocol windows (ausDemHauptfenster reads gridModel from
        // its first entry), so 2 here counts windows.
        QCOMPARE(frame->children().size(), 2);
        QCOMPARE(a->windowTitle(), QStringLiteral("Komponente 'x'"));
        QCOMPARE(a->frmSuchen->windowTitle(), QStringLiteral("Suchen in Komponente 'x'"));
        // storedRowCount leaves out the row for new entries, so the two sample positions give 2.
        QCOMPARE(a->gridModel->storedRowCount(), 2);
        QCOMPARE(a->gridModel->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Materialmenge"));
        // Zustand keeps the last pair of the loaded positions. The samples are 1/0 and 1/10, so it
        // holds object 1 and instruction 10.
        QCOMPARE(a->Zustand.lngLetztesObjekt, 1);
        QCOMPARE(a->Zustand.intLetzteAnweisung, 10);
        // A new window is large enough to show its columns, not its bare minimum.
        frame->resize(1000, 700);
        // kMotor has no positions. The window is sized against the 1000x700 frame set just above.
        frmProtokoll* c = oeffne(kMotor);
        QVERIFY(c);
        // The MDI viewport is the room windows can use. Each side of the subwindow must reach two
        // thirds of it, so a 900x600 viewport needs at least 600x400; the integer division rounds
        // down.
        const QSize room = frame->mdiArea()->viewport()->size();
        QVERIFY2(c->parentWidget()->width() >= room.width() * 2 / 3 && c->parentWidget()->height() >= room.height() * 2 / 3,
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(c->parentWidget()->width()).arg(c->parentWidget()->height())
                                .arg(room.width()).arg(room.height())));
        // The next one, placed beside the first, still lies inside the frame.
        frmProtokoll* d = oeffne(kMotor);
        QVERIFY(d);
        // Each subwindow's geometry is in viewport coordinates, so it must fit inside a rectangle
        // at the origin with the viewport's size.
        for (frmProtokoll* w : {c, d})
            QVERIFY2(QRect(QPoint(0, 0), room).contains(w->parentWidget()->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->parentWidget()->x()).arg(w->parentWidget()->y())
                                    .arg(w->parentWidget()->width()).arg(w->parentWidget()->height())));
        // Closing the windows of c and d leaves only a and b. The count after the unknown key is
        // therefore 2 again.
        d->parentWidget()->close();
        c->parentWidget()->close();
        QVERIFY(!oeffne(QStringLiteral("0000000099")));   // no such component: no window
        QCOMPARE(frame->children().size(), 2);
        // Closing the frame closes its windows and keeps its size.
        QVERIFY(frame->close());
        QVERIFY(!frmMDIProtokolle::instanceIfAny());
        // Column widths are stored under the user's section when the frame closes, so the Spalte03
        // width must no longer be empty.
        QVERIFY(GetSetting(userSection(QStringLiteral("Tester"), QStringLiteral("\\env\\Protokoll\\Spalte03")),
                           QStringLiteral("Width")) != QString());
    }

    // With the default widths every heading of the grid is drawn whole,
    // also in the bold face of a selected row.
    void koepfeGanzMitMarkierterZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        // The header check measures what is drawn, so the frame must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(frmMDIProtokolle::instanceIfAny()));
        // The result lists every heading that is not drawn whole. It is joined into the failure
        // text, so one run names all of them.
        const QStringList luecken = qortest::kopfLuecken(w->dbGrid);
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
    }

    // Opens windows the way a user does from the main window: a tree node, then a list entry by
    // double-click and by Enter.
    void ausDemHauptfenster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        QTreeWidgetItem* node = m->tvTreeView->node(QuotedKey(QStringLiteral("0000000001")));
        m->tvTreeView->selectNode(node);
        // The click handler is called directly after the node is selected, so the list view is
        // filled as it would be after a real click.
        m->tvTreeView_NodeClick(node);
        QTreeWidgetItem* pumpe = nullptr;
        // Finds the entry by the text in column 0. If the name is missing, pumpe stays null and
        // the QVERIFY below fails.
        for (int i = 0; i < m->lvListView->itemCount(); ++i)
            if (m->lvListView->itemAt(i)->text(0) == QLatin1String("Pumpe P1")) pumpe = m->lvListView->itemAt(i);
        QVERIFY(pumpe);
        m->lvListView->selectItemAlone(pumpe);
        m->lvListView_DblClick();
        m->lvListView_KeyPress(13);   // Enter: a second window for the same component
        frmMDIProtokolle* frame = frmMDIProtokolle::instanceIfAny();
        QVERIFY(frame);
        QCOMPARE(frame->children().size(), 2);
        // Opened this way, the title carries the component's name from the list, unlike oeffne's
        // fixed "x".
        QCOMPARE(frame->children().first()->windowTitle(), QStringLiteral("Komponente 'Pumpe P1'"));
        QCOMPARE(frame->children().first()->gridModel->storedRowCount(), 2);
        delete frame;
        delete m;
    }

    // Keyboard editing in the grid: a refused cell keeps its editor, Tab moves on, leaving a row
    // writes it, a refused write keeps the row, Ctrl+K shows help, and the two-step Esc.
    void tastaturImRaster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        frmMDIProtokolle* frame = frmMDIProtokolle::instanceIfAny();
        // Without an active window, key clicks have no focus widget to reach. The editor is looked
        // up through QApplication::focusWidget below.
        QApplication::setActiveWindow(frame);
        ProtokollGrid* g = w->dbGrid;
        g->setFocus();
        g->setCurrentIndex(w->gridModel->index(1, spAnweisung));
        // "abc" in the numeric Anweisung column starts the editor. The Tab that follows runs the
        // cell check, which refuses the letters.
        QTest::keyClicks(g, QStringLiteral("abc"));   // typing opens the cell's editor
        QVERIFY(g->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(msgs.last(), QStringLiteral("Nur numerische Zeichen erlaubt"));
        QVERIFY(g->isEditing());   // the cell stays in editing
        QCOMPARE(g->currentIndex().column(), int(spAnweisung));
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(ed);
        // "20" passes the check on Tab. The model holds it as four digits, "0020".
        ed->setText(QStringLiteral("20"));
        QTest::keyClick(ed, Qt::Key_Tab);
        QCOMPARE(g->currentIndex().column(), int(spText));   // on to the next cell
        // This Esc closes the Text editor, which has no change. Row 1 stays pending because its
        // Anweisung changed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->isEditing());
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spAnweisung)).toString(), QStringLiteral("0020"));
        QCOMPARE(w->gridModel->pendingRow(), 1);
        // Leaving the row writes it.
        g->setCurrentIndex(w->gridModel->index(0, spText));
        // Moving to row 0 wrote row 1, so the stored pairs are now 1/0 and 1/20.
        QCOMPARE(paare(fx, kPumpe), (QStringList{"000001/0000", "000001/0020"}));
        // A row the database refuses keeps the grid on it.
        g->setCurrentIndex(w->gridModel->index(1, spAnweisung));
        // "0" passes the cell check, but 1/0 already exists in row 0. The database refuses the
        // write when the row is left, and the grid stays on row 1.
        QVERIFY(tippe(w, 1, spAnweisung, QStringLiteral("0")));
        g->setCurrentIndex(w->gridModel->index(0, spText));
        QCOMPARE(g->currentIndex().row(), 1);
        QCOMPARE(msgs.shown().last().style, 48);
        // Ctrl+K on the interval column shows its help.
        g->setCurrentIndex(w->gridModel->index(1, spIntervall));
        QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(msgs.last().startsWith(QStringLiteral("KURZFRISTIGE INTERVALLE: 1T=täglich")));
        // The first Esc is the cell's (this one has no change), the second drops the row's changes.
        QTest::keyClick(g, Qt::Key_Escape);
        QCOMPARE(w->gridModel->pendingRow(), 1);
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(!w->gridModel->hasPending());
        // The refused "0" was dropped, so the cell shows "0020" again, the value written earlier.
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spAnweisung)).toString(), QStringLiteral("0020"));
    }

    // Mouse handling in the grid: right-click menus, Shift-click selection, and the refusal of
    // Shift-click when not every row is visible.
    void mausImRaster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // With 1/20 and 1/30 added, the grid has four rows, 1/0, 1/10, 1/20 and 1/30.
        for (const char* a : {"0020", "0030"}) fx.addPosition(kPumpe, QStringLiteral("000001"), QLatin1String(a), QStringLiteral("t"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        // These sizes leave room to show every row, which the Shift-click checks below need.
        frmMDIProtokolle::instanceIfAny()->resize(1000, 600);
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(900, 500);
        ProtokollGrid* g = w->dbGrid;
        // Returns the centre of a cell in viewport coordinates, which is what mouse clicks on the
        // viewport expect.
        auto mitte = [&](int row, int col) { return g->visualRect(w->gridModel->index(row, col)).center(); };
        g->setCurrentIndex(w->gridModel->index(1, spText));
        // Right button over the current cell: no menu; over another cell: the row menu.
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, mitte(1, spText));
        QVERIFY(!w->mnuPopUp->isVisible());
        // A right-click does not move the current cell.
        QCOMPARE(g->currentIndex(), w->gridModel->index(1, spText));
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, mitte(2, spText));
        QVERIFY(w->mnuPopUp->isVisible());
        w->mnuPopUp->hide();
        // Shift-click from the anchor down selects the rows between; above the anchor nothing.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, mitte(1, spText));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(3, spText));
        // From anchor row 1 down to row 3, the rows 1, 2 and 3 are selected: 3 rows.
        QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
        g->clearSelection();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(0, spText));
        QCOMPARE(g->selectionModel()->selectedRows().size(), 0);
        // Neither Shift-click showed a message, because every row was visible.
        QCOMPARE(msgs.count(), 0);
        // With more positions than visible rows Shift-click is refused with a message.
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(900, 120);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(0, spText));
        QVERIFY(msgs.last().startsWith(QStringLiteral("Leider ist ein Markieren mit der Shift-Taste nicht möglich")));
    }

    // Expected lock states by level and component. A "User" may change a plant component but not a
    // template, yet may still replace and copy in it. "Werker" and "Auswerter" may do none of the
    // three.
    void sperren_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("komponente");
        QTest::addColumn<bool>("aendern");
        QTest::addColumn<bool>("ersetzen");
        QTest::addColumn<bool>("kopieren");
        QTest::newRow("Administrator, template") << "Administrator" << kVorlage << true << true << true;
        QTest::newRow("Master, template") << "Master" << kVorlage << true << true << true;
        QTest::newRow("User, plant") << "User" << kPumpe << true << true << true;
        QTest::newRow("User, template") << "User" << kVorlage << false << true << true;
        QTest::newRow("Werker, plant") << "Werker" << kPumpe << false << false << false;
        QTest::newRow("Auswerter, template") << "Auswerter" << kVorlage << false << false << false;
    }
    void sperren()
    {
        QFETCH(QString, level);
        QFETCH(QString, komponente);
        QFETCH(bool, aendern);
        QFETCH(bool, ersetzen);
        QFETCH(bool, kopieren);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The template gets one position, 1/10 "Lager", as its row 0, for the replace check below.
        fx.addPosition(kVorlage, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager"));
        // The level must be set before the window opens, because the locks are checked against
        // this run's level.
        frmLogin::UserLevel = level;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(komponente);
        QVERIFY(w);
        QCOMPARE(w->darfAendern(), aendern);
        // Every changing action in the popup, and the popup's own menu action, follows the change
        // right.
        for (QAction* a : {w->mnuPopUpDelete, w->mnuPopUpEdit, w->mnuPopUpInsertBefore, w->mnuPopUpInsertAfter,
                           w->mnuPopUpEinfuegen, w->mnuPopUp->menuAction()})
            QCOMPARE(a->isEnabled(), aendern);
        QCOMPARE(w->gridModel->isEditable(), aendern);
        QCOMPARE(w->gridModel->hasAddRow(), aendern);
        QCOMPARE(w->mnuAnweisungenErsetzen->isEnabled(), ersetzen);
        QCOMPARE(w->mnuPopUpKopieren->isEnabled(), kopieren);
        for (QAction* a : {w->mnuAnweisungenSuchen, w->mnuAnweisungenWeitersuchen, w->mnuViewRefresh, w->mnuAnweisungenBeenden,
                           w->mnuCascade})
            QVERIFY(a->isEnabled());
        // Import and export are hidden at every level in the table.
        QVERIFY(!w->mnuAnweisungenImport->isVisible() && !w->mnuAnweisungenExport->isVisible());
        // Only read-only cases go on. From here the commands are called directly, past their
        // disabled actions.
        if (aendern) return;
        // The commands refuse by themselves, also when called past their disabled actions.
        w->mnuPopUpMarkieren_Click();
        w->mnuPopUpKopieren_Click();
        const int vorher = zeilen(fx, komponente);
        // Two Yes answers are queued, so any refusal has to come from the command itself.
        // msgs.count() staying 0 shows that no prompt was even shown.
        msgs.answer({vbYes, vbYes});
        w->mnuPopUpEinfuegen_Click();
        w->mnuPopUpDelete_Click();
        w->mnuPopUpInsertAfter_Click();
        w->dbGrid_ButtonClick(spText);
        QCOMPARE(zeilen(fx, komponente), vorher);
        // The model itself refuses to store a value when the grid is read-only.
        QVERIFY(!w->gridModel->setData(w->gridModel->index(0, spText), QStringLiteral("x")));
        QCOMPARE(msgs.count(), 0);
        // Replacing in a read-only grid is refused without harm.
        w->frmSuchen->txtSuchen->setText(QStringLiteral("Lager"));
        w->frmSuchen->txtErsetzen->setText(QStringLiteral("Welle"));
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, spText));
        // This selects the first five characters of row 0's text. That is "Lager" in the template;
        // the pump's row 0 reads "Pumpe", so the search text does not match there.
        w->dbGrid->setCellSelection(0, 5);
        w->frmSuchen->Ersetzen(w->dbGrid, &w->DataProtokollPosition);
        // The text is unchanged in both cases, and no row is left pending.
        QCOMPARE(w->gridModel->data(w->gridModel->index(0, spText)).toString(), komponente == kPumpe ? QStringLiteral("Pumpe")
                                                                                                      : QStringLiteral("Lager"));
        QVERIFY(!w->gridModel->hasPending());
        // Search and refresh still work.
        w->frmSuchen->txtSuchen->setText(QStringLiteral("prüfen"));
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, spObjekt));
        w->mnuAnweisungenWeitersuchen_Click();
        // For the pump, the search from row 0 finds "prüfen" in row 1's text. The template case
        // does not check where the search lands.
        if (komponente == kPumpe) QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spText));
        w->mnuViewRefresh_Click();
        // After a refresh, the grid holds the same number of rows as the database.
        QCOMPARE(w->gridModel->storedRowCount(), zeilen(fx, komponente));
        // The help buttons work for everyone.
        msgs.clear();
        // msgs was cleared, so last() is this help text, shown even in a read-only grid.
        w->dbGrid_ButtonClick(spBetriebszustand);
        QCOMPARE(msgs.last(), QStringLiteral("Zulässige Werte: R=in Ruhe, L=in Lauf/Betrieb, X=egal"));
    }

    // Cell checks, values that cells turn into, and the defaults a new row takes from the last row
    // and the protocol header.
    void zelleUndNeueZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The header's WIVerantwortlicher becomes a new row's Ausfuehrender. The only position,
        // 3/40, is the last pair a new row builds on.
        fx.db()->execute(QStringLiteral("UPDATE ProtokollKopf SET WIVerantwortlicher = 'Schlosser' WHERE FileIndex = ?"), {kMotor});
        fx.addPosition(kMotor, QStringLiteral("000003"), QStringLiteral("0040"), QStringLiteral("Riemen"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kMotor);
        // With one stored row, the row for new entries is index 1.
        const int neu = w->gridModel->storedRowCount();
        QVERIFY(w->gridModel->isAddRow(neu));
        // Cell checks
        QVERIFY(!tippe(w, neu, spObjekt, QStringLiteral("abc")));
        QCOMPARE(msgs.last(), QStringLiteral("Nur numerische Zeichen erlaubt"));
        // Seven digits are one more than Objekt's limit of 6.
        QVERIFY(!tippe(w, neu, spObjekt, QStringLiteral("1234567")));
        QCOMPARE(msgs.last(), QStringLiteral("Höchstens 6 Zeichen erlaubt"));
        QVERIFY(tippe(w, 0, spBetriebszustand, QStringLiteral("l")));
        QCOMPARE(w->gridModel->data(w->gridModel->index(0, spBetriebszustand)).toString(), QStringLiteral("L"));
        // The interval is stored upper case, and its type is set at once. The query below reads
        // Intervall "WT", type "K" and state "L" joined as "WTKL".
        QVERIFY(tippe(w, 0, spIntervall, QStringLiteral("wt")));
        QCOMPARE(w->gridModel->data(w->gridModel->index(0, spIntervalltyp)).toString(), QStringLiteral("K"));   // at once
        QVERIFY(w->zeileSchreiben());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Intervall || Intervalltyp || Betriebszustand FROM ProtokollPositionen "
                                                "WHERE TeNummer = ?"),
                                 {kMotor})
                     .toString(),
                 QStringLiteral("WTKL"));
        // A new row with only a text after 3/40.
        QVERIFY(tippe(w, neu, spText, QStringLiteral("Keilriemen spannen")));
        QVERIFY(w->gridModel->hasPending());
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, spText));   // leaving the row writes it
        QVERIFY(!w->gridModel->hasPending());
        const auto r = fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung, Betriebszustand, AnzahlPersonen, Ausfuehrender, "
                                                     "Intervall, Intervalltyp, Planzeit, MaterialMenge FROM ProtokollPositionen "
                                                     "WHERE TeNummer = ? AND Text = 'Keilriemen spannen'"),
                                      {kMotor});
        QCOMPARE(r.size(), 1);
        QStringList werte;
        for (const QVariant& v : r[0]) werte << v.toString();
        QCOMPARE(werte, (QStringList{"000003", "0050", "X", "1", "Schlosser", "1W", "L", "0,0", "0,0"}));
        // The new position is stored, and the row for new entries moves to index 2.
        QCOMPARE(w->gridModel->storedRowCount(), 2);
        QVERIFY(w->gridModel->isAddRow(2));
    }

    // Cell buttons open the catalog picker. Its runner stands in for the modal dialog: it counts
    // each call, hands back a choice in Tag and strIntervall, and closes.
    void zellknoepfe()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        qortest::MessageRecorder msgs;
        QString gewaehlt, intervall;
        int gezeigt = 0;
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            ++gezeigt;
            // Every picker opened from a cell button must be in select mode.
            QVERIFY(k.selectMode);
            k.Tag = gewaehlt;
            k.strIntervall = intervall;
            k.close();
        });
        frmProtokoll* w = oeffne(kPumpe);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        // An instruction text with its default interval.
        gewaehlt = QStringLiteral("Welle prüfen");
        intervall = QStringLiteral("3M");
        // The Text button takes the chosen text and also the interval picked with it.
        w->dbGrid_ButtonClick(spText);
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), gewaehlt);
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spIntervall)).toString(), intervall);
        // Nothing picked changes nothing; a trade goes into its column.
        gewaehlt.clear();
        // An empty Tag still counts as a picker shown, but it leaves "Elektro" in the cell.
        w->dbGrid_ButtonClick(spAusfuehrender);
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spAusfuehrender)).toString(), QStringLiteral("Elektro"));
        gewaehlt = QStringLiteral("Schlosser");
        w->dbGrid_ButtonClick(spAusfuehrender);
        QVERIFY(w->zeileSchreiben());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text || '|' || Intervall || Intervalltyp || '|' || Ausfuehrender "
                                                "FROM ProtokollPositionen WHERE Anweisung = '0010'"))
                     .toString(),
                 QStringLiteral("Welle prüfen|3ML|Schlosser"));
        // Three pickers ran: the text, the empty choice and "Schlosser".
        QCOMPARE(gezeigt, 3);
        QCOMPARE(msgs.count(), 0);
        // A "Werker" gets no picker.
        delete frmMDIProtokolle::instanceIfAny();
        frmLogin::UserLevel = QStringLiteral("Werker");
        w = oeffne(kPumpe);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        w->dbGrid_ButtonClick(spText);
        QCOMPARE(gezeigt, 3);
        // The real picker and the catalog forms are restored for the slots that follow.
        frmKatalog::setModalRunner({});
        UnloadKatalogForms();
    }

    // A row that cannot be written blocks closing both the subwindow and the frame, until the row
    // is mended.
    void schliessenMitAbgewiesenerZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // A new row with a pair that exists: the database refuses it.
        const int neu = w->gridModel->storedRowCount();
        // Both cell checks pass. The pair 1/10 already exists, so only the write fails.
        QVERIFY(tippe(w, neu, spObjekt, QStringLiteral("1")));
        QVERIFY(tippe(w, neu, spAnweisung, QStringLiteral("10")));
        QVERIFY(!frmMDIProtokolle::instanceIfAny()->close());   // the frame stays open with it
        QVERIFY(!sub->close());
        QCOMPARE(msgs.last(), QStringLiteral("Die gerade bearbeitete Zeile konnte nicht aktualisiert werden. Bitte überprüfen "
                                             "Sie, ob das Objekt/Anweisungs-Nummernpaar doppelt vorhanden ist und ändern Sie "
                                             "dieses gegebenenfalls"));
        QCOMPARE(msgs.shown().last().style, 16);
        // The refused close left the window in place.
        QCOMPARE(frmMDIProtokolle::instanceIfAny()->children().size(), 1);
        // A row the row rules refuse: the same.
        QVERIFY(tippe(w, neu, spAnweisung, QStringLiteral("20")));
        // setPendingCell puts "XX" in past the cell check. The row rules then catch it on close:
        // first the interval message, then the row message.
        w->gridModel->setPendingCell(neu, spIntervall, QStringLiteral("XX"));
        msgs.clear();
        QVERIFY(!sub->close());
        QCOMPARE(msgs.prompts(), (QStringList{"Dieses Intervall ist nicht definiert", msgs.last()}));
        QVERIFY(msgs.last().startsWith(QStringLiteral("Die gerade bearbeitete Zeile")));
        // Once mended the window closes.
        w->gridModel->setPendingCell(neu, spIntervall, QStringLiteral("4w"));
        QVERIFY(sub->close());
        QCOMPARE(paare(fx, kPumpe), (QStringList{"000001/0000", "000001/0010", "000001/0020"}));
    }

    // The position buffer: emptied when a frame loads, filled by copying, pasted into the same
    // component, another component, and the template, with rejected rows counted.
    void puffer()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // With 2/10 added, the pump has three positions.
        fx.addPosition(kPumpe, QStringLiteral("000002"), QStringLiteral("0010"), QStringLiteral("Dichtung"));
        // The stored material codes are emptied. The check below shows that copying puts a single
        // space in the buffer for them.
        fx.db()->execute(QStringLiteral("UPDATE ProtokollPositionen SET MaterialCode = '' WHERE TeNummer = ?"), {kPumpe});
        // The motor's header names "Elektriker". The pasted row keeps the copied "Elektro"
        // instead.
        fx.db()->execute(QStringLiteral("UPDATE ProtokollKopf SET WIVerantwortlicher = 'Elektriker' WHERE FileIndex = ?"), {kMotor});
        // A leftover buffer row exists before the frame opens. The "buffer empty" message right
        // after opening shows that loading removed it.
        fx.db()->execute(QStringLiteral("INSERT INTO ProtokollPositionenBuffer (TeNummer) VALUES ('alt')"));
        qortest::MessageRecorder msgs;
        frmProtokoll* a = oeffne(kPumpe);
        a->mnuPopUpEinfuegen_Click();   // the frame emptied the buffer when it loaded
        QCOMPARE(msgs.last(), QStringLiteral("Der Puffer is leer"));
        a->dbGrid->clearSelection();
        a->mnuPopUpKopieren_Click();    // nothing selected
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionenBuffer")).toInt(), 0);
        // After mnuPopUpMarkieren_Click, the copy puts all three pump positions in the buffer.
        a->mnuPopUpMarkieren_Click();
        a->mnuPopUpKopieren_Click();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionenBuffer WHERE MaterialCode = ' '")).toInt(), 3);
        // Into the same protocol: every pair exists.
        a->mnuPopUpEinfuegen_Click();
        QCOMPARE(msgs.last(), QStringLiteral("3 von 3 Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs Nummern "
                                             "nicht übernommen"));
        // Every pasted pair already exists, so all 3 are rejected and the pump still has 3
        // positions.
        QCOMPARE(zeilen(fx, kPumpe), 3);
        // Into another component.
        frmProtokoll* b = oeffne(kMotor);
        b->mnuPopUpEinfuegen_Click();
        QCOMPARE(msgs.last(), QStringLiteral("3 Positionen wurden eingefügt"));
        QCOMPARE(paare(fx, kMotor), paare(fx, kPumpe));
        QCOMPARE(b->gridModel->storedRowCount(), 3);
        // The last pair after pasting is 2/10, the highest pair of the three.
        QCOMPARE(b->Zustand.lngLetztesObjekt, 2);
        QCOMPARE(b->Zustand.intLetzteAnweisung, 10);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Ausfuehrender || '|' || MaterialCode FROM ProtokollPositionen "
                                                "WHERE TeNummer = ? AND Anweisung = '0010' AND Objekt = '000001'"),
                                 {kMotor})
                     .toString(),
                 QStringLiteral("Elektro| "));
        // A row the rules refuse is counted with the rejected ones; the others are stored.
        fx.db()->execute(QStringLiteral("UPDATE ProtokollPositionenBuffer SET Intervall = 'XX' WHERE Objekt = '000002'"));
        fx.db()->execute(QStringLiteral("UPDATE ProtokollPositionenBuffer SET Objekt = '000007' WHERE Anweisung = '0010'"));
        frmProtokoll* c = oeffne(kVorlage);
        msgs.clear();
        c->mnuPopUpEinfuegen_Click();
        QCOMPARE(msgs.prompts(), (QStringList{"Dieses Intervall ist nicht definiert",
                                              "1 von 3 Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs "
                                              "Nummern nicht übernommen"}));
        QCOMPARE(zeilen(fx, kVorlage), 2);
        // The buffer is emptied again when the frame opens anew.
        QVERIFY(frmMDIProtokolle::instanceIfAny()->close());
        oeffne(kMotor)->mnuPopUpEinfuegen_Click();
        QCOMPARE(msgs.last(), QStringLiteral("Der Puffer is leer"));
    }

    // Deleting: a No changes nothing, a single selected row that is not the current one, and
    // several selected rows.
    void loeschen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        for (const char* a : {"0020", "0030", "0040"})
            fx.addPosition(kPumpe, QStringLiteral("000001"), QLatin1String(a), QStringLiteral("t"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);   // 1/0, 1/10, 1/20, 1/30, 1/40
        auto* sel = w->dbGrid->selectionModel();
        // No: nothing changes.
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        msgs.answer({vbNo});
        w->mnuPopUpDelete_Click();
        QCOMPARE(msgs.last(), QStringLiteral("Wollen Sie die Position wirklich löschen?"));
        QCOMPARE(zeilen(fx, kPumpe), 5);
        // One selected row that is not the current one: the current row goes.
        sel->setCurrentIndex(w->gridModel->index(1, spText), QItemSelectionModel::NoUpdate);
        sel->select(w->gridModel->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        msgs.answer({vbYes});
        w->mnuPopUpDelete_Click();
        // With one selected row, the current row 1/10 is deleted, not the selected 1/30. The grid
        // moves up to row 0.
        QCOMPARE(paare(fx, kPumpe), (QStringList{"000001/0000", "000001/0020", "000001/0030", "000001/0040"}));
        QCOMPARE(w->aktuelleZeile(), 0);   // the previous row
        // Several: all of them.
        sel->select(w->gridModel->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sel->select(w->gridModel->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        msgs.answer({vbYes});
        w->mnuPopUpDelete_Click();
        QCOMPARE(msgs.last(), QStringLiteral("Wollen Sie die Position(en) wirklich löschen?"));
        QCOMPARE(paare(fx, kPumpe), (QStringList{"000001/0000", "000001/0030"}));
        QCOMPARE(w->gridModel->storedRowCount(), 2);
    }

    // Searching ignores case, replacing works on the found selection, and a search can run upward.
    void suchenUndErsetzen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The added position becomes row 2, after 1/0 and 1/10.
        fx.addPosition(kPumpe, QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("ABC prüfen"));
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        frmDBGridSuchen* s = w->frmSuchen;
        // F3 with no search text opens the dialog.
        w->mnuAnweisungenWeitersuchen_Click();
        QVERIFY(s->isVisible());
        s->txtSuchen->setText(QStringLiteral("ab"));
        QVERIFY(s->cmdSuchen->isEnabled());
        // Replace stays disabled while its text is empty.
        QVERIFY(!s->cmdErsetzen->isEnabled());
        s->cmdSuchen_Click();
        QVERIFY(!s->isVisible());
        // "ab" matches the "AB" in row 2's "ABC prüfen" at offset 0 with length 2, so the search
        // ignores case.
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(2, spText));
        QCOMPARE(w->dbGrid->selStart(), 0);
        QCOMPARE(w->dbGrid->selLength(), 2);
        // Replace: "ABC" with "ab" selected becomes "xyzC"; the search goes on and finds nothing else.
        s->txtErsetzen->setText(QStringLiteral("xyz"));
        w->mnuAnweisungenErsetzen_Click();
        // The two selected characters become "xyz": "ABC prüfen" turns into "xyzC prüfen". The
        // search then goes on and finds no other match.
        QCOMPARE(w->gridModel->data(w->gridModel->index(2, spText)).toString(), QStringLiteral("xyzC prüfen"));
        QCOMPARE(msgs.last(), QStringLiteral("'ab nicht gefunden"));
        QVERIFY(w->zeileSchreiben());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT Text FROM ProtokollPositionen WHERE Anweisung = '0020'")).toString(),
                 QStringLiteral("xyzC prüfen"));
        // Upwards (Shift+F3) from the last row finds "Lager" above.
        s->txtSuchen->setText(QStringLiteral("lager"));
        w->actWeitersuchenAufwaerts->trigger();
        // The upward search from row 2 finds the "Lager" text in row 1.
        QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(1, spText));
    }

    // The position dialog: proposed pairs, refusal of a pair that exists or is too long, filling
    // empty fields from presets, and the dialog outliving its frame.
    void positionseditor()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);   // 1/0, 1/10
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, spText));
        QStringList vorschlag;
        // The runner stands in for the modal dialog and records each proposed pair.
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Auftrags-Position"));
            vorschlag << d.txtObjekt->text() + QLatin1Char('/') + d.txtAnweisung->text();
            d.cmdOk_Click();   // the proposal 1/5 is free
        });
        w->mnuPopUpInsertAfter_Click();
        // Between 1/0 and 1/10 the proposal is 1/5.
        QCOMPARE(vorschlag, QStringList{"000001/0005"});
        QCOMPARE(paare(fx, kPumpe), (QStringList{"000001/0000", "000001/0005", "000001/0010"}));
        QCOMPARE(w->gridModel->storedRowCount(), 3);
        QCOMPARE(w->aktuelleZeile(), 0);   // the grid stays on its row
        // Insert before the first row proposes its own pair, which OK refuses; the dialog stays open.
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            vorschlag << d.txtObjekt->text() + QLatin1Char('/') + d.txtAnweisung->text();
            d.cmdOk_Click();
            QVERIFY(d.isVisible());
        });
        // Before row 0, the proposal is 1/0 itself. OK refuses it, the dialog stays open, and
        // nothing is stored.
        w->mnuPopUpInsertBefore_Click();
        QCOMPARE(vorschlag.last(), QStringLiteral("000001/0000"));
        QCOMPARE(msgs.prompts(), QStringList{"Ein Eintrag mit diesem Objekt/Anweisungs-Paar existiert schon"});
        QCOMPARE(zeilen(fx, kPumpe), 3);
        // Edit: the presets fill what the row leaves empty; the spin wraps.
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            QCOMPARE(d.txtAnzahlPersonen->text(), QStringLiteral("1"));
            QCOMPARE(d.dbcIntervall->currentText(), QStringLiteral("1W"));
            // One step down from 1 wraps to 999. The row 1/0 is then stored with 999, interval 1W
            // and type L.
            d.cmdDown_Click();
            QCOMPARE(d.txtAnzahlPersonen->text(), QStringLiteral("999"));
            d.cmdOk_Click();
        });
        w->mnuPopUpEdit_Click();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT AnzahlPersonen || Intervall || Intervalltyp FROM ProtokollPositionen "
                                                "WHERE Anweisung = '0000'"))
                     .toString(),
                 QStringLiteral("9991WL"));
        // A proposal past 9999 is shown whole and refused on OK.
        fx.addPosition(kPumpe, QStringLiteral("000002"), QStringLiteral("9995"), QStringLiteral("t"));
        w->mnuViewRefresh_Click();
        w->dbGrid->setCurrentIndex(w->gridModel->index(3, spText));
        msgs.clear();
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            QCOMPARE(d.txtAnweisung->text(), QStringLiteral("10005"));
            d.cmdOk_Click();
            QVERIFY(d.isVisible());
        });
        w->mnuPopUpInsertAfter_Click();
        QCOMPARE(msgs.prompts(), QStringList{"Höchstens 4 Zeichen erlaubt"});
        QCOMPARE(zeilen(fx, kPumpe), 4);
        // The editor lives on after its frame has closed.
        QVERIFY(frmMDIProtokolle::instanceIfAny()->close());
        // Runs the delayed deletes of the closed frame, so the reopened window meets an editor
        // whose old frame is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = oeffne(kPumpe);
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, spText));
        int gezeigt = 0;
        // The runner runs once more, so the dialog opens under the new frame.
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition&) { ++gezeigt; });
        w->mnuPopUpEdit_Click();
        QCOMPARE(gezeigt, 1);
    }

    // The editor's boxes drop a refused key with the beep: a letter or a
    // comma in a number, a key past the size of a trade.
    void positionseditorPieptBeiAbgewiesenenTasten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        QStringList fehler;
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            // Fills the trade box to its maximum length with 'g', so any further key is past its
            // size.
            const QString voll(d.dbcGewerk->lineEdit()->maxLength(), QLatin1Char('g'));
            struct Fall {
                QWidget* box;
                QString vorher, eingabe, nachher;
                int piepen;
            };
            // Each case gives the box, its start text, the keys typed, the text expected
            // afterwards, and the number of beeps expected.
            const QList<Fall> faelle{
                {d.txtObjekt, "", "1a2", "12", 1},
                {d.txtAnweisung, "", "1,0", "10", 1},
                {d.txtAnzahlPersonen, "", "x3", "3", 1},
                {d.txtPlanzeit, "", "1,5h", "1,5", 1},
                {d.txtMaterialMenge, "", "2,5", "2,5", 0},
                {d.dbcGewerk, voll, "x", voll, 1},
                {d.dbcSicherheitshinweis, "", "Helm", "Helm", 0},
            };
            for (int i = 0; i < faelle.size(); ++i) {
                const Fall& f = faelle[i];
                // Beeps are counted as the change in the counter, so beeps from earlier cases do
                // not count here.
                const int vorher = eingabe::piepZahl();
                const QString ist = qortest::gibEin(f.box, QStringLiteral("tippe"), f.vorher, f.eingabe);
                // Failures are collected rather than checked in the lambda, so a single QCOMPARE
                // after the dialog reports every failing case at once.
                if (ist != f.nachher || eingabe::piepZahl() - vorher != f.piepen)
                    fehler << QStringLiteral("Fall %1: %2, %3 mal gepiept").arg(i).arg(ist).arg(eingabe::piepZahl() - vorher);
            }
            // Cancel closes the dialog without storing the typed values.
            d.cmdCancel_Click();
        });
        w->mnuPopUpEdit_Click();
        QCOMPARE(fehler, QStringList());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProtokollFenster)
#include "tst_protokollfenster.moc"
