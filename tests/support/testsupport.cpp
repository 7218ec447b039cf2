/*
 * Test support works in two roles. In the test process, Fixture points the program's folder,
 * settings file and database path at a temporary folder and builds a new database through the
 * failing file layer. MessageRecorder, FixedClock and EndProgramTrap each replace a global hook
 * for their lifetime and restore it on destruction. The test executable also serves as its own
 * helper process: DatabaseHolder and anderesProgrammAendert start it again with environment
 * variables set, and holdDatabaseIfAsked, called first in main, reads those variables to either
 * hold a database or run JSON statements from standard input and print the changed-row count. The
 * remaining free functions run SQL, unpack gzip files, drive the login dialog, probe for window
 * frames and read the source tree.
 */
#include "tests/support/testsupport.h"

#include "tests/support/schreibfehler.h"
#include "tests/support/warten.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/frmSplash.h"
#include "core/messages.h"
#include "core/password.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "db/schema.h"

namespace qortest {

namespace {
// One hash for every fixture: hashing is deliberately slow.
QString adminHash()
{
    // A function-local static, so the hash is computed once, on the first fixture, and every later
    // fixture reuses it; C++ makes that first initialisation thread-safe.
    static const QString h = hashPassword(QString::fromLatin1(Fixture::kAdminPassword));
    return h;
}
}  // namespace

Fixture::Fixture(Content content)
{
    // Every database of the test goes through the file layer that can fail
    // a write on request (tests/support/schreibfehler.h).
    Schreibfehler::einrichten();
    // The folder, settings file and database path are all set before the database is created and
    // the connection fetched, so both use the temporary folder and not a real program folder.
    setProgramFolder(dir_.path());
    setSplashWaitEnabled(false);   // the main window's start waits for no clock
    setSettingsFile(QDir(dir_.path()).filePath(QStringLiteral("settings.ini")));
    db::Database::setProgramDatabasePath(dbPath());
    db::schema::createNewDatabase(dbPath(), adminHash());
    db_ = db::Database::program();
    if (content == SampleRows) {
        // WI-Rundgang
        //   Halle 1 (folder)
        //     Pumpe P1 (component, IdentNr P-001) with two positions
        //     Motor M1 (component, IdentNr M-001)
        // Standards
        //   Vorlage Pumpe (template component)
        addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 1"));
        addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Pumpe P1"),
                QStringLiteral("0"), QStringLiteral("P-001"));
        addKopf(QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Motor M1"),
                QStringLiteral("0"), QStringLiteral("M-001"));
        addKopf(QStringLiteral("0000000004"), QStringLiteral("ROOTKatalo"), QStringLiteral("F"), QStringLiteral("Vorlage Pumpe"),
                QStringLiteral("1"));
        // LastIndex is set to '5', above the highest FileIndex added here (0000000004).
        db_->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '5' WHERE [FileIndex] = 'LastIndex'"));
        // This first position passes null strings for interval and type, so it does not get the
        // defaults 1W and L that the second one gets.
        addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("Pumpe"),
                    QString(), QString());
        addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager prüfen"));
    }
}

Fixture::~Fixture()
{
    // The constructor's global settings are undone in the opposite order, so the next test starts
    // from the defaults. The fixture's connection is dropped before the database path is cleared.
    db_.reset();
    msg::setHandler({});
    setSplashWaitEnabled(true);
    setProgramFolder(QString());
    setSettingsFile(QString());
    db::Database::setProgramDatabasePath(QString());
}

QString Fixture::dbPath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("QOR.mdb"));
}

std::shared_ptr<db::Database> Fixture::db()
{
    return db_;
}

FremdeAnweisung kopfZeile(const QString& index, const QString& above, const QString& typ, const QString& text,
                          const QString& katalog, const QString& identNr)
{
    // The bound values follow the column list one for one; katalog comes before text. A null
    // identNr is bound as an empty string, not NULL; for example, Halle 1 gets IdentNr ''.
    // BezugsJahr, BezugsWoche and KeineWartung always get 2024, 01 and N.
    return {QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],[IdentNr],"
                           "[BezugsJahr],[BezugsWoche],[KeineWartung]) VALUES (?,?,?,?,?,?,?,?,?)"),
            {index, above, typ, katalog, text, identNr.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(identNr),
             QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("N")}};
}

FremdeAnweisung positionsZeile(const QString& teNummer, const QString& objekt, const QString& anweisung, const QString& text,
                               const QString& intervall, const QString& typ)
{
    // Only the key, text, interval and type vary. Every other column gets a fixed value, with
    // Planzeit and MaterialMenge written with a decimal comma.
    return {QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],"
                           "[Betriebszustand],[AnzahlPersonen],[Sicherheitshinweis],[Intervall],[Planzeit],"
                           "[MaterialCode],[MaterialMenge],[Intervalltyp]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {teNummer, objekt, anweisung, text, QStringLiteral("Elektro"), QStringLiteral("X"), QStringLiteral("1"),
             QString(QLatin1String("")), intervall, QStringLiteral("10,0"), QString(QLatin1String("")), QStringLiteral("0,0"),
             typ}};
}

void Fixture::addKopf(const QString& index, const QString& above, const QString& typ, const QString& text,
                      const QString& katalog, const QString& identNr)
{
    const FremdeAnweisung a = kopfZeile(index, above, typ, text, katalog, identNr);
    db_->execute(a.sql, a.werte);
}

void Fixture::addPosition(const QString& teNummer, const QString& objekt, const QString& anweisung, const QString& text,
                          const QString& intervall, const QString& typ)
{
    const FremdeAnweisung a = positionsZeile(teNummer, objekt, anweisung, text, intervall, typ);
    db_->execute(a.sql, a.werte);
}

MessageRecorder::MessageRecorder()
{
    // Each shown message is recorded with its style, then answered from the front of the script.
    // Once the script is empty, every message gets vbOK.
    msg::setHandler([this](const QString& prompt, int style) {
        shown_.append({prompt, style});
        if (!answers_.isEmpty()) return answers_.takeFirst();
        return int(vbOK);
    });
    // An empty script yields a null QString, which is turned into a cancel (nullopt). A scripted
    // "" is not null, so it confirms an empty box.
    msg::setInputHandler([this](const QString& prompt, const QString&, const QString&) -> std::optional<QString> {
        inputPrompts_.append(prompt);
        const QString t = inputs_.isEmpty() ? QString() : inputs_.takeFirst();
        if (t.isNull()) return std::nullopt;
        return t;
    });
}

MessageRecorder::~MessageRecorder()
{
    msg::setHandler({});
    msg::setInputHandler({});
}

void MessageRecorder::answer(std::initializer_list<int> answers)
{
    for (int a : answers) answers_.append(a);
}

void MessageRecorder::answerInput(std::initializer_list<QString> texts)
{
    for (const QString& t : texts) inputs_.append(t);
}

QStringList MessageRecorder::prompts() const
{
    QStringList p;
    for (const Shown& s : shown_) p << s.prompt;
    return p;
}

FixedClock::FixedClock(const QDateTime& now)
{
    setClockForTests(now);
}

FixedClock::~FixedClock()
{
    setClockForTests(QDateTime());
}

EndProgramTrap::EndProgramTrap()
{
    setEndProgramThrowsForTests(true);
}

EndProgramTrap::~EndProgramTrap()
{
    setEndProgramThrowsForTests(false);
}

namespace {
// These variable names are read by both sides: the test process sets them, and the restarted
// process checks them in holdDatabaseIfAsked.
const char* const kHoldVariable = "QOR_HOLD_DB";
const char* const kReadVariable = "QOR_HOLD_DB_READING";
const char* const kWalVariable = "QOR_HOLD_DB_WAL";
}

DatabaseHolder::DatabaseHolder(const QString& path, bool lesend) : DatabaseHolder(path, lesend ? Lesend : Exklusiv) {}

// The system environment is copied, so variables left over from the parent's own start are removed
// first. Then only the one chosen mode is set; Exklusiv sets neither.
DatabaseHolder::DatabaseHolder(const QString& path, Art art)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHoldVariable), path);
    env.remove(QString::fromLatin1(kReadVariable));
    env.remove(QString::fromLatin1(kWalVariable));
    if (art == Lesend) env.insert(QString::fromLatin1(kReadVariable), QStringLiteral("1"));
    if (art == OffenImWal) env.insert(QString::fromLatin1(kWalVariable), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    process_.start(QCoreApplication::applicationFilePath(), {});
    // holding_ becomes true only when the child's first output line is "held" within the limit. A
    // "failed" line, or no output in time, leaves it false.
    holding_ = process_.waitForReadyRead(kWarteGrenzeMs) && process_.readLine().trimmed() == "held";
}

DatabaseHolder::~DatabaseHolder()
{
    // Closing the child's standard input ends its fgets loop, so it returns and releases the
    // database. If it is not done within the limit, it is killed.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kWarteGrenzeMs)) process_.kill();
}

namespace {
const char* const kWriteVariable = "QOR_FREMD_SCHREIBEN";

// In the other program: the statements from standard input, as a JSON array
// of [sql, [values…]], run in one transaction. Writes on standard output how
// many rows of the database's own tables they inserted, changed or deleted,
// as SQLite reports each row (a temporary table's rows not counted).
int fremdSchreiben(const QString& path)
{
    QFile ein;
    // Exit code 2 if standard input cannot be opened; 1 is used for a database error.
    if (!ein.open(stdin, QIODevice::ReadOnly)) return 2;
    // Input that is not a JSON array parses to an empty array, so no statements run and 0 is
    // printed.
    const QJsonArray liste = QJsonDocument::fromJson(ein.readAll()).array();
    qint64 zeilen = 0;
    try {
        auto d = db::Database::open(path);
        // The hook counts each row SQLite reports for the "main" schema only; rows of temporary
        // tables belong to "temp" and are skipped.
        sqlite3_update_hook(
            d->handle(),
            [](void* z, int, const char* datenbank, const char*, sqlite3_int64) {
                if (qstrcmp(datenbank, "main") == 0) ++*static_cast<qint64*>(z);
            },
            &zeilen);
        db::Transaction t(d);
        for (const QJsonValue& a : liste) {
            const QJsonArray paar = a.toArray();
            QVariantList werte;
            // A JSON null is bound as an invalid QVariant; any other value is converted with
            // toVariant.
            for (const QJsonValue& w : paar.at(1).toArray()) werte << (w.isNull() ? QVariant() : w.toVariant());
            d->execute(paar.at(0).toString(), werte);
        }
        t.commit();
        // The hook is removed after the commit, since it points at the local counter zeilen.
        sqlite3_update_hook(d->handle(), nullptr, nullptr);
    } catch (const db::DbError& e) {
        // The error number and description go to standard error, where the parent's warning shows
        // them.
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(zeilen));
    std::fflush(stdout);
    return 0;
}
}  // namespace

bool anderesProgrammSchreibt(const QString& path, const QList<FremdeAnweisung>& anweisungen)
{
    // Any count of zero or more means the statements ran, including 0 when nothing changed.
    return anderesProgrammAendert(path, anweisungen) >= 0;
}

qint64 anderesProgrammAendert(const QString& path, const QList<FremdeAnweisung>& anweisungen)
{
    QJsonArray liste;
    for (const FremdeAnweisung& a : anweisungen) {
        QJsonArray werte;
        for (const QVariant& v : a.werte) werte.append(QJsonValue::fromVariant(v));
        liste.append(QJsonArray{a.sql, werte});
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriteVariable), path);
    // The hold variable is removed so the child takes the writing branch only and does not also
    // hold the database.
    env.remove(QString::fromLatin1(kHoldVariable));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForStarted(kWarteGrenzeMs)) return false;
    p.write(QJsonDocument(liste).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(kWarteGrenzeMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "Das andere Programm schrieb nicht:" << p.readAllStandardError();
        return -1;
    }
    bool zahl = false;
    // Only the last line of standard output is parsed, so earlier lines the child printed do not
    // matter. A non-number gives -1.
    const qint64 zeilen = p.readAllStandardOutput().trimmed().split('\n').constLast().trimmed().toLongLong(&zahl);
    return zahl ? zeilen : -1;
}

bool holdDatabaseIfAsked(int argc, char* argv[])
{
    // The write variable is checked before the hold variable. std::exit ends the child here, so it
    // never reaches the test run in main.
    const QByteArray schreiben = qgetenv(kWriteVariable);
    if (!schreiben.isEmpty()) {
        QCoreApplication app(argc, argv);
        std::exit(fremdSchreiben(QString::fromLocal8Bit(schreiben)));
    }
    const QByteArray hold = qgetenv(kHoldVariable);
    if (hold.isEmpty()) return false;
    QCoreApplication app(argc, argv);
    // The write-ahead branch uses a raw SQLite connection. wal_autocheckpoint=0 keeps the
    // committed row in the log instead of copying it into the database file.
    if (!qgetenv(kWalVariable).isEmpty()) {
        // Another program's own connection, in write-ahead mode, its commit
        // kept in the log.
        sqlite3* h = nullptr;
        const bool offen =
            sqlite3_open_v2(hold.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(h,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                         "CREATE TABLE IF NOT EXISTS [Fremd] ([Wert] VARCHAR(10)); INSERT INTO [Fremd] VALUES ('fremd')",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        std::fputs(offen ? "held\n" : "failed\n", stdout);
        std::fflush(stdout);
        char buf[16];
        // The loop blocks until the parent closes standard input, and only then is the connection
        // closed.
        while (std::fgets(buf, sizeof buf, stdin)) {
        }
        sqlite3_close(h);
        return true;
    }
    const bool lesend = !qgetenv(kReadVariable).isEmpty();
    // The first open option is true only for the exclusive holder, false for the reader.
    auto d = db::Database::open(QString::fromLocal8Bit(hold), {!lesend, false});
    // A reader: a read transaction left open (its shared lock).
    if (lesend) sqlite3_exec(d->handle(), "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char buf[16];
    // The held state lasts until standard input ends; d is then released when the function
    // returns.
    while (std::fgets(buf, sizeof buf, stdin)) {
    }
    return true;
}

int errorOf(const std::function<void()>& f)
{
    // Only db::DbError is caught; any other exception propagates to the caller.
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

QByteArray fileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gunzip(const QString& quelle, const QString& ziel)
{
    QProcess p;
    p.setStandardOutputFile(ziel);
    // gunzip must be on the PATH; -c writes to standard output, which is redirected into ziel. The
    // limit is 20 seconds.
    p.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), quelle});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool sqliteAusfuehren(const QString& path, const QStringList& statements)
{
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file. The loop stops at the first failing statement, and the
    // handle is closed in every case.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    for (const QString& s : statements) {
        if (!ok) break;
        char* err = nullptr;
        ok = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK;
        if (!ok) qWarning() << err << s;
        sqlite3_free(err);
    }
    sqlite3_close(db);
    return ok;
}

LoginDriver::LoginDriver(const QString& name, const QString& password)
{
    // Every 5 ms the active modal widget is checked until it is a frmLogin. The timer is then
    // stopped, so the dialog is answered only once.
    connect(&timer_, &QTimer::timeout, this, [this, name, password] {
        auto* dlg = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
        if (!dlg) return;
        timer_.stop();
        seen = true;
        if (name.isEmpty()) {
            dlg->cmdCancel_Click();
            return;
        }
        dlg->txtUserName->setText(name);
        dlg->txtPassword->setText(password);
        dlg->cmdOk_Click();
    });
    timer_.start(5);
}

bool fensterHabenRahmen()
{
    QWidget probe;
    probe.resize(200, 100);
    probe.show();
    // False when the probe window is never exposed.
    if (!QTest::qWaitForWindowExposed(&probe)) return false;
    // The frame comes with the window manager's first configure events;
    // without a window manager it never comes (a short limit then).
    return warteBis([&] { return probe.frameGeometry().height() > probe.geometry().height(); },
                    qEnvironmentVariableIsSet("QOR_FENSTERMANAGER") ? kWarteGrenzeMs : 1000);
}

QString quellordner()
{
    return qEnvironmentVariable("QOR_TEST_SOURCE_DIR");
}

QString quelldatei(const QString& relativ)
{
    return QDir(quellordner()).filePath(relativ);
}

QStringList ordnerReihenfolge()
{
    // A missing QOR_TEST_SOURCE_DIR gives an empty folder, so QDir resolves CMakeLists.txt
    // relative to the current directory.
    QFile f(QDir(quellordner()).filePath(QStringLiteral("CMakeLists.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("set\\(QOR_FOLDER_ORDER\\s+([^)]*)\\)")).match(text);
    if (!m.hasMatch()) return {};
    // The text inside the parentheses is split on whitespace. For example, "set(QOR_FOLDER_ORDER
    // core  db ui)" gives ["core", "db", "ui"].
    return m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace qortest
