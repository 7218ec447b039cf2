// The search views: the filters of the search (without a window), then the
// main window's view switching, refresh, empty results, a failed search and
// the way from a hit back to its folder.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "db/textcompare.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/suche.h"
#include "protocols/frmProtokollKopf.h"
#include "core/messages.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/support/testsupport.h"

using namespace mainwindow::suche;

namespace {

// Components with names and field values for the filters; a folder whose
// name would match every name filter; templates.
//   Halle (folder, 0000000001)
//     Pumpe, PUMPE, Pumpenhaus, Die Pumpe, ÜBERLAUF, O'Brien, Ventil 7
//   Pumpe (folder, 0000000002)
//   Vorlagen (folder below Standards, 0000000003)
//     Pumpe (template), Pumpe X (template)
void addSearchPlant(qortest::Fixture& fx)
{
    const QString plant = QStringLiteral("ROOTProtok");
    fx.addKopf(QStringLiteral("0000000001"), plant, QStringLiteral("O"), QStringLiteral("Halle"));
    fx.addKopf(QStringLiteral("0000000002"), plant, QStringLiteral("O"), QStringLiteral("Pumpe"));
    fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("ROOTKatalo"), QStringLiteral("O"), QStringLiteral("Vorlagen"),
               QStringLiteral("1"));
    const QStringList names{QStringLiteral("Pumpe"),     QStringLiteral("PUMPE"),    QStringLiteral("Pumpenhaus"),
                            QStringLiteral("Die Pumpe"), QStringLiteral("ÜBERLAUF"), QStringLiteral("O'Brien"),
                            QStringLiteral("Ventil 7")};
    const QStringList kst{QStringLiteral("4711"), QStringLiteral("4712"), QStringLiteral("5000"), QStringLiteral("4711"),
                          QString(),            QStringLiteral("47"),   QStringLiteral("[x]")};
    for (int i = 0; i < names.size(); ++i) {
        const QString index = QStringLiteral("00000001%1").arg(i, 2, 10, QLatin1Char('0'));
        fx.addKopf(index, QStringLiteral("0000000001"), QStringLiteral("F"), names[i]);
        if (!kst[i].isEmpty())
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = ? WHERE [FileIndex] = ?"),
                             {kst[i], index});
    }
    fx.addKopf(QStringLiteral("0000000201"), QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("Pumpe"),
               QStringLiteral("1"));
    fx.addKopf(QStringLiteral("0000000202"), QStringLiteral("0000000003"), QStringLiteral("F"), QStringLiteral("Pumpe X"),
               QStringLiteral("1"));
}

QStringList hits(qortest::Fixture& fx, int mode, const QStringList& boxes, const QVector<int>& columns)
{
    db::Recordset rs = RunSearch(fx.db(), BuildSearchQuery(mode, boxes, columns));
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("Text"));
    return out;
}

// Box texts with the name box and the box of Kostenstelle (3).
QStringList boxes(const QString& name, const QString& kostenstelle = QString())
{
    QStringList b(kBoxCount);
    b[0] = name;
    b[3] = kostenstelle;
    return b;
}

frmMain* openMain(int mode, const QString& path = QString())
{
    frmLogin::UserName = QStringLiteral("meier");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    SaveSetting(frmMain::settingsSection(), QStringLiteral("MainMode"), QString::number(mode));
    SaveSetting(frmMain::settingsSection(), QStringLiteral("MainWindowState"), QStringLiteral("0"));
    if (!path.isEmpty()) SaveSetting(frmMain::settingsSection(), QStringLiteral("Pfad"), path);
    frmMain::setStartPauseForTests(false);
    frmMain* m = frmMain::Show();
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not exposed");
    return m;
}

using qortest::names;

using qortest::selectedNames;

}  // namespace

class TestSuche : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0, 3, 4};
    }

    void cleanup() { delete frmMain::instance(); }

    // --- The search without a window -----------------------------------------------

    void filters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kst");
        QTest::addColumn<QStringList>("expected");
        const QStringList plant{QStringLiteral("Die Pumpe"), QStringLiteral("O'Brien"), QStringLiteral("Pumpe"),
                                QStringLiteral("PUMPE"),     QStringLiteral("Pumpenhaus"), QStringLiteral("ÜBERLAUF"),
                                QStringLiteral("Ventil 7")};
        QTest::newRow("star ignored") << 2 << "*" << "" << plant;
        QTest::newRow("empty ignored") << 2 << "" << "" << plant;
        QTest::newRow("blank star ignored") << 2 << " * " << "   " << plant;
        QTest::newRow("whole value, any case") << 2 << "pumpe" << "" << QStringList{"Pumpe", "PUMPE"};
        QTest::newRow("prefix") << 2 << "pumpe*" << "" << QStringList{"Pumpe", "PUMPE", "Pumpenhaus"};
        QTest::newRow("umlaut prefix") << 2 << "über*" << "" << QStringList{"ÜBERLAUF"};
        QTest::newRow("apostrophe") << 2 << "o'brien" << "" << QStringList{"O'Brien"};
        QTest::newRow("untrimmed text") << 2 << " pumpe" << "" << QStringList{};
        QTest::newRow("one character") << 2 << "pump?" << "" << QStringList{"Pumpe", "PUMPE"};
        QTest::newRow("digit") << 2 << "ventil #" << "" << QStringList{"Ventil 7"};
        QTest::newRow("set") << 2 << "[dp]*" << "" << QStringList{"Die Pumpe", "Pumpe", "PUMPE", "Pumpenhaus"};
        QTest::newRow("two filters") << 2 << "*pumpe" << "47*" << QStringList{"Die Pumpe", "Pumpe", "PUMPE"};
        QTest::newRow("field whole value") << 2 << "" << "47" << QStringList{"O'Brien"};
        QTest::newRow("field set as text") << 2 << "" << "[[]x]" << QStringList{"Ventil 7"};
        QTest::newRow("plant and templates") << 1 << "pumpe" << "" << QStringList{"Pumpe", "PUMPE", "Pumpe"};
        QTest::newRow("templates only") << 3 << "pumpe*" << "" << QStringList{"Pumpe", "Pumpe X"};
        QTest::newRow("no hits") << 3 << "ventil*" << "" << QStringList{};
    }

    void filters()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, kst);
        QFETCH(QStringList, expected);
        // Hits come by name; equal names in any order among themselves.
        QStringList got = hits(fx, mode, boxes(name, kst), intKopfIndex);
        for (int i = 1; i < got.size(); ++i) QVERIFY(db::compareText(got[i - 1], got[i]) <= 0);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    void queryOnlyBindsValuesAndKnownFields()
    {
        // A field box counts only when its field is a shown column; its text
        // is bound, never spliced into the query.
        QStringList b(kBoxCount);
        b[0] = QStringLiteral("a'; DROP TABLE x; --");
        b[3] = QStringLiteral("47*");
        b[5] = QStringLiteral("nicht gezeigt");
        const SearchQuery q = BuildSearchQuery(2, b, {0, 3, 99, -1});
        QCOMPARE(q.sql, QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileTyp] = ? AND [Katalog] = ? AND "
                                       "UCASE([Text]) LIKE UCASE(?) AND UCASE([Kostenstelle]) LIKE UCASE(?) "
                                       "ORDER BY [Text]"));
        QCOMPARE(q.params, (QVariantList{QStringLiteral("F"), QStringLiteral("0"), b[0], b[3]}));
        QVERIFY(!FilterSet(QStringLiteral(" * ")) && !FilterSet(QStringLiteral("  ")) && FilterSet(QStringLiteral("**")));
        QCOMPARE(BoxField(0), QStringLiteral("Text"));
        QCOMPARE(BoxField(10), QStringLiteral("WIVerantwortlicher"));
        QCOMPARE(BoxField(19), QString());
    }

    void malformedPatternRaisesBeforeAnyRow()
    {
        qortest::Fixture fx;   // no rows: the comparison would never run
        for (const QString& bad : {QStringLiteral("["), QStringLiteral("ab[c"), QStringLiteral("[]")}) {
            try {
                hits(fx, 1, boxes(bad), intKopfIndex);
                QFAIL(qPrintable(QStringLiteral("no error for ") + bad));
            } catch (const db::DbError& e) {
                QCOMPARE(e.number(), int(db::errSyntaxInExpression));
            }
        }
    }

    // --- The main window's views ---------------------------------------------------

    // Keys reach an editable box itself (its line edit passes the focus on to
    // it), not the line edit: Enter typed there searches as well.
    void enterTypedIntoTheBoxSearches()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        frmMain* m = openMain(0);
        m->mnuViewMode_Click(1);
        QComboBox* box = m->dbcParameter[0];
        QCOMPARE(box->lineEdit()->focusProxy(), box);
        // A typed filter is used as typed: "Ven" completes to nothing, and
        // "pumpe*" stays a prefix search.
        QTest::keyClicks(box, QStringLiteral("Ven"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("Ven"));
        QCOMPARE(m->lvListView->topLevelItemCount(), 0);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("pumpe*"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("pumpe*"));
        QCOMPARE(m->lvListView->topLevelItemCount(), 5);   // Pumpe, PUMPE, Pumpenhaus and two templates
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("Ven*"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(names(m->lvListView), QStringList{QStringLiteral("Ventil 7")});
        box->setEditText(QStringLiteral("gibt es nicht"));
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(m->lvListView->topLevelItemCount(), 0);
    }

    void searchViewListsHitsAndStatus()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        frmMain* m = openMain(3);
        ExplorerList* lv = m->lvListView;
        QCOMPARE(names(lv), (QStringList{QStringLiteral("Pumpe"), QStringLiteral("Pumpe X")}));
        QCOMPARE(selectedNames(lv), QStringList{QStringLiteral("Pumpe")});
        QCOMPARE(m->statusText(), QStringLiteral("2 Einträge gefunden."));
        QCOMPARE(strKomponentenPfad, QStringLiteral("Standards\\Vorlagen"));

        // Enter in the name box searches; nothing matches: empty list, nothing selected.
        m->dbcParameter[0]->setEditText(QStringLiteral("gibt es nicht"));
        QTest::keyClick(m->dbcParameter[0]->lineEdit(), Qt::Key_Return);
        QCOMPARE(lv->topLevelItemCount(), 0);
        QVERIFY(lv->selectedItems().isEmpty());
        QCOMPARE(m->statusText(), QStringLiteral("0 Einträge gefunden."));
        QVERIFY(lv->isVisible());

        // A box whose field is not a shown column takes no part.
        m->dbcParameter[0]->setEditText(QString());
        m->dbcParameter[9]->setEditText(QStringLiteral("nichts"));
        m->mnuViewRefresh_Click();
        QCOMPARE(lv->topLevelItemCount(), 2);

        // "A&lle" empties the name box and the shown fields' boxes only.
        m->dbcParameter[0]->setEditText(QStringLiteral("x*"));
        m->dbcParameter[3]->setEditText(QStringLiteral("1*"));
        m->cmdAlleOptionenLoeschen->click();
        QCOMPARE(m->dbcParameter[0]->currentText(), QString());
        QCOMPARE(m->dbcParameter[3]->currentText(), QString());
        QCOMPARE(m->dbcParameter[9]->currentText(), QStringLiteral("nichts"));
        QCOMPARE(lv->topLevelItemCount(), 2);
    }

    // A stored change that takes the entry out of the search's filter is no
    // failure: the dialog closes, the search runs again, no error message,
    // and the next change of another entry works as well.
    void aChangeLeavingTheFilterRunsTheSearchAgain()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        qortest::MessageRecorder rec;
        rec.answer({vbYes, vbYes});   // identification numbers left empty
        frmMain* m = openMain(0);
        m->mnuViewMode_Click(1);
        ExplorerList* lv = m->lvListView;
        m->dbcParameter[3]->setEditText(QStringLiteral("4711"));
        QTest::keyClick(m->dbcParameter[3], Qt::Key_Return);
        QCOMPARE(names(lv), (QStringList{QStringLiteral("Die Pumpe"), QStringLiteral("Pumpe")}));
        QString tag;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.dbcKostenstelle->setEditText(QStringLiteral("9999"));
            d.cmdOk_Click();
            tag = d.Tag;
        });
        for (const QString& name : {QStringLiteral("Pumpe"), QStringLiteral("Die Pumpe")}) {
            for (int i = 0; i < lv->itemCount(); ++i)
                if (lv->itemAt(i)->text(0) == name) {
                    lv->clearSelection();
                    lv->setCurrentItem(lv->itemAt(i));
                    lv->itemAt(i)->setSelected(true);
                }
            lv->setFocus();
            m->mnuFileEigenschaften_Click();
            QCOMPARE(tag, QStringLiteral("OK"));
            QVERIFY(!names(lv).contains(name));
        }
        frmProtokollKopf::setRunner({});
        for (const QString& p : rec.prompts()) QVERIFY2(!p.contains(QLatin1String("Fehler")), qPrintable(p));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [Kostenstelle] = '9999'")).toInt(), 2);
        QCOMPARE(lv->topLevelItemCount(), 0);
    }

    void switchingViews()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        frmMain* m = openMain(0, qortest::q(QStringLiteral("0000000001")));
        ExplorerList* lv = m->lvListView;
        QCOMPARE(lv->topLevelItemCount(), 7);
        QVERIFY(m->mnuViewMode[1]->isEnabled() && m->toolbarButton(QStringLiteral("AnsichtSuchNur"))->isEnabled());

        // The toolbar's button shows the search view over plant and templates.
        m->toolbarButton(QStringLiteral("AnsichtSuch"))->trigger();
        QCOMPARE(m->mainMode, 1);
        QCOMPARE(lv->topLevelItemCount(), 9);
        QVERIFY(m->mnuViewMode[1]->isChecked() && !m->mnuViewMode[0]->isChecked());
        QVERIFY(m->fraParameter->isVisible() && !m->tvTreeView->isVisible());

        // The same mode again: only the check mark and the button.
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe X"));
        m->mnuViewMode[1]->trigger();
        QCOMPARE(lv->topLevelItemCount(), 9);
        QVERIFY(m->mnuViewMode[1]->isChecked());
        QVERIFY(m->toolbarButton(QStringLiteral("AnsichtSuch"))->isChecked());

        // Another search view searches with the boxes' texts.
        m->mnuViewMode[3]->trigger();
        QCOMPARE(names(lv), QStringList{QStringLiteral("Pumpe X")});

        // Back to the structure view: the folder shown before the search.
        m->mnuViewMode[0]->trigger();
        QCOMPARE(lv->topLevelItemCount(), 7);
        QCOMPARE(lv->Tag, qortest::q(QStringLiteral("0000000001")));
        QVERIFY(m->tvTreeView->isVisible() && !m->fraParameter->isVisible());
        QCOMPARE(m->DataProtokollKopf.recordSource(), QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"));
    }

    // A pattern that cannot be read, typed into a filter box and searched
    // with Enter, is the user's input problem: said in the program's own
    // words (which box, what is wrong, what to do) as a warning, not as an
    // unexpected error. The list keeps the hits it read.
    void malformedPatternIsReported_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("fehler");
        const QString offen = QStringLiteral("Zur eckigen Klammer „[“ fehlt die schließende „]“.");
        QTest::newRow("open bracket") << 0 << "Kessel [1" << "Name" << offen;
        QTest::newRow("empty brackets") << 0 << "Pumpe[]" << "Name"
                                        << "Zwischen den eckigen Klammern „[“ und „]“ steht kein Zeichen.";
        QTest::newRow("negated empty set") << 0 << "[!]*" << "Name"
                                           << "Zwischen den eckigen Klammern „[“ und „]“ steht kein Zeichen.";
        QTest::newRow("range backwards") << 0 << "[z-a]*" << "Name"
                                         << "Der Bereich „z-a“ läuft rückwärts; ein Bereich beginnt mit dem kleineren Zeichen.";
        QTest::newRow("a field box") << 3 << "47[1" << "Kostenstelle" << offen;
    }

    void malformedPatternIsReported()
    {
        QFETCH(int, box);
        QFETCH(QString, muster);
        QFETCH(QString, feld);
        QFETCH(QString, fehler);
        qortest::Fixture fx;
        addSearchPlant(fx);
        qortest::MessageRecorder messages;
        frmMain* m = openMain(2);
        ExplorerList* lv = m->lvListView;
        QCOMPARE(lv->topLevelItemCount(), 7);
        QComboBox* feldBox = m->dbcParameter[box];
        feldBox->lineEdit()->selectAll();
        QTest::keyClicks(feldBox, muster);
        QTest::keyClick(feldBox, Qt::Key_Return);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last(), QStringLiteral("Das Suchmuster '%1' im Feld „%2“ kann nicht gelesen werden. %3 Eckige Klammern "
                                                 "stehen für eines der Zeichen zwischen ihnen, z. B. „[1-3]“ für 1, 2 oder 3. "
                                                 "Berichtigen Sie das Muster oder lassen Sie die Klammern weg, und suchen Sie "
                                                 "dann noch einmal.")
                                      .arg(muster, feld, fehler));
        QCOMPARE(messages.shown().last().style, int(vbExclamation));
        // The list keeps the hits it read; the status bar says they are the
        // last search's, with its filters (none); the pointer comes back.
        QVERIFY(lv->isVisible());
        QCOMPARE(lv->topLevelItemCount(), 7);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m->statusText(), QStringLiteral("Die Liste zeigt die Treffer der letzten Suche (ohne Filter)."));
        // A search that succeeds counts its hits again.
        feldBox->setEditText(QString());
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe"));
        m->mnuViewRefresh_Click();
        QCOMPARE(m->statusText(), QStringLiteral("2 Einträge gefunden."));
        QCOMPARE(messages.count(), 1);
    }

    // Readable patterns, and boxes that take no part, are no problem.
    void readablePatternsAreNoProblem()
    {
        intKopfIndex = {0, 3};
        QStringList texte(mainwindow::suche::kBoxCount);
        texte[0] = QStringLiteral("P[a-c]*");
        texte[3] = QStringLiteral("4[!7]#");
        texte[4] = QStringLiteral("[");   // IdentNr is no shown column: not searched
        QCOMPARE(mainwindow::suche::MusterProblem(texte, intKopfIndex), QString());
        texte[0] = QStringLiteral(" * ");
        QCOMPARE(mainwindow::suche::MusterProblem(texte, intKopfIndex), QString());
    }

    // "OK" in the options while the name box holds a pattern that cannot
    // be read: the options are kept and stored, the list gets the new
    // columns over the hits it read last, and the one message is about the
    // pattern. With a readable pattern the next search lists the new columns.
    void optionsKeptWithAnUnreadablePattern()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        qortest::MessageRecorder messages;
        frmMain* m = openMain(2);
        ExplorerList* lv = m->lvListView;
        m->dbcParameter[0]->setEditText(QStringLiteral("P*"));
        m->dbcParameter[3]->setEditText(QStringLiteral("47*"));
        QVERIFY(m->RefreshSearchView());
        const QStringList treffer = names(lv);
        QCOMPARE(treffer.size(), 2);   // Pumpe and PUMPE
        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe [P"));
        intKopfIndex = {0, 4, 3};   // the options' new choice: IdentNr, then Kostenstelle
        m->optionsApplied();
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().startsWith(QStringLiteral("Das Suchmuster 'Pumpe [P' im Feld „Name“ kann nicht gelesen werden.")));
        QCOMPARE(messages.shown().last().style, int(vbExclamation));
        QCOMPARE(intKopfIndex, (QVector<int>{0, 4, 3}));
        QCOMPARE(lv->headerItem()->text(1), QStringLiteral("IdentNr"));
        QCOMPARE(lv->headerItem()->text(2), QStringLiteral("Kostenstelle"));
        QCOMPARE(names(lv), treffer);
        QStringList kostenstellen{lv->topLevelItem(0)->text(2), lv->topLevelItem(1)->text(2)};
        kostenstellen.sort();
        QCOMPARE(kostenstellen, (QStringList{QStringLiteral("4711"), QStringLiteral("4712")}));
        QCOMPARE(m->statusText(),
                 QStringLiteral("Die Liste zeigt die Treffer der letzten Suche (Name: P*; Kostenstelle: 47*)."));
        QCOMPARE(m->dbcParameter[3]->currentText(), QString());
        QCOMPARE(m->dbcParameter[0]->currentText(), QStringLiteral("Pumpe [P"));

        m->dbcParameter[0]->setEditText(QStringLiteral("Pumpe*"));
        m->mnuViewRefresh_Click();
        QCOMPARE(lv->topLevelItemCount(), 3);   // Pumpe, PUMPE, Pumpenhaus
        QCOMPARE(m->statusText(), QStringLiteral("3 Einträge gefunden."));
        QCOMPARE(messages.count(), 1);
    }

    void goToComponentInStructureView()
    {
        qortest::Fixture fx;
        addSearchPlant(fx);
        fx.addKopf(QStringLiteral("0000000300"), QStringLiteral("0000009999"), QStringLiteral("F"), QStringLiteral("Verwaist"));
        qortest::MessageRecorder messages;
        frmMain* m = openMain(1, qortest::q(QStringLiteral("0000000002")));
        ExplorerList* lv = m->lvListView;
        QVERIFY(m->mnuPopUpLv1DieseStrukturansicht->isVisible());

        // The orphan: the message, and the command ends in the search view.
        lv->selectItemAlone(lv->item(qortest::q(QStringLiteral("0000000300"))));
        m->mnuPopUpLv1DieseStrukturansicht->trigger();
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().startsWith(
            QStringLiteral("ACHTUNG: Diese Komponente gehört keiner Technischen Einrichtung an. Falls Sie")));
        QCOMPARE(messages.shown().last().style, 48);
        QCOMPARE(m->mainMode, 1);

        // A hit: its folder in the structure view, the hit selected alone.
        const QString key = qortest::q(QStringLiteral("0000000105"));   // O'Brien
        lv->selectItemAlone(lv->item(key));
        m->mnuPopUpLv1DieseStrukturansicht->trigger();
        QCOMPARE(m->mainMode, 0);
        QVERIFY(m->mnuViewMode[0]->isChecked());
        QCOMPARE(KeyedItemView::key(m->tvTreeView->selectedNode()), qortest::q(QStringLiteral("0000000001")));
        QCOMPARE(lv->topLevelItemCount(), 7);
        QCOMPARE(selectedNames(lv), QStringList{QStringLiteral("O'Brien")});
        QCOMPARE(KeyedItemView::key(lv->selectedItem()), key);
        QVERIFY(!m->mnuPopUpLv1DieseStrukturansicht->isVisible());
        QCOMPARE(messages.count(), 1);
    }
};

QTEST_MAIN(TestSuche)
#include "tst_suche.moc"
