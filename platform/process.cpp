#include "platform/process.h"

#include <QFile>
#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tolvane {

void prepareProcess()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace tolvane
