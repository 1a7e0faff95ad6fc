#pragma once

#include "database/appdatabase.h"
#include "tests/support/testfolder.h"

namespace tolvane::test {

// A fresh AppDatabase on its own file in a temporary folder.
class TestDatabase
{
public:
    TestDatabase();
    AppDatabase &db() { return db_; }
    QString path() const { return path_; }

private:
    TestFolder folder_;
    QString path_;
    AppDatabase db_;
};

// A whole-second local time, as the database gives it back.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0);

// Insert sets holding every field an insert requires, with plain values; tests change what
// matters to them.
UsersCompanion userSet(const QString &name, const QString &email, const QString &password = QStringLiteral("hash"));
CategoriesCompanion categorySet(const QString &name);
ProductsCompanion productSet(const QString &name, qint64 initQty = 0);
ClientsCompanion clientSet(const QString &name);
ProvidersCompanion providerSet(const QString &name);
PurchasesCompanion purchaseSet(qint64 productId, qint64 qty, const QString &invoice = QStringLiteral("C-1"));
SalesCompanion saleSet(qint64 productId, qint64 qty, const QString &invoice = QStringLiteral("F-1/2025"));
IncomesCompanion incomeSet(const QString &description, double amount);
OutcomesCompanion outcomeSet(const QString &description, double amount);

} // namespace tolvane::test
