#pragma once

#include "accounts/accountcontroller.h"

#include <QJsonObject>

namespace tolvane {

// The owner's web sign-in ("/login"). A device belongs to one owner: once it has users, only the
// e-mail of its first user may sign in.
class LoginController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *emailField READ emailField CONSTANT)
    Q_PROPERTY(tolvane::TextController *passwordField READ passwordField CONSTANT)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)
    Q_PROPERTY(QString storedEmail READ storedEmail NOTIFY changed)

public:
    explicit LoginController(const Services &services, QObject *parent = nullptr);

    // Puts the stored "email" into the e-mail field.
    void onInit();

    TextController *emailField() { return &email_; }
    TextController *passwordField() { return &password_; }
    bool passwordHidden() const { return passwordHidden_; }
    QString storedEmail() const { return storedEmail_; }

    // The field messages (empty when valid), as the page shows them under the fields.
    Q_INVOKABLE QString emailError(const QString &value) const;
    Q_INVOKABLE QString passwordError(const QString &value) const;

    Q_INVOKABLE void submitLogin();
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openSignUp();

private:
    void sendLogin(Owner owner, const QString &email, const QString &password);
    void handleReply(const ApiResult &result, const QString &email, const QString &password);
    // The service's reply taken and the owner's row stored: the session's keys and token.
    void openSession(const QJsonObject &reply, const QString &email, const QString &hash);
    void fail();

    UserPermissions &permissions_;
    TextController email_;
    TextController password_;
    bool passwordHidden_ = true;
    QString storedEmail_;
};

} // namespace tolvane
