// New entries, rename, delete and paste in the plant structure and in a
// catalog: names, rights by level, dependent rows, transactions.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <QMenu>
#include <QMenuBar>

#include "core/conv.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/modExplorerKatalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/bearbeitung.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

using qortest::Fixture;
using qortest::MessageRecorder;

using namespace explorertest;

// Qt Test case for the explorer's editing commands. QtTest runs each private slot in turn, and
// each `_data` slot feeds its namesake one row at a time. Every test builds its own Plant or
// Katalog on its own Fixture, so rows added in one test never reach the next. Changes are judged
// by comparing table rows before and after, and by the prompts the MessageRecorder collected.
class TestExplorerEditing : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each starts from qortest's explorer globals
    // and the Administrator level; tests that lower frmLogin::UserLevel cannot leak that level
    // into later tests.
    void init()
    {
        qortest::setExplorerGlobals();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    // ------------------------------------------------------------------ new

    void newEntryNames_data()
    {
        // folder picks NewFolderEntry over NewFileEntry, existing holds sibling texts placed under
        // 0000000001 first, and name is the text the new entry must get.
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::newRow("first component") << false << QStringList{} << "File";
        // Worked case: "File" and "File( 2)" are taken, so the numbering moves on to "File( 3)";
        // new entries number with a space inside the brackets.
        QTest::newRow("File and the second taken") << false << QStringList{"File", "File( 2)"} << "File( 3)";
        // The name test ignores letter case: "FILE" already blocks "File", so the new component
        // becomes "File( 2)".
        QTest::newRow("taken in other letters' case") << false << QStringList{"FILE"} << "File( 2)";
        // "file" starts with lowercase "file", so the loop below stores it as a folder ("O"), yet
        // it still blocks the component name: folders and files share one name space.
        QTest::newRow("a folder's name counts for a component") << false << QStringList{"file"} << "File( 2)";
        // Neither text starts with lowercase "file", so both are stored as components ("F"), and
        // they still push the new folder's name on to "Ordner( 3)".
        QTest::newRow("folder") << true << QStringList{"Ordner", "ordner( 2)"} << "Ordner( 3)";
    }

    void newEntryNames()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        Plant p;
        // Keys run "0000000030", "0000000031" and so on, one per existing name; the format only
        // keeps ten digits while i stays two-digit.
        int i = 30;
        for (const QString& t : existing)
            p.fx.addKopf(QStringLiteral("00000000%1").arg(i++), QStringLiteral("0000000001"),
                         t.startsWith(QLatin1String("file")) ? QStringLiteral("O") : QStringLiteral("F"), t);
        // The rows went straight into the fixture, so the data control has to refresh before the
        // window can see them.
        p.data.refresh();
        p.open(QStringLiteral("0000000001"));

        const QStringList before = allRows(p.fx);
        // Moves the data control onto 0000000002 so the later check can prove that creating the
        // entry leaves the control's current row where it was.
        p.data.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000002")});

        // The new entry must not reach the table yet: it waits in unsavedEntry until its master
        // data is stored.
        QVERIFY(folder ? NewFolderEntry(p.data, p.frm) : NewFileEntry(p.data, p.frm));
        // Shown only: the row is stored with its master data, later.
        QCOMPARE(allRows(p.fx), before);
        QVERIFY(p.frm.unsavedEntry);
        // A copy is needed because NewEntryStored clears unsavedEntry, and the temporary key is
        // still checked after that.
        const UnsavedEntry neu = *p.frm.unsavedEntry;
        QCOMPARE(neu.text, name);
        QCOMPARE(neu.fileAbove, QStringLiteral("0000000001"));
        QCOMPARE(neu.fileTyp, folder ? QStringLiteral("O") : QStringLiteral("F"));
        QCOMPARE(neu.katalog, QStringLiteral("0"));
        // Listed, selected alone; the data control stays where it stood.
        QTreeWidgetItem* item = p.frm.lvListView->item(neu.key);
        QVERIFY(item);
        QCOMPARE(p.frm.lvListView->selectedItems(), QList<QTreeWidgetItem*>{item});
        QCOMPARE(item->text(0), name);
        // The image index differs by kind: 13 for a new folder, 12 for a new component.
        QCOMPARE(item->data(0, explorer::ImageRole).toInt(), folder ? 13 : 12);
        QCOMPARE(p.data.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000002"));
        // After creating the entry the data control is back on a snapshot recordset.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        // Only a new folder gets a node in the tree; a new component appears in the list alone.
        QCOMPARE(p.frm.tvTreeView->node(neu.key) != nullptr, folder);
        // The status bar first shows what is being created and is then cleared with an empty text.
        QCOMPARE(p.frm.statusTexts, (QStringList{folder ? "Erstelle neuen Ordner-Eintrag" : "Erstelle neuen File-Eintrag", ""}));

        // Once stored, item and node carry the row's key.
        NewEntryStored(p.frm, QStringLiteral("0000000099"));
        QVERIFY(!p.frm.unsavedEntry);
        QCOMPARE(p.frm.lvListView->item(q("0000000099")), item);
        QVERIFY(!p.frm.lvListView->item(neu.key));
        QCOMPARE(KeyedItemView::key(item), q("0000000099"));
        QCOMPARE(p.frm.tvTreeView->node(q("0000000099")) != nullptr, folder);
        QVERIFY(!p.frm.tvTreeView->node(neu.key));
    }

    // A new entry not stored goes from list and tree; a second new entry
    // takes the place of one still waiting.
    void unsavedEntryGoesAgain()
    {
        // Both new entries here are dropped without being stored, so the tables must end exactly
        // as they started.
        Plant p;
        p.open(QStringLiteral("0000000001"));
        const QStringList before = allRows(p.fx);
        const QStringList texts = p.listTexts();
        QVERIFY(NewFolderEntry(p.data, p.frm));
        const QString key = p.frm.unsavedEntry->key;
        // A pending folder appears in the tree under its temporary key.
        QVERIFY(p.frm.tvTreeView->node(key));
        // A second new entry replaces the first: the waiting folder's node goes and the list gains
        // only the new "File".
        QVERIFY(NewFileEntry(p.data, p.frm));
        QVERIFY(!p.frm.tvTreeView->node(key));
        QCOMPARE(p.listTexts(), texts + QStringList{"File"});
        // Dropping removes the pending entry from the list and clears unsavedEntry.
        DropNewEntry(p.frm);
        QVERIFY(!p.frm.unsavedEntry);
        QCOMPARE(p.listTexts(), texts);
        QVERIFY(!p.frm.lvListView->item(key));
        // A second drop with nothing waiting must be harmless and still leave every table
        // untouched.
        DropNewEntry(p.frm);
        QCOMPARE(allRows(p.fx), before);
    }

    void newEntryBelowStandardsIsATemplate()
    {
        // 0000000008 is the Vorlagen folder, so anything created below it counts as a template.
        Plant p;
        p.open(QStringLiteral("0000000008"));
        QVERIFY(NewFileEntry(p.data, p.frm));
        // Entries created below Vorlagen carry Katalog "1", where plain plant entries carry "0".
        QCOMPARE(p.frm.unsavedEntry->katalog, QStringLiteral("1"));
        // A template component is shown with image index 19 instead of the plain component's 12.
        QCOMPARE(p.frm.lvListView->item(p.frm.unsavedEntry->key)->data(0, explorer::ImageRole).toInt(), 19);
        QVERIFY(NewFolderEntry(p.data, p.frm));
        QCOMPARE(p.frm.unsavedEntry->katalog, QStringLiteral("1"));
        QCOMPARE(p.frm.unsavedEntry->fileAbove, QStringLiteral("0000000008"));
        // The pending folder's node hangs directly below the Vorlagen node.
        QCOMPARE(p.frm.tvTreeView->node(p.frm.unsavedEntry->key)->parent(), p.frm.tvTreeView->node(q("0000000008")));
    }

    void newEntryNeedsAListedFolder_data()
    {
        // katalog switches between a catalog window and the plant window; folder only matters for
        // the plant.
        QTest::addColumn<bool>("katalog");
        QTest::addColumn<bool>("folder");
        QTest::newRow("plant component") << false << false;
        QTest::newRow("plant folder") << false << true;
        QTest::newRow("catalog entry") << true << false;
    }

    void newEntryNeedsAListedFolder()
    {
        QFETCH(bool, katalog);
        QFETCH(bool, folder);
        // Only one of the two fixtures is built; the raw pointers below point into whichever one
        // exists and stay valid for the whole test.
        std::unique_ptr<Plant> p;
        std::unique_ptr<Katalog> k;
        ExplorerWindow* frm;
        db::DataControl* data;
        Fixture* fx;
        MessageRecorder* rec;
        if (katalog) {
            k = std::make_unique<Katalog>();
            frm = &k->frm, data = &k->data, fx = &k->fx, rec = &k->rec;
        } else {
            p = std::make_unique<Plant>();
            frm = &p->frm, data = &p->data, fx = &p->fx, rec = &p->rec;
        }
        // An empty Tag means the list shows no folder, which is the case every new-entry command
        // has to refuse.
        frm->lvListView->Tag.clear();
        // A plant folder goes to the tree's selected folder: none selected either.
        frm->tvTreeView->clearSelection();
        const QStringList before = allRows(*fx);
        // Starts true so that a create call that wrongly returns nothing cannot pass the refusal
        // check by chance.
        bool created = true;
        if (katalog)
            created = NewFileEntryKat(*data, *frm);
        else
            created = folder ? NewFolderEntry(*data, *frm) : NewFileEntry(*data, *frm);
        // Refusal shows one exclamation-style message asking for a folder first, and writes
        // nothing.
        QVERIFY(!created);
        QCOMPARE(rec->prompts(), QStringList{"Bitte erst einen Ordner auswählen"});
        QCOMPARE(rec->shown().first().style, int(vbExclamation));
        QCOMPARE(allRows(*fx), before);
    }

    void catalogTopLevelFolderIsUniqueAmongTopLevelFolders()
    {
        Katalog k;
        // Adds a top-level catalog folder "ORDNER" under ROOT directly in the table, so the name
        // test has an upper-case rival to meet.
        k.fx.db()->execute(QStringLiteral("INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)"),
                           {QStringLiteral("0000000007"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("ORDNER")});
        // Refresh lets the data control see the row inserted behind its back.
        k.data.refresh();
        // The list shows "Metalle", which holds no "Ordner": the name test
        // still runs against the top level.
        k.open(QStringLiteral("0000000001"));
        // Clearing Tag forces the new folder to the top level rather than into the listed folder.
        k.frm.lvListView->Tag.clear();
        // Unlike plant entries, a catalog folder is stored at once; "ORDNER" blocks "Ordner"
        // case-insensitively, so it is stored as "Ordner( 2)".
        QVERIFY(NewFolderEntryKat(k.data, k.frm));
        const QString key = keyOf(k.fx, QStringLiteral("ROOT"), QStringLiteral("Ordner( 2)"), QStringLiteral("Material"));
        QVERIFY(!key.isEmpty());
        QTreeWidgetItem* node = k.frm.tvTreeView->node(q(key));
        // The new folder's node is a root node, it is selected, and the list switches to it and
        // shows it empty.
        QVERIFY(node && !node->parent());
        QCOMPARE(k.frm.tvTreeView->selectedNode(), node);
        QCOMPARE(k.frm.lvListView->Tag, q(key));
        QCOMPARE(k.frm.lvListView->itemCount(), 0);
    }

    // --------------------------------------------------------------- rights

    void rightsByLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("branch");
        // Each row names a user level, a command and a branch; the expected message is derived
        // from these three below.
        QTest::addColumn<QString>("message");   // empty: the change is made
        const QString standards = QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren");
        const QString stammdaten = QStringLiteral("Sie sind nicht berechtigt, Stammdaten zu editieren");
        // branch "plant": Motor M1 in Halle 1 (new: in Halle 1; paste: into Halle 2);
        // "template": Vorlage Pumpe in Vorlagen (new and paste: into Vorlagen);
        // "template to plant": Vorlage Pumpe pasted into Halle 2.
        for (const QString& level : {"Administrator", "Master", "User", "Auswerter", "Werker", "Gast"}) {
            // Administrator and Master may do everything, so their message stays empty in every
            // row.
            const bool all = level == QLatin1String("Administrator") || level == QLatin1String("Master");
            const bool user = level == QLatin1String("User");
            for (const QString& command : {"new", "rename", "delete", "copy", "move"}) {
                for (const QString& branch : {"plant", "template", "template to plant"}) {
                    // "template to plant" only makes sense for pasting, so the other three
                    // commands skip it.
                    if (branch == QLatin1String("template to plant") && command != QLatin1String("copy") &&
                        command != QLatin1String("move"))
                        continue;
                    QString m;
                    const bool intoTemplate = branch == QLatin1String("template");
                    if (!all) {
                        // Deleting a template is refused for every restricted level; deleting
                        // Motor M1 is allowed for User and refused for Auswerter, Werker and Gast.
                        if (command == QLatin1String("delete")) {
                            m = intoTemplate ? QStringLiteral("'Vorlage Pumpe' ist ein Standard. Sie sind nicht berechtigt, diesen zu löschen.")
                                             : (user ? QString()
                                                     : QStringLiteral("'Motor M1' gehört zu den Stammdaten. Sie sind nicht berechtigt, diese zu löschen."));
                        } else if (intoTemplate) {
                            m = standards;
                        } else if (!user) {
                            m = stammdaten;
                        } else if (command == QLatin1String("move") && branch == QLatin1String("template to plant")) {
                            m = QStringLiteral("'Vorlage Pumpe' ist ein Standard. Sie sind nicht berechtigt, diesen zu verschieben.");
                        }
                    }
                    QTest::addRow("%s %s %s", qPrintable(level), qPrintable(command), qPrintable(branch))
                        << level << command << branch << m;
                }
            }
        }
    }

    void rightsByLevel()
    {
        QFETCH(QString, level);
        QFETCH(QString, command);
        QFETCH(QString, branch);
        QFETCH(QString, message);
        Plant p;
        // Set after the Plant is built and after init, so only the commands below run at this
        // level.
        frmLogin::UserLevel = level;
        const bool plant = branch == QLatin1String("plant");
        // Halle 1 (0000000002) is opened for the plant branch, Vorlagen (0000000008) for both
        // template branches.
        const QString folder = plant ? QStringLiteral("0000000002") : QStringLiteral("0000000008");
        const QString entry = plant ? QStringLiteral("Motor M1") : QStringLiteral("Vorlage Pumpe");
        // Only the "template" branch pastes into Vorlagen; "plant" and "template to plant" both
        // paste into Halle 2 (0000000001).
        const QString target = branch == QLatin1String("template") ? QStringLiteral("0000000008") : QStringLiteral("0000000001");
        p.open(folder);
        const QStringList before = allRows(p.fx);
        // Queues a Yes so an allowed delete gets past its confirmation question.
        p.rec.answer({vbYes});

        if (command == QLatin1String("new")) {
            // Shown when allowed; stored only later, with its master data.
            QCOMPARE(NewFileEntry(p.data, p.frm), message.isEmpty());
            QCOMPARE(p.frm.unsavedEntry.has_value(), message.isEmpty());
            QCOMPARE(p.rec.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
            QCOMPARE(allRows(p.fx), before);
            return;
        } else if (command == QLatin1String("rename")) {
            p.mark({entry});
            QString name = QStringLiteral("Neuer Name");
            // RenameEntry returns true when it refuses, the way a Cancel flag does, so the
            // expected result is the opposite of an empty message.
            QCOMPARE(RenameEntry(p.data, p.frm, name), !message.isEmpty());
        } else if (command == QLatin1String("delete")) {
            p.mark({entry});
            DeleteSelectedEntries(p.data, p.frm, false);
        } else {
            // The toolbar's cut or copy, then its paste.
            p.mark({entry});
            if (command == QLatin1String("move"))
                CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            else
                ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            // The paste goes to the tree's selected node, so the target folder is selected there
            // first.
            p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q(target)));
            PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        }

        QStringList prompts = p.rec.prompts();
        // The delete confirmation is expected whenever the delete is allowed; it is dropped so
        // only refusal messages get compared.
        prompts.removeAll(QStringLiteral("Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"));
        QCOMPARE(prompts, message.isEmpty() ? QStringList{} : QStringList{message});
        // (A template moved into Vorlagen, where it lies already, stays as it is.)
        const bool bleibt = command == QLatin1String("move") && branch == QLatin1String("template");
        // Rows change exactly when the command is allowed, except for that move into Vorlagen.
        QCOMPARE(allRows(p.fx) == before, !message.isEmpty() || bleibt);
    }

    void catalogIsClosedToRestrictedLevels()
    {
        Katalog k;
        frmLogin::UserLevel = QStringLiteral("Werker");
        k.open(QStringLiteral("0000000001"));
        const QStringList before = tableRows(k.fx, QStringLiteral("Material"));
        // Werker is refused new, rename, delete and paste in the catalog, each with the same
        // catalog message.
        QVERIFY(!NewFileEntryKat(k.data, k.frm));
        k.frm.lvListView->setFocus();
        // Selecting a row in the focused list makes it the target of rename, delete and copy.
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->itemAt(1));
        QString name = QStringLiteral("Messing");
        // Catalog rename also reports a refusal by returning true.
        QVERIFY(RenameEntryKat(k.data, k.frm, name));
        DeleteSelectedEntriesKat(k.data, k.frm, false);
        // Copying only fills the clipboard and shows no message, so five calls give four prompts.
        ExplorerCopy(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        QCOMPARE(k.rec.prompts(), QStringList(4, QStringLiteral("Sie sind nicht berechtigt, Kataloge zu editieren")));
        // Only the Material table is compared, since that is the table the catalog edits.
        QCOMPARE(tableRows(k.fx, QStringLiteral("Material")), before);

        // User may edit catalogs: the same window now creates an entry.
        frmLogin::UserLevel = QStringLiteral("User");
        QVERIFY(NewFileEntryKat(k.data, k.frm));
    }

    // --------------------------------------------------------------- rename

    void renameRules_data()
    {
        QTest::addColumn<bool>("tree");
        // With tree set, entry is the key of a tree node to focus; otherwise it is the list text
        // to mark.
        QTest::addColumn<QString>("entry");      // list text, or the node's key with the tree active
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("refused");
        // An empty stored value means the table is not checked, as for the root node, which has no
        // row here.
        QTest::addColumn<QString>("stored");     // the name in the table afterwards
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("Diese Bezeichnung existiert in diesem Verzeichnis schon");
        const QString longName = QString(60, QLatin1Char('x'));
        QTest::newRow("accepted") << false << "Motor M1" << "Motor M2" << "User" << false << "Motor M2" << "";
        QTest::newRow("empty") << false << "Motor M1" << "" << "Administrator" << true << "Motor M1"
                               << "Benennungen müssen mindestens 1 Zeichen lang sein";
        // Sibling test ignores case: "PUMPEN" meets the folder Pumpen in Halle 1.
        QTest::newRow("taken by a sibling") << false << "Motor M1" << "PUMPEN" << "Administrator" << true << "Motor M1" << taken;
        // Even the entry's own name in another case counts as taken.
        QTest::newRow("own name in other case") << false << "Motor M1" << "motor m1" << "Administrator" << true
                                                << "Motor M1" << taken;
        // Werker may not edit master data, yet the taken-name message comes instead: the name test
        // runs before the level test.
        QTest::newRow("name check before level") << false << "Motor M1" << "Pumpen" << "Werker" << true << "Motor M1" << taken;
        // A name over 50 characters is not refused: the message appears and 60 characters are
        // stored cut to 50.
        QTest::newRow("too long: stored cut") << false << "Motor M1" << longName << "Master" << false << longName.left(50)
                                              << "Benennungen dürfen höchstens 50 Zeichen lang sein";
        QTest::newRow("folder in the tree") << true << "0000000003" << "Pumpen alt" << "User" << false << "Pumpen alt" << "";
        // From the tree only sibling folders count, so folder Pumpen may take the name of
        // component "Motor M1".
        QTest::newRow("tree tests sibling folders only") << true << "0000000003" << "motor m1" << "User" << false << "motor m1" << "";
        // The root node is refused with no message at all and no row is touched.
        QTest::newRow("root node: silently") << true << "ROOTProtok" << "Anlage" << "Administrator" << true << "" << "";
    }

    void renameRules()
    {
        QFETCH(bool, tree);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, level);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Plant p;
        frmLogin::UserLevel = level;
        p.open(QStringLiteral("0000000002"));
        QString index;
        if (tree) {
            p.focusTree(entry);
            index = entry;
        } else {
            p.mark({entry});
            // index ends up as the table key of the item marked in the list, the form field()
            // reads rows by.
            index = StoredKey(KeyedItemView::key(p.frm.lvListView->selectedItem()));
        }
        QString name = typed;
        // name is passed by reference: on acceptance it comes back as the text actually stored,
        // which may be cut.
        QCOMPARE(RenameEntry(p.data, p.frm, name), refused);
        QCOMPARE(p.rec.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // Skipped for the root node, whose stored value is empty.
        if (!stored.isEmpty()) QCOMPARE(field(p.fx, index, QStringLiteral("Text")), stored);
        if (!refused) {
            QCOMPARE(name, stored);
            QCOMPARE(p.frm.statusTexts, (QStringList{"Trage neuen Namen ein", ""}));
        }
        // Every rename, accepted or refused, leaves the data control on a snapshot recordset.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        // A folder's node shows its new name, wherever it was renamed.
        if (QTreeWidgetItem* node = p.frm.tvTreeView->node(q(index)); node && !refused) QCOMPARE(node->text(0), stored);
    }

    // The name test holds for the name stored: a name cut to the field's
    // size that meets a sibling, or a sibling stored by another program that
    // the window does not show yet, refuses the rename; nothing is stored.
    void renameNameStoredMeetsSibling_data()
    {
        // Each row either types a name that is cut to an existing sibling's, or meets a sibling
        // stored after the window was filled; prompts lists the messages in order.
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("prompts");
        const QString lang = QStringLiteral("Benennungen dürfen höchstens 50 Zeichen lang sein");
        const QString taken = QStringLiteral("Diese Bezeichnung existiert in diesem Verzeichnis schon");
        // 50 'z' plus 'Z' is cut to 50 'z', which meets the component of 50 'Z'
        // case-insensitively: first the length message, then the taken message.
        QTest::newRow("list: cut name meets an entry") << false << QString(50, QLatin1Char('z')) + QStringLiteral("Z")
                                                        << QStringList{lang, taken};
        // 50 'y' plus "1" is cut to 50 'y' and meets the folder of 50 'Y', so a folder counts
        // against a component in the list.
        QTest::newRow("list: cut name meets a folder in other case")
            << false << QString(50, QLatin1Char('y')) + QStringLiteral("1") << QStringList{lang, taken};
        QTest::newRow("list: a sibling stored meanwhile") << false << "Motor M2" << QStringList{taken};
        // In the tree, 50 'Y' plus 'Y' is cut to 50 'Y', the name of folder 0000000031 in Halle 1.
        QTest::newRow("tree: cut name meets a folder") << true << QString(50, QLatin1Char('Y')) + QStringLiteral("Y")
                                                       << QStringList{lang, taken};
        QTest::newRow("tree: a folder stored meanwhile") << true << "Motor M2" << QStringList{taken};
    }

    void renameNameStoredMeetsSibling()
    {
        QFETCH(bool, tree);
        QFETCH(QString, typed);
        QFETCH(QStringList, prompts);
        Plant p;
        // Two siblings in Halle 1 with names that fill the 50-character field: a component of 'Z'
        // and a folder of 'Y'.
        p.fx.addKopf(QStringLiteral("0000000030"), QStringLiteral("0000000002"), QStringLiteral("F"), QString(50, QLatin1Char('Z')));
        p.fx.addKopf(QStringLiteral("0000000031"), QStringLiteral("0000000002"), QStringLiteral("O"), QString(50, QLatin1Char('Y')));
        // RefreshAll makes the window show both new siblings before Halle 1 is opened.
        RefreshAll(p.data, p.frm);
        p.open(QStringLiteral("0000000002"));
        // The tree case renames folder Pumpen (0000000003); the list case renames Motor M1
        // (0000000004).
        const QString index = tree ? QStringLiteral("0000000003") : QStringLiteral("0000000004");
        if (tree)
            p.focusTree(index);
        else
            p.mark({"Motor M1"});
        // Another program's entry of that name, after the window listed the folder.
        p.fx.addKopf(QStringLiteral("0000000032"), QStringLiteral("0000000002"), tree ? QStringLiteral("O") : QStringLiteral("F"),
                     QStringLiteral("Motor M2"));
        const QStringList before = allRows(p.fx);
        QString name = typed;
        // Every row here must be refused, so RenameEntry returns true.
        QVERIFY(RenameEntry(p.data, p.frm, name));
        QCOMPARE(p.rec.prompts(), prompts);
        QCOMPARE(allRows(p.fx), before);
        // When refused, name is left as typed, not cut, in contrast to an accepted rename.
        QCOMPARE(name, typed);
        // The window shows the sibling it refused for, and stands on the
        // entry chosen.
        const bool gespeichertNeben = typed == QLatin1String("Motor M2");
        // After refusing for a sibling the window did not show, the window lists that sibling too.
        if (gespeichertNeben) QVERIFY(tree ? p.frm.tvTreeView->node(q("0000000032")) : p.frm.lvListView->item(q("0000000032")));
        if (tree) {
            // The selection or current item must still be the entry that was being renamed.
            QCOMPARE(KeyedItemView::key(p.frm.tvTreeView->selectedNode()), q(index));
        } else {
            QCOMPARE(KeyedItemView::key(p.frm.lvListView->currentItem()), q(index));
        }
    }

    void renameFolderInTheListRenamesItsNode()
    {
        Plant p;
        p.open(QStringLiteral("0000000002"));
        p.mark({"Pumpen"});
        QString name = QStringLiteral("Pumpenraum");
        // False means accepted; the folder renamed in the list must show its new name on its tree
        // node as well.
        QVERIFY(!RenameEntry(p.data, p.frm, name));
        QCOMPARE(p.frm.tvTreeView->node(q("0000000003"))->text(0), name);
    }

    void catalogRenameCutsToItsField()
    {
        Katalog k;
        k.open(QStringLiteral("0000000001"));
        k.frm.lvListView->setFocus();
        // Kupfer (0000000004) in the Metalle catalog folder is the entry renamed.
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->item(q("0000000004")));
        QString name = QString(40, QLatin1Char('k'));
        // The catalog's name field holds 30 characters: 40 'k' are accepted, cut to 30, and
        // reported with the catalog's own wording.
        QVERIFY(!RenameEntryKat(k.data, k.frm, name));
        QCOMPARE(name, QString(30, QLatin1Char('k')));
        QCOMPARE(k.rec.prompts(), QStringList{"Benennungen können höchstens 30 Zeichen lang sein"});
    }

    // The list's in-place editing ends in the after-edit handler, which the
    // window wires to RenameEntry: a refusal keeps the old text, a cut name
    // is shown cut.
    void labelEditGoesThroughTheHandler_data()
    {
        // typed is what goes into the in-place editor; shown is the item text the list must end
        // with.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << "Motor neu" << "Motor neu";
        // "Pumpen" is a sibling folder's name, so the rename is refused and the old text comes
        // back.
        QTest::newRow("refused") << "Pumpen" << "Motor M1";
        // 55 'm' are accepted and shown cut to 50.
        QTest::newRow("cut") << QString(55, QLatin1Char('m')) << QString(50, QLatin1Char('m'));
    }

    void labelEditGoesThroughTheHandler()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Plant p;
        // The window has to be active so moving the focus to the tree really ends the edit.
        p.frm.show();
        p.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.frm, qortest::kWarteGrenzeMs));
        ExplorerWindow::ActiveControl seen = ExplorerWindow::ActiveControl::None;
        // The handler records which control the window takes as active when the edit ends, then
        // sets Cancel from RenameEntry; Cancel true restores the old text.
        p.frm.lvListView->setAfterLabelEdit([&](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
            seen = p.frm.activeControl();
            Cancel = RenameEntry(p.data, p.frm, NewString);
        });
        // Label editing must be switched on before StartLabelEdit can open an editor.
        p.frm.lvListView->setLabelEdit(true);
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1"});
        QTreeWidgetItem* item = p.frm.lvListView->selectedItem();
        QVERIFY(p.frm.lvListView->StartLabelEdit(item));
        auto* editor = p.frm.lvListView->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(typed);
        // Leaving for the tree ends the edit: the list still counts as active.
        p.frm.tvTreeView->setFocus();
        // QTRY_COMPARE waits, since the edit may end only after the focus events have been
        // processed.
        QTRY_COMPARE(item->text(0), shown);
        QCOMPARE(seen, ExplorerWindow::ActiveControl::List);
        QCOMPARE(field(p.fx, QStringLiteral("0000000004"), QStringLiteral("Text")),
                 shown == QLatin1String("Motor M1") ? QStringLiteral("Motor M1") : shown);
    }

    // The name typed for one row, ended by a key that moves to another row
    // (Down, which the editor leaves to the view): the name goes to the row
    // edited, found by its key, never to the row that is current by then.
    void renameEndedByMovingOnGoesToTheRowEdited_data()
    {
        // Run once for the list and once for the tree with the same steps.
        QTest::addColumn<bool>("tree");
        QTest::newRow("list") << false;
        QTest::newRow("tree") << true;
    }

    void renameEndedByMovingOnGoesToTheRowEdited()
    {
        QFETCH(bool, tree);
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        // Both views share KeyedItemView's label-editing interface, so one handler and one code
        // path serve either.
        KeyedItemView* view = tree ? static_cast<KeyedItemView*>(p.frm.tvTreeView) : p.frm.lvListView;
        view->setAfterLabelEdit([&](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
            Cancel = RenameEntry(p.data, p.frm, NewString);
        });
        // The list: "Pumpen", then "Motor M1"; the tree: "Halle 2", then "Halle 1".
        const QString edited = tree ? QStringLiteral("0000000001") : QStringLiteral("0000000003");
        const QString next = tree ? QStringLiteral("0000000002") : QStringLiteral("0000000004");
        // The next row's name is read first, to prove it stays unchanged.
        const QString nextName = field(p.fx, next, QStringLiteral("Text"));
        QTreeWidgetItem* item = tree ? p.frm.tvTreeView->node(q(edited)) : p.frm.lvListView->item(q(edited));
        if (tree)
            p.focusTree(edited);
        else
            p.mark({item->text(0)});
        QVERIFY(view->StartLabelEdit(item));
        // The editor is the index widget of the current index while the label is being edited.
        auto* box = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        QVERIFY(box);
        qortest::markiere(box);
        qortest::tippe(box, QStringLiteral("Neuer Name"));
        // Down is left to the view, which moves the current row before the edit's end reaches the
        // handler.
        QTest::keyClick(box, Qt::Key_Down);
        QTRY_VERIFY(!view->labelEditing());
        // The new name must land on the row that was edited, found by its key, and the next row
        // must keep its name.
        QCOMPARE(field(p.fx, edited, QStringLiteral("Text")), QStringLiteral("Neuer Name"));
        QCOMPARE(field(p.fx, next, QStringLiteral("Text")), nextName);
        QCOMPARE(item->text(0), QStringLiteral("Neuer Name"));
        QVERIFY(p.rec.prompts().isEmpty());
    }

    // A tree label edit ended by the menu bar taking the keyboard (Alt, then
    // a command): the command acts on the tree, which then has the focus again.
    void labelEditEndedByACommand()
    {
        Plant p;
        // A menu with an accelerator lets the menu bar take the keyboard focus the way Alt would.
        QMenu* menu = p.frm.menuBar()->addMenu(QStringLiteral("&Technische Einrichtung"));
        menu->addAction(QStringLiteral("Druck&vorschau"));
        p.frm.show();
        p.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.frm, qortest::kWarteGrenzeMs));
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1"});
        QTreeWidgetItem* node = p.frm.tvTreeView->node(q(QStringLiteral("0000000002")));
        // Editing the label of Halle 1 in the tree, while the list holds the marked Motor M1.
        QVERIFY(p.frm.tvTreeView->StartLabelEdit(node));
        auto* editor = p.frm.tvTreeView->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        // The menu bar takes the keyboard; the editor closes.
        p.frm.menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(!p.frm.tvTreeView->labelEditing());
        // Whatever widget the focus passes to, the command belongs to the tree.
        p.frm.lvListView->setFocus();
        QCOMPARE(p.frm.activeControl(), ExplorerWindow::ActiveControl::Tree);
        // The focus then returns to the tree by itself.
        QTRY_VERIFY(p.frm.tvTreeView->hasFocus());
        QCOMPARE(p.frm.activeControl(), ExplorerWindow::ActiveControl::Tree);
    }

    // --------------------------------------------------------------- delete

    void deleteFolderThreeLevelsDeep()
    {
        Plant p;
        // Three of these components lie below Halle 1; 0000000022 lies elsewhere and must keep its
        // rows.
        for (const QString& k : {"0000000004", "0000000007", "0000000021", "0000000022"}) {
            // Two positions and two orders per component: eight of each before the delete, two of
            // each (0000000022's) afterwards.
            p.fx.addPosition(k, QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Kopf"));
            p.fx.addPosition(k, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Prüfen"));
            addOrder(p.fx, k, QStringLiteral("05"));
            addOrder(p.fx, k, QStringLiteral("00"));
        }
        // M-001 has two repair orders, both expected to go with the delete.
        addRepairOrder(p.fx, QStringLiteral("M-001"), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("M-001"), QStringLiteral("00002"));
        // An IdentNr full of quote characters must be matched as a plain value: component
        // 0000000021 carries it, so this repair order is deleted too.
        addRepairOrder(p.fx, QStringLiteral("x' OR 'a'='a"), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("SHARED"), QStringLiteral("00001"));   // Kopie in Halle 2 keeps it
        // A repair order with an empty IdentNr must survive the delete.
        addRepairOrder(p.fx, QString(QLatin1String("")), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("ANDERE"), QStringLiteral("00001"));

        // Opening the root lists Halle 1 and Halle 2, so Halle 1 can be marked in the list.
        p.open(QStringLiteral("ROOTProtok"));
        p.mark({"Halle 1"});
        // Passing false makes DeleteSelectedEntries ask first; the queued Yes lets it go on.
        p.rec.answer({vbYes});
        DeleteSelectedEntries(p.data, p.frm, false);

        QCOMPARE(p.rec.prompts(), QStringList{"Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"});
        QCOMPARE(p.rec.shown().first().style, int(vbYesNo));
        // Halle 1, its subfolders and every entry three levels down are all gone.
        for (const QString& gone : {"0000000002", "0000000003", "0000000004", "0000000005", "0000000006", "0000000007",
                                    "0000000020", "0000000021"})
            QVERIFY2(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {gone}) == 0,
                     qPrintable(gone));
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")), 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"),
                       {QStringLiteral("0000000022")}),
                 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")), 2);
        // Six repair orders were added; only those for SHARED, the empty IdentNr and ANDERE
        // remain.
        QCOMPARE(tableRows(p.fx, QStringLiteral("Erfassung")).size(), 3);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [IdentNr] IN (?, ?, ?)"),
                       {QStringLiteral("SHARED"), QString(QLatin1String("")), QStringLiteral("ANDERE")}),
                 3);
        // The list now shows only Halle 2, and Halle 1's node has left the tree.
        QCOMPARE(p.listTexts(), QStringList{"Halle 2"});
        QVERIFY(!p.frm.tvTreeView->node(q("0000000002")));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.statusTexts, (QStringList{"Lösche gekennzeichnete Einträge", ""}));
    }

    void deleteAnsweredOtherThanYesChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        // vbCancel stands for closing the question with the close box; both answers must abort the
        // delete.
        QTest::newRow("No") << int(vbNo);
        QTest::newRow("close box") << int(vbCancel);
    }

    void deleteAnsweredOtherThanYesChangesNothing()
    {
        QFETCH(int, answer);
        Plant p;
        p.open(QStringLiteral("0000000002"));
        p.mark({"Pumpen", "Motor M1"});
        const QStringList before = allRows(p.fx);
        const QStringList shown = p.listTexts();
        p.rec.answer({answer});
        DeleteSelectedEntries(p.data, p.frm, false);
        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.listTexts(), shown);
        // No status text at all: the delete never starts.
        QVERIFY(p.frm.statusTexts.isEmpty());
    }

    void deleteFailureRollsEverythingBack()
    {
        Plant p;
        p.fx.addPosition(QStringLiteral("0000000004"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Prüfen"));
        addOrder(p.fx, QStringLiteral("0000000004"), QStringLiteral("07"));
        addRepairOrder(p.fx, QStringLiteral("M-001"), QStringLiteral("00001"));
        // The repair orders go last, after every row: the failure comes at the very end.
        p.fx.db()->execute(QStringLiteral("CREATE TRIGGER [kaputt] BEFORE DELETE ON [Erfassung] "
                                          "BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END"));
        p.open(QStringLiteral("ROOTProtok"));
        p.mark({"Halle 1"});
        const QStringList before = allRows(p.fx);
        // Passing true skips the question: the only message recorded is the error.
        DeleteSelectedEntries(p.data, p.frm, true);

        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.rec.count(), 1);
        // Only the end of the error is checked, since text may come before it.
        QVERIFY2(p.rec.last().endsWith(QStringLiteral(
                     "Eintrag 'Halle 1' konnte nicht gelöscht werden. Aktion wurde abgebrochen")),
                 qPrintable(p.rec.last()));
        QCOMPARE(p.rec.shown().first().style, int(vbCritical));
        // The window still shows both halls and the Halle 1 node, matching the rolled-back tables.
        QCOMPARE(p.listTexts(), (QStringList{"Halle 1", "Halle 2"}));
        QVERIFY(p.frm.tvTreeView->node(q("0000000002")));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
    }

    void deleteFromTheTreeListsTheParent()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        // Folder Pumpen is selected in the tree, so the delete acts on the tree node, not the
        // list.
        p.focusTree(QStringLiteral("0000000003"));
        DeleteSelectedEntries(p.data, p.frm, true);
        // Pumpen, its subfolder Stufe 3 and the components P-1 and P-3 are all gone.
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), QStringList{});
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] IN (?, ?, ?, ?)"),
                       {QStringLiteral("0000000003"), QStringLiteral("0000000007"), QStringLiteral("0000000020"),
                        QStringLiteral("0000000021")}),
                 0);
        // The deleted folder's parent, Halle 1, becomes selected and listed.
        QCOMPARE(p.frm.tvTreeView->selectedNode(), p.frm.tvTreeView->node(q("0000000002")));
        QCOMPARE(p.frm.lvListView->Tag, q("0000000002"));
        QCOMPARE(p.listTexts(), (QStringList{"Motor M1", "Vorlage im Werk"}));

        // The roots stay.
        p.focusTree(QStringLiteral("ROOTProtok"));
        const QStringList before = allRows(p.fx);
        DeleteSelectedEntries(p.data, p.frm, true);
        QCOMPARE(allRows(p.fx), before);
    }

    void deletingTheLastCatalogFolderEmptiesTheList()
    {
        Katalog k;
        // Opens each catalog folder in turn and deletes it through the focused tree.
        for (const QString& key : {"0000000001", "0000000002"}) {
            k.open(key);
            k.frm.tvTreeView->setFocus();
            DeleteSelectedEntriesKat(k.data, k.frm, true);
        }
        // With the last folder gone the tree is empty and the list shows no folder.
        QCOMPARE(k.frm.tvTreeView->nodeCount(), 0);
        QCOMPARE(k.frm.lvListView->Tag, QString());
        QCOMPARE(k.frm.lvListView->itemCount(), 0);
        // No folder is listed, and the title over the list names none.
        QCOMPARE(k.frm.lblTitle[1]->text(), QString());
        // Only rows of FileTyp "X" may remain in Material once both folders are deleted.
        QCOMPARE(count(k.fx, QStringLiteral("SELECT COUNT(*) FROM [Material] WHERE [FileTyp] <> ?"), {QStringLiteral("X")}), 0);
    }

    // ---------------------------------------------------------------- paste

    void copyIntoTheSourceFolderNumbersTheName()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        // Cleared after the copy so the status texts come from the paste alone.
        p.frm.statusTexts.clear();
        // Two pastes into the source folder: the first becomes P-1(2), the second P-1(3); pasted
        // names number without a space.
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), (QStringList{"P-1", "P-1(2)", "P-1(3)", "Stufe 3"}));
        // The list shows folder Stufe 3 before the components, where the table order is by text.
        QCOMPARE(p.listTexts(), (QStringList{"Stufe 3", "P-1", "P-1(2)", "P-1(3)"}));
        // A copy's clipboard survives pasting, so the second paste finds the same entries.
        QCOMPARE(p.frm.ClipboardKeys.size(), 2);
        QCOMPARE(p.frm.statusTexts.first(), QStringLiteral("Füge Daten ein"));
        QCOMPARE(p.frm.statusTexts.last(), QString());
    }

    void folderCopyGetsNewKeysPositionsAndTheTargetBranch()
    {
        Plant p;
        // P-1 gets two positions and P-3 one, so copies can be checked for their own positions.
        p.fx.addPosition(QStringLiteral("0000000007"), QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Pumpe"));
        p.fx.addPosition(QStringLiteral("0000000007"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager"));
        p.fx.addPosition(QStringLiteral("0000000021"), QStringLiteral("000002"), QStringLiteral("0010"), QStringLiteral("Dicht"));
        // An order on P-1 that must not be copied.
        addOrder(p.fx, QStringLiteral("0000000007"), QStringLiteral("05"));
        // Copy Pumpen from the tree and paste it into Vorlagen (0000000008).
        p.focusTree(QStringLiteral("0000000003"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        const QStringList orders = tableRows(p.fx, QStringLiteral("Auftrag"));
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000008")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);

        // The copied folder gets a new key; its subtree is rebuilt under that key.
        const QString pumpen = keyOf(p.fx, QStringLiteral("0000000008"), QStringLiteral("Pumpen"));
        QVERIFY(!pumpen.isEmpty() && pumpen != QLatin1String("0000000003"));
        const QString p1 = keyOf(p.fx, pumpen, QStringLiteral("P-1"));
        const QString stufe = keyOf(p.fx, pumpen, QStringLiteral("Stufe 3"));
        const QString p3 = keyOf(p.fx, stufe, QStringLiteral("P-3"));
        QVERIFY(!p1.isEmpty() && !stufe.isEmpty() && !p3.isEmpty());
        for (const QString& k : {pumpen, p1, stufe, p3}) {
            // Everything pasted under Vorlagen becomes a template with Katalog "1", and the
            // IdentNr is cleared on each copy.
            QCOMPARE(field(p.fx, k, QStringLiteral("Katalog")), QStringLiteral("1"));
            QCOMPARE(field(p.fx, k, QStringLiteral("IdentNr")), QString());
        }
        // Positions are copied with their component: two for the copy of P-1, one for the copy of
        // P-3.
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {p1}), 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {p3}), 1);
        // Orders are not copied: the Auftrag table is exactly as before the paste.
        QCOMPARE(tableRows(p.fx, QStringLiteral("Auftrag")), orders);
        // The source is unchanged.
        QCOMPARE(field(p.fx, QStringLiteral("0000000021"), QStringLiteral("IdentNr")), QStringLiteral("x' OR 'a'='a"));
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("Katalog")), QStringLiteral("0"));
        QVERIFY(p.frm.tvTreeView->node(q(pumpen)));
    }

    void folderCopiedIntoItselfHoldsItsSubtreeOnce()
    {
        Plant p;
        // The tree selection stays on Pumpen, so the paste goes into the folder that was copied.
        p.focusTree(QStringLiteral("0000000003"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        const QString copy = keyOf(p.fx, QStringLiteral("0000000003"), QStringLiteral("Pumpen"));
        QVERIFY(!copy.isEmpty());
        // Pumpen now holds its copy beside P-1 and Stufe 3.
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), (QStringList{"P-1", "Pumpen", "Stufe 3"}));
        // The copy holds the subtree once: it is not copied into itself again.
        QCOMPARE(childTexts(p.fx, copy), (QStringList{"P-1", "Stufe 3"}));
        QCOMPARE(childTexts(p.fx, keyOf(p.fx, copy, QStringLiteral("Stufe 3"))), QStringList{"P-3"});
        // P-3 exists twice in total, original and copy.
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [Text] = ?"), {QStringLiteral("P-3")}), 2);
    }

    void moveRefusals_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // A folder cannot be moved onto itself, into its child or further down its own subtree.
        QTest::newRow("onto itself") << "0000000003" << "0000000003" << "Kann 'Pumpen nicht in sich selber verschieben";
        QTest::newRow("into its child") << "0000000002" << "0000000003" << "Kann 'Halle 1 nicht in sich selber verschieben";
        // Halle 1 moved into Stufe 3 (0000000020), three levels below it.
        QTest::newRow("three levels down") << "0000000002" << "0000000020" << "Kann 'Halle 1 nicht in sich selber verschieben";
    }

    void moveRefusals()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(QString, message);
        Plant p;
        p.focusTree(moved);
        CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        const QStringList before = allRows(p.fx);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q(target)));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.rec.prompts(), QStringList{message});
        // A refused move changes no row.
        QCOMPARE(allRows(p.fx), before);
        // After the refusal the clipboard is emptied.
        QCOMPARE(p.frm.ClipboardKeys, QStringList{""});
    }

    void pasteAfterAMoveFindsTheClipboardEmpty()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        // Moves P-1 into Halle 2: its FileAbove becomes 0000000001 and the list shows Halle 2 with
        // P-1 beside Kopie.
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("FileAbove")), QStringLiteral("0000000001"));
        QCOMPARE(p.listTexts(), (QStringList{"Kopie", "P-1"}));
        // A move empties the clipboard, so a second paste only reports that it is empty.
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.rec.prompts(), QStringList{"Der Zwischenspeicher ist leer"});
    }

    void moveBetweenBranchesSetsKatalogOnTheSubtree()
    {
        Plant p;
        p.focusTree(QStringLiteral("0000000003"));
        // Pumpen with its subfolder and components: all four must follow the branch they are moved
        // into.
        const QStringList subtree{"0000000003", "0000000007", "0000000020", "0000000021"};
        for (const auto& [target, katalog] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("ROOTKatalo"), QStringLiteral("1")}, {QStringLiteral("0000000001"), QStringLiteral("0")}}) {
            // Pumpen is focused again each round, since the paste moves the tree's selection.
            p.focusTree(QStringLiteral("0000000003"));
            CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q(target)));
            PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            QCOMPARE(field(p.fx, QStringLiteral("0000000003"), QStringLiteral("FileAbove")), target);
            for (const QString& k : subtree) QCOMPARE(field(p.fx, k, QStringLiteral("Katalog")), katalog);
        }
        // Moved, not copied: the IdentNr stays.
        QCOMPARE(field(p.fx, QStringLiteral("0000000021"), QStringLiteral("IdentNr")), QStringLiteral("x' OR 'a'='a"));
    }

    void movedEntryGetsAFreeNameInTheTarget()
    {
        Plant p;
        // A lowercase "p-1" in Halle 2 blocks the name P-1 case-insensitively.
        p.fx.addKopf(QStringLiteral("0000000030"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("p-1"));
        p.data.refresh();
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        // The moved component is renamed to the first free name, P-1(2).
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("Text")), QStringLiteral("P-1(2)"));
    }

    void freeNameAlwaysFitsTheField_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("free");
        const QString full(50, QLatin1Char('n'));
        // Worked case: "P" is taken, so "P(2)" is returned.
        QTest::newRow("short name") << QStringList{"P"} << "P(2)";
        QTest::newRow("second number taken") << QStringList{"P", "P(2)"} << "P(3)";
        // A full 50-character name is cut to 47 so that "(2)" still fits: 47 + 3 = 50.
        QTest::newRow("full field") << QStringList{full} << QString(47, QLatin1Char('n')) + "(2)";
        // When the cut name with (2) is taken too, the number goes up to (3) on the same
        // 47-character base.
        QTest::newRow("full field, shortened taken too")
            << QStringList{full, QString(47, QLatin1Char('n')) + "(2)"} << QString(47, QLatin1Char('n')) + "(3)";
        // A name nobody uses comes back unchanged.
        QTest::newRow("free") << QStringList{"Q"} << "P";
    }

    void freeNameAlwaysFitsTheField()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, free);
        Fixture fx;
        int i = 1;
        // Taken names get keys 0000000001 onward, all under parent 0000000099.
        for (const QString& t : taken)
            fx.addKopf(QStringLiteral("%1").arg(i++, 10, 10, QLatin1Char('0')), QStringLiteral("0000000099"),
                       QStringLiteral("F"), t);
        // The same name under another parent must not count: only siblings under 0000000099
        // matter.
        fx.addKopf(QStringLiteral("0000000050"), QStringLiteral("0000000098"), QStringLiteral("F"), taken.first());
        // For the "free" row the text asked for is "P", which no sibling has.
        const QString text = taken.first() == QLatin1String("Q") ? QStringLiteral("P") : taken.first();
        // FreeName searches one table for siblings of one parent and returns a name that fits the
        // given field size of 50.
        QCOMPARE(explorer::editing::FreeName(*fx.db(), QStringLiteral("ProtokollKopf"), QStringLiteral("0000000099"), text, 50),
                 free);
    }

    void pasteFailureRollsEverythingBack()
    {
        Plant p;
        p.fx.addPosition(QStringLiteral("0000000021"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Dicht"));
        // Copying the positions of P-3, deep in the subtree, fails.
        p.fx.db()->execute(QStringLiteral("CREATE TRIGGER [kaputt] BEFORE INSERT ON [ProtokollPositionen] "
                                          "BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END"));
        // Copy Halle 1 from the tree and paste it into Halle 2.
        p.focusTree(QStringLiteral("0000000002"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        const QStringList before = allRows(p.fx);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        // The whole paste is rolled back and a single error names Halle 1.
        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.rec.count(), 1);
        QVERIFY2(p.rec.last().endsWith(QStringLiteral(
                     "Eintrag 'Halle 1' konnte nicht eingefügt werden. Aktion wurde abgebrochen")),
                 qPrintable(p.rec.last()));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        // The clipboard is kept after the failed paste, so it can be tried again.
        QCOMPARE(p.frm.ClipboardKeys.size(), 2);
    }

    void catalogPasteCopiesAndMoves()
    {
        Katalog k;
        k.open(QStringLiteral("0000000001"));
        k.frm.lvListView->setFocus();
        // Kupfer (0000000004) is copied within Metalle and becomes Kupfer(2).
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->item(q("0000000004")));
        ExplorerCopy(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        QCOMPARE(childTexts(k.fx, QStringLiteral("0000000001"), QStringLiteral("Material")),
                 (QStringList{"", "Aluminium", "Kupfer", "Kupfer(2)", "Stahl"}));
        const QString copy = keyOf(k.fx, QStringLiteral("0000000001"), QStringLiteral("Kupfer(2)"), QStringLiteral("Material"));
        // The copy carries the source's BESCHREIBUNG "rot" along with its name.
        QCOMPARE(Nz(k.fx.db()->scalar(QStringLiteral("SELECT [BESCHREIBUNG] FROM [Material] WHERE [FileIndex] = ?"), {copy})),
                 QStringLiteral("rot"));

        // Stahl moves to Kunststoffe.
        k.frm.tvTreeView->selectNode(k.frm.tvTreeView->node(q("0000000003")));
        k.frm.tvTreeView->setFocus();
        CutEntries(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        k.frm.tvTreeView->selectNode(k.frm.tvTreeView->node(q("0000000002")));
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        // Stahl now lies in Kunststoffe, both in the table and in the tree outline, where one
        // leading space marks one level down.
        QCOMPARE(childTexts(k.fx, QStringLiteral("0000000002"), QStringLiteral("Material")), QStringList{"Stahl"});
        QCOMPARE(qortest::treeOutline(k.frm.tvTreeView), (QStringList{"Kunststoffe", " Stahl", "Metalle"}));
        // Copy and move in the catalog run without any message.
        QVERIFY(k.rec.prompts().isEmpty());
    }
};

// QTEST_MAIN builds main, which runs every private slot of TestExplorerEditing.
QTEST_MAIN(TestExplorerEditing)
#include "tst_explorerediting.moc"
