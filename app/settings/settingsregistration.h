#pragma once

namespace tolvane {

class Router;

// Makes the settings screen's controller known to the router.
void registerSettingsControllers(Router &router);

} // namespace tolvane
