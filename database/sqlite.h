#pragma once

// A thin RAII layer over the sqlite3 C API. Every value reaches SQL through a bound parameter;
// no statement text is ever built from a value. Errors carry SQLite's own message unchanged.

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace tolvane {

// A stored value: NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

inline bool isNull(const SqlValue &v) { return std::holds_alternative<std::monostate>(v); }

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    // The SQLite result code, or 0 for errors of our own layer.
    int code() const { return code_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
};

namespace sqlite {

class Statement;

// A connection is used by one thread at a time; the application's is used only by the
// database thread (rule 1 of database/databasethread.h), so nothing here takes a lock.
class Connection
{
public:
    enum class Access { ReadWrite, ReadOnly };
    // Opens (and creates) the file for reading and writing; or, ReadOnly, opens the file that
    // is there only to read it.
    explicit Connection(const QString &path, Access access = Access::ReadWrite);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void execute(const QString &sql);
    Statement prepare(const QString &sql);
    qint64 lastInsertId() const;
    int changes() const;
    // Rows changed by this connection's statements since it opened (kept, never lowered by a
    // rollback), and a number that changes when another connection commits to the file.
    qint64 totalChanges() const;
    qint64 dataVersion();
    bool inTransaction() const;
    QString path() const { return path_; }
    // The file SQLite opened, its path made absolute; empty for a database in memory or a
    // temporary one.
    QString fileName() const;
    sqlite3 *handle() const { return db_; }

    [[noreturn]] void fail(int rc) const;

private:
    sqlite3 *db_ = nullptr;
    QString path_;
};

class Statement
{
public:
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;

    // Parameters are numbered from 1.
    void bind(int index, const SqlValue &value);
    // One step: true while a row is available.
    bool step();
    // Runs to completion; returns the number of rows changed.
    int run();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    SqlValue value(int i) const;
    class Cell;
    // Column i of the current row, valid until the next step.
    inline Cell cell(int i) const;
    bool isNull(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    QString text(int i) const;

private:
    Connection *connection_;
    sqlite3_stmt *stmt_ = nullptr;
};

// One column of a row, read as the column functions would. Defined here so that reading a row of many columns costs no call of ours per cell.
class Statement::Cell
{
public:
    // The storage class (SQLite's own codes).
    enum class Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
    explicit Cell(sqlite3_value *value) : value_(value), type_(Type(sqlite3_value_type(value))) {}
    Type type() const { return type_; }
    qint64 integer() const { return sqlite3_value_int64(value_); }
    double real() const { return sqlite3_value_double(value_); }
    // The UTF-8 bytes of a text, valid until the next step.
    std::string_view textBytes() const
    {
        // Text first, then its length: the order SQLite documents for a stable pointer.
        const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value_));
        return {data ? data : "", size_t(sqlite3_value_bytes(value_))};
    }
    // As Statement::value.
    SqlValue value() const;

private:
    sqlite3_value *value_;
    Type type_;
};

Statement::Cell Statement::cell(int i) const { return Cell(sqlite3_column_value(stmt_, i)); }

// A transaction that nests: the outermost level is BEGIN/COMMIT, inner levels are savepoints.
// Rolled back when destroyed without commit().
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &connection_;
    QString savepoint_;
    bool done_ = false;
};

} // namespace sqlite
} // namespace tolvane
