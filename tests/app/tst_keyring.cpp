// The real credential store against a private Secret Service: a D-Bus session bus and an unlocked
// gnome-keyring started here, in a temporary home, and killed by their PIDs at the end.

#include "app/core/settingskeys.h"
#include "app/core/storageservice.h"
#include "platform/credentialstore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

using namespace tolvane;

namespace {

// A bus of our own with no service files, so nothing is activated behind our back.
QByteArray busConfig(const QString &socketPath)
{
    // The path goes into XML, so it is escaped; a temporary path containing "&" would otherwise
    // make the config malformed. The open "own" policy is what lets the keyring daemon claim its
    // name on this bus.
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(socketPath.toHtmlEscaped())
        .toUtf8();
}

// Reads a process's stdout until a line starting with `prefix` arrives.
QString waitForLine(QProcess &process, const QString &prefix, QDeadlineTimer deadline)
{
    // Lines that do not match are consumed and dropped. An empty result means that the deadline
    // passed or that the process ended, and callers treat both as a failed start.
    while (!deadline.hasExpired()) {
        // Buffered lines are drained before the state is checked, so a line printed just before
        // the process exits is still found.
        while (process.canReadLine()) {
            const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (process.state() != QProcess::Running)
            return {};
        // Waits in slices of at most 500 ms so that state and deadline are checked again: with 200
        // ms left it waits 200, with 20 s left it waits 500. Pass a finite deadline, because a
        // "forever" timer reports -1 here and the wait would then have no limit.
        process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 500)));
    }
    return {};
}

} // namespace

// Both daemons live for the whole run and are shared by the tests. env_ is the environment handed
// to every child process, and it gains the bus address only once startBus has succeeded. tmp_ is
// declared first and so destroyed last, after the processes that use files in it.
class TestKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void credentialStoreRoundTrip_data();
    void credentialStoreRoundTrip();
    void storageServiceRoundTrip();
    void unreachableServiceFailsInit();

private:
    bool startBus();
    bool startKeyring();
    bool waitForSecretService();
    void stop(QProcess &process);

    QTemporaryDir tmp_;
    QProcessEnvironment env_;
    QProcess bus_;
    QProcess keyring_;
};

// Leaves the bus address in env_, so it has to run before startKeyring and waitForSecretService,
// which copy env_ into their own processes.
bool TestKeyring::startBus()
{
    const QString config = tmp_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(tmp_.filePath(QStringLiteral("bus")))) < 0)
        return false;
    // Closing flushes the buffered config to disk before the daemon reads it.
    file.close();

    bus_.setProcessEnvironment(env_);
    // With stderr kept apart, waitForLine sees only what is printed on stdout, and the error text
    // stays available for the warning below.
    bus_.setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon our direct child, so the PID that stop() signals is the daemon's
    // own. --print-address=1 sends the address to descriptor 1, the stdout read by waitForLine.
    bus_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus_.waitForStarted(10000)) {
        qWarning() << "dbus-daemon did not start:" << bus_.errorString();
        return false;
    }
    const QString address = waitForLine(bus_, QStringLiteral("unix:"), QDeadlineTimer(20000));
    if (address.isEmpty()) {
        qWarning() << "dbus-daemon gave no address:" << bus_.readAllStandardError();
        return false;
    }
    // The printed address is used instead of one rebuilt from the socket path, since the daemon
    // adds its guid to it.
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    return true;
}

// Needs the bus address in env_. Success means that the daemon has announced itself, not yet that
// it owns its name on the bus; waitForSecretService checks that.
bool TestKeyring::startKeyring()
{
    keyring_.setProcessEnvironment(env_);
    keyring_.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                     QStringLiteral("--control-directory=") + tmp_.filePath(QStringLiteral("run/keyring"))});
    if (!keyring_.waitForStarted(10000)) {
        qWarning() << "gnome-keyring-daemon did not start:" << keyring_.errorString();
        return false;
    }
    // --unlock reads the login keyring's password from stdin; a fresh home gets a new, open keyring.
    keyring_.write("tolvane-test-keyring");
    // The password is written without a newline, and the end of input marks where it stops.
    keyring_.closeWriteChannel();
    // Only the arrival of this line counts, as the sign that the daemon is up; its value is not
    // used.
    if (waitForLine(keyring_, QStringLiteral("GNOME_KEYRING_CONTROL="), QDeadlineTimer(20000)).isEmpty()) {
        qWarning() << "gnome-keyring-daemon is not ready:" << keyring_.readAllStandardError();
        return false;
    }
    return true;
}

// Polls the bus itself with NameHasOwner, which reports whether the name is taken without trying
// to start a service for it.
bool TestKeyring::waitForSecretService()
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QProcess probe;
        probe.setProcessEnvironment(env_);
        probe.start(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets")});
        // A probe that times out, fails or answers "boolean false" is simply repeated after 100
        // ms, until 20 seconds have passed. The probe is local to the loop, so one that hangs is
        // killed before the next starts.
        if (probe.waitForFinished(5000) && probe.readAllStandardOutput().contains("boolean true"))
            return true;
        QTest::qWait(100);
    }
    return false;
}

// Builds the folders, then the environment, then starts the daemons, each step relying on the one
// before. This process takes over the bus address only at the end, when the Secret Service is
// known to be there.
void TestKeyring::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(tmp_.isValid());
    for (const char *sub : {"home/data", "home/config", "home/cache", "run"})
        QVERIFY(QDir().mkpath(tmp_.filePath(QString::fromLatin1(sub))));
    // The runtime directory must belong to its user alone (mode 0700), as the XDG specification
    // requires of XDG_RUNTIME_DIR.
    QVERIFY(QFile::setPermissions(tmp_.filePath(QStringLiteral("run")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // Starts from the system environment so that PATH and the like still work. The two removals
    // below keep the children from reaching the user's own session bus or keyring.
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("HOME"), tmp_.filePath(QStringLiteral("home")));
    env_.insert(QStringLiteral("XDG_DATA_HOME"), tmp_.filePath(QStringLiteral("home/data")));
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp_.filePath(QStringLiteral("home/config")));
    env_.insert(QStringLiteral("XDG_CACHE_HOME"), tmp_.filePath(QStringLiteral("home/cache")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp_.filePath(QStringLiteral("run")));
    env_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env_.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));

    QVERIFY2(startBus(), "could not start a private D-Bus session");
    QVERIFY2(startKeyring(), "could not start gnome-keyring-daemon");
    QVERIFY2(waitForSecretService(), "the Secret Service did not appear on the private bus");

    // This process talks to the private bus only; the desktop variables would steer the
    // credential store towards another backend.
    qputenv("DBUS_SESSION_BUS_ADDRESS", env_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).toLocal8Bit());
    for (const char *name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "DESKTOP_SESSION"})
        qunsetenv(name);
}

// Asks politely with SIGTERM and waits up to 5 seconds, then kills. A process that never started
// or has already ended is left alone, so cleanup also works after a failed start.
void TestKeyring::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    const qint64 pid = process.processId();
    // The guard matters because kill() with PID 0 would signal our whole process group, the test
    // included.
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void TestKeyring::cleanupTestCase()
{
    // The keyring is a client of the bus, so it goes first, while its connection still exists.
    stop(keyring_);
    stop(bus_);
}

void TestKeyring::credentialStoreRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ascii") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.sig");
    QTest::newRow("unicode") << QStringLiteral("clé ünïcødé 密钥");
    // An empty value has to come back as a present, empty string, distinct from the std::nullopt
    // of a missing entry.
    QTest::newRow("empty") << QString();
}

void TestKeyring::credentialStoreRoundTrip()
{
    QFETCH(QString, value);
    auto store = makeSystemCredentialStore(QStringLiteral("TolvaneKeyringTest"));
    // The row's tag makes the name, such as "entry-ascii", so rows do not share an entry.
    const QString entry = QStringLiteral("entry-") + QString::fromLatin1(QTest::currentDataTag());

    QCOMPARE(store->read(entry), std::nullopt);
    store->write(entry, QStringLiteral("first"));
    QCOMPARE(store->read(entry), QStringLiteral("first"));
    // Writing to an existing entry must replace its value; the read below would otherwise still
    // give "first".
    store->write(entry, value);
    QCOMPARE(store->read(entry), value);
    store->remove(entry);
    QCOMPARE(store->read(entry), std::nullopt);
    store->remove(entry); // a missing entry is no error
}

void TestKeyring::storageServiceRoundTrip()
{
    QTemporaryDir support;
    QVERIFY(support.isValid());
    const QString service = QStringLiteral("TolvaneStorageTest");
    {
        // The inner scope destroys both service and store, so the checks after it can rely only on
        // what reached the keyring and the support folder.
        auto credentials = makeSystemCredentialStore(service);
        StorageService storage(*credentials, support.path());
        storage.initStorage();
        QVERIFY(storage.writeValue(keys::businessName, QStringLiteral("Boutique Ünïcode 店")));
        QVERIFY(storage.writeValue(keys::lang, QString()));
        QVERIFY(storage.writeValue(keys::currency, QStringLiteral("EUR")));
        QVERIFY(storage.removeValue(keys::currency));
    }

    auto credentials = makeSystemCredentialStore(service);
    const auto salt = credentials->read(credentialEntries::deviceSalt);
    QVERIFY(salt);
    // 32 bytes in base64 fill 11 groups of 4 characters, which makes 44.
    QCOMPARE(salt->size(), 44);
    const QString entry = StorageService::secureKeyEntryName(*salt);
    const auto key = credentials->read(entry);
    QVERIFY(key);
    QCOMPARE(QByteArray::fromBase64(key->toLatin1()).size(), 32);

    StorageService storage(*credentials, support.path());
    storage.initStorage();
    // A second start must find the existing salt and key and keep them; new ones would leave the
    // box sealed under a lost key.
    QCOMPARE(credentials->read(credentialEntries::deviceSalt), salt);
    QCOMPARE(credentials->read(entry), key);
    QCOMPARE(storage.readValue(keys::businessName), QStringLiteral("Boutique Ünïcode 店"));
    // The emptied key reads as an empty string and the removed one as std::nullopt, even after
    // reopening.
    QCOMPARE(storage.readValue(keys::lang), QString());
    QCOMPARE(storage.readValue(keys::currency), std::nullopt);
}

void TestKeyring::unreachableServiceFailsInit()
{
    // This process keeps its bus connection, so the unreachable case runs in a child of its own.
    QProcessEnvironment env = env_;
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + tmp_.filePath(QStringLiteral("no-bus-here")));
    env.remove(QStringLiteral("DISPLAY"));
    // This variable has two uses: its presence sends main() into runProbe, and its value is the
    // child's support folder.
    env.insert(QStringLiteral("TOLVANE_KEYRING_PROBE"), tmp_.filePath(QStringLiteral("probe-support")));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.startsWith(QLatin1String("StorageError")), qPrintable(output));
    // A failed start must not leave a box file behind.
    QVERIFY(!QFile::exists(tmp_.filePath(QStringLiteral("probe-support/sb"))));
}

// The child of unreachableServiceFailsInit: opens the store without a reachable Secret Service.
static int runProbe(int argc, char **argv)
{
    // Exits with 0 only if initStorage throws StorageError and the service then refuses both a
    // read and a write. The parent checks the exit code and the start of the output.
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    auto credentials = makeSystemCredentialStore(QStringLiteral("TolvaneProbe"));
    StorageService storage(*credentials, qEnvironmentVariable("TOLVANE_KEYRING_PROBE"));
    try {
        storage.initStorage();
    } catch (const StorageError &e) {
        std::printf("StorageError: %s\n", e.what());
        // The condition covers the whole "||": a value that can be read, or a write that is
        // accepted, gives 1.
        return storage.readValue(keys::lang) || storage.writeValue(keys::lang, QStringLiteral("en")) ? 1 : 0;
    }
    std::printf("opened without a credential store\n");
    return 1;
}

int main(int argc, char **argv)
{
    // Checked before qExec, so the child never runs the suite and cannot start another child.
    if (qEnvironmentVariableIsSet("TOLVANE_KEYRING_PROBE"))
        return runProbe(argc, argv);
    QCoreApplication app(argc, argv);
    TestKeyring test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyring.moc"
