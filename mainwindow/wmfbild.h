// Windows metafiles (.WMF) as pictures: libwmf turns the metafile into SVG
// text in memory, which Qt's SVG renderer draws at the size asked for. Both
// run in the reading helper: Qt's renderer cannot be stopped once started,
// and a metafile of some thousand finely dashed lines keeps it busy for
// minutes. A drawing that is not done within its time (or memory) is too
// large to be shown.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "core/hilfsprozess.h"

namespace mainwindow {

// The SVG text of a metafile's bytes (with or without the placeable header);
// an empty result when libwmf cannot read them, with the reason in *error.
// libwmf runs in the reading helper (core/hilfsprozess.h) with a limit on
// time and memory: a metafile that crashes it is damaged, one that loops
// takes too long. *art tells how the helper ended (Ok also when libwmf
// refused the bytes).
QByteArray WmfToSvg(const QByteArray& wmf, QString* error = nullptr, core::HilfsArt* art = nullptr);

// The same conversion in this process: for the reading helper only.
QByteArray WmfToSvgDirekt(const QByteArray& wmf, QString* error = nullptr);
// Inside the reading helper: its limits, and its answer for the metafile
// ('0' and the SVG text, or '1' and the reason).
void WmfHilfsprozessBegrenzen();
QByteArray WmfHilfsantwort(const QByteArray& wmf);

// Why no metafile can be converted at all (libwmf finds no fonts in the
// folder, by default its own), empty when the converter can start.
QString WmfWandlerFehlt(const QString& schriftordner = QString());

// Limits of drawing: the time one drawing may take; the longest SVG text
// drawn; the most pixels of an image (a larger size is drawn smaller, in
// the same proportions).
constexpr int kZeichnenMs = 4000;
constexpr qint64 kSvgGrenze = 64LL * 1024 * 1024;
constexpr qint64 kBildpunkteGrenze = 16LL * 1024 * 1024;

// A drawing, or why there is none.
struct Zeichnung {
    QImage bild;            // white paper; null when there is no drawing
    bool zuGross = false;   // over the limit of time, memory or size
    bool zeitUeberschritten = false;   // over the limit of time
    QString grund;          // why there is no drawing
};

// The size an image asked for at groesse is drawn at (at least 1 × 1).
QSize Zeichengroesse(const QSize& groesse);

// SVG text drawn into an image of the size asked for (or smaller, see
// Zeichengroesse), in the reading helper, within zeitMs.
Zeichnung SvgZeichnen(const QByteArray& svg, const QSize& groesse, int zeitMs = kZeichnenMs);

// A metafile file read, converted and drawn at the size asked for, all within
// about kZeichnenMs (the conversion has its own limit; the drawing gets the
// rest, at least a second). What the picture window does away from its
// thread.
struct Metafilebild {
    bool gelesen = false;   // converted to SVG (or too large to be)
    QByteArray svg;         // for drawing again at another size
    Zeichnung zeichnung;
    // Not converted: why, for the message (the reading helper is missing,
    // took too long or crashed; the converter cannot start); empty when
    // libwmf found no metafile in the bytes.
    QString grund;
};
Metafilebild MetafileZeichnen(const QString& pfad, const QSize& groesse);

// Inside the reading helper: the limits of drawing, and its answer for SVG
// text on standard input drawn at the size in args ("svg-bild", width,
// height): '0' with width, height (32 bits each, little-endian) and the
// pixels (32-bit RGB, line by line), '2' and the reason when it is too large,
// '1' and the reason when the text cannot be drawn. Needs a QGuiApplication.
void ZeichnenHilfsprozessBegrenzen();
QByteArray SvgHilfsantwort(const QStringList& args, const QByteArray& svg);

// The metafile drawn into an image of the given size (white background); a
// null image when it cannot be read or drawn.
QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error = nullptr);

}  // namespace mainwindow
