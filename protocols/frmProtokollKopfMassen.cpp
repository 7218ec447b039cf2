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

bool frmProtokollKopfMassen::zeig(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr)
{
    if (!frmCurr) frmCurr = dynamic_cast<ExplorerWindow*>(hauptfenster::fenster());
    frmProtokollKopfMassen dlg(DataProtKopf, frmCurr);
    // The entries chosen, as the list shows them, are asked before the
    // dialog opens: a read that fails is said once, and the dialog does not
    // open; entries another program changed are said, the list shows what
    // is stored, and no dialog opens onto other records.
    try {
        if (DataProtKopf.database()) {
            const stammdaten::Veraltet weg = stammdaten::EintraegeVeraltet(*DataProtKopf.database(), dlg.ausgewaehlt());
            if (!weg.leer()) {
                dlg.veraltetGesagt(weg, dlg.wahl(), db::Vorhaben::NichtGeoeffnet);
                return false;
            }
        }
    } catch (const db::DbError& err) {
        ShowMessage(db::descriptionText(err.number(), err.description(), db::Vorhaben::NichtGeoeffnet), vbExclamation);
        return false;
    }
    dlg.eingabe->ladeListen();
    if (g_massenRunner) {
        dlg.show();
        g_massenRunner(dlg);
    } else {
        dlg.exec();
    }
    return true;
}

kopf::Komponente frmProtokollKopfMassen::Eingaben() const
{
    kopf::Komponente e;
    eingabe->lies(e);
    return e;
}

QList<explorer::Gezeigt> frmProtokollKopfMassen::ausgewaehlt() const
{
    QList<explorer::Gezeigt> eintraege;
    if (!frm_) return eintraege;
    for (int i = 0; i < frm_->lvListView->itemCount(); ++i) {
        QTreeWidgetItem* item = frm_->lvListView->itemAt(i);
        if (item->isSelected()) eintraege << explorer::gezeigt(*frm_, item, false, explorer::listing::TreeKind::Plant);
    }
    return eintraege;
}

explorer::Wahl frmProtokollKopfMassen::wahl() const
{
    return frm_ ? explorer::Wahl::markiert(*frm_, explorer::listing::TreeKind::Plant) : explorer::Wahl();
}

void frmProtokollKopfMassen::veraltetGesagt(const stammdaten::Veraltet& weg, explorer::Wahl wahl, db::Vorhaben vorhaben)
{
    // Nothing was changed; the list shows what is stored, its marks on the
    // entries as they stand now, for the user to choose again.
    bool gelesen = false;
    if (frm_) gelesen = explorer::editing::showStored(data_, *frm_, explorer::listing::TreeKind::Plant, wahl);
    ShowMessage(stammdaten::textVeraltet(weg, gelesen, vorhaben), vbExclamation);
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
    const QList<explorer::Gezeigt> eintraege = ausgewaehlt();
    explorer::Wahl gewaehlt = wahl();
    stammdaten::Veraltet weg;
    if (stammdaten::MassenAenderung(data_, eintraege, e, frmLogin::UserLevel, &weg) < 0) {
        // Entries chosen that another program deleted or changed: nothing
        // was changed; the dialog closes.
        if (!weg.leer()) {
            reject();
            veraltetGesagt(weg, gewaehlt, db::Vorhaben::Speichern);
        }
        return;
    }
    accept();
}

void frmProtokollKopfMassen::cmdCancle_Click()
{
    reject();
}
