#pragma once

#include "database/records.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QTextLayout;

namespace tolvane {

// The customer's receipt: laid out for 80 mm thermal paper at 203 dpi (one pixel is one printer
// dot), painted off screen, written as a PNG in <Documents>/tolvane/tickets. The ticket sheet,
// sharing and both printer connections work from that file only.

// One sold line as the ticket prints it.
struct TicketLine
{
    QString name;
    qint64 quantity = 0;
    double price = 0;   // unit price, as edited in the cart
};

// Everything a ticket shows, as the point of sale hands it over; nothing is read from the
// settings or the database here.
struct TicketInput
{
    QString logoPath;       // "" for none
    QString businessName;
    QString invoice;        // the invoice field's text
    QString client;         // the client field's text (the chosen client's id)
    QString address;
    QString extra;          // extra line, such as a VAT number
    double subtotal = 0;    // the printed total; the tax is not in it
    double taxAmount = 0;
    QDateTime saleDate;
    QList<TicketLine> lines;
    QString currency;
    QString taxRate;        // as text, printed as it is
    int paymentType = int(PaymentCode::Pending);
    QString language;       // "ar" lays the centred lines out right to left
};

namespace ticketGeometry {
// 80 mm at 203 dpi; the written image is this truncated.
inline constexpr double canvasWidth = 80.0 / 25.4 * 203.0;
inline constexpr int imageWidth = 639;
inline constexpr double margin = 6;
inline constexpr double contentWidth = canvasWidth - 12;
inline constexpr double ruleEnd = canvasWidth - 6;
// The right text of a two-text row ends here.
inline constexpr double rowRightEdge = contentWidth * 0.95;
// Quantity, product, price, total; the last tenth of the width stays empty.
inline constexpr double columnWidths[4] = {contentWidth * 0.15, contentWidth * 0.40, contentWidth * 0.15,
                                           contentWidth * 0.20};
inline constexpr double logoMaxHeight = 100;
} // namespace ticketGeometry

// One thing the paint draws, as the layout placed it.
struct TicketOp
{
    enum class Kind { Text, Rule, Image };

    Kind kind = Kind::Text;
    // Text: top-left of the paragraph's box; rule: its start; image: its top-left.
    QPointF position;
    // Text: the width the paragraph is laid out at; rule: its length; image: its width.
    double width = 0;
    // Text: the paragraph's height (its drawn lines); image: its height.
    double height = 0;

    QString text;
    int fontSize = 20;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool rightToLeft = false;
    int lineCount = 0;
    // Where the glyphs of each drawn line lie, in canvas coordinates.
    QList<QRectF> lines;
    // The text as the drawn lines hold it (a cut paragraph holds less than `text`).
    QString drawnText;

    QImage image;
    std::shared_ptr<QTextLayout> layout;
};

struct TicketLayout
{
    QList<TicketOp> ops;
    double height = 0;   // the final y; the image is this truncated
    QString error;       // the logo could not be read: there is no ticket
};

// The layout pass: the draw operations of the ticket, top to bottom. Texts are looked up in the
// installed translation table.
TicketLayout layoutTicket(const TicketInput &input);

// The paint: an opaque white image `imageWidth` wide and as high as the content.
QImage paintTicket(const TicketLayout &layout);

struct TicketFile
{
    QString path;    // the written file; empty when there is none
    QString error;   // why there is no file
};

// "ticket_" + the local time of `writtenAt` as yyyyMMdd_HHmmss + ".png", in the tickets folder.
QString ticketFilePath(const QDateTime &writtenAt);

// Writes `image` as the ticket PNG of `writtenAt`; an older ticket of the same second is
// replaced only by a complete file.
TicketFile writeTicketPng(const QImage &image, const QDateTime &writtenAt);

// Lays out, paints and writes the ticket of a sale.
TicketFile renderTicket(const TicketInput &input, const QDateTime &writtenAt = QDateTime::currentDateTime());

// Loads the ticket's font (Cairo, built in) once; true when it is available.
bool ensureTicketFonts();

} // namespace tolvane
