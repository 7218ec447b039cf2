#include "core/frmPasswort.h"

#include <QEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/benutzer.h"
#include "core/dialoglayout.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/database.h"
#include "db/dberror.h"

namespace {
const QString kPasswort = QStringLiteral("Paßwort");
}

frmPasswort::frmPasswort(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      DataUser(QStringLiteral("User"), db::RecordsetType::Dynaset)
{
    setObjectName(QStringLiteral("frmPasswort"));
    lblLabels[0] = new QLabel(this);
    lblLabels[1] = new QLabel(this);
    txtPasswort = new QLineEdit(this);
    txtConfirm = new QLineEdit(this);
    txtPasswort->setObjectName(QStringLiteral("txtPasswort"));
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    cmdOk = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    for (QLineEdit* box : {txtPasswort, txtConfirm}) {
        maskPasswordBox(box);
        box->installEventFilter(this);
    }
    layoutTwoBoxDialog(this, lblLabels, txtPasswort, txtConfirm, cmdOk, cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &frmPasswort::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPasswort::cmdCancel_Click);
    Form_Load();
    txtPasswort->setFocus();
}

void frmPasswort::Form_Load()
{
    setWindowTitle(QStringLiteral("Passwort ändern"));
    lblLabels[0]->setText(QStringLiteral("&Neues Passwort"));
    lblLabels[1]->setText(QStringLiteral("&Bestätigung"));
    cmdOk->setText(QStringLiteral("&OK"));
    cmdCancel->setText(QStringLiteral("&Abbrechen"));
}

void frmPasswort::zeig(QWidget* owner)
{
    frmPasswort dlg(owner);
    if (!dlg.Form_Activate()) return;
    dlg.gelesen_ = true;
    dlg.exec();
}

void frmPasswort::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !std::exchange(gelesen_, false)) Form_Activate();
}

bool frmPasswort::Form_Activate()
{
    try {
        const int size = DataUser.recordset().fieldSize(kPasswort);
        if (size > 0) {
            txtPasswort->setMaxLength(size);
            txtConfirm->setMaxLength(size);
        }
        return true;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(textStartError(e.number, e.description, Vorhaben::Lesen), vbCritical);
        return false;
    }
}

bool frmPasswort::txtPasswort_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    txtConfirm->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmPasswort::txtConfirm_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    cmdOk_Click();
    return true;
}

bool frmPasswort::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtPasswort) return txtPasswort_KeyPress(key);
        if (watched == txtConfirm) return txtConfirm_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

void frmPasswort::cmdOk_Click()
{
    if (txtPasswort->text() != txtConfirm->text()) {
        ShowMessage(QStringLiteral("Die 'Bestätigung' entspricht nicht der ersten Eingabe des Passwortes"), vbExclamation);
        return;
    }
    try {
        changePassword();
    } catch (...) {
        // Nothing was written: the dialog stays open with both texts, so that
        // "&OK" can be given again once the database is free.
        const CurrentError e = currentError();
        ShowMessage(QStringLiteral("Fehler beim Ändern Ihres Passwortes") + QStringLiteral(". ") +
                        textStartError(e.number, e.description),
                    vbExclamation);
        return;
    }
    accept();
}

// The password goes to the user of the logged-in name as the table holds
// him now, never to a row read earlier: another program may have deleted
// or renamed him, or put another user in his row, meanwhile.
void frmPasswort::changePassword()
{
    const QString hash = hashPassword(txtPasswort->text());
    if (benutzer::passwortSetzen(*DataUser.database(), frmLogin::UserName, hash) != benutzer::Ergebnis::Geschrieben) {
        ShowMessage(textPasswortNichtGeaendert(frmLogin::UserName), vbExclamation);
        return;
    }
    ShowMessage(QStringLiteral("Ihr Passwort wurde geändert"), vbExclamation);
}

QString textPasswortNichtGeaendert(const QString& name)
{
    return db::textWithNumber(db::errRecordDeleted,
                              QStringLiteral("Fehler beim Ändern Ihres Passwortes. Den Benutzer '%1' gibt es nicht mehr: "
                                             "ein anderes Programm hat ihn inzwischen gelöscht oder umbenannt. Es wurde "
                                             "nichts gespeichert. Wenden Sie sich an Ihren Administrator")
                                  .arg(name));
}

void frmPasswort::cmdCancel_Click()
{
    QDialog::reject();
}

void frmPasswort::reject()
{
    cmdCancel_Click();
}
