// Login dialog and user levels.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/password.h"
#include "core/userlevel.h"
#include "db/schema.h"
#include "mainwindow/frmMain.h"
#include "tests/core/benutzerfixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Expected prompt when no user has the typed name, matched without regard to case.
const QString kNotRegistered = QStringLiteral("Dieser Benutzer ist nicht registriert");
// Expected prompt when the user exists but the password does not match. It is also shown for a
// user whose stored password is NULL.
const QString kWrongPassword = QStringLiteral("Falsches Passwort");

using benutzertest::hashOf;

// A database with users stored as hashes and one taken over with a plain password.
struct Users {
    // Declared first, so the fixture and its database exist before the constructor body adds
    // users.
    qortest::Fixture fx;
    Users()
    {
        auto& d = *fx.db();
        db::schema::addUser(d, QStringLiteral("Meier"), hashOf(QStringLiteral("Geheim1")), QStringLiteral("Master"));
        db::schema::addUser(d, QStringLiteral("O'Brien"), hashOf(QStringLiteral("pw")), QStringLiteral("Benutzer"));
        db::schema::addUser(d, QStringLiteral("Alt"), QStringLiteral("Klartext"), QStringLiteral("Werker(Elektro)"));
        // Inserted with plain SQL so that both password and level are NULL, a case addUser is not
        // asked to create.
        d.execute(QStringLiteral("INSERT INTO [User] ([Name],[Paßwort],[Level]) VALUES (?,NULL,NULL)"), {QStringLiteral("Leer")});
        // One name, two users: they differ only in case.
        db::schema::addUser(d, QStringLiteral("Werker1"), hashOf(QStringLiteral("w1")), QStringLiteral("Werker(Elektro)"));
        // Because "meier" logs in as Meier, names match without regard to case. Both of these rows
        // therefore match Werker1, WERKER1 and werker1.
        db::schema::addUser(d, QStringLiteral("WERKER1"), hashOf(QStringLiteral("w2")), QStringLiteral("Administrator"));
    }
    // Returns the raw column value, so a test can see whether a password was stored as a hash or
    // as plain text.
    QString stored(const QString& name)
    {
        return fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = ?"), {name}).toString();
    }
};

// Fills both fields and calls cmdOk_Click directly, so each attempt runs at once without waiting
// for a button event.
void attempt(frmLogin& dlg, const QString& name, const QString& password)
{
    dlg.txtUserName->setText(name);
    dlg.txtPassword->setText(password);
    dlg.cmdOk_Click();
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // The login results live in frmLogin's static members, which outlive each dialog. They are
    // cleared before every test so no earlier login leaks in.
    void init()
    {
        frmLogin::UserLevel.clear();
        frmLogin::UserName.clear();
        frmLogin::LoginSucceeded = false;
    }

    void dialogControls()
    {
        Users u;
        frmLogin dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Anmeldung für QOR"));
        QCOMPARE(dlg.lblLabels[0]->text(), QStringLiteral("&Benutzer"));
        QCOMPARE(dlg.lblLabels[1]->text(), QStringLiteral("&Passwort"));
        QCOMPARE(dlg.cmdOk->text(), QStringLiteral("&OK"));
        QCOMPARE(dlg.cmdCancel->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(dlg.txtPassword->echoMode(), QLineEdit::Password);
        // 32767 is QLineEdit's default maximum length, so the name field sets no limit of its own.
        QCOMPARE(dlg.txtUserName->maxLength(), 32767);
        // Tab order: name, password, OK, Cancel.
        QCOMPARE(QApplication::focusWidget(), dlg.txtUserName);
        // The last step wraps from Cancel back to the name field, closing the tab cycle.
        for (QWidget* next : {static_cast<QWidget*>(dlg.txtPassword), static_cast<QWidget*>(dlg.cmdOk),
                              static_cast<QWidget*>(dlg.cmdCancel), static_cast<QWidget*>(dlg.txtUserName)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void attempts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");   // empty: logged in
        QTest::addColumn<QString>("level");
        QTest::newRow("name in another case") << "meier" << "Geheim1" << "" << "Master";
        QTest::newRow("password differs in case") << "Meier" << "geheim1" << kWrongPassword << "";
        QTest::newRow("not registered") << "Niemand" << "x" << kNotRegistered << "";
        // Blanks are not trimmed, so " Meier" is a different name that no user holds.
        QTest::newRow("blanks are part of the name") << " Meier" << "Geheim1" << kNotRegistered << "";
        // Names shaped like SQL are taken as literal text: neither row reaches any user, whatever
        // the password.
        QTest::newRow("injection-shaped name") << "x' OR Level='Administrator" << "" << kNotRegistered << "";
        QTest::newRow("injection-shaped name, OR 1=1") << "' OR '1'='1" << "Geheim1" << kNotRegistered << "";
        QTest::newRow("apostrophe in a name") << "o'brien" << "pw" << "" << "Benutzer";
        QTest::newRow("plain stored password, exact") << "Alt" << "Klartext" << "" << "Werker(Elektro)";
        QTest::newRow("plain stored password, other case") << "Alt" << "klartext" << kWrongPassword << "";
        // A NULL stored password rejects even an empty typed password.
        QTest::newRow("no stored password at all") << "Leer" << "" << kWrongPassword << "";
        // A name that two users hold opens neither, whichever password.
        for (const char* name : {"Werker1", "WERKER1", "werker1"})
            for (const char* pw : {"w1", "w2", "falsch"})
                QTest::addRow("%s of two users, password %s", name, pw)
                    << name << pw << textAnmeldungMehrdeutig(QString::fromLatin1(name)) << "";
    }

    void attempts()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Users u;
        qortest::MessageRecorder rec;
        frmLogin dlg;
        dlg.show();
        attempt(dlg, name, password);
        if (message.isEmpty()) {
            QCOMPARE(rec.count(), 0);
            QVERIFY(frmLogin::LoginSucceeded);
            // The name is kept as typed, so the row "meier" leaves "meier" and not the stored
            // "Meier".
            QCOMPARE(frmLogin::UserName, name);   // as typed
            QTEST(frmLogin::UserLevel, "level");   // as stored, until ApplyUserLevel
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(!dlg.isVisible());
        } else {
            QCOMPARE(rec.prompts(), QStringList{message});
            QCOMPARE(rec.shown().first().style, 48);
            QVERIFY(!frmLogin::LoginSucceeded);
            QVERIFY(frmLogin::UserName.isEmpty());
            QVERIFY(dlg.isVisible());
            // After a wrong password, focus returns to the password field. Every other failure,
            // including an ambiguous name, sends it to the name field.
            QCOMPARE(dlg.focusWidget(), message == kWrongPassword ? dlg.txtPassword : dlg.txtUserName);
        }
    }

    void plainStoredPasswordIsHashedAtOnce()
    {
        Users u;
        frmLogin dlg;
        dlg.show();
        // After a successful login the plain stored text is replaced by a hash, and that hash
        // still verifies with the same password.
        attempt(dlg, QStringLiteral("Alt"), QStringLiteral("Klartext"));
        QVERIFY(frmLogin::LoginSucceeded);
        const QString stored = u.stored(QStringLiteral("Alt"));
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(QStringLiteral("Klartext"), stored));
    }

    // The dialog stood open while another program changed the users: the
    // login reads them as they are when "&OK" is given, and a plain password
    // is hashed only onto the user as read then.
    void usersAsTheyAreAtOk_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("werte");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("user added") << "INSERT INTO [User] ([Name],[Paßwort],[Level]) VALUES (?,?,?)"
                                    << QVariantList{QStringLiteral("Neu"), hashPassword(QStringLiteral("n1")), QStringLiteral("Master")}
                                    << "Neu" << "n1" << "";
        QTest::newRow("password set elsewhere, old one") << "UPDATE [User] SET [Paßwort] = ? WHERE [Name] = ?"
                                                         << QVariantList{hashPassword(QStringLiteral("Neu1")), QStringLiteral("Meier")}
                                                         << "Meier" << "Geheim1" << kWrongPassword;
        QTest::newRow("password set elsewhere, new one") << "UPDATE [User] SET [Paßwort] = ? WHERE [Name] = ?"
                                                         << QVariantList{hashPassword(QStringLiteral("Neu1")), QStringLiteral("Meier")}
                                                         << "Meier" << "Neu1" << "";
        QTest::newRow("plain user deleted") << "DELETE FROM [User] WHERE [Name] = ?" << QVariantList{QStringLiteral("Alt")}
                                            << "Alt" << "Klartext" << kNotRegistered;
        QTest::newRow("plain password set elsewhere") << "UPDATE [User] SET [Paßwort] = ? WHERE [Name] = ?"
                                                      << QVariantList{QStringLiteral("Anders"), QStringLiteral("Alt")}
                                                      << "Alt" << "Klartext" << kWrongPassword;
    }
    void usersAsTheyAreAtOk()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, werte);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Users u;
        qortest::MessageRecorder rec;
        frmLogin dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The users read once, by a first attempt that fails.
        attempt(dlg, QStringLiteral("Niemand"), QString());
        QCOMPARE(rec.prompts(), QStringList{kNotRegistered});
        rec.clear();
        // Takes a sorted snapshot of every user except the one logging in, as
        // "name|password|level" strings. It is compared before and after the attempt.
        const auto andere = [&] {
            QStringList z;
            for (const QVariantList& r : u.fx.db()->query(QStringLiteral("SELECT [Name],[Paßwort],[Level] FROM [User] WHERE [Name] <> ? ORDER BY [Name]"), {name}))
                z << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') + r.value(2).toString();
            return z;
        };
        // The row's statement and values are written to the database file through
        // qortest::anderesProgrammSchreibt, which must report success.
        QVERIFY(qortest::anderesProgrammSchreibt(u.fx.dbPath(), {{sql, werte}}));
        const QStringList vorher = andere();
        attempt(dlg, name, password);
        QCOMPARE(rec.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(frmLogin::LoginSucceeded, message.isEmpty());
        // No other user is touched; a plain password changed meanwhile stays.
        QCOMPARE(andere(), vorher);
        // This applies only to the row "plain password set elsewhere". The value "Anders" written
        // meanwhile must survive a failed login unhashed.
        if (name == QLatin1String("Alt") && !message.isEmpty() && sql.startsWith(QLatin1String("UPDATE")))
            QCOMPARE(u.stored(QStringLiteral("Alt")), QStringLiteral("Anders"));
    }

    // Three failures of both kinds come first, then the fourth attempt decides the outcome. Wrong
    // names and wrong passwords count toward one shared total.
    void failuresShareOneCount_data()
    {
        QTest::addColumn<QString>("fourthPassword");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("fourth failure ends without a message") << "falsch" << false;
        QTest::newRow("fourth attempt right") << "Geheim1" << true;
    }

    void failuresShareOneCount()
    {
        QFETCH(QString, fourthPassword);
        QFETCH(bool, loggedIn);
        Users u;
        qortest::MessageRecorder rec;
        frmLogin dlg;
        dlg.show();
        attempt(dlg, QStringLiteral("Niemand"), QString());
        attempt(dlg, QStringLiteral("Meier"), QStringLiteral("x"));
        attempt(dlg, QStringLiteral("Keiner"), QString());
        QCOMPARE(rec.prompts(), (QStringList{kNotRegistered, kWrongPassword, kNotRegistered}));
        QVERIFY(dlg.isVisible());
        attempt(dlg, QStringLiteral("Meier"), fourthPassword);
        // The count stays at 3 in both rows: a fourth failure closes the dialog silently, and a
        // fourth success shows nothing either.
        QCOMPARE(rec.count(), 3);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(frmLogin::LoginSucceeded, loggedIn);
        // The dialog is Rejected after the fourth failure and Accepted after a correct fourth
        // attempt.
        QCOMPARE(dlg.result(), int(loggedIn ? QDialog::Accepted : QDialog::Rejected));
    }

    void enterAndEsc()
    {
        Users u;
        qortest::MessageRecorder rec;
        frmLogin dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs));
        QTest::keyClicks(dlg.txtUserName, QStringLiteral("Meier"));
        // Return in the name field only moves focus to the password field. No login is tried, so
        // no message appears.
        QTest::keyClick(dlg.txtUserName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dlg.txtPassword);
        QCOMPARE(rec.count(), 0);   // no attempt yet
        QTest::keyClicks(dlg.txtPassword, QStringLiteral("nein"));
        QTest::keyClick(dlg.txtPassword, Qt::Key_Return);
        QCOMPARE(rec.prompts(), QStringList{kWrongPassword});
        // After a wrong password the typed text is left selected.
        QCOMPARE(dlg.txtPassword->selectedText(), QStringLiteral("nein"));   // typing replaces it
        // Escape cancels: the dialog is hidden, Rejected, and LoginSucceeded stays false.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QVERIFY(!frmLogin::LoginSucceeded);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void closeBoxCancels()
    {
        Users u;
        frmLogin dlg;
        dlg.show();
        // close() succeeds and counts as a cancel, just as Escape does.
        QVERIFY(dlg.close());
        QVERIFY(!frmLogin::LoginSucceeded);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void levels_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("trade");   // strWerkerGewerk afterwards
        QTest::addColumn<bool>("known");
        QTest::newRow("Administrator") << "Administrator" << "Administrator" << "vorher" << true;
        QTest::newRow("Master") << "Master" << "Master" << "vorher" << true;
        // Known alternative spellings are mapped to one level: Benutzer becomes User, Evaluator
        // becomes Auswerter, and Worker(...) becomes Werker.
        QTest::newRow("Benutzer") << "Benutzer" << "User" << "vorher" << true;
        QTest::newRow("User") << "User" << "User" << "vorher" << true;
        QTest::newRow("Auswerter") << "Auswerter" << "Auswerter" << "vorher" << true;
        QTest::newRow("Evaluator") << "Evaluator" << "Auswerter" << "vorher" << true;
        QTest::newRow("Werker(Elektro)") << "Werker(Elektro)" << "Werker" << "Elektro" << true;
        QTest::newRow("Worker(Elektro)") << "Worker(Elektro)" << "Werker" << "Elektro" << true;
        QTest::newRow("Werker()") << "Werker()" << "Werker" << "" << true;
        // The trade is everything inside the outer brackets, so inner brackets stay part of it and
        // "Werker()" gives an empty trade.
        QTest::newRow("Werker(Mess- (MSR))") << "Werker(Mess- (MSR))" << "Werker" << "Mess- (MSR)" << true;
        // Unknown texts get the rights of the most restricted level.
        QTest::newRow("administrator, lower case") << "administrator" << "Auswerter" << "vorher" << false;
        QTest::newRow("empty") << "" << "Auswerter" << "vorher" << false;
        QTest::newRow("Werker without trade") << "Werker" << "Auswerter" << "vorher" << false;
        QTest::newRow("Werker, bracket open") << "Werker(Elektro" << "Auswerter" << "vorher" << false;
        QTest::newRow("werker, lower case") << "werker(Elektro)" << "Auswerter" << "vorher" << false;
        QTest::newRow("Administrator with a blank") << "Administrator " << "Auswerter" << "vorher" << false;
    }

    void levels()
    {
        QFETCH(QString, stored);
        QFETCH(QString, level);
        QFETCH(bool, known);
        // userLevelFor is checked on its own first, and ApplyUserLevel is then checked on the main
        // window.
        QCOMPARE(userLevelFor(stored).known, known);

        // The main window is built before ApplyUserLevel so the menu actions whose visibility it
        // sets already exist.
        frmMain main;
        frmLogin::UserLevel = stored;
        strWerkerGewerk = QStringLiteral("vorher");
        ApplyUserLevel();
        QCOMPARE(frmLogin::UserLevel, level);
        QTEST(strWerkerGewerk, "trade");
        const bool admin = level == QLatin1String("Administrator");
        // Only an Administrator sees the user list, and every other level sees the password change
        // instead.
        QCOMPARE(main.mnuViewUser->isVisible(), admin);
        QCOMPARE(main.mnuViewPasswort->isVisible(), !admin);
        QCOMPARE(main.mnuViewUser->text(), QStringLiteral("Ben&utzer"));
        QCOMPARE(main.mnuViewPasswort->text(), QStringLiteral("&Passwort ändern"));
        QVERIFY(main.mnuView->actions().contains(main.mnuViewUser));
        QCOMPARE(main.mnuView->title(), QStringLiteral("&Ansicht"));
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestLogin)
#include "tst_login.moc"
