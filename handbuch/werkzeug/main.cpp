// qor-handbuch: makes the handbook QOR.PDF from the chapters in handbuch/ and
// the pictures that the program's windows give over a demo plant.
//
//   qor-handbuch KAPITELORDNER ZIEL.PDF [--bilder ORDNER]
//
// --bilder keeps the pictures as PNG files in ORDNER, for looking at them.
// Runs without a screen (Qt's offscreen platform unless QT_QPA_PLATFORM
// names another) and touches neither the user's settings nor a database of
// the program folder: the demo plant lives in a temporary folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "core/programmstil.h"
#include "core/programpicture.h"
#include "core/twips.h"
#include "handbuch/werkzeug/bilder.h"
#include "handbuch/werkzeug/demoanlage.h"
#include "handbuch/werkzeug/markierung.h"
#include "handbuch/werkzeug/satz.h"

namespace {

// The offscreen platform says for every window that it cannot raise it or
// pass on size hints, and a build without a desktop session has no runtime
// folder: nothing a reader of the build log needs.
QtMessageHandler g_standard = nullptr;

void meldungen(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (typ == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")) ||
                                text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
        return;
    if (g_standard) g_standard(typ, kontext, text);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standard = qInstallMessageHandler(meldungen);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setOrganizationName(QStringLiteral("QOR"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    programmstilEinrichten();
    programmschriftEinrichten();
    QApplication::setWindowIcon(programIcon());

    QStringList args = app.arguments().mid(1);
    QString bilderOrdner;
    const qsizetype b = args.indexOf(QStringLiteral("--bilder"));
    if (b >= 0 && b + 1 < args.size()) {
        bilderOrdner = args.at(b + 1);
        args.remove(b, 2);
    }
    if (args.size() != 2) {
        std::fputs("Aufruf: qor-handbuch KAPITELORDNER ZIEL.PDF [--bilder ORDNER]\n", stderr);
        return 2;
    }
    QElapsedTimer uhr;
    uhr.start();
    const QList<handbuch::Kapitel> kapitel = handbuch::LeseKapitel(args.at(0));
    if (kapitel.isEmpty()) {
        std::fprintf(stderr, "qor-handbuch: keine Kapitel (NN-name.md) in %s\n", qPrintable(args.at(0)));
        return 1;
    }
    QTemporaryDir demo;
    if (!demo.isValid()) {
        std::fputs("qor-handbuch: kein temporärer Ordner für die Demoanlage\n", stderr);
        return 1;
    }
    const QString anlage = handbuch::LegeDemoanlageAn(demo.path());
    if (!anlage.isEmpty()) {
        std::fprintf(stderr, "qor-handbuch: %s\n", qPrintable(anlage));
        return 1;
    }
    QString fehler;
    const QHash<QString, QImage> bilder = handbuch::MacheBilder(fehler);
    if (!fehler.isEmpty()) {
        std::fprintf(stderr, "qor-handbuch: %s", qPrintable(fehler));
        return 1;
    }
    if (!bilderOrdner.isEmpty()) {
        QDir().mkpath(bilderOrdner);
        for (auto it = bilder.cbegin(); it != bilder.cend(); ++it)
            it.value().save(QDir(bilderOrdner).filePath(it.key() + QStringLiteral(".png")));
    }
    const handbuch::Satzergebnis e = handbuch::SetzePdf(kapitel, bilder, args.at(1));
    if (!e.ok) {
        std::fprintf(stderr, "qor-handbuch: %s\n", qPrintable(e.fehler));
        return 1;
    }
    std::printf("%s: %d Seiten, %d Kapitel, %d Bilder (%.1f s)\n", qPrintable(args.at(1)), e.seiten, int(kapitel.size()),
                int(bilder.size()), uhr.elapsed() / 1000.0);
    return 0;
}
