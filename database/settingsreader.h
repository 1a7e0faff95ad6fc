#pragma once

#include <QString>

#include <optional>

namespace tolvane {

// What the database layer needs of the settings store: reading one key. Kept as an interface so
// the database library does not depend on the application shell that owns the store.
class SettingsReader
{
public:
    virtual ~SettingsReader() = default;
    // The stored value, or nothing when the key is absent or the store cannot be read.
    virtual std::optional<QString> readValue(const QString &key) = 0;
};

} // namespace tolvane
