#pragma once

#include "database/records.h"

#include <typeinfo>

namespace tolvane {

// A table object: the schema of one table with the operations generated from it.
class TableObject
{
public:
    virtual ~TableObject() = default;
    virtual const TableDef &definition() const = 0;

    QString actualTableName() const { return definition().tableName(); }
    std::span<const ColumnDef> columns() const { return definition().columns; }
    QStringList primaryKey() const { return {QStringLiteral("id")}; }

    // Equal to any other table object of the same class with the same table name.
    friend bool operator==(const TableObject &a, const TableObject &b)
    {
        return typeid(a) == typeid(b) && a.actualTableName() == b.actualTableName();
    }
    friend size_t qHash(const TableObject &t, size_t seed = 0)
    {
        const QString name = t.actualTableName();
        return qHashMulti(seed, name, name);
    }
};

template <class R>
class Table final : public TableObject
{
public:
    using Record = R;
    const TableDef &definition() const override { return R::table(); }
    R mapRow(const RowMap &row, const QString &prefix = {}) const { return R::mapRow(row, prefix); }
    template <class C>
    std::vector<IntegrityError> checkIntegrity(const C &set, bool inserting) const { return set.checkIntegrity(inserting); }
};

using UsersTable = Table<User>;
using UserPermissionsTable = Table<UserPermission>;
using CategoriesTable = Table<Category>;
using ProductsTable = Table<Product>;
using ClientsTable = Table<Client>;
using ProvidersTable = Table<Provider>;
using PurchasesTable = Table<Purchase>;
using SalesTable = Table<Sale>;
using IncomesTable = Table<Income>;
using OutcomesTable = Table<Outcome>;

} // namespace tolvane
