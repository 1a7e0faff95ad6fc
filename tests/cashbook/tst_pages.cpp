// The cash-book pages in a real window over a real database file: from the cash box through
// the chooser to the incomes screen, an add through the form and the date picker, an edit and
// a save, a removal, and the messages under the fields. With TOLVANE_SCREENSHOT_DIR set (under
// xvfb-run) every screen is saved as a PNG, in English and Arabic.
#include "app/core/feature.h"
#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/shell/startup.h"
#include "cashbook/cashbookregistration.h"
#include "cashbook/cashboxcontroller.h"
#include "cashbook/cashentriescontroller.h"
#include "database/connection.h"
#include "tests/shell/memorystore.h"
#include "tests/support/dbfixture.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const char *harness = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App
ApplicationWindow {
    width: 1600
    height: 800
    visible: true
    Material.primary: "#134E34"
    Material.accent: "#134E34"
    LayoutMirroring.enabled: LanguageController.rightToLeft
    LayoutMirroring.childrenInherit: true
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        Connections {
            target: Router
            function onPushRequested(page, properties) { stack.push(page, properties, StackView.Immediate) }
            function onReplaceRequested(page, properties) { stack.replace(page, properties, StackView.Immediate) }
            function onClearRequested() { stack.clear(StackView.Immediate) }
            function onPopRequested() { stack.pop(StackView.Immediate) }
        }
    }
    Snackbar { id: snackbar }
    Connections {
        target: Notifier
        function onShown(title, message) { snackbar.show(title, message) }
    }
}
)";

// Popups and delegates hang in the item tree, not always in the object tree.
QObject *find(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (QObject *found = root->findChild<QObject *>(name))
        return found;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (QObject *found = find(child, name))
                return found;
        }
    }
    return nullptr;
}

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void addEditRemoveThroughThePages();
    void fieldMessages();
    void expensesScreenStates();
    void pdfActionAsksFirst();
    void screens_data();
    void screens();

private:
    // In the page on top of the stack (its dialogs included): pages just cleared may linger.
    QObject *item(const QString &name)
    {
        QObject *stack = find(window_->contentItem(), "stack");
        QObject *top = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
        return find(top ? top : window_->contentItem(), name);
    }
    QQuickItem *page(const QString &name);
    void click(const QString &name, QObject *within = nullptr);
    void screenshot(const QString &name);
    void seed();

    std::unique_ptr<TestFolder> folder_;
    MemoryStore *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<Services> services_;
    QQuickWindow *window_ = nullptr;
    std::unique_ptr<QSignalSpy> snackbars_;
    Router *router_ = nullptr;
};

void TestPages::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle("Material");
    QDirIterator fonts(":/assets/fonts", {"*.ttf"});
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
    QFont font("Roboto");
    font.setFamilies({"Roboto", "Cairo"});
    QGuiApplication::setFont(font);
}

void TestPages::init()
{
    folder_ = std::make_unique<TestFolder>();
    const QString path = folder_->file("shop.tolvane");
    Registry &reg = registry();
    settings_ = static_cast<MemoryStore *>(&reg.put<Settings>(std::make_unique<MemoryStore>()));
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"currency", "MAD"}, {"is_logged_in", "true"}};
    database_ = &reg.put<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(path)));

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath("qrc:/");
    buildAppRoot(reg, *engine_);
    router_ = &reg.find<Router>();
    services_ = std::make_unique<Services>();
    services_->add<Settings>(*settings_).add<AppDatabase>(*database_).add<Notifier>(reg.find<Notifier>());
    services_->add<Router>(*router_);
    {
        FeatureHost host(reg, *router_, *services_, reg.find<Sections>());
        registerShellFeature(host);
        registerCashbookFeature(host);
    }
    snackbars_ = std::make_unique<QSignalSpy>(&reg.find<Notifier>(), &Notifier::shown);

    engine_->loadData(harness);
    QVERIFY(!engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow *>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestPages::cleanup()
{
    snackbars_.reset();
    engine_.reset();
    registry().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services_.reset();
    folder_.reset();
}

void TestPages::cleanupTestCase()
{
    registry().clear();
}

// The page on top of the stack; pages just cleared may linger until they are deleted.
QQuickItem *TestPages::page(const QString &name)
{
    QObject *stack = find(window_->contentItem(), "stack");
    QQuickItem *found = nullptr;
    [&] {
        QTRY_VERIFY((found = stack->property("currentItem").value<QQuickItem *>())
                    && found->objectName() == name && found->isVisible());
    }();
    return found && found->objectName() == name ? found : nullptr;
}

void TestPages::click(const QString &name, QObject *within)
{
    auto *target = qobject_cast<QQuickItem *>(find(within ? within : window_->contentItem(), name));
    QVERIFY2(target, qPrintable(name));
    QTRY_VERIFY2(target->isVisible() && target->isEnabled(), qPrintable(name));
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre);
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

void TestPages::screenshot(const QString &name)
{
    if (QGuiApplication::platformName() == "offscreen")
        return;
    const QString dir = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(250);
    const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
    QVERIFY(window_->grabWindow().save(path));
    qInfo().noquote() << "screenshot:" << path;
}

void TestPages::addEditRemoveThroughThePages()
{
    database_->insertIncome(incomeSet("SALARY", 100));
    router_->clearAndOpen("/cashview");
    QVERIFY(page("cashBoxPage"));
    QCOMPARE(item("pageTitle")->property("text").toString(), QString("Register :   Balance"));
    QCOMPARE(find(item("incomeCard"), "cardAmount")->property("text").toString(), QString(" 100.00 MAD"));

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
    QCOMPARE(database_->activeIncomes().size(), size_t(2));
    QTRY_VERIFY(item("entryTile_0"));
    QCOMPARE(find(item("entryTile_0"), "tileDescription")->property("text").toString(), QString("TIPS"));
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
    QCOMPARE(find(item("entryTile_0"), "tileDescription")->property("text").toString(), QString("TIPS FOR MARCH"));
    QVERIFY(!item("backButton")->property("visible").toBool());

    // Remove: gone from the list and the table.
    click("removeButton", item("entryTile_0"));
    QTRY_COMPARE(database_->activeIncomes().size(), size_t(1));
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
    QCOMPARE(message("amountField"), QString("number_error"));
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
    QCOMPARE(status->property("animationName").toString(), QString("nodata"));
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

void TestPages::pdfActionAsksFirst()
{
    database_->insertIncome(incomeSet("SALARY", 100));
    int calls = 0;
    CashBoxController::setBalancePdfGenerator([&](CashBoxController &) { ++calls; });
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
    QCOMPARE(calls, 1);
    CashBoxController::setBalancePdfGenerator({});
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
        qobject_cast<IncomesController *>(router_->controller("IncomesController"))->editEntryAt(0);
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
