// Purchase entry, the purchases table, purchase editing and the grouping by invoice, over a real
// database file: what is written (all of it or nothing), what the table and the cards show.
#include "app/core/moneytext.h"
#include "purchases/addpurchasecontroller.h"
#include "purchases/editpurchasecontroller.h"
#include "purchases/purchaseinvoicescontroller.h"
#include "purchases/purchaserows.h"
#include "purchases/purchasescontroller.h"
#include "tests/purchases/purchasefixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Types a text into a line cell as the page does: the text first, then the cell's handler.
void type(AddPurchaseController &c, int line, const QString &cell, const QString &text)
{
    // The line must exist already: a caller adds it with addLine before typing into it.
    auto *l = c.lines()->line(line);
    QVERIFY(l);
    if (cell == "cost") {
        l->cost->setText(text);
        c.onCostChanged(line, text);
    } else if (cell == "margin") {
        l->margin->setText(text);
        c.onMarginChanged(line, text);
    } else if (cell == "price") {
        l->price->setText(text);
        c.onPriceChanged(line, text);
    } else if (cell == "qty") {
        l->quantity->setText(text);
        c.onQuantityChanged(line, text);
    } else {
        // A misspelt cell name in a data row fails the test here instead of typing nothing and
        // leaving the old figures to be compared.
        QFAIL(qPrintable("no cell " + cell));
    }
}

// Picks a product for a line; its cost and price are read as a request, and taken here.
void pick(PurchaseFixture &f, AddPurchaseController &c, int line, qint64 productId)
{
    auto *l = c.lines()->line(line);
    l->productId->setText(QString::number(productId));
    l->productName->setText(QStringLiteral("P%1").arg(productId));
    c.onProductPicked(line, QString::number(productId));
    // Until this has run the line has its product but not its cost and price. Doing it here keeps
    // a late answer from overwriting what the test types next.
    answered(f.db());
}

struct LineInput
{
    qint64 product;   // 0: none picked
    QString qty;
    QString cost;
    QString price;
};

// The purchase of the examples: provider 4, invoice A-77 of 5 March 2025, paid.
void fillExample(PurchaseFixture &f, AddPurchaseController &c, const QList<LineInput> &lines)
{
    c.invoiceField()->setText("A-77");
    c.dateField()->setText("05-03-2025");
    c.providerIdField()->setText("4");
    c.providerNameField()->setText("PROVIDER 4");
    for (int i = 0; i < lines.size(); ++i) {
        // The form starts with one line, so only the second and later ones have to be added.
        if (i > 0)
            c.addLine();
        const LineInput &in = lines.at(i);
        if (in.product)
            pick(f, c, i, in.product);
        // Typed after the pick, whose answer would replace them, and the cost before the price: a
        // new cost recomputes the price from the margin. Product 7 is stored at 1 and 2, a margin
        // of 100, so typing 2.5 gives a price of 5.00, which the typed 4 then replaces.
        type(c, i, "qty", in.qty);
        type(c, i, "cost", in.cost);
        type(c, i, "price", in.price);
    }
}

// 3 × 2.5 + 1 × 4 = 11.50 for four units; these totals come back in the save and invoice tests.
// Both costs and prices differ from the products' stored 1 and 2, so a price update can be seen.
const QList<LineInput> exampleLines = {{7, "3", "2.5", "4"}, {9, "1", "4", "6"}};

} // namespace

// Works on the controllers without a page, calling their handlers in the order a page would. A
// save has two stages throughout: its return value says whether the form was accepted, and
// written() then waits for the database before the stored rows, the route and the snackbars are
// looked at. Tables and invoice cards are read the same way, once their load has finished.
class TestPurchases : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void margins_data();
    void margins();
    void pickingAProductFillsTheLine();
    void linesStayTogether();
    void freshEntry();
    void saveWritesEveryLineAndPrices_data();
    void saveWritesEveryLineAndPrices();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void tableRowsAndTotals();
    void missingNamesShowEmpty();
    void sort_data();
    void sort();
    void sortIndicatorFollowsTheLayout();
    void productNameSplit_data();
    void productNameSplit();
    void deleteLowersPurchasedStock();
    void editKeepsThePaymentCode();
    void editRefusesBadNumbers_data();
    void editRefusesBadNumbers();
    void invoices();
    void invoiceMoneyInCents();
    void wholeNumberCellsFitIn64Bits_data();
    void wholeNumberCellsFitIn64Bits();

private:
    std::unique_ptr<PurchaseFixture> f;
};

void TestPurchases::init()
{
    // A new fixture for each test row, with products 1 to 10 and providers 1 to 4. Those counts
    // are relied on: 999 and 777 are ids without a row, and product 10 is the last one.
    f = std::make_unique<PurchaseFixture>();
    f->productsUpTo(10);
    f->providersUpTo(4);
}

void TestPurchases::cleanup()
{
    f.reset();
}

void TestPurchases::margins_data()
{
    QTest::addColumn<QStringList>("steps");   // "cell=text", in order
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("margin");
    // The margin is a percentage of the cost: 10 with 25 gives 12.50. The cell typed into keeps
    // its text as it was written ("25"), while a computed one gets two decimals.
    QTest::newRow("cost 10, margin 25") << QStringList{"cost=10", "margin=25"} << "12.50" << "25";
    // A typed price moves the margin and not the cost: (15 − 10) / 10 is 50.00. In the next row
    // the cost becomes 12 and the margin stays, so the price follows with 18.00.
    QTest::newRow("then price 15") << QStringList{"cost=10", "margin=25", "price=15"} << "15" << "50.00";
    QTest::newRow("then cost 12 keeps 50") << QStringList{"cost=10", "margin=25", "price=15", "cost=12"}
                                           << "18.00" << "50.00";
    // Any margin on a cost of zero gives a price of zero, and the typed 5 stays in its cell.
    QTest::newRow("cost 0, margin 5") << QStringList{"cost=0", "margin=5"} << "0.00" << "5";
    // 10 × 1.0125 is 10.125, exactly half a cent over, which must round up to 10.13.
    QTest::newRow("cost 10, margin 1.25") << QStringList{"cost=10", "margin=1.25"} << "10.13" << "1.25";
    // A zero cost has no margin: the cell shows 0, never the text of a division by zero.
    QTest::newRow("cost 0, price 3") << QStringList{"cost=0", "price=3"} << "3" << "0.00";
    // A cost typed after a price recomputes the price, so the typed 3 is replaced by 0.00 here;
    // with the cost typed first, as in the row above, the 3 stays.
    QTest::newRow("price 3, then cost 0") << QStringList{"price=3", "cost=0"} << "0.00" << "0.00";
    QTest::newRow("cost 0, margin 5, price 3") << QStringList{"cost=0", "margin=5", "price=3"} << "3" << "0.00";
}

void TestPurchases::margins()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, price);
    QFETCH(QString, margin);
    auto *c = f->controller<AddPurchaseController>("AddPurchaseController");
    QVERIFY(c);
    // Steps run one after another on the same line, since the outcome depends on which cell was
    // typed last.
    for (const QString &step : steps) {
        const QStringList parts = step.split('=');
        type(*c, 0, parts.at(0), parts.at(1));
    }
    QCOMPARE(c->lines()->line(0)->price->text(), price);
    QCOMPARE(c->lines()->line(0)->margin->text(), margin);
}

void TestPurchases::pickingAProductFillsTheLine()
{
    ProductsCompanion stored = productSet("BOLT");
    stored.cost = 2.0;
    stored.price = 3.0;
    // The pick is tested with a product of its own, whose 2 and 3 give a margin other than the 100
    // of the fixture's products.
    const qint64 id = f->db().insertProduct(stored);
    auto *c = f->controller<AddPurchaseController>("AddPurchaseController");
    pick(*f, *c, 0, id);
    auto *l = c->lines()->line(0);
    // The three cells are filled in money format, with two decimals: 1 over a cost of 2 is a
    // margin of 50.00.
    QCOMPARE(l->cost->text(), QString("2.00"));
    QCOMPARE(l->margin->text(), QString("50.00"));
    QCOMPARE(l->price->text(), QString("3.00"));
    // A new cost keeps the product's margin.
    type(*c, 0, "cost", "4");
    // 4 × 1.5 = 6.00: the picked product's margin acts like a typed one when the cost changes.
    QCOMPARE(l->price->text(), QString("6.00"));
    QCOMPARE(l->margin->text(), QString("50.00"));
}

void TestPurchases::linesStayTogether()
{
    auto *c = f->controller<AddPurchaseController>("AddPurchaseController");
    c->addLine();
    c->addLine();
    QCOMPARE(c->lines()->count(), 3);
    type(*c, 1, "qty", "2");
    type(*c, 1, "cost", "5");
    // An index past the end or below zero is ignored and leaves the three lines as they were.
    c->removeLine(7);
    c->removeLine(-1);
    QCOMPARE(c->lines()->count(), 3);
    c->removeLine(0);
    QCOMPARE(c->lines()->count(), 2);
    // The second line moved up with all its cells.
    QCOMPARE(c->lines()->line(0)->quantity->text(), QString("2"));
    // The price cell moves up as well. It was computed, not typed: without a margin it equals the
    // cost, 5.00.
    QCOMPARE(c->lines()->line(0)->cost->text(), QString("5"));
    QCOMPARE(c->lines()->line(0)->price->text(), QString("5.00"));
    // The totals follow a change of quantity at once.
    QSignalSpy changed(c, &PageController::changed);
    // The spy is made just before this, so the signals of the earlier typing are not counted. Then
    // 3 × 5 = 15 has to be found in three places: the line's number, the model's text and the
    // total.
    type(*c, 0, "qty", "3");
    QVERIFY(!changed.isEmpty());
    QCOMPARE(c->lineTotal(0), 15.0);
    QCOMPARE(c->lines()->data(c->lines()->index(0), PurchaseLinesModel::TotalTextRole).toString(), QString("15.00"));
    QCOMPARE(c->totalText(), QString("Total: 15.00"));
}

// A new entry opens with one empty line, marked as paid and without a date. The date has to be
// given by the user, not filled with today.
void TestPurchases::freshEntry()
{
    f->settings.values.insert("roleid", "3");
    auto *c = f->loaded<AddPurchaseController>("AddPurchaseController");
    QVERIFY(c);
    QCOMPARE(c->status(), St::success);
    QCOMPARE(c->lines()->count(), 1);
    QCOMPARE(c->paidField()->text(), QString("1"));
    QVERIFY(c->paid());
    QVERIFY(c->dateField()->text().isEmpty());
    QCOMPARE(c->totalText(), QString("Total: 0.00"));
    QCOMPARE(c->roleId(), QString("3"));
    QCOMPARE(c->productItems().size(), 10);
    QCOMPARE(c->providerItems().size(), 4);
    // The flag is a view of the paid field: setting it writes "0" there, the same text the save
    // reads as payment code 0.
    c->setPaid(false);
    QCOMPARE(c->paidField()->text(), QString("0"));
}

void TestPurchases::saveWritesEveryLineAndPrices_data()
{
    QTest::addColumn<QString>("updatePrices");   // "-": absent
    QTest::addColumn<bool>("pricesChange");
    // Without the setting prices are updated; with it, only the exact text "true" does so, and
    // "TRUE" counts as off.
    QTest::newRow("absent") << "-" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << false;
    QTest::newRow("false") << "false" << false;
}

void TestPurchases::saveWritesEveryLineAndPrices()
{
    QFETCH(QString, updatePrices);
    QFETCH(bool, pricesChange);
    // The dash leaves the key out altogether, which is a different case from storing an empty
    // text.
    if (updatePrices != "-")
        f->settings.values.insert("updatePrices", updatePrices);
    f->settings.values.insert("roleid", "2");
    auto *c = f->controller<AddPurchaseController>("AddPurchaseController");
    // Checked before the save, so a misread setting is told apart from an update that was not
    // carried out.
    QCOMPARE(c->updatePrices(), pricesChange);
    fillExample(*f, *c, exampleLines);
    QCOMPARE(c->totalText(), QString("Total: 11.50"));

    QVERIFY(c->savePurchase());
    QVERIFY(written(f->db(), *c));
    const auto rows = f->db().activePurchases();
    QCOMPARE(rows.size(), size_t(2));
    // The date field has no time, so rows are stored at midnight local time; a conversion to UTC
    // on the way would shift the day in some zones and fail here.
    const QDateTime midnight(QDate(2025, 3, 5), QTime(0, 0), Qt::LocalTime);
    QCOMPARE(rows[0].productid, qint64(7));
    QCOMPARE(rows[0].qty, qint64(3));
    QCOMPARE(rows[0].cost, 2.5);
    QCOMPARE(rows[0].price, 4.0);
    QCOMPARE(rows[1].productid, qint64(9));
    // Invoice, provider, payment code, role and date are entered once and must be repeated in
    // every row written.
    for (const Purchase &p : rows) {
        QCOMPARE(p.invoice, QString("A-77"));
        QCOMPARE(p.providerid, qint64(4));
        QCOMPARE(p.paid, qint64(1));
        QCOMPARE(p.roleid, qint64(2));
        QCOMPARE(p.date, midnight);
        QVERIFY(p.active);
    }
    // Updating means that the product takes the line's cost and price: product 7 goes from 1 and 2
    // to 2.5 and 4. Otherwise the fixture's values stay, although the purchase rows are the same.
    const Product seven = *f->db().findProductById(7);
    const Product nine = *f->db().findProductById(9);
    if (pricesChange) {
        QCOMPARE(seven.cost, 2.5);
        QCOMPARE(seven.price, 4.0);
        QCOMPARE(nine.cost, 4.0);
        QCOMPARE(nine.price, 6.0);
    } else {
        QCOMPARE(seven.cost, 1.0);
        QCOMPARE(seven.price, 2.0);
        QCOMPARE(nine.price, 2.0);
    }
    // The table takes over, loaded with the new rows.
    QCOMPARE(f->router.currentRoute(), QString("/purview"));
    // As its page asks for it.
    auto *table = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(f->snackbars->isEmpty());
}

void TestPurchases::refusedSaveWritesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("snackbar");   // "" none: the form marks its fields
    // A number the save could not read is refused by its cell's message.
    QTest::newRow("line-2 cost 3,5") << "cost" << "";
    // Quantities are whole numbers: 3.5 would be a valid cost but is refused here.
    QTest::newRow("quantity 3.5") << "qty" << "";
    // A wrong date is the one form error told by a snackbar, which also quotes the text typed; the
    // others show their message at the field.
    QTest::newRow("date not dd-MM-yyyy") << "date" << "Error|date_error: 2025-03-05";
    QTest::newRow("unpicked line") << "unpicked" << "";
    QTest::newRow("no provider") << "provider" << "";
    QTest::newRow("database refuses") << "database" << "Error|injected";
}

void TestPurchases::refusedSaveWritesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, snackbar);
    // Puts the form's route in the router, so that the route check further down can tell staying
    // from leaving.
    f->router.open("/puradd");
    auto *c = f->controller<AddPurchaseController>("AddPurchaseController");
    QList<LineInput> lines = exampleLines;
    // The second line gets the bad value while the first stays valid, so a save that wrote line by
    // line would leave a row behind.
    if (fault == "cost")
        lines[1].cost = "3,5";
    if (fault == "qty")
        lines[1].qty = "3.5";
    if (fault == "unpicked")
        lines.append({0, "1", "1", "2"});
    fillExample(*f, *c, lines);
    // Applied after fillExample, which writes valid values into these fields and would undo the
    // change.
    if (fault == "date")
        c->dateField()->setText("2025-03-05");
    if (fault == "provider") {
        c->providerIdField()->clear();
        c->providerNameField()->clear();
    }
    // The trigger lets the form pass and makes the insert fail inside SQLite. The text it raises
    // comes back in the snackbar, which shows that the database's own error reaches the user.
    if (fault == "database")
        f->db().sql().execute("CREATE TRIGGER refuse BEFORE INSERT ON purchases BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    // Made after the form has been filled, so only the save's own signal can be in it.
    QSignalSpy marked(c, &AddPurchaseController::validationFailed);

    // A form's message refuses at once; the database's refusal comes as the write's answer.
    QCOMPARE(c->savePurchase(), fault == "database");
    // Waits in all cases, also where the form refused and nothing was sent, so the checks below
    // see the database at rest.
    QVERIFY(written(f->db(), *c));
    QVERIFY(f->db().activePurchases().empty());
    // The price update belongs to the same all-or-nothing save: with the setting absent it is on,
    // and yet no product may have changed.
    QCOMPARE(f->db().findProductById(7)->price, 2.0);
    QCOMPARE(f->db().findProductById(9)->price, 2.0);
    QCOMPARE(f->db().lastProduct()->id, qint64(10));   // no product made from a line
    QCOMPARE(f->lastSnackbar(), snackbar);
    // Form message and snackbar exclude each other: validationFailed is emitted exactly when there
    // is no snackbar.
    QCOMPARE(marked.isEmpty(), !snackbar.isEmpty());
    if (fault == "unpicked")
        QVERIFY(!c->lines()->line(2)->productError.isEmpty());
    if (fault == "provider")
        QVERIFY(!c->providerError().isEmpty());
    if (fault == "cost") {
        // The typed text is kept as it was, comma included, so that the user can mend it.
        QCOMPARE(c->lines()->line(1)->cost->text(), QString("3,5"));
        QCOMPARE(c->amountError("3,5"), QString("number_error"));
    }
    if (fault == "qty") {
        QCOMPARE(c->lines()->line(1)->quantity->text(), QString("3.5"));
        QCOMPARE(c->quantityError("3.5"), QString("number_error"));
    }
    // The form keeps its contents and can be saved once mended.
    QCOMPARE(f->router.currentRoute(), QString("/puradd"));
    // If saving stayed set after a refusal, the second attempt below could not be relied on to go
    // through.
    QVERIFY(!c->saving());
    QCOMPARE(c->invoiceField()->text(), QString("A-77"));
    if (fault == "database")
        f->db().sql().execute("DROP TRIGGER refuse;");
    if (fault == "cost")
        type(*c, 1, "cost", "3.5");
    if (fault == "qty")
        type(*c, 1, "qty", "3");
    if (fault == "date")
        c->dateField()->setText("05-03-2025");
    if (fault == "unpicked")
        c->removeLine(2);
    // Only the id is restored, not the name that was cleared with it: the save needs the id alone.
    if (fault == "provider")
        c->providerIdField()->setText("4");
    // The same controller saves once its one error is gone, and writes two rows, so the refused
    // attempt has left nothing that would be written as well.
    QVERIFY(c->savePurchase());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(f->db().activePurchases().size(), size_t(2));
}

void TestPurchases::tableRowsAndTotals()
{
    // Dated 1 January 2025 by default, so the June row comes above it although both are new. Its
    // total is 4 × 2.5 = 10.
    PurchasesCompanion a = purchaseSet(3, 4, "B-1");
    a.cost = 2.5;
    a.providerid = qint64(2);
    f->db().insert(a);
    PurchasesCompanion b = purchaseSet(5, 1, "B-2");
    b.cost = 0.1;
    b.paid = qint64(2);
    b.date = at(2025, 6, 7);
    f->db().insert(b);
    // An inactive row stays in the database but must be missing from the table, hence two rows and
    // not three.
    PurchasesCompanion gone = purchaseSet(5, 9, "B-3");
    gone.active = false;
    f->db().insert(gone);
    f->settings.values.insert("roleid", "6");

    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    QCOMPARE(c->status(), St::success);
    QCOMPARE(c->rowCount(), 2);
    // Newest first, with the viewer's role id.
    QCOMPARE(c->rows()[0].invoice, QString("B-2"));
    QCOMPARE(c->rows()[1].total, std::optional<double>(10.0));
    // 6 comes from the settings and replaces whatever role id the stored row has.
    QCOMPARE(c->rows()[0].roleid, qint64(6));
    QCOMPARE(c->rows()[1].providerName, std::optional<QString>("PROVIDER 2"));
    const QVariantList cells = c->buildPurchaseRow(0).value("cells").toList();
    QCOMPARE(cells.size(), 9);
    QCOMPARE(cells[1].toMap().value("text").toString(), QString("07-06-25"));
    QCOMPARE(cells[3].toMap().value("text").toString(), QString("P5"));
    QCOMPARE(cells[6].toMap().value("text").toString(), QString("0.1"));
    QCOMPARE(cells[7].toMap().value("text").toString(), QString("pending"));   // code 2
    QCOMPARE(c->buildPurchaseRow(1).value("cells").toList()[7].toMap().value("text").toString(), QString("paid"));
    // One past the last row gives an empty map rather than an error.
    QVERIFY(c->buildPurchaseRow(2).isEmpty());

    // No rows: the no-data state.
    f->db().deletePurchase(c->rows()[0].id);
    // Both ids are read from the controller's list, which is a picture of the last load: deleting
    // straight in the database does not shorten it, so index 1 is still valid here.
    f->db().deletePurchase(c->rows()[1].id);
    c->loadPurchases();
    QVERIFY(PurchaseFixture::waitForLoad(c));
    // An empty result is reported as failure, the state in which the page shows that there is no
    // data; it does not mean that the load went wrong.
    QCOMPARE(c->status(), St::failure);
    QCOMPARE(c->rowCount(), 0);
}

void TestPurchases::missingNamesShowEmpty()
{
    // A product without a name and a product id that names no row.
    ProductsCompanion nameless = productSet("X");
    // The name is removed after productSet has set it, so this product has a row but no name; the
    // purchase below of product 999 has no product row at all. Both must show as empty.
    nameless.name = std::nullopt;
    nameless.barcode = QString("nameless");
    const qint64 namelessId = f->db().insertProduct(nameless);
    f->db().insert(purchaseSet(namelessId, 1, "M-1"));
    PurchasesCompanion orphan = purchaseSet(999, 2, "M-2");
    // No provider has this id, so the provider's name is absent too, and the purchase still has to
    // appear in the table and on a card.
    orphan.providerid = qint64(777);
    f->db().insert(orphan);

    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    QCOMPARE(c->status(), St::success);
    QCOMPARE(c->rowCount(), 2);
    QCOMPARE(c->rows()[0].productName, std::optional<QString>());
    QCOMPARE(c->rows()[0].providerName, std::optional<QString>());
    QCOMPARE(c->buildPurchaseRow(0).value("cells").toList()[3].toMap().value("text").toString(), QString());
    // Sorting compares names of which some are absent; both calls are here to show that it copes
    // with them.
    c->sortPurchases("product");
    c->sortPurchases("provider");

    auto *cards = f->loaded<PurchaseInvoicesController>("PurchaseInvoicesController");
    QVERIFY(cards);
    QCOMPARE(cards->status(), St::success);
    QCOMPARE(cards->invoiceCount(), 2);
    // The card holds an empty text where the table's row holds an absent value, so it can be shown
    // as it is.
    QCOMPARE(cards->invoices()[0].providerName, QString());
    QCOMPARE(cards->invoices()[0].lines[0].name, QString());

    // Row 0 is still the purchase of product 999 after both sorts, as the id field confirms. The
    // form shows that id even though no name can be found for it.
    f->router.open("/puredit", {{"purchase", QVariant::fromValue<Purchase>(c->rows()[0])}});
    auto *edit = f->loaded<EditPurchaseController>("EditPurchaseController");
    QVERIFY(edit);
    QCOMPARE(edit->productNameField()->text(), QString());
    QCOMPARE(edit->productIdField()->text(), QString("999"));
}

void TestPurchases::sort_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");   // invoices in order
    // Each key puts the three purchases in an order that its own values decide: the quantities are
    // 5, 1 and 2 for S-1, S-2 and S-3, so S-2 leads and S-1 comes last.
    QTest::newRow("qty") << "qty" << 4 << QStringList{"S-2", "S-3", "S-1"};
    QTest::newRow("id") << "id" << 0 << QStringList{"S-1", "S-2", "S-3"};
    QTest::newRow("date") << "date" << 1 << QStringList{"S-3", "S-1", "S-2"};
    // Absent names come first, then by character code ("Z" before "a").
    QTest::newRow("product") << "product" << 3 << QStringList{"S-3", "S-2", "S-1"};
    // Sorted by the stored code, 0, 1, 2, and not by the word shown for it.
    QTest::newRow("paid") << "paid" << 7 << QStringList{"S-2", "S-1", "S-3"};
}

void TestPurchases::sort()
{
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    ProductsCompanion lower = productSet("apple");
    const qint64 apple = f->db().insertProduct(lower);
    const qint64 zed = f->db().insertProduct(productSet("ZED"));
    PurchasesCompanion s1 = purchaseSet(apple, 5, "S-1");
    s1.date = at(2025, 2, 1);
    s1.paid = qint64(1);
    PurchasesCompanion s2 = purchaseSet(zed, 1, "S-2");
    s2.date = at(2025, 3, 1);
    s2.paid = qint64(0);
    // The missing product 999 gives this row its absent name, which the product order puts first.
    PurchasesCompanion s3 = purchaseSet(999, 2, "S-3");
    s3.date = at(2025, 1, 1);
    s3.paid = qint64(2);
    for (const auto &s : {s1, s2, s3})
        f->db().insert(s);
    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    auto invoices = [c] {
        QStringList out;
        for (const auto &r : c->rows())
            out << r.invoice;
        return out;
    };
    // The table starts on the date column, newest first, without any tap.
    QCOMPARE(c->sortColumnIndex(), 1);
    QVERIFY(!c->sortAscending());

    // A first tap sorts upwards, also on the date column, which was already the sorted one.
    c->sortPurchases(key);
    QCOMPARE(invoices(), ascending);
    QCOMPARE(c->sortColumnIndex(), column);
    QVERIFY(!c->sortAscending());   // the indicator shows the next tap's direction
    QCOMPARE(c->table()->headerData(column, Qt::Horizontal, cell::SortIndicator).toString(), QString("down"));

    // The second tap on the same key must give the exact reverse; the three values are different
    // for every key, so there are no ties to settle.
    c->sortPurchases(key);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(invoices(), descending);
    QVERIFY(c->sortAscending());
    QCOMPARE(c->table()->headerData(column, Qt::Horizontal, cell::SortIndicator).toString(), QString("up"));

    // Unknown keys change nothing.
    c->sortPurchases("invoice");
    // Rows have an invoice, but it is not a key to sort by: order and indicator stay as the last
    // tap left them.
    QCOMPARE(invoices(), descending);
    QCOMPARE(c->sortColumnIndex(), column);
}

void TestPurchases::sortIndicatorFollowsTheLayout()
{
    f->db().insert(purchaseSet(1, 1));
    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    // The narrow layout has fewer columns, so a column's number differs between the layouts while
    // its sort key stays the same.
    c->setWide(false);
    QCOMPARE(c->table()->columnCount(), 4);
    c->sortPurchases("qty");
    QCOMPARE(c->indicatorColumn(), -1);   // quantity is not shown
    // With the sorted column hidden, no visible header may carry the arrow.
    for (int col = 0; col < 4; ++col)
        QCOMPARE(c->table()->headerData(col, Qt::Horizontal, cell::SortIndicator).toString(), QString());
    c->sortPurchases("product");
    // Product is column 2 here and column 3 in the wide layout. The number must be worked out
    // again when the layout changes, or the arrow would sit over another column.
    QCOMPARE(c->indicatorColumn(), 2);
    QCOMPARE(c->table()->headerData(2, Qt::Horizontal, cell::SortIndicator).toString(), QString("down"));
    // A tap on the narrow product header sorts by product.
    c->sortByColumn(2);
    // The tap is the second one on product, counting the call by key above, so the direction turns
    // round: both ways of sorting share one state.
    QVERIFY(c->sortAscending());
    c->setWide(true);
    QCOMPARE(c->table()->columnCount(), 9);
    QCOMPARE(c->indicatorColumn(), 3);
    // The ninth column, which only the wide layout has, holds the button that deletes the row.
    QCOMPARE(c->table()->data(c->table()->index(0, 8), cell::Kind).toString(), QString("delete"));
}

void TestPurchases::productNameSplit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("split");
    // Thirty characters still fit on one line; the thirty-first makes a second part.
    QTest::newRow("30 on one line") << 30 << false;
    QTest::newRow("31 split") << 31 << true;
}

void TestPurchases::productNameSplit()
{
    QFETCH(int, length);
    QFETCH(bool, split);
    QString name;
    // Letters in alphabetical order, starting again after Z, so a character lost, doubled or moved
    // at the split shows in the comparison. Without spaces in it, the name has no word boundary to
    // split at.
    for (int i = 0; i < length; ++i)
        name += QChar('A' + i % 26);
    const SplitName parts = splitProductName(name);
    QCOMPARE(parts.rest.isEmpty(), !split);
    // Put together again the parts must give the whole name: the split drops nothing and adds
    // nothing.
    QCOMPARE(parts.first + parts.rest, name);
    QVERIFY(parts.first.size() <= 30);
    const qint64 id = f->db().insertProduct(productSet(name));
    f->db().insert(purchaseSet(id, 1));
    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    // The table picks the kind of cell from the same rule, so a name of 31 characters gets a cell
    // of two lines and one of 30 an ordinary link.
    QCOMPARE(c->table()->data(c->table()->index(0, 3), cell::Kind).toString(), split ? QString("twoLine") : QString("link"));
}

void TestPurchases::deleteLowersPurchasedStock()
{
    f->db().insert(purchaseSet(3, 4));
    f->db().insert(purchaseSet(3, 6));
    QCOMPARE(f->db().productStock(3).purchased, qint64(10));
    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    // Both purchases have the same date, so the later insert, the one of 6 units, is on top.
    // Removing it leaves 10 − 6 = 4.
    const qint64 newest = c->idAt(0);
    c->removePurchase(newest);
    QVERIFY(written(f->db(), *c));
    QCOMPARE(f->db().productStock(3).purchased, qint64(4));
    // The delete and the reload that follows it are separate requests, so the row count is read
    // only after the second.
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->rowCount(), 1);
    // Queried by id without regard to the active flag, so a row merely marked inactive would be
    // found and fail the test.
    QVERIFY(f->db().select<Purchase>({{"id", newest}}).empty());   // gone for good
}

void TestPurchases::editKeepsThePaymentCode()
{
    PurchasesCompanion pending = purchaseSet(3, 2, "E-1");
    // Code 0 differs from the "1" a new entry starts with, so a form that fell back to its default
    // would be noticed.
    pending.paid = qint64(0);
    pending.cost = 10.0;
    pending.price = 12.5;
    pending.providerid = qint64(2);
    pending.roleid = qint64(1);
    const qint64 id = f->db().insert(pending);
    // The editor's role differs from the stored 1, and the save must write the editor's.
    f->settings.values.insert("roleid", "5");
    auto *table = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(table);
    // Opens the form from the table, so the row's data travels through the router's arguments as
    // it does for a user.
    table->openEdit(0);
    QCOMPARE(f->router.currentRoute(), QString("/puredit"));
    auto *c = f->loaded<EditPurchaseController>("EditPurchaseController");
    QVERIFY(c);
    QCOMPARE(c->invoiceField()->text(), QString("E-1"));
    QCOMPARE(c->dateField()->text(), QString("01-01-2025"));
    // Amounts appear as plain numbers with at least one decimal, "10.0", and not in the
    // two-decimal format of the entry form.
    QCOMPARE(c->costField()->text(), QString("10.0"));
    QCOMPARE(c->priceField()->text(), QString("12.5"));
    QCOMPARE(c->productNameField()->text(), QString("P3"));
    QCOMPARE(c->providerNameField()->text(), QString("PROVIDER 2"));
    QCOMPARE(c->paidField()->text(), QString("0"));

    // Only quantity and date are changed; the payment code has to come through the save without
    // being touched.
    c->quantityField()->setText("7");
    c->dateField()->setText("09-04-2025");
    QVERIFY(c->savePurchaseChanges());
    QVERIFY(written(f->db(), *c));
    const Purchase stored = f->db().select<Purchase>({{"id", id}}).front();
    QCOMPARE(stored.paid, qint64(0));
    QCOMPARE(stored.qty, qint64(7));
    QCOMPARE(stored.roleid, qint64(5));
    QCOMPARE(stored.date, QDateTime(QDate(2025, 4, 9), QTime(0, 0), Qt::LocalTime));
    QCOMPARE(f->router.currentRoute(), QString("/purview"));
    // The table was loaded before the edit, so the new quantity is in it only after the reload
    // that the save starts.
    QVERIFY(PurchaseFixture::waitForLoad(table));
    QCOMPARE(table->rows()[0].qty, qint64(7));
}

void TestPurchases::editRefusesBadNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");   // the field's own; "" when the save's snackbar tells
    QTest::newRow("quantity 3.5") << "qty" << "3.5" << "number_error";
    QTest::newRow("cost 3,5") << "cost" << "3,5" << "number_error";
    // Written the ISO way; the form takes day, month and year. As with a new purchase, a wrong
    // date is told by a snackbar.
    QTest::newRow("date 2025-04-09") << "date" << "2025-04-09" << "";
    QTest::newRow("empty quantity") << "qty" << "" << "this_field_cannot_be_empty";
}

void TestPurchases::editRefusesBadNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const qint64 id = f->db().insert(purchaseSet(3, 2, "E-2"));
    // The list is opened beneath the form, as in real use, so that leaving after a refused save
    // would change the current route.
    f->router.open("/purview");
    f->router.open("/puredit", {{"purchase", QVariant::fromValue<Purchase>(f->db().activePurchases().front())}});
    auto *c = f->controller<EditPurchaseController>("EditPurchaseController");
    (field == "qty" ? c->quantityField() : field == "cost" ? c->costField() : c->dateField())->setText(text);
    QVERIFY(!c->savePurchaseChanges());
    QVERIFY(written(f->db(), *c));
    // The quantity is read back for every data row: the stored purchase has to be untouched,
    // whichever field was wrong.
    QCOMPARE(f->db().select<Purchase>({{"id", id}}).front().qty, qint64(2));
    QCOMPARE(f->router.currentRoute(), QString("/puredit"));
    QVERIFY(!c->saving());
    // Exactly one of the two tells the user: the snackbar is empty when the field has a message,
    // and filled when it has none.
    QCOMPARE(f->snackbars->isEmpty(), !message.isEmpty());
    if (field == "qty")
        QCOMPARE(c->quantityError(text), message);
    if (field == "cost")
        QCOMPARE(c->amountError(text), message);
}

void TestPurchases::invoices()
{
    // Made by the entry form and not inserted directly, so the grouping is tried on rows as the
    // save writes them.
    auto *entry = f->controller<AddPurchaseController>("AddPurchaseController");
    fillExample(*f, *entry, exampleLines);
    QVERIFY(entry->savePurchase());
    QVERIFY(written(f->db(), *entry));

    auto *c = f->loaded<PurchaseInvoicesController>("PurchaseInvoicesController");
    QVERIFY(c);
    QCOMPARE(c->invoiceCount(), 1);
    // The key joins invoice, month and year, provider and payment code. It has the month but not
    // the day, and a different code alone is enough to make another key.
    QCOMPARE(InvoiceGroupKey::of(c->rows().front()).text(), QString("A-77-03/2025-4-1"));
    const PurchaseInvoice one = c->invoices().front();
    QCOMPARE(one.invoice, QString("A-77"));
    QCOMPARE(one.providerName, QString("PROVIDER 4"));
    // Units are the quantities added up, 3 + 1 = 4, not the number of lines, which is 2.
    QCOMPARE(one.units, qint64(4));
    QCOMPARE(one.total, 11.5);
    QCOMPARE(one.lines.size(), 2);
    // The card's texts are asked for apart from the numbers, because they have a format of their
    // own: "11.5", without a padded zero.
    QCOMPARE(c->cards()->data(c->cards()->index(0, 0), PurchaseInvoicesModel::TotalRole).toString(), QString("11.5"));
    QCOMPARE(c->cards()->data(c->cards()->index(0, 0), PurchaseInvoicesModel::UnitsRole).toString(), QString("4"));

    // The same invoice in April is another card, on top (newest first); code 2 reads as paid.
    PurchasesCompanion april = purchaseSet(3, 2, "A-77");
    // Same invoice number and provider as the example, so the month and the payment code are what
    // set it apart.
    april.providerid = qint64(4);
    april.date = at(2025, 4, 2);
    april.paid = qint64(2);
    f->db().insert(april);
    c->loadInvoices();
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->invoiceCount(), 2);
    QCOMPARE(InvoiceGroupKey::of(c->rows().front()).text(), QString("A-77-04/2025-4-2"));
    QVERIFY(c->cards()->data(c->cards()->index(0, 0), PurchaseInvoicesModel::PaidRole).toBool());
    // The March card has moved to index 1, and its four units show that the April purchase was not
    // added to it.
    QCOMPARE(c->invoices()[1].units, qint64(4));
    auto *table = f->controller<PurchasesController>("PurchasesController");
    table->loadPurchases();
    QVERIFY(PurchaseFixture::waitForLoad(table));
    // The table reads the same code 2 as pending where the card takes it as paid. The two views
    // differ on purpose of this check, so changing one rule must not change the other.
    QCOMPARE(table->buildPurchaseRow(0).value("cells").toList()[7].toMap().value("text").toString(), QString("pending"));
}

// 12 × 4.2 is 50.400000000000006 as a double: the card's lines and total show cents, and the
// invoice's figures add up to what the card shows.
void TestPurchases::invoiceMoneyInCents()
{
    // Both rows share invoice, date and product, so they fall into one card. 3 × 0.1 is
    // 0.30000000000000004 as a double, a second figure that needs rounding.
    for (const auto &[qty, cost] : {std::pair{12, 4.2}, std::pair{3, 0.1}}) {
        PurchasesCompanion row = purchaseSet(7, qty, "B-5");
        row.cost = cost;
        f->db().insert(row);
    }
    auto *c = f->loaded<PurchaseInvoicesController>("PurchaseInvoicesController");
    QVERIFY(c);
    QCOMPARE(c->invoiceCount(), 1);
    const PurchaseInvoice invoice = c->invoices().front();
    // QCOMPARE allows doubles a tiny difference, so this line alone would not notice an unrounded
    // sum. The text compared below does, as it would show the extra digits.
    QCOMPARE(invoice.total, 50.7);
    QCOMPARE(invoice.units, qint64(15));
    QAbstractItemModel *cards = c->cards();
    const QModelIndex card = cards->index(0, 0);
    QCOMPARE(cards->data(card, PurchaseInvoicesModel::TotalRole).toString(), QString("50.7"));
    QStringList lines;
    for (const QVariant &line : cards->data(card, PurchaseInvoicesModel::LinesRole).toList()) {
        const QVariantMap l = line.toMap();
        // Quantity, cost and total of each line are joined into one text, so that a single
        // comparison covers all lines and their order: 50.4 and 0.3 add up to the 50.7 above.
        lines << QStringList{l.value("quantity").toString(), l.value("cost").toString(), l.value("total").toString()}.join(' ');
    }
    // Newest first; costs as stored.
    QCOMPARE(lines, (QStringList{"3 0.1 0.3", "12 4.2 50.4"}));
}

// A quantity cell holds a whole number of 64 bits: one more is refused by the cell's message,
// so the save never meets a quantity it cannot store.
void TestPurchases::wholeNumberCellsFitIn64Bits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // 2^63 − 1, the greatest signed 64-bit number. The next row is one more, which would wrap
    // round to a negative quantity if the digits were taken without a check.
    QTest::newRow("largest") << "9223372036854775807" << "";
    QTest::newRow("one more") << "9223372036854775808" << "number_error";
    // Too big even for an unsigned 64-bit number, so a check made by way of one would not be
    // enough.
    QTest::newRow("twenty nines") << QString(20, QLatin1Char('9')) << "number_error";
    QTest::newRow("thirty nines") << QString(30, QLatin1Char('9')) << "number_error";
    // A notation that a floating-point parser accepts; a quantity takes digits only, and the value
    // would be too large besides.
    QTest::newRow("1e19") << "1e19" << "number_error";
    QTest::newRow("12") << "12" << "";
}

void TestPurchases::wholeNumberCellsFitIn64Bits()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The shared rule and the controller's own check must give the same answer for each text, so
    // the form cannot accept a quantity that the rule refuses.
    QCOMPARE(wholeNumberError(text, 1, 30), message);
    auto *entry = f->controller<AddPurchaseController>("AddPurchaseController");
    QCOMPARE(entry->quantityError(text), message);
}

QTEST_MAIN(TestPurchases)
#include "tst_purchases.moc"
