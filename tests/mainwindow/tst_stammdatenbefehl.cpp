// The main window's master-data command: which dialog opens (or which refusal
// is shown) by user level, entry and selection, through menu, popup, toolbar
// and F8; and the list row and tree node showing the stored values afterwards.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/stammdaten.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/testsupport.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");

frmMain* openMain(const QString& level)
{
    return qortest::openMainWindow(level);
}

using qortest::listFolder;
using qortest::selectRows;

QTreeWidgetItem* row(frmMain* m, const QString& text)
{
    for (int i = 0; i < m->lvListView->itemCount(); ++i)
        if (m->lvListView->itemAt(i)->text(0) == text) return m->lvListView->itemAt(i);
    return nullptr;
}

}  // namespace

class TestStammdatenBefehl : public QObject {
    Q_OBJECT

    QString opened_;   // "single", "mass" or ""

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0, 3, 8};   // Kostenstelle, Hersteller
        opened_.clear();
        frmProtokollKopf::setRunner([this](frmProtokollKopf& d) {
            opened_ = QStringLiteral("single");
            d.cmdCancle_Click();
        });
        frmProtokollKopfMassen::setRunner([this](frmProtokollKopfMassen& d) {
            opened_ = QStringLiteral("mass");
            d.cmdCancle_Click();
        });
    }

    void cleanup()
    {
        frmProtokollKopf::setRunner({});
        frmProtokollKopfMassen::setRunner({});
        delete frmMain::instance();
    }

    void commandTable_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("target");   // plant, template, root, several
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        const QString refused = stammdaten::textNichtBerechtigt();
        const QString root = QStringLiteral("'WI-Rundgang' und 'Standards' besitzen keine Stammdaten ");
        for (const char* level : {"Administrator", "Master", "User", "Werker(Elektro)", "Auswerter"}) {
            const QString l = QLatin1String(level);
            const bool all = l == QLatin1String("Administrator") || l == QLatin1String("Master");
            const bool user = l == QLatin1String("User");
            QTest::addRow("%s plant", level) << l << "plant" << (all || user ? "single" : "") << (all || user ? "" : refused);
            QTest::addRow("%s template", level) << l << "template" << (all ? "single" : "") << (all ? "" : refused);
            QTest::addRow("%s root", level) << l << "root" << "" << root;
            // Several rows: the mass change, refused before it opens to a level that may change nothing.
            QTest::addRow("%s several", level) << l << "several" << (all || user ? "mass" : "") << (all || user ? "" : refused);
        }
    }

    void commandTable()
    {
        QFETCH(QString, level);
        QFETCH(QString, target);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(level);
        if (target == QLatin1String("plant")) {
            listFolder(m, QuotedKey(kHalle));
            selectRows(m, {QStringLiteral("Motor M1")});
            m->Form_KeyDown(Qt::Key_F8);
        } else if (target == QLatin1String("template")) {
            listFolder(m, QuotedKey(kRootKatalo));
            selectRows(m, {QStringLiteral("Vorlage Pumpe")});
            m->mnuPopUpLv1Eigenschaften_Click();
        } else if (target == QLatin1String("root")) {
            listFolder(m, QuotedKey(kRootKatalo));
            m->tvTreeView->setFocus();
            m->mnuPopUpTvEigenschaften_Click();
        } else {
            listFolder(m, QuotedKey(kHalle));
            selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
            m->Toolbar_ButtonClick(m->toolbarButton(QStringLiteral("Eigenschaften")));
        }
        QCOMPARE(opened_, opened);
        QCOMPARE(rec.last(), message);
        if (opened == QLatin1String("single")) QCOMPARE(m->statusText(), QStringLiteral("Verändere Stammdaten"));
    }

    void okShowsTheStoredValuesInRowAndNode()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Master"));
        QVERIFY(m->mnuFileEigenschaften->isEnabled());
        QVERIFY(m->toolbarButton(QStringLiteral("Eigenschaften"))->isEnabled());
        listFolder(m, QuotedKey(kRootProtok));
        selectRows(m, {QStringLiteral("Halle 1")});
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Halle A"));
            d.dbcKostenstelle->setEditText(QStringLiteral("K 4711"));
            d.cmdOk_Click();
        });
        m->mnuFileEigenschaften_Click();
        QTreeWidgetItem* item = row(m, QStringLiteral("Halle A"));
        QVERIFY(item);
        QCOMPARE(item->text(1), QStringLiteral("K 4711"));
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Halle A"));

        // The mass change: every selected row shows its stored values.
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        rec.answer({vbYes});
        frmProtokollKopfMassen::setRunner([](frmProtokollKopfMassen& d) {
            d.dbcHersteller->setEditText(QStringLiteral("ACME"));
            d.dbcKostenstelle->setEditText(QStringLiteral(" "));
            d.cmdOk_Click();
        });
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'alt'"));
        m->DataProtokollKopf.refresh();
        row(m, QStringLiteral("Pumpe P1"))->setText(1, QStringLiteral("alt"));
        m->mnuFileEigenschaften_Click();
        for (const char* t : {"Motor M1", "Pumpe P1"}) {
            QCOMPARE(row(m, QLatin1String(t))->text(2), QStringLiteral("ACME"));
            QCOMPARE(row(m, QLatin1String(t))->text(1), QString());
        }
    }

    void newEntryCancelledGoesAgain()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Administrator"));
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Pumpe P1")});
        QString presetName;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            presetName = d.dbcBenennung->currentText();
            d.cmdCancle_Click();
        });
        m->mnuFileNeuOrdner_Click();
        QCOMPARE(presetName, QStringLiteral("Ordner"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf]")).toInt(), 5);
        QCOMPARE(m->lvListView->itemCount(), 2);
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->childCount(), 0);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt(), 2);

        // A folder made in the tree's selected folder, which the list does not
        // show: the dialog is for the new folder, and Cancel takes only it.
        QTreeWidgetItem* standards = m->tvTreeView->node(QuotedKey(kRootKatalo));
        m->tvTreeView->selectNode(standards);
        presetName.clear();
        m->mnuFileNeuOrdner_Click();
        QCOMPARE(presetName, QStringLiteral("Ordner"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf]")).toInt(), 5);
        QCOMPARE(standards->childCount(), 0);
        QCOMPARE(m->lvListView->itemCount(), 2);
        QVERIFY(row(m, QStringLiteral("Pumpe P1")));
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Pumpe P1")});

        // Saved: the new component keeps the name typed and is listed with it.
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Lüfter"));
            d.txtIdentNr->setText(QStringLiteral("L-1"));
            d.cmdOk_Click();
        });
        m->mnuFileNeuProtokoll_Click();
        QVERIFY(row(m, QStringLiteral("Lüfter")));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [IdentNr] FROM [ProtokollKopf] WHERE [Text] = ?"),
                                 {QStringLiteral("Lüfter")}).toString(),
                 QStringLiteral("L-1"));
    }
};

QTEST_MAIN(TestStammdatenBefehl)
#include "tst_stammdatenbefehl.moc"
