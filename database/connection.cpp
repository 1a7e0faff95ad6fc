/*
 * Decides which database file the application uses and opens it only when a statement first needs
 * it. DatabaseConnection keeps an opener function, runs it on the first get() and moves from
 * Created through Opening to Open or Failed. The factories at the end differ only in the opener
 * they hand over: two lead to openNativeDatabase, which narrows permissions and runs the schema's
 * open sequence, while the read-only one just checks the version.
 */
#include "database/connection.h"

#include "database/schema.h"
#include "database/settings.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane {

DatabaseConnection::DatabaseConnection(Opener opener)
    : opener_(std::move(opener))
{
}

DatabaseConnection::~DatabaseConnection() = default;

DatabaseConnection::State DatabaseConnection::state() const
{
    return state_;
}

sqlite::Connection &DatabaseConnection::get()
{
    switch (state_) {
    case State::Open:
        return *connection_;
    case State::Failed:
        throw *failure_;
    case State::Closed:
        throw DatabaseError(QStringLiteral("The database connection is closed"));
    case State::Opening:
        // Only the opener itself can get here.
        throw DatabaseError(QStringLiteral("The database is still being opened"));
    case State::Created:
        break;
    }
    // Set before the opener runs, so an opener that came back to get() would meet the Opening
    // error above instead of starting a second opening.
    state_ = State::Opening;
    try {
        connection_ = opener_();
        state_ = State::Open;
        return *connection_;
    } catch (const DatabaseError &e) {
        failure_ = e;
    } catch (const std::exception &e) {
        failure_ = DatabaseError(QString::fromUtf8(e.what()));
    }
    state_ = State::Failed;
    throw *failure_;
}

// Closing is final: get() tests Closed before it reaches the opener, so even a connection that was
// never used cannot open afterwards.
void DatabaseConnection::close()
{
    connection_.reset();
    state_ = State::Closed;
}

void makeOwnerOnlyFolder(const QString &folder)
{
    // mkpath also succeeds when the folder is already there, so callers need not test for it
    // first.
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("Cannot create the folder %1").arg(folder));
    QFile::setPermissions(folder, ownerOnlyFolder);
}

std::unique_ptr<sqlite::Connection> openNativeDatabase(const QString &path)
{
    makeOwnerOnlyFolder(QFileInfo(path).absolutePath());
    auto connection = std::make_unique<sqlite::Connection>(path);
    // The users table holds password hashes: the file is the user's alone, like the settings box.
    QFile::setPermissions(path, ownerOnlyFile);
    // If this throws, the unique_ptr closes the connection on the way out and get() records the
    // error.
    schema::runOpenSequence(*connection);
    return connection;
}

QString chooseDatabaseFile(Settings &settings, const QString &supportDir)
{
    makeOwnerOnlyFolder(supportDir);
    const QString folder = QDir(supportDir).filePath(QStringLiteral("db"));
    makeOwnerOnlyFolder(folder);
    if (const auto stored = settings.readValue(QStringLiteral("db"))) {
        // A file the settings name but that is gone is reported, never made again empty: the
        // user's data would silently start over.
        if (!QFileInfo::exists(*stored))
            throw DatabaseError(QStringLiteral("The database file %1 no longer exists").arg(*stored));
        return *stored;
    }
    return QDir(folder).filePath(QStringLiteral("tolvane_db.tolvane"));
}

std::unique_ptr<sqlite::Connection> openDatabaseFile(Settings &settings, const QString &supportDir)
{
    return openNativeDatabase(chooseDatabaseFile(settings, supportDir));
}

std::shared_ptr<DatabaseConnection> openAppDatabaseConnection(Settings &settings, const QString &supportDir)
{
    // settings is captured by reference and read only when the opener runs, so it must still exist
    // at the first get(); supportDir is copied.
    return std::make_shared<DatabaseConnection>([&settings, supportDir] { return openDatabaseFile(settings, supportDir); });
}

std::shared_ptr<DatabaseConnection> openFileConnection(const QString &path)
{
    return std::make_shared<DatabaseConnection>([path] { return openNativeDatabase(path); });
}

std::shared_ptr<DatabaseConnection> openReadOnlyFileConnection(const QString &path)
{
    return std::make_shared<DatabaseConnection>([path] {
        auto connection = std::make_unique<sqlite::Connection>(path, sqlite::Connection::Access::ReadOnly);
        schema::checkVersion(*connection);
        return connection;
    });
}

} // namespace tolvane
