#pragma once

#include "database/listitems.h"
#include "purchases/pagecontroller.h"
#include "purchases/purchaserows.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

namespace tolvane {

class PurchaseDocuments;

// Roles every table source of these screens gives its cells; the page's table draws a cell by
// its kind.
namespace cell {
enum Role {
    Kind = Qt::UserRole + 1,   // "text", "edit", "link", "twoLine", "icon", "delete", "lock"
    Text,                      // the shown text
    Second,                    // second line of a "twoLine" cell
    Tooltip,
    Color,                     // text or icon colour; empty for the theme's
    Align,                     // "start", "center", "end"
    Bold,
    Glyph,                     // icon cells
    Sortable,                  // header: a tap sorts
    SortIndicator,             // header: "" none, "up" ascending, "down" descending
    Width,                     // header: the column's share of the width
    Translate,                 // the text is a translation key
    Action,                    // what a tap does: "" nothing, else a name the page knows
    DialogText,                // the text of the dialog a tap opens
};
QHash<int, QByteArray> roleNames();
} // namespace cell

class PurchasesController;

// The rows of the purchases table, wide (nine columns) or narrow (ID, date, product, remove).
class PurchasesTableSource : public QAbstractTableModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PurchasesTableSource(PurchasesController &controller);

    bool wide() const { return wide_; }
    void setWide(bool wide);
    // The wide-layout column of a shown column.
    int wideColumn(int column) const;
    // The shown column of a wide-layout column, or -1 when the layout hides it.
    int shownColumn(int wideColumn) const;
    void reset();
    void headerChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return cell::roleNames(); }

private:
    PurchasesController &controller_;
    bool wide_ = true;
};

// Route "/purview": every active purchases row, newest first, ten a page.
class PurchasesController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QAbstractItemModel *table READ table CONSTANT)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(int sortColumnIndex READ sortColumnIndex NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    Q_PROPERTY(int indicatorColumn READ indicatorColumn NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(bool pdfAvailable READ pdfAvailable CONSTANT)

public:
    explicit PurchasesController(const Services &services, QObject *parent = nullptr);

    void onInit() { initPurchases(); }
    void initPurchases();
    Q_INVOKABLE void loadPurchases();
    Q_INVOKABLE void sortPurchases(const QString &key);
    // A tap on the header of a shown column.
    Q_INVOKABLE void sortByColumn(int column);
    Q_INVOKABLE void removePurchase(qint64 id);
    // Cells of row i, none (an empty map) past the last row.
    Q_INVOKABLE QVariantMap buildPurchaseRow(int i) const;

    // Taps of a row's cells.
    Q_INVOKABLE void openEdit(int row);
    Q_INVOKABLE void openProductMovements(int row);
    Q_INVOKABLE void openProviderMovements(int row);
    Q_INVOKABLE void openAdd();
    Q_INVOKABLE void openInvoices();
    Q_INVOKABLE qint64 idAt(int row) const;

    // The purchases list document, with the rows in their current order.
    Q_INVOKABLE void exportPurchasesListPdf();
    bool pdfAvailable() const { return documents_ != nullptr; }

    QAbstractItemModel *table() { return &source_; }
    bool wide() const { return source_.wide(); }
    void setWide(bool wide);
    int sortColumnIndex() const { return sortColumnIndex_; }
    bool sortAscending() const { return sortAscending_; }
    // The shown column carrying the sort indicator, -1 when the layout hides it.
    int indicatorColumn() const { return source_.shownColumn(sortColumnIndex_); }
    int rowCount() const { return int(rows_.size()); }
    const std::vector<PurchaseListItem> &rows() const { return rows_; }
    QString roleId() const { return roleId_; }

private:
    QString roleId_ = QStringLiteral("0");
    std::vector<PurchaseListItem> rows_;
    QHash<QString, bool> sortDirections_;
    int sortColumnIndex_ = 1;
    bool sortAscending_ = false;
    bool loading_ = false;
    PurchasesTableSource source_;
    PurchaseDocuments *documents_ = nullptr;
};

} // namespace tolvane
