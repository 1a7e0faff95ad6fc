#include "accounts/accountcontext.h"

#include "accounts/apiclient.h"
#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/core/router.h"
#include "app/core/languagecontroller.h"
#include "app/core/session.h"
#include "platform/credentialstore.h"
#include "database/appdatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

namespace tolvane {

namespace {

// Nothing is stored and nothing can be read: the controllers then fail as on a broken box.
class NoSettings : public Settings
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

AccountContext accountContext(const Services &services)
{
    AccountContext c;
    c.api = &services.need<ApiClient>();
    // The services own the settings; the context only borrows them.
    c.settings = std::shared_ptr<Settings>(&services.need<Settings>(), [](Settings *) {});
    c.database = &services.need<AppDatabase>();
    c.secureStore = &services.need<CredentialStore>();
    c.feedback = &services.need<Notifier>();
    QPointer<Router> router(&services.need<Router>());
    c.openOnEmptyStack = [router](const QString &route, const QVariantMap &arguments) {
        if (router)
            router->clearAndOpen(route, arguments);
    };
    c.push = [router](const QString &route) {
        if (router)
            router->open(route);
    };
    c.routeArguments = [router] { return router ? router->arguments() : QVariantMap(); };
    c.deviceId = [] { return getDeviceId(); };
    QPointer<LanguageController> language(services.find<LanguageController>());
    c.languageCode = [language] {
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
