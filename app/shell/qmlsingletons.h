#pragma once

#include "app/core/notifier.h"
#include "app/shell/languagecontroller.h"
#include "app/shell/startup.h"
#include "app/shell/themecontroller.h"

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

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

struct NotifierSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::Notifier)
    QML_NAMED_ELEMENT(Notifier)
    QML_SINGLETON
public:
    static Notifier *create(QQmlEngine *, QJSEngine *);
};

struct StartupReportSingleton
{
    Q_GADGET
    QML_FOREIGN(tolvane::StartupReport)
    QML_NAMED_ELEMENT(StartupReport)
    QML_SINGLETON
public:
    static StartupReport *create(QQmlEngine *, QJSEngine *);
};

} // namespace tolvane
