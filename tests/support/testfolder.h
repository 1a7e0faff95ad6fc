#pragma once

#include "database/settingsreader.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tolvane::test {

// A fresh temporary folder per test, with QStandardPaths in test mode so nothing touches the
// user's real folders.
class TestFolder
{
public:
    TestFolder() { QStandardPaths::setTestModeEnabled(true); }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Settings held in memory, for code that only reads keys.
class MemorySettings : public SettingsReader
{
public:
    std::optional<QString> readValue(const QString &key) override
    {
        ++reads;
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    QHash<QString, QString> values;
    int reads = 0;
};

} // namespace tolvane::test
