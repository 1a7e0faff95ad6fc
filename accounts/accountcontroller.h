#pragma once

#include "accounts/authrepository.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvane {

class ApiClient;
class CredentialStore;
class DeviceInfoSource;
class LanguageController;
class UserPermissions;

// What the account controllers share: the account service client, the session helpers, and
// what the device tells of itself. The status is `loading` exactly while a request of the
// controller runs, and a second press then sends nothing.
//
// Besides the base's services they take, when the bundle has them, the ApiClient and the
// credential store of the session token (the controllers that use them check them), the
// language controller (English without one) and the computer's description (the system's
// without one).
class AccountController : public tolvane::PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged)

public:
    explicit AccountController(const Services &services, QObject *parent = nullptr);

    virtual bool busy() const { return status() == St::loading; }
    // The two-letter code of the current language, "en" when there is none.
    QString currentLanguage() const;

protected:
    void notify() { emit changed(); }
    // Whether the database has users whose owner is someone else, read as a request: `then`
    // takes the answer here, unless the controller is gone by then.
    enum class Owner { free, another, unreadable };
    void checkOwner(const QString &email, std::function<void(Owner)> then);
    AuthRepository *auth() { return auth_ ? &*auth_ : nullptr; }
    QString readOr(const QString &key, const QString &fallback) const;
    // Writes the keys in order. When one does not reach the disk, leaves no open session behind
    // ("is_logged_in" "false", no token in the box) and answers false.
    bool writeSessionKeys(const QList<std::pair<QString, QString>> &keys);
    void closeSession();
    // The token in the credential store; on failure the session is closed and false answered.
    bool storeSessionToken(const QString &token);
    // The session's user changed (a sign-in, a local login or logout): `route` opens once that
    // user's permissions are read, so that its drawer and the routes it leads to are theirs.
    // `then` runs after it.
    void openOncePermissionsRead(UserPermissions &permissions, const QString &route,
                                 std::function<void()> then = {});
    // The computer's name, for a device without "device_id".
    QString deviceName() const;
    // The application's version, and its build: the version's last component ("1.0.3" is build
    // 3), "1" for a version of fewer parts.
    static QString applicationVersion();
    static QString applicationBuild();

    ApiClient *api_;

private:
    // The services, once those every account controller needs are known to be there; throws
    // MissingServiceError naming the first one missing.
    static const Services &checked(const Services &services);

    CredentialStore *secureStore_;
    LanguageController *language_;
    DeviceInfoSource *device_;
    std::optional<AuthRepository> auth_;
};

// The reply's "status" is exactly "success".
bool isSuccessReply(const QJsonObject &reply);

} // namespace tolvane
