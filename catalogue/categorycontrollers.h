#pragma once

#include "app/controls/rowsperpage.h"

#include "app/controls/pagedtablemodel.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "database/records.h"

#include <QAbstractListModel>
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
    void reloadLists(bool productForm);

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

class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CategoriesController")

public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, ImageRole, ImageSourceRole, LockedRole };

    explicit CategoryListModel(const std::vector<Category> &rows, QObject *parent = nullptr)
        : QAbstractListModel(parent), rows_(rows)
    {
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const std::vector<Category> &rows_;
};

// "/catview": the active categories, newest first, sorted by name on demand, paged.
class CategoriesController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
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
    PagedTableModel *tablePage() { return &tablePage_; }
    int rowsPerPage() const { return rowsPerPage_->value(); }
    QList<int> choices() const { return rowsPerPageChoices(); }
    int sortColumnIndex() const { return sortColumnIndex_; }
    bool sortAscending() const { return sortAscending_; }
    bool listPdfAvailable() const { return !pdf_.isNull(); }
    const std::vector<Category> &categories() const { return categories_; }

    void loadCategories();
    Q_INVOKABLE void sortCategoriesByName(bool ascending);
    // A count not offered is ignored.
    Q_INVOKABLE void setRowsPerPage(int count);
    Q_INVOKABLE void deleteCategory(qint64 id);
    // `row` is a row of the page on view.
    Q_INVOKABLE void openCategoryEdit(int row);
    Q_INVOKABLE void openCategoryAdd();
    // The categories list document, in the current order; ends on "/documents"
    // {"folder": "category_list"}.
    Q_INVOKABLE void generateCategoryListPdf();

private:
    QPointer<PdfDocuments> pdf_;
    std::vector<Category> categories_;
    int sortColumnIndex_ = 2;
    bool sortAscending_ = true;
    std::unique_ptr<RowsPerPage> rowsPerPage_ = newRowsPerPage();
    CategoryListModel model_;
    PagedTableModel tablePage_;
};

} // namespace tolvane
