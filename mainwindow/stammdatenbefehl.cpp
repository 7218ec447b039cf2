#include "mainwindow/stammdatenbefehl.h"

#include "anlage/positionsupkeep.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"
#include "explorer/ExplorerListing.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/stammdaten.h"
#include "repairorders/frmISAuftraege.h"

namespace {

const QString kStammdatenNachIndex = QStringLiteral("[FileIndex] = ?");

using Active = ExplorerWindow::ActiveControl;

// The cells of every selected list row from the stored rows.
void zeigeAusgewaehlte(frmMain& m)
{
    db::Recordset& rs = m.DataProtokollKopf.recordset();
    ExplorerList* lv = m.lvListView;
    for (int i = 0; i < lv->itemCount(); ++i) {
        QTreeWidgetItem* item = lv->itemAt(i);
        if (!item->isSelected()) continue;
        if (rs.findFirst(kStammdatenNachIndex, {StoredKey(KeyedItemView::key(item))}))
            explorer::editing::entryWritten(m, rs, explorer::listing::TreeKind::Plant);
    }
}

// A new entry the command leaves unstored, whichever way it ends, goes from
// the window again.
class NeuerEintragGehtSonst {
public:
    NeuerEintragGehtSonst(frmMain& m, bool neu) : m_(m), neu_(neu) {}
    ~NeuerEintragGehtSonst()
    {
        if (neu_) DropNewEntry(m_);
    }
    NeuerEintragGehtSonst(const NeuerEintragGehtSonst&) = delete;
    NeuerEintragGehtSonst& operator=(const NeuerEintragGehtSonst&) = delete;

private:
    frmMain& m_;
    bool neu_;
};

}  // namespace

void EditStammdaten(frmMain& m, bool bolEdt)
{
    ExplorerList* lv = m.lvListView;
    ExplorerTree* tv = m.tvTreeView;
    const Active active = m.activeControl();
    const NeuerEintragGehtSonst neu(m, !bolEdt);
    try {
        // Several rows: the mass change, which checks each entry itself. A
        // level that may change no entry at all is refused before the dialog
        // opens, with the message of a single entry.
        if (bolEdt && active == Active::List && lv->selectedItems().size() > 1) {
            if (!stammdaten::DarfAendern(frmLogin::UserLevel, false)) {
                ShowMessage(stammdaten::textNichtBerechtigt(), vbExclamation);
                return;
            }
            if (frmProtokollKopfMassen::zeig(m.DataProtokollKopf, &m)) zeigeAusgewaehlte(m);
            return;
        }

        QString key;
        const QTreeWidgetItem* gewaehlt = nullptr;   // the entry as the tree or list shows it
        if (!bolEdt) {
            // The entry just made in the window, which has no row before its
            // master data are stored with it; it is not listed when it went
            // into the tree's selected folder.
            if (!m.unsavedEntry) return;
            key = m.unsavedEntry->key;
        } else if (active == Active::Tree) {
            QTreeWidgetItem* node = tv->selectedNode();
            if (!node) return;
            key = KeyedItemView::key(node);
            gewaehlt = node;
        } else {
            if (lv->itemCount() == 0 || !lv->selectedItem()) return;
            key = KeyedItemView::key(lv->selectedItem());
            gewaehlt = lv->selectedItem();
        }
        if (key == QuotedKey(kRootKatalo) || key == QuotedKey(kRootProtok)) {
            ShowMessage(QStringLiteral("'") + strRootWIRundgang + QStringLiteral("' und '") + strRootStandards +
                            QStringLiteral("' besitzen keine Stammdaten "),
                        vbExclamation);
            return;
        }
        bool vorlage = m.unsavedEntry && m.unsavedEntry->katalog != kopf::kKatalogAnlage;
        if (bolEdt) {
            // The entry the user chose, only while it stands as the tree or
            // list shows it (its row, name, folder, columns): another
            // program's change since is said (no dialog opened: nothing
            // typed to enter again), the window shows what is stored, and no
            // dialog opens onto another record.
            const explorer::Gezeigt g = explorer::gezeigt(m, gewaehlt, active == Active::Tree, explorer::listing::TreeKind::Plant);
            if (const int n = explorer::abweichung(*m.DataProtokollKopf.database(),
                                                   explorer::baumTabelle(m, m.DataProtokollKopf, explorer::listing::TreeKind::Plant), g)) {
                explorer::editing::reportEntriesGone(m.DataProtokollKopf, m, explorer::listing::TreeKind::Plant, n, {g.text},
                                                     db::Vorhaben::NichtGeoeffnet);
                return;
            }
            db::Recordset& rs = m.DataProtokollKopf.recordset();
            if (!rs.findFirst(kStammdatenNachIndex, {StoredKey(key)})) return;
            vorlage = IsStandard(*m.DataProtokollKopf.database(), StoredKey(key));
        }
        if (!stammdaten::DarfAendern(frmLogin::UserLevel, vorlage)) {
            ShowMessage(stammdaten::textNichtBerechtigt(), vbExclamation);
            return;
        }

        m.setStatusText(QStringLiteral("Verändere Stammdaten"));
        if (frmProtokollKopf::zeig(m.DataProtokollKopf, bolEdt, &m) != QLatin1String("OK")) return;

        // The stored values in the list row, the folder's node and the
        // clipboard.
        db::Recordset& row = m.DataProtokollKopf.recordset();
        const QString quoted = QuotedKey(row.text(QStringLiteral("FileIndex")));
        explorer::editing::entryWritten(m, row, explorer::listing::TreeKind::Plant);
        // Its repair orders carry a changed Ident-Nr. now: an open overview shows them as stored.
        if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().gespeichertesZeigen();
        if (active != Active::Tree) {
            if (QTreeWidgetItem* item = lv->item(quoted)) {
                lv->applySort();
                lv->scrollToItem(item);
            }
        }
    } catch (const db::DbError& e) {
        if (e.number() == db::errNoCurrentRecord) {
            if (m.mainMode != 0) m.RefreshSearchView();
            m.setStatusText(QString(QLatin1String("")));
        } else {
            // The entry could not be read (another program holds the
            // database): said once, nothing opens.
            ShowMessage(db::descriptionText(e.number(), e.description(), db::Vorhaben::NichtGeoeffnet), vbExclamation);
        }
    }
}
