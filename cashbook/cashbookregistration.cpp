/*
 * Ties the cash book's routes to their pages, controllers and drawer tile in one call on the host.
 * Every route family and the tile name the same permission, "cashier".
 */
#include "cashbook/cashbookregistration.h"

#include "app/core/feature.h"
#include "cashbook/cashboxcontroller.h"
#include "cashbook/cashentriescontroller.h"
#include "cashbook/cashentryeditcontroller.h"

namespace tolvane {

namespace {

// `file` is appended as it stands, so it must be the bare name of a QML file under this resource
// folder.
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Cashbook/") + QLatin1String(file));
}

} // namespace

void registerCashbookFeature(FeatureHost &host)
{
    host.addRouteFamily(QStringLiteral("/cash"), QStringLiteral("cashier"));
    host.addRouteFamily(QStringLiteral("/incomeedit"), QStringLiteral("cashier"));
    host.addRouteFamily(QStringLiteral("/outcomeedit"), QStringLiteral("cashier"));
    // The tile's route must stay equal to the one CashBoxPage.qml is registered under below.
    host.addDrawerTile({.place = drawerPlace::cashier,
                        .permission = QStringLiteral("cashier"),
                        .titleKey = QStringLiteral("Cashier"),
                        .icon = glyph(0xf17e),
                        .route = QStringLiteral("/cashview")});
    // CashBoxController opens this route and "/cashspent" by the same literal strings, so renaming
    // either one means changing both places.
    host.addPage(QStringLiteral("/cashadd"), page("IncomesPage.qml"));
    host.addPage(QStringLiteral("/cashspent"), page("ExpensesPage.qml"));
    host.addPage(QStringLiteral("/cashview"), page("CashBoxPage.qml"));
    host.addPage(QStringLiteral("/incomeedit"), page("EditIncomePage.qml"));
    host.addPage(QStringLiteral("/outcomeedit"), page("EditOutcomePage.qml"));

    host.addController<IncomesController>();
    host.addController<ExpensesController>();
    host.addController<EditIncomeController>();
    host.addController<EditOutcomeController>();
    host.addController<CashBoxController>();
}

} // namespace tolvane
