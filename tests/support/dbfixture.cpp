/*
 * Opens a throw-away database for a test and fills insert sets with plain values. The sets are
 * only returned, never written, so a test can change fields before inserting them. Their dates all
 * come from at() and their ids are fixed numbers, which makes rows from different builders
 * comparable and repeatable.
 */
#include "tests/support/dbfixture.h"

namespace tolvane::test {

namespace {
QString databaseFile(const TestFolder &folder) { return folder.file(QStringLiteral("test.tolvane")); }
}

// Members are initialised in declaration order, folder, path, then database, and each needs the
// one before. Destruction runs backwards, so the database goes before its folder.
TestDatabase::TestDatabase()
    : path_(databaseFile(folder_))
    , db_(openFileConnection(path_))
{
    // Durability is no concern of a throw-away file; this keeps many small commits quick.
    db_.sql().execute(QStringLiteral("PRAGMA synchronous = OFF;"));
}

QDateTime at(int year, int month, int day, int hour, int minute)
{
    // Seconds are left at zero: at(2025, 1, 1) is noon local time on that day, through the default
    // arguments in the header.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

UsersCompanion userSet(const QString &name, const QString &email, const QString &password)
{
    UsersCompanion s;
    s.name = name;
    s.email = email;
    s.password = password;
    s.status = qint64(0);
    s.roleid = qint64(1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

CategoriesCompanion categorySet(const QString &name)
{
    CategoriesCompanion s;
    s.name = name;
    s.image = QStringLiteral("noimage");
    s.roleid = qint64(1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

ProductsCompanion productSet(const QString &name, qint64 initQty)
{
    ProductsCompanion s;
    s.name = name;
    s.description = name;
    s.image = QStringLiteral("noimage");
    s.initQty = initQty;
    s.cost = 1.0;
    s.price = 2.0;
    // The category is always 1; a test with several categories has to set this field itself.
    s.categoryid = qint64(1);
    s.roleid = qint64(1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

ClientsCompanion clientSet(const QString &name)
{
    ClientsCompanion s;
    s.name = name;
    s.contact = QStringLiteral("#");
    s.roleid = qint64(1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

ProvidersCompanion providerSet(const QString &name)
{
    ProvidersCompanion s;
    s.name = name;
    s.contact = QStringLiteral("#");
    s.roleid = qint64(1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

PurchasesCompanion purchaseSet(qint64 productId, qint64 qty, const QString &invoice)
{
    PurchasesCompanion s;
    s.invoice = invoice;
    s.providerid = qint64(1);
    s.productid = productId;
    s.roleid = qint64(1);
    s.qty = qty;
    // Cost 1.0 and price 2.0 match productSet, so a purchase with untouched values leaves the
    // product's prices as they were.
    s.cost = 1.0;
    s.price = 2.0;
    s.paid = qint64(1);
    // Both dates are equal here and in the sets below. A test that must tell date from timestamp
    // has to change one of them.
    s.date = at(2025, 1, 1);
    s.timestamp = at(2025, 1, 1);
    s.active = true;
    return s;
}

SalesCompanion saleSet(qint64 productId, qint64 qty, const QString &invoice)
{
    SalesCompanion s;
    s.invoice = invoice;
    s.clientid = qint64(1);
    s.productid = productId;
    s.roleid = qint64(1);
    s.qty = qty;
    s.price = 2.0;
    s.paid = qint64(1);
    // The user is 2 while the other fixed ids are 1, so a query that mixes up user and role gives
    // a different result.
    s.user = qint64(2);
    s.date = at(2025, 1, 1);
    s.timestamp = at(2025, 1, 1);
    return s;
}

IncomesCompanion incomeSet(const QString &description, double amount)
{
    IncomesCompanion s;
    s.description = description;
    s.amount = amount;
    s.date = at(2025, 1, 1);
    s.timestamp = at(2025, 1, 1);
    s.roleid = qint64(1);
    return s;
}

OutcomesCompanion outcomeSet(const QString &description, double amount)
{
    OutcomesCompanion s;
    s.description = description;
    s.amount = amount;
    s.date = at(2025, 1, 1);
    s.timestamp = at(2025, 1, 1);
    s.roleid = qint64(1);
    return s;
}

} // namespace tolvane::test
