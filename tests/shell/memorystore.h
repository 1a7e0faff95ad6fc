#pragma once

#include "app/core/settingsaccess.h"

#include <QMap>

namespace tolvane::test {

// Settings kept in memory; `broken` makes every read answer nothing and every write fail, as the
// real store does when its box cannot be read.
class MemoryStore : public Settings
{
public:
    std::optional<QString> readValue(const QString &key) override
    {
        if (broken || !values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool writeValue(const QString &key, const QString &value) override
    {
        if (broken)
            return false;
        values.insert(key, value);
        writes << key;
        return true;
    }
    // One write of the box for all of them, as the real store does.
    bool writeValues(const Pairs &pairs) override
    {
        ++boxWrites;
        if (broken)
            return false;
        for (const auto &pair : pairs) {
            values.insert(pair.first, pair.second);
            writes << pair.first;
        }
        return true;
    }
    bool removeValue(const QString &key) override
    {
        if (broken)
            return false;
        values.remove(key);
        writes << key;
        return true;
    }

    QMap<QString, QString> values;
    QStringList writes;
    int boxWrites = 0;   // writes of several keys at once
    bool broken = false;
};

} // namespace tolvane::test
