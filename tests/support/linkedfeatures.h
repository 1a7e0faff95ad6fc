#pragma once

// The shell and the features a page test links, registered in the order main registers them:
// the drawer's tiles and the gate's route families are theirs. Defined in a source generated
// for each test from its link list (tests/CMakeLists.txt, tolvane_add_test).

#include "app/core/feature.h"

namespace tolvane::test {

void registerLinkedFeatures(FeatureHost &host);

// In a host of its own, for the drawer and the gate only.
void registerLinkedFeatures();

} // namespace tolvane::test
