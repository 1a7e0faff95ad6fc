/*
 * Holds the rounding, writing and reading of amounts and dates to exact expected results, mostly
 * through tables of rows. A slot ending in _data fills the columns, and Qt Test then runs the slot
 * of the same name once for each row, which fetches the columns, calls the function and compares.
 * The short ways of rounding are also compared with the slow ones that go through the decimal
 * digits. The date tests change the process's default locale, and one changes its time zone, so
 * each of these states has to be put back before another test runs.
 */
#include "app/core/moneytext.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tolvane;

// QTest::addColumn and QFETCH carry these types through Qt's meta-type system. The macro
// specialises a template of Qt's, so it has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
constexpr double maxDouble = std::numeric_limits<double>::max();
// The smallest positive double, about 4.94e-324. Its shortest text is "5e-324", which plainNumber
// has to give.
constexpr double minSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Parse results as text, so that a failed comparison shows both sides.
QString shown(std::optional<double> value)
{
    // 17 significant digits tell any two different finite doubles apart, so a parse result that is
    // off by one bit still gives another text and fails the comparison.
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("refused");
}
// The overload for parseWhole. A refusal gives a word that no number is written as, so it can't be
// taken for a parsed 0.
QString shown(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QStringLiteral("refused");
}
} // namespace

// The slots share names with the functions they test. Inside a member function the plain name
// finds the slot first, which is why the calls are written tolvane::round2 and so on, while
// round2ByDigits or formatDate, which no slot is named after, need no prefix.
class TestMoneyText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each row, a failed one too. A failed QCOMPARE returns from the test
    // at once, so a reset at the end of dates() or parseDate() would be skipped and the locale
    // would reach the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void round2_data();
    void round2();
    void round2KeepsNotFinite();
    void round2AsDigits_data();
    void round2AsDigits();
    void plainNumber_data();
    void plainNumber();
    void fixed2_data();
    void fixed2();
    void groupedNumber_data();
    void groupedNumber();
    void plainMoney_data();
    void plainMoney();
    void isolated();
    void parseDecimal_data();
    void parseDecimal();
    void parseWhole_data();
    void parseWhole();
    void dates_data();
    void dates();
    void parseDate_data();
    void parseDate();
    void parseDateInDaylightSavingGap();
};

// The digits of the double's exact value decide: 2.675 is 2.67499999…, 1.005 is 1.00499999…;
// 0.125 is exact, a tie, and goes away from zero.
void TestMoneyText::round2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("tie 0.125") << 0.125 << 0.13;
    QTest::newRow("tie -0.125") << -0.125 << -0.13;
    QTest::newRow("below tie 2.675") << 2.675 << 2.67;
    QTest::newRow("below tie 1.005") << 1.005 << 1.0;
    QTest::newRow("above tie 0.005") << 0.005 << 0.01;   // 0.00500000000000000010…
    QTest::newRow("tie 2.5 whole cents") << 2.5 << 2.5;
    QTest::newRow("tie 0.375") << 0.375 << 0.38;
    QTest::newRow("tie -1.625") << -1.625 << -1.63;
    // The sum is 0.30000000000000004. Rounding has to give the very double that the literal 0.3
    // gives, not one close to it.
    QTest::newRow("sum 0.1 + 0.2") << 0.1 + 0.2 << 0.3;
    QTest::newRow("carry 9.995") << 9.995 << 9.99;        // 9.99499999…
    QTest::newRow("carry 9.996") << 9.996 << 10.0;
    // The carry runs through every digit and makes the number longer: 99.999 becomes 100.00, here
    // with its sign kept.
    QTest::newRow("carry -99.999") << -99.999 << -100.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("negative zero") << -0.0 << 0.0;
    QTest::newRow("negative rounds to zero") << -0.001 << 0.0;
    QTest::newRow("negative below tie to zero") << -0.004999 << 0.0;
    QTest::newRow("tiny") << 1e-300 << 0.0;
    QTest::newRow("subnormal") << minSubnormal << 0.0;
    // Doubles of this size lie 16384 apart, so there are no cents to round and the value comes
    // back unchanged.
    QTest::newRow("large whole") << 1e20 << 1e20;
    // Neighbouring doubles are 1/64 apart here, wider than a cent. The double nearest to this
    // literal ends in .671875; cut to .67 and read back, it has to land on the same double.
    QTest::newRow("beyond cents precision") << 123456789012345.67 << 123456789012345.67;
    // Multiplying this by 100 would overflow to infinity, so a rounding that scales to cents first
    // needs another way for large values.
    QTest::newRow("largest double") << maxDouble << maxDouble;
    QTest::newRow("lowest double") << -maxDouble << -maxDouble;
}

void TestMoneyText::round2()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    const double rounded = tolvane::round2(value);
    QCOMPARE(rounded, expected);
    // Money has no negative zero: it would show as "-0.0" further on.
    QVERIFY(rounded != 0 || !std::signbit(rounded));
}

void TestMoneyText::round2KeepsNotFinite()
{
    // NaN is unequal to itself under ==, so isnan is asked. Rounding passes NaN and both
    // infinities through instead of turning them into amounts.
    QVERIFY(std::isnan(tolvane::round2(notANumber)));
    QCOMPARE(tolvane::round2(inf), inf);
    QCOMPARE(tolvane::round2(-inf), -inf);
}

void TestMoneyText::round2AsDigits_data()
{
    QTest::addColumn<double>("value");
    // Ties and near ties at the third decimal, values just under half a cent, very large and very
    // small ones, and the values that aren't finite. The test also tries the direct neighbours of
    // each.
    for (double v : {0.0, -0.0, 0.125, 0.005, 1.005, 2.675, 1.115, 0.285, 10.995, 99.995, 1e-3, 4.9999999e-3,
                     0.0049999999999999, 0.015, 123456.785, 3999999999999.995, 4e13, 4.5e13, 1e15, 1e20, 1e-281,
                     1e-300, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
        QTest::newRow(qPrintable("-" + QString::number(v, 'g', 17))) << -v;
    }
}

// The short ways of round2 and fixed2 answer what the whole decimal expansion gives, bit for bit
// and letter for letter, around each tie too.
void TestMoneyText::round2AsDigits()
{
    QFETCH(double, value);
    // A plain == would be wrong twice: it calls two NaNs different, and it calls 0.0 and -0.0
    // equal, although the sign of a zero is part of the answer compared here.
    const auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
    };
    // nextafter gives the closest double on either side. Around 0.125 that is one value just under
    // the tie, which rounds to 0.12, and one just over it, which rounds to 0.13. From the largest
    // double the upper step is infinity.
    for (double v : {value, std::nextafter(value, -INFINITY), std::nextafter(value, INFINITY)}) {
        if (!same(tolvane::round2(v), round2ByDigits(v)))
            QFAIL(qPrintable(QStringLiteral("%1: %2, by digits %3").arg(v, 0, 'g', 17).arg(tolvane::round2(v), 0, 'g', 17)
                                 .arg(round2ByDigits(v), 0, 'g', 17)));
        QCOMPARE(tolvane::fixed2(v), fixed2ByDigits(v));
    }
    // Prices times quantities, the amounts of a till.
    if (value == 0.125) {
        // The sweep doesn't depend on the row's value, so it runs in a single row instead of being
        // repeated in each. The counter steps in thousandths: 125 gives 0.125, and the last,
        // 19999, gives 19.999. With 7 quantities that makes 139,993 amounts.
        for (int cents = 1; cents < 20000; ++cents) {
            for (int qty = 1; qty <= 7; ++qty) {
                const double amount = double(qty) * (double(cents) / 1000.0);
                if (!same(tolvane::round2(amount), round2ByDigits(amount)))
                    QFAIL(qPrintable(QString::number(amount, 'g', 17)));
                // round2 is swept over the positive amounts and fixed2 over the negative ones, so
                // the sweep meets both signs, including small negatives that have to lose their
                // minus.
                if (tolvane::fixed2(-amount) != fixed2ByDigits(-amount))
                    QFAIL(qPrintable(QStringLiteral("%1: %2, by digits %3").arg(-amount, 0, 'g', 17)
                                         .arg(tolvane::fixed2(-amount), fixed2ByDigits(-amount))));
            }
        }
    }
}

// The text has the fewest digits that read back as the same double, with ".0" added to a whole
// number. Sizes from 1e-6 to just under 1e21 are written out and those outside take an exponent,
// without padding: "1e-7", not "1e-07". Nothing is rounded to cents here.
void TestMoneyText::plainNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 12.0 << "12.0";
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
    QTest::newRow("below 1e21 written out") << 1e20 << "100000000000000000000.0";
    QTest::newRow("2.5e21") << 2.5e21 << "2.5e+21";
    QTest::newRow("negative exponent form") << -1e21 << "-1e+21";
    QTest::newRow("largest double") << maxDouble << "1.7976931348623157e+308";
    QTest::newRow("1e-6 written out") << 1e-6 << "0.000001";
    QTest::newRow("below 1e-6") << 1e-7 << "1e-7";
    QTest::newRow("tiny") << 1.5e-10 << "1.5e-10";
    QTest::newRow("subnormal") << minSubnormal << "5e-324";
    QTest::newRow("fraction") << 12.5 << "12.5";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "0.0";
    // Above 2^53 doubles step by 2. This one is whole and still under 1e21, so all its digits are
    // written.
    QTest::newRow("2^53 + 2") << 9007199254740994.0 << "9007199254740994.0";
    QTest::newRow("NaN") << notANumber << "NaN";
    QTest::newRow("Infinity") << inf << "Infinity";
    QTest::newRow("-Infinity") << -inf << "-Infinity";
}

void TestMoneyText::plainNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(tolvane::plainNumber(value), expected);
}

// Rounds as round2 does but keeps exactly two decimals, so 12.5 gives "12.50". The minus goes when
// no digit is left after rounding: -0.001 gives "0.00".
void TestMoneyText::fixed2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tie 0.125") << 0.125 << "0.13";
    QTest::newRow("tie -0.125") << -0.125 << "-0.13";
    QTest::newRow("below tie 2.675") << 2.675 << "2.67";
    QTest::newRow("below tie 1.005") << 1.005 << "1.00";
    QTest::newRow("pads") << 12.5 << "12.50";
    QTest::newRow("whole") << 3.0 << "3.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("negative zero") << -0.0 << "0.00";
    QTest::newRow("negative rounds to zero") << -0.001 << "0.00";
    QTest::newRow("negative below tie to zero") << -0.004999 << "0.00";
    QTest::newRow("negative cent") << -0.005 << "-0.01";   // -0.00500000000000000010…
    QTest::newRow("carry") << 999.999 << "1000.00";
    // plainNumber changes to an exponent at this very value; fixed2 has to write the digits out at
    // any size.
    QTest::newRow("no grouping, no exponent") << 1e21 << "1000000000000000000000.00";
    QTest::newRow("tiny") << 1e-9 << "0.00";
    QTest::newRow("NaN") << notANumber << "NaN";
    QTest::newRow("-Infinity") << -inf << "-Infinity";
}

void TestMoneyText::fixed2()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(tolvane::fixed2(value), expected);
}

// At most two decimals, without trailing zeros or a bare dot, and a comma between groups of three
// digits: 2.10 gives "2.1" and 3.0 gives "3".
void TestMoneyText::groupedNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1234.5") << 1234.5 << "1,234.5";
    QTest::newRow("1234567.891") << 1234567.891 << "1,234,567.89";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("three digits") << 999.0 << "999";
    QTest::newRow("four digits") << 1000.0 << "1,000";
    QTest::newRow("six digits") << 123456.0 << "123,456";
    QTest::newRow("seven digits") << 1234567.0 << "1,234,567";
    QTest::newRow("tie rounds away") << 0.125 << "0.13";
    QTest::newRow("trailing zero dropped") << 2.10 << "2.1";
    // Rounding has to come before grouping. 999.999 has three whole digits and needs no comma, but
    // it rounds to 1000, which does.
    QTest::newRow("carry into a group") << 999.999 << "1,000";
    QTest::newRow("negative") << -1234.5 << "-1,234.5";
    // The minus must not count as a digit when groups are formed, or four characters would give
    // "-,123".
    QTest::newRow("negative three digits") << -123.0 << "-123";
    QTest::newRow("negative million") << -1234567.891 << "-1,234,567.89";
    QTest::newRow("negative rounds to zero") << -0.001 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("large") << 1e21 << "1,000,000,000,000,000,000,000";
    QTest::newRow("NaN") << notANumber << "NaN";
    QTest::newRow("Infinity") << inf << "Infinity";
}

void TestMoneyText::groupedNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(tolvane::groupedNumber(value), expected);
}

// Rounds to cents, then writes as plainNumber does: 3 * 0.1 is 0.30000000000000004 and gives
// "0.3", while 120 gives "120.0" rather than two padded decimals.
void TestMoneyText::plainMoney_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("12 x 4.2") << 12 * 4.2 << "50.4";
    QTest::newRow("3 x 0.1") << 3 * 0.1 << "0.3";
    QTest::newRow("sum of both") << 12 * 4.2 + 3 * 0.1 << "50.7";
    QTest::newRow("whole") << 120.0 << "120.0";
    QTest::newRow("tie goes up") << 0.125 << "0.13";
    QTest::newRow("below a cent") << 0.004 << "0.0";
    QTest::newRow("negative") << -2 * 1.255 << "-2.51";
    QTest::newRow("negative below a cent") << -0.004 << "0.0";
}

void TestMoneyText::plainMoney()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(tolvane::plainMoney(value), expected);
}

void TestMoneyText::isolated()
{
    // U+2068 opens an isolate whose direction comes from its own first strong letter, and U+2069
    // closes it, so the text and its surroundings don't reorder each other.
    QCOMPARE(tolvane::isolated("1 Main St"), QString(QChar(0x2068)) + "1 Main St" + QChar(0x2069));
    // An empty text stays empty instead of becoming a pair of invisible marks, which a check for
    // emptiness would take for content.
    QCOMPARE(tolvane::isolated(QString()), QString());
    // An isolate inside another stays whole.
    QCOMPARE(tolvane::isolated(tolvane::isolated("a")).count(QChar(0x2069)), 2);
}

// Accepted are an optional minus, then ASCII digits with at most one dot and at least one digit on
// either side of it. Anything else is refused as a whole; no leading part is read.
void TestMoneyText::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    // Each value streamed into a row must have exactly the column's type. std::optional(-3.0) is
    // an optional double, whereas std::optional(-3) would be an optional int and not fit.
    const std::optional<double> refused;
    QTest::newRow("12.5") << "12.5" << std::optional(12.5);
    QTest::newRow("-3") << "-3" << std::optional(-3.0);
    QTest::newRow("zero") << "0" << std::optional(0.0);
    QTest::newRow("negative zero") << "-0" << std::optional(0.0);
    QTest::newRow("negative zero point zero") << "-0.00" << std::optional(0.0);
    QTest::newRow("leading zeros") << "007.50" << std::optional(7.5);
    QTest::newRow("no fraction digits") << "12." << std::optional(12.0);
    QTest::newRow("no whole digits") << ".5" << std::optional(0.5);
    QTest::newRow("negative no whole digits") << "-.5" << std::optional(-0.5);
    QTest::newRow("shortest round trip") << "0.30000000000000004" << std::optional(0.1 + 0.2);
    QTest::newRow("many digits") << "123456789012345678901234567890"
                                 << std::optional(123456789012345678901234567890.0);
    // Written without an exponent, since an exponent is refused. The limit lies in the value, not
    // in the number of digits: this text and the one for 1e308 both have 309.
    QTest::newRow("largest double") << QString::number(maxDouble, 'f', 0) << std::optional(maxDouble);

    QTest::newRow("empty") << "" << refused;
    QTest::newRow("dot") << "." << refused;
    QTest::newRow("minus") << "-" << refused;
    QTest::newRow("minus dot") << "-." << refused;
    QTest::newRow("two dots") << "1.2.3" << refused;
    QTest::newRow("two minus") << "--1" << refused;
    QTest::newRow("inner minus") << "1-2" << refused;
    QTest::newRow("plus") << "+1" << refused;
    QTest::newRow("nan") << "nan" << refused;
    QTest::newRow("NaN") << "NaN" << refused;
    QTest::newRow("inf") << "inf" << refused;
    QTest::newRow("-Infinity") << "-Infinity" << refused;
    QTest::newRow("exponent") << "1e3" << refused;
    QTest::newRow("upper exponent") << "1E3" << refused;
    QTest::newRow("leading space") << " 12" << refused;
    QTest::newRow("trailing space") << "12 " << refused;
    QTest::newRow("no-break space") << QString::fromUtf8("12\u00a0") << refused;
    QTest::newRow("decimal comma") << "3,5" << refused;
    QTest::newRow("grouping comma") << "1,234.5" << refused;
    QTest::newRow("hexadecimal") << "0x10" << refused;
    // QChar::isDigit says yes to Arabic-Indic and full-width digits, so the check has to be for
    // '0' to '9'.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << refused;
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << refused;
    QTest::newRow("latin-1 superscript") << QString::fromUtf8("1²") << refused;
    // Joined from two characters because a C string literal would end at the nul. Code that reads
    // up to the nul would see a valid "1".
    QTest::newRow("nul") << QString(QChar(u'1')) + QChar(u'\0') << refused;
    // A number past the largest double is refused rather than returned as infinity.
    QTest::newRow("too large") << "1" + QString(400, QLatin1Char('0')) << refused;
    QTest::newRow("1 and 309 zeros") << "1" + QString(309, QLatin1Char('0')) << refused;
    QTest::newRow("1 and 308 zeros") << "1" + QString(308, QLatin1Char('0')) << std::optional(1e308);
}

void TestMoneyText::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    const std::optional<double> read = tolvane::parseDecimal(text);
    QCOMPARE(shown(read), shown(expected));
    // -0.0 == 0 holds, so this branch is entered for "-0" and "-0.00" too, and signbit then shows
    // whether the minus was dropped.
    if (read && *read == 0)
        QVERIFY(!std::signbit(*read));
}

// An optional minus and ASCII digits, within the range of qint64. "12." is refused here although
// parseDecimal reads it as 12. The optionals name qint64 because std::optional(12) would hold an
// int and not fit the column.
void TestMoneyText::parseWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");

    const std::optional<qint64> refused;
    QTest::newRow("12") << "12" << std::optional<qint64>(12);
    QTest::newRow("-3") << "-3" << std::optional<qint64>(-3);
    QTest::newRow("zero") << "0" << std::optional<qint64>(0);
    QTest::newRow("negative zero") << "-0" << std::optional<qint64>(0);
    QTest::newRow("leading zeros") << "007" << std::optional<qint64>(7);
    QTest::newRow("largest") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
    // The smallest value is one further from zero than the largest, so its digits without the
    // minus don't fit into qint64. Reading the digits first and negating afterwards would refuse
    // it.
    QTest::newRow("smallest") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());

    QTest::newRow("overflow") << "9223372036854775808" << refused;
    QTest::newRow("negative overflow") << "-9223372036854775809" << refused;
    // Forty nines overflow 64 bits many times over; a sum that wrapped around could end up looking
    // valid.
    QTest::newRow("far overflow") << QString(40, QLatin1Char('9')) << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("minus") << "-" << refused;
    QTest::newRow("plus") << "+1" << refused;
    QTest::newRow("decimal") << "12.5" << refused;
    QTest::newRow("whole with dot") << "12." << refused;
    QTest::newRow("exponent") << "1e3" << refused;
    QTest::newRow("leading space") << " 12" << refused;
    QTest::newRow("trailing space") << "12 " << refused;
    QTest::newRow("comma") << "3,5" << refused;
    QTest::newRow("hexadecimal") << "0x10" << refused;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << refused;
    QTest::newRow("nan") << "nan" << refused;
}

void TestMoneyText::parseWhole()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(shown(tolvane::parseWhole(text)), shown(expected));
}

// The patterns of the screens and file names, in English whatever the default locale is.
void TestMoneyText::dates_data()
{
    QTest::addColumn<QLocale>("uiLocale");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Day, month, minute and second are single digits, so a missing leading zero shows, and all
    // the fields differ, so two swapped ones show as well.
    const QDateTime march(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QDateTime september(QDate(1999, 9, 30), QTime(0, 0, 0));
    const QDateTime may(QDate(2025, 5, 1), QTime(9, 5, 0));
    // Spanish, Arabic and Hindi have other month names than English, and Arabic in Egypt has its
    // own digits too. A format that followed the default locale would differ in these rows.
    const QList<QPair<const char *, QLocale>> locales = {
        {"C", QLocale::c()},
        {"es", QLocale(QLocale::Spanish, QLocale::Spain)},
        {"ar", QLocale(QLocale::Arabic, QLocale::Egypt)},
        {"hi", QLocale(QLocale::Hindi, QLocale::India)},
    };
    for (const auto &[name, locale] : locales) {
        // Puts the locale before the pattern, as in "es: dd-MM-yy", so that the eight rows of each
        // locale keep distinct names.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what))));
        };
        row("dd-MM-yyyy") << locale << march << "dd-MM-yyyy" << "05-03-2024";
        row("dd MMM yyyy") << locale << march << "dd MMM yyyy" << "05 Mar 2024";
        row("dd MMM yyyy, September") << locale << september << "dd MMM yyyy" << "30 Sep 1999";
        row("dd MMM yyyy, May") << locale << may << "dd MMM yyyy" << "01 May 2025";
        row("dd-MM-yy") << locale << march << "dd-MM-yy" << "05-03-24";
        row("yyyyMMdd_HHmmss") << locale << march << "yyyyMMdd_HHmmss" << "20240305_140709";
        row("yyyyMMdd_HHmmss, morning") << locale << may << "yyyyMMdd_HHmmss" << "20250501_090500";
        row("MMMM yyyy") << locale << september << "MMMM yyyy" << "September 1999";
    }
}

void TestMoneyText::dates()
{
    QFETCH(QLocale, uiLocale);
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QLocale::setDefault(uiLocale);
    QCOMPARE(formatDate(dateTime, pattern), expected);
    // The overload for a bare date gets the part before the underscore, since a date has no hours:
    // "yyyyMMdd_HHmmss" becomes "yyyyMMdd" and expects "20240305". A pattern without an underscore
    // is passed whole.
    QCOMPARE(formatDate(dateTime.date(), pattern.section(QLatin1Char('_'), 0, 0)),
             expected.section(QLatin1Char('_'), 0, 0));
}

void TestMoneyText::parseDate_data()
{
    QTest::addColumn<QLocale>("uiLocale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("expected");

    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QLocale ar(QLocale::Arabic, QLocale::Egypt);
    const QDateTime march5(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("dd-MM-yyyy, midnight local") << es << "05-03-2024" << "dd-MM-yyyy" << march5;
    QTest::newRow("dd-MM-yyyy under ar") << ar << "05-03-2024" << "dd-MM-yyyy" << march5;
    QTest::newRow("leap day") << es << "29-02-2024" << "dd-MM-yyyy" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("English month under es") << es << "05 Mar 2024" << "dd MMM yyyy" << march5;
    // Qt's own "yy" counts from 1900 by default and would read 24 as 1924. Expected are 2024 here
    // and 1990 for the 90 in the next row.
    QTest::newRow("two-digit year this century") << es << "05-03-24" << "dd-MM-yy" << march5;
    QTest::newRow("two-digit year last century") << es << "05-03-90" << "dd-MM-yy"
                                                 << QDateTime(QDate(1990, 3, 5), QTime(0, 0));
    QTest::newRow("file name stamp") << ar << "20240305_140709" << "yyyyMMdd_HHmmss"
                                     << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));

    // A default-constructed QDateTime is invalid and stands for a refusal in the rows below.
    const QDateTime invalid;
    QTest::newRow("no leap day") << es << "29-02-2023" << "dd-MM-yyyy" << invalid;
    QTest::newRow("31 February") << es << "31-02-2024" << "dd-MM-yyyy" << invalid;
    QTest::newRow("month 13") << es << "05-13-2024" << "dd-MM-yyyy" << invalid;
    QTest::newRow("other separator") << es << "05/03/2024" << "dd-MM-yyyy" << invalid;
    QTest::newRow("other order") << es << "2024-03-05" << "dd-MM-yyyy" << invalid;
    QTest::newRow("trailing text") << es << "05-03-2024x" << "dd-MM-yyyy" << invalid;
    QTest::newRow("empty") << es << "" << "dd-MM-yyyy" << invalid;
    // "ene" is January in Spanish. It is refused even with Spanish as the default locale, because
    // month names are read in English.
    QTest::newRow("Spanish month") << es << "05 ene 2024" << "dd MMM yyyy" << invalid;
    QTest::newRow("arabic-indic digits") << ar << QString::fromUtf8("٠٥-٠٣-٢٠٢٤") << "dd-MM-yyyy" << invalid;
}

void TestMoneyText::parseDate()
{
    QFETCH(QLocale, uiLocale);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QDateTime, expected);
    QLocale::setDefault(uiLocale);
    const QDateTime parsed = tolvane::parseDate(text, pattern);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(parsed, expected);
        // QDateTime compares moments, so a result in UTC for the same moment would pass the line
        // above. The time spec is therefore checked on its own.
        QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
    }
}

// Chile moved its clocks from 00:00 to 01:00 on 3 September 2023: that day has no midnight, and
// its date must still be read (as the first moment of the day).
void TestMoneyText::parseDateInDaylightSavingGap()
{
    // A null array means TZ was unset, which differs from set but empty; the two are put back in
    // different ways.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "America/Santiago");
    // Makes the C library read TZ again, so the new zone holds for the conversions that follow.
    tzset();
    const QDateTime parsed = tolvane::parseDate(QStringLiteral("03-09-2023"), QStringLiteral("dd-MM-yyyy"));
    const QDateTime twoDigits = tolvane::parseDate(QStringLiteral("03-09-23"), QStringLiteral("dd-MM-yy"));
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    // The zone is restored before the first check, because a failed QVERIFY returns at once and
    // would leave the later tests in Santiago's time.
    tzset();
    QVERIFY(parsed.isValid());
    QCOMPARE(parsed.date(), QDate(2023, 9, 3));
    QVERIFY(twoDigits.isValid());
    QCOMPARE(twoDigits.date(), QDate(2023, 9, 3));
}

// A QCoreApplication is enough, since texts are compared as strings and none is laid out or drawn.
QTEST_GUILESS_MAIN(TestMoneyText)
#include "tst_moneytext.moc"
