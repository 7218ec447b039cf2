// The welcome window: points to the documentation "QOR.PDF", opens it on
// request, and lets the user switch the window off for the future
// (setting "FirstTime" in the section "<user>\env\").
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class frmFirstTime : public QWidget {
    Q_OBJECT

public:
    // owner: the main window; the welcome window is its own top-level window,
    // shown in the middle of its owner.
    explicit frmFirstTime(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command1;   // "&Hilfe"
    QPushButton* Command2;   // "&Schließen"
    QCheckBox* chkHide;

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
};
