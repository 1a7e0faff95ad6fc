#pragma once

#include "database/settings.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

class ApiClient;
class AppDatabase;
class CredentialStore;
class Feedback;
class Services;


// What the account controllers work with, taken from the services (accountContext); tests give
// their own, recording what the controllers do.
struct AccountContext
{
    ApiClient *api = nullptr;
    std::shared_ptr<Settings> settings;
    AppDatabase *database = nullptr;
    CredentialStore *secureStore = nullptr;   // where the session token lives
    Feedback *feedback = nullptr;             // snackbars; titles and looked-up texts are keys
    // Replaces the whole navigation stack with the route.
    std::function<void(const QString &route, const QVariantMap &arguments)> openOnEmptyStack;
    // Pushes the route.
    std::function<void(const QString &route)> push;
    // The arguments of the route whose page is being built.
    std::function<QVariantMap()> routeArguments;
    std::function<QString()> deviceId;       // the computer's name, for a device without "device_id"
    std::function<QString()> languageCode;   // of the current locale
    std::function<QString()> appVersion;
    std::function<QString()> appBuild;

    // Itself, when every service and function is there; throws MissingServiceError naming the
    // first one missing. The client, the database and the token store are checked by the
    // controllers that use them.
    const AccountContext &checked() const;
};

// Over the services' ApiClient, Settings, AppDatabase, Notifier, Router and the credential store
// of the session token, the computer's name and the current language. Throws
// MissingServiceError when one of them is missing.
AccountContext accountContext(const Services &services);

} // namespace tolvane
