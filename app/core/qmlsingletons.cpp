/*
 * Hands the QML engine the instances the registry holds instead of letting it build its own, so a
 * type must be registered before QML first uses it or the look-up throws RegistryError.
 */
#include "app/core/qmlsingletons.h"

#include "app/core/registry.h"

#include <QJSEngine>

namespace tolvane {


LanguageController *LanguageControllerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<LanguageController>();
}

ThemeController *ThemeControllerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<ThemeController>();
}

Sections *SectionsSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<Sections>();
}

Notifier *NotifierSingleton::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<Notifier>();
}

} // namespace tolvane
