/*
 * Enters the documents screen with the feature host: its page, route family, drawer tile and
 * controller.
 */
#include "documents/documentsregistration.h"

#include "app/core/feature.h"
#include "documents/documentscontroller.h"

namespace tolvane {

void registerDocumentsFeature(FeatureHost &host)
{
    // The page, the family and the tile below repeat the same route text, so a change to one must
    // reach all three.
    host.addPage(QStringLiteral("/documents"), QUrl(QStringLiteral("qrc:/Tolvane/Documents/DocumentsPage.qml")));
    host.addRouteFamily(QStringLiteral("/documents"), QStringLiteral("documents"));
    host.addDrawerTile({.place = drawerPlace::documents,
                        .permission = QStringLiteral("documents"),
                        .titleKey = QStringLiteral("documents"),
                        .icon = glyph(0xe873),
                        .route = QStringLiteral("/documents")});
    host.addController<DocumentsController>();
}

} // namespace tolvane
