// Renaming in place as the user does it, with the keyboard on the real
// widgets: F2, typing, Enter, Escape, Tab, in the main window and in a
// catalog window; where new entries land and which flag they get; the
// toolbar buttons beside their menu items.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "anlage/explorerrights.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "mainwindow/menustate.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");

// Types text into the open editor (replacing the selected name) and ends
// the edit with key.
bool typeAndEnd(KeyedItemView* view, const QString& text, Qt::Key key)
{
    QLineEdit* box = qortest::editorOf(view);
    if (!box || !view->labelEditing()) return false;
    box->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(box, key);
    const bool ended = QTest::qWaitFor([view] { return !view->labelEditing(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}

QString textOf(qortest::Fixture& fx, const QString& table, const QString& index)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileIndex] = ?").arg(db::Database::quoteName(table)),
                 {index})
        .toString();
}

// The cost-centre catalog (qortest::addKostenstellen) in its window, shown
// and active while drin runs.
void imKostenstellenKatalog(qortest::Fixture& fx, const std::function<void(frmKatalog&)>& drin)
{
    qortest::addKostenstellen(fx);
    qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
    frmKatalog frm;
    frm.Init(QStringLiteral("Kostenstellen-Katalog"), QStringLiteral("Kostenstellen"), QStringLiteral("Kostenstelle"));
    qortest::whileShown(frm, false, [&](frmKatalog& w) {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        drin(w);
    });
}

QList<QVariantList> rowsNamed(qortest::Fixture& fx, const QString& text)
{
    return fx.db()->query(QStringLiteral("SELECT [FileAbove],[Katalog],[FileTyp] FROM [ProtokollKopf] WHERE [Text] = ?"),
                          {text});
}

}  // namespace

class TestLabelEdit : public QObject {
    Q_OBJECT

private slots:
    void init() { qortest::explorerRahmenEinrichten(); }
    void cleanup() { qortest::explorerRahmenAufraeumen(); }

    // ---- the main window's list and tree -------------------------------------

    // F2 on a folder row, a new name, Enter: the name is stored and the
    // folder is not opened. Escape keeps the old name; Tab ends the edit
    // without opening the next row's name.
    void mainListRenameWithTheKeyboard()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        ExplorerList* lv = m->lvListView;
        qortest::listFolder(m, QuotedKey(kRootProtok));
        QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Halle 1")));

        QTest::keyClick(lv, Qt::Key_F2);
        QVERIFY(lv->labelEditing());
        QVERIFY(typeAndEnd(lv, QStringLiteral("Pumpen"), Qt::Key_Return));
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Pumpen"));
        QCOMPARE(lv->Tag, QuotedKey(kRootProtok));   // not opened
        QCOMPARE(qortest::zeileNamens(lv, QStringLiteral("Pumpen")) != nullptr, true);
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Pumpen"));

        QTest::keyClick(lv, Qt::Key_F2);
        QVERIFY(typeAndEnd(lv, QStringLiteral("Verworfen"), Qt::Key_Escape));
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Pumpen"));
        QCOMPARE(lv->selectedItem()->text(0), QStringLiteral("Pumpen"));

        // Enter with no editor open opens the folder.
        QTest::keyClick(lv, Qt::Key_Return);
        QCOMPARE(lv->Tag, QuotedKey(kHalle));

        // Tab: stored, and no editor on the next row.
        QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Motor M1")));
        QTest::keyClick(lv, Qt::Key_F2);
        QVERIFY(typeAndEnd(lv, QStringLiteral("Motor M2"), Qt::Key_Tab));
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), QStringLiteral("0000000003")), QStringLiteral("Motor M2"));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(!lv->labelEditing());
        QCOMPARE(rec.count(), 0);
    }

    // An edit that ends with the name as it was says nothing and writes
    // nothing, in list and tree, also where a rename would be refused.
    void unchangedNameIsACancel()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("User"));
        ExplorerList* lv = m->lvListView;
        qortest::listFolder(m, QuotedKey(kHalle));
        QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Pumpe P1")));
        QTest::keyClick(lv, Qt::Key_F2);
        QVERIFY(typeAndEnd(lv, QStringLiteral("Pumpe P1"), Qt::Key_Return));
        // A template row, which a User may not rename: no refusal either.
        qortest::listFolder(m, QuotedKey(kRootKatalo));
        QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Vorlage Pumpe")));
        m->mnuFileEdit_Click();
        QVERIFY(typeAndEnd(lv, QStringLiteral("Vorlage Pumpe"), Qt::Key_Return));
        ExplorerTree* tv = m->tvTreeView;
        tv->selectNode(tv->node(QuotedKey(kHalle)));
        tv->setFocus();
        QTest::keyClick(tv, Qt::Key_F2);
        QVERIFY(typeAndEnd(tv, QStringLiteral("Halle 1"), Qt::Key_Return));
        QCOMPARE(rec.count(), 0);
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Halle 1"));
        // The next command finds the control that has the focus.
        QCOMPARE(m->activeControl(), ExplorerWindow::ActiveControl::Tree);
    }

    // A User's label editing is manual on a template; F2 still opens the
    // editor, and the rename refuses with its own message.
    void f2OnATemplateInManualMode()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("User"));
        qortest::listFolder(m, QuotedKey(kRootKatalo));
        QVERIFY(!m->lvListView->labelEdit());
        QVERIFY(!m->mnuFileEdit->isEnabled());
        QVERIFY(qortest::waehleZeile(m->lvListView, QStringLiteral("Vorlage Pumpe")));
        QTest::keyClick(m->lvListView, Qt::Key_F2);
        QVERIFY(m->lvListView->labelEditing());
        QVERIFY(typeAndEnd(m->lvListView, QStringLiteral("Vorlage Motor"), Qt::Key_Return));
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren")});
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), QStringLiteral("0000000004")),
                 QStringLiteral("Vorlage Pumpe"));
        QCOMPARE(qortest::zeileNamens(m->lvListView, QStringLiteral("Vorlage Pumpe")) != nullptr, true);
    }

    // The roots keep their names without a message, whatever was typed.
    void rootRenameIsCancelledSilently_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("other name") << "Anlage";
    }

    void rootRenameIsCancelledSilently()
    {
        QFETCH(QString, typed);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        ExplorerTree* tv = m->tvTreeView;
        tv->selectNode(tv->node(QuotedKey(kRootProtok)));
        tv->setFocus();
        QTest::keyClick(tv, Qt::Key_F2);
        QLineEdit* box = qortest::editorOf(tv);
        QVERIFY(box);
        box->clear();
        if (!typed.isEmpty()) QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!tv->labelEditing());
        QCOMPARE(rec.count(), 0);
        QCOMPARE(tv->node(QuotedKey(kRootProtok))->text(0), QStringLiteral("WI-Rundgang"));
    }

    // With a plant folder listed and the template root selected (by the
    // program, which selects without listing; a right click lists what it
    // selects), a new folder lands under the selected template root as a
    // template, a new component in the listed plant folder as plant.
    void newEntriesTakeTheFlagOfTheirBranch()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        qortest::listFolder(m, QuotedKey(kHalle));
        ExplorerTree* tv = m->tvTreeView;
        QTreeWidgetItem* standards = tv->node(QuotedKey(kRootKatalo));
        tv->selectNode(standards);
        QCOMPARE(m->lvListView->Tag, QuotedKey(kHalle));

        m->mnuFileNeuOrdner->trigger();
        QCOMPARE(rowsNamed(fx, QStringLiteral("Ordner")),
                 (QList<QVariantList>{{kRootKatalo, QStringLiteral("1"), QStringLiteral("O")}}));
        QCOMPARE(standards->childCount(), 1);
        QCOMPARE(standards->child(0)->text(0), QStringLiteral("Ordner"));

        m->mnuFileNeuProtokoll->trigger();
        QCOMPARE(rowsNamed(fx, QStringLiteral("File")), (QList<QVariantList>{{kHalle, QStringLiteral("0"), QStringLiteral("F")}}));
        QVERIFY(qortest::zeileNamens(m->lvListView, QStringLiteral("File")));

        // The other way round: the template root listed, a plant folder selected.
        qortest::listFolder(m, QuotedKey(kRootKatalo));
        tv->selectNode(tv->node(QuotedKey(kHalle)));
        m->mnuFileNeuOrdner->trigger();
        m->mnuFileNeuProtokoll->trigger();
        QCOMPARE(rowsNamed(fx, QStringLiteral("Ordner")).size(), 2);
        QVERIFY(rowsNamed(fx, QStringLiteral("Ordner")).contains(QVariantList{kHalle, QStringLiteral("0"), QStringLiteral("O")}));
        QVERIFY(rowsNamed(fx, QStringLiteral("File")).contains(QVariantList{kRootKatalo, QStringLiteral("1"), QStringLiteral("F")}));
        QCOMPARE(rec.count(), 0);
    }

    // ---- an empty name ----------------------------------------------------------------

    // The name cleared with the keyboard, then the edit ended as users end
    // it: Enter, Tab, a click into the other view (which moves the focus
    // there and lists or selects what it hits), Escape. The refusal comes
    // once, in the real message window answered by a click, after the editor
    // has closed; Escape says nothing. The old name stays in the table and in
    // the view, and the view renames on the next try.
    void emptyNameIsRefusedOnce_data()
    {
        QTest::addColumn<bool>("katalog");
        QTest::addColumn<bool>("baum");
        QTest::addColumn<QString>("ende");
        for (const bool katalog : {false, true})
            for (const bool baum : {false, true})
                for (const char* ende : {"Enter", "Tab", "Klick", "Esc", "Enter Enter", "Enter Tab", "Enter Esc", "Enter Klick"})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(katalog ? "Katalog" : "Hauptfenster"),
                                                      QLatin1String(baum ? "Baum" : "Liste"), QLatin1String(ende))))
                        << katalog << baum << QString::fromLatin1(ende);
    }

    void emptyNameIsRefusedOnce()
    {
        QFETCH(bool, katalog);
        QFETCH(bool, baum);
        QFETCH(QString, ende);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor")));
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::addWerkzeuge(fx);
        qortest::EchteMeldungen meldungen;
        // A second Enter on a catalog row asks for its properties.
        frmKatalogEigenschaften::setRunner([](frmKatalogEigenschaften&) {});
        const QString leer = QStringLiteral("Benennungen müssen mindestens 1 Zeichen lang sein");

        // The entry index of table, named name, is edited in view; the click
        // goes to klickZiel in the other view.
        const auto pruefe = [&](ExplorerWindow& w, const QString& table, KeyedItemView* view, KeyedItemView* andere,
                                const QString& index, const QString& name, QTreeWidgetItem* klickZiel) {
            QTreeWidgetItem* item = view->find(QuotedKey(index));
            QVERIFY(item);
            QCOMPARE(item->text(0), name);
            QTest::keyClick(view, Qt::Key_F2);
            const QPointer<QLineEdit> box = qortest::editorOf(view);
            QVERIFY(box && view->labelEditing());
            // Cleared as a user clears it: to the end, then Backspace over every character.
            QTest::keyClick(box, Qt::Key_End);
            for (int i = 0; i < name.size(); ++i) qortest::rueck(box);
            QCOMPARE(box->text(), QString());
            // Two keys in a row reach the editor before anything else runs,
            // as a quick hand (or a held Enter) gives them.
            for (const QString& taste : ende.split(QLatin1Char(' '))) {
                // To the editor while it is there, else where the focus is.
                QWidget* ziel = box ? static_cast<QWidget*>(box) : view;
                if (taste == QLatin1String("Enter")) {
                    qortest::enter(ziel);
                } else if (taste == QLatin1String("Tab")) {
                    qortest::tab(ziel);
                } else if (taste == QLatin1String("Esc")) {
                    qortest::esc(ziel);
                } else {
                    andere->scrollToItem(klickZiel);
                    QTest::mouseClick(andere->viewport(), Qt::LeftButton, {}, qortest::namensfeld(andere, klickZiel));
                }
            }
            const QStringList erwartet = ende == QLatin1String("Esc") ? QStringList{} : QStringList{leer};
            // The catalog window is modal itself: only a message window counts.
            const auto meldungOffen = [] { return msg::istMeldungsfenster(QApplication::activeModalWidget()); };
            QVERIFY(QTest::qWaitFor([&] { return meldungen.prompts.size() >= erwartet.size() && !view->labelEditing(); }));
            QVERIFY(QTest::qWaitFor([&] { return !meldungOffen(); }));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(!meldungOffen());
            QCOMPARE(meldungen.prompts, erwartet);
            QVERIFY(!view->labelEditing());
            QCOMPARE(textOf(fx, table, index), name);
            if (QTreeWidgetItem* jetzt = view->find(QuotedKey(index))) QCOMPARE(jetzt->text(0), name);
            QVERIFY(w.isVisible());

            // The view goes on: the same entry, a name typed, Enter (in the
            // window active again, as the desktop makes it after a message).
            if (QTreeWidgetItem* jetzt = view->find(QuotedKey(index))) {
                view->setCurrentItem(jetzt);
                jetzt->setSelected(true);
                qortest::fokus(view);
                QTest::keyClick(view, Qt::Key_F2);
                QVERIFY(typeAndEnd(view, name + QStringLiteral(" neu"), Qt::Key_Return));
                QCOMPARE(textOf(fx, table, index), name + QStringLiteral(" neu"));
                QCOMPARE(meldungen.prompts, erwartet);
            }
        };

        if (!katalog) {
            frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
            qortest::listFolder(m, QuotedKey(kRootProtok));
            ExplorerList* lv = m->lvListView;
            ExplorerTree* tv = m->tvTreeView;
            if (baum) {
                tv->selectNode(tv->node(QuotedKey(kHalle)));
                tv->setFocus();
                pruefe(*m, QStringLiteral("ProtokollKopf"), tv, lv, kHalle, QStringLiteral("Halle 1"),
                       qortest::zeileNamens(lv, QStringLiteral("Halle 1")));
            } else {
                QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Halle 1")));
                pruefe(*m, QStringLiteral("ProtokollKopf"), lv, tv, kHalle, QStringLiteral("Halle 1"),
                       tv->node(QuotedKey(kRootKatalo)));
            }
            return;
        }
        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            ExplorerList* lv = w.lvListView;
            ExplorerTree* tv = w.tvTreeView;
            QTreeWidgetItem* elektro = tv->node(QStringLiteral("\"0000000004\""));
            QVERIFY(elektro);
            if (baum) {
                for (QTreeWidgetItem* p = elektro->parent(); p; p = p->parent()) p->setExpanded(true);
                QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(elektro).center());
                QCOMPARE(lv->Tag, QStringLiteral("\"0000000004\""));
                pruefe(w, QStringLiteral("Material"), tv, lv, QStringLiteral("0000000004"), QStringLiteral("Elektro"),
                       qortest::zeileNamens(lv, QStringLiteral("Pruefer")));
            } else {
                QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Hammer")));
                for (QTreeWidgetItem* p = elektro->parent(); p; p = p->parent()) p->setExpanded(true);
                pruefe(w, QStringLiteral("Material"), lv, tv, QStringLiteral("0000000003"), QStringLiteral("Hammer"), elektro);
            }
        });
    }

    // ---- a refused rename ended by a click on another node -----------------------

    // F2 on the listed folder, the name emptied, then a click on another node
    // of the tree: the refusal comes up while the button is down, and the
    // hand lets go over the message. After its OK one folder is named
    // everywhere: the node highlighted is the folder listed, titled and
    // captioned, whose commands the menus offer, and the one a new entry
    // goes into.
    void refusedRenameEndedByAClickOnAnotherNode_data()
    {
        QTest::addColumn<bool>("katalog");
        QTest::newRow("Hauptfenster") << false;
        QTest::newRow("Kostenstellen") << true;
    }

    void refusedRenameEndedByAClickOnAnotherNode()
    {
        QFETCH(bool, katalog);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        const auto pruefe = [&](ExplorerWindow& w, const QString& ordner, const QString& anderer) {
            ExplorerTree* tv = w.tvTreeView;
            qortest::klickeKnoten(tv, tv->node(ordner));
            QCOMPARE(w.lvListView->Tag, ordner);
            QTest::keyClick(tv, Qt::Key_F2);
            const QPointer<QLineEdit> box = qortest::leereNamen(tv);
            QVERIFY(box && box->text().isEmpty());
            QTreeWidgetItem* ziel = tv->node(anderer);
            QVERIFY(ziel);
            qortest::klickeDurchsFenster(tv->viewport(), tv->visualItemRect(ziel).center());
            QVERIFY(QTest::qWaitFor([&] { return !meldungen.prompts.isEmpty() && !tv->labelEditing(); }));
            QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Benennungen müssen mindestens 1 Zeichen lang sein")});
            QTreeWidgetItem* markiert = tv->selectedNode();
            QVERIFY(markiert);
            QCOMPARE(tv->currentItem(), markiert);
            QCOMPARE(KeyedItemView::key(markiert), w.lvListView->Tag);
            QCOMPARE(w.lblTitle[1]->text(),
                     QStringLiteral("Inhalt von: '") + ExplorerTree::fullPath(markiert) + QLatin1Char('\''));
        };

        if (!katalog) {
            frmMain* m = qortest::openMainWindow(QStringLiteral("User"));
            pruefe(*m, QuotedKey(kHalle), QuotedKey(kRootKatalo));
            QTreeWidgetItem* markiert = m->tvTreeView->selectedNode();
            QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - ") + ExplorerTree::fullPath(markiert));
            // The menus offer what the user may do in the highlighted folder.
            const mainmenu::MenuState soll = mainmenu::UpdateMenuState(
                0, explorer::IsTemplateBranch(ExplorerTree::fullPath(markiert)), QStringLiteral("User"));
            for (auto it = soll.items.cbegin(); it != soll.items.cend(); ++it)
                if (QAction* a = m->menuItem(it.key())) QVERIFY2(a->isEnabled() == it.value(), qPrintable(it.key()));
            // "Anlegen Komponente" makes the new entry there.
            qortest::waehle(m, m->mnuFile, m->mnuFileNeuProtokoll);
            QVERIFY(qortest::keineMeldungOffen());
            QCOMPARE(rowsNamed(fx, QStringLiteral("File")),
                     (QList<QVariantList>{{StoredKey(m->lvListView->Tag), QStringLiteral("0"), QStringLiteral("F")}}));
            QCOMPARE(StoredKey(KeyedItemView::key(m->tvTreeView->selectedNode())), StoredKey(m->lvListView->Tag));
            return;
        }
        imKostenstellenKatalog(fx, [&](frmKatalog& w) {
            pruefe(w, QStringLiteral("\"0000000003\""), QStringLiteral("\"0000000006\""));
            // "Datei > Neu > Text": the new entry lands in the highlighted folder.
            const QString ordner = StoredKey(KeyedItemView::key(w.tvTreeView->selectedNode()));
            w.mnuFileNewText->trigger();
            QVERIFY(w.lvListView->labelEditing());
            qortest::esc(w.lvListView);
            QCOMPARE(fx.db()
                         ->scalar(QStringLiteral("SELECT [FileAbove] FROM [Kostenstellen] WHERE [Text] = 'File'"))
                         .toString(),
                     ordner);
        });
    }

    // ---- a command while a name editor is open -----------------------------------

    // F2, the name emptied, then a command that asks: the toolbar's
    // "Löschen", the same in the menu, "Datei > Löschen" of a catalog. The
    // edit ends and its refusal comes first; the command's question follows
    // it, never inside it; "Nein" keeps everything.
    void commandWhileTheNameEditorIsOpen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Symbolleiste") << "Symbolleiste";
        QTest::newRow("Menü") << "Menü";
        QTest::newRow("Katalog") << "Katalog";
    }

    void commandWhileTheNameEditorIsOpen()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbOK, vbNo});
        const QStringList erwartet{QStringLiteral("Benennungen müssen mindestens 1 Zeichen lang sein"),
                                   QStringLiteral("Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?")};
        const auto pruefe = [&](ExplorerWindow& w, const std::function<void()>& befehl) {
            ExplorerList* lv = w.lvListView;
            QTest::keyClick(lv, Qt::Key_F2);
            QVERIFY(lv->labelEditing());
            QVERIFY(qortest::leereNamen(lv));
            const qortest::Gleichzeitig gleichzeitig;
            befehl();
            QVERIFY(QTest::qWaitFor([&] { return meldungen.prompts.size() >= 2; }));
            QVERIFY(QTest::qWaitFor([] { return !msg::istMeldungsfenster(QApplication::activeModalWidget()); }));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, erwartet);
            QCOMPARE(gleichzeitig.hoechstens, 1);
            QVERIFY(!lv->labelEditing());
        };

        if (weg != QLatin1String("Katalog")) {
            frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
            QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
            // Not the first row, which is selected already: a click on it
            // would open its name by itself a moment later.
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
            pruefe(*m, [&] {
                if (weg == QStringLiteral("Menü")) {
                    qortest::waehle(m, m->mnuFile, m->mnuFileDelete);
                    return;
                }
                QWidget* b = m->Toolbar->widgetForAction(m->toolbarButton(QString::fromUtf8("löschen")));
                QTest::mouseClick(b, Qt::LeftButton);
            });
            QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), QStringLiteral("0000000002")), QStringLiteral("Pumpe P1"));
            QVERIFY(qortest::zeileNamens(m->lvListView, QStringLiteral("Pumpe P1")));
            return;
        }
        imKostenstellenKatalog(fx, [&](frmKatalog& w) {
            qortest::klickeKnoten(w.tvTreeView, w.tvTreeView->node(QStringLiteral("\"0000000001\"")));
            QVERIFY(qortest::waehleZeile(w.lvListView, QStringLiteral("K-100")));
            pruefe(w, [&] { qortest::waehle(w.menuBar(), w.mnuFile, w.mnuFileDelete); });
            QCOMPARE(textOf(fx, QStringLiteral("Kostenstellen"), QStringLiteral("0000000002")), QStringLiteral("K-100"));
        });
    }

    // ---- toolbar and menu --------------------------------------------------------

    // Every toolbar button is enabled exactly when its menu item is, in every
    // view and for every level, after view changes and selections alike.
    void toolbarFollowsTheMenu_data()
    {
        QTest::addColumn<QString>("level");
        for (const char* level : {"Administrator", "Master", "User", "Auswerter", "Werker"})
            QTest::newRow(level) << QString::fromLatin1(level);
    }

    void toolbarFollowsTheMenu()
    {
        QFETCH(QString, level);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(level);
        const auto check = [m](const char* where) {
            int buttons = 0;
            for (QAction* b : m->Toolbar->actions()) {
                const QString key = b->data().toString();
                if (key.isEmpty()) continue;
                ++buttons;
                QAction* item = m->menuItem(mainmenu::MenuState::toolbarMenuItem(key));
                QVERIFY2(item, qPrintable(key));
                QVERIFY2(b->isEnabled() == item->isEnabled(), qPrintable(key + QLatin1String(" in ") + where));
                // What the user sees on the button.
                QWidget* w = m->Toolbar->widgetForAction(b);
                QVERIFY2(w && w->isEnabled() == item->isEnabled(), qPrintable(key + QLatin1String(" shown in ") + where));
            }
            QCOMPARE(buttons, 21);
            // Popup items of the same command follow too.
            QCOMPARE(m->mnuPopUpLv1Delete->isEnabled(), m->mnuFileDelete->isEnabled());
            QCOMPARE(m->mnuPopUpTvPaste->isEnabled(), m->mnuEditPaste->isEnabled());
        };
        for (int mode : {0, 1, 2, 3, 0}) {
            m->mnuViewMode_Click(mode);
            check(qPrintable(QStringLiteral("view %1").arg(mode)));
        }
        qortest::listFolder(m, QuotedKey(kRootKatalo));
        check("template branch");
        qortest::listFolder(m, QuotedKey(kHalle));
        check("plant folder");
        QVERIFY(qortest::waehleZeile(m->lvListView, QStringLiteral("Pumpe P1")));
        check("row selected");

        // On a plant row only the restricted levels find "löschen" disabled.
        QCOMPARE(m->toolbarButton(QString::fromUtf8("löschen"))->isEnabled(),
                 level != QLatin1String("Auswerter") && level != QLatin1String("Werker"));
    }

    // Renaming the listed folder in place in the tree (a click on it, F2, the
    // new name, Enter) renames the list's title at once, and in the main
    // window its caption; in a catalog window the same.
    void renamingTheListedFolderRetitlesTheList()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::addWerkzeuge(fx);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("User"));
        ExplorerTree* tv = m->tvTreeView;
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QCOMPARE(m->lvListView->Tag, QuotedKey(kHalle));
        QCOMPARE(QApplication::focusWidget(), tv);
        QTest::keyClick(tv, Qt::Key_F2);
        QVERIFY(typeAndEnd(tv, QStringLiteral("Pumpenhalle"), Qt::Key_Return));
        QCOMPARE(textOf(fx, QStringLiteral("ProtokollKopf"), kHalle), QStringLiteral("Pumpenhalle"));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Pumpenhalle"));
        QCOMPARE(m->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang\\Pumpenhalle'"));
        delete m;

        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerTree* ktv = w.tvTreeView;
            QTreeWidgetItem* elektro = ktv->node(QStringLiteral("\"0000000004\""));
            QVERIFY(elektro);
            for (QTreeWidgetItem* p = elektro->parent(); p; p = p->parent()) p->setExpanded(true);
            QTest::mouseClick(ktv->viewport(), Qt::LeftButton, {}, ktv->visualItemRect(elektro).center());
            QCOMPARE(w.lvListView->Tag, QStringLiteral("\"0000000004\""));
            QCOMPARE(w.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Werkzeuge\\Elektro'"));
            QTest::keyClick(ktv, Qt::Key_F2);
            QVERIFY(typeAndEnd(ktv, QStringLiteral("Elektrik"), Qt::Key_Return));
            QCOMPARE(textOf(fx, QStringLiteral("Material"), QStringLiteral("0000000004")), QStringLiteral("Elektrik"));
            QCOMPARE(w.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Werkzeuge\\Elektrik'"));
        });
        QCOMPARE(rec.count(), 0);
    }

    // ---- the catalog window ---------------------------------------------------------

    // F2, a new name, Enter: stored, no property dialog; Escape keeps the name;
    // the editor that "Neu > Text" opens ends on the first Enter as well.
    void catalogRenameWithTheKeyboard()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::loginAs(QStringLiteral("Admin"), QStringLiteral("Administrator"));
        qortest::addWerkzeuge(fx);
        int dialogs = 0;
        frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften&) { ++dialogs; });
        frmKatalog frm;
        frm.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerList* lv = w.lvListView;
            QVERIFY(qortest::waehleZeile(lv, QStringLiteral("Hammer")));
            QTest::keyClick(lv, Qt::Key_F2);
            QVERIFY(typeAndEnd(lv, QString::fromUtf8("Sichtprüfung"), Qt::Key_Return));
            QCOMPARE(textOf(fx, QStringLiteral("Material"), QStringLiteral("0000000003")), QString::fromUtf8("Sichtprüfung"));
            QCOMPARE(dialogs, 0);

            QTest::keyClick(lv, Qt::Key_F2);
            QVERIFY(typeAndEnd(lv, QStringLiteral("Meißel"), Qt::Key_Escape));
            QCOMPARE(textOf(fx, QStringLiteral("Material"), QStringLiteral("0000000003")), QString::fromUtf8("Sichtprüfung"));

            w.mnuFileNewText_Click();
            QVERIFY(lv->labelEditing());
            QVERIFY(typeAndEnd(lv, QStringLiteral("Feile"), Qt::Key_Return));
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [Material] WHERE [Text] = 'Feile'")).toInt(), 1);
            QCOMPARE(dialogs, 0);

            // Unchanged: nothing said.
            QTest::keyClick(lv, Qt::Key_F2);
            QVERIFY(typeAndEnd(lv, QStringLiteral("Feile"), Qt::Key_Return));

            // Enter with no editor open: the property dialog of the entry.
            QTest::keyClick(lv, Qt::Key_Return);
            QCOMPARE(dialogs, 1);
        });
        QCOMPARE(rec.count(), 0);
    }
};

QOR_TEST_MAIN(TestLabelEdit)
#include "tst_labeledit.moc"
