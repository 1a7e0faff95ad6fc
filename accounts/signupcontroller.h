#pragma once

#include "accounts/accountcontroller.h"

#include <QVariantList>

namespace tolvane {

// A new shop owner registers with the account service ("/signin"); on success the device is
// registered and signed in and its first-run rows hold the new owner.
class SignUpController : public tolvane::AccountController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *nameField READ nameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *emailField READ emailField CONSTANT)
    Q_PROPERTY(tolvane::TextController *passwordField READ passwordField CONSTANT)
    Q_PROPERTY(tolvane::TextController *confirmPasswordField READ confirmPasswordField CONSTANT)
    Q_PROPERTY(tolvane::TextController *companyField READ companyField CONSTANT)
    Q_PROPERTY(tolvane::TextController *phoneField READ phoneField CONSTANT)
    // Each {"id": text form of the service's id, "name": text}.
    Q_PROPERTY(QVariantList salesReps READ salesReps NOTIFY changed)
    Q_PROPERTY(QString selectedRepId READ selectedRepId WRITE setSelectedRepId NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(bool showPassword READ showPassword NOTIFY changed)
    Q_PROPERTY(bool privacyAccepted READ privacyAccepted WRITE setPrivacyAccepted NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)

public:
    explicit SignUpController(const Services &services, QObject *parent = nullptr);

    // Device id, the representatives (loading), the version, the language.
    void onInit();

    TextController *nameField() { return &name_; }
    TextController *emailField() { return &email_; }
    TextController *passwordField() { return &password_; }
    TextController *confirmPasswordField() { return &confirm_; }
    TextController *companyField() { return &company_; }
    TextController *phoneField() { return &phone_; }
    QVariantList salesReps() const { return salesReps_; }
    QString selectedRepId() const { return selectedRepId_; }
    void setSelectedRepId(const QString &id);
    QString appVersion() const { return appVersion_; }
    bool showPassword() const { return showPassword_; }
    bool privacyAccepted() const { return privacyAccepted_; }
    void setPrivacyAccepted(bool accepted);
    QString languageCode() const { return languageCode_; }
    QString deviceId() const { return deviceId_; }
    bool busy() const override { return submitting_; }

    // Field messages, empty when valid.
    Q_INVOKABLE QString fieldError(const QString &field, const QString &value) const;
    // Whether every field passes.
    bool formValid() const;

    void loadSalesReps();
    void loadAppVersion();
    Q_INVOKABLE void toggleShowPassword();
    Q_INVOKABLE void submitSignUp();
    Q_INVOKABLE void openLogin();

    // The privacy text in the controller's language; ends in privacyLoaded or privacyFailed.
    Q_INVOKABLE void loadPrivacyPolicy();
    QString privacyAddress() const;

    static St statusFromResponse(const ApiResult &result);

signals:
    void privacyLoaded(const QString &text);
    void privacyFailed(const QString &address);

private:
    UserPermissions &permissions_;
    void handleReply(const ApiResult &result, const QString &name, const QString &email,
                     const QString &password);
    void sendSignUp(Owner owner, const QString &name, const QString &email, const QString &password);
    // The owner's rows stored: the session's keys.
    void openSession(const QJsonObject &reply, const QString &name, const QString &email, const QString &hash);
    void finishSignUp(const QJsonObject &reply, const QString &name, const QString &email,
                      const QString &password);

    TextController name_;
    TextController email_;
    TextController password_;
    TextController confirm_;
    TextController company_;
    TextController phone_;
    QVariantList salesReps_;
    QString selectedRepId_;
    QString languageCode_ = QStringLiteral("en");
    QString deviceId_;
    QString appVersion_;
    bool showPassword_ = false;
    bool privacyAccepted_ = false;
    bool loadingReps_ = false;
    bool submitting_ = false;
};

} // namespace tolvane
