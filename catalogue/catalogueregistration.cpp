/*
 * Announces the catalogue to the application through the FeatureHost it is given: two drawer
 * tiles, nine pages with their routes, nine controller types and two rows for the settings screen.
 * Nothing is opened or built here; the function only hands over names, URLs and types. The page
 * routes begin with "/cat", "/item" or "/importdoc", the three families registered first.
 */
#include "catalogue/catalogueregistration.h"

#include "app/core/feature.h"
#include "catalogue/categorycontrollers.h"
#include "catalogue/movementscontroller.h"
#include "catalogue/productformcontrollers.h"
#include "catalogue/productimport.h"
#include "catalogue/productscontroller.h"
#include "catalogue/zipimport.h"

namespace tolvane {

namespace {

// Joins a QML file name to the catalogue's resource folder: "CategoriesPage.qml" becomes
// "qrc:/Tolvane/Catalogue/CategoriesPage.qml". Whether such a file exists is not checked here.
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Catalogue/") + QLatin1String(file));
}

} // namespace

void registerCatalogueFeature(FeatureHost &host)
{
    host.addRouteFamily(QStringLiteral("/cat"), QStringLiteral("categories"));
    host.addRouteFamily(QStringLiteral("/item"), QStringLiteral("products"));
    host.addRouteFamily(QStringLiteral("/importdoc"), QStringLiteral("products"));
    // The permission repeats the string given for the "/cat" family above, so the two have to
    // change together.
    host.addDrawerTile({.place = drawerPlace::categories,
                        .permission = QStringLiteral("categories"),
                        .titleKey = QStringLiteral("Categories"),
                        .icon = glyph(0xe574),
                        .route = QStringLiteral("/catview")});
    host.addDrawerTile({.place = drawerPlace::products,
                        .permission = QStringLiteral("products"),
                        .titleKey = QStringLiteral("Products"),
                        .icon = glyph(0xe1a1),
                        .route = QStringLiteral("/itemviewtable")});
    // Route strings are repeated as literals where screens are opened. The category controllers
    // use "/catview", "/catadd" and "/catedit", so renaming one here means renaming it there as
    // well.
    host.addPage(QStringLiteral("/itemviewtable"), page("ProductsTablePage.qml"));
    host.addPage(QStringLiteral("/itemview"), page("ProductsGridPage.qml"));
    host.addPage(QStringLiteral("/itemadd"), page("AddProductPage.qml"));
    host.addPage(QStringLiteral("/itemedit"), page("EditProductPage.qml"));
    host.addPage(QStringLiteral("/itemmovement"), page("ProductMovementsPage.qml"));
    host.addPage(QStringLiteral("/catview"), page("CategoriesPage.qml"));
    host.addPage(QStringLiteral("/catadd"), page("AddCategoryPage.qml"));
    host.addPage(QStringLiteral("/catedit"), page("EditCategoryPage.qml"));
    host.addPage(QStringLiteral("/importdoc"), page("ProductImportPage.qml"));

    host.addController<ProductsController>();
    host.addController<AddProductController>();
    host.addController<EditProductController>();
    host.addController<ProductMovementsController>();
    host.addController<CategoriesController>();
    host.addController<AddCategoryController>();
    host.addController<EditCategoryController>();
    host.addController<ProductImportController>();
    host.addController<ProductZipImportController>();

    // These two are registered under a section name instead of a route.
    host.addSection(QStringLiteral("settings.database.top"), page("ZipImportRow.qml"));
    host.addSection(QStringLiteral("settings.database.bottom"), page("CsvImportRow.qml"));
}

} // namespace tolvane
