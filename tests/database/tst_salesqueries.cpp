// Sales and purchases: invoice numbering, the cash-paid figures of an invoice and the lists.

#include "tests/support/dbfixture.h"

#include <QtTest>

#include <limits>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// One sales line per entry of "code|active|day": the day of the month sets its timestamp.
void addSalesLines(AppDatabase &db, const QStringList &lines)
{
    // Each entry is inserted on its own, in list order, so ids follow the list. Fields left out
    // take defaults: "F-12/2025" alone is an active line stamped 1 March 2025, while
    // "F-20/2025|0|1" is an inactive one of the same day.
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        auto s = saleSet(1, 1, f[0]);
        s.active = f.value(1, QStringLiteral("1")) == QLatin1String("1");
        // The day goes into the timestamp and not the sale's date, as the numbering cases are
        // about lines rewritten later.
        s.timestamp = at(2025, 3, f.value(2, QStringLiteral("1")).toInt());
        db.insertSale(s);
    }
}

} // namespace

// Each test that needs rows makes its own TestDatabase, so numbers and counts start from an empty
// file and the tests can run in any order. The _data slots supply the rows their namesakes fetch.
class SalesQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots and turns Qt's standard locations to test folders, away
    // from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The number is what stands between a single dash and a single slash, in plain digits, and 0
    // means the code can't be read. The text before the dash and after the slash is not examined:
    // "-7/2025" gives 7 and "X-100/abc" gives 100.
    void invoiceSequence_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("sequence");
        QTest::newRow("point of sale code") << "F-12/2025" << qint64(12);
        QTest::newRow("leading zeros") << "F-007/2025" << qint64(7);
        QTest::newRow("no slash") << "F-12" << qint64(0);
        QTest::newRow("no dash, no slash") << "12" << qint64(0);
        QTest::newRow("two slashes") << "F-12/2025/3" << qint64(0);
        QTest::newRow("two dashes") << "A-B-7/2025" << qint64(0);
        QTest::newRow("not a number") << "F-x/2025" << qint64(0);
        QTest::newRow("empty number") << "F-/2025" << qint64(0);
        QTest::newRow("empty prefix") << "-7/2025" << qint64(7);
        QTest::newRow("plus sign") << "F-+3/2025" << qint64(0);
        QTest::newRow("blank") << "F- 3/2025" << qint64(0);
        QTest::newRow("too large") << "F-99999999999999999999/2025" << qint64(0);
        QTest::newRow("empty text") << "" << qint64(0);
        QTest::newRow("hand typed rest") << "X-100/abc" << qint64(100);
        QTest::newRow("prefix of another script") << QStringLiteral("Ф-12/٢٠٢٥") << qint64(12);
        // Digits that are not ASCII count as unreadable in the number itself, though the row above
        // accepts them after the slash.
        QTest::newRow("digits of another script") << QStringLiteral("F-١٢/2025") << qint64(0);
        // 9223372036854775807 is 2^63 - 1, the largest qint64. One more must give 0 and not wrap
        // to a negative number.
        QTest::newRow("largest number") << "F-9223372036854775807/2025" << std::numeric_limits<qint64>::max();
        QTest::newRow("one past the largest") << "F-9223372036854775808/2025" << qint64(0);
    }

    void invoiceSequence()
    {
        QFETCH(QString, code);
        QFETCH(qint64, sequence);
        QCOMPARE(AppDatabase::invoiceSequenceOf(code), sequence);
    }

    // The next number is the highest readable one among all the lines, plus one. Unreadable codes
    // count as 0, so a table holding only those starts at 1, like an empty one.
    void nextInvoiceNumber_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("next");
        QTest::newRow("empty table") << QStringList{} << qint64(1);
        QTest::newRow("one sale") << QStringList{"F-12/2025"} << qint64(13);
        QTest::newRow("unreadable code") << QStringList{"12"} << qint64(1);
        QTest::newRow("several lines of one invoice") << QStringList{"F-4/2025", "F-4/2025", "F-4/2025"} << qint64(5);
        // An edited line of an old invoice carries the newest timestamp.
        QTest::newRow("restamped old line") << QStringList{"F-9/2025|1|2", "F-5/2025|1|9"} << qint64(10);
        // An inactive line still holds its number. The pair also tells numeric order from text
        // order: "F-3" sorts after "F-20" as text, which would give 4 instead of 21.
        QTest::newRow("deactivated line counts") << QStringList{"F-3/2025|1|5", "F-20/2025|0|1"} << qint64(21);
        QTest::newRow("other years count by number") << QStringList{"F-40/2024|1|1", "F-3/2025|1|2"} << qint64(41);
        QTest::newRow("typed by hand") << QStringList{"F-2/2025", "X-100/abc", "nonsense"} << qint64(101);
        QTest::newRow("only unreadable codes") << QStringList{"A-B-7/2025", "F-x/2025"} << qint64(1);
        QTest::newRow("codes sharing their start") << QStringList{"F-12/2025", "F-1/2025", "F-123/2025", "F-12/2025"} << qint64(124);
    }

    void nextInvoiceNumber()
    {
        QFETCH(QStringList, lines);
        QFETCH(qint64, next);
        TestDatabase t;
        addSalesLines(t.db(), lines);
        QCOMPARE(t.db().nextInvoiceNumber(), next);
    }

    void nextNumberIsNeverHandedOutTwice()
    {
        // Sell, then edit a line of the first invoice (new row, newest stamp): the next sale
        // must not reuse the second invoice's number.
        TestDatabase t;
        AppDatabase &db = t.db();
        // The number is asked for before the line is inserted, so this sale becomes F-1/2025 and
        // the next one F-2/2025.
        addSalesLines(db, {QStringLiteral("F-%1/2025|1|1").arg(db.nextInvoiceNumber())});
        addSalesLines(db, {QStringLiteral("F-%1/2025|1|2").arg(db.nextInvoiceNumber())});
        const auto first = db.activeSales().front();
        db.deactivateSale(first.id);
        // The text splits into the old code, active, day 3. F-1/2025 now carries a newer stamp
        // than F-2/2025 of day 2.
        addSalesLines(db, {first.invoice + QStringLiteral("|1|3")});
        // Numbering from the newest stamp would give 1 + 1 = 2, which is already taken; the
        // highest number gives 2 + 1 = 3.
        QCOMPARE(db.nextInvoiceNumber(), 3);
    }

    // Only active lines with paid equal to 1 count; 0 is pending and 2 is card.
    void cashPaidFigures_data()
    {
        // Lines of invoice F-1/2025 as "paid|active|price|qty|day".
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("earliestDay");   // 0: none

        QTest::newRow("no lines") << QStringList{} << 0.0 << 0;
        QTest::newRow("card only") << QStringList{"2|1|5|1|3"} << 0.0 << 0;
        QTest::newRow("pending only") << QStringList{"0|1|5|1|3"} << 0.0 << 0;
        QTest::newRow("cash but deactivated") << QStringList{"1|0|5|1|3"} << 0.0 << 0;
        // 2.5 * 2 + 1.25 * 4 = 10. Day 4 is inserted second, so the earliest date can't come from
        // insertion order.
        QTest::newRow("two cash days") << QStringList{"1|1|2.5|2|9", "1|1|1.25|4|4"} << 10.0 << 4;
        // The card line of day 1 and the inactive line of day 2 are both earlier than day 7, so
        // either would show in the date as well as in the total.
        QTest::newRow("mixed") << QStringList{"1|1|3|1|7", "2|1|100|1|1", "1|0|100|1|2", "1|1|0.1|3|8"}
                               << 3.0 + 0.1 * 3.0 << 7;
    }

    void cashPaidFigures()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, total);
        QFETCH(int, earliestDay);
        TestDatabase t;
        AppDatabase &db = t.db();
        const QString invoice = QStringLiteral("F-1/2025");
        for (const QString &line : lines) {
            // All five fields must be present here, as they are read by index with no defaults.
            const QStringList f = line.split(QLatin1Char('|'));
            auto s = saleSet(1, f[3].toLongLong(), invoice);
            s.paid = f[0].toLongLong();
            s.active = f[1] == QLatin1String("1");
            s.price = f[2].toDouble();
            s.date = at(2025, 5, f[4].toInt());
            db.insertSale(s);
        }
        // A cash line of another invoice never counts.
        auto other = saleSet(1, 1, QStringLiteral("F-2/2025"));
        // 1 May comes before the expected days 4 and 7, so counting this line would also spoil the
        // date.
        other.date = at(2025, 5, 1);
        db.insertSale(other);

        // QCOMPARE allows doubles a small relative difference, but an expected 0.0 is met only by
        // an exact zero.
        QCOMPARE(db.cashPaidInvoiceTotal(invoice), total);
        const auto earliest = db.earliestCashPaidSaleDate(invoice);
        QCOMPARE(bool(earliest), earliestDay != 0);
        // The rows with day 0 expect no date, so there is nothing to dereference.
        if (earliest)
            QCOMPARE(*earliest, at(2025, 5, earliestDay));
    }

    void deactivateInvoiceIncomes()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const QString invoice = QStringLiteral("F-7/2025");
        auto a = incomeSet(invoice, 5.0);
        a.saleid = invoice;
        auto b = a;
        b.active = false;
        auto c = incomeSet(QStringLiteral("F-8/2025"), 3.0);
        c.saleid = QStringLiteral("F-8/2025");
        db.insertIncome(a);
        db.insertIncome(b);
        db.insertIncome(a);
        db.insertIncome(c);
        db.insertIncome(incomeSet(QStringLiteral("BY HAND"), 1.0));

        db.deactivateInvoiceIncomes(QStringLiteral("F-99/2025"));
        // Five incomes went in, one of them inactive. An invoice without incomes changes nothing,
        // so four stay active.
        QCOMPARE(db.activeIncomes().size(), size_t(4));
        db.deactivateInvoiceIncomes(invoice);
        const auto left = db.activeIncomes();
        // Both active incomes of F-7/2025 go, not just the first, leaving F-8/2025 and the one
        // entered by hand.
        QCOMPARE(left.size(), size_t(2));
        for (const Income &i : left)
            QVERIFY(i.saleid != std::optional<QString>(invoice));
    }

    void salesLists()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto mine = saleSet(1, 1);
        mine.clientid = qint64(5);
        const qint64 a = db.insertSale(mine);
        const qint64 b = db.insertSale(mine);
        db.insertSale(saleSet(1, 1));
        db.deactivateSale(b);
        db.deactivateSale(999);   // no row: no error

        QCOMPARE(db.activeSales().size(), size_t(2));
        const auto ofClient = db.salesOfClient(5);
        // Unlike activeSales, a client's list keeps deactivated lines: a comes first, then b with
        // its active flag off.
        QCOMPARE(ofClient.size(), size_t(2));
        QCOMPARE(ofClient[0].id, a);
        QVERIFY(!ofClient[1].active);
        // An id carried by the set is refused by SQLite when it is taken.
        auto clash = saleSet(1, 1);
        clash.id = a;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertSale(clash));
    }

    void purchasesAreDeletedForGood()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 product = db.insertProduct(productSet(QStringLiteral("A"), 0));
        auto p = purchaseSet(product, 4);
        p.providerid = qint64(3);
        db.insertAll(std::vector{p, p});
        const auto before = db.activePurchases();
        QCOMPARE(before.size(), size_t(2));
        // Two lines of 4 units each; the stock is summed from the purchase rows.
        QCOMPARE(db.productStock(product).purchased, 8);

        QCOMPARE(db.deletePurchase(before[0].id), 1);
        // The result is the number of rows removed, so deleting the same id again gives 0 and no
        // error.
        QCOMPARE(db.deletePurchase(before[0].id), 0);
        QCOMPARE(db.activePurchases().size(), size_t(1));
        QCOMPARE(db.purchasesOfProvider(3).size(), size_t(1));
        QCOMPARE(db.productStock(product).purchased, 4);
        // The figures for one product and for all products must agree after the deletion.
        QCOMPARE(db.stockOfAllProducts().at(product).purchased, 4);
    }

    void purchaseReplace()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertAll(std::vector{purchaseSet(1, 4)});
        auto edit = purchaseSet(1, 9, QStringLiteral("C-2"));
        edit.id = db.activePurchases().front().id;
        // The edit leaves active out, and the updated row must still be listed among the active
        // purchases.
        edit.active = FieldValue<bool>::absent();
        QVERIFY(db.updatePurchase(edit));
        QCOMPARE(db.activePurchases().front().qty, 9);
        QCOMPARE(db.activePurchases().front().invoice, QStringLiteral("C-2"));
        edit.id = qint64(77);
        // An id without a row gives false and inserts nothing; the counts at the end would show an
        // extra line.
        QVERIFY(!db.updatePurchase(edit));
        // A deactivated purchase line still belongs to its provider's movements.
        auto off = purchaseSet(1, 1);
        off.active = false;
        db.insertAll(std::vector{off});
        QCOMPARE(db.purchasesOfProvider(1).size(), size_t(2));
        QCOMPARE(db.activePurchases().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(SalesQueriesTest)
#include "tst_salesqueries.moc"
