#pragma once

#include "accounts/accountcontext.h"

namespace tolvane::test {

// A controller's context for tests that care about the database and the snackbars only: the
// navigation goes nowhere and the device answers with fixed values.
inline AccountContext withQuietDefaults(AccountContext c)
{
    if (!c.openOnEmptyStack)
        c.openOnEmptyStack = [](const QString &, const QVariantMap &) {};
    if (!c.push)
        c.push = [](const QString &) {};
    if (!c.routeArguments)
        c.routeArguments = [] { return QVariantMap(); };
    if (!c.deviceId)
        c.deviceId = [] { return QStringLiteral("SHOP-PC"); };
    if (!c.languageCode)
        c.languageCode = [] { return QStringLiteral("en"); };
    if (!c.appVersion)
        c.appVersion = [] { return QStringLiteral("1.0.0"); };
    if (!c.appBuild)
        c.appBuild = [] { return QStringLiteral("0"); };
    return c;
}

} // namespace tolvane::test
