/*
 * Loads the active sales as compact rows together with the names they refer to, and builds full
 * list items from single rows on demand. LoadedSales::read parses the role id, reads names and
 * rows, checks that each row's product and client can be found, then ranks the prices. Sorting and
 * searching lean on that check, since they look ids up without testing the result. The matching
 * methods return flags per name or per invoice code, so a search does not compare texts line by
 * line.
 */
#include "pos/salesload.h"

#include <algorithm>

#include "app/core/moneytext.h"
#include "database/appdatabase.h"
#include "database/values.h"

namespace tolvane {

SaleNames SaleNames::read(AppDatabase &db)
{
    SaleNames names;
    names.products.assign(db.productNames());
    std::vector<std::pair<qint64, ClientEntry>> rows;
    for (Client &c : db.select<Client>())
        rows.emplace_back(c.id, ClientEntry{std::move(c.name), std::move(c.contact)});
    names.clients.assign(std::move(rows));
    return names;
}

const std::optional<QString> &SaleNames::product(qint64 id) const
{
    const std::optional<QString> *name = products.find(id);
    if (!name)
        throw DatabaseError(QStringLiteral("No element: no product with the id %1").arg(id));
    return *name;
}

const SaleNames::ClientEntry &SaleNames::client(qint64 id) const
{
    const ClientEntry *entry = clients.find(id);
    if (!entry)
        throw DatabaseError(QStringLiteral("No element: no client with the id %1").arg(id));
    return *entry;
}

namespace {

// Every id in the table gets an entry, 1 for a match and 0 for none, so a caller may dereference
// find() for any id the table knows. An absent name counts as 0.
template<class Entry, class NameOf>
IdTable<char> matchingById(const IdTable<Entry> &table, const QString &lowerQuery, NameOf nameOf)
{
    std::vector<std::pair<qint64, char>> hits;
    table.forEach([&](qint64 id, const Entry &entry) {
        const std::optional<QString> &name = nameOf(entry);
        hits.emplace_back(id, name && holdsLower(*name, lowerQuery));
    });
    IdTable<char> out;
    out.assign(std::move(hits));
    return out;
}

} // namespace

IdTable<char> SaleNames::productsMatching(const QString &lowerQuery) const
{
    return matchingById(products, lowerQuery, [](const std::optional<QString> &name) -> const std::optional<QString> & { return name; });
}

IdTable<char> SaleNames::clientsMatching(const QString &lowerQuery) const
{
    return matchingById(clients, lowerQuery, [](const ClientEntry &client) -> const std::optional<QString> & { return client.name; });
}

bool holdsLower(QStringView text, const QString &lowerQuery)
{
    // For ASCII the case-insensitive comparison folds exactly as lower-casing does.
    if (QtPrivate::isAscii(text) && QtPrivate::isAscii(QStringView(lowerQuery)))
        return text.contains(lowerQuery, Qt::CaseInsensitive);
    // Reached when either side has a character outside ASCII. Folding and lower-casing differ for
    // some letters: folding makes the Greek final sigma equal to the ordinary one, lower-casing
    // keeps them apart.
    return text.toString().toLower().contains(lowerQuery);
}

qint64 roleIdOf(const QString &text)
{
    const std::optional<qint64> value = parseWhole(text);
    if (!value)
        throw DatabaseError(QStringLiteral("Invalid number: %1").arg(text));
    return *value;
}

LoadedSales LoadedSales::read(AppDatabase &db, const QString &roleId)
{
    LoadedSales loaded;
    // Parsed before anything is read, so a bad role id fails without a query.
    loaded.role = roleIdOf(roleId);
    loaded.names = SaleNames::read(db);
    loaded.sales = db.activeSaleRows();
    // The results are dropped: the calls are made for the exception they throw on an unknown id,
    // so that the whole load fails here and not later at one row.
    for (const SaleRow &row : loaded.sales.rows) {
        loaded.names.product(row.productid);
        loaded.names.client(row.clientid);
    }
    rankPrices(loaded.sales.rows);
    return loaded;
}

void LoadedSales::rankPrices(std::vector<SaleRow> &rows)
{
    std::vector<double> prices;
    prices.reserve(rows.size());
    for (const SaleRow &row : rows)
        prices.push_back(row.price);
    // A stored price is never NaN (SQLite keeps NaN as NULL, which fails the read); -0 and 0 are
    // one price.
    std::sort(prices.begin(), prices.end());
    // With each distinct price kept once, a position is a rank: prices 5, 2, 5 leave 2 and 5, and
    // the rows get ranks 1, 0, 1.
    prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
    for (SaleRow &row : rows)
        row.priceRank = quint32(std::lower_bound(prices.begin(), prices.end(), row.price) - prices.begin());
}

std::shared_ptr<const LoadedSales> LoadedSales::readShared(AppDatabase &db, const QString &roleId)
{
    // The role is part of the key because the loaded value stores it: two roles must not share one
    // copy.
    return db.readShared<LoadedSales>(QStringLiteral("active sales, role ") + roleId,
                                      [&roleId](AppDatabase &d) { return read(d, roleId); });
}

std::vector<char> LoadedSales::invoicesMatching(const QString &lowerQuery) const
{
    std::vector<char> hits(sales.invoices.size());
    for (size_t i = 0; i < hits.size(); ++i)
        hits[i] = holdsLower(sales.invoices.at(i), lowerQuery);
    return hits;
}

SaleListItem LoadedSales::item(size_t i, bool withTotal, bool withContact) const
{
    // The index is not checked; it must be below size().
    const SaleRow &row = sales.rows[i];
    SaleListItem item;
    item.id = row.id;
    item.invoice = invoiceOf(row).toString();
    item.clientid = row.clientid;
    item.productid = row.productid;
    item.roleid = role;
    item.qty = row.qty;
    item.price = row.price;
    item.paid = row.paid;
    item.user = row.user;
    // A time without a local form gives an invalid date and does not fail the row.
    item.date = values::localTimeOfSeconds(row.seconds).value_or(QDateTime());
    item.active = true;
    item.productName = names.product(row.productid);
    const SaleNames::ClientEntry &client = names.client(row.clientid);
    item.clientName = client.name;
    if (withContact)
        item.clientContact = client.contact;
    if (withTotal)
        item.lineTotal = row.price * double(row.qty);
    return item;
}

std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals, bool withContacts)
{
    const LoadedSales loaded = LoadedSales::read(db, roleId);
    std::vector<SaleListItem> items;
    items.reserve(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        items.push_back(loaded.item(i, withTotals, withContacts));
    return items;
}

} // namespace tolvane
