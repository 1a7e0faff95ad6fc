/*
 * Keeps one process-wide registry of drawer tiles, route families and open routes, and turns it
 * into what a user may see. Features fill the registry through the add functions; routePermission
 * reads it to name the key a route needs, and mayUse decides whether a user holds that key. The
 * model copies its tiles from UserPermissions rather than from the registry, and shows nothing
 * until load() is called. After that, each change of the permissions rebuilds the whole list.
 */
#include "app/core/appdrawer.h"

#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/userpermissions.h"

#include <algorithm>

namespace tolvane {

namespace {

struct Navigation
{
    std::vector<DrawerTile> tiles;
    QStringList open;
    std::vector<std::pair<QString, QString>> families;
};

Navigation &navigation()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // it.
    static Navigation registered;
    return registered;
}

} // namespace

QString glyph(char32_t codePoint)
{
    // A code point above U+FFFF becomes a surrogate pair, so the string may hold two QChars.
    return QString::fromUcs4(&codePoint, 1);
}

const std::vector<DrawerTile> &drawerTiles()
{
    return navigation().tiles;
}

void addDrawerTile(const DrawerTile &tile)
{
    std::vector<DrawerTile> &tiles = navigation().tiles;
    std::erase_if(tiles, [&tile](const DrawerTile &kept) { return kept.route == tile.route; });
    // The list stays sorted by place: a tile of place 2 goes between 1 and 3, and one of an equal
    // place goes after those already there. The old tile of the route is erased first, so it may
    // come back at another place.
    const auto after = std::upper_bound(tiles.begin(), tiles.end(), tile.place,
                                        [](int place, const DrawerTile &kept) { return place < kept.place; });
    tiles.insert(after, tile);
}

void addRouteFamily(const QString &prefix, const QString &permission)
{
    auto &families = navigation().families;
    std::erase_if(families, [&prefix](const auto &kept) { return kept.first == prefix; });
    families.emplace_back(prefix, permission);
}

void addOpenRoute(const QString &route)
{
    if (!navigation().open.contains(route))
        navigation().open.append(route);
}

bool mayUse(const QString &permission, const QStringList &allowed, const QString &roleId)
{
    return permission.isEmpty() || roleId == QLatin1String("1") || allowed.contains(QStringLiteral("all"))
           || allowed.contains(permission);
}

std::vector<DrawerTile> allowedTiles(const QStringList &allowed, const QString &roleId)
{
    std::vector<DrawerTile> shown;
    for (const DrawerTile &tile : drawerTiles()) {
        if (mayUse(tile.permission, allowed, roleId))
            shown.push_back(tile);
    }
    return shown;
}

QString routePermission(const QString &route)
{
    const Navigation &registered = navigation();
    if (registered.open.contains(route))
        return {};
    // The first registered prefix that fits wins, not the longest, so a narrower prefix must be
    // registered before a wider one. Registering a prefix again moves it to the end.
    for (const auto &[prefix, permission] : registered.families) {
        if (route.startsWith(prefix))
            return permission;
    }
    // A route of no family is no screen anyone was given.
    return QStringLiteral("?");
}

AppDrawerModel::AppDrawerModel(QObject *parent)
    : AppDrawerModel(registeredServices().need<UserPermissions>(), registeredServices().need<Router>(), parent)
{
}

AppDrawerModel::AppDrawerModel(UserPermissions &permissions, Router &router, QObject *parent)
    : QAbstractListModel(parent)
    , permissions_(permissions)
    , router_(router)
{
    connect(&permissions_, &UserPermissions::changed, this, [this] {
        if (following_)
            show();
    });
}

void AppDrawerModel::load()
{
    following_ = true;
    show();
}

void AppDrawerModel::show()
{
    const bool loaded = permissions_.isRead();
    // Permissions that stop being read after a successful load do pass this check, and empty the
    // list.
    if (!loaded && !loaded_)
        return;   // still waiting: nothing to show differently
    beginResetModel();
    roleId_ = permissions_.roleId();
    loaded_ = loaded;
    tiles_ = loaded ? permissions_.tiles() : std::vector<DrawerTile>();
    endResetModel();
    // Sent after the reset, so that roleId, loaded and count are read with their new values.
    emit loadedChanged();
}

void AppDrawerModel::openTile(int row)
{
    const QString route = routeAt(row);
    if (!route.isEmpty())
        router_.clearAndOpen(route);
}

QString AppDrawerModel::routeAt(int row) const
{
    return row >= 0 && row < int(tiles_.size()) ? tiles_.at(row).route : QString();
}

int AppDrawerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(tiles_.size());
}

QVariant AppDrawerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(tiles_.size()))
        return {};
    const DrawerTile &tile = tiles_.at(index.row());
    switch (role) {
    case IconRole: return tile.icon;
    case TitleKeyRole: return tile.titleKey;
    case RouteRole: return tile.route;
    case MirroredRole: return tile.mirrored;
    case PermissionRole: return tile.permission;
    default: return {};
    }
}

QHash<int, QByteArray> AppDrawerModel::roleNames() const
{
    return {{IconRole, "glyph"}, {TitleKeyRole, "titleKey"}, {RouteRole, "route"},
            {MirroredRole, "mirrorInRtl"}, {PermissionRole, "permission"}};
}

} // namespace tolvane
