#pragma once

#include <QString>
#include <QStringList>

namespace tolvane::test {

// Direct access to a database file, beside the application's own connection, for set-up and
// for checking what the file really holds.
qint64 userVersion(const QString &path);
void execSql(const QString &path, const QString &sql);
// Each row's columns joined by '|', NULL shown as "NULL".
QStringList queryRows(const QString &path, const QString &sql);

} // namespace tolvane::test
