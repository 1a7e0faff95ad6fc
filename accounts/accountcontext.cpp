#include "accounts/accountcontext.h"

#include "accounts/apiclient.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/shell/languagecontroller.h"
#include "app/shell/session.h"
#include "app/shell/startpage.h"
#include "app/storage/storageservice.h"
#include "database/appdatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

namespace tolvane {

namespace {

class StorageAccountSettings : public AccountSettings
{
public:
    explicit StorageAccountSettings(StorageService &storage) : storage_(storage) {}
    std::optional<QString> readValue(const QString &key) override { return storage_.readValue(key); }
    bool writeValue(const QString &key, const QString &value) override { return storage_.writeValue(key, value); }
    bool removeValue(const QString &key) override { return storage_.removeValue(key); }

private:
    StorageService &storage_;
};

// Nothing is stored and nothing can be read: the controllers then fail as on a broken box.
class NoSettings : public AccountSettings
{
public:
    std::optional<QString> readValue(const QString &) override { return std::nullopt; }
    bool writeValue(const QString &, const QString &) override { return false; }
    bool removeValue(const QString &) override { return false; }
};

class SilentFeedback : public Feedback
{
public:
    void snackbar(const QString &, const QString &, Text) override {}
    void dialog(const QString &, const QString &, Text) override {}
};

} // namespace

AccountContext AccountContext::completed() const
{
    AccountContext c = *this;
    if (!c.settings)
        c.settings = std::make_shared<NoSettings>();
    if (!c.feedback) {
        static SilentFeedback silent;
        c.feedback = &silent;
    }
    if (!c.openOnEmptyStack)
        c.openOnEmptyStack = [](const QString &, const QVariantMap &) {};
    if (!c.push)
        c.push = [](const QString &) {};
    if (!c.routeArguments)
        c.routeArguments = [] { return QVariantMap(); };
    if (!c.deviceId)
        c.deviceId = [] { return QString(); };
    if (!c.languageCode)
        c.languageCode = [] { return QStringLiteral("en"); };
    if (!c.appVersion)
        c.appVersion = [] { return QCoreApplication::applicationVersion(); };
    if (!c.appBuild)
        c.appBuild = [] { return QString(); };
    return c;
}

AccountContext registeredAccountContext()
{
    Registry &reg = registry();
    AccountContext c;
    c.api = reg.tryFind<ApiClient>();
    if (StorageService *storage = reg.tryFind<StorageService>())
        c.settings = std::make_shared<StorageAccountSettings>(*storage);
    c.database = reg.tryFind<AppDatabase>();
    c.secureStore = &tokenSecureStorage();
    c.feedback = reg.tryFind<Notifier>();
    if (Router *router = reg.tryFind<Router>()) {
        QPointer<Router> guarded(router);
        c.openOnEmptyStack = [guarded](const QString &route, const QVariantMap &arguments) {
            if (guarded)
                guarded->clearAndOpen(route, arguments);
        };
        c.push = [guarded](const QString &route) {
            if (guarded)
                guarded->open(route);
        };
        c.routeArguments = [guarded] { return guarded ? guarded->arguments() : QVariantMap(); };
    }
    c.deviceId = [] { return getDeviceId(); };
    c.languageCode = [] {
        LanguageController *language = registry().tryFind<LanguageController>();
        const QString code = language ? language->locale() : QString();
        return code.isEmpty() ? QStringLiteral("en") : code.left(2);
    };
    c.appVersion = [] { return QCoreApplication::applicationVersion(); };
    // The build number is the version's last component ("1.0.3" is build 3).
    c.appBuild = [] {
        const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        return parts.size() > 2 ? parts.last() : QStringLiteral("1");
    };
    return c.completed();
}

} // namespace tolvane
