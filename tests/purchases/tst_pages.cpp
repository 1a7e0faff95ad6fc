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

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { registry().clear(); }

    void purchasesTableBreakpoint_data();
    void purchasesTableBreakpoint();
    void entryTotalsFollowTheLines();
    void pages_data();
    void pages();

private:
    QQuickItem *open(const QString &route, const QVariantMap &args, const QString &pageName)
    {
        return page_->open(route, pageName, args);
    }
    void seed();

    std::unique_ptr<PageTest> page_;
    AppDatabase *database_ = nullptr;
    MemorySettings *settings_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestPages::init()
{
    page_ = std::make_unique<PageTest>();
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));
    insertDefaultRows(*database_, "owner@shop.test", "Owner", QString(64, 'a'));
    seed();

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerPurchasesFeature});
    QVERIFY((window_ = page_->showWindow()));
}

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
    for (int i = 0; i < products.size(); ++i) {
        ProductsCompanion p = productSet(products.at(i));
        p.cost = 2.0 + i;
        p.price = 3.0 + i * 1.5;
        db.insertProduct(p);
    }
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
    purchase(2, 2, 3, 2.5, "A-77", at(2025, 3, 5), 1);
    purchase(4, 2, 1, 4, "A-77", at(2025, 3, 5), 1);
    purchase(3, 3, 12, 1.75, "B-12", at(2025, 4, 2), 0);
    purchase(5, 4, 6, 0.9, "C-3", at(2025, 4, 20), 2);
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
    QTRY_COMPARE(page->property("wide").toBool(), wide);
    auto *controller = registry().tryFind<PurchasesController>();
    QVERIFY(controller);
    QTRY_COMPARE(controller->table()->columnCount(), wide ? 9 : 4);
    QCOMPARE(controller->rowCount(), 4);
    QVERIFY(find(window_->contentItem(), "cell_0_0"));
}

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
    c->onCostChanged(0, "2.5");
    QTRY_COMPARE(total->property("text").toString(), QString("Total: 7.50"));
    c->lines()->line(0)->quantity->setText("4");
    c->onQuantityChanged(0, "4");
    QTRY_COMPARE(total->property("text").toString(), QString("Total: 10.00"));
    QTRY_COMPARE(find(page, "lineTotal")->property("text").toString(), QString("10.00"));
}

void TestPages::pages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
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
        c->addLine();
        c->addLine();
        for (int i = 0; i < 3; ++i) {
            auto *l = c->lines()->line(i);
            const qint64 product = 2 + i;
            l->productId->setText(QString::number(product));
            l->productName->setText(database_->productNameById(product).value_or(QString()));
            c->onProductPicked(i, QString::number(product));
            l->quantity->setText(QString::number(i + 2));
            c->onQuantityChanged(i, l->quantity->text());
        }
        QTRY_VERIFY(find(page, "line_2"));
    }
    if (route == "/purinvoice")
        QTRY_COMPARE(find(page, "invoiceCount")->property("text").toString().trimmed().endsWith(": 3"), true);
    if (route == "/clientMovement")
        QTRY_COMPARE(find(page, "figure_0")->property("text").toString(), QString("98.00"));
    if (route == "/providerMovement")
        QTRY_COMPARE(find(page, "figure_0")->property("text").toString(), QString("11.50"));

    page_->screenshot(route.mid(1) + "_" + QString::number(width) + "_" + language, 250);
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
