#pragma once

#include "accounts/accountcontroller.h"
#include "database/records.h"

namespace tolvane {

// Staff at the till log in and out on the device itself, without the account service. The local
// session is the four keys "role_id", "username", "email" and "status"; the owner's web session
// ("is_logged_in", the token) is never touched.
class LocalLoginController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *emailField READ emailField CONSTANT)
    Q_PROPERTY(tolvane::TextController *passwordField READ passwordField CONSTANT)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)

public:
    explicit LocalLoginController(const Services &services, QObject *parent = nullptr);

    TextController *emailField() { return &email_; }
    TextController *passwordField() { return &password_; }
    bool passwordHidden() const { return passwordHidden_; }

    Q_INVOKABLE void togglePasswordHidden();

    // Both start at the next turn of the event loop: the dialog or menu that asked has closed
    // by then, and replacing the stack cannot pull a page from under its own handler.
    // localLogin takes the fields' texts at the call and empties both.
    Q_INVOKABLE void localLogin();
    Q_INVOKABLE void localLogout();

    // The local session keys, in the order they are written.
    static const QStringList &sessionKeys();

signals:
    // The work of a localLogin or localLogout call is done (whatever its outcome).
    void finished();

private:
    void takeUser(const std::optional<User> &user);
    void runLogout();

    UserPermissions &permissions_;
    TextController email_;
    TextController password_;
    bool passwordHidden_ = true;
};

} // namespace tolvane
