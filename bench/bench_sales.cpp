// The sales table and the sales by invoice on the generated shop's 1,000,000 sales lines: each
// load beside the bare query of the active sales, the resident memory a loaded screen holds
// (each alone and both together), and a search keystroke and a header tap on the loaded table.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "pos/saleinvoicescontroller.h"
#include "pos/salescontroller.h"

#include <QGuiApplication>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

ShopServices *shop = nullptr;
SalesController *sales = nullptr;

const QStringList sortKeys{QStringLiteral("id"),      QStringLiteral("date"),   QStringLiteral("invoice"),
                           QStringLiteral("qty"),     QStringLiteral("product"), QStringLiteral("client"),
                           QStringLiteral("price"),   QStringLiteral("paid")};
double slowestKeystroke = 0;
double slowestTap = 0;

template<class C>
void waitForLoad(C &controller)
{
    if (!spinUntil([&] { return !controller.loading(); }) || controller.status() != St::success) {
        std::fprintf(stderr, "the load did not succeed\n");
        std::exit(1);
    }
}

// One step an iteration, timed by hand, going round `count` steps; `slowest` keeps the longest.
template<class Step>
void timeSteps(benchmark::State &state, qsizetype count, double &slowest, Step step)
{
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step(next);
        const double ms = msSince(timer);
        state.SetIterationTime(ms / 1e3);
        slowest = std::max(slowest, ms);
        next = (next + 1) % count;
    }
}

// The bare query, its rows freed outside the timing (timeReads).
void BM_ActiveSales(benchmark::State &state)
{
    timeReads(state, [] { return shop->db().activeSales(); });
}

double timedActiveSales()
{
    return timedRead([] { return shop->db().activeSales(); });
}

constexpr int turns = 5;   // of each load against the bare query

// The longest a reload's start held the UI thread (the call, before its rows come back).
double slowestSalesReloadStart = 0;
double slowestInvoicesReloadStart = 0;

// A reload from its call to its rows shown; the time of the call alone raises `slowestStart`.
// A row is written first (to the value it holds), outside the timing: the screens share rows
// read while the file is unchanged, and a reload after a sale or a deletion reads them again.
template<class C>
double timedReload(C &controller, void (C::*load)(), double &slowestStart)
{
    shop->db().sql().execute(QStringLiteral(R"(UPDATE "sales" SET "active" = "active" WHERE "id" = 1;)"));
    QElapsedTimer timer;
    timer.start();
    (controller.*load)();
    slowestStart = std::max(slowestStart, msSince(timer));
    waitForLoad(controller);
    return msSince(timer);
}

void BM_LoadSales(benchmark::State &state)
{
    for (auto _ : state)
        timedReload(*sales, &SalesController::loadSales, slowestSalesReloadStart);
}

void BM_LoadSaleInvoices(benchmark::State &state)
{
    SaleInvoicesController invoices(shop->services());
    invoices.initSaleInvoices();
    waitForLoad(invoices);
    for (auto _ : state)
        timedReload(invoices, &SaleInvoicesController::loadSaleInvoices, slowestInvoicesReloadStart);
}

// The longest the UI thread was held by a keystroke's or a tap's call (its sort and search run
// on the database's thread); each step lasts until the new page is shown.
double slowestKeystrokeStall = 0;
double slowestTapStall = 0;

template<class Call>
void uiStep(double &slowestStall, Call call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    slowestStall = std::max(slowestStall, msSince(timer));
    spinUntil([] { return !sales->loading(); });
}

// The cash box's search keystroke, measured where its search is made plain.
void BM_CashBoxSearchKeystroke(benchmark::State &state)
{
    for (auto _ : state)
        state.SkipWithError("not measured yet");
}

// A search typed one key at a time, then cleared: each iteration is one keystroke.
void BM_SearchKeystroke(benchmark::State &state)
{
    const QStringList queries{QStringLiteral("client 42"), QStringLiteral("f-12"), QStringLiteral("product 4711")};
    QStringList strokes;
    for (const QString &q : queries) {
        for (qsizetype n = 1; n <= q.size(); ++n)
            strokes << q.left(n);
        strokes << QString();
    }
    timeSteps(state, strokes.size(), slowestKeystroke, [&](qsizetype i) {
        uiStep(slowestKeystrokeStall, [&] { sales->filterSales(strokes[i]); });
    });
    sales->filterSales(QString());
    spinUntil([] { return !sales->loading(); });
}

// A tap on each sortable header in turn.
void BM_HeaderTap(benchmark::State &state)
{
    timeSteps(state, sortKeys.size(), slowestTap, [&](qsizetype i) { uiStep(slowestTapStall, [&] { sales->sortSales(sortKeys[i]); }); });
}

// The resident memory a loaded screen adds, measured once, before the timed runs, with the
// allocator's free pages given back on both sides; and how long its controller's release holds
// the UI thread as its page closes.
struct LoadFigures
{
    double megabytes = 0;
    double releaseMs = 0;
};

// The resident memory the sales table and the sales by invoice add, both loaded at once (they
// share the rows), measured as figuresOfLoad does.
double megabytesOfBothLoads()
{
    malloc_trim(0);
    const double before = residentMegabytes();
    double megabytes = 0;
    {
        SalesController table(shop->services());
        table.initSales();
        waitForLoad(table);
        SaleInvoicesController invoices(shop->services());
        invoices.initSaleInvoices();
        waitForLoad(invoices);
        malloc_trim(0);
        megabytes = residentMegabytes() - before;
    }
    QThreadPool::globalInstance()->waitForDone();
    malloc_trim(0);
    return megabytes;
}

template<class C>
LoadFigures figuresOfLoad()
{
    malloc_trim(0);
    const double before = residentMegabytes();
    auto controller = std::make_unique<C>(shop->services());
    controller->onInit();
    waitForLoad(*controller);
    malloc_trim(0);
    LoadFigures figures;
    figures.megabytes = residentMegabytes() - before;
    QElapsedTimer released;
    released.start();
    controller.reset();
    figures.releaseMs = double(released.nsecsElapsed()) / 1e6;
    QThreadPool::globalInstance()->waitForDone();
    malloc_trim(0);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ShopServices services(shopFile());
    shop = &services;

    const LoadFigures salesLoad = figuresOfLoad<SalesController>();
    const LoadFigures invoicesLoad = figuresOfLoad<SaleInvoicesController>();
    const double bothLoads = megabytesOfBothLoads();

    sales = new SalesController(services.services());
    sales->initSales();
    waitForLoad(*sales);

    benchmark::RegisterBenchmark("activeSales", BM_ActiveSales)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("loadSales", BM_LoadSales)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("loadSaleInvoices", BM_LoadSaleInvoices)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("salesSearchKeystroke", BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("salesHeaderTap", BM_HeaderTap)->UseManualTime()->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    const double bare = reporter.ms("activeSales");
    printFigure("activeSales alone", bare);
    // Each load against the bare query, in turns (bestInTurns), when the filter ran both.
    if (bare > 0 && reporter.ms("loadSales") >= 0) {
        const Turns best = bestInTurns(turns, [] { return timedReload(*sales, &SalesController::loadSales, slowestSalesReloadStart); }, timedActiveSales);
        printTurnsRatioGoal("loadSales / activeSales", turns, best, 1.5);
    }
    if (bare > 0 && reporter.ms("loadSaleInvoices") >= 0) {
        SaleInvoicesController invoices(shop->services());
        invoices.initSaleInvoices();
        waitForLoad(invoices);
        const Turns best = bestInTurns(
            turns, [&] { return timedReload(invoices, &SaleInvoicesController::loadSaleInvoices, slowestInvoicesReloadStart); }, timedActiveSales);
        printTurnsRatioGoal("loadSaleInvoices / activeSales", turns, best, 2.5);
    }
    printShopSizeGoal("resident memory the loaded sales table adds", salesLoad.megabytes, 300, "MB");
    printShopSizeGoal("resident memory the loaded sales by invoice add", invoicesLoad.megabytes, 300, "MB");
    printGoal("resident memory the loaded sales table and sales by invoice add together", bothLoads, 1024, "MB");
    printGoal("loaded sales table released as its page closes (UI thread)", salesLoad.releaseMs, 100);
    printGoal("loaded sales by invoice released as its page closes (UI thread)", invoicesLoad.releaseMs, 100);
    if (reporter.ms("loadSales") >= 0)
        printGoal("reload of the loaded sales table, its start (UI thread, slowest)", slowestSalesReloadStart, 100);
    if (reporter.ms("loadSaleInvoices") >= 0)
        printGoal("reload of the loaded sales by invoice, its start (UI thread, slowest)", slowestInvoicesReloadStart, 100);
    if (reporter.ms("salesSearchKeystroke") >= 0) {
        printShopSizeGoal("search keystroke on the loaded sales table (mean)", reporter.ms("salesSearchKeystroke"), 100);
        printShopSizeGoal("search keystroke on the loaded sales table (slowest)", slowestKeystroke, 100);
        printGoal("search keystroke on the loaded sales table, longest UI-thread stall", slowestKeystrokeStall, 100);
    }
    if (reporter.ms("salesHeaderTap") >= 0) {
        printShopSizeGoal("header tap on the loaded sales table (mean)", reporter.ms("salesHeaderTap"), 100);
        printShopSizeGoal("header tap on the loaded sales table (slowest)", slowestTap, 100);
        printGoal("header tap on the loaded sales table, longest UI-thread stall", slowestTapStall, 100);
    }
    delete sales;
    return 0;
}
