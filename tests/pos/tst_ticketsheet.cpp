// The ticket sheet and the printer rows of the settings screen in a real window: a sale's ticket
// shown and printed to a fake printer on 127.0.0.1, the rows of each connection kind, the keys
// they store, the port refusal. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) the sheet and
// the rows are saved as PNGs.
#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "platform/folders.h"
#include "pos/escpos.h"
#include "pos/posfeature.h"
#include "pos/postiming.h"
#include "pos/printercontroller.h"
#include "pos/printersettingscontroller.h"
#include "pos/ticket.h"
#include "tests/pos/tst_printer_fakes.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/memorysettings.h"
#include "tests/support/pagetest.h"
#include "tests/support/quickfiledialog.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The sheet over the settings page of the route, whose printer section is under test.
const char *sectionAndSheet = R"(
    TicketSheet { id: sheet }
)";

// The figures agree with each other: 3 × 3.5 for the water plus 1 × 1.5 for the bread is the
// subtotal of 12.0, and 20 % of that is the tax of 2.4. Change a line and both amounts have to
// follow.
TicketInput sale()
{
    TicketInput in;
    in.businessName = "Corner Shop";
    in.invoice = "INV-0042";
    in.client = "1";
    in.address = "Calle Principal 123";
    in.extra = "Vat. 000 000 000 000";
    in.subtotal = 12.0;
    in.taxAmount = 2.4;
    // A fixed date and time, so the rendered ticket doesn't depend on when the test runs.
    in.saleDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    in.lines = {{"Water", 3, 3.5}, {"Bread", 1, 1.5}};
    in.currency = "Dhs";
    in.taxRate = "20";
    in.paymentType = 1;
    in.language = "en";
    return in;
}

} // namespace

// Drives the real pages in a real window, with settings, spooler and most platform services
// replaced by fakes. init() builds the whole application anew before each test; the tests then
// open the printer route, act on items by name or through the sheet's own functions, and read the
// outcome from the items, the settings map, the fake printer or the snackbar spy. Pages,
// animations and sockets work through the event loop, so most positive checks wait with QTRY_
// macros.
class TestTicketSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sheetShowsTheTicketAndPrints();
    void shareWritesTheTypedName_data();
    void shareWritesTheTypedName();
    void noSheetWithoutTicketOrSetting();
    void printerRowsPerKind();
    void settingsScreenHoldsTheSection();

private:
    QObject *item(const QString &name) { return page_->item(name); }
    // False for an item that doesn't exist as well as for a hidden one, so a check that something
    // is not visible says nothing about whether it was created.
    bool visible(const QString &name)
    {
        auto *i = qobject_cast<QQuickItem *>(item(name));
        return i && i->isVisible();
    }
    void tap(const QString &name) { page_->tap(name); }
    void choose(const QString &box, int index);
    void screenshot(const QString &name) { page_->screenshot(name, 400); }
    void openPrinterRows();

    // Owns the application under test. The raw pointers below are borrowed from it: init() sets
    // them again for each test, and they must not be used once cleanup() has reset it.
    std::unique_ptr<PageTest> page_;
    TestFolder *folder_ = nullptr;
    MemorySettings *settings_ = nullptr;
    FakeSpooler *spooler_ = nullptr;
    QQuickWindow *window_ = nullptr;
    QSignalSpy *snackbars_ = nullptr;
};

void TestTicketSheet::initTestCase()
{
    PageTest::setUpApplication();
    QCoreApplication::setApplicationVersion("1.0.0");
}

// Runs before each test function and again before each data row. The services are provided first,
// then the application root is built and the features registered on it, and the window comes last
// because it loads pages that need all of these.
void TestTicketSheet::init()
{
    page_ = std::make_unique<PageTest>();
    folder_ = &page_->folder();
    const QString dbPath = PageTest::ownerDatabase(folder_->file("shop.tolvane"));

    // No printer key is stored here, so a test that adds none sees the defaults. The "db" entry
    // names the same file that is opened as the AppDatabase below.
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"email", "owner@shop.test"}, {"lang", "en"}, {"db", dbPath}, {"role_id", "1"},
                         {"is_logged_in", "true"}};
    page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    // currentTestFunction() gives the function's name without the data tag, so both rows of the
    // share test come here. The name is a plain string: renaming the test without changing it here
    // would quietly give that test the fakes. QByteArray makes this a comparison of text, not of
    // pointers.
    if (QByteArray(QTest::currentTestFunction()) == "shareWritesTheTypedName") {
        // Qt's own dialog in the window, and the share that copies where it says.
        FileDialogs &dialogs = page_->provide<FileDialogs>(makeSystemFileDialogs());
        page_->provide<Share>(makeSystemShare(dialogs));
    } else {
        page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
        page_->provide<Share>(std::make_unique<FakeShare>());
    }
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    spooler_ = &page_->provide<PrintSpooler>(std::make_unique<FakeSpooler>());
    // The order matters to printerRowsPerKind(), which picks "Office" as index 1.
    spooler_->listing.names = {"Receipt 80", "Office"};

    page_->buildAppRoot();
    page_->registerFeatures({registerShellFeature, registerTicketPrinting});
    snackbars_ = &page_->snackbars();

    PageWindow window;
    window.width = 1000;
    window.mirrored = false;
    window.imports = {"Tolvane.Pos"};
    window.extra = sectionAndSheet;
    // The inner parentheses keep the assignment as the tested value: the pointer is stored and a
    // null window fails the setup.
    QVERIFY((window_ = page_->showWindow(window)));
}

// Takes the window, services and settings down after each test, so no stored key or open sheet
// reaches the next one.
void TestTicketSheet::cleanup()
{
    page_.reset();
}

// registry() is reached through a free function and isn't a member of page_, so it is emptied
// separately once the last page is gone.
void TestTicketSheet::cleanupTestCase()
{
    registry().clear();
}

// As the user picks an entry of a drop-down.
void TestTicketSheet::choose(const QString &box, int index)
{
    QObject *combo = item(box);
    QVERIFY2(combo, qPrintable(box));
    // Setting currentIndex from code doesn't emit activated, which a ComboBox sends only for a
    // user's choice, so the signal is raised by hand. The index is set first, so that a handler
    // reading currentIndex finds the new entry.
    combo->setProperty("currentIndex", index);
    QVERIFY(QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index)));
}

// Follows a ticket all the way: rendered to a file, shown in the sheet, sent over a socket and
// compared with the job built directly from the same file.
void TestTicketSheet::sheetShowsTheTicketAndPrints()
{
    FakePrinter printer;
    // The printer has to listen before its port can be stored in the settings below.
    QVERIFY(printer.listen());
    settings_->values.insert("printer_connection", "lan");
    settings_->values.insert("printerIp", "127.0.0.1");
    settings_->values.insert("printerPort", QString::number(printer.port()));
    registry().find<Router>().clearAndOpen("/printer");

    const TicketFile ticket = renderTicket(sale());
    QVERIFY2(ticket.error.isEmpty(), qPrintable(ticket.error));
    QObject *sheet = item("ticketSheet");
    // item() may not find the sheet, which is declared beside the page and not inside it; the
    // search then starts at the window.
    if (!sheet)
        sheet = window_->findChild<QObject *>("ticketSheet");
    QVERIFY(sheet);
    sheet->setProperty("ticketPath", ticket.path);
    QVERIFY(QMetaObject::invokeMethod(sheet, "afterPaymentConfirmed"));
    // The sheet opens after a delay and an animation, so its state is waited for and not read at
    // once.
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("shownPath").toString(), ticket.path);

    // The search starts at the sheet's contentItem, where the image and the buttons are.
    QObject *image = find(sheet->property("contentItem").value<QObject *>(), "ticketImage");
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), 1);   // Image.Ready
    // The implicit width of a loaded image is the width of the picture itself, so this checks the
    // ticket's 639 pixels whatever size the sheet draws it at.
    QCOMPARE(image->property("implicitWidth").toInt(), 639);
    screenshot("ticket_sheet");

    QObject *print = find(sheet->property("contentItem").value<QObject *>(), "printTicketButton");
    QVERIFY(print);
    QVERIFY(QMetaObject::invokeMethod(print, "clicked"));
    // The job arrives through the event loop; the long limit leaves time for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(printer.jobs.size(), 1, 20000);
    // Compares every byte, so a lost, repeated or reordered chunk would fail here.
    QCOMPARE(printer.jobs.first(), escpos::ticketJob(QImage(ticket.path)));
    // A successful print shows no message.
    QVERIFY(snackbars_->isEmpty());
    // The sheet stays open.
    QVERIFY(sheet->property("opened").toBool());
}

// The sheet's share through Qt's own dialog: the name the cashier types is the file written,
// whole, with ".png" when the name lacks it.
void TestTicketSheet::shareWritesTheTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("another name") << "sale 42.png" << "sale 42.png";
    QTest::newRow("no extension") << "sale42" << "sale42.png";
}

// Runs with Qt's own dialog and the copying share that init() provides for this function name, so
// the file is really written.
void TestTicketSheet::shareWritesTheTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    registry().find<Router>().clearAndOpen("/printer");
    const TicketFile ticket = renderTicket(sale());
    QVERIFY2(ticket.error.isEmpty(), qPrintable(ticket.error));
    QObject *sheet = window_->findChild<QObject *>("ticketSheet");
    QVERIFY(sheet);
    sheet->setProperty("ticketPath", ticket.path);
    QVariant shown;
    // Opens the sheet directly, without the delay after a payment. A QML function without a
    // declared type returns a QVariant, and Q_RETURN_ARG has to name that type.
    QVERIFY(QMetaObject::invokeMethod(sheet, "showTicketSheet", Q_RETURN_ARG(QVariant, shown)));
    QVERIFY(shown.toBool());
    QTRY_VERIFY(sheet->property("opened").toBool());

    auto *share = qobject_cast<QQuickItem *>(find(sheet->property("contentItem").value<QObject *>(), "shareTicketButton"));
    QVERIFY(share);
    clickItem(window_, share);
    QString why;
    QVERIFY2(typeFileNameAndAccept(window_, typed, &why), qPrintable(why));
    // The expected name comes from the data row: typing "sale42" must produce "sale42.png" in the
    // documents folder.
    const QString target = folders::documents() + "/" + written;
    QTRY_VERIFY(QFile::exists(target));
    QFile copy(target), original(ticket.path);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // The bytes are compared, not the decoded pictures, so saving the image again in another
    // encoding would fail even if it looked the same.
    QCOMPARE(copy.readAll(), original.readAll());
    QCOMPARE(QImage(target).width(), 639);
    QVERIFY(snackbars_->isEmpty());
    // The sheet stays open.
    QVERIFY(sheet->property("opened").toBool());
}

// Two separate reasons keep the sheet closed: the file is missing, or showing tickets is turned
// off. In the second case the file exists, so only the setting can be the cause.
void TestTicketSheet::noSheetWithoutTicketOrSetting()
{
    registry().find<Router>().clearAndOpen("/printer");
    QObject *sheet = window_->findChild<QObject *>("ticketSheet");
    QVERIFY(sheet);
    // No file at the path: nothing opens.
    sheet->setProperty("ticketPath", folder_->file("ticket_gone.png"));
    QVariant shown;
    QVERIFY(QMetaObject::invokeMethod(sheet, "showTicketSheet", Q_RETURN_ARG(QVariant, shown)));
    QCOMPARE(shown.toBool(), false);

    // The setting off: the ticket is there, the sheet stays closed.
    const TicketFile ticket = renderTicket(sale());
    sheet->setProperty("ticketPath", ticket.path);
    sheet->setProperty("ticketShowing", false);
    QVERIFY(QMetaObject::invokeMethod(sheet, "afterPaymentConfirmed"));
    // Something that must not happen can only be checked after the time in which it could have.
    // Twice the sheet's delay is waited; an immediate check would pass even if the sheet opened
    // later.
    QTest::qWait(2 * PosTiming::ticketSheetDelayMs);
    QVERIFY(!sheet->property("opened").toBool());
    // A popup is "opened" only when its enter animation has ended but "visible" from its start, so
    // this also catches a sheet that is still opening.
    QVERIFY(!sheet->property("visible").toBool());
}

// Leaves the settings page open with the printer rows unfolded. A QVERIFY that fails in here
// returns from this helper only; the calling test goes on.
void TestTicketSheet::openPrinterRows()
{
    registry().find<Router>().clearAndOpen("/printer");
    QTRY_VERIFY(item("settingsPage"));
    QTRY_VERIFY(item("printerSectionHeader"));
    // Also makes sure that the tap below unfolds the rows and doesn't fold them.
    QVERIFY(!visible("printerRows"));   // closed when the screen opens
    tap("printerSectionHeader");
    QTRY_VERIFY(visible("printerRows"));
}

// One walk through the connection kinds on a single open screen: usb, lan, bluetooth and usb
// again, which are the indexes 0, 2, 1 and 0 of the connection box. The steps build on each other,
// through the stored keys and the growing snackbar count, so they can't be reordered freely.
void TestTicketSheet::printerRowsPerKind()
{
    // Stored before the page opens, so the drop-down has a choice to restore.
    settings_->values.insert("printer", "Receipt 80");
    openPrinterRows();
    auto *rows = registry().tryFind<PrinterSettingsController>();
    QVERIFY(rows);

    // "usb": the spooler's printers, the stored one chosen.
    QCOMPARE(item("printerConnectionBox")->property("currentValue").toString(), QString("usb"));
    QTRY_VERIFY(visible("printerBox"));
    QCOMPARE(item("printerBox")->property("displayText").toString(), QString("Receipt 80"));
    QVERIFY(!visible("printerIpField") && !visible("printerPortField") && !visible("savePrinterButton"));
    QVERIFY(!visible("bluetoothBox"));
    screenshot("printer_rows_usb");
    choose("printerBox", 1);
    QCOMPARE(settings_->values.value("printer"), QString("Office"));
    QCOMPARE(item("printerBox")->property("displayText").toString(), QString("Office"));

    // "lan": address, port and save at once; nothing typed is stored before save.
    choose("printerConnectionBox", 2);
    QCOMPARE(settings_->values.value("printer_connection"), QString("lan"));
    QTRY_VERIFY(visible("printerIpField") && visible("printerPortField") && visible("savePrinterButton"));
    QVERIFY(!visible("spoolerPrinterRow"));
    // Neither key is stored at this point: the fields show defaults.
    QCOMPARE(item("printerIpField")->property("text").toString(), QString("192.168.1.100"));
    QCOMPARE(item("printerPortField")->property("text").toString(), QString("9100"));
    rows->printerIp()->setText("10.0.0.7");
    // One value is acceptable and the other is not: 70000 is above 65535, the highest TCP port.
    // The refusal must keep both out of the settings, not just the port.
    rows->printerPort()->setText("70000");
    QVERIFY(!settings_->values.contains("printerIp"));
    tap("savePrinterButton");
    // The spy is never cleared in this test, so the counts add up: 1 after the refusal, 2 after
    // the successful save.
    QCOMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->last().at(0).toString(), QString("Error"));
    QVERIFY(!settings_->values.contains("printerIp") && !settings_->values.contains("printerPort"));
    screenshot("printer_rows_lan_refused");
    // Only the port is corrected; the address typed before the refusal is still in its field and
    // is stored by this save.
    rows->printerPort()->setText("9101");
    tap("savePrinterButton");
    QCOMPARE(snackbars_->size(), 2);
    QCOMPARE(snackbars_->last().at(1).toString(), QString("Printer settings saved successfully"));
    QCOMPARE(settings_->values.value("printerIp"), QString("10.0.0.7"));
    QCOMPARE(settings_->values.value("printerPort"), QString("9101"));
    screenshot("printer_rows_lan");

    // "bluetooth": the device drop-down, empty; the rest hidden.
    choose("printerConnectionBox", 1);
    QCOMPARE(settings_->values.value("printer_connection"), QString("bluetooth"));
    QTRY_VERIFY(visible("bluetoothBox"));
    QVERIFY(!visible("printerIpField") && !visible("spoolerPrinterRow"));
    QCOMPARE(item("bluetoothBox")->property("count").toInt(), 0);
    QCOMPARE(item("bluetoothBox")->property("displayText").toString(), QString("Select Bluetooth Device"));
    screenshot("printer_rows_bluetooth");

    // No printer listed, the listing failed or not: the spinner, never the spooler's message.
    choose("printerConnectionBox", 0);
    QTRY_VERIFY(visible("printerBox"));
    QVERIFY(!visible("printerListSpinner"));
    // Two failed listings and, as the empty string, a listing that succeeded without finding a
    // printer. All three must look the same to the user.
    for (const QString &error : {spoolerMessages::listSize, spoolerMessages::listBuffer, QString()}) {
        spooler_->listing = {{}, error};
        // The message has to be announced before initPrinters() logs it. Qt Test fails a test
        // whose announced message never comes, so this also checks that the error is logged.
        if (!error.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(error));
        registry().tryFind<PrinterController>()->initPrinters();
        QTRY_VERIFY(visible("printerListSpinner"));
        QVERIFY(!visible("printerBox"));
        QVERIFY(!page_->item("printerListError"));
    }
    // The last pass of the loop left the error empty, so adding a name is enough for a good
    // listing.
    spooler_->listing.names = {"Receipt 80"};
    registry().tryFind<PrinterController>()->initPrinters();
    QTRY_VERIFY(visible("printerBox"));
    QVERIFY(!visible("printerListSpinner"));
}

// The settings screen shows the section in its slot.
void TestTicketSheet::settingsScreenHoldsTheSection()
{
    registry().find<Router>().clearAndOpen("/printer");
    QTRY_VERIFY(item("settingsPage"));
    // The whole list is compared, so a second page registered in the same slot would fail too.
    QCOMPARE(registry().find<Sections>().pages("settings.printer"),
             QStringList{"qrc:/Tolvane/Pos/PrinterSection.qml"});
    QTRY_VERIFY_WITH_TIMEOUT(item("printerSectionHeader"), 1000);
}

// The test class is declared in a .cpp, so its moc code has to be included at the end of the same
// file.
QTEST_MAIN(TestTicketSheet)
#include "tst_ticketsheet.moc"
