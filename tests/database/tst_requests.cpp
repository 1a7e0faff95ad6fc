// Requests on the database's own thread: the order they run in, what a later one sees, where
// results and errors come back, and what the UI thread's own statements may never do to them.

#include "database/connection.h"
#include "tests/support/dbfixture.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace tolvane;
using namespace tolvane::test;

namespace {

int productCount(AppDatabase &db)
{
    return int(db.activeProducts().size());
}

} // namespace

class RequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A write then a read, both requested before either ran: the read sees the write, the work
    // ran off this thread and both results come back here, in order.
    void readAfterWriteSeesIt()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        std::vector<QString> replies;
        std::atomic<bool> workOffThisThread{true};
        QThread *const here = QThread::currentThread();
        db.request<qint64>(
            [&](AppDatabase &d) {
                workOffThisThread = workOffThisThread && QThread::currentThread() != here;
                return d.insertProduct(productSet(QStringLiteral("Tea")));
            },
            [&](qint64 &) { replies.push_back(QThread::currentThread() == here ? "written here" : "written elsewhere"); },
            [&](const std::exception &e) { replies.push_back(QString::fromUtf8(e.what())); });
        db.request<int>(
            [&](AppDatabase &d) {
                workOffThisThread = workOffThisThread && QThread::currentThread() != here;
                return productCount(d);
            },
            [&](int &count) { replies.push_back(QStringLiteral("read %1").arg(count)); },
            [&](const std::exception &e) { replies.push_back(QString::fromUtf8(e.what())); });
        QTRY_COMPARE(replies.size(), size_t(2));
        QCOMPARE(replies, (std::vector<QString>{"written here", "read 1"}));
        QVERIFY(workOffThisThread);

        // A direct write of this thread is seen by a request made after it.
        db.insertProduct(productSet(QStringLiteral("Coffee")));
        int seen = -1;
        db.request<int>(productCount, [&](int &count) { seen = count; }, [](const std::exception &) {});
        QTRY_COMPARE(seen, 2);
    }

    void requestsRunInTheOrderMade()
    {
        TestDatabase t;
        std::vector<int> ran;   // written by the database's thread only, read after it is idle
        std::vector<int> replied;
        for (int i = 0; i < 40; ++i) {
            t.db().request<int>(
                [&ran, i](AppDatabase &) {
                    ran.push_back(i);
                    return i;
                },
                [&replied](int &n) { replied.push_back(n); }, [](const std::exception &) {});
        }
        QTRY_COMPARE(replied.size(), size_t(40));
        std::vector<int> expected(40);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(ran, expected);
        QCOMPARE(replied, expected);
    }

    // SQLite's message reaches `failed` unchanged, on this thread; `done` is never called.
    void failureComesBackWithItsMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("statement error") << "sql" << "no such table: nowhere";
        QTest::newRow("own error") << "own" << "No element";
        QTest::newRow("not a std::exception") << "other" << "Unknown error";
    }

    void failureComesBackWithItsMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestDatabase t;
        QString got;
        bool done = false;
        t.db().request<int>(
            [kind](AppDatabase &db) {
                if (kind == QLatin1String("sql"))
                    db.sql().execute(QStringLiteral("SELECT * FROM nowhere;"));
                else if (kind == QLatin1String("own"))
                    db.selectSingle<Client>({{QStringLiteral("name"), QStringLiteral("nobody")}});
                else
                    throw 42;
                return 0;
            },
            [&](int &) { done = true; },
            [&](const std::exception &e) { got = QString::fromUtf8(e.what()); });
        QTRY_COMPARE(got, message);
        QVERIFY(!done);
    }

    // A request's transaction keeps this thread's statements out until it ends: a row written
    // here while the request holds its transaction is neither rolled back with it nor lost.
    void statementsOfThisThreadWaitForARequest()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertProduct(productSet(QStringLiteral("Opened")));
        std::promise<void> inside;
        bool failed = false;
        db.request<int>(
            [&inside](AppDatabase &d) {
                d.transaction([&] {
                    d.insertProduct(productSet(QStringLiteral("Rolled back")));
                    inside.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    throw DatabaseError(QStringLiteral("undo"));
                });
                return 0;
            },
            [](int &) {}, [&](const std::exception &) { failed = true; });
        inside.get_future().wait();
        db.insertProduct(productSet(QStringLiteral("Kept")));   // waits for the rollback
        QTRY_VERIFY(failed);
        QStringList names;
        for (const Product &p : db.activeProducts())
            names << p.name.value_or(QString());
        QCOMPARE(names, (QStringList{"Opened", "Kept"}));
    }

    // The database goes while requests wait: the one under way ends, the rest are dropped and no
    // reply reaches anyone afterwards.
    void pendingRequestsGoWithTheDatabase()
    {
        int replies = 0;
        std::atomic<int> ran{0};
        {
            TestDatabase t;
            for (int i = 0; i < 20; ++i) {
                t.db().request<int>(
                    [&ran](AppDatabase &db) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        ++ran;
                        return productCount(db);
                    },
                    [&replies](int &) { ++replies; }, [&replies](const std::exception &) { ++replies; });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
        QCoreApplication::processEvents();
        QCOMPARE(replies, 0);
        QVERIFY(ran < 20);
    }

    // The first request opens the file on this thread (its opener reads the settings); a
    // statement of this thread meanwhile and the request share that one opening.
    void oneOpeningForBothThreads()
    {
        TestFolder folder;
        std::atomic<int> openings{0};
        const QString path = folder.file(QStringLiteral("shop.db"));
        QThread *openedOn = nullptr;
        AppDatabase db(std::make_shared<DatabaseConnection>([&openings, &openedOn, path] {
            ++openings;
            openedOn = QThread::currentThread();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return openNativeDatabase(path);
        }));
        int fromThread = -1;
        db.request<int>(productCount, [&](int &n) { fromThread = n; }, [](const std::exception &) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QCOMPARE(productCount(db), 0);
        QTRY_COMPARE(fromThread, 0);
        QCOMPARE(openings.load(), 1);
        QCOMPARE(openedOn, QThread::currentThread());
    }

    // A failed opening fails every request and statement after it with its error, untried.
    void failedOpeningFailsEveryRequest()
    {
        int openings = 0;
        AppDatabase db(std::make_shared<DatabaseConnection>([&openings]() -> std::unique_ptr<sqlite::Connection> {
            ++openings;
            throw DatabaseError(QStringLiteral("file is not a database"), 26);
        }));
        QStringList errors;
        for (int i = 0; i < 2; ++i)
            db.request<int>(productCount, [](int &) {}, [&](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
        QTRY_COMPARE(errors.size(), 2);
        QCOMPARE(errors, (QStringList{"file is not a database", "file is not a database"}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, productCount(db));
        QCOMPARE(openings, 1);
    }
};

QTEST_GUILESS_MAIN(RequestsTest)
#include "tst_requests.moc"
