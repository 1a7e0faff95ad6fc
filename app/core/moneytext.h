#pragma once

// Money and the texts of numbers and dates. Stored, shown, printed and exported numbers are
// built here and never follow the UI locale; dates use the en-US names of months whatever the
// language of the screens.

#include "app/controls/datefield.h"
#include "app/controls/validation.h"
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace tolvane {

// Money rounded to cents: the value written with exactly two fraction digits and read back. The
// digits are those of the double's exact value, a tie rounds away from zero: 0.125 → 0.13,
// 2.675 → 2.67 (2.67499999…), 1.005 → 1.0 (1.00499999…). A value that rounds to zero is +0.0.
double round2(double value);
// round2 the long way, through the double's whole decimal expansion (hundreds of digits):
// round2's answer for every value, kept apart so tests can compare the two.
double round2ByDigits(double value);

// The shortest decimal that reads back as the same double, with ".0" for a whole value
// (12 → "12.0", 0.1 + 0.2 → "0.30000000000000004"); the exponent form only from 1e21 up or
// below 1e-6 ("1e+21", "1e-7"); -0.0 is "0.0". Not finite: "NaN", "Infinity", "-Infinity".
QString plainNumber(double value);

// Fixed point with exactly two fraction digits, ties as round2: 0.125 → "0.13", 12.5 → "12.50";
// never "-0.00" (-0.001 → "0.00"), never an exponent.
QString fixed2(double value);
// fixed2 the long way, through the whole decimal expansion, as round2ByDigits.
QString fixed2ByDigits(double value);

// The pattern "#,###.##": thousands grouped with ",", at most two fraction digits, no trailing
// zeros (1234.5 → "1,234.5", 1234567.891 → "1,234,567.89", 0.5 → "0.5", 3 → "3").
QString groupedNumber(double value);

// A sum or product of money (a line's quantity × price, an invoice total) as shown: rounded to
// cents, then the shortest text (12 × 4.2 → "50.4", not "50.400000000000006"). Stored prices and
// costs are shown as they are, with plainNumber.
QString plainMoney(double value);

// Strict number parsing, parseDecimal and parseWhole, is kept with the field validators
// (app/controls/validation.h) so that a field and the code that reads it share one rule.

// `text` as a run of its own inside a line of another direction (Unicode first-strong isolate,
// U+2068 … U+2069): a name, an address or an amount with its currency keeps its own order in an
// Arabic or Urdu line, and the text around it keeps its place ("1 Main St" does not turn into
// "Main St 1", "4.00 Dhs" stays together). The empty text stays empty.
QString isolated(const QString &text);

// The date of the screens: their date fields (where the pattern is kept), tables and cards.
inline const QString datePattern = DateField::pattern;

// Dates in the patterns of the screens and file names ("dd-MM-yyyy", "dd MMM yyyy", "dd-MM-yy",
// "yyyyMMdd_HHmmss"), always in English (United States).
QString formatDate(const QDateTime &dateTime, const QString &pattern);
QString formatDate(const QDate &date, const QString &pattern);
// Local time; an invalid QDateTime when `text` does not match `pattern` or names no such day
// (31-02-2024). A two-digit year ("dd-MM-yy") is the one within 80 years before and 20 after today.
QDateTime parseDate(const QString &text, const QString &pattern);

} // namespace tolvane
