/*
 * Paints the grocery category tiles and product pictures from small QPainter shape functions, and
 * addGrocery appends them to the list as callbacks to be run later. Some shapes take a position
 * and a size, so several tiles can share them, while others use fixed coordinates and fill a tile
 * alone. Everything is layered by paint order, from the ground shadow to the front details, so
 * moving a call changes what hides what. Functions that move, turn or clip the painter save and
 * restore it, which lets the callbacks chain them freely.
 */
#include "pictures.h"

#include <cmath>

namespace tolvane::imagegen {
namespace {

// The point (x, y) is the local origin, level with the middle of the fruit and a little above it,
// and the turn is made about that point.
void banana(QPainter &p, qreal x, qreal y, qreal deg)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    QPainterPath s;
    // Both curves share their end points, so the shape tapers to nothing at the tips. A quadratic
    // curve reaches halfway to its control point: the outer edge is at 44 in the middle and the
    // inner at 18, which makes the fruit 26 thick.
    s.moveTo(-72, -8);
    s.quadTo(0, 96, 72, -8);
    s.quadTo(0, 44, -72, -8);
    fill(p, s.translated(2, 5), QColor(0, 0, 0, 22));
    fill(p, s, QColor(0xFF, 0xD5, 0x4F));
    QPainterPath ridge;
    ridge.moveTo(-60, 4);
    ridge.quadTo(0, 66, 60, 4);
    stroke(p, ridge, QColor(0xF9, 0xA8, 0x25), 3);
    circle(p, -72, -8, 4, QColor(0x5D, 0x40, 0x37));
    // A nested save lets the stem turn about the right tip without losing the banana's own
    // transform.
    p.save();
    p.translate(72, -8);
    p.rotate(-40);
    rect(p, -4, -16, 9, 20, QColor(0x8B, 0xA3, 0x4A), 3);
    p.restore();
    p.restore();
}

// The fruit scales with r, but the stalk keeps its width of 5 and its lean of 4 units at every
// size.
void tomato(QPainter &p, qreal cx, qreal cy, qreal r)
{
    ellipse(p, cx, cy, r, r * 0.88, QColor(0xE5, 0x39, 0x35));
    ellipse(p, cx - r * 0.4, cy - r * 0.3, r * 0.22, r * 0.14, QColor(255, 255, 255, 90));
    fill(p, star(cx, cy - r * 0.74, r * 0.46, r * 0.14), QColor(0x43, 0xA0, 0x47));
    line(p, cx, cy - r * 0.78, cx + 4, cy - r * 1.02, QColor(0x2E, 0x7D, 0x32), 5);
}

void potato(QPainter &p, qreal cx, qreal cy, qreal rx, qreal ry, qreal deg)
{
    p.save();
    p.translate(cx, cy);
    p.rotate(deg);
    ellipse(p, 0, 0, rx, ry, QColor(0xC9, 0xA0, 0x64));
    ellipse(p, -rx * 0.2, -ry * 0.3, rx * 0.6, ry * 0.4, QColor(0xD8, 0xB3, 0x7A));
    // Eye positions are fractions of the radii, so they stay on the potato when it is stretched,
    // while their sizes are fixed.
    const QColor eye(0x9A, 0x74, 0x3E);
    ellipse(p, -rx * 0.5, 0, 4, 2.5, eye);
    ellipse(p, rx * 0.3, ry * 0.3, 4, 2.5, eye);
    ellipse(p, rx * 0.55, -ry * 0.35, 3.5, 2, eye);
    p.restore();
}

// Uses fixed coordinates; only the band colour varies. The tile that shows it beside other goods
// therefore has to wrap it in a placing helper.
void milkCarton(QPainter &p, const QColor &band)
{
    shadow(p, 132, 212, 56, 7);
    rect(p, 84, 76, 64, 136, QColor(0xFA, 0xFA, 0xFA));
    // The side face shares the edge x = 148 with the front and rises 12 units over its width of
    // 32.
    poly(p, {{148, 76}, {180, 64}, {180, 200}, {148, 212}}, QColor(0xDD, 0xE3, 0xE8));
    poly(p, {{84, 76}, {116, 40}, {148, 76}}, QColor(0xF0, 0xF3, 0xF5));
    poly(p, {{116, 40}, {148, 76}, {180, 64}, {148, 28}}, QColor(0xCF, 0xD8, 0xDC));
    poly(p, {{112, 36}, {148, 24}, {150, 30}, {114, 42}}, QColor(0xB0, 0xBE, 0xC5));
    rect(p, 84, 120, 64, 58, band);
    // Repeats that rise of 12 (120 to 108 and 178 to 166), so the band seems to wrap round the
    // corner. Changing one slope means changing both.
    poly(p, {{148, 120}, {180, 108}, {180, 166}, {148, 178}}, band.darker(118));
    QPainterPath drop;
    drop.moveTo(116, 130);
    drop.cubicTo(128, 146, 132, 152, 132, 158);
    drop.cubicTo(132, 168, 100, 168, 100, 158);
    drop.cubicTo(100, 152, 104, 146, 116, 130);
    fill(p, drop, QColor(0xFF, 0xFF, 0xFF));
}

void butter(QPainter &p)
{
    shadow(p, 132, 194, 96, 8);
    rect(p, 44, 132, 140, 58, QColor(0xFF, 0xE0, 0x82));
    // Depth is a constant shift of 30 to the right and 26 up, applied to the front corners: (44,
    // 132) becomes (74, 106).
    poly(p, {{44, 132}, {184, 132}, {214, 106}, {74, 106}}, QColor(0xFF, 0xF1, 0xB8));
    poly(p, {{184, 132}, {214, 106}, {214, 164}, {184, 190}}, QColor(0xF7, 0xC9, 0x48));
    // paper wrapper folded back over half the block
    rect(p, 112, 130, 74, 62, QColor(0xFA, 0xFA, 0xFA));
    rect(p, 112, 150, 74, 16, QColor(0x1E, 0x88, 0xE5));
    poly(p, {{112, 130}, {186, 130}, {216, 104}, {142, 104}}, QColor(0xEC, 0xEF, 0xF1));
    poly(p, {{186, 130}, {216, 104}, {216, 164}, {186, 192}}, QColor(0xCF, 0xD8, 0xDC));
    poly(p, {{186, 150}, {216, 124}, {216, 138}, {186, 166}}, QColor(0x15, 0x65, 0xC0));
    line(p, 112, 130, 112, 192, QColor(0xB0, 0xBE, 0xC5), 2);
}

void eggCarton(QPainter &p)
{
    const QColor card(0xC2, 0xB2, 0x9A), egg(0xF3, 0xD9, 0xB8);
    // The carton is built from back to front: lid, back eggs, divider, front eggs, tray. The back
    // eggs are smaller and stand 48 apart instead of 50, which makes them look further away.
    shadow(p, 128, 204, 100, 8);
    poly(p, {{40, 62}, {216, 62}, {204, 120}, {52, 120}}, card.darker(112));
    poly(p, {{48, 70}, {208, 70}, {200, 114}, {56, 114}}, card.darker(125));
    rect(p, 44, 118, 168, 20, card.darker(108), 6);
    for (int i = 0; i < 3; ++i)
        ellipse(p, 80 + i * 48, 122, 20, 24, egg.darker(106));
    rect(p, 40, 130, 176, 14, card.darker(104), 5);
    for (int i = 0; i < 3; ++i) {
        ellipse(p, 78 + i * 50, 140, 23, 28, egg);
        ellipse(p, 70 + i * 50, 130, 6, 8, QColor(255, 255, 255, 110));
    }
    QPainterPath tray;
    tray.moveTo(36, 150);
    // scalloped rim: one dip under each egg
    for (int i = 0; i < 3; ++i) {
        tray.quadTo(53 + i * 50, 164, 78 + i * 50, 152);
        tray.quadTo(103 + i * 50, 164, 128 + i * 50, 150);
    }
    tray.lineTo(220, 150);
    tray.lineTo(212, 200);
    tray.lineTo(44, 200);
    tray.closeSubpath();
    // Filled after the front eggs, which reach down to 168, so the tray hides their lower ends and
    // they seem to sit in it.
    fill(p, tray, card);
    // The ribs fall at 78, 128 and 178, the same centres as the front eggs.
    for (int i = 0; i < 3; ++i)
        line(p, 78 + i * 50, 166, 78 + i * 50, 194, card.darker(112), 3);
}

// Returns the outline of a slice with a domed top, scaled to the given box. The two upper curves
// mirror each other and meet in a shallow dent at the middle. Their control points lie outside the
// box, so the shoulders bulge about 3 percent of w past each side.
QPainterPath sliceShape(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath s;
    s.moveTo(x + 0.06 * w, y + h);
    s.lineTo(x + 0.04 * w, y + 0.42 * h);
    s.cubicTo(x - 0.16 * w, y + 0.1 * h, x + 0.1 * w, y - 0.06 * h, x + 0.5 * w, y + 0.02 * h);
    s.cubicTo(x + 0.9 * w, y - 0.06 * h, x + 1.16 * w, y + 0.1 * h, x + 0.96 * w, y + 0.42 * h);
    s.lineTo(x + 0.94 * w, y + h);
    s.closeSubpath();
    return s;
}

void bread(QPainter &p)
{
    const QColor crust(0xC6, 0x86, 0x42), crumb(0xFF, 0xF1, 0xD6);
    shadow(p, 132, 204, 96, 8);
    // loaf running back to the right
    QPainterPath back = sliceShape(100, 44, 116, 116);
    QPainterPath front = sliceShape(76, 72, 116, 116);
    fill(p, back, crust.darker(112));
    // These corners are the lower ends of both outlines: 76 + 0.06 * 116 is about 83 and 76 + 0.94
    // * 116 about 185. Moving or resizing either slice means working them out again.
    poly(p, {{83, 188}, {185, 188}, {209, 160}, {107, 160}}, crust.darker(112));
    fill(p, front, crust);
    // The smaller outline leaves a crust of 8 units at the top and sides and 6 at the bottom.
    fill(p, sliceShape(84, 80, 100, 102), crumb);
    for (auto pt : {QPointF(110, 120), QPointF(150, 110), QPointF(130, 150), QPointF(160, 160), QPointF(104, 164)})
        ellipse(p, pt.x(), pt.y(), 3, 2, crumb.darker(112));
    // a slice lying in front
    p.save();
    p.translate(64, 170);
    p.rotate(-8);
    // Same outline, pressed flat to 84 by 44 and given in coordinates around the moved origin.
    fill(p, sliceShape(-30, -18, 84, 44), crust);
    fill(p, sliceShape(-25, -14, 74, 38), crumb);
    p.restore();
}

void croissant(QPainter &p, qreal cx, qreal cy, qreal s)
{
    const QColor gold(0xE3, 0xA2, 0x4A), edge(0xB0, 0x6A, 0x24);
    p.save();
    p.translate(cx, cy);
    // Scaling the painter shrinks the outlines too: at 0.4 the dark edge of 3 units becomes 1.2.
    p.scale(s, s);
    // overlapping rolls along a crescent, thinner towards the tips
    struct Seg { qreal x, y, rx, ry, deg; };
    // The order matters: tips first, then the inner pair, the middle roll last, so each roll
    // overlaps its outer neighbour.
    const Seg segs[] = {{-64, 40, 15, 21, -58}, {64, 40, 15, 21, 58}, {-35, 13, 25, 34, -30},
                        {35, 13, 25, 34, 30}, {0, 0, 30, 42, 0}};
    for (const Seg &g : segs) {
        p.save();
        p.translate(g.x, g.y);
        p.rotate(g.deg);
        // The edge is a larger ellipse beneath the gold one, not a stroke, so it also separates
        // overlapping rolls.
        ellipse(p, 0, 0, g.rx + 3, g.ry + 3, edge);
        ellipse(p, 0, 0, g.rx, g.ry, gold);
        ellipse(p, -g.rx * 0.2, -g.ry * 0.35, g.rx * 0.45, g.ry * 0.35, gold.lighter(116));
        p.restore();
    }
    p.restore();
}

void bun(QPainter &p, qreal cx, qreal cy, qreal w)
{
    rect(p, cx - w / 2, cy - 2, w, w * 0.22, QColor(0xEC, 0xC2, 0x80), w * 0.1);
    QPainterPath dome;
    dome.moveTo(cx - w / 2, cy + 4);
    // The top of the dome lies about 0.435 * w above cy, some 51 units for a bun 120 wide.
    dome.cubicTo(cx - w / 2, cy - w * 0.58, cx + w / 2, cy - w * 0.58, cx + w / 2, cy + 4);
    dome.closeSubpath();
    fill(p, dome, QColor(0xD4, 0x8A, 0x34));
    ellipse(p, cx - w * 0.18, cy - w * 0.26, w * 0.16, w * 0.07, QColor(255, 255, 255, 50));
    const QPointF seeds[] = {{-0.28, -0.12}, {-0.1, -0.28}, {0.08, -0.2}, {0.24, -0.26}, {0.3, -0.08}, {-0.05, -0.06}, {0.14, -0.36}, {-0.22, -0.3}};
    // The bound must match the number of seeds. Positions scale with w, seed sizes do not, and the
    // 47-degree step gives each seed a different tilt.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(cx + seeds[i].x() * w, cy + seeds[i].y() * w);
        p.rotate(i * 47);
        ellipse(p, 0, 0, 3.4, 1.8, QColor(0xFF, 0xF8, 0xE1));
        p.restore();
    }
}

void juiceGlass(QPainter &p)
{
    shadow(p, 134, 208, 90, 8);
    // The straw goes first: the opaque juice hides its lower end, the translucent glass veils the
    // part above the juice, and the rest stands clear of the rim.
    line(p, 124, 110, 156, 42, QColor(0xEF, 0x53, 0x50), 7);
    poly(p, {{68, 76}, {152, 76}, {142, 206}, {78, 206}}, QColor(255, 255, 255, 150));
    poly(p, {{71, 98}, {149, 98}, {142, 206}, {78, 206}}, QColor(0xFF, 0xA7, 0x26));
    rect(p, 82, 104, 8, 86, QColor(255, 255, 255, 110), 4);
    // slice on the rim
    p.save();
    p.translate(150, 80);
    p.rotate(20);
    QPainterPath half;
    half.moveTo(-26, 0);
    // Starts at the left end of the flat side and runs counter-clockwise through the bottom, so
    // the half slice hangs below its straight edge.
    half.arcTo(QRectF(-26, -26, 52, 52), 180, 180);
    half.closeSubpath();
    fill(p, half, QColor(0xFB, 0x8C, 0x00));
    QPainterPath inner;
    inner.moveTo(-20, 0);
    inner.arcTo(QRectF(-20, -20, 40, 40), 180, 180);
    inner.closeSubpath();
    fill(p, inner, QColor(0xFF, 0xCC, 0x80));
    // These angles lie in the lower half of the circle. The sine is negated because y grows
    // downwards: 200 degrees gives about (-18.8, 6.8).
    for (int a : {200, 240, 280, 320})
        line(p, 0, 0, 20 * std::cos(a * M_PI / 180), -20 * std::sin(a * M_PI / 180), QColor(0xFB, 0x8C, 0x00), 2);
    p.restore();
    circle(p, 186, 176, 32, QColor(0xFB, 0x8C, 0x00));
    ellipse(p, 176, 164, 10, 7, QColor(255, 255, 255, 70));
    ellipse(p, 194, 146, 10, 5, QColor(0x43, 0xA0, 0x47));
}

// fillLevel is the y coordinate of the liquid's surface, not an amount, so a smaller positive
// value means a fuller bottle. Zero or less leaves out the separate liquid layer.
void bottle(QPainter &p, const QColor &body, const QColor &label, const QColor &cap, qreal fillLevel)
{
    shadow(p, 128, 214, 54, 7);
    rect(p, 110, 26, 36, 20, cap, 5);
    rect(p, 106, 42, 44, 6, cap.darker(115), 3);
    QPainterPath s;
    // The outline is symmetric about x = 128; a change to one side needs its mirror, as with 170
    // and 86 in the shoulder curves.
    s.moveTo(116, 48);
    s.lineTo(140, 48);
    s.lineTo(140, 58);
    s.cubicTo(170, 70, 174, 90, 174, 112);
    s.lineTo(174, 202);
    s.quadTo(174, 214, 162, 214);
    s.lineTo(94, 214);
    s.quadTo(82, 214, 82, 202);
    s.lineTo(82, 112);
    s.cubicTo(82, 90, 86, 70, 116, 58);
    s.closeSubpath();
    fill(p, s, body);
    if (fillLevel > 0) {
        p.save();
        // The liquid is a plain rectangle that overshoots the bottle at the sides and bottom, and
        // the clip trims it to the outline. For 96 it spans y 96 to 220, while the bottle ends at
        // 214.
        p.setClipPath(s);
        rect(p, 80, fillLevel, 96, 220 - fillLevel, body.darker(112));
        p.restore();
    }
    // The two grooves sit above and below the label, which covers 128 to 174.
    for (qreal y : {112.0, 190.0})
        line(p, 84, y, 172, y, body.darker(125), 3);
    rect(p, 82, 128, 92, 46, label);
    QPainterPath wave;
    wave.moveTo(86, 160);
    wave.cubicTo(110, 136, 140, 176, 170, 146);
    stroke(p, wave, QColor(255, 255, 255, 235), 6);
    rect(p, 96, 66, 8, 40, QColor(255, 255, 255, 90), 4);
    rect(p, 96, 180, 8, 24, QColor(255, 255, 255, 70), 4);
}

void chipsBag(QPainter &p)
{
    const QColor bag(0xE5, 0x39, 0x35);
    shadow(p, 128, 214, 86, 7);
    QPainterPath s;
    s.moveTo(66, 54);
    s.lineTo(190, 54);
    s.quadTo(202, 130, 190, 206);
    s.lineTo(66, 206);
    s.quadTo(54, 130, 66, 54);
    s.closeSubpath();
    fill(p, s, bag);
    // Builds a sealed strip with a zigzag inner edge. The straight edge runs right along y, then
    // 17 steps of 8 lead back from 196 to 60. Even points lie 18 units away from y and odd ones
    // 13, and down chooses the side.
    auto crimp = [&](qreal y, bool down) {
        QPainterPath c;
        c.moveTo(60, y);
        c.lineTo(196, y);
        for (int i = 0; i <= 17; ++i)
            c.lineTo(196 - i * 8, y + (down ? 18 : -18) + ((i % 2) ? (down ? -5 : 5) : 0));
        c.closeSubpath();
        fill(p, c, bag.darker(118));
    };
    // The strips cover 40 to 58 and 200 to 218, so they overlap the bag's ends at 54 and 206 and
    // hide the seams.
    crimp(40, true);
    crimp(218, false);
    ellipse(p, 128, 128, 50, 40, QColor(0xFF, 0xF3, 0xC4));
    // Here s is the scale and hides the bag outline of the same name.
    auto chip = [&](qreal x, qreal y, qreal deg, qreal s) {
        p.save();
        p.translate(x, y);
        p.rotate(deg);
        p.scale(s, s);
        QPainterPath c;
        c.moveTo(-20, 0);
        c.cubicTo(-20, -18, 18, -22, 22, -4);
        c.cubicTo(24, 14, -10, 22, -20, 0);
        fill(p, c, QColor(0xFF, 0xB3, 0x00));
        ellipse(p, -2, -4, 9, 5, QColor(0xFF, 0xD5, 0x4F));
        p.restore();
    };
    chip(112, 130, -20, 1.0);
    chip(144, 124, 25, 1.0);
    chip(128, 146, 5, 0.9);
    rect(p, 74, 64, 10, 120, QColor(255, 255, 255, 50), 5);
}

void chocolate(QPainter &p)
{
    shadow(p, 128, 214, 70, 7);
    p.save();
    p.translate(128, 124);
    p.rotate(-10);
    rect(p, -56, -92, 112, 184, QColor(0x4E, 0x34, 0x2E), 8);
    // Squares of 30 on a pitch of 34 leave grooves of 4. The lowest row reaches y = 46 and is
    // partly hidden by the wrapper drawn later.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            rect(p, -50 + c * 34, -86 + r * 34, 30, 30, QColor(0x6D, 0x4C, 0x41), 4);
            rect(p, -47 + c * 34, -83 + r * 34, 22, 6, QColor(0x8D, 0x6E, 0x63), 3);
        }
    QPainterPath foil;
    // The torn edge zigzags between 8 and 0 in 12 steps of 10. The foil ends at 20, and the purple
    // sleeve starts at 16, so no gap opens between them.
    foil.moveTo(-60, 8);
    for (int i = 0; i <= 12; ++i)
        foil.lineTo(-60 + i * 10, (i % 2) ? 0 : 8);
    foil.lineTo(60, 20);
    foil.lineTo(-60, 20);
    foil.closeSubpath();
    fill(p, foil, QColor(0xCF, 0xD8, 0xDC));
    rect(p, -62, 16, 124, 80, QColor(0x6A, 0x1B, 0x9A), 6);
    rect(p, -62, 40, 124, 10, QColor(0xFF, 0xCA, 0x28));
    p.restore();
}

void cookie(QPainter &p, qreal cx, qreal cy, qreal r)
{
    const QColor dough(0xE8, 0xB4, 0x5E);
    circle(p, cx + 3, cy + 6, r, QColor(0, 0, 0, 24));
    // Sixteen steps of a sixteenth turn close the ring. Neighbouring centres are about 0.34 * r
    // apart and the bumps 0.36 * r wide, so they just overlap. They reach 1.04 * r, slightly past
    // the nominal radius.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        circle(p, cx + r * 0.86 * std::cos(a), cy + r * 0.86 * std::sin(a), r * 0.18, dough.darker(108));
    }
    circle(p, cx, cy, r * 0.9, dough.darker(108));
    circle(p, cx, cy, r * 0.72, dough);
    for (int i = 0; i < 6; ++i) {
        // The extra 0.3 radians, about 17 degrees, turns the ring of holes off the horizontal.
        const qreal a = i * M_PI / 3 + 0.3;
        circle(p, cx + r * 0.45 * std::cos(a), cy + r * 0.45 * std::sin(a), r * 0.06, dough.darker(135));
    }
    circle(p, cx, cy, r * 0.07, dough.darker(135));
}

void riceBowl(QPainter &p)
{
    shadow(p, 128, 212, 80, 7);
    QPainterPath mound;
    mound.moveTo(46, 130);
    mound.cubicTo(58, 58, 198, 58, 210, 130);
    mound.closeSubpath();
    // The mound goes down to 130 and the bowl starts at 128, so the bowl, filled later, covers its
    // flat base.
    fill(p, mound, QColor(0xFA, 0xFA, 0xFA));
    const QPointF grains[] = {{92, 104}, {112, 90}, {136, 88}, {158, 98}, {176, 112}, {80, 120}, {124, 110}, {150, 116}, {104, 118}, {186, 124}, {64, 126}, {140, 76}};
    // Moving the origin to the grain first makes it spin in place. The bound must match the twelve
    // points above.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(grains[i]);
        p.rotate(i * 37);
        ellipse(p, 0, 0, 6, 2.6, QColor(0xDD, 0xE3, 0xE8));
        p.restore();
    }
    QPainterPath bowl;
    bowl.moveTo(36, 128);
    bowl.lineTo(220, 128);
    bowl.cubicTo(220, 188, 182, 212, 128, 212);
    bowl.cubicTo(74, 212, 36, 188, 36, 128);
    bowl.closeSubpath();
    fill(p, bowl, QColor(0x3F, 0x7F, 0xD0));
    p.save();
    // The stripe is wider than the bowl at that height; clipping makes its ends follow the curved
    // sides.
    p.setClipPath(bowl);
    rect(p, 30, 150, 200, 10, QColor(255, 255, 255, 200));
    p.restore();
    // Rim and foot come last: the rim covers the join between rice and bowl, and the foot overlaps
    // the bowl's bottom edge.
    rect(p, 34, 124, 188, 10, QColor(0x5C, 0x9D, 0xE8), 5);
    rect(p, 104, 208, 48, 8, QColor(0x2D, 0x62, 0xA8), 3);
}

void spaghetti(QPainter &p)
{
    shadow(p, 128, 200, 96, 8);
    p.save();
    p.translate(128, 130);
    p.rotate(-28);
    for (int i = -7; i <= 7; ++i) {
        // Outer strands slope more than inner ones: i = 0 is level, while i = 7 runs from about
        // 30.2 to 41.4. The colour test also works for negative i, since -7 % 2 is -1 and counts
        // as true.
        const qreal spread = std::abs(i) * 0.8;
        line(p, -104, i * 3.2 * 1.6 - spread, 104, i * 3.2 * 1.6 + spread, (i % 2) ? QColor(0xF6, 0xC8, 0x5F) : QColor(0xE9, 0xB4, 0x4C), 4);
    }
    rect(p, -18, -30, 36, 60, QColor(0x1E, 0x88, 0xE5), 4);
    rect(p, -18, -8, 36, 16, QColor(0xFF, 0xFF, 0xFF, 220));
    p.restore();
    // Drawn after restore, so this loose strand lies in tile coordinates, not in the turned
    // bundle's.
    line(p, 60, 200, 200, 172, QColor(0xF6, 0xC8, 0x5F), 4);
}

void oilBottle(QPainter &p)
{
    shadow(p, 128, 214, 58, 7);
    rect(p, 112, 24, 32, 20, QColor(0x2E, 0x7D, 0x32), 5);
    QPainterPath s;
    s.moveTo(114, 44);
    s.lineTo(142, 44);
    s.lineTo(142, 58);
    s.cubicTo(180, 66, 184, 84, 184, 104);
    s.lineTo(184, 200);
    s.quadTo(184, 214, 170, 214);
    s.lineTo(86, 214);
    s.quadTo(72, 214, 72, 200);
    s.lineTo(72, 104);
    s.cubicTo(72, 84, 76, 66, 114, 58);
    s.closeSubpath();
    fill(p, s, QColor(0xF9, 0xC2, 0x2E, 240));
    rect(p, 72, 122, 112, 64, QColor(0x43, 0xA0, 0x47));
    // Ten petals at 36 degrees make a full turn about the label's centre. They begin 5 units from
    // it, and the brown disc of radius 10 painted afterwards covers their inner ends.
    for (int i = 0; i < 10; ++i) {
        p.save();
        p.translate(128, 154);
        p.rotate(i * 36);
        ellipse(p, 0, -16, 6, 11, QColor(0xFF, 0xD5, 0x4F));
        p.restore();
    }
    circle(p, 128, 154, 10, QColor(0x6D, 0x4C, 0x41));
    rect(p, 84, 68, 10, 46, QColor(255, 255, 255, 100), 5);
}

void apple(QPainter &p, qreal cx, qreal cy, qreal r, const QColor &c)
{
    // Two overlapping circles give the notch at the top, and the ellipse fills the lower middle.
    // The fruit is 1.2 * r wide on each side of cx, so r = 48 makes it about 115 across.
    circle(p, cx - r * 0.38, cy, r * 0.82, c);
    circle(p, cx + r * 0.38, cy, r * 0.82, c);
    ellipse(p, cx, cy + r * 0.2, r * 0.9, r * 0.72, c);
    ellipse(p, cx - r * 0.5, cy - r * 0.3, r * 0.2, r * 0.14, QColor(255, 255, 255, 90));
    line(p, cx, cy - r * 0.7, cx + 4, cy - r * 1.05, QColor(0x6D, 0x4C, 0x41), 5);
    p.save();
    // The leaf has a fixed size and sideways offset; only its height above the fruit follows r.
    p.translate(cx + 14, cy - r * 0.95);
    p.rotate(-30);
    ellipse(p, 0, 0, 14, 7, QColor(0x43, 0xA0, 0x47));
    p.restore();
}

// The origin is at the crown, where leaves and root meet, and the root points down to (0, 116).
// Turning swings the tip: -35 degrees at (176, 116) puts it near (243, 211).
void carrot(QPainter &p, qreal x, qreal y, qreal deg)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    for (int a : {-30, 0, 30}) {
        p.save();
        p.rotate(a);
        ellipse(p, 0, -26, 8, 22, QColor(0x43, 0xA0, 0x47));
        p.restore();
    }
    QPainterPath body;
    body.moveTo(-22, -4);
    body.quadTo(0, -12, 22, -4);
    body.quadTo(10, 80, 0, 116);
    body.quadTo(-10, 80, -22, -4);
    fill(p, body, QColor(0xFB, 0x8C, 0x00));
    // The left ends move inwards with depth, from about -10 at 24 to -6 at 72, to follow the
    // taper.
    for (qreal yy : {24.0, 48.0, 72.0})
        line(p, -12 + yy * 0.08, yy, 2, yy + 2, QColor(0xE6, 0x5C, 0x00), 2.5);
    p.restore();
}

void broccoli(QPainter &p, qreal x, qreal y, qreal s)
{
    // Here (x, y) is the top middle of the stem. The florets are painted over it and rise to 40 *
    // s above y.
    rect(p, x - 10 * s, y, 20 * s, 40 * s, QColor(0x8B, 0xC3, 0x4A), 6 * s);
    for (auto pt : {QPointF(-22, -6), QPointF(22, -6), QPointF(0, -20), QPointF(-12, 6), QPointF(12, 6)})
        circle(p, x + pt.x() * s, y + pt.y() * s, 20 * s, QColor(0x2E, 0x7D, 0x32));
}

void cheese(QPainter &p, qreal x, qreal y, qreal s)
{
    p.save();
    p.translate(x, y);
    p.scale(s, s);
    // Front and top share the edge from (-50, 10) to (50, -20), so the wedge has no gap there.
    poly(p, {{-50, 10}, {50, -20}, {50, 30}, {-50, 30}}, QColor(0xFF, 0xCA, 0x28));
    poly(p, {{-50, 10}, {50, -20}, {20, -34}}, QColor(0xFF, 0xE0, 0x82));
    circle(p, 10, 10, 8, QColor(0xF9, 0xA8, 0x25));
    circle(p, 34, 18, 5, QColor(0xF9, 0xA8, 0x25));
    circle(p, -24, 22, 5, QColor(0xF9, 0xA8, 0x25));
    p.restore();
}

void egg(QPainter &p, qreal cx, qreal cy, qreal r)
{
    QPainterPath e;
    e.moveTo(cx, cy - r * 1.3);
    // The egg is taller above its centre, 1.3 * r against r below. The curves stay inside their
    // control points, so the half width is only about 0.77 * r, or 14 for r = 18.
    e.cubicTo(cx + r, cy - r * 1.3, cx + r * 1.05, cy + r, cx, cy + r);
    e.cubicTo(cx - r * 1.05, cy + r, cx - r, cy - r * 1.3, cx, cy - r * 1.3);
    fill(p, e, QColor(0xF3, 0xD9, 0xB8));
    ellipse(p, cx - r * 0.35, cy - r * 0.45, r * 0.18, r * 0.3, QColor(255, 255, 255, 120));
}

void baguette(QPainter &p, qreal x, qreal y, qreal deg, qreal len)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    rect(p, -len / 2, -18, len, 36, QColor(0xD4, 0x8A, 0x34), 18);
    // The cuts are spread by len / 6 but keep their own size. For a length of 190 they are about
    // 32 apart, and the outermost ends 73 from the middle, well inside the loaf.
    for (int i = -2; i <= 2; ++i)
        line(p, i * len / 6 - 10, -8, i * len / 6 + 10, 6, QColor(0xF3, 0xC7, 0x7E), 5);
    p.restore();
}

void boule(QPainter &p, qreal cx, qreal cy, qreal r)
{
    QPainterPath d;
    // The closing line makes the flat base at 0.45 * r below cy; the crust peaks about 0.56 * r
    // above it.
    d.moveTo(cx - r, cy + r * 0.45);
    d.cubicTo(cx - r, cy - r * 0.9, cx + r, cy - r * 0.9, cx + r, cy + r * 0.45);
    d.closeSubpath();
    fill(p, d, QColor(0xC6, 0x7C, 0x36));
    line(p, cx - r * 0.45, cy - r * 0.25, cx + r * 0.45, cy + r * 0.05, QColor(0xF3, 0xC7, 0x7E), 5);
    line(p, cx - r * 0.45, cy + r * 0.05, cx + r * 0.45, cy - r * 0.25, QColor(0xF3, 0xC7, 0x7E), 5);
}

// The values y and y + h are the centres of the end ellipses, so the can reaches 0.14 * w beyond
// both. At y = 120 with w = 56 and h = 84 it spans about 112 to 212.
void can(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &c)
{
    rect(p, x, y, w, h, c);
    ellipse(p, x + w / 2, y + h, w / 2, w * 0.14, c.darker(115));
    rect(p, x, y + h * 0.1, w, h * 0.8, c);
    ellipse(p, x + w / 2, y, w / 2, w * 0.14, QColor(0xCF, 0xD8, 0xDC));
    ellipse(p, x + w / 2, y, w * 0.4, w * 0.1, QColor(0xB0, 0xBE, 0xC5));
    QPainterPath wave;
    wave.moveTo(x + 4, y + h * 0.55);
    wave.cubicTo(x + w * 0.35, y + h * 0.35, x + w * 0.65, y + h * 0.75, x + w - 4, y + h * 0.5);
    stroke(p, wave, QColor(255, 255, 255, 230), 5);
    rect(p, x + w * 0.14, y + h * 0.12, w * 0.1, h * 0.7, QColor(255, 255, 255, 70), 3);
}

void popcorn(QPainter &p)
{
    shadow(p, 128, 214, 60, 7);
    const QPointF puffs[] = {{80, 92}, {104, 76}, {130, 70}, {156, 78}, {178, 92}, {92, 60}, {120, 50}, {146, 56}, {166, 66}, {132, 90}, {106, 96}, {156, 98}};
    // The puffs are painted before the box, which hides the parts below its top edge and makes
    // them look heaped inside.
    for (const QPointF &c : puffs) {
        circle(p, c.x(), c.y(), 16, QColor(0xFF, 0xF8, 0xE1));
        circle(p, c.x() + 5, c.y() + 4, 7, QColor(0xFF, 0xE0, 0x82));
    }
    QPainterPath box;
    box.moveTo(64, 96);
    box.lineTo(192, 96);
    box.lineTo(172, 214);
    box.lineTo(84, 214);
    box.closeSubpath();
    fill(p, box, QColor(0xFA, 0xFA, 0xFA));
    p.save();
    p.setClipPath(box);
    // Stripes are 32 apart at the top and 24 at the bottom, converging as the box narrows. The
    // factors are written as doubles because a computed int inside these braces would be a
    // narrowing conversion.
    for (int i = 0; i < 4; ++i)
        poly(p, {{72 + i * 32.0, 96}, {88 + i * 32.0, 96}, {96 + i * 24.0, 214}, {84 + i * 24.0, 214}}, QColor(0xE5, 0x39, 0x35));
    p.restore();
    rect(p, 60, 92, 136, 12, QColor(0xC6, 0x28, 0x28), 4);
}

void jar(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    rect(p, x, y + 16, w, h - 16, QColor(0xFF, 0xB3, 0x00, 235), 14);
    // The lid reaches 6 units over the top of the glass, so no gap shows between them.
    rect(p, x + 6, y, w - 12, 22, QColor(0xE5, 0x39, 0x35), 5);
    // Each stripe is half as wide as its spacing: for w = 84 they are 8 wide and 16 apart.
    for (int i = 0; i < 4; ++i)
        rect(p, x + 10 + i * (w - 20) / 4, y + 4, (w - 20) / 8, 14, QColor(255, 255, 255, 200));
    rect(p, x + 10, y + h * 0.45, w - 20, h * 0.3, QColor(0xFF, 0xF8, 0xE1), 6);
    rect(p, x + 8, y + 30, 8, h * 0.5, QColor(255, 255, 255, 90), 4);
}

void basketChooser(QPainter &p)
{
    // Goods first, then handle, basket and weave, so the food appears to stand behind the handle
    // and inside the basket.
    baguette(p, 96, 84, -60, 130);
    circle(p, 148, 96, 26, QColor(0xE5, 0x39, 0x35));
    ellipse(p, 150, 66, 10, 5, QColor(0x43, 0xA0, 0x47));
    broccoli(p, 184, 92, 0.9);
    QPainterPath handle;
    handle.moveTo(52, 120);
    handle.cubicTo(52, 30, 204, 30, 204, 120);
    stroke(p, handle, QColor(0x8D, 0x5A, 0x2B), 10);
    QPainterPath basket;
    basket.moveTo(32, 116);
    basket.lineTo(224, 116);
    basket.lineTo(196, 212);
    basket.lineTo(60, 212);
    basket.closeSubpath();
    fill(p, basket, QColor(0xC0, 0x86, 0x4C));
    p.save();
    // The horizontal strands overshoot the sloping sides and are cut off by the clip.
    p.setClipPath(basket);
    for (qreal y : {144.0, 172.0, 200.0})
        line(p, 20, y, 236, y, QColor(0xA0, 0x6A, 0x36), 4);
    // The uprights lean inwards with the sides: spaced 24 at the top and 19 at the bottom.
    for (int i = 0; i < 7; ++i)
        line(p, 56 + i * 24, 116, 72 + i * 19, 212, QColor(0xA0, 0x6A, 0x36), 3);
    p.restore();
    // The rim covers the basket's top edge and both ends of the handle at y = 120.
    rect(p, 26, 110, 204, 16, QColor(0xA0, 0x6A, 0x36), 8);
}

} // namespace

// Appends the category tiles first, then the products, then the mixed basket. Shapes that draw no
// ground shadow of their own get one from their callback, painted before them.
void addGrocery(Pictures &out)
{
    const QColor t = bg::grocery;

    out.push_back(tiled("fruits_vegetables.png", t, [](QPainter &p) {
        shadow(p, 128, 204, 96, 8);
        broccoli(p, 176, 118, 1.2);
        apple(p, 96, 150, 48, QColor(0xE5, 0x39, 0x35));
        carrot(p, 176, 116, -35);
    }));
    out.push_back(tiled("dairy_eggs.png", t, [](QPainter &p) {
        // The inner lambda borrows the painter by reference, so it must not be kept after this
        // callback returns.
        placeCentred(p, 100, 112, 0.78, [&] { milkCarton(p, QColor(0x42, 0xA5, 0xF5)); });
        shadow(p, 168, 200, 56, 7);
        cheese(p, 176, 170, 0.9);
        egg(p, 118, 184, 18);
    }));
    out.push_back(tiled("bakery.png", t, [](QPainter &p) {
        shadow(p, 128, 200, 96, 8);
        baguette(p, 128, 112, -30, 190);
        boule(p, 116, 176, 56);
        croissant(p, 178, 180, 0.4);
    }));
    out.push_back(tiled("beverages.png", t, [](QPainter &p) {
        // The level 96 is in the bottle's own coordinates, the same value as in the tile where the
        // bottle stands alone.
        placeCentred(p, 100, 124, 0.86, [&] { bottle(p, QColor(0xB3, 0xE5, 0xFC, 235), QColor(0x1E, 0x88, 0xE5), QColor(0x15, 0x65, 0xC0), 96); });
        shadow(p, 180, 206, 34, 6);
        can(p, 152, 120, 56, 84, QColor(0xE5, 0x39, 0x35));
    }));
    out.push_back(tiled("snacks.png", t, [](QPainter &p) { popcorn(p); }));
    out.push_back(tiled("pantry.png", t, [](QPainter &p) {
        shadow(p, 128, 206, 96, 8);
        jar(p, 44, 84, 84, 120);
        can(p, 144, 106, 68, 96, QColor(0x43, 0xA0, 0x47));
    }));

    out.push_back(tiled("bananas.webp", t, [](QPainter &p) {
        shadow(p, 128, 196, 90, 8);
        banana(p, 116, 96, 14);
        banana(p, 120, 116, 2);
        banana(p, 126, 134, -10);
    }));
    out.push_back(tiled("tomatoes.webp", t, [](QPainter &p) {
        shadow(p, 128, 196, 96, 8);
        // The tomato at the back is painted first so that the two in front overlap it.
        tomato(p, 128, 104, 42);
        tomato(p, 88, 148, 46);
        tomato(p, 168, 150, 46);
    }));
    out.push_back(tiled("potatoes.webp", t, [](QPainter &p) {
        shadow(p, 128, 192, 100, 8);
        potato(p, 150, 116, 50, 34, 20);
        potato(p, 90, 136, 52, 36, -15);
        potato(p, 160, 162, 44, 30, -5);
    }));
    out.push_back(tiled("milk.webp", t, [](QPainter &p) { milkCarton(p, QColor(0x42, 0xA5, 0xF5)); }));
    out.push_back(tiled("butter.webp", t, [](QPainter &p) { butter(p); }));
    out.push_back(tiled("eggs.webp", t, [](QPainter &p) { eggCarton(p); }));
    out.push_back(tiled("white_bread.webp", t, [](QPainter &p) { bread(p); }));
    out.push_back(tiled("croissants.webp", t, [](QPainter &p) {
        shadow(p, 128, 186, 100, 8);
        croissant(p, 128, 122, 1.3);
    }));
    out.push_back(tiled("buns.webp", t, [](QPainter &p) {
        shadow(p, 128, 196, 100, 8);
        bun(p, 156, 112, 120);
        bun(p, 102, 160, 132);
    }));
    out.push_back(tiled("orange_juice.webp", t, [](QPainter &p) { juiceGlass(p); }));
    out.push_back(tiled("water.webp", t, [](QPainter &p) {
        bottle(p, QColor(0xB3, 0xE5, 0xFC, 235), QColor(0x1E, 0x88, 0xE5), QColor(0x15, 0x65, 0xC0), 96);
    }));
    out.push_back(tiled("cola.webp", t, [](QPainter &p) {
        // A level of 0 skips the liquid layer, so the dark body colour alone stands for the drink.
        bottle(p, QColor(0x4E, 0x2A, 0x1E), QColor(0xE5, 0x39, 0x35), QColor(0xE5, 0x39, 0x35), 0);
    }));
    out.push_back(tiled("chips.webp", t, [](QPainter &p) { chipsBag(p); }));
    out.push_back(tiled("chocolate_bar.webp", t, [](QPainter &p) { chocolate(p); }));
    out.push_back(tiled("biscuits.webp", t, [](QPainter &p) {
        // Each cookie brings its own shadow, and the second one's falls on the first, because
        // their centres are only about 78 apart.
        cookie(p, 100, 108, 62);
        cookie(p, 160, 158, 60);
    }));
    out.push_back(tiled("rice.webp", t, [](QPainter &p) { riceBowl(p); }));
    out.push_back(tiled("pasta.webp", t, [](QPainter &p) { spaghetti(p); }));
    out.push_back(tiled("cooking_oil.webp", t, [](QPainter &p) { oilBottle(p); }));

    out.push_back(tiled("groceries.png", t, [](QPainter &p) { basketChooser(p); }, 128));
}

} // namespace tolvane::imagegen
