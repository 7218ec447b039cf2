// The main window: the explorer over the plant structure and the place from
// which every other window is reached. There is one, created by the start
// procedure after a successful login.
#pragma once

#include <QMainWindow>

#include "db/datacontrol.h"

class QAction;
class QMenu;
class frmSplash;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window; nullptr while there is none.
    static frmMain* instance();

    // Creates the main window when there is none, runs its start routine and
    // shows it. Ends the program when the database cannot be opened; any
    // other error of the start routine reaches the caller.
    static frmMain* Show();

    // View mode: 0 structure view, 1 to 3 the search views.
    int mainMode = 0;

    // The plant table: the working record set of the tree and list operations,
    // and a second control for look-ups, whose users set its record source.
    db::DataControl DataProtokollKopf;
    db::DataControl DataProtokollKopfReferenz;

    QMenu* mnuView;
    QAction* mnuViewOptions;
    QAction* mnuViewBar4;
    QAction* mnuViewUser;
    QAction* mnuViewPasswort;
    QMenu* mnuHelp;
    QAction* mnuHelpAbout;

    // "&Optionen..." is not for the levels "Auswerter" and "Werker".
    void updateOptionsMenuState();

public slots:
    void mnuViewUser_Click();
    void mnuViewPasswort_Click();
    void mnuViewOptions_Click();
    void mnuHelpAbout_Click();

protected:
    // Called after the options dialog was closed with OK: brings the search
    // filters and the list columns up to date with the new options.
    virtual void optionsApplied();

private:
    void Form_Load();
    void Form_Initialize();
    void showSplashWindow();
    void callCreateKatalogForms();
    void closeSplashWindow();

    bool initialized_ = false;
    frmSplash* splash_ = nullptr;
};
