/*
 * Turns loaded sales rows into invoice cards, builds the invoice behind a card on demand and
 * searches the cards. SaleInvoiceCards::of gives each row a card in a first pass and lays the row
 * indexes out card after card in a second, so a card is just a range of lines. invoice() expands
 * such a range and hands it to makeSaleInvoice for the totals. search() looks at the head rows
 * alone and answers with card indexes, without building an invoice.
 */
#include "pos/saleinvoicegroups.h"

#include "app/controls/ordering.h"
#include "app/core/moneytext.h"
#include "database/records.h"
#include "database/values.h"

#include <QHash>

namespace tolvane {

namespace {

// Cannot be typed: a query never matches across two date forms.
constexpr QChar separator = QChar(0x1F);

SaleInvoiceLine makeSaleInvoiceLine(const SaleListItem &row)
{
    // The total comes from the unrounded price: 3 at 1.333 shows 1.33 apiece but 4.00 in all, not
    // 3.99.
    return SaleInvoiceLine{row.productName.value_or(QString()), row.qty, round2(row.price),
                           round2(double(row.qty) * row.price)};
}

QDateTime localTimeOf(const SaleRow &row)
{
    return values::localTimeOfSeconds(row.seconds).value_or(QDateTime());
}

} // namespace

SaleInvoice makeSaleInvoice(std::span<const SaleListItem *const> group, const QString &taxRate)
{
    SaleInvoice invoice;
    if (group.empty())
        return invoice;
    double sum = 0;
    invoice.lines.reserve(qsizetype(group.size()));
    for (const SaleListItem *row : group) {
        SaleInvoiceLine line = makeSaleInvoiceLine(*row);
        // Summing the rounded line totals makes the subtotal agree with the lines shown.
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
    // A subtotal of 29.97 at "20" gives 5.994, kept as 5.99.
    invoice.tax = round2(invoice.subtotal * parseDecimal(taxRate).value_or(0.0) / 100.0);
    return invoice;
}

SaleInvoiceDates SaleInvoiceDates::of(const QDateTime &date)
{
    SaleInvoiceDates s;
    const QString patterns[] = {QStringLiteral("MMM dd, yyyy"), QStringLiteral("MM/dd/yyyy"), datePattern,
                                QStringLiteral("yyyy-MM-dd"),   QStringLiteral("MMM yyyy"),   QStringLiteral("MMMM yyyy")};
    for (const QString &pattern : patterns) {
        const QString text = formatDate(date, pattern);
        if (!text.isEmpty())
            s.forms += text.toLower() + separator;
    }
    s.dayMonth = formatDate(date, QStringLiteral("dd/MM"));
    s.monthDay = formatDate(date, QStringLiteral("MMM dd")).toLower();
    // An invalid date leaves the text empty, where its year would read as 0.
    s.year = date.isValid() ? QString::number(date.date().year()) : QString();
    return s;
}

bool SaleInvoiceDates::matches(const QString &lowerQuery) const
{
    // Each form on its own: the separators keep a query from spanning two of them.
    if (!lowerQuery.contains(separator) && forms.contains(lowerQuery))
        return true;
    // Up to five characters, a query may also be a day and month without the year: "05/03" finds 5
    // March through dayMonth.
    if (lowerQuery.size() < 6 && (dayMonth.contains(lowerQuery) || monthDay.contains(lowerQuery)))
        return true;
    return lowerQuery.size() == 4 && !year.isEmpty() && lowerQuery == year;
}

bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery)
{
    // The date texts are built only when neither the name nor the code matches.
    // SaleInvoiceCards::search applies the same three tests and must change together with this
    // one.
    return holdsLower(invoice.clientName, lowerQuery) || holdsLower(invoice.invoice, lowerQuery)
        || SaleInvoiceDates::of(invoice.date).matches(lowerQuery);
}

SaleInvoiceCards SaleInvoiceCards::of(std::shared_ptr<const LoadedSales> loaded)
{
    SaleInvoiceCards out;
    const std::vector<SaleRow> &rows = loaded->sales.rows;
    QHash<InvoiceGroupKey, qint32> cardOfKey;
    std::vector<qint32> cardOfRow(rows.size());
    const SaleRow *previous = nullptr;
    qint32 previousCard = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SaleRow &row = rows[i];
        // The lines of one invoice come together: most rows join the card of the one before
        // without a key (and a local time) of their own.
        const bool sameLine = previous && previous->paid == row.paid && previous->clientid == row.clientid
            && previous->seconds == row.seconds && previous->invoice == row.invoice;
        if (!sameLine) {
            previous = &row;
            const QDateTime date = localTimeOf(row);
            InvoiceGroupKey key = InvoiceGroupKey::of(loaded->invoiceOf(row).toString(), date, row.clientid, row.paid);
            // Looked up after every break in a run, so an invoice whose lines are scattered among
            // others still gets a single card.
            auto it = cardOfKey.constFind(key);
            if (it == cardOfKey.constEnd()) {
                previousCard = qint32(out.cards.size());
                cardOfKey.insert(std::move(key), previousCard);
                // Appended when its first row is met, which fixes the order of the cards; the day
                // is that row's, and the offset waits for the final counts.
                out.cards.push_back(Card{0, 0, date.isValid() ? date.date().toJulianDay() : 0});
            } else {
                previousCard = *it;
            }
        }
        cardOfRow[i] = previousCard;
        ++out.cards[size_t(previousCard)].count;
    }
    qint32 next = 0;
    for (Card &card : out.cards) {
        card.first = next;
        next += card.count;
    }
    std::vector<qint32> filled(out.cards.size(), 0);
    out.lines.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t card = size_t(cardOfRow[i]);
        out.lines[size_t(out.cards[card].first + filled[card]++)] = qint32(i);
    }
    // Moved last, since the loops above still read through `loaded`; the cards then keep the rows
    // alive for invoice() and search().
    out.loaded = std::move(loaded);
    return out;
}

SaleInvoice SaleInvoiceCards::invoice(size_t i, const QString &taxRate) const
{
    const Card &card = cards[i];
    std::vector<SaleListItem> items;
    items.reserve(size_t(card.count));
    for (qint32 k = 0; k < card.count; ++k)
        items.push_back(loaded->item(size_t(lines[size_t(card.first + k)]), false, true));
    // Pointers are taken only once items is complete, so no growth can move what they point at.
    std::vector<const SaleListItem *> group;
    group.reserve(items.size());
    for (const SaleListItem &item : items)
        group.push_back(&item);
    return makeSaleInvoice(group, taxRate);
}

std::vector<qint32> SaleInvoiceCards::search(const QString &lowerQuery) const
{
    // Each name, code and day is looked at once, not once per card.
    const IdTable<char> clients = loaded->names.clientsMatching(lowerQuery);
    const std::vector<char> codes = loaded->invoicesMatching(lowerQuery);
    QHash<qint64, bool> days;
    std::vector<qint32> out;
    for (size_t c = 0; c < cards.size(); ++c) {
        // A card has at least one line, so its head exists; code and client are part of the key,
        // so the head's stand for the whole card.
        const SaleRow &head = loaded->sales.rows[size_t(lines[size_t(cards[c].first)])];
        bool hit = codes[size_t(head.invoice)] || *clients.find(head.clientid);
        if (!hit) {
            // Tested last and remembered by day: cards of the same day share one answer.
            auto it = days.constFind(cards[c].day);
            if (it == days.constEnd())
                it = days.insert(cards[c].day, SaleInvoiceDates::of(localTimeOf(head)).matches(lowerQuery));
            hit = *it;
        }
        if (hit)
            out.push_back(qint32(c));
    }
    return out;
}

} // namespace tolvane
