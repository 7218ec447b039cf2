// The effort distribution window: a trade or trade pattern and a year; the
// command is statistik::AufwandsverteilungAnzeigen.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmAufwandsverteilung : public QDialog {
    Q_OBJECT
public:
    explicit frmAufwandsverteilung(QWidget* parent = nullptr);
    // Fills the trades of all positions, sets the current year, shows the window modally.
    static void zeig();

    QComboBox* dbcAusfuehrender;
    QPushButton* cmdGewerk;
    QLineEdit* txtJahr;
    QPushButton *cmdAnzeigen, *cmdAbbruch;

    void cmdAnzeigen_Click();
    void cmdGewerk_Click();
    void trageLaden();
};
