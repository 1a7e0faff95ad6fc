#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvane {

class Router;
class UserPermissions;

// One tile of the navigation drawer, brought by the feature whose route it opens.
struct DrawerTile
{
    int place = 0;        // the drawer's order, whichever feature registers its tile first
    QString permission;   // screen key; empty: always shown
    QString titleKey;     // translation key
    QString icon;         // Material Icons glyph
    QString route;
    bool mirrored = false;   // drawn mirrored in right-to-left layouts
};

// A tile's icon: the glyph of the installed Material Icons font at `codePoint`, chosen by meaning.
QString glyph(char32_t codePoint);

// The places of the tiles: one list, so that the drawer's order is read in one spot.
namespace drawerPlace {
enum : int { home, categories, products, providers, purchases, clients, sales, cashier, documents, roles, settings };
}

// The tiles the features registered (FeatureHost::addDrawerTile), by place. Registering a tile
// of a route again replaces it.
const std::vector<DrawerTile> &drawerTiles();
void addDrawerTile(const DrawerTile &tile);

// The gate's families, registered by the features that own the routes: the routes starting with
// `prefix` need `permission`; an open route needs none, signed in or not.
void addRouteFamily(const QString &prefix, const QString &permission);
void addOpenRoute(const QString &route);

// Home always; every other tile when `allowed` holds its key or "all", or for the owner
// (roleId "1").
std::vector<DrawerTile> allowedTiles(const QStringList &allowed, const QString &roleId);

// The drawer's rule: a screen of `permission` ("" for Home) is shown to the owner ("role_id"
// "1"), to a user holding "all", or to one holding that permission.
bool mayUse(const QString &permission, const QStringList &allowed, const QString &roleId);

// The permission a route needs: "" for an open route, else the key of its family; "?" (no one's)
// for a route of no family.
QString routePermission(const QString &route);

// The drawer's tiles for QML: those the signed-in user's kept permissions allow, following
// them as they change.
class AppDrawerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roleId READ roleId NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(int count READ count NOTIFY loadedChanged)

public:
    enum Role { IconRole = Qt::UserRole + 1, TitleKeyRole, RouteRole, MirroredRole, PermissionRole };

    // Made by QML: the application's bundle's permissions and router, which must be there.
    explicit AppDrawerModel(QObject *parent = nullptr);
    AppDrawerModel(UserPermissions &permissions, Router &router, QObject *parent = nullptr);

    // Shows the kept permissions' tiles and follows them from then on; `loaded` is true while
    // they are read for the signed-in user. When they cannot be read the drawer still leads
    // home.
    Q_INVOKABLE void load();
    // Empties the navigation stack and opens the tile's route.
    Q_INVOKABLE void openTile(int row);
    Q_INVOKABLE QString routeAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString roleId() const { return roleId_; }
    bool isLoaded() const { return loaded_; }
    int count() const { return int(tiles_.size()); }

signals:
    void loadedChanged();

private:
    void show();

    UserPermissions &permissions_;
    Router &router_;
    QString roleId_;
    bool loaded_ = false;
    bool following_ = false;
    std::vector<DrawerTile> tiles_;
};

} // namespace tolvane
