// The sales table's controller over a real database file: the rows it loads with their names,
// the cells, sort and search, deletion with the income its invoice keeps in the cash book (one
// transaction), failed and overlapping loads, and the sales list written as a PDF.
#include "app/core/feature.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pdf/pdfdocuments.h"
#include "platform/folders.h"
#include "pos/posfeature.h"
#include "pos/salescontroller.h"
#include "pos/salesload.h"
#include "pos/salestable.h"
#include "tests/pos/salesshop.h"
#include "tests/support/dbfixture.h"
#include "tests/support/modelwatch.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The sales table's shop: one client and products at a price.
struct Shop : SalesShop
{
    // The client written here is the first row of its table, so the tests reach it as client 1:
    // cells() passes 1 and expects the name CLIENT.
    Shop()
    {
        db().insertCategory(categorySet("NO CATEGORY"));
        client("CLIENT");
    }
    // The set from productSet() gets its price before the insert. The returned row id is what the
    // tests hand to sale(), so a product has to be written before the sales that name it.
    qint64 product(const QString &name, double price = 5.0, qint64 stock = 100)
    {
        ProductsCompanion set = productSet(name, stock);
        set.price = price;
        return db().insertProduct(set);
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of a
// function that has a _data slot. Every run thus starts with its own database file, notifier and
// router. A test writes its rows and settings first, then calls open(), which loads them, and from
// there drives the controller that open() returned.
class TestSales : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsCarryNamesTotalsAndRole();
    void cells_data();
    void cells();
    void columnsFollowTheWidth();
    void sortAlternatesPerKey();
    void invoiceCodesSortByCharacterCodes();
    void search_data();
    void search();
    void sortAfterSearchReordersBoth();
    void tapsOrderAsTheRowComparison_data();
    void tapsOrderAsTheRowComparison();
    void keysOfRowsAsNoShopReadsThem_data();
    void keysOfRowsAsNoShopReadsThem();
    void reloadSortsAndSearchesTheNewRows();
    void deletionRebuildsTheIncome_data();
    void deletionRebuildsTheIncome();
    void failedDeletionChangesNothing();
    void secondDeletionWhileWritingIsIgnored();
    void searchIsKeptAfterADeletion();
    void failedLoad_data();
    void failedLoad();
    void noSaleIsEmpty();
    void overlappingLoadsLeaveEachRowOnce();
    void tableAsLoaded();
    void tapAndSearchWhileLoading();
    void supersededSortOrSearchIsNeverShown();
    void closedWhileLoading();
    void rowsAreSharedWhileTheFileIsUnchanged();
    void searchHoldsTheLowerCasedText_data();
    void searchHoldsTheLowerCasedText();
    void tapsOpenTheirRoutes();
    void pdfOfTheWholeList();
    void pdfNeedsTheDocumentsService();

private:
    // Call it after the sales, names and settings of a test are in place: the first load has ended
    // by the time it returns, so a later write is seen only through another load.
    SalesController &open();
    QStringList shownInvoices() const;
    QStringList snackbars() const;

    // Members are destroyed in reverse order, so the spy declared below the shop goes before the
    // shop whose notifier it watches. cleanup() keeps the same order.
    std::unique_ptr<Shop> shop_;
    std::unique_ptr<QSignalSpy> shown_;
    // Borrowed from the shop's router and null until open() sets it. shownInvoices() reads through
    // it without a check, so a test calls open() before that helper and stops using the pointer
    // once the page has been left.
    SalesController *sales_ = nullptr;
};

void TestSales::init()
{
    shop_ = std::make_unique<Shop>();
    shown_ = std::make_unique<QSignalSpy>(&shop_->notifier, &Notifier::shown);
    // The pointer left by the run before belonged to that run's router, which is gone.
    sales_ = nullptr;
}

void TestSales::cleanup()
{
    shown_.reset();
    shop_.reset();
    // Carries out the deletions that were queued with deleteLater() while the shop was torn down,
    // so none of them is left to run in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

SalesController &TestSales::open()
{
    // The documents service is looked up at this moment. A test that wants the PDF adds it to the
    // services before open(); without that, pdfAvailable() is false.
    shop_->registerScreens(shop_->services.find<PdfDocuments>());
    shop_->router.open("/saleview");
    sales_ = qobject_cast<SalesController *>(shop_->router.controller("SalesController"));
    // The rows are read off the UI thread, so the wait runs the event loop until the answer is in.
    // A load that fails ends loading too, which is why failedLoad() can use this function. QVERIFY
    // can't be used here, because it returns without a value and this function returns a
    // reference; qFatal ends the run instead.
    if (!sales_ || !QTest::qWaitFor([this] { return !sales_->loading(); }))
        qFatal("the sales did not load");
    return *sales_;
}

QStringList TestSales::shownInvoices() const
{
    // Asks the controller and not the table model, and covers the rows left by the search: with
    // three sales and a search that one of them matches, the list has one entry.
    QStringList out;
    for (int i = 0; i < sales_->shownCount(); ++i)
        out << sales_->shownAt(i).invoice;
    return out;
}

QStringList TestSales::snackbars() const
{
    // Joins the first two arguments of each signal, so a failed deletion reads "Error|Unexpected
    // error occurred" and a quiet run gives an empty list.
    QStringList out;
    for (const QList<QVariant> &args : *shown_)
        out << args.at(0).toString() + "|" + args.at(1).toString();
    return out;
}

void TestSales::rowsCarryNamesTotalsAndRole()
{
    const qint64 tea = shop_->product("TEA", 0.1);
    const qint64 alice = shop_->client("ALICE", "alice@shop.test");
    shop_->sale(tea, 3, 0.1, 1, "F-1/2026", at(2026, 3, 1), alice);
    // Deactivated on the next line, so of the three sales written two are loaded, and F-3 comes
    // directly before F-1.
    const qint64 gone = shop_->sale(tea, 1, 2, 1, "F-2/2026", at(2026, 3, 2));
    shop_->db().deactivateSale(gone);
    shop_->sale(tea, 2, 3.5, 0, "F-3/2026", at(2026, 3, 3));
    // The role is a setting stored as text. The load turns it into a number and puts it on the
    // rows, which is why it has to be set before open().
    shop_->settings.values.insert("roleid", "7");
    // Names come from the current rows.
    execSql(shop_->file.path(), QString("UPDATE products SET name = 'GREEN TEA' WHERE id = %1").arg(tea));

    SalesController &sales = open();
    QCOMPARE(sales.status(), St::success);
    QCOMPARE(sales.rowCount(), 2);
    const SaleListItem newest = sales.rowAt(0);
    const SaleListItem oldest = sales.rowAt(1);
    QCOMPARE(newest.invoice, QString("F-3/2026"));
    QCOMPARE(oldest.productName, std::optional<QString>("GREEN TEA"));
    QCOMPARE(oldest.clientName, std::optional<QString>("ALICE"));
    // ALICE was written with a second text beside her name, and that text does not come back as
    // the contact, which has no value.
    QCOMPARE(oldest.clientContact, std::nullopt);
    // Unrounded: 3 × 0.1.
    QCOMPARE(oldest.lineTotal, std::optional<double>(3 * 0.1));
    QCOMPARE(oldest.roleid, qint64(7));
    QVERIFY(oldest.active);
    QCOMPARE(sales.language(), QString("fr"));
}

// Payment 1 and 2 read as Pagado, 0 and 3 as Pendiente. User 2 reads as Admin, 0 and 1 as
// empleado. A price keeps at least one decimal, so 12 becomes "12.0", and it has no thousands
// separator, so 1234.5 stays "1234.5".
void TestSales::cells_data()
{
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("paidText");
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QString>("priceText");
    QTest::newRow("pending") << qint64(0) << qint64(2) << 3.5 << "Pendiente" << "Admin" << "3.5";
    QTest::newRow("cash") << qint64(1) << qint64(1) << 12.0 << "Pagado" << "empleado" << "12.0";
    QTest::newRow("card") << qint64(2) << qint64(0) << 0.1 << "Pagado" << "empleado" << "0.1";
    QTest::newRow("return") << qint64(3) << qint64(2) << 1234.5 << "Pendiente" << "Admin" << "1234.5";
}

void TestSales::cells()
{
    QFETCH(qint64, paid);
    QFETCH(qint64, user);
    QFETCH(double, price);
    QFETCH(QString, paidText);
    QFETCH(QString, userText);
    QFETCH(QString, priceText);
    // The arguments after the date are the client and the user. Client 1 is the one the shop makes
    // for itself, expected as CLIENT in column 5.
    const qint64 id = shop_->sale(shop_->product("SOAP"), 4, price, paid, "F-5/2026", at(2026, 3, 9), 1, user);
    SalesController &sales = open();
    QAbstractItemModel *table = sales.table();
    QCOMPARE(table->columnCount(), 10);
    // The texts are read through the model's roles as a view would read them, from row 0, the one
    // sale there is.
    auto text = [&](int column) { return table->data(table->index(0, column), cell::Text).toString(); };
    QCOMPARE(text(0), QString::number(id));
    QCOMPARE(text(1), QString("09-03-26"));
    QCOMPARE(text(2), QString("F-5/2026"));
    QCOMPARE(table->data(table->index(0, 2), cell::Kind).toString(), QString("edit"));
    QCOMPARE(text(3), QString("4"));
    QCOMPARE(text(4), QString("SOAP"));
    QCOMPARE(text(5), QString("CLIENT"));
    QCOMPARE(text(6), priceText);
    QCOMPARE(text(7), paidText);
    QCOMPARE(text(8), userText);
    QCOMPARE(table->data(table->index(0, 9), cell::Action).toString(), QString("delete"));
}

// The wide table has ten columns and the narrow one three. Column numbers given to the table count
// the columns of the present width, so product is column 4 when wide and column 1 when narrow.
void TestSales::columnsFollowTheWidth()
{
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    SalesController &sales = open();
    QAbstractItemModel *table = sales.table();
    auto titles = [&] {
        QStringList out;
        for (int c = 0; c < table->columnCount(); ++c)
            out << table->headerData(c, Qt::Horizontal, cell::Text).toString();
        return out;
    };
    QCOMPARE(titles(), (QStringList{"ID", "date", "invoice", "quantity", "product", "client", "price", "paid", "user", "remove"}));
    // The title "ID" is shown as it is, while the others checked here are keys that a view has to
    // translate.
    QVERIFY(!table->headerData(0, Qt::Horizontal, cell::Translate).toBool());
    QVERIFY(table->headerData(1, Qt::Horizontal, cell::Translate).toBool());
    sales.setWide(false);
    QCOMPARE(titles(), (QStringList{"invoice", "product", "remove"}));
    QCOMPARE(table->data(table->index(0, 1), cell::Text).toString(), QString("SOAP"));
    // Only the product column sorts in the narrow table.
    QVERIFY(!table->headerData(0, Qt::Horizontal, cell::Sortable).toBool());
    QVERIFY(table->headerData(1, Qt::Horizontal, cell::Sortable).toBool());
    sales.sortByColumn(1);
    QTRY_VERIFY(!sales.loading());
    // sortColumnIndex() keeps counting as in the wide table, where product is 4, and
    // indicatorColumn() gives the place in the table as shown, here 1. Mixing the two up would put
    // the arrow on the wrong header in the narrow table.
    QCOMPARE(sales.sortColumnIndex(), 4);
    QCOMPARE(sales.indicatorColumn(), 1);
    QCOMPARE(table->headerData(1, Qt::Horizontal, cell::SortIndicator).toString(), QString("down"));
}

void TestSales::sortAlternatesPerKey()
{
    // Quantities are 2, 3 and 1 for F-1, F-2 and F-3, and the last two share a product. So the
    // quantity order differs from the date order, and the product sort has a tie to keep.
    const qint64 a = shop_->product("APPLE");
    const qint64 b = shop_->product("BREAD");
    shop_->sale(b, 2, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(a, 3, 1, 1, "F-2/2026", at(2026, 3, 2));
    shop_->sale(a, 1, 1, 1, "F-3/2026", at(2026, 3, 3));
    SalesController &sales = open();
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-2/2026", "F-1/2026"}));
    // Before a tap the rows stand newest first, which the controller reports as a descending sort
    // on the date column.
    QCOMPARE(sales.sortColumnIndex(), 1);
    QVERIFY(!sales.sortAscending());

    // First tap: ascending, and the indicator shows the next direction.
    sales.sortSales("qty");
    // A sort is answered later, like a load, and loading() stays true until then. Reading the rows
    // without this wait could show the order from before the tap.
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-1/2026", "F-2/2026"}));
    QVERIFY(!sales.sortAscending());
    QCOMPARE(sales.sortColumnIndex(), 3);
    QCOMPARE(sales.table()->headerData(3, Qt::Horizontal, cell::SortIndicator).toString(), QString("down"));
    QCOMPARE(sales.table()->headerData(1, Qt::Horizontal, cell::SortIndicator).toString(), QString());
    sales.sortSales("qty");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-2/2026", "F-1/2026", "F-3/2026"}));
    // Now that the rows run down from 3 to 1, sortAscending() is true: it tells what the next tap
    // on this key will do and not how the rows stand.
    QVERIFY(sales.sortAscending());
    QCOMPARE(sales.table()->headerData(3, Qt::Horizontal, cell::SortIndicator).toString(), QString("up"));

    // Another key starts its own alternation; ties keep the order they had.
    sales.sortSales("product");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-2/2026", "F-3/2026", "F-1/2026"}));
    QCOMPARE(sales.sortColumnIndex(), 4);
    // Quantity has had two taps, up and down, so its third goes up again although product was
    // sorted in between. The direction is remembered per key.
    sales.sortSales("qty");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-1/2026", "F-2/2026"}));
    // A tap on the header of a column that does not sort does nothing.
    sales.sortByColumn(8);
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(sales.sortColumnIndex(), 3);
}

void TestSales::invoiceCodesSortByCharacterCodes()
{
    // The codes are compared character by character and not as numbers: "1" comes before "9", so
    // F-10 stands before F-9, and a capital F comes before a small f, so f-1 is last.
    const qint64 p = shop_->product("SOAP");
    shop_->sale(p, 1, 1, 1, "F-9/2026", at(2026, 3, 1));
    shop_->sale(p, 1, 1, 1, "F-10/2026", at(2026, 3, 2));
    shop_->sale(p, 1, 1, 1, "f-1/2026", at(2026, 3, 3));
    SalesController &sales = open();
    sales.sortSales("invoice");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-10/2026", "F-9/2026", "f-1/2026"}));
    QCOMPARE(sales.sortColumnIndex(), 2);
}

// The query is looked for in the invoice code, the product name and the client name, without
// regard to case. The expected lists are newest first, because a search leaves the order alone.
// "f-12" finds F-12/2024 but not F-1/2024, which has a slash where the 2 should be.
void TestSales::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("invoices");
    QTest::newRow("invoice in lower case") << "f-12" << QStringList{"F-12/2024"};
    QTest::newRow("product in mixed case") << "Green" << QStringList{"F-13/2024", "F-12/2024"};
    QTest::newRow("client") << "alice" << QStringList{"F-13/2024"};
    QTest::newRow("year in every code") << "2024" << QStringList{"F-13/2024", "F-12/2024", "F-1/2024"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
    QTest::newRow("empty shows all") << "" << QStringList{"F-13/2024", "F-12/2024", "F-1/2024"};
}

void TestSales::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, invoices);
    const qint64 tea = shop_->product("GREEN TEA");
    const qint64 soap = shop_->product("SOAP");
    const qint64 alice = shop_->client("Alice Martin");
    shop_->sale(soap, 1, 1, 1, "F-1/2024", at(2024, 3, 1));
    shop_->sale(tea, 1, 1, 1, "F-12/2024", at(2024, 3, 2));
    shop_->sale(tea, 1, 1, 0, "F-13/2024", at(2024, 3, 3), alice);
    SalesController &sales = open();
    sales.filterSales(query);
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), invoices);
    // The search narrows what the table shows, while rowCount() of the controller goes on counting
    // all the loaded rows.
    QCOMPARE(sales.table()->rowCount(), int(invoices.size()));
    QCOMPARE(sales.rowCount(), 3);
}

void TestSales::sortAfterSearchReordersBoth()
{
    const qint64 tea = shop_->product("TEA");
    shop_->sale(tea, 5, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(shop_->product("SOAP"), 9, 1, 1, "F-2/2026", at(2026, 3, 2));
    shop_->sale(tea, 2, 1, 1, "F-3/2026", at(2026, 3, 3));
    SalesController &sales = open();
    sales.filterSales("tea");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-1/2026"}));
    // Going up, the TEA lines have 2 and 5, which is the order they already had by date. The
    // second tap is the one that shows the searched rows being moved.
    sales.sortSales("qty");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-1/2026"}));
    sales.sortSales("qty");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-1/2026", "F-3/2026"}));
    QCOMPARE(sales.indicatorColumn(), 3);
    // The whole list follows too.
    QStringList all;
    for (const SaleListItem &row : sales.rows())
        all << row.invoice;
    QCOMPARE(all, (QStringList{"F-2/2026", "F-1/2026", "F-3/2026"}));
}

// Two taps on a key cover both directions, and a tap under a search covers the shown part. The
// longer rows chain different keys, so that a later sort has to build on the ties an earlier one
// left.
void TestSales::tapsOrderAsTheRowComparison_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("farIds");
    const QStringList keys{"id", "date", "invoice", "qty", "product", "client", "price", "paid"};
    for (const QString &key : keys) {
        QTest::newRow(qPrintable(key + " twice")) << QStringList{key, key} << QString() << false;
        QTest::newRow(qPrintable(key + " searched")) << QStringList{key} << "a" << false;
    }
    // Each tap keeps the order of the ties the one before left.
    QTest::newRow("every key in turn") << keys << QString() << false;
    QTest::newRow("names after numbers") << QStringList{"price", "client", "qty", "product", "paid", "invoice", "date"}
                                         << "e" << false;
    // Product and client ids beside row ids: below zero and in the millions.
    QTest::newRow("every key in turn, ids far apart") << keys << "a" << true;
}

// Ties, absent names, names that differ only in case, codes shared by lines apart from each
// other: each tap orders as compareSales does, keeping the order of equal rows.
void TestSales::tapsOrderAsTheRowComparison()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, query);
    QFETCH(bool, farIds);
    qint64 apple = shop_->product("APPLE");
    const qint64 lower = shop_->product("apple");
    qint64 nameless = shop_->product("NAMELESS");
    const qint64 nameless2 = shop_->product("NAMELESS 2");
    // Both products lose their name, so two different product ids compare as the same absent name
    // and their lines become ties.
    execSql(shop_->file.path(), QStringLiteral("UPDATE products SET name = NULL WHERE name LIKE 'NAMELESS%'"));
    qint64 alice = shop_->client("ALICE");
    if (farIds) {
        // Changes the id in the file and in the caller's variable together. It has to run before
        // the sales are written, because they refer to products and clients by these ids, and a
        // sale with an unknown id makes the whole load fail.
        const auto moveId = [&](const char *table, qint64 &id, qint64 to) {
            execSql(shop_->file.path(), QStringLiteral("UPDATE %1 SET id = %2 WHERE id = %3").arg(QLatin1String(table)).arg(to).arg(id));
            id = to;
        };
        moveId("products", apple, 3'000'000);
        moveId("products", nameless, -5);
        moveId("clients", alice, 4'000'000);
    }
    const qint64 nobody = shop_->client("NOBODY");
    execSql(shop_->file.path(), QStringLiteral("UPDATE clients SET name = NULL WHERE id = %1").arg(nobody));
    const QList<qint64> products{apple, nameless, lower, nameless2};
    const QList<qint64> clients{1, alice, nobody};
    const QStringList invoices{"F-2/2026", "f-2/2026", "F-10/2026", "F-2/2026", "A-1/2026"};
    for (int i = 0; i < 24; ++i) {
        const QDateTime date = at(2026, 3, 1 + i % 3, 10 + i % 2);
        shop_->sale(products[i % 4], 1 + i % 3, 1.5 + i % 2, i % 3, invoices[i % 5], date, clients[i % 3]);
    }
    SalesController &sales = open();
    sales.filterSales(query);
    QTRY_VERIFY(!sales.loading());

    // The reference starts from the order the controller has loaded and is then sorted beside it,
    // tap after tap, with a plain stable sort.
    std::vector<SaleListItem> expected;
    for (const SaleListItem &row : sales.rows())
        expected.push_back(row);
    // Mirrors the controller's direction per key: a key not tapped yet goes up, and the entry
    // flips on each tap.
    QHash<QString, bool> ascending;
    for (const QString &key : taps) {
        const bool up = ascending.value(key, true);
        ascending.insert(key, !up);
        const SaleSortKey sortKey = *saleSortKeyOf(key);
        // Going down is a test for c > 0 and not a reversal of the ascending result. Reversing
        // would also turn the ties round, whereas equal rows have to keep their order in both
        // directions.
        std::stable_sort(expected.begin(), expected.end(), [&](const SaleListItem &a, const SaleListItem &b) {
            const int c = compareSales(a, b, sortKey);
            return up ? c < 0 : c > 0;
        });
        sales.sortSales(key);
        QTRY_VERIFY(!sales.loading());

        QList<qint64> want;
        QList<qint64> wantShown;
        for (const SaleListItem &row : expected) {
            want << row.id;
            // saleMatches() is given the query already in lower case. An empty query shows all
            // rows, so it is not asked then.
            if (query.isEmpty() || saleMatches(row, query.toLower()))
                wantShown << row.id;
        }
        QList<qint64> got;
        for (const SaleListItem &row : sales.rows())
            got << row.id;
        QList<qint64> gotShown;
        for (int i = 0; i < sales.shownCount(); ++i)
            gotShown << sales.shownIdAt(i);
        // The whole list and the shown part are compared after every tap, so a mistake appears at
        // the tap that made it and not at the end of the chain.
        QCOMPARE(got, want);
        QCOMPARE(gotShown, wantShown);
    }
}

// Each value changes one or two fields of the ordinary rows that the test builds first;
// NewestFirst leaves those as they are.
enum class RowShape { NewestFirst, IdsRising, QuantitiesFarApart, QuantitiesAtTheEnds, ManyPrices };

void TestSales::keysOfRowsAsNoShopReadsThem_data()
{
    QTest::addColumn<RowShape>("shape");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("taps");
    const QStringList keys{"id", "date", "invoice", "qty", "product", "client", "price", "paid"};
    QTest::newRow("newest first") << RowShape::NewestFirst << 500 << keys;
    QTest::newRow("ids rising and repeated") << RowShape::IdsRising << 500 << keys;
    QTest::newRow("quantities and payments far apart") << RowShape::QuantitiesFarApart << 500 << keys;
    QTest::newRow("quantities at the ends of the range") << RowShape::QuantitiesAtTheEnds << 500 << keys;
    // Many distinct prices, zero of both signs among them.
    QTest::newRow("many prices") << RowShape::ManyPrices << 70'000 << QStringList{"price", "id", "price"};
}

// Rows no shop reads (ids rising, quantities at the ends of their range, many prices) sort as
// compareSales orders their list rows.
void TestSales::keysOfRowsAsNoShopReadsThem()
{
    QFETCH(RowShape, shape);
    QFETCH(int, count);
    QFETCH(QStringList, taps);
    // Filled by hand without a database, since the shapes below are ones a load would not produce.
    // The rows hold ids and positions, and the texts stand once in the name lists and the invoice
    // list.
    LoadedSales loaded;
    std::vector<std::pair<qint64, std::optional<QString>>> products;
    // Names go P0, P1, P2, P3 and P0 again, and product 5 has none. Two different ids therefore
    // share a name and have to tie when sorted by product.
    for (int p = 0; p < 6; ++p)
        products.emplace_back(p, p == 5 ? std::nullopt : std::optional<QString>(QStringLiteral("P%1").arg(p % 4)));
    loaded.names.products.assign(std::move(products));
    std::vector<std::pair<qint64, SaleNames::ClientEntry>> clients;
    clients.emplace_back(1, SaleNames::ClientEntry{QStringLiteral("C"), QString()});
    clients.emplace_back(2, SaleNames::ClientEntry{std::nullopt, QString()});
    loaded.names.clients.assign(std::move(clients));
    // Seven positions hold five codes: 5 repeats F-0/2026 and 6 repeats F-1/2026. Rows point to a
    // position, so rows with different positions can still have the same code and must be treated
    // as equal.
    for (int i = 0; i < 7; ++i)
        loaded.sales.invoices.append(QStringLiteral("F-%1/2026").arg(i % 5));
    std::vector<SaleRow> &rows = loaded.sales.rows;
    rows.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        SaleRow &row = rows[size_t(i)];
        // Of 500 rows the first has id 500 and the last id 1, the order in which the newest comes
        // first.
        row.id = count - i;
        row.qty = 1 + i % 4;
        row.paid = i % 3;
        row.price = 0.5 * (i % 5);
        row.invoice = i % 7;
        row.seconds = at(2026, 3, 1 + i % 5).toSecsSinceEpoch();
        row.productid = i % 6;
        row.clientid = 1 + i % 2;
        switch (shape) {
        case RowShape::NewestFirst: break;
        // Ids run 0, 0, 1, 1, 2, 2 and so on, against the usual direction and with pairs that tie.
        case RowShape::IdsRising: row.id = i / 2; break;
        // Row 0 has quantity -40,000 and payment 0, row 1 has 40,001 and 70,000. The values are
        // spread wide and have a large gap between their two groups.
        case RowShape::QuantitiesFarApart:
            row.qty = (i % 2 ? 40'000 : -40'000) + i;
            row.paid = i % 2 ? 70'000 : 0;
            break;
        // The smallest and the largest qint64 stand side by side with 0. Their difference does not
        // fit in a qint64, so an order found by subtraction, or a span counted from the lowest to
        // the highest, would go wrong here.
        case RowShape::QuantitiesAtTheEnds:
            row.qty = i % 3 == 0 ? std::numeric_limits<qint64>::min() : (i % 3 == 1 ? std::numeric_limits<qint64>::max() : 0);
            break;
        // Each ninth row gets a zero, negative on odd rows; the two zeros are equal as doubles
        // though their bits differ, so they have to tie. The others are scattered from -10 up: row
        // 1 gives 7919 / 100 - 10 = 69.19. The product stays below 555 million for 70,000 rows, so
        // it fits an int.
        case RowShape::ManyPrices: row.price = i % 9 == 0 ? (i % 2 ? -0.0 : 0.0) : (i * 7919 % count) / 100.0 - 10; break;
        }
    }
    // Has to follow the loop, once the last price is in, and come before the sort ranks are made
    // from the finished rows.
    LoadedSales::rankPrices(loaded.sales.rows);
    const SaleSortRanks ranks = SaleSortRanks::of(loaded);
    std::vector<SaleListItem> items;
    for (size_t i = 0; i < rows.size(); ++i)
        items.push_back(loaded.item(i, true, false));

    // The whole list and a part of it, taps of each key in turn in both directions.
    std::vector<int> all(rows.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    // Every third row, 167 of 500, standing for what a search leaves: the sort must work on a list
    // of indexes with gaps in it.
    std::vector<int> part;
    for (size_t i = 0; i < all.size(); i += 3)
        part.push_back(int(i));
    // Each tap starts from the order the one before left, and the descending round goes on from
    // where the ascending one ended. The expected order is copied from the indexes before they are
    // sorted, so both sides start with the same ties.
    for (std::vector<int> *indexes : {&all, &part}) {
        for (const bool ascending : {true, false}) {
            for (const QString &name : taps) {
                const SaleSortKey key = *saleSortKeyOf(name);
                std::vector<int> expected = *indexes;
                std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                    const int c = compareSales(items[size_t(a)], items[size_t(b)], key);
                    return ascending ? c < 0 : c > 0;
                });
                // Sorts the indexes in place. The rows and the list items don't move, so an index
                // means the same row throughout the test.
                sortSaleRows(*indexes, loaded, ranks, key, ascending);
                if (*indexes != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 %2 of %3 rows").arg(name, ascending ? "up" : "down").arg(indexes->size())));
            }
        }
    }
}

// What the sort and the search look at is made again for the rows of a reload: new names, new
// codes and the last sort applied to them.
void TestSales::reloadSortsAndSearchesTheNewRows()
{
    const qint64 tea = shop_->product("TEA");
    const qint64 soap = shop_->product("SOAP");
    shop_->sale(tea, 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(soap, 1, 1, 1, "F-2/2026", at(2026, 3, 2));
    SalesController &sales = open();
    // Every change of the rows below is told to the table's views before it happens.
    ModelWatch rows(sales.table());
    rows.watch(&sales, &PageController::statusChanged, "status");
    rows.watch(&sales, &PageController::changed, "changed");
    // First tap on product, so SOAP comes before TEA, and the next tap on this key will go down.
    sales.sortSales("product");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-2/2026", "F-1/2026"}));
    sales.filterSales("zinc");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), QStringList{});

    // Renames the product of F-1 and adds a line of a product the first load didn't know. Text or
    // ranks kept from before the reload would miss both.
    execSql(shop_->file.path(), QStringLiteral("UPDATE products SET name = 'ZINC TEA' WHERE id = %1").arg(tea));
    shop_->sale(shop_->product("ACID"), 1, 1, 1, "G-7/2026", at(2026, 3, 3));
    sales.loadSales();
    QTRY_VERIFY(!sales.loading());
    // The search for "zinc" that found nothing before is applied to the new rows and now finds the
    // renamed product.
    QCOMPARE(shownInvoices(), QStringList{"F-1/2026"});
    sales.filterSales("g-7");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), QStringList{"G-7/2026"});
    sales.filterSales(QString());
    QTRY_VERIFY(!sales.loading());
    // Without a search the rows stand as ACID, SOAP, ZINC TEA: the ascending product sort was
    // applied to the new rows by the reload.
    QCOMPARE(shownInvoices(), (QStringList{"G-7/2026", "F-2/2026", "F-1/2026"}));
    // Goes down, because the reload did not count as a tap on the key.
    sales.sortSales("product");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-1/2026", "F-2/2026", "G-7/2026"}));
    QCOMPARE(rows.told(), 3);
    QCOMPARE(rows.unannounced(), QStringList());
}

// After a deletion the income is the sum of quantity × price over the invoice's remaining cash
// lines, those with payment 1, dated by the earliest of them. Without such a line there is no
// income. In the last row 1 × 1.5 and 2 × 1.25 remain, so 4.0 on the 5th. The last field is 0 for
// a rebuilt income and 1 for one the test wrote itself.
void TestSales::deletionRebuildsTheIncome_data()
{
    // Lines of F-7: "qty×price paid day" ; the first line is deleted.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("incomes");
    QTest::newRow("one of two cash lines")
        << QStringList{"2 5.0 1 1", "1 3.0 1 2"} << QStringList{"3.0|02-03-2026|F-7|0"};
    QTest::newRow("the only cash line") << QStringList{"2 5.0 1 1"} << QStringList{};
    QTest::newRow("a card line beside cash") << QStringList{"1 4.0 2 1", "1 3.0 1 2"} << QStringList{"3.0|02-03-2026|F-7|0"};
    QTest::newRow("a pending line beside cash") << QStringList{"1 4.0 0 1", "1 3.0 1 2"} << QStringList{"3.0|02-03-2026|F-7|0"};
    QTest::newRow("a return line beside card") << QStringList{"1 4.0 3 1", "1 3.0 2 2"} << QStringList{};
    // In doubles 3 × 0.1 is 0.30000000000000004. The income is rounded to 0.3, unlike the line
    // total of a row, which is left unrounded.
    QTest::newRow("remaining 3 x 0.1 rounded") << QStringList{"1 2.0 1 1", "3 0.1 1 4"} << QStringList{"0.3|04-03-2026|F-7|0"};
    QTest::newRow("earliest of the remaining dates")
        << QStringList{"1 2.0 1 1", "1 1.5 1 9", "2 1.25 1 5"} << QStringList{"4.0|05-03-2026|F-7|0"};
}

void TestSales::deletionRebuildsTheIncome()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, incomes);
    const qint64 p = shop_->product("SOAP");
    // Another invoice's income is not touched.
    shop_->sale(p, 1, 9, 1, "F-6", at(2026, 2, 1));
    shop_->income("F-6", 9);
    // Row ids start above 0, so 0 can stand for "no line written yet".
    qint64 first = 0;
    double cash = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(' ');
        const qint64 id = shop_->sale(p, f[0].toLongLong(), f[1].toDouble(), f[2].toLongLong(), "F-7",
                                      at(2026, 3, f[3].toInt(), 10));
        if (!first)
            first = id;
        if (f[2] == "1")
            cash += f[0].toDouble() * f[1].toDouble();
    }
    // The income as it stood before the deletion: the cash lines together, the first one included
    // if it is cash. For a return beside a card line it is 0.0, and that entry has to go as well.
    shop_->income("F-7", round2(cash));
    SalesController &sales = open();
    // True means that the deletion was accepted, not that it is done. The write runs in the
    // background, written() waits for it, and the controller then starts a reload, which is why
    // loading() holds on the line after.
    QVERIFY(sales.deleteSaleWithId(first));
    QVERIFY(written(shop_->db(), sales));
    QVERIFY(sales.loading());
    QTRY_VERIFY(!sales.loading());

    incomes << "9.0|01-01-2025|F-6|1";
    incomes.sort();
    QCOMPARE(shop_->activeIncomes(), incomes);
    // The line stays in the table and is marked inactive; a deletion does not remove the record.
    QCOMPARE(shop_->rows(QString("SELECT active FROM sales WHERE id = %1").arg(first)), QStringList{"0"});
    // One line of F-7 is gone and the one line of F-6 is there, so the count equals the number of
    // F-7 lines written.
    QCOMPARE(sales.rowCount(), int(lines.size()));
    QVERIFY(snackbars().isEmpty());
}

void TestSales::failedDeletionChangesNothing()
{
    const qint64 p = shop_->product("SOAP");
    const qint64 a = shop_->sale(p, 2, 5, 1, "F-7", at(2026, 3, 1));
    // This second cash line is needed: with nothing left in cash no income would be inserted, and
    // the trigger below would have nothing to refuse. The 13 is 2 × 5 + 1 × 3.
    shop_->sale(p, 1, 3, 1, "F-7", at(2026, 3, 2));
    shop_->income("F-7", 13);
    SalesController &sales = open();
    // The rebuilt income is refused after the line and the old income were deactivated.
    execSql(shop_->file.path(), "CREATE TRIGGER refuse_income BEFORE INSERT ON incomes "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    // Has to be announced before the deletion starts. Qt Test also fails the test if the message
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error deleting sale:.*refused by the test"));
    QVERIFY(sales.deleteSaleWithId(a));
    QVERIFY(written(shop_->db(), sales));
    // Both lines and the old income are active again, although their changes had been made before
    // the insert was refused: the whole transaction is rolled back.
    QCOMPARE(shop_->rows("SELECT id, active FROM sales ORDER BY id"), (QStringList{"1|1", "2|1"}));
    QCOMPARE(shop_->rows("SELECT amount, active FROM incomes"), QStringList{"13.0|1"});
    QCOMPARE(snackbars(), QStringList{"Error|Unexpected error occurred"});
    QCOMPARE(sales.rowCount(), 2);
}

// A confirmed deletion while the one before is still being written does nothing.
void TestSales::secondDeletionWhileWritingIsIgnored()
{
    const qint64 p = shop_->product("SOAP");
    const qint64 a = shop_->sale(p, 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    const qint64 b = shop_->sale(p, 1, 1, 1, "F-2/2026", at(2026, 3, 2));
    SalesController &sales = open();
    QVERIFY(sales.deleteSaleWithId(b));
    QVERIFY(sales.writing());
    // False tells that nothing was started. Sale a is still active once the first write has ended,
    // so the call was not queued for later either.
    QVERIFY(!sales.deleteSaleWithId(a));
    QVERIFY(written(shop_->db(), sales));
    QCOMPARE(shop_->rows("SELECT id, active FROM sales ORDER BY id"),
             (QStringList{QString("%1|1").arg(a), QString("%1|0").arg(b)}));
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(sales.rowCount(), 1);
    // Once the write and its reload are over a deletion is accepted again. This one takes the last
    // sale, and empty() becomes true.
    QVERIFY(sales.deleteSaleWithId(a));
    QVERIFY(written(shop_->db(), sales));
    QTRY_VERIFY(!sales.loading());
    QVERIFY(sales.empty());
}

void TestSales::searchIsKeptAfterADeletion()
{
    const qint64 tea = shop_->product("TEA");
    shop_->sale(tea, 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-2/2026", at(2026, 3, 2));
    const qint64 third = shop_->sale(tea, 1, 1, 1, "F-3/2026", at(2026, 3, 3));
    SalesController &sales = open();
    sales.filterSales("TEA");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(sales.shownCount(), 2);
    QCOMPARE(sales.shownIdAt(0), third);
    ModelWatch rows(sales.table());
    rows.watch(&sales, &PageController::statusChanged, "status");
    rows.watch(&sales, &PageController::changed, "changed");
    // The sale to delete is picked by its place among the shown rows, as a tap in a searched table
    // would pick it.
    QVERIFY(sales.deleteSaleWithId(sales.shownIdAt(0)));
    QVERIFY(written(shop_->db(), sales));
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), QStringList{"F-1/2026"});
    // The text is kept as it was typed, in capitals, even though the comparison is made in lower
    // case.
    QCOMPARE(sales.searchText(), QString("TEA"));
    QCOMPARE(sales.rowCount(), 2);
    QCOMPARE(rows.told(), 1);
    QCOMPARE(rows.unannounced(), QStringList());
}

// One row whose product or client can't be found fails the whole load; the line is not left out or
// shown without a name. Ids 99 and 42 don't exist, since the test writes one product and one
// client. An empty sql means that the file is left as it is and the setting alone is wrong.
void TestSales::failedLoad_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("roleId");
    QTest::addColumn<QString>("message");
    QTest::newRow("product row missing") << "UPDATE sales SET productid = 99" << "0" << "no product with the id 99";
    QTest::newRow("client row missing") << "UPDATE sales SET clientid = 42" << "0" << "no client with the id 42";
    QTest::newRow("roleid not a number") << "" << "x1" << "Invalid number: x1";
    QTest::newRow("database error") << "DROP TABLE sales" << "0" << "no such table";
}

void TestSales::failedLoad()
{
    QFETCH(QString, sql);
    QFETCH(QString, roleId);
    QFETCH(QString, message);
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    if (!sql.isEmpty())
        execSql(shop_->file.path(), sql);
    shop_->settings.values.insert("roleid", roleId);
    // Set before open(), because the warning is written during the load that open() waits for. The
    // message is escaped so that its characters are matched literally.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading sales:.*" + QRegularExpression::escape(message)));
    SalesController &sales = open();
    QCOMPARE(sales.status(), St::failure);
    // A load that failed must not pass for a shop without sales, although both have no rows.
    QVERIFY(!sales.empty());
    QCOMPARE(sales.rowCount(), 0);
    QCOMPARE(sales.table()->rowCount(), 0);
}

// Status is failure here too, as after an error; empty() is what tells the two apart. The one sale
// is inactive, and inactive sales are not loaded.
void TestSales::noSaleIsEmpty()
{
    const qint64 gone = shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->db().deactivateSale(gone);
    SalesController &sales = open();
    QCOMPARE(sales.status(), St::failure);
    QVERIFY(sales.empty());
}

void TestSales::overlappingLoadsLeaveEachRowOnce()
{
    const qint64 p = shop_->product("SOAP");
    for (int i = 1; i <= 5; ++i)
        shop_->sale(p, i, 1, 1, QString("F-%1/2026").arg(i), at(2026, 3, i));
    SalesController &sales = open();
    // A deletion while a load is still to run, and another load after it.
    const SaleListItem newest = sales.rowAt(0);
    // The rows are dropped as soon as a load starts. The item to delete was therefore copied
    // before, and deleteSale() takes the item itself and not a position in the list.
    sales.loadSales();
    QCOMPARE(sales.rowCount(), 0);
    QVERIFY(sales.deleteSale(newest));
    sales.loadSales();
    QTRY_VERIFY(!sales.loading());
    // Gives an answer that is still on its way time to arrive. If one of the overlapping loads
    // added its rows to those of another, ids would appear twice in the list below.
    QTest::qWait(20);
    QStringList ids;
    for (const SaleListItem &row : sales.rows())
        ids << QString::number(row.id);
    QCOMPARE(ids, (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(sales.status(), St::success);
}

// Every cell of every row as the table shows it after its load off the UI thread.
void TestSales::tableAsLoaded()
{
    const qint64 tea = shop_->product("TEA");
    const qint64 soap = shop_->product("SOAP");
    const qint64 alice = shop_->client("ALICE");
    shop_->sale(tea, 3, 0.5, 1, "F-1/2026", at(2026, 3, 1, 9, 15), alice, 2);
    shop_->sale(soap, 1, 12, 1, "F-1/2026", at(2026, 3, 1, 9, 15), alice, 2);
    const qint64 gone = shop_->sale(soap, 9, 1, 1, "F-2/2026", at(2026, 3, 2));
    shop_->db().deactivateSale(gone);
    shop_->sale(soap, 2, 1234.5, 0, "F-3/2026", at(2026, 3, 3, 18, 0), 1, 1);
    shop_->sale(tea, 1, 0.1, 2, "F-4/2026", at(2026, 12, 31, 23, 59), alice, 0);
    SalesController &sales = open();
    QCOMPARE(sales.status(), St::success);
    QAbstractItemModel *table = sales.table();
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        // Stops before column 9, which holds the delete action and no text to compare.
        for (int c = 0; c < 9; ++c)
            cells << table->data(table->index(r, c), cell::Text).toString();
        rows << cells.join('|');
    }
    QCOMPARE(rows, (QStringList{"5|31-12-26|F-4/2026|1|TEA|ALICE|0.1|Pagado|empleado",
                                "4|03-03-26|F-3/2026|2|SOAP|CLIENT|1234.5|Pendiente|empleado",
                                "2|01-03-26|F-1/2026|1|SOAP|ALICE|12.0|Pagado|Admin",
                                "1|01-03-26|F-1/2026|3|TEA|ALICE|0.5|Pagado|Admin"}));
    QCOMPARE(sales.rowAt(2).lineTotal, std::optional<double>(12.0));
    QCOMPARE(sales.rowAt(3).lineTotal, std::optional<double>(1.5));
}

// A header tap and a keystroke while the rows are read: the rows land in that order and search.
void TestSales::tapAndSearchWhileLoading()
{
    const qint64 tea = shop_->product("TEA");
    const qint64 soap = shop_->product("SOAP");
    shop_->sale(soap, 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(tea, 1, 1, 1, "F-2/2026", at(2026, 3, 2));
    shop_->sale(soap, 1, 1, 1, "F-3/2026", at(2026, 3, 3));
    SalesController &sales = open();
    sales.sortSales("invoice");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-1/2026", "F-2/2026", "F-3/2026"}));
    // Nothing between this call and the search below runs the event loop, so the tap and the
    // search are both given while the load is still open, as the check on loading() confirms.
    sales.loadSales();
    QVERIFY(sales.loading());
    sales.sortSales("product");   // ascending: SOAP first, equals in the invoice order
    // All three codes begin with F-, so this search hides nothing and the order of the tap can be
    // read in full.
    sales.filterSales("f-");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-1/2026", "F-3/2026", "F-2/2026"}));
    sales.loadSales();
    sales.sortSales("invoice");   // descending now
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), (QStringList{"F-3/2026", "F-2/2026", "F-1/2026"}));
    sales.loadSales();
    sales.filterSales("f-2");
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(shownInvoices(), QStringList{"F-2/2026"});
}

// Two taps, or two keystrokes, before the first is answered: the table goes from the order it
// showed to the last one's, never through the first one's.
void TestSales::supersededSortOrSearchIsNeverShown()
{
    const qint64 tea = shop_->product("TEA");
    const qint64 soap = shop_->product("SOAP");
    shop_->sale(tea, 2, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(soap, 1, 1, 1, "F-2/2026", at(2026, 3, 2));
    shop_->sale(tea, 1, 1, 1, "F-3/2026", at(2026, 3, 3));
    shop_->sale(soap, 3, 1, 1, "F-4/2026", at(2026, 3, 4));
    SalesController &sales = open();
    QList<QStringList> seen;
    // Records the reset of the table. The connection below stores what is shown at each reset, so
    // an order that was visible for just a moment would also be found in seen.
    QSignalSpy resets(sales.table(), &QAbstractItemModel::modelReset);
    connect(sales.table(), &QAbstractItemModel::modelReset, this, [&] { seen << shownInvoices(); });

    sales.sortSales("qty");       // alone: F-3, F-2, F-1, F-4
    // The first tap still counts for the ties: SOAP gives F-2 before F-4 because of their
    // quantities 1 and 3. If the quantity sort had been dropped altogether, the date order would
    // have left F-4 before F-2.
    sales.sortSales("product");   // after it: SOAP F-2, F-4, then TEA F-3, F-1
    QVERIFY(sales.loading());
    QVERIFY(resets.wait());
    QTRY_VERIFY(!sales.loading());
    const QStringList last{"F-2/2026", "F-4/2026", "F-3/2026", "F-1/2026"};
    // One entry means one reset: the table was told of the final order and of nothing in between.
    QCOMPARE(seen, QList<QStringList>{last});
    QCOMPARE(shownInvoices(), last);

    seen.clear();
    sales.filterSales("f-");    // alone: every line
    sales.filterSales("tea");   // the TEA lines only
    QVERIFY(resets.wait());
    QTRY_VERIFY(!sales.loading());
    QCOMPARE(seen, QList<QStringList>{(QStringList{"F-3/2026", "F-1/2026"})});
    QCOMPARE(sales.shownCount(), 2);
}

// The page closed while its rows are read: the controller goes, the answer touches nothing.
void TestSales::closedWhileLoading()
{
    // Does not use open(), which would wait for the load to end; the page has to be closed before
    // that.
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->registerScreens(shop_->services.find<PdfDocuments>());
    // Puts a page below the sales table, so that back() has somewhere to return to.
    shop_->router.clearAndOpen("/pos");
    shop_->router.open("/saleview");
    // A QPointer becomes null when its object is destroyed, which is how the test sees that the
    // controller is gone.
    QPointer<QObject> opened = shop_->router.controller("SalesController");
    QVERIFY(opened);
    QVERIFY(shop_->router.back());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!opened);
    // Lets the read finish after its controller was destroyed, and the next line delivers whatever
    // answer was queued. An answer that still reached for the controller would show up here.
    shop_->db().waitForRequests();
    QCoreApplication::processEvents();
    QCOMPARE(snackbars(), QStringList{});
}

// The sales table and sales by invoice hold one copy of the rows while nothing changes the file;
// a write through this connection or another, or another role, reads them again.
void TestSales::rowsAreSharedWhileTheFileIsUnchanged()
{
    const qint64 soap = shop_->product("SOAP");
    shop_->sale(soap, 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    AppDatabase &db = shop_->db();
    const std::shared_ptr<const LoadedSales> first = LoadedSales::readShared(db, "0");
    QCOMPARE(first->size(), size_t(1));
    // Compares the pointers and not the contents: the second call has to return the very same
    // object.
    QCOMPARE(LoadedSales::readShared(db, "0"), first);

    // The role is part of the loaded rows, so one copy can't serve two roles even though the file
    // has not changed.
    const std::shared_ptr<const LoadedSales> otherRole = LoadedSales::readShared(db, "3");
    QVERIFY(otherRole != first);
    QCOMPARE(otherRole->role, 3);

    shop_->sale(soap, 2, 1, 1, "F-2/2026", at(2026, 3, 2));
    const std::shared_ptr<const LoadedSales> afterSale = LoadedSales::readShared(db, "0");
    QCOMPARE(afterSale->size(), size_t(2));
    QCOMPARE(LoadedSales::readShared(db, "0"), afterSale);

    // This write goes through a connection of its own to the same file, not through db. The copy
    // must be given up all the same, so it can't depend on writes made through db alone.
    execSql(shop_->file.path(), "UPDATE sales SET active = 0 WHERE id = 1");
    QCOMPARE(LoadedSales::readShared(db, "0")->size(), size_t(1));
}

void TestSales::searchHoldsTheLowerCasedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");   // lower-cased, as the search gives it
    QTest::addColumn<bool>("holds");
    QTest::newRow("ascii in any case") << "F-12/2024" << "f-12" << true;
    QTest::newRow("ascii elsewhere") << "F-12/2024" << "f-13" << false;
    QTest::newRow("accented text") << "CAFÉ ÑANDÚ" << "é ñan" << true;
    QTest::newRow("accented query, plain text") << "CAFE" << "café" << false;
    // Lower-casing turns É into é but does not take accents away, so plain and accented letters
    // don't match in either direction. An empty query is held by any text.
    QTest::newRow("plain query, accented text") << "CAFÉ" << "cafe" << false;
    QTest::newRow("empty query") << "SOAP" << "" << true;
    QTest::newRow("empty text") << "" << "a" << false;
}

void TestSales::searchHoldsTheLowerCasedText()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, holds);
    QCOMPARE(holdsLower(text, query), holds);
    // The result must also equal the plain Qt way of lower-casing the text and searching in it, so
    // a quicker path inside holdsLower() can't drift away from it.
    QCOMPARE(holdsLower(text, query), text.toLower().contains(query));
}

void TestSales::tapsOpenTheirRoutes()
{
    const qint64 id = shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->settings.values.insert("roleid", "3");
    SalesController &sales = open();
    // The argument is a row of the table as shown. The page opened gets the whole Sale as a value
    // in its arguments, together with the role.
    sales.openEditSale(0);
    QCOMPARE(shop_->router.currentRoute(), QString("/saleedit"));
    const QVariantMap args = shop_->router.arguments();
    QCOMPARE(args.value("roleid").toString(), QString("3"));
    QVERIFY(args.value("sale").canConvert<Sale>());
    QCOMPARE(args.value("sale").value<Sale>().id, id);
    // Back to the sales page before the next tap, so that each route is opened from the same place
    // and the controller is still the page's own.
    shop_->router.back();
    sales.openProductMovements(0);
    QCOMPARE(shop_->router.currentRoute(), QString("/itemmovement"));
    QCOMPARE(shop_->router.arguments().value("sale").value<Sale>().id, id);
    shop_->router.back();
    sales.openClientMovements(0);
    QCOMPARE(shop_->router.currentRoute(), QString("/clientMovement"));
    shop_->router.back();
    sales.openSaleInvoices();
    QCOMPARE(shop_->router.currentRoute(), QString("/saleinvoice"));
    // A row past the end opens nothing.
    shop_->router.back();
    sales.openEditSale(5);
    QCOMPARE(shop_->router.currentRoute(), QString("/saleview"));
}

void TestSales::pdfOfTheWholeList()
{
    TestFolder documents;
    // Set before the service is made and the document is written, so that the PDF lands in the
    // test's folder and the count of files below starts from none.
    folders::redirect(documents.path());
    auto pdf = std::make_unique<PdfDocuments>(shop_->settings, shop_->router, shop_->notifier, [] { return QString("en"); });
    shop_->services.add<PdfDocuments>(*pdf);
    shop_->settings.values.insert("businessName", "CORNER SHOP");
    const qint64 tea = shop_->product("GREEN TEA");
    shop_->sale(tea, 2, 2.5, 1, "F-1/2026", at(2026, 3, 1));
    shop_->sale(shop_->product("OLIVE OIL"), 1, 9.9, 0, "F-2/2026", at(2026, 3, 2));
    SalesController &sales = open();
    QVERIFY(sales.pdfAvailable());
    // The document holds every row, whatever the search.
    sales.filterSales("tea");
    QTRY_VERIFY(!sales.loading());
    // Writing the document ends with a change of route that closes the sales page, so sales may
    // not be used after the wait. The guard follows the controller without keeping it alive.
    QPointer<SalesController> guard(&sales);
    sales.generateSalesListPdf();
    QCOMPARE(sales.status(), St::loading);
    QVERIFY(QTest::qWaitFor([&] { return pdf->running() == 0; }, 60000));
    const QDir folder(folders::appDocuments("sales_list"));
    const QStringList files = folder.entryList({"*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QProcess text;
    // An external program that has to be installed; if it can't be started, the wait below returns
    // false and the test fails. The "-" sends the text to standard output, and -layout keeps it
    // placed as on the page.
    text.start("pdftotext", {"-layout", folder.filePath(files.first()), "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains("GREEN TEA"), qPrintable(content));
    QVERIFY(content.contains("OLIVE OIL"));
    QVERIFY(content.contains("F-2/2026"));
    // The total of the F-1 line, 2 × 2.5.
    QVERIFY(content.contains("5.0"));
    QVERIFY(content.contains("CORNER SHOP"));
    QCOMPARE(shop_->router.currentRoute(), QString("/documents"));
    QCOMPARE(shop_->router.arguments().value("folder").toString(), QString("sales_list"));
    // The controller was queued for deletion when the route changed, and this carries it out so
    // that the guard can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    // The shop's services refer to the documents service, so the shop is destroyed before it.
    // cleanup() resets the empty pointer again, which does nothing.
    shop_.reset();
    pdf.reset();
    folders::redirect({});
}

void TestSales::pdfNeedsTheDocumentsService()
{
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    SalesController &sales = open();
    QVERIFY(!sales.pdfAvailable());
    // Without the service the call must leave the page as it was: the status stays success, where
    // with the service it goes to loading.
    sales.generateSalesListPdf();
    QCOMPARE(sales.status(), St::success);
}

// Makes the application object, whose event loop the waits and queued answers rely on, and runs
// the slots. The .moc file below is included because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestSales)
#include "tst_sales.moc"
