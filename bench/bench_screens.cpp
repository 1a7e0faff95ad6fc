// Every list screen opened on the generated shop (with the cash book its sales wrote over the whole
// period, 99,468 incomes), in a real
// window through the router as the application opens it: from the drawer (the stack emptied), or
// pushed over the list it is opened from. Of each opening:
// - the longest stall of the UI thread: the longest gap between two ticks of a 1 ms precise
//   timer, from the router's open until the first full frame;
// - the time to that frame: the page's controller no longer loading, its view of rows holding
//   its first page, then one frame swapped.
// Drawn by the software backend on the offscreen platform; a frame counts once the window
// reports it swapped. As in the application, the point of sale is shown first: the first
// opening of every other screen loads its page's types, and is counted.
// Then keystrokes in the cash box's search field: the longest stall of the UI thread from the
// key until the frame that shows its rows.

#include "app/controls/status.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/session.h"
#include "app/shell/startup.h"
#include "bench/screenapp.h"
#include "bench/shop.h"
#include "bench/support.h"
#include "database/connection.h"
#include "database/sqlite.h"
#include "platform/credentialstore.h"
#include "tests/support/everyfeature.h"
#include "tests/support/pagetest.h"

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>


using namespace tolvane;
using namespace tolvane::bench;

namespace {

// No session token is kept here; the account menu of the point of sale finds none.
class NoCredentials : public CredentialStore
{
public:
    std::optional<QString> read(const QString &) override { return std::nullopt; }
    void write(const QString &, const QString &) override {}
    void remove(const QString &) override {}
};

struct Screen
{
    std::string name;
    QString route;
    // The list it is pushed over, as its page opens it; empty: opened from the drawer.
    QString from;
    QVariantMap arguments;
    // The object names of its view of rows (the first found); it holds the first page once its
    // count (or a table's rows) is above zero.
    QStringList rowViews;
    // Milliseconds to the frame of its first page; none when negative.
    double firstPageGoal = -1;
};

struct Opening
{
    double stall = 0;       // ms, the longest gap between two ticks
    double firstPage = 0;   // ms, from the open to the first full frame
    double openCall = 0;    // ms, the router's open call alone (the page built)
};

constexpr int opensPerScreen = 3;
constexpr double stallGoal = 100;
// The form opened before each screen opened from the drawer: a page with no list to load.
const QString home = QStringLiteral("/catadd");

QQuickWindow *window = nullptr;
std::vector<Screen> screens;
std::vector<std::vector<Opening>> openings;

Router &router() { return registry().find<Router>(); }

QQuickItem *currentPage()
{
    static QPointer<QObject> stack;
    if (!stack)
        stack = test::find(window->contentItem(), QStringLiteral("stack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

int rowsIn(QObject *view)
{
    // A ListTable shows its rows in its TableView.
    if (QObject *table = view->property("tableView").value<QObject *>())
        view = table;
    const QVariant rows = view->property("rows");
    return rows.isValid() ? rows.toInt() : view->property("count").toInt();
}

// Whether `route` is on top with its controller done loading and, when `rowViews` name a view,
// that view holding rows. `view` keeps the view once found.
bool shown(const QString &route, const QStringList &rowViews, QPointer<QObject> &view)
{
    if (router().currentRoute() != route)
        return false;
    QQuickItem *page = currentPage();
    QObject *controller = page ? page->property("controller").value<QObject *>() : nullptr;
    if (!controller || controller->property("status").toInt() == int(St::loading))
        return false;
    if (rowViews.isEmpty())
        return true;
    for (int i = 0; !view && i < rowViews.size(); ++i)
        view = test::find(page, rowViews[i]);
    return view && rowsIn(view) > 0;
}

bool waitShown(const QString &route, const QStringList &rowViews)
{
    QPointer<QObject> view;
    return spinUntil([&] { return shown(route, rowViews, view); }, 300'000);
}

// Puts the stack where the screen is opened from, shown and settled.
bool placeFor(const Screen &screen)
{
    Router &r = router();
    if (screen.from.isEmpty()) {
        r.clearAndOpen(home);
        if (!waitShown(home, {}))
            return false;
    } else {
        const Screen *list = nullptr;
        for (const Screen &s : screens) {
            if (s.route == screen.from && s.from.isEmpty())
                list = &s;
        }
        if (r.currentRoute() == screen.route && r.depth() > 1)
            r.back();
        else if (r.currentRoute() != screen.from || r.depth() != 1)
            r.clearAndOpen(screen.from);
        if (!waitShown(screen.from, list ? list->rowViews : QStringList()))
            return false;
    }
    // The page that went is deleted and the one shown has drawn.
    QTest::qWait(200);
    return true;
}

// Runs `loop` (until it quits, or 300 s) with a 1 ms precise timer that calls `tick` with the
// clock's time; `start` runs 30 ms in, after the timer has ticked a while as it would in an idle
// application.
void runTicking(QEventLoop &loop, const QElapsedTimer &clock, const std::function<void(qint64)> &tick,
                const std::function<void()> &start)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] { tick(clock.nsecsElapsed()); });
    QTimer::singleShot(30, &loop, start);
    QTimer::singleShot(300'000, &loop, &QEventLoop::quit);
    ticker.start();
    loop.exec();
}

// One opening of `screen`, measured in the application's own event loop; false when its first
// page never showed.
bool openOnce(const Screen &screen, Opening &opening)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    qint64 longest = 0;
    qint64 openedAt = -1;
    qint64 readyAt = -1;
    qint64 shownAt = -1;
    QPointer<QObject> view;
    QEventLoop loop;

    const auto tick = [&](qint64 now) {
        if (openedAt >= 0 && shownAt < 0) {
            longest = std::max(longest, now - lastTick);
            // Ready between frames: the next frame swapped shows it; one is asked for in case
            // nothing else changes on screen.
            if (readyAt < 0 && shown(screen.route, screen.rowViews, view)) {
                readyAt = now;
                window->update();
            }
        }
        lastTick = now;
    };
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (openedAt < 0 || shownAt >= 0)
            return;
        // A frame is synchronised and drawn on this thread: what holds at its swap, it shows.
        if (readyAt < 0 && !shown(screen.route, screen.rowViews, view))
            return;
        shownAt = clock.nsecsElapsed();
        longest = std::max(longest, shownAt - lastTick);
        loop.quit();
    }, Qt::DirectConnection);
    runTicking(loop, clock, tick, [&] {
        openedAt = clock.nsecsElapsed();
        if (screen.from.isEmpty())
            router().clearAndOpen(screen.route, screen.arguments);
        else
            router().open(screen.route, screen.arguments);
        opening.openCall = double(clock.nsecsElapsed() - openedAt) / 1e6;
    });
    QObject::disconnect(swapped);
    if (shownAt < 0)
        return false;
    opening.stall = double(longest) / 1e6;
    opening.firstPage = double(shownAt - openedAt) / 1e6;
    return true;
}

void BM_OpenScreen(benchmark::State &state, size_t index)
{
    const Screen &screen = screens[index];
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = placeFor(screen);
        state.ResumeTiming();
        Opening opening;
        if (!placed || !openOnce(screen, opening)) {
            state.SkipWithError(placed ? "its first page never showed" : "the page it opens from did not show");
            break;
        }
        openings[index].push_back(opening);
        state.SetIterationTime(opening.firstPage / 1e3);
    }
    double worst = 0;
    for (const Opening &o : openings[index])
        worst = std::max(worst, o.stall);
    state.counters["stall_ms"] = worst;
}

// The cash box's search, one keystroke on the opened screen: what it types after an empty field.
const QStringList keystrokes{QStringLiteral("1"), QStringLiteral("f"), QStringLiteral("-"), QStringLiteral("0"),
                             QStringLiteral("z")};
std::vector<double> keystrokeStalls;


// One keystroke into the focused search field, measured as openOnce measures an opening: from the
// key until the frame swapped after `rows` showed the search's rows.
bool keystrokeOnce(const QString &key, QAbstractItemModel *rows, double &stall)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    qint64 longest = 0;
    qint64 typedAt = -1;
    bool searched = false;
    bool framed = false;
    QEventLoop loop;

    const auto tick = [&](qint64 now) {
        if (typedAt >= 0)
            longest = std::max(longest, now - lastTick);
        lastTick = now;
    };
    const auto reset = QObject::connect(rows, &QAbstractItemModel::modelReset, &loop, [&] {
        searched = true;
        window->update();
    });
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (!searched || framed)
            return;
        framed = true;
        longest = std::max(longest, clock.nsecsElapsed() - lastTick);
        loop.quit();
    }, Qt::DirectConnection);
    runTicking(loop, clock, tick, [&] {
        typedAt = clock.nsecsElapsed();
        QTest::keyClick(window, key.at(0).toLatin1());
    });
    QObject::disconnect(reset);
    QObject::disconnect(swapped);
    stall = double(longest) / 1e6;
    return framed;
}

void BM_CashBoxKeystroke(benchmark::State &state)
{
    const Screen cashBox{"Cash box", QStringLiteral("/cashview"), {}, {}, {QStringLiteral("transactionsList")}};
    if (!placeFor(cashBox) || (router().clearAndOpen(cashBox.route), !waitShown(cashBox.route, cashBox.rowViews))) {
        state.SkipWithError("the cash box did not show");
        return;
    }
    QQuickItem *page = currentPage();
    auto *field = test::find(page, QStringLiteral("searchField"))->property("input").value<QQuickItem *>();
    QObject *controller = page->property("controller").value<QObject *>();
    auto *rows = test::find(page, QStringLiteral("transactionsList"))->property("model").value<QAbstractItemModel *>();
    const int all = rows->rowCount();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An empty field showing every row.
        field->setProperty("text", QString());
        QMetaObject::invokeMethod(controller, "filterTransactions", Q_ARG(QString, QString()));
        field->forceActiveFocus();
        QTest::qWait(100);
        state.ResumeTiming();
        double stall = 0;
        if (rows->rowCount() != all || !keystrokeOnce(keystrokes[int(next++ % keystrokes.size())], rows, stall)) {
            state.SkipWithError("the search never showed its rows");
            break;
        }
        keystrokeStalls.push_back(stall);
        state.SetIterationTime(stall / 1e3);
    }
    state.counters["rows"] = all;
}

QString benchName(const Screen &screen)
{
    QString name = QStringLiteral("open") + screen.route;
    if (screen.arguments.contains(QStringLiteral("client")))
        name += QStringLiteral("/") + screen.arguments.value(QStringLiteral("client")).value<Client>().name.value_or(QString());
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}


} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    ScreenApplication application(argc, argv);
    const QString path = shopWithWholeCashBook();

    Registry &reg = registry();
    auto settingsStore = std::make_unique<MemorySettings>();
    settingsStore->values = ownerSettings(path);
    reg.put<Settings>(std::move(settingsStore));
    AppDatabase &database = reg.put<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(path)));
    NoCredentials credentials;
    setTokenSecureStorage(&credentials);

    auto engineOwner = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine &engine = *engineOwner;
    engine.addImportPath(QStringLiteral("qrc:/"));
    buildAppRoot(reg, engine);
    // The application's services and the gate on every route, then the shell and every feature
    // in the order the application registers them; the page tests' window around the router's
    // stack, as the application's root shows it.
    Services &services = applicationServices(reg);
    gateRoutes(reg.find<Router>(), services);
    {
        FeatureHost host(reg, reg.find<Router>(), services, reg.find<Sections>());
        test::registerEveryFeature(host);
    }
    engine.loadData(test::PageWindow{}.qml());
    if (engine.rootObjects().isEmpty() || !(window = qobject_cast<QQuickWindow *>(engine.rootObjects().first()))) {
        std::fprintf(stderr, "the window did not load\n");
        return 1;
    }
    bool drawn = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; }, Qt::DirectConnection);
    if (!spinUntil([&] { return window->isExposed() && drawn; }, 10'000)) {
        std::fprintf(stderr, "the window drew no frame\n");
        return 1;
    }

    const auto product = database.findProductByName(QStringLiteral("PRODUCT 1"));
    const auto client = database.findClientByName(QStringLiteral("CLIENTS 2"));
    const auto counterClient = database.findClientByName(QStringLiteral("CLIENTS 1"));
    if (!product || !client || !counterClient) {
        std::fprintf(stderr, "the shop has no PRODUCT 1, CLIENTS 1 or CLIENTS 2\n");
        return 1;
    }
    const QStringList table{QStringLiteral("salesTable"), QStringLiteral("purchasesTable"),
                            QStringLiteral("contactsTable"), QStringLiteral("movementsTable")};
    screens = {
        {"POS", QStringLiteral("/pos"), {}, {}, {QStringLiteral("productGrid"), QStringLiteral("productStrip")}},
        {"Sales", QStringLiteral("/saleview"), {}, {}, table},
        {"Sales by invoice", QStringLiteral("/saleinvoice"), QStringLiteral("/saleview"), {}, {QStringLiteral("saleInvoiceCards")}},
        {"Purchases", QStringLiteral("/purview"), {}, {}, table},
        {"Purchases by invoice", QStringLiteral("/purinvoice"), QStringLiteral("/purview"), {}, {QStringLiteral("invoiceCards")}},
        {"Products", QStringLiteral("/itemviewtable"), {}, {}, {QStringLiteral("productsTable")}, 500},
        {"Categories", QStringLiteral("/catview"), {}, {}, {QStringLiteral("categoriesTable")}},
        {"Clients", QStringLiteral("/clientview"), {}, {}, table},
        {"Providers", QStringLiteral("/providerview"), {}, {}, table},
        {"Client's movements (CLIENTS 2)", QStringLiteral("/clientMovement"), QStringLiteral("/clientview"),
         {{QStringLiteral("client"), QVariant::fromValue(*client)}}, table},
        {"Client's movements (CLIENTS 1, the counter's: 3 sales in 4)", QStringLiteral("/clientMovement"),
         QStringLiteral("/clientview"), {{QStringLiteral("client"), QVariant::fromValue(*counterClient)}}, table},
        {"Product's movements (PRODUCT 1)", QStringLiteral("/itemmovement"), QStringLiteral("/itemviewtable"),
         {{QStringLiteral("product"), QVariant::fromValue(*product)}}, {QStringLiteral("movementRows")}},
        {"Cash box", QStringLiteral("/cashview"), {}, {}, {QStringLiteral("transactionsList")}},
    };
    openings.resize(screens.size());
    // The application starts on the point of sale, so its page's types are loaded (for the
    // first time in the run) before any screen is opened from the drawer: that opening is the
    // start's, measured here apart, and the screens' openings come after it.
    Opening start;
    if (!placeFor(screens.front()) || !openOnce(screens.front(), start)) {
        std::fprintf(stderr, "the point of sale did not show at the start\n");
        return 1;
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        benchmark::RegisterBenchmark(benchName(screens[i]).toStdString().c_str(), BM_OpenScreen, i)
            ->UseManualTime()
            ->Iterations(opensPerScreen)
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::RegisterBenchmark("keystroke/cashview", BM_CashBoxKeystroke)
        ->UseManualTime()
        ->Iterations(int(keystrokes.size()) * 2)
        ->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    printFigure("POS at the start (its types loaded): longest UI stall", start.stall);
    printFigure("POS at the start (its types loaded): opened to the frame of its first page", start.firstPage);
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::vector<Opening> &done = openings[i];
        if (done.empty())
            continue;
        const Screen &screen = screens[i];
        const std::string what = screen.name + " (" + screen.route.toStdString() + ")";
        double worstStall = 0;
        double firstPage = 0;
        double openCall = 0;
        for (const Opening &o : done) {
            worstStall = std::max(worstStall, o.stall);
            firstPage += o.firstPage / double(done.size());
            openCall += o.openCall / double(done.size());
        }
        const std::string opens = std::to_string(done.size()) + " opens, the first included";
        printGoal(what + ": longest UI stall while opening (worst of " + opens + ")", worstStall, stallGoal);
        if (screen.firstPageGoal > 0)
            printShopSizeGoal(what + ": opened to the frame of its first page (mean)", firstPage, screen.firstPageGoal);
        else
            printFigure(what + ": opened to the frame of its first page (mean)", firstPage);
        printFigure("  of which the router's open call, the page built (mean)", openCall);
    }

    if (!keystrokeStalls.empty()) {
        printGoal("Cash box (/cashview), whole period: longest UI stall of a search keystroke (worst of "
                      + std::to_string(keystrokeStalls.size()) + ")",
                  *std::max_element(keystrokeStalls.begin(), keystrokeStalls.end()), stallGoal);
    }

    window = nullptr;
    engineOwner.reset();
    reg.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setTokenSecureStorage(nullptr);
    return 0;
}
