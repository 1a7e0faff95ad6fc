#pragma once

// Conversions between record field types and stored SQLite values, and their text forms.
// Field types: qint64 (whole numbers), double, QString, bool, QDateTime (stored as whole
// seconds since the epoch, read back in local time). Optional fields are std::optional<T>.

#include "database/sqlite.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using type = T; };
template <class T> using BaseType = std::conditional_t<IsOptional<T>::value, typename IsOptional<T>::type, T>;

namespace values {

inline SqlValue toSql(qint64 v) { return v; }
inline SqlValue toSql(double v) { return v; }
inline SqlValue toSql(const QString &v) { return v; }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
SqlValue toSql(const QDateTime &v);

// The seconds a stored date-time may hold: years 1 to 9999 in UTC, what the date texts show
// and well inside what a QDateTime can turn into a local time. Anything else in a date-time
// column is a damaged value (its milliseconds would not even fit 64 bits at the far ends).
inline constexpr qint64 earliestSeconds = -62135596800;   // 0001-01-01 00:00:00 UTC
inline constexpr qint64 latestSeconds = 253402300799;     // 9999-12-31 23:59:59 UTC
inline bool secondsInRange(qint64 seconds) { return seconds >= earliestSeconds && seconds <= latestSeconds; }
// The local time of `seconds`; none outside the range above.
std::optional<QDateTime> localTimeOfSeconds(qint64 seconds);

// Throw DatabaseError when the stored value cannot be read as the type: a text that is no
// number, a REAL outside the range of 64-bit whole numbers, seconds outside the range above.
// Never given NULL.
void fromSql(const SqlValue &v, qint64 &out);
void fromSql(const SqlValue &v, double &out);
void fromSql(const SqlValue &v, QString &out);
void fromSql(const SqlValue &v, bool &out);
void fromSql(const SqlValue &v, QDateTime &out);

QString text(qint64 v);
QString text(double v);      // shortest round-trip form, always with a fraction: 0.0, 12.5
inline QString text(const QString &v) { return v; }
inline QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(const QDateTime &v);   // 2024-03-05 14:07:09.000 in local time
template <class T> QString text(const std::optional<T> &v) { return v ? text(*v) : QStringLiteral("null"); }

inline bool same(qint64 a, qint64 b) { return a == b; }
inline bool same(double a, double b) { return a == b; }   // NaN equals nothing
inline bool same(const QString &a, const QString &b) { return a == b; }
inline bool same(bool a, bool b) { return a == b; }
inline bool same(const QDateTime &a, const QDateTime &b) { return a == b && a.timeSpec() == b.timeSpec(); }
template <class T> bool same(const std::optional<T> &a, const std::optional<T> &b)
{
    if (!a || !b)
        return !a && !b;
    return same(*a, *b);
}

inline size_t hash(qint64 v) { return qHash(v); }
inline size_t hash(double v) { return qHash(v); }
inline size_t hash(const QString &v) { return qHash(v); }
inline size_t hash(bool v) { return qHash(v); }
inline size_t hash(const QDateTime &v) { return qHash(v.toMSecsSinceEpoch()); }
template <class T> size_t hash(const std::optional<T> &v) { return v ? hash(*v) : 0x9e3779b9u; }

QString sqlText(const SqlValue &v);  // for messages

// What the rows of one select share, so each is made once: the last text of each column (the
// lines of an invoice repeat its code) and the last local time (a row's date and timestamp are
// mostly one second, and so are the lines of an invoice). Made per select, so its values are
// never shared between threads and its time never outlives a change of zone for long.
class ReadCache
{
public:
    void text(int column, std::string_view bytes, QString &out);
    void localTime(qint64 seconds, QDateTime &out);

private:
    struct LastText
    {
        bool set = false;
        bool kept = true;   // false once the column has shown it does not repeat
        int repeats = 0;
        int changes = 0;
        std::string bytes;
        QString value;
    };
    std::vector<LastText> texts_;
    std::optional<qint64> lastSeconds_;
    QDateTime lastTime_;
};

// Reads a cell of column `column` (never NULL) as fromSql reads its value; the storage class
// each field's column is written with is read directly. The numbers are read here, inline, as
// a row of a long list reads several of them.
using Cell = sqlite::Statement::Cell;
// A whole number as the records read it; the sums of the stock figures read theirs here too,
// so a damaged value fails them as it fails the lists. A NULL, which only a damaged file holds
// where a whole number belongs, is an error as well.
inline qint64 wholeNumber(const Cell &cell)
{
    if (cell.type() == Cell::Type::Integer)
        return cell.integer();
    if (cell.type() == Cell::Type::Null)
        throw DatabaseError(QStringLiteral("Null value where a whole number belongs"));
    qint64 out = 0;
    fromSql(cell.value(), out);
    return out;
}
inline void read(const Cell &cell, int, ReadCache &, qint64 &out) { out = wholeNumber(cell); }
inline void read(const Cell &cell, int, ReadCache &, double &out)
{
    // SQLite widens a stored integer as fromSql does.
    if (cell.type() == Cell::Type::Real || cell.type() == Cell::Type::Integer)
        out = cell.real();
    else
        fromSql(cell.value(), out);
}
inline void read(const Cell &cell, int, ReadCache &, bool &out)
{
    if (cell.type() == Cell::Type::Integer)
        out = cell.integer() != 0;
    else
        fromSql(cell.value(), out);
}
void read(const Cell &cell, int column, ReadCache &cache, QString &out);
void read(const Cell &cell, int column, ReadCache &cache, QDateTime &out);
} // namespace values

} // namespace tolvane
