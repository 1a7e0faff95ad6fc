#pragma once

// Every feature of this build registered once in a host of its own: the drawer's tiles and the
// gate's route families are the features', and a test of them needs them all, whichever pages
// its own router shows.

#include "accounts/accountsregistration.h"
#include "app/core/feature.h"
#include "app/shell/startup.h"
#include "cashbook/cashbookregistration.h"
#include "catalogue/catalogueregistration.h"
#include "documents/documentsregistration.h"
#include "pos/posfeature.h"
#include "purchases/purchasesfeature.h"

namespace tolvane::test {

// The shell and the features, in the order main registers them.
inline void registerEveryFeature(FeatureHost &host)
{
    registerShellFeature(host);
    for (FeatureRegistration feature : {&registerDocumentsFeature, &registerPosFeature, &registerCatalogueFeature,
                                        &registerPurchasesFeature, &registerCashbookFeature, &registerAccountsFeature})
        feature(host);
}

inline void registerEveryFeature()
{
    Registry registry;
    Router router(registry);
    Services services;
    Sections sections;
    FeatureHost host(registry, router, services, sections);
    registerEveryFeature(host);
}

} // namespace tolvane::test
