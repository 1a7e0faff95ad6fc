#pragma once

namespace tolvane {

// The settings of the process the application (and every measure of it) starts with. Call it at
// the very start of main, before any other thread runs.
//
// The local time zone is read once for the whole run. Without TZ, glibc checks /etc/localtime
// again at every local-time conversion (a stat each time, about 3 µs), which dominates the reading
// of tables full of dates. With TZ naming the same file the zone is read once; a change of the
// system's zone is seen at the next start. Nothing changes when TZ is already set or the platform
// keeps its zone elsewhere.
//
// The allocator keeps the memory a load frees for the next one: blocks up to 32 MB come from its
// heap and up to 64 MB freed at its top stay there (the values glibc itself moves to once it has
// freed a large block). Left as they start (128 KB), every reload of a long history and every
// large document maps fresh pages and waits for the kernel to clear them, a tenth of its time.
void prepareProcess();

} // namespace tolvane
