#include "pos/saleinvoicegroups.h"

#include "app/controls/ordering.h"
#include "app/core/moneytext.h"

#include <QHash>

namespace tolvane {

namespace {

// Cannot be typed: a query never matches across two date forms.
constexpr QChar separator = QChar(0x1F);

} // namespace

SaleInvoiceLine makeSaleInvoiceLine(const SaleListItem &row)
{
    return SaleInvoiceLine{row.productName.value_or(QString()), row.qty, round2(row.price),
                           round2(double(row.qty) * row.price)};
}

namespace {

SaleInvoice makeSaleInvoiceAt(std::span<const SaleListItem *const> group, double taxRate)
{
    SaleInvoice invoice;
    if (group.empty())
        return invoice;
    double sum = 0;
    invoice.lines.reserve(qsizetype(group.size()));
    for (const SaleListItem *row : group) {
        SaleInvoiceLine line = makeSaleInvoiceLine(*row);
        sum += line.total;
        invoice.units += line.quantity;
        invoice.lines.append(std::move(line));
    }
    const SaleListItem &head = *group.front();
    invoice.invoice = head.invoice;
    invoice.date = head.date;
    invoice.clientName = head.clientName.value_or(QString());
    invoice.clientContact = head.clientContact.value_or(QString());
    invoice.paid = head.paid;
    invoice.subtotal = round2(sum);
    invoice.tax = round2(invoice.subtotal * taxRate / 100.0);
    return invoice;
}

} // namespace

SaleInvoice makeSaleInvoice(std::span<const SaleListItem *const> group, const QString &taxRate)
{
    return makeSaleInvoiceAt(group, parseDecimal(taxRate).value_or(0.0));
}

QList<SaleInvoice> groupSaleInvoices(const std::vector<SaleListItem> &rows, const QString &taxRate)
{
    const auto groups = groupByInvoice(rows);
    const double rate = parseDecimal(taxRate).value_or(0.0);
    QList<SaleInvoice> invoices;
    invoices.reserve(qsizetype(groups.cards.size()));
    for (const auto &group : groups.cards)
        invoices.append(makeSaleInvoiceAt(group, rate));
    return invoices;
}

SaleInvoiceSearch SaleInvoiceSearch::of(const SaleInvoice &invoice)
{
    SaleInvoiceSearch s;
    s.client = invoice.clientName.toLower();
    s.invoice = invoice.invoice.toLower();
    const QString patterns[] = {QStringLiteral("MMM dd, yyyy"), QStringLiteral("MM/dd/yyyy"), datePattern,
                                QStringLiteral("yyyy-MM-dd"),   QStringLiteral("MMM yyyy"),   QStringLiteral("MMMM yyyy")};
    for (const QString &pattern : patterns) {
        const QString text = formatDate(invoice.date, pattern);
        if (!text.isEmpty())
            s.dates += text.toLower() + separator;
    }
    s.dayMonth = formatDate(invoice.date, QStringLiteral("dd/MM"));
    s.monthDay = formatDate(invoice.date, QStringLiteral("MMM dd")).toLower();
    s.year = invoice.date.isValid() ? QString::number(invoice.date.date().year()) : QString();
    return s;
}

std::vector<SaleInvoiceSearch> SaleInvoiceSearch::ofAll(const QList<SaleInvoice> &invoices)
{
    // The date texts name the day only: made once per day, shared by its invoices.
    QHash<qint64, SaleInvoiceSearch> days;
    std::vector<SaleInvoiceSearch> out;
    out.reserve(size_t(invoices.size()));
    for (const SaleInvoice &invoice : invoices) {
        if (!invoice.date.isValid()) {
            out.push_back(of(invoice));
            continue;
        }
        const qint64 day = invoice.date.date().toJulianDay();
        auto it = days.constFind(day);
        if (it == days.constEnd())
            it = days.insert(day, of(invoice));
        SaleInvoiceSearch s = *it;
        s.client = invoice.clientName.toLower();
        s.invoice = invoice.invoice.toLower();
        out.push_back(std::move(s));
    }
    return out;
}

bool SaleInvoiceSearch::matches(const QString &lowerQuery) const
{
    if (client.contains(lowerQuery) || invoice.contains(lowerQuery))
        return true;
    // Each form on its own: the separators keep a query from spanning two of them.
    if (!lowerQuery.contains(separator) && dates.contains(lowerQuery))
        return true;
    if (lowerQuery.size() < 6 && (dayMonth.contains(lowerQuery) || monthDay.contains(lowerQuery)))
        return true;
    return lowerQuery.size() == 4 && !year.isEmpty() && lowerQuery == year;
}

bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery)
{
    return SaleInvoiceSearch::of(invoice).matches(lowerQuery);
}

} // namespace tolvane
