// The cash-book pages in a real window over a real database file: from the cash box through
// the chooser to the incomes screen, an add through the form and the date picker, an edit and
// a save, a removal, the messages under the fields, the first entry of an empty table, and the
// ways back (arrow, Esc, Alt+Left) over the cash box and after a save. With
// TOLVANE_SCREENSHOT_DIR set (under xvfb-run) every screen is saved as a PNG, in English and
// Arabic.
#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "cashbook/cashbookregistration.h"
#include "cashbook/cashboxcontroller.h"
#include "cashbook/cashentriescontroller.h"
#include "database/connection.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"
#include "tests/support/recordingpdf.h"
#include "tests/support/waits.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { registry().clear(); }

    void addEditRemoveThroughThePages();
    void fieldMessages();
    void expensesScreenStates();
    void pdfActionAsksFirst();
    void firstEntryShowsInTheList_data();
    void firstEntryShowsInTheList();
    void backOverTheCashBox_data();
    void backOverTheCashBox();
    void editThenLeaveGoesHome_data();
    void editThenLeaveGoesHome();
    void screens_data();
    void screens();
    void longHistoryMakesOnlyTheRowsShown_data();
    void longHistoryMakesOnlyTheRowsShown();
    void typedSearchKeepsThePageOnView();

private:
    // In the page on top of the stack (its dialogs included): pages just cleared may linger.
    QObject *item(const QString &name)
    {
        QObject *stack = page_->item("stack");
        QObject *top = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
        return find(top ? top : window_->contentItem(), name);
    }
    QQuickItem *page(const QString &name) { return page_->currentPage(name); }
    void click(const QString &name, QObject *within = nullptr) { page_->clickWhenReady(name, within); }
    void screenshot(const QString &name) { page_->screenshot(name, 250); }
    // The window drawn a few times, each after its items' layouts have run.
    void settle()
    {
        for (int frame = 0; frame < 5; ++frame)
            QVERIFY(!window_->grabWindow().isNull());
    }
    void seed();
    // The entry screen of `kind` opened through the cash box's chooser, as the user does.
    QQuickItem *openFromCashBox(const QString &kind);
    // A back action the user takes: the bar's back arrow, Esc or Alt+Left.
    void leave(const QString &way);

    std::unique_ptr<PageTest> page_;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    QQuickWindow *window_ = nullptr;
    QSignalSpy *snackbars_ = nullptr;
    Router *router_ = nullptr;
    RecordingPdfDocuments *pdf_ = nullptr;
};

void TestPages::init()
{
    page_ = std::make_unique<PageTest>();
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"currency", "MAD"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));

    page_->buildAppRoot();
    router_ = &page_->router();
    // The PDF service records what the cash box asks to print.
    pdf_ = &page_->provide<PdfDocuments>(std::make_unique<RecordingPdfDocuments>(
        *settings_, *router_, registry().find<Notifier>(), [] { return QString("en"); }));
    page_->registerFeatures({registerShellFeature, registerCashbookFeature});
    snackbars_ = &page_->snackbars();

    PageWindow window;
    window.width = 1600;
    QVERIFY((window_ = page_->showWindow(window)));
}

void TestPages::seed()
{
    auto in = [&](const QString &d, double a, const QDateTime &date) {
        IncomesCompanion s = incomeSet(d, a);
        s.date = date;
        database_->insertIncome(s);
    };
    auto out = [&](const QString &d, double a, const QDateTime &date) {
        OutcomesCompanion s = outcomeSet(d, a);
        s.date = date;
        database_->insertOutcome(s);
    };
    in("SALARY", 1250, midnight(2025, 3, 1));
    out("RENT", 600, midnight(2025, 3, 2));
    IncomesCompanion sale = incomeSet("F-12/2025", 84.5);
    sale.saleid = QString("F-12/2025");
    sale.date = midnight(2025, 3, 3);
    database_->insertIncome(sale);
    out("ELECTRICITY AND WATER FOR THE SHOP, MARCH", 73.25, midnight(2025, 3, 4));
    in("TIPS", 12.125, midnight(2025, 3, 5));
}

void TestPages::addEditRemoveThroughThePages()
{
    database_->insertIncome(incomeSet("SALARY", 100));
    router_->clearAndOpen("/cashview");
    QVERIFY(page("cashBoxPage"));
    QCOMPARE(item("pageTitle")->property("text").toString(), QString("Register :   Balance"));
    QTRY_COMPARE(find(item("incomeCard"), "cardAmount")->property("text").toString(), QString(" 100.00 MAD"));

    // The chooser opens the incomes screen over the cash box.
    click("newTransactionButton");
    QObject *chooser = item("transactionChooser");
    QTRY_VERIFY(chooser->property("opened").toBool());
    click("chooseIncome", chooser->property("contentItem").value<QObject *>());
    QTRY_VERIFY(!chooser->property("visible").toBool());
    QTRY_COMPARE(router_->routeNames(), (QStringList{"/cashview", "/cashadd"}));
    QQuickItem *incomes = page("incomesPage");
    QVERIFY(incomes);
    QCOMPARE(find(incomes, "pageTitle")->property("text").toString(), QString("cash --- Income"));

    // The form: description typed, date picked, amount typed.
    auto *controller = qobject_cast<IncomesController *>(router_->controller("IncomesController"));
    QVERIFY(controller);
    controller->descriptionField()->setText("tips");
    controller->amountField()->setText("12.5");
    QSignalSpy asked(controller, &CashEntriesController::datePickerRequested);
    click("dateField", incomes);
    QCOMPARE(asked.size(), 1);
    QObject *picker = find(incomes, "datePicker");
    QTRY_VERIFY(picker->property("opened").toBool());
    click("datePickerOk", picker->property("footer").value<QObject *>());
    QTRY_VERIFY(!picker->property("visible").toBool());
    QCOMPARE(controller->dateField()->text(), QDate::currentDate().toString("dd-MM-yyyy"));
    click("addButton", incomes);
    QVERIFY(written(*database_, *controller));
    QCOMPARE(database_->activeIncomes().size(), size_t(2));
    QTRY_VERIFY(item("entryTile_0"));
    QTRY_COMPARE(find(item("entryTile_0"), "tileDescription")->property("text").toString(), QString("TIPS"));
    QCOMPARE(find(item("entryTile_0"), "tileAmount")->property("text").toString(), QString("12.50 MAD"));
    QVERIFY(controller->descriptionField()->text().isEmpty());

    // Edit and save: the incomes screen alone, with the saved row.
    click("editButton", item("entryTile_0"));
    QTRY_COMPARE(router_->currentRoute(), QString("/incomeedit"));
    QQuickItem *edit = page("editIncomePage");
    QVERIFY(edit);
    QCOMPARE(find(edit, "pageTitle")->property("text").toString(), QString("Register :  Edit Income"));
    QObject *amount = find(edit, "amountField");
    QCOMPARE(amount->property("text").toString(), QString("12.5"));
    QObject *description = find(edit, "descriptionField")->property("controller").value<QObject *>();
    description->setProperty("text", "tips for march");
    click("saveButton", edit);
    QTRY_COMPARE(router_->routeNames(), QStringList{"/cashadd"});
    QTRY_VERIFY(page("incomesPage"));
    QTRY_VERIFY(item("entryTile_0"));
    QTRY_COMPARE(find(item("entryTile_0"), "tileDescription")->property("text").toString(), QString("TIPS FOR MARCH"));
    // Alone on the stack, the back arrow leads home (to the point of sale).
    QVERIFY(item("backButton")->property("visible").toBool());

    // Remove: gone from the list and the table.
    auto *listed = qobject_cast<IncomesController *>(router_->controller("IncomesController"));
    QVERIFY(listed);
    click("removeButton", item("entryTile_0"));
    QVERIFY(written(*database_, *listed));
    QCOMPARE(database_->activeIncomes().size(), size_t(1));
    QTRY_COMPARE(find(item("entryTile_0"), "tileDescription")->property("text").toString(), QString("SALARY"));
    QVERIFY(snackbars_->isEmpty());
}

void TestPages::fieldMessages()
{
    router_->clearAndOpen("/cashadd");
    QQuickItem *incomes = page("incomesPage");
    QVERIFY(incomes);
    auto *controller = qobject_cast<IncomesController *>(router_->controller("IncomesController"));
    controller->amountField()->setText("12,5");
    click("addButton", incomes);
    auto message = [&](const QString &field) {
        return find(find(incomes, field), "errorLabel")->property("text").toString();
    };
    QCOMPARE(message("descriptionField"), QString("This field cannot be empty"));
    QCOMPARE(message("dateField"), QString("This field cannot be empty"));
    QCOMPARE(message("amountField"), QString("Invalid number"));
    QVERIFY(database_->activeIncomes().empty());
    QCOMPARE(controller->amountField()->text(), QString("12,5"));
    screenshot("incomes_messages_en");
}

void TestPages::expensesScreenStates()
{
    router_->clearAndOpen("/cashspent");
    QQuickItem *expenses = page("expensesPage");
    QVERIFY(expenses);
    // An empty table: the no-data view in place of the heading and rows.
    QObject *status = find(expenses, "listStatus");
    QTRY_VERIFY(status->property("visible").toBool());
    QTRY_COMPARE(status->property("animationName").toString(), QString("nodata"));
    QVERIFY(!find(expenses, "listHeading")->property("visible").toBool());

    auto *controller = qobject_cast<ExpensesController *>(router_->controller("ExpensesController"));
    controller->descriptionField()->setText("fuel");
    controller->setPickedDate("2025-03-02");
    controller->amountField()->setText("30");
    click("addButton", expenses);
    QTRY_VERIFY(find(expenses, "listHeading")->property("visible").toBool());
    QVERIFY(!status->property("visible").toBool());
    QCOMPARE(find(item("entryTile_0"), "tileAmount")->property("text").toString(), QString("30.00 MAD"));
    QCOMPARE(find(item("entryTile_0"), "tileDate")->property("text").toString(), QString("02 Mar 2025"));
}

void TestPages::firstEntryShowsInTheList_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("noDataView");   // what an empty table shows under the form
    QTest::newRow("income") << "/cashadd" << "incomesPage" << "Recent transactions" << false;
    QTest::newRow("expense") << "/cashspent" << "expensesPage" << "Recent expenses" << true;
}

void TestPages::firstEntryShowsInTheList()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(QString, heading);
    QFETCH(bool, noDataView);
    QTest::failOnWarning(QRegularExpression("polish|rearrange|binding loop", QRegularExpression::CaseInsensitiveOption));

    router_->clearAndOpen("/pos");
    router_->clearAndOpen(route);
    QQuickItem *screen = page(pageName);
    QVERIFY(screen);
    auto *list = qobject_cast<QQuickItem *>(find(screen, "entriesList"));
    auto *form = qobject_cast<QQuickItem *>(find(screen, "formCard"));
    auto *label = qobject_cast<QQuickItem *>(find(screen, "listHeading"));
    auto *status = qobject_cast<QQuickItem *>(find(screen, "listStatus"));
    QVERIFY(list && form && label && status);
    auto top = [](QQuickItem *i) { return i->mapToScene(QPointF(0, 0)).y(); };
    auto bottom = [](QQuickItem *i) { return i->mapToScene(QPointF(0, i->height())).y(); };

    // The empty screen, drawn a few times over: a layout that feeds on itself grows each time.
    settle();
    QCOMPARE(status->isVisible(), noDataView);
    QCOMPARE(label->isVisible(), !noDataView);
    if (noDataView) {
        QVERIFY(top(status) >= bottom(form));
        QVERIFY(bottom(status) <= bottom(list));
    }
    screenshot("empty_" + QString(QTest::currentDataTag()) + "_en");

    // The first entry, typed in as the user does.
    page_->type("descriptionField", "fuel", screen);
    page_->type("amountField", "30", screen);
    click("dateField", screen);
    QObject *picker = find(screen, "datePicker");
    QTRY_VERIFY(picker->property("opened").toBool());
    click("datePickerOk", picker->property("footer").value<QObject *>());
    QTRY_VERIFY(!picker->property("visible").toBool());
    click("addButton", screen);
    settle();

    QTRY_VERIFY(find(screen, "entryTile_0"));
    auto *tile = qobject_cast<QQuickItem *>(find(screen, "entryTile_0"));
    QTRY_VERIFY(tile->isVisible());
    QVERIFY(!status->isVisible());
    QVERIFY(label->isVisible());
    QCOMPARE(label->property("text").toString(), heading);
    // Heading under the form, the row under the heading, all of it inside the list, once the
    // reload's rows have been laid out.
    QTRY_VERIFY(top(label) >= bottom(form));
    QTRY_VERIFY(top(tile) >= bottom(label));
    QVERIFY(tile->height() > 0);
    QVERIFY(bottom(tile) <= bottom(list));
    QCOMPARE(find(tile, "tileDescription")->property("text").toString(), QString("FUEL"));
    QCOMPARE(find(tile, "tileAmount")->property("text").toString(), QString("30.00 MAD"));
    QCOMPARE(list->property("count").toInt(), 1);
    screenshot("first_" + QString(QTest::currentDataTag()) + "_en");
}

QQuickItem *TestPages::openFromCashBox(const QString &kind)
{
    router_->clearAndOpen("/cashview");
    if (!page("cashBoxPage"))
        return nullptr;
    click("newTransactionButton");
    QObject *chooser = item("transactionChooser");
    [&] { QTRY_VERIFY(chooser->property("opened").toBool()); }();
    click(kind == "income" ? "chooseIncome" : "chooseExpense", chooser->property("contentItem").value<QObject *>());
    [&] { QTRY_VERIFY(!chooser->property("visible").toBool()); }();
    return page(kind == "income" ? "incomesPage" : "expensesPage");
}

void TestPages::leave(const QString &way)
{
    if (way == "backButton") {
        click("backButton", page_->item("stack")->property("currentItem").value<QObject *>());
    } else {
        window_->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        if (way == "Esc")
            QTest::keyClick(window_, Qt::Key_Escape);
        else
            QTest::keyClick(window_, Qt::Key_Left, Qt::AltModifier);
    }
}

void TestPages::backOverTheCashBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    for (const char *kind : {"income", "expense"}) {
        for (const char *way : {"backButton", "Esc", "AltLeft"})
            QTest::addRow("%s-%s", kind, way) << kind << way;
    }
}

// Added over the cash box, then back to it: the cash box lists the new entry.
void TestPages::backOverTheCashBox()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QQuickItem *screen = openFromCashBox(kind);
    QVERIFY(screen);
    QCOMPARE(router_->routeNames(), (QStringList{"/cashview", kind == "income" ? "/cashadd" : "/cashspent"}));

    page_->type("descriptionField", "fuel", screen);
    page_->type("amountField", "30", screen);
    click("dateField", screen);
    QObject *picker = find(screen, "datePicker");
    QTRY_VERIFY(picker->property("opened").toBool());
    if (way == "Esc") {
        // The open picker holds Esc: the screen stays under it.
        leave(way);
        QCOMPARE(router_->routeNames().size(), 2);
    }
    click("datePickerOk", picker->property("footer").value<QObject *>());
    QTRY_VERIFY(!picker->property("visible").toBool());
    click("addButton", screen);
    QTRY_VERIFY(find(screen, "entryTile_0"));

    leave(way);
    QTRY_COMPARE(router_->routeNames(), QStringList{"/cashview"});
    QQuickItem *box = page("cashBoxPage");
    QVERIFY(box);
    QTRY_VERIFY(find(box, "transactionTile_0"));
    QCOMPARE(find(find(box, "transactionTile_0"), "tileDescription")->property("text").toString(), QString("FUEL"));
    QCOMPARE(find(box, "transactionsList")->property("count").toInt(), 1);
}

void TestPages::editThenLeaveGoesHome_data() { backOverTheCashBox_data(); }

// Open the list, edit an entry, save: the list stands alone, shows the saved row, and every
// back action leads home to the point of sale.
void TestPages::editThenLeaveGoesHome()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    const bool income = kind == "income";
    if (income) {
        database_->insertIncome(incomeSet("SALARY", 100));
        database_->insertIncome(incomeSet("TIPS", 12));
    } else {
        database_->insertOutcome(outcomeSet("RENT", 600));
        database_->insertOutcome(outcomeSet("FUEL", 30));
    }
    QQuickItem *screen = openFromCashBox(kind);
    QVERIFY(screen);
    QTRY_VERIFY(find(screen, "entryTile_1"));

    const QString listRoute = income ? "/cashadd" : "/cashspent";
    const QString editPage = income ? "editIncomePage" : "editOutcomePage";
    // Left without saving: back on the list, over the cash box.
    click("editButton", find(screen, "entryTile_1"));
    QVERIFY(page(editPage));
    leave(way);
    QTRY_COMPARE(router_->routeNames(), (QStringList{"/cashview", listRoute}));
    QVERIFY(page(income ? "incomesPage" : "expensesPage"));

    click("editButton", find(screen, "entryTile_1"));
    QQuickItem *edit = page(editPage);
    QVERIFY(edit);
    page_->type("descriptionField", "edited", edit);
    page_->type("amountField", "75", edit);
    click("saveButton", edit);

    QTRY_COMPARE(router_->routeNames(), QStringList{listRoute});
    screen = page(income ? "incomesPage" : "expensesPage");
    QVERIFY(screen);
    // The saved row, in its place among the others.
    QTRY_VERIFY(find(screen, "entryTile_1"));
    auto *tile = qobject_cast<QQuickItem *>(find(screen, "entryTile_1"));
    QTRY_VERIFY(tile->isVisible());
    QCOMPARE(find(tile, "tileDescription")->property("text").toString(), QString("EDITED"));
    QCOMPARE(find(tile, "tileAmount")->property("text").toString(), QString("75.00 MAD"));
    QCOMPARE(find(screen, "entriesList")->property("count").toInt(), 2);
    QVERIFY(item("backButton")->property("visible").toBool());
    if (way == "backButton")
        screenshot("after_edit_" + kind + "_en");

    leave(way);
    QTRY_COMPARE(router_->routeNames(), QStringList{"/pos"});
}

void TestPages::pdfActionAsksFirst()
{
    database_->insertIncome(incomeSet("SALARY", 100));
    router_->clearAndOpen("/cashview");
    QVERIFY(page("cashBoxPage"));
    click("pdfAction");
    QObject *dialog = item("exportPdfDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QString("Create PDF"));
    QCOMPARE(dialog->property("text").toString(), QString("Are you sure you want to create PDF?"));
    screenshot("cashbox_pdf_dialog_en");
    click("confirmButton", dialog->property("footer").value<QObject *>());
    QTRY_VERIFY(!dialog->property("visible").toBool());
    const int calls = int(pdf_->requests.size());
    QCOMPARE(calls, 1);
}

void TestPages::longHistoryMakesOnlyTheRowsShown_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("reload");   // the page's own reload, as after a save
    QTest::newRow("cash box") << "/cashview" << "cashBoxPage" << "transactionsList" << 4000 << "";
    QTest::newRow("incomes") << "/cashadd" << "incomesPage" << "entriesList" << 2000 << "loadIncomes";
    QTest::newRow("expenses") << "/cashspent" << "expensesPage" << "entriesList" << 2000 << "loadExpenses";
}

// A shop's years of entries: the list makes the rows it shows (and a few around them), never
// one item per entry, as the page opens or while it reloads over the rows it shows.
void TestPages::longHistoryMakesOnlyTheRowsShown()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(QString, listName);
    QFETCH(int, rows);
    QFETCH(QString, reload);
    database_->transaction([&] {
        for (int i = 0; i < 2000; ++i) {
            database_->insertIncome(incomeSet(QStringLiteral("IN %1").arg(i), 10));
            database_->insertOutcome(outcomeSet(QStringLiteral("OUT %1").arg(i), 5));
        }
    });
    router_->clearAndOpen("/pos");
    router_->clearAndOpen(route);
    QQuickItem *screen = page(pageName);
    QVERIFY(screen);
    auto *list = qobject_cast<QQuickItem *>(find(screen, listName));
    QVERIFY(list);
    auto *content = list->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    // The rows arrive after the page opened: the most items the list held at any time.
    qsizetype most = content->childItems().size();
    connect(content, &QQuickItem::childrenChanged, this, [&] { most = std::max(most, content->childItems().size()); });
    QTRY_COMPARE(list->property(listName == "entriesList" ? "rows" : "count").toInt(), rows);
    settle();
    if (!reload.isEmpty()) {
        auto *controller = screen->property("controller").value<PageController *>();
        QVERIFY(controller);
        QVERIFY(QMetaObject::invokeMethod(controller, qPrintable(reload)));
        QCOMPARE(controller->status(), St::loading);
        settle();   // frames drawn while the load runs, over the rows already shown
        QTRY_VERIFY(controller->status() != St::loading);
        settle();
    }
    disconnect(content, &QQuickItem::childrenChanged, this, nullptr);
    QVERIFY2(most < 100, qPrintable(QString::number(most)));
}

// Keys typed fast into the search: the page stays on view with the field focused, and the list
// ends on the last text's rows.
void TestPages::typedSearchKeepsThePageOnView()
{
    seed();
    router_->clearAndOpen("/cashview");
    QQuickItem *box = page("cashBoxPage");
    QVERIFY(box);
    QTRY_VERIFY(item("transactionTile_4"));
    auto *controller = box->property("controller").value<PageController *>();
    QVERIFY(controller);
    QSignalSpy statuses(controller, &PageController::statusChanged);
    auto *input = item("searchField")->property("input").value<QQuickItem *>();
    input->forceActiveFocus();
    QTRY_VERIFY(input->hasActiveFocus());
    for (const char key : QByteArray("sal"))
        QTest::keyClick(window_, key);
    QTRY_COMPARE(find(box, "transactionsList")->property("count").toInt(), 1);
    QCOMPARE(find(item("transactionTile_0"), "tileDescription")->property("text").toString(), QString("SALARY"));
    QVERIFY(input->hasActiveFocus());
    QCOMPARE(statuses.size(), 0);
    QCOMPARE(controller->status(), St::success);
}

void TestPages::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

void TestPages::screens()
{
    QFETCH(QString, language);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    seed();

    for (int width : {1600, 1200}) {
        window_->resize(width, 800);
        // Through another route: a stack replaced by the same route would find the controller
        // of the page it replaces.
        router_->clearAndOpen("/pos");
        router_->clearAndOpen("/cashview");
        QQuickItem *box = page("cashBoxPage");
        QVERIFY(box);
        QTRY_COMPARE(int(box->width()), width);
        QTRY_VERIFY(item("transactionTile_4"));
        const bool compact = width <= 1500;
        QTRY_COMPARE(item("incomeCard")->property("compact").toBool(), compact);
        QCOMPARE(find(item("balanceCard"), "cardAmount")->property("text").toString(), QString(" 673.38 MAD"));
        QCOMPARE(find(item("transactionTile_4"), "tileBalance")->property("text").toString(),
                 QString("Balance: 673.38 MAD"));
        screenshot(QStringLiteral("cashbox_%1_%2").arg(width).arg(language));
    }
    window_->resize(1200, 800);
    click("newTransactionButton");
    QTRY_VERIFY(item("transactionChooser")->property("opened").toBool());
    screenshot("cashbox_chooser_" + language);
    QMetaObject::invokeMethod(item("transactionChooser"), "close");

    router_->open("/cashadd");
    QVERIFY(page("incomesPage"));
    QTRY_VERIFY(item("entryTile_2"));
    screenshot("incomes_" + language);
    router_->clearAndOpen("/cashspent");
    QVERIFY(page("expensesPage"));
    QTRY_VERIFY(item("entryTile_1"));
    screenshot("expenses_" + language);

    for (int width : {800, 500}) {
        window_->resize(width, 700);
        router_->clearAndOpen("/pos");
        router_->clearAndOpen("/cashadd");
        QVERIFY(page("incomesPage"));
        auto *incomes = qobject_cast<IncomesController *>(router_->controller("IncomesController"));
        QTRY_VERIFY(incomes->entries()->count() > 0);
        incomes->editEntryAt(0);
        QQuickItem *edit = page("editIncomePage");
        QVERIFY(edit);
        QTRY_COMPARE(int(edit->width()), width);
        QObject *form = find(edit, "editForm");
        QTRY_COMPARE(qRound(form->property("width").toReal()), width < 600 ? qRound(width * 0.9) : 600);
        screenshot(QStringLiteral("edit_%1_%2").arg(width).arg(language));
    }
    if (language == "en") {
        window_->resize(800, 700);
        click("dateField", item("editIncomePage"));
        QTRY_VERIFY(item("datePicker")->property("opened").toBool());
        screenshot("edit_datepicker_en");
    }
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
