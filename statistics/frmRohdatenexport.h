// The raw-data export window: a year and two weeks; the command is
// statistik::RohdatenExportieren.
#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

class frmRohdatenexport : public QDialog {
    Q_OBJECT
public:
    explicit frmRohdatenexport(QWidget* parent = nullptr);
    // The previous year and the weeks "01" to "52"; shown modally.
    static void zeig();

    QLineEdit *txtJahr, *txtWocheVon, *txtWocheBis;
    QPushButton *cmdExportieren, *cmdAbbruch;
    QProgressBar* ProgressBar;

    void cmdExportieren_Click();
};
