#include "database/backup.h"

#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/settings.h"
#include "platform/savefile.h"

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

// A picked file must hold our ten tables with every column of ours, and nothing that could run
// SQL of its own when the application reads or writes them: no trigger, no view, no index but
// the automatic ones of UNIQUE columns. Throws DatabaseError naming what is wrong.
void checkSchema(sqlite::Connection &raw)
{
    QStringList ours;
    for (const TableDef *table : schema::allTables()) {
        ours << table->tableName();
        auto columns = raw.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?);"));
        columns.bind(1, table->tableName());
        QStringList found;
        while (columns.step())
            found << columns.text(0);
        if (found.isEmpty())
            throw DatabaseError(QStringLiteral("the file has no table %1").arg(table->tableName()));
        for (const ColumnDef &column : table->columns) {
            if (!found.contains(QLatin1String(column.column)))
                throw DatabaseError(QStringLiteral("the table %1 has no column %2")
                                        .arg(table->tableName(), QLatin1String(column.column)));
        }
    }
    auto entries = raw.prepare(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master;"));
    while (entries.step()) {
        const QString type = entries.text(0), name = entries.text(1), table = entries.text(2);
        const bool known = (type == QLatin1String("table") && (ours.contains(name) || name == QLatin1String("sqlite_sequence")))
                           || (type == QLatin1String("index") && name.startsWith(QLatin1String("sqlite_autoindex_"))
                               && ours.contains(table));
        if (!known)
            throw DatabaseError(QStringLiteral("the file holds a %1 %2 that is not ours").arg(type, name));
    }
}

// Reads the owner of a copy of the picked file; throws DatabaseError when it is not a database
// of ours.
Check checkOwner(const QString &copy, const QString &ownerEmail)
{
    {
        sqlite::Connection raw(copy);
        checkSchema(raw);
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
        if (!scratch.isValid())
            throw DatabaseError(QStringLiteral("cannot make a temporary copy: %1").arg(scratch.errorString()));
        const QString copy = scratch.filePath(QStringLiteral("picked.tolvane"));
        QString copyError;
        if (!copyWholeFile(pickedFile, copy, ownerOnlyFile, &copyError))
            throw DatabaseError(copyError);
        switch (checkOwner(copy, ownerEmail)) {
        case Check::NoOwner: return fail(QStringLiteral("The imported database has no owner."));
        case Check::OtherOwner: return fail(QStringLiteral("You are not authorized to import this database."));
        case Check::Owned: break;
        }

        const QString target = importedCopyPath(supportDir);
        makeOwnerOnlyFolder(QFileInfo(target).absolutePath());
        if (!copyWholeFile(pickedFile, target, ownerOnlyFile, &copyError))
            throw DatabaseError(copyError);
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
