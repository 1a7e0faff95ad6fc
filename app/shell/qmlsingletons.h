#pragma once

#include "app/core/qmlsingletons.h"
#include "app/shell/startup.h"

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// QML sees the registered start-up report (a foreign wrapper, so QML uses create()).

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
