// The failures a step of the walk can meet, one step long:
//   - another program holds the database: a real second process (the test
//     program started again) opens it exclusively before the step and lets
//     it go after it;
//   - the disk is full, or fails: the file layer of the tests
//     (tests/support/schreibfehler.h) lets the n-th write or sync of the
//     step fail, and every one after it, the journal's included; n comes
//     from the seed. What came before the n-th is written, as on a disk
//     that fills up in the middle of a command.
// QOR_STREIFZUG_FEHLER=0 leaves them out (default: on). With them, another
// program writes between steps (streifzugfremd.cpp), unless
// QOR_STREIFZUG_ANDERES_PROGRAMM=0 leaves that out.
#pragma once

#include <QString>
#include <memory>

namespace qortest {
class DatabaseHolder;
class Schreibfehler;
}

namespace streifzug {

enum class Stoerung { Gehalten, Voll, EinAusgabe };

// The failure in words, for the protocol (with the write it strikes).
QString inWorten(Stoerung s, int n = 0);

// Whether the walk gives failures (QOR_STREIFZUG_FEHLER, default on).
bool fehlerAn();
// Whether another program writes between steps (with the failures, unless
// QOR_STREIFZUG_ANDERES_PROGRAMM is 0).
bool fremdAn();

// Whether a message tells of a failure of the database: held by another
// program (3260), a full disk (3026), a failing disk (3043).
bool meldetStoerung(const QString& text);

// Puts the file layer under every database this process opens from now on;
// called before the program opens its first.
void stoerungenEinrichten();

// One failure of the program's database, in place while this lives.
class Stoerfall {
public:
    // n: the write or sync that fails first (a full or failing disk).
    explicit Stoerfall(Stoerung art, int n = 1);
    ~Stoerfall();
    Stoerfall(const Stoerfall&) = delete;
    Stoerfall& operator=(const Stoerfall&) = delete;
    // Whether it is in place: a database that another process cannot take
    // (the program holds a lock at the moment) is not held.
    bool wirkt() const { return wirkt_; }
    // Whether it struck: the database was held, or the n-th write came.
    bool getroffen() const;

private:
    Stoerung art_;
    bool wirkt_ = false;
    std::unique_ptr<qortest::DatabaseHolder> halter_;
    std::unique_ptr<qortest::Schreibfehler> schreibfehler_;
};

}  // namespace streifzug
