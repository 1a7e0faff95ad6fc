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

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }
    void pages_data();
    void pages();
    void tableHeaders_data();
    void tableHeaders();
    void settingsRows();
    void cellsFollowTheirRows();
    void importPageChecksTheFile_data();
    void importPageChecksTheFile();

private:
    QObject *item(const QString &name) { return page_->item(name); }
    // The rows on view of the page's shared table.
    int tableRows() { return item("listTableView") ? item("listTableView")->property("rows").toInt() : -1; }
    // The item is the shared ListTable.
    bool isListTable(const QString &name)
    {
        QObject *o = item(name);
        return o && QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("ListTable_QMLTYPE"));
    }
    void seed(AppDatabase &db);

    std::unique_ptr<PageTest> page_;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestPages::seed(AppDatabase &db)
{
    insertDefaultRows(db, "owner@shop.test", "Owner", QString(64, 'a'));
    db.insertCategory(categorySet("DRINKS"));
    const QString picture = folders::appDocuments("products_images") + "/tea.png";
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor("#2E7D32"));
    image.save(picture);
    for (int i = 1; i <= 14; ++i) {
        ProductsCompanion p = productSet(i == 3 ? QStringLiteral("A VERY LONG PRODUCT NAME THAT NEEDS TWO LINES OF TEXT")
                                                : QStringLiteral("PRODUCT %1").arg(i), 10 + i);
        p.categoryid = qint64(2);
        p.cost = 1.25 * i;
        if (i % 2)
            p.image = picture;
        const qint64 id = db.insertProduct(p);
        db.insert(purchaseSet(id, 5, "C-7"));
        db.insertSale(saleSet(id, 3, "F-3/2025"));
    }
}

void TestPages::init()
{
    page_ = std::make_unique<PageTest>();
    QDir().mkpath(folders::support());
    const QString dbPath = page_->file("shop.tolvane");
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"db", dbPath}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
    page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    seed(*database_);

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerCatalogueFeature});
    PageWindow window;
    window.imports = {"Tolvane.Core"};
    QVERIFY((window_ = page_->showWindow(window)));
}

void TestPages::pages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shot");
    for (const char *lang : {"en", "ar"}) {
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
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);
    if (shot == "table_nodata") {
        for (const Product &p : database_->activeProducts())
            database_->deactivateProduct(p.id);
    }
    QVariantMap args;
    if (route == "/itemedit" || route == "/itemmovement")
        args.insert("product", QVariant::fromValue<Product>(*database_->findProductByName("PRODUCT 1")));
    registry().find<Router>().clearAndOpen(route, args);
    QTRY_VERIFY(item(pageName));
    if (route == "/itemviewtable" && shot != "table_nodata") {
        QVERIFY(isListTable("productsTable"));
        QTRY_COMPARE(tableRows(), 10);
        QCOMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("1–10 of 15"));
    }
    if (route == "/itemedit")
        QCOMPARE(item("nameField")->property("text").toString(), QStringLiteral("PRODUCT 1"));
    if (route == "/itemmovement") {
        QTRY_COMPARE(item("movementRows")->property("count").toInt(), 2);
        QVERIFY(item("stockBadge")->property("text").toString().endsWith("13"));
    }
    if (route == "/catview") {
        QVERIFY(isListTable("categoriesTable"));
        QTRY_COMPARE(tableRows(), 2);
    }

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
    QTRY_COMPARE(tableRows(), 10);
    // The image column is the first when narrow, the second otherwise; the product follows it.
    const int imageColumn = width <= 600 ? 0 : 1;
    QObject *imageHeader = item(QStringLiteral("header_%1").arg(imageColumn));
    QObject *productHeader = item(QStringLiteral("header_%1").arg(imageColumn + 1));
    QVERIFY(imageHeader && productHeader);
    QCOMPARE(imageHeader->property("label").toString(), image);
    QCOMPARE(productHeader->property("label").toString(), product);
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
    struct Cell
    {
        int row, column;
        QString text;
    };
    const auto shows = [&](int rows, const QString &range, const QList<Cell> &cells, const QString &shot) {
        QTRY_COMPARE(tableRows(), rows);
        for (const Cell &c : cells) {
            QObject *cell = item(QStringLiteral("cell_%1_%2").arg(c.row).arg(c.column));
            QTRY_COMPARE(cell ? cell->property("shownText").toString() : QStringLiteral("(no cell)"), c.text);
        }
        QCOMPARE(item("rangeLabel")->property("text").toString(), range);
        if (!shot.isEmpty() && !PageTest::screenshotDir().isEmpty())
            page_->screenshot(shot, 200);
    };
    shows(10, "1–10 of 15", {{0, 0, "15"}, {9, 2, "PRODUCT 5"}}, {});

    QObject *pager = item("productsTable")->property("pagedModel").value<QObject *>();
    QVERIFY(pager);
    QVERIFY(QMetaObject::invokeMethod(pager, "nextPage"));
    shows(5, "11–15 of 15", {{0, 0, "5"}, {3, 2, "PRODUCT 1"}, {4, 2, "NO PRODUCT"}}, "table_page2_1280_en");

    auto *controller = item("productsTablePage")->property("controller").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(controller, "filterProducts", Q_ARG(QString, "product 1")));
    // PRODUCT 1 and PRODUCT 10 to 14, newest first.
    shows(6, "1–6 of 6", {{0, 2, "PRODUCT 14"}, {5, 2, "PRODUCT 1"}, {5, 0, "2"}}, "table_search_1280_en");
}

void TestPages::settingsRows()
{
    // The rows are the catalogue's sections of the settings screen.
    Sections &sections = registry().find<Sections>();
    QCOMPARE(sections.pages("settings.database.top"), QStringList{"qrc:/Tolvane/Catalogue/ZipImportRow.qml"});
    QCOMPARE(sections.pages("settings.database.bottom"), QStringList{"qrc:/Tolvane/Catalogue/CsvImportRow.qml"});

    registry().find<Router>().clearAndOpen("/settings");
    QTRY_VERIFY(item("databaseSection"));
    auto *host = qobject_cast<QQuickItem *>(item("databaseSection"));
    auto *dialogs = static_cast<FakeFileDialogs *>(&registry().find<FileDialogs>());
    for (const auto &[file, name] : {std::pair{"ZipImportRow.qml", "row_import_products_zip"},
                                     std::pair{"CsvImportRow.qml", "row_import_products_csv"}}) {
        QQmlComponent component(&page_->engine(), QUrl(QStringLiteral("qrc:/Tolvane/Catalogue/") + file));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        auto *row = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(row);
        row->setParentItem(host->parentItem());
        QCOMPARE(row->objectName(), QString::fromLatin1(name));
        // The ZIP row says where the app that makes its archives is found; the CSV row has no
        // second line.
        auto *subtitle = row->findChild<QQuickItem *>("settingsRowSubtitle");
        QVERIFY(subtitle);
        QCOMPARE(subtitle->isVisible(), QByteArray(file) == "ZipImportRow.qml");
        if (subtitle->isVisible())
            QCOMPARE(subtitle->property("text").toString(),
                     QStringLiteral("Quenmark, the app that makes this archive, is available on our web site"));
        QVERIFY(QMetaObject::invokeMethod(row, "clicked"));
    }
    QCOMPARE(dialogs->asked, QStringList{"open|ZIP|zip"});
    QTRY_VERIFY(item("productImportPage"));
}

void TestPages::importPageChecksTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("an empty last line") << QByteArray("name,price,barcode\r\nTea,1,T1\r\n\r\n") << "Confirm Import"
                                        << "Found 1 products";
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
    file.close();
    dialogs->answers.push_back(path);
    page_->click("importProductsButton");
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = item("importDialog")) && dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), title);
    // The first line the dialog shows.
    auto *lines = dialog->property("contentItem").value<QQuickItem *>();
    QVERIFY(lines);
    // The texts of the visible lines, top to bottom.
    const auto shownLines = [lines] {
        QList<QQuickItem *> items;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->isVisible() && !child->property("text").toString().isEmpty())
                    items << child;
                walk(child);
            }
        };
        walk(lines);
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

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
