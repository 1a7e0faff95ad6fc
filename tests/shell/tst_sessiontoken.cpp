/*
 * Builds unsigned sample tokens from a JSON payload and checks which expiry decodeTokenExpiry
 * reads from them. Each data row goes through part() and token(), or is spelled out where the
 * token itself must be malformed, and the test slot compares the result with the row's seconds. A
 * row of -1 expects an empty optional, so refusal is an ordinary result here and not an exception.
 */
#include "app/core/session.h"

#include <QStandardPaths>
#include <QTest>

using namespace tolvane;

namespace {

QString part(const QByteArray &json)
{
    return QString::fromLatin1(
        json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString token(const QByteArray &payload)
{
    // The third part is fixed text, not computed from the payload, so the rows with an expiry show
    // that decoding does not depend on a matching signature.
    return part(R"({"alg":"HS256","typ":"JWT"})") + "." + part(payload) + ".c2lnbmF0dXJl";
}

} // namespace

class TestSessionToken : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void decodeTokenExpiry_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("expectedSeconds");   // -1: no expiry

        QTest::newRow("integer exp") << token(R"({"exp":1700000000})") << qint64(1700000000);
        QTest::newRow("exp among other claims")
            << token(R"({"sub":"7","exp":2000000000,"iat":1})") << qint64(2000000000);
        // Payloads of 10 and 11 bytes: two and one "=" to restore.
        QTest::newRow("two = restored") << token(R"({"exp":12})") << qint64(12);
        QTest::newRow("one = restored") << token(R"({"exp":123})") << qint64(123);
        QTest::newRow("negative exp") << token(R"({"exp":-60})") << qint64(-60);
        // The payload holds a usable exp here and in the next row; only the number of parts makes
        // the token refused.
        QTest::newRow("two parts") << part(R"({"alg":"x"})") + "." + part(R"({"exp":1})")
                                   << qint64(-1);
        QTest::newRow("four parts") << token(R"({"exp":1})") + ".more" << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("exp missing") << token(R"({"sub":"7"})") << qint64(-1);
        QTest::newRow("exp real") << token(R"({"exp":1.5})") << qint64(-1);
        QTest::newRow("exp whole real") << token(R"({"exp":1700000000.0})") << qint64(-1);
        // The written form decides, not the value: 1e9 equals 1000000000 but is refused, as
        // 1700000000.0 is above.
        QTest::newRow("exp exponent") << token(R"({"exp":1e9})") << qint64(-1);
        QTest::newRow("exp text") << token(R"({"exp":"1700000000"})") << qint64(-1);
        QTest::newRow("exp null") << token(R"({"exp":null})") << qint64(-1);
        QTest::newRow("exp too large") << token(R"({"exp":99999999999999999999})") << qint64(-1);
        // The seconds a date-time of the application can hold: years 1 to 9999.
        QTest::newRow("exp in the last second of 9999") << token(R"({"exp":253402300799})") << qint64(253402300799);
        QTest::newRow("exp after 9999") << token(R"({"exp":253402300800})") << qint64(-1);
        QTest::newRow("exp before year 1") << token(R"({"exp":-62135596801})") << qint64(-1);
        // This fits a qint64, so the refusal comes from the date range; the next row no longer
        // fits one.
        QTest::newRow("exp largest whole number") << token(R"({"exp":9223372036854775807})") << qint64(-1);
        QTest::newRow("exp beyond whole numbers") << token(R"({"exp":18446744073709551615})") << qint64(-1);
        QTest::newRow("payload an array") << token(R"([1700000000])") << qint64(-1);
        QTest::newRow("payload not json") << token("exp=1700000000") << qint64(-1);
        // The exp claim is readable, but bad bytes in another claim refuse the whole payload.
        QTest::newRow("payload not utf-8") << token("{\"exp\":1,\"n\":\"\xff\xfe\"}") << qint64(-1);
        QTest::newRow("payload not base64url") << QString("a.e30*.c") << qint64(-1);
        QTest::newRow("payload standard base64 chars") << QString("a.eyJ+/.c") << qint64(-1);
    }

    void decodeTokenExpiry()
    {
        QFETCH(QString, token);
        QFETCH(qint64, expectedSeconds);
        // The qualified name is needed because the slot of the same name hides the function inside
        // the class.
        const std::optional<QDateTime> expiry = tolvane::decodeTokenExpiry(token);
        if (expectedSeconds == -1) {
            QVERIFY(!expiry);
        } else {
            QVERIFY(expiry);
            QCOMPARE(expiry->toSecsSinceEpoch(), expectedSeconds);
            // Comparing seconds alone would also pass for a UTC date-time, so the time spec is
            // checked separately.
            QCOMPARE(expiry->timeSpec(), Qt::LocalTime);
        }
    }
};

QTEST_GUILESS_MAIN(TestSessionToken)
#include "tst_sessiontoken.moc"
