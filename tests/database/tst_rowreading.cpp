// Reading a select's rows into records: the values every list gets, across the changes of the
// local zone's offset, with nulls, optional and repeated texts and many rows sharing dates.

#include "tests/support/dbfixture.h"
#include "tests/support/sqlitefile.h"

#include <QThread>
#include <QtTest>

#include <ctime>
#include <map>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Europe/Madrid, 2024: the last second of winter time, the first of summer time, and the two
// instants that both read 02:30 on the night summer time ends.
constexpr qint64 lastWinterSecond = 1711846799;   // 2024-03-31 00:59:59 UTC, 01:59:59 +01:00
constexpr qint64 firstSummerSecond = 1711846800;  // 2024-03-31 01:00:00 UTC, 03:00:00 +02:00
constexpr qint64 halfPastTwoSummer = 1729989000;  // 2024-10-27 00:30:00 UTC, 02:30:00 +02:00
constexpr qint64 halfPastTwoWinter = 1729992600;  // 2024-10-27 01:30:00 UTC, 02:30:00 +01:00

// Days with one offset throughout.
constexpr qint64 summerNoon = 1721037600;      // 2024-07-15 10:00:00 UTC, 12:00:00 +02:00
constexpr qint64 summerNight = 1721086200;     // 2024-07-15 23:30:00 UTC, 2024-07-16 01:30:00 +02:00
constexpr qint64 winterMorning = 1704873600;   // 2024-01-10 08:00:00 UTC, 09:00:00 +01:00

struct LocalTime
{
    qint64 seconds;
    QDate date;
    QTime time;
    int offset;
    bool daylight;
};

const LocalTime fixtureTimes[] = {
    {lastWinterSecond, QDate(2024, 3, 31), QTime(1, 59, 59), 3600, false},
    {firstSummerSecond, QDate(2024, 3, 31), QTime(3, 0, 0), 7200, true},
    {halfPastTwoSummer, QDate(2024, 10, 27), QTime(2, 30, 0), 7200, true},
    {halfPastTwoWinter, QDate(2024, 10, 27), QTime(2, 30, 0), 3600, false},
};

void checkLocalTime(const QDateTime &read, const LocalTime &expected)
{
    QCOMPARE(read.timeSpec(), Qt::LocalTime);
    QCOMPARE(read.toSecsSinceEpoch(), expected.seconds);
    QCOMPARE(read.date(), expected.date);
    QCOMPARE(read.time(), expected.time);
    QCOMPARE(read.offsetFromUtc(), expected.offset);
    QCOMPARE(read.isDaylightTime(), expected.daylight);
}

// The record as read through the stored values one by one (Statement::value, mapRow).
template <class R>
std::vector<R> readThroughValues(AppDatabase &db)
{
    const TableDef &t = R::table();
    auto st = db.sql().prepare(QStringLiteral("SELECT ") + t.quotedColumnList() + QStringLiteral(" FROM ")
                               + quoted(t.tableName()) + QLatin1Char(';'));
    std::vector<R> rows;
    while (st.step()) {
        RowMap row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.value(i));
        rows.push_back(R::mapRow(row));
    }
    return rows;
}

} // namespace

class RowReadingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> t_;
    AppDatabase *db_ = nullptr;
    QString file_;

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Madrid");
        tzset();
        t_ = std::make_unique<TestDatabase>();
        db_ = &t_->db();
        file_ = t_->path();
        db_->isDatabaseEmpty();
        // 400 sales lines, eight to an invoice; each invoice dated at one of the four instants in
        // turn, every fifth line inactive, every third line stamped at another instant.
        execSql(file_, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400), "
            "d(i, s) AS (SELECT i, CASE ((i - 1) / 8) % 4 WHEN 0 THEN %1 WHEN 1 THEN %2 WHEN 2 THEN %3 ELSE %4 END FROM n) "
            "INSERT INTO sales (id, invoice, clientid, productid, roleid, qty, price, paid, user, date, timestamp, active) "
            "SELECT i, 'F-' || ((i - 1) / 8 + 1) || '/2024', 1 + i % 3, i, 1, i % 5 + 1, i * 0.25, i % 3, 2, s, "
            "CASE WHEN i % 3 = 0 THEN %4 ELSE s END, i % 5 <> 0 FROM d;")
                           .arg(lastWinterSecond).arg(firstSummerSecond).arg(halfPastTwoSummer).arg(halfPastTwoWinter));
        execSql(file_, QStringLiteral(
            "INSERT INTO products (id, barcode, name, description, image, init_qty, cost, price, categoryid, roleid, timestamp, active) VALUES "
            "(1, NULL, NULL, '', 'noimage', 0, 1.5, 3, 1, 1, %1, 1), "
            "(2, '7790001', 'CAFÉ ÑANDÚ', 'tostado', 'noimage', 5, 0.1, 2.75, 1, 1, %2, 1), "
            "(3, '7790002', NULL, 'tostado', 'cafe.png', 7, 2, 4.5, 2, 1, %2, 1), "
            "(4, NULL, 'TÉ', '', 'noimage', 1, 3.25, 5, 2, 1, %3, 0);")
                           .arg(halfPastTwoWinter).arg(firstSummerSecond).arg(lastWinterSecond));
        execSql(file_, QStringLiteral(
            "INSERT INTO incomes (id, description, amount, date, timestamp, roleid, saleid, active) VALUES "
            "(1, 'Sale F-1/2024', 10.5, %1, %2, 1, 'F-1/2024', 1), "
            "(2, 'Opening float', 100, %2, %2, 1, NULL, 1), "
            "(3, '', 0.25, %3, %1, 1, '', 1), "
            "(4, 'Summer noon', 1, %4, %5, 1, NULL, 1), "
            "(5, 'Summer night', 2, %5, %4, 1, NULL, 1), "
            "(6, 'Winter morning', 3, %6, %6, 1, NULL, 1);")
                           .arg(halfPastTwoSummer).arg(halfPastTwoWinter).arg(lastWinterSecond)
                           .arg(summerNoon).arg(summerNight).arg(winterMorning));
    }

    void datesAcrossTheChangesOfOffset()
    {
        const std::vector<Sale> sales = db_->activeSales();
        QCOMPARE(sales.size(), size_t(320));
        for (const Sale &s : sales) {
            const qint64 line = s.id;
            QCOMPARE(s.invoice, QStringLiteral("F-%1/2024").arg((line - 1) / 8 + 1));
            const LocalTime &date = fixtureTimes[((line - 1) / 8) % 4];
            checkLocalTime(s.date, date);
            checkLocalTime(s.timestamp, line % 3 == 0 ? fixtureTimes[3] : date);
            QCOMPARE(s.qty, line % 5 + 1);
            QCOMPARE(s.price, double(line) * 0.25);
            QCOMPARE(s.paid, line % 3);
            QVERIFY(s.active);
            if (QTest::currentTestFailed())
                return;
        }
        // The two instants that read 02:30 stay two: lines 17 and 26 (the third and fourth invoices).
        const auto line = [&](qint64 id) { return *std::find_if(sales.begin(), sales.end(), [&](const Sale &s) { return s.id == id; }); };
        QVERIFY(line(17).date != line(26).date);
        QCOMPARE(line(17).date.toString(u"yyyy-MM-dd HH:mm:ss"), QStringLiteral("2024-10-27 02:30:00"));
        QCOMPARE(line(26).date.toString(u"yyyy-MM-dd HH:mm:ss"), QStringLiteral("2024-10-27 02:30:00"));
    }

    void nullsAndTexts()
    {
        const std::vector<Product> products = db_->activeProducts();
        QCOMPARE(products.size(), size_t(3));
        QCOMPARE(products[0].toString(), QStringLiteral(
            "Product(id: 1, barcode: null, name: null, description: , image: noimage, initQty: 0, cost: 1.5, "
            "price: 3.0, categoryid: 1, roleid: 1, timestamp: 2024-10-27 02:30:00.000, active: true)"));
        QCOMPARE(products[1].toString(), QStringLiteral(
            "Product(id: 2, barcode: 7790001, name: CAFÉ ÑANDÚ, description: tostado, image: noimage, initQty: 5, cost: 0.1, "
            "price: 2.75, categoryid: 1, roleid: 1, timestamp: 2024-03-31 03:00:00.000, active: true)"));
        QVERIFY(!products[0].barcode && !products[0].name);
        QVERIFY(products[0].description.isEmpty() && !products[0].description.isNull());
        QCOMPARE(products[2].barcode, std::optional<QString>(QStringLiteral("7790002")));
        QVERIFY(!products[2].name);
        QCOMPARE(products[2].image, QStringLiteral("cafe.png"));
        checkLocalTime(products[0].timestamp, fixtureTimes[3]);
        checkLocalTime(products[2].timestamp, fixtureTimes[1]);

        const std::vector<Income> incomes = db_->activeIncomes();
        QCOMPARE(incomes.size(), size_t(6));
        QCOMPARE(incomes[0].saleid, std::optional<QString>(QStringLiteral("F-1/2024")));
        QVERIFY(!incomes[1].saleid);
        QVERIFY(incomes[2].saleid && incomes[2].saleid->isEmpty());
        QCOMPARE(incomes[1].amount, 100.0);
        checkLocalTime(incomes[0].date, fixtureTimes[2]);
        checkLocalTime(incomes[2].date, fixtureTimes[0]);
        checkLocalTime(incomes[2].timestamp, fixtureTimes[2]);
        checkLocalTime(incomes[3].date, {summerNoon, QDate(2024, 7, 15), QTime(12, 0, 0), 7200, true});
        checkLocalTime(incomes[3].timestamp, {summerNight, QDate(2024, 7, 16), QTime(1, 30, 0), 7200, true});
        checkLocalTime(incomes[4].date, {summerNight, QDate(2024, 7, 16), QTime(1, 30, 0), 7200, true});
        checkLocalTime(incomes[4].timestamp, {summerNoon, QDate(2024, 7, 15), QTime(12, 0, 0), 7200, true});
        checkLocalTime(incomes[5].date, {winterMorning, QDate(2024, 1, 10), QTime(9, 0, 0), 3600, false});
    }

    // The local times a thread keeps from one read to the next follow every change of the zone,
    // also back to a zone read before and to no zone named at all.
    void readsFollowTheZone()
    {
        const QByteArray saved = qgetenv("TZ");
        struct Step { const char *zone; QTime time; int offset; };
        const std::map<qint64, qint64> stamps{
            {1, halfPastTwoWinter}, {2, firstSummerSecond}, {3, firstSummerSecond}, {4, lastWinterSecond}};
        // The first product's stamp: 2024-10-27 01:30:00 UTC.
        const Step steps[] = {
            {"Europe/Madrid", QTime(2, 30), 3600},
            {"UTC", QTime(1, 30), 0},
            {"Asia/Kolkata", QTime(7, 0), 19800},
            {nullptr, {}, 0},   // the system's zone, whatever it is
            {"Europe/Madrid", QTime(2, 30), 3600},
        };
        for (const Step &step : steps) {
            if (step.zone)
                qputenv("TZ", step.zone);
            else
                qunsetenv("TZ");
            tzset();
            const std::vector<Product> products = db_->activeProducts();
            const std::vector<Sale> sales = db_->activeSales();
            // Through a select, and through the stored values one by one.
            const std::vector<Product> throughValues = readThroughValues<Product>(*db_);
            QCOMPARE(throughValues.size(), size_t(4));
            std::vector<const Product *> read;
            for (const auto *list : {&products, &throughValues})
                for (const Product &p : *list)
                    read.push_back(&p);
            for (const Product *p : read) {
                const QDateTime fresh = QDateTime::fromSecsSinceEpoch(stamps.at(p->id), Qt::LocalTime);
                QCOMPARE(p->timestamp.toSecsSinceEpoch(), stamps.at(p->id));
                QCOMPARE(p->timestamp.time(), fresh.time());
                QCOMPARE(p->timestamp.offsetFromUtc(), fresh.offsetFromUtc());
            }
            for (const Sale &s : sales) {
                const QDateTime fresh = QDateTime::fromSecsSinceEpoch(fixtureTimes[((s.id - 1) / 8) % 4].seconds, Qt::LocalTime);
                QCOMPARE(s.date.time(), fresh.time());
                QCOMPARE(s.date.offsetFromUtc(), fresh.offsetFromUtc());
            }
            if (step.zone) {
                for (const Product *first : {&products[0], &throughValues[0]}) {
                    QCOMPARE(first->timestamp.time(), step.time);
                    QCOMPARE(first->timestamp.offsetFromUtc(), step.offset);
                }
            }
        }
        qputenv("TZ", saved);
        tzset();
    }

    // Every table's rows are the records read through the stored values.
    void sameRecordsAsThroughValues()
    {
        QCOMPARE(db_->select<Sale>(), readThroughValues<Sale>(*db_));
        QCOMPARE(db_->select<Product>(), readThroughValues<Product>(*db_));
        QCOMPARE(db_->select<Income>(), readThroughValues<Income>(*db_));
        QCOMPARE(db_->select<Sale>().size(), size_t(400));
    }

    // A catalogue's stamps spread over thirty years, in no order, some a few seconds from the
    // one before and some repeated: every record gets its own stamps, in a list read whole and
    // in one read with a limit (whose list grows as it is read).
    void stampsSpreadOverYears()
    {
        execSql(file_, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO products (id, barcode, name, description, image, init_qty, cost, price, categoryid, roleid, timestamp, active) "
            "SELECT 1000 + i, 'B' || i, 'P' || i, '', 'noimage', i, 1, 2, 1, 1, "
            "CASE WHEN i % 7 = 0 THEN 946684800 + ((i - 1) * 7919 * 86413) % 946080000 "
            "     WHEN i % 5 = 0 THEN 946684800 + ((i - 1) * 7919 * 86413) % 946080000 + i % 60 "
            "     ELSE 946684800 + (i * 7919 * 86413) % 946080000 END, 1 FROM n;"));
        // Five stamps 65,536 seconds apart: they share one place in the thread's kept times.
        execSql(file_, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
            "INSERT INTO products (id, barcode, name, description, image, init_qty, cost, price, categoryid, roleid, timestamp, active) "
            "SELECT 7000 + i, 'S' || i, 'S' || i, '', 'noimage', i, 1, 2, 1, 1, %1 + ((i * 3) % 5) * 65536, 1 FROM n;")
                           .arg(summerNoon));
        const std::vector<Product> expected = readThroughValues<Product>(*db_);
        QCOMPARE(expected.size(), size_t(5009));
        QCOMPARE(db_->select<Product>(), expected);
        const std::vector<Product> first = db_->select<Product>({}, {{QStringLiteral("id")}}, 3000);
        QCOMPARE(first, std::vector<Product>(expected.begin(), expected.begin() + 3000));
        auto stamps = db_->sql().prepare(QStringLiteral(R"(SELECT "id", "timestamp" FROM "products" WHERE "id" > 1000;)"));
        std::map<qint64, qint64> stored;
        while (stamps.step())
            stored.emplace(stamps.integer(0), stamps.integer(1));
        for (const Product &p : db_->activeProducts()) {
            if (p.id <= 1000)
                continue;
            const QDateTime fresh = QDateTime::fromSecsSinceEpoch(stored.at(p.id), Qt::LocalTime);
            QCOMPARE(p.timestamp.toSecsSinceEpoch(), stored.at(p.id));
            QCOMPARE(p.timestamp.date(), fresh.date());
            QCOMPARE(p.timestamp.time(), fresh.time());
            QCOMPARE(p.timestamp.offsetFromUtc(), fresh.offsetFromUtc());
        }
        execSql(file_, QStringLiteral("DELETE FROM products WHERE id > 1000;"));
    }

    // A value only a damaged file holds is an error of the read, through a select and through
    // the stored values one by one, never a number made up: a REAL beyond the 64-bit whole
    // numbers in a whole-number column, seconds whose milliseconds (or local time) lie beyond
    // the years 1 to 9999. The values at the edges still read.
    void damagedValuesAreErrors_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");    // an SQL expression
        QTest::addColumn<QString>("message");   // empty: the row reads
        const QString beyond = QStringLiteral("The number %1 lies outside the range of whole numbers");
        const QString years = QStringLiteral("The date-time of %1 seconds lies outside the years 1 to 9999");
        QTest::newRow("REAL beyond whole numbers") << "products" << "init_qty" << "1e300" << beyond.arg("1e+300");
        QTest::newRow("REAL below whole numbers") << "sales" << "qty" << "-1e19" << beyond.arg("-1e+19");
        QTest::newRow("REAL of 2^63") << "sales" << "user" << "9223372036854775808.0" << beyond.arg("9223372036854775808.0");
        QTest::newRow("REAL not a whole number") << "products" << "init_qty" << "2.5" << QString();
        QTest::newRow("seconds of the largest whole number") << "products" << "timestamp" << "9223372036854775807"
                                                             << years.arg("9223372036854775807");
        QTest::newRow("seconds of the smallest whole number") << "sales" << "date" << "-9223372036854775807 - 1"
                                                              << years.arg("-9223372036854775808");
        QTest::newRow("seconds whose milliseconds just fit") << "incomes" << "date" << "9223372036854775"
                                                             << years.arg("9223372036854775");
        QTest::newRow("first second after 9999") << "sales" << "timestamp" << "253402300800" << years.arg("253402300800");
        QTest::newRow("last second of 9999") << "sales" << "timestamp" << "253402300799" << QString();
        QTest::newRow("first second of year 1") << "incomes" << "timestamp" << "-62135596800" << QString();
        QTest::newRow("last second before year 1") << "products" << "timestamp" << "-62135596801" << years.arg("-62135596801");
        QTest::newRow("seconds as a REAL beyond whole numbers") << "incomes" << "timestamp" << "-1e300" << beyond.arg("-1e+300");
    }

    void damagedValuesAreErrors()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertProduct(productSet(QStringLiteral("P"), 3));
        db.insertSale(saleSet(1, 2));
        db.insertIncome(incomeSet(QStringLiteral("Sale"), 4.0));
        execSql(t.path(), QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3;").arg(table, column, stored));

        const std::function<void()> reads[] = {
            [&] { db.activeProducts(); }, [&] { readThroughValues<Product>(db); },
            [&] { db.activeSales(); }, [&] { readThroughValues<Sale>(db); }, [&] { db.activeSaleRows(); },
            [&] { db.activeIncomes(); }, [&] { readThroughValues<Income>(db); },
        };
        // The sales screens' compact rows read the same columns but the write time.
        const int first = table == "products" ? 0 : table == "sales" ? 2 : 5;
        const int count = table == "sales" && column != "timestamp" ? 3 : 2;
        for (int i = first; i < first + count; ++i) {
            QString failure;
            try {
                reads[i]();
            } catch (const DatabaseError &e) {
                failure = e.message();
            }
            QCOMPARE(failure, message);
        }
    }

    // Nothing is written that could not be read back: a date-time beyond the years 1 to 9999 is
    // refused and the row is not stored.
    void dateTimesBeyondTheYearsAreNotWritten()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto late = productSet(QStringLiteral("LATE"), 1);
        late.timestamp = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertProduct(late));
        auto early = productSet(QStringLiteral("EARLY"), 1);
        early.timestamp = QDateTime(QDate(-1, 12, 31), QTime(23, 59, 59), Qt::UTC);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertProduct(early));
        QCOMPARE(queryRows(t.path(), QStringLiteral("SELECT count(*) FROM products;")), QStringList{"0"});
        auto edge = productSet(QStringLiteral("EDGE"), 1);
        edge.timestamp = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        const qint64 id = db.insertProduct(edge);
        QCOMPARE(db.findProductById(id)->timestamp.toSecsSinceEpoch(), values::latestSeconds);
    }
};

QTEST_GUILESS_MAIN(RowReadingTest)
#include "tst_rowreading.moc"
