/*
 * Runs AuthRepository and ApiClient against a local HTTPS service and checks both what arrived
 * there and what result came back. Each test steers the service first with script() or
 * setBehaviour(), makes a client on the fixture's port, runs one repository call through await(),
 * and then reads the recorded requests. The connectivity answer is the test's own choice, except
 * in the one test that lets the client use its real probe. The functions at the end need no
 * service: they check how a JSON value becomes text and how a password is hashed.
 */
#include "accounts/apiclient.h"
#include "accounts/authrepository.h"
#include "accounts/passwordhash.h"
#include "tests/accounts/servicefixture.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;
using Answer = ConnectivityProbe::Answer;
using accountservice::AccountService;


namespace {

// Runs one repository operation and waits for its result.
ApiResult await(const std::function<void(AuthRepository::Done)> &call)
{
    // Empty means no answer yet, so a failure result also ends the wait.
    std::optional<ApiResult> result;
    call([&](ApiResult r) { result = r; });
    // The wait spins the event loop, on which the client and the fake probe's timer depend. Its 15
    // s exceed the client's own limit of 3 or 5 s, so a request that times out is reported by the
    // client and not by this wait.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 15000))
        return St::none;   // never answered: the test's comparison fails
    return *result;
}

} // namespace

class TestApiClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test runs init() and cleanup() around each data row as well, so scripted answers and
    // recorded requests do not carry over. Checks such as "exactly one request" count on that.
    void init() { fixture_ = std::make_unique<ServiceFixture>(); }
    void cleanup() { fixture_.reset(); }

    void endpointFieldsInOrder_data();
    void endpointFieldsInOrder();
    void passwordArrivesUnchanged_data();
    void passwordArrivesUnchanged();
    void outcomes_data();
    void outcomes();
    void offlineSendsNothing();
    void timeLimitEndsHangingRequest();
    void untrustedCertificateFails();
    void refusedConnectionIsServerException();
    void realLookupOfLoopbackIsOnline();
    void privacyText();
    void replyValueText_data();
    void replyValueText();
    void hashPassword_data();
    void hashPassword();

private:
    // client() replaces the fixture's probeCalls, so that counter belongs to the client made last.
    std::unique_ptr<ServiceFixture> fixture_;
};

// Each row is both what the repository is given and what the service must have received. The
// device key is device_id at login and deviceId at sign-up; neither spelling may be changed on the
// way.
void TestApiClient::endpointFieldsInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FormFields>("fields");
    // fetchSalesReps() takes no fields, so here the list is only the expected value, and the body
    // must be empty too.
    QTest::newRow("sales reps: empty form") << "sales_rep.php" << FormFields{};
    QTest::newRow("verification code") << "get_verification_code.php"
                                       << FormFields{{"email", "a@b.co"}, {"lang", "es"}};
    QTest::newRow("code check") << "check_verification_code.php"
                                << FormFields{{"email", "a@b.co"}, {"lang", "es"}, {"code", "12345"}};
    QTest::newRow("login") << "login.php"
                           << FormFields{{"email", "a@b.co"}, {"password", "secret"}, {"device_id", "PC"}};
    QTest::newRow("reset") << "reset_password.php" << FormFields{{"user_id", "4"}, {"password", "secret"}};
    QTest::newRow("sign-up") << "signin.php"
                             << FormFields{{"name", "Ana"}, {"email", "a@b.co"}, {"password", "secret"},
                                           {"phone", "0612345678"}, {"company", "Shop"}, {"sales_rep", "7"},
                                           {"deviceId", "PC"}, {"lang", "es"}};
}

void TestApiClient::endpointFieldsInOrder()
{
    QFETCH(QString, file);
    QFETCH(FormFields, fields);
    auto client = fixture_->client();
    AuthRepository repo(*client);
    // Picks the repository call by the file it should reach. at() throws for a file without an
    // entry, so a new row with a new file needs a line here as well.
    const std::map<QString, std::function<void(AuthRepository::Done)>> calls{
        {"sales_rep.php", [&](auto done) { repo.fetchSalesReps(done); }},
        {"get_verification_code.php", [&](auto done) { repo.requestVerificationCode(fields, done); }},
        {"check_verification_code.php", [&](auto done) { repo.checkVerificationCode(fields, done); }},
        {"login.php", [&](auto done) { repo.login(fields, done); }},
        {"reset_password.php", [&](auto done) { repo.resetPassword(fields, done); }},
        {"signin.php", [&](auto done) { repo.signUp(fields, done); }},
    };
    const ApiResult result = await(calls.at(file));
    // Any JSON object with a status will do. Whether the service accepted the data is not
    // compared, as this test adds no account.
    QVERIFY(result.isReply());
    QVERIFY(result.reply().contains("status"));

    const auto request = fixture_->service->lastRequest(file);
    QVERIFY(request);
    QCOMPARE(request->method, QByteArray("POST"));
    // The request is looked up by file name alone, so the full path is compared separately.
    QCOMPARE(request->path, "/Tolvane/api/v1/auth/" + file);
    QCOMPARE(request->fields, fields);
    if (fields.isEmpty())
        QCOMPARE(request->body, QByteArray());
    // No header of the application's own, and no token.
    for (const auto &[name, value] : request->headers) {
        // Header names do not depend on case in HTTP, hence the lower-casing before both
        // comparisons.
        QVERIFY2(name.toLower() != "authorization", name.constData());
        QVERIFY2(!name.toLower().startsWith("x-"), name.constData());
    }
}

// Passwords that break when form encoding is left out or done twice. Sent raw, "x&y=z" would
// arrive as password "x" plus a field y, and "a+b c" would lose its plus to a space.
void TestApiClient::passwordArrivesUnchanged_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plus") << "a+b c";
    QTest::newRow("ampersand and equals") << "x&y=z";
    // Decoded once too often, or sent unescaped, this would arrive as "100%".
    QTest::newRow("percent") << "100%25";
    QTest::newRow("accents") << "contraseña€";
}

void TestApiClient::passwordArrivesUnchanged()
{
    QFETCH(QString, password);
    fixture_->service->addAccount("Ana", "ana@shop.test", password);
    auto client = fixture_->client();
    AuthRepository repo(*client);
    const ApiResult result = await([&](auto done) {
        repo.login({{"email", "ana@shop.test"}, {"password", password}, {"device_id", "PC"}}, done);
    });
    // The decoded field is compared first, then the login itself, which can only succeed if the
    // service sees the password the account was added with.
    QCOMPARE(fixture_->service->lastRequest("login.php")->field("password"), password);
    QCOMPARE(result.reply().value("status").toString(), QString("success"));
}

// The rows separate three failures: offlinefailure when the probe says offline, serverfailure for
// a refused status or an oversized body, and serverException when the probe is inconclusive or a
// 200 reply cannot be used as an object.
void TestApiClient::outcomes_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<St>("expected");   // St::none: the reply object

    // The accented name shows whether the body was decoded as UTF-8; outcomes() compares it
    // whenever a reply is expected.
    const QByteArray ok = R"({"status":"success","name":"José"})";
    QTest::newRow("200 object") << int(Answer::Online) << 200 << ok << QByteArray("application/json") << St::none;
    QTest::newRow("201 like 200") << int(Answer::Online) << 201 << ok << QByteArray("application/json") << St::none;
    QTest::newRow("charset named") << int(Answer::Online) << 200 << ok
                                   << QByteArray("application/json; charset=utf-8") << St::none;
    // The service would give a good answer here, so only the probe can cause the failure.
    QTest::newRow("offline probe") << int(Answer::Offline) << 200 << ok << QByteArray("application/json")
                                   << St::offlinefailure;
    QTest::newRow("empty probe answer") << int(Answer::Inconclusive) << 200 << ok
                                        << QByteArray("application/json") << St::serverException;
    QTest::newRow("500 with JSON") << int(Answer::Online) << 500 << ok << QByteArray("application/json")
                                   << St::serverfailure;
    // The body is a valid success object, yet the 307 status alone decides the outcome.
    QTest::newRow("redirect not followed") << int(Answer::Online) << 307 << ok << QByteArray("application/json")
                                           << St::serverfailure;
    QTest::newRow("404") << int(Answer::Online) << 404 << QByteArray("nope") << QByteArray("text/plain")
                         << St::serverfailure;
    QTest::newRow("body not JSON") << int(Answer::Online) << 200 << QByteArray("<html>oops</html>")
                                   << QByteArray("text/html") << St::serverException;
    // Valid JSON is not enough: the array is refused although the object inside it would pass.
    QTest::newRow("JSON not an object") << int(Answer::Online) << 200 << QByteArray(R"([{"status":"success"}])")
                                        << QByteArray("application/json") << St::serverException;
    QTest::newRow("empty body") << int(Answer::Online) << 200 << QByteArray() << QByteArray("application/json")
                                << St::serverException;
    // A reply is read whole into memory: past 1 MB the request is given up.
    const QByteArray padded = R"({"status":"success","name":"José","pad":")";
    // The opening is 42 bytes, é counting as two, and the closing is 2, so the filler is 1048576 -
    // 44 = 1048532 bytes and the body is exactly 1 MB. That size must still be accepted.
    QTest::newRow("1 MB reply") << int(Answer::Online) << 200
                                << padded + QByteArray(1024 * 1024 - padded.size() - 2, 'x') + "\"}"
                                << QByteArray("application/json") << St::none;
    // Here the filler alone is 1 MB, so the body passes the limit by the 44 bytes around it. The
    // status is 200 and the JSON is valid; size is the only reason to fail.
    QTest::newRow("reply over 1 MB") << int(Answer::Online) << 200
                                     << padded + QByteArray(1024 * 1024, 'x') + "\"}"
                                     << QByteArray("application/json") << St::serverfailure;
}

void TestApiClient::outcomes()
{
    QFETCH(int, probe);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(St, expected);
    fixture_->service->script("login.php", status, body, contentType);
    auto client = fixture_->client(Answer(probe));
    AuthRepository repo(*client);
    const ApiResult result = await([&](auto done) { repo.login({{"email", "a@b.co"}}, done); });
    // failure() is St::none for a reply, so one column covers both kinds of result.
    QCOMPARE(result.failure(), expected);
    QCOMPARE(result.isReply(), expected == St::none);
    if (result.isReply())
        QCOMPARE(result.reply().value("name").toString(), QString("José"));
}

void TestApiClient::offlineSendsNothing()
{
    auto client = fixture_->client(Answer::Offline);
    AuthRepository repo(*client);
    QCOMPARE(await([&](auto done) { repo.signUp({{"email", "a@b.co"}}, done); }).failure(), St::offlinefailure);
    // The probe is asked once and its answer is final: no second try, and no request reaches the
    // service.
    QCOMPARE(*fixture_->probeCalls, 1);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestApiClient::timeLimitEndsHangingRequest()
{
    fixture_->service->setBehaviour("login.php", AccountService::Behaviour::Hang);
    // The limit leaves the TLS handshake time to finish even under the sanitizers on a busy
    // machine: the request must reach the service and hang there, not be cut on the way.
    auto client = fixture_->client(Answer::Online, 3000);
    AuthRepository repo(*client);
    // A timeout is reported as serverException, not as being offline.
    QCOMPARE(await([&](auto done) { repo.login({{"email", "a@b.co"}}, done); }).failure(), St::serverException);
    // One recorded request shows that the limit struck while waiting for the answer, not during
    // the handshake.
    QCOMPARE(fixture_->service->requests().size(), 1);
}

void TestApiClient::untrustedCertificateFails()
{
    ApiClientSettings settings = fixture_->clientSettings();
    // Without the extra certificate the client has no reason to trust the service's own one. The
    // default FakeProbe answers Online, so the failure must come from the TLS handshake, before
    // any request is recorded.
    settings.extraCaCertificates.clear();
    ApiClient client(settings, std::make_unique<FakeProbe>());
    AuthRepository repo(client);
    QCOMPARE(await([&](auto done) { repo.fetchSalesReps(done); }).failure(), St::serverException);
    QVERIFY(fixture_->service->requests().isEmpty());

    std::optional<TextResult> text;
    // The outer optional tells whether the callback ran, the inner value whether the text was
    // fetched. Plain GETs must check the certificate just as the form posts do.
    client.getText(client.privacyUrl("en"), [&](TextResult t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(text.has_value(), 15000);
    QVERIFY(!text->has_value());
}

void TestApiClient::refusedConnectionIsServerException()
{
    fixture_->service->setBehaviour("login.php", AccountService::Behaviour::Drop);
    auto client = fixture_->client();
    AuthRepository repo(*client);
    QCOMPARE(await([&](auto done) { repo.login({{"email", "a@b.co"}}, done); }).failure(), St::serverException);

    // The same client now calls a stopped service. Losing the server this way gives the same
    // result as the Drop behaviour above.
    fixture_->service->stop();
    QCOMPARE(await([&](auto done) { repo.fetchSalesReps(done); }).failure(), St::serverException);
}

void TestApiClient::realLookupOfLoopbackIsOnline()
{
    // The real probe, on a name that never leaves the machine.
    ApiClient client(fixture_->clientSettings());
    // Two levels again: the outer one is "answered", while the inner one may itself be empty when
    // the probe has no clear answer. Only a definite true passes.
    std::optional<std::optional<bool>> online;
    client.checkInternetConnection([&](std::optional<bool> answer) { online = answer; });
    QTRY_VERIFY_WITH_TIMEOUT(online.has_value(), 15000);
    QCOMPARE(*online, std::optional<bool>(true));
    AuthRepository repo(client);
    QVERIFY(await([&](auto done) { repo.fetchSalesReps(done); }).isReply());
}

void TestApiClient::privacyText()
{
    fixture_->service->setPrivacyText("es", "Política\nde privacidad");
    auto client = fixture_->client(Answer::Offline);   // the GET does not ask the probe
    QCOMPARE(client->privacyUrl("es").toString(),
             QString("https://127.0.0.1:%1/legal/tolvane_es.txt").arg(fixture_->port));

    std::optional<TextResult> text;
    client->getText(client->privacyUrl("es"), [&](TextResult t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(text.has_value(), 15000);
    QCOMPARE(text->value_or("<none>"), QString("Política\nde privacidad"));

    // Without this reset the next wait would end at once on the previous answer.
    text.reset();
    client->getText(client->privacyUrl("xx"), [&](TextResult t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(text.has_value(), 15000);
    QVERIFY(!text->has_value());

    // The bytes ff and fe never occur in valid UTF-8. The space after \xfe is needed: without it
    // the b of "bytes" would be read as another hex digit of the escape.
    fixture_->service->script("tolvane_en.txt", 200, QByteArray("bad \xff\xfe bytes"), "text/plain");
    text.reset();
    client->getText(client->privacyUrl("en"), [&](TextResult t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(text.has_value(), 15000);
    QVERIFY2(!text->has_value(), "malformed UTF-8 is a failure");
    // Covers all three GETs above: none of them asked the probe.
    QCOMPARE(*fixture_->probeCalls, 0);
}

// A reply may carry a value as a number or as text, and both must read alike. A missing key gives
// an undefined JSON value, which becomes an empty string.
void TestApiClient::replyValueText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << QByteArray(R"({"v":7})") << "7";
    QTest::newRow("text") << QByteArray(R"({"v":"12"})") << "12";
    QTest::newRow("fraction") << QByteArray(R"({"v":1.5})") << "1.5";
    QTest::newRow("missing") << QByteArray(R"({})") << "";
}

void TestApiClient::replyValueText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(tolvane::replyValueText(QJsonDocument::fromJson(json).object().value("v")), expected);
}

void TestApiClient::hashPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << "abc" << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // The expected hash is taken over the two UTF-8 bytes of é, so hashing Latin-1 or UTF-16 data
    // instead would fail here.
    QTest::newRow("utf-8 bytes") << "é" << QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("\xc3\xa9"), QCryptographicHash::Sha256).toHex());
}

void TestApiClient::hashPassword()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString hash = tolvane::hashPassword(text);
    QCOMPARE(hash, expected);
    // SHA-256 gives 32 bytes, hence 64 digits. Lower case matters because hashes are compared as
    // text.
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(hash).hasMatch());
}

QTEST_MAIN(TestApiClient)
#include "tst_apiclient.moc"
