// User administration and password change.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/schema.h"
#include "mainwindow/frmMain.h"
#include "tests/core/benutzerfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace benutzertest;

// Each private slot is a Qt Test function, run in declaration order. A slot named X_data supplies
// the rows for X, which then runs once per row. cleanup runs after each function, and after each
// row of a data-driven one.
class TestUserAdmin : public QObject {
    Q_OBJECT

private slots:
    // Several tests write the static login name and level, and selfDemotion changes them through
    // the window. Clearing both keeps one test's login from carrying into the next.
    void cleanup()
    {
        frmLogin::UserName.clear();
        frmLogin::UserLevel.clear();
    }

    // Builds the window over the fixture's users and checks what it shows: title, columns, the
    // users in table order, each user's level in display form, five level choices and the name
    // limit of 50. It then checks that the stored password hashes appear nowhere in the window.
    void listShowsUsersButNoPassword()
    {
        Users u;
        frmUser w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Benutzer"));
        QCOMPARE(w.lvListView->columnCount(), 2);
        QCOMPARE(w.lvListView->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(w.lvListView->headerItem()->text(1), QStringLiteral("Status"));
        QCOMPARE(listed(w, 0), (QStringList{"Administrator", "Chef", "Meier", "Alt", "Fremd"}));
        // The Status column shows a level in its display form, not as stored. Meier's row holds
        // "User" and is shown as "Benutzer"; "Sonderlevel" is shown as it stands.
        QCOMPARE(listed(w, 1), (QStringList{"Administrator", "Administrator", "Benutzer", "Werker(Elektro)", "Sonderlevel"}));
        QCOMPARE(w.cmbLevel->count(), 5);
        // The longest name fits its column with room before the level column.
        const QFontMetrics fm(w.lvListView->font());
        // Two 'M' widths serve as the margin. With an 80-pixel name and 20-pixel "MM", column 0
        // must be at least 100 pixels wide.
        QVERIFY(fm.horizontalAdvance(QStringLiteral("Administrator")) + fm.horizontalAdvance(QStringLiteral("MM")) <=
                w.lvListView->columnWidth(0));
        QCOMPARE(w.txtName->maxLength(), 50);
        // The legend may hold the apostrophes either as HTML entities or as plain characters, so
        // either form is accepted.
        QVERIFY(w.lblLegende->text().contains(QStringLiteral("- &#x27;Massenänderung&#x27; von Stammdaten")) ||
                w.lblLegende->text().contains(QStringLiteral("- 'Massenänderung' von Stammdaten")));

        // Each user in turn: the password box stays empty and masked.
        const QStringList choices{"Administrator", "Administrator", "Benutzer", "Werker", ""};
        for (int i = 0; i < 5; ++i) {
            // Selecting an item fills the name box, empties the password box and sets the combo.
            // The order 0..4 puts Fremd right after Alt (Werker), so a combo that kept its old
            // value would show "Werker".
            w.lvListView->setCurrentItem(w.lvListView->topLevelItem(i));
            QCOMPARE(w.txtName->text(), listed(w, 0)[i]);
            QVERIFY(w.txtPasswort->text().isEmpty());
            QCOMPARE(w.txtPasswort->echoMode(), QLineEdit::Password);
            QCOMPARE(w.cmbLevel->currentText(), choices[i]);   // unknown level: no entry, never the previous one
        }
        // No stored value of the password column appears in any text of the window.
        for (const QWidget* child : w.findChildren<QWidget*>()) {
            QString text;
            if (auto* e = qobject_cast<const QLineEdit*>(child)) text = e->text();
            if (auto* l = qobject_cast<const QLabel*>(child)) text = l->text();
            QVERIFY(!text.contains(QLatin1String("$argon2")));
        }
        // The tree items are checked separately, because their text belongs to neither a QLineEdit
        // nor a QLabel.
        for (int c = 0; c < 2; ++c)
            for (const QString& t : listed(w, c)) QVERIFY(!t.contains(QLatin1String("$argon2")));
    }

    // Maps a stored level to the text shown and the combo index chosen. The English stored forms
    // are translated: "User" → "Benutzer", "Evaluator" → "Auswerter". Any worker level, whatever
    // its trade, selects entry 4. Matching is case-sensitive, so "master" stays as it is with
    // index -1, like the empty level.
    void storedLevels_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("choice");
        QTest::newRow("Benutzer") << "Benutzer" << "Benutzer" << 0;
        QTest::newRow("User") << "User" << "Benutzer" << 0;
        QTest::newRow("Master") << "Master" << "Master" << 1;
        QTest::newRow("Administrator") << "Administrator" << "Administrator" << 2;
        QTest::newRow("Evaluator") << "Evaluator" << "Auswerter" << 3;
        QTest::newRow("Worker(Elektro)") << "Worker(Elektro)" << "Werker(Elektro)" << 4;
        QTest::newRow("Werker(Mechanik)") << "Werker(Mechanik)" << "Werker(Mechanik)" << 4;
        QTest::newRow("master in lower case") << "master" << "master" << -1;
        QTest::newRow("empty") << "" << "" << -1;
    }

    // Each row checks storedLevelView's result. QTEST compares a value against the data column of
    // the same name.
    void storedLevels()
    {
        QFETCH(QString, stored);
        const StoredLevelView v = storedLevelView(stored);
        QTEST(v.shown, "shown");
        QTEST(v.choice, "choice");
    }

    // Rows for the new-user command. A name of blanks only counts as missing. The duplicate check
    // ignores case ("MEIER" and "ALT" clash) but does not trim, so " Meier" is a new name. A
    // worker's trade is asked until a non-blank answer comes, and it is stored trimmed inside
    // "Werker(...)". 31 characters are refused and 30 accepted.
    void neu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("trades");
        QTest::addColumn<QStringList>("messages");
        // Also serves as the flag for the checks after the click: an empty value means no row, no
        // hash and no list check.
        QTest::addColumn<QString>("stored");   // level of the new row; empty: no row added
        QTest::newRow("blank name") << "   " << "Master" << QStringList{} << QStringList{kNameMissing} << "";
        QTest::newRow("name in another case") << "MEIER" << "Master" << QStringList{} << QStringList{kDuplicate} << "";
        QTest::newRow("a worker's name in another case")
            << "ALT" << "Benutzer" << QStringList{} << QStringList{kDuplicate} << "";
        QTest::newRow("leading blank is another name") << " Meier" << "Master" << QStringList{} << QStringList{} << "Master";
        QTest::newRow("apostrophe") << "O'Brien" << "Auswerter" << QStringList{} << QStringList{} << "Auswerter";
        QTest::newRow("worker, trade asked again until given")
            << "Schmidt" << "Werker" << QStringList{"", "   ", "  Elektro  "} << QStringList{kTradeMissing, kTradeMissing}
            << "Werker(Elektro)";
        // The trade fits the trade field of the worker's repair orders (30).
        QTest::newRow("worker, trade too long for the orders")
            << "Schmidt" << "Werker" << QStringList{QString(31, QLatin1Char('x')), QString(30, QLatin1Char('y'))}
            << QStringList{QStringLiteral("Das Gewerk ist zu lang. Es darf höchstens 30 Zeichen haben")}
            << QStringLiteral("Werker(") + QString(30, QLatin1Char('y')) + QLatin1Char(')');
    }

    // Types name, password "neu!" and level, then clicks Neu. TradeAnswers serves the scripted
    // trade answers in order, and the recorder collects every message. The table must hold the
    // initial rows plus, when "stored" is set, the new row. Its password column must hold a hash
    // that verifies "neu!".
    void neu()
    {
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(QStringList, trades);
        QFETCH(QString, stored);
        Users u;
        qortest::MessageRecorder rec;
        TradeAnswers input(trades);
        frmUser w;
        w.show();
        w.txtName->setText(name);
        w.txtPasswort->setText(QStringLiteral("neu!"));
        w.cmbLevel->setCurrentText(level);
        w.cmdNeu->click();
        QTEST(rec.prompts(), "messages");
        // Every scripted answer must be used, and no further question asked. For the non-worker
        // rows the list is empty, so the trade question must never appear.
        QCOMPARE(input.asked, trades.size());
        Rows expected = initialRows();
        // The new row is expected after all the initial rows.
        if (!stored.isEmpty()) expected << QStringList{name, stored};
        QCOMPARE(u.rows(), expected);
        if (!stored.isEmpty()) {
            const QString hash = u.hash(name);
            QVERIFY(isPasswordHash(hash));
            QVERIFY(verifyPassword(QStringLiteral("neu!"), hash));
            // The list is rebuilt and shows the user just created, with his
            // own level: the next new user is not offered another one's.
            QCOMPARE(listed(w, 0).last(), name);
            QCOMPARE(w.txtName->text(), name);
            QCOMPARE(w.cmbLevel->currentText(), level);
            QCOMPARE(w.lvListView->currentItem()->text(0), name);
        }
    }

    // Rows for the update command. "entry" is the user selected; name, password and level are
    // typed over it, and "answer" is given to the confirmation. Only Chef, another administrator,
    // is refused outright. Renaming to another user's name in another case is refused, while a
    // user's own name in another case is accepted and stored as typed.
    void aktualisieren_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Rows>("rows");
        const Rows before = initialRows();
        // Copies the initial rows and replaces one row's name and level. Index 2 is Meier and
        // index 4 is Fremd, as in the list order.
        auto with = [&](int i, const QString& n, const QString& l) {
            Rows r = before;
            r[i] = {n, l};
            return r;
        };
        QTest::newRow("blank name") << "Meier" << "  " << "" << "Master" << 6 << QStringList{kNameMissing} << before;
        QTest::newRow("another administrator") << "Chef" << "Chef" << "" << "Master" << 6 << QStringList{kOtherAdminChange}
                                               << before;
        QTest::newRow("rename to another user's name in another case")
            << "Meier" << "chef" << "" << "Master" << 6 << QStringList{kDuplicate} << before;
        QTest::newRow("answer Nein") << "Meier" << "Meier" << "" << "Master" << 7 << QStringList{kAskChange} << before;
        QTest::newRow("level and name changed, password kept")
            << "Meier" << "Meier-Neu" << "" << "Master" << 6 << QStringList{kAskChange} << with(2, "Meier-Neu", "Master");
        QTest::newRow("new password") << "Fremd" << "Fremd" << "anders" << "Auswerter" << 6 << QStringList{kAskChange}
                                      << with(4, "Fremd", "Auswerter");
        QTest::newRow("own name in another case is no duplicate")
            << "Meier" << "MEIER" << "" << "Benutzer" << 6 << QStringList{kAskChange} << with(2, "MEIER", "Benutzer");
    }

    // Captures the selected user's hash first, clicks Aktualisieren, then compares messages and
    // table.
    void aktualisieren()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, level);
        QFETCH(int, answer);
        QFETCH(Rows, rows);
        Users u;
        const QString oldHash = u.hash(entry);
        qortest::MessageRecorder rec;
        rec.answer({answer});
        frmUser w;
        w.show();
        select(w, entry);
        w.txtName->setText(name);
        w.txtPasswort->setText(password);
        w.cmbLevel->setCurrentText(level);
        w.cmdUpdate->click();
        QTEST(rec.prompts(), "messages");
        QCOMPARE(u.rows(), rows);
        // The row index is found from the entry's initial name. The hash is then read under the
        // name that row has now, which differs after a rename such as Meier → Meier-Neu. Every
        // row's entry is one of the initial names.
        int at = 0;
        while (initialRows()[at][0] != entry) ++at;
        const QString newHash = u.hash(rows[at][0]);
        // An empty password box leaves the stored hash exactly as it was. A typed one replaces it
        // with a hash of the new password. Refused rows also land here with an empty password.
        if (password.isEmpty()) {
            QCOMPARE(newHash, oldHash);
        } else {
            QVERIFY(verifyPassword(password, newHash));
        }
        // Someone else's row: the logged-in user stays who he was.
        QCOMPARE(frmLogin::UserName, QStringLiteral("administrator"));
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Administrator"));
        // Changing another user must not close the window.
        QVERIFY(w.isVisible());
    }

    // The trade question in the real input box, the real message answered by
    // a click. A user who confirms an empty box hears "Das Gewerk muß
    // angegeben werden" and is asked again. One who cancels ends the
    // command: nothing is written, no message, the boxes stay as he left
    // them (a user changed keeps his level). The program told to quit, its
    // event loops stopped (as the program's end stops them), or the window
    // closed under the question end it within a second, without a message,
    // and nothing is written.
    void tradeQuestionEndsWhenNobodyIsLeft_data()
    {
        // "wie" picks the branch the polling timer takes. Values starting with "Abbrechen" click
        // Cancel, "leer" confirms empty first, and the rest end the loop or close the window once
        // the question is up.
        QTest::addColumn<QString>("wie");
        QTest::newRow("leer bestätigt, dann ein Gewerk") << "leer";
        QTest::newRow("Abbrechen") << "Abbrechen";
        QTest::newRow("Abbrechen beim Aktualisieren") << "Abbrechen beim Aktualisieren";
        QTest::newRow("Programm beendet") << "quit";
        QTest::newRow("Ereignisschleifen beendet") << "exit";
        QTest::newRow("Fenster geschlossen") << "Fenster";
    }

    // Uses real message boxes and a real parent window instead of the recorder. The update case
    // selects Meier and answers the change question with yes in advance; the new case types
    // "Schmidt" with real keystrokes. Both then pick "Werker" and click.
    void tradeQuestionEndsWhenNobodyIsLeft()
    {
        QFETCH(QString, wie);
        Users u;
        qortest::EchteMeldungen meldungen;
        // The main window's place: frmUser is its dialog.
        QWidget hauptfenster;
        hauptfenster.show();
        frmUser w(&hauptfenster);
        w.show();
        const bool aendern = wie == QLatin1String("Abbrechen beim Aktualisieren");
        if (aendern) {
            select(w, QStringLiteral("Meier"));
            meldungen.antworte({vbYes});
        } else {
            qortest::fokus(w.txtName);
            qortest::tippe(w.txtName, QStringLiteral("Schmidt"));
        }
        w.cmbLevel->setCurrentText(QStringLiteral("Werker"));

        // "gefragt" counts the distinct trade questions seen. "seitDemEnde" starts when the test
        // triggers an ending, so the time until the command returns can be measured.
        int gefragt = 0;
        QElapsedTimer seitDemEnde;
        QTimer frage;
        connect(&frage, &QTimer::timeout, this, [&] {
            // Polls every 10 ms. A box counts only once it is the active window, so clicks and
            // typing reach it. The "gesehen" property marks a box already handled, so a box still
            // open at the next tick is neither counted nor clicked twice.
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow() || box->property("gesehen").toBool()) return;
            box->setProperty("gesehen", true);
            ++gefragt;
            auto* knoepfe = box->findChild<QDialogButtonBox*>();
            QVERIFY(knoepfe);
            if (wie.startsWith(QLatin1String("Abbrechen"))) {
                QTest::mouseClick(knoepfe->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            if (wie == QLatin1String("leer")) {
                // On the first question the empty box is confirmed, which draws the missing-trade
                // message. Only the second question gets "Elektro".
                if (gefragt > 1) qortest::tippe(box->findChild<QLineEdit*>(), QStringLiteral("Elektro"));
                QTest::mouseClick(knoepfe->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return;
            }
            seitDemEnde.start();
            if (wie == QLatin1String("quit"))
                QCoreApplication::quit();
            else if (wie == QLatin1String("exit"))
                QCoreApplication::exit(0);
            else
                w.close();
        });
        frage.start(10);

        // A question that never ends would hold the test for good: it ends
        // the test instead.
        std::atomic<bool> fertig{false};
        // The watchdog gives the command 600 × 50 ms = 30 s. If the question never returns, it
        // prints a failure and ends the process with std::_Exit, which skips destructors and exit
        // handlers, instead of leaving the run hanging.
        std::thread wachhund([&fertig] {
            for (int i = 0; i < 600 && !fertig; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fertig) return;
            std::fprintf(stderr, "FAIL!  : the trade question did not end\n");
            std::fflush(nullptr);
            std::_Exit(1);
        });
        qint64 dauer = -1;
        // The click runs inside the event loop started by exec below, so the input dialog and the
        // timer both get events. The click returns only once the command's handler is done;
        // elapsed then measures how long the command took to end after the ending was triggered,
        // and the outer loop is left.
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(aendern ? w.cmdUpdate : w.cmdNeu, Qt::LeftButton);
            if (seitDemEnde.isValid()) dauer = seitDemEnde.elapsed();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        // Tells the watchdog to stop; join waits for its current 50 ms sleep at most.
        fertig = true;
        wachhund.join();

        Rows erwartet = initialRows();
        if (wie == QLatin1String("leer")) {
            QCOMPARE(gefragt, 2);
            QCOMPARE(meldungen.prompts, QStringList{kTradeMissing});
            erwartet << QStringList{QStringLiteral("Schmidt"), QStringLiteral("Werker(Elektro)")};
        } else if (wie.startsWith(QLatin1String("Abbrechen"))) {
            QCOMPARE(gefragt, 1);
            QCOMPARE(meldungen.prompts, aendern ? QStringList{kAskChange} : QStringList{});
            QVERIFY(w.isVisible());
            QCOMPARE(w.txtName->text(), aendern ? QStringLiteral("Meier") : QStringLiteral("Schmidt"));
            QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Werker"));
            if (aendern) QCOMPARE(w.lvListView->currentItem()->text(0), QStringLiteral("Meier"));
        } else {
            QCOMPARE(gefragt, 1);
            // dauer stays -1 if the command returned without the ending being triggered. So this
            // also fails when no question appeared before the command ended.
            QVERIFY2(dauer >= 0 && dauer < 1000, qPrintable(QString::number(dauer)));
            QCOMPARE(meldungen.prompts, QStringList{});
        }
        QCOMPARE(u.rows(), erwartet);
    }

    // On update the change question comes first, then the trade question. The empty answer draws
    // the missing-trade message, and " Mechanik" is stored trimmed as "Werker(Mechanik)".
    void workerTradeOnUpdate()
    {
        Users u;
        qortest::MessageRecorder rec;
        rec.answer({vbYes});
        TradeAnswers input({"", " Mechanik"});
        frmUser w;
        w.show();
        select(w, QStringLiteral("Meier"));
        w.cmbLevel->setCurrentText(QStringLiteral("Werker"));
        w.cmdUpdate->click();
        QCOMPARE(rec.prompts(), (QStringList{kAskChange, kTradeMissing}));
        QCOMPARE(u.rows()[2], (QStringList{"Meier", "Werker(Mechanik)"}));
    }

    // The main window's user menu is made visible first, so its hiding proves that the demotion
    // reached the menus. The administrator gives himself "Master": the row and the static login
    // level change, the name stays, the user menu hides, the password menu shows, and the user
    // window closes.
    void selfDemotionClosesTheWindow()
    {
        Users u;
        qortest::MessageRecorder rec;
        frmMain m;
        m.mnuViewUser->setVisible(true);
        rec.answer({vbYes});
        frmUser w(&m);
        w.show();
        select(w, QStringLiteral("Administrator"));
        w.cmbLevel->setCurrentText(QStringLiteral("Master"));
        w.cmdUpdate->click();
        QCOMPARE(rec.prompts(), QStringList{kAskOwnChange});
        QCOMPARE(u.rows()[0], (QStringList{"Administrator", "Master"}));
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Master"));
        QCOMPARE(frmLogin::UserName, QStringLiteral("Administrator"));
        QVERIFY(!m.mnuViewUser->isVisible());
        QVERIFY(m.mnuViewPasswort->isVisible());
        QVERIFY(!w.isVisible());
        // Any command left over refuses to act.
        rec.clear();
        w.txtName->setText(QStringLiteral("Neu"));
        w.cmdNeu->click();
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Sie sind nicht berechtigt, Benutzer zu verwalten")});
        QCOMPARE(u.rows().size(), 6);
    }

    // The menus follow a level an administrator gives himself at once, not
    // only after the next click in the tree.
    void selfDemotionAppliesTheMenusAtOnce()
    {
        Users u;
        qortest::MessageRecorder rec;
        frmMain m;
        // Menu state is applied once as administrator, so the cut command starts enabled. After
        // demotion to "Auswerter", cut and options must be disabled with no further call from the
        // test.
        m.UpdateMenuState();
        QVERIFY(m.mnuEditCut->isEnabled());
        rec.answer({vbYes});
        frmUser w(&m);
        w.show();
        select(w, QStringLiteral("Administrator"));
        w.cmbLevel->setCurrentText(QStringLiteral("Auswerter"));
        w.cmdUpdate->click();
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Auswerter"));
        QVERIFY(!m.mnuEditCut->isEnabled());
        QVERIFY(!m.mnuViewOptions->isEnabled());
    }

    // The last administrator can neither delete his own row nor give himself
    // another level: nobody could manage the users afterwards.
    void lastAdministratorStays_data()
    {
        // "command" is either "loeschen" for the delete button or a level to set before
        // Aktualisieren.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete") << "loeschen"
                                << "Sie sind der einzige Administrator. Sie können Ihre Berechtigung nicht löschen. Legen Sie "
                                   "zuerst einen weiteren Administrator an.";
        QTest::newRow("demote") << "Master"
                                << "Sie sind der einzige Administrator. Sie können Ihren Status nicht ändern. Legen Sie zuerst "
                                   "einen weiteren Administrator an.";
    }
    // Uses the plain fixture and logs in as "Administrator" explicitly. The snapshot includes the
    // password column, so a rewritten hash would be caught even when name and level look the same.
    // The refusal must be a single warning with the vbExclamation style, and it must leave both
    // login level and window as they were.
    void lastAdministratorStays()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        qortest::Fixture fx;
        const QList<QVariantList> before = fx.db()->query(QStringLiteral("SELECT [Name],[Level],[Paßwort] FROM [User]"));
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::MessageRecorder rec;
        rec.answer({vbYes});
        frmUser w;
        w.show();
        select(w, QStringLiteral("Administrator"));
        if (command == QLatin1String("loeschen")) {
            w.cmdLoeschen->click();
        } else {
            w.cmbLevel->setCurrentText(command);
            w.cmdUpdate->click();
        }
        QCOMPARE(rec.prompts(), QStringList{message});
        QCOMPARE(rec.shown().first().style, int(vbExclamation));
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [Name],[Level],[Paßwort] FROM [User]")), before);
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Administrator"));
        QVERIFY(w.isVisible());
        // Keeping the level (a new password, say) stays possible.
        rec.clear();
        rec.answer({vbYes});
        w.cmbLevel->setCurrentText(QStringLiteral("Administrator"));
        w.txtPasswort->setText(QStringLiteral("neu"));
        w.cmdUpdate->click();
        QCOMPARE(rec.prompts(), QStringList{kAskOwnChange});
        QVERIFY(verifyPassword(QStringLiteral("neu"),
                               fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = 'Administrator'")).toString()));
    }

    // Renaming one's own row updates the static login name to "Admin" and leaves the level alone.
    // Unlike a demotion, it keeps the window open, and the rebuilt list shows the new name first.
    void ownRenameKeepsTheWindow()
    {
        Users u;
        qortest::MessageRecorder rec;
        rec.answer({vbYes});
        frmUser w;
        w.show();
        select(w, QStringLiteral("Administrator"));
        w.txtName->setText(QStringLiteral("Admin"));
        w.cmdUpdate->click();
        QCOMPARE(rec.prompts(), QStringList{kAskOwnChange});
        QCOMPARE(frmLogin::UserName, QStringLiteral("Admin"));
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Administrator"));
        QVERIFY(w.isVisible());
        QCOMPARE(listed(w, 0).first(), QStringLiteral("Admin"));
    }

    // Chef is another administrator and cannot be deleted. The administrator may delete himself
    // because Chef remains, and he gets the own-delete question instead of the usual one.
    void loeschen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("another administrator") << "Chef" << 6 << QStringList{kOtherAdminDelete} << false;
        QTest::newRow("answer Nein") << "Meier" << 7 << QStringList{kAskDelete} << false;
        QTest::newRow("a user") << "Meier" << 6 << QStringList{kAskDelete} << true;
        QTest::newRow("oneself, beside another administrator")
            << "Administrator" << 6 << QStringList{kAskOwnDelete} << true;
    }

    // The name box holds "Box" before the click, so the delete must act on the selected row, not
    // on the typed name. The box text must also survive the rebuild. A deleted user must be gone
    // from both the list and the table, which shrinks from 6 to 5 rows.
    void loeschen()
    {
        QFETCH(QString, entry);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        Users u;
        qortest::MessageRecorder rec;
        rec.answer({answer});
        frmUser w;
        w.show();
        select(w, entry);
        w.txtName->setText(QStringLiteral("Box"));
        w.cmdLoeschen->click();
        QTEST(rec.prompts(), "messages");
        QCOMPARE(!listed(w, 0).contains(entry), deleted);
        bool inTable = false;
        for (const QStringList& r : u.rows()) inTable = inTable || r[0] == entry;
        QCOMPARE(!inTable, deleted);
        QCOMPARE(u.rows().size(), deleted ? 5 : 6);
        QCOMPARE(w.txtName->text(), QStringLiteral("Box"));   // boxes keep their text
        if (deleted) {
            // Nothing is selected now: the buttons have nothing to act on.
            rec.clear();
            w.cmdLoeschen->click();
            w.cmdUpdate->click();
            QCOMPARE(rec.count(), 0);
            QCOMPARE(u.rows().size(), 5);
        }
    }

    // Users whose names differ only in case, as an old database may hold
    // them: each is found by his name as read, exactly.
    void usersOfOneNameFromAnOldDatabase()
    {
        Users u;
        // Rows of one name, as an old database may hold them.
        db::schema::addUser(*u.fx.db(), QStringLiteral("meier"), hashOf(QStringLiteral("2")), QStringLiteral("Auswerter"));
        // The second row uses the English stored level "Evaluator".
        db::schema::addUser(*u.fx.db(), QStringLiteral("MEIER"), hashOf(QStringLiteral("3")), QStringLiteral("Evaluator"));
        qortest::MessageRecorder rec;
        // Three yes answers are queued ahead for the confirmations of the delete and the updates
        // below.
        rec.answer({vbYes, vbYes, vbYes});
        frmUser w;
        w.show();
        // Item 5 is "meier", the first row added after the initial ones. Deleting it must leave
        // "Meier" and "MEIER" untouched; "MEIER" moves up to index 6 of the table.
        w.lvListView->setCurrentItem(w.lvListView->topLevelItem(5));
        QCOMPARE(w.txtName->text(), QStringLiteral("meier"));
        QCOMPARE(w.cmbLevel->currentText(), QStringLiteral("Auswerter"));
        w.cmdLoeschen->click();
        QCOMPARE(u.rows().size(), 7);
        QCOMPARE(u.rows()[2], (QStringList{"Meier", "User"}));
        QCOMPARE(u.rows()[6], (QStringList{"MEIER", "Evaluator"}));

        // Keeping a name that another row has is refused; a new one is taken.
        w.lvListView->setCurrentItem(w.lvListView->topLevelItem(5));
        w.cmbLevel->setCurrentText(QStringLiteral("Master"));
        w.cmdUpdate->click();
        QCOMPARE(rec.last(), kDuplicate);
        w.txtName->setText(QStringLiteral("Meier3"));
        w.cmdUpdate->click();
        QCOMPARE(rec.last(), kAskChange);
        QCOMPARE(u.rows()[2], (QStringList{"Meier", "User"}));
        QCOMPARE(u.rows()[6], (QStringList{"Meier3", "Master"}));
        QVERIFY(verifyPassword(QStringLiteral("3"), u.hash(QStringLiteral("Meier3"))));
    }

    void onlyAnAdministratorActs()
    {
        Users u;
        // The level is set after the fixture, so the commands see "Master". Each of the three
        // buttons must refuse with the same message, and the table keeps its initial rows.
        frmLogin::UserLevel = QStringLiteral("Master");
        qortest::MessageRecorder rec;
        rec.answer({vbYes, vbYes, vbYes});
        frmUser w;
        w.show();
        select(w, QStringLiteral("Meier"));
        w.txtName->setText(QStringLiteral("Neu"));
        w.cmdNeu->click();
        w.cmdUpdate->click();
        w.cmdLoeschen->click();
        QCOMPARE(rec.prompts(), QStringList(3, QStringLiteral("Sie sind nicht berechtigt, Benutzer zu verwalten")));
        QCOMPARE(u.rows(), initialRows());

        // The menu of the main window does not open it for him either.
        frmMain m;
        // The zero-delay shot rejects whatever modal dialog is active when the event loop next
        // runs. This lets mnuViewUser_Click return instead of waiting for an answer; afterwards no
        // frmUser may exist under the main window.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->reject();
        });
        m.mnuViewUser_Click();
        QVERIFY(!m.findChild<frmUser*>());
    }

    // The confirmation must match exactly, since "neu1" differs from "Neu1". The user's row is
    // found ignoring case, so the login name "MEIER" changes Meier's password. Two empty boxes set
    // an empty password. A login name with no row gets an error message, the dialog closes, and
    // nothing is written.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        QTest::newRow("confirmation differs in case")
            << "Meier" << "Neu1" << "neu1" << "Die 'Bestätigung' entspricht nicht der ersten Eingabe des Passwortes" << false;
        QTest::newRow("changed") << "Meier" << "Neu1" << "Neu1" << "Ihr Passwort wurde geändert" << true;
        QTest::newRow("name typed in another case") << "MEIER" << "Neu1" << "Neu1" << "Ihr Passwort wurde geändert" << true;
        QTest::newRow("two empty boxes") << "Meier" << "" << "" << "Ihr Passwort wurde geändert" << true;
        QTest::newRow("no row of the user")
            << "Weg" << "x" << "x"
            << "Fehler beim Ändern Ihres Passwortes. Den Benutzer 'Weg' gibt es nicht mehr: ein anderes Programm hat ihn "
               "inzwischen gelöscht oder umbenannt. Es wurde nichts gespeichert. Wenden Sie sich an Ihren Administrator, "
               "beenden Sie QOR und melden Sie sich neu an (Fehler 3167)."
            << true;
    }

    // Logs in as "user" and opens the dialog. The password is entered with real keystrokes, Enter
    // is pressed in each box, and exactly one message must result, shown with style 48. The dialog
    // stays open only when the confirmation differs.
    void passwordChange()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        Users u;
        frmLogin::UserName = user;
        frmLogin::UserLevel = QStringLiteral("User");
        const QString before = u.hash(QStringLiteral("Meier"));
        qortest::MessageRecorder rec;
        frmPasswort dlg;
        dlg.show();
        // Waiting until the dialog is active makes the key clicks and the focus check below reach
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&dlg, qortest::kWarteGrenzeMs));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Passwort ändern"));
        QVERIFY(dlg.txtPasswort->text().isEmpty() && dlg.txtConfirm->text().isEmpty());
        QCOMPARE(dlg.txtConfirm->echoMode(), QLineEdit::Password);
        // Enter in the first box moves on, Enter in the second acts as OK.
        QTest::keyClicks(dlg.txtPasswort, password);
        QTest::keyClick(dlg.txtPasswort, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dlg.txtConfirm);
        QCOMPARE(rec.count(), 0);
        QTest::keyClicks(dlg.txtConfirm, confirm);
        QTest::keyClick(dlg.txtConfirm, Qt::Key_Return);
        QCOMPARE(rec.prompts(), QStringList{message});
        QCOMPARE(rec.shown().first().style, 48);
        QCOMPARE(dlg.isVisible(), !closed);
        const QString after = u.hash(QStringLiteral("Meier"));
        // On success the row holds a password hash that verifies the typed password and rejects
        // "m". A real login with the new password must then succeed; in the two-empty-box row that
        // login uses an empty password.
        if (message == QStringLiteral("Ihr Passwort wurde geändert")) {
            QVERIFY(isPasswordHash(after));
            QVERIFY(verifyPassword(password, after));
            QVERIFY(!verifyPassword(QStringLiteral("m"), after));
            // The new password logs in.
            frmLogin login;
            login.show();
            login.txtUserName->setText(QStringLiteral("Meier"));
            login.txtPassword->setText(password);
            login.cmdOk_Click();
            QVERIFY(frmLogin::LoginSucceeded);
        } else {
            QCOMPARE(after, before);
        }
        // After a mismatch the confirmation box keeps what was typed.
        if (!closed) QCOMPARE(dlg.txtConfirm->text(), confirm);
    }

    // Opened from the menu while another program holds the database: nothing
    // was read and no window opened, and the message says so, not that a
    // window stays as it was. Once the database is free the window opens.
    void openingWhileHeldSaysNoWindowOpened()
    {
        Users u;
        qortest::MessageRecorder rec;
        {
            // The holder keeps the database held only inside this block, so zeig runs while it is
            // held and the second zeig runs after release.
            qortest::DatabaseHolder halter(u.fx.dbPath());
            QVERIFY(halter.holding());
            frmUser::zeig(nullptr);
        }
        QCOMPARE(rec.count(), 1);
        QVERIFY2(rec.prompts().last().contains(QStringLiteral("Es wurde nichts gelesen, und das Fenster wurde nicht geöffnet.")),
                 qPrintable(rec.prompts().last()));
        QVERIFY2(!rec.prompts().last().contains(QStringLiteral("bleibt, wie es war")), qPrintable(rec.prompts().last()));
        QVERIFY(!QApplication::activeModalWidget());

        rec.clear();
        // The second zeig blocks until its modal window closes. The timer waits for that window,
        // records whether it listed five users, and closes it, so zeig can return.
        QTimer zu;
        zu.setInterval(10);
        bool gezeigt = false;
        QObject::connect(&zu, &QTimer::timeout, [&] {
            auto* f = qobject_cast<frmUser*>(QApplication::activeModalWidget());
            if (!f) return;
            gezeigt = f->lvListView->topLevelItemCount() == 5;
            zu.stop();
            f->close();
        });
        zu.start();
        frmUser::zeig(nullptr);
        QVERIFY(gezeigt);
        QCOMPARE(rec.count(), 0);
    }

    // Both boxes hold the same password, so only the Escape key keeps the change from being saved.
    // The dialog must close with no message and Meier's hash unchanged.
    void passwordCancelWritesNothing()
    {
        Users u;
        frmLogin::UserName = QStringLiteral("Meier");
        const QString before = u.hash(QStringLiteral("Meier"));
        qortest::MessageRecorder rec;
        frmPasswort dlg;
        dlg.show();
        dlg.txtPasswort->setText(QStringLiteral("x"));
        dlg.txtConfirm->setText(QStringLiteral("x"));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(rec.count(), 0);
        QCOMPARE(u.hash(QStringLiteral("Meier")), before);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestUserAdmin)
#include "tst_useradmin.moc"
