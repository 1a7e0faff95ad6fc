/*
 * Keeps the cash-book income of an invoice in step with its cash-paid lines: the old incomes are
 * deactivated, then at most one new row is inserted from what the database totals at that moment.
 */
#include "pos/saleincome.h"

#include "app/core/moneytext.h"
#include "database/appdatabase.h"

namespace tolvane {

void rebuildInvoiceIncome(AppDatabase &db, const QString &invoice, qint64 roleId, const QDateTime &now,
                          const std::optional<QDateTime> &date)
{
    db.deactivateInvoiceIncomes(invoice);
    const double total = round2(db.cashPaidInvoiceTotal(invoice));
    // No cash-paid total is left: the invoice ends without an active income, the old ones being
    // already deactivated.
    if (!(total > 0))
        return;
    const std::optional<QDateTime> dated = date ? date : db.earliestCashPaidSaleDate(invoice);
    if (!dated)
        return;
    insertCashIncome(db, invoice, total, *dated, roleId, now);
}

void insertCashIncome(AppDatabase &db, const QString &invoice, double amount, const QDateTime &date,
                      qint64 roleId, const QDateTime &now)
{
    IncomesCompanion income;
    income.description = invoice;
    income.amount = round2(amount);
    income.date = date;
    income.timestamp = now;
    income.roleid = roleId;
    income.saleid = invoice;
    income.active = true;
    db.insertIncome(income);
}

void deleteSaleWithIncome(AppDatabase &db, const Sale &row, qint64 roleId, const QDateTime &now)
{
    db.transaction([&] {
        // Before the rebuild, so the total leaves this line out: of 60 and 40 in cash, deleting
        // the 60 leaves an income of 40.
        db.deactivateSale(row.id);
        rebuildInvoiceIncome(db, row.invoice, roleId, now);
    });
}

} // namespace tolvane
