// The catalogue screens' loads on the database's thread: the rows they show are those a direct
// read gives, a later load or a closed page drops one still running, and a failed one ends in
// failure, never stuck loading.
#include "catalogue/categorycontrollers.h"
#include "catalogue/movementscontroller.h"
#include "catalogue/productformcontrollers.h"
#include "catalogue/productscontroller.h"
#include "tests/catalogue/catalogfixture.h"
#include "tests/support/sqlitefile.h"

#include <QPointer>
#include <QSemaphore>
#include <QtTest>

#include <functional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Holds the database's thread until released (at the latest when it goes out of scope), so the
// loads made meanwhile are still pending.
struct Gate
{
    explicit Gate(AppDatabase &db)
    {
        db.request<int>([this](AppDatabase &) {
            held.release();
            open.acquire();
            return 0;
        }, [](int &) {}, [](const std::exception &) {});
        held.acquire();
    }
    ~Gate() { release(); }
    void release()
    {
        if (!released)
            open.release();
        released = true;
    }
    QSemaphore held;
    QSemaphore open;
    bool released = false;
};

// A screen's controller and how its load starts.
struct Screen
{
    std::function<PageController *(Shop &)> make;
    std::function<void(PageController &)> load;
};

Screen screenNamed(const QString &name)
{
    if (name == "products")
        return {[](Shop &s) -> PageController * { return new ProductsController(s.services); },
                [](PageController &c) { static_cast<ProductsController &>(c).loadProducts(); }};
    if (name == "categories")
        return {[](Shop &s) -> PageController * { return new CategoriesController(s.services); },
                [](PageController &c) { static_cast<CategoriesController &>(c).loadCategories(); }};
    if (name == "product form")
        return {[](Shop &s) -> PageController * { return new AddProductController(s.services); },
                [](PageController &c) { static_cast<AddProductController &>(c).loadCategoryItems(); }};
    if (name == "edit form")
        return {[](Shop &s) -> PageController * { return new EditProductController(s.services); },
                [](PageController &c) {
                    Product p;
                    p.id = 1;
                    p.categoryid = 2;
                    static_cast<EditProductController &>(c).initWith(p);
                }};
    return {[](Shop &s) -> PageController * { return new ProductMovementsController(s.services); },
            [](PageController &c) {
                Sale sale;
                sale.productid = 1;
                static_cast<ProductMovementsController &>(c).initWith(std::nullopt, std::nullopt, sale);
            }};
}

// One row of the products table as its figures.
QString figures(const ProductListItem &r)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(r.id)
        .arg(r.name.value_or("NULL"), r.categoryName)
        .arg(r.purchased.value_or(-1))
        .arg(r.sold.value_or(-1))
        .arg(r.stock.value_or(-1))
        .arg(r.roleid);
}

} // namespace

class TestLoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void productRowsAsADirectRead();
    void screens_data();
    void droppedLoadsReleaseCleanly_data() { screens_data(); }
    void droppedLoadsReleaseCleanly();
    void failedLoads_data();
    void failedLoads();

private:
    void seed(Shop &shop);
};

void TestLoads::seed(Shop &shop)
{
    shop.db().insertCategory(categorySet("NO CATEGORY"));
    shop.db().insertCategory(categorySet("DRINKS"));
    ProductsCompanion tea = productSet("TEA", 10);
    tea.categoryid = qint64(2);
    const qint64 teaId = shop.db().insertProduct(tea);
    ProductsCompanion soap = productSet("SOAP", 3);
    soap.categoryid = qint64(7);   // no such category
    const qint64 soapId = shop.db().insertProduct(soap);
    const qint64 goneId = shop.addProduct("GONE", 1);
    shop.db().deactivateProduct(goneId);
    shop.db().insert(purchaseSet(teaId, 5));
    shop.db().insertSale(saleSet(teaId, 2));
    SalesCompanion undone = saleSet(teaId, 4);
    undone.active = false;
    shop.db().insertSale(undone);
    shop.db().insertSale(saleSet(soapId, 1));
}

// The table after the load holds what the database holds, read directly: the active products
// newest first, with their category names and the stock of their active purchases and sales.
void TestLoads::productRowsAsADirectRead()
{
    Shop shop;
    shop.settings.values.insert("roleid", "4");
    seed(shop);

    // The direct read of the same file.
    QStringList direct;
    const auto stock = shop.db().stockOfAllProducts();
    for (const Product &p : shop.db().activeProducts()) {
        const ProductStock s = stock.contains(p.id) ? stock.at(p.id) : ProductStock{};
        direct << QStringLiteral("%1|%2|%3|%4|%5").arg(p.id).arg(p.name.value_or("NULL")).arg(s.purchased).arg(s.sold).arg(s.stock);
    }
    QCOMPARE(direct, (QStringList{"1|TEA|5|2|13", "2|SOAP|0|1|2"}));

    ProductsController list(shop.services);
    list.onInit();
    QCOMPARE(list.status(), St::loading);
    QTRY_COMPARE(list.status(), St::success);
    QStringList shown;
    for (const ProductListItem &r : list.shownProducts())
        shown << figures(r);
    QCOMPARE(shown, (QStringList{"2|SOAP|Unknown Category|0|1|2|4", "1|TEA|DRINKS|5|2|13|4"}));
    QVERIFY(!list.empty());

    // The table's cells show the same rows.
    QAbstractItemModel *table = list.tablePage();
    QCOMPARE(table->rowCount(), 2);
    const auto text = [&](int row, int column) { return table->data(table->index(row, column), cell::Text).toString(); };
    QCOMPARE((QStringList{text(0, 0), text(0, 2), text(0, 3), text(0, 4), text(0, 5), text(0, 6), text(0, 7)}),
             (QStringList{"2", "SOAP", "Unknown Category", "1.0", "0", "1", "2"}));
    QCOMPARE(text(1, 3), QStringLiteral("DRINKS"));
    QCOMPARE(text(1, 7), QStringLiteral("13"));
    QCOMPARE(table->data(table->index(1, 9), cell::Kind).toString(), QStringLiteral("lock"));

    // Narrow: image, product, stock, movements, remove.
    list.setTableWidthClass(0);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->data(table->index(1, 2), cell::Text).toString(), QStringLiteral("13"));
    QCOMPARE(table->headerData(2, Qt::Horizontal, cell::Glyph).toString(), QString(QChar(0xe1a1)));

    // The movements screen and the categories list read the same file.
    ProductMovementsController movements(shop.services);
    Sale sale;
    sale.productid = 1;
    movements.initWith(std::nullopt, std::nullopt, sale);
    QCOMPARE(movements.status(), St::loading);
    QTRY_COMPARE(movements.status(), St::success);
    QCOMPARE(movements.productName(), QStringLiteral("TEA"));
    QCOMPARE(movements.initQty(), qint64(10));
    QCOMPARE(movements.stock(), qint64(13));
    QCOMPARE(movements.rows().size(), size_t(2));

    CategoriesController categories(shop.services);
    categories.onInit();
    QTRY_COMPARE(categories.status(), St::success);
    QCOMPARE(categories.categories().size(), size_t(2));
    QCOMPARE(categories.categories().front().name, QStringLiteral("DRINKS"));

    EditProductController form(shop.services);
    form.initWith(*shop.db().findProductById(1));
    QTRY_COMPARE(form.status(), St::success);
    QCOMPARE(form.categoryNameField()->text(), QStringLiteral("DRINKS"));
    QCOMPARE(form.categoryItems().size(), 2);
}

void TestLoads::screens_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *name : {"products", "categories", "product form", "edit form", "movements"})
        QTest::newRow(name) << name;
}

// Two loads made while the database is busy: the first is dropped, the second shows. A page
// closed during its load goes, and its load's reply later touches nothing.
void TestLoads::droppedLoadsReleaseCleanly()
{
    QFETCH(QString, screen);
    const Screen kind = screenNamed(screen);
    Shop shop;
    seed(shop);
    QPointer<PageController> kept(kind.make(shop));
    QPointer<PageController> single(kind.make(shop));
    QPointer<PageController> closed(kind.make(shop));
    QList<St> keptStatuses;
    connect(kept, &PageController::statusChanged, this, [&] { keptStatuses << kept->status(); });
    int keptChanges = 0, singleChanges = 0;
    {
        Gate gate(shop.db());
        kind.load(*kept);
        kind.load(*kept);
        kind.load(*single);
        kind.load(*closed);
        QCOMPARE(kept->status(), St::loading);
        QCOMPARE(closed->status(), St::loading);
        delete closed;
        connect(kept, &PageController::changed, this, [&] { ++keptChanges; });
        connect(single, &PageController::changed, this, [&] { ++singleChanges; });
    }
    shop.db().waitForRequests();
    QTRY_COMPARE(kept->status(), St::success);
    QTRY_COMPARE(single->status(), St::success);
    QCoreApplication::processEvents();
    // Loading once, then one result: the superseded load never answered, so the page heard no
    // more than the one that loaded once.
    QCOMPARE(keptStatuses, (QList<St>{St::loading, St::success}));
    QVERIFY(singleChanges > 0);
    QCOMPARE(keptChanges, singleChanges);
    QVERIFY(closed.isNull());
    delete kept;
    delete single;
}

void TestLoads::failedLoads_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("table");   // renamed away, so the load's query fails
    QTest::newRow("products") << "products" << "products";
    QTest::newRow("products, stock") << "products" << "sales";
    QTest::newRow("categories") << "categories" << "categories";
    QTest::newRow("product form") << "product form" << "categories";
    QTest::newRow("edit form") << "edit form" << "categories";
    QTest::newRow("movements") << "movements" << "purchases";
}

void TestLoads::failedLoads()
{
    QFETCH(QString, screen);
    QFETCH(QString, table);
    const Screen kind = screenNamed(screen);
    Shop shop;
    seed(shop);
    execSql(shop.database.path(), QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(table));
    std::unique_ptr<PageController> c(kind.make(shop));
    kind.load(*c);
    QCOMPARE(c->status(), St::loading);
    QTRY_COMPARE(c->status(), St::failure);
    if (auto *list = qobject_cast<ProductsController *>(c.get())) {
        QCOMPARE(list->empty(), false);   // the page says it failed, not that there is nothing
        QCOMPARE(list->tablePage()->rowCount(), 0);
    }
    if (auto *list = qobject_cast<CategoriesController *>(c.get()))
        QCOMPARE(list->empty(), false);
    if (auto *movements = qobject_cast<ProductMovementsController *>(c.get())) {
        QCOMPARE(movements->rows().size(), size_t(0));
        QCOMPARE(movements->stock(), qint64(0));
    }
    if (auto *form = qobject_cast<ProductFormController *>(c.get()))
        QCOMPARE(form->categoryItems().size(), 0);
}

QTEST_GUILESS_MAIN(TestLoads)
#include "tst_loads.moc"
