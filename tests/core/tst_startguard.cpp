// What the start refuses: a database file that is not the program's, a
// folder where the database cannot be changed, and a second start of the
// program while one runs (two real processes). What it leaves: private files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "core/frmLogin.h"
#include "core/password.h"
#include "core/startup.h"
#include "db/databaselock.h"
#include "db/schema.h"
#include "mainwindow/frmMain.h"
#include "tests/support/testsupport.h"

namespace {

// A fixed moment in March 2024 for FixedClock, so any monthly backup the start makes is named
// QOR_202403.mdb, which the tests then look for or rule out.
QDateTime march2024()
{
    return QDateTime(QDate(2024, 3, 15), QTime(8, 0));
}

QByteArray contents(const QString& path)
{
    return qortest::fileContents(path);
}

// True only when stat succeeds and none of the group or other permission bits (mask 077) are set.
// For example, mode 0600 passes, while 0640 fails because 0640 & 077 is 040. A missing file gives
// false.
bool privateFile(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

// Whether process pid holds an flock on the file, as the kernel lists it.
bool holdsFlock(qint64 pid, const QString& path)
{
    struct stat st {};
    // The lock is matched by the file's inode number, so a file that cannot be stat'ed counts as
    // not locked.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    // /proc/locks names each locked file as major:minor:inode. The inode is matched as a suffix
    // that includes its colon, so inode 5678 gives ":5678", which matches "08:01:5678" but not
    // "08:01:15678".
    const QString inode = QStringLiteral(":%1").arg(qulonglong(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // simplified() turns runs of blanks into single spaces, so the split yields the columns.
        // For "1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF", field 1 is the lock type, field 4
        // the pid and field 5 the device and inode. Lines with fewer than six fields, such as the
        // empty last one, are skipped.
        const QStringList f = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (f.size() >= 6 && f.at(1) == QLatin1String("FLOCK") && f.at(4) == QString::number(pid) && f.at(5).endsWith(inode))
            return true;
    }
    return false;
}

}  // namespace

class TestStartGuard : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function. It deletes any main window a start built and resets the
    // static login flag, so the next Main() begins with no window and no logged-in user.
    void cleanup()
    {
        delete frmMain::instance();
        frmLogin::LoginSucceeded = false;
    }

    // Two rows that must be refused the same way: a zero-byte file, and a valid database that
    // holds only a foreign table.
    void notTheProgramsDatabaseEndsWithE3AndNoBackup_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("0-byte file") << true;
        QTest::newRow("another program's database") << false;
    }

    void notTheProgramsDatabaseEndsWithE3AndNoBackup()
    {
        QFETCH(bool, emptyFile);
        qortest::Fixture fx;
        // The fixture's connection is closed first, so removing and replacing the file does not
        // happen under an open handle.
        fx.db()->close();
        QVERIFY(QFile::remove(fx.dbPath()));
        if (emptyFile) {
            QFile f(fx.dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // A real database without the program's schema, so the start has to reject it by its
            // content, not because opening it fails.
            db::Database::create(fx.dbPath())->execute(QStringLiteral("CREATE TABLE Fremd (x)"));
        }
        // Bytes and modification time are taken before the start, so the end can show that the
        // start's check neither wrote to the file nor touched its time stamp.
        const QByteArray before = contents(fx.dbPath());
        const QDateTime modified = QFileInfo(fx.dbPath()).lastModified();
        qortest::MessageRecorder rec;
        qortest::EndProgramTrap trap;
        qortest::FixedClock clock(march2024());
        qortest::LoginDriver login;   // cancels the login when it comes
        // The refusal has to end the start by throwing ProgramEnded out of Main(), before the
        // login driver ever sees a login.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.shown().first().style, 16);
        // What happened, that nothing changed and the program ends, and
        // the way back; the file named without its folder.
        QCOMPARE(rec.last(), QStringLiteral("Die Datenbank 'QOR.mdb' ist beschädigt oder keine Datenbank von QOR (etwa eine "
                                            "leere Datei). QOR hat nichts an ihr geändert und wird beendet. Bitte holen Sie "
                                            "die Datenbank aus einer Monatskopie zurück, wie es das Handbuch im Kapitel "
                                            "„Start, Anmeldung und Benutzer“ unter „Die Datenbank aus einer Monatskopie "
                                            "zurückholen“ beschreibt (Fehler 3343)."));
        QVERIFY(!login.seen);
        // No March backup exists, so the refusal comes before the monthly copy.
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/QOR_202403.mdb")));
        // The start's test left the file as it was.
        QCOMPARE(contents(fx.dbPath()), before);
        QCOMPARE(QFileInfo(fx.dbPath()).lastModified(), modified);
    }

    void folderWhereTheJournalCannotBeCreatedIsRefusedAtTheStart_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("journal's place taken") << false;
    }

    void folderWhereTheJournalCannotBeCreatedIsRefusedAtTheStart()
    {
        QFETCH(bool, readOnlyFolder);
        // A process running as root can write into a read-only folder, so that row would not block
        // the journal; it is skipped.
        if (readOnlyFolder && ::geteuid() == 0) QSKIP("the administrator writes into any folder");
        qortest::Fixture fx;
        fx.db()->close();
        // The folder's rights are saved so they can be restored right after Main(), before the
        // checks run.
        const QFileDevice::Permissions folderRights = QFile::permissions(fx.folder());
        // Two ways to block the journal: the folder loses its write right, or a directory stands
        // at the journal's path QOR.mdb-journal so no file can be created there.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(fx.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        else
            QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("QOR.mdb-journal")));
        qortest::MessageRecorder rec;
        qortest::EndProgramTrap trap;
        qortest::FixedClock clock(march2024());
        qortest::LoginDriver login;   // cancels the login when it comes
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
        QFile::setPermissions(fx.folder(), folderRights);
        QCOMPARE(rec.count(), 1);
        // Only the start of the message is fixed, because the description after it depends on the
        // failure. The whole text is printed if the check fails.
        QVERIFY2(rec.last().startsWith(QStringLiteral("Fehler Nummer: 3051.  Beschreibung: ")), qPrintable(rec.last()));
        QVERIFY(!login.seen);
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/QOR_202403.mdb")));
    }

    // A normal start whose login is cancelled. Afterwards the backup, the database and the lock
    // file must all be private, and this process must still hold the flock on the lock file.
    void backupAndLockFileArePrivate()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        qortest::FixedClock clock(march2024());
        qortest::LoginDriver login;   // cancels the login when it comes
        Main();
        QVERIFY(login.seen);
        const QString backup = fx.folder() + QStringLiteral("/QOR_202403.mdb");
        QCOMPARE(contents(backup), contents(fx.dbPath()));
        QVERIFY(privateFile(backup));
        QVERIFY(privateFile(fx.dbPath()));
        QVERIFY(privateFile(db::DatabaseLock::lockFilePath(fx.dbPath())));
        // The lock is still held after Main() returns, checked in the kernel's lock list and not
        // through the program's own objects.
        QVERIFY(holdsFlock(QCoreApplication::applicationPid(), db::DatabaseLock::lockFilePath(fx.dbPath())));
    }

    void secondStartOfTheProgramEndsBeforeItsLogin()
    {
        // A program folder of its own: the program file and a new database.
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("QOR"));
        // The program binary from beside the test is copied into the temporary folder, together
        // with a new database there, so both processes run on that folder only.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/QOR"), program));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString database = dir.filePath(QStringLiteral("QOR.mdb"));
        db::schema::createNewDatabase(database, hashPassword(QStringLiteral("x")))->close();
        const QString lockFile = db::DatabaseLock::lockFilePath(database);
        // The backup name uses today's date, because the child processes run on the real clock,
        // not under FixedClock.
        const QString backup = dir.filePath(QStringLiteral("QOR_") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
                                            QStringLiteral(".mdb"));

        // The offscreen platform lets the program run without a display. HOME and XDG_CONFIG_HOME
        // point into the temporary folder, so settings land there and not in the user's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess first;
        QProcess second;
        // Whatever the outcome, no program is left running.
        const auto stop = qScopeGuard([&] {
            // Runs on every exit from the test, including a failed check: second is killed before
            // first, with up to 10 s to wait for each.
            for (QProcess* p : {&second, &first}) {
                p->kill();
                p->waitForFinished(10000);
            }
        });
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted(10000));
        // The first start holds the database and has made the month's backup.
        QTRY_VERIFY_WITH_TIMEOUT(holdsFlock(first.processId(), lockFile) && QFile::exists(backup), 20000);
        // The backup written to its end: the same bytes as the database.
        QTRY_VERIFY_WITH_TIMEOUT(contents(backup) == contents(database), 20000);
        QVERIFY(privateFile(lockFile));
        // The backup is removed, so that its absence at the end shows the second start made none.
        QVERIFY(QFile::remove(backup));
        const QByteArray before = contents(database);

        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForStarted(10000));
        QByteArray said;
        // Standard error is read in pieces and added to said until the text contains "exklusiv",
        // since a single read can return only part of the message.
        QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("exklusiv"), 20000);
        QString line;
        // Keeps the last line that begins with "QOR: " and ignores any other output on standard
        // error.
        for (const QString& l : QString::fromLocal8Bit(said).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("QOR: "))) line = l.trimmed();
        QCOMPARE(line,
                 QStringLiteral("QOR: Datenbank konnte nicht exklusiv geöffnet werden. "
                                "Datenbank wird wahrscheinlich gerade benutzt: Die Datenbank 'QOR.mdb' wird von einem "
                                "anderen Programm verwendet (etwa einer Datensicherung oder einem zweiten QOR). Bitte "
                                "starten Sie QOR in einem Moment noch einmal (Fehler 3045)."));
        // Its message waits for the user; its login never comes. Ended here.
        second.kill();
        second.waitForFinished(10000);

        QVERIFY(!QFile::exists(backup));
        // The first process is still running and still holds its lock, and the second start left
        // the database bytes as they were.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(holdsFlock(first.processId(), lockFile));
        QCOMPARE(contents(database), before);
    }
};

QTEST_MAIN(TestStartGuard)
#include "tst_startguard.moc"
