#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QQmlEngine;
class QJSEngine;
class QQmlApplicationEngine;

#include "app/core/feature.h"

namespace tolvane {

class Router;
class Services;

class CredentialStore;
class LanguageController;
class Registry;

// A start-up step failed; `service` names what could not be registered.
class ServiceStartError : public std::runtime_error
{
public:
    ServiceStartError(QString service, const QString &reason);
    QString service() const { return service_; }
    QString reason() const { return reason_; }

private:
    QString service_;
    QString reason_;
};

// One registration of the start-up sequence.
struct ServiceStep
{
    QString service;
    std::function<void(Registry &)> run;
};

// ThemeController (lazily), StorageService (once its box is open), AppDatabase. The web API
// client comes last; the executable adds its step, the accounts library building on this one.
// `credentials` makes the secure store the settings box keeps its key in.
std::vector<ServiceStep> standardServiceSteps(
    std::function<std::unique_ptr<CredentialStore>()> credentials, const QString &supportDir = {});

// Runs the steps in order; the first that fails ends it with a ServiceStartError naming it.
void initServices(Registry &registry, const std::vector<ServiceStep> &steps);

// What start-up could not do, for the root view to show instead of the pages.
class StartupReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString failedService READ failedService NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)

public:
    explicit StartupReport(QObject *parent = nullptr);

    void setFailure(const QString &service, const QString &reason);
    bool failed() const { return !service_.isEmpty(); }
    QString failedService() const { return service_; }
    QString reason() const { return reason_; }

signals:
    void changed();

private:
    QString service_;
    QString reason_;
};

// Registers the process's services and logs a failure as start-up requires; never throws.
void startServices(Registry &registry, const std::vector<ServiceStep> &steps);

// The build of the root view: registers the router, the snackbar service, LanguageController
// and ThemeController, installs the translations and ties a language change to them.
void buildAppRoot(Registry &registry, QQmlEngine &engine);

// Applies each language LanguageController hands over: `setLanguage` (the translation table),
// the layout direction, and a retranslation of every binding of `engine`.
void connectLanguage(LanguageController &language, QQmlEngine &engine,
                     std::function<void(const QString &)> setLanguage);

// The services controllers are made with: what the registry holds (database, settings box,
// router, notifier, language and theme), the platform layers (file dialogs, share, URL opener,
// the credential store of the session token) and the signed-in user's permissions, read at once;
// made once and kept in the registry. Needs the root view built (buildAppRoot).
Services &applicationServices(Registry &registry);

// The shell's own pages and controllers: the start page, the settings screen, the stand-in page
// of routes no feature gave a page to; and the PDF documents service.
void registerShellFeature(FeatureHost &host);

// Every route opens only for a user the drawer's rule lets see it, by the permissions kept in
// memory (UserPermissions); a refused one shows "Error".
void gateRoutes(Router &router, const Services &services);

// The shell and then every feature register with the application's services. Needs the root
// view built (buildAppRoot).
void registerFeatures(Registry &registry, const std::vector<FeatureRegistration> &features);

// When the settings box could not be read and was moved aside, tells the user so in a dialog
// once the window is up, naming the file that was kept.
void tellLostSettings(Registry &registry);
QString lostSettingsText(const QString &keptFile);

// buildAppRoot, then the shell and every feature register, then the window loads and starts
// drawing frames.
void runRootApp(Registry &registry, QQmlApplicationEngine &engine,
                const std::vector<FeatureRegistration> &features);

} // namespace tolvane
