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

void prepareProcess();

} // namespace tolvane
