#pragma once

// The sales table: the sort and search keys of its rows and the fixed texts of its cells.

#include "database/listitems.h"

#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

enum class SaleSortKey { Id, Date, Invoice, Qty, Product, Client, Price, Paid };
std::optional<SaleSortKey> saleSortKeyOf(const QString &key);
// The column of the wide table that shows the key.
int saleSortColumn(SaleSortKey key);
// Three-way comparison by the key; texts by character codes, an absent name first.
int compareSales(const SaleListItem &a, const SaleListItem &b, SaleSortKey key);

// The search of the sales table: product name, client name or invoice code, any letter case.
// `lowerQuery` is already lower-cased.
bool saleMatches(const SaleListItem &row, const QString &lowerQuery);

// What the sort and the search of the sales table compare, made once per load: a header tap then
// orders numbers and a keystroke looks at each distinct name and invoice code once, never at a
// date or a text per row. The rows must outlive the keys and stay unchanged; a reload builds them
// again.
class SaleRowKeys
{
public:
    SaleRowKeys() = default;
    SaleRowKeys(const SaleRowKeys &) = delete;
    SaleRowKeys &operator=(const SaleRowKeys &) = delete;
    ~SaleRowKeys();

    // The keys made as the rows are read, a run of rows at a time (as RowStages hands them
    // out): addNames takes every row in order once its product and client names are in,
    // addOwnFields every row in order for its date and invoice code; each on one thread at a
    // time, the two at once. finish then gives the keys of `rows`, the same rows, whole.
    // The places of the dates in time (a local date to an instant is slow), of the invoice
    // codes and of the distinct prices among themselves are worked out beside the event loop;
    // the first sort by date, invoice or price waits for them.
    class Making
    {
    public:
        Making();
        ~Making();
        Making(const Making &) = delete;
        Making &operator=(const Making &) = delete;
        // Room for this many rows, before the first comes: grown a run at a time, the numbers
        // would leave their outgrown room among the keys.
        void reserve(size_t rows);
        void addNames(const SaleListItem *rows, size_t from, size_t to);
        void addOwnFields(const SaleListItem *rows, size_t from, size_t to);
        void finish(SaleRowKeys &keys, const std::vector<SaleListItem> &rows);

    private:
        struct Names;
        struct OwnFields;
        std::unique_ptr<Names> names_;
        std::unique_ptr<OwnFields> own_;
    };

    void clear();
    // Takes the keys `built` made of rows that have since moved, unchanged, into `rows` (a load
    // builds them beside its rows, off the UI thread); `built` is left empty.
    void adopt(SaleRowKeys &built, const std::vector<SaleListItem> &rows);

    // Reorders `indexes` (into the rows) by the key as compareSales does, keeping the order of
    // equal rows.
    void sort(std::vector<int> &indexes, SaleSortKey key, bool ascending) const;
    // The indexes, in their order, whose row saleMatches `lowerQuery`.
    std::vector<int> filter(const std::vector<int> &indexes, const QString &lowerQuery) const;

private:
    // A dense number per distinct product, client, invoice code and date; the rank orders them
    // as compareSales does, equal values sharing one. The lowered texts sit end to end in one
    // string: a million rows hold no text of their own.
    struct Texts
    {
        QString lowered;
        std::vector<int> start;      // by number, and one past the last
        std::vector<char> present;   // by number: false for an absent name
        std::vector<int> rank;       // by number

        std::vector<char> hits(const QString &lowerQuery) const;
    };

    // A number per row, kept in two bytes while they all fit: a million rows are many bytes.
    class Numbers
    {
    public:
        void assign(std::vector<int> numbers);
        // `count` numbers that fit two bytes, the i-th numberOf(i).
        template<class NumberOf>
        void assignSmall(size_t count, NumberOf numberOf)
        {
            wide_.clear();
            small_.resize(count);
            for (size_t i = 0; i < count; ++i)
                small_[i] = numberOf(i);
        }
        int operator[](size_t i) const { return small_.empty() ? wide_[i] : int(small_[i]); }

    private:
        std::vector<quint16> small_;
        std::vector<int> wide_;
    };

    // A rank worked out beside the event loop, from its start; the first sort that needs it
    // waits for it. Stopped (and waited for) when it is replaced or let go.
    class LaterRank
    {
    public:
        LaterRank() = default;
        LaterRank(const LaterRank &) = delete;
        LaterRank &operator=(const LaterRank &) = delete;
        LaterRank &operator=(LaterRank &&other) noexcept;
        ~LaterRank() { stop(); }

        // `work(stop)` answers the rank; it may give up (answer nothing) once `stop` is set.
        template<class Work>
        void start(Work work)
        {
            stop();
            auto flag = std::make_shared<std::atomic<bool>>(false);
            stop_ = flag;
            pending_ = std::async(std::launch::async, [work = std::move(work), flag]() mutable { return work(*flag); });
        }
        const std::vector<int> &get() const;
        void stop();

    private:
        mutable std::vector<int> rank_;
        mutable std::future<std::vector<int>> pending_;
        std::shared_ptr<std::atomic<bool>> stop_;
    };

    // A whole-number field of the rows as each row's distance from the least of them, while they
    // span few enough values to be counted into place (span 0 where they do not).
    struct SmallField
    {
        Numbers offset;
        size_t span = 0;

        // The field of each row, whose values run from `least` to `most`.
        void assign(const std::vector<SaleListItem> &rows, qint64 Sale::*field, qint64 least, qint64 most);
    };

    const std::vector<SaleListItem> *rows_ = nullptr;
    bool idsFall_ = false;   // each row's id below the one before: the rows' order is the ids'
    SmallField qty_;
    SmallField paid_;
    Numbers price_;
    LaterRank priceRank_;    // by price number; none where a price is not a number
    // As many as the rows, for a sort to count them into: made and first written with the keys,
    // beside the event loop, so a header tap touches no memory it has not had before.
    mutable std::vector<int> room_;
    Numbers date_;
    Numbers product_;
    Numbers client_;
    Numbers invoice_;
    LaterRank dateRank_;      // by date number
    LaterRank invoiceRank_;   // by invoice number (invoices_.rank stays empty)
    Texts products_;
    Texts clients_;
    Texts invoices_;
};

// Fixed texts of the table's cells.
QString salePaidText(qint64 paid);     // "Pagado" for cash and card, else "Pendiente"
QString saleSellerText(qint64 user);   // "Admin" for 2, else "empleado"

} // namespace tolvane
