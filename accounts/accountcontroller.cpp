#include "accounts/accountcontroller.h"

#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "platform/credentialstore.h"
#include "app/core/feedback.h"

namespace tolvane {

AccountController::AccountController(AccountContext context, QObject *parent)
    : QObject(parent)
    , context_(context.checked())
{
    if (context_.api)
        auth_.emplace(*context_.api);
}

void AccountController::setStatus(St status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void AccountController::showKey(const QString &title, const QString &messageKey)
{
    context_.feedback->snackbar(title, messageKey, Feedback::Text::LookedUp);
}

void AccountController::showFixed(const QString &title, const QString &message)
{
    context_.feedback->snackbar(title, message, Feedback::Text::Fixed);
}

bool AccountController::ownedByAnother(const QString &email, bool &failed)
{
    failed = false;
    if (!context_.database) {
        failed = true;
        return false;
    }
    try {
        return !context_.database->isDatabaseEmpty() && !context_.database->isOwnerEmail(email);
    } catch (const std::exception &) {
        failed = true;
        return false;
    }
}

QString AccountController::readOr(const QString &key, const QString &fallback) const
{
    return context_.settings->readValue(key).value_or(fallback);
}

bool AccountController::writeSessionKeys(const QList<std::pair<QString, QString>> &keys)
{
    for (const auto &[key, value] : keys) {
        if (!context_.settings->writeValue(key, value)) {
            closeSession();
            return false;
        }
    }
    return true;
}

bool AccountController::storeSessionToken(const QString &token)
{
    try {
        if (!context_.secureStore)
            throw CredentialStoreError("no credential store");
        context_.secureStore->write(credentialEntries::jwt, token);
        return true;
    } catch (const std::exception &) {
        closeSession();
        return false;
    }
}

void AccountController::closeSession()
{
    context_.settings->writeValue(keys::isLoggedIn, QStringLiteral("false"));
    context_.settings->removeValue(keys::jwt);
}

bool isSuccessReply(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QStringLiteral("status"));
    return status.isString() && status.toString() == QLatin1String("success");
}

} // namespace tolvane
