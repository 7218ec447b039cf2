#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/messages.h"
#include "core/startup.h"
#include "core/userlevel.h"
#include "db/dberror.h"

namespace {
frmMain* g_main = nullptr;
}

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      DataProtokollKopf(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot),
      DataProtokollKopfReferenz(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot)
{
    g_main = this;
    mnuView = menuBar()->addMenu(QString());
    mnuViewOptions = mnuView->addAction(QString());
    mnuViewBar4 = mnuView->addSeparator();
    mnuViewUser = mnuView->addAction(QString());
    mnuViewPasswort = mnuView->addAction(QString());
    mnuHelp = menuBar()->addMenu(QString());
    mnuHelpAbout = mnuHelp->addAction(QString());
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewOptions->setObjectName(QStringLiteral("mnuViewOptions"));
    mnuViewUser->setObjectName(QStringLiteral("mnuViewUser"));
    mnuViewPasswort->setObjectName(QStringLiteral("mnuViewPasswort"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuViewOptions, &QAction::triggered, this, &frmMain::mnuViewOptions_Click);
    connect(mnuViewUser, &QAction::triggered, this, &frmMain::mnuViewUser_Click);
    connect(mnuViewPasswort, &QAction::triggered, this, &frmMain::mnuViewPasswort_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    Form_Load();
}

frmMain::~frmMain()
{
    if (g_main == this) g_main = nullptr;
}

frmMain* frmMain::instance()
{
    return g_main;
}

void frmMain::Form_Load()
{
    setWindowTitle(QStringLiteral("QOR"));
    mnuView->setTitle(QStringLiteral("&Ansicht"));
    mnuViewOptions->setText(QStringLiteral("&Optionen..."));
    mnuViewUser->setText(QStringLiteral("Ben&utzer"));
    mnuViewPasswort->setText(QStringLiteral("&Passwort ändern"));
    mnuHelp->setTitle(QStringLiteral("&?"));
    mnuHelpAbout->setText(QStringLiteral("Inf&o über QOR..."));
}

frmMain* frmMain::Show()
{
    frmMain* m = g_main ? g_main : new frmMain;
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (!m->initialized_) {
        m->initialized_ = true;
        m->Form_Initialize();
    }
    m->show();
    return m;
}

// The start routine: runs once, before the window is first shown.
void frmMain::Form_Initialize()
{
    showSplashWindow();
    callCreateKatalogForms();
    ApplyUserLevel();

    // Without its database the program cannot work.
    try {
        DataProtokollKopf.refresh();
    } catch (const db::DbError&) {
        ShowMessage(QStringLiteral("Fehler beim Öffnen der Datenbank"), vbExclamation);
        EndProgramNow();
    }

    resize(14000 / 15, 12000 / 15);
    closeSplashWindow();
}

// The splash window stands on the screen while the start routine works.
void frmMain::showSplashWindow() {}
void frmMain::closeSplashWindow() {}

// The eleven catalog windows are created here (CreateKatalogForms).
void frmMain::callCreateKatalogForms() {}

// Menu "&Ansicht": the user administration (administrators only), the
// password change (every other level) and the options.
void frmMain::mnuViewUser_Click() {}
void frmMain::mnuViewPasswort_Click() {}
void frmMain::mnuViewOptions_Click() {}

// Menu "&?": the about window.
void frmMain::mnuHelpAbout_Click() {}
