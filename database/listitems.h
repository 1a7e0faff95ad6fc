#pragma once

// Rows of the list screens and documents: a record completed with what the lists show beside
// it. Each extends its record and stands wherever the record is expected. A route argument
// carries the record itself ("product" holds a Product, "sale" a Sale, "purchase" a Purchase),
// sliced from the list row, because the pages that receive it read only the record's fields.

#include "database/records.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tolvane {

struct ProductListItem : Product
{
    QString categoryName;               // "Unknown Category" when the category is gone
    std::optional<qint64> stock;
    std::optional<qint64> purchased;
    std::optional<qint64> sold;
};

struct SaleListItem : Sale
{
    std::optional<QString> productName;
    std::optional<QString> clientName;
    std::optional<QString> clientContact;   // filled by the invoice grouping only
    std::optional<double> lineTotal;        // qty × price, unrounded; filled by the sales table only
};

// One active sales line as the long sales screens hold it: ids, seconds and numbers. Names come
// from the id tables and texts are made for the rows on view.
struct SaleRow
{
    qint64 id = 0;
    qint64 seconds = 0;     // the sale date
    qint64 qty = 0;
    double price = 0;
    qint64 productid = 0;
    qint64 clientid = 0;
    qint64 paid = 0;
    qint64 user = 0;
    qint32 invoice = 0;     // in SaleRows::invoices
    quint32 priceRank = 0;  // the price's place among the distinct prices of the rows, for sorting
};

// Texts one after another in one string: a long list of short codes costs their letters and a
// place each, not a string of its own each.
class TextList
{
public:
    void append(QStringView text)
    {
        letters_.append(text);
        ends_.push_back(letters_.size());
    }
    // Gives back the room kept for more texts.
    void squeeze() { letters_.squeeze(); ends_.shrink_to_fit(); }
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    QStringView at(size_t i) const
    {
        const qsizetype from = i == 0 ? 0 : ends_[i - 1];
        return QStringView(letters_).sliced(from, ends_[i] - from);
    }

private:
    QString letters_;
    std::vector<qsizetype> ends_;
};

// The active sales lines, newest first; the lines of one invoice share its code.
struct SaleRows
{
    std::vector<SaleRow> rows;
    TextList invoices;
};

struct PurchaseListItem : Purchase
{
    std::optional<QString> productName;
    std::optional<QString> providerName;
    std::optional<double> total;            // cost × qty; filled by the purchases table only
};

struct SaleInvoiceLine
{
    QString productName;
    qint64 quantity = 0;
    double price = 0;   // unit price, round2
    double total = 0;   // quantity × unit price, round2
};

struct SaleInvoice
{
    QString invoice;
    QDateTime date;
    QString clientName;
    QString clientContact;
    qint64 paid = 0;
    qint64 units = 0;
    double subtotal = 0;
    double tax = 0;
    QList<SaleInvoiceLine> lines;
};

struct PurchaseInvoiceLine
{
    QString name;
    qint64 quantity = 0;
    double cost = 0;
    double price = 0;
    double total = 0;   // quantity × cost
};

struct PurchaseInvoice
{
    QString invoice;
    QDateTime date;
    QString providerName;
    qint64 paid = 0;
    qint64 units = 0;
    double total = 0;
    QList<PurchaseInvoiceLine> lines;
};

// One row of the cash box, made from an incomes or an outcomes row.
struct CashTransaction
{
    qint64 id = 0;          // the id in its own table: an income and an expense can share one
    QString description;
    QDateTime date;
    double amount = 0;      // as stored: an expense is positive too
    bool isIncome = false;
    double balance = 0;     // running balance after this row
};

} // namespace tolvane
