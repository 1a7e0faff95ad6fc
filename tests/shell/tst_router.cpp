#include "app/core/registry.h"
#include "app/core/feature.h"
#include "app/core/router.h"
#include "app/shell/startup.h"
#include "app/core/languagecontroller.h"
#include "app/core/themecontroller.h"
#include "pos/posfeature.h"
#include "app/core/userpermissions.h"
#include "tests/support/dbfixture.h"
#include "tests/support/everyfeature.h"
#include "tests/support/memorysettings.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>


using namespace tolvane;

namespace tolvane::test {
// An empty controller, since only its lifetime is under test. The router is asked for it by the
// bare name "CartController", the registry by its C++ type.
class CartController : public QObject
{
    Q_OBJECT
};
} // namespace tolvane::test

class TestRouter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    // Declared after the engine that creates it, so that it is also destroyed before the engine
    // when the members go.
    std::unique_ptr<QObject> stack;
    // Borrowed from the registry, like services below: both are valid only until the registry is
    // cleared, and init sets them again.
    Router *router = nullptr;

    // Read from the QML stack and not from the router, so comparing it with routeNames shows
    // whether the two have stayed in step.
    int depth() const { return stack->property("depth").toInt(); }
    QString currentPageRoute() const
    {
        // An empty string means that the stack is empty or that the page on top has no routeName.
        auto *item = qvariant_cast<QQuickItem *>(stack->property("currentItem"));
        return item ? item->property("routeName").toString() : QString();
    }

    Services *services = nullptr;
    std::unique_ptr<test::TestDatabase> database;
    Sections sections;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The order below follows the dependencies: settings and router come first because the
        // theme, language and permission objects are built on them, and the database comes before
        // the permissions that read it.
        registry().clear();
        // The stand-in pages carry the drawer, which follows the language's direction and shows
        // the tiles of nobody signed in: home alone.
        Settings &settings = registry().put<Settings>(std::make_unique<test::MemorySettings>());
        router = &registry().put<Router>(std::make_unique<Router>(registry()));
        ThemeController &theme = registry().put(std::make_unique<ThemeController>(&settings));
        registry().put(std::make_unique<LanguageController>(&settings, theme, *router));
        database = std::make_unique<test::TestDatabase>();
        UserPermissions &permissions = registry().put(std::make_unique<UserPermissions>(settings, database->db()));
        permissions.read();
        // Kept in the registry, as main keeps the application's: the drawers take from it.
        services = &registry().put(std::make_unique<Services>());
        services->add<Settings>(settings).add<Router>(*router).add<UserPermissions>(permissions);
        router->addControllerType<test::CartController>([] { return std::make_unique<test::CartController>(); });
        FeatureHost host(registry(), *router, *services, sections);
        registerShellFeature(host);
        // The engine and the stack come last, once the services and the shell's pages that QML may
        // use are registered.
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath("qrc:/");
        QQmlComponent component(engine.get());
        component.setData("import Tolvane.App\nRouterStack { width: 400; height: 300 }", QUrl());
        // create returns null when the QML does not compile, and errorString then gives the
        // reason. The component is local, but the object it made belongs to stack and lives on.
        stack.reset(component.create());
        QVERIFY2(stack, qPrintable(component.errorString()));
    }

    void cleanup()
    {
        // Torn down from the user to the used: the pages before their engine, both before the
        // registry whose objects they may read, and the database last because the permissions were
        // built on it.
        stack.reset();
        engine.reset();
        registry().clear();
        database.reset();
        // No event loop runs between tests, so deletions scheduled with deleteLater are carried
        // out here and do not spill into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only the shell registered here: every feature's route opens the stand-in page, named
    // after the route, and a page given to a route of the table replaces it.
    void routesWithoutTheirFeatureOpenTheStandInPage()
    {
        for (const RouteEntry &entry : routeTable()) {
            if (entry.name == "/" || entry.name == "/settings")
                continue;
            QCOMPARE(router->pageFor(entry.name).toString(), "qrc:/Tolvane/App/NotAvailablePage.qml");
        }
        QVERIFY(router->open("/cashview"));
        QCOMPARE(currentPageRoute(), "/cashview");
        // setPage refuses a route that is not in the table, so a page cannot add a route by
        // itself.
        QVERIFY(!router->setPage("/nowhere", QUrl("qrc:/x.qml")));
        QVERIFY(router->setPage("/cashview", QUrl("qrc:/Tolvane/App/StartPage.qml")));
        QCOMPARE(router->pageFor("/cashview").toString(), "qrc:/Tolvane/App/StartPage.qml");
    }

    // The shell knows no feature: no source of app/ includes a feature's header or names a
    // page of a feature's QML module.
    void shellNamesNoFeature()
    {
        // An unset variable fails the test, since a scan without a source folder would prove
        // nothing.
        const QString root = qEnvironmentVariable("TOLVANE_SOURCE_DIR");
        QVERIFY(!root.isEmpty());
        const QRegularExpression featureInclude(
            QStringLiteral("#include\\s+\"(pos|catalogue|purchases|cashbook|documents|accounts)/"));
        // The lookahead exempts the shell's own modules: "qrc:/Tolvane/App/StartPage.qml" does not
        // match, while the same path with another module in place of App does.
        const QRegularExpression featurePage(QStringLiteral("qrc:/Tolvane/(?!App/|Core/|Controls/)\\w+/"));
        // With the multiline option ^ and $ work on each line. The $ inside the lookahead exempts
        // only the exact module names, so "import Tolvane.App" passes but "import Tolvane.Apple"
        // is caught. An exempt import must therefore end its line.
        const QRegularExpression featureImport(QStringLiteral("^import Tolvane\\.(?!App$|Core$|Controls$)\\w+"),
                                               QRegularExpression::MultilineOption);
        QDirIterator files(root + "/app", {"*.cpp", "*.h", "*.qml", "*.in"}, QDir::Files,
                           QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            ++read;
            QVERIFY2(!featureInclude.match(text).hasMatch(), qPrintable(file.fileName()));
            QVERIFY2(!featurePage.match(text).hasMatch(), qPrintable(file.fileName()));
            QVERIFY2(!featureImport.match(text).hasMatch(), qPrintable(file.fileName()));
        }
        // A wrong folder gives the iterator no files and the loop no checks, so a minimum count
        // keeps that from passing.
        QVERIFY(read > 20);
    }

    // The features bring their drawer tiles: no source of app/ names a tile's translation key or
    // page, nor its route outside the route table (which lists every route, so that one opens
    // without its feature). The point of sale is the exception: the shell's home, opened at the
    // start and by Back.
    void shellNamesNoFeatureTile()
    {
        const QString root = qEnvironmentVariable("TOLVANE_SOURCE_DIR");
        QVERIFY(!root.isEmpty());
        // A second set with every feature registered stands beside the fixture's, which has the
        // shell alone. The fixture's router tells which tiles belong to features, and this one
        // tells which pages they open.
        Registry every;
        Router withEvery(every);
        Services everyServices;
        Sections everySections;
        FeatureHost host(every, withEvery, everyServices, everySections);
        test::registerEveryFeature(host);
        QStringList keys, pages, routes;
        for (const DrawerTile &tile : drawerTiles()) {
            // A tile of the shell's own has its page before any feature is registered.
            if (router->pageFor(tile.route).toString() != "qrc:/Tolvane/App/NotAvailablePage.qml")
                continue;
            keys << tile.titleKey;
            // Keeps the file name up to its first dot, so "NotAvailablePage.qml" would give
            // "NotAvailablePage", and the name is also found where it is written without its
            // ending.
            pages << withEvery.pageFor(tile.route).fileName().section('.', 0, 0);
            if (tile.route != "/pos")
                routes << tile.route;
        }
        // Guards against empty lists, with which the scan below would pass unseen. A feature that
        // adds or drops a tile changes this number.
        QCOMPARE(keys.size(), 10);
        QDirIterator files(root + "/app", {"*.cpp", "*.h", "*.qml", "*.in"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Keys and routes are searched for with their double quotes, so "/purview" inside a
            // longer string does not count. Page names are searched for bare and count anywhere in
            // the text, comments included.
            for (const QString &key : keys)
                QVERIFY2(!text.contains('"' + key + '"'), qPrintable(file.fileName() + ": " + key));
            for (const QString &page : pages)
                QVERIFY2(!text.contains(page), qPrintable(file.fileName() + ": " + page));
            // The route table is let off the route check only, as its keys and page names have
            // been checked by now.
            if (file.fileName().endsWith("/app/core/routetable.cpp"))
                continue;
            for (const QString &route : routes)
                QVERIFY2(!text.contains('"' + route + '"'), qPrintable(file.fileName() + ": " + route));
        }
    }

    void tableHoldsEveryRoute()
    {
        // The exact size makes an added or removed route show up here, so this number changes
        // together with the table.
        QCOMPARE(routeTable().size(), 39);
        QCOMPARE(routeTable().first().name, "/");
        {
            // Ticket printing is registered on a router of its own, so the fixture keeps the shell
            // alone. With it, "/settings" and "/printer" must open the same page.
            Registry printing;
            Router withPrinting(printing);
            Services printingServices;
            Sections printingSections;
            FeatureHost host(printing, withPrinting, printingServices, printingSections);
            registerShellFeature(host);
            registerTicketPrinting(host);
            QCOMPARE(withPrinting.pageFor("/settings"), withPrinting.pageFor("/printer"));
        }
        QVERIFY(findRoute("/itemview"));
        QVERIFY(!findRoute("/saleadd"));
        // Lookup is case-sensitive: "/settings" is in the table, "/Settings" is not.
        QVERIFY(!findRoute("/Settings"));
    }

    void openPushesAndSkipsTheCurrentRoute()
    {
        QVERIFY(router->open("/purview"));
        QVERIFY(router->open("/purinvoice"));
        // Opening the route already on top returns false and pushes nothing, so the three calls
        // leave two entries and a depth of 2.
        QVERIFY(!router->open("/purinvoice"));
        QCOMPARE(router->routeNames(), (QStringList{"/purview", "/purinvoice"}));
        QCOMPARE(depth(), 2);
        QCOMPARE(currentPageRoute(), "/purinvoice");
    }

    void openPassesArguments()
    {
        router->open("/documents", {{"folder", "tickets"}});
        QCOMPARE(router->arguments().value("folder").toString(), "tickets");
    }

    void replaceSwapsTheTop()
    {
        router->open("/purview");
        router->open("/purinvoice");
        // Replacing the top with itself is refused as well. Replacing it with "/cashview" turns
        // "/purview, /purinvoice" into "/purview, /cashview", and the depth stays 2.
        QVERIFY(!router->replace("/purinvoice"));
        QVERIFY(router->replace("/cashview"));
        QCOMPARE(router->routeNames(), (QStringList{"/purview", "/cashview"}));
        QCOMPARE(depth(), 2);
        QCOMPARE(currentPageRoute(), "/cashview");
    }

    void clearAndOpenEmptiesTheStack()
    {
        router->open("/pos");
        router->open("/catview");
        // Unlike open and replace, this accepts the route already on top: the two entries become a
        // single "/catview".
        QVERIFY(router->clearAndOpen("/catview", {{"x", 1}}));
        QCOMPARE(router->routeNames(), QStringList{"/catview"});
        QCOMPARE(depth(), 1);
        backToPos(*router);
        QCOMPARE(router->routeNames(), QStringList{"/pos"});
        QCOMPARE(currentPageRoute(), "/pos");
    }

    void unknownRouteDoesNothing()
    {
        router->open("/pos");
        // Each ignoreMessage covers one warning and fails the test if that warning never comes, so
        // both calls must report the unknown route. The stack still holding "/pos" shows that
        // clearAndOpen rejects the name before it clears anything.
        QTest::ignoreMessage(QtWarningMsg, "Route not found: /saleadd");
        QVERIFY(!router->open("/saleadd"));
        QTest::ignoreMessage(QtWarningMsg, "Route not found: /saleadd");
        QVERIFY(!router->clearAndOpen("/saleadd"));
        QCOMPARE(router->routeNames(), QStringList{"/pos"});
        QCOMPARE(depth(), 1);
    }

    void controllerLivesWithItsRoute_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("back") << "back";
        QTest::newRow("replace") << "replace";
        QTest::newRow("clear and open") << "clear";
    }

    void controllerLivesWithItsRoute()
    {
        QFETCH(QString, leave);
        router->open("/pos");
        router->open("/saleview");
        // The controller is made at the first request and belongs to the route on top at that
        // moment, "/saleview". The second request must return the same object.
        QPointer<QObject> controller = router->controller("CartController");
        QVERIFY(controller);
        QCOMPARE(router->controller("CartController"), controller.data());
        QVERIFY(registry().contains<test::CartController>());

        if (leave == "back")
            router->back();
        else if (leave == "replace")
            router->replace("/saleinvoice");
        else
            router->clearAndOpen("/pos");

        // The registry has to forget the controller before the call that leaves the route returns.
        // The object itself may live until the deferred deletions run, which is why its pointer is
        // checked only after the next line.
        QVERIFY(!registry().contains<test::CartController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!controller);
        // The next page of that kind gets a fresh one.
        router->open("/saleview");
        QVERIFY(router->controller("CartController"));
    }

    // A page built by clearAndOpen or replace that takes a controller of a kind the leaving
    // routes held (the settings screen reopened by its drawer tile, or after a language change)
    // gets a new controller that lives on.
    void reopenedPageGetsALiveController_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("clear and open the same route") << "clear";
        QTest::newRow("replace") << "replace";
    }

    void reopenedPageGetsALiveController()
    {
        QFETCH(QString, leave);
        router->open("/saleview");
        QPointer<QObject> old = router->controller("CartController");
        QPointer<QObject> made;
        // As the page does while it is built.
        auto take = [&] { made = router->controller("CartController"); };
        const auto push = connect(router, &Router::pushRequested, this, take);
        const auto swap = connect(router, &Router::replaceRequested, this, take);
        if (leave == "clear")
            QVERIFY(router->clearAndOpen("/saleview"));
        else
            QVERIFY(router->replace("/saleinvoice"));
        // The connections go before the last request, so that made is left as it was set during
        // the change. The lambda also refers to local variables, while the router lives on until
        // cleanup.
        disconnect(push);
        disconnect(swap);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        QVERIFY(made);
        // The router still returns the controller taken during the change, so releasing the old
        // route did not take the new one with it.
        QCOMPARE(router->controller("CartController"), made.data());
    }

    void controllerSurvivesRoutesAbove()
    {
        router->open("/pos");
        // Taken while "/pos" is on top and so tied to that route. Opening and leaving
        // "/clientview" above it must release nothing of "/pos", even after the deferred deletions
        // have run.
        QPointer<QObject> controller = router->controller("CartController");
        router->open("/clientview");
        router->back();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(controller);
    }

    // The back key of a page bar: a page over another goes back to it; a list alone on the stack
    // (and a data page that asks for it) goes home to the point of sale; a form alone stays.
    void backKeyOfThePageBar_data()
    {
        // bar holds the QML properties put into the page bar, overAnother says whether
        // "/clientview" lies underneath, and route is the one expected on top after going back.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("overAnother");
        QTest::addColumn<QString>("route");
        QTest::newRow("list alone") << "drawer: null" << false << "/pos";
        QTest::newRow("list over another") << "drawer: null" << true << "/clientview";
        QTest::newRow("form alone") << "showBack: true" << false << "/cashview";
        QTest::newRow("form over another") << "showBack: true" << true << "/clientview";
        QTest::newRow("data page alone") << "showBack: true; backGoesToPos: true" << false << "/pos";
        QTest::newRow("data page, guard off") << "drawer: null; backGoesToPos: false" << false << "/cashview";
    }

    void backKeyOfThePageBar()
    {
        QFETCH(QString, bar);
        QFETCH(bool, overAnother);
        QFETCH(QString, route);
        // The folder and the file in it are removed when this goes out of scope, so it has to
        // outlast the opening of the page.
        QTemporaryDir folder;
        QFile page(folder.filePath("BarPage.qml"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The row's properties replace %1. For "form alone" the header becomes a PageBar with the
        // title "T" and "showBack: true".
        page.write(QString("import QtQuick.Controls\nimport Tolvane.Core\n"
                           "Page { header: PageBar { objectName: \"bar\"; title: \"T\"; %1 } }\n")
                       .arg(bar).toUtf8());
        // Closing writes out what is still buffered, so the engine reads a complete file.
        page.close();
        // The page takes over an existing route, because the router accepts pages only for routes
        // in its table.
        QVERIFY(router->setPage("/cashview", QUrl::fromLocalFile(page.fileName())));
        if (overAnother)
            router->open("/clientview");
        router->open("/cashview");
        QCOMPARE(router->currentRoute(), "/cashview");
        auto *item = qvariant_cast<QQuickItem *>(stack->property("currentItem"));
        QVERIFY(item);
        QObject *pageBar = item->findChild<QObject *>("bar");
        QVERIFY(pageBar);
        // goBack is called by name on the bar, as its key would have it. The call returns false if
        // the bar has no such method, so a renamed one fails here.
        QVERIFY(QMetaObject::invokeMethod(pageBar, "goBack"));
        QCOMPARE(router->currentRoute(), route);
        // One page remains in every row: over another page the depth falls from 2 to 1, and a page
        // alone either gives way to "/pos" or stays.
        QCOMPARE(depth(), 1);
    }
};

QTEST_MAIN(TestRouter)
#include "tst_router.moc"
