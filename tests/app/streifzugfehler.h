// The failures a step of the walk can meet, one step long:
//   - another program holds the database: a real second process (the test
//     program started again) opens it exclusively before the step and lets
//     it go after it;
//   - the disk is full: the program's connection may not let its database
//     grow by a page (PRAGMA max_page_count at its page count) until the
//     step is done. What fits into the pages the file has is written, as on
//     a full disk.
// QOR_STREIFZUG_FEHLER=0 leaves them out (default: on).
#pragma once

#include <QString>
#include <memory>

namespace db {
class Database;
}
namespace qortest {
class DatabaseHolder;
}

namespace streifzug {

enum class Stoerung { Gehalten, Voll };

// The failure in words, for the protocol.
QString inWorten(Stoerung s);

// Whether the walk gives failures (QOR_STREIFZUG_FEHLER, default on).
bool fehlerAn();

// Whether a message tells of a full disk (error 3026).
bool meldetVollePlatte(const QString& text);

// One failure of the program's database, in place while this lives.
class Stoerfall {
public:
    explicit Stoerfall(Stoerung art);
    ~Stoerfall();
    Stoerfall(const Stoerfall&) = delete;
    Stoerfall& operator=(const Stoerfall&) = delete;
    // Whether it is in place: a database that another process cannot take
    // (the program holds a lock at the moment) is not held.
    bool wirkt() const { return wirkt_; }

private:
    bool wirkt_ = false;
    std::unique_ptr<qortest::DatabaseHolder> halter_;
    std::shared_ptr<db::Database> db_;
    qint64 grenze_ = 0;   // the connection's page limit before
};

}  // namespace streifzug
