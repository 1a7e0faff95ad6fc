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

} // namespace tolvane
