#include "pos/posfeature.h"

#include "app/core/feature.h"
#include "pos/poscontroller.h"

namespace tolvane {

void registerSellingScreens(FeatureHost &host)
{
    host.addPage(QStringLiteral("/pos"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/PosPage.qml")));
    host.addController<PosController>();
}

} // namespace tolvane
