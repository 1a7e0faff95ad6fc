#include "documents/documentsregistration.h"

#include "app/core/feature.h"
#include "documents/documentscontroller.h"

namespace tolvane {

void registerDocumentsFeature(FeatureHost &host)
{
    host.addPage(QStringLiteral("/documents"), QUrl(QStringLiteral("qrc:/Tolvane/Documents/DocumentsPage.qml")));
    host.addController<DocumentsController>();
}

} // namespace tolvane
