#pragma once

#include "app/core/appdrawer.h"
#include "app/core/router.h"
#include "app/core/services.h"

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// Sections that features add to pages of others: the printer settings and the product imports
// on the settings screen, the account menu in the app bar of the point of sale. A page marks
// each place with a SectionSlot { place: "…" }, which loads the place's sections in the order
// they were added. Places: "settings.printer", "settings.database.top",
// "settings.database.bottom", "pos.appBar".
class Sections : public QObject
{
    Q_OBJECT

public:
    explicit Sections(QObject *parent = nullptr) : QObject(parent) {}

    void add(const QString &place, const QUrl &page) { sections_.append({place, page}); }
    // The sections of `place`, in the order they were added (URL texts: a QML model takes a
    // list of strings as an array, a list of URLs as one value).
    Q_INVOKABLE QStringList pages(const QString &place) const;

private:
    struct Section
    {
        QString place;
        QUrl page;
    };
    QList<Section> sections_;
};

// What a feature registers itself with: its pages for the routes of the table, its drawer tiles
// and route families, its controllers, its sections of other pages, the services it brings.
// Each feature library exports one function `void register<Name>Feature(FeatureHost &)`; main
// calls them before the first page is built.
class FeatureHost
{
public:
    FeatureHost(Registry &registry, Router &router, Services &services, Sections &sections)
        : registry_(registry), router_(router), services_(services), sections_(sections)
    {
    }

    Services &services() { return services_; }
    Router &router() { return router_; }

    // A service the feature brings (the account service client, the printers): kept for the
    // process and handed to every controller factory.
    template<class T>
    T &provide(std::unique_ptr<T> service)
    {
        T &kept = registry_.put<T>(std::move(service));
        services_.add<T>(kept);
        return kept;
    }

    // The page `route` opens (a route of the table).
    void addPage(const QString &route, const QUrl &page) { router_.setPage(route, page); }

    // A controller pages reach with Router.controller("T"); T is made as T(services).
    template<class T>
    void addController()
    {
        Services *services = &services_;
        router_.addControllerType<T>([services] { return std::make_unique<T>(*services); });
    }

    template<class T>
    void addController(std::function<std::unique_ptr<T>(Services &)> factory)
    {
        Services *services = &services_;
        router_.addControllerType<T>([services, factory] { return factory(*services); });
    }

    // The feature's tiles of the navigation drawer and the permissions that gate its routes: the
    // routes starting with `prefix` need `permission`; an open route needs none.
    void addDrawerTile(const DrawerTile &tile) { tolvane::addDrawerTile(tile); }
    void addRouteFamily(const QString &prefix, const QString &permission)
    {
        tolvane::addRouteFamily(prefix, permission);
    }
    void addOpenRoute(const QString &route) { tolvane::addOpenRoute(route); }

    // A component shown in the SectionSlot of `place` on another feature's page.
    void addSection(const QString &place, const QUrl &page) { sections_.add(place, page); }

private:
    Registry &registry_;
    Router &router_;
    Services &services_;
    Sections &sections_;
};

using FeatureRegistration = void (*)(FeatureHost &);

} // namespace tolvane
