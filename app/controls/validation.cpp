#include "validation.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tolvane {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool matchesWhole(const QRegularExpression &re, const QString &text)
{
    return re.match(text).hasMatch();
}

// Anchored with \A…\z: a plain "$" would also match before a trailing newline.
QRegularExpression whole(const QString &pattern,
                         QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

// Letters and combining marks of every script (Devanagari vowel signs and Arabic harakat are
// marks), plus the joiners that Urdu and Hindi spellings need, and the two signs (× ÷) of the
// Latin-1 range the rule accepted when it knew only that script.
const QRegularExpression &nameRule()
{
    static const QRegularExpression re =
        whole(QStringLiteral("[\\p{L}\\p{M}\\x{200C}\\x{200D}\\x{00D7}\\x{00F7}\\s'-]+"),
              QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &usernameRule()
{
    static const QRegularExpression re = whole(QStringLiteral("[a-zA-Z0-9][a-zA-Z0-9_.]+[a-zA-Z0-9]"));
    return re;
}

const QRegularExpression &emailRule()
{
    static const QRegularExpression re = whole(QStringLiteral(
        "(([^<>()\\[\\]\\\\.,;:\\s@\"]+(\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*)|(\".+\"))"
        "@((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\])|(([a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,}))"),
        // \s is every Unicode white space, as in the name rule.
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &phoneRule()
{
    static const QRegularExpression re =
        whole(QStringLiteral("[+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\\s\\./0-9]*"), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &dateRule()
{
    static const QRegularExpression re =
        whole(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}[ T][0-9]{2}:[0-9]{2}:[0-9]{2}.[0-9]{3}Z?"));
    return re;
}

// ASCII digits only: Arabic-Indic digits would pass a \d rule and then fail to parse.
const QRegularExpression &decimalTypingRule()
{
    static const QRegularExpression re = whole(QStringLiteral("[0-9]*\\.?[0-9]*"));
    return re;
}

// A decimal field's text while typing, commas already points: digits with at most one point;
// "" and "." on the way to a number; a number that parseDecimal cannot read is refused too,
// so a field never holds a number its reader refuses.
QValidator::State typedDecimal(const QString &text)
{
    if (!matchesWhole(decimalTypingRule(), text))
        return QValidator::Invalid;
    if (text.isEmpty() || text == QLatin1String("."))
        return QValidator::Intermediate;
    return parseDecimal(text) ? QValidator::Acceptable : QValidator::Invalid;
}

QString kindError(const QString &value, const QString &kind)
{
    if (kind == QLatin1String("name"))
        return matchesWhole(nameRule(), value) ? QString() : qtTrId("name_error");
    if (kind == QLatin1String("username"))
        return matchesWhole(usernameRule(), value) ? QString() : qtTrId("username_error");
    if (kind == QLatin1String("email"))
        return matchesWhole(emailRule(), value) ? QString() : qtTrId("email_error");
    if (kind == QLatin1String("phone")) {
        const bool ok = value.size() >= 9 && value.size() <= 16 && matchesWhole(phoneRule(), value);
        return ok ? QString() : qtTrId("phone_error");
    }
    if (kind == QLatin1String("date"))
        return matchesWhole(dateRule(), value) ? QString() : qtTrId("date_error");
    if (kind == QLatin1String("number"))
    {
        if (!value.startsWith(QLatin1Char('-')) && parseDecimal(value))
            return {};
        // "" and "." (what the decimal formatter lets through on the way to a number) hold
        // nothing yet: for the user that is an empty field. Anything else is no number.
        if (value.isEmpty() || value == QLatin1String("."))
            return qtTrId("this_field_cannot_be_empty");
        return qtTrId("number_error");
    }
    return {};
}

} // namespace

std::optional<double> parseDecimal(QStringView text)
{
    int i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    int digits = 0;
    int dots = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c))
            ++digits;
        else if (c == QLatin1Char('.') && ++dots == 1)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    const std::string ascii = text.toLatin1().toStdString();
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    // No negative zero: "-0" is 0, and a "-0.0" must not reach a stored value or a text.
    return value == 0 ? 0.0 : value;
}

std::optional<qint64> parseWhole(QStringView text)
{
    int i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (int j = i; j < text.size(); ++j) {
        if (!isAsciiDigit(text.at(j)))
            return std::nullopt;
    }
    const std::string ascii = text.toLatin1().toStdString();
    qint64 value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

QString validateInput(const QString &value, int minLength, int maxLength, const QString &kind)
{
    if (QString error = kindError(value, kind); !error.isEmpty())
        return error;
    if (value.isEmpty())
        return qtTrId("this_field_cannot_be_empty");
    // Lengths are UTF-16 code units.
    if (value.size() < minLength)
        return qtTrId("value_cannot_be_less_than") + QLatin1Char(' ') + QString::number(minLength);
    if (value.size() > maxLength)
        return qtTrId("value_cannot_be_greater_than") + QLatin1Char(' ') + QString::number(maxLength);
    return {};
}

TextEditValue DecimalInputFormatter::formatEditUpdate(const TextEditValue &oldValue,
                                                      const TextEditValue &newValue) const
{
    QString text = newValue.text;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (typedDecimal(text) == QValidator::Invalid)
        return oldValue;
    TextEditValue result = newValue;
    result.text = text;   // same length, so selection and composing range still fit
    return result;
}

QValidator::State DecimalValidator::validate(QString &input, int &) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return typedDecimal(input);
}

QString Validation::validateInput(const QString &value, int minLength, int maxLength,
                                  const QString &kind) const
{
    return tolvane::validateInput(value, minLength, maxLength, kind);
}

} // namespace tolvane
