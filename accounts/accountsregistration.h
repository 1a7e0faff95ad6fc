#pragma once

namespace tolvane {

class FeatureHost;

// The account pages (sign-in, sign-up, forgotten password, login), their controllers and the
// account service client.
void registerAccountsFeature(FeatureHost &host);

} // namespace tolvane
