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

// Makes the rows of `records` newest first: `make(record)` appends one row to `rows`. A table
// query gives the oldest first as a rule, so the records are walked from their end and need no
// sort; in any other order the finished rows are sorted.
template<typename Records, typename Rows, typename Make>
void makeNewestFirst(Records &records, Rows &rows, Make make)
{
    const bool ascending = std::adjacent_find(std::begin(records), std::end(records), [](const auto &a, const auto &b) {
                               return !(a.id < b.id);
                           }) == std::end(records);
    if (ascending) {
        for (auto it = std::rbegin(records); it != std::rend(records); ++it)
            make(*it);
    } else {
        for (auto &record : records)
            make(record);
        sortByIdDescending(rows);
    }
}

} // namespace tolvane
