#include "app/shell/qmlsingletons.h"

#include "app/core/registry.h"

#include <QJSEngine>

namespace tolvane {

namespace {

template<class T>
T *registered()
{
    T &instance = registry().find<T>();
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

} // namespace

LanguageController *LanguageControllerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registered<LanguageController>();
}

ThemeController *ThemeControllerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registered<ThemeController>();
}

Notifier *NotifierSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registered<Notifier>();
}

StartupReport *StartupReportSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registered<StartupReport>();
}

} // namespace tolvane
