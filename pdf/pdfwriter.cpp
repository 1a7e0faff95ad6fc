/*
 * Lays out and paints A4 documents as trees of items, and turns them into the bytes of a PDF. Each
 * item first gets layout() with the width it may use, which stores its size, and then paint(),
 * which relies on that stored size; parents do the same for their children. Document::save() lays
 * out every section before it paints, since headers and footers are given the total number of
 * pages. Tables are split between rows when they stand directly in a section's flow, while other
 * items are placed whole. Measuring and painting share one Canvas, whose fonts are made for the
 * PDF device, so both see the same text widths.
 */
#include "pdf/pdfwriter.h"

#include "app/core/fonts.h"

#include <QBuffer>
#include <QFont>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane::pdf {

namespace {

// A width no document reaches: containers asked for their natural size take their children's.
constexpr double unbounded = 1e9;

// The width of a container that takes all the room it is offered. Half of `unbounded` is the limit
// because padding and borders subtract from it on the way down: 1e9 less 40 must still count as
// unbounded.
double fill(double maxWidth, double natural)
{
    return maxWidth >= unbounded / 2 ? natural : maxWidth;
}


// A run of text that wraps when it is wider than its room. Lines are broken once to measure and
// again to paint, so both passes must use the same font and options.
class TextItem : public Item
{
public:
    TextItem(QString text, TextStyle style) : text_(std::move(text)), style_(style) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        // The unwrapped size does not depend on maxWidth, so it is taken once. A table asks twice,
        // first unbounded and then with the column's width, and the second call reuses it.
        if (!measured_) {
            natural_ = measure(canvas, -1);
            measured_ = true;
        }
        // Most texts fit: their natural measure is kept, nothing is shaped twice.
        if (natural_.width() <= maxWidth + 0.01)
            size_ = natural_;
        else
            size_ = measure(canvas, maxWidth);
        return size_;
    }

    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        QTextLayout layout(text_, canvas.font(style_), canvas.device);
        layout.setTextOption(option());
        // The slack is a little more than the 0.01 that layout() allows. Without it, rounding
        // could wrap a text that was measured as one line, and its second line would fall outside
        // the size reserved for it.
        const double width = size_.width() + 0.02;
        double y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        painter.setPen(style_.color);
        layout.draw(&painter, topLeft);
    }

private:
    bool rtl() const { return style_.direction == Direction::rtl; }

    QTextOption option() const
    {
        Qt::Alignment align = Qt::AlignLeft;
        if (style_.align == Align::center)
            align = Qt::AlignHCenter;
        else if ((style_.align == Align::end) != rtl())
            align = Qt::AlignRight;
        // AlignAbsolute keeps Qt from mirroring left and right itself for right-to-left text,
        // which would undo the choice made above.
        QTextOption option(align | Qt::AlignAbsolute);
        option.setTextDirection(rtl() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        return option;
    }

    // The text's size at `width`; a negative width: unwrapped.
    QSizeF measure(const Canvas &canvas, double width) const
    {
        QTextLayout layout(text_, canvas.font(style_), canvas.device);
        QTextOption opt = option();
        // Manual wrap together with a huge column count keeps the text from being broken for
        // width, so the natural width is that of the whole text.
        if (width < 0)
            opt.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(opt);
        double height = 0;
        double widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (width >= 0)
                line.setLineWidth(width);
            else
                line.setNumColumns(std::numeric_limits<int>::max() / 2);
            line.setPosition(QPointF(0, height));
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        // When the lines give no height, the font's height stands in, so that the item still takes
        // up the height of a line.
        if (height <= 0) {
            height = QFontMetricsF(canvas.font(style_), canvas.device).height();
        }
        // A line's natural width can exceed the width it was given; the cap keeps the item within
        // its room.
        return {width >= 0 ? std::min(widest, width) : widest, height};
    }

    QString text_;
    TextStyle style_;
    QSizeF natural_;
    bool measured_ = false;
};

// Empty space. Its size is set in the constructor, and layout() only cuts the width down to the
// room there is.
class GapItem : public Item
{
public:
    GapItem(double width, double height) { size_ = QSizeF(width, height); }
    QSizeF layout(const Canvas &, double maxWidth) override
    {
        size_.setWidth(std::min(size_.width(), maxWidth));
        return size_;
    }
    void paint(QPainter &, const Canvas &, const QPointF &) const override {}
};

// A picture in a box of which one side may be left at 0 and is then worked out from the picture's
// proportions. The image must have a height above 0, which the image() functions check before they
// create the item.
class ImageItem : public Item
{
public:
    ImageItem(QImage image, double width, double height) : image_(std::move(image)), box_(width, height) {}

    QSizeF layout(const Canvas &, double maxWidth) override
    {
        const double aspect = double(image_.width()) / double(image_.height());
        double w = box_.width();
        double h = box_.height();
        // A 400 x 200 picture has aspect 2: with width 0 and height 50 the box becomes 100 x 50.
        // If only 80 is available, it shrinks to 80 x 40.
        if (w <= 0)
            w = h * aspect;
        if (h <= 0)
            h = w / aspect;
        if (w > maxWidth) {
            // The height is scaled first, while `w` still holds the old width; the other order
            // would make the factor 1.
            h *= maxWidth / w;
            w = maxWidth;
        }
        size_ = QSizeF(w, h);
        return size_;
    }

    void paint(QPainter &painter, const Canvas &, const QPointF &topLeft) const override
    {
        // Fitted inside its box, proportions kept, centred.
        QSizeF fitted = QSizeF(image_.size()).scaled(size_, Qt::KeepAspectRatio);
        const QPointF at = topLeft + QPointF((size_.width() - fitted.width()) / 2, (size_.height() - fitted.height()) / 2);
        painter.drawImage(QRectF(at, fitted), image_);
    }

private:
    QImage image_;
    QSizeF box_;
};

// Children side by side, each centred on the row's height. The row fills its room, and paint()
// shares out what the children left over according to the spread.
class RowItem : public Item
{
public:
    RowItem(std::vector<ItemPtr> children, Spread spread) : children_(std::move(children)), spread_(spread) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        double used = 0;
        double height = 0;
        for (const ItemPtr &child : children_) {
            // Children are served in order, each with what those before it left. A child that
            // fills its room, such as an aligned item, therefore leaves 0 for the next ones.
            const QSizeF s = child->layout(canvas, std::max(0.0, maxWidth - used));
            used += s.width();
            height = std::max(height, s.height());
        }
        size_ = QSizeF(fill(maxWidth, used), height);
        used_ = used;
        return size_;
    }

    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        const double free = std::max(0.0, size_.width() - used_);
        const int n = int(children_.size());
        double x = 0;
        double between = 0;
        // Three children using 240 of 300 leave 60 free: center starts at 30, end at 60, between
        // puts 30 in each of two gaps, and evenly puts 15 before, between and after them. A single
        // child under between stays at the start, which also avoids a division by 0.
        switch (spread_) {
        case Spread::start: break;
        case Spread::center: x = free / 2; break;
        case Spread::end: x = free; break;
        case Spread::between: between = n > 1 ? free / (n - 1) : 0; break;
        case Spread::evenly: between = free / (n + 1); x = between; break;
        }
        for (const ItemPtr &child : children_) {
            const QSizeF s = child->size();
            child->paint(painter, canvas, topLeft + QPointF(x, (size_.height() - s.height()) / 2));
            x += s.width() + between;
        }
    }

private:
    std::vector<ItemPtr> children_;
    Spread spread_;
    double used_ = 0;
};

// The offset of something `width` wide within `room`: for 40 in 100 it is 0, 30 or 60. It does not
// look at text direction, so start is the left side here, unlike in TextItem.
double placeAcross(Align align, double room, double width)
{
    switch (align) {
    case Align::start: return 0;
    case Align::center: return (room - width) / 2;
    case Align::end: return room - width;
    }
    return 0;
}

// Children one below the other. Unlike a row, a column does not fill its room: it is as wide as
// its widest child, and the alignment moves only the narrower ones within that width.
class ColumnItem : public Item
{
public:
    ColumnItem(std::vector<ItemPtr> children, Align align) : children_(std::move(children)), align_(align) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        double width = 0;
        double height = 0;
        for (const ItemPtr &child : children_) {
            const QSizeF s = child->layout(canvas, maxWidth);
            width = std::max(width, s.width());
            height += s.height();
        }
        size_ = QSizeF(width, height);
        return size_;
    }

    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        double y = 0;
        for (const ItemPtr &child : children_) {
            const QSizeF s = child->size();
            child->paint(painter, canvas, topLeft + QPointF(placeAcross(align_, size_.width(), s.width()), y));
            y += s.height();
        }
    }

private:
    std::vector<ItemPtr> children_;
    Align align_;
};

// Claims the whole width so that its child has room to be moved in; a column or text alone is only
// as wide as its content. Asked for a natural size, it takes the child's width.
class AlignedItem : public Item
{
public:
    AlignedItem(ItemPtr child, Align align) : child_(std::move(child)), align_(align) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        const QSizeF s = child_->layout(canvas, maxWidth);
        size_ = QSizeF(fill(maxWidth, s.width()), s.height());
        return size_;
    }
    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        child_->paint(painter, canvas, topLeft + QPointF(placeAcross(align_, size_.width(), child_->size().width()), 0));
    }

private:
    ItemPtr child_;
    Align align_;
};

class PaddedItem : public Item
{
public:
    PaddedItem(ItemPtr child, QMarginsF padding) : child_(std::move(child)), padding_(padding) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        // The child is offered the room without the padding, and the padding is added back to its
        // size. The floor of 0 keeps a narrow room from giving the child a negative width.
        const double inner = std::max(0.0, maxWidth - padding_.left() - padding_.right());
        const QSizeF s = child_->layout(canvas, inner);
        size_ = QSizeF(s.width() + padding_.left() + padding_.right(), s.height() + padding_.top() + padding_.bottom());
        return size_;
    }
    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        child_->paint(painter, canvas, topLeft + QPointF(padding_.left(), padding_.top()));
    }

private:
    ItemPtr child_;
    QMarginsF padding_;
};

// A rounded frame around one child. The border counts as part of the box's size, so the content
// starts at padding plus border from each side.
class BoxItem : public Item
{
public:
    BoxItem(ItemPtr child, BoxStyle style) : child_(std::move(child)), style_(style) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        const double edge = style_.padding + style_.borderWidth;
        const QSizeF s = child_->layout(canvas, std::max(0.0, maxWidth - 2 * edge));
        // The box follows its content, is widened to the minimum, and is last held to maxWidth,
        // which wins over both. With padding 5 and border 1, a child 40 wide gives 52; a minimum
        // of 80 makes it 80, if there is room.
        const double width = std::min(maxWidth, std::max(style_.minWidth, s.width() + 2 * edge));
        size_ = QSizeF(width, s.height() + 2 * edge);
        return size_;
    }

    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        const double half = style_.borderWidth / 2;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style_.border, style_.borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen draws half its width on each side of the path. Moving the path in by half the
        // border keeps the whole stroke inside the box.
        painter.drawRoundedRect(QRectF(topLeft, size_).adjusted(half, half, -half, -half), style_.radius, style_.radius);
        painter.restore();
        const double edge = style_.padding + style_.borderWidth;
        const double inner = size_.width() - 2 * edge;
        // In the box of 80 with an edge of 6, the inner width is 68, so a centred child of 40 sits
        // at 14 from the inner edge, 20 from the outer one.
        const double x = placeAcross(style_.contentAlign, inner, child_->size().width());
        child_->paint(painter, canvas, topLeft + QPointF(edge + x, edge));
    }

private:
    ItemPtr child_;
    BoxStyle style_;
};

class DividerItem : public Item
{
public:
    DividerItem(double height, double thickness, QColor color) : height_(height), thickness_(thickness), color_(color) {}
    QSizeF layout(const Canvas &, double maxWidth) override
    {
        // The natural width is 0, so a divider does not widen a column of a table that measures it
        // unbounded. The height is the whole space taken, with the line in its middle.
        size_ = QSizeF(fill(maxWidth, 0), height_);
        return size_;
    }
    void paint(QPainter &painter, const Canvas &, const QPointF &topLeft) const override
    {
        const double y = topLeft.y() + height_ / 2;
        painter.setPen(QPen(color_, thickness_));
        painter.drawLine(QPointF(topLeft.x(), y), QPointF(topLeft.x() + size_.width(), y));
    }

private:
    double height_;
    double thickness_;
    QColor color_;
};

// Children set in lines like words, each line centred. layout() decides the lines and keeps them
// for paint(), which only walks through them.
class WrapItem : public Item
{
public:
    explicit WrapItem(std::vector<ItemPtr> children) : children_(std::move(children)) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override
    {
        // The same item may be laid out more than once, as in a table cell; lines of an earlier
        // pass must not remain.
        lines_.clear();
        Line line;
        double widest = 0;
        for (size_t i = 0; i < children_.size(); ++i) {
            const QSizeF s = children_[i]->layout(canvas, maxWidth);
            // A line is closed only when it holds something, so a child wider than the room gets a
            // line of its own and no empty line before it. Three children of 40 in a room of 100
            // make lines of 80 and 40, painted from x = 10 and x = 30.
            if (line.count > 0 && line.width + s.width() > maxWidth) {
                lines_.push_back(line);
                line = Line{i, 0, 0, 0};
            }
            ++line.count;
            line.width += s.width();
            line.height = std::max(line.height, s.height());
            widest = std::max(widest, line.width);
        }
        if (line.count > 0)
            lines_.push_back(line);
        double height = 0;
        for (const Line &l : lines_)
            height += l.height;
        size_ = QSizeF(fill(maxWidth, widest), height);
        return size_;
    }

    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override
    {
        double y = 0;
        for (const Line &line : lines_) {
            double x = (size_.width() - line.width) / 2;
            for (size_t i = line.first; i < line.first + line.count; ++i) {
                const QSizeF s = children_[i]->size();
                children_[i]->paint(painter, canvas, topLeft + QPointF(x, y + (line.height - s.height()) / 2));
                x += s.width();
            }
            y += line.height;
        }
    }

private:
    // A run of children: `count` of them from index `first`, with the sum of their widths and the
    // greatest height.
    struct Line
    {
        size_t first = 0;
        size_t count = 0;
        double width = 0;
        double height = 0;
    };
    std::vector<ItemPtr> children_;
    std::vector<Line> lines_;
};

} // namespace

ItemPtr text(const QString &content, TextStyle style)
{
    return std::make_shared<TextItem>(content, style);
}

ItemPtr gap(double width, double height)
{
    return std::make_shared<GapItem>(width, height);
}

ItemPtr image(const QByteArray &bytes, double width, double height)
{
    QImage decoded = QImage::fromData(bytes);
    if (decoded.isNull())
        throw DocumentError(QStringLiteral("The image cannot be decoded"));
    return image(decoded, width, height);
}

ItemPtr image(const QImage &decoded, double width, double height)
{
    // A null or empty picture is refused here, because ImageItem divides by the picture's height.
    if (decoded.isNull() || decoded.width() <= 0 || decoded.height() <= 0)
        throw DocumentError(QStringLiteral("The image cannot be decoded"));
    return std::make_shared<ImageItem>(decoded, width, height);
}

ItemPtr row(std::vector<ItemPtr> children, Spread spread)
{
    return std::make_shared<RowItem>(std::move(children), spread);
}

ItemPtr column(std::vector<ItemPtr> children, Align align)
{
    return std::make_shared<ColumnItem>(std::move(children), align);
}

ItemPtr aligned(ItemPtr child, Align align)
{
    return std::make_shared<AlignedItem>(std::move(child), align);
}

ItemPtr padded(ItemPtr child, QMarginsF padding)
{
    return std::make_shared<PaddedItem>(std::move(child), padding);
}

ItemPtr box(ItemPtr child, BoxStyle style)
{
    return std::make_shared<BoxItem>(std::move(child), style);
}

ItemPtr divider(double height, double thickness, QColor color)
{
    return std::make_shared<DividerItem>(height, thickness, color);
}

ItemPtr wrap(std::vector<ItemPtr> children)
{
    return std::make_shared<WrapItem>(std::move(children));
}

std::shared_ptr<Table> table(std::vector<Cells> rows)
{
    return std::make_shared<Table>(std::move(rows));
}

// --- table -----------------------------------------------------------------------------------

namespace {
// The thickness of the table's lines. Each column's width and each row's height include one line,
// and the table's height has one more for the top.
constexpr double tableLine = 1;
}

// Works in two passes: the first asks each cell for its natural width, the second shares out the
// room in proportion and lays the cells out again at their final widths. The second pass also
// leaves in the cells the sizes that paintRows() reads.
QSizeF Table::layout(const Canvas &canvas, double maxWidth)
{
    size_t columns = 0;
    // Rows may have different lengths; the longest sets the number of columns.
    for (const Cells &cells : rows_)
        columns = std::max(columns, cells.size());
    std::vector<double> natural(columns, 0);
    for (const Cells &cells : rows_) {
        for (size_t c = 0; c < cells.size(); ++c)
            natural[c] = std::max(natural[c], cells[c]->layout(canvas, unbounded).width());
    }
    double sum = 0;
    for (double w : natural)
        sum += w;
    const double room = fill(maxWidth, sum + tableLine * double(columns + 1));
    // Equal shares are the fallback for cells that all have a natural width of 0, where a
    // proportion would divide by 0. Otherwise natural widths of 100, 50 and 50 in a room of 400
    // become 200, 100 and 100.
    widths_.assign(columns, columns ? room / double(columns) : 0);
    if (sum > 0) {
        for (size_t c = 0; c < columns; ++c)
            widths_[c] = room * natural[c] / sum;
    }
    heights_.assign(rows_.size(), 0);
    double height = tableLine;
    for (size_t r = 0; r < rows_.size(); ++r) {
        double tallest = 0;
        for (size_t c = 0; c < rows_[r].size(); ++c) {
            const double inner = std::max(0.0, widths_[c] - tableLine);
            tallest = std::max(tallest, rows_[r][c]->layout(canvas, inner).height());
        }
        // With cells 12 high each row counts 13, so three rows make 1 + 39 = 40.
        heights_[r] = tallest + tableLine;
        height += heights_[r];
    }
    size_ = QSizeF(room, height);
    return size_;
}

void Table::paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const
{
    paintRows(painter, canvas, topLeft, 0, rowCount());
}

// Paints the rows from `first` up to but not including `last`, with the first of them at
// `topLeft`. Each call draws a closed frame of its own, so every part of a table split over pages
// has its top and bottom line. layout() must have run before.
void Table::paintRows(QPainter &painter, const Canvas &canvas, const QPointF &topLeft, int first, int last) const
{
    if (first >= last)
        return;
    double y = topLeft.y();
    const double half = tableLine / 2;
    double total = 0;
    for (int r = first; r < last; ++r)
        total += heights_[size_t(r)];
    const double width = size_.width();
    painter.setPen(QPen(Qt::black, tableLine));
    painter.setBrush(Qt::NoBrush);
    // The outer frame, then the lines between rows and between cells.
    painter.drawRect(QRectF(topLeft.x() + half, y + half, width - tableLine, total));
    for (int r = first; r < last; ++r) {
        const double h = heights_[size_t(r)];
        const Cells &cells = rows_[size_t(r)];
        double x = topLeft.x();
        for (size_t c = 0; c < widths_.size(); ++c) {
            const double w = widths_[c];
            // The last column gets no line here, as the frame already draws the right side.
            // Missing cells of a short row still get their separators.
            if (c + 1 < widths_.size())
                painter.drawLine(QPointF(x + w + half, y), QPointF(x + w + half, y + h + tableLine));
            if (c < cells.size()) {
                const QSizeF s = cells[c]->size();
                const double inner = w - tableLine;
                cells[c]->paint(painter, canvas,
                                QPointF(x + tableLine + (inner - s.width()) / 2, y + tableLine + (h - tableLine - s.height()) / 2));
                // Cells paint with the same painter and may leave their own pen behind, as a text
                // does with its colour. The table's lines would otherwise take it over.
                painter.setPen(QPen(Qt::black, tableLine));
                painter.setBrush(Qt::NoBrush);
            }
            x += w;
        }
        y += h;
        // The row's height is added to y before this, so the line falls below row r. The last row
        // is left to the frame.
        if (r + 1 < last)
            painter.drawLine(QPointF(topLeft.x(), y + half), QPointF(topLeft.x() + width, y + half));
    }
}

// --- document --------------------------------------------------------------------------------

namespace {

// One thing to paint on one page: either a whole item or the rows [first, last) of a table, with
// the other pointer null. The pointers do not own; the section's flow keeps the items alive.
struct Placement
{
    int page = 0;   // within its section
    double y = 0;   // from the top of the content area
    Item *item = nullptr;
    Table *table = nullptr;
    int first = 0;
    int last = 0;
};

// A section after layout. The placements are in page order, which lets save() go through them with
// one index. `pages` is at least 1, so a section with an empty flow still gives a page for its
// header and footer.
struct LaidSection
{
    const Section *section = nullptr;
    double headerHeight = 0;
    double footerHeight = 0;
    int pages = 1;
    std::vector<Placement> placements;
};

double pieceHeight(const Section::PagePiece &piece, const Canvas &canvas, double width)
{
    if (!piece)
        return 0;
    // The real page numbers are not known yet, so 1 of 1 stands in. The height found here is
    // reserved on each page of the section; a header or footer must therefore keep the same height
    // whatever its numbers.
    ItemPtr item = piece(1, 1);
    return item ? item->layout(canvas, width).height() : 0;
}

// Spreads the flow over pages by a running `y` within the content area, which is the page less its
// margins, header and footer. Nothing is painted, but the items keep the sizes they get here for
// save().
LaidSection layOut(const Section &section, const Canvas &canvas)
{
    LaidSection laid;
    laid.section = &section;
    const double width = a4Width - 2 * section.margin;
    laid.headerHeight = pieceHeight(section.header, canvas, width);
    laid.footerHeight = pieceHeight(section.footer, canvas, width);
    const double room = a4Height - 2 * section.margin - laid.headerHeight - laid.footerHeight;
    int page = 0;
    double y = 0;
    for (const ItemPtr &item : section.flow) {
        // Only a table that stands directly in the flow is split; one inside a box or column is
        // painted as part of that item.
        if (auto *tableItem = dynamic_cast<Table *>(item.get())) {
            tableItem->layout(canvas, width);
            // The top line of the frame, then row by row; a row that does not fit starts a page.
            y += tableLine;
            Placement piece{page, y - tableLine, nullptr, tableItem, 0, 0};
            for (int r = 0; r < tableItem->rowCount(); ++r) {
                const double h = tableItem->rowHeight(r);
                // With a room of 100, a table starting at 40 and rows of 20, y runs 41, 61, 81.
                // Row 2 would reach 101, so rows 0 and 1 form the first piece, and row 2 opens the
                // next page at y = 1, below the new frame's top line.
                if (y + h > room && r > piece.first) {
                    piece.last = r;
                    laid.placements.push_back(piece);
                    ++page;
                    y = tableLine;
                    piece = Placement{page, 0, nullptr, tableItem, r, r};
                }
                y += h;
            }
            piece.last = tableItem->rowCount();
            laid.placements.push_back(piece);
            continue;
        }
        const double h = item->layout(canvas, width).height();
        // At the top of a page nothing is gained by moving on, so an item taller than the room is
        // placed there instead of leaving an empty page before it.
        if (y + h > room && y > 0) {
            ++page;
            y = 0;
        }
        laid.placements.push_back({page, y, item.get(), nullptr, 0, 0});
        y += h;
    }
    laid.pages = page + 1;
    return laid;
}

} // namespace

// Gives one font for each pair of size and weight, made at its first use. Colour, alignment and
// direction are left out of the comparison, as they do not change the font.
const QFont &Canvas::font(const TextStyle &style) const
{
    for (const Kept &kept : fonts_) {
        if (kept.size == style.size && kept.bold == style.bold)
            return kept.font;
    }
    QFont font;
    font.setFamilies(fontFamilies());
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    // At 72 units to the inch, hinting could round glyph widths to whole units and spoil the
    // spacing.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Made for the device's resolution: a layout on the device then shares this font's data
    // (a font of another resolution would be copied for every layout).
    fonts_.push_back({style.size, style.bold, QFont(font, device)});
    return fonts_.back().font;
}

// Lays out all sections, then paints them page by page into a memory buffer. Any DocumentError
// from fonts, headers or footers passes through to the caller.
QByteArray Document::save() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // At 72 dots to the inch one device unit is one point, so the items' sizes and the page
    // constants are used as they are. This must come before the canvas is made, whose fonts take
    // the device's resolution.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Tolvane"));
    const Canvas canvas(&writer);

    std::vector<LaidSection> laid;
    int total = 0;
    for (const Section &section : sections_) {
        laid.push_back(layOut(section, canvas));
        total += laid.back().pages;
    }
    pageCount_ = total;

    QPainter painter;
    if (!painter.begin(&writer))
        throw DocumentError(QStringLiteral("The PDF writer could not start"));
    int number = 0;
    for (const LaidSection &s : laid) {
        const double margin = s.section->margin;
        const double width = a4Width - 2 * margin;
        size_t next = 0;
        for (int page = 0; page < s.pages; ++page) {
            // Starting the painter already opens the first page, so a new one is asked for only
            // from the second on. The count runs on across sections.
            if (number > 0)
                writer.newPage();
            ++number;
            if (s.section->header) {
                // Made anew for each page with its real numbers, hence the fresh layout before
                // painting. A function may also give null for a page without a header.
                if (ItemPtr header = s.section->header(number, total)) {
                    header->layout(canvas, width);
                    header->paint(painter, canvas, QPointF(margin, margin));
                }
            }
            if (s.section->footer) {
                if (ItemPtr footer = s.section->footer(number, total)) {
                    const double h = footer->layout(canvas, width).height();
                    // The footer is set by its own height so that it ends at the bottom margin.
                    footer->paint(painter, canvas, QPointF(margin, a4Height - margin - h));
                }
            }
            const double top = margin + s.headerHeight;
            // `next` is not reset between pages: it stops at the first placement of a later page
            // and goes on from there.
            for (; next < s.placements.size() && s.placements[next].page == page; ++next) {
                const Placement &p = s.placements[next];
                if (p.table)
                    p.table->paintRows(painter, canvas, QPointF(margin, top + p.y), p.first, p.last);
                else
                    p.item->paint(painter, canvas, QPointF(margin, top + p.y));
            }
        }
    }
    // Ending the painter writes the rest of the PDF, so the bytes are complete only after this and
    // before the buffer is closed.
    if (!painter.end())
        throw DocumentError(QStringLiteral("The PDF writer could not finish"));
    buffer.close();
    return bytes;
}

// Loads the fonts on the first call and remembers the outcome, names or failure. Later calls only
// read it, and a failure is thrown again each time without another attempt. The mutex is there
// because builders ask for the names from pool threads.
QStringList fontFamilies()
{
    static QMutex mutex;
    static QStringList families;
    static QString failure;
    QMutexLocker lock(&mutex);
    if (families.isEmpty() && failure.isEmpty()) {
        const QStringList unloaded = loadBuiltInFonts();
        const char *files[] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf", "Cairo_400Regular.ttf", "Cairo_700Bold.ttf"};
        for (const char *file : files) {
            const QString path = QStringLiteral(":/assets/fonts/") + QLatin1String(file);
            // Both tests are needed: a font can be present and still fail to load, or be absent
            // from the resources.
            if (unloaded.contains(path) || !QFile::exists(path)) {
                failure = QStringLiteral("The font cannot be loaded: ") + path;
                break;
            }
        }
        // The order is the order of preference, later families serving characters that the earlier
        // ones lack. Only the Roboto and Cairo files are checked above; the two Noto families are
        // just named.
        if (failure.isEmpty())
            families = {QStringLiteral("Roboto"), QStringLiteral("Cairo"), QStringLiteral("Noto Sans CJK SC"),
                        QStringLiteral("Noto Sans Devanagari")};
    }
    if (!failure.isEmpty())
        throw DocumentError(failure);
    return families;
}

} // namespace tolvane::pdf
