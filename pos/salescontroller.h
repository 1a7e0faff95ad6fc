#pragma once

// Route "/saleview": every active sales line, newest first, ten a page, searched and sorted in
// C++; a line is edited, deleted (its invoice's income rebuilt) or followed to the product's or
// the client's movements.

#include "app/controls/tablecells.h"
#include "app/core/pagecontroller.h"
#include "database/listitems.h"
#include "pos/salestable.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tolvane {

class PdfDocuments;
class Services;

class SalesController;

// The rows the sales table shows: wide (ten columns) or narrow (invoice, product, remove).
class SalesTableSource : public LayoutTableSource
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int wideColumns = 10;

    explicit SalesTableSource(SalesController &controller);

    // The search text current when the rows were last set.
    QString searchText() const { return searchText_; }
    void setSearchText(const QString &text) { searchText_ = text; }

    // What a cell shows, by its role name.
    static QVariantMap cellOf(const SaleListItem &row, int wideColumn);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariantMap cellAt(int row, int wideColumn) const override;

private:
    SalesController &controller_;
    QString searchText_;
};

class SalesController : public tolvane::PageController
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
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    // The load found no active sale (the page shows "no data"); a failed load is not empty.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool pdfAvailable READ pdfAvailable CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    explicit SalesController(const Services &services, QObject *parent = nullptr);
    ~SalesController() override;

    void onInit() { initSales(); }
    void initSales();
    // From the event loop; a load asked for meanwhile replaces this one, so the rows are those
    // of the last load, each once.
    Q_INVOKABLE void loadSales();
    Q_INVOKABLE void sortSales(const QString &key);
    // A tap on the header of a shown column.
    Q_INVOKABLE void sortByColumn(int column);
    Q_INVOKABLE void filterSales(const QString &query);
    // Deactivates the line and rebuilds its invoice's income in one transaction, as a write;
    // the list then reloads with the search it has. A failure shows "Error" and changes nothing.
    // False when the write was not started (another one is under way).
    bool deleteSale(const SaleListItem &row);
    // The delete button's confirmed dialog: the row is named by its id, which a reload between
    // the tap and the answer does not move. False when no row has it or no write was started.
    Q_INVOKABLE bool deleteSaleWithId(qint64 id);
    Q_INVOKABLE qint64 shownIdAt(int row) const { return validShown(row) ? shownAt(row).id : -1; }

    // Taps of a shown row's cells.
    Q_INVOKABLE void openEditSale(int row);
    Q_INVOKABLE void openProductMovements(int row);
    Q_INVOKABLE void openClientMovements(int row);
    Q_INVOKABLE void openSaleInvoices();

    // The sales list document of every row, in the table's order, whatever the search.
    Q_INVOKABLE void generateSalesListPdf();
    bool pdfAvailable() const { return !pdf_.isNull(); }

    using PageController::setStatus;
    QAbstractItemModel *table() { return &source_; }
    SalesTableSource &source() { return source_; }
    bool wide() const { return source_.wide(); }
    void setWide(bool wide);
    int sortColumnIndex() const { return sortColumnIndex_; }
    bool sortAscending() const { return sortAscending_; }
    int indicatorColumn() const { return source_.shownColumn(sortColumnIndex_); }
    bool empty() const { return empty_; }
    QString searchText() const { return query_; }
    QString language() const { return language_; }
    QString roleId() const { return roleId_; }
    bool loading() const { return loadPending(); }

    // Every row, in the table's order; a row's list item is made when asked for.
    int rowCount() const { return int(order().size()); }
    SaleListItem rowAt(int i) const { return itemAt(order()[size_t(i)]); }
    QList<SaleListItem> rows() const;
    // The rows on view (the search's), in the table's order.
    int shownCount() const { return int(shown().size()); }
    SaleListItem shownAt(int i) const { return itemAt(shown()[size_t(i)]); }
    QList<SaleListItem> filteredRows() const;

    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    using Order = std::shared_ptr<const std::vector<int>>;
    const std::vector<int> &order() const;
    const std::vector<int> &shown() const;
    SaleListItem itemAt(int index) const { return loaded_->item(size_t(index), true, false); }
    bool validShown(int row) const { return row >= 0 && row < shownCount(); }
    // Sorts the rows by the taps not yet applied and searches them, on the database's thread;
    // a later tap or keystroke supersedes it. While the rows are read it waits for them.
    void arrange();
    // The rows shown again, after `change` (between the model's signals) when one is given.
    void refresh(const std::function<void()> &change = {});
    // Loads the rows again, shown with the search `query`.
    void reload(const QString &query);
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    QPointer<PdfDocuments> pdf_;
    Clock clock_;

    QString language_;
    QString roleId_ = QStringLiteral("0");
    // Rows in the order they were loaded (newest first); order_ and filtered_ index them. Shared
    // with the sort and search running on them, which never change them.
    std::shared_ptr<const LoadedSales> loaded_;
    std::shared_ptr<const SaleSortRanks> ranks_;
    Order order_;
    Order filtered_;   // of filteredQuery_
    QString filteredQuery_;
    QString query_;    // as typed; the search shown is filteredQuery_ until the answer comes
    // Taps not yet applied to order_, in the order made: each keeps the order of the ties the one
    // before left.
    std::vector<std::pair<SaleSortKey, bool>> pendingSorts_;
    bool readingRows_ = false;
    QHash<QString, bool> sortDirections_;
    int sortColumnIndex_ = 1;
    bool sortAscending_ = false;
    // The sort last asked for, applied again to the rows of a reload.
    std::optional<std::pair<SaleSortKey, bool>> lastSort_;
    bool empty_ = false;
    SalesTableSource source_;
};

} // namespace tolvane
