#pragma once

namespace tolvane {

class FeatureHost;

// Provides the PDF documents service (PdfDocuments) the printing screens find in their
// services. Called by the shell's registration, before any feature's, so the service is there
// whichever features the build has.
void registerPdfDocuments(FeatureHost &host);

} // namespace tolvane
