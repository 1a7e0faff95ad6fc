/*
 * Runs the start sequence and picks the first screen. start() queues runStartup(), which gathers
 * the owner from the settings and hands it to the database check; the answer comes back through
 * takeCheck(). From there the start stops with a failure text, goes to the login page, waits for
 * the language chooser, or reaches finish(). finish() lets decideFirstRoute() choose from the
 * stored flags and the session token. The callbacks hold QPointers, because the page or the
 * notifier may be gone when an answer arrives.
 */
#include "app/shell/startpage.h"

#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/session.h"
#include "app/core/settingskeys.h"
#include "app/core/userpermissions.h"
#include "platform/computername.h"

#include <QDebug>
#include <QPointer>

#include "database/appdatabase.h"
#include "database/firstrun.h"
#include "database/settings.h"

namespace tolvane {


namespace {

const QString kNone = QStringLiteral("None");

// The platform's error text is no identifier: keep asking until a real one comes.
bool needsNewDeviceId(const std::optional<QString> &stored)
{
    // Missing, empty, "None" and the platform's error text all count as having no identifier.
    return !stored || stored->isEmpty() || *stored == kNone || *stored == deviceIdPlatformError;
}

// Leaves the stored value untouched when the platform answered with its error text.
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

        // Done before the route checks, so a device that still has to sign in gets its identifier
        // stored too.
        if (needsNewDeviceId(settings.readValue(keys::deviceId)))
            storeDeviceId(settings, env.deviceId());

        // A missing key counts as "false". The comparison is with that exact text, so another
        // stored value passes on to the next check.
        if (settings.readValue(keys::isRegistered).value_or(QStringLiteral("false"))
            == QStringLiteral("false"))
            return QStringLiteral("/signin");
        if (settings.readValue(keys::isLoggedIn).value_or(QStringLiteral("false"))
            == QStringLiteral("false"))
            return login;

        const std::optional<QString> token = env.readSessionToken();
        if (token) {
            // The expiry must be readable and strictly later than now: a token expiring at
            // 12:00:00 no longer opens "/pos" at 12:00:00.
            const std::optional<QDateTime> expiry = decodeTokenExpiry(*token);
            if (expiry && *expiry > env.now())
                return QStringLiteral("/pos");
        }
        return login;
    } catch (...) {
        // Also reached when deviceId, readSessionToken or now is unset, since calling an empty
        // std::function throws; the constructor does not check those three.
        return login;
    }
}

StartupEnvironment startupEnvironment(const Services &services)
{
    StartupEnvironment env;
    env.settings = &services.need<Settings>();
    env.router = &services.need<Router>();
    AppDatabase *db = &services.need<AppDatabase>();
    QPointer<Notifier> notifier(&services.need<Notifier>());
    env.checkDatabase = [db, notifier](std::optional<StartupOwner> owner,
                                       std::function<void(const DatabaseCheck &)> answer) {
        struct Checked
        {
            bool empty = false;
            std::optional<Notice> filled;
            bool fillFailed = false;
        };
        // The first function does the database work and only records its outcome in Checked; the
        // second tells the user and passes the answer on; the third turns an exception into an
        // error answer.
        db->request<Checked>(
            [owner](AppDatabase &database) {
                Checked checked;
                checked.empty = database.isDatabaseEmpty();
                if (!checked.empty)
                    return checked;
                qDebug() << "Database is empty or missing.";
                if (!owner)
                    return checked;
                qDebug() << "Populating default data...";
                // A failure is reported; the sequence goes on.
                try {
                    // Caught here so that a failed fill does not become a failed check, which
                    // would stop the start in takeCheck().
                    checked.filled = populateDefaultData(database, owner->email, owner->name, owner->passwordHash);
                } catch (const std::exception &error) {
                    qDebug().noquote() << "Error populating database: " + QString::fromUtf8(error.what());
                    checked.fillFailed = true;
                }
                return checked;
            },
            [notifier, answer](Checked &checked) {
                if (notifier && checked.filled)
                    notifier->tell(*checked.filled);
                if (notifier && checked.fillFailed)
                    notifier->show(QStringLiteral("Error"), QStringLiteral("Failed to populate database. Please try again."));
                // Still true after a successful fill: it says how the database was found, not how
                // it is now.
                answer({.empty = checked.empty});
            },
            [answer](const std::exception &error) { answer({.error = QString::fromUtf8(error.what())}); });
    };
    UserPermissions *permissions = &services.need<UserPermissions>();
    env.readPermissions = [permissions](std::function<void()> then) { permissions->read(std::move(then)); };
    env.readSessionToken = [] { return readSessionToken(); };
    env.deviceId = [] { return getDeviceId(); };
    env.now = [] { return QDateTime::currentDateTime(); };
    return env;
}

StartPageController::StartPageController(QObject *parent)
    : StartPageController(startupEnvironment(registeredServices()), parent)
{
}

StartPageController::StartPageController(StartupEnvironment env, QObject *parent)
    : QObject(parent)
    , env_(std::move(env))
{
    if (!env_.settings || !env_.router || !env_.checkDatabase || !env_.readPermissions)
        throw MissingServiceError("the start page needs the settings, the router, the database and the permissions");
    // Another navigation (the language change) took over while the chooser was open.
    connect(env_.router, &Router::stackChanged, this, [this] {
        // Only stack changes between the request for the chooser and its closing count; the flag
        // is cleared before finish() navigates, so this page's own navigation is not mistaken for
        // another's.
        if (waitingForLanguage_)
            superseded_ = true;
    });
}

void StartPageController::start()
{
    // Qt drops the queued call if this object is destroyed first.
    QMetaObject::invokeMethod(this, &StartPageController::runStartup, Qt::QueuedConnection);
}

void StartPageController::fail(const QString &what)
{
    // failed() is derived from this text, so an empty one would not show as a failure.
    failureText_ = what;
    emit failedChanged();
}

void StartPageController::runStartup()
{
    Settings &settings = *env_.settings;
    const auto email = settings.readValue(keys::email);
    const auto name = settings.readValue(keys::name);
    const auto password = settings.readValue(keys::password);
    std::optional<StartupOwner> owner;
    // All three keys must be present; with one missing there is no owner and an empty database
    // stays unfilled.
    if (email && name && password)
        owner = StartupOwner{*email, *name, *password};
    QPointer<StartPageController> self(this);
    // ownerGiven travels with the callback because the answer itself does not say whether a fill
    // was possible.
    env_.checkDatabase(owner, [self, ownerGiven = owner.has_value()](const DatabaseCheck &check) {
        if (self)
            self->takeCheck(check, ownerGiven);
    });
}

void StartPageController::takeCheck(const DatabaseCheck &check, bool ownerGiven)
{
    if (check.error) {
        qDebug().noquote() << "Error checking the database: " + *check.error;
        fail(*check.error);
        return;
    }
    if (check.empty) {
        // With an owner the sequence goes on, even when the fill failed; without one it ends at
        // the login page, before any language is asked for.
        if (!ownerGiven) {
            qDebug() << "User data not found, opening the login page.";
            storeDeviceId(*env_.settings, env_.deviceId());
            env_.router->replace(QStringLiteral("/login"));
            return;
        }
    }

    const auto lang = env_.settings->readValue(keys::lang);
    if (!lang || lang->isEmpty()) {
        // Both flags are set before the signal, as a directly connected slot may navigate or close
        // the chooser while emit is still running.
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
    // Cleared first, so a second close report returns above and finish() does not run twice.
    waitingForLanguage_ = false;
    if (superseded_)
        return;
    finish();
}

void StartPageController::finish()
{
    const QString route = decideFirstRoute(env_);
    if (route != QStringLiteral("/pos")) {
        env_.router->clearAndOpen(route);
        return;
    }
    // A kept session: its user's permissions are read before the first screen, so that its
    // drawer and the routes it opens are decided by them.
    QPointer<StartPageController> self(this);
    env_.readPermissions([self, route] {
        if (self)
            self->env_.router->clearAndOpen(route);
    });
}

} // namespace tolvane
