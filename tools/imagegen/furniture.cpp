/*
 * Draws furniture and room scenes as flat shapes in the 256 unit square and registers them under
 * file names. Wood and metal tones come from shared constants; upholstery colours are passed in,
 * with cushions, arms and rails derived by darker and lighter, so one argument recolours a piece.
 * Small props such as screen, lamp, plant and sideChair are positioned through arguments and
 * shared between drawings. Painting order stands in for depth: what is nearer comes later.
 */
#include "pictures.h"

namespace tolvane::imagegen {
namespace {

const QColor kWood(0xB9, 0x7A, 0x4A);
const QColor kWoodDark(0x8A, 0x55, 0x30);
const QColor kMetal(0x45, 0x4A, 0x52);

void sofa(QPainter &p, const QColor &c)
{
    shadow(p, 128, 198, 106, 8);
    // Tapered legs, 10 units wide at the top and 5 at the floor. They come before the body, which
    // covers their upper ends.
    for (qreal x : {48.0, 198.0})
        poly(p, {{x, 180}, {x + 10, 180}, {x + 8, 198}, {x + 3, 198}}, kWoodDark);
    rect(p, 44, 84, 168, 70, c.darker(110), 20);
    rect(p, 54, 126, 148, 44, c, 10);
    // Three cushions 44 wide at a pitch of 48, so x = 58, 106 and 154 with 4 unit gaps. The seat
    // cushions below repeat the pitch to keep the gaps in line, and the arms painted later cover 2
    // units at the outer ends.
    for (int i = 0; i < 3; ++i)
        rect(p, 58 + i * 48, 96, 44, 40, c.lighter(108), 12);
    for (int i = 0; i < 3; ++i)
        rect(p, 58 + i * 48, 132, 44, 22, c.lighter(115), 8);
    rect(p, 24, 110, 36, 74, c.darker(118), 16);
    rect(p, 196, 110, 36, 74, c.darker(118), 16);
    rect(p, 44, 166, 168, 16, c.darker(130), 6);
}

void coffeeTable(QPainter &p)
{
    shadow(p, 128, 200, 100, 8);
    // The test against 128 splays the legs outwards: 50 runs to 42 and 196 to 204. The next pair
    // ends at y = 170 where this one ends at 196, which makes it look further back.
    for (qreal x : {50.0, 196.0})
        line(p, x, 134, x + (x < 128 ? -8 : 8), 196, kMetal, 6);
    for (qreal x : {78.0, 172.0})
        line(p, x, 128, x + (x < 128 ? -4 : 4), 170, kMetal, 5);
    line(p, 52, 170, 204, 170, kMetal, 5);
    // The glass is painted after the legs and is partly transparent, so the tops of the rear legs
    // show faintly through it. The strip that follows adds 6 units of thickness along the front.
    poly(p, {{60, 102}, {196, 102}, {228, 132}, {28, 132}}, QColor(0x9B, 0xD3, 0xF0, 190));
    poly(p, {{28, 132}, {228, 132}, {228, 138}, {28, 138}}, QColor(0x6F, 0xB4, 0xD8, 220));
    line(p, 80, 124, 110, 108, QColor(255, 255, 255, 170), 4);
    line(p, 120, 124, 136, 114, QColor(255, 255, 255, 140), 3);
    // a cup and a plant pot so it reads as a living-room table
    rect(p, 150, 96, 20, 16, QColor(0xFA, 0xFA, 0xFA), 4);
    rect(p, 90, 100, 16, 12, QColor(0xE5, 0x73, 0x73), 3);
    ellipse(p, 98, 92, 14, 8, QColor(0x43, 0xA0, 0x47));
}

// The panel sits 4 units in from the case on each side, so w and h must be more than 8 for it to
// have a size.
void screen(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    rect(p, x, y, w, h, QColor(0x21, 0x21, 0x26), 5);
    vgrad(p, x + 4, y + 4, w - 8, h - 8, QColor(0x4F, 0xC3, 0xF7), QColor(0x7E, 0x57, 0xC2));
}

void tvStand(QPainter &p)
{
    shadow(p, 128, 202, 104, 8);
    screen(p, 58, 46, 140, 82);
    rect(p, 118, 128, 20, 10, QColor(0x37, 0x47, 0x4F));
    rect(p, 24, 138, 208, 56, kWood, 6);
    rect(p, 30, 144, 62, 44, kWood.lighter(110), 4);
    rect(p, 164, 144, 62, 44, kWood.lighter(110), 4);
    rect(p, 98, 144, 60, 44, kWoodDark.darker(120), 3);
    rect(p, 106, 168, 44, 18, QColor(0x37, 0x47, 0x4F), 2);
    circle(p, 84, 166, 3.5, kWoodDark);
    circle(p, 172, 166, 3.5, kWoodDark);
    rect(p, 32, 194, 10, 8, kWoodDark, 2);
    rect(p, 214, 194, 10, 8, kWoodDark, 2);
}

void bed(QPainter &p, const QColor &blanket)
{
    shadow(p, 128, 204, 110, 8);
    rect(p, 42, 50, 172, 110, kWood, 18);
    rect(p, 54, 62, 148, 76, kWood.lighter(112), 12);
    rect(p, 30, 124, 196, 40, QColor(0xFA, 0xFA, 0xFA), 10);
    rect(p, 52, 104, 66, 30, QColor(0xFF, 0xFF, 0xFF), 12);
    rect(p, 138, 104, 66, 30, QColor(0xFF, 0xFF, 0xFF), 12);
    // Thin grey shade along the foot of the pillows. Pillows and mattress are both close to white,
    // so the lower edges would hardly show without it.
    rect(p, 52, 126, 66, 6, QColor(0xE0, 0xE0, 0xE0), 3);
    rect(p, 138, 126, 66, 6, QColor(0xE0, 0xE0, 0xE0), 3);
    rect(p, 26, 140, 204, 46, blanket, 10);
    rect(p, 26, 140, 204, 12, blanket.lighter(120), 6);
    rect(p, 30, 184, 196, 12, kWoodDark, 4);
    rect(p, 34, 194, 12, 10, kWoodDark, 2);
    rect(p, 210, 194, 12, 10, kWoodDark, 2);
}

// base is the y of the surface the lamp stands on, and s scales the size upwards from there, to a
// total height of 72 * s. The pole ends at base - 6 * s, which is 2 * s inside the foot, so no gap
// opens between them.
void lamp(QPainter &p, qreal cx, qreal base, qreal s)
{
    rect(p, cx - 14 * s, base - 8 * s, 28 * s, 8 * s, kMetal, 3 * s);
    rect(p, cx - 3 * s, base - 40 * s, 6 * s, 34 * s, kMetal);
    poly(p, {{cx - 16 * s, base - 40 * s}, {cx + 16 * s, base - 40 * s}, {cx + 24 * s, base - 72 * s}, {cx - 24 * s, base - 72 * s}}, QColor(0xFF, 0xE0, 0x82));
}

void nightstand(QPainter &p)
{
    shadow(p, 128, 206, 70, 8);
    // Stands at y = 88 while the cabinet top is at 86; the cabinet painted next hides the lowest 2
    // units.
    lamp(p, 128, 88, 1.1);
    rect(p, 64, 86, 128, 108, kWood, 8);
    rect(p, 72, 96, 112, 40, kWood.lighter(112), 5);
    rect(p, 72, 144, 112, 40, kWood.lighter(112), 5);
    rect(p, 114, 112, 28, 8, kWoodDark, 4);
    rect(p, 114, 160, 28, 8, kWoodDark, 4);
    rect(p, 72, 194, 10, 12, kWoodDark, 2);
    rect(p, 174, 194, 10, 12, kWoodDark, 2);
}

void wardrobe(QPainter &p)
{
    shadow(p, 128, 212, 92, 8);
    rect(p, 40, 26, 176, 180, kWood, 8);
    rect(p, 36, 22, 184, 12, kWoodDark, 4);
    rect(p, 46, 38, 52, 160, kWood.lighter(112), 4);
    rect(p, 158, 38, 52, 160, kWood.lighter(112), 4);
    vgrad(p, 102, 38, 52, 160, QColor(0xE1, 0xF5, 0xFE), QColor(0x90, 0xCA, 0xE9), 4);
    poly(p, {{108, 120}, {136, 48}, {148, 48}, {120, 120}}, QColor(255, 255, 255, 150));
    poly(p, {{112, 180}, {146, 100}, {150, 110}, {120, 180}}, QColor(255, 255, 255, 110));
    rect(p, 90, 104, 5, 26, kWoodDark, 2.5);
    rect(p, 161, 104, 5, 26, kWoodDark, 2.5);
    rect(p, 44, 206, 12, 8, kWoodDark, 2);
    rect(p, 200, 206, 12, 8, kWoodDark, 2);
}

// Chair seen from the side, facing right when `right` is set.
void sideChair(QPainter &p, qreal x, qreal floor, bool right, const QColor &seat)
{
    const qreal d = right ? 1 : -1;
    line(p, x, floor - 96, x, floor, kWoodDark, 7);
    line(p, x + d * 40, floor - 46, x + d * 40, floor, kWoodDark, 7);
    // Rectangles are given by their left edge, so the start is picked per direction to mirror the
    // chair about its rear post at x. For x = 30 facing right the seat spans 24 to 70; for x = 226
    // facing left it spans 186 to 232.
    rect(p, right ? x - 6 : x - 40, floor - 52, 46, 12, seat, 5);
    rect(p, right ? x - 8 : x - 6, floor - 100, 14, 56, seat, 6);
}

void diningSet(QPainter &p)
{
    shadow(p, 128, 202, 110, 8);
    // two chairs behind the table, only their backs show
    for (qreal x : {96.0, 160.0}) {
        rect(p, x - 20, 72, 40, 56, QColor(0xA8, 0x6A, 0x3E), 10);
        rect(p, x - 14, 78, 28, 44, QColor(0xE8, 0xD5, 0xB5), 8);
    }
    // The side chairs come before the table, whose legs then cut across the seats, so the chairs
    // look pushed in.
    sideChair(p, 30, 198, true, QColor(0xC8, 0x8A, 0x5A));
    sideChair(p, 226, 198, false, QColor(0xC8, 0x8A, 0x5A));
    rect(p, 52, 122, 152, 14, kWood, 5);
    rect(p, 62, 136, 10, 62, kWoodDark);
    rect(p, 184, 136, 10, 62, kWoodDark);
    ellipse(p, 128, 116, 22, 7, QColor(0xFA, 0xFA, 0xFA));
    circle(p, 120, 108, 7, QColor(0xE5, 0x39, 0x35));
    circle(p, 134, 108, 7, QColor(0xFF, 0xB3, 0x00));
}

// Draws no shadow, so the caller has to paint one first. The inner legs are darker and end 12
// units higher than the outer ones, which makes them read as the rear pair.
void upholsteredChair(QPainter &p, const QColor &fabric)
{
    rect(p, 78, 150, 8, 56, kWoodDark, 3);
    rect(p, 170, 150, 8, 56, kWoodDark, 3);
    rect(p, 90, 150, 6, 44, kWoodDark.darker(120), 3);
    rect(p, 160, 150, 6, 44, kWoodDark.darker(120), 3);
    rect(p, 80, 36, 96, 112, kWoodDark, 20);
    rect(p, 88, 44, 80, 100, fabric, 16);
    rect(p, 70, 136, 116, 26, fabric.darker(112), 10);
    rect(p, 70, 136, 116, 10, fabric.lighter(110), 6);
}

void sideboard(QPainter &p)
{
    shadow(p, 128, 204, 110, 8);
    rect(p, 20, 90, 216, 100, kWood, 6);
    rect(p, 28, 98, 60, 84, kWood.lighter(112), 4);
    rect(p, 168, 98, 60, 84, kWood.lighter(112), 4);
    rect(p, 94, 98, 68, 84, kWoodDark.darker(115), 3);
    rect(p, 94, 138, 68, 5, kWood);
    // books and a bowl on the open shelves
    rect(p, 100, 110, 8, 28, QColor(0x42, 0x8B, 0xCA), 1);
    // Top and height of a book add up to 138, where the shelf board starts: here 114 + 24. Change
    // both together or the book floats or sinks into the board.
    rect(p, 110, 114, 8, 24, QColor(0xE5, 0x73, 0x73), 1);
    rect(p, 120, 108, 8, 30, QColor(0x66, 0xBB, 0x6A), 1);
    ellipse(p, 142, 176, 14, 6, QColor(0xFA, 0xFA, 0xFA));
    rect(p, 128, 160, 28, 16, QColor(0xFA, 0xFA, 0xFA), 8);
    circle(p, 80, 140, 3.5, kWoodDark);
    circle(p, 176, 140, 3.5, kWoodDark);
    for (qreal x : {30.0, 78.0, 168.0, 216.0})
        poly(p, {{x, 190}, {x + 10, 190}, {x + 7, 206}, {x + 3, 206}}, kWoodDark);
    // vase on top
    rect(p, 56, 62, 20, 28, QColor(0x4D, 0xB6, 0xAC), 8);
    line(p, 66, 62, 58, 40, QColor(0x43, 0xA0, 0x47), 3);
    line(p, 66, 62, 74, 36, QColor(0x43, 0xA0, 0x47), 3);
    circle(p, 58, 38, 6, QColor(0xF0, 0x62, 0x92));
    circle(p, 74, 34, 6, QColor(0xFF, 0xCA, 0x28));
}

void desk(QPainter &p, bool monitor)
{
    shadow(p, 128, 204, 110, 8);
    // Objects in both branches reach down to y = 106 or a little below. The desk top starts there
    // and is painted afterwards, so it hides the overlap.
    if (monitor) {
        screen(p, 52, 40, 92, 58);
        rect(p, 92, 98, 12, 10, kMetal);
        rect(p, 80, 104, 36, 6, kMetal, 3);
    } else {
        // desk lamp and a pot plant
        line(p, 66, 104, 58, 70, kMetal, 5);
        line(p, 58, 70, 84, 52, kMetal, 5);
        poly(p, {{78, 46}, {100, 54}, {92, 70}}, QColor(0xFF, 0xB3, 0x00));
        rect(p, 54, 100, 26, 6, kMetal, 3);
        rect(p, 170, 86, 22, 20, QColor(0xE0, 0x7A, 0x5F), 4);
        ellipse(p, 174, 78, 10, 12, QColor(0x43, 0xA0, 0x47));
        ellipse(p, 188, 76, 10, 14, QColor(0x2E, 0x7D, 0x32));
    }
    rect(p, 24, 106, 208, 14, kWood, 4);
    rect(p, 34, 120, 12, 84, kWoodDark);
    rect(p, 150, 120, 76, 84, kWood.darker(108), 4);
    // Three drawers at a pitch of 26, from y = 126 to 200, inside a cabinet that ends at 204. The
    // handles follow the same pitch, 8 units further down.
    for (int i = 0; i < 3; ++i) {
        rect(p, 156, 126 + i * 26, 64, 22, kWood.lighter(112), 3);
        rect(p, 178, 134 + i * 26, 20, 5, kWoodDark, 2.5);
    }
}

void officeChair(QPainter &p, const QColor &mesh)
{
    shadow(p, 128, 214, 80, 7);
    const QColor frame(0x37, 0x3A, 0x42);
    // The legs stop 6 units short of these points, and the castors in the next loop sit 2 units
    // below them. Both lists hold the same five positions, so a leg that moves needs its castor
    // moved as well.
    for (auto pt : {QPointF(62, 196), QPointF(194, 196), QPointF(92, 206), QPointF(164, 206), QPointF(128, 200)})
        line(p, 128, 184, pt.x(), pt.y() - 6, frame, 8);
    for (auto pt : {QPointF(62, 198), QPointF(194, 198), QPointF(92, 208), QPointF(164, 208), QPointF(128, 202)})
        circle(p, pt.x(), pt.y(), 7, QColor(0x21, 0x21, 0x26));
    rect(p, 122, 140, 12, 46, QColor(0x90, 0xA4, 0xAE), 3);
    rect(p, 102, 20, 52, 20, frame, 8);
    rect(p, 122, 36, 12, 16, frame);
    rect(p, 84, 48, 88, 92, frame, 26);
    rect(p, 90, 54, 76, 80, mesh, 22);
    for (int i = 0; i < 5; ++i)
        line(p, 96, 66 + i * 14, 160, 66 + i * 14, mesh.darker(115), 2);
    rect(p, 70, 130, 116, 24, frame, 12);
    line(p, 60, 108, 60, 136, frame, 8);
    line(p, 196, 108, 196, 136, frame, 8);
    line(p, 50, 108, 76, 108, frame, 9);
    line(p, 180, 108, 206, 108, frame, 9);
}

void bookshelf(QPainter &p)
{
    shadow(p, 128, 214, 80, 7);
    rect(p, 60, 20, 136, 192, kWood, 6);
    const QColor books[] = {QColor(0x42, 0x8B, 0xCA), QColor(0xE5, 0x73, 0x73), QColor(0x66, 0xBB, 0x6A), QColor(0xFF, 0xCA, 0x28),
                            QColor(0xAB, 0x47, 0xBC), QColor(0x26, 0xA6, 0x9A), QColor(0xFF, 0x8A, 0x65)};
    // Five shelves at a pitch of 36, made of a 30 unit bay and a 6 unit board. The last board ends
    // at y = 208, inside the case that ends at 212.
    for (int s = 0; s < 5; ++s) {
        const qreal top = 28 + s * 36;
        rect(p, 68, top, 120, 30, kWoodDark.darker(110));
        // Odd shelves are indented by 10. The remainders vary count, width, height and colour
        // without random numbers, so the picture comes out the same on each run; the counts are 6,
        // 5, 4, 6 and 5.
        qreal x = 72 + (s % 2) * 10;
        for (int b = 0; b < 6 - (s % 3); ++b) {
            // Widths are 9, 12 or 15 and heights run from 20 to 27.5, so a book stays lower than
            // its 30 unit bay.
            const qreal w = 9 + ((s + b) % 3) * 3, h = 20 + ((s * 3 + b) % 4) * 2.5;
            rect(p, x, top + 30 - h, w, h, books[(s * 2 + b) % 7], 1.5);
            x += w + 2;
        }
        // x is now past the last book and its gap. On the first shelf six books and gaps take 84
        // units, so x = 156 and the leaning book reaches 186, just inside the bay's right edge at
        // 188. Wider books or more of them would push it out.
        if (s % 2 == 0)
            poly(p, {{x + 4, top + 30}, {x + 12, top + 30}, {x + 30, top + 12}, {x + 24, top + 8}}, books[(s + 3) % 7]);
        rect(p, 64, top + 30, 128, 6, kWood);
    }
}

void parasol(QPainter &p, qreal cx, qreal top, qreal s)
{
    line(p, cx, top + 20 * s, cx, top + 180 * s, kMetal, 5 * s);
    QPainterPath canopy;
    canopy.moveTo(cx - 96 * s, top + 56 * s);
    canopy.quadTo(cx - 60 * s, top - 4 * s, cx, top);
    canopy.quadTo(cx + 60 * s, top - 4 * s, cx + 96 * s, top + 56 * s);
    // Scallops the rim from right to left in four steps of 48 * s. The end points lie at cx + 48,
    // 0, -48 and -96 times s, so the last one meets the start of the path. The control points sit
    // 12 * s above the rim, which lifts the middle of a scallop by 6 * s.
    for (int i = 0; i < 4; ++i)
        canopy.quadTo(cx + (72 - i * 48) * s, top + 44 * s, cx + (48 - i * 48) * s, top + 56 * s);
    canopy.closeSubpath();
    fill(p, canopy, QColor(0x26, 0xA6, 0x9A));
    p.save();
    // The white wedge reaches 4 * s below the rim, and the clip trims it to the scalloped edge.
    // The restore then frees the caller from the clip.
    p.setClipPath(canopy);
    poly(p, {{cx, top}, {cx - 30 * s, top + 60 * s}, {cx + 30 * s, top + 60 * s}}, QColor(0xFF, 0xFF, 0xFF, 220));
    p.restore();
}

void patioSet(QPainter &p)
{
    shadow(p, 128, 204, 110, 8);
    parasol(p, 128, 22, 1.0);
    sideChair(p, 34, 200, true, QColor(0xF5, 0xF5, 0xF5));
    sideChair(p, 222, 200, false, QColor(0xF5, 0xF5, 0xF5));
    ellipse(p, 128, 140, 62, 12, QColor(0xEC, 0xEF, 0xF1));
    ellipse(p, 128, 138, 62, 10, QColor(0xFA, 0xFA, 0xFA));
    line(p, 96, 148, 86, 200, kMetal, 5);
    line(p, 160, 148, 170, 200, kMetal, 5);
}

void hammock(QPainter &p)
{
    shadow(p, 128, 202, 112, 8);
    QPainterPath stand;
    stand.moveTo(30, 60);
    stand.lineTo(44, 192);
    stand.quadTo(128, 204, 212, 192);
    stand.lineTo(226, 60);
    stroke(p, stand, kMetal, 8);
    line(p, 30, 62, 60, 96, QColor(0x8D, 0x6E, 0x63), 3);
    line(p, 226, 62, 196, 96, QColor(0x8D, 0x6E, 0x63), 3);
    QPainterPath cloth;
    cloth.moveTo(56, 92);
    // The two curves share their end points and enclose a crescent. A quadratic curve goes only
    // halfway to its control point, so the lower edge dips to y = 141 and the upper one to 121,
    // leaving the cloth 20 units deep in the middle.
    cloth.quadTo(128, 190, 200, 92);
    cloth.quadTo(128, 150, 56, 92);
    fill(p, cloth, QColor(0xEF, 0x6C, 0x00));
    p.save();
    p.setClipPath(cloth);
    // Stripes 10 wide at a pitch of 22 extend above and below the cloth, and the clip cuts them to
    // its curve.
    for (int i = 0; i < 7; ++i)
        rect(p, 62 + i * 22, 80, 10, 120, QColor(0xFF, 0xE0, 0xB2));
    p.restore();
}

void bench(QPainter &p)
{
    shadow(p, 128, 200, 110, 8);
    for (qreal x : {40.0, 206.0}) {
        rect(p, x, 94, 10, 104, kWoodDark, 3);
        rect(p, x - 6, 118, 22, 8, kWoodDark, 4);
    }
    // Slats at y = 64, 82 and 100, 12 high with 6 unit gaps. They cover the tops of the posts
    // painted before them.
    for (int i = 0; i < 3; ++i)
        rect(p, 34, 64 + i * 18, 188, 12, kWood, 4);
    rect(p, 26, 142, 204, 12, kWood.lighter(110), 4);
    rect(p, 26, 156, 204, 10, kWood, 4);
    rect(p, 30, 166, 10, 32, kWoodDark, 3);
    rect(p, 216, 166, 10, 32, kWoodDark, 3);
    rect(p, 20, 114, 40, 10, kWood.darker(110), 5);
    rect(p, 196, 114, 40, 10, kWood.darker(110), 5);
}

// floor is the y of the foot's underside, and the shade tops out 190 units above it. The pole runs
// 4 units into the foot so that the two join.
void floorLamp(QPainter &p, qreal cx, qreal floor)
{
    rect(p, cx - 18, floor - 8, 36, 8, kMetal, 4);
    rect(p, cx - 2.5, floor - 150, 5, 146, kMetal);
    poly(p, {{cx - 20, floor - 150}, {cx + 20, floor - 150}, {cx + 30, floor - 190}, {cx - 30, floor - 190}}, QColor(0xFF, 0xE0, 0x82));
}

void plant(QPainter &p, qreal cx, qreal floor, qreal s)
{
    // The ellipse is centred 30 above the frame's origin with a vertical radius of 30, so a leaf's
    // lower tip lies on the origin and the four angles fan the leaves out from one point. That
    // point is 4 * s below the pot's rim, and the pot painted next hides it.
    for (int a : {-40, -15, 10, 35})
        place(p, cx, floor - 36 * s, s, [&] { ellipse(p, 0, -30, 10, 30, QColor(0x43, 0xA0, 0x47)); }, a);
    poly(p, {{cx - 18 * s, floor - 40 * s}, {cx + 18 * s, floor - 40 * s}, {cx + 13 * s, floor}, {cx - 13 * s, floor}}, QColor(0xE0, 0x7A, 0x5F));
}

void deckChair(QPainter &p)
{
    shadow(p, 128, 206, 96, 8);
    circle(p, 200, 58, 24, QColor(0xFF, 0xCA, 0x28));
    line(p, 62, 204, 170, 80, kWood, 9);
    line(p, 96, 204, 196, 124, kWood, 9);
    line(p, 186, 204, 110, 150, kWood, 9);
    QPainterPath seat;
    seat.moveTo(164, 84);
    seat.quadTo(130, 160, 92, 168);
    seat.lineTo(80, 148);
    seat.quadTo(120, 130, 150, 74);
    seat.closeSubpath();
    fill(p, seat, QColor(0x1E, 0x88, 0xE5));
    p.save();
    p.setClipPath(seat);
    // The end x works out as 100 + 26 * i against a start of 60 + 30 * i, so the stripes draw
    // slightly together towards the top. They run from y = 200 to 40, past both ends of the seat,
    // and the clip trims them.
    for (int i = 0; i < 4; ++i)
        line(p, 60 + i * 30, 200, 200 - i * 4 + i * 30 - 100, 40, QColor(255, 255, 255, 220), 7);
    p.restore();
    plant(p, 56, 206, 0.8);
}

void armchair(QPainter &p, const QColor &c)
{
    shadow(p, 128, 206, 90, 8);
    for (qreal x : {58.0, 188.0})
        poly(p, {{x, 186}, {x + 10, 186}, {x + 8, 206}, {x + 3, 206}}, kWoodDark);
    rect(p, 60, 50, 136, 110, c.darker(110), 28);
    rect(p, 70, 120, 116, 50, c.lighter(110), 12);
    // The arms overlap the seat cushion by 10 units on each side, so they have to follow it.
    rect(p, 36, 104, 44, 84, c.darker(120), 18);
    rect(p, 176, 104, 44, 84, c.darker(120), 18);
    rect(p, 56, 172, 144, 16, c.darker(135), 6);
}

} // namespace

// Appends the room scenes first, then the single pieces, then the armchair picture, without
// clearing out. The callbacks capture nothing: their colours are written inline or are namespace
// constants, so they do not depend on locals of this function.
void addFurniture(Pictures &out)
{
    const QColor t = bg::furniture;

    out.push_back(tiled("living_room.png", t, [](QPainter &p) {
        floorLamp(p, 206, 200);
        plant(p, 42, 200, 0.9);
        // The sofa's feet land at (198 - 128) * 0.7 + 150 = 199, in line with the floor at 200
        // given to lamp and plant. A new scale or centre needs this sum redone.
        placeCentred(p, 120, 150, 0.7, [&] { sofa(p, QColor(0x4E, 0x8C, 0x8A)); });
    }));
    out.push_back(tiled("bedroom.png", t, [](QPainter &p) {
        placeCentred(p, 112, 134, 0.8, [&] { bed(p, QColor(0xE5, 0x73, 0x73)); });
        shadow(p, 212, 196, 26, 5);
        rect(p, 190, 150, 44, 46, kWood, 5);
        rect(p, 194, 156, 36, 16, kWood.lighter(112), 3);
        // Stands on the small table, whose top is at y = 150 and whose middle is x = 212.
        lamp(p, 212, 150, 0.75);
    }));
    out.push_back(tiled("dining.png", t, [](QPainter &p) {
        shadow(p, 128, 202, 100, 8);
        sideChair(p, 44, 198, true, QColor(0xE8, 0x9A, 0x5A));
        sideChair(p, 212, 198, false, QColor(0xE8, 0x9A, 0x5A));
        poly(p, {{64, 118}, {192, 118}, {204, 160}, {52, 160}}, QColor(0xFA, 0xFA, 0xFA));
        rect(p, 64, 160, 8, 40, kWoodDark);
        rect(p, 184, 160, 8, 40, kWoodDark);
        rect(p, 118, 88, 20, 30, QColor(0x4D, 0xB6, 0xAC), 8);
        circle(p, 120, 80, 8, QColor(0xF0, 0x62, 0x92));
        circle(p, 136, 78, 8, QColor(0xFF, 0xCA, 0x28));
        ellipse(p, 84, 118, 16, 5, QColor(0xCF, 0xD8, 0xDC));
        ellipse(p, 172, 118, 16, 5, QColor(0xCF, 0xD8, 0xDC));
    }));
    out.push_back(tiled("office.png", t, [](QPainter &p) {
        desk(p, true);
        placeCentred(p, 96, 168, 0.5, [&] { officeChair(p, QColor(0x42, 0x8B, 0xCA)); });
    }));
    out.push_back(tiled("outdoor.png", t, [](QPainter &p) { deckChair(p); }));

    out.push_back(tiled("sofa_modern.webp", t, [](QPainter &p) { sofa(p, QColor(0x54, 0x6E, 0x9A)); }));
    out.push_back(tiled("coffee_table.webp", t, [](QPainter &p) { coffeeTable(p); }));
    out.push_back(tiled("tv_stand.webp", t, [](QPainter &p) { tvStand(p); }));
    out.push_back(tiled("bed_frame.webp", t, [](QPainter &p) { bed(p, QColor(0x5C, 0x8F, 0xD6)); }));
    out.push_back(tiled("nightstand.webp", t, [](QPainter &p) { nightstand(p); }));
    out.push_back(tiled("wardrobe.webp", t, [](QPainter &p) { wardrobe(p); }));
    out.push_back(tiled("dining_set.webp", t, [](QPainter &p) { diningSet(p); }));
    out.push_back(tiled("dining_chair.webp", t, [](QPainter &p) {
        shadow(p, 128, 206, 100, 8);
        placeCentred(p, 90, 124, 0.84, [&] { upholsteredChair(p, QColor(0x7E, 0x57, 0xC2)); });
        // Overlaps the first chair and sits 12 units lower, which makes it look nearer. The one
        // wide shadow above serves both.
        placeCentred(p, 168, 136, 0.84, [&] { upholsteredChair(p, QColor(0x7E, 0x57, 0xC2)); });
    }));
    out.push_back(tiled("sideboard.webp", t, [](QPainter &p) { sideboard(p); }));
    out.push_back(tiled("office_desk.webp", t, [](QPainter &p) { desk(p, false); }));
    out.push_back(tiled("ergonomic_chair.webp", t, [](QPainter &p) { officeChair(p, QColor(0x54, 0x5B, 0x66)); }));
    out.push_back(tiled("bookshelf.webp", t, [](QPainter &p) { bookshelf(p); }));
    out.push_back(tiled("patio_set.webp", t, [](QPainter &p) { patioSet(p); }));
    out.push_back(tiled("hammock.webp", t, [](QPainter &p) { hammock(p); }));
    out.push_back(tiled("outdoor_bench.webp", t, [](QPainter &p) { bench(p); }));

    out.push_back(tiled("furniture.png", t, [](QPainter &p) { armchair(p, QColor(0xE6, 0x8A, 0x3C)); }, 128));
}

} // namespace tolvane::imagegen
