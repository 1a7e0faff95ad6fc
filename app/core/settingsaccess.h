#pragma once

#include "database/settings.h"

namespace tolvane {


// The registered settings: a Settings of a test's own, else the StorageService; nullptr when
// neither is registered.
Settings *registeredSettings();

} // namespace tolvane
