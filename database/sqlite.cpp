#include "database/sqlite.h"

#include <sqlite3.h>

#include <atomic>

namespace tolvane::sqlite {

Connection::Connection(const QString &path)
    : m_path(path)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(message, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Every identifier we write is double-quoted; with SQLite's legacy rule a quoted name that
    // matches no column would silently become a string literal instead of an error.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

Connection::~Connection()
{
    sqlite3_close_v2(m_db);
}

void Connection::fail(int rc) const
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
}

void Connection::execute(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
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

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
int Connection::changes() const { return sqlite3_changes(m_db); }
bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

Statement::Statement(Connection &connection, const QString &sql)
    : m_connection(&connection)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(connection.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt)
{
    other.m_stmt = nullptr;
}

void Statement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (auto i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        m_connection->fail(rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    m_connection->fail(rc);
}

int Statement::run()
{
    while (step()) {
    }
    return m_connection->changes();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
bool Statement::isNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
qint64 Statement::integer(int i) const { return sqlite3_column_int64(m_stmt, i); }
double Statement::real(int i) const { return sqlite3_column_double(m_stmt, i); }

QString Statement::text(int i) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, i));
}

SqlValue Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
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
    : m_connection(connection)
{
    if (connection.inTransaction()) {
        m_savepoint = QStringLiteral("sp_%1").arg(++savepointCounter);
        connection.execute(QStringLiteral("SAVEPOINT %1;").arg(m_savepoint));
    } else {
        connection.execute(QStringLiteral("BEGIN;"));
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            m_connection.execute(QStringLiteral("ROLLBACK;"));
        } else {
            m_connection.execute(QStringLiteral("ROLLBACK TO %1;").arg(m_savepoint));
            m_connection.execute(QStringLiteral("RELEASE %1;").arg(m_savepoint));
        }
    } catch (const DatabaseError &) {
        // SQLite may already have rolled back after the error that brought us here.
    }
}

void Transaction::commit()
{
    if (m_savepoint.isEmpty())
        m_connection.execute(QStringLiteral("COMMIT;"));
    else
        m_connection.execute(QStringLiteral("RELEASE %1;").arg(m_savepoint));
    m_done = true;
}

} // namespace tolvane::sqlite
