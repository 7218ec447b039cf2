#include "core/hilfsprozess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

namespace core {

QString HilfsprogrammPfad()
{
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return dir + QStringLiteral("/qor-leser");
}

HilfsErgebnis HilfsprogrammAusfuehren(const QStringList& args, const QByteArray& eingabe, int zeitMs)
{
    HilfsErgebnis r;
    const QString program = HilfsprogrammPfad();
    if (!QFileInfo(program).isExecutable()) {
        r.grund = QStringLiteral("Hilfsprogramm %1 fehlt").arg(program);
        return r;
    }
    QProcess p;
    // The helper's messages (a sanitizer's report, libraries' warnings) are
    // not the program's: they are dropped.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args, QIODevice::ReadWrite);
    if (!p.waitForStarted(zeitMs)) {
        r.grund = QStringLiteral("Hilfsprogramm %1 startet nicht").arg(program);
        return r;
    }
    if (!eingabe.isEmpty()) p.write(eingabe);
    p.closeWriteChannel();
    QElapsedTimer uhr;
    uhr.start();
    // Read while it runs, so that a large answer does not block the helper
    // on a full pipe.
    // The answer is bounded too: a file that makes the helper write without
    // end does not fill the program's memory.
    constexpr qint64 kAntwortGrenze = qint64(512) * 1024 * 1024;
    QByteArray out;
    bool zuGross = false;
    while (p.state() != QProcess::NotRunning) {
        const qint64 rest = zeitMs - uhr.elapsed();
        if (rest <= 0) break;
        p.waitForReadyRead(int(qMin<qint64>(rest, 200)));
        out += p.readAllStandardOutput();
        if (out.size() > kAntwortGrenze) {
            zuGross = true;
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
        r.grund = zuGross ? QStringLiteral("Antwort des Hilfsprogramms größer als 512 MB")
                          : QStringLiteral("Zeitgrenze von %1 s überschritten").arg(zeitMs / 1000.0, 0, 'f', 1);
        return r;
    }
    out += p.readAllStandardOutput();
    if (out.size() > kAntwortGrenze) {
        r.grund = QStringLiteral("Antwort des Hilfsprogramms größer als 512 MB");
        return r;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        r.grund = p.exitStatus() == QProcess::CrashExit ? QStringLiteral("Lesen abgebrochen (Absturz)")
                                                       : QStringLiteral("Lesen abgebrochen (Code %1)").arg(p.exitCode());
        return r;
    }
    r.ok = true;
    r.ausgabe = out;
    return r;
}

void HilfsprozessBegrenzen(qint64 speicherBytes, int sekunden)
{
    struct rlimit lim;
#ifndef QOR_SANITIZE
    lim.rlim_cur = lim.rlim_max = rlim_t(speicherBytes);
    setrlimit(RLIMIT_AS, &lim);
#else
    Q_UNUSED(speicherBytes);
#endif
    lim.rlim_cur = rlim_t(sekunden);
    lim.rlim_max = rlim_t(sekunden) + 1;
    setrlimit(RLIMIT_CPU, &lim);
    lim.rlim_cur = lim.rlim_max = 0;
    setrlimit(RLIMIT_CORE, &lim);
}

}  // namespace core
