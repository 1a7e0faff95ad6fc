#include "pos/salestable.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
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
    return text && text->toLower().contains(lowerQuery);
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
        || row.invoice.toLower().contains(lowerQuery);
}

namespace {

// The rank of each of `count` things as `less` orders them, those `same` sharing one. Given
// `stop`, the sort gives up (answers nothing) soon after it is set.
template<class Less, class Same>
std::vector<int> ranksOf(size_t count, const std::atomic<bool> *stop, Less less, Same same)
{
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = int(i);
    struct Stopped
    {
    };
    size_t compared = 0;
    try {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            if (stop && ++compared % 4096 == 0 && stop->load(std::memory_order_relaxed))
                throw Stopped();
            return less(size_t(a), size_t(b));
        });
    } catch (const Stopped &) {
        return {};
    }
    std::vector<int> rank(count, 0);
    int current = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && !same(size_t(order[i - 1]), size_t(order[i])))
            ++current;
        rank[size_t(order[i])] = current;
    }
    return rank;
}

// Numbers the distinct texts in order of first sight and ranks them by compareNames.
class TextNumbering
{
public:
    // By id through a table while the ids are row ids (from 0, below `tableLimit`), else
    // hashed.
    int numberOfId(qint64 id, const std::optional<QString> &text, size_t tableLimit)
    {
        if (id < 0 || quint64(id) >= tableLimit)
            return numberOf(hashedIds_, id, text);
        if (size_t(id) >= byId_.size())
            byId_.resize(std::min(tableLimit, std::max(size_t(id) + 1, byId_.size() * 3 / 2)), -1);
        int &slot = byId_[size_t(id)];
        if (slot < 0)
            slot = add(text);
        return slot;
    }

    template<class Key>
    int numberOf(QHash<Key, int> &seen, const Key &key, const std::optional<QString> &text)
    {
        auto it = seen.constFind(key);
        if (it != seen.constEnd())
            return *it;
        const int number = add(text);
        seen.insert(key, number);
        return number;
    }

    // The lowered texts end to end, and the rank of each.
    void finish(QString &lowered, std::vector<int> &start, std::vector<char> &present, std::vector<int> &rank)
    {
        finishTexts(lowered, start, present);
        rank = rankOf(takeTexts(), nullptr);
    }

    // The lowered texts were put end to end as the texts came.
    void finishTexts(QString &lowered, std::vector<int> &start, std::vector<char> &present)
    {
        start_.push_back(int(lowered_.size()));
        // Grown as they came: the room beyond their ends is given back.
        lowered_.squeeze();
        start_.shrink_to_fit();
        present_.shrink_to_fit();
        lowered = std::exchange(lowered_, {});
        start = std::exchange(start_, {});
        present = std::exchange(present_, {});
    }

    std::vector<std::optional<QString>> takeTexts() { return std::exchange(texts_, {}); }

    // The rank of each text as compareNames orders them, equal texts sharing one. Given `stop`,
    // the sort gives up (answers nothing) soon after it is set.
    static std::vector<int> rankOf(const std::vector<std::optional<QString>> &texts, const std::atomic<bool> *stop)
    {
        // The first eight code units as two numbers settle most comparisons; equal ones go on
        // to the whole texts. An absent text sorts before every present one.
        struct Prefix
        {
            quint64 high = 0;
            quint64 low = 0;
        };
        std::vector<Prefix> prefixes(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i])
                continue;
            const QString &t = *texts[i];
            quint64 parts[2] = {0, 0};
            for (qsizetype k = 0; k < 8; ++k)
                parts[k / 4] = (parts[k / 4] << 16) | (k < t.size() ? t.at(k).unicode() : 0);
            prefixes[i] = Prefix{parts[0], parts[1]};
        }
        return ranksOf(
            texts.size(), stop,
            [&](size_t a, size_t b) {
                const std::optional<QString> &ta = texts[a];
                const std::optional<QString> &tb = texts[b];
                if (ta && tb) {
                    const Prefix &pa = prefixes[a];
                    const Prefix &pb = prefixes[b];
                    if (pa.high != pb.high)
                        return pa.high < pb.high;
                    if (pa.low != pb.low)
                        return pa.low < pb.low;
                }
                return compareNames(ta, tb) < 0;
            },
            [&](size_t a, size_t b) { return compareNames(texts[a], texts[b]) == 0; });
    }

private:
    int add(const std::optional<QString> &text)
    {
        const int number = int(texts_.size());
        texts_.push_back(text);
        start_.push_back(int(lowered_.size()));
        present_.push_back(text.has_value());
        if (text)
            lowered_ += text->toLower();
        return number;
    }

    std::vector<std::optional<QString>> texts_;
    QString lowered_;
    std::vector<int> start_;
    std::vector<char> present_;
    std::vector<int> byId_;
    QHash<qint64, int> hashedIds_;
};

// A stable sort of the indexes by a key each has, equal keys keeping their order.
template<class K, class KeyOf>
void sortByKey(std::vector<int> &indexes, bool ascending, KeyOf keyOf)
{
    struct Entry
    {
        K key;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(indexes.size());
    for (int i : indexes)
        entries.push_back(Entry{keyOf(i), i});
    if (ascending)
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
    else
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return b.key < a.key; });
    for (size_t j = 0; j < entries.size(); ++j)
        indexes[j] = entries[j].index;
}

// The same for whole-number ranks below `ranks` (rankOf of an index), counted into place: the
// sorted indexes go through `room`, at least as many, and back, so a sort asks for no room of
// its own beside the counts.
template<class RankOf>
void countIntoPlace(std::vector<int> &indexes, bool ascending, size_t ranks, RankOf rankOf, std::vector<int> &room)
{
    const auto bucket = [&](int i) {
        const size_t r = size_t(rankOf(i));
        return ascending ? r : ranks - 1 - r;
    };
    std::vector<int> start(ranks + 1, 0);
    for (int i : indexes)
        ++start[bucket(i) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    if (room.size() < indexes.size())
        room.resize(indexes.size());
    for (int i : indexes)
        room[size_t(start[bucket(i)]++)] = i;
    std::copy(room.begin(), room.begin() + qsizetype(indexes.size()), indexes.begin());
}

// The same through a number per row and a rank per number.
template<class Numbers>
void sortByRank(std::vector<int> &indexes, bool ascending, const Numbers &numberOfRow, const std::vector<int> &rankOfNumber,
                std::vector<int> &room)
{
    int ranks = 0;
    for (int r : rankOfNumber)
        ranks = std::max(ranks, r + 1);
    countIntoPlace(indexes, ascending, size_t(ranks), [&](int i) { return rankOfNumber[size_t(numberOfRow[size_t(i)])]; }, room);
}

// The indexes (of rows below `rows`, each once) in the rows' own order, or against it: for a key
// that rises or falls strictly along the rows. A bit per row marks them.
void sortByPosition(std::vector<int> &indexes, bool along, size_t rows)
{
    std::vector<quint64> marked((rows + 63) / 64, 0);
    for (int i : indexes)
        marked[size_t(i) / 64] |= quint64(1) << (size_t(i) % 64);
    size_t j = 0;
    if (along) {
        for (size_t w = 0; w < marked.size(); ++w)
            for (quint64 bits = marked[w]; bits; bits &= bits - 1)
                indexes[j++] = int(w * 64 + size_t(std::countr_zero(bits)));
    } else {
        for (size_t w = marked.size(); w-- > 0;)
            for (quint64 bits = marked[w]; bits; bits &= ~(quint64(1) << (63 - std::countl_zero(bits))))
                indexes[j++] = int(w * 64 + size_t(63 - std::countl_zero(bits)));
    }
}

// The same for 64-bit keys whose unsigned order is the order wanted: a radix sort, sixteen bits
// a pass from the lowest, passes whose digit all keys share skipped. Each pass keeps the order of
// equal digits, so equal keys keep theirs.
void sortByBits(std::vector<int> &indexes, const std::vector<quint64> &keyByRow)
{
    struct Entry
    {
        quint64 key;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(indexes.size());
    for (int i : indexes)
        entries.push_back(Entry{keyByRow[size_t(i)], i});
    std::vector<Entry> other(entries.size());
    std::vector<size_t> start(65537);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(start.begin(), start.end(), 0);
        for (const Entry &e : entries)
            ++start[size_t((e.key >> shift) & 0xFFFF) + 1];
        if (std::find(start.begin(), start.end(), entries.size()) != start.end())
            continue;   // one digit for all
        for (size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (const Entry &e : entries)
            other[start[size_t((e.key >> shift) & 0xFFFF)]++] = e;
        entries.swap(other);
    }
    for (size_t j = 0; j < entries.size(); ++j)
        indexes[j] = entries[j].index;
}

quint64 orderedBits(qint64 value, bool ascending)
{
    const quint64 bits = quint64(value) ^ (quint64(1) << 63);
    return ascending ? bits : ~bits;
}

} // namespace

void SaleRowKeys::Numbers::assign(std::vector<int> numbers)
{
    small_.clear();
    wide_.clear();
    if (!numbers.empty() && *std::max_element(numbers.begin(), numbers.end()) <= 0xFFFF) {
        small_.assign(numbers.begin(), numbers.end());
        return;
    }
    wide_ = std::move(numbers);
    wide_.shrink_to_fit();   // grown a row at a time
}

void SaleRowKeys::SmallField::assign(const std::vector<SaleListItem> &rows, qint64 Sale::*field, qint64 least, qint64 most)
{
    offset.assign({});
    span = 0;
    // As unsigned, a span past the range of qint64 cannot pass for a small one.
    const quint64 width = quint64(most) - quint64(least);
    if (rows.empty() || width > 0xFFFF)
        return;
    offset.assignSmall(rows.size(), [&](size_t i) { return quint16(quint64(rows[i].*field) - quint64(least)); });
    span = size_t(width) + 1;
}

SaleRowKeys::~SaleRowKeys()
{
    clear();
}

SaleRowKeys::LaterRank &SaleRowKeys::LaterRank::operator=(LaterRank &&other) noexcept
{
    stop();
    rank_ = std::move(other.rank_);
    pending_ = std::move(other.pending_);
    stop_ = std::move(other.stop_);
    return *this;
}

const std::vector<int> &SaleRowKeys::LaterRank::get() const
{
    if (pending_.valid())
        rank_ = pending_.get();
    return rank_;
}

void SaleRowKeys::LaterRank::stop()
{
    if (stop_)
        stop_->store(true);
    if (pending_.valid())
        pending_.wait();
    pending_ = {};
    stop_.reset();
    rank_ = {};
}

void SaleRowKeys::clear()
{
    dateRank_.stop();
    invoiceRank_.stop();
    priceRank_.stop();
    rows_ = nullptr;
    idsFall_ = false;
    qty_ = SmallField();
    paid_ = SmallField();
    room_ = {};
    date_.assign({});
    product_.assign({});
    client_.assign({});
    invoice_.assign({});
    price_.assign({});
    products_ = Texts();
    clients_ = Texts();
    invoices_ = Texts();
}

void SaleRowKeys::adopt(SaleRowKeys &built, const std::vector<SaleListItem> &rows)
{
    clear();
    rows_ = &rows;
    date_ = std::move(built.date_);
    product_ = std::move(built.product_);
    client_ = std::move(built.client_);
    invoice_ = std::move(built.invoice_);
    price_ = std::move(built.price_);
    dateRank_ = std::move(built.dateRank_);
    invoiceRank_ = std::move(built.invoiceRank_);
    priceRank_ = std::move(built.priceRank_);
    idsFall_ = built.idsFall_;
    qty_ = std::move(built.qty_);
    paid_ = std::move(built.paid_);
    room_ = std::move(built.room_);
    products_ = std::move(built.products_);
    clients_ = std::move(built.clients_);
    invoices_ = std::move(built.invoices_);
    built.clear();
}

// The halves of the keys as they are made: the product and client numbers from the names, the
// date and invoice numbers from the rows' own fields.
struct SaleRowKeys::Making::Names
{
    TextNumbering products;
    TextNumbering clients;
    std::vector<int> product;
    std::vector<int> client;
};

struct SaleRowKeys::Making::OwnFields
{
    std::vector<int> date;
    std::vector<int> invoice;
    TextNumbering invoiceTexts;
    QHash<QString, int> invoiceNumbers;
    std::vector<QDateTime> dates;
    // The least and the most of a field, for its distances from the least.
    struct Range
    {
        qint64 least = std::numeric_limits<qint64>::max();
        qint64 most = std::numeric_limits<qint64>::min();

        void add(qint64 value)
        {
            least = std::min(least, value);
            most = std::max(most, value);
        }
    };
    Range qty;
    Range paid;
    bool idsFall = true;
    std::vector<int> price;
    QHash<quint64, int> priceNumbers;
    std::vector<double> prices;   // by number
    bool priceNotANumber = false;
};

namespace {
// Product and client ids below this go through a table as long as the highest of them, above
// it through a hash: a shop's row ids run from 1.
constexpr size_t idTableLimit = size_t(1) << 21;
} // namespace

SaleRowKeys::Making::Making()
    : names_(std::make_unique<Names>()), own_(std::make_unique<OwnFields>())
{
}

SaleRowKeys::Making::~Making() = default;

void SaleRowKeys::Making::reserve(size_t rows)
{
    names_->product.reserve(rows);
    names_->client.reserve(rows);
    own_->date.reserve(rows);
    own_->invoice.reserve(rows);
    own_->price.reserve(rows);
}

void SaleRowKeys::Making::addNames(const SaleListItem *rows, size_t from, size_t to)
{
    Names &n = *names_;
    for (size_t i = from; i < to; ++i) {
        const SaleListItem &row = rows[i];
        n.product.push_back(n.products.numberOfId(row.productid, row.productName, idTableLimit));
        n.client.push_back(n.clients.numberOfId(row.clientid, row.clientName, idTableLimit));
    }
}

void SaleRowKeys::Making::addOwnFields(const SaleListItem *rows, size_t from, size_t to)
{
    OwnFields &o = *own_;
    for (size_t i = from; i < to; ++i) {
        const SaleListItem &row = rows[i];
        // The lines of one invoice come together and share their date and code. Equal dates are
        // the same instant, so they share a number and its place in the order.
        const SaleListItem *previous = i > 0 ? &rows[i - 1] : nullptr;
        if (previous && row.date.isValid() && row.date == previous->date) {
            o.date.push_back(o.date.back());
        } else {
            o.date.push_back(int(o.dates.size()));
            o.dates.push_back(row.date);
        }
        // The select shares one copy of a code between the lines that repeat it.
        if (previous && (row.invoice.constData() == previous->invoice.constData() || row.invoice == previous->invoice))
            o.invoice.push_back(o.invoice.back());
        else
            o.invoice.push_back(o.invoiceTexts.numberOf(o.invoiceNumbers, row.invoice, row.invoice));
        o.qty.add(row.qty);
        o.paid.add(row.paid);
        if (previous && !(row.id < previous->id))
            o.idsFall = false;
        // A shop has few prices: numbered by their bits, zero of either sign one price. One that
        // is not a number has no place among the others (the sort then compares the rows).
        if (previous && row.price == previous->price) {
            o.price.push_back(o.price.back());
        } else {
            const double price = row.price == 0 ? 0.0 : row.price;
            o.priceNotANumber = o.priceNotANumber || std::isnan(price);
            const quint64 bits = std::bit_cast<quint64>(price);
            auto it = o.priceNumbers.constFind(bits);
            if (it == o.priceNumbers.constEnd()) {
                it = o.priceNumbers.insert(bits, int(o.prices.size()));
                o.prices.push_back(price);
            }
            o.price.push_back(*it);
        }
    }
}

void SaleRowKeys::Making::finish(SaleRowKeys &keys, const std::vector<SaleListItem> &rows)
{
    keys.clear();
    keys.rows_ = &rows;
    Names &n = *names_;
    OwnFields &o = *own_;
    // The names' texts on a second thread, the codes' on this one. The future waits for its
    // half also when this one throws.
    auto namesDone = std::async(std::launch::async, [&keys, &n] {
        n.products.finish(keys.products_.lowered, keys.products_.start, keys.products_.present, keys.products_.rank);
        n.clients.finish(keys.clients_.lowered, keys.clients_.start, keys.clients_.present, keys.clients_.rank);
    });
    keys.product_.assign(std::move(n.product));
    keys.client_.assign(std::move(n.client));
    keys.date_.assign(std::move(o.date));
    keys.invoice_.assign(std::move(o.invoice));
    o.invoiceTexts.finishTexts(keys.invoices_.lowered, keys.invoices_.start, keys.invoices_.present);
    // Hundreds of thousands of codes sharing their first letters take a while to order: not
    // before the rows are shown.
    keys.invoiceRank_.start([texts = o.invoiceTexts.takeTexts()](const std::atomic<bool> &stop) {
        return TextNumbering::rankOf(texts, &stop);
    });
    namesDone.get();

    keys.dateRank_.start([dates = std::move(o.dates)](const std::atomic<bool> &stop) {
        std::vector<qint64> ms(dates.size());
        for (size_t i = 0; i < dates.size(); ++i) {
            if (i % 1024 == 0 && stop.load())
                return std::vector<int>();
            ms[i] = dates[i].toMSecsSinceEpoch();
        }
        return ranksOf(
            ms.size(), &stop, [&](size_t a, size_t b) { return ms[a] < ms[b]; }, [&](size_t a, size_t b) { return ms[a] == ms[b]; });
    });
    keys.price_.assign(std::move(o.price));
    if (!o.priceNotANumber) {
        keys.priceRank_.start([prices = std::move(o.prices)](const std::atomic<bool> &stop) {
            return ranksOf(
                prices.size(), &stop, [&](size_t a, size_t b) { return prices[a] < prices[b]; },
                [&](size_t a, size_t b) { return prices[a] == prices[b]; });
        });
    }
    keys.idsFall_ = o.idsFall;
    keys.qty_.assign(rows, &Sale::qty, o.qty.least, o.qty.most);
    keys.paid_.assign(rows, &Sale::paid, o.paid.least, o.paid.most);
    // Written through here once before the page has the keys: a sort's first use of it then
    // finds it in memory (a first touch of megabytes costs tens of milliseconds).
    keys.room_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.room_[i] = int(i);
}

std::vector<char> SaleRowKeys::Texts::hits(const QString &lowerQuery) const
{
    std::vector<char> out(present.size());
    const QStringView all(lowered);
    for (size_t i = 0; i < present.size(); ++i)
        out[i] = present[i] && all.sliced(start[i], start[i + 1] - start[i]).contains(lowerQuery);
    return out;
}

void SaleRowKeys::sort(std::vector<int> &indexes, SaleSortKey key, bool ascending) const
{
    if (!rows_)
        return;
    const std::vector<SaleListItem> &rows = *rows_;
    // The rows' own fields are read once, in the rows' order: after a sort, reading them in the
    // indexes' order would miss the cache at every row.
    const auto byField = [&](qint64 Sale::*field) {
        std::vector<quint64> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            keys[r] = orderedBits(rows[r].*field, ascending);
        sortByBits(indexes, keys);
    };
    const auto bySmallField = [&](const SmallField &small, qint64 Sale::*field) {
        if (small.span > 0)
            countIntoPlace(indexes, ascending, small.span, [&](int i) { return small.offset[size_t(i)]; }, room_);
        else
            byField(field);
    };
    switch (key) {
    case SaleSortKey::Id:
        // Read newest first, the rows' order is the ids' own, reversed.
        if (idsFall_)
            sortByPosition(indexes, !ascending, rows.size());
        else
            byField(&Sale::id);
        break;
    case SaleSortKey::Date: sortByRank(indexes, ascending, date_, dateRank_.get(), room_); break;
    case SaleSortKey::Invoice: sortByRank(indexes, ascending, invoice_, invoiceRank_.get(), room_); break;
    case SaleSortKey::Qty: bySmallField(qty_, &Sale::qty); break;
    case SaleSortKey::Product: sortByRank(indexes, ascending, product_, products_.rank, room_); break;
    case SaleSortKey::Client: sortByRank(indexes, ascending, client_, clients_.rank, room_); break;
    case SaleSortKey::Price:
        if (const std::vector<int> &rank = priceRank_.get(); !rank.empty())
            sortByRank(indexes, ascending, price_, rank, room_);
        else   // no rank: a price is not a number (or there is no row)
            sortByKey<double>(indexes, ascending, [&](int i) { return rows[size_t(i)].price; });
        break;
    case SaleSortKey::Paid: bySmallField(paid_, &Sale::paid); break;
    }
}

std::vector<int> SaleRowKeys::filter(const std::vector<int> &indexes, const QString &lowerQuery) const
{
    std::vector<int> out;
    if (!rows_)
        return out;
    const std::vector<char> productHits = products_.hits(lowerQuery);
    const std::vector<char> clientHits = clients_.hits(lowerQuery);
    const std::vector<char> invoiceHits = invoices_.hits(lowerQuery);
    for (int i : indexes) {
        const size_t r = size_t(i);
        if (productHits[size_t(product_[r])] || clientHits[size_t(client_[r])] || invoiceHits[size_t(invoice_[r])])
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
