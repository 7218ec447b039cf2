// qor-leser: the reading helper of QOR. The program starts it for files it
// did not write and that are read through libraries a damaged file can
// crash or hang (Access/Jet files, metafiles); it runs with limits on time
// and memory and writes its answer to standard output.
//   qor-leser jet-tabellen <file>          the file's tables
//   qor-leser jet-tabelle <file> <table>   one table read whole
//   qor-leser wmf                          the metafile on standard input as SVG
//   qor-leser svg-bild <width> <height> [ms]   the SVG text on standard input drawn
//   qor-leser wmf-bild <width> <height> [ms]   the metafile converted and drawn
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "exchange/importdatei.h"
#include "mainwindow/wmfbild.h"

#ifdef QOR_SANITIZE
// The libraries' own leaks end with the helper; a leak report would turn
// its answer into a failure.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

QByteArray standardEingabe()
{
    QByteArray in;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) in.append(buffer, qsizetype(n));
    return in;
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString mode = args.value(0);
    QByteArray answer;
    try {
        if (mode == QLatin1String("wmf")) {
            mainwindow::WmfHilfsprozessBegrenzen();
            answer = mainwindow::WmfHilfsantwort(standardEingabe());
        } else if (mode == QLatin1String("svg-bild") || mode == QLatin1String("wmf-bild")) {
            mainwindow::ZeichnenHilfsprozessBegrenzen(args);
            // Text is drawn with the fonts of a GUI application, which
            // needs no display here.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            answer = mainwindow::ZeichnenHilfsantwort(args, standardEingabe());
        } else if (mode == QLatin1String("jet-tabellen") || mode == QLatin1String("jet-tabelle")) {
            exchange::JetHilfsprozessBegrenzen(args);
            answer = exchange::JetHilfsantwort(args);
        } else {
            std::fputs("qor-leser: Aufruf nur durch QOR\n", stderr);
            return 2;
        }
    } catch (...) {
        return 3;   // out of memory or another failure: the program reports the file
    }
    if (std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout) != size_t(answer.size())) return 4;
    return std::fflush(stdout) == 0 ? 0 : 4;
}
