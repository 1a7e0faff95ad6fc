#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace tolvane {

// One argument a page reads from its route's argument map.
struct RouteArgument
{
    QString key;
    QString kind;        // "text" or the record type the page expects
    bool required = false;
};

// A named route: the page it opens and the arguments that page reads. `page` is empty while the
// screen is not built; the router then opens the generic "not available" page for it.
struct RouteEntry
{
    QString name;
    QString pageName;
    QUrl page;
    QList<RouteArgument> arguments;
};

// The application's routes, built once at first use and never changed.
const QList<RouteEntry> &routeTable();

// The entry named exactly `name`, or nullptr.
const RouteEntry *findRoute(const QString &name);

// The page shown for a route whose screen is not built.
QUrl notAvailablePage();

} // namespace tolvane
