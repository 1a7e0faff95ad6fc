#include "purchases/purchasesfeature.h"

#include "app/core/feature.h"
#include "purchases/addpurchasecontroller.h"
#include "purchases/editpurchasecontroller.h"
#include "purchases/purchaseinvoicescontroller.h"
#include "purchases/purchasescontroller.h"

namespace tolvane {

namespace {

QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Purchases/") + QLatin1String(file));
}

} // namespace

void registerPurchasesFeature(FeatureHost &host)
{
    host.addPage(QStringLiteral("/purview"), page("PurchasesPage.qml"));
    host.addPage(QStringLiteral("/puradd"), page("AddPurchasePage.qml"));
    host.addPage(QStringLiteral("/puredit"), page("EditPurchasePage.qml"));
    host.addPage(QStringLiteral("/purinvoice"), page("PurchaseInvoicesPage.qml"));

    host.addController<PurchasesController>();
    host.addController<AddPurchaseController>();
    host.addController<EditPurchaseController>();
    host.addController<PurchaseInvoicesController>();
}

} // namespace tolvane
