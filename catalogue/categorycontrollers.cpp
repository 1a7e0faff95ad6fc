/*
 * Runs the category screens: a form to add, a form to edit, and the paged list. Each form gathers
 * its fields into a CategoriesCompanion and hands it to startWrite, whose first function works on
 * the database while the other two handle success and failure. The forms never call the list; it
 * reloads itself when the "categories" table is announced as changed. The list controller owns the
 * vector of rows and the table source reads it by reference, so a change to the vector has to go
 * along with a reset of the source.
 */
#include "catalogue/categorycontrollers.h"

#include "app/controls/ordering.h"
#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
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


// Gives an empty string for an accepted name, which is what the two form saves test for. The pages
// ask through nameError, which ends here too, so the page and the save cannot disagree about the
// rule.
QString categoryNameError(const QString &name)
{
    return validateInput(name, 1, 30, QString());
}

namespace {

// Shows the file dialog and copies the chosen picture into the support folder; a failed copy
// is told through `refused`.
void pickIntoSupport(QObject *owner, FileDialogs &dialogs, std::function<void()> refused,
                     std::function<void(const QString &source, const QString &copy)> done)
{
    // The owner can be destroyed while the dialog is open. Callers pass a `refused` that captures
    // a bare `this`, so the check of `self` must stay ahead of both callbacks.
    QPointer<QObject> self(owner);
    dialogs.pickFileToOpen(translated(QStringLiteral("image")), images::pickerExtensions(),
                           [self, refused, done](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        const auto copy = images::copyInto(*path, images::supportFolder());
        if (!copy) {
            refused();
            return;
        }
        done(*path, *copy);
    });
}

const QString copyRefused = QStringLiteral("The picture could not be copied");
const QString roleRefused = QStringLiteral("The role id of this device is not a whole number");

// Logs the error and returns the text for the user, so that the log and the message carry the same
// cause. Adding, quick adding and editing share it.
QString refusalOf(const std::exception &error)
{
    qWarning().noquote() << "Error saving category:" << error.what();
    return QStringLiteral("The category could not be saved: ") + QString::fromUtf8(error.what());
}

} // namespace

// --- add ---------------------------------------------------------------------------------------

AddCategoryController::AddCategoryController(const Services &services, QObject *parent)
    : PageController(services, parent), dialogs_(services.need<FileDialogs>())
{
}

// The role id is held as text, "0" until it is read, and turned into a number only when a category
// is saved. A value that is not whole is therefore reported at the save, not here.
void AddCategoryController::onInit()
{
    readRoleId(&roleId_);
}

void AddCategoryController::pickCategoryImage()
{
    QPointer<AddCategoryController> self(this);
    pickIntoSupport(this, dialogs_, [this] { showKey(QStringLiteral("Error"), copyRefused); },
                    [self](const QString &source, const QString &copy) {
        if (!self)
            return;
        // Two paths are kept: the preview shows the file the user chose, while the row will store
        // the path of the copy in the support folder.
        self->pickedImage_ = QUrl::fromLocalFile(source).toString();
        self->imagePath_ = copy;
        emit self->changed();
    });
}

// Builds the row for both ways of adding. When the role id is not a whole number it shows the
// message itself and returns nothing, so callers just stop. The id is left unset, as the category
// has none yet.
std::optional<CategoriesCompanion> AddCategoryController::newCategorySet()
{
    const auto role = parseWhole(roleId_);
    if (!role) {
        showKey(QStringLiteral("Error"), roleRefused);
        return std::nullopt;
    }
    CategoriesCompanion set;
    // Names are stored in capitals: "Drinks" is written as "DRINKS". The edit form does the same.
    set.name = name_.text().toUpper();
    set.image = imagePath_.value_or(images::placeholder);
    set.roleid = *role;
    set.timestamp = QDateTime::currentDateTime();
    return set;
}

// A refused name ends the save before anything is written and without a message from here. The row
// is copied into the write function, which therefore needs nothing from the form while it runs.
bool AddCategoryController::saveNewCategory()
{
    if (!categoryNameError(name_.text()).isEmpty())
        return false;
    const auto set = newCategorySet();
    if (!set)
        return false;
    // The list, open below or opened next, reloads itself from the announced table.
    return startWrite<qint64>(
        [set = *set](AppDatabase &db) { return db.insertCategory(set); },
        [this](qint64 &) {
            if (!imagePath_)
                imagePath_ = images::placeholder;
            name_.clear();
            pickedImage_.clear();
            router_.replace(QStringLiteral("/catview"));
            emit changed();
        },
        [this](const std::exception &error) { showKey(QStringLiteral("Error"), refusalOf(error)); });
}

// Writes the same kind of row as the full form but stays on the current screen: success clears the
// name and leaves the route alone.
bool AddCategoryController::addQuickCategory()
{
    const auto set = newCategorySet();
    if (!set)
        return false;
    return startWrite<qint64>(
        [set = *set](AppDatabase &db) { return db.insertCategory(set); },
        [this](qint64 &) {
            name_.clear();
            emit changed();
        },
        [this](const std::exception &error) { showKey(QStringLiteral("Error"), refusalOf(error)); });
}

// --- edit --------------------------------------------------------------------------------------

EditCategoryController::EditCategoryController(const Services &services, QObject *parent)
    : PageController(services, parent), dialogs_(services.need<FileDialogs>())
{
}

// Without a category in the arguments initWith does not run and categoryId_ stays empty, which
// makes saveCategoryChanges return false at once.
void EditCategoryController::onInit()
{
    const QVariant argument = router_.arguments().value(QStringLiteral("category"));
    if (argument.canConvert<Category>())
        initWith(argument.value<Category>());
    else
        qWarning() << "The category form opened without a category";
}

void EditCategoryController::initWith(const Category &category)
{
    readRoleId(&roleId_);
    name_.setText(category.name);
    categoryId_ = category.id;
    // The preview gets a displayable form of the picture, while storedImagePath_ keeps the path
    // exactly as the row has it. The save compares against that path and may delete the file it
    // names.
    pickedImage_ = images::displaySource(category.image);
    storedImagePath_ = category.image;
    emit changed();
}

void EditCategoryController::pickEditedCategoryImage()
{
    QPointer<EditCategoryController> self(this);
    pickIntoSupport(this, dialogs_, [this] { showKey(QStringLiteral("Error"), copyRefused); },
                    [self](const QString &source, const QString &copy) {
        if (!self)
            return;
        self->pickedImage_ = QUrl::fromLocalFile(source).toString();
        // The copy goes into newImagePath_ and storedImagePath_ stays untouched, so the save can
        // still tell the old picture from the new one.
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
        showKey(QStringLiteral("Error"), roleRefused);
        return false;
    }
    // With no new picture chosen, the stored path is written back unchanged.
    const QString image = newImagePath_.value_or(storedImagePath_);
    // Set only after the checks have passed, so a refused save leaves the form as it was. Both
    // outcomes of the write replace this status.
    setStatus(St::loading);
    emit changed();
    CategoriesCompanion set;
    set.id = *categoryId_;
    set.name = name_.text().toUpper();
    set.image = image;
    set.roleid = *role;
    set.timestamp = QDateTime::currentDateTime();
    // Taken as local copies so that the later steps work with the values of this save. The
    // picture's deletion captures only these two and not the form, which has been replaced by
    // then.
    const QString stored = storedImagePath_;
    const qint64 id = *categoryId_;
    return startWrite<bool>(
        [set](AppDatabase &db) { return db.updateCategory(set); },
        [this, image, stored, id](bool &) {
            setStatus(St::success);
            // The list has let its rows go (the announcement came first) before the page is built
            // again and before the old picture is deleted: a row still naming the picture would
            // have its file read once it is gone.
            router_.replace(QStringLiteral("/catview"));
            // The old file goes only if the picture really changed and was not the placeholder,
            // which other categories use as well. Going from "a.png" to "b.png" asks for "a.png"
            // to be removed; keeping "a.png" asks for nothing. It is a request of its own after
            // the update has succeeded, so a failure here is logged and the saved category stands.
            if (image != stored && stored != images::placeholder) {
                db_.request<bool>(
                    [stored, id](AppDatabase &db) {
                        images::deleteIfUnshared(db, stored, -1, id);
                        return true;
                    },
                    [](bool &) {},
                    [](const std::exception &error) {
                        qWarning().noquote() << "Error deleting the old category picture:" << error.what();
                    });
            }
            emit changed();
        },
        [this](const std::exception &error) {
            // The form comes back with what was typed.
            setStatus(St::none);
            emit changed();
            showKey(QStringLiteral("Error"), refusalOf(error));
        });
}

// --- list --------------------------------------------------------------------------------------

namespace {

// The order is a contract: the cases of cellAt, the 4 given to the base class and the 2 that means
// "name" in the sorting code all count on these positions.
const cell::Column categoryColumns[] = {
    {"ID", false, "", 1},
    {"image", true, "", 1},
    {"name", true, "name", 1},
    {"remove", true, "", 1},
};

} // namespace

// Only the reference is kept here. The controller passes itself while it is still being
// constructed, so its rows must not be read yet.
CategoriesTableSource::CategoriesTableSource(CategoriesController &controller)
    : LayoutTableSource(4, std::vector<std::vector<int>>{})
    , controller_(controller)
{
}

// A flat table: a valid parent is a cell, and cells have no children.
int CategoriesTableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(controller_.categories().size());
}

// `wideColumn` is a position in categoryColumns. A row or column outside the table gives an empty
// map. Only the ID and bin cells carry an action; the lock has none.
QVariantMap CategoriesTableSource::cellAt(int row, int wideColumn) const
{
    if (row < 0 || row >= int(controller_.categories().size()))
        return {};
    const Category &c = controller_.categories()[size_t(row)];
    switch (wideColumn) {
    case 0: return {{"kind", "edit"}, {"text", QString::number(c.id)}, {"action", "edit"}, {"align", "center"}};
    case 1:
        return {{"kind", "image"}, {"image", images::displaySource(c.image)}, {"imageSize", 50}, {"align", "center"}};
    case 2: return {{"kind", "text"}, {"text", c.name}, {"align", "center"}};
    case 3:
        // Id 1 cannot be removed: a lock stands in the bin's place.
        if (c.id == 1)
            return {{"kind", "lock"}, {"glyph", QStringLiteral("\ue897")}, {"color", "#9E9E9E"}, {"align", "center"}};
        return {{"kind", "delete"}, {"glyph", QStringLiteral("\ue872")}, {"color", "#F44336"}, {"align", "center"},
                {"action", "delete"}};
    }
    return {};
}

QVariant CategoriesTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is translated to its position in categoryColumns first, and the checks below use
    // that position.
    const int column = wideColumn(section);
    if (orientation != Qt::Horizontal || column < 0 || column > 3)
        return {};
    switch (role) {
    case cell::Align: return QStringLiteral("center");
    case cell::SortIndicator:
        return column == 2 ? QString::fromLatin1(controller_.sortAscending() ? "up" : "down") : QString();
    }
    return cell::header(categoryColumns[column], role);
}

// The documents service is optional: pdf_ may be null, and listPdfAvailable and
// generateCategoryListPdf both test for it.
CategoriesController::CategoriesController(const Services &services, QObject *parent)
    : PageController(services, parent), pdf_(services.find<PdfDocuments>()), source_(*this)
{
    // The page reads `empty` from the status too.
    connect(this, &PageController::statusChanged, this, &PageController::changed);
    tablePage_.setRowsPerPage(rowsPerPage_->value());
    tablePage_.setSourceModel(&source_);
    // Rows are identified by category id, which is what lets loadCategories ask for the page of a
    // certain category.
    tablePage_.setRowKey([this](int row) { return QVariant(idAt(row)); });
}

void CategoriesController::onInit()
{
    // Registered before the first load, so a change announced while that load is under way still
    // leads to a reload.
    reloadOn({QStringLiteral("categories")}, [this] { loadCategories(); });
    loadCategories();
}

void CategoriesController::loadCategories()
{
    // The rows go while the load runs, as the loading animation stands in for the table.
    source_.reset([&] { categories_.clear(); });
    // The reading function captures nothing of the controller, since it runs on the database's
    // thread; the sorting is done there too. `shownBefore` is the highest id of the last
    // successful load: going from 7 to 8 turns to the page with 8, a removal that lowers it to 6
    // moves nothing, and the first load starts from 0 and never jumps.
    startLoad<std::vector<Category>>(
        [](AppDatabase &db) {
            std::vector<Category> rows = db.activeCategories();
            sortByIdDescending(rows);
            return rows;
        },
        [this, shownBefore = newestId_](std::vector<Category> &rows) {
            source_.reset([&] { categories_ = std::move(rows); });
            newestId_ = 0;
            for (const Category &c : categories_)
                newestId_ = std::max(newestId_, c.id);
            // A category added since the last load: the list opens on the page that holds it.
            if (shownBefore > 0 && newestId_ > shownBefore)
                tablePage_.showRowOf(newestId_);
            // The status follows the rows on purpose. A status change also emits `changed`, and
            // with the rows still cleared `empty` would be true for a moment.
            setStatus(St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading categories:" << error.what();
            source_.reset([&] { categories_.clear(); });
            setStatus(St::failure);
            emit changed();
        });
    emit changed();
}

// Reorders the vector itself, so row numbers, idAt and the PDF follow the new order. Equal names
// keep their present order because the sort is stable. The comparison is case-sensitive.
void CategoriesController::sortCategoriesByName(bool ascending)
{
    std::stable_sort(categories_.begin(), categories_.end(), [ascending](const Category &a, const Category &b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    sortColumnIndex_ = 2;
    sortAscending_ = ascending;
    source_.reset();
    // The sort arrow is header data, so the header is told separately from the rows.
    source_.headerChanged();
    emit changed();
}

void CategoriesController::sortByColumn(int column)
{
    if (source_.wideColumn(column) == 2)
        sortCategoriesByName(!sortAscending_);
}

// The kept setting and the paging model each hold the count, so both are updated; a count that is
// not offered changes neither.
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
    // The list reloads from the announced table.
    startWrite<bool>(
        [id](AppDatabase &db) {
            db.deactivateCategory(id);
            return true;
        },
        [](bool &) {},
        [this](const std::exception &error) {
            qWarning().noquote() << "Error deleting category:" << error.what();
            showError(error);
        });
}

// Sends the whole category along under the key "category", which EditCategoryController::onInit
// looks up and converts back. A row outside the list is ignored.
void CategoriesController::openCategoryEdit(int row)
{
    const int index = row;
    if (index < 0 || index >= int(categories_.size()))
        return;
    router_.open(QStringLiteral("/catedit"),
                  {{QStringLiteral("category"), QVariant::fromValue<Category>(categories_[size_t(index)])}});
}

qint64 CategoriesController::idAt(int row) const
{
    return row >= 0 && row < int(categories_.size()) ? categories_[size_t(row)].id : -1;
}

void CategoriesController::openCategoryAdd()
{
    router_.open(QStringLiteral("/catadd"));
}

void CategoriesController::generateCategoryListPdf()
{
    if (!pdf_) {
        qWarning().noquote() << "No documents service: no categories list document";
        return;
    }
    // The rows are copied into a list of their own, so a reload during the export cannot change
    // what was handed over.
    pdf_->exportCategoryList(PdfDocuments::hostOf(this), QList<Category>(categories_.begin(), categories_.end()));
}

} // namespace tolvane
