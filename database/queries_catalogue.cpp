// Products, categories and the stock figures, which are never stored but summed from the
// active purchases and sales lines over the initial quantity.

#include "database/appdatabase.h"
#include "database/queries_common.h"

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
    names.reserve(size_t(rowCount(schema::products)));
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

// The quantities are summed here, over the rows read, so the single and the bulk figures
// share one arithmetic.
qint64 sumActiveQuantities(sqlite::Connection &connection, const QString &statement, qint64 productId)
{
    auto st = connection.prepare(statement);
    st.bind(1, productId);
    qint64 total = 0;
    while (st.step())
        total += st.integer(0);
    return total;
}

} // namespace

ProductStock AppDatabase::productStock(qint64 productId)
{
    const qint64 initial = productInitialQuantityById(productId);
    ProductStock s;
    s.purchased = sumActiveQuantities(sql(), QStringLiteral(R"(SELECT "qty" FROM "purchases" WHERE "productid" = ? AND "active" = 1;)"), productId);
    s.sold = sumActiveQuantities(sql(), QStringLiteral(R"(SELECT "qty" FROM "sales" WHERE "productid" = ? AND "active" = 1;)"), productId);
    s.stock = initial + s.purchased - s.sold;
    return s;
}

std::unordered_map<qint64, ProductStock> AppDatabase::stockOfAllProducts()
{
    auto &connection = sql();
    const sqlite::Guard guard = connection.lock();
    // Inside a transaction the figures may include rows a rollback takes back: neither kept
    // nor taken from what was kept.
    if (connection.inTransaction())
        return sumStockOfAllProducts();
    const qint64 changes = connection.totalChanges();
    const qint64 version = connection.dataVersion();
    if (keptStock_ && keptStock_->totalChanges == changes && keptStock_->dataVersion == version)
        return keptStock_->figures;
    auto figures = sumStockOfAllProducts();
    keptStock_ = KeptStock{changes, version, figures};
    return figures;
}

std::unordered_map<qint64, ProductStock> AppDatabase::sumStockOfAllProducts()
{
    // One scan per table, summed here: no index on productid exists, so this beats both a
    // statement per product and a GROUP BY, which sorts.
    auto &connection = sql();
    std::vector<std::pair<qint64, qint64>> initial;   // id, initial quantity
    initial.reserve(size_t(rowCount(schema::products)));
    qint64 highestId = 0;
    qint64 lowestId = 0;
    {
        auto st = connection.prepare(QStringLiteral(R"(SELECT "id", "init_qty" FROM "products";)"));
        while (st.step()) {
            const qint64 id = st.integer(0);
            initial.emplace_back(id, st.integer(1));
            highestId = std::max(highestId, id);
            lowestId = std::min(lowestId, id);
        }
    }
    struct Sums
    {
        qint64 purchased = 0;
        qint64 sold = 0;
        bool known = false;
    };
    // The ids of a shop's products run from 1 with few gaps: the sums sit side by side in an
    // array by id, which the lines (in invoice order, products in any order) reach far faster
    // than the nodes of a hash. A file with negative or sparse ids keeps a hash.
    const bool dense = lowestId >= 0 && highestId <= qint64(initial.size()) * 4 + 1024;
    std::vector<Sums> byId;
    std::unordered_map<qint64, Sums> sparse;
    if (dense) {
        byId.resize(size_t(highestId) + 1);
        for (const auto &[id, quantity] : initial)
            byId[size_t(id)].known = true;
    } else {
        sparse.reserve(initial.size());
        for (const auto &[id, quantity] : initial)
            sparse[id].known = true;
    }
    const auto sumsOf = [&](qint64 id) -> Sums * {
        if (dense)
            return id >= 0 && id <= highestId && byId[size_t(id)].known ? &byId[size_t(id)] : nullptr;
        const auto it = sparse.find(id);
        return it == sparse.end() ? nullptr : &it->second;
    };
    const auto addUp = [&](const QString &statement, qint64 Sums::*field) {
        auto st = connection.prepare(statement);
        Sums *last = nullptr;
        qint64 lastId = 0;
        while (st.step()) {
            const qint64 id = st.integer(0);
            // Lines of one invoice and one product often come in a row.
            if (!last || id != lastId) {
                last = sumsOf(id);
                lastId = id;
            }
            if (last)   // a line whose product row is gone counts for nothing
                last->*field += st.integer(1);
        }
    };
    addUp(QStringLiteral(R"(SELECT "productid", "qty" FROM "purchases" WHERE "active" = 1;)"), &Sums::purchased);
    addUp(QStringLiteral(R"(SELECT "productid", "qty" FROM "sales" WHERE "active" = 1;)"), &Sums::sold);

    std::unordered_map<qint64, ProductStock> figures;
    figures.reserve(initial.size());
    for (const auto &[id, quantity] : initial) {
        const Sums &s = *sumsOf(id);
        figures.emplace(id, ProductStock{s.purchased, s.sold, quantity + s.purchased - s.sold});
    }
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
