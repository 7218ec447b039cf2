// The login dialog. Its public variables hold the logged-in user for the
// whole run, also after its window has been closed.
#pragma once

#include <QDialog>
#include <QString>
#include <exception>

#include "core/benutzer.h"
#include "db/datacontrol.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The refusal of a typed name that several users hold, differing only in
// case: it names the name as typed.
QString textAnmeldungMehrdeutig(const QString& name);

class frmLogin : public QDialog {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);

    // The logged-in user.
    static QString UserLevel;       // stored level text; one of the five level names after ApplyUserLevel
    static QString UserName;        // the name as typed in the dialog
    static bool LoginSucceeded;
    // The user the login let in, as it read him: his row, his name exactly
    // as stored, his password hash and his stored level; this program's own
    // writes onto his row (the password change, his own row in the user
    // administration) keep it up to date. A write onto one's own row goes
    // only to this row, while it holds this: another program may have
    // deleted him and written another user under his name (even into his
    // row), renamed him, or changed his level or password, and then he has
    // to log in again. Empty when nobody logged in through the dialog (or
    // UserName was set without it).
    static benutzer::Gelesen Angemeldet;
    // Whether Angemeldet is the logged-in user UserName in that database:
    // the dialog let him in there.
    static bool angemeldetBekannt(db::Database& db);

    // Failed attempts of this dialog, names and passwords together.
    int intFehlversuche = 0;

    QLabel* lblLabels[2];
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    db::DataControl DataUser;

    // An error of the database while checking a login is said, and the
    // dialog stays for another try; any other error ends the dialog, and
    // the caller raises it again once the dialog is gone.
    void rethrowError();

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override;   // Esc and the close box act as "&Abbrechen"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void txtUserName_GotFocus();
    void txtPassword_GotFocus();
    bool txtUserName_KeyPress(int key);
    bool txtPassword_KeyPress(int key);
    bool passwordMatches(db::Recordset& rs, const QString& typed);
    void failed(const QString& message, QLineEdit* focusBox);

    void checkLogin();

    bool activated_ = false;
    static QString angemeldetIn_;   // the database the login read Angemeldet from
    std::exception_ptr error_;
};
