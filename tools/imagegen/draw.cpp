/*
 * Thin wrappers over QPainter that draw flat filled shapes, round-ended strokes and vertical
 * gradients, plus builders for paths that callers fill, stroke or clip with. The drawing calls set
 * both pen and brush first, so a result does not depend on the shape drawn before it. They leave
 * those two settings on the painter, while transform and clip stay as the caller set them.
 */
#include "draw.h"

#include <QLinearGradient>

#include <cmath>

namespace tolvane::imagegen {

void rect(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &c, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    if (radius > 0)
        p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        p.drawRect(QRectF(x, y, w, h));
}

void ellipse(QPainter &p, qreal cx, qreal cy, qreal rx, qreal ry, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(cx, cy), rx, ry);
}

void poly(QPainter &p, std::initializer_list<QPointF> pts, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(pts.begin(), int(pts.size()));
}

void fill(QPainter &p, const QPainterPath &path, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

static QPen roundPen(const QColor &c, qreal width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void line(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &c, qreal width)
{
    p.setPen(roundPen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void stroke(QPainter &p, const QPainterPath &path, const QColor &c, qreal width)
{
    p.setPen(roundPen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void polyline(QPainter &p, std::initializer_list<QPointF> pts, const QColor &c, qreal width)
{
    p.setPen(roundPen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pts.begin(), int(pts.size()));
}

void vgrad(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &top, const QColor &bottom, qreal radius)
{
    // Both ends share x = 0, so the colour changes with y alone: top at y, bottom at y + h.
    QLinearGradient g(0, y, 0, y + h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    if (radius > 0)
        p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        p.drawRect(QRectF(x, y, w, h));
}

void tile(QPainter &p, const QColor &tint)
{
    rect(p, 0, 0, kSide, kSide, tint, 48);
}

void shadow(QPainter &p, qreal cx, qreal y, qreal rx, qreal ry)
{
    ellipse(p, cx, y, rx, ry, QColor(0, 0, 0, 28));
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath star(qreal cx, qreal cy, qreal outer, qreal inner, int points, qreal rotDeg)
{
    QPainterPath path;
    // Corners alternate between the outer and inner radius, 180 / points degrees apart. With 5
    // points and rotDeg -90 the first lies straight up at (cx, cy - outer), the next at -54
    // degrees on the inner circle, then -18 on the outer. Zero or negative points skip the loop
    // and give an empty path.
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = (rotDeg + i * 180.0 / points) * M_PI / 180.0;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

} // namespace tolvane::imagegen
