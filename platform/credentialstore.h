#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tolvane {

// The operating system's secure credential store (Credential Manager on Windows, the Secret
// Service on Linux). Calls are synchronous for the caller; the real store waits for the
// platform's answer inside a local event loop.
class CredentialStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    // The entry's text, or nothing when the entry does not exist.
    // Throws CredentialStoreError when the store cannot be reached or refuses the request.
    virtual std::optional<QString> read(const QString &entry) = 0;
    // Throws CredentialStoreError on failure.
    virtual void write(const QString &entry, const QString &value) = 0;
    // Removing a missing entry is not an error. Throws CredentialStoreError on failure.
    virtual void remove(const QString &entry) = 0;
};

// The platform's store (QtKeychain; its plain-text fallback is off). `service` names the
// application's group of entries.
std::unique_ptr<CredentialStore> makeSystemCredentialStore(const QString &service = QStringLiteral("Tolvane"));

} // namespace tolvane
