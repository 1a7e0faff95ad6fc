#pragma once

// The active sales lines of the sales screens: compact rows, with the product and client names
// by id beside them; a row's texts and local time are made when it is shown.

#include "database/listitems.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tolvane {

class AppDatabase;

// Entries by row id: row ids are dense, so a place per id from the lowest; a sparse table is
// hashed.
template<class Entry>
class IdTable
{
public:
    void assign(std::vector<std::pair<qint64, Entry>> rows)
    {
        entries_.clear();
        present_.clear();
        sparse_.clear();
        dense_ = true;
        if (rows.empty())
            return;
        qint64 high = rows.front().first;
        low_ = high;
        for (const auto &row : rows) {
            low_ = std::min(low_, row.first);
            high = std::max(high, row.first);
        }
        dense_ = quint64(high) - quint64(low_) < quint64(rows.size()) * 2 + 65536;
        if (!dense_) {
            for (auto &row : rows)
                sparse_.insert(row.first, std::move(row.second));
            return;
        }
        entries_.resize(size_t(quint64(high) - quint64(low_)) + 1);
        present_.assign(entries_.size(), 0);
        for (auto &row : rows) {
            const size_t at = size_t(row.first - low_);
            entries_[at] = std::move(row.second);
            present_[at] = 1;
        }
    }

    const Entry *find(qint64 id) const
    {
        if (!dense_) {
            auto it = sparse_.constFind(id);
            return it == sparse_.constEnd() ? nullptr : &*it;
        }
        if (id < low_ || quint64(id - low_) >= quint64(entries_.size()) || !present_[size_t(id - low_)])
            return nullptr;
        return &entries_[size_t(id - low_)];
    }

    // fn(id, entry) for every entry.
    template<class Fn>
    void forEach(Fn fn) const
    {
        if (!dense_) {
            for (auto it = sparse_.constBegin(); it != sparse_.constEnd(); ++it)
                fn(it.key(), it.value());
            return;
        }
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (present_[i])
                fn(low_ + qint64(i), entries_[i]);
        }
    }

private:
    qint64 low_ = 0;
    std::vector<Entry> entries_;
    std::vector<char> present_;
    QHash<qint64, Entry> sparse_;
    bool dense_ = true;
};

// Product and client names (and client contacts) by id, read once per load. Looking up an id
// that no row has fails as the single-row queries do.
struct SaleNames
{
    struct ClientEntry
    {
        std::optional<QString> name;
        QString contact;
    };

    static SaleNames read(AppDatabase &db);
    const std::optional<QString> &product(qint64 id) const;
    const ClientEntry &client(qint64 id) const;

    // Whether each product's and each client's name holds `lowerQuery` (already lower-cased):
    // a search looks at each name once, not once per line.
    IdTable<char> productsMatching(const QString &lowerQuery) const;
    IdTable<char> clientsMatching(const QString &lowerQuery) const;

    IdTable<std::optional<QString>> products;
    IdTable<ClientEntry> clients;
};

// Whether `text`, lower-cased, holds `lowerQuery` (already lower-cased). An ASCII text and query
// are compared in place: a search over a million codes makes no lower-cased copy of each.
bool holdsLower(QStringView text, const QString &lowerQuery);

// The role id text of a screen as a number; a text that is not one fails the load.
qint64 roleIdOf(const QString &text);

// What a sales screen loads: the rows (newest first), their names and the screen's role id.
struct LoadedSales
{
    SaleRows sales;
    SaleNames names;
    qint64 role = 0;

    // Fails as the list rows did: a role id that is no number, a row whose product or client is
    // gone.
    static LoadedSales read(AppDatabase &db, const QString &roleId);
    // Sets each row's priceRank.
    static void rankPrices(std::vector<SaleRow> &rows);
    // The same, one copy for the sales table and sales by invoice while the file is unchanged.
    static std::shared_ptr<const LoadedSales> readShared(AppDatabase &db, const QString &roleId);
    size_t size() const { return sales.rows.size(); }
    QStringView invoiceOf(const SaleRow &row) const { return sales.invoices.at(size_t(row.invoice)); }
    // Whether each invoice code (by SaleRow::invoice) holds `lowerQuery`.
    std::vector<char> invoicesMatching(const QString &lowerQuery) const;
    // The list row of rows[i]: `withTotal` fills lineTotal (the table), `withContact`
    // clientContact (the invoices).
    SaleListItem item(size_t i, bool withTotal, bool withContact) const;
};

// Every active sale as a list row, newest first (the documents of the whole list).
std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals, bool withContacts);

} // namespace tolvane
