// The point-of-sale screen in a real window over a real database file: selling by tile and by
// barcode in cash (paid and pending) and by card, the layout and grid breakpoints, what tiles
// and totals show. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) both layouts are saved as
// PNG files in English and Arabic.
#include "app/core/languagecontroller.h"
#include "database/connection.h"
#include "pos/posfeature.h"
#include "pos/poscontroller.h"
#include "tests/shell/memorystore.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"
#include "tests/support/sqlitefile.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

void collect(QQuickItem *root, const QString &prefix, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    if (root->objectName().startsWith(prefix) && root->isVisible())
        out << root;
    for (QQuickItem *child : root->childItems())
        collect(child, prefix, out);
}

// The texts of a row of labels, in order.
QString rowText(QQuickItem *row)
{
    QString text;
    for (QQuickItem *child : row->childItems())
        text += child->property("text").toString();
    return text;
}

} // namespace

class TestPosPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sellsByTileAndBarcode();
    void pendingAndCard_data();
    void pendingAndCard();
    void layoutBreakpoint_data();
    void layoutBreakpoint();
    void gridColumns_data();
    void gridColumns();
    void tilesAndTotals();
    void drawerAsksBeforeLeavingTheCart();
    void screenshots_data();
    void screenshots();

private:
    void start(const QString &language = "en");
    QQuickItem *item(const QString &name) { return page_->sceneItem(name); }
    QQuickItem *tileOf(const QString &name);
    void click(QQuickItem *target) { page_->click(target); }
    void confirm(const QString &dialog) { page_->confirm(dialog, item("posPage")); }
    void scan(const QString &code);

    std::unique_ptr<PageTest> page_;
    QString dbPath_;
    MemoryStore *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestPosPage::initTestCase()
{
    PageTest::setUpApplication();
}

void TestPosPage::init()
{
    // Every sale writes its ticket: into the test's folder, never the user's Documents.
    page_ = std::make_unique<PageTest>();
    dbPath_ = page_->file("shop.tolvane");
    AppDatabase seed(openFileConnection(dbPath_));
    seed.insertCategory(categorySet("NO CATEGORY"));
    seed.insertClient(clientSet("CLIENT"));
    seed.insertClient(clientSet("ALICE"));
    const struct { const char *name; const char *barcode; qint64 stock; double price; } products[] = {
        {"COFFEE BEANS", "1001", 4, 400},
        {"TWENTY CHARACTERS XX", "1002", 5, 34.5},
        {"TWENTY-ONE CHARACTERS", "1003", 50, 2},
        {"GREEN TEA", "1004", 12, 3.25},
        {"OLIVE OIL", "1005", 8, 9.9},
    };
    for (const auto &p : products) {
        ProductsCompanion set = productSet(p.name, p.stock);
        set.barcode = QString(p.barcode);
        set.price = p.price;
        set.description = QString("Fine %1 from the shop's own supplier").arg(QString(p.name).toLower());
        seed.insertProduct(set);
    }
}

void TestPosPage::start(const QString &language)
{
    settings_ = &page_->provide<Settings>(std::make_unique<MemoryStore>());
    settings_->values = {{"lang", language}, {"role_id", "1"}, {"username", "ANA"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath_)));

    page_->buildAppRoot();
    registry().find<LanguageController>().loadLanguage();
    page_->registerFeatures({registerShellFeature, registerPosFeature});
    QVERIFY((window_ = page_->showWindow()));
    page_->router().clearAndOpen("/pos");
    QTRY_VERIFY(item("posPage"));
    PosController *pos = nullptr;
    QTRY_VERIFY((pos = registry().tryFind<PosController>()) && pos->status() == St::success);
    QTRY_VERIFY(tileOf("COFFEE BEANS") || item("stripTile_0"));
}

void TestPosPage::cleanup()
{
    page_.reset();
}

QQuickItem *TestPosPage::tileOf(const QString &name)
{
    QList<QQuickItem *> tiles;
    collect(window_->contentItem(), "gridTile_", tiles);
    for (QQuickItem *tile : tiles) {
        auto *label = qobject_cast<QQuickItem *>(find(tile, "tileName"));
        if (label && tile->property("name").toString() == name)
            return tile;
    }
    return nullptr;
}

void TestPosPage::scan(const QString &code)
{
    QQuickItem *field = item("barcodeField");
    QVERIFY(field);
    auto *input = field->property("input").value<QQuickItem *>();
    QVERIFY(input);
    // The code goes wherever the keyboard focus is, as a scanner's would.
    QTRY_VERIFY(input->hasActiveFocus());
    for (const QChar c : code)
        QTest::keyClick(window_, c.toLatin1());
    QTest::keyClick(window_, Qt::Key_Return);
}

void TestPosPage::sellsByTileAndBarcode()
{
    start();
    QVERIFY(item("wideLayout"));
    PosController &pos = registry().find<PosController>();

    click(tileOf("GREEN TEA"));
    click(tileOf("GREEN TEA"));
    QTRY_COMPARE(pos.cartUnits(), 2);
    QTRY_VERIFY(item("cartLine_0"));
    QCOMPARE(item("cartLine_0")->property("name").toString(), QString("GREEN TEA"));

    click(item("scanSwitch"));
    QTRY_VERIFY(pos.isScanning());
    scan("1005");
    QTRY_COMPARE(pos.cartLineCount(), 2);
    QCOMPARE(pos.barcodeField()->text(), QString());

    // Cash, paid: the dialog, "process payment", then the confirmation.
    click(item("cashButton"));
    QObject *cash = find(item("posPage"), "cashDialog");
    QTRY_VERIFY(cash->property("opened").toBool());
    QVERIFY(item("cashKeypad")->isVisible());
    QVERIFY(QMetaObject::invokeMethod(find(cash->property("footer").value<QObject *>(), "processPaymentButton"), "clicked"));
    confirm("cashConfirmation");
    QTRY_VERIFY(!cash->property("visible").toBool());
    QCOMPARE(queryRows(dbPath_, "SELECT p.name, s.qty, s.price, s.paid FROM sales s JOIN products p ON p.id = s.productid ORDER BY s.id"),
             (QStringList{"GREEN TEA|2|3.25|1", "OLIVE OIL|1|9.9|1"}));
    QCOMPARE(queryRows(dbPath_, "SELECT amount, saleid FROM incomes"), QStringList{"16.4|F-1/" + QString::number(QDate::currentDate().year())});
    QTRY_VERIFY(pos.cartEmpty());
    QTRY_COMPARE(pos.invoiceField()->text(), "F-2/" + QString::number(QDate::currentDate().year()));

    // The next scan lands in the field again.
    scan("1004");
    QTRY_COMPARE(pos.cartUnits(), 1);
    QTRY_COMPARE(pos.cart()[0].product.stock, std::optional<qint64>(10));
}

void TestPosPage::pendingAndCard_data()
{
    QTest::addColumn<bool>("card");
    QTest::addColumn<int>("paid");
    QTest::addColumn<int>("incomes");
    QTest::newRow("cash pending") << false << 0 << 0;
    QTest::newRow("card") << true << 2 << 0;
}

void TestPosPage::pendingAndCard()
{
    QFETCH(bool, card);
    QFETCH(int, paid);
    QFETCH(int, incomes);
    start();
    PosController &pos = registry().find<PosController>();
    click(tileOf("COFFEE BEANS"));
    QTRY_COMPARE(pos.cartUnits(), 1);
    if (card) {
        click(item("cardButton"));
        confirm("cardConfirmation");
    } else {
        click(item("cashButton"));
        QObject *cash = find(item("posPage"), "cashDialog");
        QTRY_VERIFY(cash->property("opened").toBool());
        click(item("paidSwitch"));
        QTRY_VERIFY(!pos.paid());
        QCOMPARE(item("paidLabel")->property("text").toString(), QString("Pending"));
        // Received money typed on the keypad.
        click(item("key_5"));
        click(item("key_0"));
        click(item("key_0"));
        QCOMPARE(item("differenceLine")->property("text").toString(), QString("to be returned : -100.00 Dhs"));
        QVERIFY(QMetaObject::invokeMethod(find(cash->property("footer").value<QObject *>(), "processPaymentButton"), "clicked"));
        confirm("cashConfirmation");
    }
    QTRY_VERIFY(pos.cartEmpty());
    QCOMPARE(queryRows(dbPath_, "SELECT qty, paid FROM sales"), QStringList{QString("1|%1").arg(paid)});
    QCOMPARE(queryRows(dbPath_, "SELECT count(*) FROM incomes"), QStringList{QString::number(incomes)});
}

void TestPosPage::layoutBreakpoint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("1000") << 1000 << true;
    QTest::newRow("999") << 999 << false;
}

void TestPosPage::layoutBreakpoint()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    start();
    PosController &pos = registry().find<PosController>();
    click(tileOf("GREEN TEA"));
    QTRY_COMPARE(pos.cartUnits(), 1);
    window_->resize(width, 800);
    QTRY_COMPARE(item("posBody")->width(), qreal(width));
    QTRY_COMPARE(item(wide ? "wideLayout" : "narrowLayout") != nullptr, true);
    QCOMPARE(item("productStrip") != nullptr, !wide);
    // The same controller and cart across the switch.
    QCOMPARE(registry().tryFind<PosController>(), &pos);
    QTRY_VERIFY(item("cartLine_0"));
    if (!wide) {
        QTRY_VERIFY(item("stripTile_0"));
        click(item("stripTile_0"));
        QTRY_COMPARE(pos.cartUnits(), 2);
    }
}

void TestPosPage::gridColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("1500") << 1500 << 3;
    QTest::newRow("1501") << 1501 << 4;
}

void TestPosPage::gridColumns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    start();
    window_->resize(width, 900);
    QQuickItem *grid = item("productGrid");
    QVERIFY(grid);
    QTRY_COMPARE(qRound(grid->width() / grid->property("cellWidth").toReal()), columns);
    QTRY_COMPARE(grid->property("cellHeight").toReal(), grid->property("cellWidth").toReal() / 0.8);
}

void TestPosPage::tilesAndTotals()
{
    start();
    PosController &pos = registry().find<PosController>();
    auto nameOf = [&](const QString &product) {
        QObject *label = find(tileOf(product), "tileName");
        return label ? label->property("text").toString() : QString("<no tile>");
    };
    QCOMPARE(nameOf("TWENTY CHARACTERS XX"), QString("TWENTY CHARACTERS XX"));
    QCOMPARE(nameOf("TWENTY-ONE CHARACTERS"), QString("TWENTY-ONE CHAR..."));
    QVERIFY(tileOf("COFFEE BEANS") && tileOf("TWENTY CHARACTERS XX") && tileOf("OLIVE OIL"));
    QCOMPARE(find(tileOf("COFFEE BEANS"), "stockBadge")->property("low").toBool(), true);
    QCOMPARE(find(tileOf("TWENTY CHARACTERS XX"), "stockBadge")->property("low").toBool(), false);
    QCOMPARE(find(tileOf("COFFEE BEANS"), "tilePrice")->property("text").toString(), QString("400.0 Dhs"));
    QCOMPARE(find(tileOf("OLIVE OIL"), "tilePrice")->property("text").toString(), QString("9.9 Dhs"));

    for (int i = 0; i < 3; ++i)
        click(tileOf("COFFEE BEANS"));
    click(tileOf("TWENTY CHARACTERS XX"));
    QTRY_COMPARE(pos.cartUnits(), 4);
    QTRY_COMPARE(rowText(item("totalLine")), QString("Total : 1,234.5 Dhs"));
    QCOMPARE(item("taxLine")->property("text").toString(), QString("Tax (20% ) : 246.9 Dhs"));
    QCOMPARE(item("unitsLine")->property("text").toString(), QString("2 Products (4 Units)"));

    // Editing a price in the cart follows into the totals; the field keeps what was typed.
    QTRY_VERIFY(item("cartLine_1"));
    auto *price = qobject_cast<QQuickItem *>(find(item("cartLine_1"), "linePrice"));
    QVERIFY(price);
    QCOMPARE(price->property("text").toString(), QString("34.50"));
    QVERIFY(!price->property("readOnly").toBool());
    price->setProperty("text", "30.456");
    QTRY_COMPARE(rowText(item("totalLine")), QString("Total : 1,230.46 Dhs"));
    QCOMPARE(price->property("text").toString(), QString("30.456"));
}

void TestPosPage::drawerAsksBeforeLeavingTheCart()
{
    start();
    PosController &pos = registry().find<PosController>();
    QObject *drawer = item("posPage")->property("drawer").value<QObject *>();
    QVERIFY(drawer);
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(drawer->property("opened").toBool());
    QObject *leave = find(item("posPage"), "leaveConfirmation");
    QVERIFY(!leave->property("visible").toBool());   // an empty cart asks nothing
    QMetaObject::invokeMethod(drawer, "close");
    QTRY_VERIFY(!drawer->property("visible").toBool());

    click(tileOf("GREEN TEA"));
    QTRY_COMPARE(pos.cartUnits(), 1);
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(leave->property("opened").toBool());
    QObject *stay = find(leave->property("footer").value<QObject *>(), "cancelButton");
    QVERIFY(QMetaObject::invokeMethod(stay, "clicked"));
    QTRY_VERIFY(!drawer->property("visible").toBool());
    QCOMPARE(pos.cartUnits(), 1);

    QMetaObject::invokeMethod(drawer, "open");
    confirm("leaveConfirmation");
    QVERIFY(pos.cartEmpty());
    QVERIFY(drawer->property("visible").toBool());
}

void TestPosPage::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("en wide") << "en" << 1280 << 800;
    QTest::newRow("en narrow") << "en" << 600 << 900;
    QTest::newRow("ar wide") << "ar" << 1280 << 800;
    QTest::newRow("ar narrow") << "ar" << 600 << 900;
}

void TestPosPage::screenshots()
{
    if (QGuiApplication::platformName() == "offscreen")
        QSKIP("screenshots are taken under xvfb");
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    start(language);
    window_->resize(width, height);
    PosController &pos = registry().find<PosController>();
    QTRY_VERIFY(item(width >= 1000 ? "wideLayout" : "narrowLayout"));
    pos.addProductByBarcode("1001");
    pos.addProductByBarcode("1001");
    pos.addProductByBarcode("1003");
    QTRY_VERIFY(item("cartLine_1"));
    page_->screenshot(QString("pos_%1_%2").arg(language, width >= 1000 ? "wide" : "narrow"), 400);   // images fade in
}

QTEST_MAIN(TestPosPage)
#include "tst_pospage.moc"
