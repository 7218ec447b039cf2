// The tool that creates a new database: options are never taken for paths,
// an existing file is never touched, and the database step of "make run"
// creates a database only at the first set-up of a program folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built qor-newdb tool, and make's database step, in scratch folders, then checks the
// exit codes, the messages and the files left behind. Every run gets QOR_ADMIN_PASSWORD in its
// environment.
class TestNewDb : public QObject {
    Q_OBJECT

    struct Lauf {
        // Holds -1 when the run timed out or did not end normally. Otherwise it holds the tool's
        // own exit code.
        int exitCode;
        QString out;
        QString err;
    };

    // Runs qor-newdb from QOR_BUILD_DIR with folder as the working directory, so relative paths
    // and side files such as OldQor.mdb land in the scratch folder. A run that exceeds 30 seconds
    // gives -1 with empty output.
    Lauf starte(const QString& folder, const QStringList& args)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // insert replaces any inherited value, so the tool always sees this admin password.
        env.insert(QStringLiteral("QOR_ADMIN_PASSWORD"), QStringLiteral("geheim-123"));
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("QOR_BUILD_DIR")).filePath(QStringLiteral("qor-newdb")), args);
        // On timeout, p's destructor ends the still-running process when the function returns.
        if (!p.waitForFinished(30000)) return {-1, {}, {}};
        // A crash gives exit code -1 but keeps whatever output was read, so messages can still be
        // checked.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test of the class, because without this variable there
        // is no tool path.
        if (qEnvironmentVariableIsEmpty("QOR_BUILD_DIR")) QSKIP("QOR_BUILD_DIR is not set");
    }

    // Help exits 0 with the usage on stdout, even when a path comes first. Bad calls exit 2 with
    // the usage on stderr: "-x" before a path is an error, not a file named -x.
    void optionsAreNeverPaths_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("usageOnStdout");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << true;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << true;
        QTest::newRow("--help with a path") << QStringList{"neu.mdb", "--help"} << 0 << true;
        QTest::newRow("unknown option") << QStringList{"--force"} << 2 << false;
        QTest::newRow("unknown option with a path") << QStringList{"-x", "neu.mdb"} << 2 << false;
        QTest::newRow("no path") << QStringList{} << 2 << false;
        QTest::newRow("two paths") << QStringList{"a.mdb", "b.mdb"} << 2 << false;
    }

    void optionsAreNeverPaths()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(bool, usageOnStdout);
        // Each row gets a fresh, empty folder, so the file check below sees only what the tool
        // made.
        QTemporaryDir dir;
        const Lauf lauf = starte(dir.path(), args);
        QCOMPARE(lauf.exitCode, exitCode);
        QVERIFY((usageOnStdout ? lauf.out : lauf.err).contains(QStringLiteral("Aufruf: qor-newdb")));
        // Nothing was created: no database, no old-format file, no password.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!lauf.out.contains(QStringLiteral("Neue Datenbank angelegt")));
    }

    // The first run creates QOR.mdb and OldQor.mdb and exits 0. A second run on the same path
    // exits 1 with "unverändert". With --if-missing it exits 0 and leaves the modification time
    // and size as they were.
    void createsOnceAndNeverTouchesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
        Lauf lauf = starte(dir.path(), {path});
        QCOMPARE(lauf.exitCode, 0);
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("OldQor.mdb"))));
        // These are captured now so that the later runs can be shown not to have rewritten the
        // file.
        const QDateTime geaendert = QFileInfo(path).lastModified();
        const qint64 groesse = QFileInfo(path).size();

        lauf = starte(dir.path(), {path});
        QCOMPARE(lauf.exitCode, 1);
        QVERIFY(lauf.err.contains(QStringLiteral("unverändert")));
        lauf = starte(dir.path(), {QStringLiteral("--if-missing"), path});
        QCOMPARE(lauf.exitCode, 0);
        QCOMPARE(QFileInfo(path).lastModified(), geaendert);
        QCOMPARE(QFileInfo(path).size(), groesse);

        // A path after "--" may start with a dash.
        lauf = starte(dir.path(), {QStringLiteral("--"), QStringLiteral("-neu.mdb")});
        QCOMPARE(lauf.exitCode, 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("-neu.mdb"))));
    }

    // The step of "make run" that creates the database, run as make runs it,
    // in a scratch program folder: a lost QOR.mdb beside monthly copies is
    // never replaced by an empty plant; the program then says 3024.
    void datenbankSchrittVonMakeRun_data()
    {
        // vorher names the files placed in the folder beforehand, and angelegt says whether
        // QOR.mdb must exist afterwards. Names that only look alike, such as QOR_2026.mdb or
        // QOR_202611.mdb.bak, do not block creation.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<bool>("angelegt");
        QTest::newRow("erste Einrichtung") << QStringList{} << true;
        QTest::newRow("nur die alte Datenbank des alten Formats") << QStringList{"OldQor.mdb"} << true;
        QTest::newRow("QOR.mdb verloren, eine Monatskopie daneben") << QStringList{"QOR_202611.mdb"} << false;
        QTest::newRow("QOR.mdb verloren, zwei Monatskopien") << QStringList{"QOR_202610.mdb", "QOR_202611.mdb"} << false;
        QTest::newRow("eine Datei, die nur ähnlich heißt") << QStringList{"QOR_2026.mdb", "QOR_202611.mdb.bak"} << true;
    }

    void datenbankSchrittVonMakeRun()
    {
        QFETCH(QStringList, vorher);
        QFETCH(bool, angelegt);
        const QString quelle = qEnvironmentVariable("QOR_TEST_SOURCE_DIR");
        if (quelle.isEmpty()) QSKIP("QOR_TEST_SOURCE_DIR is not set");
        QTemporaryDir dir;
        // Each preset file gets a few bytes, so it exists as a non-empty file.
        for (const QString& name : vorher) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kopie");
        }
        QProcess make;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QOR_ADMIN_PASSWORD"), QStringLiteral("geheim-123"));
        make.setProcessEnvironment(env);
        // make runs silently in the source folder on the target datenbank. PROGRAMMORDNER points
        // at the scratch folder and QOR_NEWDB at this build's tool.
        make.start(QStringLiteral("make"),
                   {QStringLiteral("-s"), QStringLiteral("-C"), quelle, QStringLiteral("datenbank"),
                    QStringLiteral("PROGRAMMORDNER=") + dir.path(),
                    QStringLiteral("QOR_NEWDB=") + QDir(qEnvironmentVariable("QOR_BUILD_DIR")).filePath(QStringLiteral("qor-newdb"))});
        QVERIFY(make.waitForFinished(30000));
        const QString err = QString::fromUtf8(make.readAllStandardError());
        // make must succeed even when it declines to create the database. Its stderr is shown if
        // it fails.
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0, qPrintable(err));
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("QOR.mdb"))), angelegt);
        if (!angelegt) {
            // Nothing else was made, and the user learns what to do.
            QStringList danach = QDir(dir.path()).entryList(QDir::Files);
            QStringList erwartet = vorher;
            // Both lists are sorted so the comparison does not depend on listing order.
            danach.sort();
            erwartet.sort();
            QCOMPARE(danach, erwartet);
            QVERIFY2(err.contains(QStringLiteral("Monatskopie zurück")), qPrintable(err));
            // The message names the last copy listed in vorher. For the two-copy row that is
            // QOR_202611.mdb.
            QVERIFY2(err.contains(vorher.last()), qPrintable(err));
        }
    }
};

// A GUI-less main, because only processes and files are involved.
QTEST_GUILESS_MAIN(TestNewDb)
#include "tst_newdb.moc"
