#include "explorer/ExplorerEditing.h"

#include <QSet>
#include <vector>

#include "anlage/auftragspflege.h"
#include "anlage/explorerrights.h"
#include "anlage/positionsupkeep.h"
#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/startup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "explorer/ExplorerTabelle.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"

namespace explorer::editing {

namespace {

const QString kByIndex = QStringLiteral("FileIndex = ?");

const QString kChooseFolder = QStringLiteral("Bitte erst einen Ordner auswählen");
const QString kNoRightStandards = QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren");
const QString kNoRightStammdaten = QStringLiteral("Sie sind nicht berechtigt, Stammdaten zu editieren");
const QString kNameTaken = QStringLiteral("Diese Bezeichnung existiert in diesem Verzeichnis schon");

// Whether the logged-in user may change a row; shows the refusal. In the plant
// tree templateRow tells whether the row is (or lands in) a template.
bool mayChange(TreeKind kind, bool templateRow)
{
    const EditRight right = currentEditRight();
    if (kind == TreeKind::Katalog) {
        if (right != EditRight::None) return true;
        ShowMessage(kNoRightKatalog, vbExclamation);
        return false;
    }
    if (right == EditRight::All) return true;
    if (templateRow) {
        ShowMessage(kNoRightStandards, vbExclamation);
        return false;
    }
    if (right == EditRight::None) {
        ShowMessage(kNoRightStammdaten, vbExclamation);
        return false;
    }
    return true;
}

// Whether a node beside node (or node itself) carries the text: the name
// test of a rename in the tree, against the edited node's siblings.
bool siblingTextExists(ExplorerWindow& frm, const QTreeWidgetItem* node, const QString& text)
{
    if (!node || node == frm.tvTreeView->selectedNode()) return TreeTextExists(frm, text);
    const QString t = UCase(text);
    const QTreeWidgetItem* parent = node->parent();
    const int n = parent ? parent->childCount() : frm.tvTreeView->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* c = parent ? parent->child(i) : frm.tvTreeView->topLevelItem(i);
        if (UCase(c->text(0)) == t) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Copying

// One row of a subtree being copied, with every field as it was read.
struct SourceRow {
    QVariantList values;
    QString index, typ, text;
    std::vector<int> children;
};

struct Subtree {
    QStringList fields;
    std::vector<SourceRow> rows;   // rows[0] the copied entry
};

// Reads the entry and everything below it as the table holds it now, so that
// rows added by the copy are never copied themselves.
Subtree readSubtree(const TreeTable& t, const QString& fileIndex)
{
    Subtree s;
    auto read = [&](const QString& where, const QString& value) {
        std::vector<SourceRow> out;
        db::Recordset rs = t.db().openRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(db::Database::quoteName(t.name()), where),
            db::RecordsetType::Snapshot, {value});
        if (s.fields.isEmpty())
            for (int f = 0; f < rs.fieldCount(); ++f) s.fields << rs.fieldName(f);
        for (; !rs.eof(); rs.moveNext()) {
            SourceRow r;
            for (int f = 0; f < rs.fieldCount(); ++f) r.values << rs.value(f);
            r.index = rs.text(QStringLiteral("FileIndex"));
            r.typ = rs.text(QStringLiteral("FileTyp"));
            r.text = rs.text(QStringLiteral("Text"));
            out.push_back(std::move(r));
        }
        rs.close();
        return out;
    };
    std::vector<SourceRow> top = read(QStringLiteral("[FileIndex] = ?"), fileIndex);
    if (top.empty()) return s;
    QSet<QString> seen{foldedKey(fileIndex)};
    s.rows.push_back(std::move(top.front()));
    for (size_t i = 0; i < s.rows.size(); ++i) {
        std::vector<SourceRow> kids = read(QStringLiteral("[FileAbove] = ?"), s.rows[i].index);
        for (SourceRow& k : kids) {
            if (seen.contains(foldedKey(k.index))) continue;
            seen.insert(foldedKey(k.index));
            s.rows[i].children.push_back(int(s.rows.size()));
            s.rows.push_back(std::move(k));
        }
    }
    return s;
}

// Adds the copy of row i below newParent through target (an editable record
// set over the whole table), then the copies of its children below it.
void insertCopy(const TreeTable& t, db::Recordset& target, const Subtree& s, int i, const QString& newParent,
                const QString& katalog, bool top)
{
    const SourceRow& r = s.rows[size_t(i)];
    const QString newKey = NewFileIndex(target);
    if (newKey.isEmpty()) return;
    const QString text = top ? t.freeName(newParent, r.text) : r.text;
    target.addNew();
    for (int f = 0; f < s.fields.size(); ++f)
        if (target.hasField(s.fields[f])) target.setValue(s.fields[f], r.values[f]);
    if (t.plant()) {
        target.setValue(QStringLiteral("IdentNr"), kEmpty);
        target.setValue(QStringLiteral("Katalog"), katalog);
    }
    target.setValue(QStringLiteral("FileIndex"), newKey);
    target.setValue(QStringLiteral("FileAbove"), newParent);
    target.setValue(QStringLiteral("Text"), text);
    target.update();
    if (t.plant() && r.typ == kFile) CopyTePositionenNeu(t.db(), r.index, newKey);
    for (int c : r.children) insertCopy(t, target, s, c, newKey, katalog, false);
}

// Moves one entry into the target folder; refusals are told and skip it.
// True when it was moved.
bool moveEntry(const TreeTable& t, const Entry& e, const QString& targetKey, const QString& targetText,
               const QString& katalog)
{
    if (foldedKey(e.index) == foldedKey(targetKey)) {
        ShowMessage(QStringLiteral("Kann '") + targetText + QStringLiteral(" nicht in sich selber verschieben"),
                    vbExclamation);
        return false;
    }
    if (t.liesWithin(targetKey, e.index)) {
        ShowMessage(QStringLiteral("Kann '") + e.text + QStringLiteral(" nicht in sich selber verschieben"),
                    vbExclamation);
        return false;
    }
    if (t.plant() && currentEditRight() != EditRight::All && IsStandard(t.db(), e.index)) {
        ShowMessage(QStringLiteral("'") + e.text + QStringLiteral("' ist ein Standard.") + QStringLiteral(" ") +
                        QStringLiteral("Sie sind nicht berechtigt, diesen zu verschieben."),
                    vbExclamation);
        return false;
    }
    // Into the folder it lies in already: it stays as it is, its own name
    // being no other entry's.
    if (foldedKey(e.above) == foldedKey(targetKey)) return true;
    const QString name = t.freeName(targetKey, e.text);
    if (!t.plant()) {
        t.execute(QStringLiteral("UPDATE %1 SET [FileAbove] = ?, [Text] = ? WHERE [FileIndex] = ?"),
                  {targetKey, name, e.index});
        return true;
    }
    const bool otherBranch = t.rootOf(e.above) != t.rootOf(targetKey);
    t.execute(QStringLiteral("UPDATE %1 SET [FileAbove] = ?, [Text] = ?, [Katalog] = ? WHERE [FileIndex] = ?"),
              {targetKey, name, katalog, e.index});
    // Between the plant and the templates the whole subtree changes sides.
    if (otherBranch)
        for (const Entry& below : t.below(e.index))
            t.execute(QStringLiteral("UPDATE %1 SET [Katalog] = ? WHERE [FileIndex] = ?"), {katalog, below.index});
    return true;
}

// Said after a paste that left out entries of the clipboard another program
// changed or deleted since they were taken, or below which it changed rows
// (content); pasted counts the others.
QString textPasteLeftOut(const QStringList& changed, const QStringList& gone, const QStringList& content, int pasted,
                         bool cut, bool gelesen)
{
    QStringList saetze;
    const auto satz = [&saetze](const QStringList& names, const QString& was) {
        saetze << (names.size() == 1 ? QStringLiteral("%1 wurde inzwischen von einem anderen Programm %2 und nicht eingefügt.")
                                     : QStringLiteral("%1 wurden inzwischen von einem anderen Programm %2 und nicht eingefügt."))
                      .arg(textZeilenListe(names), was);
    };
    if (!changed.isEmpty()) satz(changed, QStringLiteral("geändert"));
    if (!gone.isEmpty()) satz(gone, QStringLiteral("gelöscht"));
    if (!content.isEmpty())
        saetze << QStringLiteral("Der Inhalt von %1 wurde inzwischen von einem anderen Programm geändert; %2 nicht eingefügt.")
                      .arg(textZeilenListe(content), content.size() == 1 ? QStringLiteral("er wurde") : QStringLiteral("sie wurden"));
    if (pasted == 0)
        saetze << QStringLiteral("Es wurde nichts eingefügt.");
    else
        saetze << (cut ? QStringLiteral("Die übrigen Einträge des Zwischenspeichers wurden verschoben.")
                       : QStringLiteral("Die übrigen Einträge des Zwischenspeichers wurden eingefügt."));
    saetze << (gelesen ? QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.")
                       : QStringLiteral("Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält."));
    const bool geaendert = !changed.isEmpty() || !content.isEmpty();
    if (geaendert)
        saetze << (cut ? QStringLiteral("Schneiden Sie dort aus, was Sie verschieben wollen, und fügen Sie es dann noch einmal ein.")
                       : QStringLiteral("Kopieren Sie dort, was Sie einfügen wollen, und fügen Sie es dann noch einmal ein."));
    return db::textWithNumber(geaendert ? db::errRecordChanged : db::errRecordDeleted, saetze.join(QLatin1Char(' ')));
}

}  // namespace

// ---------------------------------------------------------------------------

int entryGone(db::Database& db, const QString& table, const QString& text, const QString& above)
{
    if (above.isEmpty()) return db::errRecordDeleted;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [FileAbove] = ? AND [Text] = ?")
                         .arg(db::Database::quoteName(table)),
                     {above, text})
                       .toInt() > 0
               ? db::errRecordChanged
               : db::errRecordDeleted;
}

QString folderOf(ExplorerWindow& frm, const QTreeWidgetItem* item, bool tree, TreeKind kind)
{
    if (!item) return QString();
    if (tree) {
        if (const QTreeWidgetItem* p = item->parent()) return StoredKey(KeyedItemView::key(p));
        return kind == TreeKind::Katalog ? kRootKatalog : QString();
    }
    // A search view's hits lie in folders of their own, which they read.
    if (const std::optional<QString> above = KeyedItem::gelesenAbove(item)) return *above;
    if (frm.explorerViewMode() != 0) return QString();
    return StoredKey(frm.lvListView->Tag);
}

namespace {

bool neuLesen(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    return frm.explorerViewMode() != 0 ? frm.sucheNeuLesen() : listing::refreshAll(DataCurr, frm, kind, false);
}

}  // namespace

bool showStored(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    Wahl wahl = Wahl::von(frm, kind);
    return showStored(DataCurr, frm, kind, wahl);
}

bool showStored(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, Wahl& wahl)
{
    wahl.nachDerWeigerung(*DataCurr.database(), baumTabelle(frm, DataCurr, kind));
    if (!neuLesen(DataCurr, frm, kind)) return false;
    // No folder left to list (a catalog's top entry deleted): the refresh
    // leaves the list as it was, but after a refusal the window shows what
    // the database holds, and the list's rows are gone with their folder.
    if (frm.explorerViewMode() == 0 && !frm.tvTreeView->selectedNode()) listing::showNoFolder(frm, kind);
    wahl.wiederherstellen(DataCurr, frm, kind);
    return true;
}

void reportEntriesGone(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, int number,
                       const QStringList& names, Vorhaben vorhaben, const QString& uebrige)
{
    reportEntriesGone(DataCurr, frm, kind, number, names, vorhaben, uebrige, Wahl::von(frm, kind));
}

void reportEntriesGone(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, int number,
                       const QStringList& names, Vorhaben vorhaben, const QString& uebrige, Wahl wahl)
{
    // A folder that has gone takes the tree's selection to a folder above
    // it: told here, not by the refresh as well.
    const bool gelesen = showStored(DataCurr, frm, kind, wahl);
    QString wasTun = textWasTun(number, vorhaben, gelesen ? Danach::Neugelesen : Danach::Aktualisieren);
    if (!uebrige.isEmpty()) wasTun = uebrige + QLatin1Char(' ') + wasTun;
    // Several marked, nothing deleted: the marks stay where they still mean
    // what the user chose, on an entry another program only renumbered too.
    if (gelesen && !wahl.baum() && wahl.eintraege().size() > 1 && wahl.wiedergefunden() > 0)
        wasTun += wahl.umnummeriert() > 0
                      ? QStringLiteral(" Die gekennzeichneten Einträge, die unverändert vorhanden sind, bleiben "
                                       "gekennzeichnet, auch unter ihrer neuen Nummer.")
                      : QStringLiteral(" Die gekennzeichneten Einträge, die unverändert vorhanden sind, bleiben gekennzeichnet.");
    ShowMessage(textZeilenVeraltet(number, names, vorhaben, wasTun), vbExclamation);
}

void entryWritten(ExplorerWindow& frm, const QHash<QString, QString>& werte)
{
    const QString key = foldedKey(werte.value(QStringLiteral("FileIndex")));
    for (int i = 1; i < frm.ClipboardKeys.size() && i < frm.ClipboardGezeigt.size(); ++i) {
        if (foldedKey(StoredKey(frm.ClipboardKeys[i])) != key) continue;
        Gezeigt& g = frm.ClipboardGezeigt[i];
        if (werte.contains(QStringLiteral("Text"))) g.text = werte.value(QStringLiteral("Text"));
        if (g.identNr && werte.contains(QStringLiteral("IdentNr"))) g.identNr = werte.value(QStringLiteral("IdentNr"));
        for (auto& [feld, wert] : g.felder)
            if (werte.contains(feld)) wert = werte.value(feld);
    }
}

void entryWritten(ExplorerWindow& frm, const db::Recordset& rs, TreeKind kind)
{
    QHash<QString, QString> werte;
    for (int i = 0; i < rs.fieldCount(); ++i) werte.insert(rs.fieldName(i), rs.text(i));
    entryWritten(frm, werte);
    const QString quoted = QuotedKey(werte.value(QStringLiteral("FileIndex")));
    const QString text = werte.value(QStringLiteral("Text"));
    const std::optional<QString> identNr =
        kind == TreeKind::Plant ? std::optional<QString>(werte.value(QStringLiteral("IdentNr"))) : std::nullopt;
    if (QTreeWidgetItem* item = frm.lvListView->item(quoted)) {
        item->setText(0, text);
        if (kind == TreeKind::Plant) {
            listing::setListItemCells(item, rs);
        } else {
            // A catalog's further columns, as stored: the next command
            // compares them, also when the window could not read anew.
            for (const auto& [column, field] : listing::shownColumns(frm, kind)) item->setText(column, rs.text(field));
        }
    }
    if (QTreeWidgetItem* node = frm.tvTreeView->node(quoted)) {
        node->setText(0, text);
        if (auto* k = dynamic_cast<KeyedItem*>(node)) k->setGelesen(k->gelesenAbove(), identNr);
        // The listed folder, or one above it, may be the one renamed: the
        // list's title and the structure view's caption name its path.
        if (kind == TreeKind::Katalog || frm.explorerViewMode() == 0) listing::showListedFolder(frm, kind);
    }
}

QString textNewEntryNotCreated()
{
    return QStringLiteral("Neuer Eintrag konnte nicht angelegt werden");
}

QString NewEntryName(const QString& base, int n)
{
    if (n <= 1) return base;
    // The number is written with the place of its sign: "File( 2)".
    return base + QStringLiteral("(") + QStringLiteral(" ") + QString::number(n) + QStringLiteral(")");
}

QString FreeName(db::Database& db, const QString& table, const QString& parent, const QString& text, int fieldSize)
{
    const QString quoted = db::Database::quoteName(table);
    QString candidate = text;
    for (int n = 2; TreeTable::nameTakenIn(db, quoted, parent, candidate); ++n) {
        const QString suffix = QStringLiteral("(") + QString::number(n) + QStringLiteral(")");
        // A field too small for any number: nothing more can be tried.
        if (fieldSize > 0 && suffix.size() >= fieldSize) break;
        QString base = text;
        if (fieldSize > 0 && base.size() + suffix.size() > fieldSize) base = base.left(fieldSize - suffix.size());
        candidate = base + suffix;
    }
    return candidate;
}

namespace {

// Whether a row added to the folder with the quoted key lies in the template
// branch: by its tree node's path; a folder without a node by its own row.
bool landsInTemplateBranch(db::Database& db, const ExplorerTree& tv, const QString& quotedFolder)
{
    if (const QTreeWidgetItem* node = tv.node(quotedFolder)) return IsTemplateBranch(ExplorerTree::fullPath(node));
    const QString stored = StoredKey(quotedFolder);
    if (stored == kRootKatalo) return true;
    if (stored == kRootProtok) return false;
    return IsStandard(db, stored);
}

// The provisional key of a new plant entry's list item and tree node while
// it has no row: no stored key looks like it.
const QString kUnsavedKey = QuotedKey(QStringLiteral("*"));

// A key just drawn for a new row is free in its table: an item of list or
// tree that still carries it shows a row another program deleted since it
// was listed, and goes.
void dropStaleItems(ExplorerWindow& frm, const QString& quoted)
{
    delete frm.lvListView->item(quoted);
    delete frm.tvTreeView->node(quoted);
}

bool newEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind, bool folder)
{
    ExplorerList* lv = frm.lvListView;
    ExplorerTree* tv = frm.tvTreeView;
    const QString listed = lv->Tag;
    // In the plant tree a new folder goes to the tree's selected folder, a new
    // component to the folder the list shows.
    const QString target =
        kind == TreeKind::Plant && folder && tv->selectedNode() ? KeyedItemView::key(tv->selectedNode()) : listed;
    // A folder beside the plant roots would never be shown again.
    if (target.isEmpty() && (!folder || kind == TreeKind::Plant)) {
        ShowMessage(kChooseFolder, vbExclamation);
        return false;
    }
    const bool plant = kind == TreeKind::Plant;
    // One new entry at a time waits for its master data.
    if (plant) dropUnsavedEntry(frm);

    const QString parent = target.isEmpty() ? kRootKatalog : StoredKey(target);
    const QString typ = folder ? kFolder : kFile;
    QString newKey, name;
    int folderGone = 0;   // the folder chosen has gone (errRecordDeleted) or holds other values now
    QTreeWidgetItem* targetNode = target.isEmpty() ? nullptr : tv->node(target);
    const QString targetName = targetNode ? targetNode->text(0) : parent;
    // The folder as the tree shows it: the new entry goes only into a row
    // that still holds that.
    Gezeigt targetShown = targetNode ? gezeigt(frm, targetNode, true, kind) : Gezeigt();
    if (targetShown.leer()) {
        targetShown.key = parent;
        targetShown.text = targetName;
        targetShown.ordner = true;
    }
    Wahl wahl = targetNode ? Wahl::imBaum(frm, targetNode, kind) : Wahl::von(frm, kind);
    bool templateRow = false;
    // A failure leaves the status text as it was.
    const QString statusVorher = frm.statusText();
    // A catalog row is stored and the data control read anew in one
    // transaction: a failure stores nothing and leaves the control as it
    // was. A plant entry is only named here and shown: its row is stored
    // together with its master data, when they are entered.
    try {
        // The template flag is that of the branch the new row lands in.
        templateRow = plant && landsInTemplateBranch(*DataCurr.database(), *tv, target);
        if (!mayChange(kind, templateRow)) return false;
        frm.setStatusText(folder ? QStringLiteral("Erstelle neuen Ordner-Eintrag")
                                 : QStringLiteral("Erstelle neuen File-Eintrag"));
        if (plant) {
            const TreeTable t(DataCurr.database(), QStringLiteral("ProtokollKopf"), kind);
            // The folder chosen before is looked up by its key: a folder that
            // has gone or changed meanwhile gets no entry.
            if (!isRootKey(parent)) folderGone = abweichung(t.db(), t.name(), targetShown);
            if (!folderGone) name = t.newName(parent, folder ? QStringLiteral("Ordner") : QStringLiteral("File"));
        } else {
            DataControlKeeper stand(DataCurr);
            db::Transaction tx(*DataCurr.database());
            SetDataDynaset(DataCurr);
            const TreeTable t(DataCurr, kind);
            if (!isRootKey(parent)) folderGone = abweichung(t.db(), t.name(), targetShown);
            if (!folderGone) {
                name = t.newName(parent, folder ? QStringLiteral("Ordner") : QStringLiteral("File"));
                db::Recordset rs = t.db().openRecordset(t.name(), db::RecordsetType::Dynaset);
                newKey = NewFileIndex(rs);
                rs.addNew();
                rs.setValue(QStringLiteral("FileIndex"), newKey);
                rs.setValue(QStringLiteral("FileAbove"), parent);
                rs.setValue(QStringLiteral("FileTyp"), typ);
                rs.setValue(QStringLiteral("Text"), name);
                rs.update();
                rs.close();
                SetDataSnapshot(DataCurr);
                // The data control stands on the new row from here on.
                DataCurr.recordset().findFirst(kByIndex, {newKey});
                tx.commit();
                stand.keep();
            }
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        frm.setStatusText(statusVorher);
        reportAborted(textNewEntryNotCreated());
        return false;
    }
    if (folderGone) {
        frm.setStatusText(kEmpty);
        reportEntriesGone(DataCurr, frm, kind, folderGone, {targetName}, Vorhaben::Speichern, QString(), wahl);
        return false;
    }

    const QString quoted = plant ? kUnsavedKey : QuotedKey(newKey);
    if (!plant) dropStaleItems(frm, quoted);
    const bool inList = !listed.isEmpty() && target == listed;
    const QString katalog = templateRow ? QStringLiteral("1") : QStringLiteral("0");
    if (plant) frm.unsavedEntry = UnsavedEntry{quoted, parent, typ, name, katalog};
    if (plant || !DataCurr.recordset().noMatch()) {
        if (inList) {
            if (plant)
                listing::insertListItem(frm, kind, rows::ListRow{quoted, name, typ, katalog, {}, parent, kEmpty});
            else
                listing::insertListItem(DataCurr, frm, kind);
            // A sorted list places the new item by its cells.
            lv->applySort();
        }
        if (folder) {
            QTreeWidgetItem* above = target.isEmpty() ? nullptr : tv->node(target);
            if (above || target.isEmpty()) tv->addNode(above, quoted, name, 13, 13);
        }
    }
    if (inList) {
        lv->selectItemAlone(lv->item(quoted));
    } else if (QTreeWidgetItem* node = tv->node(quoted); node && target.isEmpty()) {
        tv->selectNode(node);
        // Differs from every node key, so that the new folder is listed.
        lv->Tag = newKey;
        listing::refreshListView(DataCurr, frm, quoted, kind);
    } else if (node) {
        // A folder made in the tree's selected folder, which the list does not
        // show: the list stays as it is, the new node comes into view.
        if (node->parent()) node->parent()->setExpanded(true);
        tv->scrollToItem(node);
    }
    frm.setStatusText(kEmpty);
    return true;
}

}  // namespace

bool newFileEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    return newEntry(DataCurr, frm, kind, false);
}

bool newFolderEntry(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind)
{
    return newEntry(DataCurr, frm, kind, true);
}

void unsavedEntryStored(ExplorerWindow& frm, const QString& fileIndex)
{
    if (!frm.unsavedEntry) return;
    const QString was = frm.unsavedEntry->key;
    frm.unsavedEntry.reset();
    const QString quoted = QuotedKey(fileIndex);
    dropStaleItems(frm, quoted);
    for (KeyedItemView* view : {static_cast<KeyedItemView*>(frm.lvListView), static_cast<KeyedItemView*>(frm.tvTreeView)})
        if (QTreeWidgetItem* item = view->find(was)) view->changeKey(item, quoted);
}

void dropUnsavedEntry(ExplorerWindow& frm)
{
    if (!frm.unsavedEntry) return;
    const QString key = frm.unsavedEntry->key;
    frm.unsavedEntry.reset();
    delete frm.lvListView->item(key);
    delete frm.tvTreeView->node(key);
}

namespace {

QString textNameZuLang(TreeKind kind, int size)
{
    return (kind == TreeKind::Plant ? QStringLiteral("Benennungen dürfen höchstens ")
                                    : QStringLiteral("Benennungen können höchstens ")) +
           QString::number(size) + QStringLiteral(" Zeichen lang sein");
}

}  // namespace

bool renameEntry(db::DataControl& DataCurr, ExplorerWindow& frm, QString& NewString, TreeKind kind)
{
    const bool tree = frm.activeControl() == ExplorerWindow::ActiveControl::Tree;
    // The entry whose name was edited, by its key: the item the editor stood
    // on, whichever item is current by the time the edit ends.
    KeyedItemView* view = tree ? static_cast<KeyedItemView*>(frm.tvTreeView) : frm.lvListView;
    QTreeWidgetItem* item = view->committingItem();
    if (!item) item = tree ? frm.tvTreeView->selectedNode() : frm.lvListView->selectedItem();
    const QString quoted = KeyedItemView::key(item);
    // The plant roots keep their captions, whatever was typed, without a message.
    if (kind == TreeKind::Plant && isPlantRootKey(quoted)) return true;
    if (NewString.isEmpty()) {
        ShowMessage(QStringLiteral("Benennungen müssen mindestens 1 Zeichen lang sein"), vbExclamation);
        return true;
    }
    if (!item) return true;
    if (tree ? siblingTextExists(frm, item, NewString) : ListTextExists(frm, NewString)) {
        ShowMessage(kNameTaken, vbExclamation);
        return true;
    }
    // A user who may change nothing of the plant is told so before anything
    // is read, in the words for what the window shows.
    if (kind == TreeKind::Plant && currentEditRight() == EditRight::None) {
        mayChange(kind, zeigtVorlage(frm, item, tree));
        return true;
    }
    const QString stored = StoredKey(quoted);
    // The entry as the window shows it: the rename lands only on a row that
    // still holds that, and names it so when it has gone.
    const Gezeigt shown = gezeigt(frm, item, tree, kind);
    Wahl wahl = tree ? Wahl::imBaum(frm, item, kind) : Wahl::inDerListe(frm, item, kind);

    // Every error from here on is this rename's: it is told, the rename is
    // refused and nothing is changed, neither the table nor the data control.
    QString name = NewString;
    int size = 0;
    bool shortened = false;
    bool taken = false;          // the name stored would be taken in the folder
    bool takenShown = false;     // ... by an entry the window shows
    bool folder = false;
    int gone = 0;
    // A failure leaves the status text as it was.
    const QString statusVorher = frm.statusText();
    try {
        DataControlKeeper stand(DataCurr);
        if (!mayChange(kind, kind == TreeKind::Plant && IsStandard(*DataCurr.database(), stored))) return true;
        // A name longer than the field is said before it is stored cut: the
        // entry is compared with what the window showed after the answer,
        // inside the write.
        size = DataCurr.recordset().fieldSize(QStringLiteral("Text"));
        if (size > 0 && name.size() > size) {
            shortened = true;
            name = name.left(size);
            ShowMessage(textNameZuLang(kind, size), vbExclamation);
        }
        frm.setStatusText(QStringLiteral("Trage neuen Namen ein"));
        db::Transaction tx(*DataCurr.database());
        SetDataDynaset(DataCurr);
        const TreeTable t(DataCurr, kind);
        gone = abweichung(t.db(), t.name(), shown);
        if (!gone) {
            const Entry e = t.row(stored);
            folder = e.typ == kFolder;
            if (t.textSize() > 0 && name.size() > t.textSize()) {
                shortened = true;
                name = name.left(t.textSize());
            }
            // The name stored, shortened or not, is not one of the folder's
            // other entries: those the window shows, and those stored.
            takenShown = shortened && (tree ? siblingTextExists(frm, item, name) : ListTextExists(frm, name));
            taken = takenShown || t.nameTakenBesides(e.above, name, e.index, tree);
            if (!taken) t.execute(QStringLiteral("UPDATE %1 SET [Text] = ? WHERE [FileIndex] = ?"), {name, e.index});
        }
        SetDataSnapshot(DataCurr);
        tx.commit();
        stand.keep();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        frm.setStatusText(statusVorher);
        reportAborted(QStringLiteral("Kann Umbenennung nicht durchführen"));
        return true;
    }
    frm.setStatusText(kEmpty);
    // Nothing stored: the entry has gone meanwhile, or holds other values.
    if (gone) {
        reportEntriesGone(DataCurr, frm, kind, gone, {shown.text}, Vorhaben::Speichern, QString(), wahl);
        return true;
    }
    if (taken) {
        // An entry of that name the window did not show is shown now.
        if (!takenShown) showStored(DataCurr, frm, kind, wahl);
        ShowMessage(kNameTaken, vbExclamation);
        return true;
    }
    NewString = name;
    // The entry's item in the other view, and the clipboard, carry the new name.
    if (folder) {
        if (QTreeWidgetItem* node = frm.tvTreeView->node(quoted)) node->setText(0, NewString);
        // The listed folder, or one above it, may be the one renamed.
        listing::showListedFolder(frm, kind);
    }
    if (QTreeWidgetItem* listItem = frm.lvListView->item(quoted); listItem && listItem != item) listItem->setText(0, NewString);
    entryWritten(frm, {{QStringLiteral("FileIndex"), stored}, {QStringLiteral("Text"), NewString}});
    frm.lvListView->viewport()->update();
    return false;
}


void pasteEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool& ClipboardCut, QStringList& ClipboardKeys,
                  TreeKind kind)
{
    if (ClipboardKeys.size() <= 1) {
        ShowMessage(QStringLiteral("Der Zwischenspeicher ist leer"), vbExclamation);
        return;
    }
    QTreeWidgetItem* target = frm.tvTreeView->selectedNode();
    if (!target) {
        ShowMessage(QStringLiteral("Bitte wählen Sie vorher einen Ordner aus"), vbExclamation);
        return;
    }
    const QString targetKey = StoredKey(KeyedItemView::key(target));
    const QString targetText = target->text(0);
    // The folder chosen, as the tree shows it.
    Wahl wahl = Wahl::imBaum(frm, target, kind);
    const Gezeigt targetShown = gezeigt(frm, target, true, kind);
    const bool templateTarget = kind == TreeKind::Plant && IsTemplateBranch(ExplorerTree::fullPath(target));
    if (!mayChange(kind, templateTarget)) return;
    const QString katalog = templateTarget ? QStringLiteral("1") : QStringLiteral("0");
    const bool cut = ClipboardCut;

    // A failure leaves the status text as it was.
    const QString statusVorher = frm.statusText();
    frm.setStatusText(QStringLiteral("Füge Daten ein"));
    // Named in a failure: the entry the paste works on, as the window
    // showed it when it was taken.
    const auto nameOf = [&frm, &ClipboardKeys](int i) {
        const QString name = i < frm.ClipboardGezeigt.size() ? frm.ClipboardGezeigt[i].text : QString();
        return name.isEmpty() ? StoredKey(ClipboardKeys[i]) : name;
    };
    QString current = nameOf(1);
    // Target and entries land only on rows that still hold what the window
    // showed: the folder as the tree shows it, each entry as the window
    // showed it when it was cut or copied. A target that has changed gets
    // nothing; an entry that has is named and left where it is. So is an
    // entry whose rows below it a copy takes, or a move into the other
    // branch of the plant changes, while the window shows them otherwise:
    // the user chose them as shown.
    int targetGone = 0;   // errRecordDeleted or errRecordChanged
    QStringList entriesChanged, entriesGone, contentChanged;
    int pasted = 0;
    // One transaction for the whole paste, the data control read anew inside
    // it: a failure stores nothing and leaves the window, its control and the
    // clipboard as they were.
    try {
        DataControlKeeper stand(DataCurr);
        db::Transaction tx(*DataCurr.database());
        SetDataDynaset(DataCurr);
        const TreeTable t(DataCurr, kind);
        db::Recordset rows;
        if (!isRootKey(targetKey)) targetGone = abweichung(t.db(), t.name(), targetShown);
        // Every entry is judged before any is pasted: what this paste adds
        // is never taken for another program's change.
        QList<QPair<QString, Entry>> entries;   // name and row of each entry pasted
        const Listenordner liste = listenordner(frm, kind);
        for (int i = 1; i < ClipboardKeys.size() && !targetGone; ++i) {
            current = nameOf(i);
            const QString key = StoredKey(ClipboardKeys[i]);
            Gezeigt shown = i < frm.ClipboardGezeigt.size() ? frm.ClipboardGezeigt[i] : Gezeigt();
            if (shown.leer()) shown.key = key;
            const int n = shown.text.isEmpty() && shown.above.isEmpty() ? (t.row(key).found ? 0 : int(db::errRecordDeleted))
                                                                      : abweichung(t.db(), t.name(), shown);
            if (n != 0) {
                // Named as the window showed it when it was taken.
                (n == db::errRecordChanged ? entriesChanged : entriesGone) << current;
                continue;
            }
            const Entry e = t.row(key);
            const bool mitInhalt = !cut || (t.plant() && t.rootOf(e.above) != t.rootOf(targetKey));
            if (mitInhalt && !wieGezeigt(frm, kind, t, e.index, t.below(e.index), liste)) {
                contentChanged << current;
                continue;
            }
            entries.append({current, e});
        }
        if (!cut && !targetGone) rows = t.db().openRecordset(t.name(), db::RecordsetType::Dynaset);
        for (const auto& [name, e] : std::as_const(entries)) {
            current = name;
            if (cut) {
                if (moveEntry(t, e, targetKey, targetText, katalog)) ++pasted;
            } else {
                const Subtree s = readSubtree(t, e.index);
                if (!s.rows.empty()) insertCopy(t, rows, s, 0, targetKey, katalog, true);
                ++pasted;
            }
        }
        if (!targetGone) {
            if (!cut) rows.close();
            SetDataSnapshot(DataCurr);
            tx.commit();
            stand.keep();
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        frm.setStatusText(statusVorher);
        reportAborted(QStringLiteral("Eintrag '") + current +
                      (cut ? QStringLiteral("' konnte nicht verschoben werden")
                           : QStringLiteral("' konnte nicht eingefügt werden")));
        return;
    }
    if (targetGone) {
        frm.setStatusText(kEmpty);
        reportEntriesGone(DataCurr, frm, kind, targetGone, {targetText}, Vorhaben::Speichern, QString(), wahl);
        return;
    }
    // A move empties the clipboard, also of what was left out and named.
    if (cut) {
        ClipboardKeys = QStringList{kEmpty};
        frm.ClipboardGezeigt = {Gezeigt()};
    }
    if (entriesChanged.isEmpty() && entriesGone.isEmpty() && contentChanged.isEmpty()) {
        listing::refreshAll(DataCurr, frm, kind);
        frm.setStatusText(kEmpty);
        return;
    }
    // Tree and list as stored now, on the folder chosen; then what was left out.
    frm.setStatusText(kEmpty);
    const bool gelesen = showStored(DataCurr, frm, kind, wahl);
    ShowMessage(textPasteLeftOut(entriesChanged, entriesGone, contentChanged, pasted, cut, gelesen), vbExclamation);
}

}  // namespace explorer::editing
