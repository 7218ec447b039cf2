// The enabled state of the main window's entry commands by view mode,
// template branch and user level.
#include <QtTest>

#include "anlage/explorerrights.h"
#include "core/modGlobal.h"
#include "mainwindow/menustate.h"

namespace {

// One representative item per group, and items the procedure only disables.
const QList<QPair<QChar, QString>> kProbes{
    {'S', QStringLiteral("mnuTEStrukturDruck1")},  {'D', QStringLiteral("mnuPopUpLv1Delete")},
    {'N', QStringLiteral("mnuPopUpLv2NeuOrdner")},   {'R', QStringLiteral("mnuFileEdit")},
    {'M', QStringLiteral("mnuFileEigenschaften")},   {'C', QStringLiteral("mnuEditCut")},
    {'P', QStringLiteral("mnuPopUpTvPaste")},        {'I', QStringLiteral("mnuPopUpLv1ISAuftrag")},
    {'K', QStringLiteral("mnuEditCopy")},            {'A', QStringLiteral("mnuAuftraegeISAuftragErstellen")},
    {'G', QStringLiteral("mnuKatalogGewerk")},
};
// Each button letter is added to the result in this table's order, so expected button strings such
// as "deap" must keep that order.
const QList<QPair<QChar, QString>> kButtons{{'d', QStringLiteral("löschen")},
                                            {'e', QStringLiteral("Eigenschaften")},
                                            {'a', QStringLiteral("ausschneiden")},
                                            {'p', QStringLiteral("einfügen")}};

}  // namespace

// Checks the enabled states that mainmenu::UpdateMenuState returns for each combination of user
// level, view mode and template flag, and checks how explorer::IsTemplateBranch classifies node
// paths.
class TestMenuState : public QObject {
    Q_OBJECT

private slots:
    void stateMatrix_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("templates");
        // Expected letters follow the order of kProbes, with L added last. For example "SKAG"
        // means only the probes S, K, A and G are enabled.
        QTest::addColumn<QString>("items");     // enabled probes; "L": label editing automatic
        // The toolbar buttons run their menu items' commands and follow their
        // states, also for the restricted levels.
        QTest::addColumn<QString>("buttons");
        // A User in a plant folder gets every probe, automatic label editing and all four buttons.
        QTest::newRow("User, plant folder") << "User" << 0 << false << "SDNRMCPIKAGL" << "deap";
        QTest::newRow("User, template branch") << "User" << 0 << true << "SKAG" << "";
        QTest::newRow("User, search view") << "User" << 1 << false << "MKAG" << "e";
        QTest::newRow("User, search without templates") << "User" << 2 << true << "DRMCKAGL" << "dea";
        QTest::newRow("User, search of templates") << "User" << 3 << false << "KAG" << "";
        QTest::newRow("Master, template branch") << "Master" << 0 << true << "SDNRMCPKAGL" << "deap";
        QTest::newRow("Administrator, search view") << "Administrator" << 1 << false << "DRMCKAGL" << "dea";
        QTest::newRow("Master, search of templates") << "Master" << 3 << false << "DRMCKAGL" << "dea";
        QTest::newRow("Werker, plant folder") << "Werker" << 0 << false << "IAL" << "";
        QTest::newRow("Werker, template branch") << "Werker" << 0 << true << "A" << "";
        QTest::newRow("Auswerter, plant folder") << "Auswerter" << 0 << false << "SGL" << "";
        // A level that the table does not name is expected to behave exactly like Auswerter
        // ("SGL", no buttons).
        QTest::newRow("unknown level as Auswerter") << "Gast" << 0 << false << "SGL" << "";
        // View mode 7 is expected to give the same result as mode 3 for Master.
        QTest::newRow("unknown view mode as templates search") << "Master" << 7 << false << "DRMCKAGL" << "dea";
    }

    // Builds the enabled letters by walking kProbes and kButtons in order and compares them as
    // strings. A missing, extra or misordered letter fails the row.
    void stateMatrix()
    {
        QFETCH(QString, level);
        QFETCH(int, mode);
        QFETCH(bool, templates);
        QFETCH(QString, items);
        QFETCH(QString, buttons);
        const mainmenu::MenuState s = mainmenu::UpdateMenuState(mode, templates, level);
        QString on, pressed;
        for (const auto& [code, name] : kProbes)
            if (s.item(name)) on += code;
        if (s.labelEditAutomatic) on += QLatin1Char('L');
        for (const auto& [code, key] : kButtons)
            if (s.button(key)) pressed += code;
        QCOMPARE(on, items);
        QCOMPARE(pressed, buttons);
        // Items of other menus are never enabled by it, only disabled.
        QVERIFY(!s.items.value(QStringLiteral("mnuKatalogGewerk"), false));
        QVERIFY(!s.items.value(QStringLiteral("mnuEditCopy"), false));
    }

    void templateBranchByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("branch");
        QTest::newRow("template root") << "Standards" << true;
        QTest::newRow("below the template root") << "Standards\\Pumpen" << true;
        // A path counts only when it begins with the root; a later path segment of the same name
        // does not make it a branch.
        QTest::newRow("plant folder named like the root") << "WI-Rundgang\\Standards" << false;
        // The comparison is case-sensitive, so a lower-case root name does not match.
        QTest::newRow("other case") << "standards\\Pumpen" << false;
        QTest::newRow("no node") << "" << false;
    }

    void templateBranchByPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, branch);
        // The global root name is set before each row, because IsTemplateBranch is checked against
        // it.
        strRootStandards = QStringLiteral("Standards");
        QCOMPARE(explorer::IsTemplateBranch(path), branch);
    }
};

QTEST_MAIN(TestMenuState)
#include "tst_menustate.moc"
