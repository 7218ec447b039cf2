#include "protocols/frmProtokollKopf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdateneingabe.h"

namespace {

std::function<void(frmProtokollKopf&)> g_runner;

}  // namespace

void frmProtokollKopf::setRunner(std::function<void(frmProtokollKopf&)> runner)
{
    g_runner = std::move(runner);
}

frmProtokollKopf::frmProtokollKopf(db::DataControl& DataProtKopf, bool bolEdt, ExplorerWindow* frmCurr)
    : StammdatenDialog(frmCurr, DataProtKopf, QStringLiteral("Die Woche muss >= 1 und <= 52 sein"), false),
      data_(DataProtKopf),
      bolEdt_(bolEdt),
      frm_(frmCurr)
{
    setObjectName(QStringLiteral("frmProtokollKopf"));
    using T = StammdatenEingabe::Tasten;
    StammdatenEingabe& f = *eingabe;
    dbcBenennung = f.comboZeile(QStringLiteral("Na&me"), QStringLiteral("dbcBenennung"), QStringLiteral("Text"),
                                QStringLiteral("SELECT DISTINCT [Text] FROM [ProtokollKopf] WHERE [Katalog] = '1' "
                                               "ORDER BY [Text]"));
    f.picker(QStringLiteral("cmdBenennung"), QStringLiteral(" Benennungs-Katalog "), &frmKatalogBenennung, false);
    f.textZeile(QStringLiteral("Bezugs-&Jahr"), QStringLiteral("txtBezugsJahr"), QStringLiteral("BezugsJahr"), 4,
                T::Ziffern, QStringLiteral("0000"));
    f.textZeile(QStringLiteral("&Bezugs-Woche"), QStringLiteral("txtBezugsWoche"), QStringLiteral("BezugsWoche"), 2,
                T::Frei, QStringLiteral("00"));
    f.kostenstelleZeile();
    txtIdentNr = f.textZeile(QStringLiteral("&Ident.-Nr."), QStringLiteral("txtIdentNr"), QStringLiteral("IdentNr"), 40,
                             T::Frei);
    restlicheZeilen(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmProtokollKopf::cmdOk_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmProtokollKopf::cmdCancle_Click);
    Form_Load();
}

void frmProtokollKopf::Form_Load()
{
    setWindowTitle(QStringLiteral("Stammdaten"));
}

// Each activation shows the values saved up to now in the lists.
void frmProtokollKopf::Form_Activate()
{
    repaint();
    eingabe->ladeListen();
    eingabe->setzeLaengen();
}

bool frmProtokollKopf::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return StammdatenDialog::event(e);
}

QString frmProtokollKopf::zeig(db::DataControl& DataProtKopf, bool bolEdt, ExplorerWindow* frmCurr)
{
    if (!frmCurr) frmCurr = dynamic_cast<ExplorerWindow*>(hauptfenster::fenster());
    db::Recordset& rs = DataProtKopf.recordset();
    if (!rs.hasCurrent()) return QStringLiteral("Cancel");
    kopf::Komponente row = kopf::Komponente::ausDatensatz(rs);

    frmProtokollKopf dlg(DataProtKopf, bolEdt, frmCurr);
    dlg.eintrag_ = row;
    // What the dialog shows is read before it is shown, the entry's row as
    // stored now (the list may have been read a while ago): a read that
    // fails is said once, and the dialog does not open (a new entry goes
    // again, as on Cancel).
    kopf::Komponente e;
    bool vorlage = false;
    try {
        db::Recordset jetzt = DataProtKopf.database()->openRecordset(
            QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"), db::RecordsetType::Snapshot, {row.FileIndex});
        if (jetzt.hasCurrent()) dlg.eintrag_ = row = kopf::Komponente::ausDatensatz(jetzt);
        vorlage = kopf::IstVorlage(*DataProtKopf.database(), row.FileIndex);
        if (bolEdt) {
            e = stammdaten::VorbelegungNeu(*DataProtKopf.database(), QString(), Today().year(), QString());
            stammdaten::LadeKopfFelder(row, e);
        } else {
            // The name the list shows for the new entry; its own name when the
            // list does not show it (a folder made in the tree's selected folder).
            QString name = row.Text;
            if (frmCurr)
                if (QTreeWidgetItem* item = frmCurr->lvListView->item(QuotedKey(row.FileIndex))) name = item->text(0);
            e = stammdaten::VorbelegungNeu(*DataProtKopf.database(), row.FileAbove, Today().year(), name);
        }
    } catch (const db::DbError& err) {
        ShowMessage(err.description(), vbExclamation);
        dlg.cmdCancle_Click();
        return dlg.Tag;
    }
    // The dialog checks the user's right itself, whoever opened it.
    if (!stammdaten::DarfAendern(frmLogin::UserLevel, vorlage)) {
        ShowMessage(stammdaten::textNichtBerechtigt(), vbExclamation);
        dlg.cmdCancle_Click();
        return dlg.Tag;
    }
    if (bolEdt) dlg.identNrAlt_ = row.IdentNr;
    dlg.ZeigeWerte(e);
    dlg.Form_Activate();

    if (g_runner) {
        dlg.show();
        g_runner(dlg);
        if (!dlg.beendet_) dlg.cmdCancle_Click();
    } else {
        dlg.exec();
        if (!dlg.beendet_) dlg.cmdCancle_Click();
    }
    return dlg.Tag;
}

kopf::Komponente frmProtokollKopf::Eingaben() const
{
    kopf::Komponente e = eintrag_;
    eingabe->lies(e);
    return e;
}

void frmProtokollKopf::ZeigeWerte(const kopf::Komponente& e)
{
    eingabe->zeige(e);
}

void frmProtokollKopf::fokus(const QString& controlName)
{
    if (auto* w = findChild<QWidget*>(controlName)) w->setFocus();
}

void frmProtokollKopf::beenden(const QString& tag)
{
    Tag = tag;
    beendet_ = true;
    done(tag == QLatin1String("OK") ? Accepted : Rejected);
}

void frmProtokollKopf::cmdOk_Click()
{
    if (beendet_) return;
    // The box being left is checked first, also on Enter.
    if (!eingabe::fokusPruefen(this)) return;
    // The checks read the database too: one that cannot is reported as the
    // write is, and the dialog stays as it is.
    try {
        if (!stammdaten::DarfAendern(frmLogin::UserLevel, kopf::IstVorlage(*data_.database(), eintrag_.FileIndex))) {
            ShowMessage(stammdaten::textNichtBerechtigt(), vbExclamation);
            return;
        }
        kopf::Komponente e = Eingaben();
        const stammdaten::Pruefung p = stammdaten::PruefeEingabe(data_, e, eintrag_);
        zeigeGeprueft(e);
        if (!p.ok) {
            fokus(p.fokus);
            return;
        }
        if (!stammdaten::SchreibeStammdaten(data_, e, identNrAlt_)) return;
    } catch (const db::DbError& e) {
        ShowErrorAborted(stammdaten::textNichtGespeichert(), e.number(), e.description());
        return;
    }
    beenden(QStringLiteral("OK"));
}

// A new entry goes again, by its key; an existing one stays as it was.
void frmProtokollKopf::cmdCancle_Click()
{
    if (beendet_) return;
    if (!bolEdt_ && !eintrag_.FileIndex.isEmpty() && stammdaten::LoescheNeuenEintrag(data_, eintrag_.FileIndex) &&
        frm_) {
        const QString quoted = QuotedKey(eintrag_.FileIndex);
        delete frm_->lvListView->item(quoted);
        delete frm_->tvTreeView->node(quoted);
    }
    beenden(QStringLiteral("Cancel"));
}

// Only the two buttons leave the dialog: Escape and the title bar do nothing.
void frmProtokollKopf::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    StammdatenDialog::keyPressEvent(event);
}

void frmProtokollKopf::closeEvent(QCloseEvent* event)
{
    if (beendet_)
        event->accept();
    else
        event->ignore();
}
