// Fuzz target: metafile pictures, read, converted and drawn as the picture
// window does it (in the reading helper, within the window's limits). With
// QOR_FUZZ_DIREKT=1 libwmf and Qt's SVG renderer run in this process, to see
// what the libraries themselves do.
#include <QGuiApplication>
#include <QTemporaryDir>

#include "mainwindow/wmfbild.h"
#include "tests/fuzz/fuzzdriver.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.wmf"));
    const bool direkt = qEnvironmentVariableIntValue("QOR_FUZZ_DIREKT") == 1;
    return fuzz::laufen(app, "wmf", [&](const QByteArray& b) {
        if (direkt) {
            QString error;
            const QByteArray svg = mainwindow::WmfToSvgDirekt(b, &error);
            if (svg.isEmpty()) return QStringLiteral("leer ") + error.left(40);
            const QByteArray a = mainwindow::ZeichnenHilfsantwort({QStringLiteral("svg-bild"), QStringLiteral("64"),
                                                                   QStringLiteral("48")}, svg);
            return QStringLiteral("Bild %1 %2").arg(a.left(1), QString::number(fuzz::klasse(svg.size())));
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("FEHLER Datei");
        f.write(b);
        f.close();
        const mainwindow::Metafilebild m = mainwindow::MetafileZeichnen(path, QSize(64, 48));
        if (!m.gelesen) return QStringLiteral("leer ") + m.grund.left(40);
        if (m.zeichnung.bild.isNull())
            return (m.zeichnung.zuGross ? QStringLiteral("zu groß ") : QStringLiteral("nicht gezeichnet ")) +
                   m.zeichnung.grund.left(40);
        return QStringLiteral("Bild %1").arg(fuzz::klasse(m.svg.size()));
    });
}
