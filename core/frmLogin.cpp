#include "core/frmLogin.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/dialoglayout.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"

QString frmLogin::UserLevel;
QString frmLogin::UserName;
bool frmLogin::LoginSucceeded = false;
benutzer::Gelesen frmLogin::Angemeldet;
QString frmLogin::angemeldetIn_;

namespace {
const QString kPasswordField = QStringLiteral("Paßwort");
}

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      DataUser(QStringLiteral("User"), db::RecordsetType::Dynaset)
{
    setObjectName(QStringLiteral("frmLogin"));
    lblLabels[0] = new QLabel(this);
    lblLabels[1] = new QLabel(this);
    txtUserName = new QLineEdit(this);
    txtPassword = new QLineEdit(this);
    cmdOk = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    maskPasswordBox(txtPassword);
    layoutTwoBoxDialog(this, lblLabels, txtUserName, txtPassword, cmdOk, cmdCancel);

    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    Form_Load();
    txtUserName->setFocus();
}

void frmLogin::Form_Load()
{
    setWindowTitle(QStringLiteral("Anmeldung für QOR"));
    lblLabels[0]->setText(QStringLiteral("&Benutzer"));
    lblLabels[1]->setText(QStringLiteral("&Passwort"));
    cmdOk->setText(QStringLiteral("&OK"));
    cmdCancel->setText(QStringLiteral("&Abbrechen"));
}

void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void frmLogin::Form_Activate()
{
    LoginSucceeded = false;
    intFehlversuche = 0;
}

void frmLogin::txtUserName_GotFocus() { txtUserName->selectAll(); }
void frmLogin::txtPassword_GotFocus() { txtPassword->selectAll(); }

bool frmLogin::txtUserName_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    txtPassword->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmLogin::txtPassword_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    cmdOk_Click();
    return true;
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtUserName) txtUserName_GotFocus();
        if (watched == txtPassword) txtPassword_GotFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtUserName) return txtUserName_KeyPress(key);
        if (watched == txtPassword) return txtPassword_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::cmdCancel_Click()
{
    LoginSucceeded = false;
    QDialog::reject();
}

void frmLogin::reject()
{
    cmdCancel_Click();
}

void frmLogin::failed(const QString& message, QLineEdit* focusBox)
{
    // The fourth failure ends the login without a word.
    if (intFehlversuche > 2) {
        cmdCancel_Click();
        return;
    }
    ++intFehlversuche;
    ShowMessage(message, vbExclamation);
    focusBox->setFocus(Qt::OtherFocusReason);
    focusBox->selectAll();
}

bool frmLogin::passwordMatches(db::Recordset& rs, const QString& typed)
{
    const QVariant stored = rs.value(kPasswordField);
    if (db::isNull(stored)) return false;
    const QString s = stored.toString();
    if (isPasswordHash(s)) return verifyPassword(typed, s);
    // A password still stored as plain text (a database taken over from
    // elsewhere): it must match exactly, and is replaced by its hash at once.
    if (s != typed) return false;
    // Written only onto the user as read: another program may have renamed
    // him or given him another password since (nothing is written then).
    rs.setKeyFields({QStringLiteral("Name"), kPasswordField});
    rs.edit();
    rs.setValue(kPasswordField, hashPassword(typed));
    rs.update();
    return true;
}

void frmLogin::cmdOk_Click()
{
    try {
        checkLogin();
    } catch (const db::DbError& e) {
        // The users could not be read, or a plain password's hash not be
        // stored (another program holds the database, the disk is full):
        // said once, nothing stored, no failed attempt counted. The dialog
        // stays with what was typed, so that "&OK" can be given again. The
        // message says whether the users were not read or the hash not stored.
        const bool schrieb = DataUser.hasRecordset() && DataUser.recordset().editMode() != db::EditMode::None;
        DataUser.cancelPendingEdit();
        ShowMessage(textStartError(e.number(), e.description(), schrieb ? Vorhaben::Aendern : Vorhaben::Lesen),
                    vbCritical);
    } catch (...) {
        error_ = std::current_exception();
        LoginSucceeded = false;
        QDialog::reject();
    }
}

void frmLogin::rethrowError()
{
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void frmLogin::checkLogin()
{
    // The users as they are now: another program (or the administrator at
    // another place) may have changed them since the dialog opened.
    DataUser.refresh();
    db::Recordset& rs = DataUser.recordset();
    // The typed name is a bound value: quotes in it are just characters.
    const QString kriterium = QStringLiteral("[Name] = ?");
    const QString name = txtUserName->text();
    if (!rs.findFirst(kriterium, {name})) {
        failed(QStringLiteral("Dieser Benutzer ist nicht registriert"), txtUserName);
        return;
    }
    // Several users of that name, differing only in case (left by an old
    // database or another program): the name names none of them, and no
    // password opens one of them.
    if (rs.findNext(kriterium, {name})) {
        failed(textAnmeldungMehrdeutig(name), txtUserName);
        return;
    }
    rs.findFirst(kriterium, {name});
    if (!passwordMatches(rs, txtPassword->text())) {
        failed(QStringLiteral("Falsches Passwort"), txtPassword);
        return;
    }
    UserLevel = rs.text(QStringLiteral("Level"));
    UserName = txtUserName->text();
    Angemeldet = benutzer::Gelesen{rs.text(QStringLiteral("Name")), rs.value(kPasswordField), rs.value(QStringLiteral("Level")), 0, {}};
    // His row: the one of his name holding what was read (the password hash
    // is salted, no other user holds it), read with another user beside him.
    db::Database& db = *DataUser.database();
    for (const benutzer::Gelesen& g : benutzer::mitNamen(db, Angemeldet.name))
        if (g.name == Angemeldet.name && g.passwort == Angemeldet.passwort && g.level == Angemeldet.level) Angemeldet = g;
    angemeldetIn_ = db.path();
    LoginSucceeded = true;
    accept();
}

bool frmLogin::angemeldetBekannt(db::Database& db)
{
    return !Angemeldet.name.isEmpty() && angemeldetIn_ == db.path() &&
           db::foldKey(Angemeldet.name) == db::foldKey(UserName);
}

QString textAnmeldungMehrdeutig(const QString& name)
{
    return QStringLiteral("Den Namen '%1' tragen mehrere Benutzer, deren Namen sich nur in Groß- und Kleinschreibung "
                          "unterscheiden. QOR kann nicht erkennen, wer sich anmelden will, und meldet niemanden an. Bitte "
                          "wenden Sie sich an Ihren Administrator: Er muss die übrigen Benutzer dieses Namens umbenennen.")
        .arg(name);
}
