// The sales screens in a real window over a real database file: the table's breakpoint and a
// deletion through its dialog, the edit form's save back to the table, the invoice cards with
// their count while a search narrows them. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run)
// each screen is saved as a PNG, wide and narrow, in English and Arabic.
#include "app/core/languagecontroller.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "documents/documentsregistration.h"
#include "pos/posfeature.h"
#include "pos/saleeditcontroller.h"
#include "pos/saleinvoicescontroller.h"
#include "pos/salescontroller.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"
#include "tests/support/sqlitefile.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Runs each sales screen against a freshly seeded database and checks what the controllers report
// against what the scene shows. Qt Test calls init before every test function and every data row,
// so each starts from the same twelve sale lines on nine invoices. A test sizes the window, opens
// a route through page_, finds the controller in the registry, waits for its status to reach
// success, and only then reads items by object name. Loading and layout finish in the event loop,
// so first looks use the retrying QTRY macros and the plain checks follow them.
class TestSalesPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    // Destroys the harness after each data row; database_ and settings_ dangle from here until the
    // next init assigns them again.
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { registry().clear(); }

    void tableBreakpoint_data();
    void tableBreakpoint();
    void tableAt800_data();
    void tableAt800();
    void deleteThroughTheDialog();
    void editSavesBackToTheTable();
    void invoiceCountStaysWhileSearching();
    void screens_data();
    void screens();

private:
    QQuickItem *open(const QString &route, const QVariantMap &args, const QString &pageName)
    {
        // The argument order changes here: callers give the route's arguments second, while
        // PageTest takes the page name second.
        return page_->open(route, pageName, args);
    }
    QQuickItem *item(const QString &name) { return page_->sceneItem(name); }
    void click(QQuickItem *target) { page_->click(target); }
    void seed();
    // The text item under `root` that shows `text`.
    static QQuickItem *textItem(QQuickItem *root, const QString &text)
    {
        // A null root is accepted and simply yields null, which lets a caller retry until the item
        // appears.
        if (!root)
            return nullptr;
        // The type is matched by its class name because QQuickText is a private Qt class. The text
        // must be equal in full; an elided item still keeps its whole string in this property, so
        // it is found as well.
        if (root->inherits("QQuickText") && root->property("text").toString() == text)
            return root;
        // Depth first, parent before children: with several matches the first in child order wins.
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = textItem(child, text))
                return found;
        }
        return nullptr;
    }

    std::unique_ptr<PageTest> page_;
    // Borrowed, like settings_: page_ takes the owning pointer in init and these only point into
    // it.
    AppDatabase *database_ = nullptr;
    MemorySettings *settings_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestSalesPages::init()
{
    page_ = std::make_unique<PageTest>();
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"is_logged_in", "true"}, {"currency", "Dhs"}};
    // The file name is used again by deleteThroughTheDialog, which reads the same file by its
    // path.
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));
    insertDefaultRows(*database_, "owner@shop.test", "Owner", QString(64, 'a'));
    // The rows go in before the app root is built and the window shown, so the first page opened
    // already finds them.
    seed();

    page_->buildAppRoot();
    page_->offer<LanguageController>();
    page_->registerFeatures({registerShellFeature, registerDocumentsFeature, registerPosFeature});
    QVERIFY((window_ = page_->showWindow()));
}

void TestSalesPages::seed()
{
    AppDatabase &db = *database_;
    for (const char *name : {"ANA LÓPEZ", "KARIM BENALI"}) {
        ClientsCompanion c = clientSet(name);
        c.contact = QStringLiteral("+212 600 123 456");
        db.insertClient(c);
    }
    const struct { const char *name; double price; } products[] = {
        {"OLIVE OIL 1L", 9.9}, {"COUSCOUS 500G", 2.5}, {"GREEN TEA WITH FRESH MINT LEAVES 250G", 3.25}, {"SUGAR 1KG", 1.2},
    };
    // The sale lines below refer to these products as ids 2 to 5 in this order, so adding or
    // moving a product, or a change in the default rows, shifts what every line sells.
    for (const auto &p : products) {
        ProductsCompanion set = productSet(p.name, 40);
        set.price = p.price;
        db.insertProduct(set);
    }
    struct Line { qint64 product; qint64 qty; double price; qint64 paid; int invoice; int day; qint64 client; };
    // Dates rise with invoice numbers, so newest first runs from F-9 down to F-1. F-1 has two
    // lines, F-4 has three and the other seven have one each: twelve lines in all. Tests below
    // count on these totals, on the order and on the single price that differs from its product's,
    // 9.0 in F-4 against 9.9.
    const Line lines[] = {
        {2, 2, 9.9, 1, 1, 2, 1},  {3, 4, 2.5, 1, 1, 2, 1},   {4, 1, 3.25, 0, 2, 3, 2}, {5, 6, 1.2, 2, 3, 5, 3},
        {2, 1, 9.0, 1, 4, 8, 2},  {4, 3, 3.25, 1, 4, 8, 2},  {5, 2, 1.2, 1, 4, 8, 2},  {3, 10, 2.5, 0, 5, 9, 1},
        {2, 1, 9.9, 3, 6, 11, 3}, {4, 2, 3.25, 1, 7, 12, 1}, {3, 5, 2.5, 2, 8, 14, 2}, {5, 1, 1.2, 1, 9, 15, 1},
    };
    for (const Line &l : lines) {
        SalesCompanion s = saleSet(l.product, l.qty, QStringLiteral("F-%1/2026").arg(l.invoice));
        s.price = l.price;
        s.paid = l.paid;
        s.clientid = l.client;
        // Invoices 3, 6 and 9 go to user 1 and the others to user 2, so the lines of one invoice
        // share a user.
        s.user = qint64(l.invoice % 3 == 0 ? 1 : 2);
        s.date = at(2026, 3, l.day, 10);
        db.insertSale(s);
    }
}

void TestSalesPages::tableBreakpoint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The two rows sit on either side of the breakpoint: 600 still gives the narrow table, one
    // pixel more gives all ten columns.
    QTest::newRow("600 narrow") << 600 << 3;
    QTest::newRow("601 wide") << 601 << 10;
}

void TestSalesPages::tableBreakpoint()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    window_->resize(width, 800);
    QQuickItem *page = open("/saleview", {}, "salesPage");
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), width);
    auto *controller = registry().tryFind<SalesController>();
    QVERIFY(controller);
    QTRY_COMPARE(controller->status(), St::success);
    QTRY_COMPARE(controller->table()->columnCount(), columns);
    QCOMPARE(controller->rowCount(), 12);
    // Cells are named cell_row_column, both from 0. Ten of the twelve lines fit on a page, so row
    // 9 exists and row 10 must not.
    QTRY_VERIFY(item("cell_9_0"));
    QVERIFY(!item("cell_10_0"));
    QVERIFY(item("salesPdfButton")->isEnabled());
}

void TestSalesPages::tableAt800_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "ar", "ur", "fr"})
        QTest::newRow(language) << language;
}

// An 800 × 600 window: the invoice column shows whole codes of two-digit numbers, and the page's
// scroll bar, on the left in a right-to-left language, lies clear of the pager's arrows.
void TestSalesPages::tableAt800()
{
    QFETCH(QString, language);
    // Dated 16 March, a day after the last seeded line, so it lands in row 0. It has to be
    // inserted before the page opens and loads its rows.
    SalesCompanion tenth = saleSet(2, 1, QStringLiteral("F-10/2026"));
    tenth.price = 9.9;
    tenth.paid = qint64(1);
    tenth.date = at(2026, 3, 16, 10);
    database_->insertSale(tenth);
    settings_->values.insert("lang", language);
    // init set English, so a changed setting needs an explicit reload, done before the page is
    // built.
    registry().find<LanguageController>().loadLanguage();
    window_->resize(800, 600);
    QQuickItem *page = open("/saleview", {}, "salesPage");
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), 800);
    auto *c = registry().tryFind<SalesController>();
    QTRY_COMPARE(c->status(), St::success);
    QTRY_VERIFY(item("cell_9_0"));
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // Grabbing the window renders a frame, so text has its final size before it is measured.
    QVERIFY(!window_->grabWindow().isNull());

    // Every invoice code on the page is drawn whole (the newest line, F-10/2026, first).
    for (int row = 0; row < 10; ++row) {
        QQuickItem *cell = item(QStringLiteral("cell_%1_2").arg(row));
        QVERIFY(cell);
        const QString code = c->shownAt(row).invoice;
        if (row == 0)
            QCOMPARE(code, QString("F-10/2026"));
        QQuickItem *label = nullptr;
        QTRY_VERIFY((label = textItem(cell, code)));
        // The text property holds the full code even when it is drawn with an ellipsis; only
        // truncated tells the two apart.
        QVERIFY2(!label->property("truncated").toBool(),
                 qPrintable(QString("%1 in %2 px of a cell %3 wide (its text %4 wide)")
                                .arg(code).arg(label->width()).arg(cell->width())
                                .arg(label->property("contentWidth").toReal())));
    }

    // The page scrolls at 600 high; its bar and the pager's arrows do not meet.
    auto *bar = item("salesScrollBar");
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->width() > 0);
    // The bar and the buttons have different parents, so both are mapped to scene coordinates
    // before they are compared.
    const QRectF barBox = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    auto *flick = item("salesScroll");
    QVERIFY(flick);
    // Scrolls to the very end, where the pager comes into view; the floor of 0 covers content
    // shorter than the view. The grab that follows draws the new position before the buttons are
    // measured.
    flick->setProperty("contentY", qMax(0.0, flick->property("contentHeight").toReal() - flick->height()));
    QVERIFY(!window_->grabWindow().isNull());
    for (const char *arrow : {"previousPageButton", "nextPageButton"}) {
        QQuickItem *button = item(arrow);
        QVERIFY(button);
        const QRectF box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        // QRectF does not count a shared edge as an intersection, so boxes that just touch pass.
        QVERIFY2(!box.intersects(barBox),
                 qPrintable(QString("%1 at %2–%3, the scroll bar at %4–%5")
                                .arg(arrow).arg(box.left()).arg(box.right()).arg(barBox.left()).arg(barBox.right())));
    }
    page_->screenshot("saleview_800x600_" + language);
}

void TestSalesPages::deleteThroughTheDialog()
{
    window_->resize(1100, 800);
    open("/saleview", {}, "salesPage");
    auto *controller = registry().tryFind<SalesController>();
    QTRY_COMPARE(controller->status(), St::success);
    // Taken before the click, since row 0 holds another sale once the deletion is through.
    const qint64 newest = controller->shownIdAt(0);
    QTRY_VERIFY(item("cell_0_9"));
    // Column 9 is the last of the wide table and exists only above the breakpoint, hence the 1100
    // window.
    click(item("cell_0_9"));
    page_->confirm("deleteSaleDialog", item("salesPage"));
    QTRY_COMPARE(controller->rowCount(), 11);
    // Deleting clears the active flag and keeps the row. The query goes to the file itself, so it
    // proves the change was stored and not just dropped from the table.
    QCOMPARE(queryRows(page_->file("shop.tolvane"), QString("SELECT active FROM sales WHERE id = %1").arg(newest)),
             QStringList{"0"});
}

void TestSalesPages::editSavesBackToTheTable()
{
    window_->resize(1100, 800);
    open("/saleview", {}, "salesPage");
    auto *table = registry().tryFind<SalesController>();
    QTRY_COMPARE(table->status(), St::success);
    QTRY_VERIFY(item("cell_0_2"));
    // A click on the invoice cell opens the edit form for that line, here the newest: F-9, one
    // unit sold.
    click(item("cell_0_2"));
    QTRY_VERIFY(item("editSalePage"));
    auto *edit = registry().tryFind<EditSaleController>();
    QVERIFY(edit);
    edit->quantityField()->setText("4");
    click(item("saveSaleButton"));
    QTRY_VERIFY(!item("editSalePage"));
    // Saving must return to the table already open; a second table pushed on top would show up as
    // another route.
    QCOMPARE(registry().find<Router>().routeNames(), QStringList{"/saleview"});
    QTRY_COMPARE(table->status(), St::success);
    // The date is unchanged, so the edited line is still in row 0, now with 4 units instead of 1.
    QCOMPARE(table->rowAt(0).qty, qint64(4));
}

void TestSalesPages::invoiceCountStaysWhileSearching()
{
    window_->resize(1100, 800);
    open("/saleinvoice", {}, "saleInvoicesPage");
    auto *c = registry().tryFind<SaleInvoicesController>();
    QTRY_COMPARE(c->status(), St::success);
    QObject *count = find(item("saleInvoicesPage"), "invoiceCount");
    QCOMPARE(count->property("text").toString(), QString("9 Sales"));
    // Lower case on purpose: the search has to match F-4/2026 whatever the case, and it matches no
    // other invoice.
    c->filterSaleInvoices("f-4");
    QTRY_COMPARE(c->shownCount(), 1);
    // The label gives the total of nine, not the one card left by the filter.
    QCOMPARE(count->property("text").toString(), QString("9 Sales"));
    QTRY_VERIFY(item("saleInvoiceCard_0"));
    QVERIFY(!item("saleInvoiceCard_1"));
    // F-4 has lines of 1, 3 and 2 units.
    QCOMPARE(find(item("saleInvoiceCard_0"), "unitsLine")->property("text").toString(), QString("6 Units"));
    // 1 × 9.00 + 3 × 3.25 + 2 × 1.20 = 21.15, and 20% of that is 4.23. The sold price counts: with
    // the product's own 9.90 the subtotal would be 22.05.
    QCOMPARE(find(item("saleInvoiceCard_0"), "subtotalLine")->property("text").toString(),
             QString("Subtotal: 21.15 Dhs"));
    QCOMPARE(find(item("saleInvoiceCard_0"), "taxLine")->property("text").toString(), QString("Tax (20%): 4.23 Dhs"));
    click(item("addSaleButton"));
    // The till takes the place of the invoice list, so the list of routes holds nothing else.
    QTRY_COMPARE(registry().find<Router>().routeNames(), QStringList{"/pos"});
}

void TestSalesPages::screens_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    const struct { const char *route; const char *page; } pages[] = {
        {"/saleview", "salesPage"},
        {"/saleedit", "editSalePage"},
        {"/saleinvoice", "saleInvoicesPage"},
    };
    for (const auto &p : pages) {
        for (const char *language : {"en", "ar"}) {
            // 560 lies below the table's breakpoint and the other two above it, so both layouts
            // are drawn; three pages, two languages and three widths make 18 rows.
            for (int width : {1100, 800, 560})
                QTest::addRow("%s %d %s", p.route, width, language) << p.route << p.page << width << language;
        }
    }
}

void TestSalesPages::screens()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(int, width);
    QFETCH(QString, language);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);
    QVariantMap args;
    if (route == "/saleedit") {
        // A line sold under the product's price: the warning shows.
        Sale sale = database_->activeSales().at(4);
        // Position 4 is the fifth seeded line, olive oil sold at 9.0 while the product costs 9.9.
        // This depends on activeSales returning lines in the order they were inserted; another
        // line would have equal prices and priceDiffers would fail below.
        args.insert("sale", QVariant::fromValue<Sale>(sale));
        args.insert("roleid", QString("0"));
    }
    QQuickItem *page = open(route, args, pageName);
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), width);
    if (route == "/saleview") {
        auto *c = registry().tryFind<SalesController>();
        QTRY_COMPARE(c->status(), St::success);
        QTRY_VERIFY(item("cell_9_0"));
        // Every header title lies inside its own column, in every language and width.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QVERIFY(!window_->grabWindow().isNull());
        // Takes the count from the model, so the same loop serves the three narrow columns and the
        // ten wide ones.
        for (int column = 0; column < c->table()->columnCount(); ++column) {
            auto *header = item("header_" + QString::number(column));
            QVERIFY(header);
            auto *label = qobject_cast<QQuickItem *>(find(header, "headerLabel"));
            QVERIFY(label);
            const QRectF box = label->mapRectToItem(header, QRectF(0, 0, label->width(), label->height()));
            // Two conditions: the label's box lies inside the header, and its text inside the
            // label, since text can be wider than its item. Half a pixel is allowed for fractional
            // widths.
            QVERIFY2(box.left() >= 0 && box.right() <= header->width() + 0.5
                         && label->property("contentWidth").toReal() <= label->width() + 0.5,
                     qPrintable(QString("column %1: title %2 to %3 (its text %4 wide) in a header %5 wide")
                                    .arg(column).arg(box.left()).arg(box.right())
                                    .arg(label->property("contentWidth").toReal()).arg(header->width())));
        }
    }
    if (route == "/saleedit") {
        auto *c = registry().tryFind<EditSaleController>();
        // The sale's product is read off the UI thread.
        QTRY_COMPARE(c->status(), St::success);
        QVERIFY(c->priceDiffers());
        QTRY_VERIFY(item("priceWarning")->isVisible());
    }
    if (route == "/saleinvoice") {
        auto *c = registry().tryFind<SaleInvoicesController>();
        QTRY_COMPARE(c->status(), St::success);
        QTRY_VERIFY(item("saleInvoiceCard_2"));
        // Card 2's product name wraps onto two lines; its figures sit in the same columns as a
        // one-line card's and all of them inside the card.
        auto *wrapped = item("saleInvoiceCard_2");
        // Cards run newest first: card 0 is F-9 with SUGAR 1KG, card 2 is F-7 with the long green
        // tea name.
        auto *oneLine = item("saleInvoiceCard_0");
        auto cell = [](QQuickItem *card, int column) {
            return qobject_cast<QQuickItem *>(find(card, "line_0_" + QString::number(column)));
        };
        QTRY_COMPARE(cell(wrapped, 0)->property("lineCount").toInt(), 2);
        QCOMPARE(cell(oneLine, 0)->property("lineCount").toInt(), 1);
        // Rows are placed as the window draws its next frame: wait for that, then look.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QVERIFY(!window_->grabWindow().isNull());
        for (int column = 0; column < 4; ++column) {
            // Measured relative to its own card, so the two cards compare directly wherever they
            // stand on the page.
            auto box = [&](QQuickItem *card) {
                QQuickItem *c = cell(card, column);
                return c->mapRectToItem(card, QRectF(0, 0, c->width(), c->height()));
            };
            const QRectF there = box(wrapped), here = box(oneLine);
            QCOMPARE(there.left(), here.left());
            QCOMPARE(there.width(), here.width());
            QVERIFY2(there.left() >= 0 && there.right() <= wrapped->width(),
                     qPrintable(QString("column %1: %2 to %3 in a card %4 wide")
                                    .arg(column).arg(there.left()).arg(there.right()).arg(wrapped->width())));
        }
    }
    // mid(1) drops the leading slash, giving names such as saleview_1100_en, one for each data
    // row.
    page_->screenshot(route.mid(1) + "_" + QString::number(width) + "_" + language);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestSalesPages)
#include "tst_salespages.moc"
