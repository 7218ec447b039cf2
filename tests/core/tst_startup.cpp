// The start procedure: exclusive-open test, monthly backup, login, main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/startup.h"
#include "db/schema.h"
#include "mainwindow/frmMain.h"
#include "tests/support/testsupport.h"

namespace {

using qortest::LoginDriver;

// Reads a file's bytes through the support helper, so backups and the database can be compared
// byte for byte.
QByteArray contents(const QString& path)
{
    return qortest::fileContents(path);
}

// Writes data as the whole file, replacing any earlier content. A failed open is recorded as a
// test failure and returns from this helper only.
void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A moment at 8:00 on the given day, for FixedClock. For example, at(2024, 3, 1) leads the start
// to name the month's backup QOR_202403.mdb.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(8, 0));
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Deletes any main window and resets the login flag after each test, so every Main() starts
    // from nothing.
    void cleanup()
    {
        delete frmMain::instance();
        frmLogin::LoginSucceeded = false;
    }

    // The pattern is QOR_yyyyMM.mdb with a zero-padded month. The day plays no part, so 31 January
    // gives QOR_202401.mdb and 1 December 2023 gives QOR_202312.mdb.
    void backupName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("March") << QDate(2024, 3, 3) << "QOR_202403.mdb";
        QTest::newRow("January") << QDate(2024, 1, 31) << "QOR_202401.mdb";
        QTest::newRow("December") << QDate(2023, 12, 1) << "QOR_202312.mdb";
    }

    void backupName()
    {
        QFETCH(QDate, date);
        // QTEST compares the result with the row's "name" column.
        QTEST(backupFileName(date), "name");
    }

    // Three starts with cancelled logins. 1 March makes the copy; 31 March leaves it alone even
    // though the database changed; 2 January 2025 makes a new copy for that month.
    void firstStartOfAMonthCopiesTheDatabaseOnce()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        const QString february = fx.folder() + QStringLiteral("/QOR_202402.mdb");
        // A February copy with dummy bytes, to show that copies of other months are never touched.
        write(february, "Februar");
        const QString march = fx.folder() + QStringLiteral("/QOR_202403.mdb");
        {
            qortest::FixedClock clock(at(2024, 3, 1));
            LoginDriver cancel;
            Main();
            QVERIFY(cancel.seen);
        }
        // A cancelled login still leaves the month's copy, and no window.
        QVERIFY(!frmMain::instance());
        QCOMPARE(contents(march), contents(fx.dbPath()));
        const QByteArray firstCopy = contents(march);

        // Adding a user changes the database file, so an unchanged March copy after the next start
        // shows it was not copied a second time.
        db::schema::addUser(*fx.db(), QStringLiteral("Neu"), QStringLiteral("x"), QStringLiteral("User"));
        QVERIFY(contents(fx.dbPath()) != firstCopy);
        {
            qortest::FixedClock clock(at(2024, 3, 31));
            LoginDriver cancel;
            Main();
            QVERIFY(cancel.seen);
        }
        QCOMPARE(contents(march), firstCopy);
        QCOMPARE(contents(february), QByteArray("Februar"));
        // Neither start showed a message: making the copy and skipping it are both silent.
        QCOMPARE(rec.count(), 0);
        {
            qortest::FixedClock clock(at(2025, 1, 2));
            LoginDriver cancel;
            Main();
        }
        // The January 2025 copy equals the current database, including the user added in March.
        QCOMPARE(contents(fx.folder() + QStringLiteral("/QOR_202501.mdb")), contents(fx.dbPath()));
    }

    // A March backup file of 4096 'x' bytes is not a database. The start shows one message naming
    // that file, leaves the file as it was, and still reaches the login.
    void unusableBackupFileIsKeptAndTheStartGoesOn()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::FixedClock clock(at(2024, 3, 15));
        const QString march = fx.folder() + QStringLiteral("/QOR_202403.mdb");
        write(march, QByteArray(4096, 'x'));
        LoginDriver cancel;
        Main();
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.shown().first().style, 48);
        QVERIFY(rec.last().contains(QStringLiteral("QOR_202403.mdb")));
        QVERIFY(cancel.seen);
        QCOMPARE(contents(march), QByteArray(4096, 'x'));
    }

    void databaseInUseEndsBeforeBackupAndLogin()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::EndProgramTrap trap;
        qortest::FixedClock clock(at(2024, 3, 15));
        // DatabaseHolder keeps the database open from outside Main(), so the start's exclusive
        // open fails.
        qortest::DatabaseHolder holder(fx.dbPath());
        QVERIFY(holder.holding());
        LoginDriver cancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Datenbank konnte nicht exklusiv geöffnet werden. "
                                                           "Datenbank wird wahrscheinlich gerade benutzt: Die Datenbank 'QOR.mdb' wird von einem "
                                "anderen Programm verwendet (etwa einer Datensicherung oder einem zweiten QOR). Bitte "
                                "starten Sie QOR in einem Moment noch einmal (Fehler 3045).")});
        QCOMPARE(rec.shown().first().style, 16);
        // Neither a backup nor a login happened: the in-use check runs before both.
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/QOR_202403.mdb")));
        QVERIFY(!cancel.seen);
    }

    // A lost database: the start says where it is missing and how to get
    // it back (the newest monthly copy beside it by name), with 3024, and
    // ends; nothing is created, no backup, no login.
    void missingDatabaseSaysHowToGetItBack_data()
    {
        // "kopien" lists the monthly copies placed beside the database before it is removed; "rat"
        // is the advice the message must contain.
        QTest::addColumn<QStringList>("kopien");
        QTest::addColumn<QString>("rat");
        QTest::newRow("Monatskopien daneben") << QStringList{"QOR_202401.mdb", "QOR_202402.mdb"}
                                              << "Daneben liegen Monatskopien (die jüngste: QOR_202402.mdb): Holen Sie die "
                                                 "Datenbank aus einer Monatskopie zurück";
        QTest::newRow("keine Monatskopie") << QStringList{}
                                           << "Liegt sie an anderer Stelle, legen Sie sie in den Programmordner zurück";
    }

    void missingDatabaseSaysHowToGetItBack()
    {
        QFETCH(QStringList, kopien);
        QFETCH(QString, rat);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::EndProgramTrap trap;
        qortest::FixedClock clock(at(2024, 3, 15));
        // Each copy is made from the database while it still exists; the database is removed only
        // afterwards.
        for (const QString& k : kopien) QVERIFY(QFile::copy(fx.dbPath(), fx.folder() + QLatin1Char('/') + k));
        QVERIFY(QFile::remove(fx.dbPath()));
        LoginDriver cancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.shown().first().style, 16);
        // The expected text comes from textStartFehlt with the copies newest first. The row lists
        // QOR_202401.mdb and QOR_202402.mdb oldest first, so last then first gives
        // {QOR_202402.mdb, QOR_202401.mdb}.
        QCOMPARE(rec.last(), textStartFehlt(QDir(fx.folder()).absolutePath(), kopien.isEmpty() ? QStringList()
                                                                                              : QStringList{kopien.last(), kopien.first()}));
        // The folder appears in the message with native separators.
        QVERIFY2(rec.last().startsWith(QStringLiteral("Die Datenbank 'QOR.mdb' fehlt im Programmordner '%1'.")
                                           .arg(QDir::toNativeSeparators(QDir(fx.folder()).absolutePath()))),
                 qPrintable(rec.last()));
        QVERIFY2(rec.last().contains(rat), qPrintable(rec.last()));
        QVERIFY2(rec.last().endsWith(QStringLiteral(" (Fehler 3024).")), qPrintable(rec.last()));
        // The lost database is not recreated.
        QVERIFY(!QFile::exists(fx.dbPath()));
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/QOR_202403.mdb")));
        QVERIFY(!cancel.seen);
    }

    // Logs in as administrator with the fixture's password. It then checks the visible main
    // window, the user globals, the menus for that level, an open ProtokollKopf recordset, and the
    // option defaults.
    void loginOpensTheMainWindow()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        LoginDriver login(QStringLiteral("administrator"), QString::fromLatin1(qortest::Fixture::kAdminPassword));
        Main();
        QVERIFY(login.seen);
        QCOMPARE(rec.count(), 0);
        frmMain* m = frmMain::instance();
        QVERIFY(m);
        QVERIFY(m->isVisible());
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang"));
        QCOMPARE(frmLogin::UserName, QStringLiteral("administrator"));
        QCOMPARE(frmLogin::UserLevel, QStringLiteral("Administrator"));
        QVERIFY(m->mnuViewUser->isVisible());
        QVERIFY(!m->mnuViewPasswort->isVisible());
        QVERIFY(m->DataProtokollKopf.hasRecordset());
        QCOMPARE(strRootWIRundgang, QStringLiteral("WI-Rundgang"));
        QCOMPARE(strRootStandards, QStringLiteral("Standards"));
        // With no options stored, the print format is 1 and intKopfIndex has 19 entries. Compare
        // the stored options further down, which give 2 and 1.
        QCOMPARE(intOptionDruckFormat, 1);
        QCOMPARE(intKopfIndex.size(), 19);
    }

    void loginLoadsTheOptionsAndShowsTheWelcomeWindow_data()
    {
        // An empty firstTime means no FirstTime value is saved. Only the "False" row hides the
        // welcome window.
        QTest::addColumn<QString>("firstTime");   // empty: not stored
        QTest::addColumn<bool>("welcome");
        QTest::newRow("nothing stored") << "" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
    }

    void loginLoadsTheOptionsAndShowsTheWelcomeWindow()
    {
        QFETCH(QString, firstTime);
        QFETCH(bool, welcome);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        const QString name = QStringLiteral("Administrator");
        // The options are saved in the Administrator's section before the login. After the login,
        // a stored KopfIndexAnzahl of 0 must give intKopfIndex one entry, and DruckFormat gives
        // print format 2.
        SaveSetting(userSection(name, QStringLiteral("\\Optionen")), QStringLiteral("KopfIndexAnzahl"), QStringLiteral("0"));
        SaveSetting(userSection(name, QStringLiteral("\\Optionen")), QStringLiteral("DruckFormat"), QStringLiteral("2"));
        if (!firstTime.isEmpty()) SaveSetting(userSection(name, QStringLiteral("\\env\\")), QStringLiteral("FirstTime"), firstTime);
        // Another user's choice does not count.
        SaveSetting(userSection(QStringLiteral("Meier"), QStringLiteral("\\env\\")), QStringLiteral("FirstTime"),
                    QStringLiteral("False"));
        LoginDriver login(name, QString::fromLatin1(qortest::Fixture::kAdminPassword));
        Main();
        QCOMPARE(rec.count(), 0);
        QCOMPARE(intKopfIndex.size(), 1);
        QCOMPARE(intOptionDruckFormat, 2);
        frmMain* m = frmMain::instance();
        QVERIFY(m && m->isVisible());
        QVERIFY(m->mnuViewOptions->isEnabled());
        // The splash window is gone once the main window is built.
        bool splash = false, shown = false;
        // Scans the top-level widgets by object name. Any frmSplash still present fails the test,
        // and frmFirstTime must be visible exactly when the row expects it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            splash = splash || (w->objectName() == QLatin1String("frmSplash"));
            shown = shown || (w->objectName() == QLatin1String("frmFirstTime") && w->isVisible());
        }
        QVERIFY(!splash);
        QCOMPARE(shown, welcome);
    }

    // Calls frmMain::Show() directly after the ProtokollKopf table is dropped. The window must end
    // the program with one message.
    void mainWindowEndsTheProgramWithoutItsDatabase()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::EndProgramTrap trap;
        fx.db()->dropTable(QStringLiteral("ProtokollKopf"));
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, frmMain::Show());
        QCOMPARE(rec.prompts(), QStringList{QStringLiteral("Fehler beim Öffnen der Datenbank")});
        QCOMPARE(rec.shown().first().style, 48);
        // The window object still exists after the throw, but it was never shown.
        QVERIFY(!frmMain::instance()->isVisible());
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestStartup)

#include "tst_startup.moc"
