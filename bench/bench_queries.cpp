// Query timings on a shop-sized file: 50,000 products, 1,000,000 sales lines and 200,000
// purchase lines. The file is generated once into a cache folder beside this executable (under
// build/) and reused while it is there; delete it to generate it again.

#include "database/appdatabase.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include <unistd.h>

using namespace tolvane;

namespace {

constexpr int productCount = 50'000;
constexpr int salesCount = 1'000'000;
constexpr int purchaseCount = 200'000;
constexpr qint64 start2024 = 1704067200;   // 2024-01-01 00:00:00 UTC

QString barcodeOf(qint64 id) { return QStringLiteral("779%1").arg(id, 10, 10, QLatin1Char('0')); }

void generate(const QString &path)
{
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        auto connection = openNativeDatabase(partial);
        connection->execute(QStringLiteral("PRAGMA journal_mode = OFF;"));
        connection->execute(QStringLiteral("PRAGMA synchronous = OFF;"));
        sqlite::Transaction tx(*connection);
        std::mt19937_64 random(20250101);
        const auto pick = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(random); };

        connection->execute(QStringLiteral(
            R"(INSERT INTO "users" ("name", "email", "password", "status", "roleid", "timestamp") VALUES ('OWNER', 'owner@shop.test', 'x', 2, 1, 1704067200);)"));
        {
            auto st = connection->prepare(QStringLiteral(R"(INSERT INTO "categories" ("name", "image", "roleid", "timestamp") VALUES (?, 'noimage', 1, ?);)"));
            for (int i = 1; i <= 40; ++i) {
                st.bind(1, QStringLiteral("CATEGORY %1").arg(i));
                st.bind(2, start2024);
                st.run();
                st.reset();
            }
        }
        for (const char *table : {"clients", "providers"}) {
            auto st = connection->prepare(QStringLiteral(R"(INSERT INTO "%1" ("name", "contact", "roleid", "timestamp") VALUES (?, '#', 1, ?);)")
                                              .arg(QLatin1String(table)));
            for (int i = 1; i <= 500; ++i) {
                st.bind(1, QStringLiteral("%1 %2").arg(QLatin1String(table).toString().toUpper()).arg(i));
                st.bind(2, start2024);
                st.run();
                st.reset();
            }
        }
        {
            auto st = connection->prepare(QStringLiteral(
                R"(INSERT INTO "products" ("barcode", "name", "description", "image", "init_qty", "cost", "price", "categoryid", "roleid", "timestamp", "active") VALUES (?, ?, ?, 'noimage', ?, ?, ?, ?, 1, ?, ?);)"));
            for (qint64 id = 1; id <= productCount; ++id) {
                const double cost = double(pick(50, 5000)) / 100.0;
                st.bind(1, barcodeOf(id));
                st.bind(2, QStringLiteral("PRODUCT %1").arg(id));
                st.bind(3, QStringLiteral("DESCRIPTION OF PRODUCT %1").arg(id));
                st.bind(4, pick(0, 200));
                st.bind(5, cost);
                st.bind(6, cost * 1.3);
                st.bind(7, pick(1, 40));
                st.bind(8, start2024 + pick(0, 30'000'000));
                st.bind(9, qint64(pick(0, 49) != 0));
                st.run();
                st.reset();
            }
        }
        {
            auto st = connection->prepare(QStringLiteral(
                R"(INSERT INTO "purchases" ("invoice", "providerid", "productid", "roleid", "qty", "cost", "price", "paid", "date", "timestamp", "active") VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?);)"));
            for (int i = 0; i < purchaseCount;) {
                const QString invoice = QStringLiteral("C-%1").arg(i / 8 + 1);
                const qint64 provider = pick(1, 500);
                const qint64 date = start2024 + qint64(i) * 150;
                for (int line = int(pick(1, 15)); line > 0 && i < purchaseCount; --line, ++i) {
                    st.bind(1, invoice);
                    st.bind(2, provider);
                    st.bind(3, pick(1, productCount));
                    st.bind(4, pick(1, 50));
                    st.bind(5, double(pick(50, 5000)) / 100.0);
                    st.bind(6, double(pick(60, 6500)) / 100.0);
                    st.bind(7, pick(0, 1));
                    st.bind(8, date);
                    st.bind(9, date);
                    st.bind(10, qint64(pick(0, 19) != 0));
                    st.run();
                    st.reset();
                }
            }
        }
        {
            auto st = connection->prepare(QStringLiteral(
                R"(INSERT INTO "sales" ("invoice", "clientid", "productid", "roleid", "qty", "price", "paid", "user", "date", "timestamp", "active") VALUES (?, ?, ?, 1, ?, ?, ?, 2, ?, ?, ?);)"));
            qint64 number = 0;
            for (int i = 0; i < salesCount;) {
                ++number;
                const qint64 date = start2024 + qint64(i) * 50;
                const QString invoice = QStringLiteral("F-%1/%2").arg(number).arg(date < 1735689600 ? 2024 : 2025);
                const qint64 client = pick(0, 3) == 0 ? pick(2, 500) : 1;
                const qint64 paid = pick(0, 9) == 0 ? 0 : pick(1, 2);
                for (int line = int(pick(1, 8)); line > 0 && i < salesCount; --line, ++i) {
                    st.bind(1, invoice);
                    st.bind(2, client);
                    st.bind(3, pick(1, productCount));
                    st.bind(4, pick(1, 5));
                    st.bind(5, double(pick(60, 6500)) / 100.0);
                    st.bind(6, paid);
                    st.bind(7, date);
                    st.bind(8, date);
                    st.bind(9, qint64(pick(0, 19) != 0));
                    st.run();
                    st.reset();
                }
            }
        }
        tx.commit();
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw DatabaseError(QStringLiteral("Cannot move the generated file to %1").arg(path));
}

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

// Keeps the mean real time of every benchmark for the ratio printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * timeFactor(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;

private:
    static double timeFactor(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }
};

QString cacheFile(const char *argv0)
{
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0);
    const QString folder = QDir(QString::fromStdString(exe.parent_path().string())).filePath(QStringLiteral("cache"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("queries_50k_1m_200k.tolvane"));
}

} // namespace

int main(int argc, char **argv)
{
    const QString path = cacheFile(argv[0]);
    if (!QFileInfo::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        generate(path);
        std::printf("generated %s in %.0f ms\n", qPrintable(path), double(timer.elapsed()));
    } else {
        std::printf("reusing %s\n", qPrintable(path));
    }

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

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &ms = reporter.milliseconds;
    std::printf("\nfigures in milliseconds:\n");
    for (const auto &[name, value] : ms)
        std::printf("  %-22s %10.3f ms\n", name.c_str(), value);
    if (ms.count("stockOfAllProducts") && ms.count("groupByReference")) {
        const double ratio = ms.at("stockOfAllProducts") / ms.at("groupByReference");
        std::printf("bulk stock / GROUP BY: %.2f (goal: at most 1.50) %s\n", ratio, ratio <= 1.5 ? "met" : "NOT MET");
    }
    if (ms.count("findProductByBarcode")) {
        const double lookup = ms.at("findProductByBarcode");
        std::printf("barcode lookup: %.3f ms (goal: under 1 ms) %s\n", lookup, lookup < 1.0 ? "met" : "NOT MET");
    }
    return 0;
}
