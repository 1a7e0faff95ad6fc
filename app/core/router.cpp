/*
 * Turns route names into stack changes and the signals that make the view follow. A name is
 * checked by lookUp, then the stack is updated, and only then is the new page requested, because
 * that page may call arguments() and controller() while it is built and both read the top of the
 * stack. Controllers carry the id of the route that made them, so leaving a route releases its own
 * and no others. stackChanged comes last, once the view and the registry have settled.
 */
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
    // "tolvane::Router" is cut at 7 and read from 9, giving "Router"; a name without a scope is
    // returned whole.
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
    // The gate is asked only about routes in the table, so refused_ does not hear of unknown
    // names.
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
    // The fallback page serves many routes and has to be told which one it stands for; a page
    // given by setPage gets no properties.
    if (pages_.contains(entry.name))
        return {};
    return {{QStringLiteral("routeName"), entry.name}};
}

Router::OpenRoute Router::makeRoute(const RouteEntry &entry, const QVariantMap &arguments)
{
    // Ids start at 1, as 0 means the process, and each opening takes a new one, so two visits to
    // the same route never share an owner tag.
    return OpenRoute{nextId_++, entry.name, arguments};
}

void Router::retire(const OpenRoute &route, Retired &into)
{
    for (std::shared_ptr<void> &taken : registry_.takeOwnedBy(route.id))
        into.push_back(std::move(taken));
}

bool Router::open(const QString &name, const QVariantMap &arguments)
{
    const RouteEntry *entry = lookUp(name);
    // Only the top is compared: with /a below /b, /a can be opened again as a third entry.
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
    // With nothing to replace this becomes a plain open, which looks the name up, and so asks the
    // gate, a second time.
    if (stack_.empty())
        return open(name);
    // Copied, because the old id is still needed by retire after the slot is overwritten.
    const OpenRoute left = stack_.back();
    stack_.back() = makeRoute(*entry, {});
    // Out of the registry before the new page asks for its controllers, so a page of the same
    // kind gets new ones; released only after the stack has let go of the old page.
    Retired retired;
    retire(left, retired);
    emit replaceRequested(pageOf(*entry), propertiesOf(*entry));
    retired.clear();
    emit stackChanged();
    return true;
}

bool Router::clearAndOpen(const QString &name, const QVariantMap &arguments)
{
    const RouteEntry *entry = lookUp(name);
    // Checked before anything is cleared, so an unknown or refused name leaves the stack as it
    // was.
    if (!entry)
        return false;
    const std::vector<OpenRoute> left = std::move(stack_);
    stack_.clear();
    // Handled synchronously, so the view has let go of its pages before their controllers are
    // released below.
    emit clearRequested();
    // Out of the registry before the new page is built (see replace).
    Retired retired;
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        retire(*it, retired);
    retired.clear();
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
    Retired retired;
    // No new page is built here that could find the old controllers, so they may leave the
    // registry after the signal, unlike in replace.
    retire(left, retired);
    retired.clear();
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
    // With no route open, the controller is tagged for the process and outlives every page.
    const Registry::Owner owner = stack_.empty() ? Registry::processOwner : stack_.back().id;
    QObject *made = nullptr;
    // The call comes from QML, and an exception must not unwind through its engine.
    try {
        // A type already registered comes back as it is and keeps its first owner, so a controller
        // made by a lower route survives when the current one leaves.
        made = (*it)(owner);
    } catch (const std::exception &error) {
        qCritical().noquote() << "Controller" << typeName << "could not be made:" << error.what();
        return nullptr;
    }
    // QML may otherwise take over a parentless object returned by an invokable and collect it
    // while the registry still holds it.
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
    // Unlike open, this also acts when /pos is already current: its page and controllers are made
    // anew.
    router.clearAndOpen(QStringLiteral("/pos"));
}

} // namespace tolvane
