// What the master-data dialog and the mass change have in common: a fixed-size
// window, the inputs from the cost centre to the
// maintenance-free weeks, and the buttons "&OK" and "&Abbrechen".
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StammdatenEingabe;
namespace kopf {
struct Komponente;
}

namespace db {
class DataControl;
}

class StammdatenDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *txtBezugsJahr = nullptr, *txtBezugsWoche = nullptr;
    QComboBox *dbcKostenstelle = nullptr, *dbcKlassifizierung = nullptr, *dbcStandort = nullptr,
              *dbcLokalisierung = nullptr, *dbcHersteller = nullptr, *dbcTyp = nullptr,
              *dbcWIVerantwortlicher = nullptr, *dbcAnlagenVerantwortlicher = nullptr, *dbcOption1 = nullptr,
              *dbcOption2 = nullptr;
    QCheckBox* chkKeineWartung = nullptr;
    QLineEdit *txtWocheVon1 = nullptr, *txtWocheBis1 = nullptr, *txtWocheVon2 = nullptr, *txtWocheBis2 = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancle = nullptr;
    StammdatenEingabe* eingabe = nullptr;

protected:
    // sizes gives the field sizes of the length rules; wochenMeldung is the
    // message of a maintenance-free week out of range; without closeButton
    // the title bar has no close button.
    StammdatenDialog(QWidget* parent, db::DataControl& sizes, const QString& wochenMeldung, bool closeButton);
    // After the dialog's own first rows: the rows from the classification on,
    // the maintenance-free weeks and the buttons (the tool tips of the mass
    // change with their own blanks).
    void restlicheZeilen(bool massen);
    // After the checks of "&OK": year and week as they formatted them, the
    // window weeks as they kept them.
    void zeigeGeprueft(const kopf::Komponente& e);

private:
    QVBoxLayout* outer_ = nullptr;
};
