// Every page of the application closed the three ways the router closes a route: popped (the
// back action of a form), dropped with the whole stack (the drawer, a save that lands on a list)
// and replaced. A closed page's bindings must stop before its controllers go: none of them may
// read a released controller, and both the page and the controllers it made are gone once the
// events have run.
#include "accounts/accountsregistration.h"
#include "cashbook/cashbookregistration.h"
#include "catalogue/catalogueregistration.h"
#include "database/connection.h"
#include "app/controls/status.h"
#include "app/core/languagecontroller.h"
#include "database/firstrun.h"
#include "documents/documentsregistration.h"
#include "pos/posfeature.h"
#include "purchases/purchasesfeature.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/pagetest.h"

#include <QMetaProperty>
#include <QPointer>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// What a closed page's bindings print when they read a controller that is gone.
const QRegularExpression releasedControllerRead(QStringLiteral("Cannot read property|TypeError|of null"));

} // namespace

// Each data row runs between its own init and cleanup, so a page left open or a record changed by
// one row cannot reach the next. database_ is a borrowed pointer: the object is handed over as a
// unique_ptr in init, which sets the pointer again before every row, so it must not be used after
// cleanup.
class TestPageClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(PageTest::Fonts::added); }
    void init();
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { registry().clear(); }

    void closedPageReadsNoReleasedController_data();
    void closedPageReadsNoReleasedController();

private:
    void seed();
    QVariantMap argumentsOf(const QString &route);
    QQuickItem *shownPage(const QString &route);
    static QList<QPointer<QObject>> controllersOf(QQuickItem *page);

    std::unique_ptr<PageTest> page_;
    AppDatabase *database_ = nullptr;
};

// Builds a whole signed-in application for one row. The settings, the database and the fakes are
// provided before the app root and the features are built on them. A failed check here makes Qt
// Test skip the row's test body, so that body may count on a window being up.
void TestPageClose::init()
{
    page_ = std::make_unique<PageTest>();
    auto &settings = page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings.values = {{"lang", "en"}, {"role_id", "1"}, {"is_logged_in", "true"}, {"is_registered", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));
    insertDefaultRows(*database_, "owner@shop.test", "Owner", QString(64, 'a'));
    page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
    page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    page_->provide<CredentialStore>(std::make_unique<FakeCredentialStore>());
    // The records are in place before any page exists, so the first load of a controller already
    // finds them.
    seed();

    page_->buildAppRoot();
    page_->offer<LanguageController>();
    page_->registerFeatures({registerShellFeature, registerCatalogueFeature, registerPurchasesFeature,
                             registerCashbookFeature, registerDocumentsFeature, registerPosFeature,
                             registerAccountsFeature});
    QVERIFY(page_->showWindow());
}

// One row of every kind a page is given as its argument.
void TestPageClose::seed()
{
    // The names and the e-mail address are the keys argumentsOf looks up again, and it
    // dereferences what it finds without a check. Change one here and it must change there too.
    // The purchase and the sale both use the id that insertProduct returned, which is what lets
    // purchasesOfProduct find the purchase.
    AppDatabase &db = *database_;
    db.insertCategory(categorySet("DRINKS"));
    db.insertClient(clientSet("ANA LOPEZ"));
    db.insertProvider(providerSet("ACME TRADING"));
    const qint64 product = db.insertProduct(productSet("OLIVE OIL 1L", 4));
    db.insert(purchaseSet(product, 3, "A-77"));
    db.insertSale(saleSet(product, 1, "F-1/2025"));
    db.insertIncome(incomeSet("SALARY", 100));
    db.insertOutcome(outcomeSet("RENT", 60));
    db.insertUser(userSet("CASHIER", "cashier@shop.test"));
}

QVariantMap TestPageClose::argumentsOf(const QString &route)
{
    // Records are read back from the database at each call, so a page gets them with their stored
    // ids. The product is looked up for every route, even those that take no argument, so seed
    // must have run first. A route without a branch gets an empty map.
    AppDatabase &db = *database_;
    const Product product = *db.findProductByName("OLIVE OIL 1L");
    if (route == "/itemedit" || route == "/itemmovement")
        return {{"product", QVariant::fromValue(product)}};
    if (route == "/catedit")
        return {{"category", QVariant::fromValue(*db.findCategoryByName("DRINKS"))}};
    if (route == "/puredit")
        return {{"purchase", QVariant::fromValue(db.purchasesOfProduct(product.id).front())}};
    if (route == "/clientedit" || route == "/clientMovement")
        return {{"client", QVariant::fromValue(*db.findClientByName("ANA LOPEZ"))}};
    if (route == "/provideredit" || route == "/providerMovement")
        return {{"provider", QVariant::fromValue(*db.findProviderByName("ACME TRADING"))}};
    if (route == "/incomeedit")
        return {{"income", QVariant::fromValue(db.activeIncomes().front())}};
    if (route == "/outcomeedit")
        return {{"outcome", QVariant::fromValue(db.activeOutcomes().front())}};
    if (route == "/saleedit")
        return {{"sale", QVariant::fromValue(db.activeSales().front())}, {"roleid", "0"}};
    if (route == "/roleadd")
        return {{"user", QVariant::fromValue(*db.findUserByEmail("cashier@shop.test"))}};
    if (route == "/resetPassword")
        return {{"email", "owner@shop.test"}, {"userId", "7"}};
    if (route == "/documents")
        return {{"folder", "tickets"}};
    return {};
}

// The controllers the page holds in its properties.
QList<QPointer<QObject>> TestPageClose::controllersOf(QQuickItem *page)
{
    QList<QPointer<QObject>> found;
    const QMetaObject *meta = page->metaObject();
    // Starting after QQuickItem's own properties skips inherited ones such as parent, which could
    // lead to objects that are not the page's. What remains is what the page's base types and its
    // QML add.
    for (int i = QQuickItem::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        QObject *value = meta->property(i).read(page).value<QObject *>();
        // A property that holds no object reads as null and is passed over. The class is judged by
        // the end of its name, so a namespace in front does not matter, and a controller held by
        // two properties is listed once.
        if (value && QByteArray(value->metaObject()->className()).endsWith("Controller") && !found.contains(value))
            found << value;
    }
    return found;
}

// The page of `route` on top of the stack, once its controllers have loaded.
QQuickItem *TestPageClose::shownPage(const QString &route)
{
    // The test macros return without a value when they fail, which a function returning a pointer
    // cannot do. They therefore sit in a lambda, and the failure becomes a null result at the end.
    // Callers must check that result, or they would go on after a failed wait.
    QQuickItem *shown = nullptr;
    [&] {
        QCOMPARE(page_->router().currentRoute(), route);
        QObject *stack = page_->item("stack");
        QVERIFY(stack);
        // currentItem is read again at each try, because the stack may need some turns of the
        // event loop before it shows the new page.
        QTRY_VERIFY((shown = stack->property("currentItem").value<QQuickItem *>()) && shown->isVisible());
        // Each controller is waited for in turn. One that disappears during the wait counts as
        // done, since its QPointer is then null.
        for (const QPointer<QObject> &controller : controllersOf(shown))
            QTRY_VERIFY(!controller || controller->property("status").toInt() != int(St::loading));
        // Without this, a page with no controller would pass the later release check with nothing
        // to look at.
        QVERIFY2(!controllersOf(shown).isEmpty(), "the page shows no controller");
    }();
    return QTest::currentTestFailed() ? nullptr : shown;
}

void TestPageClose::closedPageReadsNoReleasedController_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("close");
    // The sign-up page asks the web service for its representatives as it opens: left out.
    const char *const routes[] = {
        "/login", "/forget", "/resetPassword", "/settings", "/printer", "/roleadd", "/pos",
        "/documents", "/importdoc", "/catadd", "/catview", "/catedit", "/itemedit", "/itemadd",
        "/itemview", "/itemviewtable", "/itemmovement", "/purview", "/puradd", "/puredit",
        "/purinvoice", "/providerview", "/provideradd", "/provideredit", "/providerMovement",
        "/clientadd", "/clientedit", "/clientview", "/clientMovement", "/cashadd", "/cashspent",
        "/cashview", "/incomeedit", "/outcomeedit", "/saleview", "/saleedit", "/saleinvoice",
    };
    // 37 routes closed in 3 ways give 111 rows, named like "/catedit back", so a single one can be
    // run by its name.
    for (const char *route : routes) {
        for (const char *close : {"back", "clearAndOpen", "replace"})
            QTest::addRow("%s %s", route, close) << QString(route) << QString(close);
    }
}

void TestPageClose::closedPageReadsNoReleasedController()
{
    QFETCH(QString, route);
    QFETCH(QString, close);
    // Set before the first page opens, so a matching warning fails the row whether it comes while
    // a page is built, shown or closed.
    QTest::failOnWarning(releasedControllerRead);
    Router &router = page_->router();
    // The page left on show must differ from the one under test. "/pos" therefore goes home to
    // "/catview", and every other route, "/catview" included, goes home to "/pos".
    const QString home = route == "/pos" ? QStringLiteral("/catview") : QStringLiteral("/pos");

    // Going back needs a page underneath, so home is opened and loaded first. The other two ways
    // start with the tested page alone on the stack.
    if (close == "back") {
        QVERIFY(router.clearAndOpen(home));
        QVERIFY(shownPage(home));
        QVERIFY(router.open(route, argumentsOf(route)));
    } else {
        QVERIFY(router.clearAndOpen(route, argumentsOf(route)));
    }
    QQuickItem *opened = shownPage(route);
    QVERIFY(opened);
    // Guarded pointers are taken while the page is still open: afterwards the page may be deleted,
    // and its properties could no longer be asked for the controllers.
    const QPointer<QQuickItem> closedPage(opened);
    const QList<QPointer<QObject>> controllers = controllersOf(opened);

    if (close == "back")
        QVERIFY(router.back());
    else if (close == "clearAndOpen")
        QVERIFY(router.clearAndOpen(home));
    else
        QVERIFY(router.replace(home));
    // Waiting for home to load also runs the event loop, which gives the closed page's bindings
    // time to print a warning if they still read something.
    QVERIFY(shownPage(home));

    // The closed page and every controller it made are gone once the events have run.
    QTRY_VERIFY(!closedPage);
    // The wait keeps running events, so a deletion that was only scheduled at the close still gets
    // its chance before the check gives up.
    for (const QPointer<QObject> &controller : controllers)
        QTRY_VERIFY(!controller);
}

QTEST_MAIN(TestPageClose)
#include "tst_pageclose.moc"
