#include "app/core/routetable.h"

namespace tolvane {

namespace {

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/App/") + QLatin1String(file));
}

QUrl accountsPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Accounts/") + QLatin1String(file));
}

RouteArgument text(const char *key, bool required)
{
    return {QLatin1String(key), QStringLiteral("text"), required};
}

RouteArgument record(const char *key, const char *type, bool required)
{
    return {QLatin1String(key), QLatin1String(type), required};
}

QList<RouteEntry> buildTable()
{
    // Screens of subsystems still to come have no page yet; they put theirs here.
    const QUrl none;
    return {
        {"/", "StartPage", appPage("StartPage.qml"), {}},
        {"/login", "LoginPage", accountsPage("LoginPage.qml"), {}},
        {"/signin", "SignUpPage", accountsPage("SignUpPage.qml"), {}},
        {"/forget", "ForgotPasswordPage", accountsPage("ForgotPasswordPage.qml"), {}},
        {"/resetPassword", "ResetPasswordPage", accountsPage("ResetPasswordPage.qml"), {text("email", true), text("userId", true)}},
        {"/settings", "SettingsPage", appPage("SettingsPage.qml"), {}},
        {"/printer", "SettingsPage", none, {}},
        {"/roleadd", "UsersPage", none, {record("user", "User", false)}},
        {"/pos", "PosPage", none, {}},
        {"/documents", "DocumentsPage", none, {text("folder", false)}},
        {"/importdoc", "ProductImportPage", none, {}},
        {"/catadd", "AddCategoryPage", none, {}},
        {"/catview", "CategoriesPage", none, {}},
        {"/catedit", "EditCategoryPage", none, {record("category", "Category", true)}},
        {"/itemedit", "EditProductPage", none, {record("product", "Product", true)}},
        {"/itemadd", "AddProductPage", none, {}},
        {"/itemview", "ProductsGridPage", none, {}},
        {"/itemviewtable", "ProductsTablePage", none, {}},
        // One of the three, looked at in this order.
        {"/itemmovement", "ProductMovementsPage", none,
         {record("product", "Product", false), record("purchase", "Purchase", false),
          record("sale", "Sale", false)}},
        {"/purview", "PurchasesPage", none, {}},
        {"/puradd", "AddPurchasePage", none, {}},
        {"/puredit", "EditPurchasePage", none, {record("purchase", "Purchase", true)}},
        {"/purinvoice", "PurchaseInvoicesPage", none, {}},
        {"/providerview", "ProvidersPage", none, {}},
        {"/provideradd", "AddProviderPage", none, {}},
        {"/provideredit", "EditProviderPage", none, {record("provider", "Provider", true)}},
        // "provider" wins over the purchase's provider.
        {"/providerMovement", "ProviderMovementsPage", none,
         {record("purchase", "Purchase", false), record("provider", "Provider", false)}},
        {"/clientadd", "AddClientPage", none, {}},
        {"/clientedit", "EditClientPage", none, {record("client", "Client", true)}},
        {"/clientview", "ClientsPage", none, {}},
        // "client" wins over the sale's client.
        {"/clientMovement", "ClientMovementsPage", none,
         {record("sale", "Sale", false), record("client", "Client", false)}},
        {"/cashadd", "IncomesPage", none, {}},
        {"/cashspent", "ExpensesPage", none, {}},
        {"/cashview", "CashBoxPage", none, {}},
        {"/incomeedit", "EditIncomePage", none, {record("income", "Income", true)}},
        {"/outcomeedit", "EditOutcomePage", none, {record("outcome", "Outcome", true)}},
        {"/saleview", "SalesPage", none, {}},
        {"/saleedit", "EditSalePage", none, {record("sale", "Sale", true), text("roleid", true)}},
        {"/saleinvoice", "SaleInvoicesPage", none, {}},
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

QUrl notAvailablePage()
{
    return appPage("NotAvailablePage.qml");
}

} // namespace tolvane
