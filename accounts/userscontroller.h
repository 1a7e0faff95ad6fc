#pragma once

#include "accounts/accountcontroller.h"
#include "database/records.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tolvane {

// Role codes of a users row.
namespace roleCode {
inline constexpr qint64 agent = 0;
inline constexpr qint64 manager = 1;
inline constexpr qint64 admin = 2;
} // namespace roleCode

// The row every other account leans on: the first-run owner. It is never deactivated here.
inline constexpr qint64 ownerUserId = 1;

// One screen a user can be given: its shown name (a translation key) and its key.
struct PermissionScreen
{
    QString name;
    QString key;
};

// The twelve screens, in the order the form shows them. "all" stands for every one of them.
const std::vector<PermissionScreen> &permissionScreens();
inline const QString allScreensKey = QStringLiteral("all");

// The creator id stamped on the rows the users screen writes: "roleid" when stored, else the
// signed-in user's "role_id", else 0 (also for a text that is not a whole number).
qint64 creatorIdFrom(Settings &settings);

// The users of the list, active ones first.
class UsersModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by UsersController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, EmailRole, StatusRole, ActiveRole, InitialRole };

    using QAbstractListModel::QAbstractListModel;

    void setUsers(std::vector<User> users);
    const std::vector<User> &users() const { return users_; }
    int count() const { return int(users_.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<User> users_;
};

// Route "/roleadd": the owner's staff as local users with a role and the screens each may open.
class UsersController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *nameField READ nameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *emailField READ emailField CONSTANT)
    Q_PROPERTY(tolvane::TextController *passwordField READ passwordField CONSTANT)
    Q_PROPERTY(tolvane::TextController *roleField READ roleField CONSTANT)
    Q_PROPERTY(tolvane::UsersModel *users READ usersModel CONSTANT)
    Q_PROPERTY(QVariantList roleItems READ roleItems NOTIFY changed)
    Q_PROPERTY(QVariantList permissionScreens READ permissionScreenItems CONSTANT)
    Q_PROPERTY(QStringList selectedKeys READ selectedKeys NOTIFY changed)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(qint64 creatorId READ creatorId NOTIFY changed)

public:
    explicit UsersController(const Services &services, QObject *parent = nullptr);

    // Creator id, the list, the role items; the role field starts on the agent's text.
    void onInit();

    TextController *nameField() { return &name_; }
    TextController *emailField() { return &email_; }
    TextController *passwordField() { return &password_; }
    TextController *roleField() { return &role_; }
    UsersModel *usersModel() { return &users_; }
    const std::vector<User> &users() const { return users_.users(); }
    QVariantList roleItems() const { return roleItems_; }
    QVariantList permissionScreenItems() const;
    QStringList selectedKeys() const { return selected_; }
    bool allSelected() const { return selected_.contains(QStringLiteral("all")); }
    bool editing() const { return editedUser_.has_value(); }
    const std::optional<User> &editedUser() const { return editedUser_; }
    qint64 creatorId() const { return creatorId_; }
    QStringList roles() const { return roles_; }

    // The field messages (empty when valid).
    Q_INVOKABLE QString nameError(const QString &value) const;
    Q_INVOKABLE QString emailError(const QString &value) const;
    Q_INVOKABLE QString passwordError(const QString &value) const;

    // Active users then inactive ones, each by id; empties the four fields.
    void loadUsers();
    void buildRoleItems();
    // Puts the user into the form (the password field is left as it is). An administrator is
    // not edited here.
    void editUser(const User &user);
    Q_INVOKABLE void editUserById(qint64 id);
    // Read off the UI thread; until they are in, nothing is saved.
    void loadUserPermissions(qint64 userId);
    bool permissionsLoading() const { return permissionsLoading_; }
    Q_INVOKABLE void selectAllScreens(bool selected);
    Q_INVOKABLE void syncAllPermission();
    Q_INVOKABLE void toggleScreen(const QString &key, bool selected);
    bool isSelected(const QString &key) const { return selected_.contains(key); }
    // Writes the user and its permission rows in one transaction; false when nothing was
    // written (invalid form, a name or e-mail already in use, a database error).
    Q_INVOKABLE bool saveUser();
    // Deactivates the user; the owner stays.
    Q_INVOKABLE void deleteUser(qint64 userId);
    // {"text", "color"} of the role's badge.
    Q_INVOKABLE QVariantMap roleBadge(int code) const;
    // The code of a role text of the role field (agent for anything unknown).
    qint64 roleCodeOf(const QString &roleText) const;

    static const QString duplicateMessage;

private:
    void addKey(const QString &key);
    void takePermissions(const QStringList &keys);
    bool isOwner(qint64 id) const;

    TextController name_;
    TextController email_;
    TextController password_;
    TextController role_;
    UsersModel users_;
    QVariantList roleItems_;
    QStringList roles_;         // agent, manager, admin, translated
    QStringList selected_;      // screen keys in the order they were chosen
    std::optional<User> editedUser_;
    qint64 creatorId_ = 0;
    // The lowest-id user, read with the list; unknown until a list load succeeded.
    bool ownerKnown_ = false;
    std::optional<qint64> ownerId_;
    // Counts the users put into the form: only the latest one's rights land.
    quint64 permissionsAsked_ = 0;
    bool permissionsLoading_ = false;
};

} // namespace tolvane
