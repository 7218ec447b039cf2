/*
 * Builds the frame both master-data windows share: a fixed-size vertical layout holding a grid
 * that a StammdatenEingabe fills row by row. The derived dialog adds its own first rows, then
 * calls restlicheZeilen, which appends the shared rows, the window weeks and the buttons and
 * copies the created widgets into the public pointers. The pointers stay null until then, so
 * restlicheZeilen must run before any of them or zeigeGeprueft is used.
 */
#include "protocols/stammdatendialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "anlage/komponente.h"
#include "protocols/stammdateneingabe.h"

StammdatenDialog::StammdatenDialog(QWidget* parent, db::DataControl& sizes, const QString& wochenMeldung,
                                   bool closeButton)
    : QDialog(parent, closeButton ? Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                  : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::MSWindowsFixedSizeDialogHint)
{
    outer_ = new QVBoxLayout(this);
    // SetFixedSize makes the window take its layout's size hint, so it cannot be resized and
    // follows the rows as they are added.
    outer_->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    outer_->addLayout(grid);
    // Created here so the derived constructor can add its first rows through eingabe before
    // restlicheZeilen.
    eingabe = new StammdatenEingabe(this, grid, sizes, wochenMeldung);
}

void StammdatenDialog::restlicheZeilen(bool massen)
{
    StammdatenEingabe& f = *eingabe;
    f.weitereZeilen(massen);
    QLineEdit* wochen[4];
    f.fensterZeilen(chkKeineWartung, wochen);
    txtWocheVon1 = wochen[0];
    txtWocheBis1 = wochen[1];
    txtWocheVon2 = wochen[2];
    txtWocheBis2 = wochen[3];
    // knoepfe sets the tab order over the rows added so far, so it must come after every row.
    f.knoepfe(outer_, cmdOk, cmdCancle);
    // Looked up by field name: null unless the derived dialog made these rows with textZeile under
    // these fields.
    txtBezugsJahr = f.box(QStringLiteral("BezugsJahr"));
    txtBezugsWoche = f.box(QStringLiteral("BezugsWoche"));
    dbcKostenstelle = f.combo(QStringLiteral("Kostenstelle"));
    dbcKlassifizierung = f.combo(QStringLiteral("Klassifizierung"));
    dbcStandort = f.combo(QStringLiteral("Standort"));
    dbcLokalisierung = f.combo(QStringLiteral("Lokalisierung"));
    dbcHersteller = f.combo(QStringLiteral("Hersteller"));
    dbcTyp = f.combo(QStringLiteral("Typ"));
    dbcWIVerantwortlicher = f.combo(QStringLiteral("WIVerantwortlicher"));
    dbcAnlagenVerantwortlicher = f.combo(QStringLiteral("AnlagenVerantwortlicher"));
    dbcOption1 = f.combo(QStringLiteral("Option1"));
    dbcOption2 = f.combo(QStringLiteral("Option2"));
}

void StammdatenDialog::zeigeGeprueft(const kopf::Komponente& e)
{
    // Dereferences the year, week and window-week pointers unchecked, so those boxes must exist.
    txtBezugsJahr->setText(e.BezugsJahr);
    txtBezugsWoche->setText(e.BezugsWoche);
    txtWocheVon1->setText(e.KeineWartungWocheVon1);
    txtWocheBis1->setText(e.KeineWartungWocheBis1);
    txtWocheVon2->setText(e.KeineWartungWocheVon2);
    txtWocheBis2->setText(e.KeineWartungWocheBis2);
}
