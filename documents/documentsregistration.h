#pragma once

namespace tolvane {

class FeatureHost;

// The documents folder screen, where a written PDF document opens.
void registerDocumentsFeature(FeatureHost &host);

} // namespace tolvane
