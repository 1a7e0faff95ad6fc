/*
 * Keeps credentials in a map and runs the reachability check first in each read, write and remove,
 * so a failed call changes nothing.
 */
#include "tests/support/fakecredentialstore.h"

namespace tolvane {

void FakeCredentialStore::checkReachable() const
{
    if (unreachable_)
        throw CredentialStoreError("No keychain service available");
}

std::optional<QString> FakeCredentialStore::read(const QString &entry)
{
    checkReachable();
    const auto it = entries_.constFind(entry);
    if (it == entries_.cend())
        return std::nullopt;
    return *it;
}

void FakeCredentialStore::write(const QString &entry, const QString &value)
{
    checkReachable();
    entries_.insert(entry, value);
    // Overwriting an entry is recorded again: two writes to one name leave one entry and two
    // records.
    writes_.append(entry);
}

void FakeCredentialStore::remove(const QString &entry)
{
    checkReachable();
    entries_.remove(entry);
}

} // namespace tolvane
