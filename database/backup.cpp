#include "database/backup.h"

#include "database/appdatabase.h"
#include "app/core/feedback.h"
#include "database/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tolvane {

std::optional<QString> databaseFileToShare(Settings &settings, const QString &supportDir)
{
    try {
        const QString path = chooseDatabaseFile(settings, supportDir);
        if (QFile::exists(path))
            return path;
    } catch (const std::exception &) {
        // A backup reports nothing; without a file there is nothing to share.
    }
    return std::nullopt;
}

QString importedCopyPath(const QString &supportDir)
{
    const QString folder = QDir(supportDir).filePath(QStringLiteral("db"));
    return QDir::toNativeSeparators(QDir(folder).filePath(
        QStringLiteral("tolvane_db_backup_%1.tolvane").arg(QDateTime::currentMSecsSinceEpoch())));
}

namespace {

enum class Check { Owned, NoOwner, OtherOwner };

// Reads the owner of a copy of the picked file; throws DatabaseError when it is not a database
// of ours.
Check checkOwner(const QString &copy, const QString &ownerEmail)
{
    {
        sqlite::Connection raw(copy);
        for (const TableDef *table : schema::allTables()) {
            auto st = raw.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;"));
            st.bind(1, table->tableName());
            if (!st.step() || st.integer(0) == 0)
                throw DatabaseError(QStringLiteral("the file has no table %1").arg(table->tableName()));
        }
    }
    ImportedDatabase picked(openFileConnection(copy));
    std::optional<User> owner;
    try {
        owner = picked.ownerUser();
    } catch (...) {
        picked.close();
        throw;
    }
    picked.close();
    if (!owner)
        return Check::NoOwner;
    return owner->email && *owner->email == ownerEmail ? Check::Owned : Check::OtherOwner;
}

} // namespace

Notice importDatabase(AppDatabase &current, const QString &pickedFile,
                    const std::function<bool(const QString &)> &writeDbKey, const QString &supportDir)
{
    const auto fail = [](const QString &text) { return Notice::dialog(false, QStringLiteral("Error"), text); };
    try {
        // The owner of the running database, not the session's "email", which a staff login replaces.
        const auto owner = current.ownerUser();
        const QString ownerEmail = owner && owner->email ? *owner->email : QString();

        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("picked.tolvane"));
        if (!scratch.isValid() || !QFile::copy(pickedFile, copy))
            throw DatabaseError(QStringLiteral("cannot read %1").arg(pickedFile));
        switch (checkOwner(copy, ownerEmail)) {
        case Check::NoOwner: return fail(QStringLiteral("The imported database has no owner."));
        case Check::OtherOwner: return fail(QStringLiteral("You are not authorized to import this database."));
        case Check::Owned: break;
        }

        const QString target = importedCopyPath(supportDir);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(pickedFile, target))
            throw DatabaseError(QStringLiteral("cannot copy the file to %1").arg(target));
        if (!writeDbKey(target)) {
            QFile::remove(target);
            throw DatabaseError(QStringLiteral("the settings could not be saved"));
        }
    } catch (const std::exception &e) {
        return fail(QStringLiteral("Error importing database ") + QString::fromUtf8(e.what()));
    }
    return Notice::dialog(true, QStringLiteral("Success"),
                           QStringLiteral("Database imported successfully, restart the app to apply changes"));
}

} // namespace tolvane
