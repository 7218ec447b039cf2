// Exclusive use of a database file by one process for the whole of its run:
// a lock on a lock file beside the database ("QOR.mdb.lock"), which ends with
// the process however that ends. It leaves SQLite's own locks on the
// database file alone.
#pragma once

#include <QString>

namespace db {

class DatabaseLock {
public:
    // Takes the lock, creating the lock file readable by its owner only.
    // Errors: 3045 when another process holds it, 3051 when the lock file
    // cannot be created or opened.
    explicit DatabaseLock(const QString& databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    const QString& databasePath() const { return path_; }
    static QString lockFilePath(const QString& databasePath);

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace db
