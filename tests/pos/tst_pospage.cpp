// The point-of-sale screen in a real window over a real database file: selling by tile and by
// barcode in cash (paid and pending) and by card, the layout and grid breakpoints, what tiles
// and totals show. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) both layouts are saved as
// PNG files in English and Arabic.
#include "accounts/accountsregistration.h"
#include "accounts/passwordhash.h"
#include "app/core/languagecontroller.h"
#include "app/core/moneytext.h"
#include "database/connection.h"
#include "pos/posfeature.h"
#include "pos/poscontroller.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/pagetest.h"
#include "tests/support/sqlitefile.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Walks the item tree depth first and appends matches to `out`, a parent before its children. A
// match does not end the walk, so a matching item inside another one is listed too. `out` is not
// cleared first.
void collect(QQuickItem *root, const QString &prefix, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    // isVisible() is the effective visibility: an item under a hidden parent reports false as
    // well, so a layout that is switched off adds nothing.
    if (root->objectName().startsWith(prefix) && root->isVisible())
        out << root;
    for (QQuickItem *child : root->childItems())
        collect(child, prefix, out);
}

// The shown texts under `root` that hold `text`.
int countShown(QQuickItem *root, const QString &text)
{
    // A null root counts as nothing shown. A caller can therefore poll with a header that is not
    // there for a moment while one page replaces another.
    if (!root || !root->isVisible())
        return 0;
    // The match is by substring, and an item without a `text` property reads as an empty string.
    // An empty `text` would match each visible item, so pass a real one. A control and its inner
    // label that both carry the text count as two.
    int count = root->property("text").toString().contains(text) ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += countShown(child, text);
    return count;
}

// Where the text of a label is painted, across, in scene coordinates.
QPair<qreal, qreal> textSpan(QQuickItem *label)
{
    // The label may be wider than its text, so the painted part is worked out from the content
    // width, the paddings and the alignment. With a width of 100, paddings 4 and 6 and 40 of text,
    // the text starts at 100 - 6 - 40 = 50 when right aligned, at 4 + (100 - 4 - 6 - 40) / 2 = 29
    // when centred, and at 4 when left aligned.
    const qreal width = label->width();
    const qreal shown = label->property("contentWidth").toReal();
    const qreal left = label->property("leftPadding").toReal();
    const qreal right = label->property("rightPadding").toReal();
    // The effective alignment is the one after mirroring. The plain horizontalAlignment would
    // still say left in a right-to-left layout where the text is painted on the right.
    const int align = label->property("effectiveHorizontalAlignment").toInt();
    const qreal start = align == Qt::AlignRight ? width - right - shown
                      : align == Qt::AlignHCenter ? left + (width - left - right - shown) / 2
                                                  : left;
    // Just the start is mapped to the scene and the width is added to it, so the result holds for
    // labels that are not scaled or rotated.
    const qreal x = label->mapToScene(QPointF(start, 0)).x();
    return {x, x + shown};
}

// The floating label of an outlined field: its child label (not the placeholder, which may
// say the same) that shows the field's label.
QQuickItem *floatingLabel(QQuickItem *field)
{
    for (QQuickItem *child : field->childItems()) {
        // The `background` property tells the two apart when their texts are equal: a child
        // without it is passed over even if it says the same.
        if (child->property("text").toString() == field->property("floatingLabel").toString()
            && child->metaObject()->indexOfProperty("background") >= 0)
            return child;
    }
    return nullptr;
}

// The texts of a row of labels, in order; a label set apart by its padding reads after a space.
QString rowText(QQuickItem *row)
{
    // The texts are joined in the order of the child items, not by their place on screen, so a
    // mirrored row gives the same string.
    QString text;
    for (QQuickItem *child : row->childItems()) {
        // The gap before a currency is padding and not a character, so it would be lost in the
        // joined text. Any left or right padding stands for one space: "Total : 1,234.5" followed
        // by a padded "Dhs" reads "Total : 1,234.5 Dhs".
        const bool apart = child->property("leftPadding").toReal() + child->property("rightPadding").toReal() > 0;
        text += (apart ? " " : "") + child->property("text").toString();
    }
    return text;
}

} // namespace

// Each test function, and each row of its data, runs between init() and cleanup(): init() makes a
// fresh PageTest and seeds a database file, the test opens the application on that file with
// start() or startSized(), and cleanup() drops the page. Actions go through real mouse and key
// events where focus or position matters, and through PosController where the cart just has to
// hold something. Results are read from the items, the controller and, for sales, the database
// file itself.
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
    void appBarNamesTheLocalUserOnce();
    // Qt Test finds a `_data` slot by its name, so it need not stand next to its test. The tests
    // run in the order they are declared here.
    void clientFieldShowsTheWholeName_data();
    void saleFieldsAndCartHeadersLineUp_data();
    void saleFieldsAndCartHeadersLineUp();
    void clientFieldShowsTheWholeName();
    void cartPriceShowsItsMessageAndTheCountedPrice_data();
    void cartPriceShowsItsMessageAndTheCountedPrice();
    void stockAndUnitsShowSixtyFourBits();
    void fastSearchLogsNothing_data();
    void fastSearchLogsNothing();
    void cashFieldTakesTheKeysAfterTheSwitch();
    void clientFieldShowsTheStartAfterAPick_data();
    void clientFieldShowsTheStartAfterAPick();
    void snackbarStaysClearOfTheTotals_data();
    void snackbarStaysClearOfTheTotals();
    void emptyInvoiceIsRefused_data();
    void emptyInvoiceIsRefused();
    void secondTapLeavesTheConfirmationOpen_data();
    void secondTapLeavesTheConfirmationOpen();
    void narrowFieldsHoldTheirSharesAndHeadersStandOverCells_data();
    void narrowFieldsHoldTheirSharesAndHeadersStandOverCells();
    void totalsSpaceTheCurrency_data();
    void totalsSpaceTheCurrency();
    void screenshots_data();
    void screenshots();

private:
    // Through the client field's sheet, as the cashier does.
    void pickClient(const QString &name);
    // With `accounts`, the account menu in the app bar too.
    void start(const QString &language = "en", bool accounts = false);
    // In a window of that size, once its layout is there.
    void startSized(const QString &language, int width, int height);
    // Looks the item up anew at each call and gives null when the scene has none of that name. Do
    // not keep the result across a layout switch or a new page: ask again.
    QQuickItem *item(const QString &name) { return page_->sceneItem(name); }
    QQuickItem *tileOf(const QString &name);
    void click(QQuickItem *target) { page_->click(target); }
    void confirm(const QString &dialog) { page_->confirm(dialog, item("posPage")); }
    void scan(const QString &code);

    // Made in init() and reset in cleanup(), so no page is carried from one row to the next.
    std::unique_ptr<PageTest> page_;
    QString dbPath_;
    // These three raw pointers are borrowed: start() sets them from what it hands to or gets from
    // `page_`. They are good from start() until cleanup() and must not be deleted here.
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    QQuickWindow *window_ = nullptr;
    // Lent to the page's services by reference when start() is called with `accounts`. As a member
    // of the test object it outlives each page that uses it.
    FakeCredentialStore credentials_;
};

void TestPosPage::initTestCase()
{
    PageTest::setUpApplication();
}

// Runs before each data row, so a sale or client added by one row is not there for the next. The
// page comes first because the database's path is taken from it.
void TestPosPage::init()
{
    // Every sale writes its ticket: into the test's folder, never the user's Documents.
    page_ = std::make_unique<PageTest>();
    dbPath_ = page_->file("shop.tolvane");
    // This connection is local to init() and gone before start() opens the same file through an
    // AppDatabase of its own.
    AppDatabase seed(openFileConnection(dbPath_));
    seed.insertCategory(categorySet("NO CATEGORY"));
    seed.insertClient(clientSet("CLIENT"));
    seed.insertClient(clientSet("ALICE"));
    seed.insertClient(clientSet("SARA BENALI"));
    // The tests lean on these values. Stocks 4 and 5 lie on the two sides of the low-stock mark,
    // names of 20 and 21 characters on the two sides of the cut in a tile, and three times 400
    // plus 34.5 makes the 1,234.5 in the totals. A change here means new expected values in the
    // tests below.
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

// Settings and database are provided before the application root is built, then come the language,
// the features, the window and the route. Rows that a test wants on the first load must be in the
// file before this call. It returns when the controller has loaded and a first tile is there to
// click.
void TestPosPage::start(const QString &language, bool accounts)
{
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    // A stored session: with it the point of sale opens for the user ANA without a login. The
    // language to load comes from here too.
    settings_->values = {{"lang", language}, {"role_id", "1"}, {"username", "ANA"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath_)));

    page_->buildAppRoot();
    registry().find<LanguageController>().loadLanguage();
    if (accounts) {
        // The store goes in before the accounts feature is registered next to it.
        page_->services().add<CredentialStore>(credentials_);
        page_->registerFeatures({registerShellFeature, registerPosFeature, registerAccountsFeature});
    } else {
        page_->registerFeatures({registerShellFeature, registerPosFeature});
    }
    QVERIFY((window_ = page_->showWindow()));
    page_->router().clearAndOpen("/pos");
    QTRY_VERIFY(item("posPage"));
    PosController *pos = nullptr;
    // The controller may not exist yet just after the route opens, so it is looked up again at
    // each try until it is there and has loaded its data.
    QTRY_VERIFY((pos = registry().tryFind<PosController>()) && pos->status() == St::success);
    // Loaded data is not yet tiles: the view makes those a little later. Either kind will do, as
    // the window's first size decides between grid and strip.
    QTRY_VERIFY(tileOf("COFFEE BEANS") || item("stripTile_0"));
}

// The window opens at its default size and is resized afterwards, so the layout may be switched on
// the way. Waiting for the layout's own item keeps a test from picking up items of the one that is
// leaving.
void TestPosPage::startSized(const QString &language, int width, int height)
{
    start(language);
    window_->resize(width, height);
    // The limit is the one that layoutBreakpoint() pins down: 1000 is wide, 999 is narrow.
    QTRY_VERIFY(item(width >= 1000 ? "wideLayout" : "narrowLayout"));
}

void TestPosPage::cleanup()
{
    // Qt Test calls this after a failed or skipped row as well, so the next init() does not meet a
    // page left open.
    page_.reset();
}

// Looks among the visible grid tiles alone, so it gives null in the narrow layout, whose tiles are
// named `stripTile_`, and for a product whose tile is not made at the moment.
QQuickItem *TestPosPage::tileOf(const QString &name)
{
    QList<QQuickItem *> tiles;
    collect(window_->contentItem(), "gridTile_", tiles);
    for (QQuickItem *tile : tiles) {
        // A tile still being made may lack its label, so it does not count yet. The name compared
        // is the tile's property and not the label's text, which is shortened for long names.
        auto *label = qobject_cast<QQuickItem *>(find(tile, "tileName"));
        if (label && tile->property("name").toString() == name)
            return tile;
    }
    return nullptr;
}

// Types the code as key events and ends it with Return. It does not click into the field first:
// the wait for focus is itself a check that the page has put the focus there, also after a dialog
// has closed.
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

// One sale from both inputs, followed into the database: 2 GREEN TEA at 3.25 by tile and 1 OLIVE
// OIL at 9.9 by scan.
void TestPosPage::sellsByTileAndBarcode()
{
    start();
    QVERIFY(item("wideLayout"));
    PosController &pos = registry().find<PosController>();

    click(tileOf("GREEN TEA"));
    click(tileOf("GREEN TEA"));
    // cartUnits() counts pieces and not lines: two taps on one tile give one line of two units.
    QTRY_COMPARE(pos.cartUnits(), 2);
    QTRY_VERIFY(item("cartLine_0"));
    QCOMPARE(item("cartLine_0")->property("name").toString(), QString("GREEN TEA"));

    click(item("scanSwitch"));
    QTRY_VERIFY(pos.isScanning());
    scan("1005");
    QTRY_COMPARE(pos.cartLineCount(), 2);
    // The field must be empty again after a hit, or the digits of the next scan would be added to
    // the old code.
    QCOMPARE(pos.barcodeField()->text(), QString());

    // Cash, paid: the dialog, "process payment", then the confirmation.
    click(item("cashButton"));
    // Dialogs are popups and not items, so they are searched for as objects below the page.
    // `opened` turns true when the opening transition is over, and `visible` turns false when the
    // closing one is.
    QObject *cash = find(item("posPage"), "cashDialog");
    QTRY_VERIFY(cash->property("opened").toBool());
    QVERIFY(item("cashKeypad")->isVisible());
    // Raises the button's own signal instead of clicking at a position. QVERIFY catches a button
    // that has no such signal.
    QVERIFY(QMetaObject::invokeMethod(find(cash->property("footer").value<QObject *>(), "processPaymentButton"), "clicked"));
    confirm("cashConfirmation");
    QTRY_VERIFY(!cash->property("visible").toBool());
    QCOMPARE(queryRows(dbPath_, "SELECT p.name, s.qty, s.price, s.paid FROM sales s JOIN products p ON p.id = s.productid ORDER BY s.id"),
             (QStringList{"GREEN TEA|2|3.25|1", "OLIVE OIL|1|9.9|1"}));
    // One income for the whole sale, tied to it by its invoice code: 2 x 3.25 + 9.9 = 16.4.
    QCOMPARE(queryRows(dbPath_, "SELECT amount, saleid FROM incomes"), QStringList{"16.4|F-1/" + QString::number(QDate::currentDate().year())});
    QTRY_VERIFY(pos.cartEmpty());
    QTRY_COMPARE(pos.invoiceField()->text(), "F-2/" + QString::number(QDate::currentDate().year()));

    // The next scan lands in the field again.
    scan("1004");
    QTRY_COMPARE(pos.cartUnits(), 1);
    // The product is read again after the sale: 12 in stock less the 2 sold leaves 10. An old copy
    // would still say 12.
    QTRY_COMPARE(pos.cart()[0].product.stock, std::optional<qint64>(10));
}

// The `paid` column tells the kinds of sale apart: 0 for pending cash, 2 for card, and 1 for the
// paid cash of sellsByTileAndBarcode(). Neither kind here writes an income.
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
        // The sale starts as paid, so one tap makes it pending.
        QTRY_VERIFY(!pos.paid());
        QCOMPARE(item("paidLabel")->property("text").toString(), QString("Pending"));
        // Received money typed on the keypad.
        click(item("key_5"));
        click(item("key_0"));
        click(item("key_0"));
        // The line shows the total less the money received: 400 - 500 = -100, a negative figure
        // when there is change to give.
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

// Fills the cart before the resize, so that the switch of layout happens with something to lose.
void TestPosPage::layoutBreakpoint()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    start();
    PosController &pos = registry().find<PosController>();
    click(tileOf("GREEN TEA"));
    QTRY_COMPARE(pos.cartUnits(), 1);
    window_->resize(width, 800);
    // A resize reaches the page through events, so the body's width is waited for before the
    // layouts are looked at.
    QTRY_COMPARE(item("posBody")->width(), qreal(width));
    QTRY_COMPARE(item(wide ? "wideLayout" : "narrowLayout") != nullptr, true);
    // The other layout must be gone and not just covered: the strip is there in the narrow layout
    // alone.
    QCOMPARE(item("productStrip") != nullptr, !wide);
    // The same controller and cart across the switch.
    QCOMPARE(registry().tryFind<PosController>(), &pos);
    // The line's item is built again by the new layout, from the cart that the controller kept.
    QTRY_VERIFY(item("cartLine_0"));
    if (!wide) {
        QTRY_VERIFY(item("stripTile_0"));
        click(item("stripTile_0"));
        // The second unit may be of another product than the first: whichever tile leads the
        // strip, the count goes from 1 to 2.
        QTRY_COMPARE(pos.cartUnits(), 2);
    }
}

// The limit lies just above 1500: that width still has three columns, and one pixel more gives
// four.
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
    // The column count is taken from the cell's width, as a quotient of two reals, so it is
    // rounded before it is compared.
    QTRY_COMPARE(qRound(grid->width() / grid->property("cellWidth").toReal()), columns);
    // Cells keep a width of 0.8 to their height: one 400 wide is 500 high.
    QTRY_COMPARE(grid->property("cellHeight").toReal(), grid->property("cellWidth").toReal() / 0.8);
}

// Checks the texts on the tiles first and then follows a cart of two products through the totals,
// tax, unit count and an edited price.
void TestPosPage::tilesAndTotals()
{
    start();
    PosController &pos = registry().find<PosController>();
    auto nameOf = [&](const QString &product) {
        QObject *label = find(tileOf(product), "tileName");
        return label ? label->property("text").toString() : QString("<no tile>");
    };
    QCOMPARE(nameOf("TWENTY CHARACTERS XX"), QString("TWENTY CHARACTERS XX"));
    // Up to 20 characters a name stands whole. The one of 21 is cut to its first 15 with three
    // dots after them. The dots are part of the text, not an ellipsis added in painting.
    QCOMPARE(nameOf("TWENTY-ONE CHARACTERS"), QString("TWENTY-ONE CHAR..."));
    QVERIFY(tileOf("COFFEE BEANS") && tileOf("TWENTY CHARACTERS XX") && tileOf("OLIVE OIL"));
    // A stock of 4 is marked low and one of 5 is not.
    QCOMPARE(find(tileOf("COFFEE BEANS"), "stockBadge")->property("low").toBool(), true);
    QCOMPARE(find(tileOf("TWENTY CHARACTERS XX"), "stockBadge")->property("low").toBool(), false);
    // Tile prices have at least one decimal: 400 shows as 400.0, and 9.9 stays as it is.
    QCOMPARE(find(tileOf("COFFEE BEANS"), "tilePrice")->property("text").toString(), QString("400.0 Dhs"));
    QCOMPARE(find(tileOf("OLIVE OIL"), "tilePrice")->property("text").toString(), QString("9.9 Dhs"));

    for (int i = 0; i < 3; ++i)
        click(tileOf("COFFEE BEANS"));
    click(tileOf("TWENTY CHARACTERS XX"));
    QTRY_COMPARE(pos.cartUnits(), 4);
    // 3 x 400 + 34.5 = 1234.5, and 20% of that is the 246.9 of the tax line.
    QTRY_COMPARE(rowText(item("totalLine")), QString("Total : 1,234.5 Dhs"));
    QCOMPARE(item("taxLine")->property("text").toString(), QString("Tax (20% ) : 246.9 Dhs"));
    QCOMPARE(item("unitsLine")->property("text").toString(), QString("2 Products (4 Units)"));

    // Editing a price in the cart follows into the totals; the field keeps what was typed.
    QTRY_VERIFY(item("cartLine_1"));
    auto *price = qobject_cast<QQuickItem *>(find(item("cartLine_1"), "linePrice"));
    QVERIFY(price);
    // In the cart a price has two decimals, so 34.5 reads 34.50, unlike on the tile.
    QCOMPARE(price->property("text").toString(), QString("34.50"));
    QVERIFY(!price->property("readOnly").toBool());
    // Setting the text is enough for the new price to count, with no key and no change of focus:
    // 1200 + 30.456 = 1230.456, shown as 1,230.46.
    price->setProperty("text", "30.456");
    QTRY_COMPARE(rowText(item("totalLine")), QString("Total : 1,230.46 Dhs"));
    QCOMPARE(price->property("text").toString(), QString("30.456"));
}

// Opens the drawer three times: with an empty cart, with a full one and the question cancelled,
// and with a full one and the question confirmed.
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
    // The drawer must be quite gone before the next part, or the later open() would meet one that
    // is still closing.
    QTRY_VERIFY(!drawer->property("visible").toBool());

    click(tileOf("GREEN TEA"));
    QTRY_COMPARE(pos.cartUnits(), 1);
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(leave->property("opened").toBool());
    QObject *stay = find(leave->property("footer").value<QObject *>(), "cancelButton");
    QVERIFY(QMetaObject::invokeMethod(stay, "clicked"));
    // Cancelling closes the drawer and keeps the cart.
    QTRY_VERIFY(!drawer->property("visible").toBool());
    QCOMPARE(pos.cartUnits(), 1);

    QMetaObject::invokeMethod(drawer, "open");
    confirm("leaveConfirmation");
    // Confirming gives the cart up and leaves the drawer open, so the user can go on to choose a
    // page.
    QVERIFY(pos.cartEmpty());
    QVERIFY(drawer->property("visible").toBool());
}

void TestPosPage::appBarNamesTheLocalUserOnce()
{
    // The user goes into the file before the application starts. The password is stored as a hash,
    // while the login further down types the plain one.
    AppDatabase(openFileConnection(dbPath_)).insertUser(userSet("STAFF ONE", "staff@shop.test", hashPassword("staff-pass")));
    start("en", true);
    // The account menu's items hang beside the menu.
    page_->setSearch(PageTest::Search::depthFirst);
    // Asked for anew at each use: the login brings a new page, and a header kept from before would
    // belong to the old one. It is null while there is no current page.
    auto header = [&] {
        QQuickItem *pos = page_->currentPage("posPage");
        return pos ? pos->property("header").value<QQuickItem *>() : nullptr;
    };
    QVERIFY(header());
    QTRY_COMPARE(countShown(header(), "ANA"), 1);

    page_->click("accountMenuButton");
    QTRY_VERIFY(page_->item("accountMenuPopup") && page_->item("accountMenuPopup")->property("opened").toBool());
    QTRY_VERIFY(item("accountMenuItem_connect"));
    page_->click("accountMenuItem_connect");
    QTRY_VERIFY(page_->item("localLoginDialog") && page_->item("localLoginDialog")->property("opened").toBool());
    page_->type("localEmailField", "staff@shop.test");
    page_->type("localPasswordField", "staff-pass");
    page_->click("accessButton");

    // A new point of sale, named after the staff user once.
    QTRY_COMPARE(settings_->values.value("username"), QString("STAFF ONE"));
    QTRY_COMPARE(countShown(header(), "STAFF ONE"), 1);
    QCOMPARE(countShown(header(), "ANA"), 0);
    // The name right before the menu button, at the end of the bar.
    QQuickItem *label = nullptr;
    QQuickItem *button = nullptr;
    // Both lookups run again at each try, as the new header may still be filling up.
    QTRY_VERIFY((label = qobject_cast<QQuickItem *>(find(header(), "accountUserLabel")))
                && (button = qobject_cast<QQuickItem *>(find(header(), "accountMenuButton"))));
    const QRectF name = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    const QRectF menu = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    // The name ends exactly 5 pixels before the button once rounded. This test runs in English, so
    // the button is on the right.
    QCOMPARE(qRound(menu.left() - name.right()), 5);
    QVERIFY2(header()->width() - menu.right() <= 16, qPrintable(QString("menu ends at %1 of %2").arg(menu.right()).arg(header()->width())));
    page_->screenshot("pos_appbar_local_login");
}

// Both layouts, each in a left-to-right and a right-to-left language.
// saleFieldsAndCartHeadersLineUp() uses the same rows.
void TestPosPage::clientFieldShowsTheWholeName_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("en 1280x800") << "en" << 1280 << 800;
    QTest::newRow("ar 1280x800") << "ar" << 1280 << 800;
    QTest::newRow("en 800x600") << "en" << 800 << 600;
    QTest::newRow("ar 800x600") << "ar" << 800 << 600;
}

void TestPosPage::clientFieldShowsTheWholeName()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    startSized(language, width, height);
    PosController &pos = registry().find<PosController>();

    QQuickItem *field = item("clientField");
    QVERIFY(field);
    pickClient("SARA BENALI");
    QTRY_COMPARE(pos.clientNameField()->text(), QString("SARA BENALI"));
    QTRY_VERIFY(!field->property("picker").value<QObject *>());
    QCOMPARE(field->property("text").toString(), QString("SARA BENALI"));

    // Every letter inside the box between its paddings: neither clipped nor scrolled (the
    // positions count from the text's start, less what it is scrolled by).
    const qreal left = field->property("leftPadding").toReal();
    const qreal inner = field->width() - left - field->property("rightPadding").toReal();
    QVERIFY2(field->property("contentWidth").toReal() <= inner,
             qPrintable(QString("%1 of text in %2").arg(field->property("contentWidth").toReal()).arg(inner)));
    // Gives the x of a place between letters inside the field. The call goes by name through the
    // meta-object, since the field is held as a plain QQuickItem, which has no such method.
    auto edge = [&](int position) {
        QRectF rect;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect.x();
    };
    const qreal first = edge(0);
    const qreal last = edge(QString("SARA BENALI").size());
    // Smallest and largest, because the first letter need not be the leftmost edge in a mirrored
    // field. Half a pixel is left for rounding.
    QVERIFY2(qMin(first, last) >= -0.5 && qMax(first, last) <= inner + 0.5,
             qPrintable(QString("text from %1 to %2 in a box of %3").arg(first).arg(last).arg(inner)));
    page_->screenshot(QString("pos_client_%1_%2x%3").arg(language).arg(width).arg(height));
}

void TestPosPage::saleFieldsAndCartHeadersLineUp_data()
{
    // Fills the current data table through the other test's function, so a row added there runs
    // here too.
    clientFieldShowsTheWholeName_data();
}

void TestPosPage::saleFieldsAndCartHeadersLineUp()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    startSized(language, width, height);
    const bool wide = width >= 1000;
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1003");
    QTRY_VERIFY(item("cartLine_0"));

    // The client's label sits on the top border of its box, as the date's does, and both
    // boxes are as high and start at the same height.
    auto *client = item("clientField");
    // The client field is itself the text field, but the date's is held inside `dateField` and
    // reached through its `input`.
    auto *date = item("dateField") ? item("dateField")->property("input").value<QQuickItem *>() : nullptr;
    QVERIFY(client && date);
    // The border is drawn by the background, so that is what gets measured. The scene is the
    // common ground, as the two fields may sit in different parents.
    auto box = [](QQuickItem *field) {
        auto *background = field->property("background").value<QQuickItem *>();
        return background ? background->mapRectToScene(QRectF(0, 0, background->width(), background->height())) : QRectF();
    };
    auto labelMiddle = [](QQuickItem *field) {
        QQuickItem *label = floatingLabel(field);
        return label ? label->mapToScene(QPointF(0, label->height() / 2)).y() : -1.0;
    };
    // Waits for the layout to settle. The checks after it can then look once.
    QTRY_VERIFY(qAbs(box(client).top() - box(date).top()) <= 1);
    QVERIFY2(qAbs(box(client).height() - box(date).height()) <= 1,
             qPrintable(QString("client %1 high, date %2").arg(box(client).height()).arg(box(date).height())));
    for (QQuickItem *field : {client, date}) {
        // The middle of the label lies on the border's line, with 1.5 pixels allowed for rounding.
        QVERIFY2(qAbs(labelMiddle(field) - box(field).top()) <= 1.5,
                 qPrintable(QString("%1: label at %2, border at %3").arg(field->objectName()).arg(labelMiddle(field)).arg(box(field).top())));
    }
    // In right-to-left too, the label stays clear of the rounded corner.
    const QRectF clientLabel = floatingLabel(client)->mapRectToScene(QRectF(0, 0, floatingLabel(client)->width(), floatingLabel(client)->height()));
    QVERIFY(clientLabel.left() >= box(client).left() + 8 && clientLabel.right() <= box(client).right() - 8);

    // The picture's header is whole, and the product's keeps apart from it.
    if (wide) {
        QQuickItem *image = item("imageHeader");
        QQuickItem *product = item("productHeader");
        QVERIFY(image && product);
        QVERIFY(!image->property("truncated").toBool());
        const auto imageText = textSpan(image);
        const auto productText = textSpan(product);
        // In Arabic the columns run from the right, so the picture's header is to the right of the
        // product's and the gap is measured the other way round.
        const qreal gap = language == "ar" ? imageText.first - productText.second : productText.first - imageText.second;
        QVERIFY2(gap >= 6, qPrintable(QString("%1 px between the headers").arg(gap)));
    }
    page_->screenshot(QString("pos_sale_fields_%1_%2x%3").arg(language).arg(width).arg(height));
}

// Opens the sheet with a click on the field, clicks the row whose text is exactly `name` and waits
// until the sheet is gone. On return the field can be read or clicked again.
void TestPosPage::pickClient(const QString &name)
{
    QQuickItem *field = item("clientField");
    QVERIFY(field);
    click(field);
    QObject *sheet = nullptr;
    QTRY_VERIFY((sheet = field->property("picker").value<QObject *>()) && sheet->property("opened").toBool());
    QQuickItem *row = nullptr;
    // The list makes its rows after the sheet has opened, so the lambda searches afresh at each
    // try. A name so far down that its row is not made would not be found: keep the seeded clients
    // few.
    QTRY_VERIFY((row = [&]() -> QQuickItem * {
        auto *rows = sheet->property("rows").value<QQuickItem *>();
        auto *content = rows ? rows->property("contentItem").value<QQuickItem *>() : nullptr;
        for (QQuickItem *delegate : content ? content->childItems() : QList<QQuickItem *>()) {
            if (delegate->property("text").toString() == name)
                return delegate;
        }
        return nullptr;
    }()));
    click(row);
    // The picker is null again after closing. A click sent sooner could land on the sheet.
    QTRY_VERIFY(!field->property("picker").value<QObject *>());
}

// What is typed counts key by key, and the last text that is a valid price wins. "3,5" leaves the
// 3 of its first key; "-2" and "abc" have no valid step, so the 3.25 from the database stays.
// 3.456 is rounded to 3.46 on leaving, while "3.5" already says what is charged and is left as
// typed.
void TestPosPage::cartPriceShowsItsMessageAndTheCountedPrice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messageKey");   // empty: no message
    QTest::addColumn<QString>("counted");
    // The "3" counts at the first key; the comma a keyboard gives makes the text no number.
    QTest::newRow("comma en") << "en" << "3,5" << "number_error" << "3.00";
    QTest::newRow("comma fr") << "fr" << "3,5" << "number_error" << "3.00";
    QTest::newRow("comma ar") << "ar" << "3,5" << "number_error" << "3.00";
    QTest::newRow("negative") << "en" << "-2" << "number_error" << "3.25";
    QTest::newRow("letters") << "es" << "abc" << "number_error" << "3.25";
    QTest::newRow("three decimals") << "en" << "3.456" << "" << "3.46";
    QTest::newRow("point") << "en" << "3.5" << "" << "3.5";
}

void TestPosPage::cartPriceShowsItsMessageAndTheCountedPrice()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, messageKey);
    QFETCH(QString, counted);
    start(language);
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1004");   // GREEN TEA, 3.25
    QTRY_VERIFY(item("cartLine_0"));
    auto *price = qobject_cast<QQuickItem *>(find(item("cartLine_0"), "linePrice"));
    QVERIFY(price);
    click(price);
    QTRY_VERIFY(price->hasActiveFocus());
    // Selects the old price, so that the first key replaces it instead of being added to it.
    QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : typed)
        QTest::keyClick(window_, c.toLatin1());
    // While the field has the focus its text is left alone, even when it is no number.
    QCOMPARE(price->property("text").toString(), typed);

    auto *message = qobject_cast<QQuickItem *>(find(item("cartLine_0"), "priceMessage"));
    QVERIFY(message);
    QCOMPARE(message->isVisible(), !messageKey.isEmpty());
    // The expected text is looked up by its id in the language that start() loaded, so the rows
    // need no translations of their own.
    if (!messageKey.isEmpty())
        QCOMPARE(message->property("text").toString(), qtTrId(messageKey.toUtf8().constData()));

    // Left: the field says what the line charges.
    item("searchField")->property("input").value<QQuickItem *>()->forceActiveFocus();
    QTRY_COMPARE(price->property("text").toString(), counted);
    // Both sides are brought to two decimals, so 3.456 and 3.46 count as the same charge.
    QCOMPARE(fixed2(pos.cart()[0].price), fixed2(counted.toDouble()));
    // With one unit in the line its total equals the price, but always with two decimals: "3.50"
    // where the field says "3.5".
    QCOMPARE(find(item("cartLine_0"), "lineTotal")->property("text").toString(), fixed2(counted.toDouble()));
    QVERIFY(!message->isVisible());
}

// 9,999,999,999 is more than 32 bits can hold (4,294,967,295 at most), so a narrower type anywhere
// on the way to the badge, the line or the totals would show another number.
void TestPosPage::stockAndUnitsShowSixtyFourBits()
{
    // As a sale edited to a quantity past 32 bits leaves it.
    {
        AppDatabase db(openFileConnection(dbPath_));
        ProductsCompanion set = productSet("BULK SALT", 9999999999LL);
        set.barcode = QString("2001");
        set.price = 1;
        db.insertProduct(set);
    }
    start();
    PosController &pos = registry().find<PosController>();
    QTRY_VERIFY(tileOf("BULK SALT"));
    QObject *badge = find(tileOf("BULK SALT"), "stockBadge");
    // The badge's number sits in one of its children, so the first child with a text is read.
    auto badgeText = [&] {
        for (QQuickItem *child : qobject_cast<QQuickItem *>(badge)->childItems()) {
            if (!child->property("text").toString().isEmpty())
                return child->property("text").toString();
        }
        return QString();
    };
    QCOMPARE(badgeText(), QString("9999999999"));
    QCOMPARE(badge->property("low").toBool(), false);

    pos.addProductByBarcode("2001");
    QTRY_VERIFY(item("cartLine_0"));
    // Written straight into the cart, since so many units cannot be tapped in. The totals do not
    // follow such a write by themselves, hence the call to recalculateTotals().
    pos.cart()[0].quantity = 9999999999LL;
    pos.recalculateTotals();
    QTRY_COMPARE(find(item("cartLine_0"), "lineUnits")->property("text").toString(), QString("9999999999"));
    QCOMPARE(item("unitsLine")->property("text").toString(), QString("1 Products (9999999999 Units)"));
}

void TestPosPage::fastSearchLogsNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("grid") << 1280;
    QTest::newRow("strip") << 800;
}

// Keys typed faster than the list makes its tiles: each search changes the rows under tiles
// still being made, and the log stays clean.
void TestPosPage::fastSearchLogsNothing()
{
    QFETCH(int, width);
    {
        AppDatabase db(openFileConnection(dbPath_));
        // One transaction for all 120 rows, which spares SQLite a commit for each.
        db.transaction([&] {
            for (int i = 0; i < 120; ++i) {
                // The number is padded to three digits, as in "ITEM 007". The barcodes from 5000
                // to 5119 stay clear of the seeded ones from 1001 to 1005.
                ProductsCompanion set = productSet(QString("ITEM %1").arg(i, 3, 10, QChar('0')), 5);
                set.barcode = QString::number(5000 + i);
                db.insertProduct(set);
            }
        });
    }
    startSized("en", width, 800);
    // From here on a warning that mentions DelegateModel fails the test, even if all the values
    // come out right. It is set after the start, so it covers the searches and the scrolling.
    QTest::failOnWarning(QRegularExpression("DelegateModel"));
    auto *input = item("searchField")->property("input").value<QQuickItem *>();
    input->forceActiveFocus();
    QTRY_VERIFY(input->hasActiveFocus());
    for (int round = 0; round < 20; ++round) {
        // At the pace of fast typing: the view makes tiles between the keys.
        QTest::keyClick(window_, 'q');
        // The two waits run through 0 to 4 and 0 to 6 ms. As 5 and 7 share no factor, no pair
        // comes twice in the 20 rounds, so the keys meet the view at different moments of its
        // work.
        QTest::qWait(round % 5);
        QTest::keyClick(window_, Qt::Key_Backspace);
        QTest::qWait(round % 7);
        // Scrolled down: tiles made past the first ones.
        if (round == 10) {
            QObject *view = item(width >= 1000 ? "productGrid" : "productStrip");
            // The grid scrolls down and the strip sideways, so the position to set differs.
            view->setProperty(width >= 1000 ? "contentY" : "contentX", 600);
        }
    }
    // With the search empty again, the grid holds all 125 products, 120 added here and 5 seeded.
    // The strip stops at 15 of them.
    QTRY_COMPARE(item(width >= 1000 ? "productGrid" : "productStrip")->property("count").toInt(), width >= 1000 ? 125 : 15);
}

// A tap on the switch must not keep the focus, or the amount typed next would go nowhere. Two taps
// try it in both directions and leave the sale as paid as it was.
void TestPosPage::cashFieldTakesTheKeysAfterTheSwitch()
{
    start();
    click(tileOf("GREEN TEA"));
    QTRY_VERIFY(item("cartLine_0"));
    click(item("cashButton"));
    QObject *cash = find(item("posPage"), "cashDialog");
    QTRY_VERIFY(cash->property("opened").toBool());
    QQuickItem *received = item("receivedField");
    QTRY_VERIFY(received->hasActiveFocus());
    for (int tap = 0; tap < 2; ++tap) {
        click(item("paidSwitch"));
        QTRY_VERIFY(received->hasActiveFocus());
    }
    QTest::keyClick(window_, '2');
    QTest::keyClick(window_, '0');
    QCOMPARE(received->property("text").toString(), QString("20"));
    // 3.25 - 20 = -16.75, which shows that both keys arrived in the field.
    QCOMPARE(item("differenceLine")->property("text").toString(), QString("to be returned : -16.75 Dhs"));
}

void TestPosPage::clientFieldShowsTheStartAfterAPick_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    const QString longName = "ATLAS GENERAL TRADING AND HOLDING COMPANY OF THE NORTH";
    QTest::newRow("en wide long") << "en" << 1280 << longName << true;
    QTest::newRow("en narrow long") << "en" << 800 << longName << true;
    QTest::newRow("ar narrow long") << "ar" << 800 << longName << true;
    QTest::newRow("en narrow short") << "en" << 800 << "ALICE" << false;
}

void TestPosPage::clientFieldShowsTheStartAfterAPick()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(QString, name);
    QFETCH(bool, cut);
    // Added before the start, so that the client is in the list when the sheet opens.
    AppDatabase(openFileConnection(dbPath_)).insertClient(clientSet("ATLAS GENERAL TRADING AND HOLDING COMPANY OF THE NORTH"));
    startSized(language, width, 600);
    pickClient(name);
    PosController &pos = registry().find<PosController>();
    QTRY_COMPARE(pos.clientNameField()->text(), name);

    // At once, with the focus nowhere near: the name from its first letter, an ellipsis at
    // its end when it does not fit; the text box's own (scrolled) text is not drawn.
    QQuickItem *field = item("clientField");
    auto *shown = qobject_cast<QQuickItem *>(find(field, "clientNameShown"));
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->property("text").toString(), name);
    // `truncated` is the label's own word on whether it had to elide, so the short name must
    // report false.
    QCOMPARE(shown->property("truncated").toBool(), cut);
    // The field still holds its text but paints it fully transparent, otherwise the two would be
    // drawn over each other.
    QCOMPARE(field->property("color").value<QColor>().alpha(), 0);
    const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
    const QRectF text = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
    QVERIFY(text.left() >= box.left() && text.right() <= box.right());
    if (cut)
        page_->screenshot(QString("pos_client_picked_%1_%2").arg(language).arg(width));
}

void TestPosPage::snackbarStaysClearOfTheTotals_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1280x800") << 1280 << 800;
    QTest::newRow("800x600") << 800 << 600;
    QTest::newRow("600x900") << 600 << 900;
}

void TestPosPage::snackbarStaysClearOfTheTotals()
{
    QFETCH(int, width);
    QFETCH(int, height);
    startSized("en", width, height);
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1004");
    QTRY_VERIFY(item("cartLine_0"));
    // A code that no product has brings the message up and leaves the cart as it was.
    pos.addProductByBarcode("no such code");
    // Searched from the window and not from the page, unlike the dialogs.
    QObject *bar = window_->findChild<QObject *>("snackbar");
    QVERIFY(bar);
    QTRY_VERIFY(bar->property("opened").toBool());
    // The bar is a popup, with no mapRectToScene() to call. Its own geometry is compared with the
    // scene areas of the items instead.
    const QRectF shown(bar->property("x").toReal(), bar->property("y").toReal(), bar->property("width").toReal(),
                       bar->property("height").toReal());
    QQuickItem *totals = item("posTotalsPanel");
    QVERIFY(totals);
    for (QQuickItem *clear : {totals, item("cashButton"), item("cardButton")}) {
        const QRectF area = clear->mapRectToScene(QRectF(0, 0, clear->width(), clear->height()));
        // Rectangles that just touch do not intersect, so the bar may stand edge to edge with the
        // totals.
        QVERIFY2(!shown.intersects(area), qPrintable(QString("%1 over %2").arg(clear->objectName())
                                                     .arg(QString::number(area.top()))));
    }
    // The cash button answers while the message is up.
    click(item("cashButton"));
    QTRY_VERIFY(find(item("posPage"), "cashDialog")->property("opened").toBool());
}

void TestPosPage::emptyInvoiceIsRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("card");
    QTest::newRow("wide cash") << 1280 << false;
    QTest::newRow("wide card") << 1280 << true;
    QTest::newRow("narrow cash") << 800 << false;
}

// Tries to pay with the invoice field cleared, in both layouts, then types a code and sells the
// same cart. The refusal must cost neither the cart nor a later sale.
void TestPosPage::emptyInvoiceIsRefused()
{
    QFETCH(int, width);
    QFETCH(bool, card);
    startSized("en", width, 800);
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1004");
    QTRY_VERIFY(item("cartLine_0"));
    page_->type("invoiceField", "");
    click(item(card ? "cardButton" : "cashButton"));

    const QString message = qtTrId("this_field_cannot_be_empty");
    QQuickItem *field = item("invoiceField");
    // The wide layout has an error label of its own. The narrow one says it in the placeholder,
    // which shows because the field is empty.
    if (width >= 1000) {
        QObject *label = find(field, "errorLabel");
        QTRY_VERIFY(label->property("visible").toBool());
        QCOMPARE(label->property("text").toString(), message);
    } else {
        QTRY_COMPARE(field->property("placeholderText").toString(), message);
    }
    QVERIFY(!find(item("posPage"), card ? "cardConfirmation" : "cashDialog")->property("visible").toBool());
    // Asked for all the same, nothing is stored.
    pos.confirmCardPayment();
    // The controller refuses by itself, not just the button: the call past the dialog leaves the
    // table empty and the unit in the cart.
    QCOMPARE(queryRows(dbPath_, "SELECT count(*) FROM sales"), QStringList{"0"});
    QCOMPARE(pos.cartUnits(), 1);

    // A code again: the message goes and the sale goes through.
    page_->type("invoiceField", "F-9/2026");
    QTRY_COMPARE(pos.invoiceError(), QString());
    click(item("cardButton"));
    confirm("cardConfirmation");
    // The sale is stored under the code as typed, not under one the page proposed.
    QTRY_COMPARE(queryRows(dbPath_, "SELECT invoice FROM sales"), QStringList{"F-9/2026"});
}

void TestPosPage::secondTapLeavesTheConfirmationOpen_data()
{
    QTest::addColumn<bool>("card");
    QTest::newRow("card button") << true;
    QTest::newRow("process payment") << false;
}

// A double tap on a button that opens a confirmation: the second tap lands when the dialog is on
// its way up, and must neither close it nor confirm it.
void TestPosPage::secondTapLeavesTheConfirmationOpen()
{
    QFETCH(bool, card);
    start();
    click(tileOf("GREEN TEA"));
    QTRY_VERIFY(item("cartLine_0"));
    QQuickItem *button = nullptr;
    if (card) {
        button = item("cardButton");
    } else {
        click(item("cashButton"));
        QObject *cash = find(item("posPage"), "cashDialog");
        QTRY_VERIFY(cash->property("opened").toBool());
        button = qobject_cast<QQuickItem *>(find(cash->property("footer").value<QObject *>(), "processPaymentButton"));
    }
    QVERIFY(button);
    // Taken once, before the first tap, so that the second goes to the very same spot whatever
    // lies over the button by then.
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // Two bare clicks with nothing waited for between them, as a quick finger would give.
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre);
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre);
    QObject *confirmation = find(item("posPage"), card ? "cardConfirmation" : "cashConfirmation");
    QTRY_VERIFY(confirmation->property("opened").toBool());
    QVERIFY(confirmation->property("visible").toBool());
    confirm(card ? "cardConfirmation" : "cashConfirmation");
    // One sale and not two: the second tap must not have stored another.
    QTRY_COMPARE(queryRows(dbPath_, "SELECT count(*) FROM sales"), QStringList{"1"});
}

void TestPosPage::narrowFieldsHoldTheirSharesAndHeadersStandOverCells_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("en 600") << "en" << 600;
    QTest::newRow("en 999") << "en" << 999;
    QTest::newRow("ar 800") << "ar" << 800;
}

// Measures the three fields before and after a very long client name is picked, then the compact
// headers against the cells below them.
void TestPosPage::narrowFieldsHoldTheirSharesAndHeadersStandOverCells()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    AppDatabase(openFileConnection(dbPath_)).insertClient(clientSet("ATLAS GENERAL TRADING AND HOLDING COMPANY OF THE NORTH"));
    startSized(language, width, 900);
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1004");
    QTRY_VERIFY(item("cartLine_0"));

    // Each field with its margins: 3, 4 and 4 elevenths of the band, before and after a pick.
    auto shares = [&] {
        QList<qreal> out;
        // The client's width is taken without its margins of 8 in all, so they are added back to
        // compare like with like.
        out << item("invoiceField")->width() << item("dateField")->width() << item("clientField")->width() + 8;
        return out;
    };
    auto inShares = [&] {
        const qreal band = item("invoiceField")->parentItem()->width();
        const QList<qreal> now = shares();
        const qreal elevenths[] = {3, 4, 4};
        for (int i = 0; i < 3; ++i) {
            // 8 pixels of the band are not shared out. In a band of 558 the other 550 make
            // elevenths of 50: 150, 200 and 200, the last being a client field of 192 with its
            // margins. One pixel is allowed for rounding.
            if (qAbs(now[i] - (band - 8) * elevenths[i] / 11) > 1)
                return false;
        }
        return true;
    };
    QTRY_VERIFY2(inShares(), qPrintable(QString("%1 %2 %3 of %4").arg(shares()[0]).arg(shares()[1]).arg(shares()[2])
                                          .arg(item("invoiceField")->parentItem()->width())));
    const QList<qreal> before = shares();
    pickClient("ATLAS GENERAL TRADING AND HOLDING COMPANY OF THE NORTH");
    QTRY_COMPARE(pos.clientNameField()->text(), QString("ATLAS GENERAL TRADING AND HOLDING COMPANY OF THE NORTH"));
    // Compared for equality, with no pixel allowed: the long name must not push any of the fields.
    QCOMPARE(shares(), before);

    // The compact headers over their cells' texts: the price's and the total's end where
    // the cells' do.
    auto *priceCell = qobject_cast<QQuickItem *>(find(item("cartLine_0"), "linePrice"));
    auto *totalCell = qobject_cast<QQuickItem *>(find(item("cartLine_0"), "lineTotal"));
    QVERIFY(priceCell && totalCell);
    const bool rtl = language == "ar";
    // The end of a text is its right edge in English and its left edge in Arabic.
    auto endOf = [rtl](QPair<qreal, qreal> span) { return rtl ? span.first : span.second; };
    // The price cell is an input and not a label, so its text's end is taken as the inner edge of
    // its padding on the reading side. The total's cell is a label and goes through textSpan().
    const qreal priceEnd = rtl ? priceCell->mapToScene(QPointF(priceCell->property("leftPadding").toReal(), 0)).x()
                               : priceCell->mapToScene(QPointF(priceCell->width() - priceCell->property("rightPadding").toReal(), 0)).x();
    const auto priceHeader = textSpan(item("priceHeader"));
    QVERIFY2(qAbs(endOf(priceHeader) - priceEnd) <= 2,
             qPrintable(QString("price header ends at %1, its cell's text at %2").arg(endOf(priceHeader)).arg(priceEnd)));
    const auto totalHeader = textSpan(item("totalHeader"));
    const auto totalText = textSpan(totalCell);
    QVERIFY2(qAbs(endOf(totalHeader) - endOf(totalText)) <= 2,
             qPrintable(QString("total header ends at %1, its cell's text at %2").arg(endOf(totalHeader)).arg(endOf(totalText))));
}

// One left-to-right language and two right-to-left ones.
void TestPosPage::totalsSpaceTheCurrency_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
    QTest::newRow("ur") << "ur";
}

void TestPosPage::totalsSpaceTheCurrency()
{
    QFETCH(QString, language);
    start(language);
    QQuickItem *row = item("totalLine");
    QVERIFY(row);
    QQuickItem *value = nullptr;
    QQuickItem *currency = nullptr;
    for (QQuickItem *child : row->childItems()) {
        // The cart is still empty here, so the amount is the label that says "0". A product in the
        // cart would make this search miss it.
        if (child->property("text").toString() == "0")
            value = child;
        if (child->objectName() == "totalCurrency")
            currency = child;
    }
    QVERIFY(value && currency);
    QCOMPARE(currency->property("text").toString(), QString("Dhs"));
    const auto amount = textSpan(value);
    const auto label = textSpan(currency);
    // A space's width between them, on the side the language reads on.
    const qreal gap = language == "en" ? label.first - amount.second : amount.first - label.second;
    QVERIFY2(gap >= 3 && gap <= 12, qPrintable(QString("%1 px between amount and currency").arg(gap)));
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

// Fills a cart of two lines and saves the page. The checks are few: the pictures are there to be
// looked at.
void TestPosPage::screenshots()
{
    // Decided before startSized(), so a skipped row does not build the application.
    if (QGuiApplication::platformName() == "offscreen")
        QSKIP("screenshots are taken under xvfb");
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    startSized(language, width, height);
    PosController &pos = registry().find<PosController>();
    pos.addProductByBarcode("1001");
    pos.addProductByBarcode("1001");
    pos.addProductByBarcode("1003");
    // The repeated code joins the first line, so the second line belongs to the other product, and
    // its presence means that the whole cart is drawn.
    QTRY_VERIFY(item("cartLine_1"));
    page_->screenshot(QString("pos_%1_%2").arg(language, width >= 1000 ? "wide" : "narrow"), 400);   // images fade in
}

QTEST_MAIN(TestPosPage)
#include "tst_pospage.moc"
