// The shared controls on the catalogue's screens, used as a person uses them: the icons of the
// categories screen, the floating buttons beside the pager, the last row and the last card, a
// category named with "&" in the product form's picker, the ZIP import's report closed by its
// button, the CSV guide's preview of the prices. With TOLVANE_SCREENSHOT_DIR set (under
// xvfb-run) the categories screen and the products table at their end are saved as PNG files.
#include "app/core/languagecontroller.h"
#include "app/core/moneytext.h"
#include "catalogue/catalogueregistration.h"
#include "catalogue/productimport.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "platform/folders.h"
#include "tests/controls/screengeometry.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/pagetest.h"

#include <QRawFont>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The texts of the shown text items under `root`, in tree order.
QStringList shownTexts(QQuickItem *root)
{
    QStringList out;
    if (!root || !root->isVisible())
        return out;
    if (root->inherits("QQuickText") && !root->property("text").toString().isEmpty())
        out << root->property("text").toString();
    for (QQuickItem *child : root->childItems())
        out << shownTexts(child);
    return out;
}

// The glyph item a table cell shows (its icon kinds draw one IconGlyph).
QQuickItem *cellGlyph(QQuickItem *cell)
{
    if (!cell)
        return nullptr;
    for (QQuickItem *g : cell->findChildren<QQuickItem *>()) {
        if (g->isVisible() && g->property("glyph").isValid() && !g->property("glyph").toString().isEmpty())
            return g;
    }
    return nullptr;
}

QString makeZip(const QString &path, const QByteArray &productsJson)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("products.json"))))
        return {};
    out.write(productsJson);
    out.close();
    zip.close();
    return path;
}

} // namespace

class TestSharedControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }

    void categoriesShowTheIconsTheyMean();
    void floatingButtonsCoverNothing_data();
    void floatingButtonsCoverNothing();
    void ampersandInTheCategoryPicker();
    void fastPickerSearchLogsNothing();
    void zipReportClosesByItsButton();
    void csvPreviewShowsPricesByTheNumberRule_data();
    void csvPreviewShowsPricesByTheNumberRule();

private:
    void show(const QString &language, int width, int height);
    // The add-product form's category picker, opened by a tap on its field: its list of rows.
    void openCategoryPicker(QQuickItem **rows);
    QQuickItem *item(const QString &name) { return page_->sceneItem(name); }
    // The glyph an IconGlyph draws, with whether the font it draws with has it.
    static QString drawnGlyph(QQuickItem *glyph, bool *inFont)
    {
        const QString text = glyph->property("text").toString();
        const QRawFont font = QRawFont::fromFont(glyph->property("font").value<QFont>());
        *inFont = text.size() == 1 && font.familyName() == QLatin1String("Material Icons")
                  && font.supportsCharacter(text.at(0));
        return text;
    }

    std::unique_ptr<PageTest> page_;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    FakeFileDialogs *dialogs_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestSharedControls::init()
{
    page_ = std::make_unique<PageTest>();
    QDir().mkpath(folders::support());
    const QString dbPath = page_->file("shop.tolvane");
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    dialogs_ = &page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
    page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    settings_->values = {{"lang", "en"}, {"db", dbPath}, {"role_id", "1"}, {"is_logged_in", "true"}};
    AppDatabase &db = *database_;
    insertDefaultRows(db, "owner@shop.test", "Owner", QString(64, 'a'));
    for (const char *name : {"FRUITS & VEGETABLES", "DAIRY & EGGS", "BAKERY"})
        db.insertCategory(categorySet(name));
    for (int i = 1; i <= 24; ++i) {
        ProductsCompanion p = productSet(QStringLiteral("PRODUCT %1").arg(i), 10 + i);
        p.categoryid = qint64(2);
        p.cost = 1.25 * i;
        db.insertProduct(p);
    }
}

void TestSharedControls::openCategoryPicker(QQuickItem **rows)
{
    show("en", 1280, 800);
    QVERIFY(page_->open("/itemadd", "addProductPage"));
    QQuickItem *field = item("categoryField");
    QTRY_VERIFY(field && field->isVisible());
    page_->click(field);
    QObject *sheet = nullptr;
    QTRY_VERIFY((sheet = field->property("picker").value<QObject *>()) && sheet->property("opened").toBool());
    *rows = item("pickerRows");
}

void TestSharedControls::show(const QString &language, int width, int height)
{
    settings_->values.insert("lang", language);
    page_->buildAppRoot();
    registry().find<LanguageController>().loadLanguage();
    page_->registerFeatures({registerShellFeature, registerCatalogueFeature});
    PageWindow shape;
    shape.width = width;
    shape.height = height;
    shape.imports = {"Tolvane.Core"};
    QVERIFY((window_ = page_->showWindow(shape)));
}

// A plus to add, a bin to remove, a lock on the category that cannot be removed: each a glyph
// of the icon font, none an empty box.
void TestSharedControls::categoriesShowTheIconsTheyMean()
{
    show("en", 1280, 800);
    QVERIFY(page_->open("/catview", "categoriesPage"));
    QTRY_VERIFY(shownItem(window_->contentItem(), "listTableView"));
    QTRY_COMPARE(item("listTableView")->property("rows").toInt(), 4);
    bool inFont = false;
    // The add button's glyph, as drawn.
    QQuickItem *addGlyph = nullptr;
    for (QQuickItem *g : item("addCategoryButton")->findChildren<QQuickItem *>()) {
        if (g->property("glyph").isValid())
            addGlyph = g;
    }
    QVERIFY(addGlyph);
    QCOMPARE(drawnGlyph(addGlyph, &inFont), QString(QChar(0xE145)));
    QVERIFY(inFont);
    // The remove cells: a bin on the newest row, the lock on id 1's, the last.
    QQuickItem *remove = cellGlyph(shownItem(window_->contentItem(), "cell_0_3"));
    QVERIFY(remove);
    QCOMPARE(drawnGlyph(remove, &inFont), QString(QChar(0xE872)));
    QVERIFY(inFont);
    QQuickItem *marker = nullptr;
    QTRY_VERIFY((marker = cellGlyph(shownItem(window_->contentItem(), "cell_3_3"))));
    QCOMPARE(drawnGlyph(marker, &inFont), QString(QChar(0xE897)));
    QVERIFY(inFont);
    page_->screenshot("categories_icons", 300);
}

void TestSharedControls::floatingButtonsCoverNothing_data()
{
    addScreenShapes();
}

void TestSharedControls::floatingButtonsCoverNothing()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    show(language, width, height);
    const auto clear = [](QQuickItem *what, QQuickItem *button) {
        return what && what->isVisible() && !sceneRect(what).intersects(sceneRect(button));
    };

    // The products table scrolled to its end, both ways: the pager's arrows and the last row's
    // delete button stay free of the add button.
    QQuickItem *page = page_->open("/itemviewtable", "productsTablePage");
    QVERIFY(page);
    const auto in = [&](const char *name) { return shownItem(page, QString::fromLatin1(name)); };
    QQuickItem *rows = nullptr;
    QTRY_VERIFY((rows = in("listTableView")));   // shown once the load is done
    QTRY_COMPARE(rows->property("rows").toInt(), 10);
    QQuickItem *flick = in("productsFlick");
    QVERIFY(flick);
    flick->setProperty("contentX", std::max(0.0, flick->property("contentWidth").toReal() - flick->width()));
    flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
    QTRY_VERIFY(flick->property("atYEnd").toBool());
    QQuickItem *add = in("addProductButton");
    QVERIFY(add);
    QVERIFY(clear(in("nextPageButton"), add));
    QVERIFY(clear(in("previousPageButton"), add));
    QVERIFY(clear(in("rangeLabel"), add));
    // The last row's remove cell, in the last column.
    const int lastColumn = rows->property("columns").toInt() - 1;
    QQuickItem *remove = shownItem(rows, QStringLiteral("cell_9_%1").arg(lastColumn));
    QVERIFY(remove);
    QCOMPARE(remove->property("kind").toString(), QStringLiteral("delete"));
    QVERIFY2(sceneRect(remove).bottom() <= sceneRect(rows).bottom() + 0.5, "the last row is shown whole");
    QVERIFY(clear(remove, add));
    page_->screenshot(QStringLiteral("table_end_%1_%2x%3").arg(language).arg(width).arg(height));

    // The categories' pager.
    page = page_->open("/catview", "categoriesPage");
    QVERIFY(page);
    QTRY_VERIFY(in("listTableView"));
    QTRY_COMPARE(in("listTableView")->property("rows").toInt(), 4);
    QVERIFY(clear(in("nextPageButton"), in("addCategoryButton")));

    // The products grid's last card.
    page = page_->open("/itemview", "productsGridPage");
    QVERIFY(page);
    QQuickItem *grid = nullptr;
    QTRY_VERIFY((grid = in("productGrid")));   // shown once the load is done
    QTRY_COMPARE(grid->property("count").toInt(), 25);
    QTRY_VERIFY(scrolledToEnd(grid));
    QQuickItem *lastCard = nullptr;
    QTRY_VERIFY((QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, lastCard), Q_ARG(int, 24)),
                 lastCard && lastCard->isVisible()));
    QVERIFY(clear(lastCard, in("addProductButton")));
    QVERIFY(clear(shownItem(lastCard, "gridDeleteButton"), in("addProductButton")));
}

void TestSharedControls::ampersandInTheCategoryPicker()
{
    QQuickItem *rows = nullptr;
    openCategoryPicker(&rows);
    QVERIFY(rows);
    QTRY_COMPARE(rows->property("count").toInt(), 4);
    const auto shownInARow = [&](const QString &name) {
        for (int i = 0; i < 4; ++i) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            if (drawnAs(row, name))
                return true;
        }
        return false;
    };
    QVERIFY(shownInARow("FRUITS & VEGETABLES"));
    QVERIFY(shownInARow("DAIRY & EGGS"));
    QVERIFY(shownInARow("BAKERY"));
}

// Keys typed into the picker's search faster than its list makes its rows: each search changes
// the rows under rows still being made, and the log stays clean.
void TestSharedControls::fastPickerSearchLogsNothing()
{
    for (int i = 0; i < 80; ++i)
        database_->insertCategory(categorySet(QStringLiteral("SHELF %1").arg(i)));
    QQuickItem *rows = nullptr;
    openCategoryPicker(&rows);
    QVERIFY(rows);
    QTRY_COMPARE(rows->property("count").toInt(), 84);
    QTest::failOnWarning(QRegularExpression("DelegateModel"));
    QQuickItem *search = item("pickerSearch");
    search->forceActiveFocus();
    QTRY_VERIFY(search->hasActiveFocus());
    QTest::keyClick(window_, 'q');
    QTRY_COMPARE(rows->property("count").toInt(), 0);
    QTest::keyClick(window_, Qt::Key_Backspace);
    QTRY_COMPARE(rows->property("count").toInt(), 84);
    for (int round = 0; round < 20; ++round) {
        // At the pace of fast typing: the list makes rows between the keys.
        QTest::keyClick(window_, 'q');
        QTest::qWait(round % 5);
        QTest::keyClick(window_, Qt::Key_Backspace);
        QTest::qWait(round % 7);
        if (round == 10)
            rows->setProperty("contentY", 400);
    }
    QTRY_COMPARE(rows->property("count").toInt(), 84);
}

void TestSharedControls::zipReportClosesByItsButton()
{
    show("en", 1280, 800);
    const QString archive = makeZip(page_->file("catalogue.zip"), R"({"products": [{"name": "TEA & MINT", "price": 3.5}]})");
    QVERIFY(!archive.isEmpty());
    dialogs_->answers.push_back(archive);
    QVERIFY(page_->open("/settings", "settingsPage"));
    page_->tap("databaseSection");
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = item("row_import_products_zip")) && row->isVisible());
    page_->click(row);
    QObject *report = nullptr;
    QTRY_VERIFY((report = page_->item("importReportDialog")) && report->property("opened").toBool());
    QVERIFY(database_->findProductByName("TEA & MINT").has_value());
    QQuickItem *close = item("closeReportButton");
    QVERIFY(close && close->isVisible());
    QCOMPARE(shownTexts(close), QStringList{"Close"});
    page_->click(close);
    QTRY_VERIFY(!report->property("visible").toBool());
}

void TestSharedControls::csvPreviewShowsPricesByTheNumberRule_data()
{
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << QByteArray("12.50") << "12.5";
    QTest::newRow("whole number") << QByteArray("12") << "12";
    QTest::newRow("point zero") << QByteArray("8.0") << "8.0";
    QTest::newRow("exponent") << QByteArray("1e3") << "1000.0";
    QTest::newRow("quoted text") << QByteArray("\"12.50\"") << "12.50";
    QTest::newRow("not a number") << QByteArray("12.5.0") << "12.5.0";
}

void TestSharedControls::csvPreviewShowsPricesByTheNumberRule()
{
    QFETCH(QByteArray, price);
    QFETCH(QString, shown);
    show("en", 1280, 800);
    const QString path = page_->file("products.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name,price,cost\r\nPremium Coffee," + price + ",8.75\r\n");
    file.close();
    dialogs_->answers.push_back(path);
    QVERIFY(page_->open("/importdoc", "productImportPage"));
    page_->click("importProductsButton");
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = page_->item("importDialog")) && dialog->property("opened").toBool());
    QQuickItem *lines = item("importDialogLines");
    QStringList texts;
    QTRY_VERIFY((texts = shownTexts(lines), texts.contains(isolated("Premium Coffee") + " - Price: " + isolated(shown))));
    QCOMPARE(texts.first(), QStringLiteral("Found 1 products"));
}

QTEST_MAIN(TestSharedControls)
#include "tst_sharedcontrols.moc"
