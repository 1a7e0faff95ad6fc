/*
 * Keeps the stored user's permitted screens in memory and answers from them which drawer tiles
 * show and which routes may open. read() takes the role id from the settings, has the database
 * fetch the rows and ends in take(), which keeps the answer, emits changed() and runs the waiting
 * callbacks. Each read raises generation_, and an answer that carries an older number is dropped.
 */
#include "app/core/userpermissions.h"

#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/schema.h"
#include "database/settings.h"

#include <QDebug>
#include <QPointer>

#include <stdexcept>

namespace tolvane {

namespace {

void warnUnread(const std::exception &error)
{
    // Home stays reachable; the other screens wait for permissions that can be read.
    qWarning().noquote() << "Error al cargar las pantallas permitidas: " + QString::fromUtf8(error.what());
}

// The user id of "role_id" ("0" when absent), its text into `roleId`.
qint64 allowedScreensUser(Settings &settings, QString &roleId)
{
    roleId = settings.readValue(keys::roleId).value_or(QStringLiteral("0"));
    bool ok = false;
    const qint64 userId = roleId.toLongLong(&ok, 10);
    // roleId already holds the text at this point, so read() can keep it although the call throws.
    if (!ok)
        throw std::invalid_argument("role_id is not a number: " + roleId.toStdString());
    return userId;
}

// The screen keys of that user's permission rows, in row order (on the database's thread).
QStringList screensOfUser(AppDatabase &database, qint64 userId)
{
    QStringList screens;
    for (const UserPermission &permission : database.permissionsOfUser(userId))
        screens << permission.screen;
    return screens;
}

} // namespace

UserPermissions::UserPermissions(Settings &settings, AppDatabase &database, QObject *parent)
    : QObject(parent)
    , settings_(settings)
    , db_(database)
{
    connect(&db_.tableChanges(), &TableChanges::changed, this, [this](const QStringList &tables) {
        if (tables.contains(schema::userPermissions.tableName()) || tables.contains(schema::users.tableName()))
            read();
    });
}

void UserPermissions::read(std::function<void()> then)
{
    // Callbacks wait in one list and not with their own read: when a later read overtakes this
    // one, its answer runs them too.
    if (then)
        waiting_.push_back(std::move(then));
    const quint64 generation = ++generation_;
    QString roleId;
    qint64 userId = 0;
    try {
        userId = allowedScreensUser(settings_, roleId);
    } catch (const std::exception &error) {
        // An id that can't be read is answered at once, without a query. The generation is already
        // raised, so an earlier request still under way can't replace this answer.
        roleId_ = roleId;
        warnUnread(error);
        take({}, false);
        return;
    }
    if (roleId != roleId_ && read_) {
        // Another user: what was kept is not theirs.
        read_ = false;
        emit changed();
    }
    roleId_ = roleId;
    QPointer<UserPermissions> self(this);
    // The pointer is tested first, because generation_ lives in the object and the answer may come
    // after its end.
    const auto current = [self, generation] { return self && self->generation_ == generation; };
    db_.request<QStringList>(
        [userId](AppDatabase &db) { return screensOfUser(db, userId); },
        [self, current](QStringList &allowed) {
            if (current())
                self->take(allowed, true);
        },
        [self, current](const std::exception &error) {
            if (!current())
                return;
            warnUnread(error);
            self->take({}, false);
        });
}

void UserPermissions::take(const QStringList &allowed, bool readable)
{
    allowed_ = allowed;
    readable_ = readable;
    read_ = true;
    emit changed();
    std::vector<std::function<void()>> waiting;
    // Emptied before the calls, so a callback that starts another read() adds to a fresh list and
    // not to the one being walked.
    waiting.swap(waiting_);
    for (const auto &then : waiting)
        then();
}

std::vector<DrawerTile> UserPermissions::tiles() const
{
    return read_ && readable_ ? allowedTiles(allowed_, roleId_) : allowedTiles({}, QString());
}

bool UserPermissions::mayOpen(const QString &route) const
{
    const QString permission = routePermission(route);
    if (permission.isEmpty())
        return true;
    return read_ && readable_ && mayUse(permission, allowed_, roleId_);
}

} // namespace tolvane
