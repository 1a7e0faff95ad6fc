#pragma once

#include "database/listitems.h"
#include "app/controls/tablecells.h"
#include "app/core/pagecontroller.h"
#include "purchases/purchaserows.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace tolvane {

class PdfDocuments;


class PurchasesController;

// The rows of the purchases table, wide (nine columns) or narrow (ID, date, product, remove).
class PurchasesTableSource : public LayoutTableSource
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PurchasesTableSource(PurchasesController &controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariantMap cellAt(int row, int wideColumn) const override;

private:
    PurchasesController &controller_;
};

// Route "/purview": every active purchases row, newest first, ten a page.
class PurchasesController : public tolvane::PageController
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
    ~PurchasesController() override;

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
    bool pdfAvailable() const { return !pdf_.isNull(); }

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
    PurchasesTableSource source_;
    QPointer<PdfDocuments> pdf_;
};

} // namespace tolvane
