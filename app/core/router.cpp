#include "app/core/router.h"

#include <QDebug>
#include <QJSEngine>
#include <QLoggingCategory>

namespace tolvane {

Router::Router(Registry &registry, QObject *parent)
    : QObject(parent)
    , registry_(registry)
{
}

Router::~Router() = default;

Router *Router::create(QQmlEngine *, QJSEngine *)
{
    Router &router = tolvane::registry().find<Router>();
    QJSEngine::setObjectOwnership(&router, QJSEngine::CppOwnership);
    return &router;
}

QString Router::unqualified(const char *className)
{
    const QString name = QString::fromLatin1(className);
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

const RouteEntry *Router::lookUp(const QString &name) const
{
    const RouteEntry *entry = findRoute(name);
    if (!entry) {
        qWarning().noquote() << "Route not found:" << name;
        return nullptr;
    }
    if (!mayOpen(name)) {
        if (refused_)
            refused_(name);
        return nullptr;
    }
    return entry;
}

bool Router::setPage(const QString &route, const QUrl &page)
{
    if (!findRoute(route)) {
        qWarning().noquote() << "Page given for a route that is not in the table:" << route;
        return false;
    }
    pages_.insert(route, page);
    return true;
}

QUrl Router::pageFor(const QString &route) const
{
    return pages_.value(route, fallbackPage_);
}

QUrl Router::pageOf(const RouteEntry &entry) const
{
    return pageFor(entry.name);
}

QVariantMap Router::propertiesOf(const RouteEntry &entry) const
{
    if (pages_.contains(entry.name))
        return {};
    return {{QStringLiteral("routeName"), entry.name}};
}

Router::OpenRoute Router::makeRoute(const RouteEntry &entry, const QVariantMap &arguments)
{
    return OpenRoute{nextId_++, entry.name, arguments};
}

void Router::release(const OpenRoute &route)
{
    registry_.releaseOwnedBy(route.id);
}

bool Router::open(const QString &name, const QVariantMap &arguments)
{
    const RouteEntry *entry = lookUp(name);
    if (!entry || currentRoute() == name)
        return false;
    stack_.push_back(makeRoute(*entry, arguments));
    emit pushRequested(pageOf(*entry), propertiesOf(*entry));
    emit stackChanged();
    return true;
}

bool Router::replace(const QString &name)
{
    const RouteEntry *entry = lookUp(name);
    if (!entry || currentRoute() == name)
        return false;
    if (stack_.empty())
        return open(name);
    const OpenRoute left = stack_.back();
    stack_.back() = makeRoute(*entry, {});
    // Before the new page asks for its controllers, so a page of the same kind gets a new one;
    // the old ones are deleted only once control is back in the event loop, after their page.
    release(left);
    emit replaceRequested(pageOf(*entry), propertiesOf(*entry));
    emit stackChanged();
    return true;
}

bool Router::clearAndOpen(const QString &name, const QVariantMap &arguments)
{
    const RouteEntry *entry = lookUp(name);
    if (!entry)
        return false;
    const std::vector<OpenRoute> left = std::move(stack_);
    stack_.clear();
    emit clearRequested();
    // Released before the new page is built (see replace).
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        release(*it);
    stack_.push_back(makeRoute(*entry, arguments));
    emit pushRequested(pageOf(*entry), propertiesOf(*entry));
    emit stackChanged();
    return true;
}

bool Router::back()
{
    if (stack_.size() < 2)
        return false;
    const OpenRoute left = stack_.back();
    stack_.pop_back();
    emit popRequested();
    release(left);
    emit stackChanged();
    return true;
}

QVariantMap Router::arguments() const
{
    return stack_.empty() ? QVariantMap() : stack_.back().arguments;
}

QObject *Router::controller(const QString &typeName)
{
    auto it = controllerTypes_.constFind(typeName);
    if (it == controllerTypes_.constEnd()) {
        qWarning().noquote() << "Controller type not known:" << typeName;
        return nullptr;
    }
    const Registry::Owner owner = stack_.empty() ? Registry::processOwner : stack_.back().id;
    QObject *made = nullptr;
    try {
        made = (*it)(owner);
    } catch (const std::exception &error) {
        qCritical().noquote() << "Controller" << typeName << "could not be made:" << error.what();
        return nullptr;
    }
    if (made)
        QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
    return made;
}

QString Router::currentRoute() const
{
    return stack_.empty() ? QString() : stack_.back().name;
}

QStringList Router::routeNames() const
{
    QStringList names;
    for (const OpenRoute &route : stack_)
        names << route.name;
    return names;
}

void backToPos(Router &router)
{
    router.clearAndOpen(QStringLiteral("/pos"));
}

} // namespace tolvane
