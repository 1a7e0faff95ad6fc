#pragma once

// The query layer every database operation is written in: selects with equality conditions,
// insert, insert-or-ignore, full-row replace, partial update, delete, batches and nesting
// transactions. Every value is bound; column names come from the schema, never from input.
// Every insert, replace and partial update passes the table's integrity check first.

#include "database/connection.h"
#include "database/tables.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace tolvane {

class DatabaseThread;

// Announces the tables a request changed, by their SQL names ("products", "incomes"), once after
// the request, on the thread that made the database (rule 4 of database/databasethread.h).
class TableChanges : public QObject
{
    Q_OBJECT
signals:
    void changed(const QStringList &tables);
};

struct Condition
{
    QString column;
    SqlValue value;
};
using Conditions = std::vector<Condition>;

struct Order
{
    QString column;
    bool descending = false;
};

class AppDatabaseBase
{
public:
    explicit AppDatabaseBase(std::shared_ptr<DatabaseConnection> connection);
    virtual ~AppDatabaseBase();
    AppDatabaseBase(const AppDatabaseBase &) = delete;
    AppDatabaseBase &operator=(const AppDatabaseBase &) = delete;

    static constexpr int schemaVersion = schema::version;

    const UsersTable &users() const { return users_; }
    const UserPermissionsTable &userPermissions() const { return userPermissions_; }
    const CategoriesTable &categories() const { return categories_; }
    const ProductsTable &products() const { return products_; }
    const ClientsTable &clients() const { return clients_; }
    const ProvidersTable &providers() const { return providers_; }
    const PurchasesTable &purchases() const { return purchases_; }
    const SalesTable &sales() const { return sales_; }
    const IncomesTable &incomes() const { return incomes_; }
    const OutcomesTable &outcomes() const { return outcomes_; }
    std::vector<const TableObject *> allTables() const;

    DatabaseConnection &connection() { return *connection_; }
    // The open SQLite connection (opened at the first use). Throws DatabaseError.
    sqlite::Connection &sql() { return connection_->get(); }

    template <class R>
    std::vector<R> select(const Conditions &where = {}, const std::vector<Order> &order = {}, int limit = -1)
    {
        QString statement;
        auto st = prepareSelect(R::table(), where, order, limit, statement);
        // Room for as many rows as the statement gave last time: a long list is not moved
        // again and again as it grows.
        size_t &lastLength = selectLengths_[statement];
        std::vector<R> rows;
        rows.reserve(lastLength);
        values::ReadCache cache;
        while (st.step())
            detail::readRecord(rows.emplace_back(), st, 0, cache);
        lastLength = rows.size();
        if (rows.size() < rows.capacity() / 2)
            rows.shrink_to_fit();
        return rows;
    }

    // The row that meets the conditions, none when no row does; more than one is an error.
    template <class R>
    std::optional<R> selectOneOrNone(const Conditions &where)
    {
        auto rows = select<R>(where, {}, 2);
        if (rows.size() > 1)
            throw DatabaseError(QStringLiteral("Expected exactly one result, but found more than one"));
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    // The row that meets the conditions; no row is an error.
    template <class R>
    R selectSingle(const Conditions &where)
    {
        auto row = selectOneOrNone<R>(where);
        if (!row)
            throw DatabaseError(QStringLiteral("No element"));
        return *row;
    }

    template <class R>
    std::optional<R> selectFirst(const Conditions &where, const std::vector<Order> &order = {})
    {
        auto rows = select<R>(where, order, 1);
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    // The device's owner: the users row with the lowest id, whatever its state.
    std::optional<User> ownerUser() { return selectFirst<User>({}, {{QStringLiteral("id")}}); }

    // Reads every row of every table into its record, as the screens' selects read them, one
    // row at a time (a file of a million lines is never held whole). Throws DatabaseError
    // naming the table and the id of the first row that cannot be read.
    void readEveryRow();

    // Returns the new row id.
    template <class C>
    qint64 insert(const C &set) { return insertColumns(C::table(), checked(set, true), false).value(); }

    // Returns the new row id, or none when a constraint made SQLite ignore the row.
    template <class C>
    std::optional<qint64> insertOrIgnore(const C &set) { return insertColumns(C::table(), checked(set, true), true); }

    // Replaces the row whose id is the set's: present columns take their values, absent columns
    // with a default (active, can_access) take the default, other absent columns keep theirs.
    // True when a row was changed.
    template <class C>
    bool replace(const C &set)
    {
        if (!set.id.present() || set.id.isNull())
            throw InvalidDataError(QStringLiteral("A full-row replace needs the id of the row: %1").arg(set.toString()));
        return replaceColumns(C::table(), checked(set, true), *set.id.value());
    }

    // Writes the present columns on every row that meets the conditions; no present column runs
    // no statement. Returns the number of rows changed.
    template <class C>
    int update(const C &set, const Conditions &where) { return updateColumns(C::table(), checked(set, false), where); }

    template <class R>
    int remove(const Conditions &where) { return deleteRows(R::table(), where); }

    // Inserts every set in order, all or nothing.
    template <class C>
    void insertAll(const std::vector<C> &sets)
    {
        transaction([&] {
            for (const C &set : sets)
                insert(set);
        });
    }

    // Runs body inside one transaction (a savepoint when already inside one): committed when
    // the body returns, rolled back when it throws, the error passing to the caller.
    template <class Fn>
    auto transaction(Fn &&body)
    {
        sqlite::Transaction tx(sql());
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            tx.commit();
        } else {
            auto result = body();
            tx.commit();
            return result;
        }
    }

    qint64 lastInsertId() { return sql().lastInsertId(); }
    int changes() { return sql().changes(); }

    // Runs `request` on the database's own thread (started at the first one), after every
    // request made before it (rules 1 and 2 of database/databasethread.h); the tables it
    // changed are announced after it (rule 4).
    void post(std::function<void()> request);
    // From the database's thread: runs `reply` on the thread that made this object, from its
    // event loop. Replies still waiting when the object goes are dropped.
    void postBack(std::function<void()> reply);
    // Blocks until every request made so far has run (their replies may still be waiting).
    void waitForRequests();
    // The parent of work that outlives its page but not the database (an import running on
    // after its page closed): deleted with the database, after its thread has ended, when the
    // work has not ended first.
    QObject &lifetime() { return *replies_; }
    // Where the changed tables are announced.
    TableChanges &tableChanges() { return *replies_; }

protected:
    // Posts the announcement of the tables changed so far in this request (rule 4); a request
    // with a reply calls it before posting the reply, so that the pages showing those tables
    // have started their reload when the reply arrives.
    void announceChanges();

    // Ends the database's thread: the request under way runs to its end, the ones still
    // waiting are dropped. A derived database calls it first in its destructor, so no request
    // ever runs on members already gone; later calls do nothing.
    void endRequests();

private:
    template <class C>
    Columns checked(const C &set, bool inserting)
    {
        const auto errors = set.checkIntegrity(inserting);
        if (!errors.empty())
            throw InvalidDataError(integrityMessage(set.toString(), errors));
        return set.toColumns();
    }

    static QString integrityMessage(const QString &setText, const std::vector<IntegrityError> &errors);

    // The statement's text into `text`.
    sqlite::Statement prepareSelect(const TableDef &table, const Conditions &where, const std::vector<Order> &order,
                                    int limit, QString &text);
    std::optional<qint64> insertColumns(const TableDef &table, const Columns &columns, bool ignoreConflicts);
    bool replaceColumns(const TableDef &table, const Columns &columns, qint64 id);
    int updateColumns(const TableDef &table, const Columns &columns, const Conditions &where);
    int deleteRows(const TableDef &table, const Conditions &where);

    static void noteChange(void *self, int operation, const char *database, const char *table, sqlite3_int64 row);
    static int noteCommit(void *self);
    static void noteRollback(void *self);

    std::shared_ptr<DatabaseConnection> connection_;
    std::unique_ptr<TableChanges> replies_;
    // The tables the running request changed in its committed transactions, and in the one still
    // open; touched only by the thread running statements.
    QStringList changedTables_;
    QStringList uncommittedTables_;
    // The rows each select statement gave last (select()); touched only by the thread running
    // statements.
    QHash<QString, size_t> selectLengths_;
    std::unique_ptr<DatabaseThread> thread_;
    UsersTable users_;
    UserPermissionsTable userPermissions_;
    CategoriesTable categories_;
    ProductsTable products_;
    ClientsTable clients_;
    ProvidersTable providers_;
    PurchasesTable purchases_;
    SalesTable sales_;
    IncomesTable incomes_;
    OutcomesTable outcomes_;
};

// A second connection, to a file picked for import; never registered, closed after use.
class ImportedDatabase : public AppDatabaseBase
{
public:
    using AppDatabaseBase::AppDatabaseBase;
    void close() { connection().close(); }
};

} // namespace tolvane
