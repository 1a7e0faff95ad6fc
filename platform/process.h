#pragma once

namespace tolvane {

// Makes the C library read the local time zone once for the whole run. Without TZ, glibc checks
// /etc/localtime again at every local-time conversion (a stat each time, about 3 µs), which
// dominates the reading of tables full of dates. With TZ naming the same file the zone is read
// once; a change of the system's zone is seen at the next start. Call it at the very start of
// main, before any other thread runs; it does nothing when TZ is already set or the platform
// keeps its zone elsewhere.
void pinLocalTimeZone();

} // namespace tolvane
