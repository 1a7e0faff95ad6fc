#pragma once

#include <algorithm>
#include <compare>

namespace tolvane {

// Newest first: compares b's id with a's id, so the larger id comes first.
// Use as std::sort(v.begin(), v.end(), [](auto &a, auto &b) { return compareByIdDescending(a, b) < 0; })
// or through sortByIdDescending.
template<typename A, typename B>
constexpr auto compareByIdDescending(const A &a, const B &b)
{
    return b.id <=> a.id;
}

template<typename Range>
void sortByIdDescending(Range &records)
{
    std::stable_sort(std::begin(records), std::end(records),
                     [](const auto &a, const auto &b) { return compareByIdDescending(a, b) < 0; });
}

} // namespace tolvane
