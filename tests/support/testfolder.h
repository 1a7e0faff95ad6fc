#pragma once

#include "database/settings.h"
#include "platform/folders.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tolvane::test {

// A fresh temporary folder per test, with QStandardPaths in test mode and the application's
// folders (support, Documents) inside it, so nothing touches the user's real folders.
class TestFolder
{
public:
    TestFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        folders::redirect(m_dir.path());
    }
    ~TestFolder() { folders::redirect({}); }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Settings held in memory. `failWrites` makes every write fail, as on a full disk.
class MemorySettings : public Settings
{
public:
    std::optional<QString> readValue(const QString &key) override
    {
        ++reads;
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool writeValue(const QString &key, const QString &value) override
    {
        ++writes;
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }
    bool removeValue(const QString &key) override
    {
        ++writes;
        if (failWrites)
            return false;
        values.remove(key);
        return true;
    }
    bool writeValues(const Pairs &pairs) override
    {
        ++writes;
        if (failWrites)
            return false;
        for (const auto &pair : pairs)
            values.insert(pair.first, pair.second);
        return true;
    }
    QHash<QString, QString> values;
    int reads = 0;
    int writes = 0;
    bool failWrites = false;
};

} // namespace tolvane::test
