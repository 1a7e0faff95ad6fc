/*
 * Builds the SQL that creates the tables from constant column descriptions and brings an opened
 * file to the current schema version. Shared columns and small helpers fill the column arrays,
 * each TableDef views one of them, and createStatement joins the text its columns give.
 * runOpenSequence checks the version first, creates the tables in allTables order and writes the
 * version last, so a run that broke off partway still reads as version 0 and can be repeated.
 */
#include "database/schema.h"

#include "database/sqlite.h"

namespace tolvane {

QString ColumnDef::sqlType() const
{
    switch (kind) {
    case ColumnKind::Real: return QStringLiteral("REAL");
    case ColumnKind::Text: return QStringLiteral("TEXT");
    default: return QStringLiteral("INTEGER");
    }
}

QString ColumnDef::definition() const
{
    QString d = quoted(columnName()) + QLatin1Char(' ') + sqlType();
    // The early return also skips the default and the clause, so one given to a unique column
    // would never reach the SQL. The products barcode comes out as "barcode" TEXT UNIQUE.
    if (unique)
        return d + QStringLiteral(" UNIQUE");
    d += nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    if (defaultValue)
        d += QStringLiteral(" DEFAULT ") + QString::fromLatin1(defaultValue);
    // The clause closes the definition: activeColumn gives "active" INTEGER NOT NULL DEFAULT 1
    // CHECK ("active" IN (0, 1)).
    if (clause)
        d += QLatin1Char(' ') + QString::fromLatin1(clause);
    return d;
}

// IF NOT EXISTS lets this run again on a partly created file, but it also leaves an existing table
// as it is: a changed column list does not alter it.
QString TableDef::createStatement() const
{
    QStringList defs;
    for (const ColumnDef &c : columns)
        defs << c.definition();
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(tableName()) + QStringLiteral(" (")
        + defs.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// Names follow the order of columns, so result column i of such a select belongs to columns[i],
// the position indexOf returns.
QString TableDef::quotedColumnList() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names << quoted(c.columnName());
    return names.join(QStringLiteral(", "));
}

// Matches the SQL name exactly, not the field name: in userPermissions "user_id" gives 1 and
// "userId" gives -1.
int TableDef::indexOf(const QString &column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].columnName() == column)
            return int(i);
    return -1;
}

namespace schema {
namespace {

using K = ColumnKind;
constexpr const char *idClause = "PRIMARY KEY AUTOINCREMENT";
constexpr const char *activeCheck = "CHECK (\"active\" IN (0, 1))";
#define REF(table) "REFERENCES " table " (id) ON UPDATE CASCADE ON DELETE RESTRICT"

// Not required, because SQLite assigns the id when an insert leaves it out. AUTOINCREMENT is
// accepted only on an INTEGER PRIMARY KEY, so this kind must keep mapping to INTEGER.
constexpr ColumnDef idColumn{"id", "id", K::Integer, false, false, false, nullptr, idClause};
constexpr ColumnDef activeColumn{"active", "active", K::Bool, false, false, false, "1", activeCheck};
constexpr ColumnDef roleidColumn{"roleid", "roleid", K::Integer, false, true, false, nullptr, REF("users")};
constexpr ColumnDef timestampColumn{"timestamp", "timestamp", K::DateTime, false, true, false};
constexpr ColumnDef dateColumn{"date", "date", K::DateTime, false, true, false};

constexpr ColumnDef text(const char *name, bool required = true) { return {name, name, K::Text, false, required, false}; }
constexpr ColumnDef integer(const char *name) { return {name, name, K::Integer, false, true, false}; }
constexpr ColumnDef real(const char *name) { return {name, name, K::Real, false, true, false}; }
constexpr ColumnDef uniqueText(const char *name, bool nullable = true, bool required = false)
{
    return {name, name, K::Text, nullable, required, true};
}
constexpr ColumnDef reference(const char *name, const char *clause) { return {name, name, K::Integer, false, true, false, nullptr, clause}; }

// Array order is the column order of the created table and of select lists. The arrays need static
// storage, since a TableDef keeps only a span into one.
const ColumnDef usersColumns[] = {
    idColumn, uniqueText("name"), uniqueText("email"), text("password"), integer("status"),
    roleidColumn, timestampColumn, activeColumn,
};
const ColumnDef userPermissionsColumns[] = {
    idColumn,
    {"user_id", "userId", K::Integer, false, true, false, nullptr,
     "REFERENCES users (id) ON UPDATE CASCADE ON DELETE CASCADE"},
    text("screen"),
    {"can_access", "canAccess", K::Bool, false, false, false, "0", "CHECK (\"can_access\" IN (0, 1))"},
};
const ColumnDef categoriesColumns[] = {
    idColumn, uniqueText("name", false, true), text("image"), roleidColumn, timestampColumn, activeColumn,
};
const ColumnDef productsColumns[] = {
    idColumn, uniqueText("barcode"), uniqueText("name"), text("description"), text("image"),
    {"init_qty", "initQty", K::Integer, false, true, false},
    real("cost"), real("price"), reference("categoryid", REF("categories")),
    roleidColumn, timestampColumn, activeColumn,
};
// Used by both clients and providers, so a change here changes both tables.
const ColumnDef contactsColumns[] = {
    idColumn, uniqueText("name"), text("contact"), roleidColumn, timestampColumn, activeColumn,
};
const ColumnDef purchasesColumns[] = {
    idColumn, text("invoice"), reference("providerid", REF("providers")),
    reference("productid", REF("products")), roleidColumn, integer("qty"), real("cost"),
    real("price"), integer("paid"), dateColumn, timestampColumn, activeColumn,
};
const ColumnDef salesColumns[] = {
    idColumn, text("invoice"), reference("clientid", REF("clients")),
    reference("productid", REF("products")), roleidColumn, integer("qty"), real("price"),
    integer("paid"), integer("user"), dateColumn, timestampColumn, activeColumn,
};
const ColumnDef incomesColumns[] = {
    idColumn, text("description"), real("amount"), dateColumn, timestampColumn, roleidColumn,
    {"saleid", "saleid", K::Text, true, false, false, nullptr,
     "REFERENCES sales (invoice) ON UPDATE CASCADE ON DELETE RESTRICT"},
    activeColumn,
};
const ColumnDef outcomesColumns[] = {
    idColumn, text("description"), real("amount"), dateColumn, timestampColumn, roleidColumn, activeColumn,
};
#undef REF

} // namespace

const TableDef users{"users", usersColumns};
const TableDef userPermissions{"user_permissions", userPermissionsColumns};
const TableDef categories{"categories", categoriesColumns};
const TableDef products{"products", productsColumns};
const TableDef clients{"clients", contactsColumns};
const TableDef providers{"providers", contactsColumns};
const TableDef purchases{"purchases", purchasesColumns};
const TableDef sales{"sales", salesColumns};
const TableDef incomes{"incomes", incomesColumns};
const TableDef outcomes{"outcomes", outcomesColumns};

// Each table follows those its REFERENCES clauses name: sales after clients and products, incomes
// after sales. The array is static so the returned span stays valid.
std::span<const TableDef *const> allTables()
{
    static const TableDef *const tables[] = {&users, &userPermissions, &categories, &products, &clients,
                                             &providers, &purchases, &sales, &incomes, &outcomes};
    return tables;
}

int checkVersion(sqlite::Connection &connection)
{
    qint64 found = 0;
    {
        // The block finalizes the statement before the caller goes on, so this read is not left
        // open while tables are created.
        auto st = connection.prepare(QStringLiteral("PRAGMA user_version;"));
        if (st.step())
            found = st.integer(0);
    }
    // SQLite reports 0 for a file that was never given a version. A file at 2 is refused here,
    // before any table is created.
    if (found != version && found != 0)
        throw DatabaseError(QStringLiteral("No upgrade step exists from schema version %1 to version %2")
                                .arg(found).arg(version));
    return int(found);
}

void runOpenSequence(sqlite::Connection &connection)
{
    if (checkVersion(connection) == version)
        return;
    for (const TableDef *table : allTables())
        connection.execute(table->createStatement());
    connection.execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

} // namespace schema
} // namespace tolvane
