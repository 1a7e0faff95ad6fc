// The loads of the purchase and contact screens run on the database's thread: what they give is
// what a read on this thread gives, a failed one ends in failure, and a page closed while its
// load waits goes cleanly.
#include "purchases/addpurchasecontroller.h"
#include "purchases/contactscontroller.h"
#include "purchases/editpurchasecontroller.h"
#include "purchases/movementscontroller.h"
#include "purchases/purchaseinvoicescontroller.h"
#include "purchases/purchaserows.h"
#include "purchases/purchasescontroller.h"
#include "tests/purchases/purchasefixture.h"

#include <QPointer>
#include <QtTest>

#include <future>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The visible marker keeps a missing value apart from an empty string, so a null name can't pass
// as "" in a comparison.
QString optionalText(const std::optional<QString> &v) { return v ? *v : QStringLiteral("<none>"); }

// One purchases table row as "id|invoice|product|provider|qty|cost|price|paid|date|roleid|active|total".
QString rowText(const PurchaseListItem &r)
{
    // The doubles go through QString::number with its default six significant digits, so 0.1 * 2
    // prints as "0.2" and the expected texts need no tolerance for rounding.
    return QStringList{QString::number(r.id), r.invoice, optionalText(r.productName), optionalText(r.providerName),
                       QString::number(r.qty), QString::number(r.cost), QString::number(r.price),
                       QString::number(r.paid), r.date.toString("yyyy-MM-dd"), QString::number(r.roleid),
                       r.active ? "active" : "inactive", r.total ? QString::number(*r.total) : "<none>"}
        .join('|');
}

// The order of the rows is kept, so comparing two of these lists checks the sorting as well as the
// contents.
QStringList rowTexts(const std::vector<PurchaseListItem> &rows)
{
    QStringList out;
    for (const PurchaseListItem &r : rows)
        out << rowText(r);
    return out;
}

// One contacts row as "id|name|contact|roleid|active".
QStringList contactTexts(const std::vector<ContactRow> &rows)
{
    QStringList out;
    for (const ContactRow &r : rows)
        out << QStringList{QString::number(r.id), optionalText(r.name), r.contact, QString::number(r.roleid),
                           r.active ? "active" : "inactive"}
                   .join('|');
    return out;
}

} // namespace

// Each test starts a page's load, checks that the page is loading, waits and then compares the
// outcome. The expected texts depend on the ids and values that init() inserts, so a change there
// has to be carried into them.
class TestLoads : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each of its data rows, so a
    // renamed table or a deleted purchase never reaches the next case.
    void init();
    void cleanup() { f.reset(); }

    void purchaseRowsEqualASynchronousRead();
    void contactRowsEqualASynchronousRead_data();
    void contactRowsEqualASynchronousRead();
    void failedLoadEndsInFailure_data();
    void failedLoadEndsInFailure();
    void pageClosedDuringItsLoad_data();
    void pageClosedDuringItsLoad();
    void laterLoadSupersedes();

private:
    // What the pages under test are opened with.
    QVariantMap argumentsOf(const QString &argument);

    // Made anew by init() and destroyed by cleanup(), so pointers to controllers taken from it
    // must not outlive one test.
    std::unique_ptr<PurchaseFixture> f;
};

void TestLoads::init()
{
    f = std::make_unique<PurchaseFixture>();
    f->productsUpTo(3);
    f->providersUpTo(2);
    f->clientsUpTo(2);
    ProductsCompanion nameless = productSet("X");
    nameless.name = std::nullopt;
    nameless.barcode = QString("nameless");
    f->db().insertProduct(nameless);   // product 4
    // Ids follow the order of the calls, 1 to 5, and the expected rows rely on that. The price is
    // derived as twice the cost.
    auto purchase = [&](qint64 product, qint64 provider, qint64 qty, double cost, const char *invoice, int day,
                        qint64 paid, bool active = true) {
        PurchasesCompanion p = purchaseSet(product, qty, invoice);
        p.providerid = provider;
        p.cost = cost;
        p.price = cost * 2;
        p.paid = paid;
        p.date = at(2025, 3, day);
        p.active = active;
        f->db().insert(p);
    };
    // The first two share invoice, day and provider, so the invoice cards must join them into one:
    // 3 + 1 = 4 units in two lines.
    purchase(1, 1, 3, 2.5, "A-1", 5, 1);
    purchase(2, 1, 1, 0.1, "A-1", 5, 1);
    // Inactive, so purchase 3 must be absent from every list that asks for active rows.
    purchase(3, 2, 7, 4, "B-2", 9, 0, false);
    purchase(4, 2, 2, 1.25, "C-3", 12, 2);
    purchase(99, 77, 5, 3, "D-4", 20, 0);   // no such product nor provider
    // An inactive client, which must not show up among the contacts.
    ClientsCompanion gone = clientSet("GONE");
    gone.active = false;
    f->db().insertClient(gone);   // client 3
    ClientsCompanion nameless3 = clientSet("x");
    nameless3.name = std::nullopt;
    nameless3.contact = "555 01";
    f->db().insertClient(nameless3);   // client 4
    // The purchase rows are expected with roleid 6, and the direct read is given 6 as well, so
    // these values must stay in step.
    f->settings.values.insert("roleid", "6");
}

// Turns the word in a data row into a real row read on this thread. The table it reads must still
// be in place and hold a match, since front() needs a non-empty result. An empty word gives no
// arguments.
QVariantMap TestLoads::argumentsOf(const QString &argument)
{
    if (argument == "client")
        return {{"client", QVariant::fromValue<Client>(f->db().select<Client>({{"id", qint64(2)}}).front())}};
    if (argument == "provider")
        return {{"provider", QVariant::fromValue<Provider>(f->db().select<Provider>({{"id", qint64(1)}}).front())}};
    if (argument == "purchase")
        return {{"purchase", QVariant::fromValue<Purchase>(f->db().activePurchases().front())}};
    return {};
}

void TestLoads::purchaseRowsEqualASynchronousRead()
{
    // Highest id first, without the inactive purchase 3. The last field is quantity times cost: 5
    // * 3 = 15 for purchase 5 and 3 * 2.5 = 7.5 for purchase 1.
    const QStringList expected{
        "5|D-4|<none>|<none>|5|3|6|0|2025-03-20|6|active|15",
        "4|C-3|<none>|PROVIDER 2|2|1.25|2.5|2|2025-03-12|6|active|2.5",
        "2|A-1|P2|PROVIDER 1|1|0.1|0.2|1|2025-03-05|6|active|0.1",
        "1|A-1|P1|PROVIDER 1|3|2.5|5|1|2025-03-05|6|active|7.5",
    };
    QCOMPARE(rowTexts(loadPurchaseListItems(f->db(), 6, true)), expected);
    auto *c = f->controller<PurchasesController>("PurchasesController");
    QVERIFY(c);
    // Checked before any waiting: the page must come up at once, loading and empty, instead of
    // blocking on the read.
    QCOMPARE(c->status(), St::loading);
    QCOMPARE(c->rowCount(), 0);
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->status(), St::success);
    QCOMPARE(rowTexts(c->rows()), expected);

    // The invoice cards are made from the same rows, without totals.
    auto *cards = f->loaded<PurchaseInvoicesController>("PurchaseInvoicesController");
    QVERIFY(cards);
    QCOMPARE(rowTexts(cards->rows()),
             (QStringList{"5|D-4|<none>|<none>|5|3|6|0|2025-03-20|6|active|<none>",
                          "4|C-3|<none>|PROVIDER 2|2|1.25|2.5|2|2025-03-12|6|active|<none>",
                          "2|A-1|P2|PROVIDER 1|1|0.1|0.2|1|2025-03-05|6|active|<none>",
                          "1|A-1|P1|PROVIDER 1|3|2.5|5|1|2025-03-05|6|active|<none>"}));
    // Four rows give three cards, as both A-1 rows fall into one. The cards keep the order of the
    // rows, so A-1 is last, at index 2.
    QCOMPARE(cards->invoiceCount(), 3);
    QCOMPARE(cards->invoices()[2].invoice, QString("A-1"));
    QCOMPARE(cards->invoices()[2].units, qint64(4));
    QCOMPARE(cards->invoices()[2].lines.size(), 2);
}

void TestLoads::contactRowsEqualASynchronousRead_data()
{
    // The word picks the synchronous read and, with "sController" added, also names the
    // controller.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    // Client 3 is left out as inactive, while client 4 stays in although it has no name.
    QTest::newRow("clients") << "Client"
                             << QStringList{"4|<none>|555 01|1|active", "2|CLIENT 2|#|1|active",
                                            "1|CLIENT 1|#|1|active"};
    QTest::newRow("providers") << "Provider" << QStringList{"2|PROVIDER 2|#|1|active", "1|PROVIDER 1|#|1|active"};
}

void TestLoads::contactRowsEqualASynchronousRead()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    // The synchronous read: every active row, newest first.
    std::vector<ContactRow> read;
    if (kind == "Client") {
        for (const Client &c : f->db().activeClients())
            read.push_back(ContactRow::of(c));
    } else {
        for (const Provider &p : f->db().activeProviders())
            read.push_back(ContactRow::of(p));
    }
    // The reads give the oldest first, so clients 1, 2, 4 become 4, 2, 1 as the page shows them.
    std::reverse(read.begin(), read.end());
    QCOMPARE(contactTexts(read), expected);

    auto *c = qobject_cast<ContactsController *>(f->router.controller(kind + "sController"));
    QVERIFY(c);
    QCOMPARE(c->status(), St::loading);
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->status(), St::success);
    QCOMPARE(contactTexts(c->rows()), expected);
    // The table model is a second view of the same rows and must have filled along with them.
    QCOMPARE(c->table()->rowCount(), int(expected.size()));
}

void TestLoads::failedLoadEndsInFailure_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("argument");   // "" none
    QTest::addColumn<QString>("table");      // the table taken away
    QTest::newRow("purchases") << "/purview" << "PurchasesController" << "" << "purchases";
    QTest::newRow("purchases, no products") << "/purview" << "PurchasesController" << "" << "products";
    QTest::newRow("invoices") << "/purinvoice" << "PurchaseInvoicesController" << "" << "purchases";
    QTest::newRow("clients") << "/clientview" << "ClientsController" << "" << "clients";
    QTest::newRow("providers") << "/providerview" << "ProvidersController" << "" << "providers";
    QTest::newRow("client movements") << "/clientMovement" << "ClientMovementsController" << "client" << "sales";
    QTest::newRow("provider movements") << "/providerMovement" << "ProviderMovementsController" << "provider"
                                        << "purchases";
    // Opened with a purchase, the page has to look up the provider itself, so here the missing
    // providers table is what breaks the load.
    QTest::newRow("provider of a purchase") << "/providerMovement" << "ProviderMovementsController" << "purchase"
                                            << "providers";
    QTest::newRow("add purchase") << "/puradd" << "AddPurchaseController" << "" << "products";
    QTest::newRow("edit purchase") << "/puredit" << "EditPurchaseController" << "purchase" << "providers";
}

void TestLoads::failedLoadEndsInFailure()
{
    QFETCH(QString, route);
    QFETCH(QString, controller);
    QFETCH(QString, argument);
    QFETCH(QString, table);
    // Read before the rename, because the arguments may come from the very table that is taken
    // away.
    const QVariantMap args = argumentsOf(argument);
    // With the table under another name, a query for the old one fails on the database's thread,
    // while opening the page still succeeds.
    f->db().sql().execute(QString("ALTER TABLE \"%1\" RENAME TO \"%1_gone\";").arg(table));
    QVERIFY(f->router.open(route, args));
    auto *c = qobject_cast<PageController *>(f->router.controller(controller));
    QVERIFY(c);
    QCOMPARE(c->status(), St::loading);
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->status(), St::failure);
    // Nothing more arrives to change it.
    f->db().waitForRequests();
    QCoreApplication::processEvents();
    QCOMPARE(c->status(), St::failure);
    // Not every controller here has a rowCount property. An unknown property reads as an invalid
    // QVariant, which counts as no rows.
    QCOMPARE(c->property("rowCount").isValid() ? c->property("rowCount").toInt() : 0, 0);
}

void TestLoads::pageClosedDuringItsLoad_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("argument");
    QTest::newRow("purchases") << "/purview" << "PurchasesController" << "";
    QTest::newRow("invoices") << "/purinvoice" << "PurchaseInvoicesController" << "";
    QTest::newRow("clients") << "/clientview" << "ClientsController" << "";
    QTest::newRow("providers") << "/providerview" << "ProvidersController" << "";
    QTest::newRow("client movements") << "/clientMovement" << "ClientMovementsController" << "client";
    QTest::newRow("provider movements") << "/providerMovement" << "ProviderMovementsController" << "purchase";
    QTest::newRow("add purchase") << "/puradd" << "AddPurchaseController" << "";
    QTest::newRow("edit purchase") << "/puredit" << "EditPurchaseController" << "purchase";
}

void TestLoads::pageClosedDuringItsLoad()
{
    QFETCH(QString, route);
    QFETCH(QString, controller);
    QFETCH(QString, argument);
    const QVariantMap args = argumentsOf(argument);
    // A page underneath gives back() somewhere to return to.
    QVERIFY(f->router.open("/clientadd"));
    // The database's thread is held until the page has gone, so its load is still waiting.
    std::promise<void> release;
    // A shared future can be copied, so the lambda can hold it by value; a plain std::future can
    // only be moved.
    std::shared_future<void> released = release.get_future().share();
    bool heldRan = false;
    // Queued ahead of the page's load, this request keeps the database's thread busy until release
    // is set.
    f->db().request<int>([released](AppDatabase &) { released.wait(); return 0; },
                         [&heldRan](int &) { heldRan = true; }, [](const std::exception &) {});
    QVERIFY(f->router.open(route, args));
    // QPointer turns null when the controller is destroyed, which makes its end observable without
    // touching a dead object.
    QPointer<PageController> c = qobject_cast<PageController *>(f->router.controller(controller));
    QVERIFY(c);
    QCOMPARE(c->status(), St::loading);
    QVERIFY(f->router.back());
    // The page's controller goes from the event loop, its load still held.
    QTRY_VERIFY(c.isNull());
    // Only now can the load run, with its controller already destroyed.
    release.set_value();
    f->db().waitForRequests();
    // Shows that answers queued before the load have been delivered; the processEvents() after it
    // gives a late answer for the closed page its chance to do harm.
    QTRY_VERIFY(heldRan);
    QCoreApplication::processEvents();
    // A load whose page has gone must not report anything to the user either.
    QVERIFY(f->snackbars->isEmpty());

    // The page opens again and loads as ever.
    QVERIFY(f->router.open(route, args));
    c = qobject_cast<PageController *>(f->router.controller(controller));
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->status(), St::success);
}

void TestLoads::laterLoadSupersedes()
{
    auto *c = f->loaded<PurchasesController>("PurchasesController");
    QVERIFY(c);
    // Attached after the first load has ended, so its status changes aren't counted.
    QSignalSpy statuses(c, &PageController::statusChanged);
    // A delete right after a load was asked for: only the load after it fills the rows.
    c->loadPurchases();
    // Purchase 5 is the top one of the four active rows. Removing it leaves 4, 2 and 1, hence
    // three rows with id 4 first.
    c->removePurchase(5);
    QVERIFY(PurchaseFixture::waitForLoad(c));
    // Lets the overtaken load finish too, so that rows or a status wrongly taken from it would
    // show in the checks.
    f->db().waitForRequests();
    QCoreApplication::processEvents();
    QCOMPARE(c->status(), St::success);
    QCOMPARE(c->rowCount(), 3);
    QCOMPARE(c->idAt(0), qint64(4));
    // Loading once for the two loads, then one success.
    QCOMPARE(statuses.size(), 2);
}

// The class is declared in this source file, so the moc output has to be included after it for
// Q_OBJECT to link.
QTEST_MAIN(TestLoads)
#include "tst_loads.moc"
