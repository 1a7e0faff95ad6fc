#pragma once

#include "app/controls/rowsperpage.h"

#include "app/controls/pagedtablemodel.h"
#include "app/controls/tablecells.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "database/records.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane {

class FileDialogs;
class PdfDocuments;

// The category name rule of both forms: 1 to 30 characters.
QString categoryNameError(const QString &name);

// "/catadd", and the quick category of the product form.
class AddCategoryController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *name READ name CONSTANT)
    Q_PROPERTY(QString pickedImage READ pickedImage NOTIFY changed)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY changed)

public:
    explicit AddCategoryController(const Services &services, QObject *parent = nullptr);

    void onInit();

    TextController *name() { return &name_; }
    QString pickedImage() const { return pickedImage_; }
    QString imagePath() const { return imagePath_.value_or(QString()); }

    Q_INVOKABLE QString nameError(const QString &value) const { return categoryNameError(value); }
    // Copies the chosen picture into the support folder.
    Q_INVOKABLE void pickCategoryImage();
    // True when the row was written.
    Q_INVOKABLE bool saveNewCategory();
    Q_INVOKABLE bool addQuickCategory();

private:
    std::optional<CategoriesCompanion> newCategorySet();
    // Reloads the categories list and, with `productForm`, the product form's choices.

    FileDialogs &dialogs_;
    TextController name_;
    QString roleId_ = QStringLiteral("0");
    QString pickedImage_;
    std::optional<QString> imagePath_;
};

// "/catedit" with {"category": the category}.
class EditCategoryController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *name READ name CONSTANT)
    Q_PROPERTY(QString pickedImage READ pickedImage NOTIFY changed)
    Q_PROPERTY(QString newImagePath READ newImagePath NOTIFY changed)

public:
    explicit EditCategoryController(const Services &services, QObject *parent = nullptr);

    void onInit();
    void initWith(const Category &category);

    TextController *name() { return &name_; }
    QString pickedImage() const { return pickedImage_; }
    QString newImagePath() const { return newImagePath_.value_or(QString()); }
    QString storedImagePath() const { return storedImagePath_; }

    Q_INVOKABLE QString nameError(const QString &value) const { return categoryNameError(value); }
    Q_INVOKABLE void pickEditedCategoryImage();
    Q_INVOKABLE bool saveCategoryChanges();

private:
    FileDialogs &dialogs_;
    TextController name_;
    QString roleId_ = QStringLiteral("0");
    QString pickedImage_;
    std::optional<QString> newImagePath_;
    std::optional<qint64> categoryId_;
    QString storedImagePath_;
};

class CategoriesController;

// The rows of the categories table: ID (tapped to edit), image, name (sorted), remove.
class CategoriesTableSource : public LayoutTableSource
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit CategoriesTableSource(CategoriesController &controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariantMap cellAt(int row, int wideColumn) const override;

private:
    CategoriesController &controller_;
};

// "/catview": the active categories, newest first, sorted by name on demand, paged.
class CategoriesController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *table READ table CONSTANT)
    Q_PROPERTY(tolvane::PagedTableModel *tablePage READ tablePage CONSTANT)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage NOTIFY changed)
    Q_PROPERTY(QList<int> rowsPerPageChoices READ choices CONSTANT)
    Q_PROPERTY(int sortColumnIndex READ sortColumnIndex NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    // The categories list document: its action shows disabled without the documents service.
    Q_PROPERTY(bool listPdfAvailable READ listPdfAvailable CONSTANT)

public:
    explicit CategoriesController(const Services &services, QObject *parent = nullptr);

    void onInit();

    // The document export shows its progress here.
    using PageController::setStatus;
    bool empty() const { return status() == St::success && categories_.empty(); }
    QAbstractItemModel *table() { return &source_; }
    PagedTableModel *tablePage() { return &tablePage_; }
    int rowsPerPage() const { return rowsPerPage_->value(); }
    QList<int> choices() const { return rowsPerPageChoices(); }
    int sortColumnIndex() const { return sortColumnIndex_; }
    bool sortAscending() const { return sortAscending_; }
    bool listPdfAvailable() const { return !pdf_.isNull(); }
    const std::vector<Category> &categories() const { return categories_; }

    // The active categories, newest first, read on the database's thread.
    void loadCategories();
    Q_INVOKABLE void sortCategoriesByName(bool ascending);
    // A tap on a header: the name's turns its order round.
    Q_INVOKABLE void sortByColumn(int column);
    // A count not offered is ignored.
    Q_INVOKABLE void setRowsPerPage(int count);
    Q_INVOKABLE void deleteCategory(qint64 id);
    // `row` is a row of the table's source.
    Q_INVOKABLE void openCategoryEdit(int row);
    Q_INVOKABLE qint64 idAt(int row) const;
    Q_INVOKABLE void openCategoryAdd();
    // The categories list document, in the current order; ends on "/documents"
    // {"folder": "category_list"}.
    Q_INVOKABLE void generateCategoryListPdf();

private:
    QPointer<PdfDocuments> pdf_;
    std::vector<Category> categories_;
    qint64 newestId_ = 0;   // the highest id of the last load
    int sortColumnIndex_ = 2;
    bool sortAscending_ = true;
    std::unique_ptr<RowsPerPage> rowsPerPage_ = newRowsPerPage();
    CategoriesTableSource source_;
    PagedTableModel tablePage_;
};

} // namespace tolvane
