// A small disk under one folder, for the files the program writes without
// SQLite (a print to a PDF file): while it lives, the files this process
// writes in the folder grow by at most `frei` bytes together; a write past
// that fails as on a full disk (ENOSPC), the part that fits written first,
// as a full disk takes it. Every other write passes unchanged.
//
//   qortest::KleinePlatte platte(ordner, 4096);
//   … the command writes its file into the folder …
//   platte.getroffen()     // a write met the full disk
//
// (The system's write() is wrapped in each test program that uses it; the
// C library's own streams, as the workbooks' library writes them, are not
// seen.)
#pragma once

#include <QString>

namespace qortest {

class KleinePlatte {
public:
    KleinePlatte(const QString& ordner, qint64 frei);
    ~KleinePlatte();
    KleinePlatte(const KleinePlatte&) = delete;
    KleinePlatte& operator=(const KleinePlatte&) = delete;

    // Whether a write met the full disk.
    bool getroffen() const;
};

}  // namespace qortest
