#include "database/values.h"

#include "database/largepages.h"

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
        out = qint64(std::trunc(*d));
    } else {
        bool ok = false;
        out = std::get<QString>(v).trimmed().toLongLong(&ok);
        if (!ok)
            throw DatabaseError(QStringLiteral("Invalid radix-10 number: %1").arg(std::get<QString>(v)));
    }
}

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
    out = ReadCache::keptLocalTime(seconds);
}

QString text(qint64 v) { return QString::number(v); }

QString text(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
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

// The local times a thread has made, in sets of three by second: no allocation or hashing per
// row, and a table whose stamps never repeat within a select (a catalogue) pays the conversion
// once per second read, not once per read of its list. Each set keeps the last three seconds
// that fell in it, so 50,000 stamps spread over a year find nearly all of theirs again. Four
// megabytes for each thread that reads dates, made at its first.
struct ReadCache::LocalTimes
{
    // Three times to a set, a set to a line of the processor's cache, the newest first. With
    // two, a set that three stamps of a list fall into missed all three at every reading.
    static constexpr int ways = 3;
    struct alignas(64) Set
    {
        quint64 generation = 0;   // the set holds times of this generation only
        quint8 used = 0;
        qint64 seconds[ways] = {};
        QDateTime values[ways];
    };
    static_assert(sizeof(Set) == 64);
    static constexpr size_t setCount = size_t(1) << 16;
    static constexpr size_t bytes = setCount * sizeof(Set);   // 4 MB, two large pages
    struct Release
    {
        void operator()(Set *sets) const
        {
            std::destroy_n(sets, setCount);
            ::operator delete(sets, std::align_val_t(largePageSize));
        }
    };
    static std::unique_ptr<Set[], Release> makeSets()
    {
        // On large pages: the sets are looked up at random, and over small pages nearly every
        // look-up would also miss the processor's cache of addresses.
        auto *room = static_cast<Set *>(::operator new(bytes, std::align_val_t(largePageSize)));
        adviseLargePages(room, bytes);
        std::uninitialized_default_construct_n(room, setCount);
        return std::unique_ptr<Set[], Release>(room);
    }
    std::unique_ptr<Set[], Release> sets = makeSets();
    quint64 generation = 0;
    std::optional<QByteArray> zone;   // the TZ they were made in; none: made without TZ

    // Starts a select: the times made in another zone, or without a zone named, are dropped.
    void follow(const std::optional<QByteArray> &current)
    {
        if (current && current == zone)
            return;
        ++generation;
        zone = current;
    }

    Set &setOf(qint64 seconds) { return sets[size_t(quint64(seconds) % setCount)]; }

    // Asks for the set of `seconds` to be brought into the processor's cache.
    void prefetch(qint64 seconds)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(&setOf(seconds));
#else
        Q_UNUSED(seconds);
#endif
    }

    const QDateTime &of(qint64 seconds)
    {
        Set &set = setOf(seconds);
        if (set.generation != generation) {
            set.generation = generation;
            set.used = 0;
        }
        int at = 0;
        while (at < set.used && set.seconds[at] != seconds)
            ++at;
        if (at == set.used) {
            // Made now, in the place of the oldest when the set is full.
            if (set.used < ways)
                ++set.used;
            at = set.used - 1;
            set.seconds[at] = seconds;
            set.values[at] = localTimeOf(seconds);
        }
        // To the front, the newer ones moved back by one.
        for (; at > 0; --at) {
            std::swap(set.seconds[at], set.seconds[at - 1]);
            std::swap(set.values[at], set.values[at - 1]);
        }
        return set.values[0];
    }
};

ReadCache::LocalTimes &ReadCache::threadTimes()
{
    static thread_local LocalTimes kept;
    kept.follow(qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt);
    return kept;
}

QDateTime ReadCache::keptLocalTime(qint64 seconds) { return threadTimes().of(seconds); }

ReadCache::LocalTimes &ReadCache::times()
{
    if (!times_) {
        times_ = &threadTimes();
        recent_.resize(recentSlots);
    }
    return *times_;
}

void ReadCache::localTime(qint64 seconds, QDateTime &out)
{
    LocalTimes &kept = times();
    Recent &slot = recentOf(seconds);
    const bool met = slot.set && slot.seconds == seconds;
    if (met && !slot.waiting) {
        out = slot.value;
        return;
    }
    if (!rows_) {
        slot = {true, false, seconds, kept.of(seconds)};
        out = slot.value;
        return;
    }
    if (waitingCount_ == inFlight)
        setOldestWaiting();
    if (!met) {
        kept.prefetch(seconds);
        slot = {true, true, seconds, {}};
    }
    const char *record = rows_ + row_ * recordSize_;
    waiting_[(oldest_ + waitingCount_++) % inFlight] = {row_, size_t(reinterpret_cast<const char *>(&out) - record), seconds};
}

void ReadCache::setOldestWaiting()
{
    const Waiting &w = waiting_[oldest_];
    oldest_ = (oldest_ + 1) % inFlight;
    --waitingCount_;
    const QDateTime &value = times().of(w.seconds);
    *reinterpret_cast<QDateTime *>(rows_ + w.row * recordSize_ + w.offset) = value;
    Recent &slot = recentOf(w.seconds);
    if (slot.waiting && slot.seconds == w.seconds) {
        slot.value = value;
        slot.waiting = false;
    }
}

void ReadCache::settle()
{
    while (waitingCount_ > 0)
        setOldestWaiting();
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
    if (last.set && last.bytes == bytes) {
        ++last.repeats;
    } else {
        last.set = true;
        last.bytes.assign(bytes);
        last.value = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        // A column whose texts all differ (names, barcodes) only pays for the keeping.
        if (++last.changes == 64 && last.repeats < 8) {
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
