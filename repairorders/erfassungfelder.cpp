/*
 * Builds and runs the input boxes of one repair order, which both the recording window and the
 * single-order dialog place in their layouts. The constructor creates every box, label and catalog
 * button as a child of the window and wires up the input rules and click handlers, and layout puts
 * them on a grid. showFields fills the boxes from an open record set, and writeFields copies them
 * back into it. writeFields does no checking itself, so the Check methods, which refuse bad input
 * with a message and focus on the offending box, must run before it. stand snapshots every box for
 * the change question, and the enable methods keep a Werker's trade and a done order's due-date
 * boxes locked.
 */
#include "repairorders/erfassungfelder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/clock.h"
#include "core/conv.h"
#include "core/eingaberegel.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/recordset.h"
#include "explorer/frmKatalog.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungsblatt.h"

namespace erfassung {

namespace {

// Each widget gets an object name so the window's code and its rules can find it by name.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Starts on the first entry, which in the four code lists is "Keine Angabe". An empty list starts
// with no selection (-1).
QComboBox* liste(QWidget* parent, const char* name, const QStringList& eintraege)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(eintraege);
    c->setCurrentIndex(eintraege.isEmpty() ? -1 : 0);
    return c;
}

// Editable, but with NoInsert, so typed text is never added as a list entry. The box can hold a
// trade or cost centre that is not in the catalog.
QComboBox* eingabeListe(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    eingabe::ohneErgaenzung(c);
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// A stored field counts as empty when it is Null or when its text is empty. showFields skips such
// fields.
bool leer(const QVariant& v)
{
    return db::isNull(v) || v.toString().isEmpty();
}

}  // namespace

// Felder and all its widgets are parented to the window, so they are destroyed with it. einzel
// picks the dialog's variant: two extra label accelerators, and resetting the minutes to 0 after a
// refused value.
Felder::Felder(QWidget* window, bool einzel) : QObject(window), window_(window), einzel_(einzel)
{
    txtMeldeDatum = box(window, "txtMeldeDatum");
    txtStunden = box(window, "txtStunden");
    txtMinuten = box(window, "txtMinuten");
    txtLohnkosten = box(window, "txtLohnkosten");
    txtMaterialkosten = box(window, "txtMaterialkosten");
    txtFrendaufwand = box(window, "txtFrendaufwand");
    txtBeschreibung = new QPlainTextEdit(window);
    txtBeschreibung->setObjectName(QStringLiteral("txtBeschreibung"));
    txtBeschreibung->setTabChangesFocus(true);
    // The priority is editable so any text can be typed. The four entries are the allowed values,
    // which cmbPrioritaet_Click turns into due dates.
    cmbPrioritaet = eingabeListe(window, "cmbPrioritaet");
    cmbPrioritaet->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    txtZuErledigenBis = box(window, "txtZuErledigenBis");
    chkErledigtJN = new QCheckBox(QStringLiteral("&Erledigt?"), window);
    chkErledigtJN->setObjectName(QStringLiteral("chkErledigtJN"));
    txtErledigtAm = box(window, "txtErledigtAm");
    dbcGewerk = eingabeListe(window, "dbcGewerk");
    dbcKostenstelle = eingabeListe(window, "dbcKostenstelle");
    cmdGewerk = new QPushButton(QStringLiteral("K"), window);
    cmdGewerk->setObjectName(QStringLiteral("cmdGewerk"));
    cmdGewerk->setToolTip(QStringLiteral(" Gewerke-Katalog "));
    cmdKostenstelle = new QPushButton(QStringLiteral("K"), window);
    cmdKostenstelle->setObjectName(QStringLiteral("cmdKostenstelle"));
    cmdKostenstelle->setToolTip(QStringLiteral(" Kostenstellen-Katalog "));
    // autoDefault is off so that Enter in a dialog does not open a catalog. The width is the width
    // of "KK" plus 16 pixels.
    for (QPushButton* b : {cmdGewerk, cmdKostenstelle}) {
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("KK")) + 16);
    }
    cmbAuftragsherkunft = liste(window, "cmbAuftragsherkunft", HerkunftListe());
    cmbAuftragsart = liste(window, "cmbAuftragsart", AuftragsartListe());
    cmbSchadenart = liste(window, "cmbSchadenart", SchadensartListe());
    cmbSchadensursache = liste(window, "cmbSchadensursache", UrsacheListe());

    lblMeldeDatum = label(window, QStringLiteral("Meldedatum"), txtMeldeDatum);
    lblPrioritaet = label(window, einzel ? QStringLiteral("Dr&inglichkeit") : QStringLiteral("Dringlichkeit"),
                          cmbPrioritaet);
    lblZuErledigenBis = label(window, QStringLiteral("Zu e&rledigen bis"), txtZuErledigenBis);
    lblZeit = label(window, QStringLiteral("Arbeits&zeit"), txtStunden);
    lblStdMin = label(window, QStringLiteral("[Std:Min]"), nullptr);
    lblLohnkosten = label(window, QStringLiteral("&Lohnkosten"), txtLohnkosten);
    lblMaterialkosten = label(window, einzel ? QStringLiteral("Ma&terialkosten") : QStringLiteral("Materialkosten"),
                              txtMaterialkosten);
    lblFremdaufwand = label(window, QStringLiteral("Fremdauf&wand"), txtFrendaufwand);
    lblHerkunft = label(window, QStringLiteral("Auftrags&herkunft"), cmbAuftragsherkunft);
    lblAuftragsart = label(window, QStringLiteral("A&uftragsart"), cmbAuftragsart);
    lblSchadensart = label(window, QStringLiteral("S&chadensart"), cmbSchadenart);
    lblUrsache = label(window, QStringLiteral("Schade&nsursache"), cmbSchadensursache);
    lblBeschreibung = label(window, QStringLiteral("&Beschreibung"), txtBeschreibung);
    lblKostenstelle = label(window, QStringLiteral("&Kostenstelle"), dbcKostenstelle);
    lblGewerk = label(window, QStringLiteral("&Gewerk"), dbcGewerk);
    lblErledigtAm = label(window, QStringLiteral("a&m"), txtErledigtAm);

    for (QWidget* w : std::initializer_list<QWidget*>{txtMeldeDatum, txtStunden, txtMinuten, txtLohnkosten,
                                                      txtMaterialkosten, txtFrendaufwand, txtBeschreibung,
                                                      txtZuErledigenBis, txtErledigtAm})
        eingabe::markiereBeimFokus(w);
    // What each box takes, by every way of input: hours and minutes digits,
    // the amounts and the priority digits and the decimal comma.
    for (QLineEdit* e : {txtStunden, txtMinuten}) eingabe::setzeRegel(e, eingabe::Art::Ziffern);
    for (QLineEdit* e : {txtLohnkosten, txtMaterialkosten, txtFrendaufwand}) eingabe::setzeRegel(e, eingabe::Art::Dezimal);
    eingabe::setzeRegel(cmbPrioritaet, eingabe::Art::Dezimal);
    // The checks on leaving, which the windows also run before they save.
    eingabe::beimVerlassen(txtMinuten, [this] { return txtMinuten_LostFocus(); });
    eingabe::beimVerlassen(txtZuErledigenBis, [this] { return txtZuErledigenBis_LostFocus(); });
    eingabe::beimVerlassen(txtErledigtAm, [this] { return txtErledigtAm_LostFocus(); });

    connect(cmbPrioritaet, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbPrioritaet_Click(); });
    connect(chkErledigtJN, &QCheckBox::clicked, this, [this](bool) { chkErledigtJN_Click(); });
    connect(cmdGewerk, &QPushButton::clicked, this, [this] { cmdGewerk_Click(); });
    connect(cmdKostenstelle, &QPushButton::clicked, this, [this] { cmdKostenstelle_Click(); });
    // Caps the description at the stored field's length. A limit of 0 or less, as before
    // applyLengthLimits or for a field without a size, means no cap. For example, with a limit of
    // 10 and 15 characters pasted, the first 10 are kept, the cursor goes to the end and a beep
    // sounds. The signal blocker stops setPlainText from calling this handler again.
    connect(txtBeschreibung, &QPlainTextEdit::textChanged, this, [this] {
        if (beschreibungMax_ <= 0) return;
        const QString t = txtBeschreibung->toPlainText();
        if (t.size() <= beschreibungMax_) return;
        QSignalBlocker block(txtBeschreibung);
        txtBeschreibung->setPlainText(t.left(beschreibungMax_));
        txtBeschreibung->moveCursor(QTextCursor::End);
        QApplication::beep();
    });
}

// Fills nine grid rows from row r in four columns (label, box, label, box), with the description
// across all four. It returns the next free row, so a call with r = 2 returns 11.
int Felder::layout(QGridLayout* g, int r)
{
    auto zeit = new QHBoxLayout;
    zeit->addWidget(txtStunden);
    zeit->addWidget(new QLabel(QStringLiteral(":"), window_));
    zeit->addWidget(txtMinuten);
    zeit->addWidget(lblStdMin);
    g->addWidget(lblMeldeDatum, r, 0);
    g->addWidget(txtMeldeDatum, r, 1);
    g->addWidget(lblPrioritaet, r, 2);
    g->addWidget(cmbPrioritaet, r++, 3);
    g->addWidget(lblZeit, r, 0);
    g->addLayout(zeit, r, 1);
    g->addWidget(lblZuErledigenBis, r, 2);
    g->addWidget(txtZuErledigenBis, r++, 3);
    g->addWidget(lblLohnkosten, r, 0);
    g->addWidget(txtLohnkosten, r, 1);
    g->addWidget(lblHerkunft, r, 2);
    g->addWidget(cmbAuftragsherkunft, r++, 3);
    g->addWidget(lblMaterialkosten, r, 0);
    g->addWidget(txtMaterialkosten, r, 1);
    g->addWidget(lblAuftragsart, r, 2);
    g->addWidget(cmbAuftragsart, r++, 3);
    g->addWidget(lblFremdaufwand, r, 0);
    g->addWidget(txtFrendaufwand, r, 1);
    g->addWidget(lblSchadensart, r, 2);
    g->addWidget(cmbSchadenart, r++, 3);
    auto kst = new QHBoxLayout;
    kst->addWidget(dbcKostenstelle, 1);
    kst->addWidget(cmdKostenstelle);
    g->addWidget(lblKostenstelle, r, 0);
    g->addLayout(kst, r, 1);
    g->addWidget(lblUrsache, r, 2);
    g->addWidget(cmbSchadensursache, r++, 3);
    auto gew = new QHBoxLayout;
    gew->addWidget(dbcGewerk, 1);
    gew->addWidget(cmdGewerk);
    auto erl = new QHBoxLayout;
    erl->addWidget(chkErledigtJN);
    erl->addWidget(lblErledigtAm);
    erl->addWidget(txtErledigtAm, 1);
    g->addWidget(lblGewerk, r, 0);
    g->addLayout(gew, r, 1);
    g->addLayout(erl, r++, 2, 1, 2);
    g->addWidget(lblBeschreibung, r++, 0, 1, 4);
    g->addWidget(txtBeschreibung, r++, 0, 1, 4);
    return r;
}

// Limits each line edit to its stored field's size. A size of 0 or less falls back to 32767, which
// is QLineEdit's default. A closed record set changes nothing, not even the description's limit.
void Felder::applyLengthLimits(const db::Recordset& rs)
{
    const struct {
        QLineEdit* box;
        const char* feld;
    } grenzen[] = {{txtMeldeDatum, "Datum"},         {txtStunden, "Stunden"},
                   {txtMinuten, "Minuten"},          {txtFrendaufwand, "Fremdkosten"},
                   {txtMaterialkosten, "materialkosten"}, {txtErledigtAm, "erledigtam"},
                   {txtLohnkosten, "Lohnkosten"},    {txtZuErledigenBis, "ZuErledigenBis"}};
    // The description is a QPlainTextEdit with no maxLength, so its limit goes to beschreibungMax_
    // for the textChanged handler instead.
    if (!rs.isOpen()) return;
    for (const auto& g : grenzen) {
        const int n = rs.fieldSize(QLatin1String(g.feld));
        g.box->setMaxLength(n > 0 ? n : 32767);
    }
    beschreibungMax_ = rs.fieldSize(QStringLiteral("Bemerkung"));
}

// Refills both catalog combos and keeps the text each one showed, even a text missing from the new
// list. Signals are blocked so no change handler runs. Without a program database nothing changes.
void Felder::reloadCatalogLists()
{
    auto d = db::Database::program();
    if (!d) return;
    // Both lists are read while the pairs are built, before the loop touches any combo. If either
    // read throws, both combos keep their old contents.
    for (auto [combo, eintraege] : {std::pair<QComboBox*, QStringList>{dbcKostenstelle, KostenstellenListe(*d)},
                                    std::pair<QComboBox*, QStringList>{dbcGewerk, GewerkeListe(*d)}}) {
        const QString text = combo->currentText();
        QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(eintraege);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void Felder::resetCodeLists()
{
    for (QComboBox* c : {cmbAuftragsherkunft, cmbAuftragsart, cmbSchadenart, cmbSchadensursache})
        c->setCurrentIndex(0);
}

// Only a Werker is affected: the trade box gets strWerkerGewerk and is then locked.
void Felder::applyWerkerTrade()
{
    if (!IstWerker(frmLogin::UserLevel)) return;
    dbcGewerk->setEditText(strWerkerGewerk);
    werkerSperre();
}

void Felder::werkerSperre()
{
    if (!IstWerker(frmLogin::UserLevel)) return;
    dbcGewerk->setEnabled(false);
    cmdGewerk->setEnabled(false);
}

// Enabling turns on every box first, then puts the Werker lock and the done lock back. Without
// these last two steps, freeing the input would let a Werker change the trade and let a done
// order's dates and priority be edited.
void Felder::eingabeFrei(bool frei)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtMeldeDatum, txtStunden, txtMinuten, txtLohnkosten, txtMaterialkosten, txtFrendaufwand, txtBeschreibung,
             cmbPrioritaet, txtZuErledigenBis, chkErledigtJN, txtErledigtAm, dbcGewerk, cmdGewerk, dbcKostenstelle,
             cmdKostenstelle, cmbAuftragsherkunft, cmbAuftragsart, cmbSchadenart, cmbSchadensursache})
        w->setEnabled(frei);
    if (!frei) return;
    werkerSperre();
    setDoneLock(chkErledigtJN->isChecked());
}

// The done checkbox locks itself too. Once an order shows as done, only setDone or showFields can
// clear the box.
void Felder::setDoneLock(bool done)
{
    for (QWidget* w : std::initializer_list<QWidget*>{chkErledigtJN, txtErledigtAm, txtZuErledigenBis, cmbPrioritaet})
        w->setEnabled(!done);
}

// setChecked does not emit clicked, so the click handler is called here directly to set or clear
// the completion date. Nothing happens when the state is already the one asked for.
void Felder::setDone(bool done)
{
    if (chkErledigtJN->isChecked() == done) return;
    chkErledigtJN->setChecked(done);
    chkErledigtJN_Click();
}

// Empty cost and time boxes become "0" before the check, so a blank box passes. The first failing
// box, in the order hours, minutes, wages, material, external, is enabled and focused, and the
// check stops there.
bool Felder::CheckNumericFields()
{
    for (QLineEdit* b : {txtLohnkosten, txtMaterialkosten, txtFrendaufwand, txtMinuten, txtStunden})
        if (b->text().trimmed().isEmpty()) b->setText(QStringLiteral("0"));
    for (QLineEdit* b : {txtStunden, txtMinuten, txtLohnkosten, txtMaterialkosten, txtFrendaufwand}) {
        const bool ganz = b == txtStunden || b == txtMinuten;
        // Hours and minutes take digits only. Amounts pass IsNumeric, so a decimal comma is
        // allowed there.
        if (ganz ? !eingabe::wertGueltig(eingabe::Art::Ziffern, b->text()) : !IsNumeric(b->text())) {
            ShowMessage(QStringLiteral("Der Wert muß numerisch sein"), vbExclamation);
            b->setEnabled(true);
            b->setFocus();
            return false;
        }
    }
    // The minutes box's own rule, also when the box was never left.
    return txtMinuten_LostFocus();
}

// The priority range test compares text, not numbers: "4" is greater than "3" and "-1" is less
// than "0", so both are refused. CheckPrioritaetWert is the exact test against the four values.
bool Felder::CheckPrioritaetUndDatum()
{
    const QString p = cmbPrioritaet->currentText();
    if (p > QLatin1String("3") || p < QLatin1String("0")) {
        ShowMessage(QStringLiteral("Bitte Priorität eingeben"), vbExclamation);
        cmbPrioritaet->setEnabled(true);
        cmbPrioritaet->setFocus();
        return false;
    }
    if (txtZuErledigenBis->text().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Datum 'zu erledigen bis' eingeben"), vbExclamation);
        txtZuErledigenBis->setEnabled(true);
        txtZuErledigenBis->setFocus();
        return false;
    }
    // A date box that holds no date would be stored as typed and no longer
    // sort or compare as a date: refused before anything is written.
    for (QLineEdit* b : {txtMeldeDatum, txtZuErledigenBis, txtErledigtAm}) {
        if (!b->text().trimmed().isEmpty() && !LeseDatum(b->text()).isValid()) {
            ShowMessage(QStringLiteral("Ungültiges Datum. Geben Sie das Datum im Format 'dd.mm.yyyy' ein"),
                        vbExclamation);
            b->setEnabled(true);
            b->setFocus();
            return false;
        }
    }
    return true;
}

// Priority and due date are not among the fields set here. Each code is stored as its list
// position in text, such as "2".
void Felder::writeFields(db::Recordset& rs)
{
    rs.setValue(QStringLiteral("Bemerkung"), txtBeschreibung->toPlainText());
    rs.setValue(QStringLiteral("Fremdkosten"), txtFrendaufwand->text());
    rs.setValue(QStringLiteral("materialkosten"), txtMaterialkosten->text());
    rs.setValue(QStringLiteral("Datum"), GespeichertesDatum(txtMeldeDatum->text()));
    rs.setValue(QStringLiteral("Minuten"), txtMinuten->text());
    rs.setValue(QStringLiteral("Stunden"), txtStunden->text());
    const struct {
        QComboBox* c;
        const char* feld;
    } codes[] = {{cmbAuftragsart, "Auftragsart"},
                 {cmbAuftragsherkunft, "AuftragsHerkunft"},
                 {cmbSchadenart, "Schadensart"},
                 {cmbSchadensursache, "SchadensUrsache"}};
    // A code combo with no selection (-1) leaves its stored field untouched. For example, a stored
    // Herkunft "9", beyond the five entries, is shown as no selection and is kept as "9" on the
    // next save.
    for (const auto& c : codes)
        if (c.c->currentIndex() >= 0) rs.setValue(QLatin1String(c.feld), QString::number(c.c->currentIndex()));
    rs.setValue(QStringLiteral("Kostenstelle"), dbcKostenstelle->currentText());
    rs.setValue(QStringLiteral("Gewerk"), dbcGewerk->currentText());
    rs.setValue(QStringLiteral("Lohnkosten"), txtLohnkosten->text());
    const bool done = chkErledigtJN->isChecked();
    rs.setValue(QStringLiteral("ErledigtJN"), done);
    // Unchecking clears the completion box as well as the stored value, so the window and the
    // record agree.
    if (!done) txtErledigtAm->clear();
    rs.setValue(QStringLiteral("erledigtam"), GespeichertesDatum(txtErledigtAm->text()));
}

// Accepts only the exact texts "0" to "3", so "2,5" or " 1" is refused here even where the range
// test lets it pass.
bool Felder::CheckPrioritaetWert()
{
    static const QStringList erlaubt{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    if (erlaubt.contains(cmbPrioritaet->currentText())) return true;
    ShowMessage(TextErlaubtePrioritaet(), vbExclamation);
    cmbPrioritaet->setEnabled(true);
    cmbPrioritaet->setFocus();
    return false;
}

// A Null or empty field leaves its box as it was. The boxes must be reset before loading another
// order, or values of the previous one stay visible. A stored code that is no list position shows
// as no selection.
void Felder::showFields(const db::Recordset& rs)
{
    auto nimm = [&](const char* feld, const std::function<void(const QString&)>& setze) {
        const QVariant v = rs.value(QLatin1String(feld));
        if (!leer(v)) setze(v.toString());
    };
    nimm("Datum", [&](const QString& s) { txtMeldeDatum->setText(AngezeigtesDatum(s)); });
    nimm("Stunden", [&](const QString& s) { txtStunden->setText(s); });
    nimm("Minuten", [&](const QString& s) { txtMinuten->setText(s); });
    nimm("Lohnkosten", [&](const QString& s) { txtLohnkosten->setText(s); });
    nimm("materialkosten", [&](const QString& s) { txtMaterialkosten->setText(s); });
    nimm("Fremdkosten", [&](const QString& s) { txtFrendaufwand->setText(s); });
    nimm("Kostenstelle", [&](const QString& s) { dbcKostenstelle->setEditText(s); });
    nimm("Gewerk", [&](const QString& s) { dbcGewerk->setEditText(s); });
    nimm("AuftragsHerkunft", [&](const QString& s) { cmbAuftragsherkunft->setCurrentIndex(CodeIndex(HerkunftListe(), s)); });
    nimm("Auftragsart", [&](const QString& s) { cmbAuftragsart->setCurrentIndex(CodeIndex(AuftragsartListe(), s)); });
    nimm("Schadensart", [&](const QString& s) { cmbSchadenart->setCurrentIndex(CodeIndex(SchadensartListe(), s)); });
    nimm("SchadensUrsache", [&](const QString& s) { cmbSchadensursache->setCurrentIndex(CodeIndex(UrsacheListe(), s)); });
    nimm("Bemerkung", [&](const QString& s) { txtBeschreibung->setPlainText(s); });
    nimm("Prioritaet", [&](const QString& s) { cmbPrioritaet->setEditText(s); });
    nimm("ZuErledigenBis", [&](const QString& s) { txtZuErledigenBis->setText(AngezeigtesDatum(s)); });
    // The done state: the box follows the stored flag; the completion date is
    // the stored one (a done order without one shows none rather than today).
    const bool done = rs.value(QStringLiteral("ErledigtJN")).toBool();
    {
        // The box's signals are blocked while the stored flag is applied, so loading does not
        // count as a user's click.
        QSignalBlocker block(chkErledigtJN);
        chkErledigtJN->setChecked(done);
    }
    setDoneLock(done);
    const QVariant am = rs.value(QStringLiteral("erledigtam"));
    txtErledigtAm->setText(leer(am) ? QString() : AngezeigtesDatum(am.toString()));
}

// The order of the entries is fixed, so two snapshots compare position by position. Combos count
// by their text and the done box as "J" or "N".
QStringList Felder::stand() const
{
    QStringList s;
    for (const QLineEdit* b : {txtStunden, txtMinuten, txtLohnkosten, txtMaterialkosten, txtFrendaufwand})
        s << b->text();
    // Dates count as dates: the date rule's rewriting of 02.02.2012 as
    // 02.02.12 changes nothing. A text that is no date counts as typed.
    for (const QLineEdit* b : {txtMeldeDatum, txtZuErledigenBis, txtErledigtAm}) s << GespeichertesDatum(b->text());
    for (const QComboBox* c : {cmbPrioritaet, dbcGewerk, dbcKostenstelle, cmbAuftragsherkunft, cmbAuftragsart, cmbSchadenart,
                               cmbSchadensursache})
        s << c->currentText();
    s << txtBeschreibung->toPlainText() << (chkErledigtJN->isChecked() ? QStringLiteral("J") : QStringLiteral("N"));
    return s;
}

// Asks only when the input differs. Otherwise it answers vbNo itself, as if the user declined. Any
// other result is the user's Yes, No or Cancel.
int Felder::frageUebernehmen()
{
    if (!geaendert()) return vbNo;
    return ShowMessage(QStringLiteral("Änderungen übernehmen?"), vbYesNoCancel + vbQuestion);
}

// The sheet gets the texts as shown: dates in display form and codes as their list text, not their
// position.
AuftragsBlatt Felder::blatt(const QString& titel, const QString& identNr, const QString& laufendeNummer) const
{
    AuftragsBlatt b;
    b.Titel = titel;
    b.IdentNr = identNr;
    b.LaufendeNummer = laufendeNummer;
    b.MeldeDatum = txtMeldeDatum->text();
    b.Auftragsart = cmbAuftragsart->currentText();
    b.Herkunft = cmbAuftragsherkunft->currentText();
    b.Stunden = txtStunden->text();
    b.Minuten = txtMinuten->text();
    b.Lohnkosten = txtLohnkosten->text();
    b.Materialkosten = txtMaterialkosten->text();
    b.Fremdkosten = txtFrendaufwand->text();
    b.ZuErledigenBis = txtZuErledigenBis->text();
    b.Beschreibung = txtBeschreibung->toPlainText();
    return b;
}

// Also runs from CheckNumericFields before a save. In the dialog a refused value is reset to "0",
// while the recording window keeps the text for correcting. Focus goes back to the box in both
// cases.
bool Felder::txtMinuten_LostFocus()
{
    if (MinutenErlaubt(txtMinuten->text())) return true;
    ShowMessage(QStringLiteral("Maximal 59 Minuten eingeben"), vbExclamation);
    if (einzel_) txtMinuten->setText(QStringLiteral("0"));
    txtMinuten->setFocus();
    return false;
}

// An empty box passes. A valid date is rewritten in its box: a due date by FaelligkeitsText, a
// completion date as dd.MM.yyyy, so one-digit day and month get a leading zero and the year four
// digits.
bool Felder::datumsRegel(QLineEdit* b, bool faelligkeit)
{
    if (b->text().isEmpty()) return true;
    const QDate d = LeseDatum(b->text());
    if (!d.isValid()) {
        ShowMessage(QStringLiteral("Ungültiges Datum. Geben Sie das Datum im Format 'dd.mm.yyyy' ein"), vbExclamation);
        b->setFocus();
        return false;
    }
    b->setText(faelligkeit ? FaelligkeitsText(d) : d.toString(QStringLiteral("dd.MM.yyyy")));
    return true;
}

bool Felder::txtZuErledigenBis_LostFocus()
{
    return datumsRegel(txtZuErledigenBis, true);
}

bool Felder::txtErledigtAm_LostFocus()
{
    return datumsRegel(txtErledigtAm, false);
}

// A number outside 0 to 3 is refused and leaves the due date alone. Any other text goes to
// FaelligkeitFuerPrioritaet: "1" sets the date two days from today, "2" empties the box for
// typing, and an unknown text (a null result) keeps the box unchanged.
void Felder::cmbPrioritaet_Click()
{
    const QString p = cmbPrioritaet->currentText();
    if (IsNumeric(p) && (p > QLatin1String("3") || p < QLatin1String("0"))) {
        ShowMessage(TextErlaubtePrioritaet(), vbExclamation);
        cmbPrioritaet->setFocus();
        return;
    }
    const QString datum = FaelligkeitFuerPrioritaet(p, Today());
    if (!datum.isNull()) txtZuErledigenBis->setText(datum);
}

// Checking the box by hand fills in today as the completion date, and unchecking it clears the
// date.
void Felder::chkErledigtJN_Click()
{
    txtErledigtAm->setText(chkErledigtJN->checkState() == Qt::Checked ? dateDMY(Today()) : QString());
}

// Focus moves to the combo first, so after the catalog closes the user continues there. An empty
// Tag (nothing picked) keeps the combo's text. Without a catalog form only the lists are reloaded.
void Felder::katalogRegel(QComboBox* combo, frmKatalog* katalog, bool)
{
    combo->setFocus();
    if (katalog) {
        // A catalog that could not be read has said so and changed nothing.
        if (!katalog->zeig(window_, true)) return;
        if (!katalog->Tag.isEmpty()) combo->setEditText(katalog->Tag);
    }
    // The catalog may have been changed in the picker: the lists follow it,
    // or stay as they were when they cannot be read now.
    Abgesichert([this] { reloadCatalogLists(); }, einzel_ ? TextFehlerEinzel : TextFehlerErfassung, db::Vorhaben::Lesen);
}

// The trade catalog feeds the trade combo. applyWerkerTrade keeps this button disabled for a
// Werker.
void Felder::cmdGewerk_Click()
{
    katalogRegel(dbcGewerk, frmKatalogGewerk, true);
}

// The cost-centre catalog feeds the cost-centre combo, which no user level locks.
void Felder::cmdKostenstelle_Click()
{
    katalogRegel(dbcKostenstelle, frmKatalogKostenstelle, false);
}

}  // namespace erfassung
