/*
 * Adapts the registered StorageService to the SettingsAccess interface. The lookup asks the
 * registry first and puts an adapter there when it finds only the storage, so a later call gets
 * that adapter from the first lookup.
 */
#include "app/shell/settingsaccess.h"

#include "app/core/registry.h"

#include "app/storage/storageservice.h"

namespace tolvane {

namespace {

class StorageSettings final : public SettingsAccess
{
public:
    explicit StorageSettings(StorageService &storage) : storage_(storage) {}
    std::optional<QString> readValue(const QString &key) override { return storage_.readValue(key); }
    bool writeValue(const QString &key, const QString &value) override
    {
        return storage_.writeValue(key, value);
    }

private:
    // Held by reference, not owned: the storage must outlive this adapter.
    StorageService &storage_;
};

} // namespace

SettingsAccess *registeredSettings()
{
    // A test or an embedder may register a SettingsAccess of its own.
    if (SettingsAccess *own = registry().tryFind<SettingsAccess>())
        return own;
    if (StorageService *storage = registry().tryFind<StorageService>())
        return &registry().put<SettingsAccess>(std::make_unique<StorageSettings>(*storage));
    return nullptr;
}

} // namespace tolvane
