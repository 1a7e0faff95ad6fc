// The products list, its deletion rules, the product forms and the movements page's figures, on
// a real database file.
#include "catalogue/imagefiles.h"
#include "catalogue/movementscontroller.h"
#include "catalogue/productformcontrollers.h"
#include "catalogue/productscontroller.h"
#include "tests/catalogue/catalogfixture.h"
#include "tests/support/modelwatch.h"
#include "tests/support/sqlitefile.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Checks the product controllers from outside: the tests seed a Shop, call the controllers as a
// page would, then compare what they expose with what the database holds. Loads and writes finish
// later than the call that starts them, so a test waits with settled(), written() or QTRY_COMPARE
// before it reads a result. Shop carries the state a test shares between its controllers, such as
// the database, settings, dialog answers and snackbars, and it is built anew inside the test, so
// no rows pass from one test to the next. Line describes one purchase or sale for the stock
// figures table.
struct Line
{
    // True makes the line a sale, which lowers the stock; false makes it a purchase, which raises
    // it.
    bool sale;
    qint64 qty;
    // An inactive line is still inserted, but it must count neither in the sums nor among the
    // movement rows.
    bool active;
};

QStringList names(const std::vector<ProductListItem> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.name.value_or(QStringLiteral("<none>"));
    return out;
}

} // namespace

// Lets the "lines" column of the data table carry a list of Line values. The macro has to stand at
// global scope, hence its place after the unnamed namespace closes.
Q_DECLARE_METATYPE(QList<Line>)

class TestProducts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: stockFigures runs once for each row that
    // stockFigures_data adds. Renaming one without the other breaks the pairing.
    void stockFigures_data();
    void stockFigures();
    void wholeNumbersPastThirtyTwoBits();
    void deleteRules();
    void imageDeletion_data();
    void imageDeletion();
    void sorting();
    void searchAndPages();
    void searchFollowsSortsAndReloads();
    void widths();
    void addProduct();
    void editProduct();
    void refusedSaves_data();
    void refusedSaves();
    void pickedImageCopies();
    void movementsArguments();
};

// Expected stock is the initial quantity plus active purchases minus active sales. In the first
// row that is 10 + 5 - 3 = 12, with the inactive sale of 2 ignored. The second gives 0 + 4 - 7 =
// -3, so a negative stock is reported as it is and not cut to zero.
void TestProducts::stockFigures_data()
{
    QTest::addColumn<qint64>("initQty");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<qint64>("purchased");
    QTest::addColumn<qint64>("sold");
    QTest::addColumn<qint64>("stock");
    QTest::newRow("inactive sale left out") << qint64(10)
        << QList<Line>{{false, 5, true}, {true, 3, true}, {true, 2, false}} << qint64(5) << qint64(3) << qint64(12);
    QTest::newRow("inactive purchase left out") << qint64(0)
        << QList<Line>{{false, 4, true}, {false, 6, false}, {true, 7, true}} << qint64(4) << qint64(7) << qint64(-3);
    QTest::newRow("nothing moved") << qint64(8) << QList<Line>{} << qint64(0) << qint64(0) << qint64(8);
}

void TestProducts::stockFigures()
{
    QFETCH(qint64, initQty);
    QFETCH(QList<Line>, lines);
    Shop shop;
    // A second product with a stock of its own shows that the figures are kept per product: its
    // 100 must not leak into TEA's numbers.
    shop.addProduct("OTHER", 100);
    const qint64 id = shop.addProduct("TEA", initQty);
    for (const Line &l : lines) {
        if (l.sale) {
            SalesCompanion s = saleSet(id, l.qty);
            s.active = l.active;
            shop.db().insertSale(s);
        } else {
            PurchasesCompanion p = purchaseSet(id, l.qty);
            p.active = l.active;
            shop.db().insert(p);
        }
    }
    // The controller is created after all the lines are in, so its first load already sees them.
    ProductsController list(shop.services);
    list.onInit();
    QTRY_COMPARE(list.status(), St::success);
    QCOMPARE(list.allProducts().size(), size_t(2));
    const ProductListItem &row = list.allProducts().front();   // newest first
    QCOMPARE(row.name, std::optional<QString>("TEA"));
    QFETCH(qint64, purchased);
    QFETCH(qint64, sold);
    QFETCH(qint64, stock);
    QCOMPARE(row.purchased, std::optional<qint64>(purchased));
    QCOMPARE(row.sold, std::optional<qint64>(sold));
    QCOMPARE(row.stock, std::optional<qint64>(stock));
    // No category was inserted in this shop, so the list falls back to this fixed label.
    QCOMPARE(row.categoryName, QStringLiteral("Unknown Category"));

    // The movements page counts the same rows.
    ProductMovementsController movements(shop.services);
    // The row is turned into a plain Product, and the page then has to arrive at the same three
    // figures as the list did.
    movements.initWith(Product(row), std::nullopt, std::nullopt);
    QVERIFY(settled(movements));
    QCOMPARE(movements.purchased(), purchased);
    QCOMPARE(movements.sold(), sold);
    QCOMPARE(movements.stock(), stock);
    // Inactive lines are missing from the movement rows too. The first data row has three lines
    // but two active ones, so two rows are expected.
    qsizetype activeLines = std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l.active; });
    QCOMPARE(qsizetype(movements.rows().size()), activeLines);
}

// A stock, a purchase and a sale past 32 bits reach the pages as their own digits.
void TestProducts::wholeNumbersPastThirtyTwoBits()
{
    Shop shop;
    // Both quantities exceed 4294967295, the largest unsigned 32-bit value, so a narrowing
    // anywhere on the way would change the digits. The purchase and the sale cancel out:
    // 9999999999 + 5000000000 - 5000000000 leaves the stock at 9999999999.
    const qint64 id = shop.addProduct("BULK SALT", 9999999999LL);
    shop.db().insert(purchaseSet(id, 5000000000LL));
    shop.db().insertSale(saleSet(id, 5000000000LL));
    ProductsController list(shop.services);
    list.onInit();
    QTRY_COMPARE(list.status(), St::success);

    QAbstractItemModel *table = list.tablePage();
    const QStringList headers{"purchased", "sold", "stock"};
    const QStringList expected{"5000000000", "5000000000", "9999999999"};
    for (int i = 0; i < headers.size(); ++i) {
        // Purchased, sold and stock sit in columns 5, 6 and 7, in the order of the two lists
        // above. Inserting a table column before them means changing this offset.
        const QVariant text = table->data(table->index(0, 5 + i), cell::Text);
        // The type is checked as well as the digits, because toString() would also turn a number
        // into text and hide that the cell holds no string.
        QCOMPARE(text.typeId(), QMetaType::QString);
        QCOMPARE(text.toString(), expected[i]);
    }
    const QModelIndex card = list.gridRows()->index(0);
    // The grid cards read the same product through roles instead of columns, so this second path
    // to the figures is checked separately.
    QCOMPARE(card.data(ProductListModel::StockTextRole).toString(), QString("9999999999"));
    QCOMPARE(card.data(ProductListModel::PurchasedTextRole).toString(), QString("5000000000"));
    QCOMPARE(card.data(ProductListModel::SoldTextRole).toString(), QString("5000000000"));

    ProductMovementsController movements(shop.services);
    movements.initWith(Product(list.allProducts().front()), std::nullopt, std::nullopt);
    QVERIFY(settled(movements));
    // The page's text properties are read by name, as a QML binding would read them. Renaming one
    // makes property() return an invalid value, and the comparison fails.
    QCOMPARE(movements.property("stockText").toString(), QString("9999999999"));
    QCOMPARE(movements.property("initQtyText").toString(), QString("9999999999"));
    QCOMPARE(movements.property("purchasedText").toString(), QString("5000000000"));
    QCOMPARE(movements.property("soldText").toString(), QString("5000000000"));
    QCOMPARE(movements.movements()->index(0).data(MovementListModel::PurchaseRole).toString().isEmpty(), false);
}

void TestProducts::deleteRules()
{
    Shop shop;
    const qint64 first = shop.addProduct("NO PRODUCT");
    const qint64 sold = shop.addProduct("SOLD ONCE");
    const qint64 free = shop.addProduct("FREE", 0, "777");
    // The lock depends on the id being 1, so this makes sure that the first insert into the new
    // database received it.
    QCOMPARE(first, qint64(1));
    SalesCompanion s = saleSet(sold, 1);
    // The sale is inactive on purpose: it no longer counts in any figure, yet it must still block
    // the delete.
    s.active = false;
    shop.db().insertSale(s);

    ProductsController list(shop.services);
    list.onInit();
    QVERIFY(settled(list));
    // Id 1 is locked in the table: its remove cell (the last column) is a lock.
    const int lastRow = list.tablePage()->rowCount() - 1;
    // Reads the kind of the cell in column 9, where the table puts its remove action. Rows are
    // newest first, so row 0 is FREE and the last row is id 1.
    const auto removeKind = [&](int row) {
        return list.tablePage()->data(list.tablePage()->index(row, 9), cell::Kind).toString();
    };
    QCOMPARE(removeKind(lastRow) == "lock", true);
    QCOMPARE(removeKind(0) == "lock", false);

    // Referenced only by an inactive sale: refused.
    list.deleteProduct(sold, "noimage");
    QVERIFY(written(shop.db(), list));
    // Comparing the whole list also proves that exactly one message was shown. Title and text are
    // joined by a bar.
    QCOMPARE(shop.snackbars(), QStringList{"Atención|Este producto esta asociado a compras y ventas y no puede eliminarse."});
    QVERIFY(shop.db().findProductById(sold)->active);

    // Unreferenced: kept as an inactive row whose name and barcode stay taken.
    list.deleteProduct(free, "noimage");
    QVERIFY(written(shop.db(), list));
    QVERIFY(settled(list));
    // The delete clears the active flag and leaves the row in place, so a lookup by id still finds
    // the product while the list no longer shows it.
    QCOMPARE(shop.db().findProductById(free)->active, false);
    QCOMPARE(names(list.shownProducts()), (QStringList{"SOLD ONCE", "NO PRODUCT"}));
    // The inactive row still holds the name FREE and the barcode 777. Each is tried alone, with
    // the other value free, so that each insert can fail for one reason only.
    QVERIFY_THROWS_EXCEPTION(std::exception, shop.addProduct("FREE"));
    QVERIFY_THROWS_EXCEPTION(std::exception, shop.addProduct("OTHER", 0, "777"));

    // The grid has no lock: id 1 goes when nothing refers to it.
    list.deleteProduct(first, "noimage");
    QVERIFY(written(shop.db(), list));
    QVERIFY(settled(list));
    QCOMPARE(shop.db().findProductById(first)->active, false);
    QCOMPARE(names(list.allProducts()), QStringList{"SOLD ONCE"});
}

// Each row names a kind of path and whether the file must be gone after the delete. The file goes
// only if no other product or category names it and it lies in products_images or is a picture in
// the support folder; the remaining rows are paths that must survive.
void TestProducts::imageDeletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("unshared file in products_images") << "own" << true;
    QTest::newRow("unshared picture in the support folder") << "support" << true;
    QTest::newRow("file another product names") << "shared" << false;
    QTest::newRow("file a category names") << "category" << false;
    QTest::newRow("placeholder asset, relative file present") << "asset" << false;
    QTest::newRow("marker, relative file present") << "marker" << false;
    QTest::newRow("the images folder itself") << "folder" << false;
    QTest::newRow("a file outside our folders") << "outside" << false;
    QTest::newRow("the database file") << "database" << false;
    QTest::newRow("a non-picture in the support folder") << "supportdata" << false;
    QTest::newRow("a link to a picture") << "link" << false;
    // The ZIP import keeps the archive's folders inside products_images.
    QTest::newRow("unshared file in a subfolder of products_images") << "subfolder" << true;
    QTest::newRow("subfolder file another product names") << "subshared" << false;
    QTest::newRow("a path leaving products_images by ..") << "dotdot" << false;
    QTest::newRow("a subfolder that links outside") << "linkedfolder" << false;
}

void TestProducts::imageDeletion()
{
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    Shop shop;
    const QString images = images::productImagesFolder();
    QDir().mkpath(images);
    const QString previous = QDir::currentPath();
    // Working from the shop's root makes relative paths such as "noimage" point at real files
    // there. Without that, the marker and placeholder rows would find nothing to delete and would
    // prove nothing.
    QDir::setCurrent(shop.root.path());
    QString path;
    if (kind == "own" || kind == "shared" || kind == "category") {
        path = shop.file("Documents/tolvane/products_images/tea.png", "png");
    } else if (kind == "subfolder" || kind == "subshared") {
        path = shop.file("Documents/tolvane/products_images/drinks/hot/tea.png", "png");
    } else if (kind == "dotdot") {
        // The drinks folder must exist for the path to resolve. From products_images/drinks the
        // two steps up lead to Documents/tolvane, so the text starts with the images folder while
        // the file lies outside it.
        QDir().mkpath(images + "/drinks");
        shop.file("Documents/tolvane/tea.png", "png");
        path = images + "/drinks/../../tea.png";
    } else if (kind == "linkedfolder") {
        shop.file("elsewhere/tea.png", "png");
        // The link is a folder inside products_images, but its content lives in "elsewhere". The
        // path has no ".." in it, so only resolving the link shows that the file is outside.
        QVERIFY(QFile::link(shop.root.path() + "/elsewhere", images + "/linked"));
        path = images + "/linked/tea.png";
    } else if (kind == "support") {
        path = shop.file("support/tea.jpg", "jpg");
    } else if (kind == "asset") {
        shop.file("assets/images/no-photos.png", "png");
        path = images::placeholder;
    } else if (kind == "marker") {
        shop.file("noimage", "x");
        path = "noimage";
    } else if (kind == "folder") {
        path = images;
    } else if (kind == "outside") {
        path = shop.file("outside.png", "png");
    } else if (kind == "database") {
        path = shop.database.path();
    } else if (kind == "supportdata") {
        path = shop.file("support/settings.box", "box");
    } else if (kind == "link") {
        const QString target = shop.file("outside.png", "png");
        path = images + "/link.png";
        QVERIFY(QFile::link(target, path));
    }
    // The product stores the very path that is later passed to deleteProduct, just as the list
    // would pass it.
    const qint64 id = shop.addProduct("TEA", 0, {}, path);
    if (kind == "shared" || kind == "subshared")
        shop.addProduct("COFFEE", 0, {}, path);
    if (kind == "category") {
        // A category that uses the same picture must protect it just as a second product does.
        CategoriesCompanion c = categorySet("DRINKS");
        c.image = path;
        shop.db().insertCategory(c);
    }
    ProductsController list(shop.services);
    // The list is never loaded here: the delete works from the id and path it is given, not from
    // rows in memory.
    list.deleteProduct(id, path);
    QVERIFY(written(shop.db(), list));
    // Must run before the working folder is restored, because relative paths are resolved against
    // it. exists() follows links and is false for a dangling one, so isSymLink() is asked too and
    // a link left on disk counts as present.
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    QDir::setCurrent(previous);
    QCOMPARE(!exists, removed);
    // The product is deactivated in every row of the table, so keeping the file never holds up the
    // delete itself.
    QCOMPARE(shop.db().findProductById(id)->active, false);
    QVERIFY(QFileInfo(shop.database.path()).isFile());
}

void TestProducts::sorting()
{
    Shop shop;
    // The names mix upper and lower case and the stocks follow neither the name nor the insertion
    // order, so each sort gives an order of its own.
    shop.addProduct("beta", 5);
    shop.addProduct("Alpha", 1);
    shop.addProduct("BETA", 9);
    shop.addProduct("alphabet", 3);
    ProductsController list(shop.services);
    list.onInit();
    QVERIFY(settled(list));
    QCOMPARE(names(list.shownProducts()), (QStringList{"alphabet", "BETA", "Alpha", "beta"}));
    list.sortProductsBy("producto");
    // Names are compared with case, so capitals come first: "Alpha" and "BETA" stand before
    // "alphabet". Sorting by the same key again reverses the order.
    QCOMPARE(names(list.shownProducts()), (QStringList{"Alpha", "BETA", "alphabet", "beta"}));
    list.sortProductsBy("producto");
    QCOMPARE(names(list.shownProducts()), (QStringList{"beta", "alphabet", "BETA", "Alpha"}));
    // Each key keeps its own direction.
    list.sortProductsBy("stockActual");
    // The first use of the stock key sorts upwards (1, 3, 5, 9), although the name key was last
    // left descending.
    QCOMPARE(names(list.shownProducts()), (QStringList{"Alpha", "alphabet", "beta", "BETA"}));

    // During a search the rows on view follow; clearing it shows all in the last order.
    list.filterProducts("bet");
    // The search ignores case and matches inside a word: "alphabet" contains "bet", while "Alpha"
    // does not. The rows keep the current stock order.
    QCOMPARE(names(list.shownProducts()), (QStringList{"alphabet", "beta", "BETA"}));
    list.sortProductsBy("stockActual");
    QCOMPARE(names(list.shownProducts()), (QStringList{"BETA", "beta", "alphabet"}));
    list.filterProducts("");
    // The sort made during the search also reached the hidden rows: Alpha, with a stock of 1,
    // takes its place at the end of the descending order.
    QCOMPARE(names(list.shownProducts()), (QStringList{"BETA", "beta", "alphabet", "Alpha"}));
    list.sortProductsBy("id");
    // The list started newest first, and the first use of the id key turns it to oldest first.
    QCOMPARE(names(list.shownProducts()), (QStringList{"beta", "Alpha", "BETA", "alphabet"}));
}

void TestProducts::searchAndPages()
{
    Shop shop;
    // Numbers are padded to two digits, so the names run from ITEM 01 to ITEM 35 and their ids
    // from 1 to 35. With PLAIN there are 36 products, which fill four pages of ten.
    for (int i = 1; i <= 35; ++i)
        shop.addProduct(QStringLiteral("ITEM %1").arg(i, 2, 10, QLatin1Char('0')));
    shop.addProduct("PLAIN", 0, "XABCY");
    ProductsController list(shop.services);
    list.onInit();
    QVERIFY(settled(list));
    QCOMPARE(list.tablePage()->pageCount(), 4);
    // Pages count from 0, so 2 is the third page.
    list.tablePage()->setPage(2);
    QCOMPARE(list.currentPage(), 2);

    // A delete on page 3 keeps page 3.
    const int row = 3;
    // The page row is first mapped to a row of the whole list: page 2, row 3 is index 23. Newest
    // first, index 0 is id 36, so index 23 is id 36 - 23 = 13.
    const qint64 id = list.shownIdAt(list.tablePage()->sourceRow(row));
    QCOMPARE(id, qint64(13));   // newest first: the 24th newest of 36
    list.deleteProduct(id, "noimage");
    QVERIFY(written(shop.db(), list));
    QVERIFY(settled(list));
    QCOMPARE(list.currentPage(), 2);
    // The 35 products left still need four pages, so the third page remains valid after the
    // reload.
    QCOMPARE(list.shownCount(), 35);

    // A search finds the barcode and starts on the first page.
    list.filterProducts("abc");
    QCOMPARE(list.currentPage(), 0);
    QCOMPARE(names(list.shownProducts()), QStringList{"PLAIN"});
    QVERIFY(ProductsController::productMatchesSearch(list.shownProducts().front(), "xAbC"));
    // The query is not trimmed: the trailing space is part of the text looked for, and "XABCY" has
    // no space after "ABC".
    QVERIFY(!ProductsController::productMatchesSearch(list.shownProducts().front(), "abc "));
}

// The search looks at texts kept from the load: they move with the rows a sort reorders and are
// made again by a reload.
void TestProducts::searchFollowsSortsAndReloads()
{
    Shop shop;
    shop.addProduct("Green Tea", 4, "B-77");
    shop.addProduct("SOAP", 9, "TEAB");
    const qint64 milk = shop.addProduct("MILK", 1);
    shop.addProduct("tea cup", 2);
    ProductsController list(shop.services);
    list.onInit();
    QVERIFY(settled(list));
    // Works out the expected result row by row from the loaded items, in their current order. The
    // filtered list must agree with it after each sort, which would fail if the kept texts stayed
    // behind when the rows moved.
    const auto matching = [&](const QString &query) {
        std::vector<ProductListItem> out;
        for (const ProductListItem &item : list.allProducts()) {
            if (ProductsController::productMatchesSearch(item, query))
                out.push_back(item);
        }
        return names(out);
    };
    // The repeated "producto" reverses the names, so the rows move in both directions. The four
    // queries cover a match by name, one by barcode, a single product and no match at all.
    for (const char *key : {"producto", "stockActual", "producto", "id"}) {
        list.sortProductsBy(QLatin1String(key));
        for (const char *query : {"TEA", "b-7", "milk", "x"}) {
            list.filterProducts(QLatin1String(query));
            QCOMPARE(names(list.shownProducts()), matching(QLatin1String(query)));
        }
    }
    QCOMPARE(names(list.shownProducts()), QStringList{});

    // Written straight to the database file, past the controllers, so the list can learn of the
    // new name only through the reload below.
    execSql(shop.database.path(), QStringLiteral("UPDATE products SET name = 'Oat Tea', description = 'OATS' WHERE id = %1").arg(milk));
    // A product more: the reload changes both views' counts, and each is told before.
    shop.addProduct("RICE", 3);
    // The watches must be connected before loadProducts(), or they would miss its signals. Each
    // listens to the page's two signals and to the resets of both models, so either view is also
    // observed while the other one is being reset.
    ModelWatch grid(list.gridRows());
    ModelWatch table(list.table());
    for (ModelWatch *watch : {&grid, &table}) {
        watch->watch(&list, &PageController::statusChanged, "status");
        watch->watch(&list, &PageController::changed, "changed");
        watch->watch(list.gridRows(), &QAbstractItemModel::modelReset, "the grid reset");
        watch->watch(list.table(), &QAbstractItemModel::modelReset, "the table reset");
    }
    list.loadProducts();
    QVERIFY(settled(list));
    // An exact count, so a signal sent twice or left out during the reload fails the test.
    QCOMPARE(grid.told(), 5);
    QCOMPARE(table.told(), 5);
    QCOMPARE(grid.unannounced(), QStringList());
    QCOMPARE(table.unannounced(), QStringList());
    // The old name must be gone from the search and the new one found. "oat t" matches "Oat Tea"
    // but not the description "OATS", so the hit comes from the name.
    list.filterProducts("milk");
    QCOMPARE(names(list.shownProducts()), QStringList{});
    list.filterProducts("oat t");
    QCOMPARE(names(list.shownProducts()), QStringList{"Oat Tea"});
}

void TestProducts::widths()
{
    // The limits are tested on both sides because the two functions treat them differently: a
    // width of 600 still belongs to the lower width class, but already gives the grid its three
    // columns.
    QCOMPARE(ProductsController::widthClass(600), 0);
    QCOMPARE(ProductsController::widthClass(601), 1);
    QCOMPARE(ProductsController::widthClass(1000), 1);
    QCOMPARE(ProductsController::widthClass(1001), 2);
    QCOMPARE(ProductsController::gridColumnCount(599), 1);
    QCOMPARE(ProductsController::gridColumnCount(600), 3);
    QCOMPARE(ProductsController::gridColumnCount(949), 3);
    QCOMPARE(ProductsController::gridColumnCount(950), 5);
    // A name of 21 characters breaks into 20 and 1. One of exactly 20 stays on a single line, with
    // no empty second one.
    QCOMPARE(ProductsController::nameLines(QString(21, 'a'), 20), (QStringList{QString(20, 'a'), "a"}));
    QCOMPARE(ProductsController::nameLines(QString(20, 'a'), 20), QStringList{QString(20, 'a')});
}

void TestProducts::addProduct()
{
    Shop shop;
    // Settings hold text; the new product must carry this role as the number 4.
    shop.settings.values.insert("roleid", "4");
    shop.db().insertCategory(categorySet("DRINKS"));
    // This list comes from the shop instead of being built here, so the form's save can reach it
    // and make it reload.
    ProductsController &list = shop.controller<ProductsController>();
    list.onInit();
    QVERIFY(settled(list));
    AddProductController form(shop.services);
    form.onInit();
    QVERIFY(settled(form));
    QCOMPARE(form.categoryItems().size(), 1);
    form.nameField()->setText("cola");
    form.quantityField()->setText("12");
    form.costField()->setText("3.5");
    form.priceField()->setText("5");
    form.categoryValueField()->setText("1");
    // True means that the fields were accepted and the write has started. The row may be read only
    // after written().
    QVERIFY(form.saveNewProduct());
    QVERIFY(written(shop.db(), form));
    const auto row = shop.db().findProductByName("COLA");
    QVERIFY(row);
    // The barcode field was left blank, so the typed name takes its place, in the case it was
    // typed in, while the name itself is stored in capitals.
    QCOMPARE(row->barcode, std::optional<QString>("cola"));
    QCOMPARE(row->image, images::placeholder);
    QCOMPARE(row->initQty, qint64(12));
    QCOMPARE(row->cost, 3.5);
    QCOMPARE(row->roleid, qint64(4));
    QVERIFY(row->timestamp.secsTo(QDateTime::currentDateTime()) < 5);
    // A successful save clears the form for the next product.
    QCOMPARE(form.nameField()->text(), QString());
    // The list reloaded.
    QVERIFY(settled(list));
    QCOMPARE(names(list.allProducts()), QStringList{"COLA"});
}

void TestProducts::editProduct()
{
    Shop shop;
    ProductsCompanion set = productSet("TEA", 3);
    set.barcode = QStringLiteral("111");
    set.image = QStringLiteral("/kept/tea.png");
    // An old date, so the save must visibly move the timestamp forward.
    set.timestamp = at(2020, 1, 1);
    const qint64 id = shop.db().insertProduct(set);
    const Product stored = *shop.db().findProductById(id);

    EditProductController form(shop.services);
    form.initWith(stored);
    QVERIFY(settled(form));
    QCOMPARE(form.priceField()->text(), QStringLiteral("2.0"));
    QCOMPARE(form.quantityField()->text(), QStringLiteral("3"));
    // Clearing the barcode of an existing product stores an empty text. The edit form does not
    // fill in the name as the add form does.
    form.barcodeField()->setText("");
    form.nameField()->setText("green tea");
    QVERIFY(form.saveProductChanges());
    QVERIFY(written(shop.db(), form));
    auto row = shop.db().findProductById(id);
    QCOMPARE(row->name, std::optional<QString>("GREEN TEA"));
    QCOMPARE(row->barcode, std::optional<QString>(""));
    // No picture was picked, so the save must carry the stored path over.
    QCOMPARE(row->image, QStringLiteral("/kept/tea.png"));
    QVERIFY(row->timestamp > at(2020, 1, 1));

    // A new picture is copied into the support folder.
    const QString source = shop.file("pictures/new.png", "png bytes");
    // The queued answer is the path the file dialog will return, so it has to be in place before
    // the pick.
    shop.dialogs.answers.push_back(source);
    EditProductController again(shop.services);
    again.initWith(*row);
    QVERIFY(settled(again));
    again.pickEditedProductImage();
    QCOMPARE(again.newImagePath(), folders::support() + "/new.png");
    QVERIFY(again.saveProductChanges());
    QVERIFY(written(shop.db(), again));
    QCOMPARE(shop.db().findProductById(id)->image, folders::support() + "/new.png");
}

// Each row has one wrong value, so the refusal can be traced to it. The last two rows pass every
// field check and are refused only by the database.
void TestProducts::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("field");   // the field that shows a message, or "snackbar"
    QTest::newRow("quantity 3.5") << "cola" << "" << "3.5" << "1" << "1" << "quantity";
    QTest::newRow("cost with a comma") << "cola" << "" << "3" << "3,5" << "1" << "cost";
    QTest::newRow("no category") << "cola" << "" << "3" << "1" << "" << "category";
    QTest::newRow("empty quantity") << "cola" << "" << "" << "1" << "1" << "quantity";
    QTest::newRow("name of a deleted product") << "gone" << "" << "3" << "1" << "1" << "snackbar";
    QTest::newRow("barcode of another") << "cola" << "555" << "3" << "1" << "1" << "snackbar";
}

void TestProducts::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(QString, barcode);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, category);
    QFETCH(QString, field);
    Shop shop;
    const qint64 gone = shop.addProduct("GONE", 0, "999");
    // GONE is inactive but keeps its name. The typed "gone" is stored in capitals and so collides
    // with it.
    shop.db().deactivateProduct(gone);
    shop.addProduct("OTHER", 0, "555");
    AddProductController form(shop.services);
    form.onInit();
    QVERIFY(settled(form));
    form.nameField()->setText(name);
    form.barcodeField()->setText(barcode);
    form.quantityField()->setText(quantity);
    form.costField()->setText(cost);
    form.priceField()->setText("2");
    form.categoryValueField()->setText(category);
    // A field's message refuses at once; the database's refusal comes as the write's answer.
    QCOMPARE(form.saveNewProduct(), field == "snackbar");
    QVERIFY(written(shop.db(), form));
    QCOMPARE(shop.queryCount(), 2);
    // These comparisons work both ways: the expected field must show a message and the other two
    // must stay empty.
    QCOMPARE(!form.quantityError().isEmpty(), field == "quantity");
    QCOMPARE(!form.costError().isEmpty(), field == "cost");
    QCOMPARE(!form.categoryError().isEmpty(), field == "category");
    QCOMPARE(shop.snackbars().size(), field == "snackbar" ? 1 : 0);
    // The page stays usable: the typed name is still there.
    QCOMPARE(form.nameField()->text(), name);
}

void TestProducts::pickedImageCopies()
{
    Shop shop;
    const QString folder = images::productImagesFolder();
    // Another product's picture already holds the name.
    const QString other = shop.file("Documents/tolvane/products_images/tea.png", "other picture");
    const QString source = shop.file("pictures/tea.png", "my picture");

    // Two answers serve the first two forms. The third pick finds the queue empty, which stands
    // for a cancelled dialog.
    shop.dialogs.answers = {source, source};
    AddProductController first(shop.services);
    first.pickNewProductImage();
    QCOMPARE(first.imagePath(), folder + "/tea-1.png");
    AddProductController second(shop.services);
    second.pickNewProductImage();
    QCOMPARE(second.imagePath(), folder + "/tea-1.png");   // the same file picked twice: one copy
    QFile kept(other);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("other picture"));

    // Cancelled: nothing changes.
    AddProductController third(shop.services);
    third.pickNewProductImage();
    QCOMPARE(third.imagePath(), QString());
}

// When several arguments are given, initWith prefers the product, then the purchase, then the
// sale. The purchase is of TEA and the sale of COFFEE, so the product name shows which one was
// used.
void TestProducts::movementsArguments()
{
    Shop shop;
    const qint64 tea = shop.addProduct("TEA", 2);
    const qint64 coffee = shop.addProduct("COFFEE", 7);
    shop.db().insert(purchaseSet(tea, 4));
    shop.db().insertSale(saleSet(coffee, 1));
    const Purchase purchase = shop.db().purchasesOfProduct(tea).front();
    const Sale sale = shop.db().salesOfProduct(coffee).front();
    const Product coffeeRow = *shop.db().findProductById(coffee);

    ProductMovementsController byPurchase(shop.services);
    byPurchase.initWith(std::nullopt, purchase, sale);
    QVERIFY(settled(byPurchase));
    QCOMPARE(byPurchase.productName(), QStringLiteral("TEA"));
    // TEA has 2 + 4 = 6 and COFFEE 7 - 1 = 6. The stocks are equal, so only the name checks tell
    // the two products apart.
    QCOMPARE(byPurchase.stock(), qint64(6));

    ProductMovementsController byProduct(shop.services);
    byProduct.initWith(coffeeRow, purchase, sale);
    QVERIFY(settled(byProduct));
    QCOMPARE(byProduct.productName(), QStringLiteral("COFFEE"));
    QCOMPARE(byProduct.stock(), qint64(6));

    ProductMovementsController bySale(shop.services);
    bySale.initWith(std::nullopt, std::nullopt, sale);
    QVERIFY(settled(bySale));
    QCOMPARE(bySale.productName(), QStringLiteral("COFFEE"));

    // A sale whose product row is gone: "Product", the placeholder, and its rows.
    Sale orphan = sale;
    // No product has id 999. The stored sale of 2 refers to it as well, so the page can still
    // count movements for a product it cannot find.
    orphan.productid = 999;
    shop.db().insertSale(saleSet(999, 2));
    ProductMovementsController missing(shop.services);
    missing.initWith(std::nullopt, std::nullopt, orphan);
    QVERIFY(settled(missing));
    QCOMPARE(missing.productName(), QStringLiteral("Product"));
    QCOMPARE(missing.imageSource(), QStringLiteral("qrc:/assets/images/no-photos.png"));
    QCOMPARE(missing.sold(), qint64(2));

    QCOMPARE(ProductMovementsController::paymentChip("1"), QStringLiteral("paid_cash"));
    QCOMPARE(ProductMovementsController::paymentChip("3"), QStringLiteral("other"));
    for (const char *code : {"0", "4", "6"})
        QVERIFY(ProductMovementsController::paymentChipIsPending(code));
    // An unrecognised kind gets a chip of its own instead of passing for a purchase or a sale.
    QCOMPARE(ProductMovementsController::movementKindChip("x"), QStringLiteral("unknown"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProducts)
#include "tst_products.moc"
