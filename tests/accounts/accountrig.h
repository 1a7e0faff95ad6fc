#pragma once

// The services an account controller is made with in a test, recording what it did: the
// snackbars it showed, the routes it opened (on a router of the test's own), and a computer,
// a language and a version the test picks.

#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/themecontroller.h"
#include "app/core/userpermissions.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "platform/computername.h"
#include "platform/credentialstore.h"
#include "tests/support/recordingfeedback.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>

namespace tolvane::test {

// The snackbars the controllers showed.
using RecordingNotifier = Recording<Notifier>;

// A computer of a fixed name.
class NamedComputer : public DeviceInfoSource
{
public:
    explicit NamedComputer(QString name) : name_(std::move(name)) {}
    QVariantMap deviceInfo() override { return {{QStringLiteral("computerName"), name_}}; }

private:
    QString name_;
};

class AccountRig
{
public:
    // `language` is the device's; `version` the application's ("1.2.3" is build 3).
    explicit AccountRig(const QString &language = QStringLiteral("en"), const QString &version = QStringLiteral("1.0.0"))
        : router(registry)
    {
        QCoreApplication::setApplicationVersion(version);
        this->language.setSystemLanguage([language] { return language; });
        this->language.loadLanguage();
        services.add<Router>(router).add<Notifier>(feedback).add<LanguageController>(this->language)
            .add<DeviceInfoSource>(computer);
        QObject::connect(&router, &Router::stackChanged, &router, [this] {
            if (quiet_ || router.depth() == 0)
                return;
            routes << router.currentRoute();
            lastArguments = router.arguments();
        });
    }

    // The services over `database` and `settings`, with the signed-in user's permissions over
    // the two.
    Services &with(AppDatabase &database, Settings &settings)
    {
        if (!permissions || permissionsOver_ != std::pair(&database, &settings)) {
            permissions = std::make_unique<UserPermissions>(settings, database);
            permissionsOver_ = {&database, &settings};
        }
        return services.add<AppDatabase>(database).add<Settings>(settings).add<UserPermissions>(*permissions);
    }

    // Opens `route` with `arguments` as the page being built would find them, without it
    // counting among the routes the controllers opened.
    void openQuietly(const QString &route, const QVariantMap &arguments)
    {
        quiet_ = true;
        router.clearAndOpen(route, arguments);
        quiet_ = false;
    }

    Registry registry;
    Router router;
    RecordingNotifier feedback;
    NamedComputer computer{QStringLiteral("SHOP-PC")};
    ThemeController theme{nullptr};
    LanguageController language{nullptr, theme, router};
    std::unique_ptr<UserPermissions> permissions;
    Services services;
    QStringList routes;        // "/pos", "/resetPassword" … in the order opened
    QVariantMap lastArguments; // of the route opened last

private:
    bool quiet_ = false;
    std::pair<AppDatabase *, Settings *> permissionsOver_;
};

} // namespace tolvane::test
