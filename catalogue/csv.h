#pragma once

// The product file format: RFC 4180 text with two allowances of our own. Rows end with CR LF or
// with a lone LF (files saved by hand on Linux and macOS), and a quote inside an unquoted field
// is kept as text. The reader keeps each cell's text, whether it was quoted and the line it
// starts on, because the import reads unquoted numbers as numbers and quoted ones as text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane::csv {

struct Cell
{
    QString text;
    bool quoted = false;
    int line = 1;   // the file line the cell starts on, from 1
};

struct Row
{
    QList<Cell> cells;
    int line = 1;   // the file line the row starts on, from 1
};

struct Table
{
    QList<Row> rows;
};

struct ReadError
{
    int line = 0;   // 0: the whole file
    QString message;
};

struct ReadResult
{
    std::optional<Table> table;
    ReadError error;   // when there is no table
    bool ok() const { return table.has_value(); }
};

// The fields a file may hold: each takes some 50 bytes in memory, whatever its text. A
// catalogue of 50,000 products has under 500,000.
constexpr int maxFields = 2000000;

// The whole file: a byte-order mark is dropped, and so are empty lines at its end; text that is
// not UTF-8, no row at all, more than `fieldLimit` fields, a quote never closed or text after a
// closing quote give an error naming the line.
ReadResult read(const QByteArray &bytes, int fieldLimit = maxFields);

// The number rule of unquoted cells. A trimmed text of decimal digits with an optional sign, or
// "0x" and hexadecimal digits, is an integer (one too large for 64 bits counts as floating);
// otherwise a decimal with optional sign, fraction and exponent is floating. Only finite values
// are numbers.
std::optional<qint64> integerOf(const QString &text);
// The text is written as an integer, but one that does not fit in 64 bits.
bool integerOutOfRange(const QString &text);
std::optional<double> floatingOf(const QString &text);

// A cell read as a whole number: its text, as written, is an integer.
std::optional<qint64> wholeValue(const Cell &cell);
// A cell read as a floating-point number: an unquoted integer is taken as its value, any other
// cell by its text as a decimal.
std::optional<double> decimalValue(const Cell &cell);

// A cell as text after the number rule: an unquoted integer in decimal ("0123" → "123"), an
// unquoted floating number in its shortest form ("12.50" → "12.5", "8" stays "8"), a quoted
// cell or any other text as written.
QString valueText(const Cell &cell);

// One field as written: quoted only when it holds a comma, a quote, CR or LF; quotes doubled.
QString field(const QString &text);
// Rows joined by CR LF with no line end after the last, UTF-8 without a byte-order mark.
QByteArray write(const QList<QStringList> &rows);

} // namespace tolvane::csv
