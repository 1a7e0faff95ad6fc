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

// Throw DatabaseError when the stored value cannot be read as the type. Never given NULL.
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

// What the rows of one select share, so each is made once: the local times of recent seconds
// (the lines of an invoice, or of a day, share their dates; a row's date and timestamp are
// often one second) and the last text of each column (the lines of an invoice repeat its
// code). Made per select, so it is never shared between threads and never outlives a change of
// the zone.
class ReadCache
{
public:
    // Valid until the next call.
    const QDateTime &localTime(qint64 seconds);
    void text(int column, std::string_view bytes, QString &out);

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
    struct Time
    {
        qint64 seconds = 0;
        QDateTime value;
    };
    // Slot by second: recent seconds stay without any allocation or hashing, and a table whose
    // dates never repeat (a catalogue) pays only the conversion.
    static constexpr size_t timeSlots = 1024;
    std::vector<Time> times_;
    std::vector<LastText> texts_;
};

// Reads a cell of column `column` (never NULL) as fromSql reads its value; the storage class
// each field's column is written with is read directly.
using Cell = sqlite::Statement::Cell;
void read(const Cell &cell, int column, ReadCache &cache, qint64 &out);
void read(const Cell &cell, int column, ReadCache &cache, double &out);
void read(const Cell &cell, int column, ReadCache &cache, QString &out);
void read(const Cell &cell, int column, ReadCache &cache, bool &out);
void read(const Cell &cell, int column, ReadCache &cache, QDateTime &out);
} // namespace values

} // namespace tolvane
