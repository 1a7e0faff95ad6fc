/*
 * Registers the screens for purchases, clients and providers with the host. Route families and
 * drawer tiles carry the permission keys, pages tie each route to a QML file, and controllers are
 * added by type. The pieces are linked only by route text, so a tile, a page and the code that
 * opens it must spell the route identically.
 */
#include "purchases/purchasesfeature.h"

#include "app/core/feature.h"
#include "purchases/addpurchasecontroller.h"
#include "purchases/contactscontroller.h"
#include "purchases/editpurchasecontroller.h"
#include "purchases/movementscontroller.h"
#include "purchases/purchaseinvoicescontroller.h"
#include "purchases/purchasescontroller.h"

namespace tolvane {

namespace {

// Takes the bare file name; the module's resource folder is added here. The name is read as
// Latin-1.
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Purchases/") + QLatin1String(file));
}

} // namespace

void registerPurchasesFeature(FeatureHost &host)
{
    // Each family text is the beginning of the routes registered below, such as "/pur" for
    // "/purview" and "/puradd". A new page whose route starts differently would not share that
    // beginning.
    host.addRouteFamily(QStringLiteral("/provider"), QStringLiteral("providers"));
    host.addRouteFamily(QStringLiteral("/pur"), QStringLiteral("purchases"));
    host.addRouteFamily(QStringLiteral("/client"), QStringLiteral("clients"));
    // The permission repeats the key of the matching route family, so change both together.
    // Designated initialisers must keep the order in which the tile's fields are declared.
    host.addDrawerTile({.place = drawerPlace::providers,
                        .permission = QStringLiteral("providers"),
                        .titleKey = QStringLiteral("Providers"),
                        .icon = glyph(0xe558),
                        .route = QStringLiteral("/providerview")});
    host.addDrawerTile({.place = drawerPlace::purchases,
                        .permission = QStringLiteral("purchases"),
                        .titleKey = QStringLiteral("Purchases"),
                        .icon = glyph(0xe8cc),
                        .route = QStringLiteral("/purview")});
    host.addDrawerTile({.place = drawerPlace::clients,
                        .permission = QStringLiteral("clients"),
                        .titleKey = QStringLiteral("Clients"),
                        .icon = glyph(0xe7fb),
                        .route = QStringLiteral("/clientview")});

    // PurchasesController opens "/puradd", "/puredit" and "/purinvoice" by these exact texts; a
    // renamed route must be changed there too.
    host.addPage(QStringLiteral("/purview"), page("PurchasesPage.qml"));
    host.addPage(QStringLiteral("/puradd"), page("AddPurchasePage.qml"));
    host.addPage(QStringLiteral("/puredit"), page("EditPurchasePage.qml"));
    host.addPage(QStringLiteral("/purinvoice"), page("PurchaseInvoicesPage.qml"));

    // No route is given with a controller here, so adding a screen takes both an addPage and an
    // addController call.
    host.addController<PurchasesController>();
    host.addController<AddPurchaseController>();
    host.addController<EditPurchaseController>();
    host.addController<PurchaseInvoicesController>();

    host.addPage(QStringLiteral("/clientview"), page("ClientsPage.qml"));
    host.addPage(QStringLiteral("/clientadd"), page("AddClientPage.qml"));
    host.addPage(QStringLiteral("/clientedit"), page("EditClientPage.qml"));
    host.addPage(QStringLiteral("/clientMovement"), page("ClientMovementsPage.qml"));
    host.addPage(QStringLiteral("/providerview"), page("ProvidersPage.qml"));
    host.addPage(QStringLiteral("/provideradd"), page("AddProviderPage.qml"));
    host.addPage(QStringLiteral("/provideredit"), page("EditProviderPage.qml"));
    // The capital M matters: PurchasesController::openProviderMovements opens exactly this text,
    // unlike the all-lowercase routes around it.
    host.addPage(QStringLiteral("/providerMovement"), page("ProviderMovementsPage.qml"));

    host.addController<ClientsController>();
    host.addController<AddClientController>();
    host.addController<EditClientController>();
    host.addController<ClientMovementsController>();
    host.addController<ProvidersController>();
    host.addController<AddProviderController>();
    host.addController<EditProviderController>();
    host.addController<ProviderMovementsController>();
}

} // namespace tolvane
