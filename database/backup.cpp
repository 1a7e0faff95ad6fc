#include "database/backup.h"

#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/settings.h"
#include "platform/savefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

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

// One row of sqlite_master, the root page left out: it differs from file to file.
struct SchemaEntry
{
    QString type, name, table;
    SqlValue sql;   // NULL for the indexes SQLite makes for UNIQUE columns
    bool operator==(const SchemaEntry &) const = default;
};

std::vector<SchemaEntry> schemaEntries(sqlite::Connection &connection)
{
    std::vector<SchemaEntry> out;
    auto entries = connection.prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid;"));
    while (entries.step())
        out.push_back({entries.text(0), entries.text(1), entries.text(2), entries.value(3)});
    return out;
}

// What a first start writes into a new file, read back from SQLite itself: the statements as
// SQLite stores them, sqlite_sequence and the automatic indexes of the UNIQUE columns.
std::vector<SchemaEntry> ourSchema()
{
    sqlite::Connection fresh(QStringLiteral(":memory:"));
    schema::runOpenSequence(fresh);
    return schemaEntries(fresh);
}

// SQLite's own check of every page, index and row of the file. A damaged file fails here even
// when its users table still reads, and would break later, mid-sale. The first problem found is
// named (SQLite heads its report with "*** in database main ***"; that line says nothing).
void checkIntact(sqlite::Connection &raw)
{
    // A file that is no database at all already fails to prepare, with SQLite's own words.
    auto check = raw.prepare(QStringLiteral("PRAGMA integrity_check(1);"));
    QStringList lines;
    try {
        while (check.step())
            lines << check.text(0).split(QLatin1Char('\n'));
    } catch (const DatabaseError &e) {
        lines << e.message();   // the check itself can stop on a page it cannot read
    }
    if (lines == QStringList{QStringLiteral("ok")})
        return;
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty() || line.startsWith(QLatin1String("***")); });
    throw DatabaseError(QStringLiteral("the file is damaged: %1").arg(lines.value(0).trimmed()));
}

// A picked file must hold our ten tables exactly as this application creates them (a CHECK or
// a column of someone else's would refuse or change every later write) and nothing that could
// run SQL of its own when the application reads or writes them: no trigger, no view, no index
// but the automatic ones of UNIQUE columns. Throws DatabaseError naming what is wrong.
void checkSchema(sqlite::Connection &raw)
{
    const std::vector<SchemaEntry> ours = ourSchema();
    const std::vector<SchemaEntry> found = schemaEntries(raw);
    const auto tableIn = [](const std::vector<SchemaEntry> &entries, const QString &name) {
        return std::find_if(entries.begin(), entries.end(), [&](const SchemaEntry &e) {
            return e.type == QLatin1String("table") && e.name == name;
        });
    };
    for (const TableDef *table : schema::allTables()) {
        const auto there = tableIn(found, table->tableName());
        if (there == found.end())
            throw DatabaseError(QStringLiteral("the file has no table %1").arg(table->tableName()));
        auto columns = raw.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?);"));
        columns.bind(1, table->tableName());
        QStringList names;
        while (columns.step())
            names << columns.text(0);
        for (const ColumnDef &column : table->columns) {
            if (!names.contains(QLatin1String(column.column)))
                throw DatabaseError(QStringLiteral("the table %1 has no column %2")
                                        .arg(table->tableName(), QLatin1String(column.column)));
        }
        if (there->sql != tableIn(ours, table->tableName())->sql)
            throw DatabaseError(QStringLiteral("the table %1 is not as this application makes it").arg(table->tableName()));
    }
    for (const SchemaEntry &entry : found) {
        if (std::find(ours.begin(), ours.end(), entry) == ours.end())
            throw DatabaseError(QStringLiteral("the file holds a %1 %2 that is not ours").arg(entry.type, entry.name));
    }
    for (const SchemaEntry &entry : ours) {
        if (std::find(found.begin(), found.end(), entry) == found.end())
            throw DatabaseError(QStringLiteral("the file has no %1 %2").arg(entry.type, entry.name));
    }
}

// Checks the copy of the picked file and reads its owner; throws DatabaseError when it is not
// an intact database of ours, or holds a value the screens could not read. The copy is only
// read, so that what gets installed is the picked file byte for byte: a file at version 0
// keeps it, and the next start's open sequence moves it on as for any file.
Check checkOwner(const QString &copy, const QString &ownerEmail)
{
    ImportedDatabase picked(openReadOnlyFileConnection(copy));
    std::optional<User> owner;
    try {
        sqlite::Connection &raw = picked.sql();
        checkIntact(raw);
        checkSchema(raw);
        // Every row as the lists, the pickers and the export read it, and the stock figures as
        // the products list and the point of sale sum them: a value they would fail on fails here.
        picked.readEveryRow();
        AppDatabase::sumStockOfAllProducts(raw);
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
                    const std::function<bool(const QString &)> &writeDbKey, const QString &supportDir,
                    const std::function<void()> &afterCheck)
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
        if (afterCheck)
            afterCheck();

        // The copy that passed the checks is what gets installed: the picked file may have
        // changed since it was read.
        const QString target = importedCopyPath(supportDir);
        makeOwnerOnlyFolder(QFileInfo(target).absolutePath());
        if (!copyWholeFile(copy, target, ownerOnlyFile, &copyError))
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
