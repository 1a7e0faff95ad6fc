// The cash-book controllers over a real database file: adding incomes and expenses, the rows
// they write, editing and removing, and the cash box's order, running balance, totals and
// search, reloaded after an add or a removal.
#include "app/core/feature.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "cashbook/cashbookregistration.h"
#include "cashbook/cashboxcontroller.h"
#include "cashbook/cashentriescontroller.h"
#include "cashbook/cashentryeditcontroller.h"
#include "tests/support/dbfixture.h"
#include "tests/support/recordingpdf.h"

#include <QSignalSpy>
#include <QPointer>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Gives local time at the start of the day, the form in which a typed date is expected in the
// table: addEntry compares the row made from "01-03-2025" with midnight(2025, 3, 1).
QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// Only the date is replaced; the other columns keep what the incomeSet fixture gives them. Tests
// that need a sale's income or an inactive row change the returned set before inserting it.
IncomesCompanion income(const QString &description, double amount, const QDateTime &date)
{
    IncomesCompanion set = incomeSet(description, amount);
    set.date = date;
    return set;
}

OutcomesCompanion outcome(const QString &description, double amount, const QDateTime &date)
{
    OutcomesCompanion set = outcomeSet(description, amount);
    set.date = date;
    return set;
}

// Comparing this list with an expected one checks the number of rows and their order in a single
// step.
QStringList descriptions(const std::vector<CashTransaction> &rows)
{
    QStringList out;
    for (const CashTransaction &row : rows)
        out << row.description;
    return out;
}

// Finds the role number from its name, as a QML delegate would, so the tests do not depend on the
// role numbers. A name the model does not have yields key 0, which is Qt::DisplayRole: a misspelt
// role reads that role's text and raises no error here.
QString modelText(QAbstractItemModel *model, int row, const QByteArray &role)
{
    const int key = model->roleNames().key(role);
    return model->data(model->index(row, 0), key).toString();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so every
// row starts with a fresh database, settings, registry and route stack. Nothing a test writes can
// be relied on by the next one.
class TestCashbook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addEntry_data();
    void addEntry();
    void creatorId_data();
    void creatorId();
    void newestFirstAndOnePressOneRow_data();
    void newestFirstAndOnePressOneRow();
    void expensesStatus();
    void failedAddReturnsToTheList();
    void removeEntry_data();
    void removeEntry();

    void editOpensWithTheRow();
    void editSavesOnlyItsFields_data();
    void editSavesOnlyItsFields();
    void editRefusesBadFieldsAndMissingRows();

    void cashBox_data();
    void cashBox();
    void equalDatesKeepTheirOrder();
    void search_data();
    void search();
    void laterKeystrokesWin_data();
    void laterKeystrokesWin();
    void addReloadsTheCashBox_data();
    void addReloadsTheCashBox();
    void removalReloadsOnlyARegisteredCashBox();
    void balancePdfSeam();
    void failedLoadShowsFailure_data();
    void failedLoadShowsFailure();
    void closedWhileLoading_data();
    void closedWhileLoading();

private:
    // Both entry pages are handled through their common base class. Adding and removing have
    // differently named slots in the two subclasses, which is why the tests cast back before they
    // press a button.
    CashEntriesController *openEntries(bool expense);
    CashBoxController *openCashBox();
    // SALARY 100 on 1 March 2025, FUEL 30 on the 2nd, BONUS 50 on the 3rd.
    CashBoxController *openThreeEntryCashBox();
    // The loads asked for so far have landed.
    void settle();
    void fill(CashEntriesController *c, const QString &description, const QString &date, const QString &amount);

    // Declared before the services that refer to it. cleanup() releases these members explicitly,
    // and the database is the last to go.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<MemorySettings> settings_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Sections> sections_;
    // Records each Notifier::shown signal. In a recorded call, argument 0 is the title ("Error")
    // and argument 1 is the message.
    std::unique_ptr<QSignalSpy> snackbars_;
    // Not owned: the registry holds the router. The pointer is valid from init() until cleanup()
    // clears the registry.
    Router *router_ = nullptr;
};

// Builds what the cash book needs from the bottom up: database and settings, then router and
// notifier in the registry, then the services that point to all four. The feature is registered
// last because its host is given all of them.
void TestCashbook::init()
{
    database_ = std::make_unique<TestDatabase>();
    settings_ = std::make_unique<MemorySettings>();
    // The expected texts, such as "100.00 MAD", take their currency from this setting.
    settings_->values.insert("currency", "MAD");
    Registry &reg = registry();
    router_ = &reg.put<Router>(std::make_unique<Router>(reg));
    Notifier &notifier = reg.put<Notifier>(std::make_unique<Notifier>());
    // Connected before a page is opened, so a snackbar raised by the very first load is counted
    // too.
    snackbars_ = std::make_unique<QSignalSpy>(&notifier, &Notifier::shown);
    services_ = std::make_unique<Services>();
    services_->add<AppDatabase>(database_->db()).add<Settings>(*settings_).add<Router>(*router_).add<Notifier>(notifier);
    sections_ = std::make_unique<Sections>();
    FeatureHost host(reg, *router_, *services_, *sections_);
    registerCashbookFeature(host);
}

// Takes things down in the order of use: the spy, the registry's objects, the services and
// sections, and only then the settings and the database they worked on.
void TestCashbook::cleanup()
{
    snackbars_.reset();
    registry().clear();
    // Objects let go with deleteLater() are destroyed only when this event is delivered, and no
    // event loop is running between tests. Sending it here makes them go while the services,
    // settings and database still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services_.reset();
    sections_.reset();
    settings_.reset();
    database_.reset();
}

// Returns with the page's first load finished, so callers can read the list at once. The result is
// null if the route has no controller of the expected class.
CashEntriesController *TestCashbook::openEntries(bool expense)
{
    const QString route = expense ? "/cashspent" : "/cashadd";
    // Asking again for the page on top does not push it a second time. Asking for the other kind
    // pushes it above the current one, and tests with both controllers alive use this.
    if (router_->currentRoute() != route)
        router_->open(route);
    auto *c = qobject_cast<CashEntriesController *>(
        router_->controller(expense ? "ExpensesController" : "IncomesController"));
    settle();
    return c;
}

CashBoxController *TestCashbook::openCashBox()
{
    // Replaces the whole route stack with the cash box. Pages opened before are gone, so callers
    // take the returned pointer and do not go on using one from an earlier call.
    router_->clearAndOpen("/cashview");
    auto *box = qobject_cast<CashBoxController *>(router_->controller("CashBoxController"));
    settle();
    return box;
}

// The rows are inserted table by table, with FUEL last although its date is in the middle, so the
// date order has to come from the cash box. The running balances are 100, then 100 - 30 = 70, then
// 70 + 50 = 120.
CashBoxController *TestCashbook::openThreeEntryCashBox()
{
    AppDatabase &db = database_->db();
    db.insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    db.insertIncome(income("BONUS", 50, midnight(2025, 3, 3)));
    db.insertOutcome(outcome("FUEL", 30, midnight(2025, 3, 2)));
    return openCashBox();
}

// The database answers from its own thread and the answer reaches the controller through the event
// loop, so both have to be driven. The second round is for a request that the first answer starts,
// such as the reload that follows an add. A longer chain of requests would need more rounds.
void TestCashbook::settle()
{
    for (int round = 0; round < 2; ++round) {
        database_->db().waitForRequests();
        QCoreApplication::processEvents();
    }
}

// Puts the texts in the fields as typed and presses nothing, so a test can add several times or
// not at all afterwards.
void TestCashbook::fill(CashEntriesController *c, const QString &description, const QString &date,
                        const QString &amount)
{
    c->descriptionField()->setText(description);
    c->dateField()->setText(date);
    c->amountField()->setText(amount);
}

// A row describes either a written entry or a refused one. An empty "field" column means written,
// and then the stored values count; otherwise "field" and "message" count and the stored columns
// are only placeholders.
void TestCashbook::addEntry_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    // Written: the stored description and amount and the tile's amount; refused: the field and
    // its message.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("storedAmount");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    // Incomes and expenses follow the same rules for their fields, so each case runs once for
    // either kind.
    for (bool expense : {false, true}) {
        const char *t = expense ? "expense" : "income";
        QTest::addRow("%s: upper-cased", t) << expense << "rent" << "01-03-2025" << "100" << "RENT" << 100.0 << "100.00 MAD" << "" << "";
        QTest::addRow("%s: negative", t) << expense << "refund" << "01-03-2025" << "-20" << "REFUND" << -20.0 << "-20.00 MAD" << "" << "";
        // 0.125 is exact in binary, so this is a true tie: the tile shows 0.13, rounded away from
        // zero, while the table keeps 0.125 unrounded.
        QTest::addRow("%s: tie rounds away", t) << expense << "x" << "01-03-2025" << "0.125" << "X" << 0.125 << "0.13 MAD" << "" << "";
        QTest::addRow("%s: empty description", t) << expense << "" << "01-03-2025" << "1" << "" << 0.0 << "" << "description" << "this_field_cannot_be_empty";
        // 51 characters, one more than the longest description accepted. The limit itself is part
        // of the expected message.
        QTest::addRow("%s: long description", t) << expense << QString(51, 'a') << "01-03-2025" << "1" << "" << 0.0 << "" << "description" << "value_cannot_be_greater_than 50";
        QTest::addRow("%s: empty date", t) << expense << "rent" << "" << "1" << "" << 0.0 << "" << "date" << "this_field_cannot_be_empty";
        QTest::addRow("%s: date not dd-MM-yyyy", t) << expense << "rent" << "2025-03-01" << "1" << "" << 0.0 << "" << "date" << "date_error";
        // The text has the right shape, dd-MM-yyyy, but February has no 31st, so checking the
        // pattern alone would let it through.
        QTest::addRow("%s: no such day", t) << expense << "rent" << "31-02-2025" << "1" << "" << 0.0 << "" << "date" << "date_error";
        QTest::addRow("%s: empty amount", t) << expense << "rent" << "01-03-2025" << "" << "" << 0.0 << "" << "amount" << "this_field_cannot_be_empty";
        for (const char *bad : {"12,5", "abc", "nan", "1e999", "1e3", " 5"})
            QTest::addRow("%s: amount %s", t, bad) << expense << "rent" << "01-03-2025" << bad << "" << 0.0 << "" << "amount" << "number_error";
    }
}

void TestCashbook::addEntry()
{
    QFETCH(bool, expense);
    QFETCH(QString, description);
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QString, stored);
    QFETCH(double, storedAmount);
    QFETCH(QString, shown);
    QFETCH(QString, field);
    QFETCH(QString, message);

    CashEntriesController *c = openEntries(expense);
    QVERIFY(c);
    fill(c, description, date, amount);
    const QDateTime now = at(2025, 6, 1, 9, 30);
    // A fixed clock lets the row's timestamp be compared exactly. It is set after the page is
    // opened and before the press, and it differs from the typed date, so mixing up the two
    // columns would show.
    c->setClock([now] { return now; });
    if (expense)
        qobject_cast<ExpensesController *>(c)->addExpense();
    else
        qobject_cast<IncomesController *>(c)->addIncome();
    settle();

    AppDatabase &db = database_->db();
    const size_t rows = expense ? db.activeOutcomes().size() : db.activeIncomes().size();
    // The refused cases end inside this branch. No row may exist, and the message is asked from
    // the validator of the field named in the data, given the same text that was typed.
    if (!field.isEmpty()) {
        QCOMPARE(rows, size_t(0));
        const QString shownMessage = field == "description" ? c->descriptionError(description)
                                   : field == "date"        ? c->dateError(date)
                                                            : c->amountError(amount);
        QCOMPARE(shownMessage, message);
        // The form keeps what was typed.
        QCOMPARE(c->descriptionField()->text(), description);
        QCOMPARE(c->amountField()->text(), amount);
        // Bad input is reported at the field only; a snackbar is kept for failures such as an
        // unreadable table.
        QVERIFY(snackbars_->isEmpty());
        return;
    }
    QCOMPARE(rows, size_t(1));
    if (expense) {
        const Outcome row = db.activeOutcomes().front();
        QCOMPARE(row.description, stored);
        QCOMPARE(row.amount, storedAmount);
        QCOMPARE(row.date, midnight(2025, 3, 1));
        QCOMPARE(row.timestamp, now);
        // With no creator in the settings an expense is written with 0 and an income with 1.
        // creatorId covers the values that are set.
        QCOMPARE(row.roleid, qint64(0));
        QVERIFY(row.active);
    } else {
        const Income row = db.activeIncomes().front();
        QCOMPARE(row.description, stored);
        QCOMPARE(row.amount, storedAmount);
        QCOMPARE(row.date, midnight(2025, 3, 1));
        QCOMPARE(row.timestamp, now);
        QCOMPARE(row.roleid, qint64(1));
        // An income typed by hand belongs to no sale. The column has to be empty, not an empty
        // string.
        QVERIFY(!row.saleid.has_value());
        QVERIFY(row.active);
    }
    // Listed, and the form is empty again, the date included.
    QCOMPARE(c->entries()->count(), 1);
    QCOMPARE(modelText(c->entries(), 0, "amountText"), shown);
    QCOMPARE(modelText(c->entries(), 0, "dateText"), QString("01 Mar 2025"));
    QCOMPARE(modelText(c->entries(), 0, "description"), stored);
    QVERIFY(c->descriptionField()->text().isEmpty());
    QVERIFY(c->dateField()->text().isEmpty());
    QVERIFY(c->amountField()->text().isEmpty());
}

// The creator's id is looked up under two setting names. "roleid" comes first: with 5 under it and
// 7 under "role_id", 5 is written.
void TestCashbook::creatorId_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("written");   // -1: nothing written
    for (bool expense : {false, true}) {
        const char *t = expense ? "expense" : "income";
        QTest::addRow("%s: roleid", t) << expense << QVariantMap{{"roleid", "5"}} << 5;
        QTest::addRow("%s: role_id", t) << expense << QVariantMap{{"role_id", "7"}} << 7;
        QTest::addRow("%s: roleid before role_id", t) << expense << QVariantMap{{"roleid", "5"}, {"role_id", "7"}} << 5;
        // The fallback depends on the kind of entry, 0 for an expense and 1 for an income, the
        // same values addEntry finds.
        QTest::addRow("%s: neither", t) << expense << QVariantMap{} << (expense ? 0 : 1);
        // Settings hold text, so the id has to be read as a whole number. "2.5" is refused and not
        // cut down to 2, and a refusal means that no row is written at all.
        QTest::addRow("%s: not whole", t) << expense << QVariantMap{{"roleid", "2.5"}} << -1;
        QTest::addRow("%s: not a number", t) << expense << QVariantMap{{"role_id", "admin"}} << -1;
    }
}

void TestCashbook::creatorId()
{
    QFETCH(bool, expense);
    QFETCH(QVariantMap, stored);
    QFETCH(int, written);
    // Stored before the page is opened, so the outcome does not depend on whether the controller
    // reads its settings when it is made or when the button is pressed.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings_->values.insert(it.key(), it.value().toString());

    CashEntriesController *c = openEntries(expense);
    fill(c, "entry", "05-03-2025", "10");
    if (expense)
        qobject_cast<ExpensesController *>(c)->addExpense();
    else
        qobject_cast<IncomesController *>(c)->addIncome();
    settle();

    AppDatabase &db = database_->db();
    // Unlike a bad field, an unreadable id is nothing the user can correct in the form. It is
    // reported by one snackbar, and the typed text stays, still in lower case.
    if (written < 0) {
        QVERIFY(db.activeIncomes().empty() && db.activeOutcomes().empty());
        QCOMPARE(snackbars_->size(), 1);
        QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
        QCOMPARE(c->descriptionField()->text(), QString("entry"));
        return;
    }
    const qint64 roleid = expense ? db.activeOutcomes().front().roleid : db.activeIncomes().front().roleid;
    QCOMPARE(roleid, qint64(written));
}

void TestCashbook::newestFirstAndOnePressOneRow_data()
{
    QTest::addColumn<bool>("expense");
    QTest::newRow("incomes") << false;
    QTest::newRow("expenses") << true;
}

void TestCashbook::newestFirstAndOnePressOneRow()
{
    QFETCH(bool, expense);
    CashEntriesController *c = openEntries(expense);
    // Presses the add button of the page under test, without waiting, so that two presses can
    // follow each other before the first row is written.
    auto add = [&] {
        if (expense)
            qobject_cast<ExpensesController *>(c)->addExpense();
        else
            qobject_cast<IncomesController *>(c)->addIncome();
    };
    fill(c, "march", "01-03-2025", "10");
    add();
    // The first entry has to be written before the second is typed, because a successful add
    // empties the form.
    settle();
    // Entered today with an old date: still first, the list goes by id.
    fill(c, "old", "01-01-2020", "20");
    add();
    // A second press, while the first is written, writes nothing more.
    add();
    settle();
    // After it the form is empty: a press writes nothing either.
    QCOMPARE(c->descriptionField()->text(), QString());
    add();
    settle();
    // Four presses leave two rows: the press made while busy and the press on the empty form add
    // nothing.
    QCOMPARE(expense ? database_->db().activeOutcomes().size() : database_->db().activeIncomes().size(), size_t(2));
    QCOMPARE(c->entries()->count(), 2);
    QCOMPARE(modelText(c->entries(), 0, "description"), QString("OLD"));
    QCOMPARE(modelText(c->entries(), 0, "dateText"), QString("01 Jan 2020"));
    QCOMPARE(modelText(c->entries(), 1, "description"), QString("MARCH"));
    QVERIFY(!c->busy());
}

void TestCashbook::expensesStatus()
{
    // An empty table: the list section settles (the page shows no data), never stays loading.
    auto *expenses = qobject_cast<ExpensesController *>(openEntries(true));
    // Unlike the incomes page, the expenses page shows the state of its list, so an empty table
    // has to end in success with no rows.
    QCOMPARE(expenses->status(), St::success);
    QCOMPARE(expenses->entries()->count(), 0);
    // The incomes side keeps its status.
    auto *incomes = qobject_cast<IncomesController *>(openEntries(false));
    QCOMPARE(incomes->status(), St::none);
    QSignalSpy changes(expenses, &CashEntriesController::changed);
    QList<St> seen;
    // By the time settle() returns the loading state is over. Collecting the status at each change
    // is how the test proves that it was there.
    connect(expenses, &CashEntriesController::changed, this, [&] { seen << expenses->status(); });
    fill(expenses, "fuel", "02-03-2025", "30");
    expenses->addExpense();
    settle();
    QVERIFY(seen.contains(St::loading));
    QCOMPARE(expenses->status(), St::success);
    QCOMPARE(expenses->entries()->count(), 1);
}

// Both pages are opened first and the tables dropped afterwards, so the loads on opening succeed
// and the failure comes from the add alone.
void TestCashbook::failedAddReturnsToTheList()
{
    auto *expenses = qobject_cast<ExpensesController *>(openEntries(true));
    auto *incomes = qobject_cast<IncomesController *>(openEntries(false));
    database_->db().sql().execute("DROP TABLE outcomes");
    database_->db().sql().execute("DROP TABLE incomes");
    for (CashEntriesController *c : {static_cast<CashEntriesController *>(expenses), static_cast<CashEntriesController *>(incomes)}) {
        // Both controllers report to the same notifier. Emptying the spy lets each pass expect
        // exactly one snackbar.
        snackbars_->clear();
        fill(c, "fuel", "02-03-2025", "30");
        if (c == expenses)
            expenses->addExpense();
        else
            incomes->addIncome();
        settle();
        QCOMPARE(snackbars_->size(), 1);
        QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
        QVERIFY(c->status() != St::loading);
        QVERIFY(!c->busy());
        // The text is still "fuel" in lower case: the upper-casing applies to the stored row, and
        // a failed add leaves the form as typed for another try.
        QCOMPARE(c->descriptionField()->text(), QString("fuel"));
    }
}

void TestCashbook::removeEntry_data()
{
    QTest::addColumn<bool>("expense");
    QTest::newRow("income") << false;
    QTest::newRow("expense") << true;
}

// Removes one of two rows and checks it three ways: in the list, through the active rows and in
// the table itself. It then removes the same id again.
void TestCashbook::removeEntry()
{
    QFETCH(bool, expense);
    AppDatabase &db = database_->db();
    qint64 keep = 0, gone = 0;
    if (expense) {
        keep = db.insertOutcome(outcomeSet("KEEP", 1));
        gone = db.insertOutcome(outcomeSet("GONE", 2));
    } else {
        keep = db.insertIncome(incomeSet("KEEP", 1));
        // The income to remove carries a sale's number, which shows that incomes written by a sale
        // are removed in the same way as typed ones.
        IncomesCompanion sale = incomeSet("F-1/2025", 2);
        sale.saleid = QString("F-1/2025");
        gone = db.insertIncome(sale);
    }
    CashEntriesController *c = openEntries(expense);
    QCOMPARE(c->entries()->count(), 2);
    if (expense)
        qobject_cast<ExpensesController *>(c)->removeExpense(gone);
    else
        qobject_cast<IncomesController *>(c)->removeIncome(gone);
    settle();
    // Deleted for good, at once.
    QCOMPARE(c->entries()->count(), 1);
    QCOMPARE(modelText(c->entries(), 0, "description"), QString("KEEP"));
    const size_t left = expense ? db.activeOutcomes().size() : db.activeIncomes().size();
    QCOMPARE(left, size_t(1));
    {
        // A statement holds the connection while it lives: it goes before the next load.
        sqlite::Statement all = db.sql().prepare(expense ? "SELECT id FROM outcomes" : "SELECT id FROM incomes");
        QVERIFY(all.step());
        QCOMPARE(all.integer(0), keep);
        QVERIFY(!all.step());
    }
    // A row that is gone already: nothing to delete, no error.
    if (expense)
        qobject_cast<ExpensesController *>(c)->removeExpense(gone);
    else
        qobject_cast<IncomesController *>(c)->removeIncome(gone);
    settle();
    QVERIFY(snackbars_->isEmpty());
}

// Opens the editor from the list and follows the values into its fields, each in the form the user
// would type: the amount as "150.0", not "150.00 MAD", and the date as dd-MM-yyyy.
void TestCashbook::editOpensWithTheRow()
{
    AppDatabase &db = database_->db();
    IncomesCompanion set = income("RENT", 150, midnight(2025, 3, 4));
    db.insertIncome(set);
    auto *list = qobject_cast<IncomesController *>(openEntries(false));
    // The argument is a position in the list, not a row id.
    list->editEntryAt(0);
    QCOMPARE(router_->currentRoute(), QString("/incomeedit"));
    auto *edit = qobject_cast<EditIncomeController *>(router_->controller("EditIncomeController"));
    QVERIFY(edit && edit->hasEntry());
    QCOMPARE(edit->amountField()->text(), QString("150.0"));
    QCOMPARE(edit->dateField()->text(), QString("04-03-2025"));
    QCOMPARE(edit->descriptionField()->text(), QString("RENT"));
    // The picker opens on today, not on the row's date.
    QCOMPARE(edit->pickerStartDate(), QDate::currentDate().toString(Qt::ISODate));
    // The picker speaks ISO dates and the field dd-MM-yyyy: "2025-03-09" goes in and "09-03-2025"
    // appears. Once a date has been picked, the picker starts on it.
    edit->setPickedDate("2025-03-09");
    QCOMPARE(edit->dateField()->text(), QString("09-03-2025"));
    QCOMPARE(edit->pickerStartDate(), QString("2025-03-09"));
}

// An empty description or amount means that the field is left as the editor filled it, so 150 is
// expected back. The date is changed in each case.
void TestCashbook::editSavesOnlyItsFields_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("stored");
    QTest::newRow("income unchanged") << false << "" << "" << 150.0;
    QTest::newRow("income edited") << false << "new rent" << "99.5" << 99.5;
    QTest::newRow("expense unchanged") << true << "" << "" << 150.0;
    QTest::newRow("expense edited") << true << "new rent" << "-3" << -3.0;
}

void TestCashbook::editSavesOnlyItsFields()
{
    QFETCH(bool, expense);
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(double, stored);
    AppDatabase &db = database_->db();
    qint64 id = 0;
    if (expense) {
        OutcomesCompanion set = outcome("rent", 150, midnight(2025, 3, 4));
        // 3 is neither of the fallback ids, 0 and 1, so a save that wrote the creator anew would
        // be noticed.
        set.roleid = 3;
        id = db.insertOutcome(set);
    } else {
        IncomesCompanion set = income("rent", 150, midnight(2025, 3, 4));
        set.roleid = 3;
        // The editor has no field for the sale's number. It must come through the save untouched,
        // or the income would lose its link to the sale.
        set.saleid = QString("F-7/2025");
        id = db.insertIncome(set);
    }
    // Puts the cash box under the list, so there are three pages when the entry is saved. The
    // check of the route names then shows that the save leaves the list alone on the stack.
    router_->clearAndOpen("/cashview");
    CashEntriesController *list = openEntries(expense);
    list->editEntryAt(0);
    CashEntryEditController *edit = qobject_cast<CashEntryEditController *>(
        router_->controller(expense ? "EditOutcomeController" : "EditIncomeController"));
    QVERIFY(edit);
    if (!description.isEmpty())
        edit->descriptionField()->setText(description);
    if (!amount.isEmpty())
        edit->amountField()->setText(amount);
    edit->setPickedDate("2025-03-09");
    if (expense)
        qobject_cast<EditOutcomeController *>(edit)->saveOutcome();
    else
        qobject_cast<EditIncomeController *>(edit)->saveIncome();
    settle();

    // The row was inserted as "rent", so even an untouched description is stored in upper case by
    // the save.
    const QString expected = description.isEmpty() ? QString("RENT") : description.toUpper();
    if (expense) {
        const Outcome row = db.activeOutcomes().front();
        QCOMPARE(row.id, id);
        QCOMPARE(row.description, expected);
        QCOMPARE(row.amount, stored);
        QCOMPARE(row.date, midnight(2025, 3, 9));
        QCOMPARE(row.roleid, qint64(3));
        QVERIFY(row.active);
        // No clock is set in this test, so the time of the save is not known exactly and is only
        // checked against a lower limit.
        QVERIFY(row.timestamp > at(2025, 1, 1));
    } else {
        const Income row = db.activeIncomes().front();
        QCOMPARE(row.id, id);
        QCOMPARE(row.description, expected);
        QCOMPARE(row.amount, stored);
        QCOMPARE(row.date, midnight(2025, 3, 9));
        QCOMPARE(row.roleid, qint64(3));
        QCOMPARE(row.saleid, std::optional<QString>("F-7/2025"));
        QVERIFY(row.active);
        QVERIFY(row.timestamp > at(2025, 1, 1));
    }
    // The list's screen alone, showing the saved row.
    QCOMPARE(router_->routeNames(), QStringList{expense ? "/cashspent" : "/cashadd"});
    // Fetched again because the save changes the route stack; the controller that opened the
    // editor may not be the one now on show.
    auto *shown = qobject_cast<CashEntriesController *>(
        router_->controller(expense ? "ExpensesController" : "IncomesController"));
    QVERIFY(shown);
    settle();
    QCOMPARE(modelText(shown->entries(), 0, "description"), expected);
    QVERIFY(snackbars_->isEmpty());
    // The editing controller goes with its route.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The registry forgets an editing controller when its route closes. One left behind could hand
    // an old entry to the next edit.
    QVERIFY(!registry().contains<EditIncomeController>() && !registry().contains<EditOutcomeController>());
}

void TestCashbook::editRefusesBadFieldsAndMissingRows()
{
    AppDatabase &db = database_->db();
    const qint64 id = db.insertIncome(income("RENT", 150, midnight(2025, 3, 4)));
    CashEntriesController *list = openEntries(false);
    list->editEntryAt(0);
    auto *edit = qobject_cast<EditIncomeController *>(router_->controller("EditIncomeController"));
    // Kept to compare after each refusal: a save that fails must leave the editor open, with the
    // same pages below it.
    const QStringList stack = router_->routeNames();

    // A typed date that does not read, an amount with a comma: nothing written, no route change.
    edit->dateField()->setText("2025-03-04");
    edit->saveIncome();
    settle();
    QCOMPARE(edit->dateError(edit->dateField()->text()), QString("date_error"));
    edit->dateField()->setText("04-03-2025");
    edit->amountField()->setText("12,5");
    edit->saveIncome();
    settle();
    QCOMPARE(edit->amountError("12,5"), QString("number_error"));
    // Read from the table after both refusals, with the date put right before the second one, so
    // each save had a single bad field.
    QCOMPARE(db.activeIncomes().front().amount, 150.0);
    QCOMPARE(router_->routeNames(), stack);

    // Removed meanwhile: said so, and the screen stays with what was typed.
    edit->amountField()->setText("175");
    // Deleted directly in the database, behind the editor's back. The count of 1 confirms that the
    // row was there until this moment.
    QCOMPARE(db.deleteIncome(id), 1);
    edit->saveIncome();
    settle();
    // Exactly one snackbar also proves that the two refusals above raised none, since the spy has
    // not been emptied in between.
    QCOMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
    QCOMPARE(snackbars_->first().at(1).toString(), QString("This entry no longer exists"));
    QCOMPARE(router_->routeNames(), stack);
    QCOMPARE(edit->amountField()->text(), QString("175"));
    QVERIFY(db.activeIncomes().empty());

    // Opened without its row: nothing to save.
    router_->open("/outcomeedit");
    auto *bare = qobject_cast<EditOutcomeController *>(router_->controller("EditOutcomeController"));
    QVERIFY(!bare->hasEntry());
    // All three fields are filled with valid text, so the refusal can only come from the editor
    // having no entry.
    bare->descriptionField()->setText("x");
    bare->dateField()->setText("04-03-2025");
    bare->amountField()->setText("1");
    bare->saveOutcome();
    settle();
    QCOMPARE(snackbars_->size(), 2);
    QCOMPARE(router_->currentRoute(), QString("/outcomeedit"));
}

// Amounts and days are parallel lists, one day for each amount. Tiles and balances are listed in
// the order shown; the cards are income, balance and outcome, and their texts begin with a space.
void TestCashbook::cashBox_data()
{
    QTest::addColumn<QList<double>>("incomes");        // amounts
    QTest::addColumn<QList<int>>("incomeDays");        // of March 2025
    QTest::addColumn<QList<double>>("outcomes");
    QTest::addColumn<QList<int>>("outcomeDays");
    QTest::addColumn<QStringList>("amounts");          // tiles, in order
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<QStringList>("cards");            // income, balance, outcome

    QTest::newRow("empty book") << QList<double>{} << QList<int>{} << QList<double>{} << QList<int>{}
                                << QStringList{} << QStringList{}
                                << QStringList{" 0.00 MAD", " 0.00 MAD", " 0.00 MAD"};
    // Expenses are shown without a sign and lower the balance: 100, then 100 - 30 = 70, then 70 +
    // 50 = 120. The cards give 150 in and 30 out.
    QTest::newRow("date order") << QList<double>{100, 50} << QList<int>{1, 3} << QList<double>{30} << QList<int>{2}
                                << QStringList{"100.00 MAD", "30.00 MAD", "50.00 MAD"}
                                << QStringList{"Balance: 100.00 MAD", "Balance: 70.00 MAD", "Balance: 120.00 MAD"}
                                << QStringList{" 150.00 MAD", " 120.00 MAD", " 30.00 MAD"};
    // The balance may fall below zero and is rounded only for display. It runs -25.5, then -25.5 +
    // 10 = -15.5, then -15.5 - 0.125 = -15.625, shown as -15.63. The expenses add up to 25.625,
    // shown as 25.63.
    QTest::newRow("below zero") << QList<double>{10} << QList<int>{5} << QList<double>{25.5, 0.125} << QList<int>{4, 6}
                                << QStringList{"25.50 MAD", "10.00 MAD", "0.13 MAD"}
                                << QStringList{"Balance: -25.50 MAD", "Balance: -15.50 MAD", "Balance: -15.63 MAD"}
                                << QStringList{" 10.00 MAD", " -15.63 MAD", " 25.63 MAD"};
}

void TestCashbook::cashBox()
{
    QFETCH(QList<double>, incomes);
    QFETCH(QList<int>, incomeDays);
    QFETCH(QList<double>, outcomes);
    QFETCH(QList<int>, outcomeDays);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, cards);
    AppDatabase &db = database_->db();
    for (int i = 0; i < incomes.size(); ++i)
        db.insertIncome(income(QString("IN %1").arg(i), incomes[i], midnight(2025, 3, incomeDays[i])));
    for (int i = 0; i < outcomes.size(); ++i)
        db.insertOutcome(outcome(QString("OUT %1").arg(i), outcomes[i], midnight(2025, 3, outcomeDays[i])));
    // Rows no longer active are not counted.
    IncomesCompanion off = income("OFF", 1000, midnight(2025, 3, 1));
    // Dated 1 March, before or level with all other rows, so if its 1000 were counted it would
    // show in the balances as well as in the totals.
    off.active = false;
    db.insertIncome(off);

    CashBoxController *box = openCashBox();
    QVERIFY(box);
    CashTransactionModel *model = box->shownModel();
    QCOMPARE(model->count(), amounts.size());
    for (int i = 0; i < amounts.size(); ++i) {
        QCOMPARE(modelText(model, i, "amountText"), amounts[i]);
        QCOMPARE(modelText(model, i, "balanceText"), balances[i]);
    }
    QCOMPARE(QStringList({box->totalIncomeText(), box->balanceText(), box->totalOutcomeText()}), cards);
    // The last running balance is the balance card.
    if (!box->transactions().empty())
        QCOMPARE(box->transactions().back().balance, box->balance());
}

// The order for equal dates is incomes before expenses, and within each table the order of the
// query. Without a fixed rule the running balances could change from one load to the next.
void TestCashbook::equalDatesKeepTheirOrder()
{
    AppDatabase &db = database_->db();
    const QDateTime day = midnight(2025, 3, 2);
    // A sale's income is an income like any other.
    IncomesCompanion sale = income("F-3/2025", 40, day);
    sale.saleid = QString("F-3/2025");
    // Inserted first and still expected last, so the order cannot be that of insertion across the
    // two tables.
    db.insertOutcome(outcome("FUEL", 15, day));
    db.insertIncome(sale);
    db.insertIncome(income("TIPS", 5, day));
    db.insertIncome(income("EARLIER", 1, midnight(2025, 3, 1)));

    CashBoxController *box = openCashBox();
    const QStringList expected{"EARLIER", "F-3/2025", "TIPS", "FUEL"};
    // Loads the same rows repeatedly to show that the order does not drift. The balance runs 1,
    // 41, 46 and ends at 46 - 15 = 31.
    for (int load = 0; load < 3; ++load) {
        QCOMPARE(descriptions(box->transactions()), expected);
        QCOMPARE(box->transactions().back().balance, 31.0);
        box->loadCashBox();
        settle();
    }
    QCOMPARE(box->totalIncome(), 46.0);
    QCOMPARE(box->totalOutcome(), 15.0);

    // Enough rows of one moment that an unstable sort would move them: incomes first, each
    // table in query order.
    std::vector<Income> incomes;
    std::vector<Outcome> outcomes;
    QStringList order;
    for (int i = 0; i < 40; ++i) {
        // One shared moment and an amount of 1 for every row, so nothing but the position in the
        // input can decide the order.
        incomes.push_back(Income{i + 1, QString("IN %1").arg(i), 1, day, day, 1, std::nullopt, true});
        order << QString("IN %1").arg(i);
    }
    for (int i = 0; i < 40; ++i) {
        outcomes.push_back(Outcome{i + 1, QString("OUT %1").arg(i), 1, day, day, 0, true});
        order << QString("OUT %1").arg(i);
    }
    // Called directly, without database or controller, because the order of the two input lists is
    // the only thing under test.
    const CashBook book = buildCashBook(incomes, outcomes);
    QCOMPARE(descriptions(book.transactions), order);
    // Index 39 is the last income, after forty additions of 1. The forty expenses that follow
    // bring the balance back to 0.
    QCOMPARE(book.transactions[39].balance, 40.0);
    QCOMPARE(book.transactions.back().balance, 0.0);
}

// The search looks into the description, the date and time as text, and the amount as a plain
// number. The balances shown are those of the whole book: FUEL found alone still says 70, not -30.
void TestCashbook::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("balances");
    QTest::newRow("amount") << "30" << QStringList{"FUEL"} << QStringList{"Balance: 70.00 MAD"};
    QTest::newRow("blank: every date has one") << " " << QStringList{"SALARY", "FUEL", "BONUS"}
                                               << QStringList{"Balance: 100.00 MAD", "Balance: 70.00 MAD", "Balance: 120.00 MAD"};
    QTest::newRow("date text") << "2025-03-02" << QStringList{"FUEL"} << QStringList{"Balance: 70.00 MAD"};
    QTest::newRow("time of day") << "00:00:00.000" << QStringList{"SALARY", "FUEL", "BONUS"}
                                 << QStringList{"Balance: 100.00 MAD", "Balance: 70.00 MAD", "Balance: 120.00 MAD"};
    QTest::newRow("description, any case") << "bOn" << QStringList{"BONUS"} << QStringList{"Balance: 120.00 MAD"};
    // The amount is searched as "50.0", with one decimal, not as the "50.00 MAD" on the tile. This
    // is also why "30.00" in the next case finds nothing.
    QTest::newRow("plain number text") << "50.0" << QStringList{"BONUS"} << QStringList{"Balance: 120.00 MAD"};
    QTest::newRow("two decimals are not searched") << "30.00" << QStringList{} << QStringList{};
    QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{};
    QTest::newRow("empty") << "" << QStringList{"SALARY", "FUEL", "BONUS"}
                           << QStringList{"Balance: 100.00 MAD", "Balance: 70.00 MAD", "Balance: 120.00 MAD"};
}

void TestCashbook::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, balances);
    CashBoxController *box = openThreeEntryCashBox();
    box->filterTransactions(text);
    // The page stays on view while the worker thread searches.
    QCOMPARE(box->status(), St::success);
    // The rows found reach the model through the event loop; until then it still shows the earlier
    // ones.
    settle();
    CashTransactionModel *model = box->shownModel();
    QStringList names, shownBalances;
    for (int i = 0; i < model->count(); ++i) {
        names << modelText(model, i, "description");
        shownBalances << modelText(model, i, "balanceText");
    }
    QCOMPARE(names, shown);
    QCOMPARE(shownBalances, balances);
    // Every row stays for the balance document.
    QCOMPARE(box->transactions().size(), size_t(3));

    // An add on the screen above shows every row again, whatever the search holds.
    CashEntriesController *incomes = openEntries(false);
    // The search text was never cleared, and for some cases it matches nothing, yet the reload
    // after the add must show all 3 + 1 = 4 rows.
    fill(incomes, "tips", "04-03-2025", "5");
    qobject_cast<IncomesController *>(incomes)->addIncome();
    settle();
    QCOMPARE(model->count(), 4);
}

void TestCashbook::laterKeystrokesWin_data()
{
    QTest::addColumn<bool>("whileLoading");   // typed before the rows were read
    QTest::newRow("rows loaded") << false;
    QTest::newRow("rows being read") << true;
}

// Keystrokes in a row: the list shows the search of the last one, once, with the rows' own
// balances; typed while the rows are read, it is searched on them once they are there.
void TestCashbook::laterKeystrokesWin()
{
    QFETCH(bool, whileLoading);
    CashBoxController *box = openThreeEntryCashBox();
    CashTransactionModel *model = box->shownModel();
    if (whileLoading) {
        // Starts a second load and does not wait for it. The keystrokes below then arrive while
        // the rows are being read.
        box->loadCashBox();
        QVERIFY(box->status() == St::loading);
    }
    // Attached after the opening load, so only later resets count: one for the last search, plus
    // one for the rows themselves when they were still being read.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // The first three texts match SALARY and the last two match FUEL. An older search that
    // finished late and still reached the list would therefore show the wrong row.
    for (const char *typed : {"s", "sa", "sal", "f", "fu"})
        box->filterTransactions(typed);
    settle();
    QCOMPARE(box->status(), St::success);
    QCOMPARE(model->count(), 1);
    QCOMPARE(modelText(model, 0, "description"), QString("FUEL"));
    QCOMPARE(modelText(model, 0, "balanceText"), QString("Balance: 70.00 MAD"));
    // Only the last search reached the list (after the rows, when they were being read).
    QCOMPARE(resets.size(), whileLoading ? 2 : 1);

    // Emptied: every row again.
    box->filterTransactions("");
    settle();
    QCOMPARE(model->count(), 3);
}

// The "registered" column says whether the cash box is open below the entry page, which decides
// whether there is a controller to reload.
void TestCashbook::addReloadsTheCashBox_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<bool>("registered");
    QTest::newRow("income, cash box below") << false << true;
    QTest::newRow("expense, cash box below") << true << true;
    QTest::newRow("income, no cash box") << false << false;
    QTest::newRow("expense, no cash box") << true << false;
}

// An add reloads the cash box when its page is open below; when it is not, no controller is made
// for it (the box reads its rows when it opens).

void TestCashbook::addReloadsTheCashBox()
{
    QFETCH(bool, expense);
    QFETCH(bool, registered);
    // Written straight to the table, so the cash box has one row before the add and two after it.
    database_->db().insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    if (registered)
        QCOMPARE(openCashBox()->transactions().size(), size_t(1));
    else
        router_->clearAndOpen("/pos");
    CashEntriesController *c = openEntries(expense);
    fill(c, "entry", "02-03-2025", "30");
    if (expense)
        qobject_cast<ExpensesController *>(c)->addExpense();
    else
        qobject_cast<IncomesController *>(c)->addIncome();
    settle();

    // The lookup may come back empty, which is the expected result when no cash box was open.
    auto *box = registry().tryFind<CashBoxController>();
    if (!registered) {
        QVERIFY(!box);
        box = openCashBox();
        QCOMPARE(box->transactions().size(), size_t(2));
        QCOMPARE(box->transactions().back().description, QString("ENTRY"));
        return;
    }
    QVERIFY(box);
    QCOMPARE(box->transactions().size(), size_t(2));
    QCOMPARE(box->transactions().back().description, QString("ENTRY"));
    // The opening 100 less an expense of 30 is 70; with an income of 30 it is 130.
    QCOMPARE(box->balance(), expense ? 70.0 : 130.0);
    // Back on the cash box: the same controller, showing the entry.
    QVERIFY(router_->back());
    // The pointers are compared, not just the contents: going back must return to the controller
    // that was reloaded, not to a new one.
    QCOMPARE(router_->controller("CashBoxController"), static_cast<QObject *>(box));
}

void TestCashbook::removalReloadsOnlyARegisteredCashBox()
{
    AppDatabase &db = database_->db();
    db.insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    const qint64 fuel = db.insertOutcome(outcome("FUEL", 30, midnight(2025, 3, 2)));

    // No cash box: a removal registers none.
    auto *expenses = qobject_cast<ExpensesController *>(openEntries(true));
    expenses->removeExpense(fuel);
    settle();
    QVERIFY(!registry().contains<CashBoxController>());

    const qint64 rent = db.insertOutcome(outcome("RENT", 40, midnight(2025, 3, 3)));
    CashBoxController *box = openCashBox();
    // FUEL is already removed, so the box holds 100 - 40 = 60.
    QCOMPARE(box->balance(), 60.0);
    // Opening the cash box replaced the route stack, so the expenses page has to be opened again
    // and its controller fetched anew.
    expenses = qobject_cast<ExpensesController *>(openEntries(true));
    expenses->removeExpense(rent);
    settle();
    // No load is asked for here: the removal itself has to make the open cash box read its rows
    // again.
    QCOMPARE(box->balance(), 100.0);
    QCOMPARE(descriptions(box->transactions()), QStringList{"SALARY"});
}

void TestCashbook::balancePdfSeam()
{
    AppDatabase &db = database_->db();
    db.insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    db.insertOutcome(outcome("FUEL", 30, midnight(2025, 3, 2)));
    CashBoxController *box = openCashBox();

    // Not wired: the user is told, nothing pretends to be written.
    box->generateBalancePdf();
    // Without a PDF service in the services the request must end in a visible error and not be
    // dropped in silence.
    QCOMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));

    // With the PDF service, a cash box opened now hands it its rows.
    RecordingPdfDocuments pdf(*settings_, *router_, registry().find<Notifier>(), [] { return QString("en"); });
    services_->add<PdfDocuments>(pdf);
    box = openCashBox();
    box->filterTransactions("fuel");
    box->generateBalancePdf();
    const int calls = int(pdf.requests.size());
    // Guards front() when no request was recorded. The comparison of the calls that follows then
    // reports the failure instead of the test crashing here.
    const size_t rows = calls ? size_t(pdf.requests.front().rows) : 0;
    QCOMPARE(calls, 1);
    QCOMPARE(rows, size_t(2));   // every row, not only the shown ones
}

// The status is kept as an int because it is compared with statusValue(), which the cash box and
// the entry pages share through their base class.
void TestCashbook::failedLoadShowsFailure_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("status");   // once the load failed
    QTest::newRow("cash box, incomes unreadable") << "/cashview" << "incomes" << int(St::failure);
    QTest::newRow("cash box, expenses unreadable") << "/cashview" << "outcomes" << int(St::failure);
    QTest::newRow("expenses") << "/cashspent" << "outcomes" << int(St::failure);
    // The incomes page shows no status of its list.
    QTest::newRow("incomes") << "/cashadd" << "incomes" << int(St::none);
}

// A load that fails settles: the page says so (an "Error" snackbar), never stays loading, and a
// cash box keeps the rows it had.
void TestCashbook::failedLoadShowsFailure()
{
    QFETCH(QString, route);
    QFETCH(QString, table);
    QFETCH(int, status);
    AppDatabase &db = database_->db();
    db.insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    db.insertOutcome(outcome("FUEL", 30, midnight(2025, 3, 2)));
    // A good load first: it gives the box rows it can keep, and the balance of 70 shows that both
    // tables were read.
    CashBoxController *box = openCashBox();
    QCOMPARE(box->status(), St::success);
    QCOMPARE(box->balance(), 70.0);
    db.sql().execute("DROP TABLE " + table);
    // Registered before the failing load, since the warning is logged while it runs. Qt Test fails
    // the test if the message never comes, so this also checks that the log names the table.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cash (box|entries) not loaded: .*" + table));
    PageController *c = nullptr;
    if (route == "/cashview") {
        box->loadCashBox();
        // The state changes to loading within the call, before the answer arrives; the failure
        // only shows after settle().
        QCOMPARE(box->status(), St::loading);
        c = box;
    } else {
        c = openEntries(route == "/cashspent");   // waits for its load
    }
    settle();
    QCOMPARE(c->statusValue(), status);
    QCOMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
    QCOMPARE(snackbars_->first().at(1).toString(), QString("Unexpected error occurred"));
    // The failed load must not empty the box. This holds for the entry pages as well, where the
    // cash box lies below the page that failed.
    QCOMPARE(descriptions(box->transactions()), (QStringList{"SALARY", "FUEL"}));
    QCOMPARE(box->shownModel()->count(), 2);
}

void TestCashbook::closedWhileLoading_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("cash box") << "/cashview";
    QTest::newRow("incomes") << "/cashadd";
    QTest::newRow("expenses") << "/cashspent";
}

// A page closed while its rows are read lets its controller go at once; the answer that comes
// later touches nothing.
void TestCashbook::closedWhileLoading()
{
    QFETCH(QString, route);
    database_->db().insertIncome(income("SALARY", 100, midnight(2025, 3, 1)));
    // Gives back() a page to return to once the route under test is closed.
    router_->clearAndOpen("/pos");
    router_->open(route);
    // QPointer becomes null when its object is destroyed, so the test can see the controller go.
    // There is no settle() between opening and closing, which leaves the first load unanswered.
    QPointer<QObject> opened = router_->controller(route == "/cashview" ? "CashBoxController"
                                                   : route == "/cashadd" ? "IncomesController"
                                                                         : "ExpensesController");
    QVERIFY(opened);
    QVERIFY(router_->back());
    // Delivers the deferred deletion without handling the other events, so the controller is gone
    // before the answer to its load is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!opened);
    // Now the late answer arrives. It has to find its controller gone and do nothing: no access to
    // the destroyed object and no snackbar.
    settle();
    QVERIFY(snackbars_->isEmpty());
}

// Runs on a QCoreApplication, without a display: the tests drive the controllers and models
// directly and load no QML page.
QTEST_GUILESS_MAIN(TestCashbook)
#include "tst_cashbook.moc"
