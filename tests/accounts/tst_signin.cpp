/*
 * Checks what a sign-in sends and leaves behind, working the login controller directly without a
 * window. init() gives each test and data row a new service with one known account, a new rig and
 * a new database. A test first sets up its stored values, rows or failures, then calls
 * makeController() and submit(), in that order, because the controller reads stored values as it
 * starts. Answers arrive through the event loop, so results are polled and then compared with the
 * request, settings, credential store, user rows, messages and routes.
 */
#include "accounts/logincontroller.h"
#include "accounts/passwordhash.h"
#include "tests/accounts/servicefixture.h"
#include "tests/support/dbfixture.h"
#include "tests/support/waits.h"

#include <QStandardPaths>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;
using Answer = ConnectivityProbe::Answer;
using accountservice::AccountService;

namespace {
const QString ownerEmail = QStringLiteral("owner@shop.test");
// Holds the characters that form encoding gives a meaning to. Sent unescaped, it would be read as
// the password "pa ss" plus a second field "word" with the value "1".
const QString ownerPassword = QStringLiteral("pa+ss&word=1");
} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT

private slots:
    // Points the standard paths at test folders, so a run does not touch the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void firstSignInCreatesOwnerAndSession();
    void laterSignInRefreshesOwnerHash();
    void anotherOwnersDeviceSendsNothing_data();
    void anotherOwnersDeviceSendsNothing();
    void refusalShowsServiceMessage_data();
    void refusalShowsServiceMessage();
    void failuresOpenNoSession_data();
    void failuresOpenNoSession();
    void failedWriteLeavesNoOpenSession_data();
    void failedWriteLeavesNoOpenSession();
    void unreachableCredentialStoreLeavesNoOpenSession();
    void doublePressSendsOneRequest();
    void invalidFormSendsNothing();
    void storedEmailPrefillsField();

private:
    // The defaults suit a service that answers. Tests of a lost connection or a silent service
    // pass their own probe answer and a shorter time limit.
    std::unique_ptr<LoginController> makeController(Answer probe = Answer::Online, int timeoutMs = 5000);
    void submit(LoginController &controller, const QString &email, const QString &password);
    // A missing key counts as closed, so this holds both when the flag was never written and when
    // it was taken back.
    bool sessionOpen() const { return rig_->settings->values.value("is_logged_in") == "true"; }

    std::unique_ptr<ServiceFixture> fixture_;
    std::unique_ptr<ControllerRig> rig_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ApiClient> client_;
};

void TestSignIn::init()
{
    fixture_ = std::make_unique<ServiceFixture>();
    fixture_->service->addAccount("Ana Núñez", ownerEmail, ownerPassword);
    rig_ = std::make_unique<ControllerRig>();
    database_ = std::make_unique<TestDatabase>();
}

void TestSignIn::cleanup()
{
    // Controllers are local to the test functions and already gone by now, so nothing uses these
    // objects while they are reset.
    client_.reset();
    rig_.reset();
    database_.reset();
    fixture_.reset();
}

std::unique_ptr<LoginController> TestSignIn::makeController(Answer probe, int timeoutMs)
{
    // The client is made here and not in init() because probe and time limit differ between tests.
    // It must be in rig_->api before services() is called. A second call in one test destroys the
    // earlier client, so the earlier controller must be gone first.
    client_ = fixture_->client(probe, timeoutMs);
    rig_->api = client_.get();
    auto controller = std::make_unique<LoginController>(rig_->services(&database_->db()));
    // No router is involved here, so the start-up step that fills the e-mail field is called by
    // hand.
    controller->onInit();
    return controller;
}

void TestSignIn::submit(LoginController &controller, const QString &email, const QString &password)
{
    // Fills the fields as typing would, then submits. It returns before the service has answered,
    // so callers have to wait for the status they expect.
    controller.emailField()->setText(email);
    controller.passwordField()->setText(password);
    controller.submitLogin();
}

void TestSignIn::firstSignInCreatesOwnerAndSession()
{
    rig_->settings->values.insert("device_id", "SHOP-PC");
    auto controller = makeController();
    submit(*controller, ownerEmail, ownerPassword);
    // The status changes within submitLogin() itself, before any answer.
    // doublePressSendsOneRequest() relies on this early change.
    QCOMPARE(controller->status(), St::loading);
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::success, 15000);
    // The point of sale opens once the owner's permissions are read.
    QTRY_COMPARE(rig_->routes, QStringList{"/pos"});
    QVERIFY(rig_->permissions->isRead());

    const auto request = fixture_->service->lastRequest("login.php");
    // Names and order are compared exactly, so an extra field in the request fails the test.
    QCOMPARE(request->fieldNames(), QStringList({"email", "password", "device_id"}));
    QCOMPARE(request->field("password"), ownerPassword);
    QCOMPARE(request->field("device_id"), QString("SHOP-PC"));

    // The order is part of the check. is_logged_in is written before jwt and password, so a
    // failure in either of those has to undo a flag that is already set.
    const QStringList sessionOrder{"email", "user_id", "role_id", "name", "is_logged_in",
                                   "is_registered", "jwt", "password"};
    QCOMPARE(rig_->settings->writes, sessionOrder);
    const auto &v = rig_->settings->values;
    QCOMPARE(v.value("email"), ownerEmail);
    QCOMPARE(v.value("user_id"), QString("1"));
    QCOMPARE(v.value("role_id"), QString("1"));
    QCOMPARE(v.value("name"), QString("Ana Núñez"));
    QCOMPARE(v.value("is_registered"), QString("true"));
    QCOMPARE(v.value("password"), hashPassword(ownerPassword));
    QCOMPARE(rig_->secure.writes(), QStringList{"jwt"});
    QCOMPARE(rig_->secure.entries().value("jwt"), v.value("jwt"));
    // A JWT is three parts joined by dots, hence two dots.
    QCOMPARE(v.value("jwt").count('.'), 2);

    const auto users = database_->db().usersByActive(true);
    // QCOMPARE needs the same type on both sides, and size() is a size_t here.
    QCOMPARE(users.size(), size_t(1));
    QCOMPARE(users[0].email.value_or(""), ownerEmail);
    QCOMPARE(users[0].name.value_or(""), QString("ANA NÚÑEZ"));
    QCOMPARE(users[0].password, hashPassword(ownerPassword));
    QCOMPARE(users[0].status, 2);
    const auto permissions = database_->db().permissionsOfUser(users[0].id);
    QCOMPARE(permissions.size(), size_t(1));
    // The owner gets one permission row that covers all screens, not one row for each.
    QCOMPARE(permissions[0].screen, QString("all"));

    QVERIFY(rig_->feedback.shown.contains("snackbar|Success|Login successful"));
    QVERIFY(rig_->feedback.styles.contains("2000|top|#C8E6C9"));          // green, 2 s, at the top
    QCOMPARE(rig_->routes, QStringList{"/pos"});
    // No secret on the screen.
    for (const QString &line : rig_->feedback.shown) {
        QVERIFY(!line.contains(ownerPassword));
        QVERIFY(!line.contains(v.value("jwt")));
    }
}

void TestSignIn::laterSignInRefreshesOwnerHash()
{
    // Two users with known hashes: the sign-in must replace the owner's, leave the clerk's as it
    // is and add no row, so the count stays at 2.
    database_->db().insertUser(userSet("OWNER", ownerEmail, hashPassword("old password")));
    database_->db().insertUser(userSet("CLERK", "clerk@shop.test", hashPassword("x")));
    auto controller = makeController();
    submit(*controller, ownerEmail, ownerPassword);
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::success, 15000);
    const auto owner = database_->db().findUserByEmail(ownerEmail);
    QCOMPARE(owner->password, hashPassword(ownerPassword));
    QCOMPARE(database_->db().findUserByEmail("clerk@shop.test")->password, hashPassword("x"));
    QCOMPARE(database_->db().usersByActive(true).size(), size_t(2));
    QVERIFY(sessionOpen());
}

void TestSignIn::anotherOwnersDeviceSendsNothing_data()
{
    QTest::addColumn<QString>("typed");
    // The typed address has to equal the stored one exactly. The second row differs only in a
    // capital O, and the third begins with the whole stored address, which a comparison of
    // beginnings would accept.
    QTest::newRow("another e-mail") << "someone@else.test";
    QTest::newRow("other capitals") << "Owner@shop.test";
    QTest::newRow("longer domain") << ownerEmail + ".ma";
}

void TestSignIn::anotherOwnersDeviceSendsNothing()
{
    QFETCH(QString, typed);
    database_->db().insertUser(userSet("OWNER", ownerEmail));
    auto controller = makeController();
    submit(*controller, typed, ownerPassword);
    answered(database_->db());
    // The attempt ends back at none and not at failure, since it was turned down on the device
    // before any request.
    QCOMPARE(controller->status(), St::none);
    QCOMPARE(rig_->feedback.shown.size(), 1);
    QVERIFY(rig_->feedback.shown.first().startsWith("snackbar|Access Denied|The email you entered does not match"));
    QCOMPARE(rig_->feedback.styles, QStringList{"6000|bottom|#FFCDD2"});   // red, 6 s
    // Gives a request sent by mistake time to reach the service before the list is checked.
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
    QVERIFY(rig_->settings->writes.isEmpty());
}

void TestSignIn::refusalShowsServiceMessage_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    // An empty value leaves the answer to the service's own account check. Only the last row
    // replaces the reply, with one that has no message, to reach the "Unknown error" text.
    QTest::addColumn<QByteArray>("scripted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong password") << ownerEmail << "not it!" << QByteArray() << "snackbar|Error|Wrong password";
    QTest::newRow("wrong email") << "nobody@shop.test" << ownerPassword << QByteArray() << "snackbar|Error|Wrong email";
    QTest::newRow("no message") << ownerEmail << ownerPassword << QByteArray(R"({"status":"blocked"})")
                                << "snackbar|Error|Unknown error";
}

void TestSignIn::refusalShowsServiceMessage()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QByteArray, scripted);
    QFETCH(QString, shown);
    if (!scripted.isEmpty())
        fixture_->service->script("login.php", 200, scripted);
    auto controller = makeController();
    submit(*controller, email, password);
    QTRY_VERIFY_WITH_TIMEOUT(!rig_->feedback.shown.isEmpty(), 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{shown});
    // A refusal is an answer, so the status returns to none. Lost connections and unusable replies
    // end at failure instead, as failuresOpenNoSession() checks.
    QCOMPARE(controller->status(), St::none);
    QVERIFY(rig_->settings->writes.isEmpty());
    QVERIFY(database_->db().isDatabaseEmpty());
}

void TestSignIn::failuresOpenNoSession_data()
{
    // Enum values travel as int and are cast back in the test. The status and body columns are
    // read only for the scripted rows.
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no network") << int(Answer::Offline) << int(AccountService::Behaviour::Normal) << 0 << QByteArray();
    // The body claims success while the HTTP status is 500, so the status has to win over the
    // body.
    QTest::newRow("server failure") << int(Answer::Online) << int(AccountService::Behaviour::Scripted) << 500
                                    << QByteArray(R"({"status":"success"})");
    QTest::newRow("unreadable reply") << int(Answer::Online) << int(AccountService::Behaviour::Scripted) << 200
                                      << QByteArray("<b>Fatal error</b>");
    QTest::newRow("success without token") << int(Answer::Online) << int(AccountService::Behaviour::Scripted) << 200
                                           << QByteArray(R"({"status":"success","user_id":3,"name":"Ana"})");
    // The token is the number 12. It must be rejected, not turned into the text "12" and stored.
    QTest::newRow("token not text") << int(Answer::Online) << int(AccountService::Behaviour::Scripted) << 200
                                    << QByteArray(R"({"status":"success","jwt":12,"user_id":3,"name":"Ana"})");
    QTest::newRow("name not text") << int(Answer::Online) << int(AccountService::Behaviour::Scripted) << 200
                                   << QByteArray(R"({"status":"success","jwt":"a.b.c","user_id":3,"name":null})");
    // The service never replies here, so only the client's own time limit can end the attempt.
    QTest::newRow("no answer") << int(Answer::Online) << int(AccountService::Behaviour::Hang) << 0 << QByteArray();
}

void TestSignIn::failuresOpenNoSession()
{
    QFETCH(int, probe);
    QFETCH(int, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    if (behaviour == int(AccountService::Behaviour::Scripted))
        fixture_->service->script("login.php", status, body);
    else
        fixture_->service->setBehaviour("login.php", AccountService::Behaviour(behaviour));
    // Half a second is enough for the local service and lets the silent row end well within the 15
    // s wait.
    auto controller = makeController(Answer(probe), 500);
    submit(*controller, ownerEmail, ownerPassword);
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::failure, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Login failed"});
    // Each kind of failure must be noticed before the first write, so there is nothing to undo in
    // settings, credential store or database.
    QVERIFY(rig_->settings->writes.isEmpty());
    QVERIFY(rig_->secure.writes().isEmpty());
    QVERIFY(database_->db().isDatabaseEmpty());
    QVERIFY(rig_->routes.isEmpty());
}

void TestSignIn::failedWriteLeavesNoOpenSession_data()
{
    QTest::addColumn<QString>("failingKey");
    // The keys are the first, the seventh and the last of the eight settings writes, so the
    // failure strikes with nothing, nearly everything or all the rest already written.
    QTest::newRow("e-mail") << "email";
    QTest::newRow("token") << "jwt";
    QTest::newRow("password hash") << "password";
}

void TestSignIn::failedWriteLeavesNoOpenSession()
{
    QFETCH(QString, failingKey);
    rig_->settings->failing.insert(failingKey);
    auto controller = makeController();
    submit(*controller, ownerEmail, ownerPassword);
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::failure, 15000);
    // With "password" failing, is_logged_in and jwt have been written by then, so both checks show
    // that earlier writes are taken back.
    QVERIFY(!sessionOpen());
    QVERIFY(!rig_->settings->values.contains("jwt"));
    // Empty even when the very last settings write fails, so the credential store is written only
    // after the settings are complete.
    QVERIFY(rig_->secure.writes().isEmpty());
    QVERIFY(!rig_->feedback.shown.contains("snackbar|Success|Login successful"));
    QVERIFY(rig_->feedback.shown.contains("snackbar|Error|Login failed"));
    QVERIFY(rig_->routes.isEmpty());
}

void TestSignIn::unreachableCredentialStoreLeavesNoOpenSession()
{
    // The settings writes succeed here and the step after them fails, so the whole stored session
    // has to be withdrawn, the token included.
    rig_->secure.setUnreachable(true);
    auto controller = makeController();
    submit(*controller, ownerEmail, ownerPassword);
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::failure, 15000);
    QVERIFY(!sessionOpen());
    QVERIFY(!rig_->settings->values.contains("jwt"));
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Login failed"});
}

void TestSignIn::doublePressSendsOneRequest()
{
    auto controller = makeController();
    submit(*controller, ownerEmail, ownerPassword);
    // Both calls come while the first attempt is still loading and must be ignored. One request
    // and one token write show that neither was queued for later.
    controller->submitLogin();
    controller->submitLogin();
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), St::success, 15000);
    QCOMPARE(fixture_->service->requests().size(), 1);
    QCOMPARE(rig_->secure.writes().size(), 1);
}

void TestSignIn::invalidFormSendsNothing()
{
    auto controller = makeController();
    submit(*controller, ownerEmail, "1234");   // the password rule wants 5 characters
    // Too short a password gives the same message as a missing one, and the form is refused before
    // the status ever leaves none.
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|All fields are required"});
    QCOMPARE(controller->status(), St::none);
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestSignIn::storedEmailPrefillsField()
{
    // Must come before makeController(), because onInit() is what copies the stored address into
    // the field.
    rig_->settings->values.insert("email", ownerEmail);
    auto controller = makeController();
    QCOMPARE(controller->emailField()->text(), ownerEmail);
    QCOMPARE(controller->storedEmail(), ownerEmail);
    QVERIFY(controller->passwordHidden());
    // The password starts hidden, so one toggle has to make it visible.
    controller->togglePasswordHidden();
    QVERIFY(!controller->passwordHidden());
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
