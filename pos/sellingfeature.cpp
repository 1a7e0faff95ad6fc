/*
 * Registers the point of sale and the sales screens with the host: their routes, drawer tiles,
 * pages and controllers. Each page is followed by the controller that serves it, so a new screen
 * needs both calls.
 */
#include "pos/posfeature.h"

#include "app/core/feature.h"
#include "pos/poscontroller.h"
#include "pos/saleeditcontroller.h"
#include "pos/saleinvoicescontroller.h"
#include "pos/salescontroller.h"

namespace tolvane {

void registerSellingScreens(FeatureHost &host)
{
    // The point of sale is the home everyone reaches.
    host.addOpenRoute(QStringLiteral("/pos"));
    // The routes /saleview, /saleedit and /saleinvoice all begin with this text, and the name
    // beside it is the one the Sales tile gives as its permission.
    host.addRouteFamily(QStringLiteral("/sale"), QStringLiteral("sales"));
    // Names no permission, in keeping with the open route. Designated fields must stay in their
    // declaration order.
    host.addDrawerTile({.place = drawerPlace::home,
                        .titleKey = QStringLiteral("Home"),
                        .icon = glyph(0xe88a),
                        .route = QStringLiteral("/pos")});
    host.addDrawerTile({.place = drawerPlace::sales,
                        .permission = QStringLiteral("sales"),
                        .titleKey = QStringLiteral("Sales"),
                        .icon = glyph(0xf05b),
                        .route = QStringLiteral("/saleview"),
                        .mirrored = true});
    host.addPage(QStringLiteral("/pos"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/PosPage.qml")));
    host.addController<PosController>();
    host.addPage(QStringLiteral("/saleview"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/SalesPage.qml")));
    host.addController<SalesController>();
    host.addPage(QStringLiteral("/saleedit"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/EditSalePage.qml")));
    host.addController<EditSaleController>();
    host.addPage(QStringLiteral("/saleinvoice"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/SaleInvoicesPage.qml")));
    host.addController<SaleInvoicesController>();
}

} // namespace tolvane
