#include "db/databaselock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "db/dberror.h"

namespace db {

QString DatabaseLock::lockFilePath(const QString& databasePath)
{
    return QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()) + QStringLiteral(".lock");
}

DatabaseLock::DatabaseLock(const QString& databasePath)
    : path_(QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()))
{
    const QByteArray lockPath = QFile::encodeName(lockFilePath(path_));
    fd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) raise(3051, lockFilePath(path_));
    // flock, not fcntl: closing this descriptor must not drop the locks that
    // SQLite holds on the database file in the same process.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) raise(errDatabaseInUse, path_);
        raise(3051, lockFilePath(path_));
    }
}

DatabaseLock::~DatabaseLock()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace db
