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
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

using qortest::Fixture;
using qortest::MessageRecorder;

namespace {

using qortest::kMaterialSource;
using qortest::kPlantSource;
using qortest::q;

// Every row of a table, as text, sorted: equal before and after means unchanged.
QStringList tableRows(Fixture& fx, const QString& table)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT * FROM ") + db::Database::quoteName(table))) {
        QStringList cells;
        for (const QVariant& v : r) cells << (db::isNull(v) ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QStringList allRows(Fixture& fx)
{
    QStringList out;
    for (const QString& t : {QStringLiteral("ProtokollKopf"), QStringLiteral("ProtokollPositionen"),
                             QStringLiteral("Auftrag"), QStringLiteral("Erfassung")})
        out << t << tableRows(fx, t);
    return out;
}

// The rows of the tree tables a command changed: "-0000000003" gone,
// "+0000000007" added, "0000000003 Text: Motor M1 > Motor M2".
QStringList treeChanges(const QMap<QString, qortest::Tabelleninhalt>& vorher,
                        const QMap<QString, qortest::Tabelleninhalt>& nachher, const QString& table)
{
    QStringList out;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, nachher)) {
        if (a.tabelle != table) continue;
        if (a.nachher.isEmpty()) {
            out << QStringLiteral("-") + a.wert(QStringLiteral("FileIndex"));
        } else if (a.vorher.isEmpty()) {
            out << QStringLiteral("+") + a.wert(QStringLiteral("FileIndex"), true);
        } else {
            QString z = a.wert(QStringLiteral("FileIndex"));
            for (int i = 0; i < a.spalten.size(); ++i)
                if (a.vorher.value(i) != a.nachher.value(i))
                    z += QStringLiteral(" %1: %2 > %3").arg(a.spalten[i], a.vorher.value(i), a.nachher.value(i));
            out << z;
        }
    }
    out.sort();
    return out;
}

QString field(Fixture& fx, const QString& index, const QString& name)
{
    return Nz(fx.db()->scalar(QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileIndex] = ?")
                                  .arg(db::Database::quoteName(name)),
                              {index}));
}

int count(Fixture& fx, const QString& sql, const QVariantList& values = {})
{
    return fx.db()->scalar(sql, values).toInt();
}

// Texts of the rows below a folder, sorted.
QStringList childTexts(Fixture& fx, const QString& parent, const QString& table = QStringLiteral("ProtokollKopf"))
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(
             QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ?").arg(db::Database::quoteName(table)), {parent}))
        out << r.value(0).toString();
    out.sort();
    return out;
}

QString keyOf(Fixture& fx, const QString& parent, const QString& text, const QString& table = QStringLiteral("ProtokollKopf"))
{
    return Nz(fx.db()->scalar(
        QStringLiteral("SELECT [FileIndex] FROM %1 WHERE [FileAbove] = ? AND [Text] = ?").arg(db::Database::quoteName(table)),
        {parent, text}));
}

void addOrder(Fixture& fx, const QString& teIndex, const QString& woche)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung]) VALUES (?,?,?,?,?)"),
                     {teIndex, QStringLiteral("2024"), woche, QStringLiteral("000001"), QStringLiteral("0010")});
}

void addRepairOrder(Fixture& fx, const QString& identNr, const QString& lfd)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                     {QStringLiteral("Auftrag ") + lfd, identNr, lfd});
}

// The small plant of explorerwindows.h in its window, with the tree built.
// Halle 1 gets a third level (Stufe 3 with P-3) and a component in Halle 2.
struct Plant {
    Fixture fx;
    MessageRecorder rec;
    qortest::PlantWindow frm;
    db::DataControl data{kPlantSource, db::RecordsetType::Snapshot};

    Plant()
    {
        qortest::addSmallPlant(fx);
        fx.addKopf(QStringLiteral("0000000020"), QStringLiteral("0000000003"), QStringLiteral("O"), QStringLiteral("Stufe 3"));
        fx.addKopf(QStringLiteral("0000000021"), QStringLiteral("0000000020"), QStringLiteral("F"), QStringLiteral("P-3"),
                   QStringLiteral("0"), QStringLiteral("x' OR 'a'='a"));
        fx.addKopf(QStringLiteral("0000000022"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Kopie"),
                   QStringLiteral("0"), QStringLiteral("shared"));
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [IdentNr] = ? WHERE [FileIndex] = ?"),
                         {QStringLiteral("SHARED"), QStringLiteral("0000000007")});
        RefreshAll(data, frm);
    }

    // Selects the folder in the tree and lists it, as a node click does.
    void open(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        RefreshListView(data, frm, q(index));
        frm.statusTexts.clear();
    }

    // Selects list items by text and gives the list the focus.
    void mark(const QStringList& texts)
    {
        ExplorerList* lv = frm.lvListView;
        lv->clearSelection();
        for (int i = 0; i < lv->itemCount(); ++i)
            if (texts.contains(lv->itemAt(i)->text(0))) {
                lv->itemAt(i)->setSelected(true);
                lv->setCurrentItem(lv->itemAt(i), 0, QItemSelectionModel::NoUpdate);
            }
        lv->setFocus();
    }

    // Shows the window and makes it active, so that the focus decides which
    // view is the active control.
    bool zeigen()
    {
        frm.show();
        frm.activateWindow();
        return QTest::qWaitForWindowActive(&frm, qortest::kWarteGrenzeMs);
    }

    void focusTree(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        frm.tvTreeView->setFocus();
    }

    QStringList listTexts() const
    {
        QStringList out;
        for (int i = 0; i < frm.lvListView->itemCount(); ++i) out << frm.lvListView->itemAt(i)->text(0);
        return out;
    }
};

// The material catalog of explorerwindows.h in its window.
struct Katalog {
    Fixture fx;
    MessageRecorder rec;
    qortest::KatalogWindow frm;
    db::DataControl data{kMaterialSource, db::RecordsetType::Snapshot};

    Katalog()
    {
        qortest::addSmallCatalog(fx);
        frm.data = &data;
        RefreshAllKat(data, frm);
    }

    void open(const QString& index)
    {
        frm.tvTreeView->selectNode(frm.tvTreeView->node(q(index)));
        RefreshListViewKat(data, frm, q(index));
    }
};

}  // namespace

class TestExplorerEditing : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    // ------------------------------------------------------------------ new

    void newEntryNames_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::newRow("first component") << false << QStringList{} << "File";
        QTest::newRow("File and the second taken") << false << QStringList{"File", "File( 2)"} << "File( 3)";
        QTest::newRow("taken in other letters' case") << false << QStringList{"FILE"} << "File( 2)";
        QTest::newRow("a folder's name counts for a component") << false << QStringList{"file"} << "File( 2)";
        QTest::newRow("folder") << true << QStringList{"Ordner", "ordner( 2)"} << "Ordner( 3)";
    }

    void newEntryNames()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        Plant p;
        int i = 30;
        for (const QString& t : existing)
            p.fx.addKopf(QStringLiteral("00000000%1").arg(i++), QStringLiteral("0000000001"),
                         t.startsWith(QLatin1String("file")) ? QStringLiteral("O") : QStringLiteral("F"), t);
        p.data.refresh();
        p.open(QStringLiteral("0000000001"));

        const QStringList before = allRows(p.fx);
        p.data.recordset().findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000002")});

        QVERIFY(folder ? NewFolderEntry(p.data, p.frm) : NewFileEntry(p.data, p.frm));
        // Shown only: the row is stored with its master data, later.
        QCOMPARE(allRows(p.fx), before);
        QVERIFY(p.frm.unsavedEntry);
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
        QCOMPARE(item->data(0, explorer::ImageRole).toInt(), folder ? 13 : 12);
        QCOMPARE(p.data.recordset().text(QStringLiteral("FileIndex")), QStringLiteral("0000000002"));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.tvTreeView->node(neu.key) != nullptr, folder);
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
        Plant p;
        p.open(QStringLiteral("0000000001"));
        const QStringList before = allRows(p.fx);
        const QStringList texts = p.listTexts();
        QVERIFY(NewFolderEntry(p.data, p.frm));
        const QString key = p.frm.unsavedEntry->key;
        QVERIFY(p.frm.tvTreeView->node(key));
        QVERIFY(NewFileEntry(p.data, p.frm));
        QVERIFY(!p.frm.tvTreeView->node(key));
        QCOMPARE(p.listTexts(), texts + QStringList{"File"});
        DropNewEntry(p.frm);
        QVERIFY(!p.frm.unsavedEntry);
        QCOMPARE(p.listTexts(), texts);
        QVERIFY(!p.frm.lvListView->item(key));
        DropNewEntry(p.frm);
        QCOMPARE(allRows(p.fx), before);
    }

    void newEntryBelowStandardsIsATemplate()
    {
        Plant p;
        p.open(QStringLiteral("0000000008"));
        QVERIFY(NewFileEntry(p.data, p.frm));
        QCOMPARE(p.frm.unsavedEntry->katalog, QStringLiteral("1"));
        QCOMPARE(p.frm.lvListView->item(p.frm.unsavedEntry->key)->data(0, explorer::ImageRole).toInt(), 19);
        QVERIFY(NewFolderEntry(p.data, p.frm));
        QCOMPARE(p.frm.unsavedEntry->katalog, QStringLiteral("1"));
        QCOMPARE(p.frm.unsavedEntry->fileAbove, QStringLiteral("0000000008"));
        QCOMPARE(p.frm.tvTreeView->node(p.frm.unsavedEntry->key)->parent(), p.frm.tvTreeView->node(q("0000000008")));
    }

    void newEntryNeedsAListedFolder_data()
    {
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
        frm->lvListView->Tag.clear();
        // A plant folder goes to the tree's selected folder: none selected either.
        frm->tvTreeView->clearSelection();
        const QStringList before = allRows(*fx);
        bool created = true;
        if (katalog)
            created = NewFileEntryKat(*data, *frm);
        else
            created = folder ? NewFolderEntry(*data, *frm) : NewFileEntry(*data, *frm);
        QVERIFY(!created);
        QCOMPARE(rec->prompts(), QStringList{"Bitte erst einen Ordner auswählen"});
        QCOMPARE(rec->shown().first().style, int(vbExclamation));
        QCOMPARE(allRows(*fx), before);
    }

    void catalogTopLevelFolderIsUniqueAmongTopLevelFolders()
    {
        Katalog k;
        k.fx.db()->execute(QStringLiteral("INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)"),
                           {QStringLiteral("0000000007"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("ORDNER")});
        k.data.refresh();
        // The list shows "Metalle", which holds no "Ordner": the name test
        // still runs against the top level.
        k.open(QStringLiteral("0000000001"));
        k.frm.lvListView->Tag.clear();
        QVERIFY(NewFolderEntryKat(k.data, k.frm));
        const QString key = keyOf(k.fx, QStringLiteral("ROOT"), QStringLiteral("Ordner( 2)"), QStringLiteral("Material"));
        QVERIFY(!key.isEmpty());
        QTreeWidgetItem* node = k.frm.tvTreeView->node(q(key));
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
        QTest::addColumn<QString>("message");   // empty: the change is made
        const QString standards = QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren");
        const QString stammdaten = QStringLiteral("Sie sind nicht berechtigt, Stammdaten zu editieren");
        // branch "plant": Motor M1 in Halle 1 (new: in Halle 1; paste: into Halle 2);
        // "template": Vorlage Pumpe in Vorlagen (new and paste: into Vorlagen);
        // "template to plant": Vorlage Pumpe pasted into Halle 2.
        for (const QString& level : {"Administrator", "Master", "User", "Auswerter", "Werker", "Gast"}) {
            const bool all = level == QLatin1String("Administrator") || level == QLatin1String("Master");
            const bool user = level == QLatin1String("User");
            for (const QString& command : {"new", "rename", "delete", "copy", "move"}) {
                for (const QString& branch : {"plant", "template", "template to plant"}) {
                    if (branch == QLatin1String("template to plant") && command != QLatin1String("copy") &&
                        command != QLatin1String("move"))
                        continue;
                    QString m;
                    const bool intoTemplate = branch == QLatin1String("template");
                    if (!all) {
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
        frmLogin::UserLevel = level;
        const bool plant = branch == QLatin1String("plant");
        const QString folder = plant ? QStringLiteral("0000000002") : QStringLiteral("0000000008");
        const QString entry = plant ? QStringLiteral("Motor M1") : QStringLiteral("Vorlage Pumpe");
        const QString target = branch == QLatin1String("template") ? QStringLiteral("0000000008") : QStringLiteral("0000000001");
        p.open(folder);
        const QStringList before = allRows(p.fx);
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
            p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q(target)));
            PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        }

        QStringList prompts = p.rec.prompts();
        prompts.removeAll(QStringLiteral("Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"));
        QCOMPARE(prompts, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(allRows(p.fx) == before, !message.isEmpty());
    }

    void catalogIsClosedToRestrictedLevels()
    {
        Katalog k;
        frmLogin::UserLevel = QStringLiteral("Werker");
        k.open(QStringLiteral("0000000001"));
        const QStringList before = tableRows(k.fx, QStringLiteral("Material"));
        QVERIFY(!NewFileEntryKat(k.data, k.frm));
        k.frm.lvListView->setFocus();
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->itemAt(1));
        QString name = QStringLiteral("Messing");
        QVERIFY(RenameEntryKat(k.data, k.frm, name));
        DeleteSelectedEntriesKat(k.data, k.frm, false);
        ExplorerCopy(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        QCOMPARE(k.rec.prompts(), QStringList(4, QStringLiteral("Sie sind nicht berechtigt, Kataloge zu editieren")));
        QCOMPARE(tableRows(k.fx, QStringLiteral("Material")), before);

        frmLogin::UserLevel = QStringLiteral("User");
        QVERIFY(NewFileEntryKat(k.data, k.frm));
    }

    // --------------------------------------------------------------- rename

    void renameRules_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QString>("entry");      // list text, or the node's key with the tree active
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");     // the name in the table afterwards
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("Diese Bezeichnung existiert in diesem Verzeichnis schon");
        const QString longName = QString(60, QLatin1Char('x'));
        QTest::newRow("accepted") << false << "Motor M1" << "Motor M2" << "User" << false << "Motor M2" << "";
        QTest::newRow("empty") << false << "Motor M1" << "" << "Administrator" << true << "Motor M1"
                               << "Benennungen müssen mindestens 1 Zeichen lang sein";
        QTest::newRow("taken by a sibling") << false << "Motor M1" << "PUMPEN" << "Administrator" << true << "Motor M1" << taken;
        QTest::newRow("own name in other case") << false << "Motor M1" << "motor m1" << "Administrator" << true
                                                << "Motor M1" << taken;
        QTest::newRow("name check before level") << false << "Motor M1" << "Pumpen" << "Werker" << true << "Motor M1" << taken;
        QTest::newRow("too long: stored cut") << false << "Motor M1" << longName << "Master" << false << longName.left(50)
                                              << "Benennungen dürfen höchstens 50 Zeichen lang sein";
        QTest::newRow("folder in the tree") << true << "0000000003" << "Pumpen alt" << "User" << false << "Pumpen alt" << "";
        QTest::newRow("tree tests sibling folders only") << true << "0000000003" << "motor m1" << "User" << false << "motor m1" << "";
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
            index = StoredKey(KeyedItemView::key(p.frm.lvListView->selectedItem()));
        }
        QString name = typed;
        QCOMPARE(RenameEntry(p.data, p.frm, name), refused);
        QCOMPARE(p.rec.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!stored.isEmpty()) QCOMPARE(field(p.fx, index, QStringLiteral("Text")), stored);
        if (!refused) {
            QCOMPARE(name, stored);
            QCOMPARE(p.frm.statusTexts, (QStringList{"Trage neuen Namen ein", ""}));
        }
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        // A folder's node shows its new name, wherever it was renamed.
        if (QTreeWidgetItem* node = p.frm.tvTreeView->node(q(index)); node && !refused) QCOMPARE(node->text(0), stored);
    }

    void renameFolderInTheListRenamesItsNode()
    {
        Plant p;
        p.open(QStringLiteral("0000000002"));
        p.mark({"Pumpen"});
        QString name = QStringLiteral("Pumpenraum");
        QVERIFY(!RenameEntry(p.data, p.frm, name));
        QCOMPARE(p.frm.tvTreeView->node(q("0000000003"))->text(0), name);
    }

    void catalogRenameCutsToItsField()
    {
        Katalog k;
        k.open(QStringLiteral("0000000001"));
        k.frm.lvListView->setFocus();
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->item(q("0000000004")));
        QString name = QString(40, QLatin1Char('k'));
        QVERIFY(!RenameEntryKat(k.data, k.frm, name));
        QCOMPARE(name, QString(30, QLatin1Char('k')));
        QCOMPARE(k.rec.prompts(), QStringList{"Benennungen können höchstens 30 Zeichen lang sein"});
    }

    // The list's in-place editing ends in the after-edit handler, which the
    // window wires to RenameEntry: a refusal keeps the old text, a cut name
    // is shown cut.
    void labelEditGoesThroughTheHandler_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << "Motor neu" << "Motor neu";
        QTest::newRow("refused") << "Pumpen" << "Motor M1";
        QTest::newRow("cut") << QString(55, QLatin1Char('m')) << QString(50, QLatin1Char('m'));
    }

    void labelEditGoesThroughTheHandler()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Plant p;
        p.frm.show();
        p.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.frm, qortest::kWarteGrenzeMs));
        ExplorerWindow::ActiveControl seen = ExplorerWindow::ActiveControl::None;
        p.frm.lvListView->setAfterLabelEdit([&](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
            seen = p.frm.activeControl();
            Cancel = RenameEntry(p.data, p.frm, NewString);
        });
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
        KeyedItemView* view = tree ? static_cast<KeyedItemView*>(p.frm.tvTreeView) : p.frm.lvListView;
        view->setAfterLabelEdit([&](QTreeWidgetItem*, bool& Cancel, QString& NewString) {
            Cancel = RenameEntry(p.data, p.frm, NewString);
        });
        // The list: "Pumpen", then "Motor M1"; the tree: "Halle 2", then "Halle 1".
        const QString edited = tree ? QStringLiteral("0000000001") : QStringLiteral("0000000003");
        const QString next = tree ? QStringLiteral("0000000002") : QStringLiteral("0000000004");
        const QString nextName = field(p.fx, next, QStringLiteral("Text"));
        QTreeWidgetItem* item = tree ? p.frm.tvTreeView->node(q(edited)) : p.frm.lvListView->item(q(edited));
        if (tree)
            p.focusTree(edited);
        else
            p.mark({item->text(0)});
        QVERIFY(view->StartLabelEdit(item));
        auto* box = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        QVERIFY(box);
        qortest::markiere(box);
        qortest::tippe(box, QStringLiteral("Neuer Name"));
        QTest::keyClick(box, Qt::Key_Down);
        QTRY_VERIFY(!view->labelEditing());
        QCOMPARE(field(p.fx, edited, QStringLiteral("Text")), QStringLiteral("Neuer Name"));
        QCOMPARE(field(p.fx, next, QStringLiteral("Text")), nextName);
        QCOMPARE(item->text(0), QStringLiteral("Neuer Name"));
        QVERIFY(p.rec.prompts().isEmpty());
    }

    // A key drawn for a new catalog row is free in the table: an item that
    // still carries it shows a row another program deleted after the list
    // was read. It goes, and the new row is shown under the key, without an
    // error: in the list for an entry, in list and tree for a folder.
    void newCatalogEntryTakesTheKeyOfAStaleItem_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("entry") << false;
        QTest::newRow("folder") << true;
    }

    void newCatalogEntryTakesTheKeyOfAStaleItem()
    {
        QFETCH(bool, folder);
        Katalog k;
        const QString key = QStringLiteral("0000000007");
        k.fx.db()->execute(QStringLiteral("INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)"),
                           {key, QStringLiteral("0000000001"), folder ? QStringLiteral("O") : QStringLiteral("F"),
                            QStringLiteral("Zinn")});
        k.fx.db()->execute(QStringLiteral("UPDATE [Material] SET [Text] = '7' WHERE [FileIndex] = 'LastIndex'"));
        RefreshAllKat(k.data, k.frm);
        k.open(QStringLiteral("0000000001"));
        QVERIFY(k.frm.lvListView->item(q(key)));
        QCOMPARE(k.frm.tvTreeView->node(q(key)) != nullptr, folder);
        k.fx.db()->execute(QStringLiteral("DELETE FROM [Material] WHERE [FileIndex] = ?"), {key});

        QVERIFY(folder ? NewFolderEntryKat(k.data, k.frm) : NewFileEntryKat(k.data, k.frm));
        QCOMPARE(k.rec.prompts(), QStringList());
        const QString name = Nz(k.fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [Material] WHERE [FileIndex] = ?"), {key}));
        QVERIFY(!name.isEmpty() && name != QLatin1String("Zinn"));
        QTreeWidgetItem* item = k.frm.lvListView->item(q(key));
        QVERIFY(item);
        QCOMPARE(item->text(0), name);
        QCOMPARE(k.frm.lvListView->selectedItems(), QList<QTreeWidgetItem*>{item});
        QTreeWidgetItem* node = k.frm.tvTreeView->node(q(key));
        QCOMPARE(node != nullptr, folder);
        if (node) QCOMPARE(node->text(0), name);
        for (int i = 0; i < k.frm.lvListView->itemCount(); ++i) QVERIFY(k.frm.lvListView->itemAt(i)->text(0) != QLatin1String("Zinn"));
    }

    // Writes look up the rows they change by their keys: an entry or folder
    // that has gone since the window listed it (or the clipboard took it)
    // gets nothing written; the user is told, naming it, nothing else
    // changes, and tree and list show what is stored.
    void writesFindTheirRowByKey_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("weg");          // the row deleted behind the window
        QTest::addColumn<QStringList>("meldungen");
        const QString gone = QStringLiteral("' wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts "
                                            "gespeichert. Das Fenster zeigt jetzt, was die Datenbank enthält (Fehler 3167).");
        QTest::newRow("rename of a row gone") << "umbenennen" << "0000000004" << QStringList{"'Motor M1" + gone};
        QTest::newRow("new entry in a folder gone") << "neu" << "0000000002" << QStringList{"'Halle 1" + gone};
        QTest::newRow("new folder in a folder gone") << "neuer Ordner" << "0000000002" << QStringList{"'Halle 1" + gone};
        QTest::newRow("paste into a folder gone") << "einfuegen" << "0000000001" << QStringList{"'Halle 2" + gone};
        QTest::newRow("move into a folder gone") << "verschieben" << "0000000001" << QStringList{"'Halle 2" + gone};
    }

    void writesFindTheirRowByKey()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, weg);
        QFETCH(QStringList, meldungen);
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1"});
        if (befehl == QLatin1String("einfuegen") || befehl == QLatin1String("verschieben")) {
            if (befehl == QLatin1String("einfuegen"))
                ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            else
                CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            QCOMPARE(p.frm.ClipboardKeys.size(), 2);
            p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        }
        const QStringList clipboard = p.frm.ClipboardKeys;
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {weg});
        const QStringList before = allRows(p.fx);
        if (befehl == QLatin1String("umbenennen")) {
            QString name = QStringLiteral("Motor M2");
            QVERIFY(RenameEntry(p.data, p.frm, name));
        } else if (befehl == QLatin1String("neu")) {
            QVERIFY(!NewFileEntry(p.data, p.frm));
        } else if (befehl == QLatin1String("neuer Ordner")) {
            QVERIFY(!NewFolderEntry(p.data, p.frm));
        } else {
            PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            QCOMPARE(p.frm.ClipboardKeys, clipboard);
        }
        QCOMPARE(p.rec.prompts(), meldungen);
        QCOMPARE(allRows(p.fx), before);
        // The list shows the folder it lists as stored; the tree has no node of a folder gone.
        QVERIFY(!p.frm.lvListView->Tag.isEmpty());
        QStringList listed = p.listTexts();
        listed.sort();
        QStringList stored = childTexts(p.fx, StoredKey(p.frm.lvListView->Tag));
        stored.removeAll(QString());   // (an entry without a name is never listed)
        QCOMPARE(listed, stored);
        QVERIFY(!p.frm.tvTreeView->node(q(weg)));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.statusText(), QString());
    }

    // Another program changes the entry a window shows (or the folder it
    // pastes into) between the window's read and the user's command: deletes
    // it, gives it another key, rebuilds the table with new rows first (the
    // entry keeps its key), or deletes it and another entry takes its place.
    // The command lands on the entry by its key, or nothing is written and
    // one message names the entry as the window shows it; no other row
    // changes; tree and list then show what is stored.
    void anderesProgrammSchreibt_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fremd");
        const QList<QPair<QString, QStringList>> befehle{
            {QStringLiteral("Anlage"),
             {"Löschen", "Löschen markierter", "Umbenennen", "Einfügen", "Stammdaten", "Massenänderung"}},
            {QStringLiteral("Katalog"), {"Löschen", "Umbenennen", "Einfügen", "Eigenschaften"}}};
        for (qortest::Eingriff f : {qortest::Eingriff::Geloescht, qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Verschoben,
                                 qortest::Eingriff::Ersetzt})
            for (const auto& [fenster, liste] : befehle)
                for (const QString& b : liste)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(fenster, b, qortest::inWorten(f))))
                        << fenster << b << int(f);
    }
    void anderesProgrammSchreibt()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, befehl);
        QFETCH(int, fremd);
        const auto f = qortest::Eingriff(fremd);
        // By key: the entry is gone when its key is, and changed when its
        // folder holds it under another key (another entry in its place is
        // not it).
        const int fehler = f == qortest::Eingriff::Umgeschluesselt ? int(db::errRecordChanged)
                           : f == qortest::Eingriff::Verschoben  ? 0
                                                               : int(db::errRecordDeleted);
        const bool anlage = fenster == QLatin1String("Anlage");
        const bool einfuegen = befehl == QStringLiteral("Einfügen");
        qortest::explorerRahmenEinrichten();
        const auto aufraeumen = qScopeGuard([] {
            qortest::explorerRahmenAufraeumen();
            frmProtokollKopfMassen::setRunner({});
            frmKatalog::setModalRunner({});
        });
        Fixture fx(anlage ? Fixture::SampleRows : Fixture::Empty);
        MessageRecorder rec;
        const QString table = anlage ? QStringLiteral("ProtokollKopf") : QStringLiteral("Material");
        // Plant: Halle 1 { Pumpe P1, Motor M1, Gebläse G1 }, Halle 2; the
        // material catalog: Werkzeuge { Zange, Hammer, Elektro { Pruefer } }.
        if (anlage) {
            fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 2"));
            fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Gebläse G1"),
                       QStringLiteral("0"), QStringLiteral("G-001"));
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '8' WHERE [FileIndex] = 'LastIndex'"));
        } else {
            qortest::addWerkzeuge(fx);
        }
        // The entry the command goes to (the paste: its target folder).
        const QString ziel = einfuegen ? (anlage ? QStringLiteral("0000000006") : QStringLiteral("0000000004"))
                                       : QStringLiteral("0000000003");
        qortest::FremdeZeile z;
        z.tabelle = table;
        z.bedingung = QStringLiteral("[FileIndex] = ?");
        z.werte = {ziel};
        z.neuerSchluessel = QStringLiteral("[FileIndex] = '0000000099'");
        z.andererInhalt = QStringLiteral("[Text] = 'Fremder Eintrag'");
        z.davor << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO %1 ([FileIndex], [FileAbove], [FileTyp], [Text]) "
                                                            "VALUES ('0000000090', ?, 'F', 'Neu davor')")
                                                 .arg(db::Database::quoteName(table)),
                                             {anlage ? QStringLiteral("ROOTProtok") : QStringLiteral("ROOT")}};

        // The window, the folder listed, the entry chosen.
        if (anlage) {
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
            imFenster(fx, rec, m, nullptr, befehl, f, fehler, table, z);
            return;
        }
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        bool gelaufen = false;
        qortest::whileShown(katalog, false, [&](frmKatalog& k) {
            gelaufen = true;
            k.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
            imFenster(fx, rec, nullptr, &k, befehl, f, fehler, table, z);
        });
        QVERIFY(gelaufen);
    }

private:
    // The rest of anderesProgrammSchreibt, in the main window m or the catalog window k.
    void imFenster(Fixture& fx, MessageRecorder& rec, frmMain* m, frmKatalog* k, const QString& befehl, qortest::Eingriff f,
                   int fehler, const QString& table, const qortest::FremdeZeile& z)
    {
        const bool anlage = m != nullptr;
        ExplorerWindow* w = m ? static_cast<ExplorerWindow*>(m) : k;
        const bool einfuegen = befehl == QStringLiteral("Einfügen");
        const bool markiert = befehl == QStringLiteral("Löschen markierter") || befehl == QStringLiteral("Massenänderung");
        const QString ordner = QStringLiteral("0000000001");
        const QString ziel = z.werte.value(0).toString();
        const QString zielName = einfuegen ? (anlage ? QStringLiteral("Halle 2") : QStringLiteral("Elektro"))
                                           : (anlage ? QStringLiteral("Motor M1") : QStringLiteral("Hammer"));
        const QString zweiter = QStringLiteral("0000000007");
        const QString zweiterName = befehl == QStringLiteral("Massenänderung") ? QStringLiteral("Pumpe P1") : QStringLiteral("Gebläse G1");
        const QString zweiterKey = befehl == QStringLiteral("Massenänderung") ? QStringLiteral("0000000002") : zweiter;
        const auto listeOrdner = [&](const QString& key) {
            if (m) {
                qortest::listFolder(m, q(key));
            } else {
                QTreeWidgetItem* node = k->tvTreeView->node(q(key));
                k->tvTreeView->selectNode(node);
                k->tvTreeView_NodeClick(node);
            }
        };
        listeOrdner(ordner);
        if (einfuegen) {
            // An entry copied with Ctrl+C, then the target folder chosen in the tree.
            QVERIFY(qortest::waehleZeile(w->lvListView, anlage ? QStringLiteral("Pumpe P1") : QStringLiteral("Zange")));
            QTest::keyClick(w->lvListView, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(w->ClipboardKeys.size(), 2);
            QTreeWidgetItem* node = w->tvTreeView->node(q(ziel));
            QVERIFY(node);
            w->tvTreeView->selectNode(node);
            w->tvTreeView->setFocus();
        } else {
            QVERIFY(qortest::waehleZeile(w->lvListView, zielName));
            if (markiert) {
                QTreeWidgetItem* zweite = qortest::zeileNamens(w->lvListView, zweiterName);
                QVERIFY(zweite);
                zweite->setSelected(true);
            }
        }

        // Between the read and the write: before the command, or while its dialog is open.
        QMap<QString, qortest::Tabelleninhalt> vorher;
        const auto fremdJetzt = [&] {
            QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, f));
            vorher = qortest::zeilenStand(fx.dbPath());
        };
        const bool imDialog = befehl == QLatin1String("Stammdaten") || befehl == QStringLiteral("Massenänderung") ||
                              befehl == QLatin1String("Eigenschaften");
        if (!imDialog) fremdJetzt();
        bool dialogOffen = false;
        if (befehl.startsWith(QStringLiteral("Löschen"))) {
            rec.answer({vbYes});
            if (m)
                qortest::waehle(m->menuBar(), m->mnuFile, m->mnuFileDelete);
            else
                qortest::waehle(k->menuBar(), k->mnuFile, k->mnuFileDelete);
        } else if (befehl == QLatin1String("Umbenennen")) {
            QTest::keyClick(w->lvListView, Qt::Key_F2);
            QLineEdit* box = qortest::editorOf(w->lvListView);
            QVERIFY(box);
            qortest::markiere(box);
            qortest::tippe(box, zielName + QStringLiteral(" neu"));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!w->lvListView->labelEditing());
        } else if (einfuegen) {
            QTest::keyClick(w->tvTreeView, Qt::Key_V, Qt::ControlModifier);
        } else if (befehl == QLatin1String("Stammdaten")) {
            frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                fremdJetzt();
                qortest::fokus(d.dbcStandort);
                qortest::tippe(d.dbcStandort, QStringLiteral("Halle Nord"));
                QTest::mouseClick(d.cmdOk, Qt::LeftButton);
                dialogOffen = d.isVisible();
                // Refused, the dialog keeps the entry; the user gives up.
                if (dialogOffen) {
                    QCOMPARE(qortest::text(d.dbcStandort), QStringLiteral("Halle Nord"));
                    QTest::mouseClick(d.cmdCancle, Qt::LeftButton);
                }
            });
            QTest::keyClick(w->lvListView, Qt::Key_F8);
        } else if (befehl == QStringLiteral("Massenänderung")) {
            rec.answer({vbYes});
            frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
                fremdJetzt();
                qortest::fokus(d.dbcStandort);
                qortest::tippe(d.dbcStandort, QStringLiteral("Halle Nord"));
                QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            });
            QTest::keyClick(w->lvListView, Qt::Key_F8);
        } else {
            frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) {
                fremdJetzt();
                qortest::markiere(d.txtProp[0]);
                qortest::tippe(d.txtProp[0], zielName + QStringLiteral(" neu"));
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            });
            k->mnuFileEigenschaften_Click();
        }
        QVERIFY(qortest::warteAufRuhe());

        // What was stored.
        const QStringList aenderung = treeChanges(vorher, qortest::zeilenStand(fx.dbPath()), table);
        QStringList erwartet;
        if (markiert && fehler == db::errRecordDeleted && befehl.startsWith(QStringLiteral("Löschen")))
            erwartet << QStringLiteral("-") + zweiter;   // the other one marked goes; the first has gone already
        if (fehler == 0) {
            if (befehl.startsWith(QStringLiteral("Löschen"))) {
                erwartet << QStringLiteral("-") + ziel;
                if (markiert) erwartet << QStringLiteral("-") + zweiter;
            } else if (befehl == QLatin1String("Umbenennen") || befehl == QLatin1String("Eigenschaften")) {
                erwartet << ziel + QStringLiteral(" Text: %1 > %1 neu").arg(zielName);
            } else if (einfuegen) {
                // The copy, and the counter row moves on (checked below).
            } else {
                erwartet << ziel + QStringLiteral(" Standort:  > Halle Nord");
                if (markiert) erwartet << zweiterKey + QStringLiteral(" Standort:  > Halle Nord");
            }
        }
        erwartet.sort();
        if (!einfuegen || fehler != 0) {
            QCOMPARE(aenderung, erwartet);
        } else {
            QCOMPARE(aenderung.size(), 2);
            QVERIFY2(aenderung[0].startsWith(QLatin1Char('+')) && aenderung[1].startsWith(QStringLiteral("LastIndex Text:")),
                     qPrintable(aenderung.join(QStringLiteral(", "))));
            QCOMPARE(childTexts(fx, ziel, table).count(anlage ? QStringLiteral("Pumpe P1") : QStringLiteral("Zange")), 1);
        }
        // Nothing else, in any table.
        QStringList andereTabellen;
        for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())))
            // (A component deleted takes its positions and orders, one copied its positions.)
            if (a.tabelle != table && !((fehler == 0 || markiert) && befehl.startsWith(QStringLiteral("Löschen"))) &&
                !(fehler == 0 && einfuegen))
                andereTabellen << a.tabelle;
        QCOMPARE(andereTabellen, QStringList());

        // What was said.
        QStringList veraltet;
        for (const QString& p : rec.prompts())
            if (p.contains(QStringLiteral("anderen Programm"))) veraltet << p;
        if (fehler == 0) {
            QCOMPARE(veraltet, QStringList());
        } else {
            QVERIFY2(veraltet.size() == 1, qPrintable(rec.prompts().join(QStringLiteral(" | "))));
            const QString t = veraltet.first();
            QVERIFY2(t.startsWith(QLatin1Char('\'') + zielName + QStringLiteral("' wurde inzwischen von einem anderen Programm ") +
                                  (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                     qPrintable(t));
            QVERIFY2(t.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(t));
            if (!befehl.startsWith(QStringLiteral("Löschen")) || fehler == db::errRecordChanged)
                QVERIFY2(t.contains(befehl.startsWith(QStringLiteral("Löschen")) ? QStringLiteral("Es wurde nichts gelöscht")
                                                                                : QStringLiteral("Es wurde nichts gespeichert")),
                         qPrintable(t));
            if (befehl == QLatin1String("Stammdaten")) QVERIFY(dialogOffen);
        }

        // Tree and list show what is stored: every folder node, the listed folder's entries.
        QVERIFY(!w->lvListView->Tag.isEmpty() || w->explorerViewMode() != 0);
        QStringList gelistet;
        for (int i = 0; i < w->lvListView->itemCount(); ++i) gelistet << w->lvListView->itemAt(i)->text(0);
        gelistet.sort();
        QStringList gespeichert = childTexts(fx, StoredKey(w->lvListView->Tag), table);
        gespeichert.removeAll(QString());
        QCOMPARE(gelistet, gespeichert);
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [FileIndex], [Text] FROM %1 WHERE [FileTyp] = 'O'").arg(db::Database::quoteName(table)))) {
            QTreeWidgetItem* node = w->tvTreeView->node(q(r.value(0).toString()));
            QVERIFY2(node && node->text(0) == r.value(1).toString(), qPrintable(r.value(1).toString()));
        }
        QVERIFY(!w->tvTreeView->node(q(ziel)) || fehler == 0);
    }

private slots:
    // Of the clipboard's entries, those gone are told in one message; the
    // others are pasted.
    void pasteTellsOfEntriesGone()
    {
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1", "Vorlage im Werk"});
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.frm.ClipboardKeys.size(), 3);
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000006")});
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.rec.prompts(), QStringList{"Der Eintrag 'Vorlage im Werk' des Zwischenspeichers ist nicht mehr vorhanden (ein "
                                              "anderes Programm hat ihn inzwischen gelöscht oder geändert); er wurde nicht "
                                              "eingefügt."});
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000001")), (QStringList{"Kopie", "Motor M1"}));
    }

    // A marked row that has gone already leaves the list; it is named, and
    // the others are deleted.
    void deleteOfARowGoneTakesItsItem()
    {
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Pumpen", "Motor M1"});
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000003")});
        p.rec.answer({vbYes});
        DeleteSelectedEntries(p.data, p.frm, false);
        QCOMPARE(p.rec.prompts(),
                 (QStringList{"Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?",
                              "'Pumpen' wurde inzwischen von einem anderen Programm gelöscht und ist nicht mehr vorhanden. "
                              "Die übrigen gekennzeichneten Einträge wurden gelöscht. Das Fenster zeigt jetzt, was die "
                              "Datenbank enthält (Fehler 3167)."}));
        QCOMPARE(field(p.fx, QStringLiteral("0000000004"), QStringLiteral("Text")), QString());
        QCOMPARE(p.listTexts(), QStringList{"Vorlage im Werk"});
        QVERIFY(!p.frm.tvTreeView->node(q("0000000003")));
    }

    // A tree label edit ended by the menu bar taking the keyboard (Alt, then
    // a command): the command acts on the tree, which then has the focus again.
    void labelEditEndedByACommand()
    {
        Plant p;
        QMenu* menu = p.frm.menuBar()->addMenu(QStringLiteral("&Technische Einrichtung"));
        menu->addAction(QStringLiteral("Druck&vorschau"));
        p.frm.show();
        p.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.frm, qortest::kWarteGrenzeMs));
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1"});
        QTreeWidgetItem* node = p.frm.tvTreeView->node(q(QStringLiteral("0000000002")));
        QVERIFY(p.frm.tvTreeView->StartLabelEdit(node));
        auto* editor = p.frm.tvTreeView->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        // The menu bar takes the keyboard; the editor closes.
        p.frm.menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(!p.frm.tvTreeView->labelEditing());
        // Whatever widget the focus passes to, the command belongs to the tree.
        p.frm.lvListView->setFocus();
        QCOMPARE(p.frm.activeControl(), ExplorerWindow::ActiveControl::Tree);
        QTRY_VERIFY(p.frm.tvTreeView->hasFocus());
        QCOMPARE(p.frm.activeControl(), ExplorerWindow::ActiveControl::Tree);
    }

    // --------------------------------------------------------------- delete

    void deleteFolderThreeLevelsDeep()
    {
        Plant p;
        for (const QString& k : {"0000000004", "0000000007", "0000000021", "0000000022"}) {
            p.fx.addPosition(k, QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Kopf"));
            p.fx.addPosition(k, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Prüfen"));
            addOrder(p.fx, k, QStringLiteral("05"));
            addOrder(p.fx, k, QStringLiteral("00"));
        }
        addRepairOrder(p.fx, QStringLiteral("M-001"), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("M-001"), QStringLiteral("00002"));
        addRepairOrder(p.fx, QStringLiteral("x' OR 'a'='a"), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("SHARED"), QStringLiteral("00001"));   // Kopie in Halle 2 keeps it
        addRepairOrder(p.fx, QString(QLatin1String("")), QStringLiteral("00001"));
        addRepairOrder(p.fx, QStringLiteral("ANDERE"), QStringLiteral("00001"));

        p.open(QStringLiteral("ROOTProtok"));
        p.mark({"Halle 1"});
        p.rec.answer({vbYes});
        DeleteSelectedEntries(p.data, p.frm, false);

        QCOMPARE(p.rec.prompts(), QStringList{"Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"});
        QCOMPARE(p.rec.shown().first().style, int(vbYesNo));
        for (const QString& gone : {"0000000002", "0000000003", "0000000004", "0000000005", "0000000006", "0000000007",
                                    "0000000020", "0000000021"})
            QVERIFY2(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {gone}) == 0,
                     qPrintable(gone));
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")), 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"),
                       {QStringLiteral("0000000022")}),
                 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")), 2);
        QCOMPARE(tableRows(p.fx, QStringLiteral("Erfassung")).size(), 3);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [IdentNr] IN (?, ?, ?)"),
                       {QStringLiteral("SHARED"), QString(QLatin1String("")), QStringLiteral("ANDERE")}),
                 3);
        QCOMPARE(p.listTexts(), QStringList{"Halle 2"});
        QVERIFY(!p.frm.tvTreeView->node(q("0000000002")));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.statusTexts, (QStringList{"Lösche gekennzeichnete Einträge", ""}));
    }

    void deleteAnsweredOtherThanYesChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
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
        DeleteSelectedEntries(p.data, p.frm, true);

        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.rec.count(), 1);
        QVERIFY2(p.rec.last().endsWith(QStringLiteral(
                     "Eintrag mit dem FileIndex: 0000000002 konnte nicht gelöscht werden. Aktion wurde abgebrochen")),
                 qPrintable(p.rec.last()));
        QCOMPARE(p.rec.shown().first().style, int(vbCritical));
        QCOMPARE(p.listTexts(), (QStringList{"Halle 1", "Halle 2"}));
        QVERIFY(p.frm.tvTreeView->node(q("0000000002")));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
    }

    void deleteFromTheTreeListsTheParent()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        p.focusTree(QStringLiteral("0000000003"));
        DeleteSelectedEntries(p.data, p.frm, true);
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), QStringList{});
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] IN (?, ?, ?, ?)"),
                       {QStringLiteral("0000000003"), QStringLiteral("0000000007"), QStringLiteral("0000000020"),
                        QStringLiteral("0000000021")}),
                 0);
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
        for (const QString& key : {"0000000001", "0000000002"}) {
            k.open(key);
            k.frm.tvTreeView->setFocus();
            DeleteSelectedEntriesKat(k.data, k.frm, true);
        }
        QCOMPARE(k.frm.tvTreeView->nodeCount(), 0);
        QCOMPARE(k.frm.lvListView->Tag, QString());
        QCOMPARE(k.frm.lvListView->itemCount(), 0);
        // No folder is listed, and the title over the list names none.
        QCOMPARE(k.frm.lblTitle[1]->text(), QString());
        QCOMPARE(count(k.fx, QStringLiteral("SELECT COUNT(*) FROM [Material] WHERE [FileTyp] <> ?"), {QStringLiteral("X")}), 0);
    }

    // ---------------------------------------------------------------- paste

    void copyIntoTheSourceFolderNumbersTheName()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.statusTexts.clear();
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), (QStringList{"P-1", "P-1(2)", "P-1(3)", "Stufe 3"}));
        QCOMPARE(p.listTexts(), (QStringList{"Stufe 3", "P-1", "P-1(2)", "P-1(3)"}));
        QCOMPARE(p.frm.ClipboardKeys.size(), 2);
        QCOMPARE(p.frm.statusTexts.first(), QStringLiteral("Füge Daten ein"));
        QCOMPARE(p.frm.statusTexts.last(), QString());
    }

    void folderCopyGetsNewKeysPositionsAndTheTargetBranch()
    {
        Plant p;
        p.fx.addPosition(QStringLiteral("0000000007"), QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Pumpe"));
        p.fx.addPosition(QStringLiteral("0000000007"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager"));
        p.fx.addPosition(QStringLiteral("0000000021"), QStringLiteral("000002"), QStringLiteral("0010"), QStringLiteral("Dicht"));
        addOrder(p.fx, QStringLiteral("0000000007"), QStringLiteral("05"));
        p.focusTree(QStringLiteral("0000000003"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        const QStringList orders = tableRows(p.fx, QStringLiteral("Auftrag"));
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000008")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);

        const QString pumpen = keyOf(p.fx, QStringLiteral("0000000008"), QStringLiteral("Pumpen"));
        QVERIFY(!pumpen.isEmpty() && pumpen != QLatin1String("0000000003"));
        const QString p1 = keyOf(p.fx, pumpen, QStringLiteral("P-1"));
        const QString stufe = keyOf(p.fx, pumpen, QStringLiteral("Stufe 3"));
        const QString p3 = keyOf(p.fx, stufe, QStringLiteral("P-3"));
        QVERIFY(!p1.isEmpty() && !stufe.isEmpty() && !p3.isEmpty());
        for (const QString& k : {pumpen, p1, stufe, p3}) {
            QCOMPARE(field(p.fx, k, QStringLiteral("Katalog")), QStringLiteral("1"));
            QCOMPARE(field(p.fx, k, QStringLiteral("IdentNr")), QString());
        }
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {p1}), 2);
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {p3}), 1);
        QCOMPARE(tableRows(p.fx, QStringLiteral("Auftrag")), orders);
        // The source is unchanged.
        QCOMPARE(field(p.fx, QStringLiteral("0000000021"), QStringLiteral("IdentNr")), QStringLiteral("x' OR 'a'='a"));
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("Katalog")), QStringLiteral("0"));
        QVERIFY(p.frm.tvTreeView->node(q(pumpen)));
    }

    void folderCopiedIntoItselfHoldsItsSubtreeOnce()
    {
        Plant p;
        p.focusTree(QStringLiteral("0000000003"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        const QString copy = keyOf(p.fx, QStringLiteral("0000000003"), QStringLiteral("Pumpen"));
        QVERIFY(!copy.isEmpty());
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000003")), (QStringList{"P-1", "Pumpen", "Stufe 3"}));
        QCOMPARE(childTexts(p.fx, copy), (QStringList{"P-1", "Stufe 3"}));
        QCOMPARE(childTexts(p.fx, keyOf(p.fx, copy, QStringLiteral("Stufe 3"))), QStringList{"P-3"});
        QCOMPARE(count(p.fx, QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [Text] = ?"), {QStringLiteral("P-3")}), 2);
    }

    void moveRefusals_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("onto itself") << "0000000003" << "0000000003" << "Kann 'Pumpen nicht in sich selber verschieben";
        QTest::newRow("into its child") << "0000000002" << "0000000003" << "Kann 'Halle 1 nicht in sich selber verschieben";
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
        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.frm.ClipboardKeys, QStringList{""});
    }

    void pasteAfterAMoveFindsTheClipboardEmpty()
    {
        Plant p;
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("FileAbove")), QStringLiteral("0000000001"));
        QCOMPARE(p.listTexts(), (QStringList{"Kopie", "P-1"}));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.rec.prompts(), QStringList{"Der Zwischenspeicher ist leer"});
    }

    void moveBetweenBranchesSetsKatalogOnTheSubtree()
    {
        Plant p;
        p.focusTree(QStringLiteral("0000000003"));
        const QStringList subtree{"0000000003", "0000000007", "0000000020", "0000000021"};
        for (const auto& [target, katalog] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("ROOTKatalo"), QStringLiteral("1")}, {QStringLiteral("0000000001"), QStringLiteral("0")}}) {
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
        p.fx.addKopf(QStringLiteral("0000000030"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("p-1"));
        p.data.refresh();
        p.open(QStringLiteral("0000000003"));
        p.mark({"P-1"});
        CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(field(p.fx, QStringLiteral("0000000007"), QStringLiteral("Text")), QStringLiteral("P-1(2)"));
    }

    void freeNameAlwaysFitsTheField_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("free");
        const QString full(50, QLatin1Char('n'));
        QTest::newRow("short name") << QStringList{"P"} << "P(2)";
        QTest::newRow("second number taken") << QStringList{"P", "P(2)"} << "P(3)";
        QTest::newRow("full field") << QStringList{full} << QString(47, QLatin1Char('n')) + "(2)";
        QTest::newRow("full field, shortened taken too")
            << QStringList{full, QString(47, QLatin1Char('n')) + "(2)"} << QString(47, QLatin1Char('n')) + "(3)";
        QTest::newRow("free") << QStringList{"Q"} << "P";
    }

    void freeNameAlwaysFitsTheField()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, free);
        Fixture fx;
        int i = 1;
        for (const QString& t : taken)
            fx.addKopf(QStringLiteral("%1").arg(i++, 10, 10, QLatin1Char('0')), QStringLiteral("0000000099"),
                       QStringLiteral("F"), t);
        fx.addKopf(QStringLiteral("0000000050"), QStringLiteral("0000000098"), QStringLiteral("F"), taken.first());
        const QString text = taken.first() == QLatin1String("Q") ? QStringLiteral("P") : taken.first();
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
        p.focusTree(QStringLiteral("0000000002"));
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        const QStringList before = allRows(p.fx);
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(allRows(p.fx), before);
        QCOMPARE(p.rec.count(), 1);
        QVERIFY2(p.rec.last().endsWith(QStringLiteral(
                     "Eintrag mit dem FileIndex: 0000000002 konnte nicht eingefügt werden. Aktion wurde abgebrochen")),
                 qPrintable(p.rec.last()));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.ClipboardKeys.size(), 2);
    }

    void catalogPasteCopiesAndMoves()
    {
        Katalog k;
        k.open(QStringLiteral("0000000001"));
        k.frm.lvListView->setFocus();
        k.frm.lvListView->selectItemAlone(k.frm.lvListView->item(q("0000000004")));
        ExplorerCopy(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        QCOMPARE(childTexts(k.fx, QStringLiteral("0000000001"), QStringLiteral("Material")),
                 (QStringList{"", "Aluminium", "Kupfer", "Kupfer(2)", "Stahl"}));
        const QString copy = keyOf(k.fx, QStringLiteral("0000000001"), QStringLiteral("Kupfer(2)"), QStringLiteral("Material"));
        QCOMPARE(Nz(k.fx.db()->scalar(QStringLiteral("SELECT [BESCHREIBUNG] FROM [Material] WHERE [FileIndex] = ?"), {copy})),
                 QStringLiteral("rot"));

        // Stahl moves to Kunststoffe.
        k.frm.tvTreeView->selectNode(k.frm.tvTreeView->node(q("0000000003")));
        k.frm.tvTreeView->setFocus();
        CutEntries(k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        k.frm.tvTreeView->selectNode(k.frm.tvTreeView->node(q("0000000002")));
        PasteEntriesKat(k.data, k.frm, k.frm.ClipboardCut, k.frm.ClipboardKeys);
        QCOMPARE(childTexts(k.fx, QStringLiteral("0000000002"), QStringLiteral("Material")), QStringList{"Stahl"});
        QCOMPARE(qortest::treeOutline(k.frm.tvTreeView), (QStringList{"Kunststoffe", " Stahl", "Metalle"}));
        QVERIFY(k.rec.prompts().isEmpty());
    }
};

// The test program can be the other program that changes rows meanwhile.
QOR_QTEST_MAIN_MIT_HALTER(TestExplorerEditing)
#include "tst_explorerediting.moc"
