#pragma once

#include "tests/support/memorysettings.h"
#include "platform/folders.h"

#include <QDir>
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

} // namespace tolvane::test
