/*
 * Turns the header's typed queries into SQL text with ? marks, binds the values in the same order,
 * and reports which tables each request changed. Requests run one after another on a thread
 * started by the first post(). While they run, SQLite's hooks collect the names of the tables
 * touched: a commit moves them to the list to announce, a rollback drops them. announceChanges()
 * then sends that list through postBack() to the thread that made the object, the same way replies
 * travel.
 */
#include "database/appdatabasebase.h"

#include "database/databasethread.h"

#include <QMetaObject>
#include <QObject>

namespace tolvane {

namespace {

// Conditions on email and active give WHERE "email" = ? AND "active" = ?, and no conditions give
// no clause at all, so the statement then covers the whole table. A null value matches no row,
// since = never holds for null in SQL.
QString whereClause(const Conditions &where)
{
    if (where.empty())
        return {};
    QStringList parts;
    for (const Condition &c : where)
        parts << quoted(c.column) + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Must walk the conditions in the order whereClause wrote them. SQLite numbers parameters from 1,
// so first is 1 unless other values are bound before.
void bindConditions(sqlite::Statement &st, const Conditions &where, int first)
{
    for (const Condition &c : where)
        st.bind(first++, c.value);
}

} // namespace

AppDatabaseBase::AppDatabaseBase(std::shared_ptr<DatabaseConnection> connection)
    : connection_(std::move(connection))
    , replies_(std::make_unique<TableChanges>())
{
}

AppDatabaseBase::~AppDatabaseBase()
{
    // The thread ends before the connection and the tables it works on; then the replies that
    // did not reach their thread are dropped with their receiver.
    endRequests();
    replies_.reset();
}

// Resetting an empty pointer does nothing, which lets a derived destructor and then the base one
// both call this.
void AppDatabaseBase::endRequests() { thread_.reset(); }

void AppDatabaseBase::post(std::function<void()> request)
{
    if (!thread_) {
        // The file is chosen and opened here, on the thread that owns the settings it reads; a
        // failed opening is kept by the connection and fails the request with its error.
        try {
            sqlite3 *handle = connection_->get().handle();
            // The hooks are set before the thread exists, so the first request's changes are
            // already noted. They get this object as their raw pointer, which is how the static
            // functions reach its lists.
            sqlite3_update_hook(handle, &AppDatabaseBase::noteChange, this);
            sqlite3_commit_hook(handle, &AppDatabaseBase::noteCommit, this);
            sqlite3_rollback_hook(handle, &AppDatabaseBase::noteRollback, this);
        } catch (const std::exception &) {
        }
        thread_ = std::make_unique<DatabaseThread>();
    }
    thread_->post([this, request = std::move(request)] {
        // Starts each request with an empty list, so it announces no table committed before it.
        changedTables_.clear();
        // Announced whether the request ends or throws: a write that failed half-way may still
        // have changed a table outside its transaction.
        struct Announce
        {
            AppDatabaseBase *db;
            // Sends nothing when the request has already announced its changes itself, as
            // AppDatabase::request does before its reply: the list is empty by then.
            ~Announce() { db->announceChanges(); }
        } announce{this};
        request();
    });
}

// SQLite calls this for each row written, so a table is added only once however many of its rows
// change. The names wait here until the commit.
void AppDatabaseBase::noteChange(void *self, int, const char *, const char *table, sqlite3_int64)
{
    QStringList &changed = static_cast<AppDatabaseBase *>(self)->uncommittedTables_;
    const QLatin1String name(table);
    if (!changed.contains(name))
        changed.append(name);
}

// Runs at each commit, including that of a single statement outside a transaction. If a request
// commits a change to sales and then rolls back one to incomes, only sales is announced. A nonzero
// result would turn the commit into a rollback.
int AppDatabaseBase::noteCommit(void *self)
{
    auto *db = static_cast<AppDatabaseBase *>(self);
    for (const QString &table : std::as_const(db->uncommittedTables_)) {
        if (!db->changedTables_.contains(table))
            db->changedTables_.append(table);
    }
    db->uncommittedTables_.clear();
    return 0;   // the commit goes ahead
}

void AppDatabaseBase::noteRollback(void *self)
{
    // A transaction rolled back changed nothing: a refused save leaves the pages as they are.
    static_cast<AppDatabaseBase *>(self)->uncommittedTables_.clear();
}

void AppDatabaseBase::announceChanges()
{
    if (changedTables_.isEmpty())
        return;
    QStringList tables;
    // The swap empties the member, so a second call in the same request does not announce the same
    // tables again.
    tables.swap(changedTables_);
    tables.sort();
    postBack([changes = replies_.get(), tables] { emit changes->changed(tables); });
}

void AppDatabaseBase::postBack(std::function<void()> reply)
{
    // Queued calls to one receiver run in the order posted, so an announcement posted before a
    // reply also arrives before it.
    QMetaObject::invokeMethod(replies_.get(), std::move(reply), Qt::QueuedConnection);
}

void AppDatabaseBase::waitForRequests()
{
    if (thread_)
        thread_->waitUntilIdle();
}

namespace {

template <class R>
void readEachRowOf(sqlite::Connection &connection)
{
    const TableDef &table = R::table();
    auto st = connection.prepare(QStringLiteral("SELECT ") + table.quotedColumnList() + QStringLiteral(" FROM ")
                                 + quoted(table.tableName()) + QStringLiteral(R"( ORDER BY "id";)"));
    values::ReadCache cache;
    // The same record is filled again for each row, which keeps memory flat however long the table
    // is.
    R row;
    while (st.step()) {
        try {
            detail::readRecord(row, st, 0, cache);
        } catch (const DatabaseError &e) {
            // The id is the row's own number, which SQLite keeps a whole number.
            throw DatabaseError(QStringLiteral("the %1 row %2 cannot be read: %3")
                                    .arg(table.tableName(), QString::number(st.integer(0)), e.message()));
        }
    }
}

} // namespace

void AppDatabaseBase::readEveryRow()
{
    auto &connection = sql();
    // The first unreadable row ends the whole check, so the tables after it are not read.
    readEachRowOf<User>(connection);
    readEachRowOf<UserPermission>(connection);
    readEachRowOf<Category>(connection);
    readEachRowOf<Product>(connection);
    readEachRowOf<Client>(connection);
    readEachRowOf<Provider>(connection);
    readEachRowOf<Purchase>(connection);
    readEachRowOf<Sale>(connection);
    readEachRowOf<Income>(connection);
    readEachRowOf<Outcome>(connection);
}

std::vector<const TableObject *> AppDatabaseBase::allTables() const
{
    // The pointers lead to members of this object and are valid only as long as it is.
    return {&users_, &userPermissions_, &categories_, &products_, &clients_,
            &providers_, &purchases_, &sales_, &incomes_, &outcomes_};
}

QString AppDatabaseBase::integrityMessage(const QString &setText, const std::vector<IntegrityError> &errors)
{
    QString message = QStringLiteral("Sorry, ") + setText + QStringLiteral(" cannot be used for that because: \n");
    for (const IntegrityError &e : errors)
        message += QStringLiteral("• ") + e.field + QStringLiteral(": ") + e.message + QLatin1Char('\n');
    return message;
}

// The text handed back is the key under which select() remembers row counts. It holds marks
// instead of values, so looking up two different e-mails shares one count.
sqlite::Statement AppDatabaseBase::prepareSelect(const TableDef &table, const Conditions &where,
                                                 const std::vector<Order> &order, int limit, QString &text)
{
    QString sqlText = QStringLiteral("SELECT ") + table.quotedColumnList() + QStringLiteral(" FROM ")
        + quoted(table.tableName()) + whereClause(where);
    if (!order.empty()) {
        QStringList terms;
        for (const Order &o : order)
            terms << quoted(o.column) + (o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        sqlText += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    // A negative limit means no limit; 0 is a real limit and gives no rows.
    if (limit >= 0)
        sqlText += QStringLiteral(" LIMIT %1").arg(limit);
    sqlText += QLatin1Char(';');
    auto st = sql().prepare(sqlText);
    bindConditions(st, where, 1);
    text = std::move(sqlText);
    return st;
}

std::optional<qint64> AppDatabaseBase::insertColumns(const TableDef &table, const Columns &columns, bool ignoreConflicts)
{
    QString sqlText = ignoreConflicts ? QStringLiteral("INSERT OR IGNORE INTO ") : QStringLiteral("INSERT INTO ");
    sqlText += quoted(table.tableName());
    // SQLite does not accept an empty column list, so a set without columns needs this form.
    if (columns.empty()) {
        sqlText += QStringLiteral(" DEFAULT VALUES;");
    } else {
        QStringList names, marks;
        for (const auto &[name, value] : columns) {
            names << quoted(name);
            marks << QStringLiteral("?");
        }
        sqlText += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + marks.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    auto &connection = sql();
    auto st = connection.prepare(sqlText);
    int i = 1;
    for (const auto &[name, value] : columns)
        st.bind(i++, value);
    // No row was written, as when OR IGNORE skipped a conflict. lastInsertId() would still give
    // the id of an earlier insert.
    if (st.run() == 0)
        return std::nullopt;
    return connection.lastInsertId();
}

// Goes through the table's columns, not the set's. With id 7 and only a name given, in a table
// where just active has a default, the name is bound as 1, active takes its default and 7 is bound
// as 2.
bool AppDatabaseBase::replaceColumns(const TableDef &table, const Columns &columns, qint64 id)
{
    QStringList assignments;
    Columns bound;
    for (const ColumnDef &c : table.columns) {
        const QString name = c.columnName();
        if (name == QLatin1String("id"))
            continue;
        auto it = std::find_if(columns.begin(), columns.end(), [&](const auto &p) { return p.first == name; });
        if (it != columns.end()) {
            assignments << quoted(name) + QStringLiteral(" = ?");
            bound.push_back(*it);
        } else if (c.defaultValue) {
            // The default is written into the text and has no ? mark, so it must not be added to
            // bound, or the later values would shift.
            assignments << quoted(name) + QStringLiteral(" = ") + QString::fromLatin1(c.defaultValue);
        }
    }
    if (assignments.isEmpty())
        return false;
    auto &connection = sql();
    auto st = connection.prepare(QStringLiteral("UPDATE ") + quoted(table.tableName()) + QStringLiteral(" SET ")
                                 + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"id\" = ?;"));
    int i = 1;
    for (const auto &[name, value] : bound)
        st.bind(i++, value);
    st.bind(i, id);
    return st.run() > 0;
}

// Unlike replaceColumns, absent columns keep their values here even when they have a default.
// Without conditions every row is changed.
int AppDatabaseBase::updateColumns(const TableDef &table, const Columns &columns, const Conditions &where)
{
    if (columns.empty())
        return 0;
    QStringList assignments;
    for (const auto &[name, value] : columns)
        assignments << quoted(name) + QStringLiteral(" = ?");
    auto st = sql().prepare(QStringLiteral("UPDATE ") + quoted(table.tableName()) + QStringLiteral(" SET ")
                            + assignments.join(QStringLiteral(", ")) + whereClause(where) + QLatin1Char(';'));
    int i = 1;
    for (const auto &[name, value] : columns)
        st.bind(i++, value);
    // The numbering goes on after the SET values: with two columns written, the first condition is
    // parameter 3.
    bindConditions(st, where, i);
    return st.run();
}

// Without conditions this deletes every row of the table.
int AppDatabaseBase::deleteRows(const TableDef &table, const Conditions &where)
{
    auto st = sql().prepare(QStringLiteral("DELETE FROM ") + quoted(table.tableName()) + whereClause(where) + QLatin1Char(';'));
    bindConditions(st, where, 1);
    return st.run();
}

} // namespace tolvane
