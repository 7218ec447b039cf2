/*
 * Registers, once per process, a SQLite VFS that wraps the current default VFS and becomes the
 * default itself, so connections opened afterwards without naming a VFS send their file calls
 * through it. While a Schreibfehler is armed, writes, truncations, syncs and deletions are counted
 * in one shared Stand. From the n-th counted call on, each fails with SQLITE_FULL or an error code
 * of its own kind, or the process is killed at the n-th. A Lesefehler does the same for reads of
 * named files in LeseStand. Every other call is passed on unchanged, and each state sits behind
 * its own mutex.
 */
#include "tests/support/schreibfehler.h"

#include <sqlite3.h>

#include <QFile>

#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace qortest {

namespace {

// What the layer counts, and the failure it is armed with.
struct Stand {
    std::mutex sperre;
    bool scharf = false;
    // The count at which failures begin, never below 1 once armed.
    int n = 0;
    int gezaehlt = 0;
    Schreibfehler::Art art = Schreibfehler::Voll;
    bool getroffen = false;
    QString ersteDatei;
};

Stand& stand()
{
    static Stand s;
    return s;
}

// The reads counted while a Lesefehler is armed.
struct LeseStand {
    std::mutex sperre;
    bool scharf = false;
    int n = 0;
    int gezaehlt = 0;
    bool getroffen = false;
};

LeseStand& leseStand()
{
    static LeseStand s;
    return s;
}

// The VFS that was the default at setup; every call ends in it.
sqlite3_vfs* g_echt = nullptr;
sqlite3_vfs g_schicht;

// A file of the layer: the system's file follows it in the same block.
struct Datei {
    // This is the first member, so the sqlite3_file* that SQLite passes can be cast to Datei*.
    sqlite3_file basis;
    sqlite3_file* echt;
    // Null for a file that SQLite opens without a name; reads of such a file are never failed.
    const char* name;
};

sqlite3_file* echt(sqlite3_file* f)
{
    return reinterpret_cast<Datei*>(f)->echt;
}

// Counts one write, sync, truncation or deletion; the failure code when it
// is to fail, else SQLITE_OK.
int zaehlen(const char* name, int codeEinAusgabe)
{
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    if (!s.scharf) return SQLITE_OK;
    // Calls before the n-th pass, and from the n-th on every call fails, not just one: with n = 3,
    // two writes go through and the third, fourth and later ones fail.
    if (++s.gezaehlt < s.n) return SQLITE_OK;
    // Kills the process at the n-th call itself, before the real call, leaving the files as they
    // stand.
    if (s.art == Schreibfehler::Abbruch) ::kill(::getpid(), SIGKILL);
    if (!s.getroffen) {
        s.getroffen = true;
        s.ersteDatei = QString::fromUtf8(name ? name : "(temporär)");
    }
    // Voll reports SQLITE_FULL for every kind of call, while EinAusgabe returns the code of the
    // call's own kind.
    return s.art == Schreibfehler::Voll ? SQLITE_FULL : codeEinAusgabe;
}

int dClose(sqlite3_file* f)
{
    sqlite3_file* e = echt(f);
    return e->pMethods ? e->pMethods->xClose(e) : SQLITE_OK;
}
int dRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o)
{
    if (reinterpret_cast<Datei*>(f)->name) {
        LeseStand& s = leseStand();
        const std::lock_guard<std::mutex> halt(s.sperre);
        // Reads are counted only here and only on named files. The n-th read and every later one
        // fail without reaching the real file.
        if (s.scharf && ++s.gezaehlt >= s.n) {
            s.getroffen = true;
            return SQLITE_IOERR_READ;
        }
    }
    return echt(f)->pMethods->xRead(echt(f), p, n, o);
}
int dWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    if (const int rc = zaehlen(reinterpret_cast<Datei*>(f)->name, SQLITE_IOERR_WRITE)) return rc;
    return echt(f)->pMethods->xWrite(echt(f), p, n, o);
}
int dTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (const int rc = zaehlen(reinterpret_cast<Datei*>(f)->name, SQLITE_IOERR_TRUNCATE)) return rc;
    return echt(f)->pMethods->xTruncate(echt(f), size);
}
int dSync(sqlite3_file* f, int flags)
{
    if (const int rc = zaehlen(reinterpret_cast<Datei*>(f)->name, SQLITE_IOERR_FSYNC)) return rc;
    return echt(f)->pMethods->xSync(echt(f), flags);
}
int dFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return echt(f)->pMethods->xFileSize(echt(f), size);
}
int dLock(sqlite3_file* f, int l)
{
    return echt(f)->pMethods->xLock(echt(f), l);
}
int dUnlock(sqlite3_file* f, int l)
{
    return echt(f)->pMethods->xUnlock(echt(f), l);
}
int dCheckReservedLock(sqlite3_file* f, int* out)
{
    return echt(f)->pMethods->xCheckReservedLock(echt(f), out);
}
int dFileControl(sqlite3_file* f, int op, void* arg)
{
    return echt(f)->pMethods->xFileControl(echt(f), op, arg);
}
int dSectorSize(sqlite3_file* f)
{
    return echt(f)->pMethods->xSectorSize(echt(f));
}
int dDeviceCharacteristics(sqlite3_file* f)
{
    return echt(f)->pMethods->xDeviceCharacteristics(echt(f));
}
int dShmMap(sqlite3_file* f, int i, int size, int ext, void volatile** p)
{
    // Shared-memory calls exist only from version 2 of the wrapped methods; without them an error
    // is returned, and an unmap simply succeeds.
    return echt(f)->pMethods->iVersion >= 2 ? echt(f)->pMethods->xShmMap(echt(f), i, size, ext, p) : SQLITE_IOERR;
}
int dShmLock(sqlite3_file* f, int o, int n, int flags)
{
    return echt(f)->pMethods->iVersion >= 2 ? echt(f)->pMethods->xShmLock(echt(f), o, n, flags) : SQLITE_IOERR;
}
void dShmBarrier(sqlite3_file* f)
{
    if (echt(f)->pMethods->iVersion >= 2) echt(f)->pMethods->xShmBarrier(echt(f));
}
int dShmUnmap(sqlite3_file* f, int del)
{
    return echt(f)->pMethods->iVersion >= 2 ? echt(f)->pMethods->xShmUnmap(echt(f), del) : SQLITE_OK;
}
int dFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    // Returning a null page with SQLITE_OK tells SQLite that no mapped page is available, so it
    // reads through xRead instead.
    if (echt(f)->pMethods->iVersion < 3) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return echt(f)->pMethods->xFetch(echt(f), o, n, p);
}
int dUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return echt(f)->pMethods->iVersion >= 3 ? echt(f)->pMethods->xUnfetch(echt(f), o, p) : SQLITE_OK;
}

// Version 3, so SQLite may call every method listed here, and each wrapper checks the wrapped
// file's own version.
const sqlite3_io_methods kMethoden = {3,
                                      dClose,
                                      dRead,
                                      dWrite,
                                      dTruncate,
                                      dSync,
                                      dFileSize,
                                      dLock,
                                      dUnlock,
                                      dCheckReservedLock,
                                      dFileControl,
                                      dSectorSize,
                                      dDeviceCharacteristics,
                                      dShmMap,
                                      dShmLock,
                                      dShmBarrier,
                                      dShmUnmap,
                                      dFetch,
                                      dUnfetch};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* d = reinterpret_cast<Datei*>(f);
    d->echt = reinterpret_cast<sqlite3_file*>(d + 1);
    d->name = name;
    // Zeroed so that a failed open leaves pMethods null, which the next line relies on.
    std::memset(d->echt, 0, size_t(g_echt->szOsFile));
    const int rc = g_echt->xOpen(g_echt, name, d->echt, flags, outFlags);
    // A file the system could not open has no methods: SQLite does not close it.
    d->basis.pMethods = d->echt->pMethods ? &kMethoden : nullptr;
    return rc;
}
// Whether name is a rollback journal whose transaction is already
// committed: a commit over two files (attached databases) writes the name of
// its super-journal at the end of each journal, and deleting that
// super-journal commits both. The journals deleted after it are left-overs;
// SQLite ignores a failure there, and its own tests never strike there
// (vdbeCommit turns their simulated errors off for that step). Nor does
// this layer.
bool festgeschrieben(const char* name)
{
    const QString pfad = QString::fromUtf8(name ? name : "");
    if (!pfad.endsWith(QLatin1String("-journal"))) return false;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
    // The end of the journal: name length, checksum (4 bytes each, big
    // endian), then the journal's magic (8 bytes).
    static const unsigned char magie[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // For example, a super-journal name of 20 bytes sits in the 20 bytes before the last 16, and
    // l[0..3] read 0, 0, 0, 20.
    f.seek(f.size() - 16);
    const QByteArray ende = f.read(16);
    if (ende.size() != 16 || std::memcmp(ende.constData() + 8, magie, 8) != 0) return false;
    const auto* l = reinterpret_cast<const unsigned char*>(ende.constData());
    const qint64 laenge = (qint64(l[0]) << 24) | (l[1] << 16) | (l[2] << 8) | l[3];
    // A length larger than what comes before the last 16 bytes is not taken as a name.
    if (laenge <= 0 || laenge > f.size() - 16) return false;
    f.seek(f.size() - 16 - laenge);
    const QByteArray superJournal = f.read(laenge);
    // The super-journal being gone means the commit is complete.
    return !superJournal.isEmpty() && !QFile::exists(QString::fromUtf8(superJournal));
}

int vDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Such a deletion is neither counted nor failed.
    if (!festgeschrieben(name))
        if (const int rc = zaehlen(name, SQLITE_IOERR_DELETE)) return rc;
    return g_echt->xDelete(g_echt, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_echt->xAccess(g_echt, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_echt->xFullPathname(g_echt, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name)
{
    return g_echt->xDlOpen(g_echt, name);
}
void vDlError(sqlite3_vfs*, int n, char* out)
{
    g_echt->xDlError(g_echt, n, out);
}
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return g_echt->xDlSym(g_echt, h, sym);
}
void vDlClose(sqlite3_vfs*, void* h)
{
    g_echt->xDlClose(g_echt, h);
}
int vRandomness(sqlite3_vfs*, int n, char* out)
{
    return g_echt->xRandomness(g_echt, n, out);
}
int vSleep(sqlite3_vfs*, int us)
{
    return g_echt->xSleep(g_echt, us);
}
int vCurrentTime(sqlite3_vfs*, double* t)
{
    return g_echt->xCurrentTime(g_echt, t);
}
int vGetLastError(sqlite3_vfs*, int n, char* out)
{
    // Without a wrapped xGetLastError, 0 is returned.
    return g_echt->xGetLastError ? g_echt->xGetLastError(g_echt, n, out) : 0;
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return g_echt->xCurrentTimeInt64(g_echt, t);
}

}  // namespace

bool Schreibfehler::einrichten()
{
    // Runs once, through C++ static initialisation; a failed setup is remembered and not retried.
    static const bool eingerichtet = [] {
        if (sqlite3_initialize() != SQLITE_OK) return false;
        g_echt = sqlite3_vfs_find(nullptr);
        // Version 2 is required because xCurrentTimeInt64 is passed on.
        if (!g_echt || g_echt->iVersion < 2) return false;
        g_schicht = sqlite3_vfs{};
        // Version 2, so SQLite calls none of the version 3 members, which stay null here.
        g_schicht.iVersion = 2;
        // Room for the Datei and for the wrapped file placed behind it.
        g_schicht.szOsFile = int(sizeof(Datei)) + g_echt->szOsFile;
        g_schicht.mxPathname = g_echt->mxPathname;
        g_schicht.zName = "qortest-schreibfehler";
        g_schicht.xOpen = vOpen;
        g_schicht.xDelete = vDelete;
        g_schicht.xAccess = vAccess;
        g_schicht.xFullPathname = vFullPathname;
        g_schicht.xDlOpen = vDlOpen;
        g_schicht.xDlError = vDlError;
        g_schicht.xDlSym = vDlSym;
        g_schicht.xDlClose = vDlClose;
        g_schicht.xRandomness = vRandomness;
        g_schicht.xSleep = vSleep;
        g_schicht.xCurrentTime = vCurrentTime;
        g_schicht.xGetLastError = vGetLastError;
        g_schicht.xCurrentTimeInt64 = vCurrentTimeInt64;
        // Registered as the default (second argument 1); connections opened before this keep the
        // VFS they were opened with.
        return sqlite3_vfs_register(&g_schicht, 1) == SQLITE_OK;
    }();
    return eingerichtet;
}

Schreibfehler::Schreibfehler(int n, Art art)
{
    // Only files opened after the first setup pass through the layer; later calls to einrichten do
    // nothing.
    einrichten();
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    s.scharf = true;
    // An n of 0 or below becomes 1, so the first counted call fails.
    s.n = qMax(1, n);
    // Arming resets the counts. The state is process-wide, so a second Schreibfehler rearms the
    // same counts, and the destructor of either instance disarms them.
    s.gezaehlt = 0;
    s.art = art;
    s.getroffen = false;
    s.ersteDatei.clear();
}

Schreibfehler::~Schreibfehler()
{
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    // Only disarms; the counts, the hit and the first file stay as they were.
    s.scharf = false;
}

bool Schreibfehler::getroffen() const
{
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    return s.getroffen;
}

int Schreibfehler::gezaehlt() const
{
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    return s.gezaehlt;
}

QString Schreibfehler::ersteDatei() const
{
    Stand& s = stand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    return s.ersteDatei;
}

Lesefehler::Lesefehler(int n)
{
    // Reads go through the same layer, so it has to be set up as well.
    Schreibfehler::einrichten();
    LeseStand& s = leseStand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    s.scharf = true;
    s.n = qMax(1, n);
    s.gezaehlt = 0;
    s.getroffen = false;
}

Lesefehler::~Lesefehler()
{
    LeseStand& s = leseStand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    s.scharf = false;
}

bool Lesefehler::getroffen() const
{
    LeseStand& s = leseStand();
    const std::lock_guard<std::mutex> halt(s.sperre);
    return s.getroffen;
}

QString Schreibfehler::inWorten(Art art)
{
    switch (art) {
    case Voll: return QStringLiteral("der Datenträger ist voll");
    case EinAusgabe: return QStringLiteral("der Datenträger meldet einen Fehler");
    case Abbruch: break;
    }
    // Abbruch, and any value outside the three names, end up here.
    return QStringLiteral("das Programm wird beendet");
}

}  // namespace qortest
