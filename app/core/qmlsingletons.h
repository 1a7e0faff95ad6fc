#pragma once

#include "app/core/feature.h"
#include "app/core/notifier.h"
#include "app/core/languagecontroller.h"
#include "app/core/themecontroller.h"

#include "app/core/registry.h"

#include <QJSEngine>
#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// The registered instance of T, owned by C++ whatever QML does with it.
template<class T>
T *registeredForQml()
{
    T &instance = registry().find<T>();
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

// QML sees the registered instances of these types. The classes can be built without
// arguments, which QML would prefer over create(): a foreign wrapper makes it use create().

struct LanguageControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::LanguageController)
    QML_NAMED_ELEMENT(LanguageController)
    QML_SINGLETON
public:
    static LanguageController *create(QQmlEngine *, QJSEngine *);
};

struct ThemeControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::ThemeController)
    QML_NAMED_ELEMENT(ThemeController)
    QML_SINGLETON
public:
    static ThemeController *create(QQmlEngine *, QJSEngine *);
};

struct SectionsSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::Sections)
    QML_NAMED_ELEMENT(Sections)
    QML_SINGLETON
public:
    static Sections *create(QQmlEngine *, QJSEngine *);
};

struct NotifierSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::Notifier)
    QML_NAMED_ELEMENT(Notifier)
    QML_SINGLETON
public:
    static Notifier *create(QQmlEngine *, QJSEngine *);
};

} // namespace tolvane
