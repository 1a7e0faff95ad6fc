/*
 * Loads the active products with their category names and stock figures, then lets the page sort,
 * filter, open, delete and export them. The rows live in all_; lowered_ holds their search texts
 * at the same indices, and shown_ lists the indices that pass the filter. The table reads through
 * shown_ by way of tableSource_ and the paging model, while the grid reads all_ directly, so a
 * filter does not touch the grid. The models keep no rows of their own, so a change to these lists
 * has to come with a model reset.
 */
#include "catalogue/productscontroller.h"

#include "app/controls/ordering.h"
#include "app/core/apptranslations.h"
#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "catalogue/imagefiles.h"
#include "catalogue/productexport.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pdf/pdfdocuments.h"

#include <QDebug>

#include <algorithm>
#include <numeric>

namespace tolvane {

namespace {

// Total orders: an absent name first, then texts by code unit.
int compareText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // With one side absent the difference of the two flags decides: absent against present is 0 -
    // 1 = -1, present against absent is 1, and two absent names are equal.
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return QString::compare(*a, *b, Qt::CaseSensitive);
}

template<class T>
int compareValue(const T &a, const T &b)
{
    // Needs no more than operator< of T; two values neither of which is less count as equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The values index productColumns and name the cells in cellAt and headerData, so a new column
// needs a place here, in the array at the same position, and in the narrower layouts that should
// show it.
enum Column { IdColumn, ImageColumn, ProductColumn, CategoryColumn, CostColumn, PurchasedColumn, SoldColumn,
              StockColumn, MovementsColumn, RemoveColumn, ColumnCount };

// In the order of Column. The third field is the key handed to sortProductsBy; an empty one makes
// sortByColumn ignore the column.
const cell::Column productColumns[ColumnCount] = {
    {"ID", false, "id", 64},
    {"image", true, "", 64},
    {"product", true, "producto", 320},
    {"category", true, "categoria", 160},
    {"cost", true, "", 96},
    {"purchased", true, "", 96},
    {"sold", true, "", 96},
    {"stock", true, "stockActual", 80},
    {"product_movements", true, "", 72},
    {"remove", true, "", 72},
};

// These are private-use code points, so they draw as icons only in a font that assigns them.
const QString stockGlyph = QStringLiteral("\ue1a1");
const QString movementsGlyph = QStringLiteral("\ue8b5");
const QString removeGlyph = QStringLiteral("\ue872");
const QString lockGlyph = QStringLiteral("\ue897");

QVariantMap centred(const QVariant &text)
{
    return {{"kind", "text"}, {"text", text}, {"align", "center"}};
}

} // namespace

// --- table source ----------------------------------------------------------------------------

ProductsTableSource::ProductsTableSource(ProductsController &controller)
    : LayoutTableSource(ColumnCount, {{IdColumn, ImageColumn, ProductColumn, CostColumn, PurchasedColumn, SoldColumn,
                                       StockColumn, MovementsColumn, RemoveColumn},
                                      {ImageColumn, ProductColumn, StockColumn, MovementsColumn, RemoveColumn}})
    , controller_(controller)
{
}

int ProductsTableSource::rowCount(const QModelIndex &parent) const
{
    // Counts the filtered rows over all pages; the paging model on top cuts them into pages.
    return parent.isValid() ? 0 : controller_.shownCount();
}

QVariantMap ProductsTableSource::cellAt(int row, int wideColumn) const
{
    const ProductListItem *item = controller_.shownAt(row);
    // A row past the end of the filtered list gives an empty cell instead of a read outside the
    // list.
    if (!item)
        return {};
    const bool wide = controller_.tableWidthClass() == 2;
    switch (wideColumn) {
    // Whole numbers as texts: a number in QML may hold only 32 bits.
    case IdColumn: return centred(QString::number(item->id));
    case ImageColumn:
        return {{"kind", "image"}, {"image", images::displaySource(item->image)}, {"imageSize", wide ? 40 : 30},
                {"align", "center"}};
    case ProductColumn: {
        // A name longer than the limit comes back as two pieces. For a short one lines.value(1) is
        // an empty string, not an out-of-range read. The font shrinks for two lines, from 15 to
        // 12, or from 12 to 10 in the narrowest class.
        const QStringList lines = ProductsController::nameLines(item->name.value_or(QString()), controller_.nameLimit());
        const bool narrow = controller_.tableWidthClass() == 0;
        return {{"kind", "edit"}, {"text", lines.value(0)}, {"second", lines.value(1)},
                {"fontSize", lines.size() > 1 ? (narrow ? 10 : 12) : (narrow ? 12 : 15)}, {"action", "edit"}};
    }
    case CategoryColumn: return centred(item->categoryName);
    case CostColumn: return centred(plainNumber(item->cost));
    case PurchasedColumn: return centred(QString::number(item->purchased.value_or(0)));
    case SoldColumn: return centred(QString::number(item->sold.value_or(0)));
    case StockColumn: {
        QVariantMap c = centred(QString::number(item->stock.value_or(0)));
        c["bold"] = true;
        return c;
    }
    case MovementsColumn:
        return {{"kind", "icon"}, {"glyph", movementsGlyph}, {"color", "#134E34"}, {"align", "center"},
                {"action", "movements"}};
    case RemoveColumn:
        // Id 1 is locked: a tap tells so.
        if (item->id == 1)
            return {{"kind", "lock"}, {"glyph", lockGlyph}, {"color", "#9E9E9E"}, {"align", "center"}, {"action", "lock"}};
        return {{"kind", "delete"}, {"glyph", removeGlyph}, {"color", "#F44336"}, {"align", "center"}, {"action", "delete"}};
    }
    return {};
}

QVariant ProductsTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // `section` is a position in the current layout; all decisions below go by the Column value it
    // stands for, so they hold in each layout.
    const int column = wideColumn(section);
    if (orientation != Qt::Horizontal || column < 0 || column >= ColumnCount)
        return {};
    const cell::Column &c = productColumns[column];
    const bool wide = controller_.tableWidthClass() == 2;
    switch (role) {
    case cell::Align: return QStringLiteral("center");
    case cell::SortIndicator: return QString();
    case cell::Small: return !wide;
    case cell::Share:
        // Below width class 2 the picture and the name take smaller shares; the other columns keep
        // the share from productColumns.
        if (column == ImageColumn)
            return wide ? 64 : 48;
        if (column == ProductColumn)
            return wide ? 320 : 180;
        return c.share;
    case cell::Glyph:
        // Movements is headed by an icon at each width, stock and remove only below width class 2.
        // An empty string means no icon.
        if (column == MovementsColumn)
            return movementsGlyph;
        if (!wide && column == StockColumn)
            return stockGlyph;
        if (!wide && column == RemoveColumn)
            return removeGlyph;
        return QString();
    case cell::Tooltip:
        // The title doubles as the translation key, so the tooltip follows the language of the
        // page.
        return column == MovementsColumn || column == StockColumn ? translated(QString::fromLatin1(c.title)) : QString();
    }
    return cell::header(c, role);
}

// --- controller ------------------------------------------------------------------------------

ProductsController::ProductsController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , pdf_(services.find<PdfDocuments>())
    , tableSource_(*this)
    , gridModel_([this](int row) { return allAt(row); }, [this] { return int(all_.size()); })
{
    // Each key starts ascending; sortProductsBy flips its entry on each use.
    for (const char *key : {"id", "producto", "categoria", "aspecto", "medidas", "stockActual"})
        sortAscending_.insert(QLatin1String(key), true);
    tablePage_.setRowsPerPage(10);
    tablePage_.setSourceModel(&tableSource_);
    // Paging is reported through the controller's own changed signal, so page properties bound to
    // it update too.
    connect(&tablePage_, &PagedTableModel::pagingChanged, this, &ProductsController::changed);
    // The page reads `empty` from the status too.
    connect(this, &PageController::statusChanged, this, &PageController::changed);
}

ProductsController::~ProductsController()
{
    releaseInBackground(all_, lowered_, shown_);
}

void ProductsController::onInit()
{
    // Set before the first load, which copies it into each row. A missing setting or a text that
    // is no number gives 0.
    roleId_ = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0")).toLongLong();
    // The rows show their category's name and a stock summed from the purchases and sales.
    reloadOn({QStringLiteral("products"), QStringLiteral("categories"), QStringLiteral("purchases"), QStringLiteral("sales")},
             [this] { loadProducts(); });
    loadProducts();
}

const ProductListItem *ProductsController::shownAt(int row) const
{
    // `row` is a position in the whole filtered list, not within a page: with 10 rows a page, the
    // first row of the third page is 20. The pointer returned holds until the next load or sort
    // replaces all_.
    if (row < 0 || row >= int(shown_.size()))
        return nullptr;
    return &all_[size_t(shown_[size_t(row)])];
}

const ProductListItem *ProductsController::allAt(int row) const
{
    // Unlike shownAt, this ignores the filter: it serves the grid, whose row count is the size of
    // all_.
    if (row < 0 || row >= int(all_.size()))
        return nullptr;
    return &all_[size_t(row)];
}

std::vector<ProductListItem> ProductsController::shownProducts() const
{
    // Copies the rows in their shown order, so the result outlives a reload or a sort.
    std::vector<ProductListItem> rows;
    rows.reserve(shown_.size());
    for (int i : shown_)
        rows.push_back(all_[size_t(i)]);
    return rows;
}

void ProductsController::setTableWidthClass(int widthClass)
{
    widthClass = std::clamp(widthClass, 0, 2);
    // An unchanged class returns early, so repeated resize events neither rebuild the layout nor
    // signal the page.
    if (widthClass == widthClass_)
        return;
    widthClass_ = widthClass;
    // Layouts are numbered the other way round: class 2 uses layout 0 with all columns, class 1
    // layout 1, class 0 layout 2.
    tableSource_.setLayout(2 - widthClass);
    // Titles, icons and shares depend on the width class as well as on the layout, so the header
    // is announced separately.
    tableSource_.headerChanged();
    emit changed();
}

void ProductsController::refreshModels()
{
    // For callers that have already changed the lists or the status. loadProducts and
    // filterProducts change the number of rows and so make their change inside the reset instead.
    tableSource_.reset();
    gridModel_.reset();
    emit changed();
}

ProductsController::Loaded ProductsController::readProducts(AppDatabase &db, qint64 roleId)
{
    // Uses no member of the controller, only the database and the copied role id, so it does not
    // depend on what the page does meanwhile.
    Loaded loaded;
    {
        // The inner block frees this list before the category and stock queries run.
        std::vector<Product> products = db.activeProducts();
        std::vector<ProductListItem> &rows = loaded.rows;
        rows.reserve(products.size());
        makeNewestFirst(products, rows, [&](Product &p) {
            ProductListItem item;
            // Moves the stored fields into the base part of the item without copying their texts;
            // category name and stock figures are filled in further down.
            static_cast<Product &>(item) = std::move(p);
            item.roleid = roleId;
            rows.push_back(std::move(item));
        });
    }
    // Built after the rows have their final order, because lowered[i] must belong to rows[i].
    // Lowering once here spares filterProducts from doing it for each row at each search.
    loaded.lowered.reserve(loaded.rows.size());
    for (const ProductListItem &item : loaded.rows)
        loaded.lowered.push_back({item.name.value_or(QString()).toLower(), item.description.toLower(),
                                  item.barcode.value_or(QString()).toLower()});
    // One query and a hash lookup per row, instead of a query per product.
    QHash<qint64, QString> categoryNames;
    for (const Category &c : db.select<Category>())
        categoryNames.insert(c.id, c.name);
    const StockFigures stock = db.stockOfAllProducts();
    const QString unknownCategory = QStringLiteral("Unknown Category");
    for (ProductListItem &item : loaded.rows) {
        item.categoryName = categoryNames.value(item.categoryid, unknownCategory);
        // A product without an entry takes the figures of a default ProductStock.
        const ProductStock *found = stock.find(item.id);
        const ProductStock figures = found ? *found : ProductStock{};
        item.stock = figures.stock;
        item.purchased = figures.purchased;
        item.sold = figures.sold;
    }
    return loaded;
}

void ProductsController::loadProducts()
{
    const qint64 roleId = roleId_;
    startLoad<Loaded>(
        [roleId](AppDatabase &db) { return readProducts(db, roleId); },
        [this](Loaded &loaded) {
            // One step: a load never shows a half-filled list. The grid counts every row, the
            // table the shown ones: both are told before either changes.
            gridModel_.reset([&] {
                tableSource_.reset([&] {
                    releaseInBackground(all_, lowered_);
                    all_ = std::move(loaded.rows);
                    lowered_ = std::move(loaded.lowered);
                    // The new rows start unfiltered and in load order: three rows give shown_ = 0,
                    // 1, 2. The indices must be rebuilt here, since the old ones point into the
                    // replaced list.
                    shown_.resize(all_.size());
                    std::iota(shown_.begin(), shown_.end(), 0);
                });
            });
            setStatus(St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading products:" << error.what();
            setStatus(St::failure);
            // A failed load leaves the previous rows in place; only the status changes.
            refreshModels();
        });
}

void ProductsController::sortProductsBy(const QString &key)
{
    std::function<int(const ProductListItem &, const ProductListItem &)> compare;
    if (key == QLatin1String("id"))
        compare = [](const ProductListItem &a, const ProductListItem &b) { return compareValue(a.id, b.id); };
    else if (key == QLatin1String("producto"))
        compare = [](const ProductListItem &a, const ProductListItem &b) { return compareText(a.name, b.name); };
    else if (key == QLatin1String("categoria"))
        compare = [](const ProductListItem &a, const ProductListItem &b) {
            return QString::compare(a.categoryName, b.categoryName, Qt::CaseSensitive);
        };
    else if (key == QLatin1String("stockActual"))
        compare = [](const ProductListItem &a, const ProductListItem &b) {
            return compareValue(a.stock.value_or(0), b.stock.value_or(0));
        };
    // The stored direction is used now and flipped for the next call, so sorting twice by
    // "producto" goes A to Z, then Z to A.
    const bool ascending = sortAscending_.value(key, true);
    sortAscending_.insert(key, !ascending);
    // A key with no comparison leaves the rows as they are, but its direction has been flipped and
    // the page is still told.
    if (!compare) {
        emit changed();
        return;
    }
    const auto less = [&](const ProductListItem &a, const ProductListItem &b) {
        const int c = compare(a, b);
        // Descending swaps the test rather than reversing the result, so rows that compare equal
        // keep their present order in both directions.
        return ascending ? c < 0 : c > 0;
    };

    // Sort the whole list, then carry the shown rows over to their new places.
    std::vector<int> order(all_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than items, so each item is moved just once, in the loop below.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(all_[size_t(a)], all_[size_t(b)]); });
    std::vector<int> newIndex(all_.size());
    std::vector<ProductListItem> sorted;
    std::vector<LoweredTexts> sortedLowered;
    sorted.reserve(all_.size());
    sortedLowered.reserve(all_.size());
    // order[i] is the old place of the row now at i, and newIndex is its inverse. Names c, a, b
    // give order 1, 2, 0 and newIndex 2, 0, 1. Both lists move in the same loop to stay parallel.
    for (size_t i = 0; i < order.size(); ++i) {
        newIndex[size_t(order[i])] = int(i);
        sorted.push_back(std::move(all_[size_t(order[i])]));
        sortedLowered.push_back(std::move(lowered_[size_t(order[i])]));
    }
    all_ = std::move(sorted);
    lowered_ = std::move(sortedLowered);
    for (int &i : shown_)
        i = newIndex[size_t(i)];
    // The table shows rows in the order of shown_, so the indices must ascend to follow the sort.
    // In the example above, showing c and b is 0, 2; it maps to 2, 1 and is sorted to 1, 2.
    std::stable_sort(shown_.begin(), shown_.end());
    refreshModels();
}

void ProductsController::sortByColumn(int column)
{
    // The same position can mean different columns: position 3 is the category in the full layout,
    // which sorts, and the cost in the next one, which has no key and is ignored.
    const int wide = tableSource_.wideColumn(column);
    if (wide < 0 || *productColumns[wide].sortKey == 0)
        return;
    sortProductsBy(QString::fromLatin1(productColumns[wide].sortKey));
}

bool ProductsController::productMatchesSearch(const ProductListItem &item, const QString &text)
{
    // Case is ignored by lowering both sides. An empty text matches each product, as every string
    // contains the empty one.
    const QString query = text.toLower();
    const auto has = [&](const QString &field) { return field.toLower().contains(query); };
    return has(item.name.value_or(QString())) || has(item.description) || has(item.barcode.value_or(QString()));
}

bool ProductsController::LoweredTexts::contains(const QString &lowerQuery) const
{
    // The query must already be lower case, as the three texts are; a capital letter in it would
    // find nothing.
    return name.contains(lowerQuery) || description.contains(lowerQuery) || barcode.contains(lowerQuery);
}

void ProductsController::filterProducts(const QString &text)
{
    // The grid model is not reset, because all_ stays as it is. Indices are added in ascending
    // order, which keeps the order of the last sort.
    tableSource_.reset([&] {
        shown_.clear();
        if (text.isEmpty()) {
            shown_.resize(all_.size());
            std::iota(shown_.begin(), shown_.end(), 0);
        } else {
            // As productMatchesSearch, on the texts lowered at load.
            const QString query = text.toLower();
            for (size_t i = 0; i < all_.size(); ++i) {
                if (lowered_[i].contains(query))
                    shown_.push_back(int(i));
            }
        }
    });
    // A shorter list may not reach the current page: 4 matches fill only the first page of 10.
    tablePage_.setPage(0);
    emit changed();
}

void ProductsController::deleteProduct(qint64 id, const QString &image)
{
    // False when the product is referenced and stays; the list reloads from the announced table.
    startWrite<bool>(
        [id, image](AppDatabase &db) {
            // One purchase or one sale is enough to keep the product; the check comes first, so a
            // refusal writes nothing.
            if (!db.purchasesReferencingProduct(id).empty() || !db.salesReferencingProduct(id).empty())
                return false;
            // The row's own picture: the stored path, whatever the page passed.
            const QString stored = db.findProductById(id).has_value() ? db.productImageById(id) : image;
            db.deactivateProduct(id);
            images::deleteIfUnshared(db, stored, id);
            return true;
        },
        [this](bool &deleted) {
            if (!deleted)
                showKey(QStringLiteral("Atención"),
                        QStringLiteral("Este producto esta asociado a compras y ventas y no puede eliminarse."));
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error deleting product:" << error.what();
            showError(error);
        });
}

void ProductsController::openWithProduct(const QString &route, const ProductListItem *item)
{
    // Null means the row is no longer there, for instance after the list shrank, and nothing
    // opens.
    if (!item)
        return;
    // Only the Product part is copied into the argument, so the opened page gets the stored fields
    // without those ProductListItem adds, and a reload here cannot change it.
    router_.open(route, {{QStringLiteral("product"), QVariant::fromValue<Product>(*item)}});
}

void ProductsController::openProductEdit(int row)
{
    openWithProduct(QStringLiteral("/itemedit"), shownAt(row));
}

void ProductsController::openGridProductEdit(int row)
{
    // The grid counts rows in all_, the table in shown_; using the wrong lookup would open another
    // product while a filter is on.
    openWithProduct(QStringLiteral("/itemedit"), allAt(row));
}

void ProductsController::openProductMovements(int row)
{
    openWithProduct(QStringLiteral("/itemmovement"), shownAt(row));
}

qint64 ProductsController::shownIdAt(int row) const
{
    const ProductListItem *item = shownAt(row);
    // -1 stands for no such row, so the caller must test for it before using the id.
    return item ? item->id : -1;
}

QString ProductsController::shownImageAt(int row) const
{
    const ProductListItem *item = shownAt(row);
    return item ? item->image : QString();
}

void ProductsController::openProductAdd()
{
    router_.open(QStringLiteral("/itemadd"));
}

void ProductsController::exportProductsCsv()
{
    // The failure is told as showKey tells it, also when the page has closed meanwhile: the
    // snackbar belongs to the services, not to the controller.
    Feedback *feedback = &feedback_;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    tolvane::exportProductsCsv(db_, [feedback](const ExportResult &result) {
        if (!result.ok)
            feedback->snackbar(QStringLiteral("Error al exportar CSV"), QStringLiteral("Error al exportar CSV: ") + result.error,
                               Feedback::Text::LookedUp);
    });
}

void ProductsController::generateProductsListPdf()
{
    // The documents service is optional: find may have given null in the constructor.
    if (!pdf_) {
        qWarning().noquote() << "No documents service: no products list document";
        return;
    }
    // Takes all products in their current sort order, whatever the filter, as a copy that later
    // loads leave alone.
    pdf_->exportProductsList(PdfDocuments::hostOf(this), QList<ProductListItem>(all_.begin(), all_.end()));
}

int ProductsController::widthClass(qreal width)
{
    // The bounds belong to the lower class: 1000 gives 1 and 600 gives 0.
    return width > 1000 ? 2 : (width > 600 ? 1 : 0);
}

int ProductsController::gridColumnCount(qreal width)
{
    // Here the bounds belong to the higher step, so a width of exactly 600 gives three grid
    // columns though widthClass still calls it 0.
    return width >= 950 ? 5 : (width >= 600 ? 3 : 1);
}

QStringList ProductsController::nameLines(const QString &name, int limit)
{
    if (name.size() <= limit)
        return {name};
    // The second piece takes all the rest, however long: with a limit of 20, a name of 45 splits
    // into 20 and 25. A name of exactly the limit stays whole.
    return {name.left(limit), name.mid(limit)};
}

} // namespace tolvane
