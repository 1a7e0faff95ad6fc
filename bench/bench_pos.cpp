// The point of sale on the generated shop: a scan until its line is in the cart, and a cash sale
// of five lines with its income until the screen is ready for the next sale (the next invoice
// code shown, the tiles showing the new stock). Sales are written to a copy of the shop.

#include "bench/shop.h"
#include "bench/support.h"
#include "database/appdatabase.h"
#include "pos/poscontroller.h"
#include "pos/posmodels.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

ShopServices *shop = nullptr;
PosController *pos = nullptr;
// Barcodes of products on offer, scanned in turn.
std::vector<QString> barcodes;

PosController *openPos()
{
    auto *opened = new PosController(shop->services());
    opened->initPos();
    if (!spinUntil([opened] { return opened->status() != St::loading; }) || opened->status() != St::success) {
        std::fprintf(stderr, "the point of sale did not load\n");
        std::exit(1);
    }
    return opened;
}

void BM_Scan(benchmark::State &state)
{
    size_t next = 0;
    int inCart = 0;
    for (auto _ : state) {
        const QString &code = barcodes[next];
        next = (next + 7919) % barcodes.size();
        const int linesBefore = pos->cartLineCount();
        pos->barcodeField()->setText(code);
        QElapsedTimer timer;
        timer.start();
        pos->submitBarcode();
        const double ms = msSince(timer);
        state.SetIterationTime(ms / 1e3);
        if (pos->cartLineCount() < linesBefore) {
            state.SkipWithError("the scan added no line");
            break;
        }
        // A long cart is not what a till sees: start again now and then, off the clock.
        if (++inCart == 20) {
            pos->leaveWithCart();
            QCoreApplication::processEvents();
            inCart = 0;
        }
    }
    pos->leaveWithCart();
    spinUntil([] { return true; });
}

// The row of product `id` in the grid's model, or -1.
int gridRowOf(qint64 id)
{
    const auto &shown = pos->filteredProducts();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].id == id)
            return int(i);
    }
    return -1;
}

void BM_Sale(benchmark::State &state)
{
    const QString year = QString::number(QDate::currentDate().year());
    size_t next = 0;
    for (auto _ : state) {
        pos->leaveWithCart();
        // Five lines, the first of two units.
        std::vector<std::pair<qint64, qint64>> expected;   // product id, stock it must show
        for (int line = 0; line < 5; ++line) {
            const QString code = barcodes[next];
            next = (next + 104729) % barcodes.size();
            pos->addProductByBarcode(code);
            if (line == 0)
                pos->addProductByBarcode(code);
        }
        for (const CartLine &line : pos->cart())
            expected.emplace_back(line.product.id, line.product.stock.value_or(0) - line.quantity);
        const qint64 number = AppDatabase::invoiceSequenceOf(pos->invoiceField()->text());
        const QString nextCode = QStringLiteral("F-%1/%2").arg(number + 1).arg(year);
        PosProductModel *grid = pos->gridProducts();
        const auto ready = [&] {
            if (pos->status() != St::success || pos->invoiceField()->text() != nextCode)
                return false;
            for (const auto &[id, stock] : expected) {
                const int row = gridRowOf(id);
                if (row >= 0 && grid->index(row).data(PosProductModel::StockTextRole).toString() != QString::number(stock))
                    return false;
            }
            return true;
        };

        QElapsedTimer timer;
        timer.start();
        pos->completeCashSale();
        const bool done = spinUntil(ready, 10'000);
        state.SetIterationTime(msSince(timer) / 1e3);
        if (!done) {
            state.SkipWithError("the point of sale was not ready after the sale");
            break;
        }
    }
}

// The products and invoice code the controller holds after its sales, against a point of sale
// opened afresh on the same file.
bool heldFiguresEqualAFullReload()
{
    PosController *fresh = openPos();
    bool same = fresh->invoiceField()->text() == pos->invoiceField()->text()
                && fresh->products().size() == pos->products().size();
    for (size_t i = 0; same && i < fresh->products().size(); ++i) {
        const ProductListItem &a = fresh->products()[i];
        const ProductListItem &b = pos->products()[i];
        same = a.id == b.id && a.stock == b.stock && a.sold == b.sold && a.purchased == b.purchased;
    }
    delete fresh;
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ShopServices services(copyOfShop(QStringLiteral("pos")));
    shop = &services;

    QElapsedTimer opening;
    opening.start();
    pos = openPos();
    printFigure("point of sale opened afresh (full load of products, stock and invoice code)", msSince(opening));
    for (const ProductListItem &p : pos->products()) {
        if (p.barcode && !p.barcode->isEmpty())
            barcodes.push_back(*p.barcode);
    }

    benchmark::RegisterBenchmark("scanToCartLine", BM_Scan)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("saleOfFiveLines", BM_Sale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    printGoal("scan to its line in the cart", reporter.ms("scanToCartLine"), 16);
    printGoal("sale of 5 lines with its income until ready for the next sale", reporter.ms("saleOfFiveLines"), 100);
    if (reporter.ms("saleOfFiveLines") >= 0) {
        const bool same = heldFiguresEqualAFullReload();
        std::printf("figures held after the sales equal a full reload: %s\n", same ? "yes" : "NO");
    }
    delete pos;
    return 0;
}
