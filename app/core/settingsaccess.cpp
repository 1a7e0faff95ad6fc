/*
 * Asks the registry anew on each call, so a Settings registered later wins from then on.
 */
#include "app/core/settingsaccess.h"

#include "app/core/registry.h"
#include "app/core/storageservice.h"

namespace tolvane {

Settings *registeredSettings()
{
    if (Settings *own = registry().tryFind<Settings>())
        return own;
    return registry().tryFind<StorageService>();
}

} // namespace tolvane
