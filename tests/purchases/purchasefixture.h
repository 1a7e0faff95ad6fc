#pragma once

// Controllers of the purchase and contact screens over a real database file, settings in
// memory, their own registry and router, and the snackbars they show.
#include "app/core/feature.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "purchases/purchasesfeature.h"
#include "tests/support/dbfixture.h"
#include "tests/support/waits.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tolvane::test {

class PurchaseFixture
{
public:
    PurchaseFixture()
        : router(registry)
        , host(registry, router, services, sections)
    {
        services.add<AppDatabase>(database.db()).add<Settings>(settings).add<Router>(router).add<Notifier>(notifier);
        registerPurchasesFeature(host);
        snackbars = std::make_unique<QSignalSpy>(&notifier, &Notifier::shown);
    }

    AppDatabase &db() { return database.db(); }

    template<class T>
    T *controller(const char *name)
    {
        return qobject_cast<T *>(router.controller(QString::fromLatin1(name)));
    }

    // Waits for the controller's load to end (its replies come from the event loop): false when
    // it is still loading after five seconds, or there is no controller.
    static bool waitForLoad(const PageController *c)
    {
        return c && QTest::qWaitFor([c] { return c->status() != St::loading; }, 5000);
    }

    // The controller once the load its page started is done; none when it never ends.
    template<class T>
    T *loaded(const char *name)
    {
        T *c = controller<T>(name);
        return waitForLoad(c) ? c : nullptr;
    }

    // The last snackbar as "title|message".
    QString lastSnackbar() const
    {
        if (snackbars->isEmpty())
            return {};
        const auto &args = snackbars->last();
        return args.at(0).toString() + QLatin1Char('|') + args.at(1).toString();
    }

    // Rows up to `id` in a table of contacts or products, so tests can name the ids they use.
    void productsUpTo(qint64 id)
    {
        for (qint64 i = lastProductId() + 1; i <= id; ++i)
            db().insertProduct(productSet(QStringLiteral("P%1").arg(i)));
    }
    void providersUpTo(qint64 id)
    {
        for (qint64 i = qint64(db().select<Provider>().size()) + 1; i <= id; ++i)
            db().insertProvider(providerSet(QStringLiteral("PROVIDER %1").arg(i)));
    }
    void clientsUpTo(qint64 id)
    {
        for (qint64 i = qint64(db().select<Client>().size()) + 1; i <= id; ++i)
            db().insertClient(clientSet(QStringLiteral("CLIENT %1").arg(i)));
    }
    qint64 lastProductId()
    {
        auto last = db().lastProduct();
        return last ? last->id : 0;
    }

    TestDatabase database;
    MemorySettings settings;
    Registry registry;
    Router router;
    Notifier notifier;
    Services services;
    Sections sections;
    FeatureHost host;
    std::unique_ptr<QSignalSpy> snackbars;
};

} // namespace tolvane::test
