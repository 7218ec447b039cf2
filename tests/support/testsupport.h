// Test fixtures: a temporary program folder with a new database, scripted
// answers to messages, a fixed clock.
#pragma once

#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <QVariant>
#include <memory>

#include "db/database.h"

namespace qortest {

// A temporary program folder holding a new "QOR.mdb" with the whole schema,
// made the program's database and settings store for the test's lifetime.
//   qortest::Fixture fx;               // empty plant
//   qortest::Fixture fx(qortest::Fixture::SampleRows);
class Fixture {
public:
    enum Content { Empty, SampleRows };
    explicit Fixture(Content content = Empty);
    ~Fixture();

    QString folder() const { return dir_.path(); }
    QString dbPath() const;
    std::shared_ptr<db::Database> db();   // the shared program connection
    static constexpr const char* kAdminPassword = "geheim";

    // Adds a tree row to ProtokollKopf (plant) and returns its FileIndex.
    void addKopf(const QString& index, const QString& above, const QString& typ, const QString& text,
                 const QString& katalog = QStringLiteral("0"), const QString& identNr = QString());
    void addPosition(const QString& teNummer, const QString& objekt, const QString& anweisung, const QString& text,
                     const QString& intervall = QStringLiteral("1W"), const QString& typ = QStringLiteral("L"));

private:
    QTemporaryDir dir_;
    std::shared_ptr<db::Database> db_;
};

// Answers ShowMessage from a script and records every message shown.
class MessageRecorder {
public:
    struct Shown {
        QString prompt;
        int style;
    };
    MessageRecorder();
    ~MessageRecorder();
    // Answers in order; when the script runs out, OK/Yes-less default: 1 (OK).
    void answer(std::initializer_list<int> answers);
    // InputBox: each text typed and confirmed ("" an empty box confirmed);
    // a null QString(), and the end of the script, cancel.
    void answerInput(std::initializer_list<QString> texts);
    const QList<Shown>& shown() const { return shown_; }
    QStringList prompts() const;
    QString last() const { return shown_.isEmpty() ? QString() : shown_.last().prompt; }
    int count() const { return int(shown_.size()); }
    void clear() { shown_.clear(); }

private:
    QList<Shown> shown_;
    QList<int> answers_;
    QList<QString> inputs_;
    QList<QString> inputPrompts_;
};

// Fixes the program's clock for the test's lifetime.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now);
    ~FixedClock();
};

// While it lives, ending the program throws ProgramEnded instead of ending the
// test process:  qortest::EndProgramTrap trap;  QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
class EndProgramTrap {
public:
    EndProgramTrap();
    ~EndProgramTrap();
};

// Another process that holds a database open exclusively: the test program
// itself, started again. Its main() must begin with
//   if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
class DatabaseHolder {
public:
    enum Art {
        Exklusiv,    // held exclusively: it can be neither read nor written
        Lesend,      // a reader whose open read transaction keeps only the
                     // commits of others from being made
        OffenImWal,  // open in write-ahead mode (switched to it), with a commit
                     // of its own that is not yet checkpointed (a table
                     // [Fremd] with the row 'fremd'), and no transaction: as
                     // SQLite shares a file, others read and write it
    };
    // Returns once the database is held: exclusively, or with lesend by a
    // reader (see Art).
    explicit DatabaseHolder(const QString& path, bool lesend = false);
    DatabaseHolder(const QString& path, Art art);
    ~DatabaseHolder();                                // lets it go
    bool holding() const { return holding_; }

private:
    QProcess process_;
    bool holding_ = false;
};
bool holdDatabaseIfAsked(int argc, char* argv[]);
// QTEST_MAIN for a test program that another process of it may be asked to
// be (the holder above, or another program that writes, below).
#define QOR_QTEST_MAIN_MIT_HALTER(TestObject)                   \
    int main(int argc, char* argv[])                             \
    {                                                            \
        if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;  \
        QApplication app(argc, argv);                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                 \
        TestObject tc;                                           \
        QTEST_SET_MAIN_SOURCE_PATH                               \
        return QTest::qExec(&tc, argc, argv);                    \
    }

// Another program that changes rows of a database while the program has it
// open (a colleague's SQLite tool, a script): the test program itself,
// started again (its main() begins with holdDatabaseIfAsked), runs the
// statements with their values bound in one transaction of its own
// connection, with the program's text order and LIKE, and ends. False, with
// a warning, when a statement fails (nothing is changed then).
struct FremdeAnweisung {
    QString sql;
    QVariantList werte;
};
bool anderesProgrammSchreibt(const QString& path, const QList<FremdeAnweisung>& anweisungen);
// The same, with how many rows of the database's tables the statements
// inserted, changed or deleted, as SQLite counts them (0: they ran and
// changed nothing); -1 when a statement failed.
qint64 anderesProgrammAendert(const QString& path, const QList<FremdeAnweisung>& anweisungen);

// The statements of Fixture::addKopf and addPosition, for another program.
FremdeAnweisung kopfZeile(const QString& index, const QString& above, const QString& typ, const QString& text,
                          const QString& katalog = QStringLiteral("0"), const QString& identNr = QString());
FremdeAnweisung positionsZeile(const QString& teNummer, const QString& objekt, const QString& anweisung, const QString& text,
                               const QString& intervall = QStringLiteral("1W"), const QString& typ = QStringLiteral("L"));

// The number of the db::DbError that f throws; 0 when it throws none.
int errorOf(const std::function<void()>& f);

// The bytes of a file; empty when it cannot be read.
QByteArray fileContents(const QString& path);

// Unpacks a gzip file (gunzip -c) into ziel; false when that fails.
bool gunzip(const QString& quelle, const QString& ziel);

// Runs SQL statements on an SQLite file (made when it is missing); false,
// with a warning, at the first that fails.
bool sqliteAusfuehren(const QString& path, const QStringList& statements);

// Answers the login dialog when it comes up: logs in, or cancels when no
// name is given. seen tells whether the dialog came.
class LoginDriver : public QObject {
public:
    explicit LoginDriver(const QString& name = QString(), const QString& password = QString());
    bool seen = false;

private:
    QTimer timer_;
};

// Tests of window geometry, placement and focus run on an X server of their
// own with a window manager (tests/support/fenstermanager.sh): a test source
// that names QOR_TEST_MIT_FENSTERMANAGER is run that way by CTest. This
// tells whether a window manager frames the windows here (a shown window's
// frame is larger than its client area); such a test fails without one.
bool fensterHabenRahmen();

// The source tree (QOR_TEST_SOURCE_DIR, set by CTest), and a file in it by
// its path relative to the tree.
QString quellordner();
QString quelldatei(const QString& relativ);
// The program's folders bottom to top, as CMakeLists.txt lists them in
// QOR_FOLDER_ORDER; empty when the list cannot be read.
QStringList ordnerReihenfolge();

}  // namespace qortest
