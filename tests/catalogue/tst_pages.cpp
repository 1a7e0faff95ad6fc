// The catalogue's pages in a real window over a real database file: each route opens its page
// with the controller's rows, in both width classes and in English and Arabic. With
// TOLVANE_SCREENSHOT_DIR set (under xvfb-run) each is saved as a PNG.
#include "app/core/languagecontroller.h"
#include "catalogue/catalogueregistration.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "platform/folders.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/pagetest.h"

#include <QQmlComponent>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Drives the catalogue's QML pages through the router and reads back what their items show, by
// object name. Before each test or data row, init() builds a fresh PageTest with fake platform
// services, a seeded database file and a window, and cleanup() destroys it, so no test sees
// another's rows or language. Tests choose the language through the settings, the width by
// resizing the window and the page by its route. Rows reach the pages asynchronously, so a test
// waits for a row count or a label before it reads single cells. The expected counts and texts
// rest on the rows that seed() inserts.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    // Runs after a failed test too. It ends the lifetime of what the raw pointers below refer to;
    // the next init() sets them anew.
    void cleanup() { page_.reset(); }
    void pages_data();
    void pages();
    void tableHeaders_data();
    void tableHeaders();
    void settingsRows();
    void cellsFollowTheirRows();
    void floatingButtonLeavesLastRow_data();
    void floatingButtonLeavesLastRow();
    void pageTurnLogsNoBindingLoop();
    void addedCategoryShownFromLaterPage();
    void arabicPagerAndDatePicker();
    void arabicDrawerAndPagerOnScreen_data();
    void arabicDrawerAndPagerOnScreen();
    void importPageChecksTheFile_data();
    void importPageChecksTheFile();

private:
    QObject *item(const QString &name) { return page_->item(name); }
    // The rows on view of the page's shared table.
    int tableRows() { return item("listTableView") ? item("listTableView")->property("rows").toInt() : -1; }
    // The item is the shared ListTable.
    bool isListTable(const QString &name)
    {
        // The QML engine names a component's type after its file plus a running number, as in
        // ListTable_QMLTYPE_12, so only the start of the class name can be compared. A missing
        // item counts as no table.
        QObject *o = item(name);
        return o && QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("ListTable_QMLTYPE"));
    }
    void seed(AppDatabase &db);
    // The item's rectangle in the window.
    static QRectF sceneRect(QObject *o)
    {
        // A null or non-visual object gives an empty rectangle, which neither contains nor
        // intersects anything. Callers that check for no overlap must therefore first make sure
        // that the item exists.
        auto *i = qobject_cast<QQuickItem *>(o);
        return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    }

    // Owns the application under test. The three raw pointers below are borrowed from it and are
    // valid only from init() to cleanup().
    std::unique_ptr<PageTest> page_;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

// Gives the tests a known stock of rows: 15 products and 2 categories, counting the one of each
// that the default rows bring. Range labels, page sizes and search results in the tests are
// computed from these numbers, so a change here changes them too.
void TestPages::seed(AppDatabase &db)
{
    // Must come first: the default product and category take id 1, so DRINKS becomes category 2,
    // the id the products below refer to.
    insertDefaultRows(db, "owner@shop.test", "Owner", QString(64, 'a'));
    db.insertCategory(categorySet("DRINKS"));
    const QString picture = folders::appDocuments("products_images") + "/tea.png";
    // QImage::save() does not create directories, so the folder must exist before the picture is
    // written.
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor("#2E7D32"));
    image.save(picture);
    // PRODUCT i gets id i + 1, after the default product: PRODUCT 1 is id 2 and PRODUCT 14 is id
    // 15. Listed newest first in tens, the first page runs from id 15 down to 6 and the second
    // from 5 down to 1.
    for (int i = 1; i <= 14; ++i) {
        ProductsCompanion p = productSet(i == 3 ? QStringLiteral("A VERY LONG PRODUCT NAME THAT NEEDS TWO LINES OF TEXT")
                                                : QStringLiteral("PRODUCT %1").arg(i), 10 + i);
        p.categoryid = qint64(2);
        p.cost = 1.25 * i;
        // Only odd-numbered products get the picture, so cells with and without one stand next to
        // each other.
        if (i % 2)
            p.image = picture;
        const qint64 id = db.insertProduct(p);
        // With an opening quantity of 10 + i, a purchase of 5 and a sale of 3 leave a stock of 12
        // + i, which is 13 for PRODUCT 1.
        db.insert(purchaseSet(id, 5, "C-7"));
        db.insertSale(saleSet(id, 3, "F-3/2025"));
    }
}

// The order matters: settings, database and platform fakes are provided and the rows seeded before
// the app root and the features are built, so whatever those look up is already there.
void TestPages::init()
{
    page_ = std::make_unique<PageTest>();
    QDir().mkpath(folders::support());
    const QString dbPath = page_->file("shop.tolvane");
    // provide() takes over the object and returns a reference to it; its address is kept so that
    // tests can change settings after the window is up.
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    // The whole map is replaced, so each test starts in English, logged in with role 1, and on its
    // own database file.
    settings_->values = {{"lang", "en"}, {"db", dbPath}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    // Registered under the interface types, so pages that ask for a file dialog, sharing or a link
    // get the fakes. Tests cast FileDialogs back to FakeFileDialogs to queue answers and read what
    // was asked.
    page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
    page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    seed(*database_);

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerCatalogueFeature});
    PageWindow window;
    window.imports = {"Tolvane.Core"};
    // The assignment sits inside the check, so a window that fails to appear fails init(), and Qt
    // Test then skips the test function rather than run it with a null window.
    QVERIFY((window_ = page_->showWindow(window)));
}

// Eight routes in two widths and two languages make 32 rows, and the empty table is one more. The
// shot column names the picture and, for table_nodata, also tells pages() to empty the table
// first.
void TestPages::pages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shot");
    for (const char *lang : {"en", "ar"}) {
        // 1280 gives the wide layout and 560 the narrow one, which tableHeaders() puts at 600 and
        // below.
        for (int width : {1280, 560}) {
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(lang);
            QTest::addRow("table %s", qPrintable(suffix)) << "/itemviewtable" << "productsTablePage" << width << lang << "table_" + suffix;
            QTest::addRow("add %s", qPrintable(suffix)) << "/itemadd" << "addProductPage" << width << lang << "add_" + suffix;
            QTest::addRow("edit %s", qPrintable(suffix)) << "/itemedit" << "editProductPage" << width << lang << "edit_" + suffix;
            QTest::addRow("movements %s", qPrintable(suffix)) << "/itemmovement" << "productMovementsPage" << width << lang << "movements_" + suffix;
            QTest::addRow("grid %s", qPrintable(suffix)) << "/itemview" << "productsGridPage" << width << lang << "grid_" + suffix;
            QTest::addRow("categories %s", qPrintable(suffix)) << "/catview" << "categoriesPage" << width << lang << "categories_" + suffix;
            QTest::addRow("category add %s", qPrintable(suffix)) << "/catadd" << "addCategoryPage" << width << lang << "catadd_" + suffix;
            QTest::addRow("guide %s", qPrintable(suffix)) << "/importdoc" << "productImportPage" << width << lang << "guide_" + suffix;
        }
    }
    QTest::addRow("table without data") << "/itemviewtable" << "productsTablePage" << 1280 << "en" << "table_nodata";
}

void TestPages::pages()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(QString, shot);
    // loadLanguage() takes no argument: the language goes in through the settings, so the value
    // must be stored before the call.
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);
    // Products are deactivated, not deleted, and before the route opens, so the page's first load
    // already finds no active product.
    if (shot == "table_nodata") {
        for (const Product &p : database_->activeProducts())
            database_->deactivateProduct(p.id);
    }
    // The edit and movements pages are about one product, handed over as a route argument. PRODUCT
    // 1 is always seeded, so the lookup can be dereferenced without a check.
    QVariantMap args;
    if (route == "/itemedit" || route == "/itemmovement")
        args.insert("product", QVariant::fromValue<Product>(*database_->findProductByName("PRODUCT 1")));
    registry().find<Router>().clearAndOpen(route, args);
    QTRY_VERIFY(item(pageName));
    // The empty table skips these checks, since it has neither ten rows nor a range of 15; for it,
    // the test asks only that the page opens.
    if (route == "/itemviewtable" && shot != "table_nodata") {
        QVERIFY(isListTable("productsTable"));
        QTRY_COMPARE(tableRows(), 10);
        // In Arabic the numbers stand between U+2066 and U+2069, the marks that isolate a
        // left-to-right run. They are part of the label's text, so the comparison must include
        // them.
        QCOMPARE(item("rangeLabel")->property("text").toString(),
                 language == "ar" ? QString::fromUtf8("\u20661–10\u2069 من 15") : QStringLiteral("1–10 of 15"));
    }
    if (route == "/itemedit")
        QCOMPARE(item("nameField")->property("text").toString(), QStringLiteral("PRODUCT 1"));
    if (route == "/itemmovement") {
        // The two movements are the seeded purchase and sale. The stock is 11 + 5 - 3 = 13; only
        // the end of the badge's text is compared, so words before the number do not matter.
        QTRY_COMPARE(item("movementRows")->property("count").toInt(), 2);
        QVERIFY(item("stockBadge")->property("text").toString().endsWith("13"));
    }
    if (route == "/catview") {
        QVERIFY(isListTable("categoriesTable"));
        // The default category and DRINKS.
        QTRY_COMPARE(tableRows(), 2);
    }

    // Everything below needs pictures to be wanted, including the check that the remove cell opens
    // the delete dialog.
    if (PageTest::screenshotDir().isEmpty())
        return;
    page_->screenshot(shot, 200);   // pictures load asynchronously
    if (route == "/itemviewtable" && shot == "table_1280_en") {
        // The remove cell of the first row.
        QMetaObject::invokeMethod(item("cell_0_9"), "clicked");
        QTRY_VERIFY(item("deleteDialog")->property("opened").toBool());
        page_->screenshot("delete_dialog", 0);
    }
}

// The header words of the products table are the language's at every width: the image and
// product columns too, which narrower windows show in a smaller size.
void TestPages::tableHeaders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("product");
    // One width for each header style: 1280 has full-size words, 800 small ones in the wide column
    // order, and 560 small ones in the narrow order.
    for (int width : {1280, 800, 560}) {
        QTest::addRow("%d ur", width) << width << "ur" << QString::fromUtf8("تصویر") << QString::fromUtf8("پروڈکٹ");
        QTest::addRow("%d es", width) << width << "es" << "Imagen" << "Producto";
    }
    QTest::addRow("800 en") << 800 << "en" << "Image" << "Product";
}

void TestPages::tableHeaders()
{
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(QString, image);
    QFETCH(QString, product);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    QTRY_VERIFY(item("productsTablePage"));
    // Waits for the first page of rows, so the headers are read from a table that has loaded.
    QTRY_COMPARE(tableRows(), 10);
    // The image column is the first when narrow, the second otherwise; the product follows it.
    const int imageColumn = width <= 600 ? 0 : 1;
    // At 560 the image and product headers are header_0 and header_1; at 800 and 1280 they are
    // header_1 and header_2.
    QObject *imageHeader = item(QStringLiteral("header_%1").arg(imageColumn));
    QObject *productHeader = item(QStringLiteral("header_%1").arg(imageColumn + 1));
    QVERIFY(imageHeader && productHeader);
    QCOMPARE(imageHeader->property("label").toString(), image);
    QCOMPARE(productHeader->property("label").toString(), product);
    // The limit for small words, 1000, is not the one for the narrow column order, 600: at 800 the
    // words are small while the columns are still the wide ones.
    QCOMPARE(imageHeader->property("small").toBool(), width <= 1000);
    if (width == 800 && language == "ur")
        page_->screenshot("table_800_ur", 200);
}

// A page flip and a search show each cell's new row: the table keeps the cells it made and
// they read their row's data again (texts, pictures, the fixed product's lock).
void TestPages::cellsFollowTheirRows()
{
    window_->resize(1280, 800);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    // A cell's place on the visible page and the text expected there. Rows count from the top of
    // the page, not of the whole list, so row 0 on the second page is the eleventh product.
    struct Cell
    {
        int row, column;
        QString text;
    };
    // Waits for the row count first, because it tells that the new page or search has arrived;
    // cells read earlier could still show the previous rows.
    const auto shows = [&](int rows, const QString &range, const QList<Cell> &cells, const QString &shot) {
        QTRY_COMPARE(tableRows(), rows);
        for (const Cell &c : cells) {
            QObject *cell = item(QStringLiteral("cell_%1_%2").arg(c.row).arg(c.column));
            // Polled, since a reused cell may take its new text a little after the row count
            // changes. A missing cell turns into the text "(no cell)", so the failure message says
            // so instead of a null pointer being read.
            QTRY_COMPARE(cell ? cell->property("shownText").toString() : QStringLiteral("(no cell)"), c.text);
        }
        QCOMPARE(item("rangeLabel")->property("text").toString(), range);
        if (!shot.isEmpty() && !PageTest::screenshotDir().isEmpty())
            page_->screenshot(shot, 200);
    };
    // Column 0 is the id and column 2 the name: the newest product, id 15, is on top, and the
    // tenth row is id 6, PRODUCT 5.
    shows(10, "1–10 of 15", {{0, 0, "15"}, {9, 2, "PRODUCT 5"}}, {});

    // The table's model is also its pager, so pages are turned by calling its methods rather than
    // by clicking buttons.
    QObject *pager = item("productsTable")->property("pagedModel").value<QObject *>();
    QVERIFY(pager);
    QVERIFY(QMetaObject::invokeMethod(pager, "nextPage"));
    // Ids 5 down to 1 are left: PRODUCT 1 is fourth, and the default product, the oldest, is last.
    shows(5, "11–15 of 15", {{0, 0, "5"}, {3, 2, "PRODUCT 1"}, {4, 2, "NO PRODUCT"}}, "table_page2_1280_en");

    auto *controller = item("productsTablePage")->property("controller").value<QObject *>();
    // Searched from the second page and in lower case: the result must start at row 1 again and
    // match the upper-case names.
    QVERIFY(QMetaObject::invokeMethod(controller, "filterProducts", Q_ARG(QString, "product 1")));
    // PRODUCT 1 and PRODUCT 10 to 14, newest first.
    shows(6, "1–6 of 6", {{0, 2, "PRODUCT 14"}, {5, 2, "PRODUCT 1"}, {5, 0, "2"}}, "table_search_1280_en");
}

void TestPages::settingsRows()
{
    // The rows are the catalogue's sections of the settings screen.
    Sections &sections = registry().find<Sections>();
    // Exact lists, so a second row registered in either section fails here as well as a missing
    // one.
    QCOMPARE(sections.pages("settings.database.top"), QStringList{"qrc:/Tolvane/Catalogue/ZipImportRow.qml"});
    QCOMPARE(sections.pages("settings.database.bottom"), QStringList{"qrc:/Tolvane/Catalogue/CsvImportRow.qml"});

    registry().find<Router>().clearAndOpen("/settings");
    QTRY_VERIFY(item("databaseSection"));
    auto *host = qobject_cast<QQuickItem *>(item("databaseSection"));
    auto *dialogs = static_cast<FakeFileDialogs *>(&registry().find<FileDialogs>());
    for (const auto &[file, name] : {std::pair{"ZipImportRow.qml", "row_import_products_zip"},
                                     std::pair{"CsvImportRow.qml", "row_import_products_csv"}}) {
        // Each row is created directly from its QML file on the page's engine, so its own texts
        // and click can be checked apart from the settings screen's layout.
        QQmlComponent component(&page_->engine(), QUrl(QStringLiteral("qrc:/Tolvane/Catalogue/") + file));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        auto *row = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(row);
        // Puts the row into the live scene next to the database section. isVisible() takes the
        // ancestors into account, so the subtitle check below relies on this parent being shown.
        row->setParentItem(host->parentItem());
        QCOMPARE(row->objectName(), QString::fromLatin1(name));
        // The ZIP row says where the app that makes its archives is found; the CSV row has no
        // second line.
        auto *subtitle = row->findChild<QQuickItem *>("settingsRowSubtitle");
        QVERIFY(subtitle);
        // Wrapped in QByteArray to compare the characters; two plain char pointers would be
        // compared by address.
        QCOMPARE(subtitle->isVisible(), QByteArray(file) == "ZipImportRow.qml");
        if (subtitle->isVisible())
            QCOMPARE(subtitle->property("text").toString(),
                     QStringLiteral("Quenmark, the app that makes this archive, is available on our web site"));
        QVERIFY(QMetaObject::invokeMethod(row, "clicked"));
    }
    // The single entry comes from the ZIP row's click. It also shows that the CSV row asked for no
    // file: its click opens the import page instead.
    QCOMPARE(dialogs->asked, QStringList{"open|ZIP|zip"});
    QTRY_VERIFY(item("productImportPage"));
}

// The floating + of the products table leaves the last row's remove button free, as the page
// opens (not scrolled), in both width classes that show the button beside the rows.
void TestPages::floatingButtonLeavesLastRow_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1280") << 1280;
    QTest::newRow("800") << 800;
}

void TestPages::floatingButtonLeavesLastRow()
{
    QFETCH(int, width);
    window_->resize(width, 800);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    QTRY_VERIFY(item("productsTablePage"));
    QTRY_COMPARE(tableRows(), 10);
    // The number of columns depends on the width class, and the remove cell is in the last one, so
    // its index is taken from the model.
    const int columns = item("productsTable")->property("pagedModel").value<QAbstractItemModel *>()->columnCount();
    QObject *remove = nullptr;
    // Row 9 is the last of the page's ten. The lookup is inside the polled expression because the
    // cell may be created after the row count is known.
    QTRY_VERIFY((remove = item(QStringLiteral("cell_9_%1").arg(columns - 1))));
    // Makes sure this is a remove button and not the lock that the fixed product has in the same
    // column.
    QTRY_COMPARE(remove->property("kind").toString(), QStringLiteral("delete"));
    QObject *button = item("addProductButton");
    // Without the button its rectangle would be empty, and the overlap check below would pass for
    // nothing.
    QVERIFY(button);
    page_->screenshot(QStringLiteral("table_lastrow_%1").arg(width), 200);
    // What the user sees of the remove cell: the part inside the table's scroll.
    const QRectF shown = sceneRect(remove).intersected(sceneRect(item("productsFlick")));
    // A cell scrolled wholly out of view would also not intersect the button, so some of it must
    // be visible for the next check to mean anything.
    QVERIFY(!shown.isEmpty());
    QVERIFY2(!shown.intersects(sceneRect(button)),
             qPrintable(QStringLiteral("remove %1,%2 %3x%4 under the button at %5,%6")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                            .arg(sceneRect(button).x()).arg(sceneRect(button).y())));
}

// Turning the pages of the products table and searching it log no binding loop and no
// delegate the view lost track of.
void TestPages::pageTurnLogsNoBindingLoop()
{
    // The patterns apply to messages logged from here to the end of the test, so they are set
    // before the page opens and cover its loading as well as the page turns.
    QTest::failOnWarning(QRegularExpression("Binding loop"));
    QTest::failOnWarning(QRegularExpression("DelegateModel::cancel"));
    window_->resize(1280, 800);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    QTRY_COMPARE(tableRows(), 10);
    QObject *pager = item("productsTable")->property("pagedModel").value<QObject *>();
    QVERIFY(pager);
    QVERIFY(QMetaObject::invokeMethod(pager, "nextPage"));
    QTRY_COMPARE(tableRows(), 5);
    QVERIFY(QMetaObject::invokeMethod(pager, "previousPage"));
    QTRY_COMPARE(tableRows(), 10);
    auto *controller = item("productsTablePage")->property("controller").value<QObject *>();
    // The searches follow one another without a wait, so results replace each other while the view
    // is still making and dropping cells. After the last one all 15 products are listed again,
    // from the first page.
    for (const char *text : {"p", "pr", "product 1", "product 14", "x", ""})
        QVERIFY(QMetaObject::invokeMethod(controller, "filterProducts", Q_ARG(QString, text)));
    QTRY_COMPARE(tableRows(), 10);
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("1–10 of 15"));
}

// A category added while the list shows its third page: back on the list, the page that holds
// the new row is shown (newest first: the first).
void TestPages::addedCategoryShownFromLaterPage()
{
    // With the two seeded categories this makes 27, so the pages hold 10, 10 and 7 rows and the
    // last one reads 21–27.
    for (int i = 1; i <= 25; ++i)
        database_->insertCategory(categorySet(QStringLiteral("SHELF %1").arg(i)));
    window_->resize(1280, 800);
    registry().find<Router>().clearAndOpen("/catview");
    QTRY_VERIFY(item("categoriesPage"));
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("1–10 of 27"));
    QObject *pager = item("categoriesTable")->property("pagedModel").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(pager, "lastPage"));
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("21–27 of 27"));

    page_->tap("addCategoryButton");
    // The fields and buttons are looked up inside this page, not in the whole window, so items of
    // the same name on another page cannot be picked up.
    QQuickItem *form = page_->currentPage("addCategoryPage");
    QVERIFY(form);
    page_->type("categoryNameField", "garden", form);
    page_->tap("saveCategoryButton", form);
    QQuickItem *list = page_->currentPage("categoriesPage");
    QVERIFY(list);
    // Waits until the new row is counted and the list is back on its first page; only then are the
    // cells searched.
    QTRY_COMPARE(page_->find(list, "rangeLabel")->property("text").toString(), QStringLiteral("1–10 of 28"));
    // Looks through the ten rows and their first five columns, so the test does not depend on
    // which column holds the name. A missing cell counts as no match. The name was typed as
    // "garden" and is expected in capitals.
    bool shown = false;
    for (int row = 0; row < 10 && !shown; ++row) {
        for (int column = 0; column < 5 && !shown; ++column) {
            QObject *cell = page_->find(list, QStringLiteral("cell_%1_%2").arg(row).arg(column));
            shown = cell && cell->property("shownText").toString() == QStringLiteral("GARDEN");
        }
    }
    QVERIFY(shown);
}

// In Arabic the pager and the date picker speak Arabic: the range, the rows-per-page label,
// the picker's title, month and day names and its buttons. The range is isolated left to
// right, so it reads "1–10" and not "10–1" in the right-to-left line.
void TestPages::arabicPagerAndDatePicker()
{
    settings_->values.insert("lang", "ar");
    registry().find<LanguageController>().loadLanguage();
    window_->resize(1280, 800);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    QTRY_COMPARE(tableRows(), 10);
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QString::fromUtf8("\u20661–10\u2069 من 15"));
    QObject *pager = item("productsTable")->property("pagedModel").value<QObject *>();
    // Goes to the second page first, so that the language changes below also show that the page on
    // view is kept: 11–15 stays 11–15 in both languages.
    QVERIFY(QMetaObject::invokeMethod(pager, "nextPage"));
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QString::fromUtf8("\u206611–15\u2069 من 15"));

    // Back to English: the shown range follows the language.
    settings_->values.insert("lang", "en");
    registry().find<LanguageController>().loadLanguage();
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("11–15 of 15"));
    settings_->values.insert("lang", "ar");
    registry().find<LanguageController>().loadLanguage();
    QTRY_COMPARE(item("rangeLabel")->property("text").toString(), QString::fromUtf8("\u206611–15\u2069 من 15"));

    QQmlComponent component(&page_->engine());
    // The picker is made from a line of QML on the app's engine, so it uses the language loaded
    // above without a page that contains it.
    component.setData("import Tolvane.Controls\nDatePicker { objectName: \"arabicPicker\" }", QUrl());
    // The parent is given as an initial property, so the picker already belongs to the window when
    // openAt() is called.
    std::unique_ptr<QObject> picker(component.createWithInitialProperties(
        {{"parent", QVariant::fromValue(window_->contentItem())}}));
    QVERIFY2(picker, qPrintable(component.errorString()));
    // Untyped parameters of a QML function are QVariants to C++, so the date is wrapped in one for
    // the call to match. An invalid QTime beside a valid date means midnight.
    QVERIFY(QMetaObject::invokeMethod(picker.get(), "openAt", Q_ARG(QVariant, QVariant(QDateTime(QDate(2025, 1, 15), QTime())))));
    QTRY_VERIFY(picker->property("opened").toBool());
    // The expected month and day names come from Qt's Arabic locale data; only the title and the
    // button words are written out here.
    const QLocale arabic("ar");
    const auto inPicker = [&](const QString &name) { return PageTest::findDepthFirst(picker.get(), name); };
    QTRY_VERIFY(inPicker("yearToggle"));
    // Only the start is compared, because the toggle's text goes on after the month's name.
    QVERIFY(inPicker("yearToggle")->property("text").toString().startsWith(arabic.standaloneMonthName(1)));
    QCOMPARE(inPicker("selectedDateLabel")->property("text").toString(),
             arabic.toString(QDate(2025, 1, 15), "ddd, MMM d"));
    QCOMPARE(inPicker("datePickerOk")->property("text").toString(), QString::fromUtf8("حسناً"));
    QCOMPARE(inPicker("datePickerCancel")->property("text").toString(), QString::fromUtf8("إلغاء"));
    // The title: the header's first label.
    QObject *header = picker->property("header").value<QObject *>();
    QVERIFY(header);
    QStringList labels;
    // Collects the texts of all the children of the header's first item and looks for the title
    // among them, so their order does not matter. A child without a text property adds an empty
    // string.
    for (QQuickItem *child : qobject_cast<QQuickItem *>(header)->childItems().first()->childItems())
        labels << child->property("text").toString();
    QVERIFY2(labels.contains(QString::fromUtf8("اختر التاريخ")), qPrintable(labels.join('|')));
    // A day's name: one of Arabic's narrow names, none of English's letters.
    auto *days = qobject_cast<QQuickItem *>(inPicker("weekDays"));
    QVERIFY(days);
    QStringList narrow;
    for (int d = 1; d <= 7; ++d)
        narrow << arabic.dayName(d, QLocale::NarrowFormat);
    int named = 0;
    // Walks all items under the weekday row with a stack, since the labels may lie at any depth.
    // Items without text are passed over; each text found must be one of the seven names.
    QList<QObject *> stack{days};
    while (!stack.isEmpty()) {
        QObject *o = stack.takeLast();
        if (auto *i = qobject_cast<QQuickItem *>(o))
            for (QQuickItem *c : i->childItems())
                stack << c;
        const QString text = o->property("text").toString();
        if (!text.isEmpty()) {
            QVERIFY2(narrow.contains(text), qPrintable(text));
            ++named;
        }
    }
    // Guards against an empty row, in which no wrong name would be found either. The order of the
    // days is not checked.
    QCOMPARE(named, 7);
    page_->screenshot("datepicker_ar", 300);
}

// Arabic at 1280 x 800: the drawer shows its last tile whole, and the products table's pager
// lies wholly in the window; the drawer's tiles still all show in a window shorter than the
// screen (its title bar and the panel take some of it).
void TestPages::arabicDrawerAndPagerOnScreen_data()
{
    QTest::addColumn<int>("height");
    // Whether the pager must be on screen too: at 700 only the drawer is checked.
    QTest::addColumn<bool>("pager");
    QTest::newRow("800") << 800 << true;
    QTest::newRow("700") << 700 << false;
}

void TestPages::arabicDrawerAndPagerOnScreen()
{
    QFETCH(int, height);
    QFETCH(bool, pager);
    settings_->values.insert("lang", "ar");
    registry().find<LanguageController>().loadLanguage();
    window_->resize(1280, height);
    registry().find<Router>().clearAndOpen("/itemviewtable");
    QTRY_COMPARE(tableRows(), 10);
    const QRectF windowRect(0, 0, window_->width(), window_->height());
    page_->screenshot(QStringLiteral("table_pager_1280x%1_ar").arg(height), 200);
    const QRectF scroll = sceneRect(item("productsFlick"));
    for (const char *name : {"rangeLabel", "previousPageButton", "nextPageButton"}) {
        if (!pager)
            break;
        const QRectF r = sceneRect(item(name));
        // The label or button must lie inside both the window and the table's scroll area, since
        // being in the window alone would not rule out clipping. A missing item has an empty
        // rectangle, which is contained in nothing, so it fails here too.
        QVERIFY2(windowRect.contains(r) && scroll.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y())
                                                         .arg(r.width()).arg(r.height())));
    }

    QObject *drawer = item("appDrawer");
    QVERIFY(drawer);
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    QTRY_VERIFY(drawer->property("opened").toBool());
    // The drawer can be open before its tiles are made, so their loading is awaited separately.
    QTRY_VERIFY(drawer->property("tiles").value<QObject *>()->property("loaded").toBool());
    page_->screenshot(QStringLiteral("drawer_1280x%1_ar").arg(height), 300);
    // Every tile fits: the list needs no scrolling, and its last tile ends inside the window.
    auto *tiles = qobject_cast<QQuickItem *>(page_->sceneItem("drawerTiles"));
    QVERIFY(tiles);
    const int count = tiles->property("count").toInt();
    // A list with few or no tiles would fit in any height, so a minimum number is required first.
    QVERIFY(count >= 11);
    // The content height is 0 until the list has laid out its tiles, and 0 would pass the
    // comparison below.
    QTRY_VERIFY(tiles->property("contentHeight").toReal() > 0);
    QVERIFY2(tiles->property("contentHeight").toReal() <= tiles->height(),
             qPrintable(QStringLiteral("%1 tiles %2 high in %3").arg(count)
                            .arg(tiles->property("contentHeight").toReal()).arg(tiles->height())));
    QVERIFY(sceneRect(tiles).bottom() <= window_->height());
}

void TestPages::importPageChecksTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    // The file ends with an empty line after its one product; that line must be neither counted
    // nor reported as an error.
    QTest::newRow("an empty last line") << QByteArray("name,price,barcode\r\nTea,1,T1\r\n\r\n") << "Confirm Import"
                                        << "Found 1 products";
    // A header separated by semicolons is refused with a message that names the separator found.
    QTest::newRow("semicolons") << QByteArray("name;price\r\nTea;1\r\n") << "Import Errors"
                                << "• Columns must be separated by commas (,): this file's header is separated by semicolons (;)";
}

void TestPages::importPageChecksTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QVERIFY(page_->open("/importdoc", "productImportPage"));
    auto *dialogs = static_cast<FakeFileDialogs *>(&registry().find<FileDialogs>());
    const QString path = page_->file("products.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes, so the page reads the complete file.
    file.close();
    // Queued before the click, because the click is what makes the page ask for a file.
    dialogs->answers.push_back(path);
    page_->click("importProductsButton");
    QObject *dialog = nullptr;
    // The dialog is looked up anew at each try; as long as it does not exist, the && keeps its
    // property from being read.
    QTRY_VERIFY((dialog = item("importDialog")) && dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), title);
    // The first line the dialog shows.
    auto *lines = dialog->property("contentItem").value<QQuickItem *>();
    QVERIFY(lines);
    // The texts of the visible lines, top to bottom.
    const auto shownLines = [lines] {
        QList<QQuickItem *> items;
        // A std::function, so that the lambda can call itself by name. Hidden children are walked
        // too, but isVisible() is false for anything below a hidden item, so none of their texts
        // get in.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->isVisible() && !child->property("text").toString().isEmpty())
                    items << child;
                walk(child);
            }
        };
        walk(lines);
        // The items may have different parents, so their own y values cannot be compared; each
        // position is first mapped into the dialog's content item. Texts at the same height come
        // in no fixed order.
        std::sort(items.begin(), items.end(), [lines](QQuickItem *a, QQuickItem *b) {
            return a->mapToItem(lines, QPointF()).y() < b->mapToItem(lines, QPointF()).y();
        });
        QStringList texts;
        for (QQuickItem *item : items)
            texts << item->property("text").toString();
        return texts;
    };
    QTRY_VERIFY(!shownLines().isEmpty());
    QCOMPARE(shownLines().first(), firstLine);
}

// The pages need a GUI application object for their window, which QTEST_MAIN creates before the
// tests run.
QTEST_MAIN(TestPages)
#include "tst_pages.moc"
