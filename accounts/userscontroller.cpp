/*
 * Keeps the local staff accounts: reads them into a list model, puts one at a time into a form
 * with its screen rights, and writes it back as a users row plus permission rows. Each database
 * job is a pair of lambdas: the first works on the AppDatabase, the second takes its result into
 * the controller's fields. Two pieces of state gate the actions: until a list load has succeeded
 * every user counts as the owner, and while rights are being read saving is refused. The selected
 * screen keys carry an extra "all" key that has to be brought back in step after the selection
 * changes.
 */
#include "accounts/userscontroller.h"

#include "accounts/passwordhash.h"
#include "app/controls/validation.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/schema.h"
#include "database/settings.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

namespace tolvane {

const QString UsersController::duplicateMessage =
    QStringLiteral("This name or e-mail is already in use");

namespace {

const QString unexpectedError = QStringLiteral("Unexpected error occurred");

// Reads base 10 and accepts only a text that is a number as a whole: "12" gives 12, while "12a",
// an empty text or a value too big for 64 bits gives nullopt, the same as no text.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void sortById(std::vector<User> &users)
{
    std::sort(users.begin(), users.end(), [](const User &a, const User &b) { return a.id < b.id; });
}

} // namespace

// The list is built on the first call and then shared, so begin() and end() taken from two
// separate calls, as in syncAllPermission, belong to the same vector. The "all" key is not an
// entry here; it exists only in a selection.
const std::vector<PermissionScreen> &permissionScreens()
{
    static const std::vector<PermissionScreen> screens = {
        {QStringLiteral("Home"), QStringLiteral("home")},
        {QStringLiteral("Categories"), QStringLiteral("categories")},
        {QStringLiteral("Products"), QStringLiteral("products")},
        {QStringLiteral("Providers"), QStringLiteral("providers")},
        {QStringLiteral("Purchases"), QStringLiteral("purchases")},
        {QStringLiteral("Clients"), QStringLiteral("clients")},
        {QStringLiteral("Sales"), QStringLiteral("sales")},
        {QStringLiteral("Cashier"), QStringLiteral("cashier")},
        {QStringLiteral("Settings"), QStringLiteral("settings")},
        {QStringLiteral("Roles"), QStringLiteral("roles")},
        {QStringLiteral("Dashboard"), QStringLiteral("dashboard")},
        {QStringLiteral("Documents"), QStringLiteral("documents")},
    };
    return screens;
}

qint64 creatorIdFrom(Settings &settings)
{
    // "roleid" is never written by the application today; the signed-in user stands in for it.
    if (const auto stored = settings.readValue(keys::creatorRoleId))
        return wholeNumber(stored).value_or(0);
    // Reached only when no creator role id is stored at all. One that is stored but is not a
    // number has already given 0 above, without falling back to this key.
    return wholeNumber(settings.readValue(keys::roleId)).value_or(0);
}

// --- UsersModel ------------------------------------------------------------------------------

void UsersModel::setUsers(std::vector<User> users)
{
    // The reset brackets the swap because views must drop their old indexes before the rows
    // change. The count signal follows it, so a listener already reads the new size.
    beginResetModel();
    users_ = std::move(users);
    endResetModel();
    emit countChanged();
}

int UsersModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent must answer 0.
    return parent.isValid() ? 0 : int(users_.size());
}

QVariant UsersModel::data(const QModelIndex &index, int role) const
{
    // An index kept from a longer list can point past the end; it gets an empty value here instead
    // of reaching at().
    if (!index.isValid() || index.row() >= int(users_.size()))
        return {};
    const User &user = users_.at(index.row());
    const QString name = user.name.value_or(QString());
    switch (role) {
    case IdRole: return user.id;
    case NameRole: return name;
    case EmailRole: return user.email.value_or(QString());
    case StatusRole: return user.status;
    case ActiveRole: return user.active;
    case InitialRole: return name.isEmpty() ? QString() : name.left(1);
    default: return {};
    }
}

QHash<int, QByteArray> UsersModel::roleNames() const
{
    return {{IdRole, "userId"}, {NameRole, "name"}, {EmailRole, "email"}, {StatusRole, "roleCode"},
            {ActiveRole, "active"}, {InitialRole, "initial"}};
}

// --- UsersController -------------------------------------------------------------------------

UsersController::UsersController(const Services &services, QObject *parent)
    : AccountController(services, parent)
    , users_(this)
{
    // These texts are both what the form shows and the values it hands back; roleCodeOf turns them
    // into codes by comparing with the same translations.
    roles_ = {translated(QStringLiteral("agent")), translated(QStringLiteral("manager")),
              translated(QStringLiteral("admin"))};
}

void UsersController::onInit()
{
    creatorId_ = creatorIdFrom(settings_);
    buildRoleItems();
    role_.setText(translated(QStringLiteral("agent")));
    reloadOn({schema::users.tableName(), schema::userPermissions.tableName()}, [this] { loadUsers(); });
    loadUsers();
}

QVariantList UsersController::permissionScreenItems() const
{
    QVariantList items;
    for (const PermissionScreen &screen : permissionScreens())
        items << QVariantMap{{QStringLiteral("name"), screen.name}, {QStringLiteral("key"), screen.key}};
    return items;
}

QString UsersController::nameError(const QString &value) const
{
    return validateInput(value, 0, 50, QString());
}

QString UsersController::emailError(const QString &value) const
{
    return validateInput(value, 1, 50, QStringLiteral("email"));
}

QString UsersController::passwordError(const QString &value) const
{
    return validateInput(value, 1, 100, QStringLiteral("password"));
}

void UsersController::loadUsers()
{
    // Emptied now, not when the list comes: what is typed meanwhile stays.
    name_.clear();
    email_.clear();
    role_.clear();
    password_.clear();
    struct Loaded
    {
        std::vector<User> users;
        std::optional<qint64> ownerId;
    };
    startLoad<Loaded>(
        [](AppDatabase &db) {
            Loaded loaded;
            std::vector<User> active = db.usersByActive(true);
            std::vector<User> inactive = db.usersByActive(false);
            // Each group is sorted before they are joined, so ids restart at the boundary: active
            // 3 and 1 with inactive 2 are listed as 1, 3, 2.
            sortById(active);
            sortById(inactive);
            active.insert(active.end(), inactive.begin(), inactive.end());
            loaded.users = std::move(active);
            // Read in the same job as the list, so both come from one load. Without an owner the
            // id stays empty, and then only the fixed owner id is protected.
            if (const auto owner = db.ownerUser())
                loaded.ownerId = owner->id;
            return loaded;
        },
        [this](Loaded &loaded) {
            users_.setUsers(std::move(loaded.users));
            ownerId_ = loaded.ownerId;
            // Set only on success. A failed first load therefore leaves every user protected,
            // while a later failure keeps the owner id read before.
            ownerKnown_ = true;
            setStatus(St::success);
            notify();
        },
        [this](const std::exception &) {
            setStatus(St::failure);
            showKey(QStringLiteral("Error"), unexpectedError);
            notify();
        });
}

void UsersController::buildRoleItems()
{
    roleItems_.clear();
    for (const QString &role : roles_)
        roleItems_ << QVariantMap{{QStringLiteral("name"), role}, {QStringLiteral("value"), role}};
    notify();
}

void UsersController::editUser(const User &user)
{
    // Tested before anything is touched, so a refused user leaves the form and the user being
    // edited as they were.
    if (user.status == roleCode::admin || isOwner(user.id))
        return;
    // From here on saveUser updates this row instead of inserting one, until a successful write
    // resets it.
    editedUser_ = user;
    name_.setText(user.name.value_or(QString()));
    email_.setText(user.email.value_or(QString()));
    switch (user.status) {
    case roleCode::admin: role_.setText(translated(QStringLiteral("admin"))); break;
    case roleCode::manager: role_.setText(translated(QStringLiteral("manager"))); break;
    case roleCode::agent: role_.setText(translated(QStringLiteral("agent"))); break;
    default: break;
    }
    loadUserPermissions(user.id);
    notify();
}

void UsersController::editUserById(qint64 id)
{
    for (const User &user : users_.users()) {
        if (user.id == id) {
            editUser(user);
            return;
        }
    }
}

void UsersController::loadUserPermissions(qint64 userId)
{
    // The latest user put into the form answers; an earlier one's rights are dropped.
    const quint64 ask = ++permissionsAsked_;
    // Raised before the request goes out, so saveUser cannot replace the user's rights with the
    // selection of the user shown before.
    permissionsLoading_ = true;
    QPointer<UsersController> self(this);
    // The answer may come after the controller is gone, hence the QPointer. With user 4 asked as 1
    // and user 7 as 2, the answer for 4 finds the counter at 2 and is dropped; loading then stays
    // on until the answer for 7.
    const auto current = [self, ask] { return self && self->permissionsAsked_ == ask; };
    db_.request<QStringList>(
        [userId](AppDatabase &db) {
            QStringList keys;
            for (const UserPermission &permission : db.permissionsOfUser(userId)) {
                if (!keys.contains(permission.screen))
                    keys << permission.screen;
            }
            return keys;
        },
        [self, current](QStringList &keys) {
            if (current())
                self->takePermissions(keys);
        },
        [self, current](const std::exception &) {
            if (!current())
                return;
            self->showKey(QStringLiteral("Error"), unexpectedError);
            // The failure also has to pass through takePermissions, since that is what lowers the
            // loading flag; without it saveUser would keep refusing. The selection ends up empty.
            self->takePermissions({});
        });
}

void UsersController::takePermissions(const QStringList &keys)
{
    permissionsLoading_ = false;
    selected_ = keys;
    // A stored "all" is expanded to the separate screen keys so that each one tests as selected.
    // The expansion clears the list, "all" included, and the sync puts it back: 13 keys in the
    // end.
    if (selected_.contains(allScreensKey)) {
        selectAllScreens(true);
        syncAllPermission();
    }
    notify();
}

void UsersController::addKey(const QString &key)
{
    if (!selected_.contains(key))
        selected_ << key;
}

// Neither branch leaves "all" in the list; a syncAllPermission call has to follow for allSelected
// to turn true.
void UsersController::selectAllScreens(bool selected)
{
    selected_.clear();
    if (selected) {
        for (const PermissionScreen &screen : permissionScreens())
            selected_ << screen.key;
    }
    notify();
}

void UsersController::syncAllPermission()
{
    // Derives "all" from the single screens. With all twelve chosen it is added; taking "sales"
    // away then leaves eleven screens and removes "all" too.
    const bool every = std::all_of(permissionScreens().begin(), permissionScreens().end(),
                                   [this](const PermissionScreen &s) { return selected_.contains(s.key); });
    if (every)
        addKey(allScreensKey);
    else
        selected_.removeAll(allScreensKey);
    notify();
}

void UsersController::toggleScreen(const QString &key, bool selected)
{
    if (selected)
        addKey(key);
    else
        selected_.removeAll(key);
    syncAllPermission();
    notify();
}

// An empty or unknown text falls through to agent, the lowest code, so it cannot grant a higher
// role.
qint64 UsersController::roleCodeOf(const QString &roleText) const
{
    if (roleText == translated(QStringLiteral("admin")))
        return roleCode::admin;
    if (roleText == translated(QStringLiteral("manager")))
        return roleCode::manager;
    return roleCode::agent;
}

bool UsersController::isOwner(qint64 id) const
{
    // Holds even before the first load. If the list load found owner 3, both 1 and 3 are
    // protected.
    if (id == ownerUserId)
        return true;
    // Read with the list. Unknown: treat it as the owner rather than risk locking the owner out.
    if (!ownerKnown_)
        return true;
    return ownerId_ && *ownerId_ == id;
}

bool UsersController::saveUser()
{
    const QString nameText = name_.text();
    const QString email = email_.text();
    const QString password = password_.text();
    if (!nameError(nameText).isEmpty() || !emailError(email).isEmpty() || !passwordError(password).isEmpty())
        return false;
    // The edited user's rights are still being read: the chips do not show them yet.
    if (permissionsLoading_)
        return false;
    const qint64 code = roleCodeOf(role_.text());
    notify();
    // Upper-cased before both the duplicate check and the write, so "Ana" collides with a stored
    // "ANA". The e-mail is compared exactly as typed.
    const QString name = nameText.toUpper();

    UsersCompanion set;
    set.name = name;
    set.email = email;
    // Hashed before the job is made, so the lambda carries only the hash and not the typed
    // password.
    set.password = hashPassword(password);
    set.status = code;
    set.roleid = creatorId_;
    // The round trip through whole seconds drops the milliseconds.
    set.timestamp = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    // Applies to edits too: saving an inactive user writes it as active.
    set.active = true;

    // For a new user -1 stands for no row, so the duplicate check below skips none; for an edit it
    // skips the user's own row, which may keep its name and e-mail.
    const qint64 editedId = editedUser_ ? editedUser_->id : -1;
    enum class Saved { Taken, Written };
    return startWrite<Saved>(
        [set, editedId, editing = editedUser_.has_value(), selected = selected_, name, email](AppDatabase &db) mutable {
            // Inactive users are searched as well, so a deactivated user still holds its name and
            // e-mail.
            for (bool active : {true, false}) {
                for (const User &user : db.usersByActive(active)) {
                    if (user.id != editedId && (user.name == name || user.email == email))
                        return Saved::Taken;
                }
            }
            // The row and its rights together: a failure leaves the user as it was.
            db.transaction([&] {
                qint64 id = editedId;
                if (editing) {
                    set.id = editedId;
                    // Throwing is what abandons the transaction when the row is gone; the rights
                    // are then not replaced and the error handler shows the message.
                    if (!db.updateUser(set))
                        throw DatabaseError(QStringLiteral("user row not found"));
                } else {
                    id = db.insertUser(set);
                }
                // Needs the id the insert has just returned, so it comes after the row is written.
                // The keys are the copy taken when saving began, so later toggles do not reach
                // this write.
                db.replacePermissionsOfUser(id, selected);
            });
            return Saved::Written;
        },
        [this](Saved &saved) {
            // The edited user is kept here, so after changing the name or e-mail the next save
            // still updates the same row.
            if (saved == Saved::Taken) {
                showFixed(QStringLiteral("Error"), duplicateMessage);
                return;
            }
            editedUser_.reset();
            notify();
        },
        [this](const std::exception &) { showKey(QStringLiteral("Error"), unexpectedError); });
}

void UsersController::deleteUser(qint64 userId)
{
    // Also refuses everyone until a list load has succeeded, because the owner is not known before
    // that.
    if (isOwner(userId))
        return;
    startWrite<bool>(
        [userId](AppDatabase &db) {
            // The row is switched off, not removed, which is why the list has an inactive group.
            db.deactivateUser(userId);
            return true;
        },
        [this](bool &) { notify(); },
        [this](const std::exception &) { showKey(QStringLiteral("Error"), unexpectedError); });
}

QVariantMap UsersController::roleBadge(int code) const
{
    QString key;
    QString colour;
    switch (code) {
    case roleCode::admin: key = QStringLiteral("admin"); colour = QStringLiteral("#2196F3"); break;
    case roleCode::manager: key = QStringLiteral("manager"); colour = QStringLiteral("#4CAF50"); break;
    case roleCode::agent: key = QStringLiteral("agent"); colour = QStringLiteral("#FF9800"); break;
    // An unknown code gives an empty map, with neither "text" nor "color" in it.
    default: return {};
    }
    return {{QStringLiteral("text"), translated(key)}, {QStringLiteral("color"), colour}};
}

} // namespace tolvane
