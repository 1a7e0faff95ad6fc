#pragma once

// The rules of the purchase screens that need no page: margins, the list rows with their names,
// their sort, the grouping into invoices and the texts shown for payment codes.

#include "database/listitems.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace tolvane {

class AppDatabase;

// Lenient reading of a typed cell: anything that is not a decimal number counts as 0.
double lenientNumber(const QString &text);

// The message of a cell that must hold a whole number (a quantity) or a decimal number with a
// point (a cost, a price): validateInput's length checks first, then "number_error"; "" when
// valid. They refuse what the save could not read, so a save never fails on a typed number.
QString wholeNumberError(const QString &text, int minLength, int maxLength);
QString decimalNumberError(const QString &text, int minLength, int maxLength);

// price = cost + margin % of cost; margin = (price − cost) / cost × 100. Both two-decimal texts.
// A cost of 0 has no margin: "0.00", never the text of a number that is not finite.
QString priceFromMargin(double cost, double margin);
QString marginFromPrice(double cost, double price);

// Names by id, read once: a missing row, or one without a name, gives none.
struct NameLookup
{
    QHash<qint64, QString> products;
    QHash<qint64, QString> providers;

    static NameLookup read(AppDatabase &db);
    std::optional<QString> product(qint64 id) const;
    std::optional<QString> provider(qint64 id) const;
};

// What the purchase forms offer to pick: every active product and every active provider as
// {name, value} entries. A list that could not be read stays empty and tells why.
struct PurchasePickers
{
    QVariantList products;
    QVariantList providers;
    QString productsError;
    QString providersError;

    static PurchasePickers read(AppDatabase &db);
    bool failed() const { return !productsError.isEmpty() || !providersError.isEmpty(); }
    // The errors, as warnings.
    void warn() const;
};

// The active purchases with their names, newest first. roleid is the viewer's, active true;
// `withTotals` fills total = cost × qty (the table does, the invoice grouping does not).
std::vector<PurchaseListItem> loadPurchaseListItems(AppDatabase &db, qint64 roleId, bool withTotals);

// Sort keys of the purchases table and the wide-layout column each one marks.
enum class PurchaseSortKey { Id, Date, Qty, Product, Provider, Paid };
std::optional<PurchaseSortKey> purchaseSortKeyOf(const QString &key);
int purchaseSortColumn(PurchaseSortKey key);

// Absent names first, then by character code: a total order, so a sort never depends on the
// order rows came in.
int compareNames(const std::optional<QString> &a, const std::optional<QString> &b);

// Stable sort of `rows` by `key`.
void sortPurchaseRows(std::vector<PurchaseListItem> &rows, PurchaseSortKey key, bool ascending);

// One invoice of the rows of one group (in the group's order); its head is the first row.
PurchaseInvoice makePurchaseInvoice(const QString &key, const std::vector<PurchaseListItem> &group);

// Groups rows by groupByInvoice.
QList<PurchaseInvoice> groupPurchaseInvoices(const std::vector<PurchaseListItem> &rows);

// Two-line product cell: names of more than 30 characters are split after the 30th.
struct SplitName
{
    QString first;
    QString rest;   // empty when the name fits on one line
};
SplitName splitProductName(const QString &name);

// Contacts of 11 characters or more show as their first 10 and "...".
QString shortContact(const QString &contact);

// Payment state of a movement row: translation key and colour.
struct PaymentState
{
    QString key;
    QString color;
};
PaymentState salePaymentState(qint64 paid);
PaymentState purchasePaymentState(qint64 paid);

} // namespace tolvane
