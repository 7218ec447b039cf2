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
        // Logged in without the dialog (UserName set by the caller): the
        // logged-in user is the one user of that name as he is when the
        // dialog opens, and "&OK" writes onto him only while he still holds
        // what was read here. Logged in through the dialog, "&OK" takes the
        // user the login read (frmLogin::Angemeldet).
        benutzer_ = benutzer::Gelesen{};
        angetroffen_ = benutzer::Ergebnis::Geschrieben;
        if (!frmLogin::angemeldetBekannt(*DataUser.database()))
            angetroffen_ = benutzer::einziger(*DataUser.database(), frmLogin::UserName, benutzer_);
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

// The password goes to the logged-in user as the login read him (his row,
// name, password hash and level, as this program's own writes left them),
// never to a row found by his name alone: another program may have
// deleted, renamed or changed him, put another user in his row, or given
// another user his name in other case, meanwhile. Then he is no longer the
// user the login let in, and has to log in again. The write checks it all
// inside its transaction.
void frmPasswort::changePassword()
{
    db::Database& db = *DataUser.database();
    const bool anmeldung = frmLogin::angemeldetBekannt(db);
    const benutzer::Gelesen wer = anmeldung ? frmLogin::Angemeldet : benutzer_;
    benutzer::Ergebnis e = angetroffen_;
    benutzer::Gelesen jetzt;
    if (e == benutzer::Ergebnis::Geschrieben) e = benutzer::passwortSetzen(db, wer, hashPassword(txtPasswort->text()), &jetzt);
    if (e != benutzer::Ergebnis::Geschrieben) {
        const QString namen = e == benutzer::Ergebnis::Mehrdeutig ? benutzer::namenListe(db, frmLogin::UserName) : QString();
        ShowMessage(textPasswortNichtGeaendert(e, frmLogin::UserName, namen), vbExclamation);
        return;
    }
    // His own change: the logged-in user as it left him.
    if (anmeldung) frmLogin::Angemeldet = jetzt;
    ShowMessage(QStringLiteral("Ihr Passwort wurde geändert"), vbExclamation);
}

QString textPasswortNichtGeaendert(benutzer::Ergebnis e, const QString& name, const QString& namen)
{
    switch (e) {
    case benutzer::Ergebnis::Mehrdeutig:
        return db::textWithNumber(
            benutzer::fehlernummer(e),
            QStringLiteral("Fehler beim Ändern Ihres Passwortes. Den Namen '%1', mit dem Sie angemeldet sind, tragen mehrere "
                           "Benutzer: %2. Es ist nicht zu erkennen, welcher davon Sie sind. Es wurde nichts gespeichert. "
                           "Wenden Sie sich an Ihren Administrator: Er muss die übrigen Benutzer dieses Namens umbenennen.")
                .arg(name, namen));
    case benutzer::Ergebnis::Geaendert:
        return db::textWithNumber(
            benutzer::fehlernummer(e),
            QStringLiteral("Fehler beim Ändern Ihres Passwortes. Der Benutzer '%1' wurde inzwischen von einem anderen "
                           "Programm geändert. Es wurde nichts gespeichert. Sie sind noch als der Benutzer angemeldet, wie "
                           "er bei Ihrer Anmeldung gespeichert war: Beenden Sie QOR und melden Sie sich neu an; danach "
                           "können Sie Ihr Passwort ändern. Gelingt die Anmeldung nicht, wenden Sie sich an Ihren "
                           "Administrator.")
                .arg(name));
    default: break;
    }
    return db::textWithNumber(db::errRecordDeleted,
                              QStringLiteral("Fehler beim Ändern Ihres Passwortes. Den Benutzer '%1' gibt es nicht mehr: "
                                             "ein anderes Programm hat ihn inzwischen gelöscht oder umbenannt. Es wurde "
                                             "nichts gespeichert. Wenden Sie sich an Ihren Administrator, beenden Sie QOR "
                                             "und melden Sie sich neu an")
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
