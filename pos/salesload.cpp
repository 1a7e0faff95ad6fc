#include "pos/salesload.h"

#include "app/controls/ordering.h"
#include "app/core/moneytext.h"
#include "database/appdatabase.h"

#include <algorithm>

namespace tolvane {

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
    // The names first: the texts of the products read for them and let go leave room that the
    // sales' invoice codes then take.
    const SaleNames names = SaleNames::read(db);
    std::vector<Sale> sales = db.activeSales();
    // The query gives the oldest first as a rule: then the rows are made from its end, newest
    // first, and need no sort.
    const bool ascending = std::adjacent_find(sales.begin(), sales.end(), [](const Sale &a, const Sale &b) {
                               return !(a.id < b.id);
                           }) == sales.end();
    std::vector<SaleListItem> rows;
    rows.reserve(sales.size());
    const auto add = [&](Sale &s) {
        SaleListItem item;
        static_cast<Sale &>(item) = std::move(s);
        // The lines of one invoice come together: one copy of its code serves them all.
        if (!rows.empty() && rows.back().invoice == item.invoice)
            item.invoice = rows.back().invoice;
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
    };
    if (ascending) {
        for (auto it = sales.rbegin(); it != sales.rend(); ++it)
            add(*it);
    } else {
        for (Sale &s : sales)
            add(s);
        sortByIdDescending(rows);
    }
    return rows;
}

} // namespace tolvane
