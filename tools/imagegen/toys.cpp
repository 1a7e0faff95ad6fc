/*
 * Supplies the toy pictures: addToys appends one entry per file, pairing its name and background
 * tint with a lambda that calls a drawing function. Nothing is painted while the list is built;
 * the lambdas run later, when main renders each entry. The drawing functions work in a 256 by 256
 * unit space whatever the pixel size, and share just the colour constants and the drawing helpers.
 * They paint back to front, so the order of statements decides what covers what, and moving a line
 * can hide or expose a part.
 */
#include "pictures.h"

namespace tolvane::imagegen {
namespace {

const QColor kRed(0xE5, 0x39, 0x35), kBlue(0x1E, 0x88, 0xE5), kYellow(0xFF, 0xCA, 0x28), kGreen(0x43, 0xA0, 0x47);
const QColor kOrange(0xFB, 0x8C, 0x00), kPurple(0x8E, 0x24, 0xAA), kSkin(0xF6, 0xCF, 0xA8), kWood(0xE0, 0xB0, 0x7A);

void learningPad(QPainter &p)
{
    shadow(p, 128, 212, 90, 8);
    rect(p, 36, 40, 184, 168, kOrange, 28);
    rect(p, 52, 56, 152, 54, QColor(0xE3, 0xF2, 0xFD), 10);
    fill(p, star(86, 83, 18, 8), kYellow);
    circle(p, 128, 83, 15, kRed);
    poly(p, {{158, 98}, {172, 68}, {186, 98}}, kGreen);
    const QColor keys[] = {kRed, kBlue, kGreen, kPurple, kYellow, QColor(0x26, 0xC6, 0xDA)};
    for (int i = 0; i < 6; ++i) {
        // The six keys fill a grid of three columns and two rows: i % 3 picks the column and i / 3
        // the row. Key 4, for example, lands at x = 72 + 56 = 128 and y = 138 + 40 = 178.
        const qreal x = 72 + (i % 3) * 56, y = 138 + (i / 3) * 40;
        circle(p, x, y, 17, keys[i]);
        circle(p, x - 5, y - 5, 5, QColor(255, 255, 255, 110));
    }
    for (int i = 0; i < 3; ++i)
        circle(p, 112 + i * 16, 48, 2.5, QColor(0xBF, 0x60, 0x00));
}

void mathPuzzle(QPainter &p)
{
    shadow(p, 128, 206, 100, 8);
    rect(p, 30, 44, 196, 156, kWood, 14);
    const QColor hole(0xA8, 0x78, 0x48);
    // Each hole is painted larger than its piece, so a dark rim of 4 units stays visible: radius
    // 26 against 22 here, and a 48 unit square against a 40 unit one.
    circle(p, 76, 88, 26, hole);
    rect(p, 112, 62, 48, 48, hole, 4);
    poly(p, {{178, 110}, {200, 62}, {222, 110}}, hole);
    // pieces in place, one lifted out
    circle(p, 76, 88, 22, kRed);
    rect(p, 116, 66, 40, 40, kBlue, 3);
    fill(p, star(90, 156, 28, 12), QColor(0xA8, 0x78, 0x48));
    fill(p, star(90, 156, 24, 10), kYellow);
    // Three small holes are drawn but only the first two get a peg, so the one at x = 192 stays
    // empty.
    for (int i = 0; i < 3; ++i)
        circle(p, 148 + i * 22, 156, 8, hole);
    circle(p, 148, 156, 6, kGreen);
    circle(p, 170, 156, 6, kPurple);
    // This faint dark shape, shifted 2 right and 4 down, has to come before the lifted triangle so
    // that it shows as the shadow beneath it.
    fill(p, star(206, 80, 30, 16, 3, -90).translated(2, 4), QColor(0, 0, 0, 30));
    poly(p, {{184, 102}, {204, 56}, {224, 102}}, QColor(0x66, 0xBB, 0x6A));
}

void scienceKit(QPainter &p)
{
    shadow(p, 128, 208, 100, 8);
    // flask
    QPainterPath flask;
    // The outline is used twice, first to fill the glass and then as the clip for the liquid, so
    // changing it here keeps the two in step.
    flask.moveTo(74, 40);
    flask.lineTo(104, 40);
    flask.lineTo(104, 96);
    flask.lineTo(144, 190);
    flask.quadTo(148, 206, 132, 206);
    flask.lineTo(46, 206);
    flask.quadTo(30, 206, 34, 190);
    flask.lineTo(74, 96);
    flask.closeSubpath();
    fill(p, flask, QColor(255, 255, 255, 170));
    // The liquid is a plain rectangle wider and deeper than the flask, and the clip cuts it to the
    // glass. Without the restore, the stopper, the bubbles and the rack drawn later would be cut
    // off too.
    p.save();
    p.setClipPath(flask);
    rect(p, 20, 146, 140, 70, QColor(0x66, 0xBB, 0x6A));
    p.restore();
    rect(p, 70, 34, 38, 10, QColor(0xB0, 0xBE, 0xC5), 4);
    circle(p, 80, 172, 6, QColor(255, 255, 255, 170));
    circle(p, 96, 160, 4, QColor(255, 255, 255, 170));
    circle(p, 90, 126, 5, QColor(0x66, 0xBB, 0x6A, 170));
    circle(p, 98, 20, 6, QColor(0x66, 0xBB, 0x6A, 150));
    // test tube rack
    const QColor liquids[] = {kBlue, kRed, kYellow};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 160 + i * 24;
        rect(p, x, 78, 16, 112, QColor(255, 255, 255, 170), 8);
        // The top rises by 14 per tube while the height grows by the same amount, so the bottom
        // stays at 190, level with the glass: 136 + 54, 122 + 68 and 108 + 82.
        rect(p, x, 136 - i * 14, 16, 54 + i * 14, liquids[i], 8);
        // A square-cornered strip over the rounded top gives the liquid a flat surface.
        rect(p, x, 136 - i * 14, 16, 10, liquids[i]);
    }
    // The rack comes after the tubes so that its bars pass in front of them.
    rect(p, 150, 112, 84, 10, QColor(0xA0, 0x6A, 0x36), 3);
    rect(p, 150, 192, 84, 12, QColor(0xA0, 0x6A, 0x36), 3);
    rect(p, 152, 112, 6, 90, QColor(0x8D, 0x5A, 0x2B));
    rect(p, 226, 112, 6, 90, QColor(0x8D, 0x5A, 0x2B));
}

// One figure serves two pictures. The masked flag switches the hands, the chest emblem and the
// whole head; cape may be null for none, and is only read during the call, so the caller keeps
// ownership.
void hero(QPainter &p, const QColor &suit, const QColor &second, bool masked, const QColor *cape)
{
    shadow(p, 128, 214, 56, 7);
    // The cape goes down before the limbs and body so that it hangs behind them.
    if (cape) {
        QPainterPath c;
        c.moveTo(100, 74);
        c.lineTo(156, 74);
        c.lineTo(188, 196);
        c.quadTo(128, 206, 68, 196);
        c.closeSubpath();
        fill(p, c, *cape);
    }
    // legs and boots
    rect(p, 104, 138, 22, 66, second, 8);
    rect(p, 130, 138, 22, 66, second, 8);
    rect(p, 102, 186, 26, 22, suit.darker(120), 6);
    rect(p, 128, 186, 26, 22, suit.darker(120), 6);
    // arms: one raised in a pose
    line(p, 100, 82, 72, 44, suit, 18);
    line(p, 156, 82, 176, 134, suit, 18);
    circle(p, 70, 40, 11, masked ? suit.darker(115) : kSkin);
    circle(p, 178, 138, 11, masked ? suit.darker(115) : kSkin);
    // body
    rect(p, 98, 72, 60, 74, suit, 16);
    rect(p, 98, 128, 60, 12, second.darker(115), 4);
    if (!masked)
        fill(p, star(128, 100, 14, 6), kYellow);
    else
        poly(p, {{116, 90}, {140, 90}, {128, 112}}, second);
    // head
    if (masked) {
        circle(p, 128, 50, 28, suit);
        QPainterPath eyeL, eyeR;
        // The eyes mirror each other about x = 128, so each pair of x values adds up to 256, as in
        // 104 and 152. Change both sides together.
        eyeL.moveTo(104, 44);
        eyeL.quadTo(118, 38, 124, 52);
        eyeL.quadTo(112, 62, 104, 44);
        eyeR.moveTo(152, 44);
        eyeR.quadTo(138, 38, 132, 52);
        eyeR.quadTo(144, 62, 152, 44);
        fill(p, eyeL, QColor(0xFA, 0xFA, 0xFA));
        fill(p, eyeR, QColor(0xFA, 0xFA, 0xFA));
        stroke(p, eyeL, QColor(0x21, 0x21, 0x21), 2.5);
        stroke(p, eyeR, QColor(0x21, 0x21, 0x21), 2.5);
    } else {
        circle(p, 128, 50, 26, kSkin);
        QPainterPath hair;
        hair.moveTo(102, 50);
        // The curve rises over the crown and comes back along a shallower arc, which leaves the
        // face below it uncovered.
        hair.cubicTo(100, 14, 156, 14, 154, 50);
        hair.quadTo(140, 30, 102, 50);
        fill(p, hair, QColor(0x3E, 0x27, 0x23));
        circle(p, 119, 52, 3, QColor(0x21, 0x21, 0x21));
        circle(p, 137, 52, 3, QColor(0x21, 0x21, 0x21));
        QPainterPath smile;
        smile.moveTo(120, 62);
        smile.quadTo(128, 68, 136, 62);
        stroke(p, smile, QColor(0x8D, 0x4A, 0x3A), 2.5);
    }
}

void robot(QPainter &p)
{
    const QColor yellow(0xFF, 0xC1, 0x07), dark(0x37, 0x3A, 0x42), grey(0x9E, 0xA7, 0xAD);
    shadow(p, 128, 214, 66, 7);
    // Left and right parts mirror about x = 128: this leg spans 96 to 122 and the other 134 to
    // 160. The dark limbs come first so that the yellow plates lie on top of them.
    rect(p, 96, 142, 26, 66, dark, 6);
    rect(p, 134, 142, 26, 66, dark, 6);
    rect(p, 92, 150, 34, 34, yellow, 6);
    rect(p, 130, 150, 34, 34, yellow, 6);
    circle(p, 109, 196, 12, QColor(0x21, 0x21, 0x21));
    circle(p, 147, 196, 12, QColor(0x21, 0x21, 0x21));
    circle(p, 109, 196, 5, grey);
    circle(p, 147, 196, 5, grey);
    rect(p, 50, 82, 22, 64, dark, 8);
    rect(p, 184, 82, 22, 64, dark, 8);
    rect(p, 44, 76, 34, 30, yellow, 8);
    rect(p, 178, 76, 34, 30, yellow, 8);
    rect(p, 84, 72, 88, 76, yellow, 10);
    rect(p, 108, 72, 10, 76, QColor(0x21, 0x21, 0x21));
    rect(p, 138, 72, 10, 76, QColor(0x21, 0x21, 0x21));
    rect(p, 94, 112, 68, 22, QColor(0x90, 0xCA, 0xF9), 4);
    rect(p, 102, 24, 52, 46, yellow, 10);
    rect(p, 98, 20, 8, 22, dark, 3);
    rect(p, 150, 20, 8, 22, dark, 3);
    rect(p, 108, 38, 40, 12, QColor(0x29, 0xB6, 0xF6), 5);
    rect(p, 116, 56, 24, 6, dark, 3);
}

void turtle(QPainter &p)
{
    const QColor green(0x66, 0xBB, 0x3A), shell(0x8D, 0x6E, 0x3B), plastron(0xF2, 0xD2, 0x7A), mask(0x1E, 0x88, 0xE5);
    shadow(p, 128, 214, 70, 7);
    // sword behind the shoulder
    line(p, 170, 60, 206, 16, QColor(0xB0, 0xBE, 0xC5), 6);
    line(p, 164, 68, 176, 54, QColor(0x5D, 0x40, 0x37), 8);
    rect(p, 100, 140, 24, 64, green, 10);
    rect(p, 132, 140, 24, 64, green, 10);
    rect(p, 96, 184, 30, 10, mask, 4);
    rect(p, 130, 184, 30, 10, mask, 4);
    // The plate painted next is smaller than the shell, leaving a brown rim of 12 units at the
    // sides.
    ellipse(p, 128, 112, 50, 50, shell);
    ellipse(p, 128, 114, 38, 42, plastron);
    // The bands stop at 96 and 160 because the plate narrows away from its middle: 18 units above
    // or below the centre it reaches only from about 94 to 162.
    for (qreal y : {96.0, 114.0, 132.0})
        line(p, 96, y, 160, y, plastron.darker(118), 3);
    line(p, 128, 76, 128, 154, plastron.darker(118), 3);
    line(p, 82, 96, 58, 142, green, 18);
    line(p, 174, 96, 194, 140, green, 18);
    rect(p, 80, 140, 96, 10, QColor(0x8D, 0x5A, 0x2B), 4);
    circle(p, 128, 50, 30, green);
    rect(p, 96, 38, 64, 18, mask, 8);
    QPainterPath tails;
    // The two moveTo calls put both ends of the headband in one path, so a single stroke draws
    // them.
    tails.moveTo(98, 46);
    tails.quadTo(80, 50, 70, 70);
    tails.moveTo(100, 50);
    tails.quadTo(86, 62, 82, 80);
    stroke(p, tails, mask, 6);
    circle(p, 116, 47, 5, QColor(0xFA, 0xFA, 0xFA));
    circle(p, 140, 47, 5, QColor(0xFA, 0xFA, 0xFA));
    QPainterPath grin;
    grin.moveTo(114, 64);
    grin.quadTo(128, 74, 142, 64);
    stroke(p, grin, green.darker(150), 3);
}

void dollhouse(QPainter &p)
{
    const QColor wall(0xF8, 0xBB, 0xD0), roof(0xD8, 0x1B, 0x60), window(0xB3, 0xE5, 0xFC);
    shadow(p, 128, 212, 104, 8);
    rect(p, 40, 96, 176, 112, wall, 4);
    rect(p, 160, 70, 56, 40, wall);
    poly(p, {{28, 104}, {110, 34}, {192, 104}}, roof);
    poly(p, {{152, 76}, {190, 40}, {228, 76}}, roof);
    // The white floor band is 4 units wider than the wall on each side, 36 to 220 against 40 to
    // 216, so it reads as a ledge between the storeys.
    rect(p, 36, 146, 184, 8, QColor(0xFF, 0xFF, 0xFF));
    for (qreal x : {60.0, 140.0, 176.0}) {
        rect(p, x, 112, 28, 26, QColor(0xFF, 0xFF, 0xFF), 4);
        // The pane is inset by 3 on every side of its 28 by 26 frame, hence 22 by 20.
        rect(p, x + 3, 115, 22, 20, window, 3);
    }
    circle(p, 110, 76, 13, QColor(0xFF, 0xFF, 0xFF));
    circle(p, 110, 76, 10, window);
    rect(p, 108, 164, 34, 44, QColor(0xAD, 0x14, 0x57), 14);
    circle(p, 134, 188, 3, kYellow);
    rect(p, 54, 168, 36, 24, QColor(0xFF, 0xFF, 0xFF), 4);
    rect(p, 57, 171, 30, 18, window, 3);
    for (int i = 0; i < 6; ++i)
        rect(p, 160 + i * 9, 150, 4, 14, QColor(0xFF, 0xFF, 0xFF));
}

// Every offset and radius is a multiple of r, so the face can be moved or resized without
// distortion. With r = 22, for example, the eyes sit 7.7 units either side of the centre and have
// a radius of 2.2.
void babyFace(QPainter &p, qreal cx, qreal cy, qreal r)
{
    circle(p, cx, cy, r, kSkin);
    QPainterPath bonnet;
    bonnet.moveTo(cx - r * 1.15, cy + r * 0.3);
    bonnet.cubicTo(cx - r * 1.2, cy - r * 1.5, cx + r * 1.2, cy - r * 1.5, cx + r * 1.15, cy + r * 0.3);
    // The first curve went over the top of the head; these two return along the forehead to the
    // starting point, so the fill forms a band and leaves the face open.
    bonnet.quadTo(cx + r * 0.9, cy - r * 0.6, cx, cy - r * 0.62);
    bonnet.quadTo(cx - r * 0.9, cy - r * 0.6, cx - r * 1.15, cy + r * 0.3);
    fill(p, bonnet, QColor(0xF4, 0x8F, 0xB1));
    circle(p, cx - r * 0.35, cy, r * 0.1, QColor(0x21, 0x21, 0x21));
    circle(p, cx + r * 0.35, cy, r * 0.1, QColor(0x21, 0x21, 0x21));
    circle(p, cx - r * 0.55, cy + r * 0.35, r * 0.15, QColor(0xF4, 0x8F, 0xB1, 140));
    circle(p, cx + r * 0.55, cy + r * 0.35, r * 0.15, QColor(0xF4, 0x8F, 0xB1, 140));
}

void stroller(QPainter &p)
{
    const QColor body(0xF0, 0x62, 0x92), frame(0x45, 0x4A, 0x52);
    shadow(p, 128, 210, 96, 8);
    line(p, 180, 140, 206, 60, frame, 6);
    line(p, 198, 60, 222, 60, frame, 8);
    line(p, 80, 162, 76, 192, frame, 5);
    line(p, 172, 162, 178, 192, frame, 5);
    circle(p, 76, 190, 20, QColor(0x37, 0x3A, 0x42));
    circle(p, 178, 190, 20, QColor(0x37, 0x3A, 0x42));
    circle(p, 76, 190, 8, QColor(0xB0, 0xBE, 0xC5));
    circle(p, 178, 190, 8, QColor(0xB0, 0xBE, 0xC5));
    // The face must come before the hood and basket, which overlap it. It reaches down to y = 130
    // while the basket starts at 126, so the baby appears to sit inside.
    babyFace(p, 126, 108, 22);
    QPainterPath hood;
    hood.moveTo(40, 130);
    hood.cubicTo(40, 66, 90, 48, 108, 52);
    hood.lineTo(108, 130);
    hood.closeSubpath();
    fill(p, hood, body.darker(115));
    QPainterPath basket;
    basket.moveTo(40, 126);
    basket.lineTo(190, 126);
    basket.quadTo(188, 168, 150, 168);
    basket.lineTo(80, 168);
    basket.quadTo(40, 168, 40, 126);
    basket.closeSubpath();
    fill(p, basket, body);
    rect(p, 40, 124, 150, 10, QColor(0xFA, 0xFA, 0xFA), 5);
}

// One figure serves two pictures. With braid set it gets a translucent cape and a plait over the
// shoulder; without it, two buns at the sides of the head.
void princessDoll(QPainter &p, const QColor &gown, const QColor &hair, bool braid)
{
    shadow(p, 128, 214, 70, 7);
    QPainterPath skirt;
    skirt.moveTo(108, 110);
    skirt.lineTo(148, 110);
    skirt.cubicTo(170, 150, 190, 190, 196, 210);
    skirt.quadTo(128, 218, 60, 210);
    skirt.cubicTo(66, 190, 86, 150, 108, 110);
    skirt.closeSubpath();
    // The skirt path is already built but is filled only after this block, otherwise the cape
    // would tint the gown instead of lying behind it.
    if (braid) {
        // sheer cape behind the gown
        QPainterPath cape;
        cape.moveTo(104, 80);
        cape.lineTo(152, 80);
        cape.lineTo(214, 212);
        cape.quadTo(128, 222, 42, 212);
        cape.closeSubpath();
        fill(p, cape, alpha(gown.lighter(120), 120));
    }
    fill(p, skirt, gown);
    rect(p, 110, 76, 36, 40, gown.darker(112), 10);
    line(p, 108, 84, 90, 128, kSkin, 9);
    line(p, 148, 84, 166, 128, kSkin, 9);
    for (auto pt : {QPointF(96, 186), QPointF(126, 160), QPointF(160, 192), QPointF(142, 132), QPointF(110, 200), QPointF(176, 204)})
        fill(p, star(pt.x(), pt.y(), 5, 2, 4), QColor(255, 255, 255, 220));
    rect(p, 122, 64, 12, 14, kSkin);
    QPainterPath back;
    back.addEllipse(QPointF(128, 44), 30, 30);
    // The hair is a full disc of radius 30, and the face of radius 23 painted over it leaves only
    // a ring showing.
    fill(p, back, hair);
    circle(p, 128, 46, 23, kSkin);
    QPainterPath fringe;
    fringe.moveTo(104, 46);
    fringe.cubicTo(104, 16, 154, 14, 154, 42);
    fringe.quadTo(130, 22, 104, 46);
    fill(p, fringe, hair);
    if (braid) {
        // Five overlapping ellipses run down and slightly left, from (150, 70) to (142, 126),
        // narrowing from 9 to 6.6. The i % 2 term alternates two shades so that the strands stay
        // distinct.
        for (int i = 0; i < 5; ++i)
            ellipse(p, 150 - i * 2, 70 + i * 14, 9 - i * 0.6, 9, hair.darker(106 + (i % 2) * 6));
    } else {
        circle(p, 98, 34, 12, hair);
        circle(p, 158, 34, 12, hair);
    }
    circle(p, 119, 48, 3, QColor(0x21, 0x5A, 0x9E));
    circle(p, 137, 48, 3, QColor(0x21, 0x5A, 0x9E));
    QPainterPath smile;
    smile.moveTo(121, 58);
    smile.quadTo(128, 63, 135, 58);
    stroke(p, smile, QColor(0xD8, 0x50, 0x70), 2.5);
}

void slide(QPainter &p)
{
    shadow(p, 128, 210, 108, 8);
    line(p, 46, 206, 70, 60, kBlue, 10);
    line(p, 96, 206, 116, 60, kBlue, 10);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 180 - i * 34;
        // The rails lean to the right as they rise, so each rung shifts with its height. The top
        // rung has y = 78, which moves its left end by 102 * 0.16, from 50 to about 66.
        line(p, 50 + (180 - y) * 0.16, y, 98 + (180 - y) * 0.14, y, kYellow, 9);
    }
    rect(p, 60, 52, 68, 14, kGreen, 5);
    QPainterPath chute;
    chute.moveTo(118, 52);
    // The chute is one closed shape: down along the upper edge, across the end, then back up along
    // the lower edge.
    chute.cubicTo(160, 52, 170, 186, 232, 186);
    chute.lineTo(232, 206);
    chute.cubicTo(150, 206, 150, 76, 112, 72);
    chute.closeSubpath();
    fill(p, chute, kRed);
    QPainterPath rim;
    rim.moveTo(118, 56);
    // The rim starts and ends 4 units below the upper edge of the chute and follows nearly the
    // same curve, so a change to one needs the same change to the other.
    rim.cubicTo(160, 56, 168, 190, 232, 190);
    stroke(p, rim, kRed.lighter(130), 5);
}

void bubbles(QPainter &p)
{
    shadow(p, 110, 210, 80, 8);
    // spots and radii are parallel arrays, and the loop's count of 6 must match both. The last
    // bubble, at (180, 130), is half hidden by the machine because the machine is painted later.
    const QPointF spots[] = {{168, 60}, {204, 96}, {196, 40}, {140, 36}, {224, 146}, {180, 130}};
    const qreal radii[] = {22, 18, 12, 14, 12, 9};
    for (int i = 0; i < 6; ++i) {
        circle(p, spots[i].x(), spots[i].y(), radii[i], QColor(0xB3, 0xE5, 0xFC, 90));
        p.setPen(QPen(QColor(0x4F, 0xC3, 0xF7, 200), 2.5));
        // With no brush the ellipse is only an outline, so the translucent fill beneath keeps its
        // colour.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(spots[i], radii[i], radii[i]);
        circle(p, spots[i].x() - radii[i] * 0.4, spots[i].y() - radii[i] * 0.4, radii[i] * 0.2, QColor(255, 255, 255, 220));
    }
    rect(p, 40, 112, 140, 96, QColor(0x26, 0xA6, 0x9A), 20);
    circle(p, 110, 150, 32, QColor(0x00, 0x69, 0x5C));
    // Each blade is drawn upwards from the wheel's centre as its origin and turned in steps of 60
    // degrees, so six complete the circle. The hub painted afterwards covers their inner ends.
    for (int i = 0; i < 6; ++i)
        place(p, 110, 150, 1, [&] { rect(p, -4, -28, 8, 24, QColor(0x80, 0xCB, 0xC4), 4); }, i * 60);
    circle(p, 110, 150, 8, QColor(0x00, 0x4D, 0x40));
    const QColor leds[] = {kRed, kYellow, kGreen, kBlue};
    for (int i = 0; i < 4; ++i)
        circle(p, 62 + i * 32, 196, 5, leds[i]);
    rect(p, 84, 96, 52, 20, QColor(0x00, 0x89, 0x7B), 8);
}

void tricycle(QPainter &p)
{
    shadow(p, 128, 212, 104, 8);
    const QColor tyre(0x37, 0x3A, 0x42);
    // the far rear wheel peeks out behind the near one
    circle(p, 84, 172, 24, tyre.lighter(130));
    circle(p, 62, 180, 28, tyre);
    circle(p, 62, 180, 18, QColor(0xCF, 0xD8, 0xDC));
    circle(p, 178, 164, 44, tyre);
    circle(p, 178, 164, 34, QColor(0xCF, 0xD8, 0xDC));
    // The spokes are 34 long to match the radius of the light disc, so they end where the tyre
    // begins.
    for (int i = 0; i < 6; ++i)
        place(p, 178, 164, 1, [&] { line(p, 0, 0, 0, -34, QColor(0x90, 0xA4, 0xAE), 2); }, i * 60);
    line(p, 62, 180, 120, 130, kRed, 10);
    line(p, 120, 130, 178, 164, kRed, 10);
    line(p, 120, 130, 160, 58, kRed, 10);
    line(p, 160, 58, 178, 164, kRed, 10);
    line(p, 148, 56, 190, 50, tyre, 9);
    rect(p, 84, 106, 52, 16, QColor(0x21, 0x21, 0x21), 8);
    // The hub follows the frame so that it hides the ends of the two tubes meeting at the axle.
    circle(p, 178, 164, 7, tyre);
    line(p, 178, 164, 198, 178, tyre, 5);
    rect(p, 192, 174, 18, 8, tyre, 3);
    circle(p, 62, 180, 6, tyre);
}

// A building brick seen from the front, studs on top.
void brick(QPainter &p, qreal x, qreal y, int studs, const QColor &c)
{
    // Each stud takes 32 units: 20 for the stud and 6 on either side. A brick of 3 studs is
    // therefore 96 wide. The point x, y is the top left corner of the body, and the studs stand 10
    // above it.
    const qreal w = studs * 32.0;
    for (int i = 0; i < studs; ++i)
        rect(p, x + 6 + i * 32, y - 10, 20, 14, c.darker(108), 4);
    // The body covers the lowest 4 units of the studs, which hides their rounded bottom corners.
    rect(p, x, y, w, 36, c, 5);
    rect(p, x + 4, y + 4, w - 8, 6, c.lighter(118), 3);
    rect(p, x, y + 28, w, 8, c.darker(115), 4);
}

void bricksPile(QPainter &p)
{
    shadow(p, 128, 206, 104, 8);
    // A tilted brick is drawn at 0, 0 and positioned by place, so it turns about its own top left
    // corner.
    place(p, 56, 170, 1, [&] { brick(p, 0, 0, 3, kBlue); }, -6);
    brick(p, 128, 164, 3, kYellow);
    brick(p, 84, 124, 3, kRed);
    place(p, 40, 110, 1, [&] { brick(p, 0, 0, 2, kGreen); }, 14);
    place(p, 150, 72, 1, [&] { brick(p, 0, 0, 2, kOrange); }, -18);
}

void magnetTiles(QPainter &p)
{
    shadow(p, 128, 206, 96, 8);
    const QColor frame(255, 255, 255, 230);
    auto square = [&](qreal x, qreal y, const QColor &c) {
        rect(p, x, y, 52, 52, alpha(c, 170), 4);
        p.setPen(QPen(frame, 4));
        p.setBrush(Qt::NoBrush);
        // The 4 unit pen is centred on the outline, so insetting the rectangle by 2 puts the
        // frame's outer edge exactly on the edge of the 52 unit tile.
        p.drawRoundedRect(QRectF(x + 2, y + 2, 48, 48), 3, 3);
    };
    // Tiles are spaced by their own width of 52 so that they touch. The upper row is shifted by
    // half a tile, 26, and the triangles stand on its top edge at y = 98.
    square(50, 150, kBlue);
    square(102, 150, kRed);
    square(154, 150, kGreen);
    square(76, 98, kYellow);
    square(128, 98, kPurple);
    QPolygonF tri({{76, 98}, {128, 98}, {102, 46}});
    QPolygonF tri2({{128, 98}, {180, 98}, {154, 46}});
    for (auto [t, c] : {std::pair{tri, QColor(0x26, 0xC6, 0xDA)}, std::pair{tri2, kOrange}}) {
        p.setPen(QPen(frame, 4));
        p.setBrush(alpha(c, 170));
        p.drawPolygon(t);
    }
}

void woodBlocks(QPainter &p)
{
    shadow(p, 128, 208, 104, 8);
    const QColor light(0xE8, 0xC1, 0x8E), mid(0xD4, 0xA3, 0x6A);
    rect(p, 40, 150, 56, 56, light, 4);
    rect(p, 100, 150, 56, 56, QColor(0xE5, 0x73, 0x73), 4);
    rect(p, 160, 150, 56, 56, light, 4);
    // arch bridge on top
    QPainterPath arch;
    arch.addRect(QRectF(60, 110, 136, 40));
    QPainterPath hole;
    // The ellipse is centred on the lower edge of the bar, so only its upper half cuts in. The
    // opening is 68 wide and 28 high, leaving 12 units of wood above it.
    hole.addEllipse(QPointF(128, 150), 34, 28);
    fill(p, arch.subtracted(hole), mid);
    rect(p, 76, 72, 40, 38, QColor(0x64, 0xB5, 0xF6), 3);
    ellipse(p, 158, 74, 18, 6, light.darker(108));
    rect(p, 140, 74, 36, 36, light);
    // The cap is as wide as the 36 unit rectangle and comes after it, turning the flat top into
    // that of a cylinder.
    ellipse(p, 158, 74, 18, 6, light.lighter(106));
    poly(p, {{72, 72}, {120, 72}, {96, 34}}, kGreen);
    for (qreal y : {164.0, 180.0})
        line(p, 46, y, 88, y + 4, light.darker(112), 2);
    line(p, 166, 172, 208, 168, light.darker(112), 2);
}

void abacus(QPainter &p)
{
    shadow(p, 128, 210, 96, 8);
    rect(p, 40, 36, 14, 172, QColor(0xA0, 0x6A, 0x36), 5);
    rect(p, 202, 36, 14, 172, QColor(0xA0, 0x6A, 0x36), 5);
    rect(p, 34, 30, 188, 14, QColor(0x8D, 0x5A, 0x2B), 6);
    rect(p, 34, 188, 188, 14, QColor(0x8D, 0x5A, 0x2B), 6);
    const QColor rows[] = {kRed, kYellow, kGreen, kBlue, kPurple};
    for (int r = 0; r < 5; ++r) {
        const qreal y = 64 + r * 28;
        line(p, 54, y, 202, y, QColor(0x9E, 0xA7, 0xAD), 3);
        // The rows hold 5, 4, 3, 5 and 4 beads, and odd rows start 40 further right. The longest
        // shifted row ends at 108 + 4 * 18 + 9 = 189, still short of the post at 202.
        const int n = 5 - r % 3;
        // The step of 18 is twice the bead's half width of 9, so neighbouring beads touch without
        // overlapping.
        for (int i = 0; i < n; ++i)
            ellipse(p, 68 + i * 18 + (r % 2) * 40, y, 9, 11, rows[r]);
    }
}

void ballAndKite(QPainter &p)
{
    shadow(p, 96, 208, 52, 7);
    QPainterPath tail;
    tail.moveTo(186, 112);
    // The string begins at the kite's lower corner and is painted first, so the kite covers the
    // join.
    tail.cubicTo(170, 150, 210, 170, 190, 206);
    stroke(p, tail, QColor(0x54, 0x5B, 0x66), 2.5);
    // The .0 literals matter: these values sit in braces that build points from qreal, and an int
    // computed from i would be a narrowing conversion, which does not compile there.
    for (int i = 0; i < 3; ++i)
        poly(p, {{180.0 + i * 3, 140.0 + i * 22}, {192.0 + i * 3, 146.0 + i * 22}, {180.0 + i * 3, 152.0 + i * 22}}, kRed);
    poly(p, {{186, 26}, {226, 68}, {186, 112}, {146, 68}}, kYellow);
    poly(p, {{186, 26}, {226, 68}, {186, 68}}, kOrange);
    poly(p, {{146, 68}, {186, 112}, {186, 68}}, kOrange);
    circle(p, 96, 158, 50, QColor(0xFA, 0xFA, 0xFA));
    QPainterPath ball;
    ball.addEllipse(QPointF(96, 158), 50, 50);
    // The wedges reach beyond the ball, so they are clipped to its circle. The restore lifts the
    // clip again, and the white disc then covers the point where the wedges meet.
    p.save();
    p.setClipPath(ball);
    poly(p, {{96, 158}, {30, 100}, {96, 100}}, kRed);
    poly(p, {{96, 158}, {162, 110}, {162, 200}}, kBlue);
    poly(p, {{96, 158}, {40, 220}, {110, 220}}, kYellow);
    p.restore();
    circle(p, 96, 158, 8, QColor(0xFA, 0xFA, 0xFA));
}

void teddy(QPainter &p)
{
    const QColor fur(0xB0, 0x7A, 0x4A), light(0xE0, 0xB9, 0x8A);
    shadow(p, 128, 214, 76, 8);
    circle(p, 80, 196, 24, fur);
    circle(p, 176, 196, 24, fur);
    circle(p, 80, 198, 12, light);
    circle(p, 176, 198, 12, light);
    ellipse(p, 128, 160, 50, 52, fur);
    ellipse(p, 128, 166, 30, 32, light);
    circle(p, 72, 140, 20, fur);
    circle(p, 184, 140, 20, fur);
    // The ears come before the head, which overlaps their inner edges and makes them look
    // attached.
    circle(p, 82, 42, 22, fur);
    circle(p, 174, 42, 22, fur);
    circle(p, 82, 42, 11, light);
    circle(p, 174, 42, 11, light);
    circle(p, 128, 76, 50, fur);
    ellipse(p, 128, 94, 22, 17, light);
    ellipse(p, 128, 86, 8, 6, QColor(0x3E, 0x27, 0x23));
    circle(p, 108, 68, 6, QColor(0x3E, 0x27, 0x23));
    circle(p, 148, 68, 6, QColor(0x3E, 0x27, 0x23));
    QPainterPath mouth;
    mouth.moveTo(120, 100);
    mouth.quadTo(128, 106, 136, 100);
    stroke(p, mouth, QColor(0x3E, 0x27, 0x23), 3);
    // The bow is painted last because it lies across the join of head and body: the head ends at y
    // = 126 and the body starts at 108.
    poly(p, {{104, 118}, {128, 130}, {104, 142}}, kRed);
    poly(p, {{152, 118}, {128, 130}, {152, 142}}, kRed);
    circle(p, 128, 130, 7, kRed.darker(115));
}

} // namespace

// The file name's ending also chooses the format in main: .webp is written as WebP, anything else
// as PNG. Each name must be unique, or main stops before writing.
void addToys(Pictures &out)
{
    const QColor t = bg::toys;
    const QColor cape(0xE5, 0x39, 0x35);

    out.push_back(tiled("educational.png", t, [](QPainter &p) { abacus(p); }));
    // The lambda runs after this function has returned. Capturing by value gives it its own copy
    // of cape, and &cape points to that copy; a capture by reference would leave a dangling
    // pointer.
    out.push_back(tiled("action_figures.png", t, [=](QPainter &p) { hero(p, QColor(0x1E, 0x5A, 0xC8), QColor(0x1E, 0x5A, 0xC8), false, &cape); }));
    out.push_back(tiled("dolls.png", t, [](QPainter &p) { princessDoll(p, QColor(0xF4, 0x8F, 0xB1), QColor(0x6D, 0x4C, 0x41), false); }));
    out.push_back(tiled("outdoor_toys.png", t, [](QPainter &p) { ballAndKite(p); }));
    out.push_back(tiled("building_sets.png", t, [](QPainter &p) {
        shadow(p, 128, 206, 90, 8);
        // Rows are 46 apart, the 36 of a body plus the 10 of its studs, so each brick rests on the
        // stud tops below: 122 + 36 = 168 - 10.
        brick(p, 48, 168, 5, kBlue);
        brick(p, 64, 122, 4, kYellow);
        brick(p, 96, 76, 2, kRed);
        brick(p, 96, 30, 2, kGreen);
    }));

    out.push_back(tiled("alphabet_pad.webp", t, [](QPainter &p) { learningPad(p); }));
    out.push_back(tiled("math_puzzle.webp", t, [](QPainter &p) { mathPuzzle(p); }));
    out.push_back(tiled("science_kit.webp", t, [](QPainter &p) { scienceKit(p); }));
    out.push_back(tiled("spiderman_figure.webp", t, [](QPainter &p) { hero(p, QColor(0xD3, 0x2F, 0x2F), QColor(0x1E, 0x4F, 0xB0), true, nullptr); }));
    out.push_back(tiled("bumblebee.webp", t, [](QPainter &p) { robot(p); }));
    out.push_back(tiled("ninja_turtle.webp", t, [](QPainter &p) { turtle(p); }));
    out.push_back(tiled("barbie_dreamhouse.webp", t, [](QPainter &p) { dollhouse(p); }));
    out.push_back(tiled("baby_doll_stroller.webp", t, [](QPainter &p) { stroller(p); }));
    out.push_back(tiled("elsa_doll.webp", t, [](QPainter &p) { princessDoll(p, QColor(0x81, 0xD4, 0xFA), QColor(0xFF, 0xF3, 0xC4), true); }));
    out.push_back(tiled("kids_slide.webp", t, [](QPainter &p) { slide(p); }));
    out.push_back(tiled("bubble_machine.webp", t, [](QPainter &p) { bubbles(p); }));
    out.push_back(tiled("tricycle.webp", t, [](QPainter &p) { tricycle(p); }));
    out.push_back(tiled("lego_classic.webp", t, [](QPainter &p) { bricksPile(p); }));
    out.push_back(tiled("magnetic_tiles.webp", t, [](QPainter &p) { magnetTiles(p); }));
    out.push_back(tiled("wood_blocks.webp", t, [](QPainter &p) { woodBlocks(p); }));

    // Only the pixel size drops to 128. The logical canvas stays at 256, so teddy keeps its
    // coordinates and is drawn at half scale.
    out.push_back(tiled("toys.png", t, [](QPainter &p) { teddy(p); }, 128));
}

} // namespace tolvane::imagegen
