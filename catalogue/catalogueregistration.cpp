#include "catalogue/catalogueregistration.h"

#include "app/core/feature.h"
#include "catalogue/categorycontrollers.h"
#include "catalogue/movementscontroller.h"
#include "catalogue/productformcontrollers.h"
#include "catalogue/productscontroller.h"

namespace tolvane {

namespace {

QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Catalogue/") + QLatin1String(file));
}

} // namespace

void registerCatalogueFeature(FeatureHost &host)
{
    host.addPage(QStringLiteral("/itemviewtable"), page("ProductsTablePage.qml"));
    host.addPage(QStringLiteral("/itemview"), page("ProductsGridPage.qml"));
    host.addPage(QStringLiteral("/itemadd"), page("AddProductPage.qml"));
    host.addPage(QStringLiteral("/itemedit"), page("EditProductPage.qml"));
    host.addPage(QStringLiteral("/itemmovement"), page("ProductMovementsPage.qml"));

    host.addController<ProductsController>();
    host.addController<AddProductController>();
    host.addController<EditProductController>();
    host.addController<ProductMovementsController>();
    host.addController<AddCategoryController>();

}

} // namespace tolvane
