// Users and their per-screen permissions. The device owner is the users row with the lowest id,
// whatever its state.

#include "database/appdatabase.h"
#include "database/queries_common.h"

namespace tolvane {

using namespace queries;

qint64 AppDatabase::insertUser(const UsersCompanion &set) { return insert(set); }

// A deactivated user is found too, so an e-mail still in use by one counts as taken; two rows with
// the same e-mail make it throw.
std::optional<User> AppDatabase::findUserByEmail(const QString &email)
{
    return selectOneOrNone<User>({whereEquals(QStringLiteral("email"), email)});
}

std::optional<User> AppDatabase::findUserByEmailAndPassword(const QString &email, const QString &password)
{
    return selectOneOrNone<User>({whereEquals(QStringLiteral("email"), email),
                                  whereEquals(QStringLiteral("password"), password), whereActive()});
}

std::vector<User> AppDatabase::usersByActive(bool active) { return select<User>({whereActive(active)}); }

// A full-row replace: a set that leaves out active puts the column back to its default, so pass it
// along when saving a deactivated user.
bool AppDatabase::updateUser(const UsersCompanion &set) { return replace(set); }

// Only active is written; the row keeps its id, so a deactivated owner is still the owner.
void AppDatabase::deactivateUser(qint64 id)
{
    UsersCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

bool AppDatabase::isDatabaseEmpty()
{
    // One row is enough to answer, so the limit stops the read there. Only users are looked at, in
    // any state.
    return select<User>({}, {}, 1).empty();
}

bool AppDatabase::isOwnerEmail(const QString &email)
{
    // There is no owner while the table is empty, and the owner's e-mail may be null; both give
    // false. The comparison is case-sensitive.
    const auto owner = ownerUser();
    return owner && owner->email && *owner->email == email;
}

void AppDatabase::updateUserPasswordByEmail(const QString &email, const QString &password)
{
    UsersCompanion set;
    set.password = password;
    update(set, {whereEquals(QStringLiteral("email"), email)});
}

qint64 AppDatabase::insertUserPermission(const UserPermissionsCompanion &set) { return insert(set); }

std::vector<UserPermission> AppDatabase::permissionsOfUser(qint64 userId)
{
    return select<UserPermission>({whereEquals(QStringLiteral("user_id"), userId)});
}

void AppDatabase::deletePermissionsOfUser(qint64 userId)
{
    remove<UserPermission>({whereEquals(QStringLiteral("user_id"), userId)});
}

void AppDatabase::replacePermissionsOfUser(qint64 userId, const QStringList &screens)
{
    // Inside a caller's transaction this becomes a savepoint. An empty list of screens leaves the
    // user without rows.
    transaction([&] {
        deletePermissionsOfUser(userId);
        for (const QString &screen : screens) {
            UserPermissionsCompanion set;
            set.userId = userId;
            set.screen = screen;
            set.canAccess = true;
            insertUserPermission(set);
        }
    });
}

} // namespace tolvane
