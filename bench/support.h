#pragma once

// What the benchmarks of screens share: the goal lines, the resident memory, a reporter that
// keeps each benchmark's time, and the services a controller is made with (the real database,
// notifier and router, settings in memory).

#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "platform/process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tolvane::bench {

// Prints "<what>: goal under <goal> <unit>, took <took> <unit> (met|MISSED)" and answers met.
bool printGoal(const std::string &what, double took, double goal, const char *unit = "ms");
// The same for a ratio: "<what>: goal at most 1.50×, took 1.23× (met|MISSED)".
bool printRatioGoal(const std::string &what, double ratio, double goal);
// A figure with no goal of its own.
void printFigure(const std::string &what, double value, const char *unit = "ms");
// A goal set for the shop's own size: as printGoal at TOLVANE_BENCH_SCALE 1, a figure at a
// larger scale.
void printShopSizeGoal(const std::string &what, double took, double goal, const char *unit = "ms");

// The resident memory of this process, in megabytes (/proc/self/statm).
double residentMegabytes();

// Milliseconds since `timer` started, with its nanosecond resolution.
inline double msSince(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Runs `read` once an iteration, what it answers freed outside the timing: a screen frees the
// rows it read beside its UI thread, and a bare scan keeps nothing to free.
template<class Read>
void timeReads(benchmark::State &state, Read read)
{
    for (auto _ : state) {
        auto rows = read();
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        rows = {};
        state.ResumeTiming();
    }
}

// The milliseconds of one call of `read`, what it answers freed after the timing.
template<class Read>
double timedRead(Read read)
{
    QElapsedTimer timer;
    timer.start();
    auto rows = read();
    benchmark::DoNotOptimize(rows.data());
    const double ms = msSince(timer);
    rows = {};
    return ms;
}

// Two measures taken in turns (first, second, first, second...), so that a slow spell of the
// machine falls on both, and the best of each kept: what the code costs when nothing else takes
// the machine. Each measure times itself and answers its milliseconds, leaving out what it must
// not count (freeing the rows it read).
struct Turns
{
    double first = 0;
    double second = 0;
};
Turns bestInTurns(int turns, const std::function<double()> &first, const std::function<double()> &second);
// Prints both bests and their ratio's goal line ("<what>: best of 7 turns, 12.3 ms against
// 10.0 ms", then as printRatioGoal).
void printTurnsRatioGoal(const std::string &what, int turns, const Turns &best, double goal);

// Runs the event loop until `done` answers true; false when `timeoutMs` passed first.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 60'000);

// Keeps the mean real time of every benchmark, in milliseconds, for the goal lines printed at
// the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    RecordingReporter();
    void ReportRuns(const std::vector<Run> &runs) override;
    std::map<std::string, double> milliseconds;
    // The time of `name`, or a negative number when it did not run (filtered out).
    double ms(const std::string &name) const;
};

// Runs the registered benchmarks with `argc`/`argv` and answers what the reporter recorded,
// then prints the cores the run could use beside the machine's.
void runBenchmarks(int &argc, char **argv, RecordingReporter &reporter);
void printCores();

// The settings of a logged in owner (role 1), in English, on the shop file `path`.
QMap<QString, QString> ownerSettings(const QString &path);

class MemorySettings : public Settings
{
public:
    std::optional<QString> readValue(const QString &key) override;
    bool writeValue(const QString &key, const QString &value) override;
    bool removeValue(const QString &key) override;
    QMap<QString, QString> values;
};

// The services over a shop file: the database opened on `path`, settings in memory (a logged
// in owner, English), a notifier and a router.
class ShopServices
{
public:
    explicit ShopServices(const QString &path);
    ~ShopServices();

    AppDatabase &db() { return *db_; }
    MemorySettings &settings() { return settings_; }
    Notifier &notifier() { return notifier_; }
    Router &router() { return router_; }
    Services &services() { return services_; }

private:
    std::unique_ptr<AppDatabase> db_;
    MemorySettings settings_;
    Notifier notifier_;
    Router router_;
    Services services_;
};

} // namespace tolvane::bench
