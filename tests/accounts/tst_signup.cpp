/*
 * Runs SignUpController against a service that records requests and can be scripted to answer,
 * with a test database and a rig that records messages, settings writes and routes. init() builds
 * these anew for each test, and makeController() joins them, waits for the first load and empties
 * the recordings, so that a test sees only what its own action caused. fill() then types a form
 * that is valid once a sales representative is selected. Answers arrive through the event loop, so
 * tests wait for a status or a signal before they compare the messages, the stored settings and
 * the database.
 */
#include "app/core/session.h"
#include "app/shell/startpage.h"
#include "app/core/settingskeys.h"
#include "accounts/passwordhash.h"
#include "accounts/signupcontroller.h"
#include "tests/accounts/servicefixture.h"
#include "tests/support/dbfixture.h"
#include "tests/support/waits.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;
using Answer = ConnectivityProbe::Answer;
using accountservice::AccountService;

class TestSignUp : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard paths to separate test locations, so a run does not read or
    // write the files of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void initLoadsRepsVersionAndDevice();
    void noRepresentativeBlocksTheForm();
    void repsFailure_data();
    void repsFailure();
    void signUpRegistersAndSignsIn();
    void alreadyRegisteredLeadsToLogin();
    void successWithoutTokenIsAFailureTheUserSees();
    void failureMessages_data();
    void failureMessages();
    void anotherOwnersDeviceSendsNothing();
    void ownerMaySignUpAgainOnOwnDevice();
    void fieldRules_data();
    void fieldRules();
    void privacyText();
    void statusFromResponse_data();
    void statusFromResponse();

private:
    // Each call replaces client_ and so destroys the client that an earlier controller was given;
    // do not go on using that controller afterwards.
    std::unique_ptr<SignUpController> makeController(Answer probe = Answer::Online, int timeoutMs = 5000);
    void fill(SignUpController &c);

    std::unique_ptr<ServiceFixture> fixture_;
    std::unique_ptr<ControllerRig> rig_;
    std::unique_ptr<TestDatabase> database_;
    // Owned here because the rig holds only a plain pointer to it; it has to outlive the
    // controllers that send through it.
    std::unique_ptr<ApiClient> client_;
};

void TestSignUp::init()
{
    fixture_ = std::make_unique<ServiceFixture>();
    rig_ = std::make_unique<ControllerRig>();
    database_ = std::make_unique<TestDatabase>();
}

// The controllers are locals of the test functions, so they are gone before this runs. The client
// goes first and the fixture it was made from last.
void TestSignUp::cleanup()
{
    client_.reset();
    rig_.reset();
    database_.reset();
    fixture_.reset();
}

std::unique_ptr<SignUpController> TestSignUp::makeController(Answer probe, int timeoutMs)
{
    client_ = fixture_->client(probe, timeoutMs);
    rig_->api = client_.get();
    auto controller = std::make_unique<SignUpController>(rig_->services(&database_->db()));
    controller->onInit();
    // onInit() returns before the answers are in, so both the busy flag and the loading status
    // have to clear. A timeout only warns and the test goes on, which makes the warning the first
    // thing to look for when later checks fail.
    if (!QTest::qWaitFor([&] { return !controller->busy() && controller->status() != St::loading; }, 15000))
        qWarning("the sign-up controller did not finish loading");
    // The load itself sends requests and stores the application version. Without this the tests
    // could not compare whole lists or expect empty ones. Only the list of writes is emptied; the
    // stored values stay.
    rig_->feedback.shown.clear();
    fixture_->service->clearRequests();
    rig_->settings->writes.clear();
    return controller;
}

// Leaves the sales representative alone: it comes from the load or from setSelectedRepId(). The
// password holds '+', '&' and '=' because a form body that did not escape them would turn '+' into
// a space and cut the field at '&'. The name has an accent and an apostrophe to try upper-casing
// and quoting.
void TestSignUp::fill(SignUpController &c)
{
    c.nameField()->setText("josé o'neil");
    c.companyField()->setText("Tienda Luz");
    c.phoneField()->setText("+212600000001");
    c.emailField()->setText("jose@shop.test");
    c.passwordField()->setText("s3cr+t&=");
    c.confirmPasswordField()->setText("s3cr+t&=");
}

void TestSignUp::initLoadsRepsVersionAndDevice()
{
    // Set up by hand instead of through makeController(), which would wait past the loading status
    // and clear the request and messages checked below.
    client_ = fixture_->client();
    rig_->api = client_.get();
    SignUpController controller(rig_->services(&database_->db()));
    controller.onInit();
    QCOMPARE(controller.status(), St::loading);
    QTRY_COMPARE_WITH_TIMEOUT(controller.status(), St::none, 15000);
    QCOMPARE(controller.salesReps().size(), 2);
    QCOMPARE(controller.salesReps().at(1).toMap().value("id").toString(), QString("7"));
    // The first representative is selected without any user action; the second one in the list has
    // id 7.
    QCOMPARE(controller.selectedRepId(), QString("1"));
    QCOMPARE(controller.deviceId(), QString("SHOP-PC"));
    QVERIFY2(!rig_->settings->values.contains("device_id"), "the computer's name is not stored here");
    QCOMPARE(controller.languageCode(), QString("es"));
    QCOMPARE(controller.appVersion(), QString("1.2.3"));
    QCOMPARE(rig_->settings->values.value("app_version"), QString("1.2.3"));
    QCOMPARE(rig_->settings->values.value("app_build"), QString("3"));
    QCOMPARE(fixture_->service->lastRequest("sales_rep.php")->body, QByteArray());
    QVERIFY(rig_->feedback.shown.isEmpty());
}

// With no representatives to choose from, the selection stays empty and the form is invalid even
// though fill() made every other field valid.
void TestSignUp::noRepresentativeBlocksTheForm()
{
    // Has to come before makeController(), because the list is fetched during its load.
    fixture_->service->setSalesReps({});
    auto controller = makeController();
    QVERIFY(controller->salesReps().isEmpty());
    QCOMPARE(controller->selectedRepId(), QString());
    fill(*controller);
    QVERIFY(!controller->formValid());
    QCOMPARE(controller->fieldError("sales_rep", ""), QString("Please select a sales representative"));
    controller->submitSignUp();
    // Nothing is expected to happen, so there is no status to wait for; the short wait gives a
    // request sent by mistake time to reach the service.
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestSignUp::repsFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("refused") << 200 << QByteArray(R"({"status":"error"})")
                             << "snackbar|Error|Failed to fetch sales representatives";
    QTest::newRow("server failure") << 500 << QByteArray() << "snackbar|Error|Failed to fetch sales representatives";
    // The status is right but the entries are numbers, so the failure comes while reading the list
    // and has its own message. A refusal and an HTTP 500 share the other one.
    QTest::newRow("data not objects") << 200 << QByteArray(R"({"status":"success","data":[1,2]})")
                                      << "snackbar|Error|An error occurred while fetching sales representatives.";
}

void TestSignUp::repsFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    // Scripted before onInit(), which asks for the list at once.
    fixture_->service->script("sales_rep.php", status, body);
    client_ = fixture_->client();
    rig_->api = client_.get();
    SignUpController controller(rig_->services(&database_->db()));
    controller.onInit();
    // A failed load ends in St::none just as a good one does; only the message and the empty list
    // tell them apart.
    QTRY_COMPARE_WITH_TIMEOUT(controller.status(), St::none, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{shown});
    QVERIFY(controller.salesReps().isEmpty());
}

void TestSignUp::signUpRegistersAndSignsIn()
{
    auto controller = makeController();
    fill(*controller);
    // Not the preselected 1, so the field checked below proves that the user's choice is sent.
    controller->setSelectedRepId("7");
    controller->submitSignUp();
    controller->submitSignUp();   // a second press sends nothing more
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::success, 15000);
    // The load's requests were cleared, so this one is the sign-up itself, and the second press
    // added none.
    QCOMPARE(fixture_->service->requests().size(), 1);

    const auto request = fixture_->service->lastRequest("signin.php");
    // Names and order are both compared, so adding, dropping or moving a field in the request
    // fails here.
    QCOMPARE(request->fieldNames(), QStringList({"name", "email", "password", "phone", "company", "sales_rep",
                                                 "deviceId", "lang"}));
    QCOMPARE(request->field("password"), QString("s3cr+t&="));
    QCOMPARE(request->field("phone"), QString("+212600000001"));
    QCOMPARE(request->field("sales_rep"), QString("7"));
    QCOMPARE(request->field("deviceId"), QString("SHOP-PC"));
    QCOMPARE(request->field("lang"), QString("es"));
    QVERIFY(fixture_->service->passwordMatches("jose@shop.test", "s3cr+t&="));

    // The order counts too: the two flags that mark the user as signed in and registered come
    // after the account data and the token.
    QCOMPARE(rig_->settings->writes, QStringList({"name", "email", "password", "user_id", "role_id", "status",
                                                  "jwt", "is_logged_in", "is_registered"}));
    const auto &v = rig_->settings->values;
    QCOMPARE(v.value("name"), QString("josé o'neil"));
    // Both the settings and the database row hold the hash, while the request above carried the
    // password as typed.
    QCOMPARE(v.value("password"), hashPassword("s3cr+t&="));
    QCOMPARE(v.value("role_id"), QString("1"));
    QCOMPARE(v.value("status"), QString("2"));
    QCOMPARE(v.value("user_id"), QString("1"));
    QCOMPARE(v.value("is_logged_in"), QString("true"));
    QCOMPARE(v.value("is_registered"), QString("true"));
    // The token is kept in the box only, not in the credential store: the POS opens now, and the
    // next start of the application asks for the login.
    QVERIFY(!v.value("jwt").isEmpty());
    QVERIFY(rig_->secure.writes().isEmpty());
    // Rebuilds what the next start would see. The settings say is_logged_in, but the token is read
    // from the secure store, where nothing was written, so the route is /login.
    StartupEnvironment next;
    next.settings = rig_->settings.get();
    next.readSessionToken = [this] { return rig_->secure.read(credentialEntries::jwt); };
    next.deviceId = [] { return QStringLiteral("SHOP-PC"); };
    next.now = [] { return QDateTime::currentDateTime(); };
    QCOMPARE(decideFirstRoute(next), QString("/login"));
    // The point of sale opens once the owner's permissions are read.
    QTRY_COMPARE(rig_->routes, QStringList{"/pos"});
    QVERIFY(rig_->permissions->isRead());

    const auto users = database_->db().usersByActive(true);
    QCOMPARE(users.size(), size_t(1));
    // The database keeps the name in upper case, accents included, while the settings keep it as
    // typed.
    QCOMPARE(users[0].name.value_or(""), QString("JOSÉ O'NEIL"));
    QCOMPARE(users[0].password, hashPassword("s3cr+t&="));
    QCOMPARE(users[0].status, 2);
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Success|Registration successful"});
    QCOMPARE(rig_->routes, QStringList{"/pos"});
}

void TestSignUp::alreadyRegisteredLeadsToLogin()
{
    // Same e-mail as in fill() but another name and password, so the e-mail alone is enough for
    // the service to call it registered. Nothing may be stored on this computer in that case.
    fixture_->service->addAccount("Jose", "jose@shop.test", "other");
    auto controller = makeController();
    fill(*controller);
    controller->submitSignUp();
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::alreadyRegistered, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Info|User already registered. Proceed with Login"});
    QCOMPARE(rig_->routes, QStringList{"/login"});
    QVERIFY(rig_->settings->writes.isEmpty());
    QVERIFY(database_->db().isDatabaseEmpty());
}

void TestSignUp::successWithoutTokenIsAFailureTheUserSees()
{
    // statusFromResponse() would call this reply a success, since it looks at the status text; the
    // missing jwt has to be noticed separately, before anything is stored.
    fixture_->service->script("signin.php", 200, R"({"status":"success","user_id":9})");
    auto controller = makeController();
    fill(*controller);
    controller->submitSignUp();
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::failure, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Server Error|Unexpected error occurred"});
    QVERIFY(rig_->settings->writes.isEmpty());
    QVERIFY(database_->db().isDatabaseEmpty());
    QVERIFY(rig_->routes.isEmpty());
    // The controller must be free again after the failure, or the user could not submit once more.
    QVERIFY(!controller->busy());
}

void TestSignUp::failureMessages_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<St>("expected");
    QTest::addColumn<QString>("shown");
    const QString connecting = "snackbar|Server Error|There was a problem connecting to the server. Please try again later";
    const QString unexpected = "snackbar|Server Error|Unexpected error occurred";
    // Only an answer that cannot be parsed gets the text about connecting. A missing network and a
    // 503 each have their own status but show the general text, as does a readable reply with
    // another status.
    QTest::newRow("not JSON") << int(Answer::Online) << 200 << QByteArray("oops") << St::serverException << connecting;
    QTest::newRow("no network") << int(Answer::Offline) << 200 << QByteArray("{}") << St::offlinefailure << unexpected;
    QTest::newRow("server failure") << int(Answer::Online) << 503 << QByteArray("{}") << St::serverfailure << unexpected;
    QTest::newRow("other status") << int(Answer::Online) << 200 << QByteArray(R"({"status":"error"})") << St::failure
                                  << unexpected;
}

void TestSignUp::failureMessages()
{
    QFETCH(int, probe);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(St, expected);
    QFETCH(QString, shown);
    auto failing = fixture_->client(Answer(probe));
    rig_->api = failing.get();
    // onInit() is left out on purpose: with the offline probe the load could fail too and add its
    // own message to the one compared below.
    auto second = std::make_unique<SignUpController>(rig_->services(&database_->db()));
    fixture_->service->script("signin.php", status, body);
    fill(*second);
    // No list was loaded, so nothing is preselected; without this the form would be invalid and
    // nothing would be sent.
    second->setSelectedRepId("1");
    second->submitSignUp();
    QTRY_COMPARE_WITH_TIMEOUT(second->status(), expected, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{shown});
    QVERIFY(rig_->settings->writes.isEmpty());
    QVERIFY(rig_->routes.isEmpty());
}

void TestSignUp::anotherOwnersDeviceSendsNothing()
{
    // The stored user has another e-mail than the form, which makes this computer another owner's.
    // The check reads the local database and stops before any request.
    database_->db().insertUser(userSet("OWNER", "owner@shop.test"));
    auto controller = makeController();
    fill(*controller);
    controller->submitSignUp();
    // The status ends at St::none, where it started, so it cannot be waited for; the test waits on
    // the database instead.
    answered(database_->db());
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Already registered with another account"});
    QCOMPARE(controller->status(), St::none);
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestSignUp::ownerMaySignUpAgainOnOwnDevice()
{
    // The e-mail matches the form but the name does not, so the owner is recognised by e-mail.
    // Signing up again must leave one active user, not two.
    database_->db().insertUser(userSet("JOSÉ", "jose@shop.test"));
    auto controller = makeController();
    fill(*controller);
    controller->submitSignUp();
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::success, 15000);
    QCOMPARE(database_->db().usersByActive(true).size(), size_t(1));
    QCOMPARE(rig_->settings->values.value("is_logged_in"), QString("true"));
}

void TestSignUp::fieldRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    // A phone number takes 10 to 15 characters, both ends included: 9 and 16 are refused, 10 and
    // 15 pass.
    QTest::newRow("phone of 9") << "phone" << "061234567" << false;
    QTest::newRow("phone of 10") << "phone" << "0612345678" << true;
    QTest::newRow("phone of 15") << "phone" << "061234567890123" << true;
    QTest::newRow("phone of 16") << "phone" << "0612345678901234" << false;
    QTest::newRow("company with digits") << "company" << "Shop 24" << false;
    // Accents, spaces and apostrophes are allowed in a company name; digits, as in the row above,
    // are not.
    QTest::newRow("company") << "company" << "Épicerie d'Anne" << true;
    QTest::newRow("password of 4") << "password" << "abcd" << false;
    // The confirmation is compared exactly with the password typed by fill(), so a difference in
    // case alone is a mismatch.
    QTest::newRow("confirm differs in case") << "confirm_password" << "S3CR+T&=" << false;
    QTest::newRow("confirm equal") << "confirm_password" << "s3cr+t&=" << true;
    QTest::newRow("e-mail") << "email" << "not-an-email" << false;
}

void TestSignUp::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    // The rules need no load, so onInit() is not called. The form is still filled, because the
    // confirmation is checked against the password field.
    SignUpController controller(rig_->services(&database_->db()));
    fill(controller);
    // An empty message means the value is valid.
    QCOMPARE(controller.fieldError(field, value).isEmpty(), valid);
    if (field == "confirm_password" && !valid)
        QCOMPARE(controller.fieldError(field, value), QString("Passwords do not match"));
}

void TestSignUp::privacyText()
{
    // Stored for "es" because that is the language the controller uses here, and the file it asks
    // for is named after it.
    fixture_->service->setPrivacyText("es", "Texto legal");
    auto controller = makeController();
    QSignalSpy loaded(controller.get(), &SignUpController::privacyLoaded);
    QSignalSpy failed(controller.get(), &SignUpController::privacyFailed);
    controller->loadPrivacyPolicy();
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
    QCOMPARE(loaded.first().first().toString(), QString("Texto legal"));

    // The same file now answers 404. The failure signal and the message both carry the full
    // address, so the user can see which page did not load.
    fixture_->service->script("tolvane_es.txt", 404, "missing", "text/plain");
    controller->loadPrivacyPolicy();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
    const QString address = QString("https://127.0.0.1:%1/legal/tolvane_es.txt").arg(fixture_->port);
    QCOMPARE(failed.first().first().toString(), address);
    // One message in total: the successful load before it showed none.
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|warning|" + address});
}

void TestSignUp::statusFromResponse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<St>("expected");
    QTest::newRow("success") << QByteArray(R"({"status":"success"})") << St::success;
    QTest::newRow("already registered") << QByteArray(R"({"status":"already_registered"})") << St::alreadyRegistered;
    // A token does not make up for a missing status.
    QTest::newRow("no status") << QByteArray(R"({"jwt":"x"})") << St::failure;
    // The status text is compared with its case, so "SUCCESS" counts as a failure.
    QTest::newRow("other") << QByteArray(R"({"status":"SUCCESS"})") << St::failure;
}

void TestSignUp::statusFromResponse()
{
    QFETCH(QByteArray, reply);
    QFETCH(St, expected);
    QCOMPARE(SignUpController::statusFromResponse(QJsonDocument::fromJson(reply).object()), expected);
    // The overload for a status passes it through unchanged, so a transport error is not flattened
    // into St::failure.
    QCOMPARE(SignUpController::statusFromResponse(St::serverfailure), St::serverfailure);
    // The text comes from Qt's meta-object, so renaming the enumerator fails here even where the
    // C++ code still compiles.
    QCOMPARE(QString(QMetaEnum::fromType<St>().valueToKey(int(St::alreadyRegistered))), QString("alreadyRegistered"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc code has to be included below or
// the program does not link.
QTEST_MAIN(TestSignUp)
#include "tst_signup.moc"
