/*
 * Registers the bundled fonts inside a static's initializer, which C++ runs once, and keeps the
 * list of failures for later callers.
 */
#include "app/core/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace tolvane {

QStringList loadBuiltInFonts()
{
    static const QStringList failed = [] {
        QStringList unloaded;
        QDirIterator files(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")});
        while (files.hasNext()) {
            const QString path = files.next();
            // addApplicationFont answers -1 on failure.
            if (QFontDatabase::addApplicationFont(path) < 0)
                unloaded.append(path);
        }
        return unloaded;
    }();
    return failed;
}

} // namespace tolvane
