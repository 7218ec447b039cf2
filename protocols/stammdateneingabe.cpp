/*
 * Builds and serves the input rows of a master-data window. Each row call takes the next grid row
 * and registers its widget in maps by field name, in order_ for the tab chain, and in the lists
 * that decide how its length limit is set. A combo's value list is read only when NachladeBox
 * calls back into ladeListe, once per field until ladeListen clears the read set. Field sizes come
 * from the sizes control's record set. lies and zeige move values between the widgets and a
 * Komponente through kopf::Felder, matched by field name.
 */
#include "protocols/stammdateneingabe.h"

#include "core/nachladebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/conv.h"
#include "core/eingaberegel.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "explorer/frmKatalog.h"
#include "protocols/stammdaten.h"

namespace {

// The values a field has among the components, each once, in the database's
// text order. The field name comes from the windows' fixed lists and is quoted.
QString komponentenWerte(const QString& field)
{
    // Quoted because the name goes into the SQL text; GROUP BY gives each value once, among rows
    // whose FileTyp is 'F'.
    const QString f = db::Database::quoteName(field);
    return QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileTyp] = 'F' GROUP BY %1 ORDER BY %1").arg(f);
}

using kopf::Komponente;

// Same order as fensterZeilen creates the week boxes, so wochen_[i] belongs to kWochen[i].
QString Komponente::* const kWochen[4] = {&Komponente::KeineWartungWocheVon1, &Komponente::KeineWartungWocheBis1,
                                          &Komponente::KeineWartungWocheVon2, &Komponente::KeineWartungWocheBis2};

}  // namespace

StammdatenEingabe::StammdatenEingabe(QDialog* dialog, QGridLayout* grid, db::DataControl& sizes, QString wochenMeldung)
    : QObject(dialog), dialog_(dialog), grid_(grid), sizes_(sizes), wochenMeldung_(std::move(wochenMeldung))
{
}

int StammdatenEingabe::nextRow()
{
    // Returns the current row, then advances; the first row is 0.
    return row_++;
}

int StammdatenEingabe::size(const QString& field) const
{
    // Any exception gives 0, which setzeLaengen and zeichenErlaubt take as no limit.
    try {
        return sizes_.recordset().fieldSize(field);
    } catch (...) {
        return 0;
    }
}

QComboBox* StammdatenEingabe::comboZeile(const QString& label, const QString& name, const QString& field,
                                         const QString& listSql)
{
    const int r = nextRow();
    auto* lbl = new QLabel(label, dialog_);
    // The list is read when the user first needs it, not with the window.
    auto* cb = new NachladeBox(dialog_);
    // Captures this and the field; the box calls this when it needs its list.
    cb->listeLesen = [this, field] { ladeListe(field); };
    cb->setObjectName(name);
    cb->setEditable(true);
    // Typed text is not added to the list items.
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setMaxVisibleItems(12);
    cb->setMinimumWidth(260);
    lbl->setBuddy(cb);
    grid_->addWidget(lbl, r, 0);
    grid_->addWidget(cb, r, 1);
    combos_.insert(field, cb);
    // An empty listSql falls back to the distinct values of the field.
    listSql_.insert(field, listSql.isEmpty() ? komponentenWerte(field) : listSql);
    listOrder_ << field;
    // A typed text stays as typed; the field size holds however the text
    // arrives (set again on activation, when the sizes are read).
    eingabe::ohneErgaenzung(cb);
    eingabe::setzeRegel(cb, eingabe::Art::Text, size(field));
    eingabe::markiereBeimFokus(cb);
    comboOfEditor_.insert(cb->lineEdit(), field);
    lastCombo_ = cb;
    order_ << cb;
    return cb;
}

QPushButton* StammdatenEingabe::picker(const QString& name, const QString& toolTip, frmKatalog** katalog,
                                       bool fokusZuerst)
{
    // Belongs to the combo made last by comboZeile, so a picker must be added right after its
    // combo.
    QComboBox* cb = lastCombo_;
    auto* b = new QPushButton(QStringLiteral("K"), dialog_);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    // Kept out of the tab chain; a click does not take the focus away from the combo.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // Square: as wide as its height hint.
    b->setFixedWidth(b->sizeHint().height());
    // The last grid row, which is the combo's row as long as nothing was added after it.
    grid_->addWidget(b, grid_->rowCount() - 1, 2);
    connect(b, &QPushButton::clicked, this, [cb, katalog, fokusZuerst, this] {
        if (fokusZuerst) cb->setFocus();
        // The catalog pointer is read at click time, so a catalog created after the row was built
        // is still found; none set means nothing happens after the focus move.
        frmKatalog* k = katalog ? *katalog : nullptr;
        if (!k) return;
        k->zeig(dialog_, true);
        // An empty Tag leaves the combo's text as it was.
        if (!k->Tag.isEmpty()) cb->setEditText(k->Tag);
    });
    pickers_ << b;
    return b;
}

QLineEdit* StammdatenEingabe::textZeile(const QString& label, const QString& name, const QString& field, int maxLength,
                                        Tasten tasten, const QString& format, bool laengenRegel)
{
    const int r = nextRow();
    auto* lbl = new QLabel(label, dialog_);
    auto* box = new QLineEdit(dialog_);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    lbl->setBuddy(box);
    grid_->addWidget(lbl, r, 0);
    // Maximum length 4 or less marks year and week, which get a narrow left-aligned box.
    if (maxLength <= 4) {
        // Year and week: as wide as their digits.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        grid_->addWidget(box, r, 1, Qt::AlignLeft);
    } else {
        grid_->addWidget(box, r, 1);
    }
    boxes_.insert(field, box);
    order_ << box;
    boxField_.insert(box, field);
    // Year and reference week take digits only, by every way of input.
    const eingabe::Art art = field == QLatin1String("BezugsWoche") ? eingabe::Art::Woche
                             : tasten == Tasten::Ziffern        ? eingabe::Art::Jahr
                                                                : eingabe::Art::Text;
    boxArt_.insert(box, art);
    // With laengenRegel the field size is a length rule; otherwise 0 here and the box gets its
    // maxLength from setzeLaengen.
    eingabe::setzeRegel(box, art, laengenRegel ? size(field) : 0);
    eingabe::markiereBeimFokus(box);
    if (!format.isEmpty()) {
        // QPointer: the handler does nothing once the box is destroyed.
        QPointer<QLineEdit> p(box);
        eingabe::beimVerlassen(box, [p, format] {
            // Pads by the format, e.g. "7" with "00" becomes "07".
            if (p) p->setText(Format(p->text(), format));
            // Never refuses leaving the box.
            return true;
        });
    }
    // lengthRuled_ boxes are handled by regelLaengen, sizeBound_ boxes by setzeLaengen.
    if (laengenRegel)
        lengthRuled_ << box;
    else
        sizeBound_ << box;
    return box;
}

void StammdatenEingabe::fensterZeilen(QCheckBox*& chk, QLineEdit* wochen[4])
{
    const int r = nextRow();
    chk = new QCheckBox(QStringLiteral("Keine Wa&rtung in den Wochen"), dialog_);
    chk->setObjectName(QStringLiteral("chkKeineWartung"));
    chk_ = chk;
    order_ << chk;
    // Spans the two grid rows of the week pairs.
    grid_->addWidget(chk, r, 0, 2, 1, Qt::AlignTop);
    static const char* const names[4] = {"txtWocheVon1", "txtWocheBis1", "txtWocheVon2", "txtWocheBis2"};
    for (int pair = 0; pair < 2; ++pair) {
        // The second pair takes a row of its own, so the next row call lands below both pairs.
        if (pair == 1) nextRow();
        auto* row = new QHBoxLayout;
        auto* von = new QLabel(pair == 0 ? QStringLiteral("&1. von") : QStringLiteral("&2. von"), dialog_);
        row->addWidget(von);
        for (int k = 0; k < 2; ++k) {
            auto* box = new QLineEdit(dialog_);
            box->setObjectName(QLatin1String(names[pair * 2 + k]));
            // Two characters hold any week from 1 to 52.
            box->setMaxLength(2);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
            eingabe::setzeRegel(box, eingabe::Art::Woche);
            eingabe::markiereBeimFokus(box);
            QPointer<QLineEdit> p(box);
            // Whether the focus may leave; a destroyed box passes.
            eingabe::beimVerlassen(box, [this, p] { return !p || wocheVerlassen(p); });
            // Filled in the order von1, bis1, von2, bis2, the order lies and zeige rely on.
            wochen[pair * 2 + k] = box;
            wochen_ << box;
            order_ << box;
            if (k == 0) {
                von->setBuddy(box);
                row->addWidget(box);
                row->addWidget(new QLabel(QStringLiteral("bis"), dialog_));
            } else {
                row->addWidget(box);
            }
        }
        row->addStretch();
        grid_->addLayout(row, r + pair, 1);
    }
}

void StammdatenEingabe::kostenstelleZeile()
{
    comboZeile(QStringLiteral("&Kostenstelle"), QStringLiteral("dbcKostenstelle"), QStringLiteral("Kostenstelle"));
    picker(QStringLiteral("cmdKostenstelle"), QStringLiteral(" Kostenstellen-Katalog "), &frmKatalogKostenstelle, true);
}

void StammdatenEingabe::weitereZeilen(bool massen)
{
    comboZeile(QStringLiteral("Klassifi&zierung"), QStringLiteral("dbcKlassifizierung"), QStringLiteral("Klassifizierung"));
    picker(QStringLiteral("cmdKlassifizierung"), QStringLiteral(" Klassifizierungs-Katalog "), &frmKatalogKlassifizierung,
           true);
    comboZeile(QStringLiteral("&Standort"), QStringLiteral("dbcStandort"), QStringLiteral("Standort"));
    comboZeile(QStringLiteral("&Lokalisierung"), QStringLiteral("dbcLokalisierung"), QStringLiteral("Lokalisierung"));
    picker(QStringLiteral("cmdLokalisierung"),
           massen ? QStringLiteral("Lokalisierungs-Katalog ") : QStringLiteral(" Lokalisierungs-Katalog"),
           &frmKatalogLokalisierung, true);
    comboZeile(QStringLiteral("&Hersteller"), QStringLiteral("dbcHersteller"), QStringLiteral("Hersteller"));
    picker(QStringLiteral("cmdHersteller"), massen ? QStringLiteral("Hersteller-Katalog") : QStringLiteral(" Hersteller-Katalog "),
           &frmKatalogHersteller, false);
    comboZeile(QStringLiteral("&Typ"), QStringLiteral("dbcTyp"), QStringLiteral("Typ"));
    comboZeile(QStringLiteral("Inspekt&eur"), QStringLiteral("dbcWIVerantwortlicher"), QStringLiteral("WIVerantwortlicher"));
    picker(QStringLiteral("cmdGewerk"), QStringLiteral(" Gewerke-Katalog "), &frmKatalogGewerk, true);
    comboZeile(QStringLiteral("WI-Ste&uerung"), QStringLiteral("dbcAnlagenVerantwortlicher"),
               QStringLiteral("AnlagenVerantwortlicher"));
    comboZeile(QStringLiteral("Lauf&weg"), QStringLiteral("dbcOption1"), QStringLiteral("Option1"));
    picker(QStringLiteral("cmdOption1"), QStringLiteral(" Laufweg-Katalog "), &frmKatalogLaufweg, true);
    comboZeile(QStringLiteral("Optio&n"), QStringLiteral("dbcOption2"), QStringLiteral("Option2"));
    picker(QStringLiteral("cmdOption2"), massen ? QStringLiteral(" Options-Katalog ") : QStringLiteral("Options-Katalog"),
           &frmKatalogOption, true);
}

void StammdatenEingabe::knoepfe(QBoxLayout* outer, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = new QPushButton(QStringLiteral("&OK"), dialog_);
    ok->setObjectName(QStringLiteral("cmdOk"));
    // Enter triggers OK; Abbrechen is kept from becoming default.
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("&Abbrechen"), dialog_);
    cancel->setObjectName(QStringLiteral("cmdCancle"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    // A copy, so order_ keeps only the inputs; the pickers have no focus and stay out of the
    // chain.
    QList<QWidget*> order = order_;
    order << ok << cancel;
    // Links each widget to the next: with n widgets, n-1 links.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void StammdatenEingabe::lies(Komponente& e) const
{
    for (const kopf::FeldZeiger& f : kopf::Felder()) {
        const QString field = QLatin1String(f.name);
        // A field is looked up among the combos first, then the boxes; a field with neither stays
        // as it was in e.
        if (QComboBox* cb = combos_.value(field))
            e.*(f.member) = cb->currentText();
        else if (QLineEdit* box = boxes_.value(field))
            e.*(f.member) = box->text();
    }
    // Only when fensterZeilen has run; otherwise KeineWartung stays.
    if (chk_) e.KeineWartung = chk_->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    for (int i = 0; i < wochen_.size() && i < 4; ++i) e.*(kWochen[i]) = wochen_[i]->text();
}

void StammdatenEingabe::zeige(const Komponente& e)
{
    for (const kopf::FeldZeiger& f : kopf::Felder()) {
        const QString field = QLatin1String(f.name);
        if (QComboBox* cb = combos_.value(field))
            cb->setEditText(e.*(f.member));
        else if (QLineEdit* box = boxes_.value(field))
            box->setText(e.*(f.member));
    }
    // Any value other than "J" clears the box.
    if (chk_) chk_->setChecked(e.KeineWartung == QLatin1String("J"));
    for (int i = 0; i < wochen_.size() && i < 4; ++i) wochen_[i]->setText(e.*(kWochen[i]));
}

void StammdatenEingabe::ladeListen()
{
    // Only forgets which lists were read; the items stay until each list is read again on its next
    // need.
    gelesen_.clear();
}

void StammdatenEingabe::ladeListe(const QString& field)
{
    if (gelesen_.contains(field)) return;
    // Marked before the query; a failure below removes the mark, while a missing combo or database
    // leaves it set until ladeListen.
    gelesen_.insert(field);
    std::shared_ptr<db::Database> db = sizes_.database();
    QComboBox* cb = combos_.value(field);
    if (!cb || !db) return;
    const QString text = cb->currentText();
    QStringList values;
    try {
        // Null and the empty text are offered as one empty value.
        for (const QVariantList& r : db->query(listSql_.value(field))) {
            const QString v = Nz(r.value(0));
            // Drops only a value equal to the one before, so it relies on the query's order: rows
            // Null, "", "A" give "", "A".
            if (values.isEmpty() || values.last() != v) values << v;
        }
    } catch (...) {
        // Not read (another program holds the database): the list stays as
        // it was, and is read when the user next needs it.
        gelesen_.remove(field);
        return;
    }
    // The list is read on the user's first key: the text, its selection and
    // the cursor stay as they were, so that the key acts on them as typed.
    QLineEdit* e = cb->lineEdit();
    // -1 when nothing is selected.
    const int selStart = e ? e->selectionStart() : -1;
    const int selLength = e ? e->selectedText().size() : 0;
    const int cursor = e ? e->cursorPosition() : 0;
    {
        // No change signals while the items are replaced.
        const QSignalBlocker still(cb);
        cb->clear();
        cb->addItems(values);
        // No item selected; the typed text is put back as it was.
        cb->setCurrentIndex(-1);
        cb->setEditText(text);
    }
    if (e) {
        if (selStart >= 0 && selLength > 0) {
            // Selected backwards when the cursor stood at the start.
            if (cursor == selStart) e->setSelection(selStart + selLength, -selLength);
            else e->setSelection(selStart, selLength);
        } else {
            e->setCursorPosition(cursor);
        }
    }
    // Sets the length rules again, now from the sizes read at this point.
    regelLaengen();
}

void StammdatenEingabe::setzeLaengen()
{
    for (QLineEdit* box : std::as_const(sizeBound_)) {
        const int s = size(boxField_.value(box));
        // Only a known size replaces the maxLength given in textZeile.
        if (s > 0) box->setMaxLength(s);
    }
    regelLaengen();
}

void StammdatenEingabe::regelLaengen()
{
    for (QLineEdit* box : std::as_const(lengthRuled_)) eingabe::setzeLaenge(box, size(boxField_.value(box)));
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it) eingabe::setzeLaenge(it.value(), size(it.key()));
}

bool StammdatenEingabe::zeichenErlaubt(QComboBox* cb, const QString& field) const
{
    const int s = size(field);
    // Allowed when no size is known, when a selection will be replaced, or while the text is
    // shorter: with size 30, a 30-character text takes a key only over a selection.
    return s <= 0 || cb->lineEdit()->hasSelectedText() || cb->currentText().size() < s;
}

bool StammdatenEingabe::wocheVerlassen(QLineEdit* box)
{
    bool ok = true;
    // Refused: message, focus back and box emptied.
    if (!stammdaten::WocheLeerOderGueltig(box->text())) {
        ShowMessage(wochenMeldung_, vbExclamation);
        box->setFocus();
        box->clear();
        ok = false;
    }
    // Also after a refusal, on the emptied text; "7" becomes "07".
    box->setText(stammdaten::WocheFormatiert(box->text()));
    return ok;
}
