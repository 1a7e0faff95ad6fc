/*
 * Registers the account feature with the host in one call: service client, pages, access,
 * controllers and a section for the point of sale. Routes are plain strings repeated across these
 * entries, so a renamed route has to change in each place that names it. Signing in and recovering
 * a password are open to everyone, whereas the users page is tied to "roles".
 */
#include "accounts/accountsregistration.h"

#include "accounts/apiclient.h"
#include "accounts/locallogincontroller.h"
#include "accounts/logincontroller.h"
#include "accounts/passwordresetcontrollers.h"
#include "accounts/signupcontroller.h"
#include "accounts/userscontroller.h"
#include "app/core/feature.h"

namespace tolvane {

namespace {

QUrl page(const char *file)
{
    // page("LoginPage.qml") gives qrc:/Tolvane/Accounts/LoginPage.qml.
    return QUrl(QStringLiteral("qrc:/Tolvane/Accounts/") + QLatin1String(file));
}

} // namespace

void registerAccountsFeature(FeatureHost &host)
{
    // Ownership of the client passes to the host. AccountController looks for an ApiClient among
    // its services and has no auth() without one.
    host.provide<ApiClient>(std::make_unique<ApiClient>());

    host.addPage(QStringLiteral("/login"), page("LoginPage.qml"));
    // "/signin" leads to the sign-up page; the page for signing in is "/login".
    host.addPage(QStringLiteral("/signin"), page("SignUpPage.qml"));
    host.addPage(QStringLiteral("/forget"), page("ForgotPasswordPage.qml"));
    host.addPage(QStringLiteral("/resetPassword"), page("ResetPasswordPage.qml"));
    // Deliberately absent from the open routes below.
    host.addPage(QStringLiteral("/roleadd"), page("UsersPage.qml"));
    // Signing in and its way there need no permission.
    for (const char *route : {"/login", "/signin", "/forget", "/resetPassword"})
        host.addOpenRoute(QString::fromLatin1(route));
    host.addRouteFamily(QStringLiteral("/roleadd"), QStringLiteral("roles"));
    host.addDrawerTile({.place = drawerPlace::roles,
                        .permission = QStringLiteral("roles"),
                        .titleKey = QStringLiteral("Roles"),
                        .icon = glyph(0xe899),
                        .route = QStringLiteral("/roleadd")});

    host.addController<LoginController>();
    host.addController<SignUpController>();
    host.addController<ForgotPasswordController>();
    host.addController<ResetPasswordController>();
    host.addController<UsersController>();
    host.addController<LocalLoginController>();

    // The staff's login and logout, in the app bar of the point of sale.
    host.addSection(QStringLiteral("pos.appBar"), page("AccountMenu.qml"));
}

} // namespace tolvane
