#pragma once

// The active sales rows of the sales screens, read with their product and client names.

#include "database/listitems.h"

#include <QHash>
#include <QString>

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

// The active sales with their names, newest first. roleid is the screen's, active true;
// `withTotals` fills lineTotal (the table), `withContacts` clientContact (the invoices).
std::vector<SaleListItem> loadSaleListItems(AppDatabase &db, const QString &roleId, bool withTotals,
                                            bool withContacts);

} // namespace tolvane
