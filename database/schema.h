#pragma once

// The ten tables of the database file. Invariants kept here:
//  - the creation statements are built from these definitions alone, in allTables order;
//  - foreign keys are declarations only: enforcement is never switched on, because stored data
//    relies on it being off (roleid values naming no user, incomes.saleid naming a non-unique
//    sales.invoice);
//  - the schema version is 1; there are no upgrade steps.

#include <QString>
#include <QStringList>

#include <span>

namespace tolvane {

namespace sqlite { class Connection; }

enum class ColumnKind { Integer, Real, Text, Bool, DateTime };

struct ColumnDef
{
    const char *column;    // SQL name
    const char *field;     // record field name (differs for user_id, can_access, init_qty)
    ColumnKind kind;
    bool nullable;         // may the record field be null
    bool required;         // must an insert supply it
    bool unique;           // UNIQUE columns carry no NULL/NOT NULL/DEFAULT in their definition
    const char *defaultValue = nullptr;
    const char *clause = nullptr;

    QString columnName() const { return QString::fromLatin1(column); }
    QString fieldName() const { return QString::fromLatin1(field); }
    QString sqlType() const;
    QString definition() const;
};

struct TableDef
{
    const char *name;
    std::span<const ColumnDef> columns;

    QString tableName() const { return QString::fromLatin1(name); }
    QString createStatement() const;
    // "id", "name", ... quoted and joined: the column list of a select.
    QString quotedColumnList() const;
    int indexOf(const QString &column) const;
};

namespace schema {
extern const TableDef users, userPermissions, categories, products, clients, providers,
    purchases, sales, incomes, outcomes;
// The ten tables in creation (and clearing) order.
std::span<const TableDef *const> allTables();
constexpr int version = 1;

// Runs before the first statement on a newly opened file: reads user_version, creates the
// tables at version 0, refuses any version but 0 and 1, then records version 1.
void runOpenSequence(sqlite::Connection &connection);
// The file's user_version when it is 0 or 1; any other throws the open sequence's error.
// Reads only.
int checkVersion(sqlite::Connection &connection);
} // namespace schema

inline QString quoted(const QString &identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

} // namespace tolvane
