// Printing a ticket: the controller over a settings store in memory, a fake spooler and fake
// receipt printers on 127.0.0.1 that record every byte, stop reading or reset; what reaches the
// printer, what the user is told, and that nothing connects when nothing should.
#include "app/core/apptranslations.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "pos/escpos.h"
#include "pos/printercontroller.h"
#include "pos/printernetwork.h"
#include "tests/pos/tst_printer_fakes.h"
#include "tests/support/dbfixture.h"
#include "tests/support/memorysettings.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/recordingfeedback.h"
#include "tests/support/testfolder.h"

#include <QSocketNotifier>
#include <QtTest>

#include <algorithm>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A receipt printer on 127.0.0.1 with a 4 KiB receive buffer, so that what it does not read
// stays with the sender: it reads every byte until the sender closes, or resets the connection
// once it has read 100 bytes, or never reads at all.
class SocketPrinter : public QObject
{
public:
    // ResetAfter100 and Never both leave part of a large job undelivered, one with a broken
    // connection and the other with silence, so the sender's two failure reasons can be told
    // apart.
    enum class Reading { Everything, ResetAfter100, Never };

    explicit SocketPrinter(Reading reading) : reading_(reading)
    {
        listener_ = listenOnLoopback(4, 4096, port_);
        // The system picks a free port and port_ receives it. On failure the listener stays -1 and
        // port() answers 0, which the tests check before they use the printer.
        if (listener_ < 0)
            return;
        auto *accepting = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
        connect(accepting, &QSocketNotifier::activated, this, [this] { accept(); });
    }
    ~SocketPrinter() override
    {
        if (peer_ >= 0)
            ::close(peer_);
        if (listener_ >= 0)
            ::close(listener_);
    }
    quint16 port() const { return listener_ < 0 ? 0 : port_; }

    // Counted on accept, before any byte is read, so a printer that never reads still shows that
    // someone connected.
    int connections = 0;
    QByteArray received;
    bool closedBySender = false;   // the sender's end of the stream came after every byte it sent

private:
    // Runs from the event loop when a connection is waiting. A later connection closes the earlier
    // one and takes its place, so at most one peer is open, while received keeps growing across
    // connections.
    void accept()
    {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        ++connections;
        if (peer_ >= 0)
            ::close(peer_);
        peer_ = fd;
        // Without a notifier nothing drains the socket. The peer stays open until the destructor,
        // so the sender sees neither an answer nor a close.
        if (reading_ == Reading::Never)
            return;
        reader_ = new QSocketNotifier(peer_, QSocketNotifier::Read, this);
        connect(reader_, &QSocketNotifier::activated, this, [this] { read(); });
    }

    // Takes one chunk for each activation and then either waits for more or ends the connection:
    // normally at end of stream, with a reset on an error or at the byte limit.
    void read()
    {
        char chunk[4096];
        // The limit holds over several reads: if 60 bytes came first, the next read may take 40,
        // so received stops at exactly 100 and the rest is left unread.
        const qsizetype room = reading_ == Reading::ResetAfter100 ? 100 - received.size() : qsizetype(sizeof chunk);
        const ssize_t n = ::read(peer_, chunk, size_t(std::min<qsizetype>(room, sizeof chunk)));
        if (n > 0)
            received.append(chunk, n);
        // A read of zero bytes is the sender's end of stream, so received is complete from here
        // on.
        if (n == 0)
            closedBySender = true;
        // Data arrived and the limit is not reached: keep the connection and wait for the next
        // activation.
        if (n > 0 && !(reading_ == Reading::ResetAfter100 && received.size() >= 100))
            return;
        // Reached with n below zero, a read error, or with the 100 bytes taken. A zero read skips
        // this and closes in the ordinary way.
        if (n != 0) {
            // No lingering: the close resets the connection.
            const linger reset{1, 0};
            ::setsockopt(peer_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        // The notifier must stop watching before its descriptor is closed. It is deleted later
        // because this code runs inside its own activated signal.
        reader_->setEnabled(false);
        reader_->deleteLater();
        ::close(peer_);
        // Marks the descriptor as gone, so the destructor does not close a number the system may
        // have given to something else.
        peer_ = -1;
    }

    Reading reading_;
    int listener_ = -1;
    int peer_ = -1;
    quint16 port_ = 0;
    QSocketNotifier *reader_ = nullptr;
};

} // namespace

// Qt Test calls init before and cleanup after each test and each data row. A test first fills
// store_->values, limits_ or the fakes, then calls make(), which builds the controller from them
// and runs its onInit; a limit changed after that does not reach it. Results are read from three
// places: the printFinished signal, the messages in feedback_, and what the fake printer, spooler
// or share recorded.
class TestPrinter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initReadsTheSettings();
    void failedListingStillReadsAddressAndPort();
    void selectionIsStoredOrKept();
    void networkPrintArrivesByteForByte();
    void refusedConnectionIsShown();
    void connectTimeLimit();
    void sendTimeLimit();
    void printedOnlyWhenThePrinterTookEveryByte_data();
    void printedOnlyWhenThePrinterTookEveryByte();
    void sendOutlivesItsController();
    void networkErrorsInTheUserLanguage_data();
    void networkErrorsInTheUserLanguage();
    void nothingConnects_data();
    void nothingConnects();
    void badPortFailsThePrint_data();
    void badPortFailsThePrint();
    void spoolerGetsTheRawJob();
    void spoolerFailures_data();
    void spoolerFailures();
    void share_data();
    void share();
    void printerPort_data();
    void printerPort();

private:
    PrinterController &make();
    QString ticket(int width = 64, int height = 50);
    void print(const QString &path);

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<MemorySettings> store_;
    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<FakeShare> share_;
    std::unique_ptr<FakeSpooler> spooler_;
    std::unique_ptr<TestDatabase> database_;
    Registry registry_;
    Router router_{registry_};
    Notifier notifier_;
    Services services_;
    // Declared after the services, database and fakes it is built over, so it is destroyed before
    // them.
    std::unique_ptr<PrinterController> controller_;
    NetworkPrintLimits limits_;
};

// Gives every test a new empty store, an empty message list and default limits, so a short time
// limit or a broken store does not leak into the next test. No controller exists yet.
void TestPrinter::init()
{
    folder_ = std::make_unique<TestFolder>();
    store_ = std::make_unique<MemorySettings>();
    feedback_ = std::make_unique<RecordingFeedback>();
    share_ = std::make_unique<FakeShare>();
    spooler_ = std::make_unique<FakeSpooler>();
    spooler_->listing.names = {"Receipt 80", "Office"};
    limits_ = NetworkPrintLimits{};
}

void TestPrinter::cleanup()
{
    // The controller goes first because it was built over the database and the other services.
    controller_.reset();
    database_.reset();
    folder_.reset();
}

// Builds a controller as the application would, but over the fakes. A second call in one test
// destroys the first controller, so a reference from the earlier call must not be used afterwards.
PrinterController &TestPrinter::make()
{
    database_ = std::make_unique<TestDatabase>();
    // Starts from an empty set, because the entries of the previous test point at a store and
    // feedback that init has replaced.
    services_ = Services();
    services_.add<Settings>(*store_).add<Feedback>(*feedback_).add<Notifier>(notifier_);
    services_.add<AppDatabase>(database_->db()).add<Router>(router_);
    PrinterEnvironment env;
    env.share = share_.get();
    env.spooler = spooler_.get();
    env.limits = limits_;
    controller_ = std::make_unique<PrinterController>(services_, env);
    controller_->onInit();
    return *controller_;
}

// A small ticket: a black bar on white.
QString TestPrinter::ticket(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    // The name is fixed, so a second ticket in the same test overwrites the first. A failed save
    // gives an empty path.
    const QString path = folder_->file("ticket_20240305_140709.png");
    return image.save(path) ? path : QString();
}

// The spy is connected before the print starts. wait() counts signals that arrive after it begins,
// so this also requires that printFinished comes from the event loop and not from within
// printTicket. A failed check here returns to the caller, which goes on.
void TestPrinter::print(const QString &path)
{
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(path);
    QVERIFY(finished.wait(20000));
}

void TestPrinter::initReadsTheSettings()
{
    store_->values = {{"printer", "Receipt 80"}, {"printerIp", "10.0.0.9"}, {"printerPort", "9101"}};
    PrinterController &c = make();
    QCOMPARE(c.printerNames(), (QStringList{"Receipt 80", "Office"}));
    QVERIFY(c.printersLoaded());
    QCOMPARE(c.printerListError(), QString());
    QCOMPARE(c.selectedPrinter(), QString("Receipt 80"));
    // selectedPrinter is what the screen shows and printerName is what a print uses; at init both
    // come from the same stored value.
    QCOMPARE(c.printerName(), QString("Receipt 80"));
    QCOMPARE(c.printerIp(), QString("10.0.0.9"));
    QCOMPARE(c.printerPort(), QString("9101"));
    QVERIFY(c.bluetoothNames().isEmpty());
    // Reading the settings must not write any of them back.
    QVERIFY(store_->writes.isEmpty());

    // Empty store: no printer, no address, port 9100.
    store_->values.clear();
    // This replaces the controller that c refers to; from here the test uses fresh alone.
    PrinterController &fresh = make();
    QCOMPARE(fresh.selectedPrinter(), QString());
    QCOMPARE(fresh.printerIp(), QString());
    QCOMPARE(fresh.printerPort(), QString("9100"));
}

void TestPrinter::failedListingStillReadsAddressAndPort()
{
    // A listing is the names followed by an error text: here no names and a failure.
    spooler_->listing = {{}, spoolerMessages::listSize};
    store_->values = {{"printerIp", "10.0.0.9"}, {"printerPort", "9101"}, {"printer", "Gone"}};
    PrinterController &c = make();
    QVERIFY(c.printerNames().isEmpty());
    // Loaded means that the attempt has ended, with or without a result, so a screen waiting for
    // it does not wait forever.
    QVERIFY(c.printersLoaded());
    QCOMPARE(c.printerListError(), QString("Error al leer el tamaño del búfer de impresoras"));
    QCOMPARE(c.printerIp(), QString("10.0.0.9"));
    QCOMPARE(c.printerPort(), QString("9101"));
    // The stored name is kept although no listed printer matches it; a failed listing must not
    // lose the user's choice.
    QCOMPARE(c.selectedPrinter(), QString("Gone"));
}

void TestPrinter::selectionIsStoredOrKept()
{
    PrinterController &c = make();
    QSignalSpy selected(&c, &PrinterController::selectedPrinterChanged);
    c.selectWindowsPrinter("Office");
    QCOMPARE(c.selectedPrinter(), QString("Office"));
    QCOMPARE(store_->values.value("printer"), QString("Office"));
    QCOMPARE(selected.size(), 1);
    // Printing keeps the printer read at init.
    QCOMPARE(c.printerName(), QString());

    c.selectBluetoothPrinter("BT-58");
    QCOMPARE(c.selectedBluetooth(), QString("BT-58"));
    QCOMPARE(store_->values.value("bluetooth_printer"), QString("BT-58"));

    // From here each write to the store fails. The choice must fall back to the last one stored,
    // Office, and the user is told.
    store_->broken = true;
    c.selectWindowsPrinter("Receipt 80");
    QCOMPARE(c.selectedPrinter(), QString("Office"));
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|Unexpected error occurred"});
    // The store is still broken, so an attempt to write the empty value would add a second
    // message. The count staying at 1 shows that the value is ignored before any write.
    c.selectWindowsPrinter(QString());   // a drop-down change without a value
    QCOMPARE(feedback_->shown.size(), 1);
}

void TestPrinter::networkPrintArrivesByteForByte()
{
    FakePrinter printer;
    QVERIFY(printer.listen());
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(printer.port())}};
    make();
    const QString path = ticket();
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(path);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    // The fake adds a job when the connection closes, which its event handler may see after
    // printFinished, so the check retries.
    QTRY_COMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs.first(), escpos::ticketJob(QImage(path)));
    QVERIFY(feedback_->shown.isEmpty());

    // Two taps, two complete jobs, each on its own connection.
    controller_->printTicket(path);
    // The second print starts without waiting for the first, so both are under way together and
    // their bytes must not mix.
    controller_->printTicket(path);
    QTRY_COMPARE(printer.jobs.size(), 3);
    QCOMPARE(printer.connections, 3);
    QCOMPARE(printer.jobs[2], printer.jobs[0]);
}

void TestPrinter::refusedConnectionIsShown()
{
    // Borrowing a port from the system and closing its listener gives a port where a connection is
    // refused at once.
    quint16 closedPort = 0;
    {
        FakePrinter gone;
        QVERIFY(gone.listen());
        closedPort = gone.port();
    }
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(closedPort)}};
    limits_.connectMs = 2000;
    make();
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(ticket());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    const QString reason = finished.first().at(1).toString();
    QVERIFY2(reason.startsWith(QStringLiteral("127.0.0.1:%1 ").arg(closedPort)), qPrintable(reason));
    // No translator is installed, so the message shows its key. The expected form is address,
    // colon, port, space and reason.
    QCOMPARE(reason, QStringLiteral("127.0.0.1:%1 printer_connection_refused").arg(closedPort));
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|" + reason});
}

void TestPrinter::connectTimeLimit()
{
    // A queue that is full: the connection is never answered.
    StallingListener listener(0);
    QVERIFY(listener.port() != 0);
    listener.fill(4);
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(listener.port())}};
    // The limit is far below the 20 seconds the test waits, so a timeout reported in time comes
    // from the controller's limit and not from the system's own.
    limits_.connectMs = 300;
    make();
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(ticket());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toString(), QStringLiteral("127.0.0.1:%1 printer_timed_out").arg(listener.port()));
    QCOMPARE(feedback_->shown.size(), 1);
}

// Calls the send function directly, without a controller, since no ticket image would give a job
// this large. The listener's queue has room, so the connection succeeds and the second limit, 300
// ms for sending, is the one that ends it.
void TestPrinter::sendTimeLimit()
{
    // Accepted by the system, never read: the buffers fill and the rest cannot go out.
    StallingListener listener(8);
    QVERIFY(listener.port() != 0);
    // A value the callback would not give: any answer, even an empty one, ends the wait and is
    // then compared.
    QString error = "pending";
    sendToNetworkPrinter("127.0.0.1", listener.port(), QByteArray(64 << 20, '\x55'), {2000, 300},
                         [&error](const QString &e) { error = e; });
    QTRY_VERIFY_WITH_TIMEOUT(error != "pending", 20000);
    QCOMPARE(error, QStringLiteral("127.0.0.1:%1 printer_timed_out").arg(listener.port()));
}

void TestPrinter::printedOnlyWhenThePrinterTookEveryByte_data()
{
    // The enum travels as an int, which a data column takes without registering a type; the test
    // casts it back.
    QTest::addColumn<int>("reading");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("reason");   // the key of the message shown after the address
    QTest::newRow("reads every byte") << int(SocketPrinter::Reading::Everything) << true << "";
    QTest::newRow("resets after 100 bytes") << int(SocketPrinter::Reading::ResetAfter100) << false
                                            << "printer_closed_connection";
    QTest::newRow("never reads") << int(SocketPrinter::Reading::Never) << false << "printer_timed_out";
}

void TestPrinter::printedOnlyWhenThePrinterTookEveryByte()
{
    QFETCH(int, reading);
    QFETCH(bool, printed);
    QFETCH(QString, reason);
    SocketPrinter printer{SocketPrinter::Reading(reading)};
    QVERIFY(printer.port() != 0);
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(printer.port())}};
    limits_ = {2000, 2000};
    make();
    // A ticket of a few sales lines: about 70 KiB of bands, more than the printer's buffer.
    const QString path = ticket(639, 900);
    const QByteArray job = escpos::ticketJob(QImage(path));
    // Pins the size, so that a change to the ticket or its encoding cannot quietly shrink the job
    // until the buffers hide an unread remainder.
    QCOMPARE(job.size(), 73095);
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(path);
    QVERIFY(finished.wait(20000));
    // One print gives one result, even when a reset and a time limit could both report.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(printer.connections, 1);
    const QString shown = finished.first().at(1).toString();
    QCOMPARE(finished.first().at(0).toBool(), printed);
    if (printed) {
        QCOMPARE(shown, QString());
        QVERIFY(feedback_->shown.isEmpty());
        // The printer may read the end of the stream after the result is signalled; comparing the
        // bytes earlier could see a partial job.
        QTRY_VERIFY(printer.closedBySender);
        QCOMPARE(printer.received, job);
        return;
    }
    QCOMPARE(shown, QStringLiteral("127.0.0.1:%1 ").arg(printer.port()) + reason);
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|" + shown});
    // The failure is real: the printer got at most 100 bytes, or none, of the 73095.
    QVERIFY(printer.received.size() < job.size());
}

void TestPrinter::sendOutlivesItsController()
{
    // The settings page or the sheet may close while a print is on its way: the send ends
    // without its controller.
    SocketPrinter printer{SocketPrinter::Reading::Everything};
    QVERIFY(printer.port() != 0);
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(printer.port())}};
    make();
    const QString path = ticket(639, 900);
    controller_->printTicketOverNetwork(path);
    // The event loop has not run since the print began, so the controller goes while the transfer
    // is still ahead. Its signal is gone with it, and the printer's side is the one place left to
    // observe the end.
    controller_.reset();
    QTRY_VERIFY_WITH_TIMEOUT(printer.closedBySender, 20000);
    QCOMPARE(printer.received, escpos::ticketJob(QImage(path)));
    QVERIFY(feedback_->shown.isEmpty());
}

// The shown column separates two kinds of nothing: a connection kind that does not print ends in
// silence, without even printFinished, while a missing ticket file must be reported.
void TestPrinter::nothingConnects_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<bool>("shown");
    QTest::newRow("bluetooth") << "bluetooth" << false << false;
    QTest::newRow("unknown kind") << "xyz" << false << false;
    QTest::newRow("missing ticket") << "lan" << true << true;
    QTest::newRow("missing ticket, spooler") << "usb" << true << true;
}

void TestPrinter::nothingConnects()
{
    QFETCH(QString, connection);
    QFETCH(bool, missingFile);
    QFETCH(bool, shown);
    FakePrinter printer;
    QVERIFY(printer.listen());
    // Address, port and spooler printer are all valid and the fake is listening, so a print that
    // took the wrong route would be caught by one of the two checks at the end.
    store_->values = {{"printer_connection", connection}, {"printerIp", "127.0.0.1"},
                      {"printerPort", QString::number(printer.port())}, {"printer", "Receipt 80"}};
    make();
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(missingFile ? folder_->file("ticket_gone.png") : ticket());
    if (shown) {
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(feedback_->shown.size(), 1);
        QVERIFY(feedback_->shown.first().startsWith("snackbar|Error|ticket_gone.png"));
    } else {
        // Passes when no result arrives within 300 ms, so silence costs each such row that much
        // time.
        QVERIFY(!finished.wait(300));
        QVERIFY(feedback_->shown.isEmpty());
    }
    QCOMPARE(printer.connections, 0);
    QVERIFY(spooler_->jobs.isEmpty());
}

void TestPrinter::badPortFailsThePrint_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("past 65535") << "70000";
    QTest::newRow("negative") << "-1";
    QTest::newRow("blank") << " 9100";
}

void TestPrinter::badPortFailsThePrint()
{
    QFETCH(QString, port);
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"}, {"printerPort", port}};
    make();
    // The stored text is kept as it is; it is judged when a print needs it, not at init.
    QCOMPARE(controller_->printerPort(), port);
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(ticket());
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(feedback_->shown.size(), 1);
    // The message must quote the refused text, so the user can see what to correct.
    QVERIFY2(feedback_->shown.first().contains(port), qPrintable(feedback_->shown.first()));
}

void TestPrinter::spoolerGetsTheRawJob()
{
    store_->values = {{"printer", "Receipt 80"}};   // connection absent: the spooler
    make();
    const QString path = ticket();
    print(path);
    QCOMPARE(spooler_->jobs.size(), 1);
    QCOMPARE(spooler_->jobs.first().printer, QString("Receipt 80"));
    QCOMPARE(spooler_->jobs.first().documentName, QString("Ticket Document"));
    QCOMPARE(spooler_->jobs.first().data, escpos::ticketJob(QImage(path)));
    QVERIFY(feedback_->shown.isEmpty());
}

// An empty answer from the spooler means success; any other text is a failure that the user gets
// to read, including the code 1801 joined to its end.
void TestPrinter::spoolerFailures_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none chosen") << "" << "" << "snackbar|Error|select_printer";
    QTest::newRow("cannot open") << "Receipt 80" << spoolerMessages::openFailed + "1801"
                                 << QString::fromUtf8("snackbar|Error|\u26A0\uFE0F Falló al abrir la impresora: 1801");
    QTest::newRow("write failed") << "Receipt 80" << spoolerMessages::writeFailed
                                  << QString::fromUtf8("snackbar|Error|\u26A0\uFE0F WritePrinter falló.");
}

void TestPrinter::spoolerFailures()
{
    QFETCH(QString, printer);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    // For the row without a printer the key is left out of the store, as on a new installation.
    if (!printer.isEmpty())
        store_->values.insert("printer", printer);
    spooler_->answer = answer;
    make();
    print(ticket());
    QCOMPARE(feedback_->shown, QStringList{shown});
    // The fake records a job before it answers, so a count of 1 after a failure shows that the job
    // was not sent again. Without a printer the spooler is not called.
    QCOMPARE(spooler_->jobs.size(), printer.isEmpty() ? 0 : 1);
}

// What the cashier reads of a failed network print: the address as typed, the reason in the
// language of the application.
void TestPrinter::networkErrorsInTheUserLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("reading");   // -1: nothing listens at the port
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused, es") << "es" << -1 << "La impresora rechazó la conexión";
    QTest::newRow("refused, zh") << "zh" << -1 << "打印机拒绝了连接";
    QTest::newRow("reset, fr") << "fr" << int(SocketPrinter::Reading::ResetAfter100)
                               << "L'imprimante a fermé la connexion avant l'impression du ticket";
    QTest::newRow("no answer, ar") << "ar" << int(SocketPrinter::Reading::Never) << "لم تستجب الطابعة في الوقت المحدد";
    QTest::newRow("no answer, en") << "en" << int(SocketPrinter::Reading::Never) << "The printer did not answer in time";
}

void TestPrinter::networkErrorsInTheUserLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, reading);
    QFETCH(QString, reason);
    AppTranslations translations;
    // The language is set before the translator is installed and before the controller exists, so
    // each message of this test is built in that language.
    translations.setCurrentLanguage(language);
    QVERIFY(QCoreApplication::installTranslator(&translations));
    // Held outside the branch, because the printer must live until the result arrives; the refused
    // rows have none and use the port of a listener that is already closed.
    std::unique_ptr<SocketPrinter> printer;
    quint16 port = 0;
    if (reading < 0) {
        FakePrinter gone;
        QVERIFY(gone.listen());
        port = gone.port();
    } else {
        printer = std::make_unique<SocketPrinter>(SocketPrinter::Reading(reading));
        port = printer->port();
    }
    QVERIFY(port != 0);
    store_->values = {{"printer_connection", "lan"}, {"printerIp", "127.0.0.1"}, {"printerPort", QString::number(port)}};
    limits_ = {2000, 1000};
    make();
    QSignalSpy finished(controller_.get(), &PrinterController::printFinished);
    controller_->printTicket(ticket(639, 900));
    QVERIFY(finished.wait(20000));
    const QString shown = QStringLiteral("127.0.0.1:%1 ").arg(port) + reason;
    QCOMPARE(finished.first().at(1).toString(), shown);
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|" + shown});
    // Other tests compare bare keys, such as ticket_sent in the share test, so the translator must
    // not stay installed.
    QCoreApplication::removeTranslator(&translations);
}

// Only a failure speaks. After sharing or cancelling, the user already knows the outcome.
void TestPrinter::share_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("shared") << int(Share::Outcome::Shared) << QStringList{};
    QTest::newRow("cancelled") << int(Share::Outcome::Cancelled) << QStringList{};
    QTest::newRow("failed, with the reason") << int(Share::Outcome::Failed)
                                            << QStringList{"snackbar|Error|cannot write backup.tolvane: No space left on device"};
}

void TestPrinter::share()
{
    QFETCH(int, outcome);
    QFETCH(QStringList, shown);
    share_->outcome = Share::Outcome(outcome);
    make();
    const QString path = ticket();
    controller_->shareTicket(path);
    QCOMPARE(share_->shared, QStringList{path});
    QCOMPARE(share_->texts, QStringList{"ticket_sent"});
    QCOMPARE(feedback_->shown, shown);
    // An empty path must not reach the share at all: its count stays at 1 from the call before.
    controller_->shareTicket(QString());
    QCOMPARE(share_->shared.size(), 1);
}

void TestPrinter::printerPort_data()
{
    QTest::addColumn<QString>("text");
    // Zero can stand for refused because port 0 is itself refused.
    QTest::addColumn<int>("port");   // 0: refused
    QTest::newRow("9100") << "9100" << 9100;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("65535") << "65535" << 65535;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("65536") << "65536" << 0;
    // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464, a valid port of some other service;
    // the range must be checked before narrowing.
    QTest::newRow("70000 is not 4464") << "70000" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "91a0" << 0;
    QTest::newRow("sign") << "+9100" << 0;
    QTest::newRow("decimal") << "9100.0" << 0;
}

void TestPrinter::printerPort()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    const std::optional<quint16> parsed = parsePrinterPort(text);
    QCOMPARE(parsed.has_value(), port != 0);
    // A refused text leaves no value to read.
    if (parsed)
        QCOMPARE(int(*parsed), port);
}

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
