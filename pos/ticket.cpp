#include "pos/ticket.h"

#include "app/core/fonts.h"
#include "app/core/moneytext.h"
#include "app/core/apptranslations.h"
#include "database/records.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace g = ticketGeometry;

namespace {

const QString ticketFamily = QStringLiteral("Cairo");
// Cairo has no emoji; the colour emoji fonts of the systems we run on, in the order tried.
const QStringList emojiFamilies = {QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji")};

QFont ticketFont(int pixelSize, bool bold)
{
    QFont font(ticketFamily);
    font.setFamilies(QStringList{ticketFamily} + emojiFamilies);
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Unhinted advances: the layout is the same on every screen and printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct Paragraph
{
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
    double longestLine = 0;
    int lineCount = 0;
    QList<QRectF> lines;
    QString drawnText;
};

// Lays `text` out in lines of `width`; with `maxLines` the rest is cut, without an ellipsis.
Paragraph paragraph(const QString &text, int size, bool bold, double width, Qt::Alignment alignment,
                    bool rightToLeft, int maxLines = 0)
{
    Paragraph p;
    p.layout = std::make_shared<QTextLayout>(text, ticketFont(size, bold));
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    p.layout->setTextOption(option);
    p.layout->setCacheEnabled(true);
    p.layout->beginLayout();
    double y = 0;
    int drawnLength = 0;
    while (maxLines == 0 || p.lineCount < maxLines) {
        QTextLine line = p.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        p.longestLine = std::max(p.longestLine, line.naturalTextWidth());
        p.lines << line.naturalTextRect();
        drawnLength = line.textStart() + line.textLength();
        ++p.lineCount;
    }
    p.layout->endLayout();
    // Never less than one line of the font, even for a text with no line of its own.
    const QFontMetricsF metrics(p.layout->font());
    p.height = std::max(y, metrics.ascent() + metrics.descent());
    p.drawnText = text.left(drawnLength);
    return p;
}

class TicketPainter
{
public:
    explicit TicketPainter(bool rightToLeft) : rightToLeft_(rightToLeft) {}

    void line(const QString &text, int size = 20, bool bold = true, bool centred = false)
    {
        Paragraph p = paragraph(text, size, bold, g::contentWidth, centred ? Qt::AlignHCenter : Qt::AlignLeft,
                                rightToLeft_);
        // Laid out at the content width, so both come to the margin; the paragraph centres itself.
        const double x = centred ? (g::canvasWidth - g::contentWidth) / 2 : g::margin;
        add(text, size, bold, p, QPointF(x, y_), g::contentWidth, centred ? Qt::AlignHCenter : Qt::AlignLeft,
            rightToLeft_);
        y_ += p.height + g::margin;
    }

    // y moves by the height the taller text takes and the gap: a font's size is less than its
    // ascent and descent, and a row moved by the size alone lies on what follows it.
    void row2(const QString &left, const QString &right, int leftSize, int rightSize, bool bold = false)
    {
        // Each text at exactly its own width, the right one ending at the row's right edge.
        const double leftWidth = paragraph(left, leftSize, bold, g::rowRightEdge, Qt::AlignLeft, false).longestLine;
        const double rightWidth =
            paragraph(right, rightSize, bold, g::rowRightEdge, Qt::AlignLeft, false).longestLine;
        Paragraph l = paragraph(left, leftSize, bold, leftWidth, Qt::AlignLeft, false);
        Paragraph r = paragraph(right, rightSize, bold, rightWidth, Qt::AlignLeft, false);
        add(left, leftSize, bold, l, QPointF(g::margin, y_), leftWidth, Qt::AlignLeft, false);
        add(right, rightSize, bold, r, QPointF(g::rowRightEdge - rightWidth, y_), rightWidth, Qt::AlignLeft, false);
        y_ += std::max(l.height, r.height) + g::margin;
    }

    void row4(const QString &quantity, const QString &product, const QString &price, const QString &total,
              bool bold = false)
    {
        const double *w = g::columnWidths;
        const double x[4] = {g::margin, g::margin + w[0], g::margin + w[0] + w[1], g::margin + w[0] + w[1] + w[2]};
        const Paragraph cells[4] = {
            paragraph(quantity, 20, bold, w[0], Qt::AlignLeft, false),
            paragraph(product, 20, bold, w[1], Qt::AlignLeft, false, 2),
            paragraph(price, 20, bold, w[2], Qt::AlignRight, false),
            paragraph(total, 20, bold, w[3], Qt::AlignRight, false),
        };
        const QString texts[4] = {quantity, product, price, total};
        double tallest = 0;
        for (int i = 0; i < 4; ++i) {
            add(texts[i], 20, bold, cells[i], QPointF(x[i], y_), w[i], i < 2 ? Qt::AlignLeft : Qt::AlignRight, false);
            tallest = std::max(tallest, cells[i].height);
        }
        y_ += tallest + g::margin;
    }

    void rule()
    {
        TicketOp op;
        op.kind = TicketOp::Kind::Rule;
        op.position = QPointF(g::margin, y_);
        op.width = g::ruleEnd - g::margin;
        ops_ << op;
        y_ += g::margin;
    }

    void image(const QImage &image, QPointF at)
    {
        TicketOp op;
        op.kind = TicketOp::Kind::Image;
        op.position = at;
        op.width = image.width();
        op.height = image.height();
        op.image = image;
        ops_ << op;
    }

    void skip(double by) { y_ += by; }
    void setY(double y) { y_ = y; }
    double y() const { return y_; }
    QList<TicketOp> takeOps() { return std::move(ops_); }

private:
    void add(const QString &text, int size, bool bold, const Paragraph &p, QPointF at, double width,
             Qt::Alignment alignment, bool rightToLeft)
    {
        TicketOp op;
        op.kind = TicketOp::Kind::Text;
        op.position = at;
        op.width = width;
        op.height = p.height;
        op.text = text;
        op.fontSize = size;
        op.bold = bold;
        op.alignment = alignment;
        op.rightToLeft = rightToLeft;
        op.lineCount = p.lineCount;
        for (const QRectF &line : p.lines)
            op.lines << line.translated(at);
        op.drawnText = p.drawnText;
        op.layout = p.layout;
        ops_ << op;
    }

    bool rightToLeft_;
    double y_ = 0;
    QList<TicketOp> ops_;
};

QString paymentText(int code)
{
    switch (PaymentCode(code)) {
    case PaymentCode::Pending: return translated(QStringLiteral("not_payed"));
    case PaymentCode::Cash: return translated(QStringLiteral("payed_by_cash"));
    case PaymentCode::Card: return translated(QStringLiteral("payed_by_card"));
    case PaymentCode::Return: return translated(QStringLiteral("payed_by_return"));
    default: return {};
    }
}

struct Logo
{
    QImage image;
    QString error;   // the file is there but could not be read: no ticket
};

// A missing file or one that is not an image gives no logo; a file that cannot be read gives an
// error. The logo is shrunk into the logo box, never enlarged.
Logo loadLogo(const QString &path)
{
    Logo logo;
    if (path.isEmpty() || !QFileInfo(path).exists())
        return logo;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logo.error = path + QStringLiteral(": ") + file.errorString();
        return logo;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        logo.error = path + QStringLiteral(": ") + file.errorString();
        return logo;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return logo;
    const double scale = std::max(image.width() / g::contentWidth, image.height() / g::logoMaxHeight);
    if (scale > 1)
        image = image.scaled(int(image.width() / scale), int(image.height() / scale), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    logo.image = image;
    return logo;
}

} // namespace

bool ensureTicketFonts()
{
    static const bool loaded = [] {
        loadBuiltInFonts();
        return QFontDatabase::families().contains(ticketFamily);
    }();
    return loaded;
}

TicketLayout layoutTicket(const TicketInput &input)
{
    ensureTicketFonts();
    TicketLayout result;
    TicketPainter t(input.language == QLatin1String("ar"));

    const Logo logo = loadLogo(input.logoPath);
    if (!logo.error.isEmpty()) {
        result.error = logo.error;
        return result;
    }
    if (!logo.image.isNull()) {
        t.image(logo.image, QPointF((g::contentWidth - logo.image.width()) / 2 + g::margin, g::margin));
        t.setY(logo.image.height() + 12);
    }

    // What the shop and the sale typed, and each amount with its currency, are runs of their own
    // (isolated): in an Arabic or Urdu line "1 Main St" keeps its order and "4.00 Dhs" stays
    // together beside its label.
    t.line(isolated(input.businessName), 25, true, true);
    t.line(translated(QStringLiteral("Address")) + QStringLiteral(" : ") + isolated(input.address), 20, true, true);
    t.line(isolated(input.extra), 20, true, true);
    t.rule();
    t.row2(formatDate(input.saleDate, datePattern + QStringLiteral(" HH:mm")), isolated(input.client), 20, 20);
    t.row2(isolated(input.invoice),
           translated(QStringLiteral("pay_method")) + QStringLiteral(" : ") + paymentText(input.paymentType), 20, 20);
    t.skip(g::margin);
    t.rule();
    t.row4(translated(QStringLiteral("quantity")), translated(QStringLiteral("product")),
           translated(QStringLiteral("price")), translated(QStringLiteral("total")), true);
    for (const TicketLine &line : input.lines) {
        t.row4(QString::number(line.quantity), isolated(line.name), fixed2(line.price),
               fixed2(round2(double(line.quantity) * line.price)));
    }
    t.rule();
    t.row2(translated(QStringLiteral("Tax")) + QStringLiteral(" (") + isolated(input.taxRate) + QStringLiteral("%): ")
               + isolated(fixed2(input.taxAmount)),
           translated(QStringLiteral("total")) + QStringLiteral("  ")
               + isolated(fixed2(input.subtotal) + QLatin1Char(' ') + input.currency),
           20, 25, true);
    t.skip(g::margin);
    t.rule();
    t.line(translated(QStringLiteral("Thank you")) + QStringLiteral(" \U0001F60A"), 20, true, true);

    result.height = t.y();
    result.ops = t.takeOps();
    return result;
}

QImage paintTicket(const TicketLayout &layout)
{
    const int height = std::max(1, int(std::trunc(layout.height)));
    QImage image(g::imageWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(Qt::black, 0));   // hairlines; the text takes its colour from the pen too
    for (const TicketOp &op : layout.ops) {
        switch (op.kind) {
        case TicketOp::Kind::Text:
            op.layout->draw(&painter, op.position);
            break;
        case TicketOp::Kind::Rule:
            painter.drawLine(op.position, op.position + QPointF(op.width, 0));
            break;
        case TicketOp::Kind::Image:
            painter.drawImage(op.position, op.image);
            break;
        }
    }
    painter.end();
    return image;
}

QString ticketFilePath(const QDateTime &writtenAt)
{
    return QDir(folders::appDocuments(QStringLiteral("tickets")))
        .filePath(QStringLiteral("ticket_") + formatDate(writtenAt, QStringLiteral("yyyyMMdd_HHmmss"))
                  + QStringLiteral(".png"));
}

TicketFile writeTicketPng(const QImage &image, const QDateTime &writtenAt)
{
    TicketFile result;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG") || png.isEmpty()) {
            result.error = QStringLiteral("PNG");
            return result;
        }
    }
    const QString folder = folders::appDocuments(QStringLiteral("tickets"));
    const QString path = ticketFilePath(writtenAt);
    if (!folders::ensure(folder)) {
        result.error = folder;
        return result;
    }
    QString error;
    if (!writeWholeFile(path, png, {}, &error)) {
        result.error = path + QStringLiteral(": ") + error;
        return result;
    }
    result.path = path;
    return result;
}

TicketFile renderTicket(const TicketInput &input, const QDateTime &writtenAt)
{
    const TicketLayout layout = layoutTicket(input);
    if (!layout.error.isEmpty())
        return TicketFile{QString(), layout.error};
    return writeTicketPng(paintTicket(layout), writtenAt);
}

} // namespace tolvane
