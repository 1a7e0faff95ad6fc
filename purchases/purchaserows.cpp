/*
 * Turns stored purchases into rows for the purchase screens and derives what those screens show. A
 * load reads product and provider names into hashes, joins them to the active purchases by id, and
 * yields rows that can then be sorted or grouped into invoices. Other functions check typed
 * numbers, convert between margin and price, shorten long texts and map payment codes to a key and
 * a colour. Nothing is kept between calls: each function works from its arguments and the database
 * it is handed.
 */
#include "purchases/purchaserows.h"

#include "app/controls/ordering.h"
#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "database/appdatabase.h"
#include "database/values.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace tolvane {

// The result cannot tell a typed 0 from unreadable text, so the error functions below test the
// parsed optional itself instead of calling this.
double lenientNumber(const QString &text)
{
    return parseDecimal(text).value_or(0.0);
}

QString wholeNumberError(const QString &text, int minLength, int maxLength)
{
    // The number test runs only on text that passed the length check, so text that is both too
    // long and not a number gets the length message.
    if (QString message = validateInput(text, minLength, maxLength, QString()); !message.isEmpty())
        return message;
    return parseWhole(text) ? QString() : translated(QStringLiteral("number_error"));
}

QString decimalNumberError(const QString &text, int minLength, int maxLength)
{
    if (QString message = validateInput(text, minLength, maxLength, QString()); !message.isEmpty())
        return message;
    return parseDecimal(text) ? QString() : translated(QStringLiteral("number_error"));
}

// Cost 80 with margin 25 gives 80 + 25 × 80 / 100 = "100.00"; a negative margin gives a price
// below cost.
QString priceFromMargin(double cost, double margin)
{
    return fixed2(cost + margin * cost / 100.0);
}

// Cost 80 and price 100 give 20 / 80 × 100 = "25.00". The text is rounded, so converting back may
// miss the price: cost 30000 and price 40000 give "33.33", which priceFromMargin turns into
// "39999.00".
QString marginFromPrice(double cost, double price)
{
    // A zero cost has no margin: the cell shows 0, which is what a lenient read of it gives.
    const double margin = (price - cost) / cost * 100.0;
    // Dividing by a zero cost gives an infinity, or NaN when the price is 0 too; isfinite rejects
    // both.
    return fixed2(std::isfinite(margin) ? margin : 0.0);
}

namespace {

// Every named row of `table` by id: only the two columns, read as the records read them. Mapping
// whole records here would convert every row's timestamp and texts only to drop them.
QHash<qint64, QString> namesOf(AppDatabase &db, const QString &table)
{
    QHash<qint64, QString> names;
    // A table name cannot be bound as an SQL parameter, so it goes into the text through quoted().
    sqlite::Statement st = db.sql().prepare(QStringLiteral("SELECT \"id\", \"name\" FROM %1;").arg(quoted(table)));
    while (st.step()) {
        // Skipping a null name leaves its id out of the hash, so the lookups answer none for it
        // just as for a missing row.
        if (st.isNull(1))
            continue;
        qint64 id = 0;
        QString name;
        values::fromSql(st.value(0), id);
        values::fromSql(st.value(1), name);
        names.insert(id, name);
    }
    return names;
}

} // namespace

NameLookup NameLookup::read(AppDatabase &db)
{
    // Both hashes have the same type, so the order here must follow the field order in NameLookup;
    // a swap would compile and show provider names as products.
    return {namesOf(db, db.products().actualTableName()), namesOf(db, db.providers().actualTableName())};
}

std::optional<QString> NameLookup::product(qint64 id) const
{
    // Searching with constFind instead of value() keeps a missing id apart from a stored name that
    // is empty.
    auto it = products.constFind(id);
    return it == products.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> NameLookup::provider(qint64 id) const
{
    auto it = providers.constFind(id);
    return it == providers.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

namespace {

// Works for any record with an id and an optional name. A record without a name still gets an
// entry, with an empty label, and the id travels as text.
template<class Record>
QVariantList pickerItems(const std::vector<Record> &records)
{
    QVariantList items;
    items.reserve(qsizetype(records.size()));
    for (const Record &r : records)
        items.append(QVariantMap{{QStringLiteral("name"), r.name.value_or(QString())},
                                 {QStringLiteral("value"), QString::number(r.id)}});
    return items;
}

} // namespace

PurchasePickers PurchasePickers::read(AppDatabase &db)
{
    PurchasePickers pickers;
    // Each list has its own try block, so a failure reading products still leaves the providers to
    // pick from, and the other way round.
    try {
        pickers.products = pickerItems(db.activeProducts());
    } catch (const std::exception &error) {
        pickers.productsError = QString::fromUtf8(error.what());
    }
    try {
        pickers.providers = pickerItems(db.activeProviders());
    } catch (const std::exception &error) {
        pickers.providersError = QString::fromUtf8(error.what());
    }
    return pickers;
}

void PurchasePickers::warn() const
{
    if (!productsError.isEmpty())
        qWarning().noquote() << "Error loading products:" << productsError;
    if (!providersError.isEmpty())
        qWarning().noquote() << "Error loading providers:" << providersError;
}

std::vector<PurchaseListItem> loadPurchaseListItems(AppDatabase &db, qint64 roleId, bool withTotals)
{
    // The names come from the whole tables, not just active rows, so a purchase of a product that
    // is no longer active still shows its name.
    const NameLookup names = NameLookup::read(db);
    std::vector<Purchase> purchases = db.activePurchases();
    std::vector<PurchaseListItem> rows;
    rows.reserve(purchases.size());
    // The ids and the total are taken out of the record before it is moved into the row; nothing
    // may read p after that move.
    const auto add = [&](Purchase &p) {
        // Made from the record in place: no empty row first that the record then replaces.
        const qint64 productId = p.productid;
        const qint64 providerId = p.providerid;
        // Left unrounded, unlike the line totals of an invoice: cost 2.5 and quantity 3 give 7.5,
        // and without totals the field stays empty rather than 0.
        const std::optional<double> total = withTotals ? std::optional<double>(p.cost * double(p.qty)) : std::nullopt;
        PurchaseListItem &item =
            rows.emplace_back(std::move(p), names.product(productId), names.provider(providerId), total);
        item.roleid = roleId;
        item.active = true;
    };
    makeNewestFirst(purchases, rows, add);
    return rows;
}

// Matching is exact and case-sensitive. The accepted words must equal the sort keys in the
// controller's column table, or a tap on that header does nothing.
std::optional<PurchaseSortKey> purchaseSortKeyOf(const QString &key)
{
    if (key == QLatin1String("id"))
        return PurchaseSortKey::Id;
    if (key == QLatin1String("date"))
        return PurchaseSortKey::Date;
    if (key == QLatin1String("qty"))
        return PurchaseSortKey::Qty;
    if (key == QLatin1String("product"))
        return PurchaseSortKey::Product;
    if (key == QLatin1String("provider"))
        return PurchaseSortKey::Provider;
    if (key == QLatin1String("paid"))
        return PurchaseSortKey::Paid;
    return std::nullopt;
}

// These are positions in purchaseColumns in the controller. Columns 2, 6 and 8 have no sort key;
// moving a column there means changing its number here.
int purchaseSortColumn(PurchaseSortKey key)
{
    switch (key) {
    case PurchaseSortKey::Id: return 0;
    case PurchaseSortKey::Date: return 1;
    case PurchaseSortKey::Product: return 3;
    case PurchaseSortKey::Qty: return 4;
    case PurchaseSortKey::Provider: return 5;
    case PurchaseSortKey::Paid: return 7;
    }
    return 0;
}

int compareNames(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // With at least one name absent, the presence flags decide: absent against present gives 0 - 1
    // = -1, and two absent names give 0.
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    // Case-sensitive order puts "Zinc" before "apple". The result is reduced to -1, 0 or 1 because
    // compare promises only a sign.
    const int c = QString::compare(*a, *b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

template<class T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareBy(const PurchaseListItem &a, const PurchaseListItem &b, PurchaseSortKey key)
{
    switch (key) {
    case PurchaseSortKey::Id: return threeWay(a.id, b.id);
    // Dates are compared in whole seconds, so two purchases within the same second count as equal
    // and keep their earlier order.
    case PurchaseSortKey::Date: return threeWay(a.date.toSecsSinceEpoch(), b.date.toSecsSinceEpoch());
    case PurchaseSortKey::Qty: return threeWay(a.qty, b.qty);
    case PurchaseSortKey::Product: return compareNames(a.productName, b.productName);
    case PurchaseSortKey::Provider: return compareNames(a.providerName, b.providerName);
    case PurchaseSortKey::Paid: return threeWay(a.paid, b.paid);
    }
    return 0;
}

} // namespace

void sortPurchaseRows(std::vector<PurchaseListItem> &rows, PurchaseSortKey key, bool ascending)
{
    // Descending flips the test instead of reversing the result, so equal rows keep their previous
    // order both ways: sorting by date and then by provider leaves each provider's rows in date
    // order. The test must stay strict, as the standard sort requires.
    std::stable_sort(rows.begin(), rows.end(), [key, ascending](const auto &a, const auto &b) {
        const int c = compareBy(a, b, key);
        return ascending ? c < 0 : c > 0;
    });
}

PurchaseInvoice makePurchaseInvoice(const QString &key, const std::vector<PurchaseListItem> &group)
{
    Q_UNUSED(key);
    PurchaseInvoice invoice;
    // An empty group gives a default invoice; without this return, front() would be undefined
    // behaviour.
    if (group.empty())
        return invoice;
    // Number, date, provider and payment code come from this row alone; later rows are not
    // compared with it.
    const PurchaseListItem &head = group.front();
    invoice.invoice = head.invoice;
    invoice.date = head.date;
    invoice.providerName = head.providerName.value_or(QString());
    invoice.paid = head.paid;
    for (const PurchaseListItem &row : group) {
        PurchaseInvoiceLine line;
        line.name = row.productName.value_or(QString());
        line.quantity = row.qty;
        line.cost = row.cost;
        line.price = row.price;
        // In cents, as printed: the card's and the document's total is the sum of the lines shown.
        line.total = round2(double(row.qty) * row.cost);
        invoice.units += line.quantity;
        // Adds the rounded lines: three lines of 1 × 0.333 count 0.33 each and total 0.99, where
        // the unrounded sum would round to 1.00.
        invoice.total += line.total;
        invoice.lines.append(line);
    }
    // Rounded once more because adding cents in binary leaves residue, such as 0.1 + 0.2 =
    // 0.30000000000000004.
    invoice.total = round2(invoice.total);
    return invoice;
}

QList<PurchaseInvoice> groupPurchaseInvoices(const std::vector<PurchaseListItem> &rows)
{
    const auto groups = groupByInvoice(rows);
    QList<PurchaseInvoice> invoices;
    invoices.reserve(qsizetype(groups.cards.size()));
    // Each group holds pointers into rows, so rows must stay unchanged during the loop; the lines
    // are copied because makePurchaseInvoice takes values. Every group must have at least one row,
    // as front() is read below.
    for (const auto &group : groups.cards) {
        std::vector<PurchaseListItem> lines;
        lines.reserve(group.size());
        for (const PurchaseListItem *row : group)
            lines.push_back(*row);
        invoices.append(makePurchaseInvoice(InvoiceGroupKey::of(*group.front()).text(), lines));
    }
    return invoices;
}

SplitName splitProductName(const QString &name)
{
    // A name of 30 characters stays whole; one of 31 becomes 30 and 1. The count is in UTF-16
    // units, as QString counts.
    if (name.size() < 31)
        return {name, QString()};
    return {name.left(30), name.mid(30)};
}

QString shortContact(const QString &contact)
{
    if (contact.size() < 11)
        return contact;
    return contact.left(10) + QStringLiteral("...");
}

PaymentState salePaymentState(qint64 paid)
{
    switch (PaymentCode(paid)) {
    case PaymentCode::Pending: return {QStringLiteral("pending"), QStringLiteral("#F44336")};
    case PaymentCode::Cash: return {QStringLiteral("paid_cash"), QStringLiteral("#4CAF50")};
    case PaymentCode::Card: return {QStringLiteral("paid_card"), QStringLiteral("#2196F3")};
    case PaymentCode::Return: return {QStringLiteral("other"), QStringLiteral("#FF9800")};
    default: return {QStringLiteral("unknown"), QStringLiteral("#9E9E9E")};
    }
}

// Differs from the sale version in two codes: Card reads as a transfer with its own colour, and
// Return shares the unknown state with codes that have no case.
PaymentState purchasePaymentState(qint64 paid)
{
    switch (PaymentCode(paid)) {
    case PaymentCode::Pending: return {QStringLiteral("pending"), QStringLiteral("#F44336")};
    case PaymentCode::Cash: return {QStringLiteral("paid_cash"), QStringLiteral("#4CAF50")};
    case PaymentCode::Card: return {QStringLiteral("paid_transfer"), QStringLiteral("#3F51B5")};
    case PaymentCode::Return:
    default: return {QStringLiteral("unknown"), QStringLiteral("#9E9E9E")};
    }
}

} // namespace tolvane
