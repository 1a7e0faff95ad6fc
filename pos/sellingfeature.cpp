#include "pos/posfeature.h"

#include "app/core/feature.h"

namespace tolvane {

void registerSellingScreens(FeatureHost &host)
{
    Q_UNUSED(host);
}

} // namespace tolvane
