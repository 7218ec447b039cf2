#include "tests/app/streifzugstapel.h"

#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#ifdef QOR_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

#include "tests/support/testsupport.h"

namespace __cxxabiv1 {
extern "C" char* __cxa_demangle(const char* name, char* puffer, std::size_t* laenge, int* status);
}

namespace {

constexpr int kTiefe = 64;
constexpr int kGemerkt = 8;
// Frames shown at most, from the throw on.
constexpr int kGezeigt = 28;

struct Wurf {
    const void* objekt = nullptr;
    int tiefe = 0;
    void* rahmen[kTiefe];
};

bool g_an = false;
thread_local Wurf g_wuerfe[kGemerkt];
thread_local int g_naechster = 0;
thread_local int g_gemerkt = 0;

// The runtime's throw as the compiler itself declares it (the type of the
// error as an untyped pointer: the runtime's header declares it otherwise).
using CxaThrow = void (*)(void*, void*, void (*)(void*));

QString entwirrt(const char* name)
{
    if (!name) return QString();
    int status = 0;
    char* klar = __cxxabiv1::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString s = QString::fromUtf8(status == 0 && klar ? klar : name);
    std::free(klar);
    return s;
}

// One frame in words: the function and, in the checking build, file and line.
QString rahmen(void* pc, bool ruecksprung)
{
    // A return address points behind its call.
    void* ort = ruecksprung ? static_cast<char*>(pc) - 1 : pc;
#ifdef QOR_SANITIZE
    char puffer[2048];
    __sanitizer_symbolize_pc(ort, "%F %L", puffer, sizeof puffer);
    QString s = QString::fromUtf8(puffer).trimmed();
    if (s.startsWith(QLatin1String("in "))) s = s.mid(3);
    const QString quelle = qortest::quellordner();
    if (!quelle.isEmpty()) s.replace(QDir(quelle).absolutePath() + QLatin1Char('/'), QString());
    if (!s.isEmpty() && !s.startsWith(QLatin1String("<null>"))) return s;
#endif
    Dl_info info{};
    if (!dladdr(ort, &info)) return QStringLiteral("%1").arg(quintptr(pc), 0, 16);
    const QString datei = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    const quintptr versatz = quintptr(pc) - quintptr(info.dli_fbase);
    const QString name = entwirrt(info.dli_sname);
    return QStringLiteral("%1 (%2+0x%3)").arg(name.isEmpty() ? QStringLiteral("?") : name, datei).arg(versatz, 0, 16);
}

}  // namespace

// The runtime's throw, watched: the stack is kept, then the runtime throws.
extern "C" [[noreturn]] void __cxa_throw(void* objekt, void* typ, void (*zerstoerer)(void*))
{
    static const CxaThrow echt = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (g_an) {
        Wurf& w = g_wuerfe[g_naechster];
        g_naechster = (g_naechster + 1) % kGemerkt;
        g_gemerkt = qMin(g_gemerkt + 1, kGemerkt);
        w.objekt = objekt;
        w.tiefe = backtrace(w.rahmen, kTiefe);
    }
    echt(objekt, typ, zerstoerer);
    std::abort();
}

namespace streifzug {

void wuerfeAufzeichnen()
{
    g_an = true;
}

QStringList wurfstapel()
{
    // The error object itself: its throw is the one to show.
    const void* objekt = nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        objekt = &e;
    } catch (...) {
    }
    const Wurf* w = nullptr;
    for (int i = 1; i <= g_gemerkt && !w; ++i) {
        const Wurf& k = g_wuerfe[(g_naechster - i + kGemerkt) % kGemerkt];
        if (!objekt || k.objekt == objekt) w = &k;
    }
    if (!w) return {QStringLiteral("(der Wurf ist nicht aufgezeichnet)")};
    // The stack begins behind the watch itself: the frames up to its own
    // (a sanitizer's stand-in for backtrace comes before it) are left out.
    int anfang = 1;
    for (int i = 0; i < w->tiefe; ++i) {
        Dl_info info{};
        if (dladdr(static_cast<char*>(w->rahmen[i]) - 1, &info) && info.dli_saddr == reinterpret_cast<void*>(&__cxa_throw)) {
            anfang = i + 1;
            break;
        }
    }
    QStringList zeilen;
    // The stack ends with the net that caught it.
    for (int i = anfang; i < w->tiefe && zeilen.size() < kGezeigt; ++i) {
        const QString z = rahmen(w->rahmen[i], true);
        zeilen << z;
        if (z.contains(QLatin1String("Anwendung::notify"))) break;
    }
    return zeilen;
}

}  // namespace streifzug
