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
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"

namespace explorer::editing {

namespace {

const QString kEmpty = QString(QLatin1String(""));
const QString kFolder = QStringLiteral("O");
const QString kFile = QStringLiteral("F");
const QString kByIndex = QStringLiteral("FileIndex = ?");

const QString kChooseFolder = QStringLiteral("Bitte erst einen Ordner auswählen");
const QString kNoRightStandards = QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren");
const QString kNoRightStammdaten = QStringLiteral("Sie sind nicht berechtigt, Stammdaten zu editieren");
const QString kNoRightKatalog = QStringLiteral("Sie sind nicht berechtigt, Kataloge zu editieren");
const QString kNameTaken = QStringLiteral("Diese Bezeichnung existiert in diesem Verzeichnis schon");

bool isPlantRootKey(const QString& quoted)
{
    return quoted == QuotedKey(kRootProtok) || quoted == QuotedKey(kRootKatalo);
}

bool isRootKey(const QString& stored)
{
    return stored == kRootProtok || stored == kRootKatalo || stored == kRootKatalog;
}

QString foldedKey(const QString& k)
{
    return k.toUpper();
}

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

// Inside a catch block: the error being handled reported with the action
// that was given up. The command's data control is back as it was before
// by then (its DataControlKeeper went with the try block).
void reportAborted(const QString& strAktion, Vorhaben vorhaben = Vorhaben::Aendern)
{
    const CurrentError e = currentError();
    ShowErrorAborted(strAktion, e.number, e.description, vorhaben);
}

struct Entry {
    bool found = false;
    QString index, above, typ, text, katalog, identNr;
};

// The tree table behind a window's data control, read and changed through
// bound statements on its base table.
class TreeTable {
public:
    // DataCurr holds an editable record set over the table.
    TreeTable(db::DataControl& DataCurr, TreeKind kind) : db_(DataCurr.database()), kind_(kind)
    {
        db::Recordset& rs = DataCurr.recordset();
        name_ = rs.tableName();
        if (name_.isEmpty()) db::raise(db::errReadOnly);
        quoted_ = db::Database::quoteName(name_);
        textSize_ = rs.fieldSize(QStringLiteral("Text"));
    }

    // Reads (and changes) the table by name; the size of Text is not known.
    TreeTable(std::shared_ptr<db::Database> db, const QString& table, TreeKind kind)
        : db_(std::move(db)), kind_(kind), name_(table), quoted_(db::Database::quoteName(table))
    {
    }

    db::Database& db() const { return *db_; }
    const QString& name() const { return name_; }
    bool plant() const { return kind_ == TreeKind::Plant; }

    Entry row(const QString& fileIndex) const
    {
        const auto rows = db_->query(select() + QStringLiteral(" WHERE [FileIndex] = ?"), {fileIndex});
        return rows.isEmpty() ? Entry() : entry(rows.first());
    }

    QList<Entry> children(const QString& parent) const
    {
        QList<Entry> out;
        for (const QVariantList& r : db_->query(select() + QStringLiteral(" WHERE [FileAbove] = ?"), {parent}))
            out << entry(r);
        return out;
    }

    // Every row below fileIndex, depth first, each row after the rows below it.
    QList<Entry> below(const QString& fileIndex) const
    {
        QList<Entry> out;
        QSet<QString> seen{foldedKey(fileIndex)};
        collectBelow(fileIndex, out, seen);
        return out;
    }

    // The root key above key (key itself when it is one); empty when the chain
    // of parents breaks off or runs in a circle.
    QString rootOf(QString key) const
    {
        QSet<QString> seen;
        while (!key.isEmpty() && !isRootKey(key)) {
            if (seen.contains(foldedKey(key))) return QString();
            seen.insert(foldedKey(key));
            key = row(key).above;
        }
        return key;
    }

    // True when key is ancestor itself or lies somewhere below it.
    bool liesWithin(QString key, const QString& ancestor) const
    {
        QSet<QString> seen;
        while (!key.isEmpty() && !isRootKey(key) && !seen.contains(foldedKey(key))) {
            if (foldedKey(key) == foldedKey(ancestor)) return true;
            seen.insert(foldedKey(key));
            key = row(key).above;
        }
        return false;
    }

    bool nameTaken(const QString& parent, const QString& text) const
    {
        return nameTakenIn(*db_, quoted_, parent, text);
    }

    // Whether another entry of the folder than the one with the key carries
    // the text (compared without regard to case); only another folder when
    // folders: the name test of the tree, whose nodes are the folders.
    bool nameTakenBesides(const QString& parent, const QString& text, const QString& fileIndex, bool folders) const
    {
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [FileAbove] = ? AND [Text] = ? AND [FileIndex] <> ?%2")
                               .arg(quoted_, folders ? QStringLiteral(" AND [FileTyp] = 'O'") : QString()),
                           {parent, text, fileIndex})
                   .toInt() > 0;
    }

    static bool nameTakenIn(db::Database& d, const QString& quotedTable, const QString& parent, const QString& text)
    {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [FileAbove] = ? AND [Text] = ?").arg(quotedTable),
                        {parent, text})
                   .toInt() > 0;
    }

    QString newName(const QString& parent, const QString& base) const
    {
        QString name = base;
        for (int n = 2; nameTaken(parent, name); ++n) name = NewEntryName(base, n);
        return name;
    }

    QString freeName(const QString& parent, const QString& text) const
    {
        return FreeName(*db_, name_, parent, text, textSize_);
    }

    int textSize() const { return textSize_; }

    void execute(const QString& sqlWithTable, const QVariantList& values) const
    {
        db_->execute(sqlWithTable.arg(quoted_), values);
    }

private:
    QString select() const
    {
        return (plant() ? QStringLiteral("SELECT [FileIndex],[FileAbove],[FileTyp],[Text],[Katalog],[IdentNr] FROM ")
                        : QStringLiteral("SELECT [FileIndex],[FileAbove],[FileTyp],[Text] FROM ")) +
               quoted_;
    }

    Entry entry(const QVariantList& r) const
    {
        Entry e;
        e.found = true;
        e.index = Nz(r.value(0));
        e.above = Nz(r.value(1));
        e.typ = Nz(r.value(2));
        e.text = Nz(r.value(3));
        if (plant()) {
            e.katalog = Nz(r.value(4));
            e.identNr = Nz(r.value(5));
        }
        return e;
    }

    void collectBelow(const QString& parent, QList<Entry>& out, QSet<QString>& seen) const
    {
        for (const Entry& c : children(parent)) {
            if (seen.contains(foldedKey(c.index))) continue;
            seen.insert(foldedKey(c.index));
            collectBelow(c.index, out, seen);
            out << c;
        }
    }

    std::shared_ptr<db::Database> db_;
    TreeKind kind_;
    QString name_;
    QString quoted_;
    int textSize_ = 0;
};

// ---------------------------------------------------------------------------
// Deleting

// Deletes the row with its plant dependents; collects its identification
// number for the repair orders.
void deleteRow(const TreeTable& t, const Entry& e, QStringList& identNrs)
{
    if (t.plant()) {
        DeleteTePositionenNeu(t.db(), e.index);
        DeleteTeAuftraege(t.db(), e.index);
        if (!e.identNr.isEmpty()) identNrs << e.identNr;
    }
    t.execute(QStringLiteral("DELETE FROM %1 WHERE [FileIndex] = ?"), {e.index});
}

// Deletes the row and everything below it; collects the keys deleted.
void deleteWithSubtree(const TreeTable& t, const Entry& top, QStringList& identNrs, QSet<QString>& keys)
{
    for (const Entry& e : t.below(top.index)) {
        deleteRow(t, e, identNrs);
        keys.insert(foldedKey(e.index));
    }
    deleteRow(t, top, identNrs);
    keys.insert(foldedKey(top.index));
}

// The entries the window itself deleted leave its clipboard: a paste would
// otherwise name them as deleted by another program.
void dropFromClipboard(ExplorerWindow& frm, const QSet<QString>& keys)
{
    for (int i = frm.ClipboardKeys.size() - 1; i >= 1; --i) {
        if (!keys.contains(foldedKey(StoredKey(frm.ClipboardKeys[i])))) continue;
        frm.ClipboardKeys.removeAt(i);
        if (i < frm.ClipboardGezeigt.size()) frm.ClipboardGezeigt.removeAt(i);
    }
}

// Repair orders belong to an identification number, which several components
// may carry: they go only when no component carries it any more.
void deleteUnclaimedRepairOrders(const TreeTable& t, const QStringList& identNrs)
{
    QSet<QString> done;
    for (const QString& nr : identNrs) {
        if (done.contains(UCase(nr))) continue;
        done.insert(UCase(nr));
        const int carriers =
            t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [IdentNr] = ?"), {nr}).toInt();
        if (carriers == 0) DeleteErfassungAuftraege(t.db(), nr);
    }
}

struct Marked {
    QString quoted;
    Gezeigt shown;   // as the window shows it
    Entry entry;     // its row, once it holds what was shown
};

// The marked entries the user may delete, as the window shows them: the
// selected list items from the last to the first (list active), or the
// tree's selected folder. In the plant tree the entries the user may not
// delete are left out, and the refusals in the list are told.
QList<Marked> markedForDeletion(db::Database& db, ExplorerWindow& frm, bool& fromTree, TreeKind kind)
{
    QList<Marked> marked;
    fromTree = false;
    const EditRight right = currentEditRight();
    // In the plant tree: whether the entry may be deleted, with the message
    // for a list item.
    auto allowed = [&](const Gezeigt& g, bool tell) {
        if (kind != TreeKind::Plant || right == EditRight::All) return true;
        // An entry gone meanwhile is told as gone, inside the delete.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {g.key}).toInt() == 0)
            return true;
        if (IsStandard(db, g.key)) {
            if (tell)
                ShowMessage(QStringLiteral("'") + g.text + QStringLiteral("' ist ein Standard.") + QStringLiteral(" ") +
                                QStringLiteral("Sie sind nicht berechtigt, diesen zu löschen."),
                            vbExclamation);
            return false;
        }
        if (right == EditRight::None) {
            if (tell)
                ShowMessage(QStringLiteral("'") + g.text + QStringLiteral("' gehört zu den Stammdaten.") +
                                QStringLiteral(" ") + QStringLiteral("Sie sind nicht berechtigt, diese zu löschen."),
                            vbExclamation);
            return false;
        }
        return true;
    };

    ExplorerList* lv = frm.lvListView;
    switch (frm.activeControl()) {
    case ExplorerWindow::ActiveControl::List:
        // From the last item to the first.
        for (int i = lv->itemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* item = lv->itemAt(i);
            if (!item->isSelected()) continue;
            const Gezeigt g = gezeigt(frm, item, false, kind);
            if (allowed(g, true)) marked << Marked{KeyedItemView::key(item), g, Entry()};
        }
        break;
    case ExplorerWindow::ActiveControl::Tree:
        if (QTreeWidgetItem* node = frm.tvTreeView->selectedNode()) {
            const QString quoted = KeyedItemView::key(node);
            if (kind == TreeKind::Plant && isPlantRootKey(quoted)) break;
            const Gezeigt g = gezeigt(frm, node, true, kind);
            if (allowed(g, false)) {
                marked << Marked{quoted, g, Entry()};
                fromTree = true;
            }
        }
        break;
    case ExplorerWindow::ActiveControl::None: break;
    }
    return marked;
}

// The stored key of the entry a deletion reaches first: the last selected
// list item (list active) or the tree's selected node; empty when none.
QString firstMarkedKey(ExplorerWindow& frm)
{
    switch (frm.activeControl()) {
    case ExplorerWindow::ActiveControl::List:
        for (int i = frm.lvListView->itemCount() - 1; i >= 0; --i)
            if (frm.lvListView->itemAt(i)->isSelected()) return StoredKey(KeyedItemView::key(frm.lvListView->itemAt(i)));
        break;
    case ExplorerWindow::ActiveControl::Tree: return StoredKey(KeyedItemView::key(frm.tvTreeView->selectedNode()));
    case ExplorerWindow::ActiveControl::None: break;
    }
    return QString();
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
// changed or deleted since they were taken; pasted counts the others.
QString textPasteLeftOut(const QStringList& changed, const QStringList& gone, int pasted, bool cut, bool gelesen)
{
    QStringList saetze;
    const auto satz = [&saetze](const QStringList& names, const QString& was) {
        saetze << (names.size() == 1 ? QStringLiteral("%1 wurde inzwischen von einem anderen Programm %2 und nicht eingefügt.")
                                     : QStringLiteral("%1 wurden inzwischen von einem anderen Programm %2 und nicht eingefügt."))
                      .arg(textZeilenListe(names), was);
    };
    if (!changed.isEmpty()) satz(changed, QStringLiteral("geändert"));
    if (!gone.isEmpty()) satz(gone, QStringLiteral("gelöscht"));
    if (pasted == 0)
        saetze << QStringLiteral("Es wurde nichts eingefügt.");
    else
        saetze << (cut ? QStringLiteral("Die übrigen Einträge des Zwischenspeichers wurden verschoben.")
                       : QStringLiteral("Die übrigen Einträge des Zwischenspeichers wurden eingefügt."));
    saetze << (gelesen ? QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.")
                       : QStringLiteral("Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt enthält."));
    if (!changed.isEmpty())
        saetze << (cut ? QStringLiteral("Schneiden Sie dort aus, was Sie verschieben wollen, und fügen Sie es dann noch einmal ein.")
                       : QStringLiteral("Kopieren Sie dort, was Sie einfügen wollen, und fügen Sie es dann noch einmal ein."));
    return db::textWithNumber(changed.isEmpty() ? db::errRecordDeleted : db::errRecordChanged, saetze.join(QLatin1Char(' ')));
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

void deleteSelectedEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage, TreeKind kind)
{
    // A catalog is closed to restricted users as a whole.
    if (kind == TreeKind::Katalog && currentEditRight() == EditRight::None) {
        ShowMessage(kNoRightKatalog, vbExclamation);
        return;
    }
    if (!bolOhneFrage &&
        ShowMessage(QStringLiteral("Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"), vbYesNo) != vbYes)
        return;

    // A failure leaves the status text as it was.
    const QString statusVorher = frm.statusText();
    frm.setStatusText(QStringLiteral("Lösche gekennzeichnete Einträge"));
    ExplorerList* lv = frm.lvListView;
    ExplorerTree* tv = frm.tvTreeView;
    // What the user chose, as the window shows it while the question is
    // answered: the delete takes only what still holds that.
    Wahl wahl = Wahl::von(frm, kind);
    QList<Marked> marked;
    bool fromTree = false;
    // Named in a failure before any entry was reached: the first one marked.
    QString current = firstMarkedKey(frm);
    bool deleted = false;
    int deletedCount = 0;
    QStringList changed, gone;   // entries marked that another program changed, or deleted
    QSet<QString> deletedKeys;
    // Everything marked goes in one transaction with the data control read
    // anew: a failure deletes nothing and leaves tree, list and control as
    // they were.
    try {
        DataControlKeeper stand(DataCurr);
        marked = markedForDeletion(*DataCurr.database(), frm, fromTree, kind);
        db::Transaction tx(*DataCurr.database());
        SetDataDynaset(DataCurr);
        const TreeTable t(DataCurr, kind);
        // Each entry is deleted only while its row holds what the window
        // showed (another program may have written since, also while the
        // question waited). One changed, or another entry under its key,
        // stops the delete of all: the user chose what is no longer there
        // as shown. One gone is told; the others go.
        for (Marked& m : marked) {
            const int n = abweichung(t.db(), t.name(), m.shown);
            if (n == db::errRecordChanged) {
                changed << m.shown.text;
            } else if (n == db::errRecordDeleted) {
                gone << m.shown.text;
            } else {
                m.entry = t.row(m.shown.key);
            }
        }
        if (!marked.isEmpty() && changed.isEmpty()) {
            QStringList identNrs;
            for (const Marked& m : std::as_const(marked)) {
                if (!m.entry.found) continue;
                current = m.entry.index;
                deleteWithSubtree(t, m.entry, identNrs, deletedKeys);
                ++deletedCount;
            }
            if (t.plant()) deleteUnclaimedRepairOrders(t, identNrs);
            deleted = true;
        }
        SetDataSnapshot(DataCurr);
        tx.commit();
        stand.keep();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        frm.setStatusText(statusVorher);
        reportAborted(QStringLiteral("Eintrag mit dem FileIndex: ") + current +
                      QStringLiteral(" konnte nicht gelöscht werden"), Vorhaben::Loeschen);
        return;
    }
    // What went is no longer in the clipboard.
    dropFromClipboard(frm, deletedKeys);

    // Told, with tree and list as stored now.
    if (!changed.isEmpty() || !gone.isEmpty()) {
        frm.setStatusText(kEmpty);
        if (!changed.isEmpty())
            reportEntriesGone(DataCurr, frm, kind, db::errRecordChanged, changed, Vorhaben::Loeschen, QString(), wahl);
        else
            reportEntriesGone(DataCurr, frm, kind, db::errRecordDeleted, gone, Vorhaben::Loeschen,
                              deletedCount > 0 ? QStringLiteral("Die übrigen gekennzeichneten Einträge wurden gelöscht.")
                                               : QString(),
                              wahl);
        return;
    }
    if (deleted) {
        if (fromTree) {
            QTreeWidgetItem* node = tv->node(marked.first().quoted);
            QTreeWidgetItem* next = node ? node->parent() : nullptr;
            delete node;
            if (!next) next = tv->firstNode();
            if (next) {
                tv->selectNode(next);
                lv->Tag = kEmpty;
                listing::refreshListView(DataCurr, frm, KeyedItemView::key(next), kind);
            } else {
                lv->clearItems();
            }
        } else {
            for (const Marked& m : std::as_const(marked)) {
                if (!m.shown.ordner) {
                    delete lv->item(m.quoted);
                    continue;
                }
                delete tv->node(m.quoted);
                delete lv->item(m.quoted);
            }
        }
    }
    // An empty tree lists no folder: the list's title names none either.
    if (tv->nodeCount() == 0) {
        lv->Tag = kEmpty;
        lv->clearItems();
        frm.lblTitle[1]->setText(kEmpty);
    }
    frm.setStatusText(kEmpty);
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
    QString current = StoredKey(ClipboardKeys[1]);
    // Target and entries land only on rows that still hold what the window
    // showed: the folder as the tree shows it, each entry as the window
    // showed it when it was cut or copied. A target that has changed gets
    // nothing; an entry that has is named and left where it is.
    int targetGone = 0;   // errRecordDeleted or errRecordChanged
    QStringList entriesChanged, entriesGone;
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
        if (!cut && !targetGone) rows = t.db().openRecordset(t.name(), db::RecordsetType::Dynaset);
        for (int i = 1; i < ClipboardKeys.size() && !targetGone; ++i) {
            current = StoredKey(ClipboardKeys[i]);
            Gezeigt shown = i < frm.ClipboardGezeigt.size() ? frm.ClipboardGezeigt[i] : Gezeigt();
            if (shown.leer()) shown.key = current;
            const int n = shown.text.isEmpty() && shown.above.isEmpty() ? (t.row(current).found ? 0 : int(db::errRecordDeleted))
                                                                      : abweichung(t.db(), t.name(), shown);
            if (n != 0) {
                // Named as the window showed it when it was taken.
                (n == db::errRecordChanged ? entriesChanged : entriesGone) << (shown.text.isEmpty() ? current : shown.text);
                continue;
            }
            const Entry e = t.row(current);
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
        reportAborted(QStringLiteral("Eintrag mit dem FileIndex: ") + current +
                      (cut ? QStringLiteral(" konnte nicht verschoben werden")
                           : QStringLiteral(" konnte nicht eingefügt werden")));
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
    if (entriesChanged.isEmpty() && entriesGone.isEmpty()) {
        listing::refreshAll(DataCurr, frm, kind);
        frm.setStatusText(kEmpty);
        return;
    }
    // Tree and list as stored now, on the folder chosen; then what was left out.
    frm.setStatusText(kEmpty);
    const bool gelesen = showStored(DataCurr, frm, kind, wahl);
    ShowMessage(textPasteLeftOut(entriesChanged, entriesGone, pasted, cut, gelesen), vbExclamation);
}

}  // namespace explorer::editing
