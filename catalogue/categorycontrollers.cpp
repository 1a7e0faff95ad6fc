#include "catalogue/categorycontrollers.h"

#include "app/controls/ordering.h"
#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "catalogue/imagefiles.h"
#include "catalogue/productformcontrollers.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pdf/pdfdocuments.h"
#include "platform/filedialogs.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace tolvane {


CategoryFormContext categoryFormContext(const Services &services)
{
    CategoryFormContext c;
    c.database = &services.need<AppDatabase>();
    c.settings = &services.need<Settings>();
    c.notifier = &services.need<Notifier>();
    c.router = &services.need<Router>();
    c.fileDialogs = &services.need<FileDialogs>();
    c.categoriesList = [] { return registry().tryFind<CategoriesController>(); };
    c.productForm = [] { return registry().tryFind<AddProductController>(); };
    return c;
}

QString categoryNameError(const QString &name)
{
    return validateInput(name, 1, 30, QString());
}

namespace {

// Shows the file dialog and copies the chosen picture into the support folder.
void pickIntoSupport(QObject *owner, CategoryFormContext &context,
                     std::function<void(const QString &source, const QString &copy)> done)
{
    QPointer<QObject> self(owner);
    Notifier *notifier = context.notifier;
    context.fileDialogs->pickFileToOpen(translated(QStringLiteral("image")), images::pickerExtensions(),
                                        [self, notifier, done](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        const auto copy = images::copyInto(*path, images::supportFolder());
        if (!copy) {
            if (notifier)
                notifier->error(QStringLiteral("The picture could not be copied"));
            return;
        }
        done(*path, *copy);
    });
}

void reportRefusal(Notifier *notifier, const std::exception &error)
{
    qWarning().noquote() << "Error saving category:" << error.what();
    if (notifier)
        notifier->error(QStringLiteral("The category could not be saved: ") + QString::fromUtf8(error.what()));
}

} // namespace

// --- add ---------------------------------------------------------------------------------------

AddCategoryController::AddCategoryController(const Services &services, QObject *parent)
    : AddCategoryController(categoryFormContext(services), parent)
{
}

AddCategoryController::AddCategoryController(CategoryFormContext context, QObject *parent)
    : QObject(parent), context_(std::move(context))
{
}

void AddCategoryController::onInit()
{
    roleId_ = context_.settings->valueOr(keys::creatorRoleId, QStringLiteral("0"));
}

void AddCategoryController::pickCategoryImage()
{
    QPointer<AddCategoryController> self(this);
    pickIntoSupport(this, context_, [self](const QString &source, const QString &copy) {
        if (!self)
            return;
        self->pickedImage_ = QUrl::fromLocalFile(source).toString();
        self->imagePath_ = copy;
        emit self->changed();
    });
}

std::optional<CategoriesCompanion> AddCategoryController::newCategorySet()
{
    const auto role = parseWhole(roleId_);
    if (!role) {
        if (context_.notifier)
            context_.notifier->error(QStringLiteral("The role id of this device is not a whole number"));
        return std::nullopt;
    }
    CategoriesCompanion set;
    set.name = name_.text().toUpper();
    set.image = imagePath_.value_or(images::placeholder);
    set.roleid = *role;
    set.timestamp = QDateTime::currentDateTime();
    return set;
}

bool AddCategoryController::saveNewCategory()
{
    if (!categoryNameError(name_.text()).isEmpty())
        return false;
    const auto set = newCategorySet();
    if (!set)
        return false;
    try {
        context_.database->insertCategory(*set);
    } catch (const std::exception &error) {
        reportRefusal(context_.notifier, error);
        return false;
    }
    if (!imagePath_)
        imagePath_ = images::placeholder;
    emit changed();
    name_.clear();
    pickedImage_.clear();
    if (context_.router)
        context_.router->replace(QStringLiteral("/catview"));
    if (context_.categoriesList) {
        if (CategoriesController *list = context_.categoriesList())
            list->loadCategories();
    }
    emit changed();
    return true;
}

bool AddCategoryController::addQuickCategory()
{
    const auto set = newCategorySet();
    if (!set)
        return false;
    try {
        context_.database->insertCategory(*set);
    } catch (const std::exception &error) {
        reportRefusal(context_.notifier, error);
        return false;
    }
    name_.clear();
    if (context_.productForm) {
        if (AddProductController *form = context_.productForm())
            form->loadCategoryItems();
    }
    if (context_.categoriesList) {
        if (CategoriesController *list = context_.categoriesList())
            list->loadCategories();
    }
    emit changed();
    return true;
}

// --- edit --------------------------------------------------------------------------------------

EditCategoryController::EditCategoryController(const Services &services, QObject *parent)
    : EditCategoryController(categoryFormContext(services), parent)
{
}

EditCategoryController::EditCategoryController(CategoryFormContext context, QObject *parent)
    : QObject(parent), context_(std::move(context))
{
}

void EditCategoryController::onInit()
{
    if (!context_.router)
        return;
    const QVariant argument = context_.router->arguments().value(QStringLiteral("category"));
    if (argument.canConvert<Category>())
        initWith(argument.value<Category>());
    else
        qWarning() << "The category form opened without a category";
}

void EditCategoryController::initWith(const Category &category)
{
    roleId_ = context_.settings->valueOr(keys::creatorRoleId, QStringLiteral("0"));
    name_.setText(category.name);
    categoryId_ = category.id;
    pickedImage_ = images::displaySource(category.image);
    storedImagePath_ = category.image;
    emit changed();
}

void EditCategoryController::pickEditedCategoryImage()
{
    QPointer<EditCategoryController> self(this);
    pickIntoSupport(this, context_, [self](const QString &source, const QString &copy) {
        if (!self)
            return;
        self->pickedImage_ = QUrl::fromLocalFile(source).toString();
        self->newImagePath_ = copy;
        emit self->changed();
    });
}

bool EditCategoryController::saveCategoryChanges()
{
    if (!categoryId_ || !categoryNameError(name_.text()).isEmpty())
        return false;
    const auto role = parseWhole(roleId_);
    if (!role) {
        if (context_.notifier)
            context_.notifier->error(QStringLiteral("The role id of this device is not a whole number"));
        return false;
    }
    const QString image = newImagePath_.value_or(storedImagePath_);
    status_ = St::loading;
    emit changed();
    CategoriesCompanion set;
    set.id = *categoryId_;
    set.name = name_.text().toUpper();
    set.image = image;
    set.roleid = *role;
    set.timestamp = QDateTime::currentDateTime();
    try {
        context_.database->updateCategory(set);
    } catch (const std::exception &error) {
        // The form comes back with what was typed.
        status_ = St::none;
        emit changed();
        reportRefusal(context_.notifier, error);
        return false;
    }
    if (image != storedImagePath_ && storedImagePath_ != images::placeholder) {
        try {
            images::deleteIfUnshared(*context_.database, storedImagePath_, -1, *categoryId_);
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error deleting the old category picture:" << error.what();
        }
    }
    status_ = St::success;
    if (context_.router)
        context_.router->replace(QStringLiteral("/catview"));
    if (context_.categoriesList) {
        if (CategoriesController *list = context_.categoriesList())
            list->loadCategories();
    }
    emit changed();
    return true;
}

// --- list --------------------------------------------------------------------------------------

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const Category &c = rows_[size_t(index.row())];
    switch (role) {
    case IdRole: return c.id;
    case Qt::DisplayRole:
    case NameRole: return c.name;
    case ImageRole: return c.image;
    case ImageSourceRole: return images::displaySource(c.image);
    case LockedRole: return c.id == 1;
    default: return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{IdRole, "categoryId"}, {NameRole, "name"}, {ImageRole, "image"}, {ImageSourceRole, "imageSource"},
            {LockedRole, "locked"}};
}

CategoriesController::CategoriesController(const Services &services, QObject *parent)
    : CategoriesController(services.need<AppDatabase>(), &services.need<Router>(), parent)
{
    pdf_ = services.find<PdfDocuments>();
}

CategoriesController::CategoriesController(AppDatabase &db, Router *router, QObject *parent)
    : QObject(parent), db_(db), router_(router), model_(categories_)
{
    tablePage_.setRowsPerPage(rowsPerPage_->value());
    tablePage_.setSourceModel(&model_);
}

void CategoriesController::onInit()
{
    loadCategories();
}

void CategoriesController::loadCategories()
{
    status_ = St::loading;
    emit changed();
    try {
        std::vector<Category> rows = db_.activeCategories();
        sortByIdDescending(rows);
        categories_ = std::move(rows);
        status_ = St::success;
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error loading categories:" << error.what();
        categories_.clear();
        status_ = St::failure;
    }
    model_.reset();
    emit changed();
}

void CategoriesController::sortCategoriesByName(bool ascending)
{
    std::stable_sort(categories_.begin(), categories_.end(), [ascending](const Category &a, const Category &b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    sortColumnIndex_ = 2;
    sortAscending_ = ascending;
    model_.reset();
    emit changed();
}

void CategoriesController::setRowsPerPage(int count)
{
    if (!rowsPerPageChoices().contains(count))
        return;
    rowsPerPage_->set(count);
    tablePage_.setRowsPerPage(count);
    emit changed();
}

void CategoriesController::deleteCategory(qint64 id)
{
    try {
        db_.deactivateCategory(id);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error deleting category:" << error.what();
    }
    emit changed();
    loadCategories();
}

void CategoriesController::openCategoryEdit(int row)
{
    const int index = tablePage_.sourceRow(row);
    if (!router_ || index < 0 || index >= int(categories_.size()))
        return;
    router_->open(QStringLiteral("/catedit"),
                  {{QStringLiteral("category"), QVariant::fromValue<Category>(categories_[size_t(index)])}});
}

void CategoriesController::openCategoryAdd()
{
    if (router_)
        router_->open(QStringLiteral("/catadd"));
}

void CategoriesController::generateCategoryListPdf()
{
    if (!pdf_) {
        qWarning().noquote() << "No documents service: no categories list document";
        return;
    }
    pdf_->exportCategoryList(PdfDocuments::hostOf(this), QList<Category>(categories_.begin(), categories_.end()));
}

void CategoriesController::setStatus(St status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit changed();
}

} // namespace tolvane
