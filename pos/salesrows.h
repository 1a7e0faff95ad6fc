#pragma once

// The rules of the sales screens that need no page: the list rows with their names, their sort
// and search, the texts of the table's cells, the grouping into invoices and the income an
// invoice keeps in the cash book.
//
// An invoice has at most one active income: whenever one of its lines goes or changes, its
// incomes are deactivated and one is written for the cash-paid lines it still has. Sales rows
// are never updated in place.

#include "database/listitems.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

class AppDatabase;

// Product and client names (and client contacts) by id, read once per load. Looking up an id
// that no row has fails as the single-row queries do.
struct SaleNames
{
    QHash<qint64, std::optional<QString>> products;
    struct ClientEntry
    {
        std::optional<QString> name;
        QString contact;
    };
    QHash<qint64, ClientEntry> clients;

    static SaleNames read(AppDatabase &db);
    const std::optional<QString> &product(qint64 id) const;
    const ClientEntry &client(qint64 id) const;
};

// The role id text of a screen as a number; a text that is not one fails the load.
qint64 roleIdOf(const QString &text);

// The active sales with their names, newest first. roleid is the screen's, active true;
// `withTotals` fills lineTotal (the table), `withContacts` clientContact (the invoices).
std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals,
                                            bool withContacts);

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

    // The places of the dates in time are worked out beside the event loop (a local date to an
    // instant is slow); the first sort by date waits for them.
    void build(const std::vector<SaleListItem> &rows);
    void clear();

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
        int operator[](size_t i) const { return small_.empty() ? wide_[i] : int(small_[i]); }

    private:
        std::vector<quint16> small_;
        std::vector<int> wide_;
    };

    const std::vector<SaleListItem> *rows_ = nullptr;
    Numbers date_;
    Numbers product_;
    Numbers client_;
    Numbers invoice_;
    mutable std::vector<int> dateRank_;   // by date number, once dateRanking_ is in
    mutable std::future<std::vector<int>> dateRanking_;
    std::shared_ptr<std::atomic<bool>> stopRanking_;
    Texts products_;
    Texts clients_;
    Texts invoices_;
};

// Fixed texts of the table's cells.
QString salePaidText(qint64 paid);     // "Pagado" for cash and card, else "Pendiente"
QString saleSellerText(qint64 user);   // "Admin" for 2, else "empleado"

SaleInvoiceLine makeSaleInvoiceLine(const SaleListItem &row);
// One invoice of the rows of one group, in the group's order; its head is the first row.
// `taxRate` is the setting's text: 0 when it is not a number.
SaleInvoice makeSaleInvoice(const std::vector<const SaleListItem *> &group, const QString &taxRate);
// Groups rows by groupByInvoice.
QList<SaleInvoice> groupSaleInvoices(const std::vector<SaleListItem> &rows, const QString &taxRate);
// The search of the invoice cards; `lowerQuery` is already lower-cased.
bool saleInvoiceMatches(const SaleInvoice &invoice, const QString &lowerQuery);

// The texts saleInvoiceMatches looks in, made once per card so a keystroke formats no date.
struct SaleInvoiceSearch
{
    QString client;     // lower-cased
    QString invoice;    // lower-cased
    QString dates;      // the six date forms, lower-cased, each closed by a separator
    QString dayMonth;   // "dd/MM"
    QString monthDay;   // "MMM dd", lower-cased
    QString year;

    static SaleInvoiceSearch of(const SaleInvoice &invoice);
    // One per invoice, in their order.
    static std::vector<SaleInvoiceSearch> ofAll(const QList<SaleInvoice> &invoices);
    bool matches(const QString &lowerQuery) const;
};

// Writes the active income of `invoice`: its code as description and sale id, `amount` rounded
// to cents. A sale paid in cash writes it at once; rebuildInvoiceIncome after an edit.
void writeInvoiceIncome(AppDatabase &db, const QString &invoice, double amount, const QDateTime &date,
                        qint64 roleId, const QDateTime &now);

// Deactivates the incomes of `invoice` and writes one for its active cash-paid lines (their
// total, rounded to cents) when there is any: dated `date`, or the earliest of their dates when
// none is given. Runs inside the caller's transaction.
void rebuildInvoiceIncome(AppDatabase &db, const QString &invoice, qint64 roleId, const QDateTime &now,
                          const std::optional<QDateTime> &date = std::nullopt);

// Deactivates one sales row and rebuilds its invoice's income, all or nothing.
void deleteSaleWithIncome(AppDatabase &db, const Sale &row, qint64 roleId, const QDateTime &now);

} // namespace tolvane
