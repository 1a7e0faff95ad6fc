#pragma once

// The income a sales invoice keeps in the cash book.
//
// An invoice has at most one active income: whenever one of its lines goes or changes, its
// incomes are deactivated and one is written for the cash-paid lines it still has. Sales rows
// are never updated in place.

#include "database/listitems.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tolvane {

class AppDatabase;

// Writes the active cash income of `invoice`: its code as description and sale id, `amount`
// rounded to cents. A sale paid in cash writes it at once; rebuildInvoiceIncome after an edit.
void insertCashIncome(AppDatabase &db, const QString &invoice, double amount, const QDateTime &date,
                      qint64 roleId, const QDateTime &now);

// Deactivates the incomes of `invoice` and writes one for its active cash-paid lines (their
// total, rounded to cents) when there is any: dated `date`, or the earliest of their dates when
// none is given. Runs inside the caller's transaction.
void rebuildInvoiceIncome(AppDatabase &db, const QString &invoice, qint64 roleId, const QDateTime &now,
                          const std::optional<QDateTime> &date = std::nullopt);

// Deactivates one sales row and rebuilds its invoice's income, all or nothing.
void deleteSaleWithIncome(AppDatabase &db, const Sale &row, qint64 roleId, const QDateTime &now);

} // namespace tolvane
