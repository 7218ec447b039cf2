// Photos and bitmaps (.JPG, .BMP) as pictures of a picture window: read at
// the size the largest screen can show (a window can be maximised on any of
// them), in their own proportions, so that a photo of many megapixels takes
// no more memory than a screenful. Qt reads an image within a limit of
// memory (QImageReader::allocationLimit); a picture that cannot be read
// within it even at that size is too large to be shown, and the message
// says how large a picture may be.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace mainwindow {

// The size a picture of `voll` pixels is read at for a screen of
// `bildschirm` pixels: its own size where it fits, else the largest size of
// its proportions that fits (at least 1 × 1).
QSize Lesegroesse(const QSize& voll, const QSize& bildschirm);

// The largest screen of the desktop, in device pixels.
QSize GroessterBildschirm();

// What the header of a picture file says, or a picture read.
struct Rasterbild {
    QImage bild;            // the picture read; null where there is none
    bool gelesen = false;   // the header names a picture (and, read, its pixels were read)
    bool zuGross = false;   // too large to be read within the limit of memory
    QString grund;          // when too large: its size and how large a picture may be
};

// The file's header, read at once: gelesen when it names a picture that
// can be read within the limit (scaled where its format reads scaled), or
// zuGross with its reason; neither when it names no picture.
Rasterbild RasterbildPruefen(const QString& pfad);

// The picture read for the screen: the header's verdict, then the pixels,
// turned as the photo's orientation says. A picture that can be read only
// smaller than the screen (a format that reads scaled, near the limit) is
// read at half the size, and so on down to an eighth. What the picture
// window does away from its thread.
Rasterbild RasterbildLesen(const QString& pfad, const QSize& bildschirm);

}  // namespace mainwindow
