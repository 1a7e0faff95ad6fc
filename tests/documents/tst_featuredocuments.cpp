// The PDF actions of the screens that print, registered as the application registers them, over
// a real database file: each screen's controller writes its document into a redirected
// Documents folder, readable with pdftotext, and the stack ends on "/documents" with the kind's
// folder. Without the documents service every action is unavailable.
#include "app/core/feature.h"
#include "app/core/languagecontroller.h"
#include "app/core/themecontroller.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "cashbook/cashbookregistration.h"
#include "catalogue/catalogueregistration.h"
#include "documents/documentsregistration.h"
#include "pdf/pdfdocuments.h"
#include "pdf/pdfregistration.h"
#include "platform/folders.h"
#include "purchases/purchasesfeature.h"
#include "tests/pdf/tst_pdfdocuments_support.h"
#include "tests/support/dbfixture.h"

#include <QDir>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Records the status a controller shows each time it says it changed.
class StatusRecorder : public QObject
{
    Q_OBJECT
public:
    // The statuses in the order they were shown, without immediate repeats.
    QList<int> seen;
public slots:
    // The status is read from sender(), so this works only when called through a signal
    // connection. Repeats in a row collapse: loading, loading, success is kept as loading,
    // success.
    void record()
    {
        const int status = sender()->property("status").toInt();
        if (seen.isEmpty() || seen.last() != status)
            seen.append(status);
    }
};

// The controller is known here only as a QObject, so the signal to watch is looked up as the
// notify signal of its "status" property. That property must exist and have one. record() takes no
// arguments and so fits a notify signal with or without a parameter. It must stay declared as a
// slot, or indexOfSlot() won't find it.
void watchStatus(QObject *controller, StatusRecorder &recorder)
{
    const QMetaObject *meta = controller->metaObject();
    const QMetaProperty status = meta->property(meta->indexOfProperty("status"));
    const int slot = recorder.metaObject()->indexOfSlot("record()");
    QObject::connect(controller, status.notifySignal(), &recorder, recorder.metaObject()->method(slot));
}

} // namespace

// init() prepares a folder and a filled database, but each test calls start() itself, because the
// tests differ in whether the documents service is registered. Controllers are reached by name
// through the router and driven through properties and invokable methods, so one test body serves
// all the screens in its data table.
class TestFeatureDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenWritesItsDocument_data();
    void screenWritesItsDocument();
    void failedDocumentStaysOnTheScreen();
    void unavailableWithoutDocuments_data();
    void unavailableWithoutDocuments();

private:
    void start(bool withDocuments);
    // Sorted by name. A folder that was never created gives an empty list, so this also serves to
    // check that nothing was written.
    QStringList filesIn(const QString &kind) const
    {
        return QDir(folders::appDocuments(kind)).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<TestDatabase> database_;
    // The registry owns this object and the router below. Both pointers are set by start() and are
    // stale once cleanup() has cleared the registry.
    MemorySettings *settings_ = nullptr;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Sections> sections_;
    std::unique_ptr<QSignalSpy> snackbars_;
    Router *router_ = nullptr;
};

void TestFeatureDocuments::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The texts of the documents are checked with pdftotext. If it can't be run, the failure here
    // stops the whole test class at once, with the package to install as the message.
    QVERIFY2(QProcess::execute("pdftotext", {"-v"}) == 0, "poppler-utils");
}

void TestFeatureDocuments::init()
{
    folder_ = std::make_unique<TestFolder>();
    // Must come before any document is written, or it would land in the real Documents folder.
    folders::redirect(folder_->path());
    database_ = std::make_unique<TestDatabase>();
    AppDatabase &db = database_->db();
    const qint64 drinks = db.insertCategory(categorySet("DRINKS"));
    ProductsCompanion water = productSet("WATER BOTTLE", 12);
    // Ties the product to DRINKS, which the products list is expected to print beside it.
    water.categoryid = drinks;
    const qint64 waterId = db.insertProduct(water);
    db.insertProvider(providerSet("ACME SUPPLY"));
    // The number P-77 is searched for in two documents and also starts the file name of the
    // purchase invoice.
    db.insert(purchaseSet(waterId, 4, "P-77"));
    // This income of 100 and the outcome of 30 below make the balance document show 70.00.
    IncomesCompanion salary = incomeSet("SALARY", 100);
    salary.date = at(2025, 3, 1, 0);
    db.insertIncome(salary);
    OutcomesCompanion fuel = outcomeSet("FUEL", 30);
    fuel.date = at(2025, 3, 2, 0);
    db.insertOutcome(fuel);
}

// Builds the registry, the services and the screens on top of what init() prepared. With
// `withDocuments` false the PDF service and the documents screen are both left out, while the
// printing screens are registered as usual.
void TestFeatureDocuments::start(bool withDocuments)
{
    Registry &reg = registry();
    // put() returns the Settings interface. The cast back is valid because the object handed over
    // on this line is a MemorySettings.
    settings_ = static_cast<MemorySettings *>(&reg.put<Settings>(std::make_unique<MemorySettings>()));
    settings_->values = {{"lang", "en"}, {"businessName", "Corner Shop"}, {"currency", "MAD"}};
    router_ = &reg.put<Router>(std::make_unique<Router>(reg));
    Notifier &notifier = reg.put<Notifier>(std::make_unique<Notifier>());
    ThemeController &theme = reg.put<ThemeController>(std::make_unique<ThemeController>(settings_));
    // Needs the settings, the theme and the router, so it is created after all three.
    LanguageController &language = reg.put<LanguageController>(std::make_unique<LanguageController>(settings_, theme, *router_));
    snackbars_ = std::make_unique<QSignalSpy>(&notifier, &Notifier::shown);
    services_ = std::make_unique<Services>();
    services_->add<AppDatabase>(database_->db()).add<Settings>(*settings_).add<Router>(*router_);
    services_->add<Notifier>(notifier).add<LanguageController>(language);
    sections_ = std::make_unique<Sections>();
    // In the application's order: the PDF service and the documents first, then the screens
    // that print.
    FeatureHost host(reg, *router_, *services_, *sections_);
    if (withDocuments) {
        registerPdfDocuments(host);
        registerDocumentsFeature(host);
    }
    registerCatalogueFeature(host);
    registerPurchasesFeature(host);
    registerCashbookFeature(host);
}

// Takes things down from the users to what they use. The registry goes first, while the services,
// sections and database still exist for the controllers it lets go.
void TestFeatureDocuments::cleanup()
{
    snackbars_.reset();
    registry().clear();
    // No event loop runs at this point, so objects waiting in deleteLater() are destroyed
    // explicitly, before the database goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services_.reset();
    sections_.reset();
    database_.reset();
    // The redirection ends before the folder object is destroyed, so it never points to a folder
    // that is gone.
    folders::redirect({});
    folder_.reset();
}

// `name` is a regular expression for the whole file name: the balance row accepts
// balance_20250314_093015.pdf, and the anchors refuse anything around it. Each entry of `texts`
// must occur in the text extracted from the PDF.
void TestFeatureDocuments::screenWritesItsDocument_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("products") << "/itemviewtable" << "ProductsController" << "listPdfAvailable"
                              << "generateProductsListPdf" << "products_list" << "^products_list_\\d{8}_\\d{6}\\.pdf$"
                              << QStringList{"WATER BOTTLE", "DRINKS", "Corner Shop"};
    QTest::newRow("categories") << "/catview" << "CategoriesController" << "listPdfAvailable"
                                << "generateCategoryListPdf" << "category_list"
                                << "^category_list_\\d{8}_\\d{6}\\.pdf$" << QStringList{"DRINKS", "Corner Shop"};
    QTest::newRow("purchases") << "/purview" << "PurchasesController" << "pdfAvailable" << "exportPurchasesListPdf"
                               << "purchases_list" << "^purchases_list_\\d{8}_\\d{6}\\.pdf$"
                               << QStringList{"P-77", "ACME SUPPLY", "WATER BOTTLE"};
    // The file name starts with the purchase number here, not with the kind as in the other rows.
    QTest::newRow("purchase invoice") << "/purinvoice" << "PurchaseInvoicesController" << "pdfAvailable"
                                      << "exportPurchaseInvoicePdf" << "purchases_invoice"
                                      << "^P-77_\\d{8}_\\d{6}\\.pdf$" << QStringList{"P-77", "ACME SUPPLY", "WATER BOTTLE"};
    QTest::newRow("balance") << "/cashview" << "CashBoxController" << "balancePdfAvailable" << "generateBalancePdf"
                             << "balance" << "^balance_\\d{8}_\\d{6}\\.pdf$"
                             << QStringList{"SALARY", "100.00", "FUEL", "30.00", "70.00"};
}

void TestFeatureDocuments::screenWritesItsDocument()
{
    QFETCH(QString, route);
    QFETCH(QString, controller);
    QFETCH(QString, available);
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    start(true);
    // Puts another route at the bottom first. The depth of 1 expected at the end then shows that
    // /documents replaced the whole stack, not just the printing screen.
    router_->clearAndOpen("/pos");
    QVERIFY(router_->open(route));
    // A QPointer turns null when its object is destroyed, which the last check of this test
    // depends on.
    QPointer<QObject> screen = router_->controller(controller);
    QVERIFY(screen);
    // Loaded (the cash box keeps no load status of its own).
    QTRY_VERIFY(screen->property("status").toInt() != int(St::loading));
    QVERIFY(screen->property(qPrintable(available)).toBool());

    // Connected after the first loading has ended, so the recorder sees only the status changes
    // caused by the PDF action.
    StatusRecorder recorder;
    watchStatus(screen, recorder);
    // invokeMethod() looks for a method that fits the arguments given and returns false if there
    // is none. The invoice action takes an int, the others nothing.
    const bool invoked = kind == "purchases_invoice" ? QMetaObject::invokeMethod(screen, qPrintable(action), Q_ARG(int, 0))
                                                     : QMetaObject::invokeMethod(screen, qPrintable(action));
    QVERIFY(invoked);
    // Loading at once; the screen stays until the file is there.
    QCOMPARE(screen->property("status").toInt(), int(St::loading));
    QCOMPARE(router_->currentRoute(), route);

    // The document is written while the event loop runs, and the limit is raised to 60 seconds
    // from Qt Test's usual 5.
    QTRY_COMPARE_WITH_TIMEOUT(router_->currentRoute(), QString("/documents"), 60000);
    QCOMPARE(router_->depth(), 1);
    // The documents screen is told to open on the folder that has just received the file.
    QCOMPARE(router_->arguments(), (QVariantMap{{"folder", kind}}));
    // One loading and one success, with no error state in between.
    QCOMPARE(recorder.seen, (QList<int>{int(St::loading), int(St::success)}));
    QVERIFY(snackbars_->isEmpty());

    const QStringList files = filesIn(kind);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(name).match(files.first()).hasMatch(), qPrintable(files.first()));
    QFile file(QDir(folders::appDocuments(kind)).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = PdfFile(file.readAll()).text();
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
    // The screen left with its route.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);
}

void TestFeatureDocuments::failedDocumentStaysOnTheScreen()
{
    start(true);
    // A logo that is gone: no file, the user told, the screen back to what it showed.
    settings_->values.insert("logoPath", folder_->file("gone.png"));
    router_->clearAndOpen("/itemviewtable");
    QObject *screen = router_->controller("ProductsController");
    QVERIFY(screen);
    // Waits for success before the action starts, so that success at the end means the earlier
    // state was restored.
    QTRY_COMPARE(screen->property("status").toInt(), int(St::success));
    QVERIFY(QMetaObject::invokeMethod(screen, "generateProductsListPdf"));
    QCOMPARE(screen->property("status").toInt(), int(St::loading));
    QTRY_COMPARE_WITH_TIMEOUT(snackbars_->size(), 1, 60000);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
    // The message names the missing logo, so the user can tell which file is the cause.
    QVERIFY(snackbars_->first().at(1).toString().contains("gone.png"));
    QCOMPARE(screen->property("status").toInt(), int(St::success));
    QCOMPARE(router_->currentRoute(), QString("/itemviewtable"));
    QVERIFY(filesIn("products_list").isEmpty());
}

// The same screens and property names as in screenWritesItsDocument_data(), where these properties
// are expected to be true.
void TestFeatureDocuments::unavailableWithoutDocuments_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("available");
    QTest::newRow("products") << "/itemviewtable" << "ProductsController" << "listPdfAvailable";
    QTest::newRow("categories") << "/catview" << "CategoriesController" << "listPdfAvailable";
    QTest::newRow("purchases") << "/purview" << "PurchasesController" << "pdfAvailable";
    QTest::newRow("purchase invoices") << "/purinvoice" << "PurchaseInvoicesController" << "pdfAvailable";
    QTest::newRow("cash box") << "/cashview" << "CashBoxController" << "balancePdfAvailable";
}

void TestFeatureDocuments::unavailableWithoutDocuments()
{
    QFETCH(QString, route);
    QFETCH(QString, controller);
    QFETCH(QString, available);
    start(false);
    router_->clearAndOpen(route);
    QObject *screen = router_->controller(controller);
    QVERIFY(screen);
    // property() gives an invalid value for an unknown name, and that reads as false too. A
    // renamed property therefore has to be changed in both data tables; the table for written
    // documents is the one that notices a wrong name.
    QCOMPARE(screen->property(qPrintable(available)).toBool(), false);
}

QTEST_MAIN(TestFeatureDocuments)
#include "tst_featuredocuments.moc"
