#include "accounts/accountsregistration.h"

#include "accounts/logincontroller.h"
#include "accounts/passwordresetcontrollers.h"
#include "accounts/signupcontroller.h"
#include "app/core/router.h"

namespace tolvane {

void registerAccountControllers(Router &router)
{
    router.addControllerType<LoginController>();
    router.addControllerType<SignUpController>();
    router.addControllerType<ForgotPasswordController>();
    router.addControllerType<ResetPasswordController>();
}

} // namespace tolvane
