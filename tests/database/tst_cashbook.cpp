// Incomes and expenses.

#include "tests/support/dbfixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The same checks for incomes and for expenses.
template <class C, class R>
struct Book;

// Maps a companion type and its row type to the income calls of AppDatabase, so the check
// templates below can be written once. The primary template is only declared, so a pair without a
// specialization fails to compile.
template <>
struct Book<IncomesCompanion, Income>
{
    static IncomesCompanion set(const QString &d, double a) { return incomeSet(d, a); }
    static qint64 insert(AppDatabase &db, const IncomesCompanion &s) { return db.insertIncome(s); }
    static bool update(AppDatabase &db, const IncomesCompanion &s) { return db.updateIncome(s); }
    static int remove(AppDatabase &db, qint64 id) { return db.deleteIncome(id); }
    static std::vector<Income> active(AppDatabase &db) { return db.activeIncomes(); }
};

template <>
struct Book<OutcomesCompanion, Outcome>
{
    static OutcomesCompanion set(const QString &d, double a) { return outcomeSet(d, a); }
    static qint64 insert(AppDatabase &db, const OutcomesCompanion &s) { return db.insertOutcome(s); }
    static bool update(AppDatabase &db, const OutcomesCompanion &s) { return db.updateOutcome(s); }
    static int remove(AppDatabase &db, qint64 id) { return db.deleteOutcome(id); }
    static std::vector<Outcome> active(AppDatabase &db) { return db.activeOutcomes(); }
};

template <class C, class R>
void checkEditStampsTheTimeOfTheCall()
{
    using B = Book<C, R>;
    TestDatabase t;
    AppDatabase &db = t.db();
    const qint64 id = B::insert(db, B::set(QStringLiteral("RENT"), 10.0));

    C edit;
    edit.id = id;
    edit.amount = 12.5;
    edit.timestamp = at(2001, 1, 1);   // ignored: the edit is stamped now
    // Cut down to the whole second, so that a stamp kept in whole seconds still passes: an edit
    // made at 10.7 s and stored as 10 would lie before an uncut 10.7.
    const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QVERIFY(B::update(db, edit));
    const QDateTime after = QDateTime::currentDateTime();

    const R row = B::active(db).front();
    QCOMPARE(row.amount, 12.5);
    QCOMPARE(row.description, QStringLiteral("RENT"));   // absent: kept
    QCOMPARE(row.date, at(2025, 1, 1));
    QVERIFY(row.timestamp >= before && row.timestamp <= after);

    // An id without a row makes the update return false, while an absent id throws. The last
    // compare shows that neither attempt changed the stored row.
    edit.id = id + 1;
    QVERIFY(!B::update(db, edit));
    edit.id = FieldValue<qint64>::absent();
    QVERIFY_THROWS_EXCEPTION(InvalidDataError, B::update(db, edit));
    QCOMPARE(B::active(db).front().amount, 12.5);
}

template <class C, class R>
void checkDeleteIsForGood()
{
    using B = Book<C, R>;
    TestDatabase t;
    AppDatabase &db = t.db();
    const qint64 a = B::insert(db, B::set(QStringLiteral("A"), 1.0));
    // Stored inactive, so the table holds two rows and the active list just one.
    auto off = B::set(QStringLiteral("B"), 2.0);
    off.active = false;
    B::insert(db, off);
    QCOMPARE(B::active(db).size(), size_t(1));

    // The second call returns 0 because the row is gone. If the first had only marked it inactive,
    // the id would still be there to match.
    QCOMPARE(B::remove(db, a), 1);
    QCOMPARE(B::remove(db, a), 0);
    QVERIFY(B::active(db).empty());

    // An insert needs the amount, so it throws when that is absent, and the empty list after it
    // shows that no partial row was stored.
    auto incomplete = B::set(QStringLiteral("C"), 3.0);
    incomplete.amount = FieldValue<double>::absent();
    QVERIFY_THROWS_EXCEPTION(InvalidDataError, B::insert(db, incomplete));
    QVERIFY(B::active(db).empty());
}

} // namespace

class CashBookTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations, away from the user's own data. It has to run
    // before the first path is looked up, and Qt Test calls initTestCase ahead of the other slots.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A failed QVERIFY or QCOMPARE returns only from the function it stands in, here the template.
    // The slots do nothing after the call, so a failure ends them as well.
    void incomeEditIsStampedNow() { checkEditStampsTheTimeOfTheCall<IncomesCompanion, Income>(); }
    void outcomeEditIsStampedNow() { checkEditStampsTheTimeOfTheCall<OutcomesCompanion, Outcome>(); }
    void incomeDeleteIsForGood() { checkDeleteIsForGood<IncomesCompanion, Income>(); }
    void outcomeDeleteIsForGood() { checkDeleteIsForGood<OutcomesCompanion, Outcome>(); }

    void incomeKeepsItsSaleReference()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto set = incomeSet(QStringLiteral("F-3/2025"), 9.0);
        set.saleid = QStringLiteral("F-3/2025");
        db.insertIncome(set);
        // An income entered without a sale has to read back as no value, which is different from
        // an empty string.
        db.insertIncome(incomeSet(QStringLiteral("BY HAND"), 1.0));
        const auto rows = db.activeIncomes();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].saleid, std::optional<QString>(QStringLiteral("F-3/2025")));
        QCOMPARE(rows[1].saleid, std::optional<QString>{});
    }
};

QTEST_GUILESS_MAIN(CashBookTest)
#include "tst_cashbook.moc"
