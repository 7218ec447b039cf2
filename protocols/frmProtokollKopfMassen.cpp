#include "protocols/frmProtokollKopfMassen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdateneingabe.h"

namespace {

std::function<void(frmProtokollKopfMassen&)> g_massenRunner;

}  // namespace

void frmProtokollKopfMassen::setRunner(std::function<void(frmProtokollKopfMassen&)> runner)
{
    g_massenRunner = std::move(runner);
}

frmProtokollKopfMassen::frmProtokollKopfMassen(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr)
    : StammdatenDialog(frmCurr, DataProtKopf, QStringLiteral("Woche muss >= 1 und <= 52 sein"), true),
      data_(DataProtKopf),
      frm_(frmCurr)
{
    setObjectName(QStringLiteral("frmProtokollKopfMassen"));
    setWindowTitle(QStringLiteral("Stammdaten - Massenänderung"));
    using T = StammdatenEingabe::Tasten;
    StammdatenEingabe& f = *eingabe;
    f.textZeile(QStringLiteral("Bezugs-&Jahr"), QStringLiteral("txtBezugsJahr"), QStringLiteral("BezugsJahr"), 4,
                T::Ziffern, QStringLiteral("0000"), true);
    f.textZeile(QStringLiteral("&Bezugs-Woche"), QStringLiteral("txtBezugsWoche"), QStringLiteral("BezugsWoche"), 2,
                T::Ziffern, QStringLiteral("00"), true);
    f.kostenstelleZeile();
    restlicheZeilen(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmProtokollKopfMassen::cmdOk_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmProtokollKopfMassen::cmdCancle_Click);
}

// Each activation, the opening and the return from a catalog alike, puts the
// focus into the year; the return from a message does not: a refusal has put
// the focus into the box its message names.
bool frmProtokollKopfMassen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        meldungDarueber_ = msg::istMeldungsfenster(QApplication::activeModalWidget());
    } else if (e->type() == QEvent::WindowActivate) {
        if (!meldungDarueber_) txtBezugsJahr->setFocus();
        meldungDarueber_ = false;
    }
    return StammdatenDialog::event(e);
}

void frmProtokollKopfMassen::zeig(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr)
{
    if (!frmCurr) frmCurr = dynamic_cast<ExplorerWindow*>(hauptfenster::fenster());
    frmProtokollKopfMassen dlg(DataProtKopf, frmCurr);
    dlg.eingabe->ladeListen();
    // Where the entries chosen stand, as the list shows them: an entry that
    // has gone from its key by the time of OK is told from one deleted.
    try {
        QList<stammdaten::Gezeigt> gezeigt;
        const QStringList keys = dlg.ausgewaehlt(&gezeigt);
        for (int i = 0; i < keys.size() && i < gezeigt.size(); ++i)
            if (const qint64 z = stammdaten::ZeileVon(*DataProtKopf.database(), keys[i], gezeigt[i].name, gezeigt[i].ordner))
                dlg.zeilen_.insert(keys[i], z);
    } catch (const db::DbError&) {
        // (Not known: the entries are told by their names alone.)
    }
    if (g_massenRunner) {
        dlg.show();
        g_massenRunner(dlg);
    } else {
        dlg.exec();
    }
}

kopf::Komponente frmProtokollKopfMassen::Eingaben() const
{
    kopf::Komponente e;
    eingabe->lies(e);
    return e;
}

// The keys of the list's selected entries, in list order, and the entries
// as the list shows them.
QStringList frmProtokollKopfMassen::ausgewaehlt(QList<stammdaten::Gezeigt>* gezeigt) const
{
    QStringList keys;
    if (!frm_) return keys;
    for (int i = 0; i < frm_->lvListView->itemCount(); ++i) {
        QTreeWidgetItem* item = frm_->lvListView->itemAt(i);
        if (!item->isSelected()) continue;
        keys << StoredKey(KeyedItemView::key(item));
        if (gezeigt)
            *gezeigt << stammdaten::Gezeigt{
                item->text(0), explorer::editing::folderOf(*frm_, item, false, explorer::listing::TreeKind::Plant),
                zeilen_.value(keys.last())};
    }
    return keys;
}

void frmProtokollKopfMassen::cmdOk_Click()
{
    // The box being left is checked before the question, not on top of it.
    if (!eingabe::fokusPruefen(this)) return;
    if (ShowMessage(QStringLiteral("Wollen Sie diese Änderungen jetzt wirklich an allen ausgewählten Objekten "
                                   "durchführen?"),
                    vbYesNo) != vbYes)
        return;
    kopf::Komponente e = Eingaben();
    const stammdaten::Pruefung p = stammdaten::PruefeMassenEingabe(data_, e);
    zeigeGeprueft(e);
    if (!p.ok) {
        if (auto* w = findChild<QWidget*>(p.fokus)) w->setFocus();
        return;
    }
    QList<stammdaten::Gezeigt> gezeigt;
    const QStringList keys = ausgewaehlt(&gezeigt);
    stammdaten::Veraltet weg;
    if (stammdaten::MassenAenderung(data_, keys, e, frmLogin::UserLevel, gezeigt, &weg) < 0) {
        // Entries chosen that another program deleted or changed: nothing
        // was changed; the dialog closes and the list shows what is stored,
        // for the user to choose again.
        if (!weg.leer() && frm_) {
            reject();
            const bool gelesen = explorer::editing::showStored(data_, *frm_, explorer::listing::TreeKind::Plant);
            ShowMessage(stammdaten::textVeraltet(weg, gelesen), vbExclamation);
        }
        return;
    }
    accept();
}

void frmProtokollKopfMassen::cmdCancle_Click()
{
    reject();
}
