/*
 * Builds the shop's PDF documents from records handed in and returns each as bytes. The build
 * functions go the same way: they make table cells row by row, set tables, heads and footers into
 * sections, and save the Document. Where `ordered` is used, it has to be applied once to each row,
 * titles included, or headings and columns part. The category and product lists share listFlow and
 * a picture cache that lives for one build. Row pictures that cannot be had fall back to a
 * placeholder, whereas a missing or undecodable logo ends the build with a DocumentError.
 */
#include "pdf/documentbuilders.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"

#include <QFile>
#include <QHash>
#include <QImage>

#include <algorithm>

namespace tolvane {

using namespace pdf;

namespace {

// Row pictures are 40 points wide; more pixels than this only make the file bigger.
constexpr int rowImagePixels = 160;
// The longest side a logo keeps, in pixels; it is scaled down before it goes into the document.
constexpr int logoPixels = 1200;

// The tables' many fixed keys, looked up through translated().
QString tr(const char *key)
{
    // Keys are read as Latin-1, so a key with other characters would not match its entry.
    return translated(QString::fromLatin1(key));
}

Direction directionOf(bool rightToLeft)
{
    return rightToLeft ? Direction::rtl : Direction::ltr;
}

TextStyle style(double size, Direction direction, bool bold = false, Align align = Align::start)
{
    TextStyle s;
    s.size = size;
    s.direction = direction;
    s.bold = bold;
    s.align = align;
    return s;
}

// A table cell: the text at `place` inside the cell, with `padding` all round.
ItemPtr cell(const QString &content, const TextStyle &textStyle, Align place, double padding)
{
    ItemPtr item = aligned(text(content, textStyle), place);
    // The padding goes round the aligned item, so the text is placed within what the padding
    // leaves. Zero adds no wrapper at all.
    return padding > 0 ? padded(item, QMarginsF(padding, padding, padding, padding)) : item;
}

ItemPtr centredCell(const QString &content, const TextStyle &textStyle, double padding = 0)
{
    // Replaces the alignment of the given style: the lines are centred within the text, and the
    // text within the cell.
    TextStyle s = textStyle;
    s.align = Align::center;
    return cell(content, s, Align::center, padding);
}

// Under the Arabic locale the first logical column stands at the right edge.
Cells ordered(Cells cells, const DocumentLanguage &language)
{
    // ID, image, name becomes name, image, ID. A second call on the same row would turn it back,
    // so each row passes through here exactly once, either in its builder or in listFlow.
    if (language.arabicLocale)
        std::reverse(cells.begin(), cells.end());
    return cells;
}

QImage shrunk(QImage image, int pixels)
{
    // Only ever makes an image smaller, keeping its proportions: with a limit of 1200, 2400 x 600
    // becomes 1200 x 300, and 300 x 200 is returned as it came.
    if (image.width() > pixels || image.height() > pixels)
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage decodedLogo(const QString &path)
{
    // A missing or unreadable file already throws in loadLogoBytes; the null test below catches
    // bytes that were read but are no image.
    const QImage logo = QImage::fromData(loadLogoBytes(path));
    if (logo.isNull())
        throw DocumentError(QStringLiteral("The logo cannot be read as an image: ") + path);
    return shrunk(logo, logoPixels);
}

// The pictures of category and product rows: the placeholder for the placeholder's path, the
// marker "noimage", and any file that cannot be read or decoded. Decoded once per path.
class RowImages
{
public:
    // Loads the placeholder up front, so a resource that cannot be opened throws before any row is
    // made.
    RowImages() : placeholder_(shrunk(QImage::fromData(loadPlaceholderImageBytes()), rowImagePixels)) {}

    ItemPtr cellFor(const QString &path)
    {
        // With 2 points on each side, the 40 point picture takes up 44 points of its column.
        return padded(image(pictureFor(path), 40, 40), QMarginsF(2, 2, 2, 2));
    }

private:
    QImage pictureFor(const QString &path)
    {
        if (path == placeholderImagePath || path == QLatin1String("noimage") || path.isEmpty())
            return placeholder_;
        // A hit may also be the placeholder, stored for a path that failed before.
        auto found = cache_.constFind(path);
        if (found != cache_.constEnd())
            return *found;
        QImage picture;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            picture = QImage::fromData(file.readAll());
        // Failures are stored as well, so a broken file named by a hundred rows is tried once. The
        // cache ends with the build, and a picture repaired on disk shows in the next document.
        picture = picture.isNull() ? placeholder_ : shrunk(picture, rowImagePixels);
        cache_.insert(path, picture);
        return picture;
    }

    QImage placeholder_;
    QHash<QString, QImage> cache_;
};

QByteArray saved(const Document &document)
{
    return document.save();
}

QString whole(qint64 value)
{
    return QString::number(value);
}

} // namespace

QByteArray loadPlaceholderImageBytes()
{
    // The ":/" prefix makes this a path in the program's Qt resources, so no file on the disk can
    // take the placeholder's place.
    QFile file(QStringLiteral(":/") + placeholderImagePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("El archivo no existe en la ruta: ") + placeholderImagePath);
    return file.readAll();
}

QByteArray loadLogoBytes(const QString &path)
{
    // Has to come before the file test: the placeholder is a resource, and its path without the
    // prefix would be looked up on the disk.
    if (path == placeholderImagePath)
        return loadPlaceholderImageBytes();
    QFile file(path);
    // An empty path counts as missing. A file that exists but does not open gets a message of its
    // own below.
    if (path.isEmpty() || !file.exists())
        throw DocumentError(QStringLiteral("El archivo no existe en la ruta: ") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("The file cannot be read: ") + path);
    return file.readAll();
}

QString pageNumberText(int page, int count)
{
    // Fixed Spanish text that does not pass through translated(), such as "Página 2 de 5"; the
    // footers therefore set it left to right whatever the language.
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

ItemPtr pdfTextCell(const QString &content, const DocumentLanguage &language)
{
    return centredCell(content, style(12, directionOf(language.arabicLocale)));
}

// --- balance ---------------------------------------------------------------------------------

QByteArray buildBalancePdf(const QList<CashTransaction> &transactions, const DocumentLanguage &language)
{
    // Each build function here makes this call before it creates any item; a new one should keep
    // to that order.
    fontFamilies();
    const Direction dir = directionOf(language.arabicLocale);
    // Titles stand at the start of their cells: the right under the Arabic locale.
    const Align titlePlace = language.arabicLocale ? Align::end : Align::start;
    const TextStyle titleStyle = style(12, dir, true);
    std::vector<Cells> rows;
    Cells titles;
    for (const QString &title : {QStringLiteral("ID"), tr("date"), tr("description"), tr("income"), tr("outcome"), tr("rest")})
        titles.push_back(cell(title, titleStyle, titlePlace, 4));
    rows.push_back(ordered(titles, language));

    const TextStyle data = style(12, dir);
    for (const CashTransaction &t : transactions) {
        // An amount fills either the income or the outcome cell and leaves the other empty. The
        // empty cell still has to be there: six cells match the six titles, and dropping one would
        // shift the balance under the wrong heading.
        rows.push_back(ordered({
            centredCell(whole(t.id), data, 4),
            centredCell(formatDate(t.date, QStringLiteral("dd-MM-yy")), data, 4),
            centredCell(isolated(t.description), data, 4),
            centredCell(t.isIncome ? fixed2(t.amount) : QString(), data, 4),
            centredCell(t.isIncome ? QString() : fixed2(t.amount), data, 4),
            centredCell(fixed2(t.balance), data, 4),
        }, language));
    }

    Section section;
    section.margin = 10;
    section.flow = {aligned(text(tr("balance"), style(20, dir, false, Align::center)), Align::center), vgap(20),
                    table(std::move(rows))};
    Document document;
    document.addSection(std::move(section));
    return saved(document);
}

// --- category and product lists --------------------------------------------------------------

namespace {

// What sets the category list's head apart from the product list's: its title, and how the row
// with logo and shop name is spread.
struct ListHead
{
    QString title;
    Spread spread;
};

// Takes titles and rows in logical order and turns them itself, so callers must not pass them
// through `ordered` first. The rows are taken by value because their cells are moved out into the
// tables.
std::vector<ItemPtr> listFlow(const ShopTexts &shop, const DocumentLanguage &language, const ListHead &head,
                              const Cells &titles, std::vector<Cells> rows)
{
    const Direction dir = directionOf(language.arabicLocale);
    std::vector<ItemPtr> flow;
    flow.push_back(row({image(decodedLogo(shop.logoPath), 0, 50), hgap(20), text(isolated(shop.businessName), style(20, dir, true)),
                        hgap(20), text(head.title, style(16, dir, true))},
                       head.spread));
    flow.push_back(vgap(20));
    const Cells orderedTitles = ordered(titles, language);
    // Each run of 20 rows is a table of its own under a repeated title row: 45 rows start runs at
    // 0, 20 and 40, the last with 5 rows. Without rows the loop does not run, and the document has
    // its head but no table.
    for (qsizetype first = 0; first < qsizetype(rows.size()); first += 20) {
        if (first > 0)
            flow.push_back(vgap(20));
        std::vector<Cells> run{orderedTitles};
        // Keeps the last run within the rows: for 45 rows and first = 40 it gives 45, not 60.
        const qsizetype last = std::min<qsizetype>(first + 20, qsizetype(rows.size()));
        for (qsizetype i = first; i < last; ++i)
            run.push_back(ordered(std::move(rows[size_t(i)]), language));
        flow.push_back(table(std::move(run)));
    }
    return flow;
}

// The frame of the category, product and purchases lists: one section without header or footer,
// hence without page numbers.
QByteArray oneSection(std::vector<ItemPtr> flow)
{
    Section section;
    section.margin = 10;
    section.flow = std::move(flow);
    Document document;
    document.addSection(std::move(section));
    return saved(document);
}

} // namespace

QByteArray buildCategoryListPdf(const QList<Category> &categories, const ShopTexts &shop,
                                const DocumentLanguage &language)
{
    fontFamilies();
    // One cache for the whole list, so categories sharing a picture file decode it once.
    RowImages images;
    const TextStyle data = style(12, directionOf(language.arabicLocale));
    Cells titles;
    for (const QString &title : {QStringLiteral("ID"), tr("image"), tr("name"), tr("created_at")})
        titles.push_back(pdfTextCell(title, language));
    std::vector<Cells> rows;
    rows.reserve(size_t(categories.size()));
    for (const Category &c : categories) {
        // Cells in the order of the titles above; listFlow turns both for the Arabic locale.
        rows.push_back({centredCell(whole(c.id), data), images.cellFor(c.image), centredCell(isolated(c.name), data),
                        centredCell(isolated(formatDate(c.timestamp.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))),
                                    data)});
    }
    return oneSection(listFlow(shop, language, {tr("categories"), Spread::center}, titles, std::move(rows)));
}

QByteArray buildProductsListPdf(const QList<ProductListItem> &products, const ShopTexts &shop,
                                const DocumentLanguage &language)
{
    fontFamilies();
    RowImages images;
    const TextStyle data = style(12, directionOf(language.arabicLocale));
    // The ID column alone is set with no direction of its own; the other text columns follow the
    // locale.
    const TextStyle idStyle = style(12, Direction::none);
    Cells titles;
    for (const QString &title : {QStringLiteral("ID"), tr("image"), tr("name"), tr("category"), tr("initial"),
                                 tr("purchased"), tr("sold"), tr("Stock")})
        titles.push_back(pdfTextCell(title, language));
    std::vector<Cells> rows;
    rows.reserve(size_t(products.size()));
    for (const ProductListItem &p : products) {
        // A product without a name gets an empty cell.
        QString name = p.name.value_or(QString());
        // A name of 20 characters stays whole; one of 21 becomes its first 20 and "...". The cut
        // is made before isolated(), so it cannot take away anything isolated() puts round the
        // text.
        if (name.size() > 20)
            name = name.left(20) + QStringLiteral("...");
        // Missing purchased, sold and stock figures print as 0, not as empty cells.
        rows.push_back({centredCell(whole(p.id), idStyle), images.cellFor(p.image), centredCell(isolated(name), data),
                        centredCell(isolated(p.categoryName), data), centredCell(whole(p.initQty), data),
                        centredCell(whole(p.purchased.value_or(0)), data), centredCell(whole(p.sold.value_or(0)), data),
                        centredCell(whole(p.stock.value_or(0)), data)});
    }
    return oneSection(listFlow(shop, language, {tr("products"), Spread::start}, titles, std::move(rows)));
}

// --- purchases and sales lists ---------------------------------------------------------------

QByteArray buildPurchasesListPdf(const QList<PurchaseListItem> &purchases, const DocumentLanguage &language)
{
    fontFamilies();
    const Direction dir = directionOf(language.arabicLocale);
    const TextStyle titleStyle = style(10, dir, true);
    const TextStyle data = style(10, dir);
    std::vector<Cells> rows;
    Cells titles;
    for (const QString &title : {QStringLiteral("ID"), tr("invoice"), tr("provider"), tr("product"), tr("quantity"),
                                 tr("price"), tr("total"), tr("paid")})
        titles.push_back(centredCell(title, titleStyle, 4));
    rows.push_back(ordered(titles, language));
    for (const PurchaseListItem &p : purchases) {
        // A missing provider, product or total leaves its cell empty, so the row keeps its eight
        // cells. Any payment code other than Pending prints as paid.
        rows.push_back(ordered({
            centredCell(whole(p.id), data, 4),
            centredCell(isolated(p.invoice), data, 4),
            centredCell(isolated(p.providerName.value_or(QString())), data, 4),
            centredCell(isolated(p.productName.value_or(QString())), data, 4),
            centredCell(whole(p.qty), data, 4),
            centredCell(plainNumber(p.price), data, 4),
            centredCell(p.total ? plainMoney(*p.total) : QString(), data, 4),
            centredCell(p.paid != PaymentCode::Pending ? tr("paid") : tr("pending"), data, 4),
        }, language));
    }
    // The title stands at the left edge whatever the language.
    return oneSection({aligned(text(tr("purchases_list"), style(18, dir)), Align::start), vgap(11), table(std::move(rows))});
}

QByteArray buildSalesListPdf(const QList<SaleListItem> &sales, const ShopTexts &shop, const DocumentLanguage &language)
{
    fontFamilies();
    // The direction of the texts follows arabicSetting here, while `ordered` goes by arabicLocale;
    // the two are separate flags.
    const Direction dir = directionOf(language.arabicSetting);
    // Decoded once, outside the loop, and used again in the head of each section.
    const QImage logo = decodedLogo(shop.logoPath);
    const TextStyle data = style(10, dir);
    Cells titles;
    for (const QString &title : {tr("ID"), tr("invoice"), tr("client"), tr("product"), tr("quantity"), tr("price"),
                                 tr("total"), tr("paid")})
        titles.push_back(centredCell(title, data));
    // Turned once here; each run below starts with a copy of this finished row.
    titles = ordered(titles, language);
    const QString paidText = tr("Pagado");
    const QString pendingText = tr("pendiente");

    Document document;
    QList<QList<SaleListItem>> runs = chunkRows(sales, 29);
    // An empty list still gives a page: its head and the title row.
    if (runs.isEmpty())
        runs.append(QList<SaleListItem>{});
    // Each run becomes a section of its own and repeats the logo, the heading and the title row.
    // The footer is set on each section too.
    for (const QList<SaleListItem> &run : runs) {
        std::vector<Cells> rows{titles};
        for (const SaleListItem &s : run) {
            // A missing line total is worked out from the row: 3 pieces at 2.5 give 7.5. A stored
            // total is printed as it stands, even where it differs from that product.
            rows.push_back(ordered({
                centredCell(whole(s.id), data),
                centredCell(isolated(s.invoice), data),
                centredCell(isolated(s.clientName.value_or(QString())), data),
                centredCell(isolated(s.productName.value_or(QString())), data),
                centredCell(whole(s.qty), data),
                centredCell(plainNumber(s.price), data),
                centredCell(plainMoney(s.lineTotal.value_or(double(s.qty) * s.price)), data),
                centredCell(s.paid != PaymentCode::Pending ? paidText : pendingText, data),
            }, language));
        }
        Section section;
        section.margin = 10;
        // A function, not a finished item, because the page number and the page count arrive as
        // arguments. It captures nothing, so it does not depend on the run it was made in.
        section.footer = [](int page, int count) {
            return padded(aligned(text(pageNumberText(page, count), style(10, Direction::ltr)), Align::end),
                          QMarginsF(0, 10, 0, 0));
        };
        section.flow = {row({image(logo, 0, 80), hgap(20), text(isolated(shop.businessName), style(20, dir))}),
                        aligned(text(tr("sales_list"), style(18, dir, false, Align::center)), Align::center), vgap(10),
                        table(std::move(rows))};
        document.addSection(std::move(section));
    }
    return saved(document);
}

// --- invoices --------------------------------------------------------------------------------

QByteArray buildSaleInvoicePdf(const SaleInvoice &invoice, const ShopTexts &shop, const QString &currency,
                               const DocumentLanguage &language)
{
    fontFamilies();
    const Direction dir = directionOf(language.arabicSetting);
    const QImage logo = decodedLogo(shop.logoPath);
    const TextStyle body = style(12, dir);

    std::vector<Cells> rows;
    Cells titles;
    for (const QString &title : {tr("quantity"), tr("product"), tr("price"), tr("total")})
        titles.push_back(centredCell(title, body, 8));
    rows.push_back(ordered(titles, language));
    for (const SaleInvoiceLine &line : invoice.lines) {
        rows.push_back(ordered({centredCell(whole(line.quantity), body, 8), centredCell(isolated(line.productName), body, 8),
                                centredCell(plainNumber(line.price), body, 8), centredCell(plainMoney(line.total), body, 8)},
                               language));
    }

    const QString client = tr("client");
    // The side for both the client's frame and the lines in it: the end under arabicSetting,
    // otherwise the start.
    const Align clientSide = language.arabicSetting ? Align::end : Align::start;
    // What the shop typed, and each amount with its currency, as runs of their own: in a right to
    // left line they keep their order and their place.
    const QString code = isolated(invoice.invoice);
    const QString date = formatDate(invoice.date, QStringLiteral("dd-MM-yy"));
    const QString businessName = isolated(shop.businessName);
    // Card sales are paid as well as cash ones.
    const bool paid = invoice.paid == PaymentCode::Cash || invoice.paid == PaymentCode::Card;
    // The currency is itself a key for translated(), so it is looked up before it joins the
    // amounts.
    const QString currencyText = translated(currency);
    const QString units = tr("units") + QStringLiteral("   ") + whole(invoice.units);
    const QString payment = QStringLiteral("  ") + (paid ? tr("paid") : tr("pending"));
    const QString tax = tr("tax") + QStringLiteral("   ") + isolated(fixed2(invoice.tax) + QStringLiteral("   ") + currencyText);
    const QString total =
        tr("total") + QStringLiteral(" ") + isolated(fixed2(invoice.subtotal) + QStringLiteral("  ") + currencyText);
    const QString clientName = isolated(invoice.clientName);
    const QString clientContact = isolated(invoice.clientContact);
    const QString address = isolated(shop.address);
    const QString extra = isolated(shop.extra);

    Section section;
    section.margin = 10;
    // Captures copies of the finished texts and the logo, so it does not matter when or how often
    // it is called. Both arguments are ignored: the head is the same on each page.
    section.header = [=](int, int) -> ItemPtr {
        BoxStyle frame;
        frame.border = QColor(0x9E, 0x9E, 0x9E);
        frame.borderWidth = 0.5;
        frame.radius = 10;
        frame.padding = 8;
        // A short client name still gets a frame 350 points wide; a longer one may widen it.
        frame.minWidth = 350;
        frame.contentAlign = clientSide;
        ItemPtr lines = column({text(client + QStringLiteral("  ") + clientName, body), vgap(5),
                                text(client + QStringLiteral("  ") + clientContact, body)},
                               clientSide);
        return column({row({image(logo, 150, 0), hgap(20), text(businessName, style(20, dir))}), vgap(10),
                       aligned(box(lines, frame), clientSide), vgap(5), vgap(10),
                       row({text(tr("invoice") + QStringLiteral("   ") + code, body),
                            text(tr("date") + QStringLiteral("   ") + date, body)},
                           Spread::between),
                       vgap(10)});
    };
    // Holds the totals as well as the page number, so they are part of the footer and not of the
    // flow after the table.
    section.footer = [=](int page, int count) -> ItemPtr {
        std::vector<ItemPtr> totals{text(units, body), text(payment, body), text(tax, body), text(total, style(15, dir))};
        // The totals stand in a row and not in a table, so `ordered` does not reach them; under
        // the Arabic locale units, payment, tax, total becomes total, tax, payment, units.
        if (language.arabicLocale)
            std::reverse(totals.begin(), totals.end());
        return column({divider(), row(totals, Spread::evenly), divider(),
                       wrap({text(address, style(10, dir, false, Align::center)), hgap(5),
                             text(extra, style(10, dir, false, Align::center))}),
                       text(pageNumberText(page, count), style(6, Direction::ltr))},
                      Align::center);
    };
    // Only the table flows from page to page; everything else on the invoice stands in the header
    // or the footer.
    section.flow = {table(std::move(rows))};
    Document document;
    document.addSection(std::move(section));
    return saved(document);
}

QByteArray buildPurchaseInvoicePdf(const PurchaseInvoice &invoice)
{
    fontFamilies();
    const QImage placeholder = QImage::fromData(loadPlaceholderImageBytes());
    // This invoice takes no language: its texts run left to right and its rows never pass through
    // `ordered`. The labels fetched with tr() are still translated.
    const TextStyle body = style(12, Direction::ltr);
    std::vector<Cells> rows;
    Cells titles;
    for (const char *title : {"Producto", "Cantidad", "Precio", "Total"})
        titles.push_back(centredCell(QString::fromUtf8(title), body, 8));
    rows.push_back(titles);
    for (const PurchaseInvoiceLine &line : invoice.lines) {
        // The line total is worked out here: 4 pieces at 2.25 give 9. The total under the table is
        // the invoice's own figure, not a sum of these.
        rows.push_back({centredCell(isolated(line.name), body, 8), centredCell(whole(line.quantity), body, 8),
                        centredCell(plainNumber(line.cost), body, 8),
                        centredCell(plainMoney(double(line.quantity) * line.cost), body, 8)});
    }
    const QString code = isolated(invoice.invoice);
    const QString date = formatDate(invoice.date, QStringLiteral("dd-MM-yy"));
    const QString payment = invoice.paid == PaymentCode::Cash ? tr("paid") : tr("pending");
    const QString provider = isolated(invoice.providerName);

    // 2 cm of page margin and 10 points of padding inside it. A long invoice continues on further
    // pages under the same head, so no line is lost.
    Section section;
    // In points: 2 / 2.54 * 72 = 56.69, and with the padding 66.69.
    section.margin = 56.69 + 10;
    section.header = [=](int, int) -> ItemPtr {
        return column({image(placeholder, 40, 40), text(tr("invoice"), style(15, Direction::ltr)), vgap(20),
                       row({text(QStringLiteral("Nº : ") + code, body), hgap(100), text(date, body)}), vgap(20),
                       row({text(payment, body), hgap(100), text(provider, body)}), vgap(20)},
                      Align::center);
    };
    // Units and total belong to the flow here, so they come once, after the last line of the
    // table, and not at the foot of each page as on a sale invoice.
    section.flow = {table(std::move(rows)), vgap(20),
                    row({text(tr("units") + QStringLiteral(" : ") + whole(invoice.units), body),
                         text(tr("total") + QStringLiteral(" : ") + plainMoney(invoice.total), style(15, Direction::ltr))},
                        Spread::between)};
    Document document;
    document.addSection(std::move(section));
    return saved(document);
}

} // namespace tolvane
