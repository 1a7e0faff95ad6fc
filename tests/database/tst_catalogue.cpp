// Products, categories and the stock figures.

#include "database/connection.h"
#include "tests/support/dbfixture.h"

#include <QtTest>

#include <limits>

using namespace tolvane;
using namespace tolvane::test;

// Stock is the initial quantity plus active purchases minus active sales. It is read in two ways,
// by productStock for one product and by stockOfAllProducts for the whole table, and the stock
// tests hold the two against each other. Each test fills a TestDatabase of its own, so ids and row
// counts don't depend on the order of the tests.
class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives the lines to store and the three figures expected from them. In "inactive
    // lines ignored" the stock is 1 + 5 - 2 = 4, and the inactive 100 and 50 appear nowhere.
    void stockCountsActiveLinesOnly_data()
    {
        QTest::addColumn<int>("initQty");
        QTest::addColumn<QList<int>>("purchases");
        QTest::addColumn<QList<int>>("inactivePurchases");
        QTest::addColumn<QList<int>>("sales");
        QTest::addColumn<QList<int>>("inactiveSales");
        QTest::addColumn<bool>("productActive");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("sold");
        QTest::addColumn<int>("stock");

        // Values are streamed in the order the columns were added and must have exactly the
        // column's type, which is why the empty lists are spelled out.
        QTest::newRow("no lines") << 7 << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{} << true << 0 << 0 << 7;
        QTest::newRow("bought and sold") << 2 << QList<int>{5, 3} << QList<int>{} << QList<int>{4} << QList<int>{} << true << 8 << 4 << 6;
        QTest::newRow("inactive lines ignored") << 1 << QList<int>{5} << QList<int>{100} << QList<int>{2} << QList<int>{50} << true << 5 << 2 << 4;
        // Selling more than there is gives 1 + 0 - 5 = -4. The figure is not held at zero.
        QTest::newRow("negative stock") << 1 << QList<int>{} << QList<int>{} << QList<int>{2, 3} << QList<int>{} << true << 0 << 5 << -4;
        // Deactivating a product does not take it out of the figures: 3 + 1 - 0 = 4.
        QTest::newRow("deactivated product") << 3 << QList<int>{1} << QList<int>{} << QList<int>{} << QList<int>{} << false << 1 << 0 << 4;
    }

    void stockCountsActiveLinesOnly()
    {
        QFETCH(int, initQty);
        QFETCH(QList<int>, purchases);
        QFETCH(QList<int>, inactivePurchases);
        QFETCH(QList<int>, sales);
        QFETCH(QList<int>, inactiveSales);
        QFETCH(bool, productActive);
        QFETCH(int, purchased);
        QFETCH(int, sold);
        QFETCH(int, stock);

        TestDatabase t;
        AppDatabase &db = t.db();
        // This product's figures are the same for every data row: 50 + 11 - 13 = 48, checked at
        // the end against the bulk result.
        const qint64 other = db.insertProduct(productSet(QStringLiteral("OTHER"), 50));
        const qint64 id = db.insertProduct(productSet(QStringLiteral("P"), initQty));
        // Lines of another product must not leak in.
        db.insertAll(std::vector{purchaseSet(other, 11)});
        db.insertSale(saleSet(other, 13));
        for (int q : purchases)
            db.insertAll(std::vector{purchaseSet(id, q)});
        for (int q : inactivePurchases) {
            auto s = purchaseSet(id, q);
            s.active = false;
            db.insertAll(std::vector{s});
        }
        for (int q : sales)
            db.insertSale(saleSet(id, q));
        for (int q : inactiveSales) {
            auto s = saleSet(id, q);
            s.active = false;
            db.insertSale(s);
        }
        // Done after the lines are stored, so the product has its history when it is switched off.
        if (!productActive)
            db.deactivateProduct(id);

        const ProductStock expected{purchased, sold, stock};
        QCOMPARE(db.productStock(id), expected);
        const auto all = db.stockOfAllProducts();
        // Exactly two entries, so the deactivated product is still listed and nothing else has
        // been added.
        QCOMPARE(all.size(), size_t(2));
        QCOMPARE(all.at(id), expected);
        QCOMPARE(all.at(other), (ProductStock{11, 13, 48}));
    }

    // Compares the bulk pass with the single query over a mix of cases. Purchases go to the first
    // ten products and sales to the first eleven, so ids[10] has sales only and ids[11] has no
    // lines at all. One product is deactivated as well.
    void bulkStockEqualsSingleOnMixedFixture()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        std::vector<qint64> ids;
        for (int i = 0; i < 12; ++i)
            ids.push_back(db.insertProduct(productSet(QStringLiteral("P%1").arg(i), i % 4)));
        db.deactivateProduct(ids[3]);
        std::vector<PurchasesCompanion> purchases;
        std::vector<SalesCompanion> sales;
        for (int i = 0; i < 120; ++i) {
            // 7 and 10 share no factor, so the steps reach all ten products instead of circling
            // among a few. The same holds for 5 and 11 in the sales.
            auto p = purchaseSet(ids[(i * 7) % 10], 1 + i % 5);
            p.active = i % 3 != 0;
            purchases.push_back(p);
            // The integer division puts three lines in a row on one invoice: i = 0, 1 and 2 all
            // give F-0/2025.
            auto s = saleSet(ids[(i * 5) % 11], 1 + i % 4, QStringLiteral("F-%1/2025").arg(i / 3));
            s.active = i % 4 != 0;
            sales.push_back(s);
        }
        // Lines that name a product row that does not exist.
        purchases.push_back(purchaseSet(9999, 5));
        sales.push_back(saleSet(9999, 5));
        db.insertAll(purchases);
        db.insertAll(sales);

        const auto all = db.stockOfAllProducts();
        // Every product has an entry, also the deactivated one and the one without lines, while
        // the lines of 9999 add none.
        QCOMPARE(all.size(), ids.size());
        bool someNegative = false;
        for (qint64 id : ids) {
            QCOMPARE(all.at(id), db.productStock(id));
            someNegative = someNegative || all.at(id).stock < 0;
        }
        // Checks the fixture itself: without a negative stock the comparison would miss that case.
        // ids[10] provides one, as it starts at 10 % 4 = 2 and the active sale at i = 2 already
        // takes 3.
        QVERIFY(someNegative);
        // Asks again with nothing changed in between, so a repeated call must still list every
        // product.
        QVERIFY(db.stockOfAllProducts().size() == ids.size());
    }

    // Product ids as a file may hold them: in a run with a gap (a line of the missing id counts
    // for nothing), far apart, or below zero; every product's figures equal its own query's.
    void bulkStockOverAnyIds_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("missing");
        QTest::newRow("run with a gap") << QList<qint64>{1, 2, 3, 5, 6} << qint64(4);
        // The missing id lies right below an existing one, so a lookup that is off by one would
        // credit its lines to product 70,000.
        QTest::newRow("far apart") << QList<qint64>{2, 70'000, 5'000'000} << qint64(69'999);
        QTest::newRow("below zero") << QList<qint64>{-7, -1, 0, 4} << qint64(-3);
        // The distance between these two ids does not fit in a qint64, so code that works out the
        // span of the ids must not simply subtract them.
        QTest::newRow("both ends of the range")
            << QList<qint64>{std::numeric_limits<qint64>::min(), -1, std::numeric_limits<qint64>::max()} << qint64(0);
    }

    void bulkStockOverAnyIds()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, missing);
        TestDatabase t;
        AppDatabase &db = t.db();
        std::vector<PurchasesCompanion> purchases;
        std::vector<SalesCompanion> sales;
        for (qint64 id : ids) {
            auto p = productSet(QStringLiteral("P%1").arg(id), 10);
            // Gives the row the id from the data instead of letting the database choose one.
            p.id = id;
            db.insertProduct(p);
            // In C++ the remainder takes the sign of the id, so the quantity differs between rows
            // of the data: id 3 buys 3 + 3 = 6, id -7 buys 3 - 2 = 1.
            purchases.push_back(purchaseSet(id, 3 + id % 5));
            sales.push_back(saleSet(id, 2));
            sales.push_back(saleSet(id, 1, QStringLiteral("F-2/2025")));
        }
        purchases.push_back(purchaseSet(missing, 100));
        sales.push_back(saleSet(missing, 100));
        db.insertAll(purchases);
        db.insertAll(sales);

        const auto all = db.stockOfAllProducts();
        QCOMPARE(all.size(), size_t(ids.size()));
        for (qint64 id : ids)
            QCOMPARE(all.at(id), db.productStock(id));
        // A fixed figure, 2 + 1 from the two invoices, because comparing the two readers alone
        // would also pass if both were wrong in the same way.
        QCOMPARE(all.at(ids.front()).sold, 3);
        QVERIFY(!all.contains(missing));
    }

    // Quantities that add up beyond the 64-bit whole numbers (only a damaged file holds them)
    // make the stock figures an error, never a wrapped number: in the product's own query, in
    // the pass over every product (ids side by side or far apart, sales summed in one part or
    // in parts at once) and in the pass summed beside a request.
    void stockBeyondWholeNumbersIsAnError_data()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        QTest::addColumn<qint64>("productId");
        QTest::addColumn<qint64>("initQty");
        QTest::addColumn<QList<qint64>>("purchases");
        QTest::addColumn<QList<qint64>>("sales");
        QTest::addColumn<qint64>("secondSaleId");   // 0: the next id
        // The first purchase alone is the largest value that fits, and one more unit takes the sum
        // past it.
        QTest::newRow("purchases add up beyond") << qint64(1) << qint64(0) << QList<qint64>{most, 1} << QList<qint64>{} << qint64(0);
        QTest::newRow("sales add up below") << qint64(1) << qint64(0) << QList<qint64>{} << QList<qint64>{least, -1} << qint64(0);
        // Both the initial quantity and the purchased sum fit by themselves. Only adding them for
        // the stock goes beyond the range.
        QTest::newRow("initial and purchased beyond") << qint64(1) << most << QList<qint64>{1} << QList<qint64>{} << qint64(0);
        // The sum of the sales fits, but taking it from 0 would give 2 to the power 63, one more
        // than the largest qint64.
        QTest::newRow("the smallest sold") << qint64(1) << qint64(0) << QList<qint64>{} << QList<qint64>{least} << qint64(0);
        // Wrapped around, this sum would be -2, which looks like an ordinary negative stock. That
        // is why an error is expected and not just any number.
        QTest::newRow("ids far apart") << qint64(5'000'000) << qint64(0) << QList<qint64>{most, most} << QList<qint64>{} << qint64(0);
        QTest::newRow("ids far apart, sold") << qint64(5'000'000) << qint64(0) << QList<qint64>{} << QList<qint64>{most, most} << qint64(0);
        // The high id of the second sale moves it far from the first, so the two can fall into
        // different parts. Each part then fits, and the overflow comes up only when the parts are
        // added together.
        QTest::newRow("sales summed in parts") << qint64(1) << qint64(0) << QList<qint64>{} << QList<qint64>{most, most} << qint64(200'000);
    }

    void stockBeyondWholeNumbersIsAnError()
    {
        QFETCH(qint64, productId);
        QFETCH(qint64, initQty);
        QFETCH(QList<qint64>, purchases);
        QFETCH(QList<qint64>, sales);
        QFETCH(qint64, secondSaleId);
        TestDatabase t;
        AppDatabase &db = t.db();
        // A product with ordinary figures, read at the end to show that another product's overflow
        // does not spoil its own query.
        const qint64 sound = db.insertProduct(productSet(QStringLiteral("SOUND"), 4));
        auto product = productSet(QStringLiteral("P"), initQty);
        // The sound product was inserted first and is expected to hold id 1, so a productId of 1
        // stands for the id next to it, 2. Other values are used as they are.
        product.id = productId == 1 ? 2 : productId;
        const qint64 id = db.insertProduct(product);
        for (qint64 q : purchases)
            db.insertAll(std::vector{purchaseSet(id, q)});
        for (qsizetype i = 0; i < sales.size(); ++i) {
            auto s = saleSet(id, sales[i]);
            // Only the second sale gets a chosen id. With 0 the id stays unset and the database
            // picks the next one.
            if (i == 1 && secondSaleId)
                s.id = secondSaleId;
            db.insertSale(s);
        }
        // Compared word for word, so the error must also name the right product.
        const QString message = QStringLiteral("The stock of product %1 lies outside the range of whole numbers").arg(id);
        const std::function<void()> reads[] = {
            [&] { db.productStock(id); },
            [&] { db.stockOfAllProducts(); },
        };
        for (const auto &read : reads) {
            // Stays empty when the read throws nothing, and the compare below then fails. An
            // exception of another type is not caught here and ends the test.
            QString failure;
            try {
                read();
            } catch (const DatabaseError &e) {
                failure = e.message();
            }
            QCOMPARE(failure, message);
        }
        QCOMPARE(db.productStock(sound), (ProductStock{0, 0, 4}));
    }

    // A file with many sales lines has them summed in parts at once: every product's figures
    // equal its own query's, with lines at gapped ids, inactive lines and lines of no product,
    // also when no second connection can open the file (it is gone, the first still reads it).
    void bulkStockInPartsEqualsSingleQueries_data()
    {
        QTest::addColumn<bool>("fileGone");
        QTest::newRow("parts on connections of their own") << false;
        QTest::newRow("file gone: every part on the first connection") << true;
    }

    void bulkStockInPartsEqualsSingleQueries()
    {
        QFETCH(bool, fileGone);
        TestDatabase t;
        AppDatabase &db = t.db();
        std::vector<qint64> ids;
        // The sales inserted in SQL below name products 1 + i % 13, so these thirteen must receive
        // the ids 1 to 13.
        for (int i = 0; i < 13; ++i)
            ids.push_back(db.insertProduct(productSet(QStringLiteral("P%1").arg(i), i)));
        db.insertAll(std::vector<PurchasesCompanion>{purchaseSet(ids[2], 40)});
        // The SQL below copies its date and timestamp from this sale. With an empty sales table
        // the join would give no rows and nothing would be inserted. The ids it writes run from 13
        // to 420,010 in steps of three.
        db.insertSale(saleSet(ids[0], 1));
        // 140,000 lines at every third id, one in five inactive, one in 1,000 of no product.
        db.sql().execute(QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 140000)
            INSERT INTO "sales" ("id", "invoice", "clientid", "productid", "roleid", "qty", "price", "paid", "user", "date", "timestamp", "active")
            SELECT 10 + i * 3, 'F-' || i || '/2025', 1, CASE WHEN i % 1000 = 0 THEN 9999 ELSE 1 + i % 13 END, 1, 1 + i % 7, 2.0, 1, 2, s."date", s."timestamp", i % 5 <> 0
            FROM n, (SELECT "date", "timestamp" FROM "sales" LIMIT 1) s;)"));
        db.insertSale(saleSet(ids[12], 5));   // the highest id
        // Removed after the last insert and before the first bulk pass, so all lines are written
        // normally and the pass is the first to find the path gone.
        if (fileGone)
            QVERIFY(QFile::remove(t.path()));

        const auto all = db.stockOfAllProducts();
        QCOMPARE(all.size(), ids.size());
        qint64 sold = 0;
        for (qint64 id : ids) {
            QCOMPARE(all.at(id), db.productStock(id));
            sold += all.at(id).sold;
        }
        // Sums the table directly as a third source, since the two stock readers could agree on a
        // wrong figure. Product 9999 is left out because no product row carries its lines.
        auto total = db.sql().prepare(QStringLiteral(R"(SELECT sum("qty") FROM "sales" WHERE "active" = 1 AND "productid" <> 9999;)"));
        QVERIFY(total.step());
        QCOMPARE(sold, total.integer(0));
    }

    // The figures kept from the last pass are given only while the file is as it was: after a
    // line of this connection, a line another connection commits, and a line rolled back after
    // a pass inside its transaction, they are summed afresh.
    void keptStockFollowsEveryChange()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 id = db.insertProduct(productSet(QStringLiteral("P"), 10));
        // Runs the whole bulk pass on each call and picks one figure from it, so every call below
        // is a chance for kept figures to be out of date.
        const auto soldOf = [&] { return db.stockOfAllProducts().at(id).sold; };
        QCOMPARE(soldOf(), 0);
        // Nothing has changed since the call before, so here the kept figures may be given.
        QCOMPARE(soldOf(), 0);

        db.insertSale(saleSet(id, 2));
        QCOMPARE(soldOf(), 2);

        {
            // The block closes the second connection before the next read. Its sale is committed
            // by then, so this connection must see 2 + 3 = 5.
            AppDatabase other(openFileConnection(t.path()));
            other.insertSale(saleSet(id, 3));
        }
        QCOMPARE(soldOf(), 5);

        {
            // Never committed, so it rolls back when the block ends. The pass inside sees 5 + 4 =
            // 9, and keeping that figure past the block would report a sale that no longer exists.
            sqlite::Transaction transaction(db.sql());
            db.insertSale(saleSet(id, 4));
            QCOMPARE(soldOf(), 9);
        }   // rolled back
        QCOMPARE(soldOf(), 5);
        QCOMPARE(db.stockOfAllProducts().at(id), db.productStock(id));
    }

    // One statement read at lengths that grow and fall (the same select, other bound values or
    // other rows): each read gives exactly its own rows.
    void selectsOfOneStatementGiveTheirOwnRows()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        std::vector<qint64> ids;
        for (int i = 0; i < 40; ++i)
            ids.push_back(db.insertProduct(productSet(QStringLiteral("P%1").arg(i))));
        QCOMPARE(db.activeProducts().size(), size_t(40));
        // Starts at 1 to leave the first product active, so the same select falls from 40 rows to
        // one.
        for (int i = 1; i < 40; ++i)
            db.deactivateProduct(ids[size_t(i)]);
        const std::vector<Product> one = db.activeProducts();
        QCOMPARE(one.size(), size_t(1));
        QCOMPARE(one.front().id, ids.front());
        // The short result must not hold on to room for the 40 rows read before it.
        QVERIFY(one.capacity() < 40);
        for (int i = 0; i < 3; ++i)
            db.insertProduct(productSet(QStringLiteral("Q%1").arg(i)));
        QCOMPARE(db.activeProducts().size(), size_t(4));
        // The same select is read for 30, 2 and 0 lines and then for 30 again, so a long read also
        // follows an empty one.
        for (const auto &[client, lines] : {std::pair{7, 30}, std::pair{8, 2}, std::pair{9, 0}}) {
            for (int i = 0; i < lines; ++i) {
                auto sale = saleSet(ids.front(), 1);
                sale.clientid = client;
                db.insertSale(sale);
            }
        }
        QCOMPARE(db.salesOfClient(7).size(), size_t(30));
        QCOMPARE(db.salesOfClient(8).size(), size_t(2));
        QCOMPARE(db.salesOfClient(9).size(), size_t(0));
        QCOMPARE(db.salesOfClient(7).size(), size_t(30));
    }

    // Without products the result is an empty map and not an error.
    void bulkStockOfEmptyCatalogue()
    {
        TestDatabase t;
        QVERIFY(t.db().stockOfAllProducts().empty());
    }

    void exactlyOneLookupsFailOnMissingId()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto nameless = productSet(QStringLiteral("X"), 4);
        // Set to null, which is not the same as absent: the column is written and holds no name.
        nameless.name = std::nullopt;
        const qint64 id = db.insertProduct(nameless);
        // No value here means that the row exists without a name. An id without a row throws
        // instead, so callers can tell the two apart.
        QCOMPARE(db.productNameById(id), std::optional<QString>{});
        QCOMPARE(db.productImageById(id), QStringLiteral("noimage"));
        QCOMPARE(db.productInitialQuantityById(id), 4);

        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.productNameById(id + 1));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.productImageById(id + 1));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.productInitialQuantityById(id + 1));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.productStock(id + 1));
        // The first-or-none lookup of the same id yields nothing instead.
        QVERIFY(!db.findProductById(id + 1));
        QCOMPARE(db.findProductById(id)->initQty, 4);
    }

    void replaceKeepsAbsentOptionalColumnsAndReactivates()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto original = productSet(QStringLiteral("COLA"), 1);
        original.barcode = QStringLiteral("123");
        const qint64 id = db.insertProduct(original);
        db.deactivateProduct(id);

        auto edit = productSet(QStringLiteral("COLA ZERO"), 9);
        edit.id = id;   // barcode and active absent
        QVERIFY(db.updateProduct(edit));
        // The two absent fields follow different rules: the barcode keeps its stored value, while
        // active goes back to true and so brings the deactivated product back.
        const Product p = *db.findProductById(id);
        QCOMPARE(p.name, std::optional<QString>(QStringLiteral("COLA ZERO")));
        QCOMPARE(p.barcode, std::optional<QString>(QStringLiteral("123")));
        QCOMPARE(p.initQty, 9);
        QVERIFY(p.active);

        // The replace reports a missing row by returning false and does not insert one. An absent
        // id is a misuse and throws.
        edit.id = id + 100;
        QVERIFY(!db.updateProduct(edit));
        edit.id = FieldValue<qint64>::absent();
        QVERIFY_THROWS_EXCEPTION(InvalidDataError, db.updateProduct(edit));
        // A replace lacking a required field is refused before SQL runs.
        auto partial = ProductsCompanion{};
        partial.id = id;
        partial.price = 5.0;
        QVERIFY_THROWS_EXCEPTION(InvalidDataError, db.updateProduct(partial));
        // Still the price from before, so the refused replace with 5.0 wrote nothing.
        QCOMPARE(db.findProductById(id)->price, 2.0);
    }

    void replaceRefusesATakenName()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertProduct(productSet(QStringLiteral("A")));
        const qint64 b = db.insertProduct(productSet(QStringLiteral("B")));
        auto edit = productSet(QStringLiteral("A"));
        edit.id = b;
        // The clash is found by the database, so the error is a DatabaseError and not the
        // InvalidDataError of an incomplete set. The product keeps its old name.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.updateProduct(edit));
        QCOMPARE(db.findProductById(b)->name, std::optional<QString>(QStringLiteral("B")));
    }

    void costAndPriceUpdateTouchesNothingElse()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 id = db.insertProduct(productSet(QStringLiteral("A"), 3));
        const Product before = *db.findProductById(id);
        db.updateProductCostAndPrice(id, 1.25, 3.5);
        db.updateProductCostAndPrice(id + 1, 9.0, 9.0);   // no row: no error
        const Product after = *db.findProductById(id);
        QCOMPARE(after.cost, 1.25);
        QCOMPARE(after.price, 3.5);
        // Changing cost and price does not restamp the product, so its timestamp can't be used to
        // notice such a change.
        QCOMPARE(after.timestamp, before.timestamp);
        QCOMPARE(after.initQty, before.initQty);
        QCOMPARE(after.name, before.name);
    }

    void lookupsSeeDeactivatedProducts()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        QVERIFY(!db.lastProduct());
        const qint64 a = db.insertProduct(productSet(QStringLiteral("A")));
        auto bs = productSet(QStringLiteral("B"));
        bs.barcode = QStringLiteral("abc");
        const qint64 b = db.insertProduct(bs);
        db.deactivateProduct(b);

        // The last product is the newest row whether it is active or not, and the lookups by name
        // and barcode below find it too. Only activeProducts leaves it out.
        QCOMPARE(db.lastProduct()->id, b);
        QVERIFY(db.productNameExists(QStringLiteral("B")));
        // Names and barcodes are matched by exact case.
        QVERIFY(!db.productNameExists(QStringLiteral("b")));
        QCOMPARE(db.findProductByName(QStringLiteral("B"))->id, b);
        QCOMPARE(db.findProductByBarcode(QStringLiteral("abc"))->id, b);
        QVERIFY(!db.findProductByBarcode(QStringLiteral("ABC")));
        const auto active = db.activeProducts();
        QCOMPARE(active.size(), size_t(1));
        QCOMPARE(active.front().id, a);

        // The names a sales list shows: every product's, a deactivated one's and a missing one.
        auto nameless = productSet(QStringLiteral("C"));
        nameless.name = std::nullopt;
        const qint64 c = db.insertProduct(nameless);
        using Names = std::vector<std::pair<qint64, std::optional<QString>>>;
        QCOMPARE(db.productNames(), (Names{{a, QStringLiteral("A")}, {b, QStringLiteral("B")}, {c, std::nullopt}}));
    }

    void referencingLinesIncludeDeactivatedOnes()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 id = db.insertProduct(productSet(QStringLiteral("A")));
        const qint64 sale = db.insertSale(saleSet(id, 1));
        // The two lines become inactive in different ways, the sale after it was stored and the
        // purchase from the start. Both still count as references to the product.
        db.deactivateSale(sale);
        auto p = purchaseSet(id, 1);
        p.active = false;
        db.insertAll(std::vector{p});
        QCOMPARE(db.salesReferencingProduct(id).size(), size_t(1));
        QCOMPARE(db.purchasesReferencingProduct(id).size(), size_t(1));
        QCOMPARE(db.salesOfProduct(id), db.salesReferencingProduct(id));
        QCOMPARE(db.purchasesOfProduct(id), db.purchasesReferencingProduct(id));
        QVERIFY(db.salesOfProduct(id + 1).empty());
    }

    void categories()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 a = db.insertCategory(categorySet(QStringLiteral("DRINKS")));
        const qint64 b = db.insertCategory(categorySet(QStringLiteral("FOOD")));
        db.deactivateCategory(b);

        // A deactivated category still gives its name, so older products can go on showing it.
        QCOMPARE(db.categoryNameById(b), QStringLiteral("FOOD"));
        // A missing category gives a fixed text, where the product lookups throw on a missing id.
        QCOMPARE(db.categoryNameById(b + 10), QStringLiteral("Unknown Category"));
        QCOMPARE(db.findCategoryByName(QStringLiteral("DRINKS"))->id, a);
        QVERIFY(!db.findCategoryByName(QStringLiteral("drinks")));
        QCOMPARE(db.activeCategories().size(), size_t(1));
        // FOOD is deactivated at this point, and its name is still taken.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertCategory(categorySet(QStringLiteral("FOOD"))));

        // A replace whose active is absent makes the category active again.
        auto edit = categorySet(QStringLiteral("MEALS"));
        edit.id = b;
        QVERIFY(db.updateCategory(edit));
        QCOMPARE(db.activeCategories().size(), size_t(2));
        QCOMPARE(db.categoryNameById(b), QStringLiteral("MEALS"));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
