// Sale editing over a real database file: what the form opens with, the new row and the
// deactivated old one, the incomes of the invoices rebuilt in one transaction, the refused
// saves that write nothing, the stock guard, and the one sales table shown again after a save.
#include "app/core/feature.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pos/posfeature.h"
#include "pos/saleeditcontroller.h"
#include "pos/salescontroller.h"
#include "tests/pos/salesshop.h"
#include "tests/support/dbfixture.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/waits.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

using Result = EditSaleController::SaveResult;

// The editing shop: the selling screens registered, two clients, products without a picture.
struct Shop : SalesShop
{
    // CLIENT goes in before ALICE, and opensWithTheSale counts on it: client 1 is CLIENT, and the
    // second entry of the client list has id 2.
    Shop()
    {
        registerScreens();
        db().insertCategory(categorySet("NO CATEGORY"));
        db().insertClient(clientSet("CLIENT"));
        db().insertClient(clientSet("ALICE"));
    }
    // The picture name "noimage" leads the form to its placeholder picture. The default stock of
    // 100 lies far above what the tests sell; stockGuard passes small stocks of its own.
    qint64 product(const QString &name, double price, qint64 stock = 100)
    {
        ProductsCompanion set = productSet(name, stock);
        set.price = price;
        set.image = QString("noimage");
        return db().insertProduct(set);
    }
    // The id must belong to a stored sale, since the optional is dereferenced directly.
    Sale saleRow(qint64 id) { return *db().selectOneOrNone<Sale>({{"id", id}}); }
};

} // namespace

// A typical test stores products, sales and incomes, opens the form on one sale with edit(), types
// into its fields and calls save(). It then compares the database rows, the snackbars and the
// route, because a saved form has closed and can no longer be asked.
class TestSaleEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheSale_data();
    void opensWithTheSale();
    void priceWarning();
    void savedEditsRebuildTheIncomes_data();
    void savedEditsRebuildTheIncomes();
    void roleIdArgument_data();
    void roleIdArgument();
    void refusedFields_data();
    void refusedFields();
    void stockGuard_data();
    void stockGuard();
    void nothingChangedStoresNothing();
    void failureInsideTheSaveChangesNothing();
    void oneSalesTableAfterASave();
    void openedAloneReplacesItselfWithTheTable();

private:
    // Returns when the form has loaded. The role id travels as a route argument, and the incomes a
    // save rebuilds carry it; an invalid QVariant leaves the argument out. With fromTable the
    // sales table is opened first and lies under the form.
    EditSaleController &edit(qint64 saleId, const QVariant &roleId = QString("0"), bool fromTable = false);
    QStringList snackbars() const;
    // A save and, when it went to the database, its answer.
    Result save(EditSaleController &c);

    std::unique_ptr<Shop> shop_;
    // Listens to the notifier inside shop_, so it is made after the shop and released before it.
    std::unique_ptr<QSignalSpy> shown_;
};

// Runs before each test and each data row, so ids start again at 1, as refusedFields expects with
// its row "1|1".
void TestSaleEdit::init()
{
    shop_ = std::make_unique<Shop>();
    shown_ = std::make_unique<QSignalSpy>(&shop_->notifier, &Notifier::shown);
}

void TestSaleEdit::cleanup()
{
    shown_.reset();
    shop_.reset();
    // Objects passed to deleteLater() are destroyed when that event is delivered. Delivering it
    // here ends them before the next shop is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A failed wait stops the program through qFatal(): QVERIFY would return without a value, which a
// method returning a reference cannot do.
EditSaleController &TestSaleEdit::edit(qint64 saleId, const QVariant &roleId, bool fromTable)
{
    // The table finishes its first load before the form opens, so that a later change in its rows
    // comes from the save.
    if (fromTable) {
        shop_->router.open("/saleview");
        auto *table = qobject_cast<SalesController *>(shop_->router.controller("SalesController"));
        if (!table || !QTest::qWaitFor([table] { return !table->loading(); }))
            qFatal("no sales table");
    }
    QVariantMap args{{"sale", QVariant::fromValue<Sale>(shop_->saleRow(saleId))}};
    if (roleId.isValid())
        args.insert("roleid", roleId);
    shop_->router.open("/saleedit", args);
    auto *controller = qobject_cast<EditSaleController *>(shop_->router.controller("EditSaleController"));
    if (!controller || !QTest::qWaitFor([controller] { return controller->status() != St::loading; }))
        qFatal("no edit controller");
    return *controller;
}

// saveEditedSale() answers at once when nothing goes to the database, as with Refused or
// Unchanged. With Saving the outcome comes later through the changed signal, and the connected
// lambda overwrites result each time it fires.
Result TestSaleEdit::save(EditSaleController &c)
{
    Result result = c.saveEditedSale();
    if (result != Result::Saving)
        return result;
    // Taken as the answer comes: a saved form closes.
    QObject::connect(&c, &EditSaleController::changed, &c, [&] { result = c.lastResult(); });
    // The lambda above fills result during this wait. Without an answer result normally stays at
    // Saving, so the caller's comparison fails after the warning.
    if (!written(shop_->db(), c))
        qWarning("the save was not answered");
    return result;
}

QStringList TestSaleEdit::snackbars() const
{
    QStringList out;
    for (const QList<QVariant> &args : *shown_)
        out << args.at(0).toString() + "|" + args.at(1).toString();
    return out;
}

// The payment codes are 0 pending, 1 cash, 2 card and 3 return. The switch is on for cash alone,
// so the other three open with it off.
void TestSaleEdit::opensWithTheSale_data()
{
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("differs");
    QTest::addColumn<QString>("priceText");
    QTest::newRow("cash at the product's price") << qint64(1) << 5.0 << true << false << "5.0";
    QTest::newRow("card") << qint64(2) << 5.0 << false << false << "5.0";
    QTest::newRow("pending at another price") << qint64(0) << 3.5 << false << true << "3.5";
    QTest::newRow("return") << qint64(3) << 5.0 << false << false << "5.0";
}

void TestSaleEdit::opensWithTheSale()
{
    QFETCH(qint64, paid);
    QFETCH(double, price);
    QFETCH(bool, switchOn);
    QFETCH(bool, differs);
    QFETCH(QString, priceText);
    const qint64 soap = shop_->product("SOAP", 5.0);
    shop_->product("TEA", 2.0);
    const qint64 id = shop_->sale(soap, 2, price, paid, "F-7/2026", at(2026, 3, 1, 10, 30));
    EditSaleController &c = edit(id);
    QCOMPARE(c.invoiceField()->text(), QString("F-7/2026"));
    QCOMPARE(c.dateField()->text(), QString("01-03-2026"));
    QCOMPARE(c.quantityField()->text(), QString("2"));
    QCOMPARE(c.priceField()->text(), priceText);
    QCOMPARE(c.productIdField()->text(), QString::number(soap));
    QCOMPARE(c.productNameField()->text(), QString("SOAP"));
    QCOMPARE(c.clientIdField()->text(), QString("1"));
    QCOMPARE(c.clientNameField()->text(), QString("CLIENT"));
    QCOMPARE(c.paid(), switchOn);
    // The switch cannot tell 0, 2 and 3 apart, so the form keeps the stored code beside it;
    // nothingChangedStoresNothing shows a card line surviving a save.
    QCOMPARE(c.paymentType(), int(paid));
    QCOMPARE(c.priceDiffers(), differs);
    QCOMPARE(c.productPriceText(), QString("5.0"));
    QCOMPARE(c.productItems().size(), 2);
    QCOMPARE(c.clientItems().size(), 2);
    QCOMPARE(c.clientItems().at(1).toMap().value("value").toString(), QString("2"));
    QCOMPARE(c.productImageUrl(), QUrl("qrc:/assets/images/no-photos.png"));
}

// The typed price is compared with the price of the chosen product. The line was sold at 3.5 and
// SOAP costs 5.0, so the form opens with the warning.
void TestSaleEdit::priceWarning()
{
    const qint64 soap = shop_->product("SOAP", 5.0);
    const qint64 tea = shop_->product("TEA", 3.5);
    EditSaleController &c = edit(shop_->sale(soap, 1, 3.5, 1, "F-1/2026", at(2026, 3, 1)));
    QVERIFY(c.priceDiffers());
    // Numbers are compared and not texts: "5" equals 5.0.
    c.priceField()->setText("5");
    QVERIFY(!c.priceDiffers());
    // A letter leaves the warning as it was.
    c.priceField()->setText("5a");
    QVERIFY(!c.priceDiffers());
    c.priceField()->setText("3.5");
    QVERIFY(c.priceDiffers());
    // Another product is compared with the unchanged price field.
    c.productIdField()->setText(QString::number(tea));
    // Polled, because the answer for the new product may come later. TEA costs 3.5, the same as
    // the field, so the warning goes.
    QTRY_VERIFY(!c.priceDiffers());
    QCOMPARE(c.productPriceText(), QString("3.5"));
    QCOMPARE(c.priceField()->text(), QString("3.5"));
}

// An income reads amount|date|invoice|role id. One that the save rebuilt carries role 0, the
// default of edit(); one left alone keeps the date 01-01-2025 and role 1 it was stored with. The
// last field thus shows which invoices were touched.
void TestSaleEdit::savedEditsRebuildTheIncomes_data()
{
    // F-7: cash A 2 x 5.00 (01-03) and cash B 1 x 3.00 (02-03), income 13.0; F-8: cash C 1 x 4.00
    // (05-03), income 4.0. Line A is edited.
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<int>("paidSwitch");   // -1 untouched
    QTest::addColumn<QString>("newRow");   // invoice|qty|price|paid|date of the new row
    QTest::addColumn<QStringList>("incomes");
    // 3 x 5.00 + 1 x 3.00 = 18.0. The income takes the date of the edited line, 10-03, and F-8 is
    // left alone.
    QTest::newRow("quantity 2 to 3") << "F-7" << "10-03-2026" << "3" << -1 << "F-7|3|5.0|1|10-03-2026"
                                     << QStringList{"18.0|10-03-2026|F-7|0", "4.0|01-01-2025|F-8|1"};
    // Line A is pending now and adds nothing, so B's 3.0 remains. The date is still that of the
    // edited line, 01-03, and not B's 02-03.
    QTest::newRow("not paid any more") << "F-7" << "01-03-2026" << "2" << 0 << "F-7|2|5.0|0|01-03-2026"
                                       << QStringList{"3.0|01-03-2026|F-7|0", "4.0|01-01-2025|F-8|1"};
    // Both invoices are rebuilt. F-8 gets 2 x 5.00 + 1 x 4.00 = 14.0, dated by the edited line
    // although C is later; F-7 keeps B's 3.0 under B's own date.
    QTest::newRow("moved to F-8") << "F-8" << "01-03-2026" << "2" << -1 << "F-8|2|5.0|1|01-03-2026"
                                  << QStringList{"14.0|01-03-2026|F-8|0", "3.0|02-03-2026|F-7|0"};
    // F-9 had no income, so one is created with 10.0, while F-7 falls from 13.0 to 3.0.
    QTest::newRow("moved to a new invoice") << "F-9" << "01-03-2026" << "2" << -1 << "F-9|2|5.0|1|01-03-2026"
                                            << QStringList{"10.0|01-03-2026|F-9|0", "3.0|02-03-2026|F-7|0",
                                                           "4.0|01-01-2025|F-8|1"};
    // The amount stays 13.0, yet the income is rebuilt to move its date.
    QTest::newRow("only the date") << "F-7" << "04-03-2026" << "2" << -1 << "F-7|2|5.0|1|04-03-2026"
                                   << QStringList{"13.0|04-03-2026|F-7|0", "4.0|01-01-2025|F-8|1"};
}

void TestSaleEdit::savedEditsRebuildTheIncomes()
{
    QFETCH(QString, invoice);
    QFETCH(QString, date);
    QFETCH(QString, qty);
    QFETCH(int, paidSwitch);
    QFETCH(QString, newRow);
    QFETCH(QStringList, incomes);
    const qint64 p = shop_->product("SOAP", 5.0);
    const qint64 a = shop_->sale(p, 2, 5.0, 1, "F-7", at(2026, 3, 1, 9));
    shop_->sale(p, 1, 3.0, 1, "F-7", at(2026, 3, 2, 9));
    shop_->income("F-7", 13.0);
    shop_->sale(p, 1, 4.0, 1, "F-8", at(2026, 3, 5, 9));
    shop_->income("F-8", 4.0);

    EditSaleController &c = edit(a);
    c.invoiceField()->setText(invoice);
    c.dateField()->setText(date);
    c.quantityField()->setText(qty);
    if (paidSwitch >= 0)
        c.setEditPaid(paidSwitch == 1);
    QCOMPARE(save(c), Result::Saved);

    QCOMPARE(shop_->rows(QString("SELECT active FROM sales WHERE id = %1").arg(a)), QStringList{"0"});
    // The new line is expected last among the active ones. B and C have higher ids than A as well,
    // so the comparison with newRow is what identifies it.
    const Sale made = shop_->db().activeSales().back();
    QVERIFY(made.id > a);
    QCOMPARE(QStringList({made.invoice, QString::number(made.qty), plainNumber(made.price), QString::number(made.paid),
                          formatDate(made.date, "dd-MM-yyyy")}).join('|'),
             newRow);
    // User 2 is stored here, where the test leaves the "status" setting alone; roleIdArgument sets
    // it to "1" and finds user 1.
    QCOMPARE(made.user, qint64(2));
    QCOMPARE(shop_->activeIncomes(), incomes);
    QVERIFY(snackbars().isEmpty());
}

// The setting is 9 in each row, so a 5 must come from the route. The argument "x" shows that a bad
// role id is an error and does not fall back on the setting.
void TestSaleEdit::roleIdArgument_data()
{
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("roleid");
    QTest::newRow("from the route") << QVariant("5") << "9" << int(Result::Saved) << "5";
    QTest::newRow("absent: the setting") << QVariant() << "9" << int(Result::Saved) << "9";
    QTest::newRow("not a number") << QVariant("x") << "9" << int(Result::Failed) << "";
}

void TestSaleEdit::roleIdArgument()
{
    QFETCH(QVariant, argument);
    QFETCH(QString, setting);
    QFETCH(int, result);
    QFETCH(QString, roleid);
    shop_->settings.values.insert("roleid", setting);
    shop_->settings.values.insert("status", "1");
    const qint64 p = shop_->product("SOAP", 5.0);
    EditSaleController &c = edit(shop_->sale(p, 2, 5.0, 1, "F-7", at(2026, 3, 1)), argument);
    c.quantityField()->setText("4");
    if (result == int(Result::Failed))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving sale: the role id is not a number"));
    QCOMPARE(int(save(c)), result);
    if (roleid.isEmpty()) {
        // The count stays at 1: the failed save added no line.
        QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"1"});
        QCOMPARE(snackbars(), QStringList{"Error|Unexpected error occurred"});
        return;
    }
    QCOMPARE(shop_->rows("SELECT roleid, user FROM sales WHERE active = 1"), QStringList{roleid + "|1"});
    // 4 x 5.0 = 20.0. No income was stored beforehand, so the save creates one, under the same
    // role as the line.
    QCOMPARE(shop_->activeIncomes(), QStringList{"20.0|01-03-2026|F-7|" + roleid});
}

// A message is a key, followed by the limit where one was crossed: 30 characters for the invoice,
// 1 for the quantity, 0 for the price.
void TestSaleEdit::refusedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty invoice") << "invoice" << "" << "this_field_cannot_be_empty";
    QTest::newRow("invoice of 31") << "invoice" << QString(31, 'F') << "value_cannot_be_greater_than 30";
    QTest::newRow("quantity 0") << "quantity" << "0" << "value_cannot_be_less_than 1";
    QTest::newRow("quantity -2") << "quantity" << "-2" << "value_cannot_be_less_than 1";
    QTest::newRow("quantity 2.5") << "quantity" << "2.5" << "number_error";
    QTest::newRow("quantity abc") << "quantity" << "abc" << "number_error";
    QTest::newRow("quantity empty") << "quantity" << "" << "this_field_cannot_be_empty";
    QTest::newRow("price negative") << "price" << "-1" << "value_cannot_be_less_than 0";
    QTest::newRow("price abc") << "price" << "abc" << "number_error";
    QTest::newRow("price 1,5") << "price" << "1,5" << "number_error";
    // The text fits the pattern, but February has no 31st, so the calendar is checked too.
    QTest::newRow("date of no day") << "date" << "31-02-2026" << "date_error";
    QTest::newRow("date in another pattern") << "date" << "2026-03-01" << "date_error";
    QTest::newRow("date empty") << "date" << "" << "this_field_cannot_be_empty";
    QTest::newRow("client emptied") << "client" << "" << "this_field_cannot_be_empty";
    // No product has id 99, and an id that leads to no product is reported like an empty field.
    QTest::newRow("product gone") << "product" << "99" << "this_field_cannot_be_empty";
}

void TestSaleEdit::refusedFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const qint64 p = shop_->product("SOAP", 5.0);
    EditSaleController &c = edit(shop_->sale(p, 2, 5.0, 1, "F-7", at(2026, 3, 1)));
    shop_->income("F-7", 10.0);
    QSignalSpy refused(&c, &EditSaleController::validationFailed);
    // Another change, so that only the field refuses the save.
    c.setEditPaid(false);
    QHash<QString, TextController *> fields{{"invoice", c.invoiceField()}, {"quantity", c.quantityField()},
                                            {"price", c.priceField()},     {"date", c.dateField()},
                                            {"client", c.clientIdField()}, {"product", c.productIdField()}};
    fields.value(field)->setText(text);
    QCOMPARE(save(c), Result::Refused);
    QCOMPARE(refused.size(), 1);
    const QHash<QString, QString> errors{{"invoice", c.invoiceError()}, {"quantity", c.quantityError()},
                                         {"price", c.priceError()},     {"date", c.dateError()},
                                         {"client", c.clientError()},   {"product", c.productError()}};
    for (auto it = errors.begin(); it != errors.end(); ++it)
        QCOMPARE(it.value(), it.key() == field ? message : QString());
    QCOMPARE(shop_->rows("SELECT id, active FROM sales"), QStringList{"1|1"});
    // The date 01-01-2025 and role 1 mark the income stored above; a rebuilt one would carry
    // 01-03-2026 and role 0.
    QCOMPARE(shop_->activeIncomes(), QStringList{"10.0|01-01-2025|F-7|1"});
    QCOMPARE(shop_->router.currentRoute(), QString("/saleedit"));
}

// Selling beyond the stock is allowed when the setting is "true" or missing; "false" and an empty
// text turn the guard on.
void TestSaleEdit::stockGuard_data()
{
    // The line sells 2 of SOAP (stock 3 left); TEA has 1 in stock.
    QTest::addColumn<QString>("setting");   // "absent" for none
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<bool>("saved");
    for (const char *setting : {"true", "absent"}) {
        QTest::addRow("%s more than the stock", setting) << setting << "SOAP" << "9" << true;
        QTest::addRow("%s other product beyond", setting) << setting << "TEA" << "2" << true;
    }
    for (const char *setting : {"false", ""}) {
        // The edited line gives its 2 units back before the check, so 3 + 2 = 5 of SOAP can be
        // sold and 6 cannot.
        QTest::addRow("%s all that is left", setting) << setting << "SOAP" << "5" << true;
        QTest::addRow("%s one more than left", setting) << setting << "SOAP" << "6" << false;
        QTest::addRow("%s equal", setting) << setting << "SOAP" << "2" << true;
        QTest::addRow("%s fewer", setting) << setting << "SOAP" << "1" << true;
        // Another product gets nothing back: of TEA 1 passes and 2 is refused, although the line
        // held 2 of SOAP.
        QTest::addRow("%s other product within", setting) << setting << "TEA" << "1" << true;
        QTest::addRow("%s other product beyond", setting) << setting << "TEA" << "2" << false;
    }
}

void TestSaleEdit::stockGuard()
{
    QFETCH(QString, setting);
    QFETCH(QString, product);
    QFETCH(QString, qty);
    QFETCH(bool, saved);
    // A missing key and an empty value lead to opposite results, so "absent" must not reach the
    // settings as a text.
    if (setting != "absent")
        shop_->settings.values.insert("isAllowNegative", setting);
    const qint64 soap = shop_->product("SOAP", 5.0, 5);
    const qint64 tea = shop_->product("TEA", 5.0, 1);
    EditSaleController &c = edit(shop_->sale(soap, 2, 5.0, 1, "F-7", at(2026, 3, 1)));
    c.productIdField()->setText(QString::number(product == "SOAP" ? soap : tea));
    c.quantityField()->setText(qty);
    // Equal units of the same product: the paid switch makes it an edit.
    c.setEditPaid(false);
    QCOMPARE(save(c), saved ? Result::Saved : Result::Refused);
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{saved ? "2" : "1"});
    QCOMPARE(snackbars(), saved ? QStringList{} : QStringList{"Error|No more stock available"});
}

void TestSaleEdit::nothingChangedStoresNothing()
{
    const qint64 p = shop_->product("SOAP", 5.0);
    // The switch does not show the card code 2, nor the date field the time 15:45, so these are
    // the two values an edit could lose.
    const qint64 card = shop_->sale(p, 2, 3.5, 2, "F-7", at(2026, 3, 1, 15, 45));
    EditSaleController &c = edit(card);
    // Typed again as it was.
    c.priceField()->setText("3.50");
    c.quantityField()->setText("2");
    // "3.50" is compared as a number and equals 3.5, so nothing counts as changed and no row is
    // written.
    QCOMPARE(save(c), Result::Unchanged);
    QCOMPARE(shop_->rows("SELECT count(*) FROM sales"), QStringList{"1"});
    QCOMPARE(shop_->router.currentRoute(), QString("/saleedit"));

    // A card line saved with a new quantity, the switch untouched, stays a card line; the day
    // untouched keeps its time.
    c.quantityField()->setText("3");
    QCOMPARE(save(c), Result::Saved);
    const Sale made = shop_->db().activeSales().back();
    // The switch stands at off for a card line; taking it at face value would store 0, pending.
    QCOMPARE(made.paid, qint64(2));
    QCOMPARE(made.qty, qint64(3));
    QCOMPARE(made.date, at(2026, 3, 1, 15, 45));
    // A card line makes no income, unlike a cash line.
    QCOMPARE(shop_->activeIncomes(), QStringList{});
}

// Whole tables are compared, inactive rows included, so an old line left deactivated or an income
// left changed by an incomplete rollback would show.
void TestSaleEdit::failureInsideTheSaveChangesNothing()
{
    const qint64 p = shop_->product("SOAP", 5.0);
    const qint64 a = shop_->sale(p, 2, 5.0, 1, "F-7", at(2026, 3, 1));
    shop_->sale(p, 1, 3.0, 1, "F-8", at(2026, 3, 2));
    shop_->income("F-7", 10.0);
    // Stored before the trigger exists, since the trigger refuses any new income of F-8, this one
    // included.
    shop_->income("F-8", 3.0);
    const QStringList salesBefore = shop_->rows("SELECT * FROM sales ORDER BY id");
    const QStringList incomesBefore = shop_->rows("SELECT * FROM incomes ORDER BY id");
    EditSaleController &c = edit(a);
    c.invoiceField()->setText("F-8");
    // Refused at the last step: the rebuilt income of the new invoice.
    execSql(shop_->file.path(), "CREATE TRIGGER refuse_income BEFORE INSERT ON incomes WHEN NEW.saleid = 'F-8' "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving sale:.*refused by the test"));
    QCOMPARE(save(c), Result::Failed);
    QCOMPARE(shop_->rows("SELECT * FROM sales ORDER BY id"), salesBefore);
    QCOMPARE(shop_->rows("SELECT * FROM incomes ORDER BY id"), incomesBefore);
    QCOMPARE(snackbars(), QStringList{"Error|Unexpected error occurred"});
    QVERIFY(!c.saving());
    QCOMPARE(shop_->router.currentRoute(), QString("/saleedit"));
}

// The form is opened from the sales table and must return to that same table, not stack a second
// one on it.
void TestSaleEdit::oneSalesTableAfterASave()
{
    const qint64 p = shop_->product("SOAP", 5.0);
    shop_->sale(p, 1, 5.0, 1, "F-1", at(2026, 3, 1));
    const qint64 a = shop_->sale(p, 2, 5.0, 1, "F-2", at(2026, 3, 2));
    EditSaleController &c = edit(a, QString("0"), true);
    auto *table = qobject_cast<SalesController *>(shop_->router.controller("SalesController"));
    table->filterSales("f-2");
    QPointer<EditSaleController> guard(&c);
    c.quantityField()->setText("7");
    QCOMPARE(save(c), Result::Saved);
    QCOMPARE(shop_->router.routeNames(), QStringList{"/saleview"});
    // The same table, reloaded, with its search.
    QCOMPARE(qobject_cast<SalesController *>(shop_->router.controller("SalesController")), table);
    QTRY_VERIFY(!table->loading());
    // The search still hides F-1: one line is shown of the two active ones, and its new quantity
    // proves that the table was read again.
    QCOMPARE(table->shownCount(), 1);
    QCOMPARE(table->shownAt(0).qty, qint64(7));
    QCOMPARE(table->rowCount(), 2);
    // The closed form waits for a deferred delete; once that is delivered, the guard must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

// With no sales table below it, the form puts one in its own place: /saleedit goes, /saleview
// comes, and /pos stays underneath.
void TestSaleEdit::openedAloneReplacesItselfWithTheTable()
{
    const qint64 p = shop_->product("SOAP", 5.0);
    const qint64 a = shop_->sale(p, 2, 5.0, 1, "F-2", at(2026, 3, 2));
    shop_->router.open("/pos");
    EditSaleController &c = edit(a);
    c.quantityField()->setText("3");
    QCOMPARE(save(c), Result::Saved);
    QCOMPARE(shop_->router.routeNames(), (QStringList{"/pos", "/saleview"}));
    auto *table = qobject_cast<SalesController *>(shop_->router.controller("SalesController"));
    QVERIFY(table);
    QTRY_VERIFY(!table->loading());
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->rowAt(0).qty, qint64(3));
}

QTEST_MAIN(TestSaleEdit)
#include "tst_saleedit.moc"
