#pragma once

namespace tolvane {

class FeatureHost;

// The cash book: incomes, expenses, their editing and the cash box, with their controllers.
void registerCashbookFeature(FeatureHost &host);

} // namespace tolvane
