#include "app/core/appdrawer.h"

#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/settingsaccess.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"

#include <QDebug>

namespace tolvane {

namespace {

QString glyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace

const std::vector<DrawerTile> &drawerTiles()
{
    // Glyphs of the installed Material Icons font, chosen by meaning.
    static const std::vector<DrawerTile> tiles = {
        {QString(), QStringLiteral("Home"), glyph(0xe88a), QStringLiteral("/pos"), false},
        {QStringLiteral("categories"), QStringLiteral("Categories"), glyph(0xe574), QStringLiteral("/catview"), false},
        {QStringLiteral("products"), QStringLiteral("Products"), glyph(0xe1a1), QStringLiteral("/itemviewtable"), false},
        {QStringLiteral("providers"), QStringLiteral("Providers"), glyph(0xe558), QStringLiteral("/providerview"), false},
        {QStringLiteral("purchases"), QStringLiteral("Purchases"), glyph(0xe8cc), QStringLiteral("/purview"), false},
        {QStringLiteral("clients"), QStringLiteral("Clients"), glyph(0xe7fb), QStringLiteral("/clientview"), false},
        {QStringLiteral("sales"), QStringLiteral("Sales"), glyph(0xf05b), QStringLiteral("/saleview"), true},
        {QStringLiteral("cashier"), QStringLiteral("Cashier"), glyph(0xf17e), QStringLiteral("/cashview"), false},
        {QStringLiteral("documents"), QStringLiteral("documents"), glyph(0xe873), QStringLiteral("/documents"), false},
        {QStringLiteral("roles"), QStringLiteral("Roles"), glyph(0xe899), QStringLiteral("/roleadd"), false},
        {QStringLiteral("settings"), QStringLiteral("Settings"), glyph(0xe8b8), QStringLiteral("/settings"), false},
    };
    return tiles;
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
    static const QStringList open = {QStringLiteral("/"), QStringLiteral("/login"), QStringLiteral("/signin"),
                                     QStringLiteral("/forget"), QStringLiteral("/resetPassword"),
                                     QStringLiteral("/pos")};
    if (open.contains(route))
        return {};
    static const std::pair<const char *, const char *> families[] = {
        {"/cat", "categories"},  {"/item", "products"},   {"/importdoc", "products"},
        {"/provider", "providers"}, {"/pur", "purchases"}, {"/client", "clients"},
        {"/sale", "sales"},      {"/cash", "cashier"},    {"/incomeedit", "cashier"},
        {"/outcomeedit", "cashier"}, {"/documents", "documents"}, {"/roleadd", "roles"},
        {"/settings", "settings"}, {"/printer", "settings"}};
    for (const auto &[prefix, permission] : families) {
        if (route.startsWith(QLatin1String(prefix)))
            return QLatin1String(permission);
    }
    // A route of no family is no screen anyone was given.
    return QStringLiteral("?");
}

bool mayOpenRoute(const QString &route, Settings &settings, AppDatabase &database)
{
    const QString permission = routePermission(route);
    if (permission.isEmpty())
        return true;
    QString roleId;
    try {
        const QStringList allowed = loadAllowedScreens(settings, database, roleId);
        return mayUse(permission, allowed, roleId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error al cargar las pantallas permitidas: " + QString::fromUtf8(error.what());
        return false;
    }
}

QStringList loadAllowedScreens(Settings &settings, AppDatabase &database, QString &roleId)
{
    roleId = settings.readValue(keys::roleId).value_or(QStringLiteral("0"));
    bool ok = false;
    const qint64 userId = roleId.toLongLong(&ok, 10);
    if (!ok)
        throw AllowedScreensError("role_id is not a number: " + roleId.toStdString());
    QStringList screens;
    for (const UserPermission &permission : database.permissionsOfUser(userId))
        screens << permission.screen;
    return screens;
}

AppDrawerModel::AppDrawerModel(QObject *parent)
    : AppDrawerModel(registeredSettings(), registry().tryFind<AppDatabase>(), registry().tryFind<Router>(),
                     parent)
{
}

AppDrawerModel::AppDrawerModel(Settings *settings, AppDatabase *database, Router *router,
                               QObject *parent)
    : QAbstractListModel(parent)
    , settings_(settings)
    , database_(database)
    , router_(router)
{
}

void AppDrawerModel::load()
{
    QString roleId;
    std::vector<DrawerTile> tiles;
    try {
        if (!settings_ || !database_)
            throw AllowedScreensError("settings or database not registered");
        const QStringList allowed = loadAllowedScreens(*settings_, *database_, roleId);
        tiles = allowedTiles(allowed, roleId);
    } catch (const std::exception &error) {
        // Home stays reachable; the other screens wait for permissions that can be read.
        qWarning().noquote() << "Error al cargar las pantallas permitidas: " + QString::fromUtf8(error.what());
        tiles = allowedTiles({}, QString());
    }
    beginResetModel();
    roleId_ = roleId;
    tiles_ = std::move(tiles);
    loaded_ = true;
    endResetModel();
    emit loadedChanged();
}

void AppDrawerModel::openTile(int row)
{
    const QString route = routeAt(row);
    if (!route.isEmpty() && router_)
        router_->clearAndOpen(route);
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
