#include "app/core/registry.h"

#include <algorithm>

namespace tolvane {

Registry::~Registry()
{
    clear();
}

void Registry::store(std::type_index type, Entry entry)
{
    entries_.insert_or_assign(type, std::move(entry));
    order_.push_back(type);
}

bool Registry::removeType(std::type_index type)
{
    auto it = entries_.find(type);
    if (it == entries_.end())
        return false;
    // Take the entry out first: a destructor that looks into the registry must not find it.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), type), order_.end());
    entry.instance.reset();
    return true;
}

int Registry::releaseOwnedBy(Owner owner)
{
    if (owner == processOwner)
        return 0;
    std::vector<std::type_index> owned;
    for (const auto &[type, entry] : entries_) {
        if (entry.owner == owner)
            owned.push_back(type);
    }
    for (const auto &type : owned)
        removeType(type);
    return int(owned.size());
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
