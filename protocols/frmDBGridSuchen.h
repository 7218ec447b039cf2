// Search and replace in a grid: a small modeless dialog, one per protocol
// window. It walks the grid's record set (protocols/rastersuche.h) and shows
// the hit in the grid.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ProtokollGrid;
namespace db {
class DataControl;
}

class frmDBGridSuchen : public QDialog {
    Q_OBJECT
public:
    explicit frmDBGridSuchen(QWidget* parent = nullptr);

    void zeig(ProtokollGrid* grid, db::DataControl* dataCurr);
    // intRichtung: 0 downwards, 1 upwards.
    void Weitersuchen(ProtokollGrid* grdGrid, db::DataControl* dataCurr, int intRichtung);
    void Ersetzen(ProtokollGrid* grdGrid, db::DataControl* dataCurr);

    // Asked before a replacement changes the grid; false refuses it (the
    // protocol window checks its right to change the protocol here).
    std::function<bool()> darfErsetzen;

    QLabel* lblSuchen;
    QLineEdit* txtSuchen;
    QLabel* lblErsetzen;
    QLineEdit* txtErsetzen;
    QLabel* Label1;
    QComboBox* cmbRichtung;
    QCheckBox* chkGrossKlein;
    QPushButton* cmdSuchen;
    QPushButton* cmdErsetzen;
    QPushButton* cmdAbbruch;

public slots:
    void cmdSuchen_Click();
    void cmdErsetzen_Click();
    void cmdAbbruch_Click();
    void Form_Activate();
    void txtSuchen_KeyUp();
    void txtErsetzen_KeyUp();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the row being edited could not be written (nothing searched).
    bool SearchInGrid();

    ProtokollGrid* Grid = nullptr;
    db::DataControl* DataCurr = nullptr;
};
