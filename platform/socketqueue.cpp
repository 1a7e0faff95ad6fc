#include "platform/socketqueue.h"

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace tolvane {

bool canCountUnacknowledgedBytes()
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

qint64 unacknowledgedBytes(qintptr descriptor)
{
#ifdef Q_OS_LINUX
    // For TCP the output queue holds every byte not yet acknowledged, sent or not.
    int queued = 0;
    if (descriptor < 0 || ::ioctl(int(descriptor), SIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
#else
    Q_UNUSED(descriptor);
    return -1;
#endif
}

} // namespace tolvane
