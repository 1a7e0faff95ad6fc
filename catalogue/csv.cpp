/*
 * Reads and writes comma-separated text. Reading takes off a byte order mark, decodes UTF-8 and
 * runs a one-pass parser that gives either a table or an error with its line, 0 standing for the
 * file as a whole. Cells keep their raw text, their line and whether they were quoted; numbers are
 * worked out later, on request, by the value functions, for which quoting can matter. Writing goes
 * the other way and quotes only the fields that need it.
 */
#include "catalogue/csv.h"

#include "app/core/moneytext.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <string>

namespace tolvane::csv {

namespace {

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, which
// std::from_chars cannot read.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Reader state over the decoded text.
class Parser
{
public:
    // The text is held by reference and must outlive the parser. The line counter is not set back,
    // so a parser is good for one run.
    Parser(const QString &text, int fieldLimit) : text_(text), fieldLimit_(fieldLimit) {}

    ReadResult run()
    {
        Table table;
        Row row;
        Cell cell;
        bool rowHasField = false;
        bool inQuotes = false;
        bool afterClosingQuote = false;
        int quoteLine = 0;
        const qsizetype n = text_.size();

        const auto startCell = [&] {
            cell = Cell{};
            cell.line = line_;
        };
        // Counts the fields of the whole file, not of one row, and includes those of blank lines.
        int fields = 0;
        const auto endCell = [&] {
            ++fields;
            row.cells.append(cell);
            rowHasField = true;
            afterClosingQuote = false;
            startCell();
        };
        const auto endRow = [&] {
            endCell();
            table.rows.append(row);
            row = Row{};
            rowHasField = false;
        };

        row.line = line_;
        startCell();
        bool fieldStarted = false;   // a character of the current field has been read
        for (qsizetype i = 0; i < n; ++i) {
            // Checked before each character, so an oversized file is given up early instead of
            // being read to its end. Exactly `fieldLimit` fields are still accepted.
            if (fields > fieldLimit_)
                return tooManyFields();
            const QChar c = text_.at(i);
            if (inQuotes) {
                if (c == QLatin1Char('"')) {
                    // Two quotes in a row inside a quoted field stand for one, and the second is
                    // skipped. A quote followed by anything else closes the field.
                    if (i + 1 < n && text_.at(i + 1) == QLatin1Char('"')) {
                        cell.text += QLatin1Char('"');
                        ++i;
                    } else {
                        inQuotes = false;
                        afterClosingQuote = true;
                    }
                } else {
                    if (c == QLatin1Char('\n'))
                        ++line_;
                    cell.text += c;
                }
                continue;
            }
            const bool lineEnd = c == QLatin1Char('\n')
                || (c == QLatin1Char('\r') && i + 1 < n && text_.at(i + 1) == QLatin1Char('\n'));
            if (c == QLatin1Char(',')) {
                endCell();
                fieldStarted = false;
            } else if (lineEnd) {
                if (c == QLatin1Char('\r'))
                    ++i;
                endRow();
                fieldStarted = false;
                ++line_;
                // endRow has already started the next row and cell with the old line number, so
                // both are corrected once the counter has moved on.
                row.line = line_;
                cell.line = line_;
            } else if (afterClosingQuote) {
                // After the closing quote only a comma or a line end may follow; even a space is
                // refused.
                return failure(line_, QStringLiteral("Unexpected text after a closing quote on line %1").arg(line_));
            } else if (c == QLatin1Char('"') && !fieldStarted) {
                inQuotes = true;
                cell.quoted = true;
                quoteLine = line_;
                fieldStarted = true;
            } else {
                // A lone CR and a quote inside an unquoted field stay part of the field.
                cell.text += c;
                fieldStarted = true;
            }
        }
        if (inQuotes)
            return failure(quoteLine, QStringLiteral("A quoted field opened on line %1 is never closed").arg(quoteLine));
        // A last line without a line end is a row; the empty text after a final line end is not.
        if (fieldStarted || rowHasField || !cell.text.isEmpty())
            endRow();
        // The check in the loop does not see the fields ended by the last character or by the
        // endRow just above, so the limit is tested once more.
        if (fields > fieldLimit_)
            return tooManyFields();
        // Empty lines at the end (an editor's extra line end) are no rows: an empty line holds
        // one empty, unquoted field.
        while (!table.rows.isEmpty() && table.rows.last().cells.size() == 1
               && table.rows.last().cells.first().text.isEmpty() && !table.rows.last().cells.first().quoted)
            table.rows.removeLast();
        if (table.rows.isEmpty())
            return failure(0, QStringLiteral("The file holds no rows"));
        ReadResult result;
        result.table = std::move(table);
        return result;
    }

private:
    ReadResult tooManyFields() const
    {
        return failure(line_, QStringLiteral("The file holds more than %1 fields, the most a product file may hold").arg(fieldLimit_));
    }

    static ReadResult failure(int line, const QString &message)
    {
        ReadResult result;
        result.error = {line, message};
        return result;
    }

    const QString &text_;
    const int fieldLimit_;
    int line_ = 1;
};

} // namespace

ReadResult read(const QByteArray &bytes, int fieldLimit)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Stateless, as the whole file is decoded in one call and an incomplete sequence at its end
    // has to count as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    // Decoding takes place when the result is turned into the QString, so the error can be asked
    // for only after that.
    if (decoder.hasError()) {
        ReadResult result;
        result.error = {0, QStringLiteral("The file is not UTF-8 text")};
        return result;
    }
    return Parser(text, fieldLimit).run();
}

namespace {

// Keeps text that is no integer apart from an integer too large for 64 bits, so that
// integerOutOfRange can report the second case on its own.
enum class Whole { none, fits, tooLarge };

// The integer rule; `value` is set when the integer fits in 64 bits.
Whole readInteger(const QString &raw, qint64 &value)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        // std::from_chars does not take a "0x" prefix, so it is skipped and only the base
        // remembers it. "-0x10" is passed on as "-10" in base 16 and gives -16.
        base = 16;
        i += 2;
    }
    // Covers empty text, a lone sign and a bare "0x".
    if (i >= text.size())
        return Whole::none;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (base == 10 ? !isDigit(text.at(j)) : !isHexDigit(text.at(j)))
            return Whole::none;
    }
    // The minus is put back in front of the digits so that the lowest 64-bit value can be read
    // too. A plus is dropped, as std::from_chars refuses it.
    std::string digits = negative ? "-" : "";
    digits += text.mid(i).toStdString();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error == std::errc::result_out_of_range)
        return Whole::tooLarge;
    if (error != std::errc() || end != digits.data() + digits.size())
        return Whole::none;
    return Whole::fits;
}

} // namespace

std::optional<qint64> integerOf(const QString &raw)
{
    qint64 value = 0;
    if (readInteger(raw, value) != Whole::fits)
        return std::nullopt;
    return value;
}

// True for "9223372036854775808", one above the largest value, and false both for "12" and for
// "abc".
bool integerOutOfRange(const QString &raw)
{
    qint64 value = 0;
    return readInteger(raw, value) == Whole::tooLarge;
}

// Checks the form by hand before converting, which keeps out words such as "inf" and "nan" that
// std::from_chars would read. "5.", ".5" and "1e3" pass; "." and "1e" do not. A value too large
// for a double gives nothing.
std::optional<double> floatingOf(const QString &raw)
{
    const QString text = raw.trimmed();
    // [+-] (digits [. digits?] | . digits) ([eE] [+-] digits)?
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype mantissaStart = i;
    int digits = 0;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i == mantissaStart)
        return std::nullopt;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    std::string ascii = text.toStdString();
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(ascii.begin());
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> wholeValue(const Cell &cell)
{
    return integerOf(cell.text);
}

// An unquoted cell is tried as an integer first, so 0x10 gives 16; the same text in quotes gives
// nothing, since the decimal form has no hexadecimal. An integer beyond 64 bits falls through and
// is read as a decimal.
std::optional<double> decimalValue(const Cell &cell)
{
    if (!cell.quoted) {
        if (const auto whole = integerOf(cell.text))
            return double(*whole);
    }
    return floatingOf(cell.text);
}

// Quotes keep text as it stands: "007" in quotes stays 007, while an unquoted 007 is taken as a
// number and becomes 7. Unquoted text that is no number is returned unchanged, outer spaces
// included.
QString valueText(const Cell &cell)
{
    if (cell.quoted)
        return cell.text;
    if (const auto whole = integerOf(cell.text))
        return QString::number(*whole);
    if (const auto floating = floatingOf(cell.text))
        return plainNumber(*floating);
    return cell.text;
}

// Inner quotes are doubled before the outer pair is added, so a"b is written as "a""b", which the
// parser turns back into a"b.
QString field(const QString &text)
{
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Line ends stand between rows only, so the last row has none after it and an empty list gives
// empty output.
QByteArray write(const QList<QStringList> &rows)
{
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            text += QLatin1String("\r\n");
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            text += field(row.at(c));
        }
    }
    return text.toUtf8();
}

} // namespace tolvane::csv
