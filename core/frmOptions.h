// The options dialog: the list columns and their order, the group changes
// and the sort fields of the order print, and the paper format. One window
// for the whole run, created on first use; OK and Abbrechen hide it (it keeps
// its tab), its close box closes it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

#include "core/options.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class frmOptions : public QDialog {
    Q_OBJECT

public:
    // Fills the option variables from the logged-in user's stored options.
    static void LadeOptionen();
    // Shows the dialog modally, filled from the option variables. True only
    // when it was closed with "&OK"; then the variables are changed and stored.
    static bool OptionsUpdated(QWidget* owner = nullptr);
    // Takes back the last "&OK": the option variables and the stored options
    // as they were before it. For the caller that cannot show the new
    // choice (the main window's list cannot be read).
    static void OkZuruecknehmen();
    // The window while it exists (for tests and the caller).
    static frmOptions* instance();

    QTabWidget* tbsOptions;
    QWidget* picOptions[4];
    QCheckBox* chkSpalten[19] = {};   // 1..18, the field numbers
    QListWidget* lstSpalten;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QCheckBox* chkKopfwechsel[6];
    QCheckBox* chkAuftragsortierung[12];
    QTreeWidget* lvAuftragsortierung;
    QPushButton* cmdAuftragsortierungUp;
    QPushButton* cmdAuftragsortierungDown;
    QRadioButton* optDruckFormat[3] = {};   // 1 Hochformat, 2 Querformat
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The chosen columns in list order, entries 1..n (element 0 unused).
    QVector<int> intSpalten;
    // "Ok" after "&OK", "Cancel" otherwise.
    QString Tag;

    // The sort list's field names in list order.
    QStringList sortKeys() const;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdAuftragsortierungUp_Click();
    void cmdAuftragsortierungDown_Click();
    void reject() override;   // Esc acts as "&Abbrechen"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmOptions(QWidget* parent);
    void Form_Load();
    void fillFromOptions();
    void chkSpalten_Click(int index);
    void chkAuftragsortierung_Click(int index);
    void moveSortItem(int step);
    void UebernehmeOptionen();
    void SpeichereOptionen();

    bool closedByBox_ = false;
    static QPointer<frmOptions> instance_;
    static options::Stand vorOk_;
};
