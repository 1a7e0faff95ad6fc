/*
 * Holds the groundwork the account controllers share: service checks, owner look-up, session
 * storage and the change of user. Required services are tested before the page base is built,
 * while optional ones are kept as pointers that may be null. Owner checks and permission reads
 * finish later, in callbacks that first test whether the controller still exists. A session key or
 * token that cannot be stored closes the session, so callers have to look at the answer before
 * they go on.
 */
#include "accounts/accountcontroller.h"

#include "accounts/apiclient.h"
#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/session.h"
#include "app/core/settingskeys.h"
#include "app/core/userpermissions.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "platform/computername.h"
#include "platform/credentialstore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

namespace tolvane {

// Called from the initializer list, so a missing service is reported by name before PageController
// is constructed with the bundle.
const Services &AccountController::checked(const Services &services)
{
    const auto need = [](bool present, const char *what) {
        if (!present)
            throw MissingServiceError(std::string("the account controllers' ") + what + " is missing");
    };
    need(services.has<Settings>(), "settings");
    need(services.has<Notifier>(), "feedback (Notifier)");
    need(services.has<Router>(), "navigation and route arguments (Router)");
    return services;
}

AccountController::AccountController(const Services &services, QObject *parent)
    : PageController(checked(services), parent)
    , api_(services.find<ApiClient>())
    , secureStore_(services.find<CredentialStore>())
    , language_(services.find<LanguageController>())
    , device_(services.find<DeviceInfoSource>())
{
    // Without a client auth_ stays empty and auth() answers null, which callers must test for.
    if (api_)
        auth_.emplace(*api_);
}

void AccountController::checkOwner(const QString &email, std::function<void(Owner)> then)
{
    QPointer<AccountController> self(this);
    // An empty database is free for whatever email is given, because the owner test is then not
    // reached. With users present, only the owner's own email is free. An exception while reading
    // becomes `unreadable`, so the caller can tell it from a real answer.
    db_.request<bool>(
        [email](AppDatabase &db) { return !db.isDatabaseEmpty() && !db.isOwnerEmail(email); },
        [self, then](bool &another) {
            if (self)
                then(another ? Owner::another : Owner::free);
        },
        [self, then](const std::exception &) {
            if (self)
                then(Owner::unreadable);
        });
}

QString AccountController::readOr(const QString &key, const QString &fallback) const
{
    // The fallback replaces only an absent value; an empty string that was read is passed on as it
    // is.
    return settings_.readValue(key).value_or(fallback);
}

bool AccountController::writeSessionKeys(const QList<std::pair<QString, QString>> &keys)
{
    // The first failure ends the loop. With keys A, B and C and a failure on B, A has been
    // written, C is not tried, and the login flag is then reset.
    for (const auto &[key, value] : keys) {
        if (!settings_.writeValue(key, value)) {
            closeSession();
            return false;
        }
    }
    return true;
}

bool AccountController::storeSessionToken(const QString &token)
{
    // A missing store is thrown as an error so that it takes the same path as a failed write.
    try {
        if (!secureStore_)
            throw CredentialStoreError("no credential store");
        secureStore_->write(credentialEntries::jwt, token);
        return true;
    } catch (const std::exception &) {
        closeSession();
        return false;
    }
}

void AccountController::closeSession()
{
    settings_.writeValue(keys::isLoggedIn, QStringLiteral("false"));
    settings_.removeValue(keys::jwt);
}

void AccountController::openOncePermissionsRead(UserPermissions &permissions, const QString &route,
                                                std::function<void()> then)
{
    QPointer<AccountController> self(this);
    // If the controller is gone when the read ends, neither the route nor `then` runs. `then`
    // belongs to the lambda, so calling it after the navigation does not touch the controller
    // again.
    permissions.read([self, route, then = std::move(then)] {
        if (!self)
            return;
        self->router_.clearAndOpen(route, {});
        if (then)
            then();
    });
}

QString AccountController::deviceName() const
{
    return device_ ? getDeviceId(*device_) : getDeviceId();
}

QString AccountController::currentLanguage() const
{
    const QString code = language_ ? language_->locale() : QString();
    return code.isEmpty() ? QStringLiteral("en") : code.left(2);
}

QString AccountController::applicationVersion()
{
    return QCoreApplication::applicationVersion();
}

QString AccountController::applicationBuild()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    return parts.size() > 2 ? parts.last() : QStringLiteral("1");
}

bool isSuccessReply(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QStringLiteral("status"));
    // The comparison is case-sensitive; a missing status, a number or true is not a success.
    return status.isString() && status.toString() == QLatin1String("success");
}

} // namespace tolvane
