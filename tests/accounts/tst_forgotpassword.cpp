/*
 * Follows a password reset through its two controllers: ForgotPasswordController requests and
 * checks a code, then opens /resetPassword with the e-mail and user id as arguments, and
 * ResetPasswordController reads those and sends the new password. VerificationCode holds the five
 * boxes and reports a full code through completed, which the tests connect to verifyCode().
 * Services must be made before each controller, since services() creates the client they use.
 * Outcomes are read from the rig's recorded routes and snackbars and from the requests and
 * passwords held by the local service.
 */
#include "accounts/passwordresetcontrollers.h"
#include "accounts/verificationcode.h"
#include "tests/accounts/servicefixture.h"
#include "tests/support/dbfixture.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;
using Answer = ConnectivityProbe::Answer;

namespace {
// The account added by init(); a test that wants an unknown address types another one.
const QString email = QStringLiteral("owner@shop.test");
// Feedback is recorded as kind, title and text joined by bars. This one stands for both a missing
// network and a 500 answer while requesting or checking a code.
const QString connecting =
    QStringLiteral("snackbar|Server Error|There was a problem connecting to the server. Please try again later");
} // namespace

class TestForgotPassword : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void roadFromCodeToNewPassword();
    void requestFailuresAreShown_data();
    void requestFailuresAreShown();
    void wrongCodeIsShownAndBoxesStay();
    void failedCheckIsShown();
    void languageDefaultsToEnglish();
    void resetPageStartsHidden();
    void resetRules_data();
    void resetRules();
    void resetRefusalAndFailure_data();
    void resetRefusalAndFailure();
    void codeBoxes_data();
    void codeBoxes();
    void deletingMovesFocusBack();

private:
    Services &services(Answer probe = Answer::Online);

    std::unique_ptr<ServiceFixture> fixture_;
    std::unique_ptr<ControllerRig> rig_;
    std::unique_ptr<ApiClient> client_;
};

void TestForgotPassword::init()
{
    fixture_ = std::make_unique<ServiceFixture>();
    // The first account of a fresh service; the tests below rely on its user id being "1".
    fixture_->service->addAccount("Ana", email, "old password");
    rig_ = std::make_unique<ControllerRig>();
}

// The controllers are locals of the test functions and are gone by now. The client and the rig
// that points to it go before the service they talk to.
void TestForgotPassword::cleanup()
{
    client_.reset();
    rig_.reset();
    fixture_.reset();
}

// Makes a new client with the chosen probe answer on each call, replacing the previous one.
Services &TestForgotPassword::services(Answer probe)
{
    // Generous: under the sanitizers a request to the local service can take a second.
    client_ = fixture_->client(probe, 5000);
    // The rig adds an ApiClient to its services only if this pointer is set, so it has to come
    // before the call below.
    rig_->api = client_.get();
    // With no database given, the rig creates its own on the first call and keeps it for later
    // ones.
    return rig_->services(nullptr);
}

void TestForgotPassword::roadFromCodeToNewPassword()
{
    // Placed straight into the values, so it does not count as a write in the last check. It has
    // to be there before onInit(), and it wins over the rig's Spanish computer.
    rig_->settings->values.insert("lang", "fr");
    ForgotPasswordController forgot(services());
    forgot.onInit();
    forgot.emailField()->setText(email);
    forgot.sendVerificationCode();
    // A second press while the first request is under way must be ignored; the single recorded
    // request below proves it.
    forgot.sendVerificationCode();
    QTRY_VERIFY_WITH_TIMEOUT(forgot.codeSent(), 15000);
    QCOMPARE(fixture_->service->requests().size(), 1);
    const auto request = fixture_->service->lastRequest("get_verification_code.php");
    QCOMPARE(request->fields, (FormFields{{"email", email}, {"lang", "fr"}}));
    QCOMPARE(forgot.status(), St::none);

    // Takes the code from the service itself, in place of the user reading it in an e-mail.
    const QString code = fixture_->service->pendingCode(email).value();
    VerificationCode boxes;
    connect(&boxes, &VerificationCode::completed, &forgot, &ForgotPasswordController::verifyCode);
    // One edit fills all five boxes, so completed fires and verifyCode() runs without a further
    // step.
    boxes.boxEdited(0, code);   // pasted
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList{"/resetPassword"}, 15000);
    QCOMPARE(fixture_->service->lastRequest("check_verification_code.php")->fields,
             (FormFields{{"email", email}, {"lang", "fr"}, {"code", code}}));
    QCOMPARE(rig_->lastArguments.value("email").toString(), email);
    // The id comes back from the code check and is handed on as text in the route's arguments.
    const QString userId = rig_->lastArguments.value("userId").toString();
    QCOMPARE(userId, QString("1"));

    // Puts the arguments where the next controller's onInit() looks for them without recording a
    // route; otherwise /resetPassword would appear twice in the list checked below.
    rig_->openQuietly("/resetPassword", rig_->lastArguments);
    ResetPasswordController reset(services());
    reset.onInit();
    QCOMPARE(reset.userId(), userId);
    // The plus and equals signs would be damaged by a form body that is not escaped.
    reset.passwordField()->setText("new+pass=word");
    reset.confirmPasswordField()->setText("new+pass=word");
    reset.submitNewPassword();
    // Loading is set within the call itself, before the service can have answered.
    QCOMPARE(reset.status(), St::loading);
    QTRY_COMPARE_WITH_TIMEOUT(reset.status(), St::success, 15000);
    QCOMPARE(fixture_->service->lastRequest("reset_password.php")->fields,
             (FormFields{{"user_id", "1"}, {"password", "new+pass=word"}}));
    QCOMPARE(rig_->routes, QStringList({"/resetPassword", "/login"}));
    QVERIFY(fixture_->service->passwordMatches(email, "new+pass=word"));
    QVERIFY(rig_->feedback.shown.isEmpty());
    QVERIFY2(rig_->settings->writes.isEmpty(), "nothing is stored on the device");
}

// A refusal shows the service's own message, while a failed request shows the fixed connection
// text.
void TestForgotPassword::requestFailuresAreShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unknown e-mail") << "nobody@shop.test" << int(Answer::Online) << "snackbar|Error|Wrong email";
    QTest::newRow("no network") << email << int(Answer::Offline) << connecting;
}

void TestForgotPassword::requestFailuresAreShown()
{
    QFETCH(QString, typed);
    QFETCH(int, probe);
    QFETCH(QString, shown);
    ForgotPasswordController forgot(services(Answer(probe)));
    forgot.onInit();
    forgot.emailField()->setText(typed);
    forgot.sendVerificationCode();
    QTRY_COMPARE_WITH_TIMEOUT(rig_->feedback.shown, QStringList{shown}, 15000);
    // After a failure the page stays at the e-mail step and is no longer busy, so the user can try
    // again.
    QVERIFY(!forgot.codeSent());
    QVERIFY(!forgot.busy());
}

void TestForgotPassword::wrongCodeIsShownAndBoxesStay()
{
    ForgotPasswordController forgot(services());
    forgot.onInit();
    forgot.emailField()->setText(email);
    forgot.sendVerificationCode();
    QTRY_VERIFY_WITH_TIMEOUT(forgot.codeSent(), 15000);
    const QString right = fixture_->service->pendingCode(email).value();
    // The code is not known beforehand, so the wrong one is chosen to differ: "00000", or "11111"
    // if "00000" happens to be right.
    const QString wrong = right == "00000" ? "11111" : "00000";

    VerificationCode boxes;
    connect(&boxes, &VerificationCode::completed, &forgot, &ForgotPasswordController::verifyCode);
    boxes.boxEdited(0, wrong);
    QTRY_COMPARE_WITH_TIMEOUT(rig_->feedback.shown, QStringList{"snackbar|Error|Wrong code"}, 15000);
    QVERIFY(rig_->routes.isEmpty());
    // A refused code leaves the typed digits and the code step in place, so the user can correct
    // them without asking for a new code.
    QCOMPARE(boxes.boxes().join(""), wrong);
    QVERIFY(forgot.codeSent());

    // Correcting the boxes reports again.
    for (int i = 4; i >= 0; --i)
        boxes.boxEdited(i, "");
    // The boxes were emptied from last to first, as with backspace. Filling them again must fire
    // completed a second time, or the corrected code would never be sent.
    boxes.boxEdited(0, right);
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList{"/resetPassword"}, 15000);
}

void TestForgotPassword::failedCheckIsShown()
{
    ForgotPasswordController forgot(services());
    forgot.emailField()->setText(email);
    forgot.sendVerificationCode();
    QTRY_VERIFY_WITH_TIMEOUT(forgot.codeSent(), 15000);
    // Scripted only after the code was sent, so the failure can only come from the check.
    fixture_->service->script("check_verification_code.php", 500, "{}");
    forgot.verifyCode("12345");
    QTRY_COMPARE_WITH_TIMEOUT(rig_->feedback.shown, QStringList{connecting}, 15000);
    QVERIFY(rig_->routes.isEmpty());
    QVERIFY(!forgot.busy());
}

void TestForgotPassword::languageDefaultsToEnglish()
{
    ForgotPasswordController forgot(services());
    forgot.onInit();
    // With no saved language the controller uses English, although the rig's computer is Spanish.
    QCOMPARE(forgot.languageCode(), QString("en"));
    // Text that is not an e-mail address is stopped in the controller.
    forgot.emailField()->setText("bad");
    forgot.sendVerificationCode();
    // Gives the event loop time to send a request; checking at once would pass even if one were
    // waiting to go out.
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestForgotPassword::resetPageStartsHidden()
{
    // A user id of the wrong type is read as an empty string and not converted to "5".
    rig_->openQuietly("/resetPassword", {{"email", email}, {"userId", 5}});   // not text
    ResetPasswordController reset(services());
    reset.onInit();
    QVERIFY(reset.passwordHidden());
    QCOMPARE(reset.userId(), QString());
    reset.togglePasswordHidden();
    QVERIFY(!reset.passwordHidden());
}

// Only differing passwords bring up a snackbar. The short password and the empty confirmation are
// refused without one, which the empty lists stand for.
void TestForgotPassword::resetRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("differ") << "abcdef" << "abcdeg" << QStringList{"snackbar|Error|Passwords do not match"};
    QTest::newRow("too short") << "abcd" << "abcd" << QStringList{};
    QTest::newRow("empty confirm") << "abcdef" << "" << QStringList{};
}

void TestForgotPassword::resetRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QStringList, shown);
    ResetPasswordController reset(services());
    reset.passwordField()->setText(password);
    reset.confirmPasswordField()->setText(confirm);
    reset.submitNewPassword();
    // Compared right after the call, without waiting: the rules are applied before anything is
    // sent, and the status never leaves none.
    QCOMPARE(rig_->feedback.shown, shown);
    QCOMPARE(reset.status(), St::none);
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestForgotPassword::resetRefusalAndFailure_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<QByteArray>("scripted");
    QTest::addColumn<QString>("shown");
    // An empty script leaves the service to answer for itself. It refuses because no code was
    // checked for this account.
    QTest::newRow("service's message") << int(Answer::Online) << QByteArray()
                                       << "snackbar|Error|Verification code not checked";
    // An error without a message falls back to a general text; a failed request, in the next row,
    // has a text of its own.
    QTest::newRow("no message") << int(Answer::Online) << QByteArray(R"({"status":"error"})")
                                << "snackbar|Error|Something went wrong";
    QTest::newRow("no network") << int(Answer::Offline) << QByteArray() << "snackbar|Error|Failed to reset password";
}

void TestForgotPassword::resetRefusalAndFailure()
{
    QFETCH(int, probe);
    QFETCH(QByteArray, scripted);
    QFETCH(QString, shown);
    if (!scripted.isEmpty())
        fixture_->service->script("reset_password.php", 200, scripted);
    rig_->openQuietly("/resetPassword", {{"email", email}, {"userId", "1"}});
    ResetPasswordController reset(services(Answer(probe)));
    reset.onInit();
    reset.passwordField()->setText("abcdef");
    reset.confirmPasswordField()->setText("abcdef");
    reset.submitNewPassword();
    // St::success is reached after a refusal as well, so it marks the end of the attempt and not
    // its result. The snackbar, the missing route and the unchanged password show that the reset
    // failed.
    QTRY_COMPARE_WITH_TIMEOUT(reset.status(), St::success, 15000);
    QCOMPARE(rig_->feedback.shown, QStringList{shown});
    QVERIFY(rig_->routes.isEmpty());
    QVERIFY(fixture_->service->passwordMatches(email, "old password"));
}

void TestForgotPassword::codeBoxes_data()
{
    QTest::addColumn<QStringList>("before");   // the boxes before the edit
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("reported");   // empty: no report
    const QStringList empty{"", "", "", "", ""};
    QTest::newRow("typing moves on") << empty << 0 << "4" << QStringList{"4", "", "", "", ""} << 1 << "";
    // The sixth digit has no box and is dropped. A focus of -1 means that no box holds it.
    QTest::newRow("six pasted into the first") << empty << 0 << "123456" << QStringList{"1", "2", "3", "4", "5"}
                                               << -1 << "12345";
    QTest::newRow("two pasted into the fourth") << QStringList{"9", "8", "7", "", ""} << 3 << "65"
                                                << QStringList{"9", "8", "7", "6", "5"} << -1 << "98765";
    // Filling the last box releases the focus, but box 1 is still empty, so nothing is reported.
    QTest::newRow("two into the fourth, gap before") << QStringList{"9", "", "7", "", ""} << 3 << "65"
                                                     << QStringList{"9", "", "7", "6", "5"} << -1 << "";
    // Focus moves on to box 3 even though it is filled, and the code is reported because no gap is
    // left.
    QTest::newRow("retyping a box after a delete") << QStringList{"1", "2", "", "4", "5"} << 2 << "0"
                                                   << QStringList{"1", "2", "0", "4", "5"} << 3 << "12045";
    QTest::newRow("fifth releases the focus") << QStringList{"1", "2", "3", "4", ""} << 4 << "5"
                                              << QStringList{"1", "2", "3", "4", "5"} << -1 << "12345";
}

void TestForgotPassword::codeBoxes()
{
    QFETCH(QStringList, before);
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(int, focus);
    QFETCH(QString, reported);
    VerificationCode code;
    for (int i = 0; i < before.size(); ++i) {
        // Empty boxes are skipped because an empty edit counts as a delete and would move the
        // focus.
        if (!before[i].isEmpty())
            code.boxEdited(i, before[i]);
    }
    // Created after the boxes are prepared, so it counts only reports caused by the edit under
    // test.
    QSignalSpy completed(&code, &VerificationCode::completed);
    code.boxEdited(box, text);
    QCOMPARE(code.boxes(), after);
    QCOMPARE(code.focusIndex(), focus);
    QCOMPARE(completed.size(), reported.isEmpty() ? 0 : 1);
    if (!reported.isEmpty())
        QCOMPARE(completed.first().first().toString(), reported);
}

void TestForgotPassword::deletingMovesFocusBack()
{
    VerificationCode code;
    code.boxEdited(0, "12");
    QCOMPARE(code.focusIndex(), 2);
    code.boxEdited(1, "");
    // Deleting in box 1 moves the focus to box 0. Deleting there keeps it at 0 and does not go on
    // to -1, which would release it.
    QCOMPARE(code.focusIndex(), 0);
    code.boxEdited(0, "");
    QCOMPARE(code.focusIndex(), 0);
    QCOMPARE(code.boxes(), QStringList({"", "", "", "", ""}));
}

QTEST_MAIN(TestForgotPassword)
#include "tst_forgotpassword.moc"
