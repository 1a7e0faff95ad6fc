#pragma once

// The sales rows grouped into invoice cards, and the search of the cards.

#include "database/listitems.h"
#include "pos/salesload.h"

#include <QList>
#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace tolvane {

// One invoice of the rows of one group, in the group's order; its head is the first row.
// `taxRate` is the setting's text: 0 when it is not a number.
SaleInvoice makeSaleInvoice(std::span<const SaleListItem *const> group, const QString &taxRate);
// The search of the invoice cards; `lowerQuery` is already lower-cased.
bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery);

// The texts of a card's date the search looks in; they name the day only.
struct SaleInvoiceDates
{
    QString forms;      // the six date forms, lower-cased, each closed by a separator
    QString dayMonth;   // "dd/MM"
    QString monthDay;   // "MMM dd", lower-cased
    QString year;

    static SaleInvoiceDates of(const QDateTime &date);
    bool matches(const QString &lowerQuery) const;
};

// The loaded rows by invoice card (invoice code, month, client and payment code, as
// groupByInvoice groups list rows); cards keep the order their first lines come in, each card's
// lines in the rows' order. A card's texts are made when it is shown.
struct SaleInvoiceCards
{
    struct Card
    {
        qint32 first = 0;   // into lines
        qint32 count = 0;
        qint64 day = 0;     // the head's local day (Julian), 0 when it has no date
    };

    std::shared_ptr<const LoadedSales> loaded;
    std::vector<qint32> lines;   // row indexes, card after card
    std::vector<Card> cards;

    static SaleInvoiceCards of(std::shared_ptr<const LoadedSales> loaded);
    size_t size() const { return cards.size(); }
    // The whole invoice of cards[i]; `taxRate` as for makeSaleInvoice.
    SaleInvoice invoice(size_t i, const QString &taxRate) const;
    // The indexes of the cards, in their order, that saleInvoiceMatches `lowerQuery`.
    std::vector<qint32> search(const QString &lowerQuery) const;
};

} // namespace tolvane
