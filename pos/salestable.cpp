/*
 * Sorts and searches the sales table by moving row indexes, leaving the loaded rows where they
 * are. SaleSortRanks::of turns names and invoice codes into whole-number ranks once per load, and
 * sortSaleRows then sorts each column by an integer key through sortByKey. searchSaleRows filters
 * an existing order and so keeps its sorting. The ranks must be made from the same LoadedSales
 * that is sorted, because rows reach them by product id, client id and code index. compareSales
 * and saleMatches apply the corresponding rules to finished list items.
 */
#include "pos/salestable.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace tolvane {

namespace {

template<class T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares by code units, without regard to language: Z comes before a.
int compareTexts(QStringView a, QStringView b)
{
    return threeWay(a.compare(b, Qt::CaseSensitive), 0);
}

// An absent name sorts before any present one, even an empty text, and two absent names tie.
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
    // Keys match exactly, letter case included; an unknown key gives no value and leaves the
    // choice of a default to the caller.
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
    // Milliseconds since the epoch make dates in different time zones comparable.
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

// The rank of each of `count` items by the three-way `compare` of two indexes, equal items
// sharing one.
template<class Compare>
std::vector<int> ranksOf(size_t count, Compare compare)
{
    std::vector<int> order(count);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The sort need not be stable, since items that compare equal receive the same rank whatever
    // their order.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(size_t(a), size_t(b)) < 0; });
    std::vector<int> rank(count, 0);
    int current = 0;
    // The rank rises only where an item differs from the one before it, so ranks have no gaps.
    // Texts b, a, b are visited as a, b, b and get ranks 1, 0, 1 in their original places.
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compare(size_t(order[i - 1]), size_t(order[i])) != 0)
            ++current;
        rank[size_t(order[i])] = current;
    }
    return rank;
}

// ids and texts run in parallel, so rank[i] belongs to ids[i]. The address of each text is kept
// until the ranking is done, so textOf must return a reference into the entry and not a copy.
template<class Entry, class TextOf>
IdTable<int> ranksById(const IdTable<Entry> &table, TextOf textOf)
{
    std::vector<qint64> ids;
    std::vector<const std::optional<QString> *> texts;
    table.forEach([&](qint64 id, const Entry &entry) {
        ids.push_back(id);
        texts.push_back(&textOf(entry));
    });
    const std::vector<int> rank = ranksOf(texts.size(), [&](size_t a, size_t b) { return compareNames(*texts[a], *texts[b]); });
    std::vector<std::pair<qint64, int>> rows;
    rows.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        rows.emplace_back(ids[i], rank[i]);
    IdTable<int> out;
    out.assign(std::move(rows));
    return out;
}

} // namespace

SaleSortRanks SaleSortRanks::of(const LoadedSales &loaded)
{
    SaleSortRanks ranks;
    // The return type is written out because a lambda would otherwise return the name by value,
    // and ranksById needs its address.
    ranks.products = ranksById(loaded.names.products, [](const std::optional<QString> &name) -> const std::optional<QString> & { return name; });
    ranks.clients = ranksById(loaded.names.clients, [](const SaleNames::ClientEntry &c) -> const std::optional<QString> & { return c.name; });
    const TextList &codes = loaded.sales.invoices;
    ranks.invoices = ranksOf(codes.size(), [&](size_t a, size_t b) { return compareTexts(codes.at(a), codes.at(b)); });
    return ranks;
}

namespace {

// Sorts `order` (indexes into `rows`) by keyOf(row), keeping the order of equal rows. Each key,
// less the lowest, stands above its place before the sort in one whole number, so that one plain
// sort keeps the ties' order; keys too far apart for that (ids or quantities near the ends of
// 64 bits) take a stable sort of pairs.
template<class KeyOf>
void sortByKey(std::vector<int> &order, const std::vector<SaleRow> &rows, bool ascending, KeyOf keyOf)
{
    if (order.empty())
        return;
    // The keys made along the rows, then taken in the order's: the rows are read once in the
    // order they lie in. ~key turns the order over without overflow.
    std::vector<qint64> byRow(rows.size());
    // Indexed by row, not by place in order, which may hold only some of the rows after a search.
    for (size_t i = 0; i < rows.size(); ++i)
        byRow[i] = keyOf(rows[i]);
    std::vector<quint64> keyed(order.size());
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
    for (size_t j = 0; j < order.size(); ++j) {
        const qint64 key = byRow[size_t(order[j])];
        // For keys 7, 5, 7 descending, the turned keys are -8, -6, -8. Sorting them upwards puts
        // the two sevens first, still in their earlier order, so both directions share the code
        // below.
        const qint64 turned = ascending ? key : ~key;
        keyed[j] = quint64(turned);
        low = std::min(low, turned);
        high = std::max(high, turned);
    }
    // The span is taken unsigned because a signed difference could overflow. It must fit in 32
    // bits, the room left above the position in the packed number.
    if (quint64(high) - quint64(low) > std::numeric_limits<quint32>::max()) {
        std::vector<std::pair<qint64, int>> pairs(order.size());
        for (size_t j = 0; j < order.size(); ++j)
            pairs[j] = {qint64(keyed[j]), order[j]};
        // Compares the key alone; adding the index would order ties by row instead of by their
        // previous place.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t j = 0; j < pairs.size(); ++j)
            order[j] = pairs[j].second;
        return;
    }
    byRow = {};
    // The distance from the lowest key goes into the upper half and the place in order into the
    // lower. Keys 7, 5, 7 ascending become the pairs 2 and 0, 0 and 1, 2 and 2; sorted, their
    // lower halves read 1, 0, 2.
    for (size_t j = 0; j < keyed.size(); ++j)
        keyed[j] = (keyed[j] - quint64(low)) << 32 | j;
    std::sort(keyed.begin(), keyed.end());
    // A copy is needed because order is overwritten while its old values are still being read.
    // With 4, 9 to be swapped, writing 9 into the first place would otherwise lose the 4.
    const std::vector<int> before = order;
    for (size_t j = 0; j < keyed.size(); ++j)
        order[j] = before[size_t(keyed[j] & 0xffffffffu)];
}

} // namespace

void sortSaleRows(std::vector<int> &order, const LoadedSales &loaded, const SaleSortRanks &ranks, SaleSortKey key,
                  bool ascending)
{
    const std::vector<SaleRow> &rows = loaded.sales.rows;
    // Every row's product and client is in the tables (LoadedSales::read checked them).
    switch (key) {
    case SaleSortKey::Id: return sortByKey(order, rows, ascending, [](const SaleRow &r) { return r.id; });
    case SaleSortKey::Date: return sortByKey(order, rows, ascending, [](const SaleRow &r) { return r.seconds; });
    case SaleSortKey::Qty: return sortByKey(order, rows, ascending, [](const SaleRow &r) { return r.qty; });
    // sortByKey takes whole numbers, so the price is represented by its rank, which rankPrices
    // must have set. Equal prices share a rank and keep their previous order.
    case SaleSortKey::Price: return sortByKey(order, rows, ascending, [](const SaleRow &r) { return qint64(r.priceRank); });
    case SaleSortKey::Paid: return sortByKey(order, rows, ascending, [](const SaleRow &r) { return r.paid; });
    case SaleSortKey::Invoice:
        return sortByKey(order, rows, ascending, [&](const SaleRow &r) { return qint64(ranks.invoices[size_t(r.invoice)]); });
    case SaleSortKey::Product:
        // The lookup is dereferenced without a test; it holds because the rank table has an entry
        // for each product id in the loaded names, including products without a name.
        return sortByKey(order, rows, ascending, [&](const SaleRow &r) { return qint64(*ranks.products.find(r.productid)); });
    case SaleSortKey::Client:
        return sortByKey(order, rows, ascending, [&](const SaleRow &r) { return qint64(*ranks.clients.find(r.clientid)); });
    }
}

std::vector<int> searchSaleRows(const std::vector<int> &order, const LoadedSales &loaded, const QString &lowerQuery)
{
    // Each text is tested once here, and the loop below only reads flags. A name used by a
    // thousand lines is still compared with the query once.
    const IdTable<char> products = loaded.names.productsMatching(lowerQuery);
    const IdTable<char> clients = loaded.names.clientsMatching(lowerQuery);
    const std::vector<char> invoices = loaded.invoicesMatching(lowerQuery);
    std::vector<int> out;
    for (int i : order) {
        const SaleRow &row = loaded.sales.rows[size_t(i)];
        // The flag tables also hold the ids that did not match, so find() returns an entry for
        // every checked row. The invoice flag is a plain index and is tried before the two
        // lookups.
        if (invoices[size_t(row.invoice)] || *products.find(row.productid) || *clients.find(row.clientid))
            out.push_back(i);
    }
    return out;
}

// Every code other than cash and card, known or not, reads as pending.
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
