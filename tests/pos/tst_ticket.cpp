// The ticket image: the layout's draw operations for a small sale (texts in order, positions,
// wrapping, right to left in Arabic), the logo rules, and the PNG written to the tickets folder.
// With TOLVANE_SCREENSHOT_DIR set, the reference tickets are copied there to be looked at.
#include "app/core/apptranslations.h"
#include "app/core/moneytext.h"
#include "platform/folders.h"
#include "pos/ticket.h"
#include "tests/support/testfolder.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;
namespace g = tolvane::ticketGeometry;

namespace {

// Slack for positions and widths worked out in fractions of a pixel. Checks on the edges or centre
// of a laid-out line use 0.5 instead.
constexpr double tolerance = 0.001;

// What the shop and the sale typed, and amounts, stand in the ticket's texts as runs of their own.
QString iso(const QString &text)
{
    // Expected strings are compared exactly with an op's text, so they take whatever isolated()
    // returns instead of spelling it out.
    return isolated(text);
}

// The sale each test starts from, changing its own copy. The lines add up to the subtotal (3 x
// 3.50 + 1 x 1.50 = 12.00), but the subtotal is a field of its own: emptyCart() clears the lines
// and still expects 12.00. No logo path is set, so op 0 is the shop name, and tests that address
// ops by number rely on that.
TicketInput referenceSale(const QString &language)
{
    TicketInput in;
    in.businessName = "Corner Shop";
    in.invoice = "INV-0042";
    in.client = "7";
    in.address = "Calle Principal 123";
    in.extra = "Vat. 000 000 000 000";
    in.subtotal = 12.0;
    // 12.5 % of 12.00 would be 1.50, so a printed 0.13 shows that the layout takes this figure as
    // given. 0.125 is exact in binary, which makes it a true half: it has to round up to 0.13, not
    // down to 0.12.
    in.taxAmount = 0.125;   // the caller's figure; printed with two decimals
    // One-digit day, month and second: the printed date must pad to 05-03-2024 and drop the 9
    // seconds.
    in.saleDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    in.lines = {{"Water", 3, 3.5}, {"Bread", 1, 1.5}};
    in.currency = "Dhs";
    in.taxRate = "12.5";
    in.paymentType = 1;
    in.language = language;
    return in;
}

// Flattens the ops into one string each, in drawing order, so a single comparison checks both the
// wording and the sequence. A logo shows its size, for example "[logo 500x100]".
QStringList texts(const TicketLayout &layout)
{
    QStringList out;
    for (const TicketOp &op : layout.ops) {
        if (op.kind == TicketOp::Kind::Text)
            out << op.text;
        else if (op.kind == TicketOp::Kind::Rule)
            out << "--";
        else
            out << QStringLiteral("[logo %1x%2]").arg(op.width).arg(op.height);
    }
    return out;
}

// Matches the whole text, so shop and sale texts must be passed through iso() first. The first
// match wins, and null means none. The pointer goes into layout.ops: it holds only while that
// layout lives and its list is unchanged.
const TicketOp *findText(const TicketLayout &layout, const QString &text)
{
    for (const TicketOp &op : layout.ops) {
        if (op.kind == TicketOp::Kind::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

// True only if the file opened and took all the bytes; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The size is part of the file name, so logos of different sizes can share a folder. The dark fill
// matters to paintedRows(), which finds ink by looking for pixels that are not white. An empty
// path means the image could not be saved.
QString logoFile(const QString &folder, int width, int height)
{
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(QColor("#134E34"));
    const QString path = QDir(folder).filePath(QStringLiteral("logo_%1x%2.png").arg(width).arg(height));
    return logo.save(path) ? path : QString();
}

// One row of the ticket: what the layout places at one height (a line, the texts of a two-text
// row, the cells of a table row, a rule or the logo), and the pixel rows its ink covers when it
// is painted alone.
struct PaintedRow
{
    QString name;
    // -1 stands for no ink at all; a painted row has 0 or more here.
    int inkTop = -1;
    int inkBottom = -1;
};

// Reads the scan line as 32-bit pixels, so the image must be in a 32-bit format. The mask drops
// the alpha byte, and anything short of pure white counts as ink, even the faint edge of a
// smoothed glyph.
bool blankRow(const QImage &image, int y)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        if ((pixels[x] & 0xFFFFFF) != 0xFFFFFF)
            return false;
    }
    return true;
}

// Groups the ops into rows and paints each row on a sheet of its own, which gives its ink extent
// without its neighbours' ink mixed in. The reference sale's 26 ops make 14 rows. Each row costs a
// full image, so this suits small tickets only.
QList<PaintedRow> paintedRows(const TicketLayout &layout)
{
    QList<PaintedRow> rows;
    // The inner loop moves i on, by at least one op each time, so the loop header has no step of
    // its own.
    for (qsizetype i = 0; i < layout.ops.size();) {
        TicketLayout alone;
        // The sheet keeps the full ticket's height, so the rows found here can be compared with
        // rows of the whole painted ticket.
        alone.height = layout.height;
        const TicketOp &first = layout.ops[i];
        QStringList names;
        // The first op is taken whatever it is; more join only while both it and they are texts at
        // exactly the same y. A rule or logo therefore stands alone, while the date and the client
        // become one row named "05-03-2024 14:07 | " followed by the client.
        do {
            alone.ops << layout.ops[i];
            names << (layout.ops[i].kind == TicketOp::Kind::Text ? layout.ops[i].text
                      : layout.ops[i].kind == TicketOp::Kind::Rule ? QStringLiteral("--")
                                                                  : QStringLiteral("[logo]"));
            ++i;
        } while (i < layout.ops.size() && first.kind == TicketOp::Kind::Text
                 && layout.ops[i].kind == TicketOp::Kind::Text && layout.ops[i].position.y() == first.position.y());
        const QImage image = paintTicket(alone);
        PaintedRow row{names.join(QStringLiteral(" | "))};
        // The first inked row sets the top and each later one moves the bottom, so white between
        // the two lines of a wrapped name stays inside the row's extent.
        for (int y = 0; y < image.height(); ++y) {
            if (blankRow(image, y))
                continue;
            if (row.inkTop < 0)
                row.inkTop = y;
            row.inkBottom = y;
        }
        rows << row;
    }
    return rows;
}

// Where the glyphs of text[from, from + length) stand across a laid-out paragraph: the span
// from the leftmost to the rightmost.
struct Span
{
    double left = 0;
    double right = 0;
    bool found = false;
};

// Turns a piece of the text into the place its glyphs take on paper, which can differ from its
// place in the string when directions mix. Only the first occurrence is looked at. The result is
// measured within this op's own paragraph, so spans of different ops must not be compared. `found`
// stays false if the part is absent or has no visible glyphs.
Span spanOf(const TicketOp &op, const QString &part)
{
    Span span;
    const qsizetype from = op.text.indexOf(part);
    if (from < 0)
        return span;
    for (const QGlyphRun &run : op.layout->glyphRuns(int(from), int(part.size()))) {
        const QRectF box = run.boundingRect();
        // A run with an empty box covers no paper and would stretch the span to wherever that box
        // lies.
        if (box.isEmpty())
            continue;
        // The first box replaces the initial 0; taking the minimum with it would pin the left edge
        // to 0.
        span.left = span.found ? std::min(span.left, box.left()) : box.left();
        span.right = span.found ? std::max(span.right, box.right()) : box.right();
        span.found = true;
    }
    return span;
}

// `parts` stand left to right in this order, none reaching into the next.
bool leftToRight(const TicketOp &op, const QStringList &parts, QString *why)
{
    // All parts are measured before any are compared, so a missing part is reported as such and
    // not as a wrong order.
    QList<Span> spans;
    for (const QString &part : parts) {
        spans << spanOf(op, part);
        if (!spans.last().found) {
            *why = "no glyphs of " + part;
            return false;
        }
    }
    for (qsizetype i = 1; i < spans.size(); ++i) {
        // Neighbours may overlap by half a pixel, since glyph boxes can touch or round into each
        // other. Comparing neighbours is enough, as the order carries along the list.
        if (spans[i - 1].right > spans[i].left + 0.5) {
            *why = QStringLiteral("\"%1\" (%2-%3) is not left of \"%4\" (%5-%6)")
                       .arg(parts[i - 1]).arg(spans[i - 1].left).arg(spans[i - 1].right)
                       .arg(parts[i]).arg(spans[i].left).arg(spans[i].right);
            return false;
        }
    }
    return true;
}

} // namespace

// Tests of the ticket from layout to file. Most read the ops that layoutTicket() returns; others
// look at pixels from paintTicket() or at the PNG from renderTicket(). Each test and data row gets
// a fresh folder with the application folders redirected into it, and starts in English, so none
// depends on what another left behind.
class TestTicket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void referenceTexts_data();
    void referenceTexts();
    void positions();
    void rowsKeepClearOfRulesAndEachOther_data();
    void rowsKeepClearOfRulesAndEachOther();
    void rightToLeftOnlyOnCentredLines_data();
    void rightToLeftOnlyOnCentredLines();
    void typedTextsKeepTheirOrder_data();
    void typedTextsKeepTheirOrder();
    void paymentText_data();
    void paymentText();
    void longNameIsCutAfterTwoLines();
    void emptyCart();
    void logo_data();
    void logo();
    void unreadableLogoGivesNoTicket();
    void pngIsWrittenOnTheClock();
    void tallTicketIsWhiteToTheBottom();
    void emojiIsDrawn();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void lookAtTickets();

private:
    void useLanguage(const QString &code);

    // Holds the redirected application folders, and also the logo files the tests make.
    std::unique_ptr<TestFolder> folder_;
    // Installed for the whole run and owned by this object through its QObject parent, so it is
    // not deleted by hand.
    AppTranslations *translations_ = nullptr;
};

// Runs once, before the tests. If the fonts cannot be had, Qt Test skips them all, which is
// wanted: heights such as 38 and 47 hold only for the ticket's own font.
void TestTicket::initTestCase()
{
    translations_ = new AppTranslations(this);
    QCoreApplication::installTranslator(translations_);
    QVERIFY(ensureTicketFonts());
}

// Qt Test calls this before each data row too, not just once per test function. The folder must
// exist before its path is given to the redirection.
void TestTicket::init()
{
    folder_ = std::make_unique<TestFolder>();
    folders::redirect(folder_->path());
    useLanguage("en");
}

// The redirection changes before the folder is removed, so the application folders do not point
// into a directory that is gone.
void TestTicket::cleanup()
{
    folders::redirect(QString());
    folder_.reset();
}

// Switches the installed translator only. The sale carries a language of its own, so a test in
// another language sets both.
void TestTicket::useLanguage(const QString &code)
{
    translations_->setCurrentLanguage(code);
}

// The expected list follows drawing order, and its indexes are the ones positions() uses: 0-2
// heading lines, 3 rule, 4-7 the two-text rows, 8 rule, 9-12 titles, 13-20 sales lines, 21 rule,
// 22-23 tax and total, 24 rule, 25 thanks.
void TestTicket::referenceTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("en") << "en"
                        << QStringList{iso("Corner Shop"), "Address : " + iso("Calle Principal 123"),
                                       iso("Vat. 000 000 000 000"), "--",
                                       "05-03-2024 14:07", iso("7"), iso("INV-0042"), "Payment method : Paid in cash", "--",
                                       "Quantity", "Product", "Price", "Total",
                                       "3", iso("Water"), "3.50", "10.50",
                                       "1", iso("Bread"), "1.50", "1.50", "--",
                                       "Tax (" + iso("12.5") + "%): " + iso("0.13"), "Total  " + iso("12.00 Dhs"), "--",
                                       QString::fromUtf8("Thank you very much \U0001F60A")};
    // Same ops in the same order as in English: the columns are not mirrored, and the date,
    // quantities and amounts keep their Western digits. Only the labels change.
    QTest::newRow("ar") << "ar"
                        << QStringList{iso("Corner Shop"), QString::fromUtf8("العنوان : ") + iso("Calle Principal 123"),
                                       iso("Vat. 000 000 000 000"), "--",
                                       "05-03-2024 14:07", iso("7"), iso("INV-0042"),
                                       QString::fromUtf8("طريقة الدفع : مدفوع نقدًا"), "--",
                                       QString::fromUtf8("الكمية"), QString::fromUtf8("المنتج"),
                                       QString::fromUtf8("السعر"), QString::fromUtf8("الإجمالي"),
                                       "3", iso("Water"), "3.50", "10.50",
                                       "1", iso("Bread"), "1.50", "1.50", "--",
                                       QString::fromUtf8("ضريبة (") + iso("12.5") + "%): " + iso("0.13"),
                                       QString::fromUtf8("الإجمالي  ") + iso("12.00 Dhs"), "--",
                                       QString::fromUtf8("شكرًا جزيلًا \U0001F60A")};
}

void TestTicket::referenceTexts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    useLanguage(language);
    const TicketLayout layout = layoutTicket(referenceSale(language));
    QVERIFY(layout.error.isEmpty());
    QCOMPARE(texts(layout), expected);
}

void TestTicket::positions()
{
    const TicketLayout layout = layoutTicket(referenceSale("en"));
    const QList<TicketOp> &ops = layout.ops;
    // Checked first, because one op more or less would shift the indexes used below.
    QCOMPARE(ops.size(), 26);

    // Single lines at the margin, laid out across the content width; each moves y by its
    // height and the gap. No logo: the ticket starts at the top.
    QCOMPARE(ops[0].position, QPointF(6, 0));
    QCOMPARE(ops[0].fontSize, 25);
    QVERIFY(ops[0].bold);
    for (int i : {0, 1, 2, 25}) {
        QCOMPARE(ops[i].position.x(), 6.0);
        QCOMPARE(ops[i].width, g::contentWidth);
        QCOMPARE(ops[i].alignment, Qt::AlignHCenter);
        QCOMPARE(ops[i].lineCount, 1);
        // Centred by the paragraph itself.
        QVERIFY(qAbs(ops[i].lines[0].center().x() - (6 + g::contentWidth / 2)) < 0.5);
    }
    QCOMPARE(ops[1].position.y(), ops[0].height + 6);
    QCOMPARE(ops[2].position.y(), ops[1].position.y() + ops[1].height + 6);
    // A rule runs from the margin to 6 before the right edge, then y moves by the gap.
    QCOMPARE(ops[3].kind, TicketOp::Kind::Rule);
    QCOMPARE(ops[3].position, QPointF(6, ops[2].position.y() + ops[2].height + 6));
    // The right edge lies at 639.37, and 639.37 - 6 = 633.37. This is also where the content width
    // ends, counted from the margin.
    QVERIFY(qAbs(ops[3].position.x() + ops[3].width - 633.3700787401575) < tolerance);

    // Two-text rows: the left text at the margin, the right one ending at 596.0016; y moves by
    // the height of the taller text (a line of Cairo at 20 px is 38 high, more than its size)
    // and the gap.
    const double row1 = ops[3].position.y() + 6;
    for (int i : {4, 6})
        QCOMPARE(ops[i].position.x(), 6.0);
    for (int i : {5, 7})
        QVERIFY(qAbs(ops[i].position.x() + ops[i].width - 596.0015748031497) < tolerance);
    QCOMPARE(ops[4].position.y(), row1);
    QCOMPARE(ops[5].position.y(), row1);
    QCOMPARE(ops[4].height, 38.0);
    QCOMPARE(ops[5].height, 38.0);
    QCOMPARE(ops[6].position.y(), row1 + 38 + 6);
    QVERIFY(!ops[4].bold);
    // Measured at their own width: one line each.
    QCOMPARE(ops[7].lineCount, 1);
    // The right-hand text's box is only as wide as its line; that is how it can end at 596.0016
    // while its start varies with the text.
    QVERIFY(qAbs(ops[7].width - ops[7].lines[0].width()) < tolerance);
    // An extra gap, then the rule.
    QCOMPARE(ops[8].position.y(), row1 + 44 + 44 + 6);

    // The table: columns at 6, 100.1055, 351.0535 and 445.1591; prices and totals end at their
    // column's right edge.
    const double columns[4] = {6, 100.10551181102362, 351.0535433070866, 445.15905511811025};
    // Ops 9 to 20 are three rows of four cells: cell (row, col) is op 9 + row * 4 + col, so the
    // price of the first sales line is 9 + 4 + 2 = 15. Row 0 holds the titles, the only bold row.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const TicketOp &cell = ops[9 + row * 4 + col];
            QVERIFY2(qAbs(cell.position.x() - columns[col]) < tolerance, qPrintable(cell.text));
            QCOMPARE(cell.width, g::columnWidths[col]);
            QCOMPARE(cell.position.y(), ops[9 + row * 4].position.y());
            QCOMPARE(cell.bold, row == 0);
        }
    }
    // Both cells are from the Water line. The price column ends where the total column starts,
    // hence the same 445.159 as a right edge here and as a left edge above.
    const TicketOp *price = &ops[15];
    const TicketOp *total = &ops[16];
    QCOMPARE(price->text, QString("3.50"));
    QCOMPARE(total->text, QString("10.50"));
    QVERIFY(qAbs(price->lines[0].right() - 445.15905511811025) < 0.5);
    QVERIFY(qAbs(total->lines[0].right() - (445.15905511811025 + g::columnWidths[3])) < 0.5);
    // Start-aligned cells begin at their column.
    QVERIFY(qAbs(ops[13].lines[0].left() - 6) < 0.5);
    // Each table row is as tall as its tallest cell.
    QCOMPARE(ops[13].position.y(), ops[9].position.y() + ops[9].height + 6);

    // The tax and total row: sizes 20 and 25, bold; y moves by the height of the total (47 at
    // 25 px), the gap, an extra gap, then the rule.
    const TicketOp *tax = findText(layout, "Tax (" + iso("12.5") + "%): " + iso("0.13"));
    const TicketOp *sum = findText(layout, "Total  " + iso("12.00 Dhs"));
    QVERIFY(tax && sum);
    QCOMPARE(tax->fontSize, 20);
    QCOMPARE(sum->fontSize, 25);
    QVERIFY(tax->bold && sum->bold);
    QCOMPARE(sum->height, 47.0);
    QCOMPARE(ops[24].position.y(), tax->position.y() + 47 + 6 + 6);
    QCOMPARE(ops[25].position.y(), ops[24].position.y() + 6);
    // The height includes a gap below the last line; this keeps the bottom pixel row white, which
    // other tests check.
    QCOMPARE(layout.height, ops[25].position.y() + ops[25].height + 6);
}

void TestTicket::rowsKeepClearOfRulesAndEachOther_data()
{
    QTest::addColumn<QString>("language");
    // Scripts differ in how far their glyphs reach above and below the line, so each language can
    // break the spacing on its own.
    for (const char *code : {"en", "ar", "es", "fr", "tr", "ur", "zh", "hi", "pt"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestTicket::rowsKeepClearOfRulesAndEachOther()
{
    // Between the ink of each row and the next, rules included, the painted ticket has at least
    // one row of white paper.
    QFETCH(QString, language);
    useLanguage(language);
    TicketInput in = referenceSale(language);
    // The logo and the long product name bring in the two kinds of row the reference sale lacks:
    // an image and a cell wrapped over two lines.
    in.logoPath = logoFile(folder_->path(), 2000, 400);
    in.lines.append({"Extra virgin olive oil from the hills of the north, cold pressed, one litre", 1, 7.25});
    const TicketLayout layout = layoutTicket(in);
    QVERIFY(layout.error.isEmpty());
    const QImage ticket = paintTicket(layout);
    const QList<PaintedRow> rows = paintedRows(layout);
    // Logo, three lines, rule, two rows, rule, titles, three sales lines, rule, total, rule, thanks.
    QCOMPARE(rows.size(), 16);
    // The logo starts at y 6, so the very first pixel row is paper.
    QVERIFY(blankRow(ticket, 0));
    QVERIFY(blankRow(ticket, ticket.height() - 1));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PaintedRow &row = rows[i];
        // A row without ink would have no extent to compare, and the gap check below would mean
        // nothing for it.
        QVERIFY2(row.inkTop >= 0, qPrintable(row.name));
        if (i == 0)
            continue;
        const PaintedRow &above = rows[i - 1];
        int paper = -1;
        // Looks in the whole ticket for the first white row strictly between the two inks. Ink at
        // 10-20 and 22-30 passes if row 21 is blank; ink at 10-20 and 21-30 leaves no row to try,
        // and overlapping ink leaves none either, so both fail.
        for (int y = above.inkBottom + 1; y < row.inkTop && paper < 0; ++y)
            paper = blankRow(ticket, y) ? y : -1;
        QVERIFY2(paper >= 0, qPrintable(QStringLiteral("\"%1\" (ink %2-%3) touches \"%4\" (ink %5-%6)")
                                            .arg(above.name).arg(above.inkTop).arg(above.inkBottom)
                                            .arg(row.name).arg(row.inkTop).arg(row.inkBottom)));
    }
}

void TestTicket::rightToLeftOnlyOnCentredLines_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << "ar";
    QTest::newRow("en") << "en";
    QTest::newRow("ur keeps left to right") << "ur";
}

// The direction is set per op. In Arabic only the centred lines are right to left: shop name,
// address, extra line and thanks, which makes the 4 counted at the end. Table cells and two-text
// rows stay left to right even in Arabic, and Urdu does so throughout.
void TestTicket::rightToLeftOnlyOnCentredLines()
{
    QFETCH(QString, language);
    useLanguage(language);
    const TicketLayout layout = layoutTicket(referenceSale(language));
    int rightToLeft = 0;
    for (const TicketOp &op : layout.ops) {
        if (op.kind != TicketOp::Kind::Text)
            continue;
        const bool centred = op.alignment == Qt::AlignHCenter;
        QCOMPARE(op.rightToLeft, centred && language == "ar");
        rightToLeft += op.rightToLeft ? 1 : 0;
    }
    QCOMPARE(rightToLeft, language == "ar" ? 4 : 0);
}

// The receipt as read: an address that starts with its house number keeps "1 Main St" beside
// its label, and the total keeps its amount and currency together, in Arabic (the centred lines
// right to left: the label at the right) and in Urdu (left to right: the label at the left).
void TestTicket::typedTextsKeepTheirOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("addressLabel");
    QTest::addColumn<QString>("totalLabel");
    QTest::newRow("ar") << "ar" << QString::fromUtf8("العنوان") << QString::fromUtf8("الإجمالي");
    QTest::newRow("ur") << "ur" << QString::fromUtf8("پتہ") << QString::fromUtf8("کل");
}

// Checks where glyphs land, not the string, since mixed-direction text can be stored correctly and
// still be drawn in the wrong order.
void TestTicket::typedTextsKeepTheirOrder()
{
    QFETCH(QString, language);
    QFETCH(QString, addressLabel);
    QFETCH(QString, totalLabel);
    useLanguage(language);
    TicketInput in = referenceSale(language);
    // A number right after a right-to-left label is the hard case: without isolation the
    // bidirectional rules can draw the "1" apart from "Main St".
    in.address = "1 Main St";
    in.subtotal = 4;
    in.taxAmount = 0.5;
    in.lines = {{QString::fromUtf8("قهوة 500"), 1, 4}};
    const TicketLayout layout = layoutTicket(in);
    const bool ar = language == "ar";
    QString why;

    const TicketOp *address = findText(layout, addressLabel + " : " + iso("1 Main St"));
    QVERIFY(address);
    QCOMPARE(address->rightToLeft, ar);
    // Listed as seen from left to right. In Arabic the line starts at the right, so the label
    // comes last, while the address itself still reads "1 Main St".
    const QStringList addressOrder = ar ? QStringList{"1", "Main", "St", addressLabel}
                                        : QStringList{addressLabel, "1", "Main", "St"};
    QVERIFY2(leftToRight(*address, addressOrder, &why), qPrintable(why));

    const TicketOp *total = findText(layout, totalLabel + "  " + iso("4.00 Dhs"));
    QVERIFY(total);
    // The same order is expected in both languages, because the total is not a centred line and so
    // is laid out left to right in Arabic as well.
    QVERIFY2(leftToRight(*total, {totalLabel, "4.00", "Dhs"}, &why), qPrintable(why));
    const QString taxText = translated("Tax") + " (" + iso("12.5") + "%): " + iso("0.50");
    const TicketOp *tax = findText(layout, taxText);
    QVERIFY(tax);
    QVERIFY2(leftToRight(*tax, {translated("Tax"), "12.5", "0.50"}, &why), qPrintable(why));

    // A product named in Arabic with a number keeps its own order: the number at its left.
    const TicketOp *product = findText(layout, iso(QString::fromUtf8("قهوة 500")));
    QVERIFY(product);
    QVERIFY2(leftToRight(*product, {"500", QString::fromUtf8("قهوة")}, &why), qPrintable(why));
}

void TestTicket::paymentText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 pending") << 0 << "Payment method : Not paid";
    QTest::newRow("1 cash") << 1 << "Payment method : Paid in cash";
    QTest::newRow("2 card") << 2 << "Payment method : Paid by card";
    QTest::newRow("3 return") << 3 << "Payment method : Change returned";
    // A code outside 0 to 3 keeps the label and leaves the method empty; the ticket is still made.
    QTest::newRow("7 unknown") << 7 << "Payment method : ";
}

void TestTicket::paymentText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    TicketInput in = referenceSale("en");
    in.paymentType = code;
    // Op 7 is the right-hand text of the second two-text row; the index holds because this sale
    // has no logo.
    QCOMPARE(layoutTicket(in).ops[7].text, text);
}

// A cut name keeps its full wording in `text`, which is why findText() can still look it up;
// `drawnText` is the part that fits on the two lines.
void TestTicket::longNameIsCutAfterTwoLines()
{
    TicketInput in = referenceSale("en");
    const QString name = "Extra virgin olive oil from the hills of the north, cold pressed, bottle of one litre";
    in.lines = {{name, 2, 10.0}};
    const TicketLayout layout = layoutTicket(in);
    const TicketOp *cell = findText(layout, iso(name));
    QVERIFY(cell);
    QCOMPARE(cell->lineCount, 2);
    QVERIFY(cell->drawnText.size() < name.size());
    // Compared with the isolated name, as that is the text the cell was laid out from.
    QVERIFY(iso(name).startsWith(cell->drawnText));
    for (const QRectF &line : cell->lines)
        QVERIFY(line.width() <= g::columnWidths[1] + tolerance);
    // The row is as tall as the two lines, taller than its one-line neighbours.
    const TicketOp *quantity = findText(layout, "2");
    QVERIFY(quantity && cell->height > quantity->height * 1.5);
    // Finds the cell's index by address. This works because findText() returns a pointer into this
    // very list, and the const layout keeps the list from being copied on access.
    int index = -1;
    for (int i = 0; i < layout.ops.size(); ++i) {
        if (&layout.ops[i] == cell)
            index = i;
    }
    // Two places after the name comes the line total, 2 x 10.00 = 20.00, and then the rule, placed
    // by the height of the two-line cell.
    QCOMPARE(layout.ops[index + 2].text, QString("20.00"));
    QCOMPARE(layout.ops[index + 3].kind, TicketOp::Kind::Rule);
    QCOMPARE(layout.ops[index + 3].position.y(), cell->position.y() + cell->height + 6);
}

// With no sales lines the titles are followed directly by the rule. mid(9) skips the ops before
// the titles, which do not depend on the cart.
void TestTicket::emptyCart()
{
    TicketInput in = referenceSale("en");
    in.lines.clear();
    const QStringList t = texts(layoutTicket(in));
    QCOMPARE(t.mid(9), (QStringList{"Quantity", "Product", "Price", "Total", "--", "Tax (" + iso("12.5") + "%): " + iso("0.13"),
                                    "Total  " + iso("12.00 Dhs"), "--", QString::fromUtf8("Thank you very much \U0001F60A")}));
}

// An invalid size means that no logo is drawn. 2000x400 shrinks by four to 100 high, 300x80 is not
// enlarged, and 1000x50 is held by the content width: 627.37 x 31.37, drawn as 627x31. x centres
// the logo on the 639.37 page: (639.37 - 500) / 2 = 69.685.
void TestTicket::logo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<double>("x");
    QTest::newRow("2000x400 shrinks to 500x100") << "2000x400" << QSize(500, 100) << 69.68503937007875;
    QTest::newRow("300x80 unchanged") << "300x80" << QSize(300, 80) << 169.68503937007875;
    QTest::newRow("1000x50 fits the width") << "1000x50" << QSize(627, 31) << 6.185039370078744;
    QTest::newRow("missing file") << "missing" << QSize() << 0.0;
    QTest::newRow("not an image") << "text" << QSize() << 0.0;
}

void TestTicket::logo()
{
    QFETCH(QString, kind);
    QFETCH(QSize, drawn);
    QFETCH(double, x);
    TicketInput in = referenceSale("en");
    if (kind == "missing") {
        in.logoPath = folder_->file("nothing.png");
    } else if (kind == "text") {
        in.logoPath = folder_->file("notes.png");
        QVERIFY(writeBytes(in.logoPath, "not a picture"));
    } else {
        const QStringList size = kind.split('x');
        in.logoPath = logoFile(folder_->path(), size[0].toInt(), size[1].toInt());
    }
    const TicketLayout layout = layoutTicket(in);
    QVERIFY(layout.error.isEmpty());
    // A missing file or one that is no image is not an error: the logo is left out and the shop
    // name moves up to y 0.
    if (!drawn.isValid()) {
        QCOMPARE(layout.ops.first().kind, TicketOp::Kind::Text);
        QCOMPARE(layout.ops.first().position.y(), 0.0);
        return;
    }
    const TicketOp &image = layout.ops.first();
    QCOMPARE(image.kind, TicketOp::Kind::Image);
    QCOMPARE(image.image.size(), drawn);
    QVERIFY(qAbs(image.position.x() - x) < tolerance);
    QCOMPARE(image.position.y(), 6.0);
    // A gap of 6 above the logo and one below it: for a logo 100 high the shop name starts at 112.
    QCOMPARE(layout.ops[1].position.y(), drawn.height() + 12.0);
}

void TestTicket::unreadableLogoGivesNoTicket()
{
    // There, but nothing can be read from it.
    TicketInput in = referenceSale("en");
    in.logoPath = folder_->file("logo.png");
    // Makes a folder under the logo's name, so the path exists but cannot be read as a file.
    // Unlike a missing file or one with other content, this must stop the ticket.
    QVERIFY(QDir().mkpath(in.logoPath));
    QVERIFY(!layoutTicket(in).error.isEmpty());
    const TicketFile file = renderTicket(in, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    QVERIFY(file.path.isEmpty());
    QVERIFY(!file.error.isEmpty());
    // The error must also keep renderTicket() from leaving a file under the name this clock gives.
    QVERIFY(!QFile::exists(folders::appDocuments("tickets") + "/ticket_20240305_140709.png"));
}

// The time is passed in, not read from the system, so the file name is known beforehand: ticket_
// then date and time down to the second.
void TestTicket::pngIsWrittenOnTheClock()
{
    const QDateTime clock(QDate(2024, 12, 31), QTime(23, 59, 58));
    const TicketInput in = referenceSale("en");
    const TicketFile file = renderTicket(in, clock);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.path, folder_->path() + "/Documents/tolvane/tickets/ticket_20241231_235958.png");
    QImage image(file.path);
    QVERIFY(!image.isNull());
    // Whole pixels: the page width of 639.37 and the layout's height are both cut down to an
    // integer.
    QCOMPARE(image.width(), 639);
    QCOMPARE(image.height(), int(layoutTicket(in).height));
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(638, image.height() - 1), qRgb(255, 255, 255));

    // A second ticket in the same second replaces the first.
    TicketInput other = in;
    // One more sales line makes the second ticket taller, so the height read back from the shared
    // path tells which of the two is stored there.
    other.lines.append({"Milk", 2, 0.99});
    const TicketFile second = renderTicket(other, clock);
    QCOMPARE(second.path, file.path);
    QCOMPARE(QImage(file.path).height(), int(layoutTicket(other).height));
    QCOMPARE(QDir(folders::appDocuments("tickets")).entryList(QDir::Files).size(), 1);
}

// Forty lines make a ticket far taller than the others, to show that the paper is filled white
// over its full height.
void TestTicket::tallTicketIsWhiteToTheBottom()
{
    TicketInput in = referenceSale("en");
    in.lines.clear();
    for (int i = 0; i < 40; ++i)
        in.lines.append({QStringLiteral("Item %1").arg(i), i + 1, 1.25});
    const TicketFile file = renderTicket(in, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QVERIFY(file.error.isEmpty());
    const QImage image(file.path);
    QVERIFY(image.height() > 1000);
    // The margins, top to bottom, are paper.
    for (int y = 0; y < image.height(); ++y) {
        // Columns 0 and 638 lie outside the margins, where nothing is drawn, so any other colour
        // there is unpainted background.
        QCOMPARE(image.pixel(0, y), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(638, y), qRgb(255, 255, 255));
    }
    QCOMPARE(image.pixel(320, image.height() - 1), qRgb(255, 255, 255));
}

void TestTicket::emojiIsDrawn()
{
    // Cairo has no emoji: the fallback font draws it, in colour.
    QVERIFY(!QRawFont::fromFont(QFont("Cairo")).supportsCharacter(0x1F60A));
    const TicketLayout layout = layoutTicket(referenceSale("en"));
    const TicketOp &thanks = layout.ops.last();
    const QImage image = paintTicket(layout);
    // A line's rectangle is in ticket coordinates, so it can be used directly to address pixels of
    // the painted image.
    const QRectF line = thanks.lines[0];
    // The emoji is the last glyph of the line: look at its right end.
    int coloured = 0;
    // Only the last 24 pixels of the line are searched. Grey and black ink have equal red and
    // blue, so the letters and their smoothed edges do not count; a yellow pixel with red 250 and
    // blue 60 differs by 190 and does. Over 20 such pixels are needed, so a stray one is not
    // enough.
    for (int y = int(line.top()); y < int(line.bottom()) && y < image.height(); ++y) {
        for (int x = int(line.right()) - 24; x < int(line.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            coloured += (qAbs(c.red() - c.blue()) > 60) ? 1 : 0;
        }
    }
    QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));
}

void TestTicket::failedWriteIsReported_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("tickets folder is a file") << "folder";
    QTest::newRow("ticket name taken by a folder") << "name";
}

// Blocks the write in two ways: a plain file where the tickets folder belongs, or a folder under
// the ticket's own name. Either way the caller must get an empty path and an error text.
void TestTicket::failedWriteIsReported()
{
    QFETCH(QString, obstacle);
    const QDateTime clock(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString tickets = folders::appDocuments("tickets");
    // Creates only the parent: the "folder" case needs the name of the tickets folder itself free
    // for its plain file.
    QVERIFY(QDir().mkpath(QFileInfo(tickets).path()));
    if (obstacle == "folder")
        QVERIFY(writeBytes(tickets, "in the way"));
    else
        QVERIFY(QDir().mkpath(ticketFilePath(clock)));
    const TicketFile file = renderTicket(referenceSale("en"), clock);
    QVERIFY(file.path.isEmpty());
    QVERIFY(!file.error.isEmpty());
    // The failed write must not have removed or replaced the folder that was in its way.
    if (obstacle == "name")
        QVERIFY(QFileInfo(ticketFilePath(clock)).isDir());
}

// Rendering is checked on every run; only the copying depends on the environment variable.
void TestTicket::lookAtTickets()
{
    const QString out = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    const QString logo = logoFile(folder_->path(), 2000, 400);
    for (const QString language : {"en", "ar", "ur"}) {
        useLanguage(language);
        TicketInput in = referenceSale(language);
        in.logoPath = logo;
        in.address = "1 Main St";
        in.lines.append({"Extra virgin olive oil from the hills of the north, cold pressed, one litre", 1, 7.25});
        // The seconds 1, 2 and 3 give the three tickets different file names; with one time for
        // all, each would replace the one before.
        const TicketFile file = renderTicket(in, QDateTime(QDate(2024, 3, 5), QTime(14, 7, language == "en" ? 1 : language == "ar" ? 2 : 3)));
        QVERIFY(file.error.isEmpty());
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            const QString target = QDir(out).filePath("ticket_" + language + ".png");
            // QFile::copy() does not overwrite, so a picture from an earlier run has to go first.
            QFile::remove(target);
            QVERIFY(QFile::copy(file.path, target));
        }
    }
}

// Provides main() and creates the application object before initTestCase(), which needs it for the
// translator and the fonts. The moc output is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(TestTicket)
#include "tst_ticket.moc"
