/*
 * Checks the rules for form fields and the editing of decimal numbers. validateInput answers an
 * empty string for a valid value and a message otherwise. For decimal fields the formatter settles
 * whether an edit stands, the validator grades the text and parseDecimal reads it. The last test
 * sends each text through all of them, so a change to one number rule has to be matched in the
 * others.
 */
#include "app/controls/validation.h"

#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

#include <cfloat>
#include <optional>

using namespace tolvane;

namespace {
// English texts of the keys the validator answers, to check the composed length messages.
class EnglishTexts : public QTranslator
{
public:
    // The key comes in as the source text; context, comment and plural count play no part.
    QString translate(const char *, const char *id, const char *, int) const override
    {
        const QByteArray key(id);
        if (key == "value_cannot_be_less_than")
            return QStringLiteral("Value cannot be less than");
        if (key == "value_cannot_be_greater_than")
            return QStringLiteral("Value cannot be greater than");
        if (key == "name_error")
            return QStringLiteral("Invalid name");
        // A null string means no translation, so Qt falls back to the key itself.
        return {};
    }
    // QTranslator calls itself empty until it has loaded data, and installTranslator answers false
    // for an empty one; these texts live in code.
    bool isEmpty() const override { return false; }
};
} // namespace

class TestValidation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void validateInput_data();
    void validateInput();
    void translatedMessages();
    void formatter_data();
    void formatter();
    void formatterKeepsSelection();
    void validator_data();
    void validator();
    void numberRulesAgree_data();
    void numberRulesAgree();
};

// With no translator installed a message is its key.
void TestValidation::validateInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    const QString empty = QStringLiteral("this_field_cannot_be_empty");
    const QString less = QStringLiteral("value_cannot_be_less_than");
    const QString greater = QStringLiteral("value_cannot_be_greater_than");

    // lengths (the empty kind and "password" check lengths only)
    QTest::newRow("len: empty, 1..30") << "" << 1 << 30 << "" << empty;
    QTest::newRow("len: empty, 0..1000") << "" << 0 << 1000 << "" << empty;
    // A length message is the key, a space and the limit: value_cannot_be_less_than 5.
    QTest::newRow("len: below min") << "abc" << 5 << 30 << "password" << less + " 5";
    QTest::newRow("len: exactly min") << "abcde" << 5 << 30 << "password" << "";
    // Both limits are inclusive: 5 characters pass a minimum of 5, and 30 pass a maximum of 30.
    QTest::newRow("len: exactly max") << QString(30, 'x') << 1 << 30 << "" << "";
    QTest::newRow("len: above max") << QString(31, 'x') << 1 << 30 << "" << greater + " 30";
    // Each emoji is a surrogate pair of two code units, so three of them count as 6, over the
    // limit of 5.
    QTest::newRow("len: utf-16 units") << QString::fromUtf8("😀😀😀") << 1 << 5 << "" << greater + " 5";
    QTest::newRow("len: unknown kind case") << "x" << 1 << 5 << "Name" << "";

    // name, the Latin rule and the non-Latin names
    QTest::newRow("name: latin") << QString::fromUtf8("Ana-María O'Neil") << 1 << 50 << "name" << "";
    QTest::newRow("name: digits") << "R2D2" << 1 << 50 << "name" << "name_error";
    // The name rule runs before the empty check, so the answer is name_error and not the
    // empty-field message.
    QTest::newRow("name: empty fails the rule first") << "" << 1 << 50 << "name" << "name_error";
    QTest::newRow("name: arabic") << QString::fromUtf8("محمد علي") << 1 << 50 << "name" << "";
    // The vowel signs are combining marks, not letters, so a rule that takes letters alone would
    // refuse this name.
    QTest::newRow("name: arabic with harakat") << QString::fromUtf8("مُحَمَّد") << 1 << 50 << "name" << "";
    QTest::newRow("name: urdu") << QString::fromUtf8("عمران خان") << 1 << 50 << "name" << "";
    // U+200C is a format character, neither letter nor white space, yet it occurs inside names
    // written in the Arabic script.
    QTest::newRow("name: urdu with zwnj") << QString::fromUtf8("نور\u200Cجہاں") << 1 << 50 << "name" << "";
    QTest::newRow("name: chinese") << QString::fromUtf8("王小明") << 1 << 50 << "name" << "";
    QTest::newRow("name: hindi") << QString::fromUtf8("राहुल शर्मा") << 1 << 50 << "name" << "";
    QTest::newRow("name: turkish") << QString::fromUtf8("Çağrı Işık") << 1 << 50 << "name" << "";
    QTest::newRow("name: arabic-indic digits") << QString::fromUtf8("علي٣") << 1 << 50 << "name" << "name_error";
    // The Latin-1 range the rule has always accepted holds two signs.
    QTest::newRow("name: multiply sign") << QString::fromUtf8("A×B") << 1 << 50 << "name" << "";
    QTest::newRow("name: division sign") << QString::fromUtf8("A÷B") << 1 << 50 << "name" << "";
    QTest::newRow("name: no-break space") << QString::fromUtf8("Ana María") << 1 << 50 << "name" << "";
    QTest::newRow("name: at sign") << "ana@x" << 1 << 50 << "name" << "name_error";
    // The form is right, so the length check gets its turn and 51 exceeds 50.
    QTest::newRow("name: valid but too long") << QString(51, 'a') << 1 << 50 << "name" << greater + " 50";

    // username
    QTest::newRow("username: two chars") << "ab" << 1 << 30 << "username" << "username_error";
    QTest::newRow("username: dots and underscore") << "a.b_c" << 1 << 30 << "username" << "";
    // A dot or underscore may stand inside a user name, as in a.b_c, but this dot at the end and
    // the underscore at the start below are refused.
    QTest::newRow("username: ends with dot") << "abc." << 1 << 30 << "username" << "username_error";
    QTest::newRow("username: starts with underscore") << "_abc" << 1 << 30 << "username" << "username_error";

    // e-mail
    QTest::newRow("email: plain") << "ana@shop.com" << 5 << 100 << "email" << "";
    QTest::newRow("email: dotted local part") << "ana.maria@mail.shop.ma" << 5 << 100 << "email" << "";
    QTest::newRow("email: quoted local part") << "\"ana maria\"@shop.com" << 5 << 100 << "email" << "";
    QTest::newRow("email: ip domain") << "ana@[192.168.1.10]" << 5 << 100 << "email" << "";
    QTest::newRow("email: no at") << "ana.shop.com" << 5 << 100 << "email" << "email_error";
    QTest::newRow("email: one-letter tld") << "ana@shop.c" << 5 << 100 << "email" << "email_error";
    QTest::newRow("email: double dot") << "ana..m@shop.com" << 5 << 100 << "email" << "email_error";
    QTest::newRow("email: space") << "an a@shop.com" << 5 << 100 << "email" << "email_error";
    // In Qt's regular expressions $ also matches just before a final newline, so a pattern that
    // relies on it alone would accept this.
    QTest::newRow("email: trailing newline") << "ana@shop.com\n" << 5 << 100 << "email" << "email_error";
    // Every Unicode white space is white space, as in the name rule.
    QTest::newRow("email: no-break space") << QString::fromUtf8("an a@shop.com") << 5 << 100 << "email" << "email_error";
    QTest::newRow("email: ideographic space") << QString::fromUtf8("ana　@shop.com") << 5 << 100 << "email" << "email_error";
    // 45 letters and the 9 characters of @shop.com make 54, so the address is well formed but over
    // 50.
    QTest::newRow("email: valid but too long") << QString(45, 'a') + "@shop.com" << 1 << 50 << "email" << greater + " 50";

    // phone
    QTest::newRow("phone: formatted") << "+(212) 600-123" << 10 << 15 << "phone" << "";
    QTest::newRow("phone: eight chars") << "12345678" << 1 << 15 << "phone" << "phone_error";
    // Seventeen characters are within the maximum of 20, so it is the phone rule's own upper bound
    // that refuses them.
    QTest::newRow("phone: seventeen chars") << "12345678901234567" << 1 << 20 << "phone" << "phone_error";
    QTest::newRow("phone: letters") << "0600abc123" << 10 << 15 << "phone" << "phone_error";
    QTest::newRow("phone: no-break spaces") << QString::fromUtf8("0600 123 456") << 10 << 15 << "phone" << "";
    QTest::newRow("phone: em space") << QString::fromUtf8("0600 123456") << 10 << 15 << "phone" << "";
    // Nine characters satisfy the phone rule, as eight do not, so here the caller's minimum of 10
    // gives the answer.
    QTest::newRow("phone: nine chars, min 10") << "060012345" << 10 << 15 << "phone" << less + " 10";

    // date
    QTest::newRow("date: space") << "2024-01-31 10:15:00.000" << 1 << 30 << "date" << "";
    QTest::newRow("date: T and Z") << "2024-01-31T10:15:00.000Z" << 1 << 30 << "date" << "";
    QTest::newRow("date: day first") << "31-01-2024" << 1 << 30 << "date" << "date_error";
    // The same time with .000 passes, so the fraction of a second is required.
    QTest::newRow("date: no fraction") << "2024-01-31 10:15:00" << 1 << 30 << "date" << "date_error";

    // numbers: "" and "." may be typed into a decimal field but are no numbers
    QTest::newRow("number: integer") << "20" << 1 << 10 << "number" << "";
    QTest::newRow("number: decimal") << "12.5" << 1 << 10 << "number" << "";
    QTest::newRow("number: trailing point") << "12." << 1 << 10 << "number" << "";
    QTest::newRow("number: leading point") << ".5" << 1 << 10 << "number" << "";
    QTest::newRow("number: empty") << "" << 0 << 10 << "number" << "this_field_cannot_be_empty";
    // A lone point counts as nothing typed yet and gets the empty-field message; a blank gets
    // number_error.
    QTest::newRow("number: lone point") << "." << 1 << 10 << "number" << "this_field_cannot_be_empty";
    QTest::newRow("number: letters") << "abc" << 1 << 10 << "number" << "number_error";
    QTest::newRow("number: a blank") << " " << 0 << 10 << "number" << "number_error";
    // The kind judges the text as it stands; turning a comma into a point is the work of the
    // formatter and the validator.
    QTest::newRow("number: comma") << "12,5" << 1 << 10 << "number" << "number_error";
    QTest::newRow("number: two points") << "1.2.3" << 1 << 10 << "number" << "number_error";
    QTest::newRow("number: negative") << "-3" << 1 << 10 << "number" << "number_error";
    QTest::newRow("number: arabic-indic digits") << QString::fromUtf8("١٢") << 1 << 10 << "number" << "number_error";
    QTest::newRow("number: too long") << "12345678901" << 1 << 10 << "number" << greater + " 10";
}

void TestValidation::validateInput()
{
    QFETCH(QString, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // Qualified, because inside this slot the plain name would find the slot itself, which takes
    // no arguments.
    QCOMPARE(tolvane::validateInput(value, min, max, kind), expected);
}

void TestValidation::translatedMessages()
{
    EnglishTexts english;
    QCoreApplication::installTranslator(&english);
    QCOMPARE(tolvane::validateInput("abc", 5, 30, ""), QStringLiteral("Value cannot be less than 5"));
    QCOMPARE(tolvane::validateInput("abcdef", 1, 5, ""), QStringLiteral("Value cannot be greater than 5"));
    QCOMPARE(tolvane::validateInput("R2D2", 1, 50, "name"), QStringLiteral("Invalid name"));
    // The other tests expect bare keys, so the translator must not outlive this one. If a QCOMPARE
    // fails and returns early, the destructor of english removes it.
    QCoreApplication::removeTranslator(&english);
}

void TestValidation::formatter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept");

    QTest::newRow("comma becomes point") << "12" << "12," << "12.";
    QTest::newRow("typing 12,5") << "12," << "12,5" << "12.5";
    QTest::newRow("second point refused") << "1.5" << "1.5." << "1.5";
    QTest::newRow("second point as comma refused") << "1.5" << "1.5," << "1.5";
    QTest::newRow("letter refused") << "12" << "12a" << "12";
    QTest::newRow("minus refused") << "" << "-" << "";
    QTest::newRow("delete everything") << "12.5" << "" << "";
    // A lone point is no number yet, but refusing it would make .5 impossible to type.
    QTest::newRow("lone point typed") << "" << "." << ".";
    QTest::newRow("pasted number") << "" << "20,75" << "20.75";
    QTest::newRow("arabic-indic digit refused") << "1" << QString::fromUtf8("1٢") << "1";
}

void TestValidation::formatter()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    const TextEditValue oldValue{before, int(before.size()), int(before.size())};
    const TextEditValue newValue{after, int(after.size()), int(after.size())};
    const TextEditValue result = DecimalInputFormatter{}.formatEditUpdate(oldValue, newValue);
    QCOMPARE(result.text, kept);
    // A refused edit keeps the whole old value, selection included.
    if (kept == before && after != before)
        QCOMPARE(result, oldValue);
}

void TestValidation::formatterKeepsSelection()
{
    const TextEditValue oldValue{"12", 2, 2};
    const TextEditValue newValue{"1,2", 2, 2, 1, 2};
    const TextEditValue result = DecimalInputFormatter{}.formatEditUpdate(oldValue, newValue);
    // One comma becomes one point, so the length stays the same and the offsets still fit the
    // text.
    QCOMPARE(result.text, QStringLiteral("1.2"));
    QCOMPARE(result.selectionStart, 2);
    QCOMPARE(result.selectionEnd, 2);
    QCOMPARE(result.composingStart, 1);
    QCOMPARE(result.composingEnd, 2);
}

void TestValidation::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("number") << "12.5" << int(QValidator::Acceptable) << "12.5";
    QTest::newRow("comma") << "12,5" << int(QValidator::Acceptable) << "12.5";
    // Intermediate means the text may still grow into a number, so typing can go on.
    QTest::newRow("empty") << "" << int(QValidator::Intermediate) << "";
    QTest::newRow("point") << "." << int(QValidator::Intermediate) << ".";
    QTest::newRow("two points") << "1.2." << int(QValidator::Invalid) << "1.2.";
    QTest::newRow("letter") << "1a" << int(QValidator::Invalid) << "1a";
}

void TestValidation::validator()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, fixed);
    DecimalValidator validator;
    // validate takes the text and the cursor by reference and may rewrite the text, so both need
    // to be variables.
    int pos = int(input.size());
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, fixed);
}

// A number field and the code that reads it use one rule: what the "number" kind accepts,
// parseDecimal reads; what the decimal field lets stand as acceptable, parseDecimal reads once
// its commas are points (the field's comma rule); and neither lets through a number the reader
// refuses.
void TestValidation::numberRulesAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("parsed");   // parseDecimal(text)
    QTest::addColumn<QString>("message");                // validateInput(text, 0, 1000, "number")
    QTest::addColumn<int>("fieldState");                 // DecimalValidator, commas made points
    QTest::addColumn<QString>("fieldText");

    const std::optional<double> refused;
    const QString empty = QStringLiteral("this_field_cannot_be_empty");
    const QString bad = QStringLiteral("number_error");
    const int ok = QValidator::Acceptable;
    const int typing = QValidator::Intermediate;
    const int no = QValidator::Invalid;
    // 1 and 309 zeros is 1e309, beyond the largest double of about 1.8e308; with 308 zeros it
    // still fits.
    const QString huge = "1" + QString(309, QLatin1Char('0'));
    const QString largest = "1" + QString(308, QLatin1Char('0'));
    // Written out in full, 309 digits, because the exponent form is refused even when the value
    // fits, as 1e308 shows.
    const QString maxDouble = QString::number(DBL_MAX, 'f', 0);

    QTest::newRow("12.5") << "12.5" << std::optional(12.5) << "" << ok << "12.5";
    QTest::newRow("0") << "0" << std::optional(0.0) << "" << ok << "0";
    QTest::newRow("1 and 308 zeros") << largest << std::optional(1e308) << "" << ok << largest;
    QTest::newRow("largest double") << maxDouble << std::optional(DBL_MAX) << "" << ok << maxDouble;
    QTest::newRow("1 and 309 zeros") << huge << refused << bad << no << huge;
    QTest::newRow("1 and 309 zeros, a fraction") << huge + ".5" << refused << bad << no << huge + ".5";
    QTest::newRow("1e308") << "1e308" << refused << bad << no << "1e308";
    // parseDecimal takes a sign, but the kind and the field do not: the reader accepts more than
    // can be typed.
    QTest::newRow("-0") << "-0" << std::optional(0.0) << bad << no << "-0";
    QTest::newRow("-3") << "-3" << std::optional(-3.0) << bad << no << "-3";
    // Both the comma and the point end up as points, and two points make no number.
    QTest::newRow("grouping") << "1,234.5" << refused << bad << no << "1.234.5";
    QTest::newRow("comma decimal") << "12,5" << refused << bad << ok << "12.5";
    // The comma is a decimal comma, not a thousands mark: the field holds 1.234, not 1234.
    QTest::newRow("comma before three digits") << "1,234" << refused << bad << ok << "1.234";
    QTest::newRow("empty") << "" << refused << empty << typing << "";
    QTest::newRow("point") << "." << refused << empty << typing << ".";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << refused << bad << no << QString::fromUtf8("١٢");
}

void TestValidation::numberRulesAgree()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, parsed);
    QFETCH(QString, message);
    QFETCH(int, fieldState);
    QFETCH(QString, fieldText);

    const std::optional<double> read = parseDecimal(text);
    QCOMPARE(read.has_value(), parsed.has_value());
    if (read) {
        QCOMPARE(*read, *parsed);
        // QCOMPARE holds 0 and -0 equal, so the sign bit is looked at apart.
        QVERIFY(*read != 0 || !std::signbit(*read));   // "-0" is 0, not -0
    }
    // No text here comes near 1000 characters, so the limit never decides the message.
    QCOMPARE(tolvane::validateInput(text, 0, 1000, "number"), message);

    // A copy, since validate rewrites commas in place and the formatter below needs the text as
    // typed.
    QString field = text;
    int pos = int(field.size());
    const int state = DecimalValidator{}.validate(field, pos);
    QCOMPARE(state, fieldState);
    QCOMPARE(field, fieldText);

    // The formatter keeps exactly what the field may hold.
    const TextEditValue typed{text, int(text.size()), int(text.size())};
    // The old value is empty, so a refused edit shows up as empty text.
    const TextEditValue kept = DecimalInputFormatter{}.formatEditUpdate({}, typed);
    QCOMPARE(kept.text, state == QValidator::Invalid ? QString() : fieldText);

    // One rule: accepted by the kind or the field means read by parseDecimal.
    if (message.isEmpty())
        QVERIFY(parseDecimal(text));
    // The field's text is read, not the typed one: 12,5 is refused by parseDecimal, while 12.5 is
    // read.
    if (state == QValidator::Acceptable) {
        QVERIFY(parseDecimal(field));
        QCOMPARE(tolvane::validateInput(field, 0, 1000, "number"), QString());
    }
}

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"
