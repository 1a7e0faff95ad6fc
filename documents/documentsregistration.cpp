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
    host.addController<DocumentsController>();
}

} // namespace tolvane
