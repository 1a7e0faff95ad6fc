#pragma once

// A small page-layout layer over QPdfWriter and QPainter: A4 pages in points, sections whose
// content flows from page to page between an optional header and footer (both told the page
// number and the final page count), texts with size, weight, alignment and direction, rows,
// columns, boxes, dividers, images and bordered tables that continue on the next page.
//
// Layout happens in two passes: every item is measured and placed first, so the page count is
// known before the first page is painted. All lengths are PDF points.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QPaintDevice;

namespace tolvane::pdf {

// A document that could not be made: an image that does not decode, a font that does not load,
// a writer failure. The message is shown to the user as it is.
class DocumentError : public std::runtime_error
{
public:
    explicit DocumentError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

constexpr double a4Width = 595.28;
constexpr double a4Height = 841.89;

struct TextStyle;

// Where the layer measures text: the PDF device of the document being made, with the fonts of
// its text styles. Each (size, weight) is made once for the device, so every text of that style
// shares one font and the glyph engines Qt keeps for it instead of looking them up again.
class Canvas
{
public:
    explicit Canvas(QPaintDevice *device) : device(device) {}
    const QFont &font(const TextStyle &style) const;

    QPaintDevice *device = nullptr;

private:
    struct Kept
    {
        double size;
        bool bold;
        QFont font;
    };
    mutable std::deque<Kept> fonts_;   // a deque: a font handed out stays where it is
};

enum class Align { start, center, end };
enum class Direction { none, ltr, rtl };
enum class Spread { start, center, end, between, evenly };

struct TextStyle
{
    double size = 12;
    bool bold = false;
    Direction direction = Direction::none;
    // Horizontal place of the lines inside the text's box. `start` follows the direction.
    Align align = Align::start;
    QColor color = Qt::black;
};

class Item
{
public:
    virtual ~Item() = default;
    // Measures for at most `maxWidth` and keeps the result for paint().
    virtual QSizeF layout(const Canvas &canvas, double maxWidth) = 0;
    virtual void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const = 0;
    QSizeF size() const { return size_; }

protected:
    QSizeF size_;
};
using ItemPtr = std::shared_ptr<Item>;

// Building blocks.
ItemPtr text(const QString &text, TextStyle style = {});
ItemPtr gap(double width, double height);
inline ItemPtr vgap(double height) { return gap(0, height); }
inline ItemPtr hgap(double width) { return gap(width, 0); }
// An image fitted inside width × height (either may be 0: taken from the image's proportions),
// centred in that box. Throws DocumentError when the bytes are no image.
ItemPtr image(const QByteArray &bytes, double width, double height);
ItemPtr image(const QImage &decoded, double width, double height);
// Children side by side, spread along the full width, centred across.
ItemPtr row(std::vector<ItemPtr> children, Spread spread = Spread::start);
// Children top to bottom, each placed across the full width by `align`.
ItemPtr column(std::vector<ItemPtr> children, Align align = Align::start);
// `child` placed across the full width.
ItemPtr aligned(ItemPtr child, Align align);
ItemPtr padded(ItemPtr child, QMarginsF padding);
struct BoxStyle
{
    QColor border = Qt::black;
    double borderWidth = 1;
    double radius = 0;
    double padding = 0;
    double minWidth = 0;
    Align contentAlign = Align::start;
};
ItemPtr box(ItemPtr child, BoxStyle style);
// A horizontal line across the full width, in a band of `height`.
ItemPtr divider(double height = 10, double thickness = 1, QColor color = QColor(0x9E, 0x9E, 0x9E));
// Children side by side, wrapping onto further lines, each line centred.
ItemPtr wrap(std::vector<ItemPtr> children);

// A cell of a table: its item, centred vertically in its row.
using Cells = std::vector<ItemPtr>;

// A table across the full width with a black border of 1 around and between all cells. Column
// widths are in proportion to their widest content. Inside a section's flow a table that does
// not fit continues on the next page, its title row not repeated.
class Table : public Item
{
public:
    explicit Table(std::vector<Cells> rows) : rows_(std::move(rows)) {}

    QSizeF layout(const Canvas &canvas, double maxWidth) override;
    void paint(QPainter &painter, const Canvas &canvas, const QPointF &topLeft) const override;
    // Paints rows [first, last) from `topLeft`.
    void paintRows(QPainter &painter, const Canvas &canvas, const QPointF &topLeft, int first, int last) const;

    int rowCount() const { return int(rows_.size()); }
    double rowHeight(int row) const { return heights_[size_t(row)]; }

private:
    std::vector<Cells> rows_;
    std::vector<double> widths_;
    std::vector<double> heights_;
};
std::shared_ptr<Table> table(std::vector<Cells> rows);

// A section: pages of one format with uniform margins. The header and footer are made for each
// page with its 1-based number and the document's page count.
struct Section
{
    using PagePiece = std::function<ItemPtr(int pageNumber, int pageCount)>;
    double margin = 10;
    PagePiece header;
    PagePiece footer;
    std::vector<ItemPtr> flow;
};

class Document
{
public:
    void addSection(Section section) { sections_.push_back(std::move(section)); }
    // Lays out and paints every section; the PDF file's bytes. Throws DocumentError.
    QByteArray save() const;
    // The page count of the last save().
    int pageCount() const { return pageCount_; }

private:
    std::vector<Section> sections_;
    mutable int pageCount_ = 0;
};

// The families every text is set in, in the order glyphs are looked for: Roboto (Latin), Cairo
// (Arabic), then Chinese and Devanagari faces. Loads the built-in fonts on first use; throws
// DocumentError when they cannot be loaded. Call once on the UI thread before a build.
QStringList fontFamilies();

} // namespace tolvane::pdf
