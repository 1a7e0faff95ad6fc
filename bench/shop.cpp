/*
 * Builds the SQLite shop files the benchmarks run on and hands back their paths, making each
 * cached file once and reusing it while it exists. The plain shop comes first; the shop with 30
 * days of cash book is filled from a copy of it, and the one with the whole cash book from a copy
 * of that, so asking for the last can make all three. New content is written under a .partial name
 * and renamed when complete, so an interrupted run leaves nothing that looks like a finished
 * cache. The scale decides both the line spacing and the file names.
 */
#include "bench/shop.h"

#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/sqlite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace tolvane::bench {

int shopScale()
{
    // An unset or non-numeric variable reads as 0, which becomes scale 1. The value is fixed at
    // the first call, so spacing and file names agree for the whole run.
    static const int scale = std::max(1, qEnvironmentVariableIntValue("TOLVANE_BENCH_SCALE"));
    return scale;
}

namespace {

constexpr qint64 start2024 = 1704067200;   // 2024-01-01 00:00:00 UTC

// Seconds between two sales lines and two purchase lines: closer at a larger scale, so the
// newest stays in the past.
qint64 saleSpacing() { return std::max<qint64>(1, 50 / shopScale()); }
// Whole division, so scale 4 gives 37 seconds; above 150 it would give 0, and the floor of 1 keeps
// the dates advancing.
qint64 purchaseSpacing() { return std::max<qint64>(1, 150 / shopScale()); }

// The cache file's name, of its scale: shop_50k_1m_200k at scale 1.
QString shopName()
{
    const int scale = shopScale();
    return scale == 1 ? QStringLiteral("shop_50k_1m_200k") : QStringLiteral("shop_x%1").arg(scale);
}

// Rows are drawn from one random sequence, so adding, removing or moving a pick changes every
// random value after it. The cached file is not rebuilt by such a change: it must be deleted
// first.
void generate(const QString &path)
{
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        auto connection = openNativeDatabase(partial);
        // Without a journal or syncing the bulk insert is fast, but a crash can leave the file
        // corrupt. That is acceptable only because the file still has its .partial name.
        connection->execute(QStringLiteral("PRAGMA journal_mode = OFF;"));
        connection->execute(QStringLiteral("PRAGMA synchronous = OFF;"));
        sqlite::Transaction tx(*connection);
        // The fixed seed gives the same shop on each generation with the same standard library.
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
                // Names take the table's plural, as in CLIENTS 1 and PROVIDERS 1; bench_screens
                // finds its clients by these exact names.
                st.bind(1, QStringLiteral("%1 %2").arg(QLatin1String(table).toString().toUpper()).arg(i));
                st.bind(2, start2024);
                st.run();
                st.reset();
            }
        }
        {
            auto st = connection->prepare(QStringLiteral(
                R"(INSERT INTO "products" ("barcode", "name", "description", "image", "init_qty", "cost", "price", "categoryid", "roleid", "timestamp", "active") VALUES (?, ?, ?, 'noimage', ?, ?, ?, ?, 1, ?, ?);)"));
            // The id is not inserted: products are expected to be numbered from 1 in insertion
            // order, which the barcodes and the product picks of the purchases and sales rely on.
            for (qint64 id = 1; id <= productCount(); ++id) {
                // Drawn in cents, so 0.50 to 50.00; a cost of 10.00 gets a price of 13.00.
                const double cost = double(pick(50, 5000)) / 100.0;
                st.bind(1, barcodeOf(id));
                st.bind(2, QStringLiteral("PRODUCT %1").arg(id));
                st.bind(3, QStringLiteral("DESCRIPTION OF PRODUCT %1").arg(id));
                st.bind(4, pick(0, 200));
                st.bind(5, cost);
                st.bind(6, cost * 1.3);
                st.bind(7, pick(1, 40));
                st.bind(8, start2024 + pick(0, 30'000'000));
                // One product in 50, on average, is inactive.
                st.bind(9, qint64(pick(0, 49) != 0));
                st.run();
                st.reset();
            }
        }
        {
            auto st = connection->prepare(QStringLiteral(
                R"(INSERT INTO "purchases" ("invoice", "providerid", "productid", "roleid", "qty", "cost", "price", "paid", "date", "timestamp", "active") VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?);)"));
            for (int i = 0; i < purchaseCount();) {
                const QString invoice = QStringLiteral("C-%1").arg(i / 8 + 1);
                const qint64 provider = pick(1, 500);
                const qint64 date = start2024 + qint64(i) * purchaseSpacing();
                for (int line = int(pick(1, 15)); line > 0 && i < purchaseCount(); --line, ++i) {
                    st.bind(1, invoice);
                    st.bind(2, provider);
                    st.bind(3, pick(1, productCount()));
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
            for (int i = 0; i < salesCount();) {
                ++number;
                const qint64 date = start2024 + qint64(i) * saleSpacing();
                // The suffix is the year of the sale, split at 2025-01-01 UTC; the number itself
                // runs on across the years.
                const QString invoice = QStringLiteral("F-%1/%2").arg(number).arg(date < 1735689600 ? 2024 : 2025);
                // Three invoices in four go to client 1, the rest to clients 2 to 500.
                const qint64 client = pick(0, 3) == 0 ? pick(2, 500) : 1;
                // One invoice in ten gets 0, the others 1 or 2 evenly; cashIncomesWhere takes the
                // 1s as paid in cash.
                const qint64 paid = pick(0, 9) == 0 ? 0 : pick(1, 2);
                // The second condition cuts the last invoice short so that the total is exactly
                // salesCount().
                for (int line = int(pick(1, 8)); line > 0 && i < salesCount(); --line, ++i) {
                    st.bind(1, invoice);
                    st.bind(2, client);
                    st.bind(3, pick(1, productCount()));
                    st.bind(4, pick(1, 5));
                    st.bind(5, double(pick(60, 6500)) / 100.0);
                    st.bind(6, paid);
                    st.bind(7, date);
                    st.bind(8, date);
                    // Drawn for each line, so an invoice can be partly inactive.
                    st.bind(9, qint64(pick(0, 19) != 0));
                    st.run();
                    st.reset();
                }
            }
        }
        tx.commit();
    }
    // QFile::rename does not overwrite, so the target name has to be free. The connection was
    // closed by the end of the block above.
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw DatabaseError(QStringLiteral("Cannot move the generated file to %1").arg(path));
}

QString cacheFolder()
{
    // The cache sits beside the executable, whatever directory it is started from; if the link
    // cannot be resolved, the current directory is used.
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    const QString base = ec ? QDir::currentPath() : QString::fromStdString(exe.parent_path().string());
    const QString folder = QDir(base).filePath(QStringLiteral("cache"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Pads the id to ten digits: 42 becomes 7790000000042.
QString barcodeOf(qint64 id) { return QStringLiteral("779%1").arg(id, 10, 10, QLatin1Char('0')); }

QString shopFile()
{
    const QString path = QDir(cacheFolder()).filePath(shopName() + QStringLiteral(".tolvane"));
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating the shop at %s …\n", qPrintable(path));
    // Shows the message before the long generation starts, even when output is buffered.
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    generate(path);
    std::printf("generated in %.0f ms\n", double(timer.elapsed()));
    return path;
}

namespace {

// A shop made once from `source` beside the cache file, named `fileName`: `fill` adds its rows
// to a copy, which takes the name only once it is whole.
QString shopMadeFrom(const QString &source, const QString &fileName,
                     const std::function<void(sqlite::Connection &)> &fill)
{
    const QString path = QDir(cacheFolder()).filePath(fileName);
    if (QFileInfo::exists(path))
        return path;
    const QString partial = path + QStringLiteral(".partial");
    // QFile::copy refuses an existing target, so a leftover of an interrupted run goes first.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        throw DatabaseError(QStringLiteral("Cannot copy the shop to %1").arg(partial));
    {
        auto connection = openNativeDatabase(partial);
        connection->execute(QStringLiteral("PRAGMA journal_mode = OFF;"));
        connection->execute(QStringLiteral("PRAGMA synchronous = OFF;"));
        sqlite::Transaction tx(*connection);
        fill(*connection);
        tx.commit();
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw DatabaseError(QStringLiteral("Cannot move the shop with its cash book to %1").arg(path));
    return path;
}

// The incomes of the invoices paid in cash, as the sales would have written them, for the
// invoices whose first line meets `condition`.
QString cashIncomesWhere(const QString &condition)
{
    // Inactive lines are dropped before grouping, so they add nothing to the amount, and an
    // invoice with none active gets no income. Active lines of 2 at 2.50 and 1 at 1.20 give one
    // income of 6.20. The condition stands in HAVING because it tests the invoice's earliest date.
    return QStringLiteral(
               R"(INSERT INTO "incomes" ("description", "amount", "date", "timestamp", "roleid", "saleid", "active")
                  SELECT "invoice", round(sum("price" * "qty"), 2), min("date"), min("date"), 1, "invoice", 1
                  FROM "sales" WHERE "paid" = 1 AND "active" = 1 GROUP BY "invoice"
                  HAVING %1;)")
        .arg(condition);
}

} // namespace

// At scale 1, 1,000,000 lines span 50,000,000 seconds, so the last 30 days begin 47,408,000
// seconds after the start.
QString shopWithCashBook()
{
    // The sales run from 2024-01-01, one line every 50 seconds.
    const qint64 cashBookFrom = start2024 + qint64(salesCount()) * saleSpacing() - 30 * 86400;
    return shopMadeFrom(shopFile(), shopName() + QStringLiteral("_cash30.tolvane"), [cashBookFrom](sqlite::Connection &c) {
        c.execute(cashIncomesWhere(QStringLiteral(R"(min("date") >= %1)").arg(cashBookFrom)));
        // One expense for each of the 30 days, 12 hours into it, with amounts from 20 to 199: n =
        // 5 gives 20 + 185 % 180 = 25.
        c.execute(QStringLiteral(
            R"(WITH RECURSIVE "days"("n") AS (SELECT 0 UNION ALL SELECT "n" + 1 FROM "days" WHERE "n" < 29)
               INSERT INTO "outcomes" ("description", "amount", "date", "timestamp", "roleid", "active")
               SELECT 'EXPENSE ' || ("n" + 1), 20 + ("n" * 37) % 180, %1 + "n" * 86400 + 43200, %1 + "n" * 86400 + 43200, 1, 1
               FROM "days";)").arg(cashBookFrom));
    });
}

QString shopWithWholeCashBook()
{
    return shopMadeFrom(shopWithCashBook(), shopName() + QStringLiteral("_cash_whole.tolvane"),
                        [](sqlite::Connection &c) {
                            // The source already holds the incomes of the last 30 days, so only
                            // invoices dated before the earliest of them are added. The strict
                            // comparison keeps that one from being written twice.
                            c.execute(cashIncomesWhere(QStringLiteral(R"(min("date") < (SELECT min("date") FROM "incomes"))")));
                        });
}

// Gives a benchmark its own file to change without touching the cached shop. An earlier copy of
// the same name is replaced, so the name must differ from those of the cache files.
QString copyOfShop(const QString &name)
{
    const QString source = shopFile();
    const QString copy = QDir(cacheFolder()).filePath(name + QStringLiteral(".tolvane"));
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        throw DatabaseError(QStringLiteral("Cannot copy the shop to %1").arg(copy));
    return copy;
}

} // namespace tolvane::bench
