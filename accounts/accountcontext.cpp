/*
 * Builds the set of services and functions the account controllers work with, and tests it for
 * gaps. Services are looked up once, while navigation, device, language and version go into
 * lambdas that ask again at each call, so a later language change is seen. The checking method
 * returns the same object, so it can be chained onto the place where a context is handed over.
 */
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


const AccountContext &AccountContext::checked() const
{
    const auto need = [](bool present, const char *member) {
        if (!present)
            throw MissingServiceError(std::string("the account controllers' ") + member + " is missing");
    };
    need(settings != nullptr, "settings");
    need(feedback != nullptr, "feedback");
    need(bool(openOnEmptyStack), "navigation (openOnEmptyStack)");
    need(bool(push), "navigation (push)");
    need(bool(routeArguments), "route arguments");
    need(bool(deviceId), "device id");
    need(bool(languageCode), "language code");
    need(bool(appVersion), "application version");
    need(bool(appBuild), "application build");
    return *this;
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
    // The lambdas outlive this call, so they hold a QPointer, which turns null when the router is
    // destroyed. Navigation then does nothing and the route arguments are an empty map.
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
    // A missing language controller is tolerated: the lambda below then answers "en", as it does
    // for an empty locale.
    QPointer<LanguageController> language(services.find<LanguageController>());
    c.languageCode = [language] {
        const QString code = language ? language->locale() : QString();
        // Two characters are kept, so "de_CH" becomes "de".
        return code.isEmpty() ? QStringLiteral("en") : code.left(2);
    };
    c.appVersion = [] { return QCoreApplication::applicationVersion(); };
    // The build number is the version's last component ("1.0.3" is build 3).
    c.appBuild = [] {
        // "1.0" has only two parts and so gives build "1".
        const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        return parts.size() > 2 ? parts.last() : QStringLiteral("1");
    };
    return c;
}

} // namespace tolvane
