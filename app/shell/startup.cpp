#include "app/shell/startup.h"

#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/shell/languagecontroller.h"
#include "app/shell/settingsaccess.h"
#include "app/shell/themecontroller.h"
#include "platform/credentialstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>

#include "app/storage/storageservice.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "app/i18n/apptranslations.h"

namespace tolvane {

ServiceStartError::ServiceStartError(QString service, const QString &reason)
    : std::runtime_error((service + QStringLiteral(": ") + reason).toStdString())
    , service_(std::move(service))
    , reason_(reason)
{
}

namespace {

// The box's key lives in this store; it must outlive the StorageService that uses it.
struct BoxCredentials
{
    std::unique_ptr<CredentialStore> store;
};

} // namespace

std::vector<ServiceStep> standardServiceSteps(
    std::function<std::unique_ptr<CredentialStore>()> credentials, const QString &supportDir)
{
    std::vector<ServiceStep> steps;
    steps.push_back({QStringLiteral("ThemeController"), [](Registry &registry) {
                         registry.lazyPut<ThemeController>(
                             [] { return std::make_unique<ThemeController>(); });
                     }});
    steps.push_back({QStringLiteral("StorageService"), [credentials, supportDir](Registry &registry) {
                         auto &box = registry.put<BoxCredentials>(std::make_unique<BoxCredentials>());
                         if (!box.store)
                             box.store = credentials();
                         registry.putCreated<StorageService>([&box, supportDir] {
                             auto storage = std::make_unique<StorageService>(*box.store, supportDir);
                             storage->initStorage();
                             return storage;
                         });
                     }});
    steps.push_back({QStringLiteral("AppDatabase"), [supportDir](Registry &registry) {
                         // The connection opens the file at its first statement, not here.
                         StorageService &storage = registry.find<StorageService>();
                         registry.put<AppDatabase>(std::make_unique<AppDatabase>(
                             openAppDatabaseConnection(storage, supportDir)));
                     }});
    return steps;
}

void initServices(Registry &registry, const std::vector<ServiceStep> &steps)
{
    for (const ServiceStep &step : steps) {
        try {
            step.run(registry);
        } catch (const ServiceStartError &) {
            throw;
        } catch (const std::exception &error) {
            throw ServiceStartError(step.service, QString::fromUtf8(error.what()));
        }
    }
}

StartupReport::StartupReport(QObject *parent)
    : QObject(parent)
{
}

void StartupReport::setFailure(const QString &service, const QString &reason)
{
    service_ = service;
    reason_ = reason;
    emit changed();
}

void startServices(Registry &registry, const std::vector<ServiceStep> &steps)
{
    StartupReport &report = registry.put<StartupReport>(std::make_unique<StartupReport>());
    try {
        initServices(registry, steps);
    } catch (const ServiceStartError &error) {
        qDebug().noquote() << "Error al inicializar servicios: " + QString::fromUtf8(error.what());
        report.setFailure(error.service(), error.reason());
    }
}

void connectLanguage(LanguageController &language, QQmlEngine &engine,
                     std::function<void(const QString &)> setLanguage)
{
    auto apply = [&engine, setLanguage](const QString &code) {
        if (setLanguage)
            setLanguage(code);
        const bool rtl = AppTranslations::isRightToLeft(code);
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        engine.retranslate();
    };
    QObject::connect(&language, &LanguageController::languageApplied, &engine, apply);
    // The stored language may have been loaded before the window existed.
    if (!language.locale().isEmpty())
        apply(language.locale());
}

void buildAppRoot(Registry &registry, QQmlEngine &engine)
{
    registry.put<StartupReport>(std::make_unique<StartupReport>());
    Router &router = registry.put<Router>(std::make_unique<Router>(registry));
    Q_UNUSED(router);
    registry.put<Notifier>(std::make_unique<Notifier>());

    auto *translations = new AppTranslations(QCoreApplication::instance());
    QCoreApplication::installTranslator(translations);
    auto setLanguage = [translations](const QString &code) {
        translations->setCurrentLanguage(code);
    };

    // Registering runs the init step, which loads the stored language; connectLanguage then
    // applies what it loaded.
    LanguageController &language = registry.put<LanguageController>(
        std::make_unique<LanguageController>());
    connectLanguage(language, engine, setLanguage);
    registry.put<ThemeController>(std::make_unique<ThemeController>());
}

void runRootApp(Registry &registry, QQmlApplicationEngine &engine,
                const std::function<void(Router &)> &registerControllers)
{
    buildAppRoot(registry, engine);
    if (registerControllers)
        registerControllers(registry.find<Router>());
    engine.load(QUrl(QStringLiteral("qrc:/Tolvane/App/AppRoot.qml")));
}

} // namespace tolvane
