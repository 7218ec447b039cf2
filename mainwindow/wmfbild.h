// Windows metafiles (.WMF) as pictures: libwmf turns the metafile into SVG
// text in memory, which Qt's SVG renderer draws at any size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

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

// The metafile drawn into an image of the given size (white background); a
// null image when it cannot be read.
QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error = nullptr);

}  // namespace mainwindow
