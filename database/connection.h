#pragma once

#include "database/sqlite.h"

#include <QFileDevice>

#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

class Settings;

// A connection that opens its file at the first statement. Opening happens once: when it fails,
// every statement then and later fails with that same error (the file is not tried again until
// the process restarts). It takes no lock: one thread uses it at a time (for the application's
// connection, the database thread; see database/databasethread.h).
class DatabaseConnection
{
public:
    enum class State { Created, Opening, Open, Failed, Closed };
    using Opener = std::function<std::unique_ptr<sqlite::Connection>()>;

    explicit DatabaseConnection(Opener opener);
    ~DatabaseConnection();

    // The open connection; opens it first when needed. Throws DatabaseError.
    sqlite::Connection &get();
    State state() const;
    // Ends the connection; every later statement fails.
    void close();

private:
    Opener opener_;
    std::unique_ptr<sqlite::Connection> connection_;
    State state_ = State::Created;
    std::optional<DatabaseError> failure_;
};

// Opens a SQLite file for reading and writing, creating its parent folder and the file when
// missing, and runs the schema's open sequence.
std::unique_ptr<sqlite::Connection> openNativeDatabase(const QString &path);

// The path of the application's database file: the settings key "db" when it is set (used
// unchanged), else <support>/db/tolvane_db.tolvane. Creates the db folder.
QString chooseDatabaseFile(Settings &settings, const QString &supportDir);

// Chooses the application's database file and opens it (the opener of the app connection).
std::unique_ptr<sqlite::Connection> openDatabaseFile(Settings &settings, const QString &supportDir);

// The connection of the application's database: not open; opened at its first statement.
std::shared_ptr<DatabaseConnection> openAppDatabaseConnection(Settings &settings, const QString &supportDir);

// A connection on one file, also opened only at its first statement.
std::shared_ptr<DatabaseConnection> openFileConnection(const QString &path);
// A connection that only reads the file that is there: no open sequence, nothing written (a
// file at version 0 stays so); a version but 0 and 1 fails the opening as it would the app's.
std::shared_ptr<DatabaseConnection> openReadOnlyFileConnection(const QString &path);

// The database file and its folders are the user's alone.
inline constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Creates `folder` with its parents when missing and makes it owner-only. Throws DatabaseError.
void makeOwnerOnlyFolder(const QString &folder);

} // namespace tolvane
