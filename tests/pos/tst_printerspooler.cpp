// The print spooler against a private CUPS scheduler this test starts in a temporary folder: its
// own configuration, a local socket, and a raw queue whose device is a capture backend that
// copies each job to a file. A raw job must arrive byte for byte, under its document name. And
// against a scheduler that is not there.
#include "platform/printspooler.h"
#include "pos/escpos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tolvane;

namespace {

bool writeText(const QString &path, const QString &text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    return permissions == QFileDevice::Permissions() || file.setPermissions(permissions);
}

QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll()).trimmed();
}

// The backend: without arguments it names its scheme; with them it copies the job (the file
// argument or standard input) to the path of its device URI, and the job's title beside it.
const char *captureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Capture backend"'
  exit 0
fi
out="${DEVICE_URI#capture:}"
printf '%s' "$3" > "$out.title"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
exit 0
)";

// The lines logged while it lives.
class Log
{
public:
    Log() : previous_(qInstallMessageHandler(&Log::record)) { current_ = this; }
    ~Log()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (current_)
            current_->lines << text;
    }
    static inline Log *current_ = nullptr;
    QtMessageHandler previous_;
};

} // namespace

class TestPrinterSpooler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void noSchedulerIsNoPrinter();
    void noQueueIsSaid();
    void rawJobArrivesByteForByte();
    void unknownQueueCannotBeOpened();

private:
    bool startScheduler(QString &why);

    QTemporaryDir dir_{QDir::tempPath() + "/cupsXXXXXX"};
    QProcess cupsd_;
    QString socket_;
    QString capture_;
    QString skipReason_;
};

bool TestPrinterSpooler::startScheduler(QString &why)
{
    const QString cupsdProgram = QFileInfo::exists("/usr/sbin/cupsd") ? QStringLiteral("/usr/sbin/cupsd")
                                                                       : QStandardPaths::findExecutable("cupsd");
    const QString serverBin = run("cups-config", {"--serverbin"});
    if (cupsdProgram.isEmpty() || serverBin.isEmpty() || !QFileInfo(serverBin).isDir()) {
        why = "cupsd or cups-config is not installed";
        return false;
    }
    const QDir root(dir_.path());
    for (const char *sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "ssl", "bin", "bin/backend"})
        root.mkpath(sub);
    // The system's filters and helpers, beside a backend directory holding only the capture.
    for (const QFileInfo &entry : QDir(serverBin).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() != "backend")
            QFile::link(entry.absoluteFilePath(), root.filePath("bin/" + entry.fileName()));
    }
    // 0700: the scheduler runs it as root, so it can write into this folder.
    if (!writeText(root.filePath("bin/backend/capture"), captureBackend,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        why = "cannot write the capture backend";
        return false;
    }
    ::chmod(qPrintable(dir_.path()), 0755);

    socket_ = root.filePath("cups.sock");
    capture_ = root.filePath("capture.bin");
    const QString conf = QStringLiteral(
        "Listen %1\n"
        "LogLevel debug\n"
        "Browsing No\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(socket_);
    const QString files = QStringLiteral(
        "ServerRoot %1/conf\n"
        "RequestRoot %1/spool\n"
        "TempDir %1/spool/tmp\n"
        "CacheDir %1/cache\n"
        "StateDir %1/state\n"
        "ServerBin %1/bin\n"
        "ServerKeychain %1/ssl\n"
        "AccessLog %1/log/access_log\n"
        "ErrorLog %1/log/error_log\n"
        "PageLog %1/log/page_log\n"
        "Printcap %1/printcap\n"
        "FileDevice No\n").arg(dir_.path());
    if (!writeText(root.filePath("conf/cupsd.conf"), conf) || !writeText(root.filePath("conf/cups-files.conf"), files)) {
        why = "cannot write the configuration";
        return false;
    }

    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start(cupsdProgram, {"-f", "-c", root.filePath("conf/cupsd.conf"), "-s", root.filePath("conf/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000)) {
        why = "cupsd does not start: " + cupsd_.errorString();
        return false;
    }
    for (int i = 0; i < 100; ++i) {
        if (cupsd_.state() != QProcess::Running)
            break;
        int code = -1;
        const QString answer = run("lpstat", {"-h", socket_, "-r"}, &code);
        if (code == 0 && answer.contains("is running"))
            return true;
        QTest::qWait(100);
    }
    QFile log(root.filePath("log/error_log"));
    log.open(QIODevice::ReadOnly);
    why = "cupsd cannot run here: " + QString::fromLocal8Bit(cupsd_.readAll()).trimmed() + " "
          + QString::fromLocal8Bit(log.readAll().right(2000));
    return false;
}

void TestPrinterSpooler::initTestCase()
{
    QVERIFY(dir_.isValid());
    QString why;
    if (!startScheduler(why))
        skipReason_ = why;
}

void TestPrinterSpooler::cleanupTestCase()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
    }
}

// A machine whose scheduler is not running (or that has none): no printer, said plainly, asked
// as often as the settings page opens; no request goes out on a connection never made.
void TestPrinterSpooler::noSchedulerIsNoPrinter()
{
    const QString absent = QDir(dir_.path()).filePath("absent/cups.sock");
    auto spooler = makeCupsPrintSpooler(absent);
    Log log;
    for (int i = 0; i < 3; ++i) {
        const PrintSpooler::Listing listing = spooler->printers();
        QVERIFY(listing.names.isEmpty());
        QCOMPARE(listing.error, spoolerMessages::listSize);
        QCOMPARE(listing.detail, QString());
    }
    // 1282: the IPP status "service unavailable".
    QCOMPARE(spooler->printRaw("ticket", "Ticket Document", "\x1b\x40"), spoolerMessages::openFailed + "1282");
    QCOMPARE(log.lines, QStringList());
}

void TestPrinterSpooler::noQueueIsSaid()
{
    if (!skipReason_.isEmpty())
        QSKIP(qPrintable(skipReason_));
    auto spooler = makeCupsPrintSpooler(socket_);
    Log log;
    const PrintSpooler::Listing listing = spooler->printers();
    QVERIFY(listing.names.isEmpty());
    QCOMPARE(listing.error, spoolerMessages::listSize);
    QCOMPARE(listing.detail, QString());
    QCOMPARE(log.lines, QStringList());
}

void TestPrinterSpooler::rawJobArrivesByteForByte()
{
    if (!skipReason_.isEmpty())
        QSKIP(qPrintable(skipReason_));
    int code = -1;
    const QString added = run("lpadmin", {"-h", socket_, "-p", "ticket", "-E", "-v", "capture:" + capture_}, &code);
    QVERIFY2(code == 0, qPrintable(added));

    auto spooler = makeCupsPrintSpooler(socket_);
    const PrintSpooler::Listing listing = spooler->printers();
    QCOMPARE(listing.error, QString());
    QCOMPARE(listing.names, QStringList{"ticket"});

    // A ticket-sized job, every byte value in it.
    QImage image(639, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x * 7 + y * 13) % 3) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QByteArray job = escpos::ticketJob(image);
    QCOMPARE(spooler->printRaw("ticket", "Ticket Document", job), QString());

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(capture_), 30000);
    QFile captured(capture_);
    QVERIFY(captured.open(QIODevice::ReadOnly));
    QCOMPARE(captured.readAll(), job);
    QFile title(capture_ + ".title");
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(title.readAll()), QString("Ticket Document"));
}

void TestPrinterSpooler::unknownQueueCannotBeOpened()
{
    if (!skipReason_.isEmpty())
        QSKIP(qPrintable(skipReason_));
    auto spooler = makeCupsPrintSpooler(socket_);
    // The system's code after the fixed text: an IPP error status, in decimal.
    const QString error = spooler->printRaw("no-such-queue", "Ticket Document", "\x1b\x40");
    QVERIFY2(error.startsWith(spoolerMessages::openFailed), qPrintable(error));
    bool number = false;
    const int code = error.mid(spoolerMessages::openFailed.size()).toInt(&number);
    QVERIFY2(number && code >= 0x0400, qPrintable(error));
}

QTEST_GUILESS_MAIN(TestPrinterSpooler)
#include "tst_printerspooler.moc"
