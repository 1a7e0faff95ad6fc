#include "platform/localzone.h"

#include <QFile>
#include <QtGlobal>

namespace tolvane {

void pinLocalTimeZone()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace tolvane
