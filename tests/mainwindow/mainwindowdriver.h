// Opening the main window in a test, as the start procedure does after the
// login of a user of the given level.
#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QtTest>

#include "anlage/komponente.h"
#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/suche.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/support/eingabe.h"
#include "tests/support/warten.h"

namespace qortest {

// Shows the main window over the fixture's plant for the user name and level
// and makes it the active window, so that its shortcuts (F2, F8) work.
inline frmMain* openMainWindow(const QString& level, const QString& userName = QStringLiteral("meier"))
{
    frmLogin::UserName = userName;
    frmLogin::UserLevel = level;
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    m->activateWindow();
    if (!warteBis([m] { return QApplication::activeWindow() == m; })) qWarning("main window not active");
    return m;
}

// Lists the folder of the tree node with the quoted key, as a click on it does.
inline void listFolder(frmMain* m, const QString& quotedKey)
{
    QTreeWidgetItem* node = m->tvTreeView->node(quotedKey);
    m->tvTreeView->selectNode(node);
    m->tvTreeView_NodeClick(node);
}

// Selects the named rows of the listed folder; the list gets the focus.
inline void selectRows(frmMain* m, const QStringList& texts)
{
    m->lvListView->clearSelection();
    for (int i = 0; i < m->lvListView->itemCount(); ++i) {
        QTreeWidgetItem* item = m->lvListView->itemAt(i);
        if (!texts.contains(item->text(0))) continue;
        if (texts.first() == item->text(0)) m->lvListView->setCurrentItem(item);
        item->setSelected(true);
    }
    m->lvListView->setFocus();
}

// The master-data dialog that follows a new entry saves the presets without a
// question: a new plant component gets an identification number of its own.
// An empty function given to frmProtokollKopf::setRunner restores the dialog.
inline void saveNewMasterDataAsPreset()
{
    frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
        // A new entry has no key before it is stored: its area is that of its
        // own columns, and its number is made unique by a count.
        static int neue = 0;
        const kopf::Komponente e = d.Eingaben();
        const kopf::Bereich b =
            e.FileIndex.isEmpty() ? kopf::BereichVon(e) : kopf::BereichVon(*db::Database::program(), e.FileIndex);
        if (kopf::IdentNrRegelFuer(b) == kopf::IdentNrRegel::SollGegebenSein)
            d.txtIdentNr->setText(QStringLiteral("N-") +
                                  (e.FileIndex.isEmpty() ? QStringLiteral("neu") + QString::number(++neue) : e.FileIndex));
        d.cmdOk_Click();
    });
}

// A click on a folder's node, as the user lists the folder (the folders
// above it are opened first). False when the tree has no such node.
inline bool klickeOrdner(frmMain* m, const QString& quotedKey)
{
    QTreeWidgetItem* node = m->tvTreeView->node(quotedKey);
    if (!node) return false;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    m->tvTreeView->scrollToItem(node);
    QTest::mouseClick(m->tvTreeView->viewport(), Qt::LeftButton, {}, m->tvTreeView->visualItemRect(node).center());
    // A click on the node already selected opens its name editor a moment
    // later, as the user waits: not in the middle of what the test does next.
    return warteAufVerzoegertenEditor(m->tvTreeView);
}

// Where a user clicks a list row: on its name, the first column (the
// middle of the whole row lies far right, past the view, when the list
// shows many columns).
inline QPoint namensfeld(QTreeWidget* liste, QTreeWidgetItem* item)
{
    const QRect r = liste->visualItemRect(item);
    const int x = liste->header()->sectionViewportPosition(0) + liste->header()->sectionSize(0) / 2;
    return QPoint(qBound(r.left(), x, qMin(r.right(), liste->viewport()->width() - 1)), r.center().y());
}

// The list item with that text, clicked (doppelt: double-clicked) as the
// user does; nullptr when the list has none.
inline QTreeWidgetItem* klickeEintrag(frmMain* m, const QString& text, bool doppelt = false)
{
    QTreeWidgetItem* hit = nullptr;
    for (int i = 0; i < m->lvListView->itemCount(); ++i)
        if (m->lvListView->itemAt(i)->text(0) == text) hit = m->lvListView->itemAt(i);
    if (!hit) return nullptr;
    const QPoint p = namensfeld(m->lvListView, hit);
    QTest::mouseClick(m->lvListView->viewport(), Qt::LeftButton, {}, p);
    if (doppelt) QTest::mouseDClick(m->lvListView->viewport(), Qt::LeftButton, {}, p);
    else if (!warteAufVerzoegertenEditor(m->lvListView)) return nullptr;
    return hit;
}

// A menu command chosen with the mouse: a click on the menu's title in the
// menu bar, then on the item.
inline void waehle(frmMain* m, QMenu* menu, QAction* item)
{
    waehle(m->menuBar(), menu, item);
}

// A menu command of a window chosen with the mouse, by the captions of its
// menu and its item.
inline void waehleMenuepunkt(QMainWindow* fenster, const QString& titel, const QString& punkt)
{
    QMenuBar* leiste = fenster->menuBar();
    QMenu* menue = nullptr;
    for (QAction* a : leiste->actions())
        if (a->text() == titel) menue = a->menu();
    QVERIFY2(menue, qPrintable(titel));
    QAction* eintrag = nullptr;
    for (QAction* a : menue->actions())
        if (a->text() == punkt) eintrag = a;
    QVERIFY2(eintrag, qPrintable(punkt));
    waehle(leiste, menue, eintrag);
}

// The main window of an administrator over "Halle 1" of the sample plant
// and the protocol window of the component called name, opened by a double
// click on its row, active; nullptr when one of the steps failed.
inline frmProtokoll* protokollfensterOeffnen(frmMain*& m, const QString& name)
{
    m = openMainWindow(QStringLiteral("Administrator"));
    if (!QTest::qWaitForWindowExposed(m)) return nullptr;
    if (!klickeOrdner(m, QuotedKey(QStringLiteral("0000000001")))) return nullptr;
    if (!klickeEintrag(m, name, true)) return nullptr;
    frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
    if (!rahmen || !rahmen->mdiArea()->activeSubWindow()) return nullptr;
    auto* fenster = qobject_cast<frmProtokoll*>(rahmen->mdiArea()->activeSubWindow()->widget());
    if (!fenster || !QTest::qWaitForWindowActive(fenster->window(), kWarteGrenzeMs)) return nullptr;
    return fenster;
}

// Waits until no message window is open any more.
inline bool keineMeldungOffen()
{
    return QTest::qWaitFor([] { return !QApplication::activeModalWidget(); });
}

// The status bar in words. In a search view both a search and a search
// that failed read "Status: Treffer der Suche (<filters>)": a search found
// its hits under the filters of its boxes; a failed one leaves the hits of
// the last search listed, and the status names that search's filters.
// Every other status text as it reads.
inline QString suchStatus(const frmMain* m)
{
    const QString s = m->statusText();
    const QString leer = mainwindow::suche::LetzteSucheText(QString());
    const QString anfang = leer.left(leer.size() - 2), ende = leer.right(2);
    QString filter;
    if (m->mainMode != 0 && s.startsWith(anfang) && s.endsWith(ende))
        filter = s.mid(anfang.size(), s.size() - anfang.size() - ende.size());
    else if (m->mainMode != 0 && s.endsWith(QStringLiteral(" Einträge gefunden.")))
        filter = mainwindow::suche::FilterBeschreibung(m->filterTexts(), intKopfIndex);
    else
        return QStringLiteral("Status '") + s + QLatin1Char('\'');
    return QStringLiteral("Status: Treffer der Suche (") + filter + QLatin1Char(')');
}

}  // namespace qortest
