#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tolvane {

// The application's settings: text keys holding text values. Every layer reads and writes keys
// through this one interface; the encrypted settings box is the implementation the application
// uses, tests give a small one in memory. It lives here because the data layer reads the "db"
// key and depends on nothing of ours.
class Settings
{
public:
    using Pairs = QList<QPair<QString, QString>>;

    virtual ~Settings() = default;
    // The stored value, or nothing when the key is absent or the store cannot be read.
    virtual std::optional<QString> readValue(const QString &key) = 0;
    // True when the value reached the disk; never throws. On false the key keeps its old state.
    virtual bool writeValue(const QString &key, const QString &value) = 0;
    // True when the key is gone from the disk (or was never there); never throws.
    virtual bool removeValue(const QString &key) = 0;
    // Several keys in one write: all of them reach the disk, or none does. Never throws.
    virtual bool writeValues(const Pairs &values)
    {
        for (const auto &pair : values) {
            if (!writeValue(pair.first, pair.second))
                return false;
        }
        return true;
    }

    // The stored value, or `fallback` when absent or unreadable.
    QString valueOr(const QString &key, const QString &fallback)
    {
        return readValue(key).value_or(fallback);
    }
    // A flag is on only when its text is exactly "true".
    bool flag(const QString &key) { return readValue(key) == QStringLiteral("true"); }
};

} // namespace tolvane
