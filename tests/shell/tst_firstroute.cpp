/*
 * Runs the startup logic against fakes: decideFirstRoute, getDeviceId and StartPageController are
 * called, and the resulting routes, settings and signals are compared. A test sets the fixture's
 * fields first, then hands env() to the code, and the lambdas in it read those fields when startup
 * calls them. init() puts a fresh Router in the registry before each test, and env() looks that
 * one up, so env() has to be called after init().
 */
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/session.h"
#include "app/shell/startpage.h"
#include "platform/computername.h"
#include "platform/credentialstore.h"
#include "tests/support/memorysettings.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace tolvane;
using tolvane::test::MemorySettings;

namespace {

// A fixed clock shared by env() and the token rows, so an expiry one second either side of it is
// exact however long the test takes.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);

// Builds a token of three parts joined by dots whose middle part is {"exp":seconds}. The last part
// is a fixed text, so the rows vary only the expiry.
QString tokenExpiring(qint64 seconds)
{
    const auto part = [](const QByteArray &json) {
        // JSON web tokens use the URL alphabet of Base64 and drop the trailing = signs.
        return QString::fromLatin1(
            json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256"})") + "." + part("{\"exp\":" + QByteArray::number(seconds) + "}")
           + ".sig";
}

// Answers getDeviceId with a map the test chooses, or throws; `fails` wins over whatever `info`
// holds.
class FixedDeviceInfo : public DeviceInfoSource
{
public:
    QVariantMap info;
    bool fails = false;
    QVariantMap deviceInfo() override
    {
        if (fails)
            throw DeviceInfoError("no platform");
        return info;
    }
};

} // namespace

class TestFirstRoute : public QObject
{
    Q_OBJECT

    MemorySettings settings;
    // No value means the credential store has no entry.
    std::optional<QString> token;
    // Makes the token read throw, which is a different case from an entry that is absent.
    bool storeFails = false;
    // Checked before databaseEmpty, so with both set the answer is the error.
    bool databaseFails = false;
    bool databaseEmpty = false;
    bool holdPermissions = false;          // the permissions' read answers when heldRead is called
    std::function<void()> heldRead;
    // E-mail, name and password hash, in that order; stays empty as long as no owner was handed
    // over for an empty database.
    QStringList populated;
    int deviceIdCalls = 0;
    QString deviceId = QStringLiteral("SHOP-PC");

    // The lambdas capture this and not copies, so a field changed after env() still counts, and
    // the environment must not outlive the test object.
    StartupEnvironment env()
    {
        StartupEnvironment e;
        e.settings = &settings;
        e.router = registry().tryFind<Router>();
        // Answers before it returns, so a test can check the outcome straight after runStartup()
        // without an event loop.
        e.checkDatabase = [this](std::optional<StartupOwner> owner, std::function<void(const DatabaseCheck &)> answer) {
            if (databaseFails)
                return answer({.error = QStringLiteral("unable to open database file")});
            // Both conditions are needed: an owner offered to a database that already has data is
            // not recorded.
            if (databaseEmpty && owner)
                populated = {owner->email, owner->name, owner->passwordHash};
            answer({.empty = databaseEmpty});
        };
        e.readPermissions = [this](std::function<void()> then) {
            // Keeping the continuation leaves startup suspended at this point until the test calls
            // heldRead.
            if (holdPermissions)
                heldRead = std::move(then);
            else
                then();
        };
        e.readSessionToken = [this]() -> std::optional<QString> {
            if (storeFails)
                throw CredentialStoreError("the secret service is not running");
            return token;
        };
        e.deviceId = [this] {
            ++deviceIdCalls;
            return deviceId;
        };
        e.now = [] { return now; };
        return e;
    }

private slots:
    // Keeps standard paths away from the user's real settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs all the tests on one object, so what one test sets would reach the next without
    // this reset.
    void init()
    {
        settings = MemorySettings();
        token.reset();
        storeFails = databaseFails = databaseEmpty = holdPermissions = false;
        heldRead = nullptr;
        populated.clear();
        deviceIdCalls = 0;
        deviceId = QStringLiteral("SHOP-PC");
        registry().clear();
        registry().put<Router>(std::make_unique<Router>(registry()));
    }

    // Runs after a failed test as well, so its Router never stays registered.
    void cleanup() { registry().clear(); }

    void decideFirstRoute_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariant>("storedToken");   // invalid: no entry
        QTest::addColumn<bool>("unreadableStore");
        QTest::addColumn<QString>("route");

        // The base for the token rows: both flags are right, so the token alone decides between
        // /login and /pos.
        const QVariantMap signedIn{{"is_registered", "true"}, {"is_logged_in", "true"}};

        QTest::newRow("not registered") << QVariantMap{{"is_logged_in", "true"}}
                                        << QVariant(tokenExpiring(now.toSecsSinceEpoch() + 3600))
                                        << false << "/signin";
        QTest::newRow("registered false") << QVariantMap{{"is_registered", "false"}} << QVariant()
                                          << false << "/signin";
        // The comparison is exact: "false" leads to /signin, while "False" passes as registered
        // and stops at /login because is_logged_in is absent.
        QTest::newRow("registered False counts as registered")
            << QVariantMap{{"is_registered", "False"}} << QVariant() << false << "/login";
        QTest::newRow("not logged in") << QVariantMap{{"is_registered", "true"}} << QVariant()
                                       << false << "/login";
        QTest::newRow("logged out")
            << QVariantMap{{"is_registered", "true"}, {"is_logged_in", "false"}}
            << QVariant(tokenExpiring(now.toSecsSinceEpoch() + 3600)) << false << "/login";
        QTest::newRow("no token") << signedIn << QVariant() << false << "/login";
        // The clock stands at 1700000000: an expiry of 1699999999 has passed.
        QTest::newRow("expired token")
            << signedIn << QVariant(tokenExpiring(now.toSecsSinceEpoch() - 1)) << false << "/login";
        // An expiry of exactly 1700000000 counts as expired too; the next row, 1700000001, is the
        // first that opens /pos.
        QTest::newRow("expiry equal to now")
            << signedIn << QVariant(tokenExpiring(now.toSecsSinceEpoch())) << false << "/login";
        QTest::newRow("valid token")
            << signedIn << QVariant(tokenExpiring(now.toSecsSinceEpoch() + 1)) << false << "/pos";
        QTest::newRow("token not three parts") << signedIn << QVariant(QString("a.b")) << false
                                               << "/login";
        // The exception from the store must end in /login and not leave decideFirstRoute.
        QTest::newRow("unreadable store") << signedIn << QVariant() << true << "/login";
    }

    void decideFirstRoute()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariant, storedToken);
        QFETCH(bool, unreadableStore);
        QFETCH(QString, route);

        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            settings.values.insert(it.key(), it.value().toString());
        // An invalid variant leaves the token without a value, as init() set it.
        if (storedToken.isValid())
            token = storedToken.toString();
        storeFails = unreadableStore;

        // The qualifier is needed: inside the class the plain name means this slot.
        QCOMPARE(tolvane::decideFirstRoute(env()), route);
    }

    // An absent, empty, "None" or platform error id is replaced by the platform's answer; other
    // stored texts stay, "none" in small letters included.
    void deviceIdReplacement_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: absent
        QTest::addColumn<QString>("platformAnswer");
        QTest::addColumn<QVariant>("expected");  // invalid: absent afterwards

        const QString error = deviceIdPlatformError;
        QTest::newRow("absent") << QVariant() << "SHOP-PC" << QVariant("SHOP-PC");
        QTest::newRow("empty") << QVariant("") << "SHOP-PC" << QVariant("SHOP-PC");
        QTest::newRow("None") << QVariant("None") << "SHOP-PC" << QVariant("SHOP-PC");
        QTest::newRow("none is kept") << QVariant("none") << "SHOP-PC" << QVariant("none");
        QTest::newRow("stored id kept") << QVariant("OLD-PC") << "SHOP-PC" << QVariant("OLD-PC");
        // The error text must not be stored as an id, so the key stays absent and a later start
        // can ask again.
        QTest::newRow("platform error not stored") << QVariant() << error << QVariant();
        QTest::newRow("stored platform error tried again")
            << QVariant(error) << "SHOP-PC" << QVariant("SHOP-PC");
    }

    void deviceIdReplacement()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, platformAnswer);
        QFETCH(QVariant, expected);
        if (stored.isValid())
            settings.values.insert("device_id", stored.toString());
        deviceId = platformAnswer;

        // The route is ignored here; the test is after what the call does to the device_id
        // setting.
        tolvane::decideFirstRoute(env());

        // Presence is compared first, so the value is only dereferenced when there is one.
        QCOMPARE(settings.readValue("device_id").has_value(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(*settings.readValue("device_id"), expected.toString());
    }

    void getDeviceId_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("id");
        QTest::newRow("computer name") << QVariantMap{{"computerName", "TILL-1"}, {"memory", 8}}
                                       << false << "TILL-1";
        // A map without computerName gives a fixed fallback text, not an empty id.
        QTest::newRow("no computer name") << QVariantMap{{"memory", 8}} << false
                                          << "Unknown Windows Device";
        // The exception thrown by the source comes back as a text in place of the name.
        QTest::newRow("platform error") << QVariantMap() << true
                                        << "Error: Failed to get platform version";
    }

    void getDeviceId()
    {
        QFETCH(QVariantMap, info);
        QFETCH(bool, fails);
        QFETCH(QString, id);
        FixedDeviceInfo source;
        source.info = info;
        source.fails = fails;
        QCOMPARE(tolvane::getDeviceId(source), id);
    }

    // The name differs from machine to machine, so only that some text comes back can be checked.
    void systemDeviceInfoNamesTheComputer()
    {
        const auto source = makeSystemDeviceInfoSource();
        QVERIFY(!tolvane::getDeviceId(*source).isEmpty());
    }

    void firstRunWithoutOwnerOpensLogin()
    {
        databaseEmpty = true;
        settings.values = {{"email", "a@b.c"}, {"name", "Ana"}};   // no password
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        StartPageController start(env());
        QSignalSpy chooser(&start, &StartPageController::languageChooserRequested);

        start.runStartup();

        QCOMPARE(router.routeNames(), QStringList{"/login"});
        QCOMPARE(settings.values.value("device_id"), "SHOP-PC");
        // No "lang" is stored either, yet the language is not asked for: an empty database without
        // a complete owner goes to /login first.
        QCOMPARE(chooser.count(), 0);
        QVERIFY(populated.isEmpty());
        QVERIFY(!start.failed());
    }

    // An empty "lang" counts as not chosen. The owner is handed over first, then the chooser is
    // asked for, and the route changes only when it closes.
    void firstRunWithOwnerFillsAndAsksLanguage()
    {
        databaseEmpty = true;
        settings.values = {{"email", "a@b.c"}, {"name", "Ana"}, {"password", "ab12"},
                           {"lang", ""}, {"is_registered", "true"}};
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        StartPageController start(env());
        QSignalSpy chooser(&start, &StartPageController::languageChooserRequested);

        start.runStartup();
        // The stored password arrives as the owner's passwordHash unchanged.
        QCOMPARE(populated, (QStringList{"a@b.c", "Ana", "ab12"}));
        QCOMPARE(chooser.count(), 1);
        QCOMPARE(router.routeNames(), QStringList{"/"});

        start.languageChooserClosed();
        // Registered but without is_logged_in, so the decision is /login.
        QCOMPARE(router.routeNames(), QStringList{"/login"});
    }

    // Closing the chooser must not replace a route that was opened while it was showing.
    void languageChangeDuringChooserTakesOver()
    {
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        StartPageController start(env());
        start.runStartup();   // no "lang": asks
        router.clearAndOpen("/settings");
        start.languageChooserClosed();
        QCOMPARE(router.routeNames(), QStringList{"/settings"});
    }

    void unreadableDatabaseShowsFailure()
    {
        databaseFails = true;
        // With a language stored, the chooser cannot be the reason the start page stays open.
        settings.values = {{"lang", "en"}};
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        StartPageController start(env());
        QSignalSpy failed(&start, &StartPageController::failedChanged);

        start.runStartup();

        QCOMPARE(failed.count(), 1);
        QVERIFY(start.failed());
        QVERIFY(start.failureText().contains("unable to open database file"));
        QCOMPARE(router.routeNames(), QStringList{"/"});
    }

    void storedSessionOpensPos()
    {
        settings.values = {{"lang", "fr"}, {"is_registered", "true"}, {"is_logged_in", "true"}};
        token = tokenExpiring(now.toSecsSinceEpoch() + 60);
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        // A second route on the stack shows that startup replaces the whole history and not just
        // the top.
        router.open("/forget");
        StartPageController start(env());

        start.runStartup();

        QCOMPARE(router.routeNames(), QStringList{"/pos"});
    }

    // The point of sale of a kept session opens once its user's permissions are in: its drawer
    // and the routes it opens are decided by them, not by what was kept before.
    void keptSessionWaitsForThePermissions()
    {
        settings.values = {{"lang", "fr"}, {"is_registered", "true"}, {"is_logged_in", "true"}};
        token = tokenExpiring(now.toSecsSinceEpoch() + 60);
        holdPermissions = true;
        Router &router = registry().find<Router>();
        router.clearAndOpen("/");
        StartPageController start(env());

        start.runStartup();
        QCOMPARE(router.routeNames(), QStringList{"/"});
        // Shows that startup really asked for the permissions and did not stop earlier.
        QVERIFY(heldRead);
        heldRead();
        QCOMPARE(router.routeNames(), QStringList{"/pos"});
    }
};

// Starts a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestFirstRoute)
#include "tst_firstroute.moc"
