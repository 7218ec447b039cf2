// The main window's editing commands reach the explorer operations, through
// menus, toolbar and keys alike, and the menu state follows the user's level;
// the catalog windows' commands reach their operations too.
#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/frmKatalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Lists the folder "Halle 1" of the sample plant and selects one of its rows.
QTreeWidgetItem* selectInHalle(frmMain* m, const QString& text)
{
    // Lists the folder with the quoted key 0000000001, the form the tree's node keys take, and
    // returns its row whose text matches; callers check the result with QVERIFY, so a row that is
    // not there fails the test.
    qortest::listFolder(m, QuotedKey(QStringLiteral("0000000001")));
    return qortest::waehleZeile(m->lvListView, text);
}

int countNamed(qortest::Fixture& fx, const QString& text)
{
    // Counts header rows whose text matches exactly; the tests use it to see that a paste adds
    // exactly one copy and a delete removes it again.
    return fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] = ?"), {text}).toInt();
}

}  // namespace

class TestMainEditing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, so each test starts from
    // the same explorer frame and leaves it torn down.
    void init() { qortest::explorerRahmenEinrichten(); }
    void cleanup() { qortest::explorerRahmenAufraeumen(); }

    void administratorCopiesPastesAndDeletes()
    {
        // SampleRows gives the database the sample plant these tests select and count in.
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(selectInHalle(m, QStringLiteral("Motor M1")));
        // With a row selected, an Administrator gets paste, delete and properties enabled; the
        // restricted levels below get delete and paste disabled.
        QVERIFY(m->mnuEditPaste->isEnabled());
        QVERIFY(m->mnuFileDelete->isEnabled());
        QVERIFY(m->mnuFileEigenschaften->isEnabled());

        m->mnuEditCopy_Click();
        // Pasting a copy into the folder it came from gives the copy the name with "(2)" added,
        // and exactly one such row.
        m->mnuEditPaste_Click();
        QCOMPARE(countNamed(fx, QStringLiteral("Motor M1(2)")), 1);

        QVERIFY(selectInHalle(m, QStringLiteral("Motor M1(2)")));
        // The delete asks a question first; the queued Yes lets it go through.
        rec.answer({vbYes});
        // The toolbar button with the key "löschen" drives the same delete as the menu.
        m->Toolbar_ButtonClick(m->toolbarButton(QString::fromUtf8("löschen")));
        QCOMPARE(countNamed(fx, QStringLiteral("Motor M1(2)")), 0);
        // The original is still there, so the delete removed only the selected copy.
        QCOMPARE(countNamed(fx, QStringLiteral("Motor M1")), 1);
    }

    void newFolderAndRenameByTheAfterEditStep()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        // A Master may create folders; the new folder goes under the listed folder.
        frmMain* m = qortest::openMainWindow(QStringLiteral("Master"));
        selectInHalle(m, QStringLiteral("Pumpe P1"));
        m->mnuFileNeuOrdner_Click();
        const int created = fx.db()
                                ->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [FileAbove] = ? AND "
                                                        "[FileTyp] = 'O'"),
                                         {QStringLiteral("0000000001")})
                                .toInt();
        // Exactly one folder row ('O') under 0000000001 after the new folder, so the sample plant
        // had none there before.
        QCOMPARE(created, 1);

        // F2 opens the name for editing; ending the edit hands it to the rename.
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m, qortest::kWarteGrenzeMs));
        QVERIFY(selectInHalle(m, QStringLiteral("Pumpe P1")));
        // The window's key handler is called directly with F2, as a key press on the form would
        // reach it.
        m->Form_KeyDown(Qt::Key_F2);
        // The name editor is a QLineEdit opened inside the list.
        auto* editor = m->lvListView->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Pumpe P2"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE polls, since the rename may run only after the event loop has handled the
        // end of the edit.
        QTRY_COMPARE(countNamed(fx, QStringLiteral("Pumpe P2")), 1);
        QCOMPARE(countNamed(fx, QStringLiteral("Pumpe P1")), 0);
    }

    void restrictedLevelsChangeNothingThroughToolbarOrMenu_data()
    {
        QTest::addColumn<QString>("level");
        // Each row opens the main window at one restricted level; both must be refused the same
        // way.
        QTest::newRow("Werker") << "Werker(Elektro)";
        QTest::newRow("Auswerter") << "Auswerter";
    }

    void restrictedLevelsChangeNothingThroughToolbarOrMenu()
    {
        QFETCH(QString, level);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(level);
        QVERIFY(selectInHalle(m, QStringLiteral("Motor M1")));
        QVERIFY(!m->mnuFileDelete->isEnabled());
        QVERIFY(!m->mnuEditPaste->isEnabled());

        // Pressed anyway (a shortcut, a button enabled by mistake): refused inside.
        m->Toolbar_ButtonClick(m->toolbarButton(QStringLiteral("ausschneiden")));
        QTreeWidgetItem* halle2 = m->tvTreeView->node(QuotedKey(QStringLiteral("0000000001")));
        // A folder is selected in the tree so the paste and the new folder have a target.
        m->tvTreeView->selectNode(halle2);
        // Two Yes answers are queued, so any question a refused command might ask would be
        // accepted; the checks show nothing changes even then.
        rec.answer({vbYes, vbYes});
        m->mnuEditPaste_Click();
        m->mnuFileDelete_Click();
        m->mnuFileNeuOrdner_Click();
        // Still five header rows: no paste, delete or new folder reached the database.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf]")).toInt(), 5);
        // Motor M1 is still under 0000000001, so the refused cut moved nothing.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [FileAbove] FROM [ProtokollKopf] WHERE [Text] = 'Motor M1'")).toString(),
                 QStringLiteral("0000000001"));
    }

    void catalogWindowCommandsReachTheirOperations()
    {
        // An empty fixture: the catalog table starts without folders, so one new folder counts 1.
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        // The main window is opened only for what opening it does; the test itself works on
        // frmKatalogGewerk.
        Q_UNUSED(m);
        QVERIFY(frmKatalogGewerk);
        // The catalog window's new-folder command must add one folder row ('O') to [Gewerke].
        frmKatalogGewerk->mnuFileNewOrdner_Click();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [Gewerke] WHERE [FileTyp] = 'O'")).toInt(), 1);
    }
};

QTEST_MAIN(TestMainEditing)
#include "tst_mainediting.moc"
