#pragma once

namespace tolvane {

class FeatureHost;

// Purchases from providers and the clients and providers screens.
void registerPurchasesFeature(FeatureHost &host);

} // namespace tolvane
