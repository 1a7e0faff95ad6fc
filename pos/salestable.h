#pragma once

// The sales table: the sort and search of its rows and the fixed texts of its cells.

#include "database/listitems.h"
#include "pos/salesload.h"

#include <QString>

#include <optional>
#include <vector>

namespace tolvane {

enum class SaleSortKey { Id, Date, Invoice, Qty, Product, Client, Price, Paid };
std::optional<SaleSortKey> saleSortKeyOf(const QString &key);
// The column of the wide table that shows the key.
int saleSortColumn(SaleSortKey key);
// Three-way comparison by the key; texts by character codes, an absent name first.
int compareSales(const SaleListItem &a, const SaleListItem &b, SaleSortKey key);

// The search of the sales table: product name, client name or invoice code, any letter case.
// `lowerQuery` is already lower-cased.
bool saleMatches(const SaleListItem &row, const QString &lowerQuery);

// The rank of each product's and client's name and of each invoice code as compareNames orders
// them, equal texts sharing one: a tap on those columns sorts whole numbers; the other columns
// sort by the row's own value.
struct SaleSortRanks
{
    IdTable<int> products;
    IdTable<int> clients;
    std::vector<int> invoices;   // by SaleRow::invoice

    static SaleSortRanks of(const LoadedSales &loaded);
};

// Reorders `order` (indexes into the rows) by the key as compareSales does, keeping the order of
// equal rows.
void sortSaleRows(std::vector<int> &order, const LoadedSales &loaded, const SaleSortRanks &ranks, SaleSortKey key,
                  bool ascending);
// The indexes of `order`, in their order, whose row saleMatches `lowerQuery`.
std::vector<int> searchSaleRows(const std::vector<int> &order, const LoadedSales &loaded, const QString &lowerQuery);

// Fixed texts of the table's cells.
QString salePaidText(qint64 paid);     // "Pagado" for cash and card, else "Pendiente"
QString saleSellerText(qint64 user);   // "Admin" for 2, else "empleado"

} // namespace tolvane
