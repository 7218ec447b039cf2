// Windows metafiles (.WMF) as pictures: libwmf turns the metafile into SVG
// text in memory, which Qt's SVG renderer draws for the size asked for. Both
// run in the reading helper: Qt's renderer cannot be stopped once started,
// and a metafile of some hundred thousand lines keeps it busy for many
// seconds. A drawing that is not done within its time (or memory) is too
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

// Limits of drawing: the processor time the reading helper may take to
// convert a metafile and draw it, and the longer time a user can choose to
// wait for a large drawing; the longest SVG text drawn; the most pixels of
// an image (a larger size is drawn smaller, in the same proportions).
constexpr int kZeichnenMs = 4000;
constexpr int kLangZeichnenMs = 30000;
constexpr qint64 kSvgGrenze = 64LL * 1024 * 1024;
constexpr qint64 kBildpunkteGrenze = 16LL * 1024 * 1024;

// A drawing, or why there is none.
struct Zeichnung {
    QImage bild;            // white paper; null when there is no drawing
    bool zuGross = false;   // over the limit of time, memory or size
    bool zeitUeberschritten = false;   // over the limit of time
    QString grund;          // why there is no drawing
};

// The size a box of groesse pixels asks a drawing for (at least 1 × 1, and
// no more pixels than the limit, in the same proportions).
QSize Zeichengroesse(const QSize& groesse);

// The area a drawing of the proportions of ansicht is drawn on for a box of
// box pixels: the drawing's own proportions, so that Qt draws its lines with
// one scale across and down (a drawing scaled unevenly takes Qt many times
// longer), large enough to cover the box, within the limit of pixels. The box
// shows the image stretched to its own proportions.
QSizeF Zeichenflaeche(const QSizeF& ansicht, const QSize& box);

// SVG text drawn for a box of the size asked for (at the drawing's own
// proportions, see Zeichenflaeche), in the reading helper, within zeitMs of
// its processor time.
Zeichnung SvgZeichnen(const QByteArray& svg, const QSize& groesse, int zeitMs = kZeichnenMs);

// A metafile file read, converted and drawn for a box of the size asked for,
// in one run of the reading helper within zeitMs of its processor time. What
// the picture window does away from its thread.
struct Metafilebild {
    bool gelesen = false;   // converted to SVG (or too large to be)
    QByteArray svg;         // for drawing again at another size
    Zeichnung zeichnung;
    // Not converted and drawn within zeitMs: the drawing is too large to be
    // drawn in that time, or the metafile never ends.
    bool zeitUeberschritten = false;
    int zeitMs = kZeichnenMs;
    // Not converted: why, for the message (the reading helper is missing or
    // crashed; the converter cannot start); empty when libwmf found no
    // metafile in the bytes.
    QString grund;
};
Metafilebild MetafileZeichnen(const QString& pfad, const QSize& groesse, int zeitMs = kZeichnenMs);

// Inside the reading helper: the limits of drawing, and its answer for the
// text on standard input drawn for the box size in args. "svg-bild", width,
// height[, milliseconds]: SVG text, answered with '0', width, height (32
// bits each, little-endian; the size of the image, see Zeichenflaeche) and
// the pixels (32-bit RGB, line by line), '2' and the reason when it is too
// large, '1' and the reason when the text cannot be drawn. "wmf-bild" with
// the same arguments: a metafile's bytes, converted first; answered with '1'
// and the reason when libwmf cannot read them, else '0', the length of the
// SVG text (32 bits; 0 when it is over kSvgGrenze), the text and the answer
// for drawing it. Needs a QGuiApplication.
void ZeichnenHilfsprozessBegrenzen(const QStringList& args);
QByteArray ZeichnenHilfsantwort(const QStringList& args, const QByteArray& eingabe);

// The metafile drawn into an image for a box of the given size (white
// background); a null image when it cannot be read or drawn.
QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error = nullptr);

}  // namespace mainwindow
