#include "tests/support/fakecredentialstore.h"

namespace tolvane {

void FakeCredentialStore::checkReachable() const
{
    if (m_unreachable)
        throw CredentialStoreError("No keychain service available");
}

std::optional<QString> FakeCredentialStore::read(const QString &entry)
{
    checkReachable();
    const auto it = m_entries.constFind(entry);
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void FakeCredentialStore::write(const QString &entry, const QString &value)
{
    checkReachable();
    m_entries.insert(entry, value);
    m_writes.append(entry);
}

void FakeCredentialStore::remove(const QString &entry)
{
    checkReachable();
    m_entries.remove(entry);
}

} // namespace tolvane
