// The statistics of selected entries: one line per component of the main
// window's selection with the measures A to F and their ratios, a sum line,
// a view menu that hides and shows column groups (keeping their widths), a
// header click that sorts, and the two exports. The run is
// statistik::StatistikAusgewaehlt.
#pragma once

#include <QDialog>

#include "statistics/statistikmodell.h"

class QAction;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;

class frmStatistik : public QDialog {
    Q_OBJECT
public:
    explicit frmStatistik(QWidget* parent = nullptr);
    static void zeig();

    QLineEdit *txtJahr, *txtWocheVon, *txtWocheBis;
    QPushButton *cmdAuswerten, *cmdExportieren, *cmdExportierenExcel;
    QTableView* lvStatistik;
    statistik::StatistikModell modell;
    QMenuBar* menu;
    QAction *mnuAnsichtPfade, *mnuAnsichtSummen, *mnuAnsichtGeplant, *mnuAnsichtRueck, *mnuAnsichtZeit;
    // Per column the width it gets back when its group is shown again (pixels).
    QList<int> tags;

    void cmdAuswerten_Click();
    void cmdExportieren_Click();
    void cmdExportierenExcel_Click();
    // Flips the item's check mark and hides or shows its columns.
    void ansicht(QAction* item);
    void lvStatistik_ColumnClick(int column);

private:
    int sortSpalte_ = 0;
    Qt::SortOrder sortOrdnung_ = Qt::AscendingOrder;
};
