#pragma once

#include "database/notice.h"

// The database file as a whole: the file a backup shares, and the import of a file the user
// picked, which becomes the application's database from the next start.

#include <QString>

#include <functional>
#include <optional>

namespace tolvane {

class AppDatabase;
class Settings;

// The file in use (the "db" key, else the default file), when it exists.
std::optional<QString> databaseFileToShare(Settings &settings, const QString &supportDir);

// "<support>/db/tolvane_db_backup_<ms since epoch>.tolvane"
QString importedCopyPath(const QString &supportDir);

// Checks that the picked file is an intact database of this application, its tables exactly as
// ours, every row readable by the screens, owned by the running database's owner (its lowest-id
// user); then installs the checked copy in the db folder and points "db" at it through
// writeDbKey (which answers whether the write reached the disk). The picked file is read once,
// into a temporary copy, and never modified: the checks only read that copy, and that copy,
// unchanged, is what gets installed. `afterCheck`, when given, runs between the checks and the
// install (a test changes the picked file there). Every outcome is told in a dialog.
Notice importDatabase(AppDatabase &current, const QString &pickedFile,
                    const std::function<bool(const QString &)> &writeDbKey, const QString &supportDir,
                    const std::function<void()> &afterCheck = {});

} // namespace tolvane
