#include "documents/documentsregistration.h"

#include "app/core/feature.h"
#include "documents/documentscontroller.h"
#include "documents/pdfdocuments.h"

#include <QDebug>

namespace tolvane {

void registerDocumentsFeature(FeatureHost &host)
{
    // Without its services the document service is left out; the printing screens that need
    // it then fail loudly when they are made.
    try {
        host.provide<PdfDocuments>(std::make_unique<PdfDocuments>(host.services()));
    } catch (const MissingServiceError &error) {
        qCritical().noquote() << "PdfDocuments not available:" << error.what();
    }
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
