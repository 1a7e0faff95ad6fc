// The product file import of a generated 200,000-row file into a copy of the generated shop,
// with no pause between batches: picked, checked (the preview), then imported from the dialog.
// While it runs a 1 ms timer ticks on the UI thread; the longest gap between two ticks is the
// longest the window would not have answered. The file must be read once.

#include "bench/shop.h"
#include "bench/support.h"
#include "catalogue/productimport.h"
#include "platform/filedialogs.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

constexpr int fileRows = 200'000;

// Answers every file picker with one path.
class OnePath : public FileDialogs
{
public:
    QString path;
    void pickFileToOpen(const QString &, const QStringList &, Done done) override { done(path); }
    void pickFileToSave(const QString &, const QString &, Done done) override { done(std::nullopt); }
};

ShopServices *shop = nullptr;
OnePath dialogs;
double longestStall = -1;
double stallEndedAt = -1;
double checkMs = -1;
int reads = -1;
QString summary;

// The longest gap between two ticks of a 1 ms timer over `ms` with nothing else to do: what the
// machine itself (other processes) takes from this thread.
double idleStall(int ms)
{
    QElapsedTimer clock;
    double last = 0;
    double stall = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = msSince(clock);
        stall = std::max(stall, now - last);
        last = now;
    });
    clock.start();
    ticks.start();
    spinUntil([&] { return clock.elapsed() >= ms; });
    return stall;
}

// One row in ten updates a stored product (its name with its barcode), the others are new.
QString writeFile(const QString &folder)
{
    QByteArray bytes = "name,description,price,cost,barcode,initQty,image,categoryid\r\n";
    bytes.reserve(fileRows * 64);
    for (int i = 1; i <= fileRows; ++i) {
        if (i % 10 == 0) {
            const qint64 id = (i / 10) % productCount() + 1;
            bytes += QStringLiteral("PRODUCT %1,Updated,%2.50,1.25,%3,5,,3\r\n").arg(id).arg(i % 90).arg(barcodeOf(id)).toUtf8();
        } else {
            bytes += QStringLiteral("IMPORTED %1,Imported product,%2.99,0.50,IMP%1,%3,,%4\r\n")
                         .arg(i).arg(i % 70).arg(i % 40).arg(i % 40 + 1).toUtf8();
        }
    }
    const QString path = folder + QStringLiteral("/products.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void BM_CsvImport(benchmark::State &state)
{
    for (auto _ : state) {
        ProductImportController importer(shop->services());
        importer.setBatchPause(0);
        QSignalSpy done(&importer, &ProductImportController::finished);

        QElapsedTimer clock;
        double last = 0;
        double stall = 0;
        double stallEnd = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const double now = msSince(clock);
            if (now - last > stall) {
                stall = now - last;
                stallEnd = now;
            }
            last = now;
        });
        const int readsBefore = productFileReads();
        clock.start();
        ticks.start();
        importer.pickProductCsv();
        const bool checked = spinUntil([&] { return importer.dialogKind() == QLatin1String("preview"); }, 300'000);
        checkMs = msSince(clock);
        if (checked)
            importer.confirmDialog();
        const bool finished = checked && spinUntil([&] { return !done.isEmpty(); }, 1'800'000);
        // The job lets its rows go after the last reply: that is still the UI thread's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const double took = msSince(clock);
        ticks.stop();
        if (took - last > stall) {
            stall = took - last;
            stallEnd = took;
        }
        if (!finished) {
            state.SkipWithError(checked ? "the import did not end" : "the check showed no preview");
            break;
        }
        state.SetIterationTime(took / 1e3);
        longestStall = stall;
        stallEndedAt = stallEnd;
        reads = productFileReads() - readsBefore;
        summary = done.first().at(0).toString() + QLatin1String(": ") + done.first().at(1).toString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    folders::redirect(folder.path());
    QDir().mkpath(folders::support());
    dialogs.path = writeFile(folder.path());
    if (dialogs.path.isEmpty()) {
        std::fprintf(stderr, "the product file could not be written\n");
        return 1;
    }
    ShopServices services(copyOfShop(QStringLiteral("csvimport")));
    services.services().add<FileDialogs>(dialogs);
    shop = &services;

    const double idle = idleStall(10'000);
    benchmark::RegisterBenchmark("csvImport200k", BM_CsvImport)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    if (reporter.ms("csvImport200k") >= 0) {
        std::printf("outcome: %s\n", qPrintable(QString(summary).replace(QLatin1Char('\n'), QLatin1String("; "))));
        printFigure("picked to the preview shown (read, parsed and checked)", checkMs);
        printFigure("picked to the import's end", reporter.ms("csvImport200k"));
        printGoal("longest stall of the UI thread while checking and importing 200,000 rows", longestStall, 100);
        printFigure("  it ended at, from the pick", stallEndedAt);
        printFigure("  the longest stall of the same timer over 10 s with no import (the machine's own)", idle);
        std::printf("times the product file was read: goal once, read %d (%s)\n", reads, reads == 1 ? "met" : "MISSED");
    }
    shop = nullptr;
    folders::redirect(QString());
    return 0;
}
