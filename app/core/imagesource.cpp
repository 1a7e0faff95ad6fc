#include "app/core/imagesource.h"

#include <QDir>
#include <QUrl>

namespace tolvane::images {

QString displaySource(const QString &stored)
{
    // A relative path names no file we could open (it would be looked for beside the program).
    if (stored.isEmpty() || stored == noImage || stored.startsWith(QLatin1String("assets/")) || QDir::isRelativePath(stored))
        return QStringLiteral("qrc:/") + placeholder;
    return QUrl::fromLocalFile(stored).toString();
}

} // namespace tolvane::images
