// The printer rows' state of the settings screen against a settings store in memory: what it
// loads, what it stores and when, and what the user is told.
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "pos/printersettingscontroller.h"
#include "tests/support/dbfixture.h"
#include "tests/support/memorysettings.h"
#include "tests/support/recordingfeedback.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Drives the printer settings controller through its text fields and setters, then compares the
// store, the signals and the messages shown. Each test fills the store first, calls make(), and
// loads the settings itself, since make() does not. The connection kind is stored at once when it
// changes, while address and port wait for saveNetworkPrinter. Setting broken on the store makes
// later writes fail.
class TestPrinterSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void emptyStoreGivesDefaults();
    void filledStoreIsLoaded();
    void printerConnectionAndNetworkPrinter();
    void nothingTypedIsStoredUntilSave();
    void failedConnectionWriteKeepsTheKind();
    void failedSaveIsReported();
    void badPortIsRefused_data();
    void badPortIsRefused();

private:
    PrinterSettingsController &make();

    std::unique_ptr<MemorySettings> store_;
    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<TestDatabase> database_;
    Registry registry_;
    Router router_{registry_};
    Notifier notifier_;
    Services services_;
    std::unique_ptr<PrinterSettingsController> controller_;
};

void TestPrinterSettings::init()
{
    // There is no cleanup slot, so the controller of the previous test is still alive here. It
    // must go before the store and feedback it was built over are replaced.
    controller_.reset();
    store_ = std::make_unique<MemorySettings>();
    feedback_ = std::make_unique<RecordingFeedback>();
}

PrinterSettingsController &TestPrinterSettings::make()
{
    // The database is built once and shared by all tests, unlike the store and the feedback.
    if (!database_)
        database_ = std::make_unique<TestDatabase>();
    services_ = Services();
    services_.add<Settings>(*store_).add<Feedback>(*feedback_).add<Notifier>(notifier_);
    services_.add<AppDatabase>(database_->db()).add<Router>(router_);
    // Any controller still held is destroyed by this assignment. The new one has read nothing
    // until loadSettings or onInit is called.
    controller_ = std::make_unique<PrinterSettingsController>(services_);
    return *controller_;
}

// The address and port shown for an empty store are suggestions on the screen; the store stays
// without them until the user saves.
void TestPrinterSettings::emptyStoreGivesDefaults()
{
    PrinterSettingsController &c = make();
    c.loadSettings();
    QVERIFY(!c.printerIp()->text().isEmpty());
    QCOMPARE(c.printerIp()->text(), QString("192.168.1.100"));
    QCOMPARE(c.printerPort()->text(), QString("9100"));
    QCOMPARE(c.printerConnection(), QString("usb"));
    // Defaults are never written back.
    QVERIFY(store_->writes.isEmpty());
}

void TestPrinterSettings::filledStoreIsLoaded()
{
    store_->values = {{"printerIp", "10.0.0.9"}, {"printerPort", "9101"}, {"printer_connection", "lan"}};
    PrinterSettingsController &c = make();
    // Unlike the other tests this one goes through onInit, which must load the settings by itself.
    c.onInit();
    QCOMPARE(c.printerIp()->text(), QString("10.0.0.9"));
    QCOMPARE(c.printerPort()->text(), QString("9101"));
    QCOMPARE(c.printerConnection(), QString("lan"));
}

void TestPrinterSettings::printerConnectionAndNetworkPrinter()
{
    PrinterSettingsController &c = make();
    c.loadSettings();
    // The spies are made after loading, so they count only what the change of kind emits.
    QSignalSpy changed(&c, &PrinterSettingsController::changed);
    QSignalSpy kind(&c, &PrinterSettingsController::printerConnectionChanged);
    c.setPrinterConnection("lan");
    QCOMPARE(c.printerConnection(), QString("lan"));
    QCOMPARE(store_->values.value("printer_connection"), QString("lan"));
    QCOMPARE(changed.size(), 0);   // only the printer rows follow it
    QCOMPARE(kind.size(), 1);

    c.printerIp()->setText("10.1.1.1");
    c.printerPort()->setText("9200");
    QVERIFY(c.saveNetworkPrinter());
    QCOMPARE(store_->values.value("printerIp"), QString("10.1.1.1"));
    QCOMPARE(store_->values.value("printerPort"), QString("9200"));
    QCOMPARE(feedback_->shown, QStringList{"snackbar|printer_settings|Printer settings saved successfully"});
}

void TestPrinterSettings::nothingTypedIsStoredUntilSave()
{
    PrinterSettingsController &c = make();
    c.loadSettings();
    c.setPrinterConnection("lan");
    c.printerIp()->setText("10.1.1.1");
    c.printerPort()->setText("9200");
    c.setPrinterConnection("usb");
    // Two changes of kind give two writes of the same key. Switching the kind must not carry the
    // unsaved address and port along with it.
    QCOMPARE(store_->writes, (QStringList{"printer_connection", "printer_connection"}));
    QVERIFY(!store_->values.contains("printerIp"));
    QVERIFY(!store_->values.contains("printerPort"));
    QVERIFY(feedback_->shown.isEmpty());
}

void TestPrinterSettings::failedConnectionWriteKeepsTheKind()
{
    store_->values = {{"printer_connection", "usb"}};
    PrinterSettingsController &c = make();
    c.loadSettings();
    // Broken only after loading, so the controller starts from the stored usb and it is the write
    // that fails.
    store_->broken = true;
    QSignalSpy kind(&c, &PrinterSettingsController::printerConnectionChanged);
    c.setPrinterConnection("bluetooth");
    QCOMPARE(c.printerConnection(), QString("usb"));
    // The new kind is announced before the write is known to have failed, and the second signal
    // brings the screen back to usb.
    QCOMPARE(kind.size(), 2);   // shown, then back
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|Unexpected error occurred"});
}

void TestPrinterSettings::failedSaveIsReported()
{
    store_->values = {{"printerIp", "10.0.0.9"}, {"printerPort", "9101"}};
    PrinterSettingsController &c = make();
    c.loadSettings();
    c.printerIp()->setText("10.1.1.1");
    store_->broken = true;
    // The false result tells the caller that nothing was saved, and the old address must still be
    // in the store.
    QVERIFY(!c.saveNetworkPrinter());
    store_->broken = false;
    QCOMPARE(store_->values.value("printerIp"), QString("10.0.0.9"));
    // Never "saved" before it is.
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|Unexpected error occurred"});
}

// An empty port is refused and not replaced by 9100, and the spaces around an otherwise good
// number are not trimmed.
void TestPrinterSettings::badPortIsRefused_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("too large") << "70000";
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << " 9100 ";
}

void TestPrinterSettings::badPortIsRefused()
{
    QFETCH(QString, port);
    PrinterSettingsController &c = make();
    c.loadSettings();
    c.printerIp()->setText("10.1.1.1");
    c.printerPort()->setText(port);
    QVERIFY(!c.saveNetworkPrinter());
    // The new address is valid, yet it is not written either: the port is checked before the first
    // write, so the store cannot end up with a new address beside an old port.
    QVERIFY(store_->writes.isEmpty());
    QCOMPARE(feedback_->shown.size(), 1);
    QVERIFY(feedback_->shown.first().startsWith("snackbar|Error|"));
    // The typed text stays for the user to mend.
    QCOMPARE(c.printerPort()->text(), port);
}

// The controller is tested without its screen, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPrinterSettings)
#include "tst_printersettings.moc"
