// Deleting what the user marked in an explorer window, with everything
// below it.
#include <QHash>
#include <QSet>

#include "anlage/auftragspflege.h"
#include "anlage/explorerrights.h"
#include "anlage/positionsupkeep.h"
#include "core/messages.h"
#include "core/startup.h"
#include "explorer/ExplorerTabelle.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"

namespace explorer::editing {

namespace {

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

// Deletes the row and the rows below it (read by unveraendert); collects
// the keys deleted.
void deleteWithSubtree(const TreeTable& t, const Entry& top, const QList<Entry>& unter, QStringList& identNrs,
                       QSet<QString>& keys)
{
    for (const Entry& e : unter) {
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

// What the user marked, as the window shows it: the selected list items
// from the last to the first (list active), or the tree's selected folder
// (a plant root is no entry). fromTree: taken from the tree.
struct Markiert {
    QString quoted;
    Gezeigt shown;
    const QTreeWidgetItem* item = nullptr;
};
QList<Markiert> gekennzeichnet(ExplorerWindow& frm, TreeKind kind, bool& fromTree)
{
    QList<Markiert> out;
    fromTree = false;
    ExplorerList* lv = frm.lvListView;
    switch (frm.activeControl()) {
    case ExplorerWindow::ActiveControl::List:
        for (int i = lv->itemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* item = lv->itemAt(i);
            if (item->isSelected()) out.append({KeyedItemView::key(item), gezeigt(frm, item, false, kind), item});
        }
        break;
    case ExplorerWindow::ActiveControl::Tree:
        if (QTreeWidgetItem* node = frm.tvTreeView->selectedNode()) {
            const QString quoted = KeyedItemView::key(node);
            if (kind == TreeKind::Plant && isPlantRootKey(quoted)) break;
            out.append({quoted, gezeigt(frm, node, true, kind), node});
            fromTree = true;
        }
        break;
    case ExplorerWindow::ActiveControl::None: break;
    }
    return out;
}

// Said when nothing is marked that a delete could take: no list item
// selected (the list active, or neither list nor tree), no folder selected
// in the tree (the tree active); empty when something is.
QString textNichtsGekennzeichnet(ExplorerWindow& frm)
{
    switch (frm.activeControl()) {
    case ExplorerWindow::ActiveControl::Tree:
        return frm.tvTreeView->selectedNode() ? QString() : QStringLiteral("Bitte wählen Sie vorher einen Ordner aus");
    case ExplorerWindow::ActiveControl::List:
        for (int i = 0; i < frm.lvListView->itemCount(); ++i)
            if (frm.lvListView->itemAt(i)->isSelected()) return QString();
        break;
    case ExplorerWindow::ActiveControl::None: break;
    }
    return QStringLiteral("In der Liste ist kein Eintrag markiert.");
}

// Said when a delete failed, naming the entry it worked on as the window
// showed it.
QString textNichtGeloescht(const QString& name)
{
    return QStringLiteral("Eintrag '") + name + QStringLiteral("' konnte nicht gelöscht werden");
}

struct Marked {
    QString quoted;
    Gezeigt shown;        // as the window shows it
    Entry entry;          // its row, once it holds what was shown
    QList<Entry> unter;   // the rows below it, once they are those the user was asked about
};

// The marked entries the user may delete, as the window shows them (see
// gekennzeichnet). In the plant tree the entries the user may not delete
// are left out, and the refusals in the list are told.
QList<Marked> markedForDeletion(db::Database& db, ExplorerWindow& frm, bool& fromTree, TreeKind kind)
{
    QList<Marked> marked;
    const EditRight right = currentEditRight();
    // In the plant tree: whether the entry may be deleted, with the message
    // for a list item.
    const auto standard = [](const Gezeigt& g) {
        return QStringLiteral("'") + g.text + QStringLiteral("' ist ein Standard.") + QStringLiteral(" ") +
               QStringLiteral("Sie sind nicht berechtigt, diesen zu löschen.");
    };
    const auto stammdaten = [](const Gezeigt& g) {
        return QStringLiteral("'") + g.text + QStringLiteral("' gehört zu den Stammdaten.") + QStringLiteral(" ") +
               QStringLiteral("Sie sind nicht berechtigt, diese zu löschen.");
    };
    // In the plant tree: whether the entry may be deleted, with the message
    // for a list item.
    auto allowed = [&](const Markiert& m, bool tell) {
        if (kind != TreeKind::Plant || right == EditRight::All) return true;
        // Nothing of the plant: said in the words for what the window
        // shows, before anything is read.
        if (right == EditRight::None) {
            if (tell) ShowMessage(zeigtVorlage(frm, m.item, !tell) ? standard(m.shown) : stammdaten(m.shown), vbExclamation);
            return false;
        }
        // An entry gone meanwhile is told as gone, inside the delete.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {m.shown.key}).toInt() == 0)
            return true;
        if (IsStandard(db, m.shown.key)) {
            if (tell) ShowMessage(standard(m.shown), vbExclamation);
            return false;
        }
        return true;
    };

    for (const Markiert& m : gekennzeichnet(frm, kind, fromTree))
        if (allowed(m, !fromTree)) marked << Marked{m.quoted, m.shown, Entry(), {}};
    if (marked.isEmpty()) fromTree = false;
    return marked;
}

// What the delete takes below each entry marked, read as the user is asked
// (by the folded key of the entry): what the window shows of it as shown,
// the rest as the database holds it now. The entries shown otherwise
// (another program changed rows below them since the window read them) go
// to geaendert, by their names. An entry gone or changed itself is told by
// the delete. Nothing is read for a user who may delete nothing of the
// plant.
QHash<QString, QList<Gezeigt>> inhalteLesen(db::DataControl& DataCurr, ExplorerWindow& frm, TreeKind kind,
                                            QStringList& geaendert)
{
    QHash<QString, QList<Gezeigt>> inhalte;
    if (kind == TreeKind::Plant && currentEditRight() == EditRight::None) return inhalte;
    bool fromTree = false;
    const QList<Markiert> eintraege = gekennzeichnet(frm, kind, fromTree);
    if (eintraege.isEmpty()) return inhalte;
    const TreeTable t(DataCurr.database(), baumTabelle(frm, DataCurr, kind), kind);
    // Taken before the rows: a table rebuilt between both is taken for one
    // rebuilt after them.
    const qint64 schema = t.db().stand().schema;
    const Listenordner liste = listenordner(frm, kind);
    for (const Markiert& m : eintraege) {
        const Gezeigt& g = m.shown;
        if (abweichung(t.db(), t.name(), g) != 0) continue;
        const QList<Entry> unter = t.below(g.key);
        if (!wieGezeigt(frm, kind, t, g.key, unter, liste))
            geaendert << g.text;
        else
            inhalte.insert(foldedKey(g.key), alsGelesen(t, unter, schema));
    }
    return inhalte;
}

}  // namespace

void deleteSelectedEntries(db::DataControl& DataCurr, ExplorerWindow& frm, bool bolOhneFrage, TreeKind kind)
{
    // A catalog is closed to restricted users as a whole.
    if (kind == TreeKind::Katalog && currentEditRight() == EditRight::None) {
        ShowMessage(kNoRightKatalog, vbExclamation);
        return;
    }
    // Nothing marked: nothing to ask about.
    if (const QString keins = textNichtsGekennzeichnet(frm); !keins.isEmpty()) {
        ShowMessage(keins, vbExclamation);
        return;
    }
    bool fromTree = false;
    // Named in a failure before any entry was reached: the first one marked.
    QString current = gekennzeichnet(frm, kind, fromTree).value(0).shown.text;

    // What the delete takes below the entries marked is what the user is
    // asked about: read now, and compared again inside the delete. Shown
    // otherwise already, it is said at once, and nothing is asked.
    QHash<QString, QList<Gezeigt>> inhalte;
    {
        QStringList geaendert;
        Wahl wahl = Wahl::von(frm, kind);
        try {
            inhalte = inhalteLesen(DataCurr, frm, kind, geaendert);
        } catch (const ProgramEnded&) {
            throw;
        } catch (...) {
            reportAborted(textNichtGeloescht(current), Vorhaben::Loeschen);
            return;
        }
        if (!geaendert.isEmpty()) {
            const bool gelesen = showStored(DataCurr, frm, kind, wahl);
            ShowMessage(textInhaltGeaendert(geaendert, gelesen), vbExclamation);
            return;
        }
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
    bool deleted = false;
    int deletedCount = 0;
    QStringList changed, gone;   // entries marked that another program changed, or deleted
    QStringList inhaltGeaendert;   // entries marked below which another program changed rows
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
        // question waited), and with it only the rows below it the user
        // was asked about. One changed, or another entry under its key, or
        // the rows below it changed, stops the delete of all: the user
        // chose what is no longer there as shown. One gone is told; the
        // others go.
        for (Marked& m : marked) {
            const int n = abweichung(t.db(), t.name(), m.shown);
            if (n == db::errRecordChanged) {
                changed << m.shown.text;
            } else if (n == db::errRecordDeleted) {
                gone << m.shown.text;
            } else {
                m.entry = t.row(m.shown.key);
                const auto inhalt = inhalte.constFind(foldedKey(m.shown.key));
                if (inhalt == inhalte.constEnd() || !unveraendert(t, m.shown.key, *inhalt, m.unter))
                    inhaltGeaendert << m.shown.text;
            }
        }
        if (!marked.isEmpty() && changed.isEmpty() && inhaltGeaendert.isEmpty()) {
            QStringList identNrs;
            for (const Marked& m : std::as_const(marked)) {
                if (!m.entry.found) continue;
                current = m.shown.text;
                deleteWithSubtree(t, m.entry, m.unter, identNrs, deletedKeys);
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
        reportAborted(textNichtGeloescht(current), Vorhaben::Loeschen);
        return;
    }
    // What went is no longer in the clipboard.
    dropFromClipboard(frm, deletedKeys);

    // Told, with tree and list as stored now.
    if (!changed.isEmpty() || !inhaltGeaendert.isEmpty() || !gone.isEmpty()) {
        frm.setStatusText(kEmpty);
        if (!changed.isEmpty()) {
            reportEntriesGone(DataCurr, frm, kind, db::errRecordChanged, changed, Vorhaben::Loeschen, QString(), wahl);
        } else if (!inhaltGeaendert.isEmpty()) {
            const bool gelesen = showStored(DataCurr, frm, kind, wahl);
            ShowMessage(textInhaltGeaendert(inhaltGeaendert, gelesen), vbExclamation);
        } else {
            reportEntriesGone(DataCurr, frm, kind, db::errRecordDeleted, gone, Vorhaben::Loeschen,
                              deletedCount > 0 ? QStringLiteral("Die übrigen gekennzeichneten Einträge wurden gelöscht.")
                                               : QString(),
                              wahl);
        }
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
}  // namespace explorer::editing
