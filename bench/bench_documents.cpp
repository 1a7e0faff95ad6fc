// The balance and the sales list documents of 1,000 and 10,000 rows: the time of each whole
// PDF, and how it grows from the small one to the large one. The sales rows are the generated
// shop's newest; the balance rows are made here.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "pdf/documentbuilders.h"
#include "pdf/pdfwriter.h"
#include "pos/salesload.h"

#include <QGuiApplication>

#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

QList<CashTransaction> balanceRows;
QList<SaleListItem> salesRows;

QList<CashTransaction> makeBalance(int count)
{
    QList<CashTransaction> rows;
    rows.reserve(count);
    double balance = 0;
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        CashTransaction row;
        row.id = i / 2 + 1;
        row.isIncome = i % 3 != 2;
        row.description = row.isIncome ? QStringLiteral("F-%1/2025").arg(i + 1) : QStringLiteral("EXPENSE %1").arg(i + 1);
        row.amount = double((i * 37) % 5000 + 100) / 100.0;
        row.date = start.addSecs(qint64(i) * 600);
        balance += row.isIncome ? row.amount : -row.amount;
        row.balance = balance;
        rows.append(row);
    }
    return rows;
}

void BM_Balance(benchmark::State &state)
{
    const QList<CashTransaction> rows = balanceRows.mid(0, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildBalancePdf(rows, DocumentLanguage{}));
}

// The shop's head on the sales list.
ShopTexts benchShop()
{
    ShopTexts shop;
    shop.businessName = QStringLiteral("SHOP");
    shop.address = QStringLiteral("MAIN STREET 1");
    shop.extra = QStringLiteral("VAT 000");
    return shop;
}

void BM_SalesList(benchmark::State &state)
{
    const QList<SaleListItem> rows = salesRows.mid(0, state.range(0));
    const ShopTexts shop = benchShop();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSalesListPdf(rows, shop, DocumentLanguage{}));
}

// The milliseconds of one document of the first `rows` rows.
double timedBalance(int rows)
{
    const QList<CashTransaction> some = balanceRows.mid(0, rows);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(buildBalancePdf(some, DocumentLanguage{}));
    return msSince(timer);
}

double timedSalesList(int rows)
{
    const QList<SaleListItem> some = salesRows.mid(0, rows);
    const ShopTexts shop = benchShop();
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(buildSalesListPdf(some, shop, DocumentLanguage{}));
    return msSince(timer);
}

// The large document against the small one, in turns (bestInTurns): taken minutes apart, a
// slow spell of the machine on one of the two would be read as growth.
constexpr int turns = 3;

void report(const RecordingReporter &reporter, const char *kind, const char *name, double (*timed)(int))
{
    const double small = reporter.ms(std::string(name) + "/1000");
    const double large = reporter.ms(std::string(name) + "/10000");
    if (small >= 0)
        printGoal(std::string(kind) + " of 1,000 rows", small, 2000);
    if (large >= 0)
        printFigure(std::string(kind) + " of 10,000 rows", large);
    if (small > 0 && large >= 0) {
        const Turns best = bestInTurns(turns, [timed] { return timed(10'000); }, [timed] { return timed(1000); });
        std::printf("%s per row: %.3f ms at 1,000 rows, %.3f ms at 10,000 rows (best of %d turns)\n", kind,
                    best.second / 1000, best.first / 10'000, turns);
        printTurnsRatioGoal(std::string(kind) + " 10,000 / 1,000 rows (linear is 10x)", turns, best, 10.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pdf::fontFamilies();
    {
        ShopServices services(shopFile());
        std::vector<SaleListItem> all = loadSaleListItems(services.db(), QStringLiteral("1"), true, false);
        for (size_t i = 0; i < all.size() && i < 10'000; ++i)
            salesRows.append(all[i]);
    }
    balanceRows = makeBalance(10'000);

    benchmark::RegisterBenchmark("balancePdf", BM_Balance)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("salesListPdf", BM_SalesList)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    report(reporter, "balance", "balancePdf", timedBalance);
    report(reporter, "sales list", "salesListPdf", timedSalesList);
    return 0;
}
