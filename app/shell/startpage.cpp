#include "app/shell/startpage.h"

#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/session.h"
#include "app/core/settingsaccess.h"
#include "app/core/settingskeys.h"
#include "platform/computername.h"

#include <QDebug>

#include "database/appdatabase.h"
#include "database/firstrun.h"

namespace tolvane {


namespace {

const QString kNone = QStringLiteral("None");

// The platform's error text is no identifier: keep asking until a real one comes.
bool needsNewDeviceId(const std::optional<QString> &stored)
{
    return !stored || stored->isEmpty() || *stored == kNone || *stored == deviceIdPlatformError;
}

void storeDeviceId(Settings &settings, const QString &id)
{
    if (id == deviceIdPlatformError)
        return;
    settings.writeValue(keys::deviceId, id);
}

} // namespace


QString decideFirstRoute(const StartupEnvironment &env)
{
    const QString login = QStringLiteral("/login");
    try {
        if (!env.settings)
            return login;
        Settings &settings = *env.settings;

        if (needsNewDeviceId(settings.readValue(keys::deviceId)))
            storeDeviceId(settings, env.deviceId());

        if (settings.readValue(keys::isRegistered).value_or(QStringLiteral("false"))
            == QStringLiteral("false"))
            return QStringLiteral("/signin");
        if (settings.readValue(keys::isLoggedIn).value_or(QStringLiteral("false"))
            == QStringLiteral("false"))
            return login;

        const std::optional<QString> token = env.readSessionToken();
        if (token) {
            const std::optional<QDateTime> expiry = decodeTokenExpiry(*token);
            if (expiry && *expiry > env.now())
                return QStringLiteral("/pos");
        }
        return login;
    } catch (...) {
        return login;
    }
}

StartupEnvironment registeredStartupEnvironment()
{
    StartupEnvironment env;
    env.settings = registeredSettings();
    if (AppDatabase *db = registry().tryFind<AppDatabase>()) {
        env.isDatabaseEmpty = [db] { return db->isDatabaseEmpty(); };
        env.populateDefaultData = [db](const QString &email, const QString &name,
                                       const QString &hash) {
            const Notice outcome = populateDefaultData(*db, email, name, hash);
            if (Notifier *notifier = registry().tryFind<Notifier>())
                notifier->tell(outcome);
        };
    }
    env.readSessionToken = [] { return readSessionToken(); };
    env.deviceId = [] { return getDeviceId(); };
    env.now = [] { return QDateTime::currentDateTime(); };
    return env;
}

StartPageController::StartPageController(QObject *parent)
    : StartPageController(registeredStartupEnvironment(), parent)
{
}

StartPageController::StartPageController(StartupEnvironment env, QObject *parent)
    : QObject(parent)
    , env_(std::move(env))
{
    if (Router *router = registry().tryFind<Router>()) {
        // Another navigation (the language change) took over while the chooser was open.
        connect(router, &Router::stackChanged, this, [this] {
            if (waitingForLanguage_)
                superseded_ = true;
        });
    }
}

void StartPageController::start()
{
    QMetaObject::invokeMethod(this, &StartPageController::runStartup, Qt::QueuedConnection);
}

void StartPageController::fail(const QString &what)
{
    failureText_ = what;
    emit failedChanged();
}

void StartPageController::runStartup()
{
    if (!env_.settings) {
        fail(QStringLiteral("StorageService is not registered"));
        return;
    }
    if (!env_.isDatabaseEmpty) {
        fail(QStringLiteral("AppDatabase is not registered"));
        return;
    }
    Settings &settings = *env_.settings;
    Router *router = registry().tryFind<Router>();

    bool empty = false;
    try {
        empty = env_.isDatabaseEmpty();
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << "Error checking the database: " + text;
        fail(text);
        return;
    }

    if (empty) {
        qDebug() << "Database is empty or missing.";
        const auto email = settings.readValue(keys::email);
        const auto name = settings.readValue(keys::name);
        const auto password = settings.readValue(keys::password);
        if (!email || !name || !password) {
            qDebug() << "User data not found, opening the login page.";
            storeDeviceId(settings, env_.deviceId());
            if (router)
                router->replace(QStringLiteral("/login"));
            return;
        }
        qDebug() << "Populating default data...";
        // A failure is reported by the fill itself; the sequence goes on.
        try {
            if (env_.populateDefaultData)
                env_.populateDefaultData(*email, *name, *password);
        } catch (const std::exception &error) {
            qDebug().noquote() << "Error populating database: " + QString::fromUtf8(error.what());
            if (Notifier *notifier = registry().tryFind<Notifier>())
                notifier->show(QStringLiteral("Error"),
                               QStringLiteral("Failed to populate database. Please try again."));
        }
    }

    const auto lang = settings.readValue(keys::lang);
    if (!lang || lang->isEmpty()) {
        waitingForLanguage_ = true;
        superseded_ = false;
        emit languageChooserRequested();
        return;
    }
    finish();
}

void StartPageController::languageChooserClosed()
{
    if (!waitingForLanguage_)
        return;
    waitingForLanguage_ = false;
    if (superseded_)
        return;
    finish();
}

void StartPageController::finish()
{
    const QString route = decideFirstRoute(env_);
    if (Router *router = registry().tryFind<Router>())
        router->clearAndOpen(route);
}

} // namespace tolvane
