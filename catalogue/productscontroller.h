#pragma once

#include "app/controls/pagedtablemodel.h"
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

// The products list ("/itemviewtable") and grid ("/itemview"): every active product with its
// category name and stock, searched, sorted and paged ten at a time, and deleted while nothing
// refers to it. The product saves reload it.
class ProductsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(tolvane::PagedTableModel *tablePage READ tablePage CONSTANT)
    Q_PROPERTY(tolvane::ProductListModel *gridRows READ gridRows CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    // The products list document: its action shows disabled without the documents service.
    Q_PROPERTY(bool listPdfAvailable READ listPdfAvailable CONSTANT)

public:
    explicit ProductsController(const Services &services, QObject *parent = nullptr);

    // Reads "roleid" and loads.
    void onInit();

    // The document export shows its progress here.
    using PageController::setStatus;
    bool empty() const { return status() == St::success && all_.empty(); }
    PagedTableModel *tablePage() { return &tablePage_; }
    ProductListModel *gridRows() { return &gridModel_; }
    int currentPage() const { return tablePage_.page(); }
    bool listPdfAvailable() const { return !pdf_.isNull(); }

    const std::vector<ProductListItem> &allProducts() const { return all_; }
    // The rows of the table, in order.
    std::vector<ProductListItem> shownProducts() const;
    int shownCount() const { return int(shown_.size()); }

    // Replaces the rows in one step: the active products, their category names and stock read
    // once each, newest first.
    void loadProducts();
    // "id", "producto", "categoria", "stockActual"; each key toggles its own direction.
    Q_INVOKABLE void sortProductsBy(const QString &key);
    // Every change of the search field; the table starts again on its first page.
    Q_INVOKABLE void filterProducts(const QString &text);
    static bool productMatchesSearch(const ProductListItem &item, const QString &text);
    // Deactivates the product when no purchase or sale (of any state) refers to it.
    Q_INVOKABLE void deleteProduct(qint64 id, const QString &image);

    // Row actions: `row` is a row of the table (shown rows) or of the grid (all rows).
    Q_INVOKABLE void openProductEdit(int row);
    Q_INVOKABLE void openGridProductEdit(int row);
    Q_INVOKABLE void openProductMovements(int row);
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
    void openWithProduct(const QString &route, const ProductListItem *item);
    const ProductListItem *shownAt(int row) const;
    const ProductListItem *allAt(int row) const;
    void refreshModels();

    QPointer<PdfDocuments> pdf_;
    qint64 roleId_ = 0;
    std::vector<ProductListItem> all_;
    // Name, description and barcode of each row of all_ lower-cased at load, in all_'s order:
    // a keystroke lowers only the query.
    struct LoweredTexts
    {
        QString name;
        QString description;
        QString barcode;
        bool contains(const QString &lowerQuery) const;
    };
    std::vector<LoweredTexts> lowered_;
    std::vector<int> shown_;   // indexes into all_
    QHash<QString, bool> sortAscending_;
    ProductListModel tableModel_;
    ProductListModel gridModel_;
    PagedTableModel tablePage_;
};

} // namespace tolvane
