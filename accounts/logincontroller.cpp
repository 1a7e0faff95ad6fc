/*
 * Signs the owner in with the service and opens the session on this device. submitLogin checks the
 * fields and the device's owner, sendLogin posts the form, handleReply brings the owner's database
 * row up to date, and openSession stores the session keys and the token before the point of sale
 * opens. Most steps answer through callbacks, and the loading status set at the start lasts
 * through them, so every branch that ends the chain has to set another status.
 */
#include "accounts/logincontroller.h"

#include "accounts/passwordhash.h"
#include "app/controls/validation.h"
#include "app/core/feedback.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "app/core/userpermissions.h"
#include "database/appdatabase.h"
#include "database/firstrun.h"
#include "database/settings.h"
#include "platform/credentialstore.h"

#include <QPointer>

namespace tolvane {

LoginController::LoginController(const Services &services, QObject *parent)
    : AccountController(services, parent)
    , permissions_(services.need<UserPermissions>())
{
}

void LoginController::onInit()
{
    // Kept apart from the field, whose text the user may edit, so storedEmail goes on giving the
    // value that was read here.
    storedEmail_ = readOr(keys::email, QString());
    email_.setText(storedEmail_);
    notify();
}

QString LoginController::emailError(const QString &value) const
{
    return validateInput(value, 5, 100, QStringLiteral("email"));
}

QString LoginController::passwordError(const QString &value) const
{
    return validateInput(value, 5, 30, QStringLiteral("password"));
}

void LoginController::togglePasswordHidden()
{
    passwordHidden_ = !passwordHidden_;
    notify();
}

void LoginController::openForgotPassword()
{
    router_.open(QStringLiteral("/forget"));
}

void LoginController::openSignUp()
{
    router_.clearAndOpen(QStringLiteral("/signin"), {});
}

void LoginController::submitLogin()
{
    if (busy())
        return;
    const QString email = email_.text();
    const QString password = password_.text();
    // Tested before the status changes, so a refused form has nothing to undo.
    if (!emailError(email).isEmpty() || !passwordError(password).isEmpty()) {
        showKey(QStringLiteral("Error"), QStringLiteral("All fields are required"));
        return;
    }
    // Busy from here: a second press meanwhile does nothing.
    setStatus(St::loading);
    notify();
    // Both texts are captured by value: what passed the check above is what gets sent and hashed,
    // even if the fields change in the meantime.
    checkOwner(email, [this, email, password](Owner owner) { sendLogin(owner, email, password); });
}

void LoginController::sendLogin(Owner owner, const QString &email, const QString &password)
{
    // Decided on the device: the password is not sent to the service for a foreign e-mail.
    if (owner == Owner::another) {
        setStatus(St::none);
        notify();
        notifier_.snackbar(
            QStringLiteral("Access Denied"),
            QStringLiteral("The email you entered does not match the one originally registered on this "
                           "device. To continue, please uninstall and reinstall the app. Note: this will "
                           "erase all existing data."),
            Feedback::Text::LookedUp, {.durationMs = 6000, .atTop = false, .background = QStringLiteral("#FFCDD2")});
        return;
    }
    // An owner that cannot be read does not count as a match; the login stops here too.
    if (owner == Owner::unreadable || !auth()) {
        fail();
        return;
    }
    const FormFields fields{
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
        {QStringLiteral("device_id"), readOr(keys::deviceId, QString())},
    };
    // The reply can come after the page has gone. QPointer turns null when the controller is
    // destroyed, and the reply is then dropped.
    QPointer<LoginController> self(this);
    auth()->login(fields, [self, email, password](ApiResult result) {
        if (self)
            self->handleReply(result, email, password);
    });
}

void LoginController::fail()
{
    // Common ending for a missing client, a lost or malformed reply and a failed write. It takes
    // the status off loading, so the user can try again.
    setStatus(St::failure);
    notify();
    showFixed(QStringLiteral("Error"), QStringLiteral("Login failed"));
}

void LoginController::handleReply(const ApiResult &result, const QString &email, const QString &password)
{
    if (!result.isReply()) {
        fail();
        return;
    }
    const QJsonObject reply = result.reply();
    if (!isSuccessReply(reply)) {
        // The message may be of any JSON type: 42 is shown as "42". Null is tested here because
        // replyValueText would turn it into the word "null".
        const QJsonValue message = reply.value(QStringLiteral("message"));
        showKey(QStringLiteral("Error"),
                message.isUndefined() || message.isNull() ? QStringLiteral("Unknown error") : replyValueText(message));
        setStatus(St::none);
        notify();
        return;
    }

    const QJsonValue token = reply.value(QStringLiteral("jwt"));
    const QJsonValue name = reply.value(QStringLiteral("name"));
    // Tested before anything is written: toString() gives an empty string for a value of another
    // type, so a numeric jwt would otherwise be stored as an empty token.
    if (!token.isString() || !name.isString()) {
        fail();
        return;
    }
    // localLogin hashes the typed password with the same function for its lookup, so the two have
    // to stay alike.
    const QString hash = hashPassword(password);

    // The owner row comes first: a session is opened only on a device whose owner is stored.
    // The first run's rows come with a notice; a later sign-in refreshes the owner's hash.
    startWrite<std::optional<Notice>>(
        [email, name = name.toString(), hash](AppDatabase &db) -> std::optional<Notice> {
            if (db.isDatabaseEmpty())
                return populateDefaultData(db, email, name, hash);
            db.updateUserPasswordByEmail(email, hash);
            return std::nullopt;
        },
        [this, reply, email, hash](std::optional<Notice> &rows) {
            // No notice means a later sign-in with nothing to report. A failed notice has already
            // been shown, so this branch sets the status itself; fail() would add a second
            // message.
            if (rows) {
                notifier_.tell(*rows);
                if (!rows->ok) {
                    setStatus(St::failure);
                    notify();
                    return;
                }
            }
            openSession(reply, email, hash);
        },
        [this](const std::exception &) { fail(); });
}

void LoginController::openSession(const QJsonObject &reply, const QString &email, const QString &hash)
{
    const QJsonValue token = reply.value(QStringLiteral("jwt"));
    const QJsonValue name = reply.value(QStringLiteral("name"));
    // The local login writes the e-mail and role id keys too, and replaces these values with its
    // own user's. A numeric user_id such as 7 is stored as "7".
    const bool stored = writeSessionKeys({
        {keys::email, email},
        {keys::userId, replyValueText(reply.value(QStringLiteral("user_id")))},
        {keys::roleId, QStringLiteral("1")},
        {keys::name, name.toString()},
        {keys::isLoggedIn, QStringLiteral("true")},
        {keys::isRegistered, QStringLiteral("true")},
        {keys::jwt, token.toString()},
        {keys::password, hash},
    });
    if (!stored) {
        fail();
        return;
    }
    // Success is announced only after both the keys and the token are stored.
    if (!storeSessionToken(token.toString())) {
        fail();
        return;
    }

    notifier_.snackbar(QStringLiteral("Success"), QStringLiteral("Login successful"), Feedback::Text::LookedUp,
                                {.durationMs = 2000, .atTop = true, .background = QStringLiteral("#C8E6C9")});
    setStatus(St::success);
    notify();
    openOncePermissionsRead(permissions_, QStringLiteral("/pos"));
}

} // namespace tolvane
