/*
 * Adds SettingsController to the controller types known to the router; QML cannot create one.
 */
#include "app/settings/settingsregistration.h"

#include "app/core/router.h"
#include "app/settings/settingscontroller.h"

namespace tolvane {

void registerSettingsControllers(Router &router)
{
    router.addControllerType<SettingsController>();
}

} // namespace tolvane
