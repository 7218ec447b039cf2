// Fuzz target: metafile pictures, converted as the picture window does and
// the SVG drawn. By default libwmf runs in the reading helper; with
// QOR_FUZZ_DIREKT=1 in this process, to see what the library itself does.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "mainwindow/wmfbild.h"
#include "tests/fuzz/fuzzdriver.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool direkt = qEnvironmentVariableIntValue("QOR_FUZZ_DIREKT") == 1;
    return fuzz::laufen(app, "wmf", [&](const QByteArray& b) {
        QString error;
        const QByteArray svg = direkt ? mainwindow::WmfToSvgDirekt(b, &error) : mainwindow::WmfToSvg(b, &error);
        if (svg.isEmpty()) return QStringLiteral("leer ") + error.left(40);
        QSvgRenderer r(svg);
        if (!r.isValid()) return QStringLiteral("SVG ungültig");
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        r.render(&p);
        return QStringLiteral("Bild %1").arg(fuzz::klasse(svg.size()));
    });
}
