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
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerMain.h"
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
    kopf::Komponente row;
    if (bolEdt) {
        db::Recordset& rs = DataProtKopf.recordset();
        if (!rs.hasCurrent()) return QStringLiteral("Cancel");
        row = kopf::Komponente::ausDatensatz(rs);
    } else {
        // The new entry the window shows: it has no row (nor key) before its
        // master data are stored with it.
        if (!frmCurr || !frmCurr->unsavedEntry) return QStringLiteral("Cancel");
        const UnsavedEntry& neu = *frmCurr->unsavedEntry;
        row.FileAbove = neu.fileAbove;
        row.FileTyp = neu.fileTyp;
        row.Katalog = neu.katalog;
        row.Text = neu.text;
    }

    frmProtokollKopf dlg(DataProtKopf, bolEdt, frmCurr);
    dlg.eintrag_ = row;
    // What the dialog shows is read before it is shown, the entry's row as
    // stored now (the list may have been read a while ago): a read that
    // fails is said once, and the dialog does not open (a new entry goes
    // again, as on Cancel).
    kopf::Komponente e;
    try {
        if (bolEdt) {
            // (A key no row holds any more: the entry as the window read it,
            // which OK then finds gone.)
            dlg.gelesen_ = stammdaten::EintragLesen(*DataProtKopf.database(), row.FileIndex)
                               .value_or(stammdaten::EintragAus(row));
            dlg.eintrag_ = row = dlg.gelesen_.werte;
            e = stammdaten::VorbelegungNeu(*DataProtKopf.database(), QString(), Today().year(), QString());
            stammdaten::LadeKopfFelder(row, e);
        } else {
            // The name the list shows for the new entry; its own name when the
            // list does not show it (a folder made in the tree's selected folder).
            QString name = row.Text;
            if (QTreeWidgetItem* item = frmCurr->lvListView->item(frmCurr->unsavedEntry->key)) name = item->text(0);
            e = stammdaten::VorbelegungNeu(*DataProtKopf.database(), row.FileAbove, Today().year(), name);
        }
        // The dialog checks the user's right itself, whoever opened it.
        if (!stammdaten::DarfAendern(frmLogin::UserLevel, dlg.istVorlage())) {
            ShowMessage(stammdaten::textNichtBerechtigt(), vbExclamation);
            dlg.cmdCancle_Click();
            return dlg.Tag;
        }
    } catch (const db::DbError& err) {
        ShowMessage(db::descriptionText(err.number(), err.description(), db::Vorhaben::NichtGeoeffnet), vbExclamation);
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

bool frmProtokollKopf::istVorlage() const
{
    // A new entry is a template by the branch it was made in.
    return bolEdt_ ? kopf::IstVorlage(*data_.database(), eintrag_.FileIndex) : kopf::BereichVon(eintrag_).vorlage;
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
        // An entry another program deleted, or gave another key, meanwhile:
        // said before any check that would read it as another.
        if (bolEdt_) {
            if (const int n = stammdaten::EintragVeraltet(*data_.database(), gelesen_)) {
                veraltet_ = n;
                ShowMessage(stammdaten::textEintragVeraltet(n, eintrag_), vbExclamation);
                return;
            }
        }
        if (!stammdaten::DarfAendern(frmLogin::UserLevel, istVorlage())) {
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
        if (bolEdt_) {
            if (!stammdaten::SchreibeStammdaten(data_, e, identNrAlt_, &gelesen_, &veraltet_)) return;
        } else {
            // The new entry is stored now, with its master data, under a key
            // drawn in the same transaction; the window's item takes that key.
            const QTreeWidgetItem* ordner = frm_->tvTreeView->node(QuotedKey(e.FileAbove));
            const QString key = stammdaten::SchreibeNeuenEintrag(
                data_, e, explorer::gezeigt(*frm_, ordner, true, explorer::listing::TreeKind::Plant), &veraltet_);
            if (key.isEmpty()) return;
            NewEntryStored(*frm_, key);
        }
    } catch (const db::DbError& e) {
        ShowErrorAborted(bolEdt_ ? stammdaten::textNichtGespeichert() : explorer::editing::textNewEntryNotCreated(),
                         e.number(), e.description(), db::Vorhaben::Speichern);
        return;
    }
    beenden(QStringLiteral("OK"));
}

// A new entry, which has no row yet, goes from the window; an existing one
// stays as it was. Nothing is written.
void frmProtokollKopf::cmdCancle_Click()
{
    if (beendet_) return;
    // The entry or its folder had gone, as the dialog said: the window
    // behind shows what is stored, standing on what the user chose: the
    // entry, or for a new entry the folder it was made in (where that
    // stands now, or nothing).
    std::optional<explorer::Wahl> wahl;
    if (veraltet_ && frm_ && !bolEdt_)
        wahl = explorer::Wahl::imBaum(*frm_, frm_->tvTreeView->node(QuotedKey(eintrag_.FileAbove)),
                                      explorer::listing::TreeKind::Plant);
    if (!bolEdt_ && frm_) DropNewEntry(*frm_);
    if (veraltet_ && frm_) {
        if (wahl)
            explorer::editing::showStored(data_, *frm_, explorer::listing::TreeKind::Plant, *wahl);
        else
            explorer::editing::showStored(data_, *frm_, explorer::listing::TreeKind::Plant);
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
