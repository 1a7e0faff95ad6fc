#pragma once

#include <QList>
#include <QStringList>
#include <QString>

namespace tolvane {

// A named route: the name of its page and the keys of the argument map that page reads. The
// page itself is given by the feature that builds it (Router::setPage); a route whose feature
// is not in the build opens the generic "not available" page.
struct RouteEntry
{
    QString name;
    QString pageName;
    QStringList arguments;
};

// The application's routes, built once at first use and never changed.
const QList<RouteEntry> &routeTable();

// The entry named exactly `name`, or nullptr.
const RouteEntry *findRoute(const QString &name);

} // namespace tolvane
