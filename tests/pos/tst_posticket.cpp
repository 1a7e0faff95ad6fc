// The ticket step of the point of sale in a real window over a real database file: a stored
// sale writes its ticket PNG in the tickets folder and the sheet opens on it when
// "isTicketShowing" is "true"; a ticket that cannot be made is told and the sale stays stored.
// With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) the open sheet is saved as a PNG.
#include "database/connection.h"
#include "platform/folders.h"
#include "pos/poscontroller.h"
#include "pos/posfeature.h"
#include "pos/postiming.h"
#include "tests/pos/tst_printer_fakes.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/memorysettings.h"
#include "tests/support/pagetest.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/waits.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Row value meaning the "isTicketShowing" key is left out of the settings altogether, which is a
// different case from storing "false" or an empty string.
const QString absent = QStringLiteral("<absent>");

} // namespace

// Every test function and data row gets its own PageTest and database file: init() seeds the file,
// the test calls start() with its settings, then sell(), and checks the outcome in the file, the
// tickets folder, the controller and the sheet. The raw pointers are filled by init() and start()
// for the current row, so use them only after those calls and before cleanup() drops page_.
class TestPosTicket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ticketAfterSale_data();
    void ticketAfterSale();
    void failedTicketKeepsTheSale();

private:
    void start(const QMap<QString, QString> &extraSettings);
    // Sells two units of the only product. The payment kind shows in the stored row: paid is 2 for
    // card and 1 for cash.
    void sell(bool card);
    QStringList tickets() const;
    QObject *sheet() const;
    void screenshot(const QString &name) { page_->screenshot(name, 400); }

    std::unique_ptr<PageTest> page_;
    TestFolder *folder_ = nullptr;
    QString dbPath_;
    AppDatabase *database_ = nullptr;
    MemorySettings *settings_ = nullptr;
    QQuickWindow *window_ = nullptr;
    QSignalSpy *snackbars_ = nullptr;
    PosController *pos_ = nullptr;
};

void TestPosTicket::initTestCase()
{
    PageTest::setUpApplication(PageTest::Fonts::added);
}

void TestPosTicket::init()
{
    page_ = std::make_unique<PageTest>();
    folder_ = &page_->folder();
    dbPath_ = folder_->file("shop.tolvane");
    // A local connection used only for seeding; it goes out of scope with init(), and start()
    // opens another one on the same file.
    AppDatabase seed(openFileConnection(dbPath_));
    seed.insertCategory(categorySet("NO CATEGORY"));
    seed.insertClient(clientSet("CLIENT"));
    ProductsCompanion water = productSet("WATER", 10);
    water.barcode = QString("2001");
    water.price = 3.5;
    seed.insertProduct(water);
}

void TestPosTicket::cleanup()
{
    page_.reset();
}

// Called by the tests and not by init(), because the settings differ per row and are filled in
// before the app root is built.
void TestPosTicket::start(const QMap<QString, QString> &extraSettings)
{
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"lang", "en"}, {"role_id", "1"}, {"username", "ANA"}, {"is_logged_in", "true"},
                         {"businessName", "Corner Shop"}};
    // Applied after the defaults, so a key given by the test replaces the default of the same
    // name.
    for (auto it = extraSettings.begin(); it != extraSettings.end(); ++it)
        settings_->values.insert(it.key(), it.value());
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath_)));
    page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<PrintSpooler>(std::make_unique<FakeSpooler>());

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerPosFeature});
    snackbars_ = &page_->snackbars();
    PageWindow window;
    window.material = false;
    window.mirrored = false;
    window.snackbar = PageWindow::Snackbar::none;
    QVERIFY((window_ = page_->showWindow(window)));
    page_->router().clearAndOpen("/pos");
    QTRY_VERIFY(find(window_->contentItem(), "posPage"));
    // The lookup is repeated on each try, since the controller may not be registered yet; the &&
    // keeps status() from being called while pos_ is still null.
    QTRY_VERIFY((pos_ = registry().tryFind<PosController>()) && pos_->status() == St::success);
    // sell() taps tile 0, so the grid must already hold the seeded product.
    QTRY_COMPARE(pos_->filteredProducts().size(), size_t(1));
}

// As the confirmations' "confirm" does.
void TestPosTicket::sell(bool card)
{
    pos_->tapGridTile(0);
    pos_->tapGridTile(0);
    QCOMPARE(pos_->cartUnits(), 2);
    if (card)
        pos_->confirmCardPayment();
    else
        pos_->confirmCashPayment();
    // The callers go on to read the sale straight from the database file, so it has to be written
    // before this returns.
    QVERIFY(written(*database_, *pos_));
}

QStringList TestPosTicket::tickets() const
{
    // A folder that does not exist lists as empty, so this also works when no ticket was ever
    // made.
    return QDir(folders::appDocuments("tickets")).entryList({"*.png"}, QDir::Files);
}

// Null when the page is not found or its "ticketSheet" holds no object; the tests check for that
// before they sell.
QObject *TestPosTicket::sheet() const
{
    QObject *page = find(window_->contentItem(), "posPage");
    return page ? page->property("ticketSheet").value<QObject *>() : nullptr;
}

void TestPosTicket::ticketAfterSale_data()
{
    QTest::addColumn<QString>("showing");
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("opens");
    QTest::newRow("true, cash") << "true" << false << true;
    QTest::newRow("true, card") << "true" << true << true;
    QTest::newRow("absent counts as true") << absent << false << true;
    QTest::newRow("false") << "false" << false << false;
    // The setting is matched exactly, case included: any capital letter here keeps the sheet shut.
    QTest::newRow("True is not true") << "True" << true << false;
}

void TestPosTicket::ticketAfterSale()
{
    QFETCH(QString, showing);
    QFETCH(bool, card);
    QFETCH(bool, opens);
    QMap<QString, QString> extra;
    if (showing != absent)
        extra.insert("isTicketShowing", showing);
    start(extra);
    QObject *ticketSheet = sheet();
    QVERIFY(ticketSheet);
    // A spy records only what is emitted after it is made, so it has to exist before the sale.
    QSignalSpy requested(pos_, &PosController::ticketSheetRequested);
    sell(card);

    // Stored, and the ticket written whatever the setting says.
    QCOMPARE(queryRows(dbPath_, "SELECT qty, price, paid FROM sales"),
             QStringList{QString("2|3.5|%1").arg(card ? 2 : 1)});
    QCOMPARE(tickets().size(), 1);
    // The name carries digits that differ from run to run, so the expected path is built from the
    // single file found and then compared with what the controller and the sheet report.
    const QString path = QDir(folders::appDocuments("tickets")).filePath(tickets().first());
    QVERIFY(QRegularExpression("^ticket_\\d{8}_\\d{6}\\.png$").match(tickets().first()).hasMatch());
    QCOMPARE(pos_->ticketPath(), path);
    const QImage image(path);
    QCOMPARE(image.width(), 639);
    QVERIFY(image.height() > 300);
    QVERIFY(pos_->cartEmpty());

    if (opens) {
        // The sheet opens some time after the sale, hence the polling; once it is open the request
        // has been emitted and can be counted at once.
        QTRY_VERIFY(ticketSheet->property("opened").toBool());
        QCOMPARE(requested.size(), 1);
        QCOMPARE(ticketSheet->property("shownPath").toString(), path);
        QObject *shown = find(ticketSheet->property("contentItem").value<QObject *>(), "ticketImage");
        QVERIFY(shown);
        QTRY_COMPARE(shown->property("status").toInt(), 1);   // Image.Ready
        // An Image takes its implicit size from the loaded picture, so this matches the width of
        // the PNG read above.
        QCOMPARE(shown->property("implicitWidth").toInt(), 639);
        screenshot(QStringLiteral("pos_ticket_sheet_%1").arg(card ? "card" : "cash"));
    } else {
        // The controller's step has long passed; nothing asked for the sheet.
        QTest::qWait(2 * PosTiming::ticketSheetDelayMs + 100);
        // Checked on both sides: the controller sent no request, and the sheet did not open by
        // another way.
        QCOMPARE(requested.size(), 0);
        QVERIFY(!ticketSheet->property("opened").toBool());
        QVERIFY(!ticketSheet->property("visible").toBool());
    }
    QVERIFY(snackbars_->isEmpty());
}

void TestPosTicket::failedTicketKeepsTheSale()
{
    // A logo that exists but cannot be read (a folder) makes no ticket at all.
    const QString logo = folder_->file("logo.png");
    QVERIFY(QDir().mkpath(logo));
    start({{"isTicketShowing", "true"}, {"logoPath", logo}});
    QObject *ticketSheet = sheet();
    QVERIFY(ticketSheet);
    sell(false);

    QCOMPARE(queryRows(dbPath_, "SELECT qty, price, paid FROM sales"), QStringList{"2|3.5|1"});
    // Two units at 3.5 make 7.0; the rows are compared as text, so the decimal counts.
    QCOMPARE(queryRows(dbPath_, "SELECT amount FROM incomes"), QStringList{"7.0"});
    QVERIFY(pos_->cartEmpty());
    QCOMPARE(pos_->status(), St::success);
    QVERIFY(tickets().isEmpty());
    QCOMPARE(pos_->ticketPath(), QString());
    QCOMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
    // The message has to name the logo path, so the user can tell which file stopped the ticket.
    QVERIFY(snackbars_->first().at(1).toString().contains(logo));

    // Something that must not happen cannot be polled for, so the test gives the sheet a fixed
    // time to open before checking that it stayed closed.
    QTest::qWait(700);
    QVERIFY(!ticketSheet->property("opened").toBool());
}

QTEST_MAIN(TestPosTicket)
#include "tst_posticket.moc"
