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
    // One scan per table, summed in a hash map: no index on productid exists, so this beats
    // both a statement per product and a GROUP BY, which sorts.
    auto &connection = sql();
    std::unordered_map<qint64, ProductStock> figures;
    figures.reserve(size_t(rowCount(schema::products)));
    qint64 highestId = 0;
    {
        // stock holds the initial quantity until the sums are in.
        auto st = connection.prepare(QStringLiteral(R"(SELECT "id", "init_qty" FROM "products";)"));
        while (st.step()) {
            const qint64 id = st.integer(0);
            figures.emplace(id, ProductStock{0, 0, st.integer(1)});
            highestId = std::max(highestId, id);
        }
    }
    // The ids of a shop's products run from 1 with few gaps: an array by id finds a line's
    // figures faster than the hash; a file with sparse ids keeps the hash alone.
    std::vector<ProductStock *> byId;
    if (highestId <= qint64(figures.size()) * 4 + 1024) {
        byId.assign(size_t(highestId) + 1, nullptr);
        for (auto &[id, s] : figures) {
            if (id >= 0)
                byId[size_t(id)] = &s;
        }
    }
    const auto figuresOf = [&](qint64 id) -> ProductStock * {
        if (!byId.empty() && id >= 0 && id < qint64(byId.size()))
            return byId[size_t(id)];
        const auto it = figures.find(id);
        return it == figures.end() ? nullptr : &it->second;
    };
    const auto addUp = [&](const QString &statement, qint64 ProductStock::*field) {
        auto st = connection.prepare(statement);
        ProductStock *last = nullptr;
        qint64 lastId = 0;
        while (st.step()) {
            const qint64 id = st.integer(0);
            // Lines of one invoice and one product often come in a row.
            if (!last || id != lastId) {
                last = figuresOf(id);
                lastId = id;
            }
            if (last)   // a line whose product row is gone counts for nothing
                last->*field += st.integer(1);
        }
    };
    addUp(QStringLiteral(R"(SELECT "productid", "qty" FROM "purchases" WHERE "active" = 1;)"), &ProductStock::purchased);
    addUp(QStringLiteral(R"(SELECT "productid", "qty" FROM "sales" WHERE "active" = 1;)"), &ProductStock::sold);
    for (auto &[id, s] : figures)
        s.stock = s.stock + s.purchased - s.sold;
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
