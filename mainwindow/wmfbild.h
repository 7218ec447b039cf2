// Windows metafiles (.WMF) as pictures: libwmf turns the metafile into SVG
// text in memory, which Qt's SVG renderer draws at any size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mainwindow {

// The SVG text of a metafile's bytes (with or without the placeable header);
// an empty result when libwmf cannot read them, with the reason in *error.
QByteArray WmfToSvg(const QByteArray& wmf, QString* error = nullptr);

// The metafile drawn into an image of the given size (white background); a
// null image when it cannot be read.
QImage RenderWmf(const QByteArray& wmf, const QSize& size, QString* error = nullptr);

}  // namespace mainwindow
