/*
 * Draws phones, laptops, audio gear and household machines as stacks of flat shapes in the 256
 * unit square, and registers them as named pictures. Shapes are laid down from back to front,
 * because later paint covers earlier paint; moving a call changes what shows. Where several
 * pictures share one shape its colours are arguments, and placeCentred shrinks a full drawing so
 * that it can join a group. addElectronics ties a file name, the store tint and a drawing callback
 * together through tiled and appends the result to the list.
 */
#include "pictures.h"

namespace tolvane::imagegen {
namespace {

const QColor kScreenTop(0x5C, 0x9D, 0xF5);
const QColor kScreenBottom(0x8E, 0x5C, 0xE6);

enum class PhoneFace { Notch, PunchHole, Back };

// Draws the side buttons first, so the body from x = 86 to 170 hides their inner halves and 2
// units stick out on each side. The Back face returns before the screen is painted, which is why
// top and bottom have no effect for it.
void phone(QPainter &p, const QColor &body, const QColor &top, const QColor &bottom, PhoneFace face)
{
    shadow(p, 128, 212, 50);
    rect(p, 168, 76, 4, 22, body.darker(130), 2);
    rect(p, 84, 70, 4, 16, body.darker(130), 2);
    rect(p, 84, 92, 4, 16, body.darker(130), 2);
    rect(p, 86, 34, 84, 176, body, 18);
    if (face == PhoneFace::Back) {
        rect(p, 86, 34, 84, 176, body.lighter(108), 18);
        rect(p, 96, 44, 40, 56, body.darker(125), 12);
        circle(p, 116, 58, 10, QColor(0x26, 0x32, 0x38));
        circle(p, 116, 84, 10, QColor(0x26, 0x32, 0x38));
        circle(p, 116, 58, 4, QColor(0x54, 0x6E, 0x7A));
        circle(p, 116, 84, 4, QColor(0x54, 0x6E, 0x7A));
        circle(p, 146, 52, 4, QColor(0xFF, 0xF3, 0xC4));
        return;
    }
    vgrad(p, 92, 40, 72, 164, top, bottom, 12);
    // app grid, so the screen reads as a phone and not a card
    const QColor icon(255, 255, 255, 170);
    // Columns start at x = 101, 121 and 141 and rows end at y = 140, which keeps the grid inside
    // the screen (92 to 164) and clear of the dock at 184.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            rect(p, 101 + c * 20, 60 + r * 22, 14, 14, icon, 4);
    rect(p, 100, 184, 56, 12, QColor(255, 255, 255, 90), 6);
    // The notch takes the body colour and starts at the screen's top edge, y = 40, so it merges
    // with the frame. A change to the screen's top must move it too.
    if (face == PhoneFace::Notch)
        rect(p, 112, 40, 32, 9, body, 4.5);
    else
        circle(p, 128, 49, 3.5, QColor(0x15, 0x15, 0x18));
}

void laptop(QPainter &p, const QColor &lid, const QColor &base, const QColor &top, const QColor &bottom, bool notch)
{
    shadow(p, 128, 186, 104, 8);
    rect(p, 50, 50, 156, 108, lid, 10);
    vgrad(p, 58, 58, 140, 92, top, bottom, 4);
    // a window on the desktop
    rect(p, 72, 72, 70, 48, QColor(255, 255, 255, 190), 4);
    rect(p, 72, 72, 70, 9, QColor(255, 255, 255, 235), 4);
    rect(p, 150, 84, 36, 52, QColor(255, 255, 255, 120), 4);
    if (notch)
        rect(p, 118, 58, 20, 5, lid, 2);
    // The deck widens from 168 units at the hinge (y = 158) to 208 at the front, which gives the
    // look of depth. The quadTo calls round the front corners, and the darker strip painted from y
    // = 176 then forms the front edge.
    QPainterPath deck;
    deck.moveTo(44, 158);
    deck.lineTo(212, 158);
    deck.lineTo(232, 176);
    deck.quadTo(232, 182, 224, 182);
    deck.lineTo(32, 182);
    deck.quadTo(24, 182, 24, 176);
    deck.closeSubpath();
    fill(p, deck, base);
    rect(p, 24, 176, 208, 6, base.darker(118), 3);
    rect(p, 108, 158, 40, 5, base.darker(112), 2);
}

void television(QPainter &p)
{
    shadow(p, 128, 200, 70, 7);
    rect(p, 116, 168, 24, 22, QColor(0x37, 0x47, 0x4F));
    rect(p, 80, 186, 96, 9, QColor(0x45, 0x5A, 0x64), 4.5);
    rect(p, 22, 48, 212, 126, QColor(0x21, 0x21, 0x26), 8);
    vgrad(p, 28, 54, 200, 114, QColor(0x4F, 0xC3, 0xF7), QColor(0x7E, 0x57, 0xC2));
    p.save();
    // The scenery is confined to the screen. The restore below also lifts the clip; without it,
    // later drawing in the same painter state would be cut to this rectangle.
    p.setClipRect(QRectF(28, 54, 200, 114));
    circle(p, 180, 86, 16, QColor(0xFF, 0xEB, 0x99));
    poly(p, {{28, 168}, {28, 132}, {80, 96}, {122, 140}, {150, 116}, {228, 160}, {228, 168}}, QColor(0x3C, 0x2F, 0x8F, 210));
    poly(p, {{28, 168}, {28, 150}, {70, 128}, {118, 158}, {176, 136}, {228, 168}}, QColor(0x26, 0x1E, 0x6B, 230));
    p.restore();
}

// Positions scale with the cabinet but both cone radii come from w alone, so the cones stay round
// whatever the proportions. At 60 x 120 the upper cone sits 33.6 down with radius 15.6 and the
// lower one 81.6 down with radius 21.6.
void speakerTower(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    rect(p, x, y, w, h, QColor(0x37, 0x3A, 0x45), 8);
    circle(p, x + w / 2, y + h * 0.28, w * 0.26, QColor(0x21, 0x21, 0x26));
    circle(p, x + w / 2, y + h * 0.28, w * 0.1, QColor(0x60, 0x66, 0x75));
    circle(p, x + w / 2, y + h * 0.68, w * 0.36, QColor(0x21, 0x21, 0x26));
    circle(p, x + w / 2, y + h * 0.68, w * 0.14, QColor(0x60, 0x66, 0x75));
}

void soundbar(QPainter &p)
{
    shadow(p, 128, 200, 104, 8);
    speakerTower(p, 164, 76, 60, 120);
    rect(p, 22, 150, 168, 42, QColor(0x2B, 0x2D, 0x33), 14);
    rect(p, 30, 158, 152, 26, QColor(0x3C, 0x3F, 0x48), 10);
    for (int i = 0; i < 18; ++i)
        for (int r = 0; r < 3; ++r)
            circle(p, 40 + i * 8, 164 + r * 7, 1.6, QColor(0x22, 0x24, 0x29));
    // Painted after the holes because it overlaps the last one of the middle row, at (176, 171).
    circle(p, 174, 171, 2.5, QColor(0x4D, 0xD0, 0xE1));
}

void headphones(QPainter &p, const QColor &body, const QColor &accent)
{
    shadow(p, 128, 206, 84, 8);
    // The control points at y = 40 pull the arc up to y = 65 at its middle, not to 40. Both ends,
    // at y = 140, disappear under the ear cups painted later, so the round pen caps do not show.
    QPainterPath band;
    band.moveTo(58, 140);
    band.cubicTo(50, 40, 206, 40, 198, 140);
    stroke(p, band, body, 16);
    stroke(p, band, alpha(body.lighter(150), 120), 4);
    rect(p, 40, 112, 42, 84, body, 20);
    rect(p, 174, 112, 42, 84, body, 20);
    rect(p, 68, 120, 18, 68, body.darker(140), 9);
    rect(p, 170, 120, 18, 68, body.darker(140), 9);
    rect(p, 40, 146, 6, 16, accent, 3);
    rect(p, 210, 146, 6, 16, accent, 3);
}

void vacuum(QPainter &p)
{
    const QColor grey(0x9E, 0xAD, 0xB5), purple(0x7B, 0x1F, 0xA2), fuchsia(0xD8, 0x1B, 0x60);
    shadow(p, 112, 212, 84, 8);
    // wand from the floor head up to the body
    line(p, 88, 190, 146, 108, grey, 11);
    line(p, 88, 190, 146, 108, alpha(Qt::white, 110), 3);
    // floor head
    rect(p, 34, 186, 108, 24, purple, 11);
    rect(p, 34, 200, 108, 10, fuchsia, 5);
    rect(p, 78, 180, 20, 14, QColor(0x4A, 0x14, 0x8C), 5);
    // clear bin along the wand, then motor and pistol grip
    p.save();
    // The frame moves close to the wand's upper end, so the bin can be given as plain rectangles
    // along the x axis.
    p.translate(150, 102);
    // A negative angle turns the x axis upwards on the screen. The wand rises 82 over 58 units,
    // about 54.7 degrees, so -55 lines the bin up with it.
    p.rotate(-55);
    rect(p, 0, -20, 58, 40, QColor(0xB3, 0xE5, 0xFC, 235), 14);
    rect(p, 4, -14, 40, 8, QColor(255, 255, 255, 150), 4);
    rect(p, 44, -20, 14, 40, grey, 6);
    p.restore();
    circle(p, 186, 62, 22, purple);
    circle(p, 186, 62, 10, fuchsia);
    QPainterPath grip;
    grip.moveTo(196, 44);
    grip.cubicTo(236, 44, 236, 96, 206, 100);
    stroke(p, grip, fuchsia, 12);
    line(p, 206, 100, 190, 82, fuchsia, 12);
}

void fridge(QPainter &p)
{
    const QColor edge(0xA7, 0xB6, 0xC0), face(0xF4, 0xF7, 0xF9), door(0xE6, 0xEC, 0xF0);
    shadow(p, 128, 214, 66, 7);
    rect(p, 70, 26, 116, 186, edge, 14);
    // The two doors leave y = 92 to 96 free, and the edge colour behind shows there as the seam.
    rect(p, 74, 30, 108, 62, face, 11);
    rect(p, 74, 96, 108, 112, face, 11);
    rect(p, 74, 30, 30, 62, door, 11);
    rect(p, 74, 96, 30, 112, door, 11);
    rect(p, 160, 44, 8, 36, QColor(0x78, 0x90, 0x9C), 4);
    rect(p, 160, 108, 8, 52, QColor(0x78, 0x90, 0x9C), 4);
    rect(p, 116, 110, 30, 18, QColor(0x26, 0x32, 0x38), 4);
    rect(p, 120, 114, 10, 10, QColor(0x4F, 0xC3, 0xF7), 2);
    rect(p, 78, 208, 14, 6, QColor(0x54, 0x6E, 0x7A), 2);
    rect(p, 164, 208, 14, 6, QColor(0x54, 0x6E, 0x7A), 2);
}

void microwave(QPainter &p)
{
    shadow(p, 128, 190, 100, 8);
    rect(p, 30, 66, 196, 118, QColor(0xB0, 0xBE, 0xC5), 14);
    rect(p, 34, 70, 188, 110, QColor(0xEC, 0xEF, 0xF1), 11);
    rect(p, 44, 80, 124, 90, QColor(0x2E, 0x3B, 0x42), 8);
    // A slanted band of faint white, 22 units wide at both ends. It runs exactly from the window's
    // top edge to its bottom edge and so needs no clip.
    poly(p, {{60, 170}, {100, 80}, {122, 80}, {82, 170}}, QColor(255, 255, 255, 40));
    rect(p, 172, 80, 40, 90, QColor(0xCF, 0xD8, 0xDC), 6);
    rect(p, 178, 86, 28, 12, QColor(0x26, 0x32, 0x38), 3);
    rect(p, 181, 89, 16, 6, QColor(0x69, 0xF0, 0xAE), 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            rect(p, 179 + c * 14, 104 + r * 12, 11, 8, QColor(0x90, 0xA4, 0xAE), 2);
    circle(p, 192, 156, 9, QColor(0x78, 0x90, 0x9C));
    rect(p, 52, 184, 14, 6, QColor(0x54, 0x6E, 0x7A), 2);
    rect(p, 190, 184, 14, 6, QColor(0x54, 0x6E, 0x7A), 2);
}

void powerbank(QPainter &p)
{
    const QColor body(0x25, 0x3B, 0x5E);
    shadow(p, 128, 214, 56, 7);
    rect(p, 96, 30, 12, 8, QColor(0x9E, 0xA7, 0xAD), 2);
    rect(p, 118, 30, 20, 8, QColor(0x9E, 0xA7, 0xAD), 2);
    rect(p, 148, 30, 12, 8, QColor(0x9E, 0xA7, 0xAD), 2);
    rect(p, 78, 36, 100, 176, body, 20);
    rect(p, 78, 36, 20, 176, body.lighter(125), 20);
    // This square strip from x = 88 to 102 hides the right-hand rounding of the strip before it,
    // so the lighter side ends in a straight edge.
    rect(p, 88, 36, 14, 176, body.lighter(125));
    poly(p, {{136, 70}, {108, 124}, {128, 124}, {118, 168}, {150, 108}, {130, 108}, {142, 70}}, QColor(0xFF, 0xD5, 0x4F));
    // Four lights from x = 110 to 146; the test i < 3 sets the charge shown, three lit and the
    // last one grey.
    for (int i = 0; i < 4; ++i)
        circle(p, 110 + i * 12, 192, 3.5, i < 3 ? QColor(0x4D, 0xD0, 0xE1) : QColor(0x45, 0x5A, 0x64));
}

void mouse(QPainter &p)
{
    const QColor body(0x4A, 0x4F, 0x5A);
    shadow(p, 128, 214, 52, 7);
    QPainterPath shell;
    shell.moveTo(128, 36);
    shell.cubicTo(196, 36, 186, 132, 180, 168);
    shell.cubicTo(172, 214, 84, 214, 76, 168);
    shell.cubicTo(70, 132, 60, 36, 128, 36);
    fill(p, shell, body);
    QPainterPath buttons;
    buttons.moveTo(128, 40);
    buttons.cubicTo(190, 40, 184, 96, 183, 104);
    buttons.lineTo(73, 104);
    buttons.cubicTo(72, 96, 66, 40, 128, 40);
    fill(p, buttons, body.lighter(125));
    line(p, 128, 40, 128, 104, body.darker(140), 3);
    rect(p, 122, 54, 12, 28, QColor(0x26, 0x28, 0x2E), 6);
    rect(p, 125, 60, 6, 16, QColor(0x9E, 0xA7, 0xAD), 3);
    line(p, 76, 104, 180, 104, body.darker(130), 2);
}

// Draws the plug around its own origin with the metal end pointing up, then lets the painter turn
// it about (x, y). The casing reaches from 24 above to 18 below that point.
void usbPlug(QPainter &p, qreal x, qreal y, qreal deg)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    rect(p, -9, -38, 18, 16, QColor(0xB0, 0xBE, 0xC5), 5);
    rect(p, -6, -34, 12, 6, QColor(0x54, 0x6E, 0x7A), 3);
    rect(p, -14, -24, 28, 42, QColor(0xF5, 0xF5, 0xF5), 8);
    rect(p, -14, 8, 28, 10, QColor(0xE0, 0xE0, 0xE0), 5);
    p.restore();
}

void cable(QPainter &p)
{
    const QColor cord(0xFA, 0xFA, 0xFA), braid(0xCF, 0xD8, 0xDC);
    shadow(p, 128, 206, 90, 8);
    QPainterPath c;
    c.moveTo(60, 96);
    c.cubicTo(40, 210, 150, 220, 170, 160);
    c.cubicTo(190, 100, 110, 80, 100, 130);
    c.cubicTo(90, 180, 190, 200, 204, 96);
    stroke(p, c, braid, 11);
    QPen dash(QColor(0xB0, 0xBE, 0xC5), 3);
    dash.setDashPattern({1.5, 2.5});
    // Only the pen changes here. The brush is still NoBrush from the stroke above, which keeps the
    // loops of the path from being filled.
    p.setPen(dash);
    p.drawPath(c);
    stroke(p, c, cord, 4);
    // The plugs go on last and sit 4 units above the cable's ends at y = 96, so their casings
    // cover the round ends of the cord.
    usbPlug(p, 60, 92, -8);
    usbPlug(p, 204, 92, 10);
}

void washingMachine(QPainter &p)
{
    shadow(p, 128, 214, 74, 7);
    rect(p, 58, 30, 140, 182, QColor(0xB0, 0xBE, 0xC5), 16);
    rect(p, 62, 34, 132, 174, QColor(0xF5, 0xF7, 0xF8), 13);
    rect(p, 62, 34, 132, 34, QColor(0xE3, 0xE9, 0xED), 13);
    // Squares off the lower rounded corners of the control panel, so it meets the front in a
    // straight line at y = 68.
    rect(p, 62, 56, 132, 12, QColor(0xE3, 0xE9, 0xED));
    rect(p, 72, 44, 40, 14, QColor(0xCF, 0xD8, 0xDC), 4);
    circle(p, 170, 51, 9, QColor(0x90, 0xA4, 0xAE));
    circle(p, 148, 51, 4, QColor(0x4F, 0xC3, 0xF7));
    circle(p, 128, 134, 52, QColor(0x90, 0xA4, 0xAE));
    circle(p, 128, 134, 42, QColor(0x37, 0x47, 0x4F));
    p.save();
    QPainterPath porthole;
    porthole.addEllipse(QPointF(128, 134), 40, 40);
    // The water outline is wider than the porthole, x = 80 to 180 against 88 to 168, and also
    // deeper; the circular clip gives it its round shape.
    p.setClipPath(porthole);
    QPainterPath water;
    water.moveTo(80, 136);
    water.cubicTo(100, 124, 116, 148, 136, 136);
    water.cubicTo(152, 126, 166, 140, 180, 132);
    water.lineTo(180, 180);
    water.lineTo(80, 180);
    water.closeSubpath();
    fill(p, water, QColor(0x4F, 0xC3, 0xF7));
    circle(p, 112, 150, 6, QColor(255, 255, 255, 150));
    circle(p, 140, 160, 4, QColor(255, 255, 255, 150));
    circle(p, 150, 146, 3, QColor(255, 255, 255, 150));
    p.restore();
    circle(p, 110, 112, 8, QColor(255, 255, 255, 60));
}

// The half-size phone comes second so that it stands in front of the laptop's right side.
void electronicsChooser(QPainter &p)
{
    placeCentred(p, 118, 128, 0.88, [&] { laptop(p, QColor(0x9E, 0xA9, 0xB3), QColor(0xC5, 0xCE, 0xD5), kScreenTop, kScreenBottom, false); });
    placeCentred(p, 190, 150, 0.5, [&] { phone(p, QColor(0x26, 0x32, 0x38), QColor(0x26, 0xC6, 0xDA), QColor(0x00, 0x89, 0x7B), PhoneFace::PunchHole); });
}

} // namespace

// Appends to out without clearing it, in the order written here. The callbacks that use the local
// colours copy them, because a reference would dangle if a callback ran after this function
// returned.
void addElectronics(Pictures &out)
{
    const QColor t = bg::electronics;
    const QColor black(0x22, 0x24, 0x2A), silver(0xB8, 0xC2, 0xCB), silverDeck(0xD3, 0xDA, 0xE0);

    out.push_back(tiled("smartphones.png", t, [](QPainter &p) {
        placeCentred(p, 100, 120, 0.84, [&] { phone(p, QColor(0x37, 0x47, 0x4F), QColor(0xFF, 0xB7, 0x4D), QColor(0xE9, 0x1E, 0x63), PhoneFace::PunchHole); });
        placeCentred(p, 156, 134, 0.9, [&] { phone(p, QColor(0x22, 0x24, 0x2A), kScreenTop, kScreenBottom, PhoneFace::Notch); });
    }));
    out.push_back(tiled("laptops.png", t, [=](QPainter &p) {
        laptop(p, QColor(0x45, 0x4E, 0x5A), QColor(0x60, 0x6B, 0x78), QColor(0x26, 0xA6, 0x9A), QColor(0x1E, 0x88, 0xE5), false);
    }));
    out.push_back(tiled("tv_audio.png", t, [](QPainter &p) {
        placeCentred(p, 128, 112, 0.72, [&] { television(p); });
        speakerTower(p, 20, 120, 40, 84);
        speakerTower(p, 196, 120, 40, 84);
        placeCentred(p, 128, 180, 0.4, [&] { headphones(p, QColor(0xE5, 0x39, 0x35), QColor(0xFF, 0xCA, 0x28)); });
    }));
    out.push_back(tiled("home_appliances.png", t, [](QPainter &p) { washingMachine(p); }));
    out.push_back(tiled("accessories.png", t, [](QPainter &p) {
        // Positive angles turn clockwise on the screen, so the first object leans left and the
        // second leans right.
        placeCentred(p, 88, 130, 0.72, [&] { powerbank(p); }, -10);
        placeCentred(p, 168, 138, 0.66, [&] { mouse(p); }, 12);
    }));

    out.push_back(tiled("iphone14.webp", t, [=](QPainter &p) { phone(p, black, kScreenTop, kScreenBottom, PhoneFace::Notch); }));
    out.push_back(tiled("galaxy_s23.webp", t, [](QPainter &p) {
        phone(p, QColor(0x1B, 0x1D, 0x22), QColor(0x26, 0xC6, 0xDA), QColor(0x3F, 0x51, 0xB5), PhoneFace::PunchHole);
    }));
    out.push_back(tiled("redmi_note12.webp", t, [](QPainter &p) {
        phone(p, QColor(0x42, 0x7D, 0xC4), QColor(), QColor(), PhoneFace::Back);
    }));
    out.push_back(tiled("macbook_air.webp", t, [=](QPainter &p) {
        laptop(p, silver, silverDeck, QColor(0x42, 0x1F, 0x8A), QColor(0xEC, 0x40, 0x7A), true);
    }));
    out.push_back(tiled("dell_inspiron.webp", t, [](QPainter &p) {
        laptop(p, QColor(0x2B, 0x2E, 0x35), QColor(0x3E, 0x43, 0x4C), QColor(0x29, 0xB6, 0xF6), QColor(0x01, 0x57, 0x9B), false);
    }));
    out.push_back(tiled("hp_pavilion.webp", t, [](QPainter &p) {
        laptop(p, QColor(0x5D, 0x6B, 0x7D), QColor(0x88, 0x95, 0xA5), QColor(0x66, 0xBB, 0x6A), QColor(0x00, 0x83, 0x8F), false);
        // stylus for the touchscreen
        line(p, 196, 120, 236, 40, QColor(0x37, 0x47, 0x4F), 7);
        // Lies on the same line as the barrel, (5, -10) against (40, -80), so it marks the tip
        // without a kink.
        line(p, 196, 120, 201, 110, QColor(0xB0, 0xBE, 0xC5), 3);
    }));
    out.push_back(tiled("samsung_qled.webp", t, [](QPainter &p) { television(p); }));
    out.push_back(tiled("lg_soundbar.webp", t, [](QPainter &p) { soundbar(p); }));
    out.push_back(tiled("sony_headphones.webp", t, [](QPainter &p) { headphones(p, QColor(0x33, 0x35, 0x3C), QColor(0xC8, 0x8A, 0x5A)); }));
    out.push_back(tiled("dyson_vacuum.webp", t, [](QPainter &p) { vacuum(p); }));
    out.push_back(tiled("lg_fridge.webp", t, [](QPainter &p) { fridge(p); }));
    out.push_back(tiled("panasonic_microwave.webp", t, [](QPainter &p) { microwave(p); }));
    out.push_back(tiled("anker_powerbank.webp", t, [](QPainter &p) { powerbank(p); }));
    out.push_back(tiled("logitech_mouse.webp", t, [](QPainter &p) { mouse(p); }));
    out.push_back(tiled("usb_c_cable.webp", t, [](QPainter &p) { cable(p); }));

    out.push_back(tiled("electronics.png", t, electronicsChooser, 128));
}

} // namespace tolvane::imagegen
