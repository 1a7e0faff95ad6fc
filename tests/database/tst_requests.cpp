// Requests on the database's own thread: the order they run in, what a later one sees, where
// results and errors come back, and the tables a write announces.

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

    // Writes and reads requested in turn, none waited for: each read sees exactly the writes
    // requested before it.
    void writesAndReadsInTurnSeeEachOther()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        QStringList seen;
        for (const QString &name : {QStringLiteral("Tea"), QStringLiteral("Coffee"), QStringLiteral("Milk")}) {
            db.request<qint64>([name](AppDatabase &d) { return d.insertProduct(productSet(name)); }, [](qint64 &) {},
                               [&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
            db.request<QString>(
                [](AppDatabase &d) {
                    QStringList names;
                    for (const Product &p : d.activeProducts())
                        names << p.name.value_or(QString());
                    return names.join(QLatin1Char(','));
                },
                [&](QString &names) { seen << names; }, [&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
        }
        QTRY_COMPARE(seen.size(), 3);
        QCOMPARE(seen, (QStringList{"Tea", "Tea,Coffee", "Tea,Coffee,Milk"}));
    }

    // The tables a request wrote are announced once after it, here, sorted; a read announces
    // nothing, and a write that failed after changing a table still names it.
    void writesAnnounceTheirTables_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("read") << "read" << QStringList();
        QTest::newRow("one table") << "product" << QStringList{"products"};
        QTest::newRow("two tables, many rows") << "product and incomes" << QStringList{"incomes", "products"};
        QTest::newRow("failed after a write") << "product then failure" << QStringList{"products"};
        // A refused save changed nothing: the pages showing its tables stay as they are.
        QTest::newRow("transaction rolled back") << "rolled back" << QStringList();
        QTest::newRow("transaction committed") << "committed" << QStringList{"incomes", "products"};
    }

    void writesAnnounceTheirTables()
    {
        QFETCH(QString, work);
        QFETCH(QStringList, announced);
        TestDatabase t;
        AppDatabase &db = t.db();
        QSignalSpy spy(&db.tableChanges(), &TableChanges::changed);
        bool replied = false;
        db.request<int>(
            [work](AppDatabase &d) {
                if (work == QLatin1String("read"))
                    return productCount(d);
                if (work == QLatin1String("rolled back") || work == QLatin1String("committed")) {
                    d.transaction([&] {
                        d.insertProduct(productSet(QStringLiteral("Tea")));
                        d.insertIncome(incomeSet(QStringLiteral("Sale"), 5.0));
                        if (work == QLatin1String("rolled back"))
                            throw DatabaseError(QStringLiteral("refused"));
                    });
                    return 0;
                }
                d.insertProduct(productSet(QStringLiteral("Tea")));
                if (work == QLatin1String("product then failure"))
                    throw DatabaseError(QStringLiteral("stopped"));
                for (int i = 0; work == QLatin1String("product and incomes") && i < 3; ++i)
                    d.insertIncome(incomeSet(QStringLiteral("Sale %1").arg(i), 5.0));
                return 0;
            },
            [&](int &) { replied = true; }, [&](const std::exception &) { replied = true; });
        QTRY_VERIFY(replied);
        // One more request and its reply: an announcement would have come before it.
        bool after = false;
        db.request<int>(productCount, [&](int &) { after = true; }, [](const std::exception &) {});
        QTRY_VERIFY(after);
        if (announced.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), announced);
    }

    // An error that escapes a request is reported in the log, and the requests after it run.
    void escapedErrorIsReported()
    {
        TestDatabase t;
        QTest::ignoreMessage(QtCriticalMsg, "A database request failed: out of the request");
        t.db().post([] { throw DatabaseError(QStringLiteral("out of the request")); });
        int count = -1;
        t.db().request<int>(productCount, [&](int &n) { count = n; }, [](const std::exception &) {});
        QTRY_COMPARE(count, 0);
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

    // The first request opens the file on this thread (its opener reads the settings), once.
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
        QTRY_COMPARE(fromThread, 0);
        QCOMPARE(productCount(db), 0);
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
