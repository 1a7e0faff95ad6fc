#pragma once

#include <QList>
#include <QStringList>
#include <QString>

namespace tolvane {

// A named route and the keys of the argument map its page reads: what the shell needs to open
// it. The page is given by the feature that builds it (Router::setPage), and so are its drawer
// tile and permission; a route whose feature is not in the build opens the generic "not
// available" page.
struct RouteEntry
{
    QString name;
    QStringList arguments;
};

// The application's routes, built once at first use and never changed.
const QList<RouteEntry> &routeTable();

// The entry named exactly `name`, or nullptr.
const RouteEntry *findRoute(const QString &name);

} // namespace tolvane
