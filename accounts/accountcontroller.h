#pragma once

#include "accounts/accountcontext.h"
#include "accounts/authrepository.h"
#include "app/controls/status.h"
#include "app/controls/textcontroller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvane {

// What the four account controllers share: their services, the request status and the
// snackbar helpers. The status is `loading` exactly while a request of the controller runs, and a
// second press then sends nothing.
class AccountController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged)

public:
    explicit AccountController(AccountContext context, QObject *parent = nullptr);

    St status() const { return status_; }
    int statusValue() const { return int(status_); }
    virtual bool busy() const { return status_ == St::loading; }
    const AccountContext &context() const { return context_; }

signals:
    void statusChanged();
    // The page rebuilds what depends on the controller's fields.
    void changed();

protected:
    void setStatus(St status);
    void notify() { emit changed(); }
    // The message is a translation key (looked up when shown) or a fixed text.
    void showKey(const QString &title, const QString &messageKey);
    void showFixed(const QString &title, const QString &message);
    // Whether the database has users whose owner is someone else (false when it cannot tell:
    // `failed` is set then).
    bool ownedByAnother(const QString &email, bool &failed);
    AuthRepository *auth() { return auth_ ? &*auth_ : nullptr; }
    QString readOr(const QString &key, const QString &fallback) const;
    // Writes the keys in order. When one does not reach the disk, leaves no open session behind
    // ("is_logged_in" "false", no token in the box) and answers false.
    bool writeSessionKeys(const QList<std::pair<QString, QString>> &keys);
    void closeSession();
    // The token in the credential store; on failure the session is closed and false answered.
    bool storeSessionToken(const QString &token);

    AccountContext context_;

private:
    std::optional<AuthRepository> auth_;
    St status_ = St::none;
};

// The reply's "status" is exactly "success".
bool isSuccessReply(const QJsonObject &reply);

} // namespace tolvane
