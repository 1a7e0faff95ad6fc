// A page's load through the controllers' base: loading while it runs, then the result or the
// failure; a later load or the controller's end drops one still running.

#include "app/core/notifier.h"
#include "app/core/pagecontroller.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "tests/support/dbfixture.h"
#include "tests/support/memorysettings.h"
#include "tests/support/recordingfeedback.h"

#include <QPointer>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Loads the number of products, slowly when asked, or fails.
class CountingController : public PageController
{
public:
    using PageController::PageController;

    void load(int sleepMs = 0, bool fail = false)
    {
        startLoad<int>(
            [sleepMs, fail](AppDatabase &db) {
                std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
                if (fail)
                    db.sql().execute(QStringLiteral("SELECT * FROM nowhere;"));
                return int(db.activeProducts().size());
            },
            [this](int &count) {
                counts.push_back(count);
                setStatus(St::success);
            },
            [this](const std::exception &error) {
                errors << QString::fromUtf8(error.what());
                setStatus(St::failure);
            });
    }

    std::vector<int> counts;
    QStringList errors;
    using PageController::releaseInBackground;
    using PageController::reloadOn;
    using PageController::startWrite;
};

// A write of one row into `table`, the way a form's save writes it.
qint64 writeRowInto(AppDatabase &db, const QString &table)
{
    if (table == QLatin1String("products"))
        return db.insertProduct(productSet(QStringLiteral("Tea")));
    if (table == QLatin1String("categories"))
        return db.insertCategory(categorySet(QStringLiteral("DRINKS")));
    if (table == QLatin1String("clients"))
        return db.insertClient(clientSet(QStringLiteral("ANA")));
    if (table == QLatin1String("providers"))
        return db.insertProvider(providerSet(QStringLiteral("ACME")));
    if (table == QLatin1String("purchases")) {
        const qint64 product = db.insertProduct(productSet(QStringLiteral("Bought")));
        return db.insert(purchaseSet(product, 2));
    }
    if (table == QLatin1String("incomes"))
        return db.insertIncome(incomeSet(QStringLiteral("Sale"), 5));
    return db.insertOutcome(outcomeSet(QStringLiteral("Rent"), 5));
}

// Tells the thread it was destroyed on.
struct Witness
{
    explicit Witness(std::shared_ptr<std::vector<std::thread::id>> seen) : seen_(std::move(seen)) {}
    Witness(const Witness &) = default;
    Witness(Witness &&) = default;
    Witness &operator=(const Witness &) = default;
    Witness &operator=(Witness &&) = default;
    ~Witness()
    {
        if (seen_)
            seen_->push_back(std::this_thread::get_id());
    }
    std::shared_ptr<std::vector<std::thread::id>> seen_;
};

} // namespace

class PageControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        router_ = std::make_unique<Router>(registry());
        services_.add<AppDatabase>(database_->db()).add<Settings>(settings_).add<Router>(*router_).add<Notifier>(notifier_);
    }

    void cleanup()
    {
        router_.reset();
        database_.reset();
    }

    // A save writes a table: an open page whose rows come from it reloads, one whose rows come
    // from other tables does not.
    void writeReloadsTheOpenPagesOfItsTable_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *table : {"products", "categories", "purchases", "clients", "providers", "incomes", "outcomes"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }

    void writeReloadsTheOpenPagesOfItsTable()
    {
        QFETCH(QString, table);
        CountingController list(services_);
        CountingController other(services_);
        int reloads = 0;
        int otherReloads = 0;
        list.reloadOn({table}, [&] { ++reloads; });
        other.reloadOn({QStringLiteral("users")}, [&] { ++otherReloads; });
        CountingController form(services_);
        bool saved = false;
        QVERIFY(form.startWrite<qint64>([table](AppDatabase &db) { return writeRowInto(db, table); },
                                        [&](qint64 &) { saved = true; }));
        QTRY_VERIFY(saved);
        // The announcement comes before the save's own reply.
        QCOMPARE(reloads, 1);
        QCOMPARE(otherReloads, 0);
    }

    // While a write runs a second one is refused (a second press); the first lands once.
    void secondPressWhileWritingIsIgnored()
    {
        CountingController form(services_);
        int saved = 0;
        const auto slowWrite = [](AppDatabase &db) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return db.insertProduct(productSet(QStringLiteral("Tea")));
        };
        QVERIFY(form.startWrite<qint64>(slowWrite, [&](qint64 &) { ++saved; }));
        QVERIFY(form.writing());
        QVERIFY(!form.startWrite<qint64>(slowWrite, [&](qint64 &) { ++saved; }));
        QTRY_VERIFY(!form.writing());
        QCOMPARE(saved, 1);
        QCOMPARE(database_->db().activeProducts().size(), size_t(1));
    }

    // A write whose table is gone fails: the snackbar "Error" carries SQLite's message, the
    // form is no longer writing and keeps what it holds.
    void failedWriteIsReportedAsError()
    {
        RecordingFeedback feedback;
        Services services = services_;
        services.add<Feedback>(feedback);
        CountingController form(services);
        database_->db().sql().execute(QStringLiteral("DROP TABLE outcomes;"));
        bool saved = false;
        QVERIFY(form.startWrite<qint64>([](AppDatabase &db) { return writeRowInto(db, QStringLiteral("outcomes")); },
                                        [&](qint64 &) { saved = true; }));
        QTRY_VERIFY(!form.writing());
        QVERIFY(!saved);
        QCOMPARE(feedback.shown, QStringList{QStringLiteral("snackbar|Error|no such table: outcomes")});
    }

    void loadsOffThisThreadThenSucceeds()
    {
        database_->db().insertProduct(productSet(QStringLiteral("Tea")));
        CountingController c(services_);
        c.load();
        QCOMPARE(c.status(), St::loading);
        QTRY_COMPARE(c.status(), St::success);
        QCOMPARE(c.counts, std::vector<int>{1});
    }

    void failedLoadShowsItsFailure()
    {
        CountingController c(services_);
        c.load(0, true);
        QTRY_COMPARE(c.status(), St::failure);
        QCOMPARE(c.errors, QStringList{"no such table: nowhere"});
        QVERIFY(c.counts.empty());
    }

    // Only the latest of two loads lands.
    void laterLoadSupersedes()
    {
        CountingController c(services_);
        c.load(60);
        database_->db().insertProduct(productSet(QStringLiteral("Tea")));
        c.load();
        QTRY_COMPARE(c.status(), St::success);
        database_->db().waitForRequests();
        QCoreApplication::processEvents();
        QCOMPARE(c.counts, std::vector<int>{1});
    }

    // The page goes while its load runs on the database's thread: nothing reaches the released
    // controller (the sanitizer run reads this), and the next request still runs.
    void controllerReleasedDuringItsLoad()
    {
        auto *c = new CountingController(services_);
        QPointer<CountingController> watched(c);
        c->load(80);
        c->deleteLater();
        QTRY_VERIFY(watched.isNull());
        database_->db().waitForRequests();
        QCoreApplication::processEvents();

        CountingController next(services_);
        next.load();
        QTRY_COMPARE(next.status(), St::success);
    }

    // A closing page's rows are freed on a worker, not on the thread that closes it; every one
    // is freed, and the controller's own members are left empty.
    void rowsReleasedOffThisThread()
    {
        auto seen = std::make_shared<std::vector<std::thread::id>>();
        std::vector<Witness> rows;
        QList<Witness> more;
        for (int i = 0; i < 1000; ++i)
            rows.emplace_back(seen);
        more.append(Witness(seen));
        seen->clear();   // the moves and copies made while filling

        CountingController::releaseInBackground(rows, more);
        QVERIFY(rows.empty());
        QVERIFY(more.isEmpty());
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(seen->size(), size_t(1001));
        const auto here = std::this_thread::get_id();
        QVERIFY(std::none_of(seen->begin(), seen->end(), [&](std::thread::id id) { return id == here; }));
    }

private:
    std::unique_ptr<TestDatabase> database_;
    MemorySettings settings_;
    Notifier notifier_;
    std::unique_ptr<Router> router_;
    Services services_;
};

QTEST_MAIN(PageControllerTest)
#include "tst_pagecontroller.moc"
