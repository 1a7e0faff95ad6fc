#pragma once

#include "database/settings.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace tolvane::test {

// The settings of a test, kept in memory. `writes` lists the keys written or removed, in order,
// that reached the store; a failed write leaves no trace there but the key's old state.
// Failures, as the real box has them:
// - `broken`: the box cannot be read: every read answers nothing and every write fails;
// - `failWrites`: the disk takes nothing: every write fails (reads still answer);
// - `failing`: the writes of these keys fail.
class MemorySettings : public Settings
{
public:
    std::optional<QString> readValue(const QString &key) override
    {
        ++reads;
        if (broken || !values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool writeValue(const QString &key, const QString &value) override
    {
        if (refuses(key))
            return false;
        values.insert(key, value);
        writes << key;
        return true;
    }
    // One write of the box for all of them, as the real store does: all or none.
    bool writeValues(const Pairs &pairs) override
    {
        ++boxWrites;
        for (const auto &pair : pairs) {
            if (refuses(pair.first))
                return false;
        }
        for (const auto &pair : pairs) {
            values.insert(pair.first, pair.second);
            writes << pair.first;
        }
        return true;
    }
    bool removeValue(const QString &key) override
    {
        if (refuses(key))
            return false;
        values.remove(key);
        writes << key;
        return true;
    }

    QMap<QString, QString> values;
    QStringList writes;
    int reads = 0;
    int boxWrites = 0;   // writes of several keys at once, tried
    bool broken = false;
    bool failWrites = false;
    QSet<QString> failing;

private:
    bool refuses(const QString &key) const { return broken || failWrites || failing.contains(key); }
};

} // namespace tolvane::test
