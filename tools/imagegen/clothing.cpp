/*
 * Paints the clothing pictures as vector drawings and appends them to the caller's collection.
 * Each entry hands a file name, the shared clothing background and a painting function to tiled().
 * The painters share no state but the QPainter they are given, and they use fixed coordinates
 * arranged mostly around x = 128. Within a painter the order of calls is the stacking order: later
 * shapes cover earlier ones, so moving a line can hide a detail or expose an edge. Garments that
 * serve several pictures take colours and a few switches, and placeCentred() fits a whole drawing
 * into a group or a smaller space.
 */
#include "pictures.h"

namespace tolvane::imagegen {
namespace {

// Clothes are shown laid flat, so they cast an offset shadow instead of a ground shadow.
void layFlat(QPainter &p, const QPainterPath &shape, const QColor &c)
{
    // The shadow has to go first: the cloth then covers it except for a strip at the right and the
    // bottom. Alpha 26 of 255 is about 10% black.
    fill(p, shape.translated(3, 6), QColor(0, 0, 0, 26));
    fill(p, shape, c);
}

// Covers a fixed field with blossoms, whatever the garment's shape, so the caller must set a clip
// first. Centres run from x = 28 to 249 and from y = 50 to 200.
void flowers(QPainter &p, const QColor &petal, const QColor &heart)
{
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // Odd rows move right by 17, half the column pitch of 34, which staggers the blossoms.
            // Row 1 starts at x = 45, y = 80.
            const qreal x = 28 + c * 34 + (r % 2) * 17, y = 50 + r * 30;
            for (int k = 0; k < 5; ++k) {
                // Each petal is drawn above the origin and turned by a multiple of 72 degrees,
                // five to the circle. Without save and restore the shifts and turns would add up
                // from petal to petal.
                p.save();
                p.translate(x, y);
                p.rotate(k * 72);
                ellipse(p, 0, -5, 3.5, 5, petal);
                p.restore();
            }
            circle(p, x, y, 2.5, heart);
        }
}

// The two prints go on at different depths: Flowers before the collar and sleeve edges, Star after
// them.
enum class Print { None, Star, Flowers };

// The outline starts at the left of the neck and runs clockwise through the right sleeve, the hem
// and the left sleeve. vneck changes only the neckline, here and in the collar.
void tshirt(QPainter &p, const QColor &c, Print print, bool vneck = false)
{
    QPainterPath s;
    s.moveTo(100, 44);
    if (vneck)
        s.lineTo(128, 84);
    else
        s.quadTo(128, 70, 156, 44);
    // Needed for the V, whose first stroke stops at its point (128, 84). The round neck has
    // already arrived here, so for it this line has no length.
    s.lineTo(156, 44);
    s.lineTo(196, 58);
    s.lineTo(232, 100);
    s.lineTo(204, 124);
    s.lineTo(186, 108);
    s.lineTo(188, 212);
    s.quadTo(128, 220, 68, 212);
    s.lineTo(70, 108);
    s.lineTo(52, 124);
    s.lineTo(24, 100);
    s.lineTo(60, 58);
    s.closeSubpath();
    layFlat(p, s, c);
    // The clip cuts the blossoms off at the shirt's edge. It is undone before the collar is
    // stroked, since half of that stroke's width lies outside the outline and would be lost.
    if (print == Print::Flowers) {
        p.save();
        p.setClipPath(s);
        flowers(p, QColor(0xF4, 0x8F, 0xB1), QColor(0xFF, 0xCA, 0x28));
        p.restore();
    }
    // Repeats the neckline of the outline above so the collar sits right on the edge. A change to
    // one must be made to the other.
    QPainterPath neck;
    neck.moveTo(100, 44);
    if (vneck)
        neck.lineTo(128, 84);
    else
        neck.quadTo(128, 70, 156, 44);
    neck.lineTo(156, 44);
    stroke(p, neck, c.darker(122), 7);
    line(p, 52, 124, 24, 100, c.darker(112), 6);
    line(p, 204, 124, 232, 100, c.darker(112), 6);
    if (print == Print::Star) {
        // The larger, nearly opaque white star stays visible around the red one as a border.
        fill(p, star(128, 138, 34, 15), QColor(0xFF, 0xFF, 0xFF, 230));
        fill(p, star(128, 138, 22, 10), QColor(0xEF, 0x53, 0x50));
    }
}

void jeans(QPainter &p)
{
    const QColor denim(0x3F, 0x6F, 0xA8);
    QPainterPath legs;
    // One outline holds both legs; the point (128, 104) is where they part.
    legs.moveTo(74, 50);
    legs.lineTo(182, 50);
    legs.lineTo(192, 216);
    legs.lineTo(138, 216);
    legs.lineTo(128, 104);
    legs.lineTo(118, 216);
    legs.lineTo(64, 216);
    legs.closeSubpath();
    layFlat(p, legs, denim);
    rect(p, 74, 36, 108, 18, denim.darker(112), 4);
    // The loops are centred on x and run from y = 34 to 56, so they stick out 2 units above and
    // below the waistband, which spans 36 to 54.
    for (qreal x : {86.0, 116.0, 140.0, 170.0})
        rect(p, x - 3, 34, 6, 22, denim.darker(130), 2);
    circle(p, 128, 45, 4, QColor(0xD4, 0xA0, 0x3C));
    QPen stitch(QColor(0xF2, 0xB8, 0x5C), 1.6);
    // Qt counts dash lengths in pen widths: at 1.6 the stitches are 4.8 long with gaps of 3.2.
    stitch.setDashPattern({3, 2});
    p.setPen(stitch);
    // drawPath fills with the current brush, even between the ends of open curves, so a brush left
    // set would turn the pockets into solid patches.
    p.setBrush(Qt::NoBrush);
    QPainterPath pockets;
    pockets.moveTo(80, 58);
    pockets.quadTo(100, 62, 106, 80);
    // moveTo begins a separate curve, which lets one path carry both pockets and the fly without
    // joining lines.
    pockets.moveTo(176, 58);
    pockets.quadTo(156, 62, 150, 80);
    pockets.moveTo(128, 56);
    pockets.quadTo(130, 86, 120, 96);
    p.drawPath(pockets);
    rect(p, 65, 202, 53, 14, denim.lighter(118), 2);
    rect(p, 138, 202, 54, 14, denim.lighter(118), 2);
}

// tie may be null, which leaves the tie out; it is read only during the call. The tie lies over
// the button strip, and the collar flaps come last so they overlap the knot.
void formalShirt(QPainter &p, const QColor &cloth, const QColor &shade, const QColor *tie)
{
    QPainterPath s;
    s.moveTo(80, 56);
    s.lineTo(54, 70);
    s.lineTo(36, 200);
    s.lineTo(60, 206);
    s.lineTo(76, 120);
    s.lineTo(74, 206);
    s.quadTo(74, 216, 84, 216);
    s.lineTo(172, 216);
    s.quadTo(182, 216, 182, 206);
    s.lineTo(180, 120);
    s.lineTo(196, 206);
    s.lineTo(220, 200);
    s.lineTo(202, 70);
    s.lineTo(176, 56);
    s.closeSubpath();
    layFlat(p, s, cloth);
    poly(p, {{38, 186}, {62, 192}, {60, 206}, {36, 200}}, shade);
    poly(p, {{218, 186}, {194, 192}, {196, 206}, {220, 200}}, shade);
    line(p, 78, 124, 76, 200, shade, 2);
    line(p, 178, 124, 180, 200, shade, 2);
    rect(p, 102, 38, 52, 16, shade, 5);
    line(p, 128, 66, 128, 214, shade, 2.5);
    for (qreal y : {96.0, 126.0, 156.0, 186.0})
        circle(p, 134, y, 3, shade.darker(115));
    p.setPen(QPen(shade, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(146, 92, 22, 24), 3, 3);
    if (tie) {
        // The knot ends and the blade begins on the same edge, from (123, 76) to (133, 76), so no
        // cloth shows between them.
        poly(p, {{121, 62}, {135, 62}, {133, 76}, {123, 76}}, tie->darker(115));
        poly(p, {{123, 76}, {133, 76}, {143, 156}, {128, 172}, {113, 156}}, *tie);
        line(p, 120, 120, 138, 104, tie->lighter(140), 3);
        line(p, 118, 146, 141, 126, tie->lighter(140), 3);
    }
    // These flaps must follow the tie. The knot's upper corners, (121, 62) and (135, 62), lie
    // inside them and are tucked under the collar.
    poly(p, {{100, 40}, {128, 66}, {112, 86}, {92, 58}}, cloth);
    poly(p, {{156, 40}, {128, 66}, {144, 86}, {164, 58}}, cloth);
    // A polyline does not close itself, so the first point is given again at the end.
    polyline(p, {{100, 40}, {128, 66}, {112, 86}, {92, 58}, {100, 40}}, shade, 2);
    polyline(p, {{156, 40}, {128, 66}, {144, 86}, {164, 58}, {156, 40}}, shade, 2);
}

void hanger(QPainter &p)
{
    QPainterPath hook;
    hook.moveTo(128, 40);
    hook.lineTo(128, 30);
    hook.cubicTo(128, 14, 148, 14, 148, 28);
    stroke(p, hook, QColor(0x78, 0x90, 0x9C), 4);
    polyline(p, {{128, 40}, {66, 66}, {190, 66}, {128, 40}}, QColor(0x8D, 0x6E, 0x63), 6);
}

// hem is the y of the lower edge and also sets the skirt's width. The waist stays at y = 112 in
// either case; onHanger lowers only the straps and the neckline, by 22 units, to make room for the
// hanger drawn beneath.
void dress(QPainter &p, const QColor &c, qreal hem, bool onHanger)
{
    if (onHanger)
        hanger(p);
    const qreal top = onHanger ? 62 : 40;
    line(p, 108, top, 110, top + 24, c.darker(120), 4);
    line(p, 148, top, 146, top + 24, c.darker(120), 4);
    // Measures the skirt's length below the waist, with 1 at hem = 218. A hem of 196 gives about
    // 0.79 and one of 220 about 1.02, so the value may pass 1.
    const qreal sway = (hem - 112) / 106.0;
    QPainterPath s;
    s.moveTo(104, top + 22);
    s.quadTo(128, top + 34, 152, top + 22);
    s.lineTo(148, 112);
    s.cubicTo(166 + 10 * sway, 150, 188, hem - 20, 200 * sway + 150 * (1 - sway), hem);
    // The right corner works out as 150 + 50 * sway, and the left one mirrors it about x = 128.
    // For hem = 196 that is about 189.6 and 66.4, which makes each of the four scallops 30.8 wide.
    const qreal right = 200 * sway + 150 * (1 - sway), left = 256 - right, step = (right - left) / 4;
    // Runs from right to left, with each scallop curving upwards between its ends. The last one
    // ends exactly at left, where the curve back up to the waist takes over.
    for (int i = 0; i < 4; ++i)
        s.quadTo(right - step * (i + 0.5), hem - 10, right - step * (i + 1), hem);
    // Mirrors the right side: each x is 256 minus its counterpart, as in 68 for 188 and 108 for
    // 148. Both sides have to change together.
    s.cubicTo(68, hem - 20, 90 - 10 * sway, 150, 108, 112);
    s.closeSubpath();
    layFlat(p, s, c);
    line(p, 120, 118, 110, hem - 12, c.lighter(118), 4);
    line(p, 136, 118, 146, hem - 12, c.darker(112), 4);
    rect(p, 106, 106, 44, 9, c.darker(130), 4);
    circle(p, 128, 110, 5, QColor(0xFF, 0xD5, 0x4F));
}

void leggings(QPainter &p)
{
    const QColor c(0x3A, 0x3F, 0x4B);
    QPainterPath s;
    s.moveTo(82, 48);
    s.lineTo(174, 48);
    s.lineTo(166, 218);
    s.lineTo(140, 218);
    s.lineTo(128, 100);
    s.lineTo(116, 218);
    s.lineTo(90, 218);
    s.closeSubpath();
    layFlat(p, s, c);
    // The band is 2 units wider than the legs on each side and reaches down to y = 54, covering
    // their top edge at 48.
    rect(p, 80, 34, 96, 20, c.lighter(135), 5);
    line(p, 104, 60, 102, 210, c.lighter(125), 2);
    line(p, 152, 60, 154, 210, c.lighter(125), 2);
}

void shorts(QPainter &p, const QColor &c)
{
    QPainterPath s;
    s.moveTo(70, 84);
    s.lineTo(186, 84);
    s.lineTo(198, 178);
    s.lineTo(136, 182);
    s.lineTo(128, 128);
    s.lineTo(120, 182);
    s.lineTo(58, 178);
    s.closeSubpath();
    layFlat(p, s, c);
    rect(p, 68, 68, 120, 20, c.darker(118), 6);
    line(p, 122, 88, 114, 112, QColor(255, 255, 255, 230), 3);
    line(p, 134, 88, 142, 112, QColor(255, 255, 255, 230), 3);
    // The lower corners of both turn-ups are the hem corners of the outline, so they must move
    // along with it.
    poly(p, {{60, 166}, {121, 170}, {120, 182}, {58, 178}}, c.lighter(125));
    poly(p, {{196, 166}, {135, 170}, {136, 182}, {198, 178}}, c.lighter(125));
    QPainterPath pocket;
    pocket.moveTo(76, 92);
    pocket.quadTo(96, 96, 100, 116);
    pocket.moveTo(180, 92);
    pocket.quadTo(160, 96, 156, 116);
    stroke(p, pocket, c.darker(125), 3);
}

void pufferJacket(QPainter &p, const QColor &c)
{
    // The hood goes first, so the jacket body hides its lower part and only the top rises behind
    // the shoulders.
    ellipse(p, 128, 54, 46, 30, c.darker(125));
    ellipse(p, 128, 60, 28, 18, c.darker(160));
    QPainterPath s;
    s.moveTo(84, 62);
    s.lineTo(56, 74);
    s.quadTo(40, 130, 36, 196);
    s.lineTo(64, 204);
    s.lineTo(78, 128);
    s.lineTo(76, 204);
    s.quadTo(76, 214, 88, 214);
    s.lineTo(168, 214);
    s.quadTo(180, 214, 180, 204);
    s.lineTo(178, 128);
    s.lineTo(192, 204);
    s.lineTo(220, 196);
    s.quadTo(216, 130, 200, 74);
    s.lineTo(172, 62);
    s.closeSubpath();
    layFlat(p, s, c);
    p.save();
    p.setClipPath(s);
    // The quilting seams run from x = 20 to 236, past the jacket on both sides, and rely on the
    // clip to end at the sleeves.
    for (qreal y : {98.0, 132.0, 166.0})
        line(p, 20, y, 236, y + 4, c.darker(118), 3);
    p.restore();
    rect(p, 36, 190, 28, 14, c.darker(135), 4);
    rect(p, 192, 190, 28, 14, c.darker(135), 4);
    rect(p, 76, 202, 104, 12, c.darker(135), 4);
    rect(p, 104, 60, 48, 18, c.darker(112), 8);
    // The zip crosses the collar and the bottom band, so it follows both, and the pull goes on top
    // of the zip.
    line(p, 128, 70, 128, 212, QColor(0x54, 0x5B, 0x66), 4);
    rect(p, 124, 76, 8, 16, QColor(0xB0, 0xBE, 0xC5), 3);
}

void wallet(QPainter &p)
{
    const QColor leather(0x8D, 0x5A, 0x3B);
    shadow(p, 128, 198, 86, 7);
    // The blue and green pieces reach down to y = 104 but the leather starts at 78 and covers the
    // rest: 24 units of the blue one stay visible and 14 of the green.
    rect(p, 62, 54, 84, 50, QColor(0x42, 0x8B, 0xCA), 6);
    rect(p, 62, 62, 84, 8, QColor(0x2B, 0x5E, 0x8E));
    rect(p, 82, 64, 80, 40, QColor(0x66, 0xBB, 0x6A), 6);
    rect(p, 42, 78, 172, 114, leather, 16);
    QPen stitch(leather.lighter(150), 2);
    stitch.setDashPattern({3, 2.5});
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    // The seam keeps 8 units from the leather's edge on all four sides. With a pen of 2 its dashes
    // are 6 long and the gaps 5.
    p.drawRoundedRect(QRectF(50, 86, 156, 98), 11, 11);
    rect(p, 118, 122, 84, 56, leather.darker(118), 10);
    circle(p, 184, 150, 7, QColor(0xE0, 0xB0, 0x4C));
    circle(p, 184, 150, 3, QColor(0xB0, 0x80, 0x2C));
}

void handbag(QPainter &p)
{
    const QColor c(0xC2, 0x18, 0x5B);
    shadow(p, 128, 214, 92, 8);
    QPainterPath handles;
    handles.moveTo(86, 104);
    handles.cubicTo(86, 38, 170, 38, 170, 104);
    // Drawn before the body, whose top edge at y = 100 hides the handle ends at 104. The round
    // studs at the end mark those same two points.
    stroke(p, handles, c.darker(140), 10);
    QPainterPath body;
    body.moveTo(58, 100);
    body.lineTo(198, 100);
    body.lineTo(216, 202);
    body.quadTo(216, 212, 206, 212);
    body.lineTo(50, 212);
    body.quadTo(40, 212, 40, 202);
    body.closeSubpath();
    fill(p, body, c);
    poly(p, {{58, 100}, {198, 100}, {202, 124}, {54, 124}}, c.darker(118));
    line(p, 62, 112, 194, 112, QColor(0xE0, 0xB0, 0x4C), 3);
    rect(p, 186, 108, 8, 18, QColor(0xE0, 0xB0, 0x4C), 3);
    rect(p, 116, 128, 24, 18, QColor(0xE0, 0xB0, 0x4C), 4);
    rect(p, 122, 133, 12, 8, c.darker(118), 2);
    circle(p, 86, 104, 6, QColor(0xE0, 0xB0, 0x4C));
    circle(p, 170, 104, 6, QColor(0xE0, 0xB0, 0x4C));
}

// strap chooses how the shoe closes: a strap with a buckle, or four laces when it is false. The
// rest is the same for both.
void sneaker(QPainter &p, const QColor &upper, const QColor &accent, bool strap)
{
    shadow(p, 130, 200, 100, 7);
    QPainterPath up;
    up.moveTo(38, 176);
    up.lineTo(40, 118);
    up.quadTo(42, 100, 58, 98);
    up.lineTo(96, 108);
    up.quadTo(112, 110, 118, 96);
    up.lineTo(132, 86);
    up.quadTo(146, 84, 152, 98);
    up.lineTo(204, 138);
    up.quadTo(228, 150, 224, 176);
    up.closeSubpath();
    fill(p, up, upper);
    ellipse(p, 80, 104, 22, 6, upper.darker(150));
    QPainterPath toe;
    toe.moveTo(176, 128);
    toe.quadTo(228, 146, 224, 176);
    toe.lineTo(176, 176);
    toe.closeSubpath();
    fill(p, toe, upper.lighter(120));
    QPainterPath band;
    band.moveTo(52, 164);
    band.quadTo(120, 160, 170, 120);
    stroke(p, band, accent, 10);
    if (strap) {
        p.save();
        p.translate(142, 112);
        // About the slope of the upper here, which falls from (152, 98) to (204, 138), or some 38
        // degrees. The strap can then be drawn as a plain upright rectangle around the origin.
        p.rotate(36);
        rect(p, -30, -10, 60, 20, accent, 8);
        rect(p, 6, -6, 16, 12, accent.darker(120), 3);
        p.restore();
    } else {
        // Each lace sits 14 to the right of and 10 below the one before, following the same slope.
        for (int i = 0; i < 4; ++i)
            line(p, 124 + i * 14, 100 + i * 10, 138 + i * 14, 92 + i * 10, QColor(0xFA, 0xFA, 0xFA), 4);
    }
    QPainterPath sole;
    sole.moveTo(32, 172);
    sole.lineTo(220, 172);
    sole.quadTo(234, 174, 232, 186);
    sole.quadTo(228, 198, 212, 198);
    sole.lineTo(46, 198);
    sole.quadTo(30, 198, 30, 184);
    sole.closeSubpath();
    // The sole starts at y = 172 and the upper ends at 176, so painting it last covers the joint
    // and the lower end of the accent band.
    fill(p, sole, QColor(0xFA, 0xFA, 0xFA));
    line(p, 36, 188, 226, 188, QColor(0xCF, 0xD8, 0xDC), 3);
}

// Draws one sandal around its own origin, placed at (cx, 128) and turned by deg degrees; a pair
// takes two calls.
void sandal(QPainter &p, qreal cx, qreal deg)
{
    p.save();
    p.translate(cx, 128);
    p.rotate(deg);
    // Painted after the rotation, so the shadow's offset turns with the sandal. At 8 degrees it
    // differs little from a straight one.
    fill(p, roundedRect(-24, -74, 48, 150, 24).translated(2, 5), QColor(0, 0, 0, 26));
    rect(p, -24, -74, 48, 150, QColor(0xC9, 0x94, 0x5A), 24);
    rect(p, -19, -68, 38, 138, QColor(0xE8, 0xC4, 0x9A), 19);
    rect(p, -28, -42, 56, 18, QColor(0x6D, 0x4C, 0x41), 9);
    rect(p, -28, 8, 56, 16, QColor(0x6D, 0x4C, 0x41), 8);
    rect(p, 12, 10, 10, 12, QColor(0xE0, 0xB0, 0x4C), 2);
    p.restore();
}

void onesie(QPainter &p, const QColor &c)
{
    QPainterPath s;
    s.moveTo(100, 50);
    s.quadTo(128, 70, 156, 50);
    s.lineTo(190, 62);
    s.lineTo(212, 98);
    s.lineTo(186, 112);
    s.lineTo(176, 100);
    s.lineTo(176, 166);
    s.quadTo(176, 194, 148, 204);
    s.lineTo(144, 214);
    s.lineTo(112, 214);
    s.lineTo(108, 204);
    s.quadTo(80, 194, 80, 166);
    s.lineTo(80, 100);
    s.lineTo(70, 112);
    s.lineTo(44, 98);
    s.lineTo(66, 62);
    s.closeSubpath();
    layFlat(p, s, c);
    QPainterPath neck;
    // The same curve as the neckline of the outline, so the trim stays on the edge.
    neck.moveTo(100, 50);
    neck.quadTo(128, 70, 156, 50);
    stroke(p, neck, c.darker(125), 7);
    for (qreal x : {120.0, 128.0, 136.0})
        circle(p, x, 208, 2.5, QColor(255, 255, 255, 220));
    QPainterPath heart;
    heart.moveTo(128, 134);
    // Two curves, from the lower tip up to the notch at (128, 104) and back down. The path ends
    // where it began and needs no closing.
    heart.cubicTo(100, 116, 108, 92, 128, 104);
    heart.cubicTo(148, 92, 156, 116, 128, 134);
    fill(p, heart, QColor(0xEF, 0x53, 0x50));
}

void hatAndGlasses(QPainter &p)
{
    const QColor straw(0xE6, 0xC0, 0x7B);
    // The brim's shadow is moved by 3 and 6, the same offset layFlat uses, since the hat also lies
    // flat.
    ellipse(p, 131, 116, 100, 30, QColor(0, 0, 0, 24));
    ellipse(p, 128, 110, 100, 30, straw);
    QPainterPath crown;
    crown.moveTo(76, 110);
    crown.cubicTo(76, 40, 180, 40, 180, 110);
    crown.closeSubpath();
    fill(p, crown, straw.darker(108));
    QPainterPath band;
    band.moveTo(78, 96);
    band.quadTo(128, 108, 178, 96);
    stroke(p, band, QColor(0xE5, 0x39, 0x35), 12);
    // sunglasses
    shadow(p, 128, 206, 80, 6);
    rect(p, 56, 160, 60, 40, QColor(0x26, 0x32, 0x38), 16);
    rect(p, 140, 160, 60, 40, QColor(0x26, 0x32, 0x38), 16);
    rect(p, 62, 166, 20, 8, QColor(255, 255, 255, 70), 4);
    rect(p, 146, 166, 20, 8, QColor(255, 255, 255, 70), 4);
    QPainterPath bridge;
    bridge.moveTo(114, 170);
    // The bridge runs from x = 114 to 142 and so reaches 2 units into each lens, which leaves no
    // gap at the rounded corners.
    bridge.quadTo(128, 160, 142, 170);
    stroke(p, bridge, QColor(0x26, 0x32, 0x38), 5);
    line(p, 56, 168, 38, 162, QColor(0x26, 0x32, 0x38), 5);
    line(p, 200, 168, 218, 162, QColor(0x26, 0x32, 0x38), 5);
}

void boot(QPainter &p)
{
    const QColor c(0x8D, 0x5F, 0x46);
    shadow(p, 140, 206, 84, 7);
    QPainterPath s;
    s.moveTo(74, 44);
    s.lineTo(136, 44);
    s.lineTo(140, 126);
    s.quadTo(158, 138, 196, 148);
    s.quadTo(226, 156, 226, 184);
    s.lineTo(226, 192);
    s.lineTo(66, 192);
    s.lineTo(66, 150);
    s.quadTo(62, 100, 74, 44);
    s.closeSubpath();
    fill(p, s, c);
    rect(p, 72, 42, 66, 14, c.darker(118), 5);
    line(p, 100, 58, 100, 150, c.darker(118), 3);
    // The sole spans y = 186 to 200 and covers the boot's lower edge at 192; the heel block then
    // extends it down to 208 at the back.
    rect(p, 62, 186, 168, 14, QColor(0x3E, 0x27, 0x23), 6);
    rect(p, 62, 192, 46, 16, QColor(0x3E, 0x27, 0x23), 4);
    line(p, 150, 140, 190, 150, c.lighter(125), 3);
}

} // namespace

void addClothing(Pictures &out)
{
    const QColor t = bg::clothing;
    const QColor navy(0x1A, 0x23, 0x7E);

    // navy is captured by value, so the pointer passed on refers to the copy inside the lambda and
    // does not depend on this function's local variable.
    out.push_back(tiled("clothing_men.png", t, [=](QPainter &p) {
        formalShirt(p, QColor(0x90, 0xCA, 0xF9), QColor(0x64, 0xA6, 0xE0), &navy);
    }));
    out.push_back(tiled("clothing_women.png", t, [](QPainter &p) { dress(p, QColor(0xEC, 0x40, 0x7A), 196, true); }));
    out.push_back(tiled("clothing_kids.png", t, [](QPainter &p) { onesie(p, QColor(0x80, 0xCB, 0xC4)); }));
    out.push_back(tiled("clothing_accessories.png", t, [](QPainter &p) { hatAndGlasses(p); }));
    out.push_back(tiled("clothing_footwear.png", t, [](QPainter &p) {
        // The boot is placed first, so the sneaker lies in front wherever the two overlap.
        placeCentred(p, 112, 112, 0.78, [&] { boot(p); });
        placeCentred(p, 156, 168, 0.56, [&] { sneaker(p, QColor(0xEF, 0x53, 0x50), QColor(0xFF, 0xFF, 0xFF), false); });
    }));

    out.push_back(tiled("clothing_tshirt_men.webp", t, [](QPainter &p) { tshirt(p, QColor(0x3F, 0x6F, 0xC8), Print::None); }));
    out.push_back(tiled("clothing_jeans_men.webp", t, [](QPainter &p) { jeans(p); }));
    out.push_back(tiled("clothing_formal_shirt.webp", t, [](QPainter &p) {
        formalShirt(p, QColor(0xFF, 0xFF, 0xFF), QColor(0xCF, 0xD6, 0xDC), nullptr);
    }));
    out.push_back(tiled("clothing_dress.webp", t, [](QPainter &p) { dress(p, QColor(0x7B, 0x1F, 0xA2), 220, false); }));
    // The blouse is the T-shirt drawing with the flower print and the V-neck.
    out.push_back(tiled("clothing_blouse.webp", t, [](QPainter &p) { tshirt(p, QColor(0xFF, 0xF6, 0xE6), Print::Flowers, true); }));
    out.push_back(tiled("clothing_leggings.webp", t, [](QPainter &p) { leggings(p); }));
    out.push_back(tiled("clothing_shorts_kids.webp", t, [](QPainter &p) { shorts(p, QColor(0xFF, 0x8A, 0x3D)); }));
    out.push_back(tiled("clothing_tshirt_kids.webp", t, [](QPainter &p) {
        placeCentred(p, 128, 130, 0.82, [&] { tshirt(p, QColor(0xFF, 0xCA, 0x28), Print::Star); });
    }));
    out.push_back(tiled("clothing_jacket_kids.webp", t, [](QPainter &p) { pufferJacket(p, QColor(0xE5, 0x39, 0x35)); }));
    out.push_back(tiled("wallet_men.webp", t, [](QPainter &p) { wallet(p); }));
    out.push_back(tiled("handbag.webp", t, [](QPainter &p) { handbag(p); }));
    out.push_back(tiled("sneakers.webp", t, [](QPainter &p) { sneaker(p, QColor(0x1E, 0x88, 0xE5), QColor(0xFF, 0xFF, 0xFF), false); }));
    out.push_back(tiled("clothing_sandals.webp", t, [](QPainter &p) {
        // The two centres lie 34 units to either side of x = 128, and the opposite angles tilt the
        // pair symmetrically.
        sandal(p, 94, -8);
        sandal(p, 162, 8);
    }));
    out.push_back(tiled("clothing_kids_shoes.webp", t, [](QPainter &p) {
        placeCentred(p, 112, 104, 0.68, [&] { sneaker(p, QColor(0xAB, 0x47, 0xBC), QColor(0xFF, 0xCA, 0x28), true); });
        placeCentred(p, 144, 156, 0.68, [&] { sneaker(p, QColor(0xAB, 0x47, 0xBC), QColor(0xFF, 0xCA, 0x28), true); });
    }));

    // The only entry that passes a value after the painting function; the others take tiled()'s
    // default for it.
    out.push_back(tiled("clothing.png", t, [](QPainter &p) { tshirt(p, QColor(0x26, 0xA6, 0x9A), Print::None); }, 128));
}

} // namespace tolvane::imagegen
