#include "accounts/locallogincontroller.h"

#include "accounts/passwordhash.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "app/core/userpermissions.h"
#include "database/appdatabase.h"
#include "database/settings.h"

#include <QPointer>
#include <QTimer>

namespace tolvane {

LocalLoginController::LocalLoginController(const Services &services, QObject *parent)
    : AccountController(services, parent)
    , permissions_(services.need<UserPermissions>())
{
}

const QStringList &LocalLoginController::sessionKeys()
{
    static const QStringList list = {keys::roleId, keys::username, keys::email, keys::status};
    return list;
}

void LocalLoginController::togglePasswordHidden()
{
    passwordHidden_ = !passwordHidden_;
    notify();
}

void LocalLoginController::localLogin()
{
    if (busy())
        return;
    setStatus(St::loading);
    notify();
    const QString email = email_.text();
    const QString password = password_.text();
    // Whatever the outcome, the dialog opens empty for the next attempt: it closed as the login
    // started, and a text kept behind it would take the next keystrokes after it.
    email_.clear();
    password_.clear();
    // Only active rows match: a deactivated user is not found.
    startLoad<std::optional<User>>(
        [email, password](AppDatabase &db) { return db.findUserByEmailAndPassword(email, hashPassword(password)); },
        [this](std::optional<User> &user) { takeUser(user); },
        [this](const std::exception &) {
            setStatus(St::none);
            notify();
            showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
            emit finished();
        },
        WhileLoading::keepStatus);
}

void LocalLoginController::takeUser(const std::optional<User> &user)
{
    if (!user) {
        // The same answer for an unknown e-mail, a wrong password and a deactivated user.
        setStatus(St::none);
        notify();
        showKey(QStringLiteral("Error"), QStringLiteral("user_password_invalid"));
        emit finished();
        return;
    }
    // One write: a half-written session would mix two users.
    const bool stored = settings_.writeValues({
        {keys::roleId, QString::number(user->id)},
        {keys::username, user->name.value_or(QString())},
        {keys::email, user->email.value_or(QString())},
        {keys::status, QString::number(user->status)},
    });
    if (!stored) {
        setStatus(St::none);
        notify();
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        emit finished();
        return;
    }
    // Busy until the point of sale opens for the new user.
    openOncePermissionsRead(permissions_, QStringLiteral("/pos"), [this] {
        setStatus(St::success);
        notify();
        setStatus(St::none);
        notify();
        emit finished();
    });
}

void LocalLoginController::localLogout()
{
    QPointer<LocalLoginController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->runLogout();
    });
}

void LocalLoginController::runLogout()
{
    bool removed = true;
    for (const QString &key : sessionKeys())
        removed = settings_.removeValue(key) && removed;
    if (!removed) {
        // Some key is still there: the user is not logged out, and is not told so.
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        emit finished();
        return;
    }
    showKey(QStringLiteral("logout"), QStringLiteral("you_have_been_logged_out"));
    openOncePermissionsRead(permissions_, QStringLiteral("/pos"), [this] {
        notify();
        emit finished();
    });
}

} // namespace tolvane
