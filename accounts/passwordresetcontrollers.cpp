/*
 * Takes a user from a forgotten password to a new one over two pages. sendVerificationCode asks
 * the service for a code and sets codeSent_, without which verifyCode does nothing; an accepted
 * code opens the second page with the reply's user_id as a route argument. There onInit picks up
 * that id, and submitNewPassword posts it with the new password and then opens the login. On both
 * pages running_ lets one request through at a time, and the request's callback clears it.
 */
#include "accounts/passwordresetcontrollers.h"

#include "app/controls/validation.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"

#include <QPointer>

namespace tolvane {

ForgotPasswordController::ForgotPasswordController(const Services &services, QObject *parent)
    : AccountController(services, parent)
{
}

void ForgotPasswordController::onInit()
{
    languageCode_ = readOr(keys::lang, QStringLiteral("en"));
    notify();
}

QString ForgotPasswordController::emailError(const QString &value) const
{
    return validateInput(value, 5, 100, QStringLiteral("email"));
}

void ForgotPasswordController::tellRefusal(const QJsonObject &reply)
{
    // Only non-empty text counts as the service's own reason; a message of 42 or "" gives the
    // general text.
    const QJsonValue message = reply.value(QStringLiteral("message"));
    if (message.isString() && !message.toString().isEmpty())
        showFixed(QStringLiteral("Error"), message.toString());
    else
        showKey(QStringLiteral("Error"), QStringLiteral("Something went wrong"));
}

void ForgotPasswordController::tellFailure(St failure)
{
    Q_UNUSED(failure);
    showKey(QStringLiteral("Server Error"),
            QStringLiteral("There was a problem connecting to the server. Please try again later"));
}

// Marks a request as running; without a service client the user is told at once.
bool ForgotPasswordController::startRequest()
{
    if (!auth()) {
        tellFailure(St::serverException);
        return false;
    }
    // Set before the caller posts. The callback clears it, so if it were set after posting, a
    // callback that ran at once would leave the page busy for good.
    running_ = true;
    notify();
    return true;
}

void ForgotPasswordController::sendVerificationCode()
{
    // codeSent_ is not reset anywhere, so after one success this page asks for no second code. A
    // refusal or a failure leaves it false, and the user may try again.
    if (running_ || codeSent_ || !emailError(email_.text()).isEmpty())
        return;
    if (!startRequest())
        return;
    const FormFields fields{
        {QStringLiteral("email"), email_.text()},
        {QStringLiteral("lang"), languageCode_},
    };
    QPointer<ForgotPasswordController> self(this);
    auth()->requestVerificationCode(fields, [self](ApiResult result) {
        // The page may have closed while the request was under way; its members must not be
        // touched then.
        if (!self)
            return;
        // Cleared ahead of the outcome, so each path below leaves the page ready for another
        // request.
        self->running_ = false;
        if (!result.isReply())
            self->tellFailure(result.failure());
        else if (isSuccessReply(result.reply()))
            self->codeSent_ = true;
        else
            self->tellRefusal(result.reply());
        self->notify();
    });
}

void ForgotPasswordController::verifyCode(const QString &code)
{
    if (running_ || !codeSent_)
        return;
    if (!startRequest())
        return;
    // Held for the next page: the field can be edited while the check runs, and the route has to
    // carry the address that was sent with the code.
    const QString email = email_.text();
    const FormFields fields{
        {QStringLiteral("email"), email},
        {QStringLiteral("lang"), languageCode_},
        {QStringLiteral("code"), code},
    };
    QPointer<ForgotPasswordController> self(this);
    auth()->checkVerificationCode(fields, [self, email](ApiResult result) {
        if (!self)
            return;
        self->running_ = false;
        if (!result.isReply()) {
            self->tellFailure(result.failure());
        } else if (isSuccessReply(result.reply())) {
            // A numeric id such as 42 has to travel as the text "42", because
            // ResetPasswordController::onInit takes only a string and would make any other type an
            // empty id.
            const QString userId = replyValueText(result.reply().value(QStringLiteral("user_id")));
            // Told before the route changes, since replacing the stack may end this page. The
            // return below skips the closing notify for the same reason.
            self->notify();
            self->router_.clearAndOpen(QStringLiteral("/resetPassword"),
                                            {{QStringLiteral("email"), email}, {QStringLiteral("userId"), userId}});
            return;
        } else {
            self->tellRefusal(result.reply());
        }
        self->notify();
    });
}

ResetPasswordController::ResetPasswordController(const Services &services, QObject *parent)
    : AccountController(services, parent)
{
}

void ResetPasswordController::onInit()
{
    const QVariant userId = router_.arguments().value(QStringLiteral("userId"));
    userId_ = userId.typeId() == QMetaType::QString ? userId.toString() : QString();
    notify();
}

QString ResetPasswordController::passwordError(const QString &value) const
{
    return validateInput(value, 5, 30, QStringLiteral("password"));
}

void ResetPasswordController::togglePasswordHidden()
{
    passwordHidden_ = !passwordHidden_;
    notify();
}

void ResetPasswordController::submitNewPassword()
{
    if (running_)
        return;
    const QString password = password_.text();
    // Both entries have to pass the password rule first, so the mismatch message appears only for
    // two entries that are valid by themselves.
    if (!passwordError(password).isEmpty() || !passwordError(confirm_.text()).isEmpty())
        return;
    if (password != confirm_.text()) {
        showKey(QStringLiteral("Error"), QStringLiteral("Passwords do not match"));
        return;
    }
    if (!auth()) {
        showKey(QStringLiteral("Error"), QStringLiteral("Failed to reset password"));
        return;
    }
    running_ = true;
    setStatus(St::loading);
    const FormFields fields{
        {QStringLiteral("user_id"), userId_},
        {QStringLiteral("password"), password},
    };
    QPointer<ResetPasswordController> self(this);
    auth()->resetPassword(fields, [self](ApiResult result) {
        if (!self)
            return;
        self->running_ = false;
        // Remembers the outcome, so that the route changes only after the status is set and the
        // page notified.
        bool done = false;
        if (!result.isReply()) {
            self->showKey(QStringLiteral("Error"), QStringLiteral("Failed to reset password"));
        } else if (isSuccessReply(result.reply())) {
            done = true;
        } else {
            const QJsonValue message = result.reply().value(QStringLiteral("message"));
            if (message.isString())
                self->showFixed(QStringLiteral("Error"), message.toString());
            else
                self->showKey(QStringLiteral("Error"), QStringLiteral("Something went wrong"));
        }
        self->setStatus(St::success);
        self->notify();
        if (done)
            self->router_.clearAndOpen(QStringLiteral("/login"), {});
    });
}

} // namespace tolvane
