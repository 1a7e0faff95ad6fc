#include "pdf/pdfregistration.h"

#include "app/core/feature.h"
#include "pdf/pdfdocuments.h"

#include <QDebug>

namespace tolvane {

void registerPdfDocuments(FeatureHost &host)
{
    if (host.services().has<PdfDocuments>())
        return;   // one given already (a test's recording one)
    // Without its services the document service is left out; the printing screens that need
    // it then show their PDF actions disabled.
    try {
        host.provide<PdfDocuments>(std::make_unique<PdfDocuments>(host.services()));
    } catch (const MissingServiceError &error) {
        qCritical().noquote() << "PdfDocuments not available:" << error.what();
    }
}

} // namespace tolvane
