#pragma once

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

// The settings box as the account screens use it.
class AccountSettings
{
public:
    virtual ~AccountSettings() = default;
    // Nothing when absent or on any error.
    virtual std::optional<QString> readValue(const QString &key) = 0;
    // True when the change reached the disk; never throw.
    virtual bool writeValue(const QString &key, const QString &value) = 0;
    virtual bool removeValue(const QString &key) = 0;
};

// What the account controllers work with. The application fills it from the registry
// (registeredAccountContext); tests give their own.
struct AccountContext
{
    ApiClient *api = nullptr;
    std::shared_ptr<AccountSettings> settings;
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

    // The missing members filled with harmless stand-ins, so a controller never calls nothing.
    AccountContext completed() const;
};

// Over the registered ApiClient, StorageService, AppDatabase, Notifier and Router, the shared
// token store, the computer's name and the current language. Missing services stay empty.
AccountContext registeredAccountContext();

} // namespace tolvane
