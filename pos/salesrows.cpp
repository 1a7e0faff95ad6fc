/*
 * Turns active sales into list items with their names filled in, compares and searches them,
 * groups them into invoices and keeps an invoice's income in step with its sales.
 * loadSaleListItems supplies the rows, groupSaleInvoices gathers them by saleGroupKey, and
 * makeSaleInvoice adds up each group. An invoice is searched through SaleInvoiceSearch, which
 * holds its texts lower-cased, so queries must arrive in lower case. Deleting a sale goes through
 * rebuildInvoiceIncome, which replaces the income instead of adjusting it.
 */
#include "pos/salesrows.h"

#include "app/controls/ordering.h"
#include "app/core/moneytext.h"
#include "database/appdatabase.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr qint64 cashPaid = 1;
constexpr qint64 cardPaid = 2;
// Cannot be typed: a query never matches across two date forms.
constexpr QChar separator = QChar(0x1F);

template<class T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(const QString &a, const QString &b)
{
    return threeWay(QString::compare(a, b, Qt::CaseSensitive), 0);
}

// With a name missing, the difference of the two flags decides: absent against present gives -1,
// the reverse 1, and two absent names are equal.
int compareNames(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return compareTexts(*a, *b);
}

bool containsLower(const std::optional<QString> &text, const QString &lowerQuery)
{
    return text && text->toLower().contains(lowerQuery);
}

} // namespace

SaleNames SaleNames::read(AppDatabase &db)
{
    SaleNames names;
    for (const Product &p : db.select<Product>())
        names.products.insert(p.id, p.name);
    for (const Client &c : db.select<Client>())
        names.clients.insert(c.id, ClientEntry{c.name, c.contact});
    return names;
}

const std::optional<QString> &SaleNames::product(qint64 id) const
{
    auto it = products.constFind(id);
    if (it == products.constEnd())
        throw DatabaseError(QStringLiteral("No element: no product with the id %1").arg(id));
    return *it;
}

const SaleNames::ClientEntry &SaleNames::client(qint64 id) const
{
    auto it = clients.constFind(id);
    if (it == clients.constEnd())
        throw DatabaseError(QStringLiteral("No element: no client with the id %1").arg(id));
    return *it;
}

qint64 roleIdOf(const QString &text)
{
    const std::optional<qint64> value = parseWhole(text);
    if (!value)
        throw DatabaseError(QStringLiteral("Invalid number: %1").arg(text));
    return *value;
}

std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals,
                                            bool withContacts)
{
    const qint64 role = roleIdOf(roleId);
    std::vector<Sale> sales = db.activeSales();
    const SaleNames names = SaleNames::read(db);
    std::vector<SaleListItem> rows;
    rows.reserve(sales.size());
    for (Sale &s : sales) {
        SaleListItem item;
        // Moves the stored fields into the base part of the item. It comes first because the
        // lookups below read the ids from the item, and so that it cannot overwrite what is set
        // afterwards.
        static_cast<Sale &>(item) = std::move(s);
        item.roleid = role;
        item.active = true;
        item.productName = names.product(item.productid);
        const SaleNames::ClientEntry &client = names.client(item.clientid);
        item.clientName = client.name;
        if (withContacts)
            item.clientContact = client.contact;
        if (withTotals)
            item.lineTotal = item.price * double(item.qty);
        rows.push_back(std::move(item));
    }
    sortByIdDescending(rows);
    return rows;
}

std::optional<SaleSortKey> saleSortKeyOf(const QString &key)
{
    static const QHash<QString, SaleSortKey> keys{
        {QStringLiteral("id"), SaleSortKey::Id},         {QStringLiteral("date"), SaleSortKey::Date},
        {QStringLiteral("invoice"), SaleSortKey::Invoice}, {QStringLiteral("qty"), SaleSortKey::Qty},
        {QStringLiteral("product"), SaleSortKey::Product}, {QStringLiteral("client"), SaleSortKey::Client},
        {QStringLiteral("price"), SaleSortKey::Price},   {QStringLiteral("paid"), SaleSortKey::Paid},
    };
    auto it = keys.constFind(key);
    return it == keys.constEnd() ? std::nullopt : std::optional<SaleSortKey>(*it);
}

int saleSortColumn(SaleSortKey key)
{
    switch (key) {
    case SaleSortKey::Id: return 0;
    case SaleSortKey::Date: return 1;
    case SaleSortKey::Invoice: return 2;
    case SaleSortKey::Qty: return 3;
    case SaleSortKey::Product: return 4;
    case SaleSortKey::Client: return 5;
    case SaleSortKey::Price: return 6;
    case SaleSortKey::Paid: return 7;
    }
    return 0;
}

int compareSales(const SaleListItem &a, const SaleListItem &b, SaleSortKey key)
{
    switch (key) {
    case SaleSortKey::Id: return threeWay(a.id, b.id);
    // Compared as instants, so the time zone a date is held in does not affect the order.
    case SaleSortKey::Date: return threeWay(a.date.toMSecsSinceEpoch(), b.date.toMSecsSinceEpoch());
    case SaleSortKey::Invoice: return compareTexts(a.invoice, b.invoice);
    case SaleSortKey::Qty: return threeWay(a.qty, b.qty);
    case SaleSortKey::Product: return compareNames(a.productName, b.productName);
    case SaleSortKey::Client: return compareNames(a.clientName, b.clientName);
    case SaleSortKey::Price: return threeWay(a.price, b.price);
    case SaleSortKey::Paid: return threeWay(a.paid, b.paid);
    }
    return 0;
}

bool saleMatches(const SaleListItem &row, const QString &lowerQuery)
{
    return containsLower(row.productName, lowerQuery) || containsLower(row.clientName, lowerQuery)
        || row.invoice.toLower().contains(lowerQuery);
}

QString salePaidText(qint64 paid)
{
    return paid == cashPaid || paid == cardPaid ? QStringLiteral("Pagado") : QStringLiteral("Pendiente");
}

QString saleSellerText(qint64 user)
{
    return user == 2 ? QStringLiteral("Admin") : QStringLiteral("empleado");
}

// Lines share an invoice only if code, month, client and payment code all agree. Code A1 for
// client 7 with payment code 2 gives a key that starts with A1- and ends with -7-2; the same code
// in another month, or with another payment code, becomes a separate invoice.
QString saleGroupKey(const Sale &row)
{
    return row.invoice + QLatin1Char('-') + formatDate(row.date, QStringLiteral("MM/yyyy")) + QLatin1Char('-')
        + QString::number(row.clientid) + QLatin1Char('-') + QString::number(row.paid);
}

// The total comes from the unrounded price, so it can differ from quantity times the price shown:
// 3 at 1.004 shows a price of 1.00 and a total of 3.01.
SaleInvoiceLine makeSaleInvoiceLine(const SaleListItem &row)
{
    return SaleInvoiceLine{row.productName.value_or(QString()), row.qty, round2(row.price),
                           round2(double(row.qty) * row.price)};
}

SaleInvoice makeSaleInvoice(const std::vector<const SaleListItem *> &group, const QString &taxRate)
{
    SaleInvoice invoice;
    if (group.empty())
        return invoice;
    double sum = 0;
    invoice.lines.reserve(qsizetype(group.size()));
    for (const SaleListItem *row : group) {
        SaleInvoiceLine line = makeSaleInvoiceLine(*row);
        // Adds the rounded line totals, so that the subtotal agrees with the lines as they are
        // shown. Rounding the sum again below removes the residue of binary addition.
        sum += line.total;
        invoice.units += line.quantity;
        invoice.lines.append(std::move(line));
    }
    // The first row speaks for the group in code, date, client and payment code. Rows grouped by
    // saleGroupKey may still differ in the day, and then the first row's date is used.
    const SaleListItem &head = *group.front();
    invoice.invoice = head.invoice;
    invoice.date = head.date;
    invoice.clientName = head.clientName.value_or(QString());
    invoice.clientContact = head.clientContact.value_or(QString());
    invoice.paid = head.paid;
    invoice.subtotal = round2(sum);
    // The rate is a percentage of the rounded subtotal: 10 on 250 gives 25. A rate that cannot be
    // parsed counts as 0.
    invoice.tax = round2(invoice.subtotal * parseDecimal(taxRate).value_or(0.0) / 100.0);
    return invoice;
}

QList<SaleInvoice> groupSaleInvoices(const std::vector<SaleListItem> &rows, const QString &taxRate)
{
    // The hash keeps positions in groups, not pointers, because groups moves its elements as it
    // grows. Invoices come out in the order in which their first line appears. The groups point
    // into rows, but the finished invoices hold their own values.
    QHash<QString, size_t> indexOfKey;
    std::vector<std::vector<const SaleListItem *>> groups;
    for (const SaleListItem &row : rows) {
        const QString key = saleGroupKey(row);
        auto it = indexOfKey.constFind(key);
        if (it == indexOfKey.constEnd()) {
            indexOfKey.insert(key, groups.size());
            groups.push_back({&row});
        } else {
            groups[*it].push_back(&row);
        }
    }
    QList<SaleInvoice> invoices;
    invoices.reserve(qsizetype(groups.size()));
    for (const auto &group : groups)
        invoices.append(makeSaleInvoice(group, taxRate));
    return invoices;
}

SaleInvoiceSearch SaleInvoiceSearch::of(const SaleInvoice &invoice)
{
    SaleInvoiceSearch s;
    s.client = invoice.clientName.toLower();
    s.invoice = invoice.invoice.toLower();
    // Each form is stored with a separator after it; a form that comes out empty adds nothing.
    for (const char *pattern : {"MMM dd, yyyy", "MM/dd/yyyy", "dd-MM-yyyy", "yyyy-MM-dd", "MMM yyyy", "MMMM yyyy"}) {
        const QString text = formatDate(invoice.date, QString::fromLatin1(pattern));
        if (!text.isEmpty())
            s.dates += text.toLower() + separator;
    }
    s.dayMonth = formatDate(invoice.date, QStringLiteral("dd/MM"));
    s.monthDay = formatDate(invoice.date, QStringLiteral("MMM dd")).toLower();
    s.year = invoice.date.isValid() ? QString::number(invoice.date.date().year()) : QString();
    return s;
}

bool SaleInvoiceSearch::matches(const QString &lowerQuery) const
{
    if (client.contains(lowerQuery) || invoice.contains(lowerQuery))
        return true;
    // Each form on its own: the separators keep a query from spanning two of them.
    if (!lowerQuery.contains(separator) && dates.contains(lowerQuery))
        return true;
    // Short queries may also name a day without its year. The fifth of March is stored month first
    // as 03/05 above, so 05/03 is found through dayMonth. Longer queries such as mar 05 are left
    // to the full date forms.
    if (lowerQuery.size() < 6 && (dayMonth.contains(lowerQuery) || monthDay.contains(lowerQuery)))
        return true;
    return lowerQuery.size() == 4 && !year.isEmpty() && lowerQuery == year;
}

// Builds the search texts anew on each call; to test one invoice against many queries, keep its
// SaleInvoiceSearch and call matches.
bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery)
{
    return SaleInvoiceSearch::of(invoice).matches(lowerQuery);
}

// Retires the invoice's incomes first and then inserts at most one new income, so a repeated call
// does not count the money twice. A total that is not above zero, or no date to be had, leaves the
// invoice without a new income. It opens no transaction itself; a caller that needs the steps to
// hold together must supply one.
void rebuildInvoiceIncome(AppDatabase &db, const QString &invoice, qint64 roleId, const QDateTime &now,
                          const std::optional<QDateTime> &date)
{
    db.deactivateInvoiceIncomes(invoice);
    const double total = round2(db.cashPaidInvoiceTotal(invoice));
    if (!(total > 0))
        return;
    // A date given by the caller wins over the earliest cash-paid sale.
    const std::optional<QDateTime> dated = date ? date : db.earliestCashPaidSaleDate(invoice);
    if (!dated)
        return;
    IncomesCompanion income;
    income.description = invoice;
    income.amount = total;
    income.date = *dated;
    income.timestamp = now;
    income.roleid = roleId;
    income.saleid = invoice;
    income.active = true;
    db.insertIncome(income);
}

void deleteSaleWithIncome(AppDatabase &db, const Sale &row, qint64 roleId, const QDateTime &now)
{
    // The sale is deactivated before the income is rebuilt, so that the new total is taken with
    // the sale already gone. One transaction keeps the two changes together.
    db.transaction([&] {
        db.deactivateSale(row.id);
        rebuildInvoiceIncome(db, row.invoice, roleId, now);
    });
}

} // namespace tolvane
