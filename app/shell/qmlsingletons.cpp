/*
 * Backs QML's StartupReport singleton with the registered object instead of constructing another.
 */
#include "app/shell/qmlsingletons.h"

#include "app/core/registry.h"

#include <QJSEngine>

namespace tolvane {


StartupReport *StartupReportSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<StartupReport>();
}

} // namespace tolvane
