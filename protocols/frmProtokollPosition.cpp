/*
 * Edits or inserts one position row of a protocol through a single dialog object, made on first
 * use and made again once the protocol frame it was moved under has deleted it. zeig clears the
 * outcome flags, reads the interval codes, presets every input and applies the recordset's field
 * sizes and catalog lists through Form_Activate. It then either loads the current row or proposes
 * numbers from its neighbours, and runs modally. cmdOk_Click hands the inputs to
 * protokoll::PositionSpeichern: a save accepts the dialog, and a refusal sets the flags the
 * protocol window reads afterwards and makes reject ask before the inputs are dropped.
 */
#include "protocols/frmProtokollPosition.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/conv.h"
#include "core/eingaberegel.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "explorer/frmKatalog.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/eigeneaenderungen.h"
#include "protocols/frmProtokoll.h"
#include "protocols/protokollgrid.h"

namespace {
// Owned by the protocol frame while shown over it: gone when the frame is.
QPointer<frmProtokollPosition> g_editor;
// When set, zeig shows the dialog and calls this instead of exec.
std::function<void(frmProtokollPosition&)> g_positionRunner;

// A picked text or a proposal is put in whole, also when it is longer than
// the field: the save refuses what the field cannot take.
void ganz(QLineEdit* e, const QString& t)
{
    // QLineEdit::setText cuts text at maxLength, so the limit is raised first: with a limit of 10
    // and a 14-character text, the limit becomes 14 and all 14 characters are shown.
    if (t.size() > e->maxLength()) e->setMaxLength(int(t.size()));
    e->setText(t);
}

QPushButton* pickerButton(QWidget* parent, const QString& tip)
{
    // The button is captioned "K"; the tooltip says which catalog it opens.
    auto* b = new QPushButton(QStringLiteral("K"), parent);
    b->setToolTip(tip);
    b->setFixedWidth(28);
    return b;
}
}  // namespace

frmProtokollPosition* frmProtokollPosition::instance()
{
    // The QPointer turns null when the frame deletes the dialog, and the next call then builds a
    // fresh one. The dialog has no parent until zeig moves it under the frame.
    if (!g_editor) g_editor = new frmProtokollPosition();
    return g_editor;
}

void frmProtokollPosition::setModalRunner(std::function<void(frmProtokollPosition&)> runner)
{
    g_positionRunner = std::move(runner);
}

frmProtokollPosition::frmProtokollPosition()
{
    setObjectName(QStringLiteral("frmProtokollPosition"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Application-modal even when shown through the runner rather than exec.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Auftrags-Position"));
    txtObjekt = new QLineEdit(this);
    txtAnweisung = new QLineEdit(this);
    txtText = new QLineEdit(this);
    dbcGewerk = new QComboBox(this);
    cmbBetriebszustand = new QComboBox(this);
    txtAnzahlPersonen = new QLineEdit(this);
    dbcSicherheitshinweis = new QComboBox(this);
    dbcIntervall = new QComboBox(this);
    txtPlanzeit = new QLineEdit(this);
    dbcMaterialCode = new QComboBox(this);
    txtMaterialMenge = new QLineEdit(this);
    // The combos are editable so that any text can be typed. NoInsert keeps a typed text out of
    // the list, which is filled only from the tables.
    for (QComboBox* c : {dbcGewerk, dbcSicherheitshinweis, dbcIntervall, dbcMaterialCode}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        eingabe::ohneErgaenzung(c);
    }
    // Index 0 is the preset that zeig restores on every showing.
    cmbBetriebszustand->addItems({QStringLiteral("X"), QStringLiteral("R"), QStringLiteral("L")});
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    cmdUp = new QPushButton(QStringLiteral(">"), this);
    cmdDown = new QPushButton(QStringLiteral("<"), this);
    cmdUp->setFixedWidth(28);
    cmdDown->setFixedWidth(28);
    cmdText = pickerButton(this, QStringLiteral(" Anweisungs-& Objekte-Katalog "));
    cmdAusfuehrender = pickerButton(this, QStringLiteral(" Gewerke-Katalog "));
    cmdSicherheitshinweis = pickerButton(this, QStringLiteral(" Sicherheitshinweis-Katalog "));
    cmdMaterialCode = pickerButton(this, QStringLiteral(" Material-Katalog"));
    // Enter in a line edit triggers OK.
    cmdOk->setDefault(true);

    // Key rules: digits only, and the comma in the amounts; a refused key,
    // and a key past the field's size (set on activation), beeps.
    for (QLineEdit* e : {txtObjekt, txtAnweisung, txtAnzahlPersonen}) eingabe::setzeRegel(e, eingabe::Art::Ziffern);
    for (QLineEdit* e : {txtPlanzeit, txtMaterialMenge}) eingabe::setzeRegel(e, eingabe::Art::Dezimal);
    eingabe::setzeRegel(txtText, eingabe::Art::Text);
    for (QComboBox* c : {dbcGewerk, dbcSicherheitshinweis, dbcMaterialCode}) eingabe::setzeRegel(c, eingabe::Art::Text);
    for (QLineEdit* e : {txtObjekt, txtAnweisung, txtText, txtAnzahlPersonen, txtPlanzeit, txtMaterialMenge})
        eingabe::markiereBeimFokus(e);

    auto* g = new QGridLayout;
    int row = 0;
    // The label's buddy makes its & key focus the input. Columns 2 and 3 hold the optional
    // buttons; row counts upward from 0.
    auto zeile = [&](const QString& label, QWidget* input, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        auto* l = new QLabel(label, this);
        l->setBuddy(input);
        g->addWidget(l, row, 0);
        g->addWidget(input, row, 1);
        if (extra) g->addWidget(extra, row, 2);
        if (extra2) g->addWidget(extra2, row, 3);
        ++row;
    };
    zeile(QStringLiteral("O&bjekt-Nr"), txtObjekt);
    zeile(QStringLiteral("A&nweisungs-Nr"), txtAnweisung);
    zeile(QStringLiteral("&Text"), txtText, cmdText);
    zeile(QStringLiteral("&Gewerk"), dbcGewerk, cmdAusfuehrender);
    zeile(QStringLiteral("Betriebs&zustand"), cmbBetriebszustand);
    // "<" lands in column 2 and ">" in column 3, beside the person count they step.
    zeile(QStringLiteral("Anzahl &Personen"), txtAnzahlPersonen, cmdDown, cmdUp);
    zeile(QStringLiteral("&Sicherheitshinweis"), dbcSicherheitshinweis, cmdSicherheitshinweis);
    zeile(QStringLiteral("&Intervall"), dbcIntervall);
    zeile(QStringLiteral("Planz&eit"), txtPlanzeit);
    zeile(QStringLiteral("Material-&Code"), dbcMaterialCode, cmdMaterialCode);
    zeile(QStringLiteral("&Material-Menge"), txtMaterialMenge);
    g->setColumnMinimumWidth(1, 320);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &frmProtokollPosition::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProtokollPosition::cmdCancel_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmProtokollPosition::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmProtokollPosition::cmdDown_Click);
    connect(cmdText, &QPushButton::clicked, this, &frmProtokollPosition::cmdText_Click);
    connect(cmdAusfuehrender, &QPushButton::clicked, this, &frmProtokollPosition::cmdAusfuehrender_Click);
    connect(cmdSicherheitshinweis, &QPushButton::clicked, this, &frmProtokollPosition::cmdSicherheitshinweis_Click);
    connect(cmdMaterialCode, &QPushButton::clicked, this, &frmProtokollPosition::cmdMaterialCode_Click);
    // Leaving the number boxes pads them.
    connect(txtAnweisung, &QLineEdit::editingFinished, this,
            [this] { txtAnweisung->setText(Format(txtAnweisung->text(), QStringLiteral("0000"))); });
    // Pads to six digits with the same Format pattern that zeig uses for a stored Objekt, for
    // example "42" to "000042".
    connect(txtObjekt, &QLineEdit::editingFinished, this,
            [this] { txtObjekt->setText(Format(txtObjekt->text(), QStringLiteral("000000"))); });
}

// Offers each distinct Text of the table's rows whose FileTyp is "F", once each through GROUP BY:
// rows "A", "A", "B" give the two items "A" and "B". The table name is quoted before it goes into
// the SQL.
void frmProtokollPosition::fillList(QComboBox* box, const QString& table)
{
    const QString text = box->currentText();
    // Read first: a list that cannot be read stays as it was.
    const auto rows = DataPos->database()->query(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileTyp] = ? GROUP BY [Text]")
                                                     .arg(db::Database::quoteName(table)),
                                                 {QStringLiteral("F")});
    // clear() would lose the typed or preset text, so it is saved first and put back afterwards.
    // On an editable combo it is restored even when the new list does not contain it.
    box->clear();
    for (const QVariantList& r : rows) box->addItem(Nz(r.value(0)));
    box->setCurrentText(text);
}

// Does nothing before zeig has set DataPos.
void frmProtokollPosition::Form_Activate()
{
    if (!DataPos) return;
    db::Recordset& rs = DataPos->recordset();
    // qMax keeps the limit at one character or more when the recordset reports a size of 0 or
    // less, for example 0 becomes 1.
    txtAnweisung->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("Anweisung"))));
    txtAnzahlPersonen->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("AnzahlPersonen"))));
    txtMaterialMenge->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("MaterialMenge"))));
    txtObjekt->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("Objekt"))));
    txtPlanzeit->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("Planzeit"))));
    // The free text takes the field size only when one is known; otherwise it keeps the limit it
    // already had.
    if (const int t = rs.fieldSize(QStringLiteral("Text")); t > 0) txtText->setMaxLength(t);
    dbcGewerk->lineEdit()->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("Ausfuehrender"))));
    dbcSicherheitshinweis->lineEdit()->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("Sicherheitshinweis"))));
    dbcMaterialCode->lineEdit()->setMaxLength(qMax(1, rs.fieldSize(QStringLiteral("MaterialCode"))));
    fillList(dbcGewerk, QStringLiteral("Gewerke"));
    fillList(dbcSicherheitshinweis, QStringLiteral("SHinweise"));
    fillList(dbcMaterialCode, QStringLiteral("Material"));
}

// The three flags describe only this showing, so they are cleared before anything can return.
void frmProtokollPosition::zeig(db::DataControl* dataPos, frmProtokoll* prot, int Insert)
{
    zeileVeraltet = false;
    komponenteWeg = false;
    abgewiesen_ = false;
    db::Recordset& rs = dataPos->recordset();
    // Editing needs a current row; without one the dialog stays unshown. Inserting goes on even
    // then.
    if (Insert == 0 && !rs.hasCurrent()) return;
    // The interval codes offered are read first: a read that fails leaves
    // the dialog as it was, unshown.
    QStringList intervalle;
    // The query runs before DataPos and currProt are replaced: if it throws, the dialog keeps its
    // earlier state as well as staying unshown.
    for (const QVariantList& r : dataPos->database()->query(QStringLiteral("SELECT [Intervall] FROM [Intervalle]")))
        intervalle << Nz(r.value(0));
    DataPos = dataPos;
    currProt = prot;
    // Clamps Insert into the three modes: 5 gives 2 (insert after), and -1 gives 0 (edit).
    modus_ = protokoll::Editormodus(qBound(0, Insert, 2));

    // Presets
    for (QLineEdit* e : {txtObjekt, txtAnweisung, txtText}) e->clear();
    txtAnzahlPersonen->setText(QStringLiteral("1"));
    txtPlanzeit->setText(QStringLiteral("0,0"));
    txtMaterialMenge->setText(QStringLiteral("0,0"));
    cmbBetriebszustand->setCurrentIndex(0);
    dbcIntervall->clear();
    dbcIntervall->addItems(intervalle);
    // dbcIntervall is editable, so "1W" is shown even when the read codes lack it.
    dbcIntervall->setCurrentText(QStringLiteral("1W"));
    for (QComboBox* c : {dbcGewerk, dbcSicherheitshinweis, dbcMaterialCode}) c->setCurrentText(QString());

    // The limits and lists are set after the presets and before the row's values go in.
    Form_Activate();
    if (modus_ == protokoll::Editormodus::Bearbeiten) {
        // A stored value that is blank or only spaces leaves the preset in place: an empty
        // AnzahlPersonen still shows "1".
        auto setze = [&rs](QLineEdit* e, const char* feld, const QString& format = QString()) {
            const QString v = rs.text(QLatin1String(feld));
            if (!v.trimmed().isEmpty()) e->setText(format.isEmpty() ? v : Format(v, format));
        };
        auto setzeBox = [&rs](QComboBox* c, const char* feld) {
            const QString v = rs.text(QLatin1String(feld));
            if (!v.trimmed().isEmpty()) c->setCurrentText(v);
        };
        setze(txtAnweisung, "Anweisung");
        setze(txtObjekt, "Objekt", QStringLiteral("000000"));
        setze(txtText, "Text");
        setzeBox(dbcGewerk, "Ausfuehrender");
        const QString bz = rs.text(QStringLiteral("Betriebszustand"));
        // Only a stored state found among the three codes is taken; any other keeps index 0.
        if (const int i = cmbBetriebszustand->findText(bz); !bz.isEmpty() && i >= 0) cmbBetriebszustand->setCurrentIndex(i);
        setze(txtAnzahlPersonen, "AnzahlPersonen");
        setzeBox(dbcSicherheitshinweis, "Sicherheitshinweis");
        setzeBox(dbcIntervall, "Intervall");
        setze(txtPlanzeit, "Planzeit");
        setzeBox(dbcMaterialCode, "MaterialCode");
        setze(txtMaterialMenge, "MaterialMenge");
    } else {
        // The proposal may be longer than the field allows; ganz shows it whole, and the save
        // judges it.
        const protokoll::Nummern v = protokoll::Nummernvorschlag(modus_, protokoll::NachbarnVon(rs));
        ganz(txtObjekt, v.Objekt);
        ganz(txtAnweisung, v.Anweisung);
    }

    if (auto* frame = frmMDIProtokolle::instanceIfAny()) {
        // Passing windowFlags() keeps it a dialog; setParent without flags would make it a child
        // widget. From here on the frame owns and deletes it.
        if (parentWidget() != frame) setParent(frame, windowFlags());
    }
    txtObjekt->setFocus();
    if (g_positionRunner) {
        show();
        g_positionRunner(*this);
        // The runner may leave the dialog open. Cancelling may ask and be answered No after a
        // refusal, so QDialog::reject then closes it without asking.
        if (isVisible()) cmdCancel_Click();
        if (isVisible()) QDialog::reject();
        return;
    }
    // Blocks until accept or reject.
    exec();
}

// Maps the field a refused save names to its input. Keins gives null, and the focus stays where it
// is.
QWidget* frmProtokollPosition::inputOf(protokoll::Eingabefeld f) const
{
    using protokoll::Eingabefeld;
    switch (f) {
    case Eingabefeld::Objekt: return txtObjekt;
    case Eingabefeld::Anweisung: return txtAnweisung;
    case Eingabefeld::Text: return txtText;
    case Eingabefeld::Ausfuehrender: return dbcGewerk;
    case Eingabefeld::AnzahlPersonen: return txtAnzahlPersonen;
    case Eingabefeld::Sicherheitshinweis: return dbcSicherheitshinweis;
    case Eingabefeld::Planzeit: return txtPlanzeit;
    case Eingabefeld::MaterialCode: return dbcMaterialCode;
    case Eingabefeld::MaterialMenge: return txtMaterialMenge;
    case Eingabefeld::Keins: break;
    }
    return nullptr;
}

void frmProtokollPosition::cmdOk_Click()
{
    // Nothing to save before the first zeig.
    if (!DataPos || !currProt) return;
    // The protocol may have been locked meanwhile: the right is checked again.
    if (!currProt->darfAendern()) return;
    protokoll::Eingaben e{txtObjekt->text(),          txtAnweisung->text(),
                          txtText->text(),            dbcGewerk->currentText(),
                          cmbBetriebszustand->currentText(), txtAnzahlPersonen->text(),
                          dbcSicherheitshinweis->currentText(), dbcIntervall->currentText(),
                          txtPlanzeit->text(),        dbcMaterialCode->currentText(),
                          txtMaterialMenge->text()};
    // The row as the protocol read it: a change stored over it is this
    // program's own for the other protocol windows of the component.
    db::Recordset& rs = DataPos->recordset();
    // The read values are taken only when editing an existing row. When inserting the list stays
    // empty, so no own change is recorded below.
    const QStringList gelesen =
        modus_ == protokoll::Editormodus::Bearbeiten && rs.hasCurrent() ? protokoll::ZeilenWerte(rs) : QStringList();
    protokoll::Speicherergebnis r = protokoll::PositionSpeichern(rs, currProt->Zustand, modus_,
                                                                       e, currProt->dataIntervalle());
    // Plan time and amount show what e holds after the save call, whether it saved or not.
    txtPlanzeit->setText(e.Planzeit);
    txtMaterialMenge->setText(e.MaterialMenge);
    if (!r.gespeichert) {
        // A row another protocol window of this program changed is named so.
        const bool eigen = r.veraltet && modus_ == protokoll::Editormodus::Bearbeiten &&
                           currProt->vonDiesemProgramm(currProt->aktuelleZeile());
        if (eigen) r.meldung = ProtokollGrid::inAnderemFenster(r.meldung);
        // The flags only ever turn on during one showing; zeig alone clears them. A refused row or
        // component also makes a later cancel ask first.
        if (r.veraltet || r.paarVergeben) zeileVeraltet = true;
        if (r.komponenteWeg) komponenteWeg = true;
        if (zeileVeraltet || komponenteWeg) abgewiesen_ = true;
        if (!r.meldung.isEmpty()) ShowMessage(r.meldung, r.stil);
        if (QWidget* w = inputOf(r.fokus)) w->setFocus();
        return;
    }
    // The before and after values let the other protocol windows of the component take this change
    // as the program's own.
    if (!gelesen.isEmpty()) currProt->aenderungMerken(gelesen, protokoll::ZeilenWerte(rs));
    accept();
}

void frmProtokollPosition::cmdCancel_Click()
{
    reject();
}

// QDialog routes Esc and the title-bar close here as well as Abbruch. After a refusal, any answer
// but Yes keeps the dialog open.
void frmProtokollPosition::reject()
{
    if (abgewiesen_ && ShowMessage(protokoll::kFrageEingabenVerwerfen, vbYesNo | vbQuestion) != vbYes) return;
    QDialog::reject();
}

// Up passes true to PersonenSpin and down passes false; the stepping rule is PersonenSpin's.
void frmProtokollPosition::cmdUp_Click()
{
    txtAnzahlPersonen->setText(protokoll::PersonenSpin(txtAnzahlPersonen->text(), true));
}

void frmProtokollPosition::cmdDown_Click()
{
    txtAnzahlPersonen->setText(protokoll::PersonenSpin(txtAnzahlPersonen->text(), false));
}

namespace {
// The focus goes to the input first, so it sits on the field being filled when the catalog closes.
// With no catalog only the focus moves. An empty Tag after the catalog leaves the input as it was.
void pick(frmKatalog* katalog, QWidget* owner, QWidget* input, const std::function<void(const QString&)>& setze)
{
    input->setFocus();
    if (!katalog) return;
    katalog->zeig(owner, true);
    if (!katalog->Tag.isEmpty()) setze(katalog->Tag);
}
}  // namespace

void frmProtokollPosition::cmdText_Click()
{
    pick(frmKatalogAnweisung, this, txtText, [this](const QString& t) { ganz(txtText, t); });
}

void frmProtokollPosition::cmdAusfuehrender_Click()
{
    // The combo's line edit is passed so that ganz can widen that edit's limit for a long catalog
    // text.
    pick(frmKatalogGewerk, this, dbcGewerk, [this](const QString& t) { ganz(dbcGewerk->lineEdit(), t); });
}

void frmProtokollPosition::cmdSicherheitshinweis_Click()
{
    pick(frmKatalogSicherheitshinweis, this, dbcSicherheitshinweis,
         [this](const QString& t) { ganz(dbcSicherheitshinweis->lineEdit(), t); });
}

void frmProtokollPosition::cmdMaterialCode_Click()
{
    pick(frmKatalogMaterial, this, dbcMaterialCode, [this](const QString& t) { ganz(dbcMaterialCode->lineEdit(), t); });
}
