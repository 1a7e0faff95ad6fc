#pragma once

namespace tolvane {

class FeatureHost;

// The documents folder screen and the PDF documents service (PdfDocuments) the printing
// screens call.
void registerDocumentsFeature(FeatureHost &host);

} // namespace tolvane
