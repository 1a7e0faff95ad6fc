#include "app/core/routetable.h"

namespace tolvane {

namespace {

QList<RouteEntry> buildTable()
{
    // The pages, drawer tiles and permissions come from the features (FeatureHost).
    return {
        {"/", {}},
        {"/login", {}},
        {"/signin", {}},
        {"/forget", {}},
        {"/resetPassword", {"email", "userId"}},
        {"/settings", {}},
        {"/printer", {}},
        {"/roleadd", {"user"}},
        {"/pos", {}},
        {"/documents", {"folder"}},
        {"/importdoc", {}},
        {"/catadd", {}},
        {"/catview", {}},
        {"/catedit", {"category"}},
        {"/itemedit", {"product"}},
        {"/itemadd", {}},
        {"/itemview", {}},
        {"/itemviewtable", {}},
        // One of the three, looked at in this order.
        {"/itemmovement", {"product", "purchase", "sale"}},
        {"/purview", {}},
        {"/puradd", {}},
        {"/puredit", {"purchase"}},
        {"/purinvoice", {}},
        {"/providerview", {}},
        {"/provideradd", {}},
        {"/provideredit", {"provider"}},
        // "provider" wins over the purchase's provider.
        {"/providerMovement", {"purchase", "provider"}},
        {"/clientadd", {}},
        {"/clientedit", {"client"}},
        {"/clientview", {}},
        // "client" wins over the sale's client.
        {"/clientMovement", {"sale", "client"}},
        {"/cashadd", {}},
        {"/cashspent", {}},
        {"/cashview", {}},
        {"/incomeedit", {"income"}},
        {"/outcomeedit", {"outcome"}},
        {"/saleview", {}},
        {"/saleedit", {"sale", "roleid"}},
        {"/saleinvoice", {}},
    };
}

} // namespace

const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> table = buildTable();
    return table;
}

const RouteEntry *findRoute(const QString &name)
{
    for (const RouteEntry &entry : routeTable()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
} // namespace tolvane
