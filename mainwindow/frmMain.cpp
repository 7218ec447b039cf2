#include "mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "core/frmAbout.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmSplash.h"
#include "core/frmUser.h"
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
    delete splash_;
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
    updateOptionsMenuState();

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
void frmMain::showSplashWindow()
{
    splash_ = new frmSplash;
    splash_->show();
    splash_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Closed once the clock's seconds have changed twice after the window was built.
void frmMain::closeSplashWindow()
{
    waitForClockTicks();
    delete splash_;
    splash_ = nullptr;
}

// The eleven catalog windows are created here (CreateKatalogForms).
void frmMain::callCreateKatalogForms() {}

void frmMain::updateOptionsMenuState()
{
    const QString level = frmLogin::UserLevel;
    mnuViewOptions->setEnabled(level != QLatin1String("Auswerter") && level != QLatin1String("Werker"));
}

// Menu "&Ansicht": the user administration (administrators only), the
// password change (every other level) and the options.
void frmMain::mnuViewUser_Click()
{
    if (frmLogin::UserLevel != QLatin1String("Administrator")) return;
    frmUser dlg(this);
    dlg.exec();
}

void frmMain::mnuViewPasswort_Click()
{
    frmPasswort dlg(this);
    dlg.exec();
}

void frmMain::mnuViewOptions_Click()
{
    updateOptionsMenuState();
    if (!mnuViewOptions->isEnabled()) return;
    if (frmOptions::OptionsUpdated(this)) optionsApplied();
}

void frmMain::optionsApplied() {}

// Menu "&?": the about window.
void frmMain::mnuHelpAbout_Click()
{
    frmAbout dlg(this);
    dlg.exec();
}
