#pragma once

#include <cstddef>

namespace tolvane {

// The size of a large page where the system has them (2 MB on x86-64 Linux).
inline constexpr std::size_t largePageSize = std::size_t(2) << 20;

// Asks the system to back the large pages wholly inside `room` with large pages where it can:
// touching a hundred megabytes a small page at a time costs about a hundred milliseconds of
// page faults on a virtual machine, and looking up a few megabytes at random a miss of the
// address cache at nearly every look-up. Advice only; nothing for room under two large pages
// or where the system has no such advice.
void adviseLargePages(void *room, std::size_t bytes);

} // namespace tolvane
