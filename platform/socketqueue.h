#pragma once

#include <QtGlobal>

namespace tolvane {

// What a connected TCP socket has sent that its peer has not acknowledged yet: the bytes still
// on their way, or refused by a peer that stopped reading. Zero once the peer's system has taken
// every byte.

// Whether this system can tell; where it cannot, a sender knows only what it handed over.
bool canCountUnacknowledgedBytes();

// The count for the socket `descriptor`; -1 when it cannot be read (or the system cannot tell).
qint64 unacknowledgedBytes(qintptr descriptor);

} // namespace tolvane
