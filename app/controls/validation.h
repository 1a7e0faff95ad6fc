#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvane {

// Strict number parsing, the one rule of every number field and of the code that reads one: an
// optional "-", ASCII digits with at most one ".", at least one digit. Spaces, exponents, ",",
// "+", "nan", "inf", hexadecimal and non-ASCII digits are refused, as is a value that does not
// fit (a decimal beyond the largest double, "1" and 309 zeros; a whole number beyond 64 bits).
// "-0" reads as 0.
std::optional<double> parseDecimal(QStringView text);
std::optional<qint64> parseWhole(QStringView text);

// The shared form validator. Returns an empty string when the value is valid, else the
// translated message to show under the field.
//
// kind: "name", "username", "email", "phone", "date", "number", anything else for the length
// checks alone. "number" takes what parseDecimal reads, without a sign, so "" and "." (which the
// decimal formatter lets through while typing) are refused, and so is a number too large to read.
QString validateInput(const QString &value, int minLength, int maxLength, const QString &kind);

// A text field's value: text, selection and composing range (-1 when there is none).
struct TextEditValue {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;
    int composingStart = -1;
    int composingEnd = -1;

    friend bool operator==(const TextEditValue &, const TextEditValue &) = default;
};

// Keeps a field to a decimal number while typing: commas become points; an edit that does
// not leave digits with at most one point, or leaves a number parseDecimal cannot read (too
// large), is refused (the old value is kept).
struct DecimalInputFormatter {
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const;
};

// The same rule as a QValidator for QML text fields. "" and "." are Intermediate: they may be
// typed but the field does not count as acceptable input. Acceptable is what the "number" kind
// of validateInput accepts once commas are points.
class DecimalValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// validateInput for QML: Validation.validateInput(text, 1, 30, "name").
class Validation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString validateInput(const QString &value, int minLength, int maxLength,
                                      const QString &kind = QString()) const;
};

} // namespace tolvane
