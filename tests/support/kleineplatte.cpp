#include "tests/support/kleineplatte.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dlfcn.h>
#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The disk while a KleinePlatte lives.
struct Platte {
    std::mutex sperre;
    bool scharf = false;
    std::string ordner;   // with its closing '/'
    long long frei = 0;
    // What the files grew by since (a file being written may have no name
    // in the folder yet: QSaveFile writes an unnamed one and links it).
    long long verbraucht = 0;
    bool getroffen = false;
};

Platte& platte()
{
    static Platte p;
    return p;
}

// Whether the file behind fd lies in the folder.
bool imOrdner(int fd, const std::string& ordner)
{
    char pfad[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), pfad, sizeof pfad - 1);
    if (n <= 0) return false;
    pfad[n] = '\0';
    return std::string(pfad).rfind(ordner, 0) == 0;
}

using Write = ssize_t (*)(int, const void*, size_t);

Write echtesWrite()
{
    static const Write echt = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    return echt;
}

}  // namespace

// The system's write, for every file of the process: a file in the small
// disk's folder takes no more than the disk has free.
extern "C" ssize_t write(int fd, const void* daten, size_t anzahl)
{
    Platte& p = platte();
    {
        std::unique_lock<std::mutex> halt(p.sperre);
        if (p.scharf && anzahl > 0 && imOrdner(fd, p.ordner)) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                const int flags = ::fcntl(fd, F_GETFL);
                const long long ab = (flags >= 0 && (flags & O_APPEND)) ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
                const long long frei = std::max(0LL, p.frei - p.verbraucht);
                const long long wachsen = std::max(0LL, ab + (long long)anzahl - st.st_size);
                if (ab >= 0) {
                    // What fits goes on the disk; nothing more.
                    long long geht = (long long)anzahl;
                    if (wachsen > frei) {
                        p.getroffen = true;
                        geht = std::max(0LL, st.st_size + frei - ab);
                        if (geht <= 0) {
                            errno = ENOSPC;
                            return -1;
                        }
                    }
                    const ssize_t n = echtesWrite()(fd, daten, size_t(std::min<long long>(geht, (long long)anzahl)));
                    if (n > 0) p.verbraucht += std::max(0LL, ab + n - st.st_size);
                    return n;
                }
            }
        }
    }
    return echtesWrite()(fd, daten, anzahl);
}

namespace qortest {

KleinePlatte::KleinePlatte(const QString& ordner, qint64 frei)
{
    Platte& p = platte();
    const std::lock_guard<std::mutex> halt(p.sperre);
    p.ordner = QFile::encodeName(QFileInfo(ordner).canonicalFilePath()).toStdString() + '/';
    p.frei = frei;
    p.verbraucht = 0;
    p.getroffen = false;
    p.scharf = true;
}

KleinePlatte::~KleinePlatte()
{
    Platte& p = platte();
    const std::lock_guard<std::mutex> halt(p.sperre);
    p.scharf = false;
}

bool KleinePlatte::getroffen() const
{
    Platte& p = platte();
    const std::lock_guard<std::mutex> halt(p.sperre);
    return p.getroffen;
}

}  // namespace qortest
