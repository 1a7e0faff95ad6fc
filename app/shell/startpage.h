#pragma once

#include "app/core/session.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvane {

class DeviceInfoSource;
class Router;
class Services;
class Settings;

// The owner's values kept in the settings, for a database found empty.
struct StartupOwner
{
    QString email;
    QString name;
    QString passwordHash;
};

// What the database step of the start answered: whether the database was empty (and, when an
// owner was given, filled), or why it could not be read.
struct DatabaseCheck
{
    bool empty = false;
    std::optional<QString> error;
};

// What the start sequence works with. The application fills it from the services bundle
// (startupEnvironment); tests give their own.
struct StartupEnvironment
{
    Settings *settings = nullptr;
    Router *router = nullptr;
    // Whether the database is empty and, when it is and an owner is given, its first rows (their
    // outcome told to the user); `answer` takes the result on the UI thread.
    std::function<void(std::optional<StartupOwner> owner, std::function<void(const DatabaseCheck &)> answer)>
        checkDatabase;
    // Reads the signed-in user's permissions and runs `then` once they are in.
    std::function<void(std::function<void()> then)> readPermissions;
    std::function<std::optional<QString>()> readSessionToken;   // throws on a store failure
    std::function<QString()> deviceId;
    std::function<QDateTime()> now;
};


// "/signin", "/login" or "/pos". Never throws: any failure decides "/login".
QString decideFirstRoute(const StartupEnvironment &env);

// The environment over the bundle's settings, router, database, notifier and user permissions,
// the credential store and the computer's name. A missing service throws MissingServiceError.
StartupEnvironment startupEnvironment(const Services &services);

// State of the start page ("/"): runs the start sequence, asks for a language when none is
// stored, and opens the decided first route.
class StartPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failedChanged)

public:
    // Made by the page: the application's services bundle, which must be there.
    explicit StartPageController(QObject *parent = nullptr);
    StartPageController(StartupEnvironment env, QObject *parent = nullptr);

    // Starts the sequence once control is back in the event loop (the page is still being
    // pushed when it calls this).
    Q_INVOKABLE void start();
    // The language chooser has closed.
    Q_INVOKABLE void languageChooserClosed();

    // The sequence itself; start() queues it.
    void runStartup();

    bool failed() const { return !failureText_.isEmpty(); }
    QString failureText() const { return failureText_; }

signals:
    void languageChooserRequested();
    void failedChanged();

private:
    void takeCheck(const DatabaseCheck &check, bool ownerGiven);
    void finish();
    void fail(const QString &what);

    StartupEnvironment env_;
    bool waitingForLanguage_ = false;
    bool superseded_ = false;
    QString failureText_;
};

} // namespace tolvane
