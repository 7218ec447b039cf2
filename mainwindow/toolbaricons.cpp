/*
 * Builds the main window's toolbar icons from vector drawings instead of image files. `drawing`
 * maps a button key to a lambda that paints on a 16 × 16 grid, often with the shared `page`,
 * `magnifier` and `badge` helpers. `toolbarIcon` runs that lambda once per pixmap size, scaling
 * the grid to 16, 24 and 32 pixels, and collects the pixmaps in one `QIcon`. A key with no drawing
 * yields a null icon.
 */
#include "mainwindow/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the pixmap's size.
using Draw = std::function<void(QPainter&)>;

// Outline colour shared by the helpers and most drawings, so all icons have the same ink.
const QColor kInk(50, 60, 80);

// A sheet with ruled lines every 2 units, starting 2.5 below the top and stopping 1 above the
// bottom. For example, r = (1.5, 1.5, 8.5, 10) gives lines at y = 4, 6, 8 and 10.
void page(QPainter& p, const QRectF& r, const QColor& fill = Qt::white)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 160, 180), 0.8));
    for (double y = r.top() + 2.5; y < r.bottom() - 1; y += 2) p.drawLine(QPointF(r.left() + 1.8, y), QPointF(r.right() - 1.8, y));
}

// The lens fills the upper left and the handle runs to the lower right, which leaves the top-right
// corner free for `badge`.
void magnifier(QPainter& p)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14.2, 14.2));
}

// A 7 × 7 disc in the grid's top-right corner (x 8.5 to 15.5) with a bold letter. The font's pixel
// size is in grid units, so it scales with the painter. `crossed` adds a red stroke from the
// disc's lower left to its upper right.
void badge(QPainter& p, const QColor& c, const QString& text, bool crossed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(8.5, 0.5, 7, 7));
    QFont f = p.font();
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8.5, 0.5, 7, 7), Qt::AlignCenter, text);
    if (crossed) {
        p.setPen(QPen(QColor(200, 30, 30), 1.2));
        p.drawLine(QPointF(8.8, 7.2), QPointF(15.2, 0.8));
    }
}

// Keys are compared exactly and case-sensitively. Keys with umlauts are built with `fromUtf8`, so
// the source's encoding decides nothing. An empty function is returned for an unknown key, and
// `toolbarIcon` turns that into a null icon.
Draw drawing(const QString& key)
{
    if (key == QLatin1String("ausschneiden"))
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
            p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
            p.setPen(QPen(QColor(120, 130, 145), 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 10.2), QPointF(11.5, 1.5));
            p.drawLine(QPointF(10, 10.2), QPointF(4.5, 1.5));
        };
    if (key == QLatin1String("kopieren"))
        return [](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 8.5, 10));
            page(p, QRectF(6, 4.5, 8.5, 10));
        };
    if (key == QString::fromUtf8("einfügen"))
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.9));
            p.setBrush(QColor(190, 140, 80));
            p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1, 1);
            p.setBrush(QColor(170, 170, 180));
            p.drawRect(QRectF(4, 1, 5, 3));
            page(p, QRectF(6.5, 6, 8, 9));
        };
    if (key == QString::fromUtf8("löschen"))
        return [](QPainter& p) {
            p.setPen(QPen(QColor(200, 40, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        };
    if (key == QLatin1String("Eigenschaften"))
        return [](QPainter& p) {
            page(p, QRectF(2, 1.5, 12, 13), QColor(255, 252, 225));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 120, 200));
            // Four blue markers at y = 3.2, 6.0, 8.8 and 11.6, at the left of the page.
            for (int i = 0; i < 4; ++i) p.drawRect(QRectF(3.5, 3.2 + i * 2.8, 2, 1.6));
        };
    if (key == QString::fromUtf8("AufträgeGenerieren"))
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.9));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 12));
            p.setBrush(QColor(200, 60, 50));
            p.drawRect(QRectF(1.5, 2.5, 13, 3));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 100, 120));
            // Three rows of four small squares below the red header band. The columns are 2.8
            // apart and the rows 2.5 apart.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) p.drawRect(QRectF(3 + c * 2.8, 7 + r * 2.5, 1.6, 1.4));
        };
    if (key == QString::fromUtf8("Rückmeldungen"))
        return [](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 11, 13.5));
            p.setPen(QPen(QColor(40, 150, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(6, 10);
            tick.lineTo(9, 13);
            tick.lineTo(15, 5);
            p.drawPath(tick);
        };
    if (key == QLatin1String("AnsichtStruktur"))
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(3.5, 4), QPointF(3.5, 13));
            p.drawLine(QPointF(3.5, 8.5), QPointF(7, 8.5));
            p.drawLine(QPointF(3.5, 13), QPointF(7, 13));
            p.setBrush(QColor(235, 190, 70));
            p.drawRect(QRectF(1.5, 1.5, 5, 3.5));
            p.drawRect(QRectF(7, 7, 7.5, 3.2));
            p.drawRect(QRectF(7, 11.5, 7.5, 3.2));
        };
    if (key == QLatin1String("AnsichtSuch")) return [](QPainter& p) { magnifier(p); };
    if (key == QLatin1String("AnsichtSuchOhne"))
        return [](QPainter& p) {
            magnifier(p);
            badge(p, QColor(120, 130, 145), QStringLiteral("S"), true);
        };
    if (key == QLatin1String("AnsichtSuchNur"))
        return [](QPainter& p) {
            magnifier(p);
            badge(p, QColor(200, 60, 40), QStringLiteral("S"), false);
        };
    if (key == QLatin1String("Aktualisieren"))
        return [](QPainter& p) {
            p.setPen(QPen(QColor(40, 130, 60), 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree. The arc starts at 30° and sweeps 280°, leaving
            // a gap at the upper right where the arrowhead is drawn.
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 130, 60));
            QPainterPath head;
            head.moveTo(15.5, 2);
            head.lineTo(15, 8);
            head.lineTo(9.5, 5);
            head.closeSubpath();
            p.drawPath(head);
        };
    // Any six-character key beginning with "Bild" draws the same picture with its last character
    // as the label. For example, "Bild12" shows "2".
    if (key.startsWith(QLatin1String("Bild")) && key.size() == 6) {
        const QString digit = key.right(1);
        // `digit` is captured by value, so the returned lambda keeps its own copy after `drawing`
        // returns.
        return [digit](QPainter& p) {
            p.setPen(QPen(kInk, 0.9));
            p.setBrush(QColor(200, 225, 250));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 160, 80));
            QPainterPath hill;
            hill.moveTo(2, 13);
            hill.lineTo(6, 8);
            hill.lineTo(9, 11);
            hill.lineTo(11, 9);
            hill.lineTo(14, 13);
            hill.closeSubpath();
            p.drawPath(hill);
            QFont f = p.font();
            f.setPixelSize(7);
            f.setBold(true);
            p.setFont(f);
            p.setPen(kInk);
            p.drawText(QRectF(6, 2.5, 8.5, 7), Qt::AlignRight | Qt::AlignTop, digit);
        };
    }
    return {};
}

}  // namespace

QIcon toolbarIcon(const QString& key)
{
    const Draw draw = drawing(key);
    if (!draw) return {};
    QIcon icon;
    // One pixmap per size lets `QIcon` choose the nearest one for each button size instead of
    // scaling a single bitmap.
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        // Filled transparent first, because a new `QPixmap`'s contents are undefined and only the
        // drawing should show.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // This maps the 16-unit grid onto the pixmap: 24 / 16 = 1.5 and 32 / 16 = 2.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // Painting ends before the pixmap is added to the icon, so the icon gets the finished
        // picture.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
