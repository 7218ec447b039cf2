// The password change of the logged-in user (every level but the
// administrator, who keeps passwords in the user administration). The new
// password is stored as a salted hash, in the row of the logged-in user as
// the login read him, while he still holds what was read (or what this
// program's own writes left there) and no other user holds his name.
#pragma once

#include <QDialog>
#include <QString>

#include "core/benutzer.h"
#include "db/datacontrol.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The message when the password was not stored: the logged-in user name
// is gone (Weg), holds other values (Geaendert), or is held by several
// users (Mehrdeutig; namen lists them).
QString textPasswortNichtGeaendert(benutzer::Ergebnis e, const QString& name, const QString& namen = QString());

class frmPasswort : public QDialog {
    Q_OBJECT

public:
    explicit frmPasswort(QWidget* parent = nullptr);

    // Opens the dialog modally once what it reads (the size of the password
    // field) has been read; when the database cannot give it, that is said
    // once and the dialog does not open.
    static void zeig(QWidget* owner);

    QLabel* lblLabels[2];
    QLineEdit* txtPasswort;
    QLineEdit* txtConfirm;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    db::DataControl DataUser;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override;   // Esc and the close box act as "&Abbrechen"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Reads the field size; false when that failed (said once).
    bool Form_Activate();
    bool txtPasswort_KeyPress(int key);
    bool txtConfirm_KeyPress(int key);
    void changePassword();

    bool gelesen_ = false;   // read just before it was shown
    // Without a login through the dialog: the logged-in user as read when
    // the dialog opened, and whether he was found then (Weg: no user holds
    // his name; Mehrdeutig: several do).
    benutzer::Gelesen benutzer_;
    benutzer::Ergebnis angetroffen_ = benutzer::Ergebnis::Weg;
};
