// The purchases table on the generated shop's 200,000 purchase lines: its load (on the database's
// thread, waited for) and the making of its rows beside the bare query of the active purchases.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "purchases/purchaserows.h"
#include "purchases/purchasescontroller.h"

#include <QGuiApplication>

#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

ShopServices *shop = nullptr;
// Set in main before the benchmarks run, since the benchmark functions are given nothing but their
// state; main deletes it after the last figure.
PurchasesController *purchases = nullptr;

void BM_ActivePurchases(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(shop->db().activePurchases());
}

void BM_PurchaseRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPurchaseListItems(shop->db(), 1, true));
}

void BM_LoadPurchases(benchmark::State &state)
{
    for (auto _ : state) {
        purchases->loadPurchases();
        // The wait is part of the timed pass, so a pass ends when the status has left loading, not
        // when the call returns. A wait that gives up, or a load that leaves no rows, ends the
        // benchmark with an error.
        if (!spinUntil([] { return purchases->status() != St::loading; }) || purchases->rowCount() == 0) {
            state.SkipWithError("no purchase loaded");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    // Must come before QGuiApplication, which picks its platform plugin as it is constructed. A
    // platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ShopServices services(shopFile());
    shop = &services;
    purchases = new PurchasesController(services.services());
    purchases->initPurchases();
    spinUntil([] { return purchases->rowCount() > 0; });
    std::printf("purchases loaded: %d rows\n", purchases->rowCount());

    benchmark::RegisterBenchmark("activePurchases", BM_ActivePurchases)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("purchaseRows", BM_PurchaseRows)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("loadPurchases", BM_LoadPurchases)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    const double bare = reporter.ms("activePurchases");
    printFigure("activePurchases alone", bare);
    // A bare time above zero is needed as the divisor, and a negative time marks a benchmark
    // without a result. With 200 ms bare and 500 ms for the rows, this prints 2.5x.
    if (bare > 0 && reporter.ms("purchaseRows") >= 0)
        printFigure("purchaseRows / activePurchases", reporter.ms("purchaseRows") / bare, "x");
    if (bare > 0 && reporter.ms("loadPurchases") >= 0)
        printFigure("loadPurchases / activePurchases (no goal: opens without a stall)", reporter.ms("loadPurchases") / bare, "x");
    // Deleted by hand while the services it was built on, locals of main, still exist.
    delete purchases;
    return 0;
}
