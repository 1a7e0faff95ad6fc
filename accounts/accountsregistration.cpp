#include "accounts/accountsregistration.h"

#include "accounts/apiclient.h"
#include "accounts/logincontroller.h"
#include "accounts/passwordresetcontrollers.h"
#include "accounts/signupcontroller.h"
#include "app/core/feature.h"

namespace tolvane {

namespace {

QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Accounts/") + QLatin1String(file));
}

} // namespace

void registerAccountsFeature(FeatureHost &host)
{
    host.provide<ApiClient>(std::make_unique<ApiClient>());

    host.addPage(QStringLiteral("/login"), page("LoginPage.qml"));
    host.addPage(QStringLiteral("/signin"), page("SignUpPage.qml"));
    host.addPage(QStringLiteral("/forget"), page("ForgotPasswordPage.qml"));
    host.addPage(QStringLiteral("/resetPassword"), page("ResetPasswordPage.qml"));

    host.addController<LoginController>();
    host.addController<SignUpController>();
    host.addController<ForgotPasswordController>();
    host.addController<ResetPasswordController>();
}

} // namespace tolvane
