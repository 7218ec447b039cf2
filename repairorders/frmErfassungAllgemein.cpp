#include "repairorders/frmErfassungAllgemein.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/eingaberegel.h"
#include "core/clock.h"
#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/nachladebox.h"
#include "db/database.h"
#include "db/dberror.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/erfassungsblatt.h"
#include "repairorders/erfassungstatistik.h"
#include "repairorders/frmISAuftraege.h"

using namespace erfassung;

namespace {

QPointer<frmErfassungAllgemein> s_instance;
std::function<void(frmErfassungAllgemein&)> s_runner;
// The orders this window stored, created or deleted in the program's run.
int s_geschrieben = 0;

// Runs a command; an error is reported and the window stays usable.
template <typename F>
bool abgesichert(F&& f, db::Vorhaben vorhaben = db::Vorhaben::Speichern)
{
    return Abgesichert(std::forward<F>(f), TextFehlerErfassung, vorhaben);
}

QStringList eintraege(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

QComboBox* schluesselBox(QWidget* parent, const char* name)
{
    // Its list is read when the user needs it (see NachladeBox).
    auto* c = new NachladeBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(12);
    return c;
}

QPushButton* knopf(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmErfassungAllgemein& frmErfassungAllgemein::instance()
{
    if (!s_instance) s_instance = new frmErfassungAllgemein;
    return *s_instance;
}

bool frmErfassungAllgemein::isLoaded()
{
    return !s_instance.isNull();
}

void frmErfassungAllgemein::unload()
{
    if (s_instance) {
        s_instance->Timer1.stop();
        delete s_instance.data();
    }
}

void frmErfassungAllgemein::setModalRunner(std::function<void(frmErfassungAllgemein&)> runner)
{
    s_runner = std::move(runner);
}

frmErfassungAllgemein::frmErfassungAllgemein(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErfassungAllgemein"));
    F = new Felder(this, false);
    dbcName = schluesselBox(this, "dbcName");
    static_cast<NachladeBox*>(dbcName)->listeLesen = [this] { NamenListeLesen(); };
    dbcIdentNr = schluesselBox(this, "dbcIdentNr");
    dbcLaufendeNummer = schluesselBox(this, "dbcLaufendeNummer");
    cmdUebernehmen = knopf(this, QStringLiteral("&Übernehmen"), "cmdUebernehmen");
    cmdOk = knopf(this, QStringLiteral("&OK"), "cmdOk");
    cmdAbbruch = knopf(this, QStringLiteral("&Abbruch"), "cmdAbbruch");
    cmdDelete = knopf(this, QStringLiteral("L&öschen"), "cmdDelete");
    cmdMoveFirst = knopf(this, QStringLiteral("|<<"), "cmdMoveFirst");
    cmdMovePrevious = knopf(this, QStringLiteral("<"), "cmdMovePrevious");
    cmdMoveNext = knopf(this, QStringLiteral(">"), "cmdMoveNext");
    cmdMoveLast = knopf(this, QStringLiteral(">>|"), "cmdMoveLast");
    optAlleAuftraege = new QRadioButton(QStringLiteral("Alle Auftr&äge"), this);
    optNichtZurueckgemeldet = new QRadioButton(QStringLiteral("N&icht erledigte Aufträge"), this);
    optZurueckgemeldet = new QRadioButton(QStringLiteral("Erledigte Au&fträge"), this);
    cmdDruck = knopf(this, QStringLiteral("IS-Auftrag &Druck"), "cmdDruck");
    cmdDruckVorschau = knopf(this, QStringLiteral("IS-Auf&trag Druck-Vorschau"), "cmdDruckVorschau");
    cmdStatistik[0] = knopf(this, QStringLiteral("Statistik  Druck-&Vorschau"), "cmdStatistik0");
    cmdStatistik[1] = knopf(this, QStringLiteral("&Statistik Druck"), "cmdStatistik1");

    auto* oben = new QGridLayout;
    oben->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    oben->addWidget(new QLabel(QStringLiteral("Ident Nr."), this), 0, 1);
    oben->addWidget(new QLabel(QStringLiteral("Lfd. Nr."), this), 0, 2);
    oben->addWidget(dbcName, 1, 0);
    oben->addWidget(dbcIdentNr, 1, 1);
    oben->addWidget(dbcLaufendeNummer, 1, 2);
    oben->setColumnStretch(0, 3);
    oben->setColumnStretch(1, 2);
    auto* filter = new QHBoxLayout;
    filter->addWidget(optAlleAuftraege);
    filter->addWidget(optNichtZurueckgemeldet);
    filter->addWidget(optZurueckgemeldet);
    filter->addStretch();
    auto* bewegen = new QHBoxLayout;
    for (QPushButton* b : {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast}) bewegen->addWidget(b);
    bewegen->addStretch();
    for (QPushButton* b : {cmdDruck, cmdDruckVorschau, cmdStatistik[0], cmdStatistik[1]}) bewegen->addWidget(b);
    auto* befehle = new QHBoxLayout;
    befehle->addStretch();
    for (QPushButton* b : {cmdUebernehmen, cmdOk, cmdAbbruch, cmdDelete}) befehle->addWidget(b);
    auto* felder = new QGridLayout;
    F->layout(felder, 0);
    auto* v = new QVBoxLayout(this);
    v->addLayout(oben);
    v->addLayout(filter);
    v->addLayout(felder, 1);
    v->addLayout(bewegen);
    v->addLayout(befehle);

    connect(cmdUebernehmen, &QPushButton::clicked, this, [this] { cmdUebernehmen_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbruch, &QPushButton::clicked, this, [this] { cmdAbbruch_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdMoveFirst, &QPushButton::clicked, this, [this] { cmdMoveFirst_Click(); });
    connect(cmdMovePrevious, &QPushButton::clicked, this, [this] { cmdMovePrevious_Click(); });
    connect(cmdMoveNext, &QPushButton::clicked, this, [this] { cmdMoveNext_Click(); });
    connect(cmdMoveLast, &QPushButton::clicked, this, [this] { cmdMoveLast_Click(); });
    connect(cmdDruck, &QPushButton::clicked, this, [this] { cmdDruck_Click(); });
    connect(cmdDruckVorschau, &QPushButton::clicked, this, [this] { cmdDruckVorschau_Click(); });
    connect(cmdStatistik[0], &QPushButton::clicked, this, [this] { cmdStatistik_Click(0); });
    connect(cmdStatistik[1], &QPushButton::clicked, this, [this] { cmdStatistik_Click(1); });
    // A click runs only when a button becomes selected (also by code).
    connect(optAlleAuftraege, &QRadioButton::toggled, this, [this](bool on) { if (on) optAlleAuftraege_Click(); });
    connect(optNichtZurueckgemeldet, &QRadioButton::toggled, this,
            [this](bool on) { if (on) optNichtZurueckgemeldet_Click(); });
    connect(optZurueckgemeldet, &QRadioButton::toggled, this, [this](bool on) { if (on) optZurueckgemeldet_Click(); });
    Timer1.setInterval(250);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

void frmErfassungAllgemein::Form_Load()
{
    Timer1.stop();
    werker_ = IstWerker(frmLogin::UserLevel);
    strAktIdentNr = QStringLiteral("0");
    strAktLaufendeNummer = QStringLiteral("0");
    dbcIdentNr->clearEditText();
    dbcLaufendeNummer->clearEditText();
    setWindowTitle(QStringLiteral("Allgemeine Erfassung (IS-Aufträge)"));
    F->resetCodeLists();
    F->applyWerkerTrade();
    cmdDelete->setEnabled(DarfLoeschen(frmLogin::UserLevel));
    setzeNamenListe(NamenAbfrage(FilterAlle, false, QString()));
    // The catalog lists and the order set are read by zeig, whose error
    // report covers them: a caller that fills the boxes first reads nothing.
}

void frmErfassungAllgemein::VorbelegenNeu(const QString& name, const QString& identNr, bool ausRueckmeldung,
                                          const QString& beschreibung)
{
    const QString heute = dateDMY(Today());
    F->txtMeldeDatum->setText(heute);
    for (QLineEdit* b : {F->txtStunden, F->txtMinuten, F->txtLohnkosten, F->txtMaterialkosten, F->txtFrendaufwand})
        b->setText(QStringLiteral("0"));
    F->dbcKostenstelle->setEditText(QString());
    F->dbcGewerk->setEditText(IstWerker(frmLogin::UserLevel) ? strWerkerGewerk : QString());
    F->cmbAuftragsherkunft->setCurrentIndex(ausRueckmeldung ? 1 : 0);
    F->cmbAuftragsart->setCurrentIndex(ausRueckmeldung ? 1 : 0);
    F->cmbSchadenart->setCurrentIndex(0);
    F->cmbSchadensursache->setCurrentIndex(0);
    F->txtBeschreibung->setPlainText(beschreibung);
    F->cmbPrioritaet->setEditText(QStringLiteral("0"));
    F->txtZuErledigenBis->setText(heute);
    {
        QSignalBlocker block(F->chkErledigtJN);
        F->chkErledigtJN->setChecked(false);
    }
    F->txtErledigtAm->clear();
    if (!name.isEmpty()) dbcName->setEditText(name);
    if (!identNr.isEmpty()) dbcIdentNr->setEditText(identNr);
}

void frmErfassungAllgemein::zeig(QWidget* frmCurr, const QString& strTeNummer,
                                 const std::function<void(db::Database&)>& pruefen, int* veraltet)
{
    QPointer<frmErfassungAllgemein> self(this);
    bool zeigen = false;
    // The overview beside this window shows what this window wrote once it
    // has closed, before the overview's next command (a delete or an
    // opening there is then no refusal of the user's own work).
    const int geschriebenVorher = s_geschrieben;
    const auto danach = qScopeGuard([geschriebenVorher] {
        if (s_geschrieben != geschriebenVorher && frmISAuftraege::isLoaded())
            frmISAuftraege::instance().gespeichertesZeigen();
    });
    try {
        bolNeueErfassung = false;
        if (!folge_.isOpen()) {
            F->reloadCatalogLists();
            folge_.oeffnen(db::Database::program(), AuftraegeBedingung(FilterAlle, false, QString()));
        }
        if (!strTeNummer.trimmed().isEmpty()) {
            auto d = db::Database::program();
            const auto zeilen = d->query(
                QStringLiteral("SELECT [Text],[IdentNr],[Kostenstelle] FROM [ProtokollKopf] WHERE [Katalog] = ? "
                               "AND [FileIndex] = ?"),
                {QStringLiteral("0"), strTeNummer});
            if (zeilen.isEmpty()) {
                ShowMessage(QStringLiteral("Fehler beim Öffnen des Protokolls"), vbCritical);
                return;
            }
            const QVariantList& z = zeilen.first();
            const QString ohneNr = QStringLiteral("Zu dieser Komponente existiert keine Ident-Nr. ! "
                                                  "Um Befunde zu dieser Komponente zu erfassen, bitte die Ident-Nr. nachtragen.");
            if (db::isNull(z.value(1))) {
                ShowMessage(ohneNr, vbCritical);
                return;
            }
            const QString identNr = z.value(1).toString();
            if (identNr.trimmed().isEmpty()) {
                ShowMessage(ohneNr, vbExclamation);
                return;
            }
            if (!IsIdentNrUnique(identNr)) {
                ShowMessage(QStringLiteral("Diese Komponente hat eine nicht-eindeutige Ident-Nr. !"), vbExclamation);
                return;
            }
            NeueErfassung(z.value(0).toString(), identNr, z.value(2).toString(), pruefen);
        }
        if (folge_.recordCount() < 1) {
            ShowMessage(QStringLiteral("Es existieren keine Einträge"), vbExclamation);
            return;
        }
        zeigen = true;
    } catch (...) {
        const CurrentError e = currentError();
        // The component no longer as the caller showed it (pruefen): nothing
        // stored, said in the words of a stale row.
        if (istZeileVeraltet(e.number) && veraltet)
            *veraltet = e.number;
        else if (istZeileVeraltet(e.number))
            ShowMessage(e.description, vbExclamation);
        else   // A new order for a component is stored as the window opens.
            ShowMessage(TextFehlerErfassung(e.number, e.description,
                                            strTeNummer.trimmed().isEmpty() ? db::Vorhaben::NichtGeoeffnet
                                                                            : db::Vorhaben::Aendern),
                        vbCritical);
    }
    if (!zeigen || !self) return;
    if (frmCurr && parentWidget() != frmCurr) setParent(frmCurr, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    if (s_runner) {
        Form_Activate();
        s_runner(*this);
    } else {
        exec();
    }
    if (self) unload();
}

void frmErfassungAllgemein::NeueErfassung(const QString& name, const QString& identNr, const QString& kostenstelle,
                                          const std::function<void(db::Database&)>& pruefen)
{
    intFilterModus = FilterAlle;
    NeuerAuftrag a;
    a.Name = name;
    a.IdentNr = identNr;
    a.Kostenstelle = kostenstelle;
    a.MeldeDatum = F->txtMeldeDatum->text();
    a.Stunden = F->txtStunden->text();
    a.Minuten = F->txtMinuten->text();
    a.Lohnkosten = F->txtLohnkosten->text();
    a.Materialkosten = F->txtMaterialkosten->text();
    a.Fremdkosten = F->txtFrendaufwand->text();
    a.Herkunft = std::max(0, F->cmbAuftragsherkunft->currentIndex());
    a.Auftragsart = std::max(0, F->cmbAuftragsart->currentIndex());
    a.Schadensart = std::max(0, F->cmbSchadenart->currentIndex());
    a.Ursache = std::max(0, F->cmbSchadensursache->currentIndex());
    a.Bemerkung = F->txtBeschreibung->toPlainText();
    a.Gewerk = IstWerker(frmLogin::UserLevel) ? strWerkerGewerk : QString();
    a.pruefen = pruefen;
    const QString nr = NeuenAuftragAnlegen(*db::Database::program(), a, Today());
    ++s_geschrieben;
    oeffneAuftraege();
    const QVariantList neu{name, identNr, nr};
    findeSchluessel(neu);
    setzeAktuell(neu);
    // The cost centre the order took from its component, so that the first save keeps it.
    F->dbcKostenstelle->setEditText(kostenstelle);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast,
                                                      optAlleAuftraege, optNichtZurueckgemeldet, optZurueckgemeldet,
                                                      cmdUebernehmen, cmdDelete})
        w->setVisible(false);
    for (QComboBox* c : {dbcName, dbcIdentNr, dbcLaufendeNummer}) c->setEnabled(false);
    setzeNamenListe(NamenAbfrage(FilterAlle, werker_, strWerkerGewerk));
    bolNeueErfassung = true;
    RefreshKeyLists();
}

erfassung::Filter frmErfassungAllgemein::filter() const
{
    if (optZurueckgemeldet->isChecked()) return FilterErledigt;
    if (optNichtZurueckgemeldet->isChecked()) return FilterOffen;
    return FilterAlle;
}

void frmErfassungAllgemein::oeffneAuftraege()
{
    const Abfrage a = AuftraegeBedingung(bolNeueErfassung || intFilterModus == FilterAlle ? FilterAlle : filter(), werker_,
                                       strWerkerGewerk);
    folge_.oeffnen(db::Database::program(), a);
}

bool frmErfassungAllgemein::findeSchluessel(const QVariantList& schluessel)
{
    if (schluessel.size() != 3 || folge_.recordCount() < 1) return false;
    // As the record set's key condition finds a row: a Null only by a Null.
    return folge_.findFirst(QStringLiteral("Name IS ? AND IdentNr IS ? AND LaufendeNummer IS ?"), schluessel);
}

void frmErfassungAllgemein::setzeAktuell(const std::optional<QVariantList>& schluessel)
{
    aktSchluessel_ = schluessel && schluessel->size() == 3 ? *schluessel : QVariantList();
    strAktName = aktSchluessel_.value(0).toString();
    strAktIdentNr = aktSchluessel_.value(1).toString();
    strAktLaufendeNummer = aktSchluessel_.value(2).toString();
}

void frmErfassungAllgemein::aktuellerAuftrag()
{
    setzeAktuell(folge_.isOpen() && folge_.hasCurrent() ? std::optional(folge_.schluesselWerte()) : std::nullopt);
}

void frmErfassungAllgemein::fuelleListe(QComboBox* c, const Abfrage& a)
{
    const QString text = c->currentText();
    QStringList eintraege;
    for (const QVariantList& z : db::Database::program()->query(a.sql, a.params)) eintraege << z.value(0).toString();
    // Read as the user types: the key that is arriving replaces the
    // selection and lands at the cursor as before the list was read.
    QLineEdit* e = c->lineEdit();
    const int cursor = e->cursorPosition();
    const int anfang = e->selectionStart();
    const int laenge = int(e->selectedText().size());
    QSignalBlocker block(c);
    c->clear();
    c->addItems(eintraege);
    c->setCurrentIndex(-1);
    c->setEditText(text);
    if (anfang >= 0) e->setSelection(anfang, laenge);
    else e->setCursorPosition(cursor);
}

void frmErfassungAllgemein::setzeNamenListe(const Abfrage& a)
{
    namenAbfrage_ = a;
    namenGelesen_ = false;
    const QString text = dbcName->currentText();
    QSignalBlocker block(dbcName);
    dbcName->clear();
    dbcName->setEditText(text);
}

void frmErfassungAllgemein::NamenListeLesen()
{
    if (namenGelesen_) return;
    try {
        fuelleListe(dbcName, namenAbfrage_);
        namenGelesen_ = true;
        gemeldet_ = false;
    } catch (...) {
        // Read again at the next use.
        stillGescheitert();
    }
}

frmErfassungAllgemein::Stand frmErfassungAllgemein::stand() const
{
    Stand s;
    s.folge = folge_;
    s.schluessel = aktSchluessel_;
    s.name = strAktName;
    s.identNr = strAktIdentNr;
    s.lfdNr = strAktLaufendeNummer;
    s.filterModus = intFilterModus;
    s.namenAbfrage = namenAbfrage_;
    s.namenGelesen = namenGelesen_;
    const QComboBox* boxen[3] = {dbcName, dbcIdentNr, dbcLaufendeNummer};
    for (int i = 0; i < 3; ++i) {
        s.listen[i] = eintraege(boxen[i]);
        s.texte[i] = boxen[i]->currentText();
    }
    return s;
}

void frmErfassungAllgemein::zurueck(const Stand& s)
{
    folge_ = s.folge;
    aktSchluessel_ = s.schluessel;
    strAktName = s.name;
    strAktIdentNr = s.identNr;
    strAktLaufendeNummer = s.lfdNr;
    intFilterModus = s.filterModus;
    namenAbfrage_ = s.namenAbfrage;
    namenGelesen_ = s.namenGelesen;
    QComboBox* boxen[3] = {dbcName, dbcIdentNr, dbcLaufendeNummer};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(boxen[i]);
        boxen[i]->clear();
        boxen[i]->addItems(s.listen[i]);
        boxen[i]->setCurrentIndex(-1);
        boxen[i]->setEditText(s.texte[i]);
    }
}

bool frmErfassungAllgemein::bewegen(const std::function<void()>& schritt)
{
    const Stand vorher = stand();
    return abgesichert([&] {
        try {
            schritt();
        } catch (...) {
            zurueck(vorher);
            throw;
        }
    }, db::Vorhaben::Lesen);
}

void frmErfassungAllgemein::stillGescheitert()
{
    const CurrentError e = currentError();
    if (gemeldet_) return;
    gemeldet_ = true;
    const core::Laufmarke lauf(liest_);
    ShowMessage(TextFehlerErfassung(e.number, e.description, db::Vorhaben::Lesen), vbCritical);
}

void frmErfassungAllgemein::setzeSchluesselBoxen()
{
    dbcName->setEditText(strAktName);
    dbcLaufendeNummer->setEditText(strAktLaufendeNummer);
    dbcIdentNr->setEditText(strAktIdentNr);
}

void frmErfassungAllgemein::SetErfassungFilter()
{
    oeffneAuftraege();
    if (!findeSchluessel(aktSchluessel_)) {
        setzeAktuell(std::nullopt);
        if (folge_.recordCount() > 0) folge_.moveFirst();
    }
    setzeNamenListe(NamenAbfrage(filter(), werker_, strWerkerGewerk));
    F->reloadCatalogLists();
    RefreshKeyLists();
    setzeSchluesselBoxen();
}

void frmErfassungAllgemein::RefreshKeyLists()
{
    const bool aufAuftrag = folge_.isOpen() && folge_.hasCurrent();
    const Filter f = bolNeueErfassung ? FilterAlle : filter();
    // The name list has the same filter as the set: it holds a row whenever
    // the set stands on an order, read or not.
    const QVariant n = aufAuftrag ? folge_.zeile().value(QStringLiteral("Name")) : QVariant(QString());
    fuelleListe(dbcIdentNr, IdentNrAbfrage(f, werker_, strWerkerGewerk, n));
    const QVariant i =
        aufAuftrag && dbcIdentNr->count() > 0 ? folge_.zeile().value(QStringLiteral("IdentNr")) : QVariant(QString());
    fuelleListe(dbcLaufendeNummer, LaufendeNummerAbfrage(f, werker_, strWerkerGewerk, i));
    if (bolNeueErfassung) findeSchluessel(aktSchluessel_);
    setzeSchluesselBoxen();
}

void frmErfassungAllgemein::ShowErfassung()
{
    for (QComboBox* c : {dbcName, dbcIdentNr, dbcLaufendeNummer}) c->clearEditText();
    for (QLineEdit* b : {F->txtMeldeDatum, F->txtZuErledigenBis, F->txtErledigtAm}) b->clear();
    F->dbcKostenstelle->setEditText(QString());
    F->txtBeschreibung->clear();
    for (QLineEdit* b : {F->txtStunden, F->txtMinuten, F->txtLohnkosten, F->txtMaterialkosten, F->txtFrendaufwand})
        b->setText(QStringLiteral("0"));
    F->dbcGewerk->setEditText(werker_ ? strWerkerGewerk : QString());
    F->resetCodeLists();
    // An order without a priority shows none rather than the one shown before.
    F->cmbPrioritaet->setEditText(QString());
    {
        QSignalBlocker block(F->chkErledigtJN);
        F->chkErledigtJN->setChecked(false);
    }
    F->setDoneLock(false);
    aktuellerAuftrag();
    const bool aufAuftrag = folge_.isOpen() && folge_.hasCurrent();
    if (aufAuftrag) F->showFields(folge_.zeile());
    // No order shown (none left, or the order refused is gone): nothing to
    // type, nothing to take over and no sheet to print.
    F->eingabeFrei(aufAuftrag);
    for (QPushButton* b : {cmdUebernehmen, cmdDruck, cmdDruckVorschau}) b->setEnabled(aufAuftrag);
    setzeSchluesselBoxen();
    F->merkeStand();
}

bool frmErfassungAllgemein::aenderungenUebernehmen()
{
    if (bolNeueErfassung || !folge_.isOpen() || !folge_.hasCurrent()) return true;
    switch (F->frageUebernehmen()) {
    case vbYes:
        // Stored as "Übernehmen" stores; a refused entry keeps the order.
        return F->CheckNumericFields() && F->CheckPrioritaetUndDatum() && SaveErfassung();
    case vbNo: return true;
    default: return false;
    }
}

bool frmErfassungAllgemein::verlassenErlaubt()
{
    // Nothing typed: nothing to check or to ask.
    if (!F->geaendert()) return true;
    const core::Laufmarke fragt(fragt_);
    if (!eingabe::fokusPruefen(this)) return false;
    bool ok = false;
    abgesichert([&] { ok = aenderungenUebernehmen(); });
    return ok;
}

bool frmErfassungAllgemein::SaveErfassung()
{
    if (!folge_.isOpen() || !folge_.hasCurrent()) return false;
    // What the boxes refuse is refused here too, whichever command stores.
    if (!F->CheckNumericFields()) return false;
    const QString erledigtAm = F->txtErledigtAm->text();
    // An order saved as not done has no completion date (also when a check
    // below refuses it).
    if (!F->chkErledigtJN->isChecked()) F->txtErledigtAm->clear();
    if (!F->CheckPrioritaetWert()) return false;
    const QString faellig = GespeichertesDatum(F->txtZuErledigenBis->text());
    if (bolNeueErfassung && faellig < dateYMD(Today())) {
        ShowMessage(QStringLiteral("Das Datum 'zu erledigen bis' muß in der Zukunft liegen"), vbExclamation);
        F->txtZuErledigenBis->setEnabled(true);
        F->txtZuErledigenBis->setFocus();
        return false;
    }
    int veraltet = 0;
    try {
        veraltet = folge_.speichern([&](db::Recordset& rs) {
            F->writeFields(rs);
            rs.setValue(QStringLiteral("ZuErledigenBis"), faellig);
            rs.setValue(QStringLiteral("Prioritaet"), F->cmbPrioritaet->currentText());
        });
    } catch (...) {
        // Not stored: the boxes stay as the user left them.
        F->txtErledigtAm->setText(erledigtAm);
        throw;
    }
    if (veraltet) {
        // Deleted or changed by another program: nothing stored, the boxes
        // keep what the user typed. The key boxes name the order where it
        // stands now, or none: under the old key another order may stand
        // now. The set stays on the row as read, so that a save given again
        // is refused again and writes onto no other order.
        F->txtErledigtAm->setText(erledigtAm);
        const Schluessel vorher = folge_.schluessel();
        std::optional<QVariantList> werte;
        try {
            werte = folge_.zeile().keyNow();
        } catch (...) {
            // Not to be told now (the database held): the window names no order.
        }
        const std::optional<Schluessel> jetzt = AlsSchluessel(werte);
        // The moves go on from the order where it stands now.
        folge_.nachDerWeigerung(werte);
        setzeAktuell(werte);
        setzeSchluesselBoxen();
        ShowMessage(TextAuftragVeraltet(veraltet, {vorher}, Vorhaben::Speichern,
                                        TextSchluesselDanach(jetzt, vorher) +
                                            TextErfassungEingabenBleiben(veraltet, bolNeueErfassung)),
                    vbExclamation);
        return false;
    }
    ++s_geschrieben;
    F->setDoneLock(F->chkErledigtJN->isChecked());
    F->merkeStand();   // stored: nothing left to ask about
    return true;
}

void frmErfassungAllgemein::cmdUebernehmen_Click()
{
    if (!eingabe::fokusPruefen(this)) return;
    abgesichert([&] {
        if (!F->CheckNumericFields() || !F->CheckPrioritaetUndDatum()) return;
        SaveErfassung();
    });
}

void frmErfassungAllgemein::cmdOk_Click()
{
    // Without an order shown there is nothing to store: the window closes.
    if (!folge_.isOpen() || !folge_.hasCurrent()) {
        schliessen();
        return;
    }
    bool gespeichert = false;
    // The box being left is checked first, also on Enter.
    if (!eingabe::fokusPruefen(this)) return;
    abgesichert([&] {
        if (!F->CheckNumericFields() || !F->CheckPrioritaetUndDatum()) return;
        gespeichert = SaveErfassung();
    });
    if (gespeichert) schliessen();
}

void frmErfassungAllgemein::cmdAbbruch_Click()
{
    if (!bolNeueErfassung) {
        schliessen();
        return;
    }
    bool zu = false;
    int veraltet = 0;
    Schluessel neu;
    std::optional<QVariantList> jetzt;
    abgesichert([&] {
        // The new order no longer shown (another program changed it before
        // an earlier cancel): nothing of this window's is left to delete.
        if (!folge_.isOpen() || !folge_.hasCurrent()) {
            zu = true;
            return;
        }
        if (ShowMessage(QStringLiteral("Diese IS-Auftrags-Neuanlage wirklich abbrechen?"), vbYesNo) != vbYes) return;
        // Deleted only while its row holds the order as this window created
        // it, checked inside the delete (also for a change made while the
        // question waited).
        neu = folge_.schluessel();
        veraltet = folge_.deleteRow();
        if (!veraltet) ++s_geschrieben;
        if (veraltet == db::errRecordChanged) jetzt = folge_.zeile().keyNow();
        else zu = true;
    }, db::Vorhaben::Loeschen);
    if (veraltet == db::errRecordChanged) {
        // Nothing deleted: the window shows what the database holds, the
        // order under the key it holds now, or none.
        const bool gelesen = bewegen([&] { nachDerWeigerungZeigen(jetzt); });
        ShowMessage(TextAuftragVeraltet(veraltet, {neu}, Vorhaben::Loeschen,
                                        gelesen ? TextNeuanlageDanach(AlsSchluessel(jetzt), neu)
                                                : textWasTun(veraltet, Vorhaben::Loeschen, Danach::Aktualisieren)),
                    vbExclamation);
    } else if (veraltet == db::errRecordDeleted) {
        // Gone already: the cancel is done, and said.
        ShowMessage(TextAuftragVeraltet(veraltet, {neu}, Vorhaben::Loeschen,
                                        QStringLiteral("Die Neuanlage ist damit abgebrochen.")),
                    vbExclamation);
    }
    if (zu) schliessen();
}

void frmErfassungAllgemein::nachDerWeigerungZeigen(const std::optional<QVariantList>& jetzt)
{
    oeffneAuftraege();
    if (!jetzt || !findeSchluessel(*jetzt)) folge_.keinAuftrag();
    aktuellerAuftrag();
    setzeNamenListe(NamenAbfrage(bolNeueErfassung ? FilterAlle : filter(), werker_, strWerkerGewerk));
    F->reloadCatalogLists();
    RefreshKeyLists();
    ShowErfassung();
}

void frmErfassungAllgemein::cmdDelete_Click()
{
    bool aufAuftrag = false;
    bool geloescht = false;
    int veraltet = 0;
    Schluessel gewaehlt;
    std::optional<QVariantList> jetzt;
    const bool gelaufen = abgesichert([&] {
        if (!DarfLoeschen(frmLogin::UserLevel)) {
            ShowMessage(QStringLiteral("Sie sind nicht berechtigt, IS-Aufträge zu löschen"), vbExclamation);
            return;
        }
        // Without an order shown (after a refused delete) nothing happens:
        // the window does not move to another order the user did not choose.
        aufAuftrag = folge_.isOpen() && folge_.hasCurrent();
        if (aufAuftrag && ShowMessage(QStringLiteral("Diesen IS-Auftrag wirklich löschen?"), vbYesNo) == vbYes) {
            // Deleted only while its row holds the order as the window
            // shows it, checked inside the delete: deleted or changed by
            // another program meanwhile (also while the question waited),
            // nothing is deleted.
            gewaehlt = folge_.schluessel();
            veraltet = folge_.deleteRow();
            if (veraltet) {
                // Where the order stands now, before the set is read anew.
                if (veraltet == db::errRecordChanged) jetzt = folge_.zeile().keyNow();
                return;
            }
            geloescht = true;
            ++s_geschrieben;
            if (folge_.recordCount() > 0) {
                folge_.movePrevious();
                if (folge_.bof()) folge_.moveFirst();
            }
        }
    }, db::Vorhaben::Loeschen);
    // Not deleted by a failure: the window stays on the order as it was.
    if (!aufAuftrag || (!gelaufen && !geloescht)) return;
    if (veraltet) {
        // Refused: the window shows the order the user chose, where it
        // stands now, or none; never a neighbour, so that "L&öschen" given
        // again deletes nothing the user did not choose.
        const bool gelesen = bewegen([&] { nachDerWeigerungZeigen(jetzt); });
        ShowMessage(TextAuftragVeraltet(veraltet, {gewaehlt}, Vorhaben::Loeschen,
                                        gelesen ? textWasTun(veraltet, Vorhaben::Loeschen, Danach::Neugelesen) +
                                                      QLatin1Char(' ') + TextFensterDanach(AlsSchluessel(jetzt), gewaehlt)
                                                : textWasTun(veraltet, Vorhaben::Loeschen, Danach::Aktualisieren)),
                    vbExclamation);
        return;
    }
    // The filter applied again; deleted, the window shows where the set
    // stands also when the filter could not be read.
    bewegen([&] { SetErfassungFilter(); });
    ShowErfassung();
}

void frmErfassungAllgemein::optAlleAuftraege_Click()
{
    filterWaehlen(FilterAlle);
}

void frmErfassungAllgemein::optNichtZurueckgemeldet_Click()
{
    filterWaehlen(FilterOffen);
}

void frmErfassungAllgemein::optZurueckgemeldet_Click()
{
    filterWaehlen(FilterErledigt);
}

void frmErfassungAllgemein::filterWaehlen(int filter)
{
    if (optionZurueck_) return;
    // The window stays on the order: its filter's option is selected again.
    auto optionZurueck = [this] {
        const core::Laufmarke zurueck(optionZurueck_);
        QRadioButton* b = intFilterModus == FilterErledigt ? optZurueckgemeldet
                          : intFilterModus == FilterOffen  ? optNichtZurueckgemeldet
                                                           : optAlleAuftraege;
        b->setChecked(true);
    };
    if (!verlassenErlaubt()) {
        optionZurueck();
        return;
    }
    const bool gelesen = bewegen([&] {
        intFilterModus = filter;
        SetErfassungFilter();
        ShowErfassung();
    });
    if (!gelesen) optionZurueck();
}

void frmErfassungAllgemein::Timer1_Timer()
{
    // The window's question is open, or the message of a read for the key
    // boxes: the keys wait for its answer.
    if (fragt_ || liest_) return;
    const core::Laufmarke lauf(liest_);
    const QString name = dbcName->currentText();
    const QString ident = dbcIdentNr->currentText();
    const QString lfd = dbcLaufendeNummer->currentText();
    QString kriterium;
    QVariantList werte;
    if (name.trimmed() != strAktName.trimmed()) {
        kriterium = QStringLiteral("Name = ?");
        werte << name;
    } else if (ident.trimmed() != strAktIdentNr.trimmed()) {
        kriterium = QStringLiteral("IdentNr = ?");
        werte << ident;
    } else if (lfd.trimmed() != strAktLaufendeNummer.trimmed()) {
        kriterium = QStringLiteral("IdentNr = ? AND LaufendeNummer = ?");
        werte << ident << lfd;
    } else {
        // At rest: what the user types next is a new try.
        gemeldet_ = false;
        return;
    }
    const Stand vorher = stand();
    try {
        if (folge_.recordCount() < 1) {
            // Nothing to move to: the boxes show the current keys again.
            setzeSchluesselBoxen();
            return;
        }
        // Leaving the order as the move buttons leave it; kept, the lists
        // show its keys again.
        if (!verlassenErlaubt()) {
            setzeSchluesselBoxen();
            return;
        }
        if (!folge_.findFirst(kriterium, werte)) folge_.moveFirst();
        aktuellerAuftrag();
        RefreshKeyLists();
        ShowErfassung();
        gemeldet_ = false;
    } catch (...) {
        // Not moved: the window stays on its order, and the key boxes show
        // its keys again, so that the next tick does not try once more what
        // could not be read.
        zurueck(vorher);
        setzeSchluesselBoxen();
        stillGescheitert();
    }
}

void frmErfassungAllgemein::cmdMoveFirst_Click()
{
    if (!verlassenErlaubt()) return;
    bewegen([&] {
        if (folge_.recordCount() > 0) folge_.moveFirst();
        RefreshKeyLists();
        ShowErfassung();
    });
}

void frmErfassungAllgemein::cmdMovePrevious_Click()
{
    if (!verlassenErlaubt()) return;
    bewegen([&] {
        if (folge_.hasCurrent() && dbcIdentNr->count() > 0) {
            folge_.movePrevious();
            if (folge_.bof()) folge_.moveFirst();
        }
        RefreshKeyLists();
        ShowErfassung();
    });
}

void frmErfassungAllgemein::cmdMoveNext_Click()
{
    if (!verlassenErlaubt()) return;
    bewegen([&] {
        if (folge_.hasCurrent() && dbcIdentNr->count() > 0) {
            folge_.moveNext();
            if (folge_.eof()) folge_.moveLast();
        }
        RefreshKeyLists();
        ShowErfassung();
    });
}

void frmErfassungAllgemein::cmdMoveLast_Click()
{
    if (!verlassenErlaubt()) return;
    bewegen([&] {
        if (folge_.recordCount() > 0) folge_.moveLast();
        RefreshKeyLists();
        ShowErfassung();
    });
}

erfassung::AuftragsBlatt frmErfassungAllgemein::Blatt() const
{
    return F->blatt(kTitelErfassung, dbcIdentNr->currentText(), dbcLaufendeNummer->currentText());
}

void frmErfassungAllgemein::cmdDruck_Click()
{
    DruckeAuftragsBlatt(Blatt(), false);
}

void frmErfassungAllgemein::cmdDruckVorschau_Click()
{
    DruckeAuftragsBlatt(Blatt(), true);
}

void frmErfassungAllgemein::selectOption(QRadioButton* b)
{
    if (!b->isChecked()) b->setChecked(true);   // runs its click
}

void frmErfassungAllgemein::Form_Activate()
{
    if (inActivate_) return;
    const core::Laufmarke lauf(inActivate_);
    F->applyLengthLimits(folge_.zeile());
    if (!bolNeueErfassung) {
        if (intFilterModus == FilterErledigt) selectOption(optZurueckgemeldet);
        else if (intFilterModus == FilterOffen) selectOption(optNichtZurueckgemeldet);
        else selectOption(optAlleAuftraege);
    }
    setzeSchluesselBoxen();
    Timer1.start();
}

void frmErfassungAllgemein::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmErfassungAllgemein::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Esc and the close box: in new-order mode the way of "&Abbruch", which
// asks and deletes the new order; otherwise the window leaves the order as
// a move does (typed input is stored, dropped or kept as the user answers)
// and closes.
void frmErfassungAllgemein::reject()
{
    if (bolNeueErfassung) {
        cmdAbbruch_Click();
        return;
    }
    if (isVisible() && !verlassenErlaubt()) return;
    Timer1.stop();
    QDialog::reject();
}

void frmErfassungAllgemein::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);   // runs reject(); the window may stay open
    if (e->isAccepted()) Timer1.stop();
}

void frmErfassungAllgemein::schliessen()
{
    Timer1.stop();
    if (isVisible()) done(QDialog::Accepted);
    else close();
}

void frmErfassungAllgemein::cmdStatistik_Click(int Index)
{
    abgesichert([&] {
        const Filter f = filter();
        intFilterModus = f;
        DruckeStatistik(Index == 0, AuftraegeAbfrage(f, werker_, strWerkerGewerk, StatistikReihenfolge()), CodeTexte::Voll(),
                        QString());
    }, db::Vorhaben::Lesen);
}
