// The table-name dialog: asks for another name when the export table of the
// selected-entries list is taken or not allowed. It is hidden, not destroyed,
// when it closes, so it keeps the name last typed.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmTabellenName : public QDialog {
    Q_OBJECT
public:
    static frmTabellenName& instance();
    // Shows the dialog modally; true when a name that is not blank was confirmed.
    static bool NameValid();
    // Replaces the modal loop (tests): the runner gets the shown dialog.
    static void setRunner(std::function<void(frmTabellenName&)> runner);

    QString Tag;
    QLabel* Label1;
    QLineEdit* txtName;
    QPushButton* cmdOk;
    QPushButton* cmdAbbruch;

    void cmdOk_Click();
    void cmdAbbruch_Click();

private:
    frmTabellenName();
};
