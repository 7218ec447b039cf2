#include "mainwindow/rasterbild.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>
#include <QLocale>
#include <QScreen>
#include <cmath>
#include <limits>

namespace mainwindow {

namespace {

// Qt reads an image into memory of at most its limit in megabytes (an image
// that takes less than one more megabyte passes): the most bytes of an
// image, none when the limit is off.
qint64 rasterSpeicherGrenze()
{
    const int mb = QImageReader::allocationLimit();
    return mb > 0 ? (qint64(mb) + 1) * 1024 * 1024 - 1 : std::numeric_limits<qint64>::max();
}

// The bits of one pixel of the image a reader makes (32 where it does not
// say).
int rasterBits(const QImageReader& r)
{
    const QImage::Format f = r.imageFormat();
    return f == QImage::Format_Invalid ? 32 : qMax(1, int(QImage::toPixelFormat(f).bitsPerPixel()));
}

// The bytes of an image of that size, lines padded to 32 bits as QImage keeps them.
qint64 rasterBytes(qint64 breite, qint64 hoehe, int bits)
{
    return (breite * bits + 31) / 32 * 4 * hoehe;
}

// A format that reads scaled (JPEG) decodes at an eighth across and down
// at the least: its image takes a 64th of the pixels of the picture.
constexpr int kKleinsterTeil = 8;

// The size a bitmap's header claims, where Qt's reader refuses the header
// (it reads no bitmap of more than 16384 × 16384 pixels); empty when the
// file is no bitmap.
QSize bmpKopfgroesse(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return QSize();
    const QByteArray k = f.read(26);
    if (k.size() < 26 || !k.startsWith("BM")) return QSize();
    const auto* b = reinterpret_cast<const uchar*>(k.constData());
    const quint32 kopf = qFromLittleEndian<quint32>(b + 14);
    if (kopf == 12) return QSize(qFromLittleEndian<quint16>(b + 18), qFromLittleEndian<quint16>(b + 20));
    if (kopf < 40) return QSize();
    const qint32 breite = qFromLittleEndian<qint32>(b + 18), hoehe = qFromLittleEndian<qint32>(b + 22);
    if (breite <= 0 || hoehe == 0 || hoehe == std::numeric_limits<qint32>::min()) return QSize();
    return QSize(breite, qAbs(hoehe));
}

}  // namespace

QSize Lesegroesse(const QSize& voll, const QSize& bildschirm)
{
    if (voll.isEmpty()) return QSize(1, 1);
    const QSize schirm = bildschirm.expandedTo(QSize(1, 1));
    if (voll.width() <= schirm.width() && voll.height() <= schirm.height()) return voll;
    return voll.scaled(schirm, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize GroessterBildschirm()
{
    QSize groesster;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QSize g = (QSizeF(s->geometry().size()) * s->devicePixelRatio()).toSize();
        if (qint64(g.width()) * g.height() > qint64(groesster.width()) * groesster.height()) groesster = g;
    }
    return groesster.isEmpty() ? QSize(1920, 1080) : groesster;
}

Rasterbild RasterbildPruefen(const QString& pfad)
{
    Rasterbild b;
    QImageReader r(pfad);
    QSize voll = r.size();
    int bits = 32;
    bool skaliert = false;
    if (r.canRead() && !voll.isEmpty()) {
        bits = rasterBits(r);
        skaliert = r.supportsOption(QImageIOHandler::ScaledSize);
    } else {
        // A bitmap whose header claims more than can be read is too large,
        // not damaged.
        voll = bmpKopfgroesse(pfad);
        if (voll.isEmpty() || qint64(voll.width()) * voll.height() <= 16384LL * 16384) return b;
    }
    const int teil = skaliert ? kKleinsterTeil : 1;
    const qint64 grenze = rasterSpeicherGrenze();
    if (rasterBytes((voll.width() + teil - 1) / teil, (voll.height() + teil - 1) / teil, bits) <= grenze) {
        b.gelesen = true;
        return b;
    }
    // How large a picture of this kind may be: as many pixels as fit the
    // limit, and the size of those in the picture's proportions.
    b.zuGross = true;
    const double hoechstens = double(grenze) * 8 / bits * teil * teil;
    const double verhaeltnis = double(voll.width()) / voll.height();
    qint64 breite = qint64(std::floor(std::sqrt(hoechstens * verhaeltnis)));
    qint64 hoehe = qint64(std::floor(breite / verhaeltnis));
    while (breite > 1 && rasterBytes(breite, hoehe, bits) > grenze * teil * teil) {
        --breite;
        hoehe = qint64(std::floor(breite / verhaeltnis));
    }
    const QLocale de(QLocale::German);
    b.grund = QStringLiteral("%1 × %2 Bildpunkte; höchstens %3 Millionen Bildpunkte, in diesen Seitenverhältnissen etwa %4 × %5")
                  .arg(voll.width())
                  .arg(voll.height())
                  .arg(de.toString(qint64(hoechstens / 1e6)))
                  .arg(breite)
                  .arg(hoehe);
    return b;
}

Rasterbild RasterbildLesen(const QString& pfad, const QSize& bildschirm)
{
    Rasterbild b = RasterbildPruefen(pfad);
    if (!b.gelesen) return b;
    QImageReader kopf(pfad);
    kopf.setAutoTransform(true);
    const QSize voll = kopf.size();
    // A photo turned upright by its orientation is read turned: the
    // screen's sides as they meet the stored picture.
    QSize schirm = bildschirm;
    if (kopf.transformation() & QImageIOHandler::TransformationRotate90) schirm.transpose();
    const QSize ziel = Lesegroesse(voll, schirm);
    const bool voller = rasterBytes(voll.width(), voll.height(), rasterBits(kopf)) <= rasterSpeicherGrenze();
    for (int teil = 1; teil <= kKleinsterTeil; teil *= 2) {
        QImageReader r(pfad);
        r.setAutoTransform(true);
        const QSize groesse = Lesegroesse(voll, QSize(qMax(1, ziel.width() / teil), qMax(1, ziel.height() / teil)));
        if (groesse != voll) r.setScaledSize(groesse);
        b.bild = r.read();
        if (!b.bild.isNull()) return b;
        // A picture that could be read whole is damaged, not too large.
        if (voller || !r.supportsOption(QImageIOHandler::ScaledSize)) break;
    }
    b.gelesen = false;
    return b;
}

}  // namespace mainwindow
