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

namespace tolvane {

class Router;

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

// buildAppRoot, then loads the window and starts drawing frames.
// registerControllers makes the feature pages' controller types known to the router before the
// first page is built.
void runRootApp(Registry &registry, QQmlApplicationEngine &engine,
                const std::function<void(Router &)> &registerControllers = {});

} // namespace tolvane
