// Metafiles drawn for a picture window: the time from the file to the
// drawing (read, converted and drawn in one run of the reading helper, as
// the picture window does away from its thread), and the processor time the
// helper took for it. The drawing of an ordinary metafile at the size of a
// picture window on a small office monitor should take the helper well
// within its limit of kZeichnenMs: the 20,000 lines about a second, under
// two on a quiet machine.
//
//   bench_bildanzeige [runs]        default 5 runs a file
//
// The metafiles are those of the picture window's tests
// (tests/mainwindow/fixtures/fremd); the reading helper qor-leser is
// taken from beside this program, as the program takes it.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "bench/benchzeit.h"
#include "core/hilfsprozess.h"
#include "core/twips.h"
#include "mainwindow/wmfbild.h"

namespace {

// The processor time of the helpers that have ended so far.
double helferMs()
{
    struct rusage r;
    getrusage(RUSAGE_CHILDREN, &r);
    return (double(r.ru_utime.tv_sec) + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
}

QString fixtures()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../tests/mainwindow/fixtures/fremd"));
}

// The metafile as the picture window finds it: unpacked where it is packed.
QString bereitstellen(const QTemporaryDir& dir, const QString& name)
{
    const QString quelle = QDir(fixtures()).absoluteFilePath(name);
    if (!name.endsWith(QLatin1String(".gz"))) return quelle;
    const QString ziel = dir.filePath(name.chopped(3));
    QProcess p;
    p.setStandardOutputFile(ziel);
    p.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), quelle});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return ziel;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runden = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    // A picture window on a monitor of 1280 x 1024: the screen less 1000 twips.
    const QSize buero(1280 - twipsToPx(1000), 1024 - twipsToPx(1000));
    struct Fall {
        const char* datei;
        QSize groesse;
    };
    const Fall faelle[] = {{"umlaut_text.wmf", QSize(600, 400)},
                           {"dash5k.wmf", QSize(600, 400)},
                           {"lines20k.wmf.gz", buero},
                           {"big_line_300k.wmf.gz", QSize(600, 400)}};
    std::printf("%-24s %10s %10s %10s %12s %12s  %s\n", "Metafile", "min ms", "median ms", "max ms", "Helfer med", "Helfer max",
                "Ergebnis");
    for (const Fall& f : faelle) {
        const QString pfad = bereitstellen(dir, QString::fromLatin1(f.datei));
        if (pfad.isEmpty()) {
            std::printf("%-24s nicht lesbar\n", f.datei);
            continue;
        }
        std::vector<double> wand, helfer;
        QString ergebnis;
        for (int i = 0; i < runden; ++i) {
            const double vorher = helferMs();
            mainwindow::Metafilebild m;
            wand.push_back(bench::messeEinmal([&] { m = mainwindow::MetafileZeichnen(pfad, f.groesse); }));
            helfer.push_back(helferMs() - vorher);
            ergebnis = m.zeitUeberschritten ? QStringLiteral("Zeit überschritten")
                       : m.gelesen          ? QStringLiteral("gezeichnet")
                                            : QStringLiteral("nicht gelesen: ") + m.grund;
        }
        const bench::Zeiten w = bench::auswerten(wand), h = bench::auswerten(helfer);
        std::printf("%-24s %10.0f %10.0f %10.0f %12.0f %12.0f  %s\n", f.datei, w.min, w.median, w.max, h.median, h.max,
                    qPrintable(ergebnis));
    }
    std::printf("Grenze des Hilfsprogramms: %d ms Rechenzeit (Wanduhr das %d-fache)\n", mainwindow::kZeichnenMs,
                core::kWanduhrFaktor);
    return 0;
}
