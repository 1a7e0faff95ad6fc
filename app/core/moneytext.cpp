#include "app/core/moneytext.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tolvane {

namespace {

const QLocale &usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The exact decimal digits of |value| rounded to two fraction digits, ties away from zero:
// integer part and two fraction digits as text, without sign.
std::string roundedDigits(double magnitude)
{
    // Every finite double has a finite decimal expansion; 1100 places hold all of them, and
    // glibc prints them exactly.
    std::string text(1600, '\0');
    int n = std::snprintf(text.data(), text.size(), "%.1100f", magnitude);
    text.resize(std::size_t(n));
    const std::size_t dot = text.find('.');
    std::string kept = text.substr(0, dot) + text.substr(dot + 1, 2);
    const bool up = text[dot + 3] >= '5';   // a tie (…5000…) rounds away from zero as well
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9') {
            kept[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[std::size_t(i)];
    }
    return kept.substr(0, kept.size() - 2) + '.' + kept.substr(kept.size() - 2);
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

QString shortest(double value, std::chars_format format)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// The whole cents of |value| rounded as the digits would be, worked out from the double itself:
// between these bounds value × 100 and its rounding error are exact doubles, and so is every
// whole number of cents, so the amounts of a shop never need the long expansion. Outside them,
// nothing.
std::optional<double> shortCents(double magnitude)
{
    if (magnitude != 0 && !(magnitude > 1e-280 && magnitude < 4e13))
        return std::nullopt;
    // magnitude × 100 = y + e exactly; t, the fraction of y, is exact too.
    const double y = magnitude * 100.0;
    const double e = std::fma(magnitude, 100.0, -y);
    const double whole = std::floor(y);
    const double t = y - whole;
    // Half a cent or more goes up: y is the nearest double, so only a y on the half itself needs
    // the sign of its error.
    const bool up = t > 0.5 || (t == 0.5 && e >= 0);
    return whole + (up ? 1.0 : 0.0);
}

} // namespace

double round2(double value)
{
    const std::optional<double> cents = shortCents(std::fabs(value));
    if (!cents)
        return round2ByDigits(value);
    // The division rounds correctly, as reading "k.kk" back does.
    const double rounded = *cents / 100.0;
    return std::signbit(value) && rounded != 0 ? -rounded : rounded;
}

double round2ByDigits(double value)
{
    if (!std::isfinite(value))
        return value;
    const std::string digits = roundedDigits(std::fabs(value));
    const double magnitude = std::strtod(digits.c_str(), nullptr);
    // No negative zero: -0.001 is 0 cents, and a "-0.0" must not reach a text later.
    return std::signbit(value) && magnitude != 0 ? -magnitude : magnitude;
}

QString fixed2(double value)
{
    const std::optional<double> cents = shortCents(std::fabs(value));
    if (!cents)
        return fixed2ByDigits(value);
    const auto count = static_cast<qint64>(*cents);
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *at = end;
    qint64 rest = count;
    // From the right: the two fraction digits, the point, at least one whole digit.
    for (int i = 0; i < 2; ++i, rest /= 10)
        *--at = char('0' + rest % 10);
    *--at = '.';
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0 && count != 0)
        *--at = '-';
    return QString::fromLatin1(at, int(end - at));
}

QString fixed2ByDigits(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const std::string digits = roundedDigits(std::fabs(value));
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return QString::fromLatin1((value < 0 && !zero ? "-" : "") + digits);
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return QStringLiteral("0.0");   // -0.0 too: it equals 0 and reads back as such
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e21 || (magnitude != 0 && magnitude < 1e-6)) {
        QString text = shortest(value, std::chars_format::scientific);
        // to_chars writes "1e+21" and "1e-07"; the exponent carries no leading zeros.
        const int e = text.indexOf(QLatin1Char('e'));
        int digitsAt = e + 2;
        while (digitsAt < text.size() - 1 && text.at(digitsAt) == QLatin1Char('0'))
            text.remove(digitsAt, 1);
        return text;
    }
    QString text = shortest(value, std::chars_format::fixed);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString groupedNumber(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    QString text = fixed2(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const int dot = text.indexOf(QLatin1Char('.'));
    QString whole = text.left(dot);
    QString fraction = text.mid(dot + 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    QString result = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    return result;
}

QString plainMoney(double value)
{
    return plainNumber(round2(value));
}

QString isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QChar(0x2068) + text + QChar(0x2069);
}

QString formatDate(const QDateTime &dateTime, const QString &pattern)
{
    return usLocale().toString(dateTime, pattern);
}

QString formatDate(const QDate &date, const QString &pattern)
{
    return usLocale().toString(date, pattern);
}

QDateTime parseDate(const QString &text, const QString &pattern)
{
    QDateTime parsed = usLocale().toDateTime(text, pattern);
    // Qt reads "yy" as 1900–1999; a two-digit year means the one within 80 years before and 20
    // after today ("24" → 2024). addYears, not a new QDateTime: midnight may not exist in a
    // daylight-saving gap of the target year either, and addYears moves out of it.
    if (parsed.isValid() && pattern.contains(QLatin1String("yy")) && !pattern.contains(QLatin1String("yyy"))) {
        const int earliest = QDate::currentDate().year() - 80;
        int year = earliest - earliest % 100 + parsed.date().year() % 100;
        if (year < earliest)
            year += 100;
        parsed = parsed.addYears(year - parsed.date().year());
    }
    return parsed;
}

} // namespace tolvane
