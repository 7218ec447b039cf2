// A disk that fails under the program's databases, where SQLite's own tests
// make it fail: a file layer (a SQLite VFS) wrapped around the system's one
// counts every write and every sync of every database file this process
// writes (the database, its rollback journal, a new export file) and, once
// armed, lets the n-th of them fail, and every one after it while it stays
// armed, as a full disk or a failing disk does. As in SQLite's own tests,
// the journals deleted after a commit over two files (once its
// super-journal is gone, the commit is made) are not counted.
//
//   qortest::Schreibfehler fehler(3, qortest::Schreibfehler::Voll);
//   … the command …
//   if (!fehler.getroffen()) … the command made fewer than 3 writes and is done
//
// The layer is put in place once per process, before the first database is
// opened (qortest::Fixture does it; a test without a fixture calls
// einrichten() at its start). Disarmed, it only passes every call on.
#pragma once

#include <QString>

namespace qortest {

class Schreibfehler {
public:
    enum Art {
        Voll,        // the disk is full (SQLite: SQLITE_FULL, the program: 3026)
        EinAusgabe,  // the disk fails (SQLite: SQLITE_IOERR, the program: 3043)
        Abbruch      // the process is killed (SIGKILL) at the n-th write, before
                     // it is made: what a power cut or a killed program leaves
                     // on the disk (for a child process of the test)
    };

    // Puts the file layer in place for every database opened from now on;
    // true when it is (idempotent).
    static bool einrichten();

    // Arms the failure: the n-th write or sync from now on fails (n >= 1),
    // and each after it until this object ends.
    Schreibfehler(int n, Art art);
    ~Schreibfehler();
    Schreibfehler(const Schreibfehler&) = delete;
    Schreibfehler& operator=(const Schreibfehler&) = delete;

    // Whether the n-th write or sync came (the failure struck).
    bool getroffen() const;
    // Writes and syncs counted since arming.
    int gezaehlt() const;
    // The file of the first failed write, empty when none failed.
    QString ersteDatei() const;

    static QString inWorten(Art art);
};

// The same layer failing reads: once armed, the n-th read of a database
// file (the database or its journal) from now on fails as a failing disk
// does (SQLite: SQLITE_IOERR_READ, the program: 3043), and each after it
// until this object ends. A read transaction reads the file at its start,
// so every read of the program's database fails from the n-th on.
//
//   qortest::Lesefehler fehler(1);
//   … the command that reads …
class Lesefehler {
public:
    explicit Lesefehler(int n);
    ~Lesefehler();
    Lesefehler(const Lesefehler&) = delete;
    Lesefehler& operator=(const Lesefehler&) = delete;

    // Whether the n-th read came (the failure struck).
    bool getroffen() const;
};

}  // namespace qortest
