/*
 * Turns measured times into goal lines and sets up what a controller needs to run inside a
 * benchmark. runBenchmarks lets google-benchmark run and report to RecordingReporter, which stores
 * milliseconds by name; a caller then looks a time up with ms() and hands it to the goal printers.
 * A time that was not measured travels as a negative number, which those printers count as missed.
 * ShopServices opens the database and fills the settings, and spinUntil drives the event loop
 * until asynchronous work is done.
 */
#include "bench/support.h"

#include "bench/shop.h"

#include "database/connection.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

#include <sched.h>
#include <unistd.h>

namespace tolvane::bench {

namespace {

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

double timeFactor(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return 1e-6;
    case benchmark::kMicrosecond: return 1e-3;
    case benchmark::kMillisecond: return 1.0;
    case benchmark::kSecond: return 1e3;
    }
    return 1.0;
}

} // namespace

bool printGoal(const std::string &what, double took, double goal, const char *unit)
{
    // A negative time means the benchmark did not run, so it must not pass as being under the
    // goal. Exactly the goal is a miss here, while a ratio may equal its goal.
    const bool met = took >= 0 && took < goal;
    std::printf("%s: goal under %g %s, took %.3f %s (%s)\n", what.c_str(), goal, unit, took, unit, verdict(met));
    return met;
}

bool printRatioGoal(const std::string &what, double ratio, double goal)
{
    const bool met = ratio >= 0 && ratio <= goal;
    std::printf("%s: goal at most %.2fx, took %.2fx (%s)\n", what.c_str(), goal, ratio, verdict(met));
    return met;
}

void printFigure(const std::string &what, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", what.c_str(), value, unit);
}

void printShopSizeGoal(const std::string &what, double took, double goal, const char *unit)
{
    if (shopScale() == 1)
        printGoal(what, took, goal, unit);
    else
        printFigure(what, took, unit);
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second field counts resident pages, not bytes: 25,600 pages of 4,096 bytes make 100
    // megabytes. A file that can't be opened or has too few fields answers -1.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The thread sleeps between events, as the application's event loop does, instead of
    // spinning on a core the database's thread and the workers need; the tick wakes it to look
    // at `done` and the time also when no event comes.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    // `done` is asked before the clock, so work that finishes during the last wait still counts as
    // done even when the timeout has just passed.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents alone does not delete objects given to deleteLater; without this line they
        // would pile up for as long as the wait lasts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Colour codes are only wanted on a terminal; output sent to a file or a pipe keeps the table
// without them.
RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
{
}

void RecordingReporter::ReportRuns(const std::vector<Run> &runs)
{
    // Only iteration runs are kept, so the aggregates of repetitions never replace a measured
    // time. A run that failed stores nothing, and ms() then answers -1 for it. The base class
    // still prints every run.
    for (const Run &run : runs) {
        // Keyed by the registered name and its arguments ("balancePdf/1000"), without the
        // options google-benchmark appends.
        if (run.run_type == Run::RT_Iteration) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // A run that stopped on an error measured nothing: its goals are not printed as met.
            if (run.error_occurred)
                std::printf("%s: did not run to its end (MISSED): %s\n", name.c_str(), run.error_message.c_str());
            else
                milliseconds[name] = run.GetAdjustedRealTime() * timeFactor(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RecordingReporter::ms(const std::string &name) const
{
    const auto it = milliseconds.find(name);
    return it == milliseconds.end() ? -1.0 : it->second;
}

void runBenchmarks(int &argc, char **argv, RecordingReporter &reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    printCores();
}

Turns bestInTurns(int turns, const std::function<double()> &first, const std::function<double()> &second)
{
    // Starting at the largest double lets the first turn replace both values. Turns of 12 and 11
    // ms against 10 and 10.5 ms leave 11 and 10, a ratio of 1.10.
    Turns best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int turn = 0; turn < turns; ++turn) {
        best.first = std::min(best.first, first());
        best.second = std::min(best.second, second());
    }
    return best;
}

void printTurnsRatioGoal(const std::string &what, int turns, const Turns &best, double goal)
{
    std::printf("%s: best of %d turns, %.1f ms against %.1f ms\n", what.c_str(), turns, best.first, best.second);
    printRatioGoal(what, best.first / best.second, goal);
}

void printCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask can allow fewer cores than the machine has, for instance under taskset; -1
    // is printed when it can't be read.
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
    std::printf("cores: %d usable by this run, %ld on the machine\n", usable, sysconf(_SC_NPROCESSORS_ONLN));
}

QMap<QString, QString> ownerSettings(const QString &path)
{
    return {{QStringLiteral("lang"), QStringLiteral("en")},
            {QStringLiteral("db"), path},
            {QStringLiteral("roleid"), QStringLiteral("1")},
            {QStringLiteral("role_id"), QStringLiteral("1")},
            {QStringLiteral("status"), QStringLiteral("2")},
            {QStringLiteral("is_logged_in"), QStringLiteral("true")}};
}

std::optional<QString> MemorySettings::readValue(const QString &key)
{
    // Asking for the key first keeps an absent setting (nullopt) apart from one stored as an empty
    // string.
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key);
}

bool MemorySettings::writeValue(const QString &key, const QString &value)
{
    values.insert(key, value);
    return true;
}

bool MemorySettings::removeValue(const QString &key)
{
    values.remove(key);
    return true;
}

// Members are built in the order of the class and destroyed in reverse, so the database is opened
// first and closed after the router, the notifier and the settings are gone.
ShopServices::ShopServices(const QString &path)
    : db_(std::make_unique<AppDatabase>(openFileConnection(path)))
    , router_(registry())
{
    settings_.values = ownerSettings(path);
    services_.add<AppDatabase>(*db_).add<Settings>(settings_).add<Notifier>(notifier_).add<Router>(router_);
}

ShopServices::~ShopServices() = default;

} // namespace tolvane::bench
