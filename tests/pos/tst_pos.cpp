// The point of sale's controller over a real database file and settings in memory: what it
// loads, the cart's stock rules from the three places a product is added, totals and tax, and
// the rows a completed sale leaves in the file, failures included.
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pos/cashpayment.h"
#include "pos/poscontroller.h"
#include "pos/posmodels.h"
#include "pos/postiming.h"
#include "tests/support/dbfixture.h"
#include "tests/support/modelwatch.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/waits.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The three ways a product gets into the cart. The stock table carries the value as an int, and
// stockGuard() casts it back for add().
enum class Entry { Grid, Strip, Scan };

// A shop on a real file: the first-run client and category, products with barcodes.
struct Shop
{
    // These are the first rows of their tables, so they get id 1. product() relies on that for its
    // default category, and the tests expect client 1 in the client field.
    Shop()
    {
        db().insertCategory(categorySet("NO CATEGORY"));
        db().insertClient(clientSet("CLIENT"));
    }
    AppDatabase &db() { return file.db(); }
    QString path() const { return file.path(); }

    // Returns the new row's id, which the tests use in their expected rows and to tell products
    // apart. The stock given is the opening figure; sales and purchases are counted on top of it.
    qint64 product(const QString &name, const QString &barcode, qint64 stock, double price = 2.0,
                   qint64 category = 1)
    {
        ProductsCompanion set = productSet(name, stock);
        set.barcode = barcode;
        set.price = price;
        set.categoryid = category;
        return db().insertProduct(set);
    }
    // Reads by the file's path instead of asking the AppDatabase, so an expectation is about what
    // was stored. A row comes back as its columns joined with "|".
    QStringList rows(const QString &sql) { return queryRows(path(), sql); }

    TestDatabase file;
};

// The moment at which each test starts. It is where the expected "14-03-2026" and the year in
// codes such as "F-1/2026" come from.
QDateTime clockStart() { return at(2026, 3, 14, 10, 30); }

} // namespace

class TestPos : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartOnDefaults();
    void productRowsCarryCategoryStockAndRole();
    void settingsAreReadWithTheirDefaults();
    void stockGuard_data();
    void stockGuard();
    void productsWithoutStockCanBeHidden();
    void picturesFollowTheSharedRule_data();
    void picturesFollowTheSharedRule();
    void scanMatchesExactBarcodes_data();
    void scanMatchesExactBarcodes();
    void scansFindTheirProductAfterSales_data();
    void scansFindTheirProductAfterSales();
    void totalsAndTax_data();
    void totalsAndTax();
    void editedPrice_data();
    void editedPrice();
    void removingUnits();
    void searchAndReload();
    void cashDialog_data();
    void cashDialog();
    void keypad_data();
    void keypad();
    void cashPaidSaleRows();
    void pendingSaleHasNoIncome();
    void cardThenCash();
    void heldFiguresEqualAFullReload_data();
    void heldFiguresEqualAFullReload();
    void handTypedInvoiceIsStoredAsTyped();
    void failingLineLeavesNothing();
    void refusedSale_data();
    void refusedSale();
    void saleAfterMidnightTakesItsDay();
    void pickedDateStays();
    void secondConfirmationStoresNothingMore();
    void ticketStepSeesTheSaleAndKeepsLinesAddedMeanwhile();
    void ticketSheetFollowsTheSetting_data();
    void ticketSheetFollowsTheSetting();
    void overlappingLoadsEndWithTheLast();
    void failedLoadShowsFailure();
    void reloadsTellTheProductViewsFirst();
    void saleWhileLoading_data();
    void saleWhileLoading();
    void noSaleWhileTheCodeIsRead();
    void closedWhileLoading_data();
    void closedWhileLoading();
    void leavingEmptiesTheCart();
    void scanningModeLogs();
    void clientPickerIsFilledOnce();
    void ticketHandlerComesFromTheServices();

private:
    PosController &open();
    std::unique_ptr<PosController> openAnother();
    QStringList shown() const;
    void add(Entry entry, const QString &name);

    // Declared in order of dependence: the services refer to the objects above them, and the
    // controller is built on the services. init() fills them in this order and cleanup() empties
    // them in reverse.
    std::unique_ptr<Shop> shop_;
    std::unique_ptr<MemorySettings> settings_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<Services> services_;
    // Collects the messages since init(). It is not cleared within a test, so shown() gives the
    // whole history and not just the latest message.
    std::unique_ptr<QSignalSpy> snackbars_;
    // The controller made by the latest open(). Another open() in the same test replaces it, and
    // references returned before then are no longer valid.
    std::unique_ptr<PosController> pos_;
    // The controllers' clock reads this on each call, so a test moves time for an open screen by
    // assigning to it.
    QDateTime now_;
};

// Qt Test calls this before each test function and before each data row, so no row sees the sales,
// settings or messages of another.
void TestPos::init()
{
    shop_ = std::make_unique<Shop>();
    settings_ = std::make_unique<MemorySettings>();
    notifier_ = std::make_unique<Notifier>();
    registry_ = std::make_unique<Registry>();
    router_ = std::make_unique<Router>(*registry_);
    services_ = std::make_unique<Services>();
    // The type in angle brackets is the one under which the object is registered: the in-memory
    // settings go in as Settings. The objects stay owned by the test's own pointers.
    services_->add<AppDatabase>(shop_->db()).add<Settings>(*settings_).add<Notifier>(*notifier_).add<Router>(*router_);
    // Attached before a controller exists, so messages sent during its first load are recorded
    // too.
    snackbars_ = std::make_unique<QSignalSpy>(notifier_.get(), &Notifier::shown);
    now_ = clockStart();
}

void TestPos::cleanup()
{
    // The controller goes first, while the database, notifier and router that its services refer
    // to still exist. The database file goes last for the same reason.
    pos_.reset();
    snackbars_.reset();
    services_.reset();
    router_.reset();
    registry_.reset();
    notifier_.reset();
    settings_.reset();
    shop_.reset();
}

// Opens the screen on whatever the file and the settings hold at that moment. Tests therefore add
// their products and settings before calling it, or call it again to have new settings read.
PosController &TestPos::open()
{
    pos_ = std::make_unique<PosController>(*services_);
    // Set before initPos(), which fills the date field and the invoice code from the clock. With
    // the real time the fixed dates expected by the tests would not match.
    pos_->setClock([this] { return now_; });
    pos_->initPos();
    // The answer of the load is delivered by the event loop, which qWaitFor() keeps running. A
    // load that never ends stops the whole run, since the callers have no use for a controller
    // without products. A failed load does pass, as its status is no longer loading.
    if (!QTest::qWaitFor([this] { return pos_->status() != St::loading; }))
        qFatal("the products did not load");
    return *pos_;
}

// A second screen on the same file and clock that leaves pos_ open. The caller owns it and
// compares what it loaded with what the first one holds.
std::unique_ptr<PosController> TestPos::openAnother()
{
    auto pos = std::make_unique<PosController>(*services_);
    pos->setClock([this] { return now_; });
    pos->initPos();
    if (!QTest::qWaitFor([&] { return pos->status() != St::loading; }))
        qFatal("the products did not load");
    return pos;
}

QStringList TestPos::shown() const
{
    QStringList out;
    // Joins the first two arguments of the signal, for example "Error|Product not found", so tests
    // can compare the order and number of messages in one go.
    for (const QList<QVariant> &args : *snackbars_)
        out << args.at(0).toString() + "|" + args.at(1).toString();
    return out;
}

// Looks the product up by name and then uses its row or its barcode, depending on the entry. The
// search runs over the filtered list because the tile functions take a row of that list; a product
// hidden by a search cannot be added this way.
void TestPos::add(Entry entry, const QString &name)
{
    const auto &list = pos_->filteredProducts();
    const auto it = std::find_if(list.begin(), list.end(), [&](const ProductListItem &p) { return p.name == name; });
    QVERIFY(it != list.end());
    const int row = int(it - list.begin());
    switch (entry) {
    case Entry::Grid: pos_->tapGridTile(row); break;
    case Entry::Strip: pos_->tapStripTile(row); break;
    case Entry::Scan:
        // Plays the scanner: the code is put into the field and submitted. The field must be empty
        // afterwards, or the next code would be appended to this one.
        pos_->barcodeField()->setText(*it->barcode);
        pos_->submitBarcode();
        QCOMPARE(pos_->barcodeField()->text(), QString());
        break;
    }
}

void TestPos::firstStartOnDefaults()
{
    // The one product has no stock, so the checks below also show how such a product is treated
    // when no setting has been stored.
    shop_->product("EMPTY", "100", 0);
    PosController &pos = open();
    QCOMPARE(pos.clientNameField()->text(), QString("CLIENT"));
    QCOMPARE(pos.clientIdField()->text(), QString("1"));
    QCOMPARE(pos.dateField()->text(), QString("14-03-2026"));
    // No sale is in the file, so the numbering starts at 1, and the year is that of the test's
    // clock.
    QCOMPARE(pos.invoiceField()->text(), QString("F-1/2026"));
    // The payment types seen in these tests are 1 for paid in cash, 0 for pending and 2 for card.
    QCOMPARE(pos.paymentType(), 1);
    QVERIFY(pos.paid());
    QCOMPARE(pos.status(), St::success);
    // Products without stock are offered by default.
    QCOMPARE(pos.products().size(), size_t(1));
    QCOMPARE(pos.gridProducts()->count(), 1);
    QVERIFY(!pos.nothingOffered());
}

void TestPos::productRowsCarryCategoryStockAndRole()
{
    const qint64 drinks = shop_->db().insertCategory(categorySet("DRINKS"));
    const qint64 cola = shop_->product("COLA", "1", 10, 2.0, drinks);
    // No category has id 99. The product must still be listed, with a substitute name for its
    // category, and not drop out of the list.
    const qint64 orphan = shop_->product("ORPHAN", "2", 4, 2.0, 99);
    const qint64 best = shop_->product("BEST", "3", 50);
    shop_->db().insertSale(saleSet(best, 7));
    shop_->db().insertSale(saleSet(cola, 2));
    shop_->db().insert(purchaseSet(cola, 5));
    ProductsCompanion gone = productSet("GONE", 5);
    gone.barcode = QString("4");
    // A deactivated product stays in the file but must not be loaded, which is why three products
    // are expected and not four.
    shop_->db().deactivateProduct(shop_->db().insertProduct(gone));
    settings_->values.insert("roleid", "7");

    PosController &pos = open();
    const auto &p = pos.products();
    QCOMPARE(p.size(), size_t(3));
    // The most sold first.
    QCOMPARE(p[0].id, best);
    QCOMPARE(p[1].id, cola);
    QCOMPARE(p[2].id, orphan);
    QCOMPARE(p[1].categoryName, QString("DRINKS"));
    QCOMPARE(p[2].categoryName, QString("Unknown Category"));
    // Stock is the opening figure plus purchases minus sales: 10 + 5 - 2 = 13 for COLA and 50 - 7
    // = 43 for BEST. With 7, 2 and 0 units sold, the order is BEST, COLA, ORPHAN.
    QCOMPARE(p[1].stock, std::optional<qint64>(13));
    QCOMPARE(p[1].purchased, std::optional<qint64>(5));
    QCOMPARE(p[1].sold, std::optional<qint64>(2));
    QCOMPARE(p[0].stock, std::optional<qint64>(43));
    for (const ProductListItem &item : p) {
        QCOMPARE(item.roleid, qint64(7));
        QVERIFY(item.active);
        // Checks the loaded figure against the one the database works out for a single product, so
        // the two ways of computing stock cannot drift apart.
        QCOMPARE(item.stock, std::optional<qint64>(shop_->db().productStock(item.id).stock));
    }
}

void TestPos::settingsAreReadWithTheirDefaults()
{
    // No key is stored yet, so every value checked on this controller is a default.
    PosController &fresh = open();
    QCOMPARE(fresh.businessName(), QString("Tolvane"));
    QCOMPARE(fresh.extra(), QString("Vat. 000 000 000 000"));
    QCOMPARE(fresh.address(), QString("Calle Principal 123, Ciudad"));
    QCOMPARE(fresh.taxRate(), QString("20"));
    QCOMPARE(fresh.currency(), QString("Dhs"));
    QCOMPARE(fresh.roleId(), QString("0"));
    QCOMPARE(fresh.userName(), QString("-----"));
    QCOMPARE(fresh.language(), QString("en"));
    QCOMPARE(fresh.isEditingPrice(), QString("true"));
    QCOMPARE(fresh.isTicketShowing(), QString("true"));
    QCOMPARE(fresh.isAllowNegative(), QString("true"));
    QVERIFY(fresh.showOutOfStock());

    // Replaces the whole map, so keys not named here are absent again. The new values are checked
    // on a newly opened controller.
    settings_->values = {{"businessName", "SHOP"}, {"currency", "EUR"}, {"tax", "7.5"}, {"username", "ANA"},
                         {"isEditingPrice", "false"}, {"isOutOfStock", "True"}, {"lang", "ar"}};
    PosController &read = open();
    QCOMPARE(read.businessName(), QString("SHOP"));
    QCOMPARE(read.currency(), QString("EUR"));
    QCOMPARE(read.taxRate(), QString("7.5"));
    QCOMPARE(read.userName(), QString("ANA"));
    QVERIFY(!read.priceEditable());
    // Only the exact text "true" is on.
    QVERIFY(!read.showOutOfStock());
    QCOMPARE(read.language(), QString("ar"));
}

void TestPos::stockGuard_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("allowNegative");   // "<absent>": no key
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("units");
    QTest::addColumn<QStringList>("messages");

    const QString noMore = "Error|No more stock available";
    const QString negative = "Error|Negative stock is not allowed";
    const QString out = "Error|out_of_stock";
    const struct { Entry entry; const char *name; } entries[] = {
        {Entry::Grid, "grid"}, {Entry::Strip, "strip"}, {Entry::Scan, "scan"}};
    // Each entry gets twelve rows: six where negative stock is allowed, two where the stock of 2
    // runs out, and four that start without stock.
    for (const auto &e : entries) {
        // A missing key must behave like "true": three units go in even when the stock is 0 or -3,
        // and no message appears.
        for (const QString setting : {"true", "<absent>"}) {
            for (int stock : {2, 0, -3})
                QTest::addRow("%s %s stock %d", e.name, qPrintable(setting), stock)
                    << int(e.entry) << setting << stock << 3 << QStringList();
        }
        // Both spellings forbid negative stock. From a stock of 2, two units go in and the third
        // tap gets the message.
        for (const QString setting : {"false", "False"}) {
            QTest::addRow("%s %s stock 2", e.name, qPrintable(setting))
                << int(e.entry) << setting << 2 << 2 << QStringList{noMore};
        }
        // Only the exact "false" makes the grid and the scan refuse before the cart's own rule.
        const QString strictRefusal = e.entry == Entry::Strip ? out : negative;
        for (int stock : {0, -3}) {
            QTest::addRow("%s false stock %d", e.name, stock)
                << int(e.entry) << QString("false") << stock << 0
                << QStringList{strictRefusal, strictRefusal, strictRefusal};
            QTest::addRow("%s False stock %d", e.name, stock)
                << int(e.entry) << QString("False") << stock << 0 << QStringList{out, out, out};
        }
    }
}

void TestPos::stockGuard()
{
    QFETCH(int, entry);
    QFETCH(QString, allowNegative);
    QFETCH(int, stock);
    QFETCH(int, units);
    QFETCH(QStringList, messages);

    shop_->product("SOAP", "777", stock, 3.0);
    // Leaving the key out is different from storing an empty text; it is how the default gets
    // tested.
    if (allowNegative != "<absent>")
        settings_->values.insert("isAllowNegative", allowNegative);
    PosController &pos = open();
    for (int tap = 0; tap < 3; ++tap)
        add(Entry(entry), "SOAP");

    QCOMPARE(shown(), messages);
    QCOMPARE(pos.cartUnits(), units);
    // Repeated taps on one product raise the quantity of a single line, and a refused first tap
    // must not leave a line of quantity 0 behind.
    QCOMPARE(pos.cart().size(), size_t(units > 0 ? 1 : 0));
    QCOMPARE(pos.subtotal(), 3.0 * units);
}

void TestPos::productsWithoutStockCanBeHidden()
{
    shop_->product("EMPTY", "100", 0);
    shop_->product("FULL", "200", 3);
    settings_->values.insert("isOutOfStock", "false");
    PosController &pos = open();
    QCOMPARE(pos.products().size(), size_t(1));
    QCOMPARE(*pos.products()[0].name, QString("FULL"));
    // A scan searches the loaded products, so the code of a hidden product gets the same answer as
    // an unknown one, although its row is in the file.
    pos.addProductByBarcode("100");
    QCOMPARE(shown(), QStringList{"Error|Product not found"});
    QVERIFY(pos.cartEmpty());
}

void TestPos::picturesFollowTheSharedRule_data()
{
    const QString placeholder = QStringLiteral("qrc:/assets/images/no-photos.png");
    // The test does not create this file: an absolute path is expected to give a file URL by its
    // form.
    const QString file = QDir::temp().absoluteFilePath("sugar.jpg");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("details");   // the details dialog's file: none without a picture
    QTest::newRow("file") << file << QUrl::fromLocalFile(file).toString() << QUrl::fromLocalFile(file).toString();
    // A path a file import stored as it was written names no file here.
    QTest::newRow("relative path") << "products/sugar.jpg" << placeholder << placeholder;
    QTest::newRow("placeholder") << "assets/images/no-photos.png" << placeholder << placeholder;
    QTest::newRow("marker") << "noimage" << placeholder << "";
    QTest::newRow("empty") << "" << placeholder << "";
}

void TestPos::picturesFollowTheSharedRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, tile);
    QFETCH(QString, details);
    ProductsCompanion sugar = productSet("SUGAR", 5);
    sugar.image = stored;
    shop_->db().insertProduct(sugar);
    PosController &pos = open();
    // Puts the product into the cart, so the cart line's picture can be compared with the tile's.
    pos.tapGridTile(0);
    const QModelIndex row = pos.gridProducts()->index(0);
    QCOMPARE(row.data(PosProductModel::ImageRole).toUrl().toString(), tile);
    // The two roles differ when no picture is stored: the tile falls back to the placeholder,
    // while the details get an empty address.
    QCOMPARE(row.data(PosProductModel::ImageFileRole).toUrl().toString(), details);
    QCOMPARE(pos.cartModel()->index(0).data(CartModel::ImageRole).toUrl().toString(), tile);
}

void TestPos::scanMatchesExactBarcodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << "AB-12" << true;
    QTest::newRow("case counts") << "ab-12" << false;
    QTest::newRow("spaces count") << " AB-12" << false;
    QTest::newRow("part") << "AB" << false;
    // A product without a barcode matches no scan.
    QTest::newRow("empty code") << "" << false;
}

void TestPos::scanMatchesExactBarcodes()
{
    QFETCH(QString, code);
    QFETCH(bool, found);
    shop_->product("TAPE", "AB-12", 5);
    ProductsCompanion plain = productSet("PLAIN", 5);
    // This product and the next give the empty code two candidates. One has its barcode set to a
    // null string, the other keeps what productSet() leaves.
    plain.barcode = QString();
    shop_->db().insertProduct(plain);
    ProductsCompanion none = productSet("NONE", 5);
    shop_->db().insertProduct(none);
    PosController &pos = open();
    pos.addProductByBarcode(code);
    QCOMPARE(pos.cartUnits(), found ? 1 : 0);
    QCOMPARE(shown(), found ? QStringList() : QStringList{"Error|Product not found"});
}

void TestPos::scansFindTheirProductAfterSales_data()
{
    QTest::addColumn<QString>("outOfStock");
    QTest::newRow("sold out listed") << "true";
    QTest::newRow("sold out hidden") << "false";
}

// Each sale moves the products sold up the sold-most list, and one sold out leaves it when
// those are hidden: a scan still adds the product of its code.
void TestPos::scansFindTheirProductAfterSales()
{
    QFETCH(QString, outOfStock);
    settings_->values.insert("isOutOfStock", outOfStock);
    // COLA is sold beyond its single unit below, which needs negative stock to be allowed.
    settings_->values.insert("isAllowNegative", "true");
    shop_->product("APPLE", "1", 9);
    shop_->product("BREAD", "2", 9);
    const qint64 cola = shop_->product("COLA", "3", 1);
    shop_->product("DATES", "4", 9);
    PosController &pos = open();
    // Besides these codes, the loop below adds one unit of each listed product per round. COLA
    // thus sells 2 of its 1 in the first round and is gone when sold-out products are hidden, so
    // later rounds leave out its code "3". The others sell 5 or 6 of their 9 and stay listed.
    const QList<QStringList> rounds{{"4", "4", "3"}, {"2", "1", "2", "2"}, {"1", "4"}};
    for (const QStringList &codes : rounds) {
        for (const QString &code : codes)
            pos.addProductByBarcode(code);
        // Each listed product's code adds one unit of that product.
        const auto unitsOf = [&pos](qint64 id) {
            for (const CartLine &l : pos.cart()) {
                if (l.product.id == id)
                    return l.quantity;
            }
            return qint64(0);
        };
        // Walks a copy, so the loop does not depend on the controller's list staying put while
        // products are added.
        for (const ProductListItem &p : std::vector<ProductListItem>(pos.products())) {
            const qint64 before = unitsOf(p.id);
            // If codes were matched to rows remembered from before a sale, the changed order would
            // add a neighbour here and this product's count would not rise.
            pos.addProductByBarcode(*p.barcode);
            QCOMPARE(unitsOf(p.id), before + 1);
        }
        pos.completeCashSale();
        // completeCashSale() returns while the sale is still being stored, so the tests wait here
        // before they look at the file, the cart or the next code.
        QVERIFY(written(shop_->db(), pos));
        QVERIFY(pos.cartEmpty());
    }
    QCOMPARE(shown(), QStringList());
    const bool colaListed = std::any_of(pos.products().begin(), pos.products().end(),
                                        [&](const ProductListItem &p) { return p.id == cola; });
    QCOMPARE(colaListed, outOfStock == "true");
    pos.addProductByBarcode("3");
    // Listed, COLA still sells from a stock below zero. Hidden, its code is unknown, and that is
    // the first message of the test.
    QCOMPARE(pos.cartUnits(), colaListed ? 1 : 0);
    QCOMPARE(shown(), colaListed ? QStringList() : QStringList{"Error|Product not found"});
}

void TestPos::totalsAndTax_data()
{
    QTest::addColumn<QString>("taxRate");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("tax");
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<QString>("taxText");

    // Each line is rounded to cents before the lines are summed.
    QTest::newRow("3 x 0.1") << "20" << 0.1 << 3 << 0.3 << 0.06 << "0.3" << "0.06";
    // 3 * 411.5 = 1234.5, and 20 % of that is 246.9. The text groups thousands and drops trailing
    // zeros, which is why 25.0 reads "25" in the rows below.
    QTest::newRow("grouped") << "20" << 411.5 << 3 << 1234.5 << 246.9 << "1,234.5" << "246.9";
    // A rate that does not parse counts as 0, so the sale goes on without tax. The leading space
    // in the next row is enough to cause that.
    QTest::newRow("tax not a number") << "abc" << 12.5 << 2 << 25.0 << 0.0 << "25" << "0";
    QTest::newRow("tax with a space") << " 20" << 12.5 << 2 << 25.0 << 0.0 << "25" << "0";
    QTest::newRow("decimal tax") << "7.5" << 10.0 << 1 << 10.0 << 0.75 << "10" << "0.75";
}

void TestPos::totalsAndTax()
{
    QFETCH(QString, taxRate);
    QFETCH(double, price);
    QFETCH(int, units);
    QFETCH(double, subtotal);
    QFETCH(double, tax);
    QFETCH(QString, totalText);
    QFETCH(QString, taxText);

    shop_->product("ITEM", "1", 100, price);
    settings_->values.insert("tax", taxRate);
    PosController &pos = open();
    for (int i = 0; i < units; ++i)
        pos.tapGridTile(0);
    // QCOMPARE allows doubles a tiny relative difference, while the two texts below must match
    // exactly. Rounding noise would therefore show up in the texts.
    QCOMPARE(pos.subtotal(), subtotal);
    QCOMPARE(pos.taxAmount(), tax);
    QCOMPARE(pos.totalText(), totalText);
    QCOMPARE(pos.taxText(), taxText);
    QCOMPARE(pos.cartUnits(), units);
}

void TestPos::editedPrice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("price");
    // Two units at that price.
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<QString>("lineTotal");
    // The typed price is rounded to cents before it is multiplied: 3.456 becomes 3.46, and two
    // units make 6.92. The line total keeps two decimals, unlike the total text of the cart.
    QTest::newRow("rounded") << "3.456" << 3.46 << 6.92 << "6.92";
    QTest::newRow("plain") << "7" << 7.0 << 14.0 << "14.00";
    QTest::newRow("zero") << "0" << 0.0 << 0.0 << "0.00";
    QTest::newRow("negative") << "-1" << 12.5 << 25.0 << "25.00";
    QTest::newRow("text") << "abc" << 12.5 << 25.0 << "25.00";
    QTest::newRow("empty") << "" << 12.5 << 25.0 << "25.00";
    QTest::newRow("dot") << "." << 12.5 << 25.0 << "25.00";
    QTest::newRow("nan") << "nan" << 12.5 << 25.0 << "25.00";
    QTest::newRow("inf") << "inf" << 12.5 << 25.0 << "25.00";
    QTest::newRow("exponent") << "1e3" << 12.5 << 25.0 << "25.00";
    QTest::newRow("leading space") << " 3" << 12.5 << 25.0 << "25.00";
}

void TestPos::editedPrice()
{
    QFETCH(QString, typed);
    QFETCH(double, price);
    QFETCH(double, subtotal);
    QFETCH(QString, lineTotal);
    shop_->product("ITEM", "1", 10, 12.5);
    PosController &pos = open();
    pos.tapGridTile(0);
    pos.tapGridTile(0);
    // The field starts with the product's price in two decimals; the tests then replace that text
    // as a user would.
    QCOMPARE(pos.cart()[0].priceField->text(), QString("12.50"));
    pos.cart()[0].priceField->setText(typed);
    QCOMPARE(pos.cart()[0].price, price);
    // The field keeps what was typed.
    QCOMPARE(pos.cart()[0].priceField->text(), typed);
    // The edit reaches the totals at once, without a separate step to confirm the price.
    QCOMPARE(pos.subtotal(), subtotal);
    const QModelIndex row = pos.cartModel()->index(0);
    QCOMPARE(row.data(CartModel::LineTotalRole).toString(), lineTotal);
}

void TestPos::removingUnits()
{
    shop_->product("A", "1", 10, 2.5);
    shop_->product("B", "2", 10, 1.0);
    PosController &pos = open();
    pos.tapGridTile(0);
    pos.tapGridTile(0);
    pos.tapGridTile(1);
    QCOMPARE(pos.cartLineCount(), 2);
    QCOMPARE(pos.cartUnits(), 3);
    QCOMPARE(pos.subtotal(), 6.0);
    // The default rate of 20 % applies: 2 * 2.5 + 1 = 6, and the tax on it is 1.2.
    QCOMPARE(pos.taxAmount(), 1.2);
    pos.removeOneFromCart(0);
    QCOMPARE(pos.cartUnits(), 2);
    QCOMPARE(pos.subtotal(), 3.5);
    // Takes the last unit of A, so its line disappears and B moves up to row 0. The list and the
    // cart's model must both follow, which is why the name is read through the model.
    pos.removeOneFromCart(0);
    QCOMPARE(pos.cartLineCount(), 1);
    QCOMPARE(pos.cartModel()->count(), 1);
    QCOMPARE(pos.cartModel()->index(0).data(CartModel::NameRole).toString(), QString("B"));
    QCOMPARE(pos.subtotal(), 1.0);
    QCOMPARE(pos.taxAmount(), 0.2);
    pos.removeOneFromCart(0);
    QVERIFY(pos.cartEmpty());
    // Near 0 the tolerance of QCOMPARE shrinks to nothing, so no rounding remainder may be left
    // once the cart is empty.
    QCOMPARE(pos.subtotal(), 0.0);
    QCOMPARE(pos.taxAmount(), 0.0);
}

void TestPos::searchAndReload()
{
    shop_->product("RED APPLE", "111", 5);
    shop_->product("PEAR", "222", 5);
    ProductsCompanion described = productSet("LEMON", 5);
    described.barcode = QString("333");
    described.description = QString("Sour Apple taste");
    shop_->db().insertProduct(described);
    PosController &pos = open();

    // Finds RED APPLE by its name and LEMON by its description, whatever the case.
    pos.filterPosProducts("apple");
    QCOMPARE(pos.filteredProducts().size(), size_t(2));
    // Part of a barcode is enough for the search, while a scan needs the whole code.
    pos.filterPosProducts("22");
    QCOMPARE(pos.filteredProducts().size(), size_t(1));
    QCOMPARE(*pos.filteredProducts()[0].name, QString("PEAR"));
    QCOMPARE(pos.gridProducts()->count(), 1);

    // A sale reloads the products; the search stays applied and shows the new stock.
    pos.tapGridTile(0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QVERIFY(QTest::qWaitFor([&] { return pos.status() == St::success && pos.filteredProducts()[0].stock == 4; }));
    QCOMPARE(pos.filteredProducts().size(), size_t(1));
    QCOMPARE(pos.gridProducts()->index(0).data(PosProductModel::StockTextRole).toInt(), 4);
    pos.filterPosProducts("");
    QCOMPARE(pos.filteredProducts().size(), size_t(3));
}

void TestPos::cashDialog_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The difference is the total less what was received, so 12.5 - 20 gives -7.50, shown with its
    // sign. A difference of exactly 0 already counts as money to be returned.
    QTest::newRow("to return") << 12.5 << "20" << "to be returned" << "-7.50 Dhs";
    QTest::newRow("to charge") << 12.5 << "10" << "to charge" << "2.50 Dhs";
    QTest::newRow("exact") << 12.5 << "12.5" << "to be returned" << "0.00 Dhs";
    // An emptied field counts as nothing received, so the full total is due again.
    QTest::newRow("emptied") << 12.5 << "" << "to charge" << "12.50 Dhs";
    // Not a number: the line stays as it was (after "5").
    QTest::newRow("not a number") << 12.5 << "5x" << "to charge" << "7.50 Dhs";
}

void TestPos::cashDialog()
{
    QFETCH(double, total);
    QFETCH(QString, received);
    QFETCH(QString, key);
    QFETCH(QString, text);
    CashPayment cash;
    cash.setTotal(total);
    cash.setCurrency("Dhs");
    QCOMPARE(cash.differenceKey(), QString("to charge"));
    // Gives the row with the unreadable text a known line to fall back on: 12.5 - 5 = 7.50 to
    // charge.
    cash.receivedField()->setText("5");
    cash.receivedField()->setText(received);
    QCOMPARE(cash.differenceKey(), key);
    QCOMPARE(cash.differenceText(), text);
}

void TestPos::keypad_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("received");
    // The second dot is dropped and the typing goes on, so the text remains a number.
    QTest::newRow("one dot only") << QStringList{"1", ".", ".", "5"} << "1.5" << 1.5;
    QTest::newRow("backspace on empty") << QStringList{"backspace"} << "" << 0.0;
    QTest::newRow("backspace") << QStringList{"2", "0", "backspace"} << "2" << 2.0;
    QTest::newRow("dot first") << QStringList{".", "5"} << ".5" << 0.5;
}

void TestPos::keypad()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(double, received);
    CashPayment cash;
    cash.setTotal(10);
    for (const QString &key : keys)
        cash.onKeypadKey(key);
    QCOMPARE(cash.receivedField()->text(), text);
    QCOMPARE(cash.received(), received);
    // What is still owed follows the keys directly: after "1.5" against a total of 10 it is 8.5.
    QCOMPARE(cash.difference(), 10 - received);
}

void TestPos::cashPaidSaleRows()
{
    const qint64 a = shop_->product("A", "1", 10, 12.5);
    const qint64 b = shop_->product("B", "2", 10, 3.0);
    settings_->values.insert("roleid", "4");
    settings_->values.insert("status", "1");
    settings_->values.insert("tax", "15");
    PosController &pos = open();
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("2");
    // Moves the clock on after the screen was opened, so a time kept from the opening would show
    // in the rows.
    now_ = at(2026, 3, 14, 11, 5);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));

    // The date column holds the start of the day and the timestamp the moment of the sale, 11:05.
    // Each sales row keeps the unit price, not the line total, and the income is 2 * 12.5 + 3 =
    // 28.
    const qint64 midnight = at(2026, 3, 14, 0, 0).toSecsSinceEpoch();
    const qint64 stamp = now_.toSecsSinceEpoch();
    QCOMPARE(shop_->rows("SELECT invoice, clientid, productid, roleid, qty, price, paid, user, date, timestamp, active "
                         "FROM sales ORDER BY id"),
             (QStringList{QString("F-1/2026|1|%1|4|2|12.5|1|1|%2|%3|1").arg(a).arg(midnight).arg(stamp),
                          QString("F-1/2026|1|%1|4|1|3.0|1|1|%2|%3|1").arg(b).arg(midnight).arg(stamp)}));
    // The income is the subtotal, whatever the tax.
    QCOMPARE(shop_->rows("SELECT description, amount, date, timestamp, roleid, saleid, active FROM incomes"),
             QStringList{QString("F-1/2026|28.0|%1|%2|4|F-1/2026|1").arg(midnight).arg(stamp)});

    QVERIFY(pos.cartEmpty());
    QCOMPARE(pos.subtotal(), 0.0);
    QCOMPARE(pos.taxAmount(), 0.0);
    QCOMPARE(pos.invoiceField()->text(), QString("F-2/2026"));
    QVERIFY(shown().isEmpty());
    // Waits until the first product no longer shows its opening stock of 10, so the comparison
    // below is made on figures that include the sale.
    QVERIFY(QTest::qWaitFor([&] { return pos.status() == St::success && pos.products()[0].stock != 10; }));
    for (const ProductListItem &p : pos.products())
        QCOMPARE(p.stock, std::optional<qint64>(shop_->db().productStock(p.id).stock));
}

void TestPos::pendingSaleHasNoIncome()
{
    shop_->product("A", "1", 10, 12.5);
    PosController &pos = open();
    pos.setPaymentPaid(false);
    QCOMPARE(pos.paymentType(), 0);
    pos.tapGridTile(0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT qty, paid FROM sales"), QStringList{"1|0"});
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"0"});
    // The switch keeps its position for the next sale.
    QVERIFY(!pos.paid());
    // A pending sale uses up a code just like a paid one.
    QCOMPARE(pos.invoiceField()->text(), QString("F-2/2026"));
}

void TestPos::cardThenCash()
{
    shop_->product("A", "1", 10, 12.5);
    PosController &pos = open();
    pos.tapGridTile(0);
    pos.completeCardSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(pos.paymentType(), 2);
    QVERIFY(pos.paid());
    QCOMPARE(shop_->rows("SELECT invoice, paid FROM sales"), QStringList{"F-1/2026|2"});
    // A card sale is stored with paid = 2 and adds no row to the incomes.
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"0"});

    QVERIFY(QTest::qWaitFor([&] { return pos.status() == St::success; }));
    pos.tapGridTile(0);
    // After a card sale the payment type is still 2. Confirming in cash must set it back to 1, or
    // this sale would be stored as a card sale without an income.
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT invoice, paid FROM sales ORDER BY id"),
             (QStringList{"F-1/2026|2", "F-2/2026|1"}));
    QCOMPARE(shop_->rows("SELECT saleid, amount FROM incomes"), QStringList{"F-2/2026|12.5"});
    QCOMPARE(pos.invoiceField()->text(), QString("F-3/2026"));
}

// What a product row shows and in which order: id, stock, sold, purchased.
static QStringList figuresOf(const std::vector<ProductListItem> &products)
{
    QStringList out;
    // -999 stands for a figure that is not set, so a missing figure does not compare equal to 0.
    for (const ProductListItem &p : products)
        out << QString("%1|%2|%3|%4").arg(p.id).arg(p.stock.value_or(-999)).arg(p.sold.value_or(-999)).arg(p.purchased.value_or(-999));
    return out;
}

void TestPos::heldFiguresEqualAFullReload_data()
{
    QTest::addColumn<QString>("outOfStock");
    QTest::addColumn<QString>("query");
    QTest::newRow("all products") << "true" << "";
    QTest::newRow("sold out hidden") << "false" << "";
    // The names EGGS and FIGS lack this letter. Scans must find EGGS all the same, because they
    // look in the full list and not in the searched one.
    QTest::newRow("sold out hidden, searched") << "false" << "a";
}

// After its own sales the screen does not reload: the figures it holds, the sold-most order
// (ties in load order), the hidden sold-out products and the next code must be those of a
// screen opened afresh on the same file, for cash paid, pending and card sales alike.
void TestPos::heldFiguresEqualAFullReload()
{
    QFETCH(QString, outOfStock);
    QFETCH(QString, query);
    settings_->values.insert("isOutOfStock", outOfStock);
    const qint64 cola = shop_->product("COLA", "3", 10, 1.0);
    shop_->product("APPLE", "1", 3, 1.5);
    shop_->product("BREAD", "2", 10, 2.0);
    const qint64 dates = shop_->product("DATES", "4", 0, 4.0);
    shop_->product("EGGS", "5", 8);
    shop_->product("FIGS", "6", 0);
    // DATES opens with nothing but has 6 units purchased, so it is listed until its two sales of
    // 3. FIGS has neither stock nor purchases and is hidden from the start in two of the rows.
    shop_->db().insert(purchaseSet(dates, 6));
    shop_->db().insertSale(saleSet(cola, 2, "F-7/2026"));
    PosController &pos = open();
    pos.filterPosProducts(query);
    // The next code follows the sale F-7/2026 that was put straight into the file.
    QCOMPARE(pos.invoiceField()->text(), QString("F-8/2026"));

    enum Payment { Cash, Pending, Card };
    struct Sale
    {
        Payment payment;
        QList<QPair<QString, int>> scans;   // barcode, units
        QString typedInvoice;
        // What the code field must show after the sale. It is written out here so that the test
        // does not just compare two controllers that could share a mistake.
        QString nextCode;
    };
    // Stock after the run: APPLE 3 - 2 - 1 = 0, BREAD 10 - 1 - 2 - 1 = 6, DATES 6 - 3 - 3 = 0,
    // COLA 8 - 1 = 7 and EGGS 8 - 1 - 4 = 3. The typed F-41/2020 moves the numbering to 42 under
    // the clock's year; "SHOP 9" leaves it there, so the last sale takes F-42/2026.
    const QList<Sale> run{
        {Cash, {{"1", 2}, {"2", 1}}, {}, "F-9/2026"},
        {Pending, {{"1", 1}, {"4", 3}}, {}, "F-10/2026"},          // APPLE sells out
        {Card, {{"2", 2}, {"5", 1}, {"4", 3}}, "F-41/2020", "F-42/2026"},
        {Cash, {{"3", 1}}, "SHOP 9", "F-42/2026"},               // a code without a number
        {Cash, {{"5", 4}, {"2", 1}}, {}, "F-43/2026"},
    };
    for (const Sale &sale : run) {
        for (const auto &[code, units] : sale.scans) {
            for (int i = 0; i < units; ++i)
                pos.addProductByBarcode(code);
        }
        if (!sale.typedInvoice.isEmpty())
            pos.invoiceField()->setText(sale.typedInvoice);
        // Set before each sale because the controller keeps the payment state of the one before.
        pos.setPaymentPaid(sale.payment != Pending);
        if (sale.payment == Card)
            pos.completeCardSale();
        else
            pos.completeCashSale();
        QVERIFY(written(shop_->db(), pos));
        QVERIFY(pos.cartEmpty());

        // Read at once: the figures are up to date without a load from the event loop.
        QCOMPARE(pos.status(), St::success);
        // Taken before openAnother(), which runs the event loop. A load landing there could repair
        // outdated figures and hide that the sale had not updated them.
        const QStringList held = figuresOf(pos.products());
        const QStringList heldShown = figuresOf(pos.filteredProducts());
        const QString heldCode = pos.invoiceField()->text();
        QCOMPARE(heldCode, sale.nextCode);
        QCOMPARE(pos.gridProducts()->count(), int(pos.filteredProducts().size()));

        std::unique_ptr<PosController> fresh = openAnother();
        // The same search goes to the fresh screen, so the filtered lists can be compared row by
        // row.
        fresh->filterPosProducts(query);
        QCOMPARE(held, figuresOf(fresh->products()));
        QCOMPARE(heldShown, figuresOf(fresh->filteredProducts()));
        QCOMPARE(heldCode, fresh->invoiceField()->text());
        for (int row = 0; row < pos.gridProducts()->count(); ++row) {
            QCOMPARE(pos.gridProducts()->index(row).data(PosProductModel::StockTextRole),
                     fresh->gridProducts()->index(row).data(PosProductModel::StockTextRole));
        }
        // The products moved in the list: each listed one's scan still finds it, with its figures.
        for (const ProductListItem &p : std::vector<ProductListItem>(pos.products())) {
            // The product copied into the cart line must be the one with this code and carry its
            // current stock, not the stock of another row or of the time before the sale.
            pos.addProductByBarcode(*p.barcode);
            QCOMPARE(pos.cart().size(), size_t(1));
            QCOMPARE(pos.cart().front().product.id, p.id);
            QCOMPARE(pos.cart().front().product.stock, p.stock);
            // Empties the cart without a sale, so each product is checked alone and the next sale
            // starts from nothing.
            pos.leaveWithCart();
        }
    }
    // The run sold every kind: cash with its incomes, pending and card without.
    QCOMPARE(shop_->rows("SELECT paid, count(DISTINCT invoice) FROM sales WHERE invoice != 'F-7/2026' GROUP BY paid ORDER BY paid"),
             (QStringList{"0|1", "1|3", "2|1"}));
    // The three cash sales. The F-7/2026 row was inserted directly into the sales and has no
    // income.
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"3"});
    if (outOfStock == "false") {
        for (const ProductListItem &p : pos.products())
            QVERIFY2(p.stock.value_or(0) > 0, qPrintable(*p.name));
    }
}

void TestPos::handTypedInvoiceIsStoredAsTyped()
{
    shop_->product("A", "1", 10, 1.0);
    PosController &pos = open();
    // The text ends in digits but does not have the form F-number/year, so its 41 is not taken as
    // a sequence number.
    pos.invoiceField()->setText("SHOP 41");
    pos.tapGridTile(0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT invoice FROM sales"), QStringList{"SHOP 41"});
    QCOMPARE(shop_->rows("SELECT saleid FROM incomes"), QStringList{"SHOP 41"});
    // That code has no sequence number the next code could follow.
    QCOMPARE(pos.invoiceField()->text(), QString("F-1/2026"));

    // This one has the form, so counting goes on from 41. The year of the next code comes from the
    // clock and not from the typed text.
    pos.invoiceField()->setText("F-41/2020");
    pos.tapGridTile(0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(pos.invoiceField()->text(), QString("F-42/2026"));
}

void TestPos::failingLineLeavesNothing()
{
    shop_->product("A", "1", 10, 12.5);
    const qint64 b = shop_->product("B", "2", 10, 3.0);
    // Refuses B alone, the second line of the cart. A comes first and would be accepted, so an
    // empty sales table afterwards shows that the lines are stored together or not at all.
    execSql(shop_->path(), QString("CREATE TRIGGER refuse_b BEFORE INSERT ON sales WHEN NEW.productid = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;").arg(b));
    PosController &pos = open();
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("2");
    // Besides silencing the warning, this makes the test fail if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sale not stored:.*refused by the test"));
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));

    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"0"});
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"0"});
    QCOMPARE(shown(), QStringList{"Error|Unexpected error occurred"});
    // After a failure the cart, the total and the code must be as before and the controller ready
    // again, so that the user can simply confirm once more.
    QCOMPARE(pos.cartLineCount(), 2);
    QCOMPARE(pos.subtotal(), 15.5);
    QCOMPARE(pos.invoiceField()->text(), QString("F-1/2026"));
    QCOMPARE(pos.status(), St::success);
    QVERIFY(!pos.completing());

    // Once the cause is gone the same cart sells.
    execSql(shop_->path(), "DROP TRIGGER refuse_b;");
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"2"});
    QCOMPARE(shop_->rows("SELECT amount FROM incomes"), QStringList{"15.5"});
}

void TestPos::refusedSale_data()
{
    // An empty text here means that the date field is left alone; an empty client id, in contrast,
    // is written into its field.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("message");
    // Well formed but not a day of the calendar, so checking the pattern alone would let it
    // through.
    QTest::newRow("typed date not a date") << "31-02-2026" << "1" << "Error|date_error";
    QTest::newRow("typed text") << "tomorrow" << "1" << "Error|date_error";
    QTest::newRow("client emptied") << "" << "" << "Error|Unexpected error occurred";
    QTest::newRow("client not a number") << "" << "x1" << "Error|Unexpected error occurred";
}

void TestPos::refusedSale()
{
    QFETCH(QString, date);
    QFETCH(QString, clientId);
    QFETCH(QString, message);
    shop_->product("A", "1", 10, 12.5);
    PosController &pos = open();
    if (!date.isEmpty())
        pos.dateField()->setText(date);
    pos.clientIdField()->setText(clientId);
    pos.tapGridTile(0);
    pos.completeCashSale();
    // Also used when nothing should be written: it gives a sale that was started in spite of the
    // refusal time to reach the file.
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shown(), QStringList{message});
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"0"});
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"0"});
    // The refused sale keeps its cart, so correcting the field is enough to try again.
    QCOMPARE(pos.cartUnits(), 1);
    QCOMPARE(pos.status(), St::success);
}

void TestPos::saleAfterMidnightTakesItsDay()
{
    shop_->product("A", "1", 10, 1.0);
    now_ = at(2026, 12, 31, 23, 59);
    PosController &pos = open();
    QCOMPARE(pos.dateField()->text(), QString("31-12-2026"));
    pos.tapGridTile(0);
    // Two minutes later it is another day and another year. The date field was not touched by
    // hand, so the sale takes its day from the clock at the confirmation and not from the text
    // shown since the opening.
    now_ = at(2027, 1, 1, 0, 1);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    const qint64 day = at(2027, 1, 1, 0, 0).toSecsSinceEpoch();
    QCOMPARE(shop_->rows("SELECT date FROM sales"), QStringList{QString::number(day)});
    QCOMPARE(shop_->rows("SELECT date FROM incomes"), QStringList{QString::number(day)});
    QCOMPARE(pos.dateField()->text(), QString("01-01-2027"));
    QCOMPARE(pos.saleDate(), now_);
    // The sequence number goes on from 1 to 2 across the new year; just the year part changes.
    QCOMPARE(pos.invoiceField()->text(), QString("F-2/2027"));
}

void TestPos::pickedDateStays()
{
    shop_->product("A", "1", 10, 1.0);
    PosController &pos = open();
    pos.pickPosDateIso("2026-02-01");
    QCOMPARE(pos.dateField()->text(), QString("01-02-2026"));
    // A picked day has no time of day, so it stands for its midnight.
    QCOMPARE(pos.saleDate(), at(2026, 2, 1, 0, 0));
    for (int sale = 0; sale < 2; ++sale) {
        // The clock moves a day ahead before each sale. Both sales must still get 1 February,
        // which shows that a picked date outlasts a sale.
        now_ = now_.addDays(1);
        pos.tapGridTile(0);
        pos.completeCashSale();
        QVERIFY(written(shop_->db(), pos));
    }
    const QString picked = QString::number(at(2026, 2, 1, 0, 0).toSecsSinceEpoch());
    QCOMPARE(shop_->rows("SELECT date FROM sales"), (QStringList{picked, picked}));
    QCOMPARE(pos.dateField()->text(), QString("01-02-2026"));

    // A date typed by hand counts as picked.
    pos.dateField()->setText("05-02-2026");
    pos.tapGridTile(0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT date FROM sales ORDER BY id DESC LIMIT 1"),
             QStringList{QString::number(at(2026, 2, 5, 0, 0).toSecsSinceEpoch())});
}

void TestPos::secondConfirmationStoresNothingMore()
{
    shop_->product("A", "1", 10, 1.0);
    PosController &pos = open();
    int ticketSteps = 0;
    // The step runs once the sale is stored but before its completion has ended. The two
    // confirmations inside it must be ignored: the sold line might still be in the cart, and
    // accepting them could sell it again or call the step without end.
    pos.setTicketStep([&](PosController &, const SaleTicket &) {
        ++ticketSteps;
        // A confirmation that arrives while this sale is being completed.
        pos.completeCashSale();
        pos.completeCardSale();
    });
    pos.tapGridTile(0);
    pos.completeCashSale();
    pos.completeCashSale();   // while it is stored
    QVERIFY(written(shop_->db(), pos));
    pos.completeCashSale();   // after it: the cart is empty
    QVERIFY(written(shop_->db(), pos));
    // Five confirmations were made in all, and one of them became a sale, an income and a ticket.
    QCOMPARE(ticketSteps, 1);
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"1"});
    QCOMPARE(shop_->rows("SELECT count(*) FROM incomes"), QStringList{"1"});
}

void TestPos::ticketStepSeesTheSaleAndKeepsLinesAddedMeanwhile()
{
    shop_->product("A", "1", 10, 12.5);
    shop_->product("B", "2", 10, 3.0);
    settings_->values.insert("logoPath", "/logo.png");
    PosController &pos = open();
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("1");
    std::optional<SaleTicket> seen;
    std::optional<QStringList> storedWhenTicketRan;
    pos.setTicketStep([&](PosController &c, const SaleTicket &ticket) {
        // Copies the ticket, because the reference is given for the duration of the call and the
        // checks come later.
        seen = ticket;
        // Queried inside the step, so the result shows that the sale was already in the file when
        // the ticket was made.
        storedWhenTicketRan = shop_->rows("SELECT qty FROM sales");
        c.setTicketPath("/tickets/1.png");
        // B is new to the cart, while A was part of the sale. Both must end up on lines of their
        // own with one unit: 3 + 12.5 = 15.5. Clearing the whole cart after the step would lose
        // them, and raising the sold line would mix them with the stored sale.
        c.addProductByBarcode("2");
        c.addProductByBarcode("1");
    });
    now_ = at(2026, 3, 14, 12, 0);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));

    QVERIFY(seen);
    QCOMPARE(*storedWhenTicketRan, QStringList{"2"});
    QCOMPARE(seen->invoice, QString("F-1/2026"));
    QCOMPARE(seen->clientId, QString("1"));
    QCOMPARE(seen->subtotal, 25.0);
    // 20 % of 25. The ticket carries the totals and the shop's settings with it, so it can be
    // drawn without asking a cart that has changed since.
    QCOMPARE(seen->taxAmount, 5.0);
    QCOMPARE(seen->saleDate, now_);
    QCOMPARE(seen->lines.size(), size_t(1));
    QCOMPARE(seen->lines[0].quantity, qint64(2));
    QCOMPARE(seen->paymentType, qint64(1));
    QCOMPARE(seen->logoPath, QString("/logo.png"));
    QCOMPARE(seen->businessName, QString("Tolvane"));
    QCOMPARE(seen->taxRate, QString("20"));
    QCOMPARE(seen->currency, QString("Dhs"));
    QCOMPARE(seen->language, QString("en"));
    QCOMPARE(pos.ticketPath(), QString("/tickets/1.png"));
    // What was added while the ticket was made stays for the next sale.
    QCOMPARE(pos.cartLineCount(), 2);
    QCOMPARE(pos.cartUnits(), 2);
    QCOMPARE(pos.subtotal(), 15.5);
}

void TestPos::ticketSheetFollowsTheSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("cash, shown") << "true" << false << true;
    QTest::newRow("card, shown") << "true" << true << true;
    // The capital letter does not turn the setting back on: "False" hides the sheet as "false"
    // does.
    QTest::newRow("cash, False") << "False" << false << false;
    QTest::newRow("card, false") << "false" << true << false;
}

void TestPos::ticketSheetFollowsTheSetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, card);
    QFETCH(bool, sheet);
    shop_->product("A", "1", 10, 1.0);
    settings_->values.insert("isTicketShowing", setting);
    PosController &pos = open();
    QSignalSpy sheets(&pos, &PosController::ticketSheetRequested);
    pos.tapGridTile(0);
    card ? pos.confirmCardPayment() : pos.confirmCashPayment();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"1"});
    // An empty cart stores nothing and opens no sheet.
    card ? pos.confirmCardPayment() : pos.confirmCashPayment();
    QVERIFY(written(shop_->db(), pos));
    // The sheet is requested after a delay. The wait begins after both confirmations and outlasts
    // it, so a second request caused by the empty cart would be counted as well.
    QTest::qWait(PosTiming::ticketSheetDelayMs + 100);
    QCOMPARE(sheets.count(), sheet ? 1 : 0);
}

void TestPos::overlappingLoadsEndWithTheLast()
{
    shop_->product("A", "1", 10, 1.0);
    shop_->product("B", "2", 10, 1.0);
    PosController &pos = open();
    pos.loadPosProducts();
    pos.tapGridTile(0);   // the list of the moment still answers the taps
    pos.completeCashSale();   // starts a second load while the first waits
    QVERIFY(written(shop_->db(), pos));
    // Written past the controller, so this sale can reach the list through a load and in no other
    // way. It makes B lead with 3 units sold against 1 of A.
    shop_->db().insertSale(saleSet(2, 3, "F-9/2026"));
    pos.loadPosProducts();
    // Success must mean that the latest load has landed. An earlier one ending the loading state
    // would leave the figures below without the sale just inserted.
    QVERIFY(QTest::qWaitFor([&] { return pos.status() == St::success; }));
    QCOMPARE(pos.products().size(), size_t(2));
    for (const ProductListItem &p : pos.products())
        QCOMPARE(p.stock, std::optional<qint64>(shop_->db().productStock(p.id).stock));
    QCOMPARE(pos.products()[0].id, qint64(2));   // sold most now
    QCOMPARE(pos.gridProducts()->count(), 2);
}

void TestPos::failedLoadShowsFailure()
{
    PosController &empty = open();
    QCOMPARE(empty.status(), St::success);
    // An empty shop is a successful load with nothing to offer; the failure below must not look
    // like that.
    QVERIFY(empty.nothingOffered());

    shop_->product("A", "1", 10, 1.0);
    PosController &pos = open();
    // The products are read together with their categories, so without this table the next load
    // fails.
    execSql(shop_->path(), "DROP TABLE categories;");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Products not loaded:.*categories"));
    pos.loadPosProducts();
    QVERIFY(QTest::qWaitFor([&] { return pos.status() != St::loading; }));
    QCOMPARE(pos.status(), St::failure);
    // With a failed load it is unknown whether there are products, so the screen must not claim
    // that there are none.
    QVERIFY(!pos.nothingOffered());
}

// A reload with fewer products, and a failed one that leaves none: the product views hold the
// controller's own list, and are told of its new rows before any other signal goes out.
void TestPos::reloadsTellTheProductViewsFirst()
{
    shop_->product("A", "1", 10, 1.0);
    shop_->product("B", "2", 10, 1.0);
    const qint64 c = shop_->product("C", "3", 10, 1.0);
    PosController &pos = open();
    ModelWatch grid(pos.gridProducts());
    ModelWatch strip(pos.stripProducts());
    // Both views watch the same two signals of the controller, so the order in which rows and
    // signals arrive is checked for the grid and for the strip.
    for (ModelWatch *watch : {&grid, &strip}) {
        watch->watch(&pos, &PageController::statusChanged, "status");
        watch->watch(&pos, &PageController::changed, "changed");
    }
    // What a view can read at each signal is a product the controller holds.
    QStringList stale;
    // Does what a view does when it is signalled: it reads every row of both models and notes each
    // product that is missing from the controller's filtered list. The notes are compared at the
    // end, since a check failing inside the lambda would not leave the test.
    const auto readAll = [&] {
        QSet<qint64> held;
        for (const ProductListItem &p : pos.filteredProducts())
            held.insert(p.id);
        for (PosProductModel *model : {pos.gridProducts(), pos.stripProducts()}) {
            for (int row = 0; row < model->rowCount(); ++row) {
                const QVariant id = model->index(row).data(PosProductModel::IdRole);
                if (id.isValid() && !held.contains(id.toLongLong()))
                    stale << QString("row %1: product %2, not held").arg(row).arg(id.toLongLong());
            }
        }
    };
    connect(&pos, &PageController::statusChanged, this, readAll);
    QCOMPARE(grid.told(), 3);
    // Changed in the file behind the controller's back, so the three rows shrink to two when the
    // list is loaded again.
    execSql(shop_->path(), QString("UPDATE products SET active = 0 WHERE id = %1;").arg(c));
    pos.loadPosProducts();
    QVERIFY(QTest::qWaitFor([&] { return pos.status() != St::loading; }));
    QCOMPARE(grid.told(), 2);
    execSql(shop_->path(), "DROP TABLE categories;");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Products not loaded:.*categories"));
    pos.loadPosProducts();
    QVERIFY(QTest::qWaitFor([&] { return pos.status() != St::loading; }));
    QCOMPARE(pos.status(), St::failure);
    // The failed load leaves no products, and the views must have been told that too; otherwise
    // they would still ask for two rows.
    QCOMPARE(grid.told(), 0);
    QCOMPARE(grid.unannounced(), QStringList());
    QCOMPARE(strip.unannounced(), QStringList());
    QCOMPARE(stale, QStringList());
}

void TestPos::saleWhileLoading_data()
{
    QTest::addColumn<bool>("readBeforeSale");
    QTest::newRow("its read ran before the sale") << true;
    QTest::newRow("the sale at once") << false;
}

// A sale stored while a products load is under way: whether that load read before the sale or
// after it, the figures that land show the sale, and the next code follows it.
void TestPos::saleWhileLoading()
{
    QFETCH(bool, readBeforeSale);
    const qint64 apple = shop_->product("APPLE", "1", 10, 1.5);
    const qint64 bread = shop_->product("BREAD", "2", 10, 2.0);
    shop_->db().insertSale(saleSet(bread, 1, "F-4/2026"));
    PosController &pos = open();
    // BREAD leads because it has a sale: 10 - 1 = 9 in stock, 1 sold, 0 purchased. APPLE is still
    // untouched.
    QCOMPARE(figuresOf(pos.products()), (QStringList{QString("%1|9|1|0").arg(bread), QString("%1|10|0|0").arg(apple)}));
    QCOMPARE(pos.invoiceField()->text(), QString("F-5/2026"));
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("1");
    pos.addProductByBarcode("1");

    pos.loadPosProducts();
    // The wait lets the read finish without running this thread's event loop. Its answer, with the
    // stock from before the sale, is then delivered after the sale has been confirmed.
    if (readBeforeSale)
        shop_->db().waitForRequests();   // read; its answer waits in the event queue
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT invoice, productid, qty FROM sales WHERE invoice = 'F-5/2026'"),
             QStringList{QString("F-5/2026|%1|3").arg(apple)});
    // The code has moved on as soon as the sale is stored, whether or not the load has ended.
    QCOMPARE(pos.invoiceField()->text(), QString("F-6/2026"));
    QTRY_COMPARE(pos.status(), St::success);
    // APPLE now stands at 10 - 3 = 7 with 3 sold and has passed BREAD. Taking over the early
    // answer unchanged would show 10 and 0.
    QCOMPARE(figuresOf(pos.products()), (QStringList{QString("%1|7|3|0").arg(apple), QString("%1|9|1|0").arg(bread)}));
    QCOMPARE(pos.gridProducts()->count(), 2);
    QCOMPARE(pos.invoiceField()->text(), QString("F-6/2026"));
    // Nothing more lands later.
    shop_->db().waitForRequests();
    // Delivers whatever is still queued, so an outdated answer that arrives late would change the
    // figures compared next.
    QCoreApplication::processEvents();
    QCOMPARE(figuresOf(pos.products()), (QStringList{QString("%1|7|3|0").arg(apple), QString("%1|9|1|0").arg(bread)}));
}

// The code field holds no code while it is read: a confirmation then stores nothing, and the
// cart sells once the code is in.
void TestPos::noSaleWhileTheCodeIsRead()
{
    shop_->product("APPLE", "1", 10, 1.5);
    PosController &pos = open();
    pos.addProductByBarcode("1");
    // Asks for the code again; until the answer comes the status is loading, and confirming a sale
    // must do nothing.
    pos.refreshInvoiceNumber();
    QCOMPARE(pos.status(), St::loading);
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"0"});
    QCOMPARE(pos.cartLineCount(), 1);
    // Runs the event loop until the code has arrived. The cart was left as it was, so the same
    // line can be sold right after.
    QTRY_COMPARE(pos.status(), St::success);
    QCOMPARE(pos.invoiceField()->text(), QString("F-1/2026"));
    pos.completeCashSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(shop_->rows("SELECT invoice, qty FROM sales"), QStringList{"F-1/2026|1"});
    QCOMPARE(pos.invoiceField()->text(), QString("F-2/2026"));
}

void TestPos::closedWhileLoading_data()
{
    QTest::addColumn<bool>("readBeforeClose");
    QTest::newRow("closed before its read") << false;
    QTest::newRow("closed with its answer on the way") << true;
}

// A screen closed while it loads goes at once; its load's answer touches nothing.
void TestPos::closedWhileLoading()
{
    QFETCH(bool, readBeforeClose);
    shop_->product("APPLE", "1", 10, 1.5);
    shop_->db().insertClient(clientSet("ALICE"));
    // Holds the database at a request placed before the load, so the load is certain to be waiting
    // still when the screen is closed.
    QSemaphore gate;
    if (!readBeforeClose) {
        shop_->db().request<int>([&gate](AppDatabase &) { gate.acquire(); return 0; }, [](int &) {},
                                 [](const std::exception &) {});
    }
    // Built by hand because open() would wait for the load that this test wants unfinished.
    auto pos = std::make_unique<PosController>(*services_);
    QSignalSpy changes(pos.get(), &PosController::changed);
    pos->initPos();
    QCOMPARE(pos->status(), St::loading);
    if (readBeforeClose)
        shop_->db().waitForRequests();
    // Closing must not wait for the load. In the row where the gate is shut, the release comes one
    // line later, so a destructor that waited would hang here.
    pos.reset();
    gate.release();
    // Lets the waiting requests run, now that their screen is gone. It also keeps the gate alive
    // until the request that holds a reference to it has ended.
    shop_->db().waitForRequests();
    // Delivers answers that are still queued. One that reached the closed controller would work on
    // destroyed memory.
    QCoreApplication::processEvents();
    QCOMPARE(shown(), QStringList{});
    // The file is as it was, and a screen opened now loads it.
    PosController &again = open();
    QCOMPARE(again.status(), St::success);
    QCOMPARE(again.products().size(), size_t(1));
    // The client from the Shop constructor and ALICE.
    QCOMPARE(again.clientItems().size(), 2);
}

void TestPos::leavingEmptiesTheCart()
{
    shop_->product("A", "1", 10, 2.0);
    PosController &pos = open();
    pos.tapGridTile(0);
    QVERIFY(!pos.cartEmpty());
    pos.leaveWithCart();
    QVERIFY(pos.cartEmpty());
    QCOMPARE(pos.subtotal(), 0.0);
    QCOMPARE(pos.cartModel()->count(), 0);
    // Leaving drops the lines without storing them as a sale.
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"0"});
}

void TestPos::scanningModeLogs()
{
    PosController &pos = open();
    QTest::ignoreMessage(QtDebugMsg, "1. Toggling scanning mode to: true");
    QTest::ignoreMessage(QtDebugMsg, "2. Requesting focus in toggleScanningMode...");
    // The field belongs to no window in this test, so it cannot get the focus.
    QTest::ignoreMessage(QtDebugMsg, "3. Has focus after request: false");
    pos.setScanningMode(true);
    QVERIFY(pos.isScanning());
    // Gives the focus report time to arrive before the mode is switched off again.
    QTest::qWait(150);
    QTest::ignoreMessage(QtDebugMsg, "1. Toggling scanning mode to: false");
    QTest::ignoreMessage(QtDebugMsg, "4. Unfocusing in toggleScanningMode...");
    pos.setScanningMode(false);
    QVERIFY(!pos.isScanning());
}

void TestPos::clientPickerIsFilledOnce()
{
    shop_->db().insertClient(clientSet("ALICE"));
    ClientsCompanion gone = clientSet("GONE");
    // The deactivated client must not be offered, so the picker holds two entries.
    shop_->db().deactivateClient(shop_->db().insertClient(gone));
    PosController &pos = open();
    QCOMPARE(pos.clientItems().size(), 2);
    QCOMPARE(pos.clientItems()[1].toMap().value("name").toString(), QString("ALICE"));
    QCOMPARE(pos.clientItems()[1].toMap().value("value").toString(), QString("2"));
    shop_->db().insertClient(clientSet("LATER"));
    // The picker was filled when the screen opened. Calling this again must not add the same
    // clients twice, nor does it pick up the one inserted since.
    pos.loadPosClients();
    QCOMPARE(pos.clientItems().size(), 2);
}

void TestPos::ticketHandlerComesFromTheServices()
{
    // Stands in for the ticket feature and notes the invoices it is told about. It is found
    // through the services, in contrast to setTicketStep(), which other tests use.
    struct Recorder : SaleTicketHandler
    {
        void saleStored(PosController &, const SaleTicket &ticket) override { invoices << ticket.invoice; }
        QStringList invoices;
    } recorder;
    shop_->product("A", "1", 10, 1.0);
    // A separate set of services, so the handler is known to this controller alone and not to the
    // fixture's.
    Services services;
    services.add<AppDatabase>(shop_->db()).add<Settings>(*settings_).add<Notifier>(*notifier_).add<Router>(*router_);
    services.add<SaleTicketHandler>(recorder);
    PosController pos(services);
    pos.setClock([this] { return now_; });
    pos.initPos();
    QVERIFY(QTest::qWaitFor([&] { return pos.status() == St::success; }));
    pos.tapGridTile(0);
    pos.completeCardSale();
    QVERIFY(written(shop_->db(), pos));
    QCOMPARE(recorder.invoices, QStringList{"F-1/2026"});

    // A build without the ticket feature sells all the same.
    Services bare;
    bare.add<AppDatabase>(shop_->db()).add<Settings>(*settings_).add<Notifier>(*notifier_).add<Router>(*router_);
    PosController plain(bare);
    // No clock is set here, so this screen's code carries the real year; the test therefore counts
    // the rows and does not compare the invoice.
    plain.initPos();
    QVERIFY(QTest::qWaitFor([&] { return plain.status() == St::success; }));
    plain.tapGridTile(0);
    plain.completeCardSale();
    QVERIFY(written(shop_->db(), plain));
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"2"});
}

QTEST_MAIN(TestPos)
#include "tst_pos.moc"
