// Which tiles the navigation drawer shows and which routes the gate opens, from the stored
// "role_id" and that user's permission rows in a real database file, kept in memory.
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/routetable.h"
#include "app/core/appdrawer.h"
#include "app/core/userpermissions.h"
#include "database/connection.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/everyfeature.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Each test builds its own database fixture, in-memory settings and a UserPermissions, and where
// needed a Registry, Router and AppDrawerModel on top of it. Everything hangs on that one
// permissions object: read() fetches the rows for the stored "role_id", the model turns the result
// into tile rows, and mayOpen() decides routes by the same result, directly or as the router's
// gate. Answers arrive through the event loop, so a test waits with QTRY_VERIFY before it checks
// them. The checks made straight after a read() rely on no event having been processed yet.
class TestDrawer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test and redirects QStandardPaths to test locations, away
        // from the real user's files.
        QStandardPaths::setTestModeEnabled(true);
        registerEveryFeature();
    }

    void tiles_data();
    void tiles();
    void tileOrderAndRoutes();
    void tapClearsTheStack();
    void routeGate_data();
    void routeGate();
    void refusedRouteStaysClosed();
    void latestLoadAnswers();
    void anotherUsersRouteWaitsForTheirRead();
    void permissionRowsAloneChangeTheGate();
};

void TestDrawer::tiles_data()
{
    // An invalid QVariant is kept apart from an empty string: the first leaves the key out of the
    // settings, the second stores "".
    QTest::addColumn<QVariant>("roleId");   // invalid: the key is absent
    QTest::addColumn<QStringList>("screens");   // permission rows of user 2
    QTest::addColumn<bool>("brokenDatabase");
    QTest::addColumn<QStringList>("routes");

    const QStringList every = {"/pos", "/catview", "/itemviewtable", "/providerview", "/purview",
                               "/clientview", "/saleview", "/cashview", "/documents", "/roleadd",
                               "/settings"};
    // The "all" row belongs to user 2, so it must not help a session that counts as user 0.
    QTest::newRow("no role_id: user 0, no rows") << QVariant() << QStringList{"all"} << false
                                                 << QStringList{"/pos"};
    QTest::newRow("user without rows") << QVariant("2") << QStringList{} << false << QStringList{"/pos"};
    QTest::newRow("owner whatever the rows") << QVariant("1") << QStringList{} << false << every;
    QTest::newRow("all") << QVariant("2") << QStringList{"all"} << false << every;
    // The rows are stored as documents, then sales, but /saleview is expected first: the order
    // comes from the tile list, not from the rows.
    QTest::newRow("sales and documents, in tile order")
        << QVariant("2") << QStringList{"documents", "sales"} << false
        << QStringList{"/pos", "/saleview", "/documents"};
    QTest::newRow("home and dashboard open nothing more")
        << QVariant("2") << QStringList{"home", "dashboard"} << false << QStringList{"/pos"};
    QTest::newRow("role_id not a number: home") << QVariant("abc") << QStringList{"all"} << false
                                                << QStringList{"/pos"};
    QTest::newRow("empty role_id: home") << QVariant("") << QStringList{"all"} << false
                                         << QStringList{"/pos"};
    // The owner needs no permission rows, yet the query still has to succeed before the other
    // tiles are shown.
    QTest::newRow("failed query: home, even for the owner") << QVariant("1") << QStringList{} << true
                                                            << QStringList{"/pos"};
}

void TestDrawer::tiles()
{
    QFETCH(QVariant, roleId);
    QFETCH(QStringList, screens);
    QFETCH(bool, brokenDatabase);
    QFETCH(QStringList, routes);

    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    const qint64 staff = fixture.db().insertUser(userSet("STAFF", "staff@shop.test"));
    // The data rows name this user as the literal "2", so the owner must be inserted first and
    // take id 1.
    QCOMPARE(staff, 2);
    fixture.db().replacePermissionsOfUser(staff, screens);
    MemorySettings settings;
    if (roleId.isValid())
        settings.values.insert("role_id", roleId.toString());

    // A folder is no database file: every query fails.
    TestFolder folder;
    AppDatabase broken(openFileConnection(folder.path()));
    UserPermissions permissions(settings, brokenDatabase ? broken : fixture.db());
    Registry registry;
    Router router(registry);
    AppDrawerModel model(permissions, router);
    QVERIFY(!model.isLoaded());
    // Must come before the read, because QtTest only matches messages logged afterwards and fails
    // the test if an announced one never appears. A warning is expected for the broken database
    // and for "abc" and "", but not for an absent role_id, which is a plain user 0.
    if (brokenDatabase || (roleId.isValid() && roleId.toString() != "1" && roleId.toString() != "2"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error al cargar las pantallas permitidas: "));
    model.load();
    permissions.read();

    // A failed read also ends as loaded, with the home tile alone, so this wait finishes in the
    // broken database case too.
    QTRY_VERIFY(model.isLoaded());
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.routeAt(row);
    QCOMPARE(shown, routes);
    // The role id is reported as stored, even when it is no number: "abc" stays "abc", and only an
    // absent key becomes "0".
    QCOMPARE(model.roleId(), roleId.isValid() ? roleId.toString() : QString("0"));
    QVERIFY(settings.writes.isEmpty());
}

void TestDrawer::routeGate_data()
{
    QTest::addColumn<QVariant>("roleId");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("refused");
    // Taken from the route table itself, so a route added there is checked for the owner without
    // touching this test.
    const QStringList everyRoute = [] {
        QStringList names;
        for (const RouteEntry &entry : routeTable())
            names << entry.name;
        return names;
    }();
    QTest::newRow("owner") << QVariant("1") << everyRoute << QStringList{};
    // A permission covers more than its tile's route: /itemadd and /saleedit have no tile but open
    // with these rows. /catview stays closed, since categories is a permission of its own.
    QTest::newRow("manager with products and sales")
        << QVariant("2") << QStringList{"/pos", "/itemadd", "/itemviewtable", "/importdoc", "/saleedit", "/saleview"}
        << QStringList{"/cashadd", "/incomeedit", "/roleadd", "/documents", "/settings", "/printer", "/catview"};
    // The sign-in pages have to open without a session, or nobody could ever start one.
    QTest::newRow("nobody signed in")
        << QVariant() << QStringList{"/", "/pos", "/login", "/signin", "/forget", "/resetPassword"}
        << QStringList{"/itemadd", "/saleview", "/documents", "/settings"};
}

// The router's gate answers by the drawer's rule, for every road to a screen.
void TestDrawer::routeGate()
{
    QFETCH(QVariant, roleId);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, refused);
    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    // Second insert, so its id matches the "2" in the data rows.
    const qint64 manager = fixture.db().insertUser(userSet("MANU", "manu@shop.test"));
    fixture.db().replacePermissionsOfUser(manager, {"products", "sales"});
    MemorySettings settings;
    if (roleId.isValid())
        settings.values.insert("role_id", roleId.toString());
    UserPermissions permissions(settings, fixture.db());
    permissions.read();
    QTRY_VERIFY(permissions.isRead());
    for (const QString &route : opened)
        QVERIFY2(permissions.mayOpen(route), qPrintable(route));
    for (const QString &route : refused)
        QVERIFY2(!permissions.mayOpen(route), qPrintable(route));
}

void TestDrawer::refusedRouteStaysClosed()
{
    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    const qint64 manager = fixture.db().insertUser(userSet("MANU", "manu@shop.test"));
    fixture.db().replacePermissionsOfUser(manager, {"sales"});
    MemorySettings settings;
    settings.values.insert("role_id", QString::number(manager));
    UserPermissions permissions(settings, fixture.db());
    permissions.read();
    QTRY_VERIFY(permissions.isRead());
    Registry registry;
    Router router(registry);
    QStringList told;
    // The first function decides and the second is told the route that was refused.
    router.setGate([&](const QString &route) { return permissions.mayOpen(route); },
                   [&](const QString &route) { told << route; });
    QVERIFY(router.clearAndOpen("/pos"));
    QVERIFY(router.open("/saleview"));
    QVERIFY(!router.open("/cashadd"));
    QVERIFY(!router.replace("/roleadd"));
    // The gate has to be asked before the stack is emptied; otherwise a refusal would leave the
    // user with no screen.
    QVERIFY(!router.clearAndOpen("/documents"));
    // The refused replace() has not removed /saleview either.
    QCOMPARE(router.routeNames(), (QStringList{"/pos", "/saleview"}));
    // One report for each refusal, in the order of the calls, and none for the two routes that
    // opened.
    QCOMPARE(told, (QStringList{"/cashadd", "/roleadd", "/documents"}));
}

void TestDrawer::tileOrderAndRoutes()
{
    const auto &tiles = drawerTiles();
    // Other tests address tiles by position, such as 6 for sales and 10 for settings, so a tile
    // added or moved here changes those numbers too.
    QCOMPARE(int(tiles.size()), 11);
    QStringList keys, titles;
    for (const DrawerTile &tile : tiles) {
        keys << tile.permission;
        titles << tile.titleKey;
        QVERIFY(!tile.icon.isEmpty());
        QCOMPARE(tile.mirrored, tile.permission == "sales");
    }
    // The empty key belongs to the home tile, which is shown whatever the rows say.
    QCOMPARE(keys, (QStringList{"", "categories", "products", "providers", "purchases", "clients",
                                "sales", "cashier", "documents", "roles", "settings"}));
    QCOMPARE(titles, (QStringList{"Home", "Categories", "Products", "Providers", "Purchases", "Clients",
                                  "Sales", "Cashier", "documents", "Roles", "Settings"}));
}

void TestDrawer::tapClearsTheStack()
{
    TestDatabase fixture;
    MemorySettings settings;
    // No user is inserted in this test: the stored "1" alone is enough to be the owner.
    settings.values.insert("role_id", "1");
    Registry registry;
    Router router(registry);
    // No gate is set on this router, so the stack can be prepared as /settings, /login before any
    // permissions are read.
    router.clearAndOpen("/settings");
    router.open("/login");

    UserPermissions permissions(settings, fixture.db());
    permissions.read();
    AppDrawerModel model(permissions, router);
    model.load();
    QTRY_VERIFY(model.isLoaded());
    // The owner sees all 11 tiles, so a model row equals the position in the tile list and row 10
    // is the last.
    QCOMPARE(model.routeAt(10), QString("/settings"));
    model.openTile(10);
    // The settings tile on the settings screen opens it again, alone on the stack.
    QCOMPARE(router.routeNames(), QStringList{"/settings"});
    model.openTile(6);
    QCOMPARE(router.routeNames(), QStringList{"/saleview"});
}

// The rows are read off the UI thread: a drawer gone before they come back is not touched, and
// of two reads the later one answers.
void TestDrawer::latestLoadAnswers()
{
    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    const qint64 staff = fixture.db().insertUser(userSet("STAFF", "staff@shop.test"));
    fixture.db().replacePermissionsOfUser(staff, {"sales"});
    MemorySettings settings;
    settings.values.insert("role_id", "2");
    UserPermissions permissions(settings, fixture.db());
    Registry registry;
    Router router(registry);

    // Held by pointer so that it can be destroyed while the read it waits for is still under way.
    auto gone = std::make_unique<AppDrawerModel>(permissions, router);
    gone->load();
    permissions.read();
    QVERIFY(!gone->isLoaded());
    gone.reset();

    AppDrawerModel model(permissions, router);
    // Attached before load(), so that no change of the loaded state is missed.
    QSignalSpy loads(&model, &AppDrawerModel::loadedChanged);
    model.load();
    // The first read has run, its answer not yet taken: the second supersedes it.
    fixture.db().waitForRequests();
    // The rows change between the two reads to tell their answers apart: the first saw only sales,
    // the second sees sales and documents.
    fixture.db().replacePermissionsOfUser(staff, {"sales", "documents"});
    permissions.read();
    QTRY_VERIFY(model.isLoaded());
    // Drains whatever is still queued, so that a late answer of the superseded read would show up
    // as a second signal in the count below.
    fixture.db().waitForRequests();
    QCoreApplication::processEvents();
    QCOMPARE(loads.count(), 1);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.routeAt(row);
    QCOMPARE(shown, (QStringList{"/pos", "/saleview", "/documents"}));
}

// A session of another user: until their rows are in, the kept ones of the user before count for
// nothing (a route they allowed is not allowed to the new user), and a route asked once the read
// answers is decided by the new user's rows.
void TestDrawer::anotherUsersRouteWaitsForTheirRead()
{
    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    const qint64 manager = fixture.db().insertUser(userSet("MANU", "manu@shop.test"));
    fixture.db().replacePermissionsOfUser(manager, {"sales"});
    MemorySettings settings;
    settings.values.insert("role_id", "1");
    UserPermissions permissions(settings, fixture.db());
    permissions.read();
    QTRY_VERIFY(permissions.isRead());
    // Allowed to the owner but not to the manager, which makes a leftover answer visible after the
    // switch.
    QVERIFY(permissions.mayOpen("/cashadd"));
    Registry registry;
    Router router(registry);
    router.setGate([&](const QString &route) { return permissions.mayOpen(route); }, [](const QString &) {});
    AppDrawerModel model(permissions, router);
    model.load();
    // The permissions are already read, so load() fills the model at once, without waiting for the
    // event loop.
    QCOMPARE(model.rowCount(), int(drawerTiles().size()));

    settings.values.insert("role_id", QString::number(manager));
    QStringList opened;
    // The callback runs when the new rows are in, so its routes are judged as the manager's:
    // /saleview opens and /cashadd is refused.
    permissions.read([&] {
        for (const QString &route : QStringList{"/saleview", "/cashadd"}) {
            if (router.open(route))
                opened << route;
        }
    });
    QVERIFY(!permissions.isRead());
    QVERIFY(!permissions.mayOpen("/cashadd"));
    // Even a route the manager will be allowed stays closed until their rows have arrived; only
    // the likes of /pos open meanwhile.
    QVERIFY(!permissions.mayOpen("/saleview"));
    QVERIFY(permissions.mayOpen("/pos"));
    QVERIFY(!model.isLoaded());
    QTRY_VERIFY(permissions.isRead());
    QCOMPARE(opened, QStringList{"/saleview"});
    // The model has followed the change of user by itself: load() was not called again.
    QVERIFY(model.isLoaded());
    // Home and sales, so row 1 is /saleview.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.routeAt(1), QString("/saleview"));
}

// A write that changes only a user's permission rows (no users row) is followed too: the gate
// answers by the new rows without a read of the page's own.
void TestDrawer::permissionRowsAloneChangeTheGate()
{
    TestDatabase fixture;
    fixture.db().insertUser(userSet("OWNER", "owner@shop.test"));
    const qint64 staff = fixture.db().insertUser(userSet("STAFF", "staff@shop.test"));
    fixture.db().replacePermissionsOfUser(staff, {"sales"});
    MemorySettings settings;
    settings.values.insert("role_id", QString::number(staff));
    UserPermissions permissions(settings, fixture.db());
    permissions.read();
    QTRY_VERIFY(permissions.isRead());
    QVERIFY(permissions.mayOpen("/saleview"));
    QVERIFY(!permissions.mayOpen("/cashadd"));

    bool written = false;
    // The write goes through the request queue, and the bool returned by the work is handed to the
    // second function once it is done.
    fixture.db().request<bool>(
        [staff](AppDatabase &db) {
            db.replacePermissionsOfUser(staff, {"cashier"});
            return true;
        },
        [&](bool &) { written = true; }, [](const std::exception &error) { QFAIL(error.what()); });
    QTRY_VERIFY(written);
    // Waited for separately, since the write being done does not mean the gate already has the new
    // rows. No read() is called here.
    QTRY_VERIFY(permissions.mayOpen("/cashadd"));
    // The rows were replaced, not added to, so the sales permission is gone.
    QVERIFY(!permissions.mayOpen("/saleview"));
}

// No window is needed, but the QCoreApplication this creates is: without its event loop no read
// would ever answer.
QTEST_GUILESS_MAIN(TestDrawer)
#include "tst_drawer.moc"
