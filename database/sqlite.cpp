/*
 * Gives SQLite's handles C++ lifetimes and turns a failed open, execute, prepare, bind or step
 * into a DatabaseError. A Statement keeps a pointer to its Connection and asks it for the error
 * text, so the Connection must outlive it. It is bound, stepped through its rows, and reset before
 * it is bound again. Transaction sends its SQL through Connection::execute and uses a savepoint
 * when a transaction is already open there.
 */
#include "database/sqlite.h"

#include <sqlite3.h>

#include <atomic>

namespace tolvane::sqlite {

Connection::Connection(const QString &path, Access access)
    : path_(path)
{
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    // A failed open usually still yields a handle, which must be closed here because the
    // destructor does not run when the constructor throws. The message is copied first, since it
    // belongs to the handle.
    if (rc != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(message, rc);
    }
    // From here on codes carry detail in their upper bits: a broken UNIQUE rule gives 2067 instead
    // of 19, and 2067 & 255 is 19.
    sqlite3_extended_result_codes(db_, 1);
    // Every identifier we write is double-quoted; with SQLite's legacy rule a quoted name that
    // matches no column would silently become a string literal instead of an error.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

Connection::~Connection()
{
    sqlite3_close_v2(db_);
}

// SQLite's message describes the latest call on the connection, so call this right after the one
// that failed.
void Connection::fail(int rc) const
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)), rc);
}

// Runs the statements in the text one after another and drops their rows. A failure stops the
// rest, while the earlier ones stay done unless a transaction undoes them.
void Connection::execute(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

Statement Connection::prepare(const QString &sql)
{
    return Statement(*this, sql);
}

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }
qint64 Connection::totalChanges() const { return sqlite3_total_changes64(db_); }

qint64 Connection::dataVersion()
{
    auto st = prepare(QStringLiteral("PRAGMA data_version;"));
    return st.step() ? st.integer(0) : 0;
}
QString Connection::fileName() const
{
    const char *name = sqlite3_db_filename(db_, "main");
    return name ? QString::fromUtf8(name) : QString();
}

bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

Statement::Statement(Connection &connection, const QString &sql)
    : connection_(&connection)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is compiled. On failure stmt_ stays null, so throwing
    // from the constructor leaks nothing.
    const int rc = sqlite3_prepare_v2(connection.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement &&other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

void Statement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this branch ends,
        // before the statement is stepped.
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        connection_->fail(rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run so that it holds no locks; the reset reports the same failure, so fail
    // still finds its message.
    sqlite3_reset(stmt_);
    connection_->fail(rc);
}

int Statement::run()
{
    while (step()) {
    }
    // The count belongs to the connection's latest INSERT, UPDATE or DELETE, so it says nothing
    // about other kinds of statement.
    return connection_->changes();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings; clearing them makes a parameter left unbound next time
    // NULL instead of the old value.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
// Columns count from 0, unlike the parameters of bind. NULL reads as 0, so ask isNull first where
// the difference matters.
qint64 Statement::integer(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::real(int i) const { return sqlite3_column_double(stmt_, i); }

SqlValue Statement::Cell::value() const
{
    switch (type()) {
    case Type::Null: return std::monostate{};
    case Type::Integer: return integer();
    case Type::Real: return real();
    default: {
        const std::string_view bytes = textBytes();
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    }
}

QString Statement::text(int i) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, i));
}

SqlValue Statement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return integer(i);
    case SQLITE_FLOAT: return real(i);
    default: return text(i);
    }
}

namespace {
std::atomic<int> savepointCounter{0};
}

Transaction::Transaction(Connection &connection)
    : connection_(connection)
{
    if (connection.inTransaction()) {
        savepoint_ = QStringLiteral("sp_%1").arg(++savepointCounter);
        connection.execute(QStringLiteral("SAVEPOINT %1;").arg(savepoint_));
    } else {
        connection.execute(QStringLiteral("BEGIN;"));
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        if (savepoint_.isEmpty()) {
            connection_.execute(QStringLiteral("ROLLBACK;"));
        } else {
            // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it,
            // and the outer transaction goes on.
            connection_.execute(QStringLiteral("ROLLBACK TO %1;").arg(savepoint_));
            connection_.execute(QStringLiteral("RELEASE %1;").arg(savepoint_));
        }
    } catch (const DatabaseError &) {
        // SQLite may already have rolled back after the error that brought us here.
    }
}

void Transaction::commit()
{
    if (savepoint_.isEmpty())
        connection_.execute(QStringLiteral("COMMIT;"));
    else
        connection_.execute(QStringLiteral("RELEASE %1;").arg(savepoint_));
    // Set only after success: if COMMIT throws, say because the file is busy, the destructor still
    // rolls back. Changes of a released savepoint last only if the outermost level commits.
    done_ = true;
}

} // namespace tolvane::sqlite
