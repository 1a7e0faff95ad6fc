// Products, categories and the stock figures, which are never stored but summed from the
// active purchases and sales lines over the initial quantity.

#include "database/appdatabase.h"
#include "database/queries_common.h"


#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane {

using namespace queries;

qint64 AppDatabase::insertProduct(const ProductsCompanion &set) { return insert(set); }

std::optional<Product> AppDatabase::findProductByName(const QString &name)
{
    return selectOneOrNone<Product>({whereEquals(QStringLiteral("name"), name)});
}

std::optional<Product> AppDatabase::findProductById(qint64 id)
{
    return selectFirst<Product>({whereId(id)});
}

std::optional<Product> AppDatabase::findProductByBarcode(const QString &barcode)
{
    return selectOneOrNone<Product>({whereEquals(QStringLiteral("barcode"), barcode)});
}

std::vector<Product> AppDatabase::activeProducts() { return select<Product>({whereActive()}); }

std::optional<QString> AppDatabase::productNameById(qint64 id) { return selectSingle<Product>({whereId(id)}).name; }

std::vector<std::pair<qint64, std::optional<QString>>> AppDatabase::productNames()
{
    auto st = sql().prepare(QStringLiteral(R"(SELECT "id", "name" FROM "products" ORDER BY "id";)"));
    std::vector<std::pair<qint64, std::optional<QString>>> names;
    while (st.step()) {
        std::optional<QString> name;
        if (!st.isNull(1))
            name = st.text(1);
        names.emplace_back(st.integer(0), std::move(name));
    }
    return names;
}

QString AppDatabase::productImageById(qint64 id) { return selectSingle<Product>({whereId(id)}).image; }

qint64 AppDatabase::productInitialQuantityById(qint64 id) { return selectSingle<Product>({whereId(id)}).initQty; }

bool AppDatabase::updateProduct(const ProductsCompanion &set) { return replace(set); }

void AppDatabase::updateProductCostAndPrice(qint64 id, double cost, double price)
{
    ProductsCompanion set;
    set.cost = cost;
    set.price = price;
    update(set, {whereId(id)});
}

void AppDatabase::deactivateProduct(qint64 id)
{
    ProductsCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

std::optional<Product> AppDatabase::lastProduct()
{
    return selectFirst<Product>({}, {{QStringLiteral("id"), true}});
}

bool AppDatabase::productNameExists(const QString &name)
{
    return !select<Product>({whereEquals(QStringLiteral("name"), name)}, {}, 1).empty();
}

std::vector<Sale> AppDatabase::salesOfProduct(qint64 productId)
{
    return select<Sale>({whereEquals(QStringLiteral("productid"), productId)});
}

std::vector<Purchase> AppDatabase::purchasesOfProduct(qint64 productId)
{
    return select<Purchase>({whereEquals(QStringLiteral("productid"), productId)});
}

std::vector<Sale> AppDatabase::salesReferencingProduct(qint64 productId) { return salesOfProduct(productId); }

std::vector<Purchase> AppDatabase::purchasesReferencingProduct(qint64 productId) { return purchasesOfProduct(productId); }

namespace {

// The figures are whole numbers of 64 bits; lines whose quantities add up beyond them can only
// come from a damaged file, which is reported rather than summed into a wrapped figure.
[[noreturn]] void stockOutOfRange(qint64 productId)
{
    throw DatabaseError(QStringLiteral("The stock of product %1 lies outside the range of whole numbers").arg(productId));
}

void addTo(qint64 &sum, qint64 quantity, qint64 productId)
{
    if (__builtin_add_overflow(sum, quantity, &sum))
        stockOutOfRange(productId);
}

ProductStock figuresOf(qint64 initial, qint64 purchased, qint64 sold, qint64 productId)
{
    qint64 held = 0;
    qint64 stock = 0;
    if (__builtin_add_overflow(initial, purchased, &held) || __builtin_sub_overflow(held, sold, &stock))
        stockOutOfRange(productId);
    return {purchased, sold, stock};
}

// The quantities are summed here, over the rows read, so the single and the bulk figures
// share one arithmetic.
qint64 sumActiveQuantities(sqlite::Connection &connection, const QString &statement, qint64 productId)
{
    auto st = connection.prepare(statement);
    st.bind(1, productId);
    qint64 total = 0;
    while (st.step())
        addTo(total, values::wholeNumber(st.cell(0)), productId);
    return total;
}

} // namespace

ProductStock AppDatabase::productStock(qint64 productId)
{
    const qint64 initial = productInitialQuantityById(productId);
    const qint64 purchased = sumActiveQuantities(sql(), QStringLiteral(R"(SELECT "qty" FROM "purchases" WHERE "productid" = ? AND "active" = 1;)"), productId);
    const qint64 sold = sumActiveQuantities(sql(), QStringLiteral(R"(SELECT "qty" FROM "sales" WHERE "productid" = ? AND "active" = 1;)"), productId);
    return figuresOf(initial, purchased, sold, productId);
}

const ProductStock *StockFigures::find(qint64 id) const
{
    if (!table_)
        return nullptr;
    const Table &t = *table_;
    if (!t.dense) {
        const auto it = t.sparse.find(id);
        return it == t.sparse.end() ? nullptr : &it->second;
    }
    // Unsigned, so that an id far below the lowest cannot overflow.
    const quint64 slot = quint64(id) - quint64(t.lowest);
    return slot < t.known.size() && t.known[slot] ? &t.byId[slot] : nullptr;
}

const ProductStock &StockFigures::at(qint64 id) const
{
    if (const ProductStock *figures = find(id))
        return *figures;
    throw std::out_of_range("no stock figures for product " + std::to_string(id));
}

namespace {

// Adds the quantity of each line the statement reads (product id, quantity) to its product's
// slot, the slots running from `lowestId` on. A line whose product row is gone (its id in no
// slot) counts for nothing.
void addUpLines(sqlite::Statement &st, qint64 lowestId, std::vector<qint64> &sums)
{
    const quint64 span = sums.size();
    while (st.step()) {
        const qint64 id = values::wholeNumber(st.cell(0));
        const quint64 slot = quint64(id) - quint64(lowestId);
        if (slot < span)
            addTo(sums[slot], values::wholeNumber(st.cell(1)), id);
    }
}

const char *const activeSalesLines = R"(SELECT "productid", "qty" FROM "sales" WHERE "active" = 1;)";

} // namespace

std::optional<AppDatabase::StockMark> AppDatabase::stockMarkOf(sqlite::Connection &connection)
{
    if (connection.inTransaction())
        return std::nullopt;
    return StockMark{connection.totalChanges(), connection.dataVersion()};
}

std::optional<AppDatabase::StockMark> AppDatabase::markNow()
{
    return stockMarkOf(sql());
}

const StockFigures *AppDatabase::keptStockAt(const StockMark &mark) const
{
    return keptStock_ && keptStock_->mark == mark ? &keptStock_->figures : nullptr;
}

StockFigures AppDatabase::stockOfAllProducts()
{
    auto &connection = sql();
    const std::optional<StockMark> mark = stockMarkOf(connection);
    if (!mark)
        return sumStockOfAllProducts(connection);
    if (const StockFigures *kept = keptStockAt(*mark))
        return *kept;
    StockFigures figures = sumStockOfAllProducts(connection);
    keptStock_ = KeptStock{*mark, figures};
    return figures;
}

StockFigures AppDatabase::sumStockOfAllProducts(sqlite::Connection &connection)
{
    // One scan per table, summed here: no index on productid exists, so this beats both a
    // statement per product and a GROUP BY, which sorts.
    std::vector<std::pair<qint64, qint64>> initial;   // id, initial quantity
    qint64 highestId = 0;
    qint64 lowestId = 0;
    {
        auto st = connection.prepare(QStringLiteral(R"(SELECT "id", "init_qty" FROM "products";)"));
        while (st.step()) {
            const qint64 id = st.integer(0);
            initial.emplace_back(id, values::wholeNumber(st.cell(1)));
            highestId = initial.size() == 1 ? id : std::max(highestId, id);
            lowestId = initial.size() == 1 ? id : std::min(lowestId, id);
        }
    }
    const QString purchasesLines = QStringLiteral(R"(SELECT "productid", "qty" FROM "purchases" WHERE "active" = 1;)");
    auto table = std::make_shared<StockFigures::Table>();
    table->count = initial.size();
    // The ids of a shop's products run from 1 with few gaps: the sums sit side by side by id,
    // each table's in an array of its own, which the lines (in invoice order, products in any
    // order) reach far faster than the nodes of a hash. A line whose id lies in a gap adds to
    // a slot no product reads. A file with sparse ids keeps a hash.
    // The width is counted unsigned, so that ids at both ends of the range do not overflow it.
    const quint64 width = initial.empty() ? 0 : quint64(highestId) - quint64(lowestId);
    table->dense = width < quint64(initial.size()) * 4 + 1024;
    if (table->dense) {
        const quint64 span = initial.empty() ? 0 : width + 1;
        table->lowest = lowestId;
        std::vector<qint64> purchased(span), sold(span);
        auto purchases = connection.prepare(purchasesLines);
        addUpLines(purchases, lowestId, purchased);
        auto sales = connection.prepare(QString::fromLatin1(activeSalesLines));
        addUpLines(sales, lowestId, sold);
        table->byId.resize(span);
        table->known.resize(span);
        for (const auto &[id, quantity] : initial) {
            const quint64 slot = quint64(id) - quint64(lowestId);
            table->known[slot] = 1;
            table->byId[slot] = figuresOf(quantity, purchased[slot], sold[slot], id);
        }
    } else {
        auto &sparse = table->sparse;
        sparse.reserve(initial.size());
        for (const auto &[id, quantity] : initial)
            sparse.emplace(id, ProductStock{});
        const auto addUp = [&](const QString &statement, qint64 ProductStock::*field) {
            auto st = connection.prepare(statement);
            ProductStock *last = nullptr;
            qint64 lastId = 0;
            while (st.step()) {
                const qint64 id = values::wholeNumber(st.cell(0));
                // Lines of one invoice and one product often come in a row.
                if (!last || id != lastId) {
                    const auto it = sparse.find(id);
                    last = it == sparse.end() ? nullptr : &it->second;
                    lastId = id;
                }
                if (last)   // a line whose product row is gone counts for nothing
                    addTo(last->*field, values::wholeNumber(st.cell(1)), id);
            }
        };
        addUp(purchasesLines, &ProductStock::purchased);
        addUp(QString::fromLatin1(activeSalesLines), &ProductStock::sold);
        for (const auto &[id, quantity] : initial) {
            ProductStock &s = sparse.at(id);
            s = figuresOf(quantity, s.purchased, s.sold, id);
        }
    }
    StockFigures figures;
    figures.table_ = std::move(table);
    return figures;
}

qint64 AppDatabase::insertCategory(const CategoriesCompanion &set) { return insert(set); }

std::optional<Category> AppDatabase::findCategoryByName(const QString &name)
{
    return selectOneOrNone<Category>({whereEquals(QStringLiteral("name"), name)});
}

std::vector<Category> AppDatabase::activeCategories() { return select<Category>({whereActive()}); }

QString AppDatabase::categoryNameById(qint64 id)
{
    const auto rows = select<Category>({whereId(id)});
    if (rows.empty())
        return QStringLiteral("Unknown Category");
    return rows.front().name;
}

bool AppDatabase::updateCategory(const CategoriesCompanion &set) { return replace(set); }

void AppDatabase::deactivateCategory(qint64 id)
{
    CategoriesCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

} // namespace tolvane
