#pragma once

// The active sales rows of the sales screens, read with their product and client names.

#include "database/listitems.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane {

class AppDatabase;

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

    // By id: row ids are dense, so a place per id from the lowest; a sparse table is hashed.
    template<class Entry>
    struct ById
    {
        qint64 low = 0;
        std::vector<Entry> entries;
        std::vector<char> present;
        QHash<qint64, Entry> sparse;
        bool dense = true;

        void assign(std::vector<std::pair<qint64, Entry>> rows);
        const Entry *find(qint64 id) const;
    };
    ById<std::optional<QString>> products;
    ById<ClientEntry> clients;
};

// The role id text of a screen as a number; a text that is not one fails the load.
qint64 roleIdOf(const QString &text);

// More work on the rows of loadSaleListItems as they are read, beside the read: `withNames` on
// each run of rows once their names are in, on the thread that fills them; `ownFields` on each
// run, from the rows' own fields only, on a thread of its own. Either may be empty. Each is
// given every row once, in order (RowStages).
struct SaleRowsAlongside
{
    using Work = std::function<void(const SaleListItem *rows, size_t from, size_t to)>;
    Work withNames;
    Work ownFields;
    std::function<void(size_t rows)> counted;   // as RowsAsRead's, before either runs
};

// The active sales with their names, newest first. roleid is the screen's, active true;
// `withTotals` fills lineTotal (the table), `withContacts` clientContact (the invoices). The
// names go into the rows beside the read of the next ones.
std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals,
                                            bool withContacts, const SaleRowsAlongside &alongside = {});

} // namespace tolvane
