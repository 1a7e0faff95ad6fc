/*
 * Checks the newest-first order by id and the last date a date picker reaches. Qt Test runs each
 * _data slot before the test of the same name and calls that test once per row. The sort, the
 * comparator and the date helper are called directly, with no model or view between.
 */
#include "app/controls/controlsupport.h"
#include "app/controls/ordering.h"

#include <QStandardPaths>
#include <QTest>
#include <vector>

using namespace tolvane;

namespace {
struct Row {
    qint64 id;
    QString name;
};
} // namespace

class TestOrdering : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void newestFirst_data();
    void newestFirst();
    void comparator();
    void datePickerReachesTenYears_data();
    void datePickerReachesTenYears();
};

void TestOrdering::newestFirst_data()
{
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QList<qint64>>("sorted");
    QTest::newRow("3 10 7") << QList<qint64>{3, 10, 7} << QList<qint64>{10, 7, 3};
    QTest::newRow("already newest first") << QList<qint64>{9, 4, 1} << QList<qint64>{9, 4, 1};
    QTest::newRow("empty") << QList<qint64>{} << QList<qint64>{};
    // 5000000000 does not fit in 32 bits, so ids have to stay qint64 through the sort.
    QTest::newRow("large ids") << QList<qint64>{1, 5000000000LL, 2} << QList<qint64>{5000000000LL, 2, 1};
}

void TestOrdering::newestFirst()
{
    QFETCH(QList<qint64>, ids);
    QFETCH(QList<qint64>, sorted);
    std::vector<Row> rows;
    for (qint64 id : ids)
        rows.push_back({id, QString::number(id)});
    sortByIdDescending(rows);
    QList<qint64> got;
    for (const Row &r : rows)
        got.append(r.id);
    QCOMPARE(got, sorted);
}

void TestOrdering::comparator()
{
    const Row a{3, "a"}, b{10, "b"};
    QVERIFY(compareByIdDescending(a, b) > 0);   // b before a
    QVERIFY(compareByIdDescending(b, a) < 0);
    QVERIFY(compareByIdDescending(a, a) == 0);
}

void TestOrdering::datePickerReachesTenYears_data()
{
    QTest::addColumn<QDate>("requested");
    QTest::addColumn<QDate>("last");
    // Today is fixed so the expected dates never move; the test passes the same date, and the two
    // must change together.
    const QDate today(2026, 3, 15);
    QTest::newRow("today asked") << today << QDate(2036, 3, 15);
    QTest::newRow("nothing asked") << QDate() << QDate(2036, 3, 15);
    QTest::newRow("past date asked") << QDate(2020, 1, 1) << QDate(2036, 3, 15);
    // The later date wins: 2050-12-31 lies past today plus ten years, 2036-03-15, so it is not cut
    // back.
    QTest::newRow("later date kept") << QDate(2050, 12, 31) << QDate(2050, 12, 31);
}

void TestOrdering::datePickerReachesTenYears()
{
    QFETCH(QDate, requested);
    QFETCH(QDate, last);
    QCOMPARE(datePickerLastDate(requested, QDate(2026, 3, 15)), last);
}

QTEST_GUILESS_MAIN(TestOrdering)
#include "tst_ordering.moc"
