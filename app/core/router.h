#pragma once

#include "app/core/registry.h"
#include "app/core/routetable.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// Named-route navigation over the QML StackView of the root view.
//
// The router keeps the stack of open routes; the StackView mirrors it through the *Requested
// signals, which RouterStack.qml handles synchronously. A page reaches its controller with
// Router.controller("TypeName"): the first call creates it in the registry, owned by the route
// being opened, and it is released when that route leaves the stack.
//
// A page's bindings read its controllers until the page itself is deleted, so controllers never
// go before their page: a route's controllers leave the registry when the route leaves the stack
// and are released only after the signal that has the StackView drop the page (which queues the
// page's deletion); QObjects go by deleteLater, so the queued page is deleted first.
class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)

public:
    explicit Router(Registry &registry, QObject *parent = nullptr);
    ~Router() override;

    static Router *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Pushes the route; nothing when it is the current route or not in the table.
    Q_INVOKABLE bool open(const QString &name, const QVariantMap &arguments = {});
    // Replaces the current route; nothing when it is the current route or not in the table.
    Q_INVOKABLE bool replace(const QString &name);
    // Empties the stack and opens the route, whatever the current route is.
    Q_INVOKABLE bool clearAndOpen(const QString &name, const QVariantMap &arguments = {});
    // Leaves the current route; nothing when it is the only one.
    Q_INVOKABLE bool back();

    // The arguments of the current route (of the route being opened while its page is built).
    Q_INVOKABLE QVariantMap arguments() const;
    // The controller registered as `typeName`, made on first use and owned by the current route.
    Q_INVOKABLE QObject *controller(const QString &typeName);

    QString currentRoute() const;
    int depth() const { return int(stack_.size()); }
    QStringList routeNames() const;

    // The page a route of the table opens; false (and logged) for a route not in the table.
    bool setPage(const QString &route, const QUrl &page);
    // Asked before every open, replace and clear-and-open: a route it refuses stays closed and
    // `refused` is told (the snackbar). No gate: every route opens.
    void setGate(std::function<bool(const QString &route)> mayOpen,
                 std::function<void(const QString &route)> refused)
    {
        mayOpen_ = std::move(mayOpen);
        refused_ = std::move(refused);
    }
    // Whether the gate lets `route` open now.
    Q_INVOKABLE bool mayOpen(const QString &route) const { return !mayOpen_ || mayOpen_(route); }

    // The page of routes no feature gave a page to.
    void setFallbackPage(const QUrl &page) { fallbackPage_ = page; }
    // The page `route` opens: its own, else the fallback page.
    QUrl pageFor(const QString &route) const;

    // Makes a controller type known to pages: Router.controller("T") makes one with `factory`.
    // A factory that throws (a service it needs is missing) makes nothing; the failure is logged
    // as critical and the page gets null.
    template<class T>
    void addControllerType(std::function<std::unique_ptr<T>()> factory)
    {
        const QString name = unqualified(T::staticMetaObject.className());
        controllerTypes_.insert(name, [this, factory](Registry::Owner owner) -> QObject * {
            if (T *existing = registry_.tryFind<T>())
                return existing;
            return &registry_.put<T>(factory(), owner);
        });
    }

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void replaceRequested(const QUrl &page, const QVariantMap &properties);
    void clearRequested();
    void popRequested();
    void stackChanged();

private:
    struct OpenRoute
    {
        Registry::Owner id;
        QString name;
        QVariantMap arguments;
    };

    static QString unqualified(const char *className);
    const RouteEntry *lookUp(const QString &name) const;
    OpenRoute makeRoute(const RouteEntry &entry, const QVariantMap &arguments);
    // Instances taken out of the registry, released when the list is dropped.
    using Retired = std::vector<std::shared_ptr<void>>;
    void retire(const OpenRoute &route, Retired &into);
    QUrl pageOf(const RouteEntry &entry) const;
    QVariantMap propertiesOf(const RouteEntry &entry) const;

    Registry &registry_;
    std::vector<OpenRoute> stack_;
    Registry::Owner nextId_ = 1;
    QHash<QString, std::function<QObject *(Registry::Owner)>> controllerTypes_;
    QHash<QString, QUrl> pages_;
    std::function<bool(const QString &)> mayOpen_;
    std::function<void(const QString &)> refused_;
    QUrl fallbackPage_;
};

// Empties the stack and opens the point of sale, the application's home.
void backToPos(Router &router);

} // namespace tolvane
