// A small mutation fuzzer for the program's readers of outside files: it
// mutates the seed files (bit flips, interesting numbers, cut, copied and
// spliced ranges), runs the reader on each input for a set time and keeps an
// input that gives a new kind of result as a further seed. Before each run
// the input is written to <out>/aktuell: when the reader crashes the
// program, that file is the reproducer (fuzz/laufen.sh keeps it and starts
// again). A run that takes more than kLangsamSekunden of processor time (of
// all the fuzzer's threads) is a finding too: it ends the fuzzer the same
// way (SIGALRM), and the input is kept as a slow one. A reader that keeps
// the program busy for that long is a fault. Processor time, not the clock:
// on a busy machine a run waits for its turn, and a wait for the reading
// helper (which has limits of its own) costs none; the same input is found
// slow on a quiet and on a busy machine, and a busy one does not end the
// fuzzer before its summary. A run that stands still on the clock for
// kHaengtSekunden (waiting for something that never comes) is ended as
// slow as well.
// The inputs kept so (<out>/absturz-N, <out>/langsam-N) are left out of the
// seeds when the fuzzer starts again: each is found once, and the run goes
// on past it.
//   fuzz_xyz [--sekunden N] [--aus DIR] [--zufall N] seed-file-or-folder...
#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <new>
#include <unistd.h>

namespace fuzz {

// The most processor time a single run may take, and the longest it may
// take on the clock.
constexpr unsigned kLangsamSekunden = 5;
constexpr unsigned kHaengtSekunden = 120;

// Sends SIGALRM once the process has used kLangsamSekunden of processor
// time from scharf() on; ab() disarms it.
class Prozessorwecker {
public:
    Prozessorwecker()
    {
        sigevent ev{};
        ev.sigev_notify = SIGEV_SIGNAL;
        ev.sigev_signo = SIGALRM;
        ok_ = timer_create(CLOCK_PROCESS_CPUTIME_ID, &ev, &timer_) == 0;
        if (!ok_) std::perror("timer_create");
    }
    ~Prozessorwecker()
    {
        if (ok_) timer_delete(timer_);
    }
    Prozessorwecker(const Prozessorwecker&) = delete;
    Prozessorwecker& operator=(const Prozessorwecker&) = delete;
    void scharf() { stellen(kLangsamSekunden); }
    void ab() { stellen(0); }

private:
    void stellen(unsigned sekunden)
    {
        itimerspec t{};
        t.it_value.tv_sec = sekunden;
        if (ok_) timer_settime(timer_, 0, &t, nullptr);
    }
    timer_t timer_{};
    bool ok_ = false;
};

// The reader under test: takes the input, returns a short text naming the
// kind of result (an error number, a count class); throws nothing it does
// not mean to report.
using Ziel = std::function<QString(const QByteArray&)>;

// The size class of a count (0, 1, 2-3, 4-7, ...), for result kinds.
inline int klasse(qint64 n)
{
    int k = 0;
    while (n > 0) {
        n >>= 1;
        ++k;
    }
    return k;
}

inline QByteArray mutieren(QRandomGenerator& r, const QList<QByteArray>& korpus, QByteArray b)
{
    static const qint64 interessant[] = {0, 1, -1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff, 0x10000,
                                         0x7fffffff, 0x80000000LL, 0xffffffffLL, 4096, 4099, 255, 256, 2048};
    const int schritte = 1 + int(r.bounded(6));
    for (int s = 0; s < schritte; ++s) {
        const int n = int(b.size());
        switch (r.bounded(9)) {
        case 0:   // flip a bit
            if (n) b[r.bounded(n)] = char(b[r.bounded(n)] ^ (1 << r.bounded(8)));
            break;
        case 1:   // a random byte
            if (n) b[r.bounded(n)] = char(r.bounded(256));
            break;
        case 2:
        case 3: {   // an interesting number, 1, 2 or 4 bytes little-endian
            if (n < 4) break;
            const qint64 v = interessant[r.bounded(int(sizeof interessant / sizeof *interessant))];
            const int breite = 1 << r.bounded(3);
            const int at = int(r.bounded(n - breite + 1));
            for (int k = 0; k < breite; ++k) b[at + k] = char((v >> (8 * k)) & 0xff);
            break;
        }
        case 4:   // cut a range
            if (n > 1) {
                const int at = int(r.bounded(n));
                b.remove(at, 1 + int(r.bounded(qMin(n - at, 256))));
            }
            break;
        case 5:   // copy a range elsewhere
            if (n > 1 && n < 4 * 1024 * 1024) {
                const int at = int(r.bounded(n));
                const QByteArray teil = b.mid(at, 1 + int(r.bounded(qMin(n - at, 512))));
                b.insert(int(r.bounded(n)), teil);
            }
            break;
        case 6:   // random bytes inserted
            if (n < 4 * 1024 * 1024) {
                QByteArray neu(1 + int(r.bounded(16)), '\0');
                for (char& c : neu) c = char(r.bounded(256));
                b.insert(int(r.bounded(n + 1)), neu);
            }
            break;
        case 7:   // a range of another seed laid over
            if (!korpus.isEmpty() && n) {
                const QByteArray& o = korpus[r.bounded(int(korpus.size()))];
                if (o.isEmpty()) break;
                const int von = int(r.bounded(int(o.size())));
                const int lang = qMin(1 + int(r.bounded(qMin(int(o.size()) - von, 1024))), n);
                b.replace(int(r.bounded(n - lang + 1)), lang, o.mid(von, lang));
            }
            break;
        case 8:   // repeat a byte
            if (n) {
                const int at = int(r.bounded(n));
                b.replace(at, qMin(n - at, 1 + int(r.bounded(64))), QByteArray(qMin(n - at, 1 + int(r.bounded(64))), b[at]));
            }
            break;
        }
    }
    return b;
}

// Runs the fuzzer; saaten gives built-in seeds besides the files named.
inline int laufen(QCoreApplication& app, const char* name, const Ziel& ziel,
                  const std::function<QList<QByteArray>()>& saaten = {})
{
    int sekunden = 60;
    QString aus = QStringLiteral("fuzz-") + QLatin1String(name);
    quint32 zufall = quint32(QDateTime::currentMSecsSinceEpoch());
    QList<QByteArray> korpus;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sekunden")) {
            sekunden = args.value(++i).toInt();
        } else if (args[i] == QLatin1String("--aus")) {
            aus = args.value(++i);
        } else if (args[i] == QLatin1String("--zufall")) {
            zufall = args.value(++i).toUInt();
        } else {
            QStringList dateien;
            if (QFileInfo(args[i]).isDir())
                for (const QFileInfo& f : QDir(args[i]).entryInfoList(QDir::Files)) dateien << f.filePath();
            else
                dateien << args[i];
            for (const QString& d : dateien) {
                QFile f(d);
                if (f.open(QIODevice::ReadOnly)) korpus << f.readAll();
            }
        }
    }
    if (saaten) korpus << saaten();
    // Seeds that an earlier start kept as a crash or a slow run are not run again.
    QSet<QByteArray> gefunden;
    for (const QFileInfo& f : QDir(aus).entryInfoList({QStringLiteral("absturz-*"), QStringLiteral("langsam-*")}, QDir::Files)) {
        QFile d(f.filePath());
        if (d.open(QIODevice::ReadOnly)) gefunden.insert(QCryptographicHash::hash(d.readAll(), QCryptographicHash::Sha1));
    }
    const qsizetype ausgelassen = korpus.removeIf(
        [&](const QByteArray& b) { return gefunden.contains(QCryptographicHash::hash(b, QCryptographicHash::Sha1)); });
    if (korpus.isEmpty()) korpus << QByteArray();
    QDir().mkpath(aus);
    const QString aktuell = aus + QStringLiteral("/aktuell");
    QRandomGenerator r(zufall);
    QHash<QString, qint64> arten;
    qint64 laeufe = 0;
    Prozessorwecker wecker;
    QElapsedTimer uhr;
    uhr.start();
    // The seeds themselves first.
    for (int i = 0; uhr.elapsed() < qint64(sekunden) * 1000; ++i) {
        QByteArray eingabe = i < korpus.size() ? korpus[i] : mutieren(r, korpus, korpus[r.bounded(int(korpus.size()))]);
        {
            QFile f(aktuell);
            if (f.open(QIODevice::WriteOnly)) f.write(eingabe);
        }
        wecker.scharf();
        alarm(kHaengtSekunden);
        QString art;
        try {
            art = ziel(eingabe);
        } catch (const std::bad_alloc&) {
            art = QStringLiteral("FEHLER bad_alloc");
        } catch (const std::exception& e) {
            art = QStringLiteral("FEHLER Ausnahme ") + QString::fromLocal8Bit(e.what()).left(60);
        }
        alarm(0);
        wecker.ab();
        ++laeufe;
        if (!arten.contains(art)) {
            // A new kind of result: the input becomes a seed; a failure is kept.
            if (art.startsWith(QLatin1String("FEHLER"))) {
                QFile::copy(aktuell, aus + QStringLiteral("/fehler-%1").arg(arten.size()));
            } else if (korpus.size() < 2000) {
                korpus << eingabe;
            }
        }
        ++arten[art];
    }
    QFile::remove(aktuell);
    QTextStream o(stdout);
    o << name << ": " << laeufe << " Läufe in " << uhr.elapsed() / 1000 << " s, " << korpus.size() << " Saaten, "
      << arten.size() << " Ergebnisarten";
    if (ausgelassen > 0) o << ", " << ausgelassen << " Saaten als Fund behalten und ausgelassen";
    o << "\n";
    QStringList schluessel = arten.keys();
    schluessel.sort();
    for (const QString& k : schluessel) o << "  " << arten[k] << "\t" << k << "\n";
    return 0;
}

}  // namespace fuzz
