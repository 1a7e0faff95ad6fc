#pragma once

namespace tolvane {

class FeatureHost;

// The catalogue: products with their stock, the product forms and movements, categories, and
// the product imports and export, with the two import rows of the settings screen.
void registerCatalogueFeature(FeatureHost &host);

} // namespace tolvane
