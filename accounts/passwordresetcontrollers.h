#pragma once

#include "accounts/accountcontroller.h"

namespace tolvane {

// "/forget": asks the service for a verification code by e-mail, then checks the typed code and
// opens "/resetPassword". Nothing is stored on the device.
class ForgotPasswordController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *emailField READ emailField CONSTANT)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(bool requestRunning READ busy NOTIFY changed)

public:
    explicit ForgotPasswordController(const Services &services, QObject *parent = nullptr);

    // The language sent with the requests: the stored "lang", or "en".
    void onInit();

    TextController *emailField() { return &email_; }
    bool codeSent() const { return codeSent_; }
    QString languageCode() const { return languageCode_; }
    // The status of this page stays `none`; a request in flight is tracked apart.
    bool busy() const override { return running_; }

    Q_INVOKABLE QString emailError(const QString &value) const;
    Q_INVOKABLE void sendVerificationCode();
    Q_INVOKABLE void verifyCode(const QString &code);

private:
    void tellRefusal(const QJsonObject &reply);
    void tellFailure(St failure);
    bool startRequest();

    TextController email_;
    QString languageCode_;
    bool codeSent_ = false;
    bool running_ = false;
};

// "/resetPassword": sets the new password of the account the checked code named.
class ResetPasswordController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *passwordField READ passwordField CONSTANT)
    Q_PROPERTY(tolvane::TextController *confirmPasswordField READ confirmPasswordField CONSTANT)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)

public:
    explicit ResetPasswordController(const Services &services, QObject *parent = nullptr);

    // Takes the route argument "userId" (empty when it is not text).
    void onInit();

    TextController *passwordField() { return &password_; }
    TextController *confirmPasswordField() { return &confirm_; }
    bool passwordHidden() const { return passwordHidden_; }
    QString userId() const { return userId_; }
    bool busy() const override { return running_; }

    Q_INVOKABLE QString passwordError(const QString &value) const;
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void submitNewPassword();

private:
    TextController password_;
    TextController confirm_;
    // Both fields start hidden: a new password is not shown to whoever stands behind.
    bool passwordHidden_ = true;
    QString userId_;
    bool running_ = false;
};

} // namespace tolvane
