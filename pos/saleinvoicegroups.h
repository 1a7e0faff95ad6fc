#pragma once

// The sales rows grouped into invoices, and the search of the invoice cards.

#include "database/listitems.h"

#include <QList>
#include <QString>

#include <span>
#include <vector>

namespace tolvane {

SaleInvoiceLine makeSaleInvoiceLine(const SaleListItem &row);
// One invoice of the rows of one group, in the group's order; its head is the first row.
// `taxRate` is the setting's text: 0 when it is not a number.
SaleInvoice makeSaleInvoice(std::span<const SaleListItem *const> group, const QString &taxRate);
// Groups rows by groupByInvoice.
QList<SaleInvoice> groupSaleInvoices(const std::vector<SaleListItem> &rows, const QString &taxRate);
// The search of the invoice cards; `lowerQuery` is already lower-cased.
bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery);

// The texts saleInvoiceMatches looks in, made once per card so a keystroke formats no date.
struct SaleInvoiceSearch
{
    QString client;     // lower-cased
    QString invoice;    // lower-cased
    QString dates;      // the six date forms, lower-cased, each closed by a separator
    QString dayMonth;   // "dd/MM"
    QString monthDay;   // "MMM dd", lower-cased
    QString year;

    static SaleInvoiceSearch of(const SaleInvoice &invoice);
    // One per invoice, in their order.
    static std::vector<SaleInvoiceSearch> ofAll(const QList<SaleInvoice> &invoices);
    bool matches(const QString &lowerQuery) const;
};

} // namespace tolvane
