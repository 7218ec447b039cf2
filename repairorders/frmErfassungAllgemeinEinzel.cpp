#include "repairorders/frmErfassungAllgemeinEinzel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungfelder.h"

using namespace erfassung;

namespace {

QPointer<frmErfassungAllgemeinEinzel> s_einzel;
std::function<void(frmErfassungAllgemeinEinzel&)> s_einzelRunner;

template <typename F>
bool einzelAbgesichert(F&& f, db::Vorhaben vorhaben = db::Vorhaben::Speichern)
{
    return Abgesichert(std::forward<F>(f), TextFehlerEinzel, vorhaben);
}

// A whole number of an amount (decimal comma, halves to the even neighbour); 0 when none.
qint64 ganzeZahl(const QString& text)
{
    return IsNumeric(text) ? qint64(RoundHalfEven(CDbl(text))) : 0;
}

}  // namespace

frmErfassungAllgemeinEinzel::Ergebnis& frmErfassungAllgemeinEinzel::ergebnis()
{
    static Ergebnis e;
    return e;
}

frmErfassungAllgemeinEinzel& frmErfassungAllgemeinEinzel::instance()
{
    if (!s_einzel) s_einzel = new frmErfassungAllgemeinEinzel;
    return *s_einzel;
}

void frmErfassungAllgemeinEinzel::setModalRunner(std::function<void(frmErfassungAllgemeinEinzel&)> runner)
{
    s_einzelRunner = std::move(runner);
}

frmErfassungAllgemeinEinzel::frmErfassungAllgemeinEinzel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErfassungAllgemeinEinzel"));
    setWindowTitle(QStringLiteral("IS-Auftrag"));
    // No close box: the dialog closes through its buttons, Esc and Enter.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    F = new Felder(this, true);
    auto neu = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    txtName = neu("txtName");
    txtIdentNr = neu("txtIdentNr");
    txtLaufendeNummer = neu("txtLaufendeNummer");
    F->txtMeldeDatum->setReadOnly(true);
    auto knopf = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdOk = knopf(QStringLiteral("&OK"), "cmdOk");
    cmdOk->setDefault(true);   // Enter, wherever the focus is, presses OK
    cmdAbbruch = knopf(QStringLiteral("&Abbruch"), "cmdAbbruch");
    cmdDelete = knopf(QStringLiteral("L&öschen"), "cmdDelete");
    cmdDruck = knopf(QStringLiteral("Auftrag &drucken"), "cmdDruck");
    cmdDruckVorschau = knopf(QStringLiteral("Auftrag Druck-&Vorschau"), "cmdDruckVorschau");
    cmdDelete->setEnabled(DarfLoeschen(frmLogin::UserLevel));

    auto* oben = new QGridLayout;
    oben->addWidget(txtName, 0, 0, 1, 4);
    oben->addWidget(new QLabel(QStringLiteral("Ident Nr."), this), 1, 0);
    oben->addWidget(txtIdentNr, 1, 1);
    oben->addWidget(new QLabel(QStringLiteral("Lfd. Nr."), this), 1, 2);
    oben->addWidget(txtLaufendeNummer, 1, 3);
    auto* felder = new QGridLayout;
    F->layout(felder, 0);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdDruck);
    knoepfe->addWidget(cmdDruckVorschau);
    knoepfe->addStretch();
    for (QPushButton* b : {cmdOk, cmdAbbruch, cmdDelete}) knoepfe->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(oben);
    v->addLayout(felder, 1);
    v->addLayout(knoepfe);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbruch, &QPushButton::clicked, this, [this] { cmdAbbruch_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdDruck, &QPushButton::clicked, this, [this] { cmdDruck_Click(); });
    connect(cmdDruckVorschau, &QPushButton::clicked, this, [this] { cmdDruckVorschau_Click(); });
    // Key preview: Enter and Esc reach the dialog before any control.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    F->resetCodeLists();
    F->applyWerkerTrade();
}

void frmErfassungAllgemeinEinzel::zeig(QWidget* frmCurr, const QVariant& strName1, const QVariant& strIdentNr1,
                                       const QVariant& strLfdNr1)
{
    Ergebnis& r = ergebnis();
    r.bolUpdated = false;
    r.bolDeleted = false;
    r.veraltet = 0;
    r.meldung.clear();
    r.jetzt.reset();
    r.nichtGefunden = false;
    QPointer<frmErfassungAllgemeinEinzel> w;
    const bool bereit = einzelAbgesichert([&] {
        w = &instance();
        w->name_ = strName1;
        w->identNr_ = strIdentNr1;
        w->lfdNr_ = strLfdNr1;
        w->OpenErfassung();
    }, db::Vorhaben::NichtGeoeffnet);
    if (!bereit || !w) return;
    if (!w->rs_.hasCurrent()) {
        // No order under the key (another program deleted it or changed
        // its key): the dialog does not open empty, where OK would store
        // nothing; the caller says so with its rows read anew.
        r.nichtGefunden = true;
        delete w.data();
        return;
    }
    if (frmCurr && w->parentWidget() != frmCurr) w->setParent(frmCurr, w->windowFlags() | Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
    if (s_einzelRunner) {
        w->Form_Activate();
        s_einzelRunner(*w);
    } else {
        w->exec();
    }
    if (w) delete w.data();
}

void frmErfassungAllgemeinEinzel::OpenErfassung()
{
    rs_ = db::Recordset::open(db::Database::program(),
                              QStringLiteral("SELECT * FROM [Erfassung] WHERE [Name] IS ? AND [IdentNr] IS ? AND "
                                             "[LaufendeNummer] IS ? ORDER BY [Name],[IdentNr],[LaufendeNummer]"),
                              db::RecordsetType::Dynaset, {name_, identNr_, lfdNr_});
    // Its row is written only while it holds the order read.
    rs_.setKeyFields(SchluesselFelder());
    if (rs_.recordCount() > 0) rs_.moveFirst();
    F->reloadCatalogLists();
    txtName->setText(name_.toString());
    txtIdentNr->setText(identNr_.toString());
    txtLaufendeNummer->setText(lfdNr_.toString());
}

erfassung::Schluessel frmErfassungAllgemeinEinzel::geoeffnet() const
{
    return {name_.toString(), identNr_.toString(), lfdNr_.toString()};
}

void frmErfassungAllgemeinEinzel::Form_Activate()
{
    if (bolZweitanzeige) return;
    bolZweitanzeige = true;
    einzelAbgesichert([&] {
        F->applyLengthLimits(rs_);
        ShowErfassung();
        F->reloadCatalogLists();
    }, db::Vorhaben::Lesen);
}

void frmErfassungAllgemeinEinzel::ShowErfassung()
{
    if (!rs_.isOpen() || !rs_.hasCurrent()) return;
    F->showFields(rs_);
    F->merkeStand();
    const QString nr = rs_.text(QStringLiteral("IdentNr"));
    if (!IsIdentNrUnique(nr))
        ShowMessage(QStringLiteral("Diese Komponente hat eine nicht-eindeutige Ident-Nr. !"), vbExclamation);
}

bool frmErfassungAllgemeinEinzel::SaveErfassung()
{
    if (!rs_.isOpen() || !rs_.hasCurrent()) return false;
    // What the boxes refuse is refused here too.
    if (!F->CheckNumericFields()) return false;
    const QString erledigtAm = F->txtErledigtAm->text();
    // An order saved as not done has no completion date (also when the
    // priority is refused).
    if (!F->chkErledigtJN->isChecked()) F->txtErledigtAm->clear();
    if (!F->CheckPrioritaetWert()) return false;
    int veraltet = 0;
    try {
        rs_.edit();
        F->writeFields(rs_);
        rs_.setValue(QStringLiteral("ZuErledigenBis"), GespeichertesDatum(F->txtZuErledigenBis->text()));
        rs_.setValue(QStringLiteral("Prioritaet"), F->cmbPrioritaet->currentText());
        rs_.update();
    } catch (...) {
        // Not stored: the boxes stay as the user left them.
        if (rs_.editMode() != db::EditMode::None) rs_.cancelUpdate();
        F->txtErledigtAm->setText(erledigtAm);
        veraltet = currentError().number;
        if (!istZeileVeraltet(veraltet)) throw;
    }
    if (veraltet) {
        // Deleted or changed by another program meanwhile: nothing is
        // written, the user is told, the dialog keeps the entries, and the
        // caller learns that the order is no longer there as shown. The
        // key boxes name the order where it stands now, or none: under the
        // old key another order may stand now, which the entries are not
        // for. The record set stays on the row as read, so that "&OK" given
        // again is refused again and writes onto no other order.
        ergebnis().bolDeleted = true;
        ergebnis().veraltet = veraltet;
        ergebnis().jetzt = rs_.keyNow();
        const Schluessel vorher = geoeffnet();
        const std::optional<Schluessel> jetzt = AlsSchluessel(ergebnis().jetzt);
        txtName->setText(jetzt ? jetzt->Name : QString());
        txtIdentNr->setText(jetzt ? jetzt->IdentNr : QString());
        txtLaufendeNummer->setText(jetzt ? jetzt->LaufendeNummer : QString());
        ShowMessage(TextAuftragVeraltet(veraltet, {vorher}, Vorhaben::Speichern,
                                        TextSchluesselDanach(jetzt, vorher) + TextEinzelEingabenBleiben(veraltet)),
                    vbExclamation);
        return false;
    }
    F->setDoneLock(F->chkErledigtJN->isChecked());
    rs_.setBookmark(rs_.lastModified());
    ergebnis().bolUpdated = true;
    return true;
}

void frmErfassungAllgemeinEinzel::cmdOk_Click()
{
    bool zu = false;
    // The box being left is checked first, also on Enter.
    if (!eingabe::fokusPruefen(this)) return;
    einzelAbgesichert([&] {
        if (!F->CheckNumericFields() || !F->CheckPrioritaetUndDatum()) return;
        const bool hatAuftrag = rs_.isOpen() && rs_.hasCurrent();
        if (hatAuftrag && !SaveErfassung()) return;
        Ergebnis& r = ergebnis();
        r.intPrioritaet = F->cmbPrioritaet->currentText().toInt();
        r.strZuErledigenBis = GespeichertesDatum(F->txtZuErledigenBis->text());
        r.strStunden = F->txtStunden->text();
        r.strMinuten = F->txtMinuten->text();
        r.intLohnkosten = ganzeZahl(F->txtLohnkosten->text());
        r.intMaterialkosten = ganzeZahl(F->txtMaterialkosten->text());
        r.intFremdkosten = ganzeZahl(F->txtFrendaufwand->text());
        r.strBemerkung = F->txtBeschreibung->toPlainText();
        r.strKostenstelle = F->dbcKostenstelle->currentText();
        r.strGewerk = F->dbcGewerk->currentText();
        r.bolErledigtJN = F->chkErledigtJN->isChecked();
        r.strErledigtAm = GespeichertesDatum(F->txtErledigtAm->text());
        zu = true;
    });
    if (zu) schliessen();
}

void frmErfassungAllgemeinEinzel::cmdAbbruch_Click()
{
    schliessen();
}

// Esc, and a close by the window system: typed input is stored as "&OK"
// stores (a refusal keeps the dialog open), dropped as "&Abbruch" drops, or
// kept with the dialog open, as the user answers; with nothing typed the
// dialog closes at once.
void frmErfassungAllgemeinEinzel::reject()
{
    if (F->geaendert() && !eingabe::fokusPruefen(this)) return;
    switch (F->frageUebernehmen()) {
    case vbYes: cmdOk_Click(); break;
    case vbNo: cmdAbbruch_Click(); break;
    default: break;
    }
}

void frmErfassungAllgemeinEinzel::cmdDelete_Click()
{
    // A delete that fails (the database held by another program) keeps the
    // dialog open on the order, with what the user typed.
    const bool gelaufen = einzelAbgesichert([&] {
        if (!DarfLoeschen(frmLogin::UserLevel)) {
            ShowMessage(QStringLiteral("Sie sind nicht berechtigt, IS-Aufträge zu löschen"), vbExclamation);
            return;
        }
        if (rs_.isOpen() && rs_.hasCurrent() &&
            ShowMessage(QStringLiteral("Diesen Auftrag wirklich löschen?"), vbYesNo) == vbYes) {
            // Gone meanwhile, or its row holds another order now: nothing
            // is deleted.
            const Schluessel k = geoeffnet();
            int veraltet = 0;
            try {
                rs_.deleteRow();
            } catch (const db::DbError& e) {
                if (!istZeileVeraltet(e.number())) throw;
                veraltet = e.number();
            }
            // The caller learns that the order is gone (or not as shown),
            // never "updated"; it reads its rows anew and then says what
            // another program did.
            ergebnis().bolUpdated = false;
            ergebnis().bolDeleted = true;
            if (veraltet) {
                ergebnis().veraltet = veraltet;
                ergebnis().jetzt = rs_.keyNow();
                ergebnis().meldung = TextAuftragVeraltet(
                    veraltet, {k}, Vorhaben::Loeschen,
                    textWasTun(veraltet, Vorhaben::Loeschen, Danach::Neugelesen) + QLatin1Char(' ') +
                        TextAuswahlDanach(AlsSchluessel(ergebnis().jetzt), k));
            }
        }
    }, db::Vorhaben::Loeschen);
    if (gelaufen) schliessen();
}

erfassung::AuftragsBlatt frmErfassungAllgemeinEinzel::Blatt() const
{
    return F->blatt(kTitelEinzel, txtIdentNr->text(), txtLaufendeNummer->text());
}

void frmErfassungAllgemeinEinzel::cmdDruck_Click()
{
    DruckeAuftragsBlatt(Blatt(), false);
}

void frmErfassungAllgemeinEinzel::cmdDruckVorschau_Click()
{
    DruckeAuftragsBlatt(Blatt(), true);
}

void frmErfassungAllgemeinEinzel::schliessen()
{
    bolZweitanzeige = false;
    if (isVisible()) done(QDialog::Accepted);
}

bool frmErfassungAllgemeinEinzel::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdOk->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmErfassungAllgemeinEinzel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) return reject();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return cmdOk->click();
    QDialog::keyPressEvent(e);
}

void frmErfassungAllgemeinEinzel::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmErfassungAllgemeinEinzel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}
