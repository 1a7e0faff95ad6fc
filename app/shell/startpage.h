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
class Settings;

// What the start sequence works with. The application fills it from the registry
// (registeredStartupEnvironment); tests give their own.
struct StartupEnvironment
{
    Settings *settings = nullptr;
    std::function<bool()> isDatabaseEmpty;   // throws when the database cannot be read
    std::function<void(const QString &email, const QString &name, const QString &passwordHash)>
        populateDefaultData;                 // throws on failure
    std::function<std::optional<QString>()> readSessionToken;   // throws on a store failure
    std::function<QString()> deviceId;
    std::function<QDateTime()> now;
};


// "/signin", "/login" or "/pos". Never throws: any failure decides "/login".
QString decideFirstRoute(const StartupEnvironment &env);

// The environment over the registered StorageService and AppDatabase, the credential store
// and the computer's name. Missing services leave their members empty.
StartupEnvironment registeredStartupEnvironment();

// State of the start page ("/"): runs the start sequence, asks for a language when none is
// stored, and opens the decided first route.
class StartPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failedChanged)

public:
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
    void finish();
    void fail(const QString &what);

    StartupEnvironment env_;
    bool waitingForLanguage_ = false;
    bool superseded_ = false;
    QString failureText_;
};

} // namespace tolvane
