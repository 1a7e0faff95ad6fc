// Query timings on the generated shop (bench/shop.h): 50,000 products, 1,000,000 sales lines
// and 200,000 purchase lines.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "database/connection.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

AppDatabase *db = nullptr;
constexpr int turns = 7;   // of each list against its bare scan

// The same figures as one hand-written GROUP BY statement, read into the same kind of map.
std::unordered_map<qint64, ProductStock> groupByStock()
{
    auto st = db->sql().prepare(QStringLiteral(R"(
        SELECT p."id", COALESCE(pu.q, 0), COALESCE(s.q, 0), p."init_qty" + COALESCE(pu.q, 0) - COALESCE(s.q, 0)
        FROM "products" p
        LEFT JOIN (SELECT "productid", SUM("qty") AS q FROM "purchases" WHERE "active" = 1 GROUP BY "productid") pu ON pu."productid" = p."id"
        LEFT JOIN (SELECT "productid", SUM("qty") AS q FROM "sales" WHERE "active" = 1 GROUP BY "productid") s ON s."productid" = p."id";)"));
    std::unordered_map<qint64, ProductStock> figures;
    figures.reserve(productCount());
    while (st.step())
        figures.emplace(st.integer(0), ProductStock{st.integer(1), st.integer(2), st.integer(3)});
    return figures;
}

// SQLite's own work for a list: the statement `select<R>` runs, stepped with the C API, each
// column read once by its declared type (a text as its bytes) and nothing kept.
qint64 bareScan(const QString &statement, const TableDef &table)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(db->sql().handle(), utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db->sql().handle())));
    const int columns = int(table.columns.size());
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (table.columns[size_t(i)].kind) {
            case ColumnKind::Real:
                sum += qint64(sqlite3_column_double(st, i));
                break;
            case ColumnKind::Text:
                sum += qint64(reinterpret_cast<quintptr>(sqlite3_column_text(st, i))) + sqlite3_column_bytes(st, i);
                break;
            default:
                sum += sqlite3_column_int64(st, i);
            }
        }
    }
    sqlite3_finalize(st);
    return sum;
}

template <class R>
qint64 bareActiveScan()
{
    const TableDef &t = R::table();
    return bareScan(QStringLiteral("SELECT ") + t.quotedColumnList() + QStringLiteral(" FROM ") + quoted(t.tableName())
                        + QStringLiteral(R"( WHERE "active" = 1;)"),
                    t);
}

// The list's own call, its rows freed outside the timing (timeReads).
template <auto list>
void BM_List(benchmark::State &state)
{
    timeReads(state, [] { return (db->*list)(); });
}

template <auto list>
double timedList()
{
    return timedRead([] { return (db->*list)(); });
}

template <class R>
double timedBareScan()
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(bareActiveScan<R>());
    return msSince(timer);
}

template <class R>
void BM_BareScan(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareActiveScan<R>());
}

// The three statements stockOfAllProducts runs, read the same way.
qint64 bareStockScan()
{
    const ColumnDef two[] = {{"a", "a", ColumnKind::Integer, false, false, false}, {"b", "b", ColumnKind::Integer, false, false, false}};
    const TableDef pairs{"pairs", two};
    return bareScan(QStringLiteral(R"(SELECT "id", "init_qty" FROM "products";)"), pairs)
           + bareScan(QStringLiteral(R"(SELECT "productid", "qty" FROM "purchases" WHERE "active" = 1;)"), pairs)
           + bareScan(QStringLiteral(R"(SELECT "productid", "qty" FROM "sales" WHERE "active" = 1;)"), pairs);
}

void BM_BareStockScan(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareStockScan());
}

// A row rewritten with its own value, so that the next pass does not take the figures kept from
// the previous one.
void forgetKeptStock()
{
    db->sql().execute(QStringLiteral(R"(UPDATE "products" SET "init_qty" = "init_qty" WHERE "id" = 1;)"));
}

void BM_StockOfAllProducts(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        forgetKeptStock();
        state.ResumeTiming();
        benchmark::DoNotOptimize(db->stockOfAllProducts());
    }
}

// One pass, the figures freed outside the timing; and its bare scan.
double timedStockPass()
{
    forgetKeptStock();
    QElapsedTimer timer;
    timer.start();
    auto figures = db->stockOfAllProducts();
    benchmark::DoNotOptimize(figures.size());
    const double ms = msSince(timer);
    figures = {};
    return ms;
}

double timedBareStockScan()
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(bareStockScan());
    return msSince(timer);
}

// The figures kept from the last pass, nothing changed since.
void BM_KeptStock(benchmark::State &state)
{
    db->stockOfAllProducts();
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
        benchmark::DoNotOptimize(db->productStock(productCount() / 2));
}

void BM_FindProductByBarcode(benchmark::State &state)
{
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->findProductByBarcode(barcodeOf(id)));
        id = (id + 7919) % productCount() + 1;
    }
}

// What the records of a list cost before any of their values is read: as many empty records
// as the list has rows, made in fresh memory and let go. On a machine where touching fresh
// memory is dear (a virtual machine's page faults), it is a large part of a list.
template <class R>
void BM_EmptyRecords(benchmark::State &state)
{
    auto count = db->sql().prepare(QStringLiteral("SELECT COUNT(*) FROM ") + quoted(R::table().tableName())
                                   + QStringLiteral(R"( WHERE "active" = 1;)"));
    const size_t rows = count.step() ? size_t(count.integer(0)) : 0;
    for (auto _ : state) {
        std::vector<R> records;
        records.reserve(rows);
        for (size_t i = 0; i < rows; ++i)
            records.emplace_back();
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_NextInvoiceNumber(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db->nextInvoiceNumber());
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    const QString path = shopFile();
    AppDatabase database(openFileConnection(path));
    db = &database;
    // The bulk figures must be the single-product figures, or the timing means nothing.
    const auto bulk = database.stockOfAllProducts();
    const auto reference = groupByStock();
    const bool same = bulk.size() == reference.size()
                      && std::all_of(reference.begin(), reference.end(), [&](const auto &entry) {
                             const ProductStock *figures = bulk.find(entry.first);
                             return figures && *figures == entry.second;
                         });
    if (!same || bulk.size() != size_t(productCount())) {
        std::fprintf(stderr, "bulk stock differs from the GROUP BY figures\n");
        return 1;
    }
    for (qint64 id : {qint64(1), qint64(777), qint64(productCount() / 2), qint64(productCount())}) {
        if (bulk.at(id) != database.productStock(id)) {
            std::fprintf(stderr, "bulk stock differs from productStock(%lld)\n", id);
            return 1;
        }
    }

    benchmark::RegisterBenchmark("stockOfAllProducts", BM_StockOfAllProducts)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("keptStock", BM_KeptStock)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("groupByReference", BM_GroupByReference)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("productStock", BM_ProductStock)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("findProductByBarcode", BM_FindProductByBarcode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bareStockScan", BM_BareStockScan)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("activeSales", BM_List<&AppDatabase::activeSales>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bareSalesScan", BM_BareScan<Sale>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("activePurchases", BM_List<&AppDatabase::activePurchases>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("barePurchasesScan", BM_BareScan<Purchase>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("activeProducts", BM_List<&AppDatabase::activeProducts>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bareProductsScan", BM_BareScan<Product>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("emptySaleRecords", BM_EmptyRecords<Sale>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("emptyProductRecords", BM_EmptyRecords<Product>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("nextInvoiceNumber", BM_NextInvoiceNumber)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    const auto &ms = reporter.milliseconds;
    std::printf("\nfigures in milliseconds:\n");
    for (const auto &[name, value] : ms)
        std::printf("  %-22s %10.3f ms\n", name.c_str(), value);
    const auto ratio = [&](const std::string &what, const std::string &list, const std::string &bare) {
        if (ms.count(list) && ms.count(bare))
            printRatioGoal(what, ms.at(list) / ms.at(bare), 1.5);
    };
    ratio("bulk stock / GROUP BY", "stockOfAllProducts", "groupByReference");
    // The lists and the stock pass against their scans, in turns (bestInTurns), when the filter
    // ran both.
    const auto inTurns = [&](const std::string &what, const std::string &list, const std::string &bare,
                             double (*timeList)(), double (*timeBare)()) {
        if (ms.count(list) && ms.count(bare))
            printTurnsRatioGoal(what, turns, bestInTurns(turns, timeList, timeBare), 1.5);
    };
    inTurns("bulk stock / bare scan", "stockOfAllProducts", "bareStockScan", timedStockPass, timedBareStockScan);
    inTurns("activeSales / bare scan", "activeSales", "bareSalesScan", timedList<&AppDatabase::activeSales>, timedBareScan<Sale>);
    inTurns("activePurchases / bare scan", "activePurchases", "barePurchasesScan", timedList<&AppDatabase::activePurchases>,
            timedBareScan<Purchase>);
    inTurns("activeProducts / bare scan", "activeProducts", "bareProductsScan", timedList<&AppDatabase::activeProducts>,
            timedBareScan<Product>);
    if (ms.count("findProductByBarcode"))
        printGoal("barcode lookup", ms.at("findProductByBarcode"), 1.0);
    return 0;
}
