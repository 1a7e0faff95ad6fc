#pragma once

#include "app/controls/pagedtablemodel.h"
#include "app/controls/tablecells.h"
#include "app/core/pagecontroller.h"
#include "catalogue/productlistmodel.h"
#include "database/listitems.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvane {

class PdfDocuments;
class ProductsController;

// The rows of the products table: ID, image, product, category, cost, purchased, sold, stock,
// movements, remove when wide; without the category at medium width; image, product, stock,
// movements and remove when narrow.
class ProductsTableSource : public LayoutTableSource
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ProductsTableSource(ProductsController &controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariantMap cellAt(int row, int wideColumn) const override;

private:
    ProductsController &controller_;
};

// The products list ("/itemviewtable") and grid ("/itemview"): every active product with its
// category name and stock, searched, sorted and paged ten at a time, and deleted while nothing
// refers to it. The product saves reload it.
class ProductsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *table READ table CONSTANT)
    Q_PROPERTY(tolvane::PagedTableModel *tablePage READ tablePage CONSTANT)
    // 0 narrow, 1 medium, 2 wide (widthClass): the columns the table shows.
    Q_PROPERTY(int tableWidthClass READ tableWidthClass WRITE setTableWidthClass NOTIFY changed)
    Q_PROPERTY(tolvane::ProductListModel *gridRows READ gridRows CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    // The products list document: its action shows disabled without the documents service.
    Q_PROPERTY(bool listPdfAvailable READ listPdfAvailable CONSTANT)

public:
    explicit ProductsController(const Services &services, QObject *parent = nullptr);
    ~ProductsController() override;

    // Reads "roleid" and loads.
    void onInit();

    // The document export shows its progress here.
    using PageController::setStatus;
    bool empty() const { return status() == St::success && all_.empty(); }
    QAbstractItemModel *table() { return &tableSource_; }
    PagedTableModel *tablePage() { return &tablePage_; }
    int tableWidthClass() const { return widthClass_; }
    void setTableWidthClass(int widthClass);
    // Names wrap after 20 characters when narrow, after 40 otherwise.
    int nameLimit() const { return widthClass_ == 0 ? 20 : 40; }
    // The product of a shown row, none past the last.
    const ProductListItem *shownAt(int row) const;
    ProductListModel *gridRows() { return &gridModel_; }
    int currentPage() const { return tablePage_.page(); }
    bool listPdfAvailable() const { return !pdf_.isNull(); }

    const std::vector<ProductListItem> &allProducts() const { return all_; }
    // The rows of the table, in order.
    std::vector<ProductListItem> shownProducts() const;
    int shownCount() const { return int(shown_.size()); }

    // Replaces the rows in one step: the active products, their category names and stock read
    // once each, newest first, on the database's thread.
    void loadProducts();
    // "id", "producto", "categoria", "stockActual"; each key toggles its own direction.
    Q_INVOKABLE void sortProductsBy(const QString &key);
    // A tap on the header of a shown column: its sort key, when it has one.
    Q_INVOKABLE void sortByColumn(int column);
    // Every change of the search field; the table starts again on its first page.
    Q_INVOKABLE void filterProducts(const QString &text);
    static bool productMatchesSearch(const ProductListItem &item, const QString &text);
    // Deactivates the product when no purchase or sale (of any state) refers to it.
    Q_INVOKABLE void deleteProduct(qint64 id, const QString &image);

    // Row actions: `row` is a row of the table's source (shown rows) or of the grid (all rows).
    Q_INVOKABLE void openProductEdit(int row);
    Q_INVOKABLE void openGridProductEdit(int row);
    Q_INVOKABLE void openProductMovements(int row);
    // The id and stored picture of a shown row, for its delete.
    Q_INVOKABLE qint64 shownIdAt(int row) const;
    Q_INVOKABLE QString shownImageAt(int row) const;
    Q_INVOKABLE void openProductAdd();

    // Writes <Documents>/tolvane/csv/products_export.csv; tells only of a failure.
    Q_INVOKABLE void exportProductsCsv();
    // The products list document of every product in the current sort order (not only the
    // search result); ends on "/documents" {"folder": "products_list"}.
    Q_INVOKABLE void generateProductsListPdf();

    // 0 narrow (up to 600 px), 1 medium (up to 1000 px), 2 wide.
    Q_INVOKABLE static int widthClass(qreal width);
    Q_INVOKABLE static int gridColumnCount(qreal width);
    // A name longer than `limit` on two lines: the first `limit` characters, then the rest.
    Q_INVOKABLE static QStringList nameLines(const QString &name, int limit);

private:
    // Name, description and barcode of each row of all_ lower-cased at load, in all_'s order:
    // a keystroke lowers only the query.
    struct LoweredTexts
    {
        QString name;
        QString description;
        QString barcode;
        bool contains(const QString &lowerQuery) const;
    };
    struct Loaded
    {
        std::vector<ProductListItem> rows;
        std::vector<LoweredTexts> lowered;
    };
    // The load's work, on the database's thread.
    static Loaded readProducts(AppDatabase &db, qint64 roleId);

    void openWithProduct(const QString &route, const ProductListItem *item);
    const ProductListItem *allAt(int row) const;
    void refreshModels();

    QPointer<PdfDocuments> pdf_;
    qint64 roleId_ = 0;
    int widthClass_ = 2;
    std::vector<ProductListItem> all_;
    std::vector<LoweredTexts> lowered_;
    std::vector<int> shown_;   // indexes into all_
    QHash<QString, bool> sortAscending_;
    ProductsTableSource tableSource_;
    ProductListModel gridModel_;
    PagedTableModel tablePage_;
};

} // namespace tolvane
