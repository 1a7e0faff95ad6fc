#pragma once

#include "accounts/apiclient.h"

namespace tolvane {

// One operation per endpoint of the account service. Callers build the fields in the order the
// service expects; each operation posts them unchanged and hands back the ApiResult.
class AuthRepository
{
public:
    using Done = std::function<void(ApiResult)>;

    explicit AuthRepository(ApiClient &client) : client_(client) {}

    ApiClient &client() const { return client_; }

    void fetchSalesReps(Done done);                                    // sales_rep.php, empty form
    void requestVerificationCode(const FormFields &fields, Done done); // email, lang
    void checkVerificationCode(const FormFields &fields, Done done);   // email, lang, code
    void login(const FormFields &fields, Done done);                   // email, password, device_id
    void resetPassword(const FormFields &fields, Done done);           // user_id, password
    void signUp(const FormFields &fields, Done done);                  // name … lang (signin.php)

    static inline const QString salesRepsFile = QStringLiteral("sales_rep.php");
    static inline const QString requestCodeFile = QStringLiteral("get_verification_code.php");
    static inline const QString checkCodeFile = QStringLiteral("check_verification_code.php");
    static inline const QString loginFile = QStringLiteral("login.php");
    static inline const QString resetPasswordFile = QStringLiteral("reset_password.php");
    static inline const QString signUpFile = QStringLiteral("signin.php");

private:
    void post(const QString &file, const FormFields &fields, Done done);

    ApiClient &client_;
};

// The text form of a reply value: strings as they are, whole numbers without a decimal point,
// other values as compact JSON. Empty for a missing value.
QString replyValueText(const QJsonValue &value);

} // namespace tolvane
