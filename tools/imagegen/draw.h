#pragma once

// Small flat-drawing kit shared by all pictures. Every picture is drawn in a
// 256 x 256 logical square; the caller scales the painter to the real size.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <initializer_list>

namespace tolvane::imagegen {

constexpr qreal kSide = 256.0;

// Store background tints, one per store so a catalogue reads as a set.
namespace bg {
inline const QColor electronics{0xDC, 0xEA, 0xF8};
inline const QColor clothing{0xF7, 0xE3, 0xEC};
inline const QColor grocery{0xE1, 0xF2, 0xDA};
inline const QColor furniture{0xF4, 0xEA, 0xDA};
inline const QColor toys{0xFF, 0xF0, 0xC8};
inline const QColor neutral{0xEC, 0xEF, 0xF1};
}

void rect(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &c, qreal radius = 0);
void ellipse(QPainter &p, qreal cx, qreal cy, qreal rx, qreal ry, const QColor &c);
inline void circle(QPainter &p, qreal cx, qreal cy, qreal r, const QColor &c) { ellipse(p, cx, cy, r, r, c); }
void poly(QPainter &p, std::initializer_list<QPointF> pts, const QColor &c);
void fill(QPainter &p, const QPainterPath &path, const QColor &c);
void line(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &c, qreal width);
void stroke(QPainter &p, const QPainterPath &path, const QColor &c, qreal width);
void polyline(QPainter &p, std::initializer_list<QPointF> pts, const QColor &c, qreal width);
// Vertical two-colour fill, for screens, glass and liquids.
void vgrad(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &top, const QColor &bottom, qreal radius = 0);

// Soft rounded tile every product and category picture sits on.
void tile(QPainter &p, const QColor &tint);
// Contact shadow under an object standing at y.
void shadow(QPainter &p, qreal cx, qreal y, qreal rx, qreal ry = 9);

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r);
QPainterPath star(qreal cx, qreal cy, qreal outer, qreal inner, int points = 5, qreal rotDeg = -90);

// Draws f in a frame moved to (x, y), scaled by s and turned by deg around the frame origin.
template <class F>
void place(QPainter &p, qreal x, qreal y, qreal s, F &&f, qreal deg = 0)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    p.scale(s, s);
    f();
    p.restore();
}

// Draws f (a whole 256 picture) shrunk by s about the centre point (cx, cy).
template <class F>
void placeCentred(QPainter &p, qreal cx, qreal cy, qreal s, F &&f, qreal deg = 0)
{
    p.save();
    p.translate(cx, cy);
    p.rotate(deg);
    p.scale(s, s);
    p.translate(-kSide / 2, -kSide / 2);
    f();
    p.restore();
}

inline QColor alpha(QColor c, int a) { c.setAlpha(a); return c; }

} // namespace tolvane::imagegen
