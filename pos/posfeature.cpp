/*
 * Hands one host to the selling screens first, then ticket printing.
 */
#include "pos/posfeature.h"

namespace tolvane {

void registerPosFeature(FeatureHost &host)
{
    registerSellingScreens(host);
    registerTicketPrinting(host);
}

} // namespace tolvane
