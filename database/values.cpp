/*
 * Turns record fields into stored SQLite values and back, and gives both their text forms. Each
 * fromSql overload picks its path by the alternative the SqlValue holds and takes whatever is
 * neither integer nor double for text, so a NULL has to be sorted out before the call. Date-times
 * pass through the whole-number overload, then a range check, then the change to local time. The
 * read functions here do the same for a cell, but send texts and local times through the
 * ReadCache, which remembers the last ones made.
 */
#include "database/values.h"

#include <QByteArray>

#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <cmath>

namespace tolvane::values {

SqlValue toSql(const QDateTime &v)
{
    // Whole seconds; the fraction of a second is dropped (toward the earlier second).
    const qint64 ms = v.toMSecsSinceEpoch();
    // Division truncates toward zero, so a negative remainder takes off one more second: -1500 ms
    // gives -1 - 1 = -2, while -2000 ms stays -2.
    const qint64 seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    // Nothing is written that could not be read back.
    if (!secondsInRange(seconds))
        throw DatabaseError(QStringLiteral("The date-time %1 lies outside the years 1 to 9999").arg(v.toString(Qt::ISODate)));
    return seconds;
}

void fromSql(const SqlValue &v, qint64 &out)
{
    if (auto i = std::get_if<qint64>(&v)) {
        out = *i;
    } else if (auto d = std::get_if<double>(&v)) {
        // -2^63 <= d < 2^63 (false for NaN): only then does the whole part fit.
        if (!(*d >= -0x1p63 && *d < 0x1p63))
            throw DatabaseError(QStringLiteral("The number %1 lies outside the range of whole numbers").arg(text(*d)));
        // -2.9 becomes -2: toward zero, not down as for date-times.
        out = qint64(std::trunc(*d));
    } else {
        bool ok = false;
        // toLongLong gives 0 on failure, so only `ok` tells a stored "0" from a text such as
        // "12.5".
        out = std::get<QString>(v).trimmed().toLongLong(&ok);
        if (!ok)
            throw DatabaseError(QStringLiteral("Invalid radix-10 number: %1").arg(std::get<QString>(v)));
    }
}

// Digits held as text are refused too, though the whole-number overload parses them.
void fromSql(const SqlValue &v, double &out)
{
    if (auto i = std::get_if<qint64>(&v))
        out = double(*i);
    else if (auto d = std::get_if<double>(&v))
        out = *d;
    else
        throw DatabaseError(QStringLiteral("A text value cannot be read as a number: %1").arg(std::get<QString>(v)));
}

void fromSql(const SqlValue &v, QString &out)
{
    if (auto i = std::get_if<qint64>(&v))
        out = QString::number(*i);
    else if (auto d = std::get_if<double>(&v))
        out = text(*d);
    else
        out = std::get<QString>(v);
}

void fromSql(const SqlValue &v, bool &out)
{
    if (auto i = std::get_if<qint64>(&v))
        out = *i != 0;
    else if (auto d = std::get_if<double>(&v))
        out = *d != 0;
    else
        out = std::get<QString>(v) != QLatin1String("0");
}

namespace {

// Only ever given seconds in range (checkSeconds): their milliseconds fit.
QDateTime localTimeOf(qint64 seconds) { return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime); }

// Has to come before localTimeOf, whose multiplication by 1000 could overflow on an unchecked
// value.
void checkSeconds(qint64 seconds)
{
    if (!secondsInRange(seconds))
        throw DatabaseError(QStringLiteral("The date-time of %1 seconds lies outside the years 1 to 9999").arg(seconds));
}

} // namespace

std::optional<QDateTime> localTimeOfSeconds(qint64 seconds)
{
    if (!secondsInRange(seconds))
        return std::nullopt;
    return localTimeOf(seconds);
}

void fromSql(const SqlValue &v, QDateTime &out)
{
    qint64 seconds = 0;
    fromSql(v, seconds);
    checkSeconds(seconds);
    out = localTimeOf(seconds);
}

QString text(qint64 v) { return QString::number(v); }

QString text(double v)
{
    // NaN and the infinities leave early; the last step would otherwise hang ".0" on a text like
    // "inf".
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // A double's shortest form takes at most 24 characters, so the buffer suffices. 12 comes out
    // as "12" and gains ".0"; 1e22 comes out as "1e+22" and stays.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    QString s = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

QString text(const QDateTime &v)
{
    return v.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString sqlText(const SqlValue &v)
{
    if (isNull(v))
        return QStringLiteral("null");
    if (auto i = std::get_if<qint64>(&v))
        return text(*i);
    if (auto d = std::get_if<double>(&v))
        return text(*d);
    return std::get<QString>(v);
}

void ReadCache::localTime(qint64 seconds, QDateTime &out)
{
    // Making a local time asks the system for the zone's offset, which costs more than the rest
    // of a row.
    if (lastSeconds_ != seconds) {
        // An empty lastSeconds_ differs from every number, so the first call converts too. The
        // range must have been checked by the caller.
        lastTime_ = localTimeOf(seconds);
        lastSeconds_ = seconds;
    }
    out = lastTime_;
}

void ReadCache::text(int column, std::string_view bytes, QString &out)
{
    if (size_t(column) >= texts_.size())
        texts_.resize(size_t(column) + 1);
    LastText &last = texts_[size_t(column)];
    if (!last.kept) {
        out = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        return;
    }
    // Comparing raw bytes spares the decoding on a repeat. `set` keeps an empty first text from
    // matching an unused entry.
    if (last.set && last.bytes == bytes) {
        ++last.repeats;
    } else {
        last.set = true;
        last.bytes.assign(bytes);
        last.value = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        // A column whose texts all differ (names, barcodes) only pays for the keeping.
        if (++last.changes == 64 && last.repeats < 8) {
            // The test can succeed only at the 64th change: with 8 or more repeats by then the
            // column is kept for good, with fewer each later text is decoded directly.
            last.kept = false;
            last.bytes = {};
            out = std::move(last.value);
            last.value = {};
            return;
        }
    }
    out = last.value;
}

using Type = Cell::Type;

void read(const Cell &cell, int column, ReadCache &cache, QString &out)
{
    if (cell.type() == Type::Text)
        cache.text(column, cell.textBytes(), out);
    else
        fromSql(cell.value(), out);
}

void read(const Cell &cell, int column, ReadCache &cache, QDateTime &out)
{
    qint64 seconds = 0;
    read(cell, column, cache, seconds);
    checkSeconds(seconds);
    cache.localTime(seconds, out);
}

} // namespace tolvane::values
