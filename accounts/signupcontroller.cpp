/*
 * Registers a new owner with the service and prepares the device for them. onInit gathers the
 * device id, version, language and sales representatives that the form needs. submitSignUp then
 * starts a chain: form check, owner check, post, reply, owner rows, session keys, point of sale.
 * submitting_ blocks a second submit until the reply has been taken, and writing() does so while
 * the rows are stored. The status is shared with the loading of the representatives, which has its
 * own flag, loadingReps_.
 */
#include "accounts/signupcontroller.h"

#include "app/core/services.h"
#include "app/core/userpermissions.h"

#include "accounts/passwordhash.h"
#include "app/controls/validation.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/firstrun.h"
#include "database/settings.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>

namespace tolvane {

SignUpController::SignUpController(const Services &services, QObject *parent)
    : AccountController(services, parent)
    , permissions_(services.need<UserPermissions>())
{
}

void SignUpController::onInit()
{
    // The computer's name is asked for here but stored only by the start page.
    deviceId_ = settings_.readValue(keys::deviceId).value_or(deviceName());
    // The list arrives later in its own callback. The request is an empty form, so it need not
    // wait for the language set below.
    loadSalesReps();
    loadAppVersion();
    languageCode_ = currentLanguage();
    notify();
}

void SignUpController::setSelectedRepId(const QString &id)
{
    // Writing the same id again causes no notification, so a control that writes back the value it
    // has just read starts no loop.
    if (selectedRepId_ == id)
        return;
    selectedRepId_ = id;
    notify();
}

void SignUpController::setPrivacyAccepted(bool accepted)
{
    if (privacyAccepted_ == accepted)
        return;
    privacyAccepted_ = accepted;
    notify();
}

void SignUpController::toggleShowPassword()
{
    showPassword_ = !showPassword_;
    notify();
}

void SignUpController::openLogin()
{
    router_.open(QStringLiteral("/login"));
}

// The page's field messages and formValid both come from here, so what is shown and what blocks
// the submit cannot drift apart. An empty result means valid.
QString SignUpController::fieldError(const QString &field, const QString &value) const
{
    if (field == QLatin1String("name"))
        return validateInput(value, 1, 50, QStringLiteral("name"));
    // The company goes by the "name" rule, with 100 in place of 50.
    if (field == QLatin1String("company"))
        return validateInput(value, 1, 100, QStringLiteral("name"));
    if (field == QLatin1String("phone"))
        return validateInput(value, 10, 15, QStringLiteral("phone"));
    if (field == QLatin1String("email"))
        return validateInput(value, 5, 100, QStringLiteral("email"));
    if (field == QLatin1String("password"))
        return validateInput(value, 5, 30, QStringLiteral("password"));
    // Compared with the current password field, so the answer for an unchanged confirmation can
    // change when the password is edited.
    if (field == QLatin1String("confirm_password"))
        return value == password_.text() ? QString() : translated(QStringLiteral("Passwords do not match"));
    if (field == QLatin1String("sales_rep"))
        return value.isEmpty() ? QStringLiteral("Please select a sales representative") : QString();
    // An unknown field name counts as valid: a misspelt name in formValid would silently switch
    // off its check.
    return {};
}

bool SignUpController::formValid() const
{
    // The names must match those in fieldError, and a new field needs an entry in both places. As
    // long as no representative is selected, selectedRepId_ is empty and the form stays invalid.
    const std::pair<const char *, QString> fields[] = {
        {"name", name_.text()},         {"company", company_.text()},
        {"phone", phone_.text()},       {"email", email_.text()},
        {"password", password_.text()}, {"confirm_password", confirm_.text()},
        {"sales_rep", selectedRepId_},
    };
    for (const auto &[field, value] : fields) {
        if (!fieldError(QLatin1String(field), value).isEmpty())
            return false;
    }
    return true;
}

void SignUpController::loadAppVersion()
{
    appVersion_ = applicationVersion();
    settings_.writeValue(keys::appVersion, appVersion_);
    settings_.writeValue(keys::appBuild, applicationBuild());
    notify();
}

void SignUpController::loadSalesReps()
{
    // A running fetch is not started twice. Without a service client the list stays as it is, with
    // no message.
    if (loadingReps_ || !auth())
        return;
    loadingReps_ = true;
    setStatus(St::loading);
    notify();
    QPointer<SignUpController> self(this);
    auth()->fetchSalesReps([self](ApiResult result) {
        if (!self)
            return;
        self->loadingReps_ = false;
        const QJsonObject reply = result.reply();
        if (result.isReply() && isSuccessReply(reply)) {
            const QJsonValue data = reply.value(QStringLiteral("data"));
            QVariantList reps;
            // The rows are collected in a local list and taken over only if all of them are
            // objects. One bad item leaves the previous list and choice untouched. If data is no
            // array, toArray() is empty, the loop does not run and the flag is already false.
            bool wellFormed = data.isArray();
            for (const QJsonValue &item : data.toArray()) {
                if (!item.isObject()) {
                    wellFormed = false;
                    break;
                }
                const QJsonObject rep = item.toObject();
                // Ids are kept as text, so 3 in the reply becomes "3", the form in which
                // selectedRepId_ is compared and sent.
                reps.append(QVariantMap{
                    {QStringLiteral("id"), replyValueText(rep.value(QStringLiteral("id")))},
                    {QStringLiteral("name"), replyValueText(rep.value(QStringLiteral("name")))},
                });
            }
            if (wellFormed) {
                self->salesReps_ = reps;
                // The first representative becomes the selection. An empty array is still a
                // well-formed reply: it empties the list but leaves the selection alone.
                if (!reps.isEmpty())
                    self->selectedRepId_ = reps.first().toMap().value(QStringLiteral("id")).toString();
            } else {
                self->showFixed(QStringLiteral("Error"),
                                QStringLiteral("An error occurred while fetching sales representatives."));
            }
        } else {
            self->showFixed(QStringLiteral("Error"), QStringLiteral("Failed to fetch sales representatives"));
        }
        // The outcome of the fetch shows in the list or a message, not in the status, which goes
        // back to none either way.
        self->setStatus(St::none);
        self->notify();
    });
}

QString SignUpController::privacyAddress() const
{
    return api_ ? api_->privacyUrl(languageCode_).toString() : QString();
}

void SignUpController::loadPrivacyPolicy()
{
    // The page gets its answer even without a client: privacyFailed with an empty address. While
    // the controller lives, a load ends in either privacyLoaded or privacyFailed.
    if (!api_) {
        emit privacyFailed(privacyAddress());
        return;
    }
    QPointer<SignUpController> self(this);
    api_->getText(api_->privacyUrl(languageCode_), [self](TextResult text) {
        if (!self)
            return;
        if (text) {
            emit self->privacyLoaded(*text);
            return;
        }
        const QString address = self->privacyAddress();
        self->showFixed(QStringLiteral("warning"), address);
        qDebug().noquote() << "No se pudo cargar la política";
        emit self->privacyFailed(address);
    });
}

St SignUpController::statusFromResponse(const ApiResult &result)
{
    // Without a reply the kind of failure is passed on, so that handleReply can tell
    // serverException from the rest.
    if (!result.isReply())
        return result.failure();
    const QJsonValue status = result.reply().value(QStringLiteral("status"));
    // QJsonValue compares type and content, so only the exact text "success" matches; true,
    // "Success" or a missing status ends as failure.
    if (status == QJsonValue(QStringLiteral("success")))
        return St::success;
    if (status == QJsonValue(QStringLiteral("already_registered")))
        return St::alreadyRegistered;
    return St::failure;
}

void SignUpController::submitSignUp()
{
    // Also while the owner's rows of a success are stored.
    if (submitting_ || writing() || !formValid())
        return;
    // Set before the owner check, whose answer comes through a callback; a second press in between
    // is stopped by the test above.
    submitting_ = true;
    setStatus(St::loading);
    notify();

    // Taken once and handed down the whole chain, so the owner row and the session hold the same
    // name, e-mail and password that were sent, even if the fields are edited meanwhile.
    const QString name = name_.text();
    const QString email = email_.text();
    const QString password = password_.text();
    checkOwner(email, [this, name, email, password](Owner owner) { sendSignUp(owner, name, email, password); });
}

void SignUpController::sendSignUp(Owner owner, const QString &name, const QString &email, const QString &password)
{
    // This path does not pass through handleReply, so it has to clear submitting_ itself.
    if (owner == Owner::another) {
        showKey(QStringLiteral("Error"), QStringLiteral("Already registered with another account"));
        submitting_ = false;
        setStatus(St::none);
        notify();
        return;
    }
    if (owner == Owner::unreadable || !auth()) {
        // The bare status takes the place of a result without a reply, so this case shares the
        // clean-up and the message of handleReply's default branch.
        handleReply(St::failure, name, email, password);
        return;
    }
    // Phone, company and representative are read only now, after the owner check. The device id
    // goes under "deviceId" here, whereas the login sends it as "device_id".
    const FormFields fields{
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
        {QStringLiteral("phone"), phone_.text()},
        {QStringLiteral("company"), company_.text()},
        {QStringLiteral("sales_rep"), selectedRepId_},
        {QStringLiteral("deviceId"), deviceId_},
        {QStringLiteral("lang"), languageCode_},
    };
    QPointer<SignUpController> self(this);
    auth()->signUp(fields, [self, name, email, password](ApiResult result) {
        if (self)
            self->handleReply(result, name, email, password);
    });
}

void SignUpController::handleReply(const ApiResult &result, const QString &name, const QString &email,
                                   const QString &password)
{
    // The reply is in, so this flag's work is done; from finishSignUp on, writing() keeps a second
    // submit out.
    submitting_ = false;
    const St outcome = statusFromResponse(result);
    // A success shows once the owner's rows and the session are stored.
    if (outcome != St::success)
        setStatus(outcome);
    switch (outcome) {
    // The status is still loading here; finishSignUp or one of its callbacks replaces it.
    case St::success:
        finishSignUp(result.reply(), name, email, password);
        break;
    // The account exists, so the user is sent on to the login page instead of being left on the
    // form.
    case St::alreadyRegistered:
        showKey(QStringLiteral("Info"), QStringLiteral("User already registered. Proceed with Login"));
        router_.clearAndOpen(QStringLiteral("/login"), {});
        break;
    case St::serverException:
        showKey(QStringLiteral("Server Error"),
                QStringLiteral("There was a problem connecting to the server. Please try again later"));
        break;
    default:
        showKey(QStringLiteral("Server Error"), QStringLiteral("Unexpected error occurred"));
        break;
    }
    // Also announces the status that finishSignUp sets when the reply has no usable token.
    notify();
}

void SignUpController::finishSignUp(const QJsonObject &reply, const QString &name, const QString &email,
                                    const QString &password)
{
    const QJsonValue token = reply.value(QStringLiteral("jwt"));
    // Does not notify, because handleReply does so as soon as this method returns. The callbacks
    // further down run later and have to notify themselves.
    auto failed = [this] {
        setStatus(St::failure);
        showKey(QStringLiteral("Server Error"), QStringLiteral("Unexpected error occurred"));
    };
    // A success without a token opens no session.
    if (!token.isString()) {
        failed();
        return;
    }
    // One digest serves both the owner row and the session's password key, so the two agree.
    const QString hash = hashPassword(password);
    // The owner row comes first, so that "Registration successful" is never followed by a
    // device without its owner.
    startWrite<Notice>(
        [email, name, hash](AppDatabase &db) { return populateDefaultData(db, email, name, hash); },
        [this, reply, name, email, hash](Notice &rows) {
            // Told whether the rows were stored or not; on failure it is the only message, and no
            // session is opened.
            notifier_.tell(rows);
            if (!rows.ok) {
                setStatus(St::failure);
                notify();
                return;
            }
            openSession(reply, name, email, hash);
        },
        [this](const std::exception &error) {
            // The details go to the log only, and the user sees the general text. No session has
            // been opened at this point.
            qWarning().noquote() << "Error storing the owner:" << error.what();
            setStatus(St::failure);
            showKey(QStringLiteral("Server Error"), QStringLiteral("Unexpected error occurred"));
            notify();
        });
}

void SignUpController::openSession(const QJsonObject &reply, const QString &name, const QString &email,
                                   const QString &hash)
{
    // finishSignUp has already made sure that this is a string, so it is not tested again.
    const QJsonValue token = reply.value(QStringLiteral("jwt"));
    auto failed = [this] {
        setStatus(St::failure);
        showKey(QStringLiteral("Server Error"), QStringLiteral("Unexpected error occurred"));
        notify();
    };
    // Unlike the login, this also writes the status key, which a local login later replaces with
    // its own user's status.
    const bool stored = writeSessionKeys({
        {keys::name, name},
        {keys::email, email},
        {keys::password, hash},
        {keys::userId, replyValueText(reply.value(QStringLiteral("user_id")))},
        {keys::roleId, QStringLiteral("1")},
        {keys::status, QStringLiteral("2")},
        {keys::jwt, token.toString()},
        {keys::isLoggedIn, QStringLiteral("true")},
        {keys::isRegistered, QStringLiteral("true")},
    });
    // The token stays in the box only: the credential store, where the start looks for an open
    // session, gets it at the next sign-in, so the next start asks for the login.
    if (!stored) {
        failed();
        return;
    }
    // Reads both flags back from the settings instead of repeating the values above, so the log
    // shows what was really stored; "null" stands for a missing key.
    qDebug().noquote() << "Check is_registered after writing: " + readOr(keys::isRegistered, QStringLiteral("null"));
    qDebug().noquote() << "Check is_logged_in after writing: " + readOr(keys::isLoggedIn, QStringLiteral("null"));
    setStatus(St::success);
    notify();
    showKey(QStringLiteral("Success"), QStringLiteral("Registration successful"));
    openOncePermissionsRead(permissions_, QStringLiteral("/pos"));
}

} // namespace tolvane
