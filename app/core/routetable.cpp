#include "app/core/routetable.h"

namespace tolvane {

namespace {

QList<RouteEntry> buildTable()
{
    // The pages come from the features that build them (Router::setPage).
    return {
        {"/", "StartPage", {}},
        {"/login", "LoginPage", {}},
        {"/signin", "SignUpPage", {}},
        {"/forget", "ForgotPasswordPage", {}},
        {"/resetPassword", "ResetPasswordPage", {"email", "userId"}},
        {"/settings", "SettingsPage", {}},
        {"/printer", "SettingsPage", {}},
        {"/roleadd", "UsersPage", {"user"}},
        {"/pos", "PosPage", {}},
        {"/documents", "DocumentsPage", {"folder"}},
        {"/importdoc", "ProductImportPage", {}},
        {"/catadd", "AddCategoryPage", {}},
        {"/catview", "CategoriesPage", {}},
        {"/catedit", "EditCategoryPage", {"category"}},
        {"/itemedit", "EditProductPage", {"product"}},
        {"/itemadd", "AddProductPage", {}},
        {"/itemview", "ProductsGridPage", {}},
        {"/itemviewtable", "ProductsTablePage", {}},
        // One of the three, looked at in this order.
        {"/itemmovement", "ProductMovementsPage", {"product", "purchase", "sale"}},
        {"/purview", "PurchasesPage", {}},
        {"/puradd", "AddPurchasePage", {}},
        {"/puredit", "EditPurchasePage", {"purchase"}},
        {"/purinvoice", "PurchaseInvoicesPage", {}},
        {"/providerview", "ProvidersPage", {}},
        {"/provideradd", "AddProviderPage", {}},
        {"/provideredit", "EditProviderPage", {"provider"}},
        // "provider" wins over the purchase's provider.
        {"/providerMovement", "ProviderMovementsPage", {"purchase", "provider"}},
        {"/clientadd", "AddClientPage", {}},
        {"/clientedit", "EditClientPage", {"client"}},
        {"/clientview", "ClientsPage", {}},
        // "client" wins over the sale's client.
        {"/clientMovement", "ClientMovementsPage", {"sale", "client"}},
        {"/cashadd", "IncomesPage", {}},
        {"/cashspent", "ExpensesPage", {}},
        {"/cashview", "CashBoxPage", {}},
        {"/incomeedit", "EditIncomePage", {"income"}},
        {"/outcomeedit", "EditOutcomePage", {"outcome"}},
        {"/saleview", "SalesPage", {}},
        {"/saleedit", "EditSalePage", {"sale", "roleid"}},
        {"/saleinvoice", "SaleInvoicesPage", {}},
    };
}

} // namespace

const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> table = buildTable();
    return table;
}

const RouteEntry *findRoute(const QString &name)
{
    for (const RouteEntry &entry : routeTable()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
} // namespace tolvane
