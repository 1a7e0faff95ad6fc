#include "platform/process.h"

#include <QFile>
#include <QtGlobal>

namespace tolvane {

void prepareProcess()
{
#ifdef Q_OS_LINUX
    // The zone read once for the run (see process.h).
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace tolvane
