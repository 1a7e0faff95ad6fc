#pragma once

namespace tolvane {

class Router;

// Makes the account pages' controllers known to the router: LoginController,
// SignUpController, ForgotPasswordController, ResetPasswordController.
void registerAccountControllers(Router &router);

} // namespace tolvane
