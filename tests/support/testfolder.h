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
        folders::redirect(dir_.path());
    }
    ~TestFolder() { folders::redirect({}); }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return QDir(dir_.path()).filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace tolvane::test
