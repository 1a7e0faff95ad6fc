#pragma once

#include "database/settingsreader.h"

#include <QString>

namespace tolvane {

// What the shell needs of the settings store: read and write one key. The registered
// StorageService is reached through this, so shell logic can be tried against a small store.
class SettingsAccess : public SettingsReader
{
public:
    // True when the value is stored. Never throws.
    virtual bool writeValue(const QString &key, const QString &value) = 0;
};

// SettingsAccess over the registered StorageService; nullptr when it is not registered.
SettingsAccess *registeredSettings();

} // namespace tolvane
