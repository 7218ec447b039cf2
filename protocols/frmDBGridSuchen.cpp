/*
 * A modeless find-and-replace dialog for a protocol grid. zeig, Weitersuchen and Ersetzen bind it
 * to a grid and its data control, and every search, from either button, from Enter or from a
 * replace, runs through SearchInGrid. SearchInGrid writes the row being edited, places the record
 * set at the grid's current row and column, asks SucheImDatensatz for the next hit and marks that
 * hit in the grid. zeig always replaces Grid, while Weitersuchen and Ersetzen fill it only when
 * none is set; DataCurr is replaced on every call. Each activation resets the direction to
 * downwards and locks replacing for read-only user levels.
 */
#include "protocols/frmDBGridSuchen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "anlage/protokollrechte.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/datacontrol.h"
#include "db/recordsetmodel.h"
#include "protocols/protokollgrid.h"
#include "protocols/rastersuche.h"

frmDBGridSuchen::frmDBGridSuchen(QWidget* parent) : QDialog(parent)
{
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblSuchen = new QLabel(this);
    txtSuchen = new QLineEdit(this);
    lblErsetzen = new QLabel(this);
    txtErsetzen = new QLineEdit(this);
    Label1 = new QLabel(this);
    cmbRichtung = new QComboBox(this);
    chkGrossKlein = new QCheckBox(this);
    cmdSuchen = new QPushButton(this);
    cmdErsetzen = new QPushButton(this);
    cmdAbbruch = new QPushButton(this);
    // The mnemonics set in zeig on these labels move focus to their buddy controls.
    lblSuchen->setBuddy(txtSuchen);
    lblErsetzen->setBuddy(txtErsetzen);
    Label1->setBuddy(cmbRichtung);

    auto* grid = new QGridLayout;
    grid->addWidget(lblSuchen, 0, 0);
    grid->addWidget(txtSuchen, 0, 1);
    grid->addWidget(lblErsetzen, 1, 0);
    grid->addWidget(txtErsetzen, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(cmbRichtung, 2, 1);
    grid->addWidget(chkGrossKlein, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSuchen);
    buttons->addWidget(cmdErsetzen);
    buttons->addWidget(cmdAbbruch);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    txtSuchen->setMinimumWidth(220);
    // One size, the one its texts need: the desktop gives it no strip to
    // resize it by.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSuchen, &QPushButton::clicked, this, &frmDBGridSuchen::cmdSuchen_Click);
    connect(cmdErsetzen, &QPushButton::clicked, this, &frmDBGridSuchen::cmdErsetzen_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &frmDBGridSuchen::cmdAbbruch_Click);
    connect(txtSuchen, &QLineEdit::textChanged, this, &frmDBGridSuchen::txtSuchen_KeyUp);
    connect(txtErsetzen, &QLineEdit::textChanged, this, &frmDBGridSuchen::txtErsetzen_KeyUp);
    // Enter and focus-in in both boxes are handled in eventFilter.
    txtSuchen->installEventFilter(this);
    txtErsetzen->installEventFilter(this);

    // Form_Load
    setWindowTitle(QStringLiteral("Suchen"));
    cmbRichtung->addItem(QStringLiteral("Abwärts"));
    cmbRichtung->addItem(QStringLiteral("Aufwärts"));
    cmbRichtung->setCurrentIndex(0);
    // Both buttons stay off until txtSuchen_KeyUp sees non-blank search text.
    cmdSuchen->setEnabled(false);
    cmdErsetzen->setEnabled(false);
    cmdAbbruch->setText(QStringLiteral("&Abbruch"));
    // Enter elsewhere in the dialog searches, as it does in the two boxes.
    cmdSuchen->setDefault(true);
}

// Replaces any earlier grid, sets the captions and brings the dialog to the front; Form_Activate
// runs here as well as from event() on WindowActivate.
void frmDBGridSuchen::zeig(ProtokollGrid* grid, db::DataControl* dataCurr)
{
    Grid = grid;
    DataCurr = dataCurr;
    lblSuchen->setText(QStringLiteral("Suchen &nach"));
    lblErsetzen->setText(QStringLiteral("Ersetzen &durch"));
    Label1->setText(QStringLiteral("S&uchrichtung"));
    chkGrossKlein->setText(QStringLiteral("&Groß-/Kleinschreibung beachten"));
    cmdSuchen->setText(QStringLiteral("&Suchen"));
    cmdErsetzen->setText(QStringLiteral("&Ersetzen"));
    cmdAbbruch->setText(QStringLiteral("&Abbruch"));
    show();
    raise();
    activateWindow();
    Form_Activate();
}

// Searches without showing the dialog, and without hiding it afterwards; with blank search text it
// shows the dialog instead. Any intRichtung but 1 selects index 0, downwards.
void frmDBGridSuchen::Weitersuchen(ProtokollGrid* grdGrid, db::DataControl* dataCurr, int intRichtung)
{
    cmbRichtung->setCurrentIndex(intRichtung == 1 ? 1 : 0);
    DataCurr = dataCurr;
    if (txtSuchen->text().trimmed().isEmpty()) {
        zeig(grdGrid, dataCurr);
        return;
    }
    // A grid already bound by zeig or an earlier call is kept.
    if (!Grid) Grid = grdGrid;
    SearchInGrid();
}

void frmDBGridSuchen::Ersetzen(ProtokollGrid* grdGrid, db::DataControl* dataCurr)
{
    DataCurr = dataCurr;
    // With no replacement text the dialog is shown and nothing changes.
    if (txtErsetzen->text().trimmed().isEmpty()) {
        zeig(grdGrid, dataCurr);
        return;
    }
    if (!Grid) Grid = grdGrid;
    cmdErsetzen_Click();
}

void frmDBGridSuchen::Form_Activate()
{
    cmbRichtung->setCurrentIndex(0);
    txtSuchen->setFocus();
    txtSuchen->selectAll();
    // Read-only levels lose the replace box and button; this only disables them, and re-enabling
    // is left to the KeyUp handlers.
    const bool sperre = protokoll::NurLesend(frmLogin::UserLevel);
    lblErsetzen->setEnabled(!sperre);
    txtErsetzen->setEnabled(!sperre);
    if (sperre) cmdErsetzen->setEnabled(false);
}

bool frmDBGridSuchen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

bool frmDBGridSuchen::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtSuchen || watched == txtErsetzen) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true stops the key here, so Enter searches once and never replaces.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSuchen_Click();   // Enter searches, it never replaces
            return true;
        }
    }
    if ((watched == txtSuchen || watched == txtErsetzen) && event->type() == QEvent::FocusIn)
        static_cast<QLineEdit*>(watched)->selectAll();
    return QDialog::eventFilter(watched, event);
}

void frmDBGridSuchen::txtSuchen_KeyUp()
{
    if (txtSuchen->text().trimmed().isEmpty()) {
        cmdSuchen->setEnabled(false);
        cmdErsetzen->setEnabled(false);
    } else {
        cmdSuchen->setEnabled(true);
        // Replace needs both boxes non-blank and the replace box enabled: "Ventil" with an empty
        // replace box enables Search only.
        cmdErsetzen->setEnabled(!txtErsetzen->text().trimmed().isEmpty() && txtErsetzen->isEnabled());
    }
}

void frmDBGridSuchen::txtErsetzen_KeyUp()
{
    cmdErsetzen->setEnabled(!txtErsetzen->text().trimmed().isEmpty() && !txtSuchen->text().trimmed().isEmpty() &&
                            txtErsetzen->isEnabled());
}

void frmDBGridSuchen::cmdSuchen_Click()
{
    // The dialog hides whether or not anything was found.
    SearchInGrid();
    hide();
}

void frmDBGridSuchen::cmdAbbruch_Click()
{
    hide();
}

void frmDBGridSuchen::cmdErsetzen_Click()
{
    if (!Grid) return;
    // With no darfErsetzen set, no check is made.
    if (darfErsetzen && !darfErsetzen()) return;
    const QString alt = Grid->cellText();
    const int selStart = Grid->selStart(), selLength = Grid->selLength();
    // The current cell selection and both texts go to ErsetzeAuswahl; an empty result means no new
    // cell text.
    const auto neu = protokoll::ErsetzeAuswahl(alt, selStart, selLength, txtSuchen->text(), txtErsetzen->text());
    // A replacement the cell refuses (too long, say) stops here, with the cell's message.
    if (neu && !Grid->setCellText(*neu)) return;
    // The method stops once the search has run, or when nothing was replaced. Only a failed row
    // write goes on to mark the replacement.
    if (SearchInGrid() || !neu) return;
    // The row could not be written (its message is out): the replacement
    // stays in the cell as typed text does, not yet stored, and is marked;
    // the row is written when the user leaves it or replaces on.
    Grid->setCellSelection(selStart, int(txtErsetzen->text().size()));
}

bool frmDBGridSuchen::SearchInGrid()
{
    const QString such = txtSuchen->text();
    // True here means no row write failed, not that anything was found.
    if (such.trimmed().isEmpty() || !Grid || !DataCurr) return true;
    db::RecordsetModel* model = Grid->recordsetModel();
    if (!model) return true;
    // Moving through the record set writes the row being edited first.
    if (!Grid->zeileSchreiben()) return false;
    db::Recordset& rs = DataCurr->recordset();
    if (!rs.isOpen() || rs.recordCount() == 0) return true;
    const QModelIndex cur = Grid->currentIndex();
    // Without a current cell, the search starts in column 0.
    int col = cur.isValid() ? cur.column() : 0;
    // The record set follows the grid's current row. Without a valid one, it keeps its own current
    // row or takes the first.
    if (cur.isValid() && cur.row() < rs.recordCount())
        rs.setAbsolutePosition(cur.row());
    else if (!rs.hasCurrent())
        rs.moveFirst();
    // Index 1 is "Aufwärts", the second entry added in the constructor.
    const auto richtung = cmbRichtung->currentIndex() == 1 ? protokoll::Suchrichtung::Aufwaerts
                                                           : protokoll::Suchrichtung::Abwaerts;
    const protokoll::Suchergebnis e = protokoll::SucheImDatensatz(rs, col, richtung, such);
    if (e.art == protokoll::Suchergebnis::Gefunden) {
        // The search moved rs, so its absolute position is the hit's model row.
        const QModelIndex hit = model->index(rs.absolutePosition(), e.spalte);
        // The hit's row alone becomes the selection, whatever modifier keys
        // are still held from the shortcut that started the search.
        Grid->selectionModel()->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The found text is marked only if the grid really moved to the hit. For example, "Ventil"
        // found at e.start 4 marks characters 4 to 9.
        if (Grid->currentIndex() == hit) Grid->setCellSelection(e.start, int(such.size()));
        Grid->scrollTo(hit);
        Grid->setFocus();
    } else if (e.art == protokoll::Suchergebnis::NichtGefunden) {
        // Other result kinds show no message.
        ShowMessage(protokoll::MeldungNichtGefunden(such), vbExclamation);
    }
    return true;
}
