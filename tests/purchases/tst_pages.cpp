// The purchase and contact pages in a real window over a real database file: what they show
// either side of their breakpoints, in English and in Arabic. With TOLVANE_SCREENSHOT_DIR set
// (under xvfb-run) each page is saved as a PNG.
#include "app/core/languagecontroller.h"
#include "app/core/moneytext.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "purchases/addpurchasecontroller.h"
#include "purchases/contactscontroller.h"
#include "purchases/purchasescontroller.h"
#include "purchases/purchasesfeature.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Drives the purchase and contact pages with clicks, keystrokes and popups, then compares item
// texts, controller state and stored rows with figures worked out from a small seeded shop. For
// each test row init builds a new application, database file and window; open then brings up a
// route's page, and the private helpers find a line's cells, type into them and pick from sheets.
// Rows, popups and layouts arrive through the event loop, so checks that depend on them poll with
// the QTRY_ macros. Order counts: a test sets language and window size first, then opens its page,
// then gives input.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, ahead of the first init, so the application-wide set-up is done
    // before a page or a window is built.
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    // QtTest runs this after each test row, a failed one too, so one row's pages and window do not
    // reach the next. The raw pointers below are not cleared: they hold nothing usable until init
    // sets them again.
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { registry().clear(); }

    void purchasesTableBreakpoint_data();
    void purchasesTableBreakpoint();
    void entryTotalsFollowTheLines();
    void savedRowIsShown_data();
    void savedRowIsShown();
    void totalsFollowEachKeystroke_data();
    void totalsFollowEachKeystroke();
    void commaCostIsRefusedByItsField();
    void commaKeepsTheTotals_data();
    void commaKeepsTheTotals();
    void zeroCostHasNoNaNMargin();
    void messagesGoWhenFieldsBecomeValid();
    void removeButtonOnScreen_data();
    void removeButtonOnScreen();
    void pages_data();
    void pages();

private:
    // Takes the arguments before the page name, the reverse of PageTest::open, and hands them over
    // in that one's order. Callers check the result with QVERIFY before they look for items in it.
    QQuickItem *open(const QString &route, const QVariantMap &args, const QString &pageName)
    {
        return page_->open(route, pageName, args);
    }
    void seed();

    // The named cell (quantityCell, costCell, marginCell, priceCell, lineTotal, productField,
    // removeLineButton) of line `line` of the add-purchase page.
    QQuickItem *lineItem(int line, const QString &name) const;
    QString lineText(int line, const QString &cell) const;
    // Keystrokes into a field (a form or number cell field): a click puts the cursor in it
    // unless it has the focus already, End moves it after the text; "\b" is a backspace.
    void typeKeys(QQuickItem *field, const QString &keys);
    // Until a popup's item has come to rest (its opening transition is over).
    static void waitUntilStill(QQuickItem *item);
    // A tap on a select field, then a tap on row `row` of the sheet it opens.
    void pickFromSheet(QQuickItem *field, int row);
    // A tap on the date field, then OK in the date picker: the picker's day, today.
    void pickToday(const QString &dateField);
    // The rows of the list table `tableName` on `page` whose cells are drawn inside the
    // table's view.
    static int shownRows(QObject *page, const QString &tableName);
    // The field's message under it, "" when none is shown.
    static QString messageOf(QObject *field);

    std::unique_ptr<PageTest> page_;
    // Borrowed, not owned: init gives the unique_ptrs of the settings and the database to
    // provide() and keeps these for direct access. They belong to the current test row only, as
    // the window does.
    AppDatabase *database_ = nullptr;
    MemorySettings *settings_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

// The order matters. The settings and the filled database are provided before buildAppRoot, so
// whatever the application reads as it starts is there already; the features are registered before
// the window is shown, and the tests open their routes after that.
void TestPages::init()
{
    page_ = std::make_unique<PageTest>();
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));
    // The default rows go in before seed's and take the first ids: this is why the seeded
    // providers, clients and products start at 2, and why the lists hold one provider and one
    // client more than seed inserts.
    insertDefaultRows(*database_, "owner@shop.test", "Owner", QString(64, 'a'));
    seed();

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerPurchasesFeature});
    QVERIFY((window_ = page_->showWindow()));
}

// The figures in the other tests are computed from these rows. Changing a count, an amount or the
// order of the inserts moves the ids, the expected list lengths and the totals of the movement
// pages.
void TestPages::seed()
{
    AppDatabase &db = *database_;
    for (const char *name : {"ACME TRADING", "NORTE SUMINISTROS", "LA HUERTA"}) {
        ProvidersCompanion p = providerSet(name);
        p.contact = QStringLiteral("+212 600 123 456");
        db.insertProvider(p);
    }
    for (const char *name : {"ANA LÓPEZ", "KARIM BENALI"}) {
        ClientsCompanion c = clientSet(name);
        c.contact = QStringLiteral("TEL 55 12 34");
        db.insertClient(c);
    }
    const QStringList products{"OLIVE OIL 1L", "COUSCOUS 500G", "GREEN TEA WITH FRESH MINT LEAVES 250G", "SUGAR 1KG"};
    // Ids 2 to 5, in list order. The price is 1.5 times the cost for each product (2 and 3, 3 and
    // 4.5, 4 and 6, 5 and 7.5), so a picked one has a margin of 50 percent.
    for (int i = 0; i < products.size(); ++i) {
        ProductsCompanion p = productSet(products.at(i));
        p.cost = 2.0 + i;
        p.price = 3.0 + i * 1.5;
        db.insertProduct(p);
    }
    // Writes one purchase row for ids given by the caller. The price is the cost plus 30 percent
    // in whole cents: a cost of 2.5 is stored with a price of 3.25.
    auto purchase = [&](qint64 product, qint64 provider, qint64 qty, double cost, const QString &invoice,
                        QDateTime date, qint64 paid) {
        PurchasesCompanion s = purchaseSet(product, qty, invoice);
        s.providerid = provider;
        s.cost = cost;
        s.price = round2(cost * 1.3);
        s.date = date;
        s.paid = paid;
        db.insert(s);
    };
    // The first two rows agree in invoice, provider, date and payment code, so they make one
    // invoice of two lines. With B-12 and C-3 that gives the three invoices the invoices page must
    // count. For provider 2 they add up to 3 × 2.5 + 1 × 4 = 11.50.
    purchase(2, 2, 3, 2.5, "A-77", at(2025, 3, 5), 1);
    purchase(4, 2, 1, 4, "A-77", at(2025, 3, 5), 1);
    purchase(3, 3, 12, 1.75, "B-12", at(2025, 4, 2), 0);
    purchase(5, 4, 6, 0.9, "C-3", at(2025, 4, 20), 2);
    // Seven sales to client 2, of 1 to 7 units at 3.5: 28 units, 98.00 in all, the figure expected
    // on the client's movements page. The remainders spread them over the four seeded products and
    // over payment codes 0 to 3.
    for (int i = 0; i < 7; ++i) {
        SalesCompanion s = saleSet(2 + i % 4, 1 + i, QStringLiteral("F-%1/2025").arg(i + 1));
        s.clientid = qint64(2);
        s.price = 3.5;
        s.paid = qint64(i % 4);
        s.date = at(2025, 5, 1 + i);
        db.insertSale(s);
    }
}

void TestPages::purchasesTableBreakpoint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    // The two widths sit on either side of the switch: 700 is the last narrow one, 701 the first
    // wide one. A comparison changed from "greater than" to "at least" would fail the first row.
    QTest::newRow("700 narrow") << 700 << false;
    QTest::newRow("701 wide") << 701 << true;
}

void TestPages::purchasesTableBreakpoint()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    window_->resize(width, 800);
    QQuickItem *page = open("/purview", {}, "purchasesPage");
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), width);
    // The page's own flag is awaited before the controller's column count, since the count follows
    // from it: nine columns when wide, four when narrow.
    QTRY_COMPARE(page->property("wide").toBool(), wide);
    auto *controller = registry().tryFind<PurchasesController>();
    QVERIFY(controller);
    QTRY_COMPARE(controller->table()->columnCount(), wide ? 9 : 4);
    // The rows come from the database's thread: the width can be settled before they land.
    QTRY_COMPARE(controller->rowCount(), 4);
    // The model can hold its rows before the view has built any cell, so the first cell is looked
    // for separately. A filled model behind an empty table would fail here.
    QTRY_VERIFY(find(window_->contentItem(), "cell_0_0"));
}

// Works on the controller's fields without keystrokes, to show that the button and the line total
// listen to the controller itself, not only to typing.
void TestPages::entryTotalsFollowTheLines()
{
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    QObject *total = find(page, "saveTotal");
    QVERIFY(total);
    QCOMPARE(total->property("text").toString(), QString("Total: 0.00"));
    auto *c = registry().tryFind<AddPurchaseController>();
    c->lines()->line(0)->quantity->setText("3");
    c->lines()->line(0)->cost->setText("2.5");
    // Setting a field's text does not stand in for the page's handler, so it is called by hand.
    // One call after both texts is enough, because the total is taken from quantity and cost
    // together: 3 × 2.5 = 7.50, then 4 × 2.5 = 10.00.
    c->onCostChanged(0, "2.5");
    QTRY_COMPARE(total->property("text").toString(), QString("Total: 7.50"));
    c->lines()->line(0)->quantity->setText("4");
    c->onQuantityChanged(0, "4");
    QTRY_COMPARE(total->property("text").toString(), QString("Total: 10.00"));
    QTRY_COMPARE(find(page, "lineTotal")->property("text").toString(), QString("10.00"));
}

// Looks for the cell inside its own line's item, because the same cell names occur in every line.
// Gives null when the line or the cell is not there, which lets callers poll for a line that is
// still being added.
QQuickItem *TestPages::lineItem(int line, const QString &name) const
{
    QObject *row = find(window_->contentItem(), QStringLiteral("line_%1").arg(line));
    return row ? qobject_cast<QQuickItem *>(find(row, name)) : nullptr;
}

QString TestPages::lineText(int line, const QString &cell) const
{
    QQuickItem *item = lineItem(line, cell);
    // A missing cell gives a text such as "<no costCell 1>" rather than an empty one. A comparison
    // then fails with the cell's name in its output, and a missing cell cannot pass for an empty
    // one.
    return item ? item->property("text").toString() : QStringLiteral("<no %1 %2>").arg(cell).arg(line);
}

// Returns nothing because QVERIFY leaves a function with a bare return; the same holds for the
// other helpers that check as they go.
void TestPages::typeKeys(QQuickItem *field, const QString &keys)
{
    QVERIFY(field);
    auto *input = field->property("input").value<QQuickItem *>();
    QVERIFY(input);
    // Click and End happen only when the field gains the focus. Calls that follow one another on
    // the same cell therefore continue the text where the last one stopped, as the tests that send
    // one key at a time need.
    if (!input->hasActiveFocus()) {
        page_->click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(window_, Qt::Key_End);
    }
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(window_, Qt::Key_Backspace);
        else
            QTest::keyClick(window_, c.toLatin1());
    }
}

void TestPages::waitUntilStill(QQuickItem *item)
{
    // No real item is expected at this start value, so the first look only records a position. The
    // wait ends when two looks in a row find the item at the same place in the scene.
    QPointF at(-1, -1);
    QTRY_VERIFY([&] {
        const QPointF now = item->mapToScene(QPointF(0, 0));
        const bool still = now == at;
        at = now;
        return still;
    }());
}

// Waits in turn for the sheet, for the row's item, for the end of the movement and for the sheet's
// removal. A tap during the opening could miss the row, and one sent before the sheet is gone
// could land on it instead of the page.
void TestPages::pickFromSheet(QQuickItem *field, int row)
{
    QVERIFY(field);
    page_->click(field);
    QQuickItem *rows = nullptr;
    // The assignment is part of the polled expression, so the sheet is looked up again at each try
    // until it exists and is visible.
    QTRY_VERIFY((rows = page_->sceneItem("pickerRows")) && rows->isVisible());
    QQuickItem *entry = nullptr;
    // The view's itemAtIndex gives null for a row whose item has not been created, so a successful
    // call is not enough: the item itself and its visibility are tested too. It is called by name,
    // which needs no header of the view's class.
    QTRY_VERIFY(QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, row))
                && entry && entry->isVisible());
    waitUntilStill(entry);   // the sheet has risen
    page_->click(entry);
    QTRY_VERIFY(!page_->sceneItem("pickerRows"));
}

void TestPages::pickToday(const QString &dateField)
{
    auto *field = qobject_cast<QQuickItem *>(page_->item(dateField));
    QVERIFY(field);
    // The tap goes to the input inside the field, not to the field as a whole, and the picker is
    // left on the day it opens with.
    page_->click(field->property("input").value<QQuickItem *>());
    QQuickItem *ok = nullptr;
    QTRY_VERIFY((ok = page_->sceneItem("datePickerOk")) && ok->isVisible());
    waitUntilStill(ok);
    page_->click(ok);
    QTRY_VERIFY(!ok->isVisible());
}

int TestPages::shownRows(QObject *page, const QString &tableName)
{
    QObject *table = find(page, tableName);
    auto *view = table ? table->property("tableView").value<QQuickItem *>() : nullptr;
    auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    // No table, no view or no content gives -1, which no expected count equals, so a renamed item
    // is told apart from an empty table.
    if (!content)
        return -1;
    // A row has several cells, so row numbers are gathered in a set and each row counts once, as
    // soon as one of its cells is inside the view.
    QSet<int> rows;
    for (QQuickItem *cell : content->childItems()) {
        // Cells are named cell_<row>_<column>; anything else among the content's children, and a
        // cell that is there but hidden, is passed over.
        const QStringList name = cell->objectName().split('_');
        if (name.size() != 3 || name.at(0) != "cell" || !cell->isVisible())
            continue;
        // Measured in the view's coordinates, so scrolling is taken into account. A cell cut off
        // at the top or bottom does not count; the half pixel leaves room for fractional heights.
        // Only the vertical position is tested.
        const QRectF box = cell->mapRectToItem(view, QRectF(0, 0, cell->width(), cell->height()));
        if (box.top() >= 0 && box.bottom() <= view->height() + 0.5)
            rows.insert(name.at(1).toInt());
    }
    return int(rows.size());
}

QString TestPages::messageOf(QObject *field)
{
    // The label may keep its text while hidden, so visibility decides: a hidden label means no
    // message, whatever it holds.
    QObject *label = find(field, "errorLabel");
    if (!label || !label->property("visible").toBool())
        return {};
    return label->property("text").toString();
}

void TestPages::savedRowIsShown_data()
{
    QTest::addColumn<QString>("listRoute");
    QTest::addColumn<QString>("listPage");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("addButton");
    QTest::addColumn<QString>("formPage");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("range");

    // The counts before the save are the four seeded purchases, three seeded providers with the
    // default one, and two seeded clients with the default one. Each range is that count plus the
    // saved row.
    QTest::newRow("purchase") << "/purview" << "purchasesPage" << "purchasesTable" << "addPurchaseButton"
                              << "addPurchasePage" << 4 << "1–5 of 5";
    QTest::newRow("provider") << "/providerview" << "providersPage" << "contactsTable" << "floatingAddButton"
                              << "addProviderPage" << 4 << "1–5 of 5";
    QTest::newRow("client") << "/clientview" << "clientsPage" << "contactsTable" << "floatingAddButton"
                            << "addClientPage" << 3 << "1–4 of 4";
}

// Save through the form, back on the list: the new row is drawn with the others, not only
// counted in the footer.
void TestPages::savedRowIsShown()
{
    QFETCH(QString, listRoute);
    QFETCH(QString, listPage);
    QFETCH(QString, tableName);
    QFETCH(QString, addButton);
    QFETCH(QString, formPage);
    QFETCH(int, before);
    QFETCH(QString, range);

    QQuickItem *list = open(listRoute, {}, listPage);
    QVERIFY(list);
    // Waiting for the old rows first shows that the list was complete before the save, so the one
    // extra row found afterwards can only be the new one.
    QTRY_COMPARE(shownRows(list, tableName), before);
    page_->click(addButton);
    QQuickItem *form = page_->currentPage(formPage);
    QVERIFY(form);

    if (formPage == "addPurchasePage") {
        pickToday("dateField");
        typeKeys(qobject_cast<QQuickItem *>(find(form, "invoiceField")), "A-90");
        pickFromSheet(qobject_cast<QQuickItem *>(find(form, "providerField")), 0);
        pickFromSheet(lineItem(0, "productField"), 0);   // with its cost and price
        // Quantity is the one amount left to type: the product's pick has filled the others, so a
        // pick that did not fill them would have the save refused.
        typeKeys(lineItem(0, "quantityCell"), "2");
        page_->click("savePurchaseButton", form);
    } else {
        typeKeys(qobject_cast<QQuickItem *>(find(form, "nameField")), "Zoe Market");
        typeKeys(qobject_cast<QQuickItem *>(find(form, "contactField")), "555 0101");
        page_->click("saveContactButton", form);
    }

    // The list is fetched again after the save, since the form took its place meanwhile and the
    // earlier pointer need not be the page now shown.
    list = page_->currentPage(listPage);
    QVERIFY(list);
    QObject *table = find(list, tableName);
    QVERIFY(table);
    // Footer and drawn rows are checked apart: the footer follows the model's count, while
    // shownRows looks at what the view has laid out.
    QTRY_COMPARE(find(table, "rangeLabel")->property("text").toString(), range);
    QTRY_COMPARE(shownRows(list, tableName), before + 1);
    page_->screenshot(listRoute.mid(1) + "_after_save");
}

void TestPages::totalsFollowEachKeystroke_data()
{
    // "line:cell:keys" or "add"; after every keystroke (and every add) the line totals and the
    // button's total, joined by "|".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");

    // Without a quantity the cost's four keystrokes all leave 0.00; the quantity's single one
    // brings 2 × 0.75 = 1.50. Five keystrokes, so five expected texts.
    QTest::newRow("cost 0.75, then quantity 2")
        << QStringList{"0:costCell:0.75", "0:quantityCell:2"}
        << QStringList{"0.00|Total: 0.00", "0.00|Total: 0.00", "0.00|Total: 0.00", "0.00|Total: 0.00",
                       "1.50|Total: 1.50"};
    // "2." counts as 2 while the decimals are still to come, so the total stays at 6.00 until the
    // 5 makes it 7.50. The added line joins the text at once with 0.00 and changes the button only
    // when its cost arrives: 7.50 + 4.00 = 11.50.
    QTest::newRow("3 × 2.5 and 1 × 4")
        << QStringList{"0:quantityCell:3", "0:costCell:2.5", "add", "1:quantityCell:1", "1:costCell:4"}
        << QStringList{"0.00|Total: 0.00", "6.00|Total: 6.00", "6.00|Total: 6.00", "7.50|Total: 7.50",
                       "7.50|0.00|Total: 7.50", "7.50|0.00|Total: 7.50", "7.50|4.00|Total: 11.50"};
    // The backspace turns 12 into 1 again, so the total must fall from 48.00 to 4.00 and not keep
    // its highest figure.
    QTest::newRow("quantity corrected")
        << QStringList{"0:costCell:4", "0:quantityCell:12", "0:quantityCell:\b"}
        << QStringList{"0.00|Total: 0.00", "4.00|Total: 4.00", "48.00|Total: 48.00", "4.00|Total: 4.00"};
}

void TestPages::totalsFollowEachKeystroke()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    QObject *button = find(page, "saveTotal");
    QVERIFY(button);
    // Counts lines from 0 until one is not found, so an added line enters the joined text by
    // itself. Two lines give "7.50|4.00|Total: 11.50".
    const auto totals = [&] {
        QStringList out;
        for (int line = 0; find(page, QStringLiteral("line_%1").arg(line)); ++line)
            out << lineText(line, "lineTotal");
        out << button->property("text").toString();
        return out.join('|');
    };
    int next = 0;
    for (const QString &step : steps) {
        if (step == "add") {
            page_->click("addLineButton", page);
            // Taken out before the comparison because QTRY_COMPARE evaluates its arguments again
            // at each try: with next++ inside it, a slow update would use up several expected
            // texts. Past the end, value() gives an empty text, which fails the comparison instead
            // of reading outside the list.
            const QString expected = shown.value(next++);
            QTRY_COMPARE(totals(), expected);
            continue;
        }
        const QStringList parts = step.split(':');
        const int line = parts.at(0).toInt();
        for (const QChar key : parts.at(2)) {
            typeKeys(lineItem(line, parts.at(1)), QString(key));
            const QString expected = shown.value(next++);
            QTRY_COMPARE(totals(), expected);
        }
    }
    // Catches a data row with more expected texts than keystrokes, whose last ones would otherwise
    // go unchecked.
    QCOMPARE(next, shown.size());
}

// A cost typed with a comma: while it is typed the other cells keep their texts, the totals
// their last figures and the cost cell shows its message; the save is refused by that message,
// and the form keeps everything typed.
void TestPages::commaCostIsRefusedByItsField()
{
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    auto *c = registry().tryFind<AddPurchaseController>();
    QVERIFY(c);
    pickToday("dateField");
    typeKeys(qobject_cast<QQuickItem *>(find(page, "invoiceField")), "A-91");
    pickFromSheet(qobject_cast<QQuickItem *>(find(page, "providerField")), 0);
    pickFromSheet(lineItem(0, "productField"), 0);
    typeKeys(lineItem(0, "quantityCell"), "2");
    // The picked product's cost and margin go.
    typeKeys(lineItem(0, "costCell"), QString(10, QLatin1Char('\b')));
    // Ten backspaces are more than either text is long ("50.00" has five characters); the surplus
    // ones do nothing in an empty field.
    typeKeys(lineItem(0, "marginCell"), QString(10, QLatin1Char('\b')));

    // Price, margin, line total, button and the cost's message, in that order. With the margin
    // emptied, a cost of 3 gives a price of 3.00 and a margin of 0.00, and two units make 6.00;
    // the comma and the 5 change only the message.
    const QStringList afterEachKey{
        "3.00|0.00|6.00|Total: 6.00|",                 // 3
        "3.00|0.00|6.00|Total: 6.00|Invalid number",   // 3,
        "3.00|0.00|6.00|Total: 6.00|Invalid number",   // 3,5
    };
    const QString keys = "3,5";
    for (int i = 0; i < keys.size(); ++i) {
        typeKeys(lineItem(0, "costCell"), QString(keys.at(i)));
        QTRY_COMPARE(QStringList({lineText(0, "priceCell"), lineText(0, "marginCell"), lineText(0, "lineTotal"),
                                  find(page, "saveTotal")->property("text").toString(),
                                  messageOf(lineItem(0, "costCell"))})
                         .join('|'),
                     afterEachKey.at(i));
    }

    page_->click("savePurchaseButton", page);
    QTRY_COMPARE(messageOf(lineItem(0, "costCell")), QString("Invalid number"));
    QCOMPARE(messageOf(lineItem(0, "quantityCell")), QString());
    QCOMPARE(messageOf(lineItem(0, "priceCell")), QString());
    // The refusal is told by the cell alone: no snackbar appears, the form stays open, and the
    // database still has its four seeded purchases.
    QCOMPARE(page_->snackbars().count(), 0);
    QVERIFY(page_->currentPage("addPurchasePage"));
    QCOMPARE(database_->activePurchases().size(), size_t(4));
    QCOMPARE(lineText(0, "costCell"), QString("3,5"));
    QCOMPARE(lineText(0, "quantityCell"), QString("2"));
    QCOMPARE(c->invoiceField()->text(), QString("A-91"));
    QVERIFY(!c->providerIdField()->text().isEmpty());

    // Mended, the cell's message goes and the purchase is written.
    typeKeys(lineItem(0, "costCell"), "\b\b.5");
    QTRY_COMPARE(messageOf(lineItem(0, "costCell")), QString());
    // Two backspaces take "3,5" back to "3" and ".5" makes it 3.5, so two units cost 7.00. The
    // save that follows adds the fifth purchase.
    QTRY_COMPARE(lineText(0, "lineTotal"), QString("7.00"));
    page_->click("savePurchaseButton", page);
    QVERIFY(page_->currentPage("purchasesPage"));
    QCOMPARE(database_->activePurchases().size(), size_t(5));
}

void TestPages::commaKeepsTheTotals_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("totals");   // line 0, line 1 and the button while "3,5" is in the cell
    // Only quantity and cost enter a total. The 3 typed before the comma gives 3 × 4 = 12.00 as a
    // quantity and 2 × 3 = 6.00 as a cost, while in the margin or price cell it leaves 2 × 4 =
    // 8.00. The second line's 1.50 is added each time.
    QTest::newRow("quantity") << "quantityCell" << "12.00|1.50|Total: 13.50";
    QTest::newRow("cost") << "costCell" << "6.00|1.50|Total: 7.50";
    QTest::newRow("margin") << "marginCell" << "8.00|1.50|Total: 9.50";
    QTest::newRow("price") << "priceCell" << "8.00|1.50|Total: 9.50";
}

// "3,5" typed into a cell of the first of two lines (2 × 4 and 1 × 1.5): the line total and the
// button keep the last figures that could be computed (with the "3" typed before the comma),
// and the cell shows its message until it holds a number again.
void TestPages::commaKeepsTheTotals()
{
    QFETCH(QString, cell);
    QFETCH(QString, totals);
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    typeKeys(lineItem(0, "quantityCell"), "2");
    typeKeys(lineItem(0, "costCell"), "4");
    page_->click("addLineButton", page);
    QTRY_VERIFY(lineItem(1, "quantityCell"));
    typeKeys(lineItem(1, "quantityCell"), "1");
    typeKeys(lineItem(1, "costCell"), "1.5");
    const auto shown = [&] {
        return QStringList({lineText(0, "lineTotal"), lineText(1, "lineTotal"),
                            find(page, "saveTotal")->property("text").toString()})
            .join('|');
    };
    // Reaching the starting totals first ensures that a later figure comes from the cell under
    // test and not from a late update of the set-up.
    QTRY_COMPARE(shown(), QString("8.00|1.50|Total: 9.50"));

    typeKeys(lineItem(0, cell), QString(10, QLatin1Char('\b')) + "3,5");
    QTRY_COMPARE(messageOf(lineItem(0, cell)), QString("Invalid number"));
    QCOMPARE(lineText(0, cell), QString("3,5"));
    QTRY_COMPARE(shown(), totals);
    // The message belongs to one cell: a comma in the cost must not mark the price or margin that
    // would be computed from it.
    for (const char *other : {"quantityCell", "costCell", "marginCell", "priceCell"}) {
        if (other != cell)
            QCOMPARE(messageOf(lineItem(0, other)), QString());
    }
    if (cell == "costCell")
        page_->screenshot("puradd_comma_in_cost");

    // "3" again: the message goes, and the totals are those of the 3.
    typeKeys(lineItem(0, cell), "\b\b");
    // Going back to "3" leaves the totals alone because they already were those of the 3; only the
    // message changes.
    QTRY_COMPARE(messageOf(lineItem(0, cell)), QString());
    QCOMPARE(lineText(0, cell), QString("3"));
    QTRY_COMPARE(shown(), totals);
}

// A product whose cost is 0: picked, then with a new price and a new cost, its margin cell shows
// a figure, never the text of a division by zero, and the line can be saved.
void TestPages::zeroCostHasNoNaNMargin()
{
    ProductsCompanion free = productSet("FREE SAMPLE");
    free.cost = 0.0;
    free.price = 2.0;
    // Inserted after the application has started but before the page opens, so it is among the
    // products the page loads.
    database_->insertProduct(free);
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    auto *c = registry().tryFind<AddPurchaseController>();
    QVERIFY(c);
    int row = -1;
    // The products come from the database, so the list is searched again at each try. The index
    // found is used as the sheet's row, which relies on the sheet listing the items in this same
    // order.
    QTRY_VERIFY([&] {
        const QVariantList items = c->productItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).toMap().value("name").toString() == "FREE SAMPLE")
                row = i;
        }
        return row >= 0;
    }());
    pickFromSheet(lineItem(0, "productField"), row);
    // The cost's arrival shows that the pick has been answered; the price and margin after it are
    // read without waiting.
    QTRY_COMPARE(lineText(0, "costCell"), QString("0.00"));
    // Asks for exactly "0.00", so "nan" and "inf" are refused, and an empty cell as well. The
    // step's name goes into the failure text because the check runs three times.
    const auto noNaN = [&](const QString &step) {
        const QString margin = lineText(0, "marginCell");
        QVERIFY2(margin == "0.00", qPrintable(step + ": " + margin));
        QCOMPARE(messageOf(lineItem(0, "marginCell")), QString());
    };
    QCOMPARE(lineText(0, "priceCell"), QString("2.00"));
    noNaN("picked");
    typeKeys(lineItem(0, "priceCell"), QString(10, QLatin1Char('\b')) + "5");
    QTRY_COMPARE(lineText(0, "priceCell"), QString("5"));
    noNaN("price 5");
    typeKeys(lineItem(0, "costCell"), QString(10, QLatin1Char('\b')) + "0");
    QTRY_COMPARE(lineText(0, "costCell"), QString("0"));
    noNaN("cost 0");

    pickToday("dateField");
    typeKeys(qobject_cast<QQuickItem *>(find(page, "invoiceField")), "A-93");
    pickFromSheet(qobject_cast<QQuickItem *>(find(page, "providerField")), 0);
    typeKeys(lineItem(0, "quantityCell"), "4");
    page_->click("savePurchaseButton", page);
    QVERIFY(page_->currentPage("purchasesPage"));
    QCOMPARE(database_->activePurchases().size(), size_t(5));
}

// Every message shown by a refused save goes as soon as its field holds a valid value, however
// the value came: picked from a sheet or a date picker, filled by a product's pick, typed.
void TestPages::messagesGoWhenFieldsBecomeValid()
{
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    // Saving an untouched form brings out the messages that the rest of the test makes disappear
    // one after another.
    page_->click("savePurchaseButton", page);
    QObject *provider = find(page, "providerError");
    QVERIFY(provider);
    QTRY_VERIFY(provider->property("visible").toBool());
    QCOMPARE(provider->property("text").toString(), QString("This field cannot be empty"));
    // Looked up inside the first line, as the message belongs to a line and not to the page.
    QObject *product = find(find(page, "line_0"), "productError");
    QVERIFY(product);
    QVERIFY(product->property("visible").toBool());
    QCOMPARE(messageOf(find(page, "dateField")), QString("This field cannot be empty"));
    for (const char *cell : {"quantityCell", "costCell", "priceCell"})
        QCOMPARE(messageOf(lineItem(0, cell)), QString("This field cannot be empty"));

    pickFromSheet(qobject_cast<QQuickItem *>(find(page, "providerField")), 1);
    QTRY_VERIFY(!provider->property("visible").toBool());
    pickToday("dateField");
    QTRY_COMPARE(messageOf(find(page, "dateField")), QString());
    // The product brings its cost and price.
    pickFromSheet(lineItem(0, "productField"), 0);
    QTRY_VERIFY(!product->property("visible").toBool());
    QTRY_COMPARE(messageOf(lineItem(0, "costCell")), QString());
    QCOMPARE(messageOf(lineItem(0, "priceCell")), QString());
    // The pick brings no quantity, so that message has to stay: it shows that messages go field by
    // field and are not all wiped by one change.
    QCOMPARE(messageOf(lineItem(0, "quantityCell")), QString("This field cannot be empty"));
    typeKeys(lineItem(0, "quantityCell"), "3");
    QTRY_COMPARE(messageOf(lineItem(0, "quantityCell")), QString());
    QCOMPARE(messageOf(find(page, "invoiceField")), QString("This field cannot be empty"));
    typeKeys(qobject_cast<QQuickItem *>(find(page, "invoiceField")), "A-92");
    QTRY_COMPARE(messageOf(find(page, "invoiceField")), QString());
}

void TestPages::removeButtonOnScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

// At 800 px the lines table fits the window: each line's remove button is on screen and a tap
// on it removes the line.
void TestPages::removeButtonOnScreen()
{
    QFETCH(QString, language);
    settings_->values.insert("lang", language);
    // The language is written to the settings and loaded before the page is opened, so the page is
    // built in it.
    registry().find<LanguageController>().loadLanguage();
    window_->resize(800, 600);
    QQuickItem *page = open("/puradd", {}, "addPurchasePage");
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), 800);
    page_->click("addLineButton", page);
    QTRY_VERIFY(find(page, "line_1"));
    auto *c = registry().tryFind<AddPurchaseController>();
    QTRY_COMPARE(c->lines()->count(), 2);
    for (int line = 0; line < 2; ++line) {
        QQuickItem *remove = lineItem(line, "removeLineButton");
        QVERIFY(remove);
        // The layouts settle at the next polish after the window's resize and the new line.
        const auto box = [remove] { return remove->mapRectToScene(QRectF(0, 0, remove->width(), remove->height())); };
        // box is a function so that each try measures the button anew; a rectangle stored once
        // would be compared unchanged until the time ran out. Both edges are tested, since the two
        // languages need not put the button on the same side.
        QTRY_VERIFY2(box().left() >= 0 && box().right() <= 800,
                     qPrintable(QStringLiteral("line %1 at %2–%3").arg(line).arg(box().left()).arg(box().right())));
    }
    page_->screenshot("puradd_800x600_" + language);
    page_->click(lineItem(1, "removeLineButton"));
    QTRY_COMPARE(c->lines()->count(), 1);
}

void TestPages::pages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    // Each page's narrow width lies on the small side of its layout switch; the purchases table
    // takes 700, its last narrow width, the others 560.
    const struct
    {
        const char *route;
        const char *page;
        int wide;
        int narrow;
    } pages[] = {
        {"/puradd", "addPurchasePage", 1100, 560},
        {"/purview", "purchasesPage", 1100, 700},
        {"/puredit", "editPurchasePage", 1100, 560},
        {"/purinvoice", "purchaseInvoicesPage", 1100, 560},
        {"/clientview", "clientsPage", 1100, 560},
        {"/clientadd", "addClientPage", 1100, 560},
        {"/clientedit", "editClientPage", 1100, 560},
        {"/clientMovement", "clientMovementsPage", 1100, 560},
        {"/providerview", "providersPage", 1100, 560},
        {"/provideradd", "addProviderPage", 1100, 560},
        {"/provideredit", "editProviderPage", 1100, 560},
        {"/providerMovement", "providerMovementsPage", 1100, 560},
    };
    // Twelve pages in two languages at two widths make 48 rows, with names such as "/puradd 1100
    // en" that can be given on the command line to run one alone.
    for (const auto &p : pages) {
        for (const char *language : {"en", "ar"}) {
            for (int width : {p.wide, p.narrow}) {
                QTest::addRow("%s %d %s", p.route, width, language) << p.route << p.page << width << language;
            }
        }
    }
}

void TestPages::pages()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(int, width);
    QFETCH(QString, language);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);

    // Edit and movement pages are about one record and get it as an argument, read from the
    // database so that it carries its real id. The other routes open with an empty map.
    QVariantMap args;
    if (route == "/puredit")
        args.insert("purchase", QVariant::fromValue<Purchase>(database_->activePurchases().front()));
    if (route == "/clientedit" || route == "/clientMovement")
        args.insert("client", QVariant::fromValue<Client>(*database_->findClientByName("ANA LÓPEZ")));
    if (route == "/provideredit" || route == "/providerMovement")
        args.insert("provider", QVariant::fromValue<Provider>(*database_->findProviderByName("ACME TRADING")));
    QQuickItem *page = open(route, args, pageName);
    QVERIFY(page);
    QTRY_COMPARE(int(page->width()), width);

    if (route == "/puradd") {
        // An invoice of three lines, one of them a long name.
        auto *c = registry().tryFind<AddPurchaseController>();
        c->invoiceField()->setText("A-78");
        c->dateField()->setText("05-03-2025");
        c->providerIdField()->setText("2");
        c->providerNameField()->setText("ACME TRADING");
        // The page opens with one line, so two more make the three that the loop fills.
        c->addLine();
        c->addLine();
        for (int i = 0; i < 3; ++i) {
            auto *l = c->lines()->line(i);
            // Products 2, 3 and 4; the last is the mint tea with the long name. Ids and names are
            // set on the fields first, then the pick's handler is called, as it would be after a
            // choice in the sheet.
            const qint64 product = 2 + i;
            l->productId->setText(QString::number(product));
            l->productName->setText(database_->productNameById(product).value_or(QString()));
            c->onProductPicked(i, QString::number(product));
            l->quantity->setText(QString::number(i + 2));
            c->onQuantityChanged(i, l->quantity->text());
        }
        QTRY_VERIFY(find(page, "line_2"));
    }
    // Only the end of the label is compared, because the words before the colon depend on the
    // language.
    if (route == "/purinvoice")
        QTRY_COMPARE(find(page, "invoiceCount")->property("text").toString().trimmed().endsWith(": 3"), true);
    if (route == "/clientMovement")
        QTRY_COMPARE(find(page, "figure_0")->property("text").toString(), QString("98.00"));
    if (route == "/providerMovement")
        QTRY_COMPARE(find(page, "figure_0")->property("text").toString(), QString("11.50"));

    // The leading slash of the route is dropped, giving names such as "puradd_1100_en": one
    // picture for each data row.
    page_->screenshot(route.mid(1) + "_" + QString::number(width) + "_" + language, 250);
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
