/*
 * Keeps the type-erased side of the registry: entries_ finds an instance by type, order_ remembers
 * the sequence of registration, and the two must change together. Removal goes through takeType,
 * which unlinks the type from both before its instance can be released.
 */
#include "app/core/registry.h"

#include <algorithm>

namespace tolvane {

Registry::~Registry()
{
    clear();
}

void Registry::store(std::type_index type, Entry entry)
{
    // The templates check for the type before storing; a second store would list it twice in
    // order_.
    entries_.insert_or_assign(type, std::move(entry));
    order_.push_back(type);
}

std::shared_ptr<void> Registry::takeType(std::type_index type)
{
    auto it = entries_.find(type);
    if (it == entries_.end())
        return {};
    // Take the entry out first: a destructor that looks into the registry must not find it.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), type), order_.end());
    return std::move(entry.instance);
}

bool Registry::removeType(std::type_index type)
{
    if (!entries_.count(type))
        return false;
    takeType(type).reset();
    return true;
}

std::vector<std::type_index> Registry::typesOwnedBy(Owner owner) const
{
    std::vector<std::type_index> owned;
    // Owner 0 yields nothing, so releasing by owner cannot drop the process's services.
    if (owner == processOwner)
        return owned;
    for (const auto &[type, entry] : entries_) {
        if (entry.owner == owner)
            owned.push_back(type);
    }
    return owned;
}

int Registry::releaseOwnedBy(Owner owner)
{
    // Collected first, because erasing while walking entries_ would invalidate the iterator.
    const std::vector<std::type_index> owned = typesOwnedBy(owner);
    for (const auto &type : owned)
        removeType(type);
    return int(owned.size());
}

std::vector<std::shared_ptr<void>> Registry::takeOwnedBy(Owner owner)
{
    std::vector<std::shared_ptr<void>> taken;
    for (const auto &type : typesOwnedBy(owner)) {
        // An entry still waiting lazily is unregistered too, but has no instance to hand over.
        if (std::shared_ptr<void> instance = takeType(type))
            taken.push_back(std::move(instance));
    }
    return taken;
}

void Registry::clear()
{
    // Newest first, so later services go before the ones they were built on.
    while (!order_.empty())
        removeType(order_.back());
    entries_.clear();
}

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace tolvane
