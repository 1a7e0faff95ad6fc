#include "pos/salestable.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tolvane {

namespace {

template<class T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(const QString &a, const QString &b)
{
    return threeWay(QString::compare(a, b, Qt::CaseSensitive), 0);
}

int compareNames(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return compareTexts(*a, *b);
}

bool containsLower(const std::optional<QString> &text, const QString &lowerQuery)
{
    return text && holdsLower(*text, lowerQuery);
}

} // namespace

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
        || holdsLower(row.invoice, lowerQuery);
}

namespace {

// The rank of each text as compareNames orders them, equal texts sharing one.
std::vector<int> ranksOf(const std::vector<const std::optional<QString> *> &texts)
{
    std::vector<int> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compareNames(*texts[size_t(a)], *texts[size_t(b)]) < 0; });
    std::vector<int> rank(texts.size(), 0);
    int current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareNames(*texts[size_t(order[i - 1])], *texts[size_t(order[i])]) != 0)
            ++current;
        rank[size_t(order[i])] = current;
    }
    return rank;
}

template<class Entry, class TextOf>
IdTable<int> ranksById(const IdTable<Entry> &table, TextOf textOf)
{
    std::vector<qint64> ids;
    std::vector<const std::optional<QString> *> texts;
    table.forEach([&](qint64 id, const Entry &entry) {
        ids.push_back(id);
        texts.push_back(&textOf(entry));
    });
    const std::vector<int> rank = ranksOf(texts);
    std::vector<std::pair<qint64, int>> rows;
    rows.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        rows.emplace_back(ids[i], rank[i]);
    IdTable<int> out;
    out.assign(std::move(rows));
    return out;
}

// The rank of each value among the distinct values.
template<class T>
std::vector<quint32> ranksOfValues(const std::vector<T> &values)
{
    std::vector<quint32> rank(values.size());
    // Rows read newest first have their ids, and mostly their dates, falling: counted from the
    // end, with no sort.
    if (std::is_sorted(values.rbegin(), values.rend())) {
        quint32 current = 0;
        for (size_t i = values.size(); i-- > 0;) {
            if (i + 1 < values.size() && values[i + 1] < values[i])
                ++current;
            rank[i] = current;
        }
        return rank;
    }
    // The lines of an invoice, which come together, mostly share their date and payment: their
    // repeats are dropped before the sort.
    std::vector<T> distinct;
    std::unique_copy(values.begin(), values.end(), std::back_inserter(distinct));
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (size_t i = 0; i < values.size(); ++i)
        rank[i] = quint32(std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
    return rank;
}

template<class T, class ValueOf>
std::vector<quint32> rowRanks(const std::vector<SaleRow> &rows, ValueOf valueOf)
{
    std::vector<T> values(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        values[i] = valueOf(rows[i]);
    return ranksOfValues(values);
}

} // namespace

SaleSortRanks SaleSortRanks::of(const LoadedSales &loaded)
{
    const std::vector<SaleRow> &rows = loaded.sales.rows;
    const IdTable<int> products = ranksById(loaded.names.products, [](const std::optional<QString> &name) -> const std::optional<QString> & { return name; });
    const IdTable<int> clients = ranksById(loaded.names.clients, [](const SaleNames::ClientEntry &c) -> const std::optional<QString> & { return c.name; });
    std::vector<std::optional<QString>> codes(loaded.sales.invoices.begin(), loaded.sales.invoices.end());
    std::vector<const std::optional<QString> *> texts;
    texts.reserve(codes.size());
    for (const std::optional<QString> &code : codes)
        texts.push_back(&code);
    const std::vector<int> invoices = ranksOf(texts);

    SaleSortRanks ranks;
    const auto set = [&](SaleSortKey key, std::vector<quint32> rank) { ranks.byKey[size_t(key)] = std::move(rank); };
    set(SaleSortKey::Id, rowRanks<qint64>(rows, [](const SaleRow &r) { return r.id; }));
    set(SaleSortKey::Date, rowRanks<qint64>(rows, [](const SaleRow &r) { return r.seconds; }));
    set(SaleSortKey::Qty, rowRanks<qint64>(rows, [](const SaleRow &r) { return r.qty; }));
    // A stored price is never NaN (SQLite keeps NaN as NULL, which fails the read).
    set(SaleSortKey::Price, rowRanks<double>(rows, [](const SaleRow &r) { return r.price; }));
    set(SaleSortKey::Paid, rowRanks<qint64>(rows, [](const SaleRow &r) { return r.paid; }));
    // The names' and codes' own ranks, row by row. Every row's product and client is in the
    // tables (LoadedSales::read checked them).
    const auto byRow = [&](auto rankOf) {
        std::vector<quint32> rank(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            rank[i] = quint32(rankOf(rows[i]));
        return rank;
    };
    set(SaleSortKey::Invoice, byRow([&](const SaleRow &r) { return invoices[size_t(r.invoice)]; }));
    set(SaleSortKey::Product, byRow([&](const SaleRow &r) { return *products.find(r.productid); }));
    set(SaleSortKey::Client, byRow([&](const SaleRow &r) { return *clients.find(r.clientid); }));
    return ranks;
}

void sortSaleRows(std::vector<int> &order, const LoadedSales &, const SaleSortRanks &ranks, SaleSortKey key,
                  bool ascending)
{
    // Each row's rank (turned over when descending) above its place before the tap: one plain
    // sort of whole numbers, which keeps the order of equal rows.
    const std::vector<quint32> &rank = ranks.of(key);
    std::vector<quint64> keyed(order.size());
    for (size_t j = 0; j < order.size(); ++j) {
        const quint32 r = rank[size_t(order[j])];
        keyed[j] = quint64(ascending ? r : ~r) << 32 | j;
    }
    std::sort(keyed.begin(), keyed.end());
    const std::vector<int> before = order;
    for (size_t j = 0; j < keyed.size(); ++j)
        order[j] = before[size_t(quint32(keyed[j]))];
}

std::vector<int> searchSaleRows(const std::vector<int> &order, const LoadedSales &loaded, const QString &lowerQuery)
{
    const IdTable<char> products = loaded.names.productsMatching(lowerQuery);
    const IdTable<char> clients = loaded.names.clientsMatching(lowerQuery);
    const std::vector<char> invoices = loaded.invoicesMatching(lowerQuery);
    std::vector<int> out;
    for (int i : order) {
        const SaleRow &row = loaded.sales.rows[size_t(i)];
        if (invoices[size_t(row.invoice)] || *products.find(row.productid) || *clients.find(row.clientid))
            out.push_back(i);
    }
    return out;
}

QString salePaidText(qint64 paid)
{
    const bool settled = paid == PaymentCode::Cash || paid == PaymentCode::Card;
    return settled ? QStringLiteral("Pagado") : QStringLiteral("Pendiente");
}

QString saleSellerText(qint64 user)
{
    return user == 2 ? QStringLiteral("Admin") : QStringLiteral("empleado");
}

} // namespace tolvane
