/*
 * Draws the program's picture on a transparent square pixmap and bundles four sizes of it into one
 * shared icon.
 */
#include "core/programpicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// A gear in the program's blue with a check mark: maintenance and inspection.
QPixmap programPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double outer = size * 0.48;
    const double inner = size * 0.38;
    QPainterPath gear;
    const int teeth = 10;
    // Twenty segments alternate between the outer and inner radius, each spanning 0.7 of a π/10
    // step, which gives ten teeth; at size 32 the teeth reach 15.36 pixels and the gaps 12.16.
    for (int i = 0; i < teeth * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a0 = (i - 0.35) * M_PI / teeth;
        const double a1 = (i + 0.35) * M_PI / teeth;
        const QPointF p0 = c + QPointF(r * qCos(a0), r * qSin(a0));
        const QPointF p1 = c + QPointF(r * qCos(a1), r * qSin(a1));
        if (i == 0) gear.moveTo(p0); else gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawPath(gear);
    p.setBrush(Qt::white);
    // The white disc, 0.27 of the size in radius, covers the gear's centre and lies behind the
    // check mark.
    p.drawEllipse(c, size * 0.27, size * 0.27);
    QPen tick(QColor(0x2e, 0x8b, 0x3e), size * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    QPainterPath check;
    check.moveTo(c + QPointF(-size * 0.13, 0));
    check.lineTo(c + QPointF(-size * 0.03, size * 0.10));
    check.lineTo(c + QPointF(size * 0.15, -size * 0.11));
    p.drawPath(check);
    return pm;
}

QIcon programIcon()
{
    // Built on the first call only; later calls return the same icon.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48}) i.addPixmap(programPicture(size));
        return i;
    }();
    return icon;
}
