#include "pos/salesload.h"

#include "app/core/moneytext.h"
#include "database/appdatabase.h"
#include "database/rowstages.h"

#include <algorithm>

namespace tolvane {

template<class Entry>
void SaleNames::ById<Entry>::assign(std::vector<std::pair<qint64, Entry>> rows)
{
    entries.clear();
    present.clear();
    sparse.clear();
    if (rows.empty())
        return;
    qint64 high = rows.front().first;
    low = high;
    for (const auto &row : rows) {
        low = std::min(low, row.first);
        high = std::max(high, row.first);
    }
    dense = quint64(high) - quint64(low) < quint64(rows.size()) * 2 + 65536;
    if (!dense) {
        for (auto &row : rows)
            sparse.insert(row.first, std::move(row.second));
        return;
    }
    entries.resize(size_t(quint64(high) - quint64(low)) + 1);
    present.assign(entries.size(), 0);
    for (auto &row : rows) {
        const size_t at = size_t(row.first - low);
        entries[at] = std::move(row.second);
        present[at] = 1;
    }
}

template<class Entry>
const Entry *SaleNames::ById<Entry>::find(qint64 id) const
{
    if (!dense) {
        auto it = sparse.constFind(id);
        return it == sparse.constEnd() ? nullptr : &*it;
    }
    if (id < low || quint64(id - low) >= quint64(entries.size()) || !present[size_t(id - low)])
        return nullptr;
    return &entries[size_t(id - low)];
}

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

qint64 roleIdOf(const QString &text)
{
    const std::optional<qint64> value = parseWhole(text);
    if (!value)
        throw DatabaseError(QStringLiteral("Invalid number: %1").arg(text));
    return *value;
}

std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals,
                                            bool withContacts, const SaleRowsAlongside &alongside)
{
    const qint64 role = roleIdOf(roleId);
    // The names first: the texts of the products read for them and let go leave room that the
    // sales' invoice codes then take.
    const SaleNames names = SaleNames::read(db);
    std::vector<SaleListItem> rows;   // outlives the stages that work on it
    std::vector<RowStages<SaleListItem>::Work> stages;
    stages.push_back([&](SaleListItem *run, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            SaleListItem &item = run[i];
            item.roleid = role;
            item.active = true;
            item.productName = names.product(item.productid);
            const SaleNames::ClientEntry &client = names.client(item.clientid);
            item.clientName = client.name;
            if (withContacts)
                item.clientContact = client.contact;
            if (withTotals)
                item.lineTotal = item.price * double(item.qty);
        }
        if (alongside.withNames)
            alongside.withNames(run, from, to);
    });
    if (alongside.ownFields)
        stages.push_back([&](SaleListItem *run, size_t from, size_t to) { alongside.ownFields(run, from, to); });
    RowStages<SaleListItem> working(std::move(stages));
    // The select already shares one copy of an invoice's code between its lines.
    RowsAsRead<SaleListItem> asRead = working.asRead();
    asRead.counted = alongside.counted;
    rows = db.activeSaleRows(asRead);
    working.finish();
    return rows;
}

} // namespace tolvane
