#pragma once

// A shop on a real database file in a temporary folder, with the application's folders
// redirected into it, settings in memory, answering file dialogs and a snackbar recorder; its
// own registry and router know the catalogue's controllers, as the application's do.

#include "app/core/feature.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "catalogue/catalogueregistration.h"
#include "platform/folders.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tolvane::test {

struct Shop
{
    Shop()
        : router(registry)
        , host(registry, router, services, sections)
    {
        folders::redirect(root.path());
        QDir().mkpath(folders::support());
        QDir().mkpath(folders::documents());
        services.add<AppDatabase>(db()).add<Settings>(settings).add<Router>(router).add<Notifier>(notifier)
            .add<FileDialogs>(dialogs);
        registerCatalogueFeature(host);
    }
    ~Shop() { folders::redirect(QString()); }

    AppDatabase &db() { return database.db(); }

    // The router's controller of a page, as the page reaches it (made, and its init run, at the
    // first call).
    template<class T>
    T &controller()
    {
        return *qobject_cast<T *>(router.controller(QString::fromLatin1(T::staticMetaObject.className())
                                                        .section(QLatin1String("::"), -1)));
    }

    // "title|message" of each snackbar shown.
    QStringList snackbars() const
    {
        QStringList shown;
        for (const QList<QVariant> &call : *spy)
            shown << call.at(0).toString() + QLatin1Char('|') + call.at(1).toString();
        return shown;
    }

    // A file of `bytes` under the temporary root.
    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString path = root.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    qint64 addProduct(const QString &name, qint64 initQty = 0, const QString &barcode = {},
                      const QString &image = QStringLiteral("noimage"))
    {
        ProductsCompanion set = productSet(name, initQty);
        if (!barcode.isEmpty())
            set.barcode = barcode;
        set.image = image;
        return db().insertProduct(set);
    }

    // Rows in the products table, any state.
    int queryCount() { return int(db().select<Product>().size()); }

    QTemporaryDir root;
    TestDatabase database;
    MemorySettings settings;
    FakeFileDialogs dialogs;
    Notifier notifier;
    std::unique_ptr<QSignalSpy> spy = std::make_unique<QSignalSpy>(&notifier, &Notifier::shown);
    Registry registry;
    Router router;
    Services services;
    Sections sections;
    FeatureHost host;
};

} // namespace tolvane::test
