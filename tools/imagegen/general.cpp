/*
 * Draws the logos, placeholder pictures, application icons, payment pictures and avatar with
 * QPainter. addGeneral only appends entries, each holding a path, a pixel size, the size of its
 * drawing and a callback, so painting happens later, when a callback is run. The callbacks place
 * small shape functions on a canvas with the origin at the top left and y growing downwards. The
 * font family is the one piece of changeable state they share, and it is read while a logo is
 * painted.
 */
#include "pictures.h"

#include <QFont>
#include <QFontMetricsF>

namespace tolvane::imagegen {
namespace {

QString g_family = QStringLiteral("Roboto");

const QColor kBrand(0x13, 0x4E, 0x34);
const QColor kCompanion(0x1F, 0x5F, 0xBF);

// Word mark beside a square mark, the font shrunk until the word fits the space left.
void wordMark(QPainter &p, const QString &word, const QColor &c, qreal x, qreal right, qreal midY)
{
    // Sizes run from 84 down to 22 in steps of 2, and the first that fits wins. If none fits, the
    // font stays at 22 pixels and the word runs past right. Both logos leave 388 - 152 = 236 units
    // for the word.
    QFont f(g_family);
    f.setWeight(QFont::Bold);
    qreal px = 84;
    for (; px > 20; px -= 2) {
        f.setPixelSize(int(px));
        if (QFontMetricsF(f).horizontalAdvance(word) <= right - x)
            break;
    }
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(c);
    // drawText takes the baseline, not the middle. Moving it down by half of ascent minus descent
    // centres the line on midY: with ascent 78 and descent 20 the baseline lies 29 below.
    p.drawText(QPointF(x, midY + (fm.ascent() - fm.descent()) / 2), word);
}

void tolvaneMark(QPainter &p, qreal x, qreal y, qreal side)
{
    // The mark is laid out on a 100-unit square, so side 120 gives s = 1.2 and a corner radius of
    // 28.8.
    const qreal s = side / 100.0;
    rect(p, x, y, side, side, kBrand, 24 * s);
    // a shop front: striped awning over a counter
    const QColor white(0xFF, 0xFF, 0xFF), mint(0x9F, 0xD8, 0xB8);
    rect(p, x + 22 * s, y + 48 * s, 56 * s, 32 * s, white, 4 * s);
    rect(p, x + 30 * s, y + 56 * s, 18 * s, 24 * s, kBrand, 2 * s);
    rect(p, x + 54 * s, y + 56 * s, 16 * s, 12 * s, mint, 2 * s);
    // Stripes start at 18, 34, 50 and 66 and are 16 wide at the bottom, so they touch there and
    // end at 82, centred on 50. Their tops are only 10 wide, which leaves the gaps.
    for (int i = 0; i < 4; ++i) {
        const qreal left = x + (18 + i * 16) * s;
        QPainterPath stripe;
        stripe.moveTo(left + 3 * s, y + 22 * s);
        stripe.lineTo(left + 13 * s, y + 22 * s);
        stripe.lineTo(left + 16 * s, y + 40 * s);
        // The arc starts at its right end, where the last line stopped. A negative sweep runs
        // clockwise, through the bottom, so the stripe ends in a rounded flap; +180 would cut up
        // into it.
        stripe.arcTo(QRectF(left, y + 32 * s, 16 * s, 16 * s), 0, -180);
        stripe.closeSubpath();
        fill(p, stripe, (i % 2) ? mint : white);
    }
}

void quenmarkMark(QPainter &p, qreal x, qreal y, qreal side)
{
    const qreal s = side / 100.0;
    rect(p, x, y, side, side, kCompanion, 24 * s);
    // a price tag with a plus: adding products
    p.save();
    // Moving the origin to the centre first makes the tag turn about the middle of the square.
    p.translate(x + 50 * s, y + 50 * s);
    p.rotate(-35);
    QPainterPath tag;
    tag.moveTo(-32 * s, -20 * s);
    tag.lineTo(18 * s, -20 * s);
    tag.lineTo(36 * s, 0);
    tag.lineTo(18 * s, 20 * s);
    tag.lineTo(-32 * s, 20 * s);
    tag.closeSubpath();
    QPainterPath holePath;
    holePath.addEllipse(QPointF(20 * s, 0), 5 * s, 5 * s);
    // The hole is cut out of the path rather than painted, so the ground colour shows through it.
    fill(p, tag.subtracted(holePath), QColor(0xFF, 0xFF, 0xFF));
    rect(p, -20 * s, -3.5 * s, 26 * s, 7 * s, kCompanion, 2 * s);
    rect(p, -10.5 * s, -13 * s, 7 * s, 26 * s, kCompanion, 2 * s);
    p.restore();
}

void pictureGlyph(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &frame, const QColor &art)
{
    rect(p, x, y, w, h, frame, h * 0.12);
    rect(p, x + w * 0.08, y + h * 0.1, w * 0.84, h * 0.8, QColor(0xFA, 0xFA, 0xFA), h * 0.06);
    p.save();
    // Keeps the sun and hills inside the pale inner panel; restore lifts the clip for whatever is
    // drawn next.
    p.setClipRect(QRectF(x + w * 0.08, y + h * 0.1, w * 0.84, h * 0.8));
    circle(p, x + w * 0.7, y + h * 0.32, h * 0.1, art.lighter(125));
    poly(p, {{x + w * 0.08, y + h * 0.9}, {x + w * 0.36, y + h * 0.42}, {x + w * 0.6, y + h * 0.9}}, art);
    poly(p, {{x + w * 0.44, y + h * 0.9}, {x + w * 0.66, y + h * 0.56}, {x + w * 0.92, y + h * 0.9}}, art.lighter(115));
    p.restore();
}

void noPhoto(QPainter &p)
{
    rect(p, 0, 0, 256, 256, QColor(0xEE, 0xEF, 0xF1), 28);
    pictureGlyph(p, 48, 62, 160, 132, QColor(0xBD, 0xC3, 0xC8), QColor(0xB0, 0xB7, 0xBD));
}

void noLogo(QPainter &p)
{
    rect(p, 0, 0, 200, 100, QColor(0xF2, 0xF3, 0xF5), 14);
    QPen dash(QColor(0xB0, 0xB7, 0xBD), 2.5);
    // Dash lengths count in pen widths: 4 and 3 at width 2.5 give dashes of 10 and gaps of 7.5.
    // The brush is cleared below so that the outline is not filled.
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, 192, 92), 11, 11);
    pictureGlyph(p, 70, 24, 60, 50, QColor(0xC4, 0xC9, 0xCE), QColor(0xB8, 0xBE, 0xC4));
    // The wider stroke in the background colour goes first and leaves a 2.5-unit gap on both sides
    // of the grey slash.
    line(p, 64, 82, 136, 18, QColor(0xF2, 0xF3, 0xF5), 9);
    line(p, 64, 82, 136, 18, QColor(0xA7, 0xAE, 0xB5), 4);
}

void banknote(QPainter &p, qreal x, qreal y, qreal deg, const QColor &c)
{
    p.save();
    p.translate(x, y);
    p.rotate(deg);
    // The offset is applied after the rotation, so the shadow turns with the note.
    fill(p, roundedRect(-90, -48, 180, 96, 8).translated(2, 5), QColor(0, 0, 0, 30));
    rect(p, -90, -48, 180, 96, c, 8);
    rect(p, -80, -38, 160, 76, c.lighter(118), 5);
    circle(p, 0, 0, 26, c.darker(110));
    circle(p, 0, 0, 18, c.lighter(130));
    circle(p, -58, -18, 8, c.darker(110));
    circle(p, 58, 18, 8, c.darker(110));
    p.restore();
}

void coin(QPainter &p, qreal cx, qreal cy, qreal r)
{
    circle(p, cx + 2, cy + 4, r, QColor(0, 0, 0, 30));
    circle(p, cx, cy, r, QColor(0xF9, 0xA8, 0x25));
    circle(p, cx, cy, r * 0.76, QColor(0xFF, 0xCA, 0x28));
    rect(p, cx - r * 0.12, cy - r * 0.42, r * 0.24, r * 0.84, QColor(0xF9, 0xA8, 0x25), r * 0.1);
}

void money(QPainter &p)
{
    // Painted back to front, each note turned 10 degrees further than the one before.
    banknote(p, 118, 100, -14, QColor(0x2E, 0x7D, 0x32));
    banknote(p, 128, 122, -4, QColor(0x38, 0x8E, 0x3C));
    banknote(p, 136, 146, 6, QColor(0x43, 0xA0, 0x47));
    coin(p, 196, 196, 30);
    coin(p, 150, 212, 24);
}

void bankCard(QPainter &p)
{
    vgrad(p, 4, 4, 248, 154, QColor(0x1E, 0x5A, 0xC8), QColor(0x12, 0x3A, 0x8A), 16);
    QPainterPath wave;
    wave.moveTo(4, 120);
    wave.cubicTo(80, 70, 150, 150, 252, 80);
    wave.lineTo(252, 142);
    wave.quadTo(252, 158, 236, 158);
    wave.lineTo(20, 158);
    wave.quadTo(4, 158, 4, 142);
    wave.closeSubpath();
    fill(p, wave, QColor(255, 255, 255, 30));
    rect(p, 28, 46, 44, 34, QColor(0xF2, 0xC9, 0x4C), 6);
    line(p, 28, 63, 72, 63, QColor(0xC9, 0x9A, 0x2E), 2);
    line(p, 50, 46, 50, 80, QColor(0xC9, 0x9A, 0x2E), 2);
    for (int i = 0; i < 3; ++i) {
        QPainterPath arc;
        // The three squares share the centre (92, 62), with radii 12, 20 and 28. Without
        // arcMoveTo, a line from the path's origin would lead into each arc.
        arc.arcMoveTo(QRectF(80 - i * 8, 50 - i * 8, 24 + i * 16, 24 + i * 16), -45);
        arc.arcTo(QRectF(80 - i * 8, 50 - i * 8, 24 + i * 16, 24 + i * 16), -45, 90);
        stroke(p, arc, QColor(255, 255, 255, 200), 3);
    }
    for (int g = 0; g < 4; ++g)
        for (int d = 0; d < 4; ++d)
            circle(p, 34 + g * 52 + d * 10, 108, 3.2, QColor(255, 255, 255, 220));
    rect(p, 28, 128, 88, 8, QColor(255, 255, 255, 140), 4);
    // hologram patch
    vgrad(p, 194, 118, 40, 28, QColor(0xE0, 0xE6, 0xEB), QColor(0x9F, 0xAC, 0xB8), 5);
    line(p, 200, 140, 214, 124, QColor(255, 255, 255, 170), 3);
    line(p, 212, 140, 226, 124, QColor(255, 255, 255, 170), 3);
}

void avatar(QPainter &p)
{
    rect(p, 0, 0, 256, 256, QColor(0xFF, 0xFF, 0xFF));
    const QColor grey(0xB0, 0xB8, 0xC0);
    circle(p, 128, 100, 46, grey);
    QPainterPath body;
    body.moveTo(36, 256);
    body.cubicTo(36, 180, 76, 160, 128, 160);
    body.cubicTo(180, 160, 220, 180, 220, 256);
    body.closeSubpath();
    fill(p, body, grey);
}

Picture sized(const QString &path, QSize size, std::function<void(QPainter &)> draw)
{
    // The drawing size equals the pixel size, so one unit in these callbacks is one pixel.
    return Picture{path, size, QSizeF(size), std::move(draw)};
}

} // namespace

// Also affects logos already in the list, provided their callbacks have not run yet.
void setLogoFontFamily(const QString &family) { g_family = family; }

void addGeneral(Pictures &out)
{
    out.push_back(sized("images/no-photos.png", {256, 256}, noPhoto));
    out.push_back(sized("images/no-logo.png", {200, 100}, noLogo));
    out.push_back(sized("images/logo_tolvane.png", {400, 200}, [](QPainter &p) {
        tolvaneMark(p, 16, 40, 120);
        wordMark(p, QStringLiteral("Tolvane"), kBrand, 152, 388, 100);
    }));
    out.push_back(sized("images/quenmark.png", {400, 200}, [](QPainter &p) {
        quenmarkMark(p, 16, 40, 120);
        wordMark(p, QStringLiteral("Quenmark"), kCompanion, 152, 388, 100);
    }));
    // The application's icon for the desktop, one file per size of the icon theme; the
    // scalable one (icons/hicolor/scalable/apps/tolvane.svg) is the same mark drawn by hand.
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        // The same 100-unit drawing serves every icon size. arg replaces both %1 marks, so 48
        // gives 48x48.
        out.push_back(Picture{QStringLiteral("icons/hicolor/%1x%1/apps/tolvane.png").arg(side),
                              QSize(side, side), QSizeF(100, 100),
                              [](QPainter &p) { tolvaneMark(p, 0, 0, 100); }});
    }
    out.push_back(sized("images/money.png", {256, 256}, money));
    out.push_back(sized("images/atm-card.png", {256, 162}, bankCard));
    out.push_back(sized("images/avatar.png", {256, 256}, avatar));
}

} // namespace tolvane::imagegen
