#pragma once

// A shop on a real database file with the services the sales screens take and the router they
// open, for the sales table, editing and invoice tests. Each test adds its products and clients.

#include "app/core/feature.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pdf/pdfdocuments.h"
#include "pos/posfeature.h"
#include "tests/support/dbfixture.h"
#include "tests/support/sqlitefile.h"

#include <QStringList>

namespace tolvane::test {

struct SalesShop
{
    SalesShop()
    {
        services.add<AppDatabase>(db()).add<Settings>(settings).add<Router>(router).add<Notifier>(notifier);
    }
    AppDatabase &db() { return file.db(); }

    qint64 client(const QString &name, const QString &contact = "555 0100")
    {
        ClientsCompanion set = clientSet(name);
        set.contact = contact;
        return db().insertClient(set);
    }
    qint64 sale(qint64 product, qint64 qty, double price, qint64 paid, const QString &invoice, const QDateTime &date,
                qint64 client = 1, qint64 user = 2)
    {
        SalesCompanion set = saleSet(product, qty, invoice);
        set.price = price;
        set.paid = paid;
        set.date = date;
        set.clientid = client;
        set.user = user;
        return db().insertSale(set);
    }
    void income(const QString &invoice, double amount)
    {
        IncomesCompanion set = incomeSet(invoice, amount);
        set.saleid = invoice;
        db().insertIncome(set);
    }
    // The active incomes as "amount|dd-MM-yyyy|saleid|roleid", sorted.
    QStringList activeIncomes()
    {
        QStringList out;
        for (const Income &i : db().activeIncomes())
            out << QStringLiteral("%1|%2|%3|%4").arg(plainNumber(i.amount), formatDate(i.date, "dd-MM-yyyy"),
                                                     i.saleid.value_or("NULL"), QString::number(i.roleid));
        out.sort();
        return out;
    }
    QStringList rows(const QString &sql) { return queryRows(file.path(), sql); }
    // The selling screens, with the PDF service when one is given.
    void registerScreens(PdfDocuments *pdf = nullptr)
    {
        if (pdf)
            services.add<PdfDocuments>(*pdf);
        FeatureHost host(registry, router, services, sections);
        registerSellingScreens(host);
    }

    TestDatabase file;
    MemorySettings settings;
    Notifier notifier;
    Registry registry;
    Router router{registry};
    Sections sections;
    Services services;
};

} // namespace tolvane::test
