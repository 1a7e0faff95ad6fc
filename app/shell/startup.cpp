#include "app/shell/startup.h"

#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/languagecontroller.h"
#include "app/core/appdrawer.h"
#include "app/core/services.h"
#include "app/core/session.h"
#include "app/core/userpermissions.h"
#include "app/settings/settingscontroller.h"
#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "platform/share.h"
#include "platform/urlopener.h"
#include "app/core/themecontroller.h"
#include "platform/credentialstore.h"
#include "pdf/pdfregistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QDebug>
#include <QFont>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>

#include "app/core/storageservice.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "app/core/apptranslations.h"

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

// The settings main registered: a test's own Settings, else the StorageService. None when
// start-up failed before the box opened (the error screen is all that shows then).
Settings *registeredSettings(Registry &registry)
{
    if (Settings *own = registry.tryFind<Settings>())
        return own;
    return registry.tryFind<StorageService>();
}

} // namespace

std::vector<ServiceStep> standardServiceSteps(
    std::function<std::unique_ptr<CredentialStore>()> credentials, const QString &supportDir)
{
    std::vector<ServiceStep> steps;
    steps.push_back({QStringLiteral("ThemeController"), [](Registry &registry) {
                         // Made at the root view's build, over the box the later steps open.
                         registry.lazyPut<ThemeController>([&registry] {
                             return std::make_unique<ThemeController>(registeredSettings(registry));
                         });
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
                         registry.put<AppDatabase>(std::make_unique<AppDatabase>(openAppDatabaseConnection(
                             storage, supportDir.isEmpty() ? folders::support() : supportDir)));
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
        // Qt.uiLanguage: the language of the texts, whose locale names months and days.
        engine.setUiLanguage(LanguageController::textLanguage(code));
        const bool rtl = AppTranslations::isRightToLeft(code);
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QFont font = QGuiApplication::font();
        font.setFamilies(LanguageController::fontFamiliesFor(code));
        QGuiApplication::setFont(font);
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
    Settings *settings = registeredSettings(registry);
    Router &router = registry.put<Router>(std::make_unique<Router>(registry));
    registry.put<Notifier>(std::make_unique<Notifier>());
    registry.put<Sections>(std::make_unique<Sections>());

    auto *translations = new AppTranslations(QCoreApplication::instance());
    translations->install();
    auto setLanguage = [translations](const QString &code) {
        translations->setCurrentLanguage(code);
    };

    // The start's lazily registered one, if any, is made here.
    if (!registry.contains<ThemeController>())
        registry.put<ThemeController>(std::make_unique<ThemeController>(settings));
    ThemeController &theme = registry.find<ThemeController>();
    // Registering runs the init step, which loads the stored language; connectLanguage then
    // applies what it loaded.
    LanguageController &language = registry.put<LanguageController>(
        std::make_unique<LanguageController>(settings, theme, router));
    connectLanguage(language, engine, setLanguage);
}

namespace {

// The platform layers of the process; kept in the registry so they live as long as it does.
struct PlatformLayers
{
    std::unique_ptr<FileDialogs> fileDialogs = makeSystemFileDialogs();
    std::unique_ptr<Share> share = makeSystemShare(*fileDialogs);
    std::unique_ptr<UrlOpener> urlOpener = makeSystemUrlOpener();
};

QUrl shellPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/App/") + QLatin1String(file));
}

} // namespace

Services &applicationServices(Registry &registry)
{
    Services *services = registry.tryFind<Services>();
    if (!services) {
        services = &registry.put<Services>(std::make_unique<Services>());
        auto &layers = registry.put<PlatformLayers>(std::make_unique<PlatformLayers>());
        services->add<FileDialogs>(*layers.fileDialogs);
        services->add<Share>(*layers.share);
        services->add<UrlOpener>(*layers.urlOpener);
        services->add<CredentialStore>(tokenSecureStorage());
    }
    // A bundle made before (a test's) gets what the registry holds and it lacks.
    const auto offer = [services](auto *service) {
        using T = std::remove_pointer_t<decltype(service)>;
        if (service && !services->has<T>())
            services->add<T>(*service);
    };
    // The root view's (buildAppRoot), which must be built.
    offer(&registry.find<Router>());
    offer(&registry.find<Notifier>());
    offer(&registry.find<LanguageController>());
    offer(&registry.find<ThemeController>());
    // The database and the box are missing only when start-up failed: its error screen needs
    // neither.
    offer(registry.tryFind<AppDatabase>());
    offer(registeredSettings(registry));
    // The signed-in user's permissions, over the two; read at once for the session kept from
    // the last run, before the start page's first request, so that every route asked from the
    // start on is decided by them.
    if (!services->has<UserPermissions>() && services->has<AppDatabase>() && services->has<Settings>()) {
        auto &permissions = registry.put<UserPermissions>(
            std::make_unique<UserPermissions>(services->need<Settings>(), services->need<AppDatabase>()));
        services->add<UserPermissions>(permissions);
        permissions.read();
    }
    return *services;
}

void registerShellFeature(FeatureHost &host)
{
    host.router().setFallbackPage(shellPage("NotAvailablePage.qml"));
    host.addPage(QStringLiteral("/"), shellPage("StartPage.qml"));
    host.addPage(QStringLiteral("/settings"), shellPage("SettingsPage.qml"));
    host.addOpenRoute(QStringLiteral("/"));
    host.addRouteFamily(QStringLiteral("/settings"), QStringLiteral("settings"));
    host.addDrawerTile({.place = drawerPlace::settings,
                        .permission = QStringLiteral("settings"),
                        .titleKey = QStringLiteral("Settings"),
                        .icon = glyph(0xe8b8),
                        .route = QStringLiteral("/settings")});
    host.addController<SettingsController>();
    // The PDF service is the shell's to provide: every printing feature finds it, with or
    // without the documents screen.
    registerPdfDocuments(host);
}

void tellLostSettings(Registry &registry)
{
    // No box when start-up failed before it (its error screen shows instead).
    StorageService *storage = registry.tryFind<StorageService>();
    if (!storage || storage->movedAsidePath().isEmpty())
        return;
    Notifier *notifier = &registry.find<Notifier>();
    // Once the window is up: the user must know the settings of this start are not theirs.
    const QString text = lostSettingsText(storage->movedAsidePath());
    QPointer<Notifier> guarded(notifier);
    QTimer::singleShot(0, notifier, [guarded, text] {
        if (guarded)
            guarded->dialog(QStringLiteral("Error"), text, Feedback::Text::Fixed);
    });
}

QString lostSettingsText(const QString &keptFile)
{
    return QStringLiteral("The settings could not be read and start empty. The unreadable file was kept as %1.")
        .arg(QDir::toNativeSeparators(keptFile));
}

void gateRoutes(Router &router, const Services &services)
{
    // No permissions when start-up failed: its error screen shows, and no route opens anyway.
    UserPermissions *permissions = services.find<UserPermissions>();
    if (!permissions)
        return;
    QPointer<Notifier> guarded(&services.need<Notifier>());
    router.setGate([permissions](const QString &route) { return permissions->mayOpen(route); },
                   [guarded](const QString &) {
                       if (guarded)
                           guarded->error(QStringLiteral("Unexpected error occurred"));
                   });
}

void registerFeatures(Registry &registry, const std::vector<FeatureRegistration> &features)
{
    Services &services = applicationServices(registry);
    gateRoutes(registry.find<Router>(), services);
    FeatureHost host(registry, registry.find<Router>(), services, registry.find<Sections>());
    registerShellFeature(host);
    for (FeatureRegistration registerFeature : features)
        registerFeature(host);
}

void runRootApp(Registry &registry, QQmlApplicationEngine &engine,
                const std::vector<FeatureRegistration> &features)
{
    buildAppRoot(registry, engine);
    registerFeatures(registry, features);
    engine.load(QUrl(QStringLiteral("qrc:/Tolvane/App/AppRoot.qml")));
    tellLostSettings(registry);
}

} // namespace tolvane
