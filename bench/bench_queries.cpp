// Query timings on the generated shop (bench/shop.h): 50,000 products, 1,000,000 sales lines
// and 200,000 purchase lines.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "database/connection.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

AppDatabase *db = nullptr;

// The same figures as one hand-written GROUP BY statement, read into the same kind of map.
std::unordered_map<qint64, ProductStock> groupByStock()
{
    auto st = db->sql().prepare(QStringLiteral(R"(
        SELECT p."id", COALESCE(pu.q, 0), COALESCE(s.q, 0), p."init_qty" + COALESCE(pu.q, 0) - COALESCE(s.q, 0)
        FROM "products" p
        LEFT JOIN (SELECT "productid", SUM("qty") AS q FROM "purchases" WHERE "active" = 1 GROUP BY "productid") pu ON pu."productid" = p."id"
        LEFT JOIN (SELECT "productid", SUM("qty") AS q FROM "sales" WHERE "active" = 1 GROUP BY "productid") s ON s."productid" = p."id";)"));
    std::unordered_map<qint64, ProductStock> figures;
    figures.reserve(productCount);
    while (st.step())
        figures.emplace(st.integer(0), ProductStock{st.integer(1), st.integer(2), st.integer(3)});
    return figures;
}

void BM_StockOfAllProducts(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db->stockOfAllProducts());
}

void BM_GroupByReference(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(groupByStock());
}

void BM_ProductStock(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db->productStock(productCount / 2));
}

void BM_FindProductByBarcode(benchmark::State &state)
{
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->findProductByBarcode(barcodeOf(id)));
        id = (id + 7919) % productCount + 1;
    }
}

void BM_ActiveSales(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db->activeSales());
}

void BM_NextInvoiceNumber(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db->nextInvoiceNumber());
}

} // namespace

int main(int argc, char **argv)
{
    const QString path = shopFile();
    AppDatabase database(openFileConnection(path));
    db = &database;
    // The bulk figures must be the single-product figures, or the timing means nothing.
    const auto bulk = database.stockOfAllProducts();
    if (bulk != groupByStock() || bulk.size() != size_t(productCount)) {
        std::fprintf(stderr, "bulk stock differs from the GROUP BY figures\n");
        return 1;
    }
    for (qint64 id : {qint64(1), qint64(777), qint64(productCount / 2), qint64(productCount)}) {
        if (bulk.at(id) != database.productStock(id)) {
            std::fprintf(stderr, "bulk stock differs from productStock(%lld)\n", id);
            return 1;
        }
    }

    benchmark::RegisterBenchmark("stockOfAllProducts", BM_StockOfAllProducts)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("groupByReference", BM_GroupByReference)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("productStock", BM_ProductStock)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("findProductByBarcode", BM_FindProductByBarcode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("activeSales", BM_ActiveSales)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("nextInvoiceNumber", BM_NextInvoiceNumber)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    const auto &ms = reporter.milliseconds;
    std::printf("\nfigures in milliseconds:\n");
    for (const auto &[name, value] : ms)
        std::printf("  %-22s %10.3f ms\n", name.c_str(), value);
    if (ms.count("stockOfAllProducts") && ms.count("groupByReference"))
        printRatioGoal("bulk stock / GROUP BY", ms.at("stockOfAllProducts") / ms.at("groupByReference"), 1.5);
    if (ms.count("findProductByBarcode"))
        printGoal("barcode lookup", ms.at("findProductByBarcode"), 1.0);
    return 0;
}
