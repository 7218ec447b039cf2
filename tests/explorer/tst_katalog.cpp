// The catalog windows: registry, binding with the further columns, stored
// layout, value picker, commands by user level, popups, sorting and layout.
#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "db/schema.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerStd.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/warten.h"

using qortest::Fixture;

namespace {

// The login name that init, restrictedLevels and keepingOpensProperties log in with, and that
// readDevider uses to build the expected settings section.
const QString kAdmin = QStringLiteral("Admin");

// Gives the further fields in the order katalog::extraFields returned them, either by column name
// or, with captions set, by the heading the window shows for each.
QStringList names(const QList<katalog::ExtraField>& fields, bool captions)
{
    QStringList out;
    for (const auto& f : fields) out << (captions ? f.caption : f.name);
    return out;
}

// Reads every header text, column 0 included, so a test sees the name column's heading next to the
// further columns.
QStringList headers(const QTreeWidget* list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c) out << list->headerItem()->text(c);
    return out;
}

// Only top-level rows count because the catalog list is flat. The order is the list's current
// display order, which the sort tests compare.
QStringList texts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

// Walks the rows in display order instead of calling selectedItems(), so several marked rows
// always come back in a stable order.
QStringList selectedTexts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) out << list->topLevelItem(i)->text(0);
    return out;
}

// Instruction texts: Pruefen { Sichtpruefung (1W), Oelwechsel (no interval) }.
void addTexte(Fixture& fx)
{
    const QString t = QStringLiteral("Texte");
    const QStringList extra{QStringLiteral("Standardintervall")};
    // Each row has a key, a parent key, a type ("O" for a folder, "F" for an entry) and a name.
    // Pruefen hangs under ROOT, and the other three hang under Pruefen.
    qortest::addKatalogRow(fx, t, QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Pruefen"));
    qortest::addKatalogRow(fx, t, QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"),
                           QStringLiteral("Sichtpruefung"), {QStringLiteral("1W")}, extra);
    // QVariant() stores NULL in Standardintervall, so picking Oelwechsel tests an entry with no
    // interval.
    qortest::addKatalogRow(fx, t, QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"),
                           QStringLiteral("Oelwechsel"), {QVariant()}, extra);
    // The picker uses this subfolder to check that a double-click on a folder opens it instead of
    // picking it.
    qortest::addKatalogRow(fx, t, QStringLiteral("0000000004"), QStringLiteral("0000000001"), QStringLiteral("O"),
                           QStringLiteral("Unterordner"));
}

}  // namespace

// Each private slot is one test; a slot with a _data companion runs once per data row, and init
// and cleanup run around every test.
class TestKatalog : public QObject {
    Q_OBJECT

private slots:
    // Every test starts logged in as Administrator; tests for other user levels log in again
    // inside the test.
    void init() { qortest::loginAs(kAdmin, QStringLiteral("Administrator")); }
    void cleanup()
    {
        // The runners are static hooks on the window classes, so clearing them keeps one test's
        // dialog handling from answering the next test's dialogs.
        frmKatalog::setModalRunner({});
        frmKatalogEigenschaften::setRunner({});
    }

    // ---- further columns ---------------------------------------------------

    void extraFields_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("captions");
        // The tree's own columns are recognised whatever their case and dropped; every other
        // column is kept.
        QTest::newRow("tree columns in any case are left out")
            << QStringList{"fileindex", "FILEABOVE", "FileTyp", "TEXT", "Beschreibung"} << QStringList{"Beschreibung"}
            << QStringList{"Beschreibung"};
        // Only BESCHREIBUNG and HINWEIS written exactly in upper case get the captions
        // Beschreibung and Hinweis; any other spelling keeps its own name as the caption.
        QTest::newRow("only the exact upper-case names get a caption")
            << QStringList{"FileIndex", "BESCHREIBUNG", "HINWEIS", "Hinweis", "hinweis", "beschreibung"}
            << QStringList{"BESCHREIBUNG", "HINWEIS", "Hinweis", "hinweis", "beschreibung"}
            << QStringList{"Beschreibung", "Hinweis", "Hinweis", "hinweis", "beschreibung"};
        // A further field placed before the tree columns keeps its place, because the result
        // follows the table's column order.
        QTest::newRow("table order, the first field too")
            << QStringList{"Nummer", "FileIndex", "Text", "Standardintervall", "Farbe"}
            << QStringList{"Nummer", "Standardintervall", "Farbe"} << QStringList{"Nummer", "Standardintervall", "Farbe"};
    }

    void extraFields()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, captions);
        const auto extra = katalog::extraFields(fields);
        QCOMPARE(names(extra, false), shown);
        QCOMPARE(names(extra, true), captions);
    }

    // A table whose tree columns are written in other cases: the window finds
    // its further fields, captions them, and fills their cells.
    void initBindsColumnsAndCells()
    {
        Fixture fx;
        // The table is rebuilt with its tree columns in unusual cases, so the window has to find
        // them by name regardless of case.
        db::TableDef def{QStringLiteral("Material"), {}, {}};
        for (const char* c : {"fileindex", "FileAbove", "FileTyp", "TEXT", "Beschreibung", "HINWEIS", "Menge"})
            def.fields << db::FieldDef{QLatin1String(c), db::FieldType::Text, 30, true};
        fx.db()->dropTable(def.name);
        fx.db()->createTable(def);
        const QStringList extra{"Beschreibung", "HINWEIS", "Menge"};
        qortest::addKatalogRow(fx, def.name, "0000000001", "ROOT", "O", "Metalle");
        qortest::addKatalogRow(fx, def.name, "0000000002", "0000000001", "F", "Stahl", {"hart", QVariant(), "5"}, extra);
        qortest::addKatalogRow(fx, def.name, "0000000003", "0000000001", "F", "Kupfer", {"", "giftig", QVariant()}, extra);
        // Column numbers in the settings are one-based, so SpaltenBreite_3 sets list column 2. The
        // stored 10 comes back as one pixel, which is 15 twips.
        SaveSetting(katalog::settingsSection("Material-Katalog"), "SpaltenBreite_3", "10");

        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        QCOMPARE(frm.windowTitle(), QStringLiteral("Material-Katalog"));
        // HINWEIS becomes Hinweis by the caption rule, and Menge keeps its own name.
        QCOMPARE(headers(frm.lvListView), (QStringList{"Material-Code", "Beschreibung", "Hinweis", "Menge"}));
        // The first entry stands for the name column, which is not a further field, so it is
        // empty.
        QCOMPARE(frm.strFeldnamen, (QStringList{"", "Beschreibung", "HINWEIS", "Menge"}));
        QCOMPARE(frm.lblLabelInvisible->text(), QStringLiteral("Material-Code"));
        // Widths are compared in twips at 15 per pixel. Column 0 has no stored width and gets the
        // default of 6600.
        QCOMPARE(frm.lvListView->columnWidth(0) * 15, 6600);
        QCOMPARE(frm.lvListView->columnWidth(2) * 15, 15);
        // Init leaves the tree empty; whileShown then shows the window, and showing builds the
        // tree.
        QVERIFY(frm.tvTreeView->nodeCount() == 0);   // built at the first showing

        qortest::whileShown(frm, false, [](frmKatalog& w) {
            // Rows come in name order, Kupfer before Stahl. An empty string and a NULL both give
            // an empty cell.
            QCOMPARE(qortest::listRows(w.lvListView), (QStringList{"Kupfer|12||giftig|", "Stahl|12|hart||5"}));
            QCOMPARE(w.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Metalle'"));
        });
    }

    // ---- registry -----------------------------------------------------------

    void registryCreatesBindsAndUnloads()
    {
        Fixture fx;
        // CreateKatalogForms fills the global window pointers. Each window must exist and stay
        // hidden until a menu shows it.
        CreateKatalogForms();
        const QList<frmKatalog*> windows{frmKatalogAnweisung,      frmKatalogMaterial,     frmKatalogSicherheitshinweis,
                                         frmKatalogGewerk,         frmKatalogKostenstelle, frmKatalogKlassifizierung,
                                         frmKatalogLokalisierung,  frmKatalogHersteller,   frmKatalogBenennung,
                                         frmKatalogLaufweg,        frmKatalogOption};
        QStringList tables;
        for (frmKatalog* w : windows) {
            QVERIFY(w && !w->isVisible());
            tables << w->strKatalogTabelle;
        }
        // The eleven windows, taken in this order, must be bound to exactly the tables
        // catalogTables returns, in the same order.
        QCOMPARE(tables, db::schema::catalogTables());
        QCOMPARE(frmKatalogLaufweg->windowTitle(), QStringLiteral("Laufweg-Katalog"));
        QCOMPARE(frmKatalogAnweisung->strFeldnamen, (QStringList{"", "Standardintervall", "BESCHREIBUNG"}));
        // Menu names map to windows by name, not by position: mnuKatalogOption1 opens the Laufweg
        // window.
        QCOMPARE(KatalogForMenu("mnuKatalogOption1"), frmKatalogLaufweg);
        QCOMPARE(KatalogForMenu("mnuKatalogSicherheitshinweise"), frmKatalogSicherheitshinweis);

        // The main window's menu opens it for keeping; closing only hides it.
        bool shownForKeeping = false;
        // The modal runner replaces the dialog loop. It records that the window was shown modally
        // for keeping rather than in select mode, then closes it.
        frmKatalog::setModalRunner([&](frmKatalog& w) {
            shownForKeeping = w.isVisible() && w.isModal() && !w.selectMode;
            w.close();
            QVERIFY(!w.isVisible());
        });
        ZeigKatalog("mnuKatalogMaterial", nullptr);
        QVERIFY(shownForKeeping);
        // The pointer is unchanged, so closing only hid the window and did not delete it.
        QCOMPARE(frmKatalogMaterial, windows[1]);

        // Unloading deletes the windows and sets the global pointers to null; each window writes
        // its settings first.
        UnloadKatalogForms();
        QVERIFY(!frmKatalogMaterial && !frmKatalogOption);
        // The shown window wrote its placement, the others only their columns.
        const QString shown = katalog::settingsSection("Material-Katalog");
        QCOMPARE(GetSetting(shown, "WindowState"), QStringLiteral("2"));
        QCOMPARE(GetSetting(shown, "SpaltenBreite_2"), QStringLiteral("6600"));
        const QString unopened = katalog::settingsSection("Options-Katalog");
        // A window that was never shown writes only its two column widths and no placement;
        // saveLayout checks the same rule on its own below.
        QCOMPARE(GetSettingKeys(unopened), (QStringList{"SpaltenBreite_1", "SpaltenBreite_2"}));
    }

    // ---- stored layout ------------------------------------------------------

    void readDevider_data()
    {
        // Each string is one setting, split at its first '=' into key and value.
        QTest::addColumn<QStringList>("stored");   // key=value
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("expected");
        // With nothing stored, the splitter sits at 5000 twips. A stored 20 is raised to 50, and
        // 9000 in a window 8000 wide is held at 7950, which is 50 short of the edge.
        QTest::newRow("nothing stored") << QStringList{} << 14000.0 << 5000.0;
        QTest::newRow("splitter 20") << QStringList{"Devider=20"} << 14000.0 << 50.0;
        QTest::newRow("splitter 9000 in 8000") << QStringList{"Devider=9000"} << 8000.0 << 7950.0;
        QTest::newRow("not a number counts as missing") << QStringList{"Devider=x"} << 14000.0 << 5000.0;
        QTest::newRow("a comma reads as the point") << QStringList{"Devider=4000,5"} << 14000.0 << 4000.5;
    }

    void readDevider()
    {
        QFETCH(QStringList, stored);
        QFETCH(double, windowWidth);
        Fixture fx;
        const QString section = katalog::settingsSection("Material-Katalog");
        // The section lies in the user's area under the catalog title in quotes; userSection
        // builds the same path for kAdmin.
        QCOMPARE(section, userSection(kAdmin, QStringLiteral("\\env\\'Material-Katalog'")));
        for (const QString& kv : stored) SaveSetting(section, kv.section('=', 0, 0), kv.section('=', 1));
        // QTEST compares the result with the data column named "expected".
        QTEST(katalog::readDevider(section, windowWidth), "expected");
    }

    void columnWidths()
    {
        Fixture fx;
        const QString section = katalog::settingsSection("Material-Katalog");
        SaveSetting(section, "SpaltenBreite_1", "10");
        SaveSetting(section, "SpaltenBreite_2", "2400");
        // A stored 10 reads back as 15, a stored 2400 reads back unchanged, and a column with
        // nothing stored reads as 6600.
        QCOMPARE(katalog::readColumnWidth(section, 1), 15.0);
        QCOMPARE(katalog::readColumnWidth(section, 2), 2400.0);
        QCOMPARE(katalog::readColumnWidth(section, 3), 6600.0);
    }

    void saveLayout_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("written");
        const QStringList columns{"SpaltenBreite_1=6600", "SpaltenBreite_2=1500"};
        // Only a window that was shown also writes its splitter position as Devider. Both cases
        // write every column width, numbered from 1.
        QTest::newRow("shown") << true << (QStringList{"Devider=4000"} + columns);
        QTest::newRow("never shown") << false << columns;
    }

    void saveLayout()
    {
        QFETCH(bool, shown);
        QFETCH(QStringList, written);
        Fixture fx;
        const QString section = katalog::settingsSection("Gewerke-Katalog");
        // UnloadState holds what the window had when it was unloaded, so saveLayout can be tested
        // without a window.
        katalog::UnloadState s;
        s.shown = shown;
        s.devider = 4000;
        s.columnWidths = {6600, 1500};
        katalog::saveLayout(section, s);
        // The settings come back in the store's own order, so the key=value pairs are sorted
        // before the comparison; the expected list is already in sorted order.
        QStringList got;
        for (const QString& k : GetSettingKeys(section)) got << k + '=' + GetSetting(section, k);
        got.sort();
        QCOMPARE(got, written);
    }

    // The first showing without settings: maximised over a 14000 x 12000
    // window at 0, 0, splitter at 5000; the same window later comes back as
    // it was left, folder and selection included.
    void firstShowingAndReturn()
    {
        Fixture fx;
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, [](frmKatalog& w) {
            QVERIFY(w.isMaximized());
            QCOMPARE(w.normalGeometry().topLeft(), QPoint(0, 0));
            // 14000 by 12000 twips at 15 per pixel is 933 by 800 pixels, with 14000/15 truncated.
            QCOMPARE(w.normalGeometry().size(), QSize(933, 800));
            // 5000 twips become 333 whole pixels, which read back as 333 × 15 = 4995.
            QCOMPARE(w.splitterTwips(), 4995.0);
            QVERIFY(w.bolFensterInitialisiert);
            // Open the subfolder and select its entry, then close.
            QTreeWidgetItem* elektro = w.tvTreeView->node(QuotedKey("0000000004"));
            // Selecting the node and then calling its click handler lists the folder the same way
            // a user's click would.
            w.tvTreeView->selectNode(elektro);
            w.tvTreeView_NodeClick(elektro);
            w.lvListView->selectItemAlone(w.lvListView->item(QuotedKey("0000000005")));
            // Closing through the menu only hides the window. The second whileShown shows it
            // again, this time in select mode.
            w.mnuFileClose_Click();
        });
        QVERIFY(!frm.isVisible());
        qortest::whileShown(frm, true, [](frmKatalog& w) {
            // The title joins the folder path with a backslash. The folder opened before closing
            // is listed again, and Pruefer is still selected.
            QCOMPARE(w.lblTitle[1]->text(), QStringLiteral("Inhalt von: 'Werkzeuge\\Elektro'"));
            QCOMPARE(selectedTexts(w.lvListView), QStringList{"Pruefer"});
        });
    }

    // ---- value picker -------------------------------------------------------

    void picker_data()
    {
        QTest::addColumn<QString>("table");
        // The action is a verb and an entry name, split at the first space.
        QTest::addColumn<QString>("action");   // what the user does while the window is shown
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<bool>("stillShown");   // after the action
        // tag is what the window hands back in Tag. intervall is what remains in strIntervall,
        // which the test seeds with "alt" so that an untouched value is visible.
        QTest::newRow("close box") << "Texte" << "close" << "" << "alt" << false;
        QTest::newRow("instruction text with interval") << "Texte" << "dblclick Sichtpruefung" << "Sichtpruefung" << "1W" << false;
        QTest::newRow("instruction text without") << "Texte" << "dblclick Oelwechsel" << "Oelwechsel" << "" << false;
        QTest::newRow("Enter picks as a double-click") << "Texte" << "enter Sichtpruefung" << "Sichtpruefung" << "1W" << false;
        QTest::newRow("another catalog") << "Material" << "dblclick Hammer" << "Hammer" << "" << false;
        // A folder, or a row that is current but not selected, picks nothing: the window stays
        // shown and strIntervall keeps "alt".
        QTest::newRow("a folder opens") << "Texte" << "dblclick Unterordner" << "" << "alt" << true;
        QTest::newRow("current item not selected") << "Texte" << "unselected Sichtpruefung" << "" << "alt" << true;
    }

    void picker()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, tag);
        QFETCH(QString, intervall);
        QFETCH(bool, stillShown);
        Fixture fx;
        addTexte(fx);
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init(table + "-Katalog", table, "Name");
        // The seed separates a pick that leaves the interval alone from a pick that clears it, as
        // with Oelwechsel.
        frm.strIntervall = "alt";
        bool shownAfter = false;
        QString listedAfter;
        qortest::whileShown(frm, true, [&](frmKatalog& w) {
            const QString verb = action.section(' ', 0, 0);
            const QString text = action.section(' ', 1);
            QTreeWidgetItem* item = nullptr;
            // Finds the row by its name. For "close" the text is empty, so no row matches and item
            // stays null, but the close branch never uses it.
            for (int i = 0; i < w.lvListView->itemCount(); ++i)
                if (w.lvListView->itemAt(i)->text(0) == text) item = w.lvListView->itemAt(i);
            w.lvListView->setFocus();
            if (verb == "close") {
                w.close();
            } else if (verb == "unselected") {
                // The Clear flag makes the row current while leaving nothing selected.
                w.lvListView->setCurrentItem(item, 0, QItemSelectionModel::Clear);
                w.lvListView_DblClick();
            } else {
                w.lvListView->selectItemAlone(item);
                // Return on the selected row must act like a double-click, as the "Enter picks as
                // a double-click" data row expects.
                if (verb == "enter")
                    QTest::keyClick(w.lvListView, Qt::Key_Return);
                else
                    w.lvListView_DblClick();
            }
            // Both values are read inside the callback, before whileShown returns.
            shownAfter = w.isVisible();
            listedAfter = w.lblTitle[1]->text();
        });
        QCOMPARE(frm.Tag, tag);
        QCOMPARE(frm.strIntervall, intervall);
        QCOMPARE(shownAfter, stillShown);
        if (action == "dblclick Unterordner") {
            QCOMPARE(listedAfter, QStringLiteral("Inhalt von: 'Pruefen\\Unterordner'"));
            QCOMPARE(frm.tvTreeView->selectedNode()->text(0), QStringLiteral("Unterordner"));
        }
        // A pick ends select mode.
        if (!tag.isEmpty()) QVERIFY(!frm.selectMode);
    }

    // Keeping the catalog: a double-click on an entry opens its properties,
    // for every level but "Werker" and "Auswerter"; no pick.
    void keepingOpensProperties_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Master") << "Master" << true;
        QTest::newRow("User") << "User" << true;
        QTest::newRow("Werker") << "Werker" << false;
        QTest::newRow("Auswerter") << "Auswerter" << false;
    }

    void keepingOpensProperties()
    {
        QFETCH(QString, level);
        QFETCH(bool, opened);
        Fixture fx;
        qortest::loginAs(kAdmin, level);
        addTexte(fx);
        frmKatalog frm;
        frm.Init("Anweisungs-Katalog", "Texte", "Anweisung");
        QString firstRow;
        // The runner replaces the properties dialog and records its first text box, so firstRow
        // stays empty when no dialog opened.
        frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) { firstRow = d.txtProp[0]->text(); });
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            w.lvListView->setFocus();
            w.lvListView->selectItemAlone(w.lvListView->item(QuotedKey("0000000002")));
            w.lvListView_DblClick();
            // In keeping mode a double-click never closes the window, at any user level.
            QVERIFY(w.isVisible());
        });
        QCOMPARE(firstRow, opened ? QStringLiteral("Sichtpruefung") : QString());
        // Keeping mode picks nothing, so Tag stays empty.
        QCOMPARE(frm.Tag, QString());
    }

    // "Eigenschaften" with OK reads the catalog anew, and the entry chosen
    // stays the marked and current one: the next F2 opens its name, not the
    // first row's.
    void propertiesKeepTheChosenEntry()
    {
        Fixture fx;
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        // The runner acts as the user: it selects the name in the first box, types over it and
        // confirms with OK.
        frmKatalogEigenschaften::setRunner([](frmKatalogEigenschaften& d) {
            qortest::markiere(d.txtProp[0]);
            qortest::tippe(d.txtProp[0], QStringLiteral("Zange 2"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerList* lv = w.lvListView;
            QCOMPARE(texts(lv), (QStringList{"Elektro", "Hammer", "Zange"}));
            QTreeWidgetItem* zange = lv->item(QuotedKey("0000000002"));
            // A real click on the row's centre makes the row both current and selected, which is
            // the state the properties command starts from.
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(zange).center());
            QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
            w.mnuFileEigenschaften_Click();
            // After OK the list is read again. The renamed row keeps its key 0000000002 and stays
            // marked and current.
            QCOMPARE(texts(lv), (QStringList{"Elektro", "Hammer", "Zange 2"}));
            QCOMPARE(selectedTexts(lv), QStringList{"Zange 2"});
            QCOMPARE(KeyedItemView::key(lv->currentItem()), QuotedKey("0000000002"));
            lv->setFocus();
            QTest::keyClick(lv, Qt::Key_F2);
            QVERIFY(lv->labelEditing());
            // The in-place editor is the list's index widget at the current index; its text proves
            // that F2 opened the renamed row.
            auto* box = qobject_cast<QLineEdit*>(lv->indexWidget(lv->currentIndex()));
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Zange 2"));
            // Escape ends the edit without storing anything.
            QTest::keyClick(box, Qt::Key_Escape);
        });
    }

    // "Eigenschaften" shows the name selected, so a key replaces it: also
    // keys typed ahead, which the window takes in the same turn as its
    // activation, and the key after a click into a box. OK stores what was
    // typed.
    void propertiesKeysReplaceTheName()
    {
        Fixture fx;
        // Material gets one further column, Beschreibung, 20 characters long, so the dialog shows
        // a second box.
        qortest::redefineKatalog(fx, QStringLiteral("Material"), {{QStringLiteral("Beschreibung"), 20}});
        qortest::addWerkzeuge(fx, {QStringLiteral("Beschreibung")}, {QStringLiteral("schwer")});
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        frmKatalogEigenschaften::setRunner([](frmKatalogEigenschaften& d) {
            // The cursor put at the end, the window left and taken again,
            // with the keys that came with its activation.
            QTest::keyClick(d.txtProp[0], Qt::Key_End);
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&d);
            qortest::tippe(d.txtProp[0], QStringLiteral("Zange 2"));
            QCOMPARE(d.txtProp[0]->text(), QStringLiteral("Zange 2"));
            // A click into the second box moves the focus there, and the typing that follows
            // replaces its value "schwer".
            QTest::mouseClick(d.txtProp[1], Qt::LeftButton, {}, d.txtProp[1]->rect().center());
            QCOMPARE(QApplication::focusWidget(), d.txtProp[1]);
            qortest::tippe(d.txtProp[1], QStringLiteral("leicht"));
            QCOMPARE(d.txtProp[1]->text(), QStringLiteral("leicht"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerList* lv = w.lvListView;
            QTreeWidgetItem* hammer = lv->item(QuotedKey("0000000003"));
            QVERIFY(hammer);
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(hammer).center());
            QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
            w.mnuFileEigenschaften_Click();
        });
        // The typed values are stored in Hammer's row, key 0000000003, as the name and as
        // Beschreibung.
        const auto row = fx.db()->query(QStringLiteral("SELECT [Text], [Beschreibung] FROM [Material] WHERE [FileIndex] = '0000000003'"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().value(0).toString(), QStringLiteral("Zange 2"));
        QCOMPARE(row.first().value(1).toString(), QStringLiteral("leicht"));
    }

    // "Löschen" with nothing marked asks nothing: it says so, and nothing
    // changes.
    void deleteWithNothingMarked()
    {
        Fixture fx;
        // The recorder collects every message the program shows during its lifetime, in order.
        qortest::MessageRecorder rec;
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        // Counts all rows of Material, to prove that nothing was deleted.
        const auto zeilen = [&fx] { return fx.db()->scalar("SELECT count(*) FROM [Material]").toInt(); };
        const int vorher = zeilen();
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            w.lvListView->setFocus();
            // With the focus in the list and its selection cleared, the delete command has nothing
            // marked to act on.
            w.lvListView->clearSelection();
            w.mnuFileDelete->trigger();
        });
        // Exactly one message is shown, and no question is asked.
        QCOMPARE(rec.prompts(), QStringList{"In der Liste ist kein Eintrag markiert."});
        QCOMPARE(zeilen(), vorher);
    }

    // ---- user levels --------------------------------------------------------

    void restrictedLevels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("Administrator") << "Administrator" << false;
        QTest::newRow("User") << "User" << false;
        QTest::newRow("Werker") << "Werker" << true;
        QTest::newRow("Auswerter") << "Auswerter" << true;
    }

    void restrictedLevels()
    {
        QFETCH(QString, level);
        QFETCH(bool, restricted);
        Fixture fx;
        qortest::loginAs(kAdmin, level);
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            // The window groups 22 menu entries that edit. Each of them must be disabled exactly
            // for the restricted levels.
            QCOMPARE(w.editingEntries().size(), 22);
            for (QAction* a : w.editingEntries()) QCOMPARE(a->isEnabled(), !restricted);
            // Printing, select all, invert, refresh, status bar and close stay enabled at every
            // level.
            for (QAction* a : {w.mnuFileDruckenAlle[0], w.mnuFileDruckenAlle[1], w.mnuFileDruckenAusgewaehlt[0],
                               w.mnuFileDruckenAusgewaehlt[1], w.mnuEditDSelectAll, w.mnuEditInvertSelection,
                               w.mnuViewRefresh, w.mnuViewStatusBar, w.mnuFileClose})
                QVERIFY(a->isEnabled());
            // F2 opens the name for editing only where names may be changed.
            w.lvListView->setFocus();
            w.lvListView->selectItemAlone(w.lvListView->item(QuotedKey("0000000003")));
            QTest::keyClick(w.lvListView, Qt::Key_F2);
            QCOMPARE(w.lvListView->labelEditing(), !restricted);
            w.tvTreeView->setFocus();
            // The tree follows the same rule for renaming its node names.
            QTest::keyClick(w.tvTreeView, Qt::Key_F2);
            QCOMPARE(w.tvTreeView->labelEditing(), !restricted);
        });
    }

    // ---- popups and right clicks ---------------------------------------------

    void rightClickInList_data()
    {
        QTest::addColumn<QStringList>("before");
        // An empty string means the click goes to a point near the bottom of the list's viewport,
        // away from the rows.
        QTest::addColumn<QString>("clicked");   // "" the empty area
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("popup");
        const QStringList three{"Elektro", "Hammer", "Zange"};
        // A right click on an unselected row selects it alone and opens mnuPopUpLv1. On a selected
        // row it keeps all marks. On the empty area it clears them and opens mnuPopUpLv2. The
        // middle button changes nothing and opens no popup.
        QTest::newRow("unselected item") << QStringList{"Elektro", "Zange"} << "Hammer" << Qt::RightButton
                                         << QStringList{"Hammer"} << "mnuPopUpLv1";
        QTest::newRow("selected item") << three << "Hammer" << Qt::RightButton << three << "mnuPopUpLv1";
        QTest::newRow("empty area") << three << "" << Qt::RightButton << QStringList{} << "mnuPopUpLv2";
        QTest::newRow("middle button") << QStringList{"Zange"} << "Hammer" << Qt::MiddleButton << QStringList{"Zange"} << "";
    }

    void rightClickInList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, clicked);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QStringList, after);
        QFETCH(QString, popup);
        Fixture fx;
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerList* lv = w.lvListView;
            // The data row's marks are set directly, without clicks, so only the click under test
            // changes the selection.
            lv->clearSelection();
            for (int i = 0; i < lv->itemCount(); ++i)
                if (before.contains(lv->itemAt(i)->text(0))) lv->itemAt(i)->setSelected(true);
            // The point for the empty area: centred horizontally, five pixels above the viewport's
            // bottom edge.
            QPoint at(lv->viewport()->width() / 2, lv->viewport()->height() - 5);
            QTreeWidgetItem* target = nullptr;
            for (int i = 0; i < lv->itemCount(); ++i)
                if (lv->itemAt(i)->text(0) == clicked) target = lv->itemAt(i);
            // When the data row names a row, the click goes to that row's centre instead.
            if (target) at = lv->visualItemRect(target).center();
            QTest::mouseClick(lv->viewport(), button, {}, at);
            QCOMPARE(selectedTexts(lv), after);
            // Each of the four popups must be visible exactly when it is the one expected. Hiding
            // each one stops an open popup from carrying into the next check.
            for (QMenu* m : {w.mnuPopUpLv1, w.mnuPopUpLv2, w.mnuPopUpTv, w.mnuPopUpTv2}) {
                QCOMPARE(m->isVisible(), m->objectName() == popup);
                m->hide();
            }
            // When a right click on a row opens a popup, that row becomes current and the list
            // becomes the active control, so the popup's commands act on the list.
            if (target && !popup.isEmpty()) {
                QCOMPARE(lv->currentItem(), target);
                QCOMPARE(w.activeControl(), ExplorerWindow::ActiveControl::List);
            }
        });
    }

    // The tree selects by a click, a right click or a key, and each lists
    // the folder it selects. A right click's popup then acts on that node.
    // A press on one node released on another, with the mouse moved while
    // held, or released off every node, is no click: the tree keeps the
    // node whose folder is listed.
    void selectionInTree()
    {
        Fixture fx;
        qortest::addWerkzeuge(fx);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            ExplorerTree* tv = w.tvTreeView;
            QTreeWidgetItem* werkzeuge = tv->node(QuotedKey("0000000001"));
            QTreeWidgetItem* elektro = tv->node(QuotedKey("0000000004"));
            werkzeuge->setExpanded(true);
            // The two node centres, plus a point in the tree's lower left that the test treats as
            // off every node.
            const QPoint auf = tv->visualItemRect(werkzeuge).center(), ab = tv->visualItemRect(elektro).center();
            const QPoint daneben(5, tv->viewport()->height() - 5);
            QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, auf);
            QCOMPARE(w.lvListView->Tag, QuotedKey("0000000001"));
            const QString titel = w.lblTitle[1]->text();
            // In the first pair the press is on Werkzeuge and the release on Elektro; in the
            // second the press is on Elektro and the release off every node. The moves in between
            // make each one a drag rather than a click.
            for (const auto& [von, nach] : {std::pair{auf, ab}, std::pair{ab, daneben}}) {
                QTest::mousePress(tv->viewport(), Qt::LeftButton, {}, von);
                QTest::mouseMove(tv->viewport(), (von + nach) / 2);
                QTest::mouseMove(tv->viewport(), nach);
                QTest::mouseRelease(tv->viewport(), Qt::LeftButton, {}, nach);
                // Neither drag selects anything: Werkzeuge stays selected and listed, and the
                // title does not change.
                QCOMPARE(tv->selectedNode(), werkzeuge);
                QCOMPARE(w.lvListView->Tag, QuotedKey("0000000001"));
                QCOMPARE(w.lblTitle[1]->text(), titel);
            }

            // A right click selects Elektro before its popup shows, and lists Elektro's contents.
            QTest::mouseClick(tv->viewport(), Qt::RightButton, {}, ab);
            QCOMPARE(tv->selectedNode(), elektro);
            QVERIFY(w.mnuPopUpTv->isVisible());
            w.mnuPopUpTv->hide();
            QCOMPARE(w.lvListView->Tag, QuotedKey("0000000004"));
            // The popup's copy command takes the node the right click selected. ClipboardKeys
            // holds an empty first entry ahead of the keys.
            w.mnuTvPopUpCopy->trigger();
            QCOMPARE(w.ClipboardKeys, (QStringList{"", QuotedKey("0000000004")}));

            // A right click off every node opens the other popup and leaves the selection on
            // Elektro.
            QTest::mouseClick(tv->viewport(), Qt::RightButton, {}, daneben);
            QVERIFY(w.mnuPopUpTv2->isVisible());
            QCOMPARE(tv->selectedNode(), elektro);
            w.mnuPopUpTv2->hide();

            QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, auf);
            QCOMPARE(tv->selectedNode(), werkzeuge);
            QCOMPARE(w.lvListView->Tag, QuotedKey("0000000001"));
        });
    }

    // ---- sorting --------------------------------------------------------------

    void columnClicksSort()
    {
        Fixture fx;
        // Material gets one further column, Farbe, which becomes list column 1.
        qortest::redefineKatalog(fx, "Material", {{"Farbe", 20}});
        const QStringList extra{"Farbe"};
        qortest::addKatalogRow(fx, "Material", "0000000001", "ROOT", "O", "Teile");
        qortest::addKatalogRow(fx, "Material", "0000000002", "0000000001", "F", "Bolzen", {"rot"}, extra);
        qortest::addKatalogRow(fx, "Material", "0000000003", "0000000001", "F", "Achse", {"Blau"}, extra);
        qortest::addKatalogRow(fx, "Material", "0000000004", "0000000001", "O", "Zubehör", {"grün"}, extra);
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            // Unsorted, the folder comes first, followed by the entries in name order.
            const QStringList listing{"Zubehör", "Achse", "Bolzen"};
            QCOMPARE(texts(w.lvListView), listing);
            w.lvListView_ColumnClick(1);
            // Sorting by Farbe gives Blau, grün, rot. A second click on the same column reverses
            // the order, and a third sorts ascending again.
            QCOMPARE(texts(w.lvListView), (QStringList{"Achse", "Zubehör", "Bolzen"}));
            w.lvListView_ColumnClick(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Bolzen", "Zubehör", "Achse"}));
            w.lvListView_ColumnClick(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Achse", "Zubehör", "Bolzen"}));
            // Column 0 returns to the unsorted listing with the folder first, and the list's own
            // sorting stays off. A click on column 1 then starts again in ascending order.
            w.lvListView_ColumnClick(0);
            QCOMPARE(texts(w.lvListView), listing);
            QVERIFY(!w.lvListView->isSortingEnabled());
            w.lvListView_ColumnClick(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Achse", "Zubehör", "Bolzen"}));

            // The same through the real header, which stays clickable after
            // the first column: column 2, column 1, column 2 sorts again.
            w.lvListView_ColumnClick(0);
            QHeaderView* h = w.lvListView->header();
            // Fixed widths of 80 pixels put each section in a known place, so a click 10 pixels
            // into a section lands on it.
            w.lvListView->setColumnWidth(0, 80);
            w.lvListView->setColumnWidth(1, 80);
            const auto click = [h](int column) {
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                                  QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
            };
            // The header clicks go column 1 ascending, column 0 back to the listing, column 1
            // ascending, and column 1 again descending.
            click(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Achse", "Zubehör", "Bolzen"}));
            click(0);
            QCOMPARE(texts(w.lvListView), listing);
            QVERIFY(h->sectionsClickable());
            click(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Achse", "Zubehör", "Bolzen"}));
            click(1);
            QCOMPARE(texts(w.lvListView), (QStringList{"Bolzen", "Zubehör", "Achse"}));
        });
    }

    // ---- layout ----------------------------------------------------------------

    void sizeControls_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("statusVisible");
        QTest::addColumn<QList<double>>("expected");   // tree, list left, list width, title1 left, title1 width, height
        // The tree ends at the splitter, 4000. The list starts 40 later at 4040 and takes 10000 −
        // 4040 − 100 = 5860. Title 1 starts 20 further in at 4060 and is 40 narrower at 5820. The
        // height is 7300 − 300 − 300 = 6700, or 7000 when the status bar is hidden.
        QTest::newRow("splitter 4000 of 10000") << 4000.0 << 10000.0 << true
                                                << QList<double>{4000, 4040, 5860, 4060, 5820, 6700};
        QTest::newRow("status bar hidden") << 4000.0 << 10000.0 << false
                                           << QList<double>{4000, 4040, 5860, 4060, 5820, 7000};
        // The splitter is held at least 1500 from either edge: 200 becomes 1500, and 9000 becomes
        // 10000 − 1500 = 8500.
        QTest::newRow("held 1500 from the left") << 200.0 << 10000.0 << true
                                                 << QList<double>{1500, 1540, 8360, 1560, 8320, 6700};
        QTest::newRow("held 1500 from the right") << 9000.0 << 10000.0 << true
                                                  << QList<double>{8500, 8540, 1360, 8560, 1320, 6700};
        // In a window 3000 wide both limits meet at 1500, so the list is 3000 − 1540 − 100 = 1360
        // wide.
        QTest::newRow("window 3000 wide") << 700.0 << 3000.0 << true << QList<double>{1500, 1540, 1360, 1560, 1320, 6700};
    }

    void sizeControls()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(bool, statusVisible);
        QFETCH(QList<double>, expected);
        const katalog::Layout l = katalog::sizeControls(x, width, 7300, 0, 300, 300, statusVisible);
        QCOMPARE((QList<double>{l.treeWidth, l.listLeft, l.listWidth, l.title1Left, l.title1Width, l.height}), expected);
        // The splitter's left edge and title 0's width both equal the tree width, and the top is
        // the 300 passed in.
        QCOMPARE(l.splitterLeft, l.treeWidth);
        QCOMPARE(l.title0Width, l.treeWidth);
        QCOMPARE(l.top, 300.0);
    }

    void splitterDrag()
    {
        // dragPosition adds the move to the start position and holds the result 500 from both
        // edges: 300 − 100 = 200 becomes 500, 4000 + 5800 = 9800 becomes 9500, and 4000 + 75 =
        // 4075 is kept.
        QCOMPARE(katalog::dragPosition(300, -100, 10000), 500.0);
        QCOMPARE(katalog::dragPosition(4000, 5800, 10000), 9500.0);
        QCOMPARE(katalog::dragPosition(4000, 75, 10000), 4075.0);

        Fixture fx;
        frmKatalog frm;
        frm.Init("Material-Katalog", "Material", "Material-Code");
        SaveSetting(katalog::settingsSection("Material-Katalog"), "WindowState", "0");
        qortest::whileShown(frm, false, [&](frmKatalog& w) {
            // A drag to 200 twips stops the bar at 500; the tree then gets 1500.
            w.imgSplitter_MouseDown();
            // MouseDown shows the splitter bar and starts the drag.
            QVERIFY(w.picSplitter->isVisible() && w.bolSplitterAktiv);
            // The move is measured from the splitter's current position, so this asks for an
            // absolute position of 200 twips.
            w.imgSplitter_MouseMove(200 - w.splitterTwips());
            // The bar is held at 500 twips, which is 33 whole pixels and reads back as 495.
            QCOMPARE(frmKatalog::twips(w.picSplitter->x()), 495.0);
            // MouseUp hides the bar and lays out the controls again; the tree then gets the
            // 1500-twip minimum.
            w.imgSplitter_MouseUp();
            QVERIFY(!w.picSplitter->isVisible() && !w.bolSplitterAktiv);
            QCOMPARE(frmKatalog::twips(w.tvTreeView->width()), 1500.0);
            QCOMPARE(w.splitterTwips(), 1500.0);

            // Hiding the status bar lengthens tree and list by its height.
            const int tall = w.tvTreeView->height();
            w.mnuViewStatusBar_Click();
            QVERIFY(!w.mnuViewStatusBar->isChecked());
            // The tree grows by exactly the status bar's size-hint height, and the list stays the
            // same height as the tree.
            QCOMPARE(w.tvTreeView->height(), tall + w.sbStatusBar->sizeHint().height());
            QCOMPARE(w.lvListView->height(), w.tvTreeView->height());
            w.mnuViewStatusBar_Click();
            QCOMPARE(w.tvTreeView->height(), tall);

            // Narrower than 3000 twips is not possible.
            w.resize(2000 / 15, w.height());
            QCOMPARE(frmKatalog::twips(w.width()), 3000.0);
        });
    }

    // ---- in-place editing -----------------------------------------------------

    // The after-edit step of the explorer views gets the typed name, may
    // change it or cancel; Escape ends the edit without it.
    void labelEditAfterStep()
    {
        Fixture fx;
        qortest::addSmallCatalog(fx);
        // This subclass's after-edit step records each name it is offered, cancels "Blei", and
        // cuts every name to six characters.
        struct Window : qortest::KatalogWindow {
            QStringList offered;
            void lvListView_AfterLabelEdit(bool& Cancel, QString& NewString) override
            {
                offered << NewString;
                if (NewString == "Blei") Cancel = true;
                NewString = NewString.left(6);
            }
        } frm;
        frm.show();
        frm.lvListView->setLabelEdit(true);
        // This row is added only to the list, with key 0000000009, and is not among the catalog
        // rows.
        QTreeWidgetItem* item = frm.lvListView->addItem(QuotedKey("0000000009"), "Zinn", 12);
        const auto edit = [&](const QString& text, Qt::Key end) {
            // StartLabelEdit returns whether an editor opened.
            QVERIFY(frm.lvListView->StartLabelEdit(item));
            // The open editor (an ended one may still wait for its deletion).
            auto* box = qobject_cast<QLineEdit*>(frm.lvListView->indexWidget(frm.lvListView->currentIndex()));
            QVERIFY(box);
            box->setText(text);
            QTest::keyClick(box, end);
            // Waits until the edit has ended, because the editor may close only after the key
            // event.
            QTRY_VERIFY(!frm.lvListView->labelEditing());
        };
        // The edit is cancelled, so the row keeps Zinn even though the step also cut the name.
        edit("Blei", Qt::Key_Return);
        QCOMPARE(item->text(0), QStringLiteral("Zinn"));
        edit("Zinkblech", Qt::Key_Return);
        // "Zinkblech" is stored cut to its first six characters.
        QCOMPARE(item->text(0), QStringLiteral("Zinkbl"));
        edit("Messing", Qt::Key_Escape);
        QCOMPARE(item->text(0), QStringLiteral("Zinkbl"));
        // Escape never reached the step, so only the two names ended with Return were offered.
        QCOMPARE(frm.offered, (QStringList{"Blei", "Zinkblech"}));

        // Manual label editing: a click on the selected item opens nothing,
        // the rename command still does.
        frm.lvListView->setLabelEdit(false);
        frm.lvListView->selectItemAlone(item);
        QTest::mouseClick(frm.lvListView->viewport(), Qt::LeftButton, {}, frm.lvListView->visualItemRect(item).center());
        QVERIFY(qortest::warteAufVerzoegertenEditor(frm.lvListView));
        // With label editing off, no delayed editor opens after a click on the selected row.
        QVERIFY(!frm.lvListView->labelEditing());
        // StartLabelEdit still opens an editor even with label editing off.
        QVERIFY(frm.lvListView->StartLabelEdit(item));
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestKatalog as a test.
QTEST_MAIN(TestKatalog)
#include "tst_katalog.moc"
